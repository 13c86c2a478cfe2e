// The user's library of parametric fastener definitions: named groups, each holding
// definitions of one kind, kept in one file. The file is an XBS document with the root
// "Fasteners"; the same tree in XML is read when the file is no XBS document. A library
// that cannot be read starts from the thirteen default groups, and its file is then
// left as it is: only a missing file is made by the next Flush.
#pragma once

#include "furniture/ParamFastGroup.h"

#include <pugixml.hpp>

#include <memory>
#include <string>
#include <vector>

// The library: groups in order, and the file it was loaded from and is flushed to.
class TParamFastDB {
public:
  // Factory makes the definitions of every group; it must outlive the library.
  explicit TParamFastDB(const TParamFastenerFactory& Factory = TParamFastenerFactory::Builtin());
  ~TParamFastDB();
  TParamFastDB(const TParamFastDB&) = delete;
  TParamFastDB& operator=(const TParamFastDB&) = delete;

  int Count() const { return static_cast<int>(FItems.size()); }
  // Index outside 0..Count-1 raises ERangeError.
  TParamFastGroup* Items(int Index) const;
  TParamFastGroup* operator[](int Index) const { return Items(Index); }
  void Delete(int Index);
  void Clear();

  const std::string& FileName() const { return FFileName; }

  // A new group of that kind and name, appended even when one of that name exists.
  TParamFastGroup* AddGroup(TParamFastType AType, const std::string& AName);
  // The first group of that name, ignoring case; nullptr when none.
  TParamFastGroup* FindGroup(const std::string& Name) const;
  // The same among the groups of kind AType.
  TParamFastGroup* FindGroup(const std::string& Name, TParamFastType AType) const;
  // The group of the name and kind that the node holds.
  TParamFastGroup* FindGroup(TXBSNode* Node) const;
  // The group of the node's name and kind, appended from the node when there is none;
  // nullptr for a node of the box kind.
  TParamFastGroup* FindOrAddGroup(TXBSNode* Node);
  // Thirteen empty groups in place of all groups.
  void LoadDefaults();

  // DoClear: the node's groups replace these, but for those of the box kind. Otherwise
  // each group of the node is merged into the group of its name and kind, or appended.
  void LoadFrom(TXBSNode* Node, bool DoClear);
  // One "Group" child per group.
  void SaveTo(TXBSNode* Node) const;
  // Every child element is a group; the box kind is read as well.
  void LoadFromXML(const pugi::xml_node& Node);
  void SaveToXML(pugi::xml_node& Node) const;

  // Loads the library and makes FileName its file. Never raises: a file that cannot be
  // read leaves the default groups. A missing file is made by the next Flush; a file
  // that exists but cannot be read is never written over, and the user is told once.
  void LoadFromFile(const std::string& FileName);
  // Merges the groups of another library file. A file readable in neither form raises
  // EReadError naming it and changes nothing.
  void AddFromFile(const std::string& FileName);
  // Writes the library as an XBS document; the file the library belongs to stays.
  // Raises EFCreateError when the file cannot be written, and for the file of this
  // library that could not be read.
  void SaveToFile(const std::string& FileName) const;
  // Writes the library to its file, when it has one that may be written.
  void Flush() const;
  // True while the file of the library exists but could not be read.
  bool FileUnreadable() const { return FFileUnreadable; }

private:
  std::vector<std::unique_ptr<TParamFastGroup>> ReadXMLGroups(const pugi::xml_node& Node) const;
  // Each group into the group of its name and kind, else appended; the box kind is left out.
  void MergeGroups(std::vector<std::unique_ptr<TParamFastGroup>>& Loaded);
  bool IsUnreadableFile(const std::string& FileName) const;

  const TParamFastenerFactory* FFactory;
  std::string FFileName;
  bool FFileUnreadable = false;
  std::vector<std::unique_ptr<TParamFastGroup>> FItems;
};
