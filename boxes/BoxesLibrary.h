// The box library: the ordered list of drawer types the wizard edits, with the one
// being edited, and its ".bbb" file. The file is an XBS document: root "BoxesLibrary",
// "Version" 9, "ActiveIndex" (left out when 0), then one node per drawer type named by
// its kind, the types sorted by name. An XML document of the same content is still
// read; legacy ".bb" libraries go through the legacy importer.
#pragma once

#include "boxes/BoxParams.h"
#include "boxes/LegacyFastenerHook.h"
#include "persistence/XBSDoc.h"

#include <pugixml.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The library file could not be written.
KD_DECLARE_EXCEPTION(EBoxesLibraryError, EBoxError);

// The class of a drawer kind; CreateInstance is its virtual constructor.
using TBoxParamsClass = const TClassInfo*;

class TBoxesLibrary {
public:
  TBoxesLibrary() = default;
  TBoxesLibrary(const TBoxesLibrary&) = delete;
  TBoxesLibrary& operator=(const TBoxesLibrary&) = delete;

  int Count() const { return static_cast<int>(FItems.size()); }
  TBoxParamsCustom& Items(int Index) const;
  // Frees every record.
  void Clear() { FItems.clear(); }
  // Frees the record at Index; an index outside the list changes nothing.
  void Delete(int Index);
  // Takes ownership and appends.
  TBoxParamsCustom& Add(std::unique_ptr<TBoxParamsCustom> Box);

  // The stored index when it lies in the list; otherwise it becomes 0 and 0 is returned.
  int ActiveIndex();
  // Stored as given.
  void SetActiveIndex(int Value) { FActiveIndex = Value; }
  // A negative index first becomes 0 when the list holds records; then the record at
  // the index, nullptr when the index is outside the list.
  TBoxParamsCustom* ActiveItem();

  bool IsChanged = false;
  // Converts the fasteners of legacy ".bb" libraries; the program installs it.
  TLegacyFastenerConverter FastenerConverter;

  // Whether something was read. The reason of a false result, naming the file, is in
  // LastError (empty when the user was told already). A ".bb" library read whole is
  // changed (it is saved as ".bbb"); one that failed, also by a stream error, is not. Errors of the stored data itself (an unknown enumeration value, ...)
  // propagate; the records read before them stay in the library.
  bool LoadFromFile(const std::string& FileName);
  // Sorts the library by name and writes it; the same record stays active. Raises
  // EBoxesLibraryError when the file cannot be written; the old file is then unchanged.
  void SaveToFile(const std::string& FileName);
  const std::string& LastError() const { return FLastError; }

  // The content at a node; the list is not cleared first.
  void LoadFromRoot(TXBSNode* Node);
  void LoadFromRootXML(const pugi::xml_node& Node);
  void SaveToRoot(TXBSNode* Node);

  // Every record's fittings follow a renamed group of the fastener library
  // (FollowFastenerGroupRename); the number of fittings changed.
  int FollowFastenerGroupRename(std::string_view OldPath, const std::string& NewPath);

  // The first record whose name equals AName, both lower-cased; nullptr when none.
  TBoxParamsCustom* FindBoxByName(std::string_view AName) const;

  // A record of the class, no defaults applied, appended.
  TBoxParamsCustom& NewBox(TBoxParamsClass BoxClass);
  TBoxParamsCustom& NewStandartBox();
  TBoxParamsCustom& NewSysBox();
  TBoxParamsCustom& NewBoardBox();
  // A record of the class with its defaults and a name not yet in the library, inserted
  // at Index (at most Count).
  TBoxParamsCustom& InsertBox(int Index, TBoxParamsClass BoxClass);

  // "StandartBox", "BoardBox", "SysBox"; "Box" for any other record.
  static std::string GetBoxNodeName(const TBoxParamsCustom& Value);
  // The kind of a node name, compared exactly; nullptr for any other name.
  static TBoxParamsClass GetNodeBoxClass(std::string_view Value);
  // A record of the node's kind loaded from it; nullptr when the name is no kind's.
  static std::unique_ptr<TBoxParamsCustom> CreateBoxFromNode(TXBSNode* Node);
  static std::unique_ptr<TBoxParamsCustom> CreateBoxFromNodeXML(const pugi::xml_node& Node);

  // Ordinal comparison of the names' UTF-16 code units, the order of the saved file.
  static bool NameLess(std::string_view A, std::string_view B);

private:
  std::vector<std::unique_ptr<TBoxParamsCustom>> FItems;
  int FActiveIndex = 0;
  std::string FLastError;
};
