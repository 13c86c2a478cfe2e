// A project groups the documents of an order: 3D models, drawings, documents in object
// libraries, cutting files, cabinets, fragments and sub-projects. Each item has a
// designation, count, note and comment; the order as a whole carries cutting and estimate
// data. A sub-project is a TProjectFile that reads its items from its own file when
// expanded. Item names are stored relative to the folder of their kind, as given by the
// shared folder provider.
#pragma once

#include "projects/ExternalInfo.h"
#include "platform/Exception.h"
#include "settings/ParamsPaths.h"

#include <pugixml.hpp>

#include <map>
#include <memory>
#include <string>
#include <vector>

// Errors in the structure of a project file that the user must be told about.
KD_DECLARE_EXCEPTION(EFilerError, EStreamError);

class TProjectFile {
public:
  // Stored in files as the ordinal.
  enum TProjectFileType { pftModel = 0, pftLibrary = 1, pftCutting = 2, pftProject = 3, pftCabinet = 4, pftFragment = 5 };

  // How designations and counts combine down the nesting.
  struct TProjectSign {
    bool FHasPrjSign = false;
    bool FIsIncCount = false;
    std::string FSepar;

    std::string GetProjectSign(const std::string& Src, const std::string& Dest) const;
    int GetProjectCountFile(int Src, int Dest) const;
  };

  KD_DECLARE_EXCEPTION(ECycleFileError, Exception);
  KD_DECLARE_EXCEPTION(EExistsFileError, Exception);
  // The chain of file names of an expansion error; the top is the back.
  using TListFileError = std::vector<std::string>;
  // The projects on the current expansion path, by upper-cased name.
  using TNodeFiles = std::map<std::string, int>;

  explicit TProjectFile(std::shared_ptr<IPathInterface> Path);
  ~TProjectFile();
  TProjectFile(const TProjectFile&) = delete;
  TProjectFile& operator=(const TProjectFile&) = delete;

  // nullptr unless this is a project and Index is within the items.
  TProjectFile* Items(int Index) const;
  int Count() const { return static_cast<int>(FList.size()); }

  TProjectFileType FileType() const { return FFileType; }
  void SetFileType(TProjectFileType Value) { FFileType = Value; }
  const std::string& ProjectName() const { return FProjectName; }
  const std::string& Name() const { return FName; }
  void SetName(const std::string& Value) { FName = Value; }
  const std::string& SubName() const { return FSubFile; }
  void SetSubName(const std::string& Value) { FSubFile = Value; }
  // The item's folder and Name; a library item adds "\\" and the path inside it.
  std::string FullName() const;
  const std::string& Sign() const { return FSign; }
  void SetSign(const std::string& Value) { FSign = Value; }
  const std::string& Note() const { return FNote; }
  void SetNote(const std::string& Value) { FNote = Value; }
  const std::string& Comment() const { return FComment; }
  void SetComment(const std::string& Value) { FComment = Value; }
  int CountFile() const { return FCountFile; }
  // Values below 1 store 1.
  void SetCountFile(int Value) { FCountFile = Value < 1 ? 1 : Value; }
  int CurrentItem() const { return FCurrentItem; }
  bool IsFileProject() const { return FFileType == pftProject; }
  bool HasInfo() const { return HasInfoCutting() || HasInfoEstimate(); }
  bool HasInfoCutting() const { return FCuttingInfo->HasInfo(); }
  bool HasInfoEstimate() const { return FEstimateInfo->HasInfo(); }
  TCuttingInfo& CuttingInfo() { return *FCuttingInfo; }
  const TCuttingInfo& CuttingInfo() const { return *FCuttingInfo; }
  TEstimateInfo& EstimateInfo() { return *FEstimateInfo; }
  const TEstimateInfo& EstimateInfo() const { return *FEstimateInfo; }
  const std::shared_ptr<IPathInterface>& PathInterface() const { return FPathInterface; }

  // Empties ProjectName, the items and both data sets.
  void Clear();
  // A new item of the kind AName's extension gives, appended; its index.
  int AddItem(const std::string& AName, const std::string& ASubName, const std::string& ASign);
  // The first item of that Name and SubName (ignoring case), or nullptr.
  TProjectFile* FindItem(const std::string& AName, const std::string& ASubName) const;
  void Delete(int Index);
  bool Exchange(int A, int B);
  void SortByName();
  void SortBySign();
  void SortByCountFile();

  // True when FileName begins with the folder SrcFolder as whole path components
  // (compared ignoring case); FileName then loses that folder and becomes relative.
  static bool ContainsFolder(const std::string& SrcFolder, std::string& FileName);

  // ".bprj" projects and legacy ".dbf" project tables; false for other files and for
  // an unreadable item list. A legacy table raises EFilerError for a table without
  // file names and for files outside the folders of the settings (items stay loaded);
  // a project raises it when nested too deeply or in an unknown encoding.
  bool LoadFromFile(const std::string& FileName);
  bool LoadFromString(const std::string& Value);
  // Keeps whatever else an existing file holds. An existing file that is refused on
  // reading as LoadFromFile refuses it raises EFilerError and stays as it is.
  void SaveToFile(const std::string& FileName);
  std::string SaveToString() const;

  // Replaces every nested project by its items, read from its file, with designations
  // and counts combined down the tree. A loop of projects, a missing file or a
  // damaged legacy table is reported to the user and answers false.
  bool CreateListAllFiles(bool HasSignPrj, const std::string& SepSign, bool IsIncCount);

  // Iteration over the documents (items that are not projects) of the expanded tree.
  void FirstFile();
  void NextFile();
  TProjectFile* CurrentFile() const;
  bool EofFiles() const { return FCurrentItem >= Count(); }

  void ClearInfo();
  void ClearInfoCutting() { FCuttingInfo->Clear(); }
  void ClearInfoEstimate() { FEstimateInfo->Clear(); }
  // Whether an estimate text holds a "CountHand" quantity other than zero.
  static bool HasEstimateInfoCountHand(const std::string& Src);

  // The folder of the item's kind.
  std::string ItemFolder() const;
  // The kind a file name's extension gives.
  static TProjectFileType FileTypeOfName(const std::string& AName);

private:
  TProjectFile* AddFile();
  void ClearItems() { FList.clear(); }
  bool LoadFromXml(const pugi::xml_document& Doc);
  void LoadFromDbf(const std::string& FileName, bool& Loaded);
  void WriteToNode(pugi::xml_node DataProject) const;
  void SettleOnFile();

  struct TExpansion;
  static void ExpandProject(TProjectFile& P, TExpansion& Run);
  static bool ProjectItemExists(const TProjectFile& I);

  std::vector<std::unique_ptr<TProjectFile>> FList;
  TProjectFileType FFileType = pftProject;
  std::string FProjectName;
  std::shared_ptr<IPathInterface> FPathInterface;
  std::string FName;
  std::string FSubFile;
  std::string FSign;
  int FCountFile = 1;
  int FCurrentItem = -1;
  std::string FNote;
  std::string FComment;
  std::unique_ptr<TCuttingInfo> FCuttingInfo;
  std::unique_ptr<TEstimateInfo> FEstimateInfo;
};
