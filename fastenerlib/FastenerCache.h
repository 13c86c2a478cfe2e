// Browser index of the pickable fasteners, fittings and fragments: the fastener folder's
// parametric library, plus the model files in the fastener and fragment folders.
// Everything is a single node tree with three sections; a folder node reads its folder
// only when its children are first asked for.
//
// This cache is the library browser's; the furniture model keeps its own item cache
// (FurnInstall::TFastenerCache) and has nothing to do with this one.
#pragma once

#include "fastenerlib/DirThread.h"
#include "furniture/FurnitureModel.h"
#include "persistence/MulticastEvent.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TParamFastDB;
class TParamFastGroup;
class TParamFastener;
class TMvrParamsPaths;

// Sets of datum modes (bit n: mode n) and of parametric kinds (bit n: kind n).
using TFastFilter = uint32_t;
using TParamFastFilter = uint32_t;
constexpr TFastFilter FastFilterOf(TFastenerDatumMode M) { return TFastFilter(1) << M; }
constexpr TParamFastFilter ParamFastFilterOf(TParamFastType T) { return TParamFastFilter(1) << T; }
constexpr TFastFilter AllFastFilter = 0xFF;
constexpr TParamFastFilter AllParamFastFilter = 0x7FFF;

enum TCacheFastSectionMode : uint8_t { fsmParamteric, fsmFreeForm, fsmFragment };

class TCacheFastList;

class TCacheFast {
public:
  virtual ~TCacheFast() = default;
  std::string Name;
  std::string Path;
};

// A model file: its datum mode, whether it is an overlay without own items, its code.
class TCacheFastFile : public TCacheFast {
public:
  TFastenerDatumMode FastSetupType = fdmNone;
  bool ExistItems = false;
  std::string Code;
};

// One fastener of the library; the library owns it.
class TCacheFastParam : public TCacheFast {
public:
  TParamFastener* Param = nullptr;
};

class TCacheFastList {
public:
  int Count() const { return static_cast<int>(FItems.size()); }
  TCacheFast* Items(int Index) const { return FItems.at(static_cast<size_t>(Index)).get(); }
  TCacheFast* operator[](int Index) const { return Items(Index); }
  TCacheFast* Add(std::unique_ptr<TCacheFast> Node);
  void Clear() { FItems.clear(); }

private:
  std::vector<std::unique_ptr<TCacheFast>> FItems;
};

class TCacheFastSection;

class TCacheFastDir : public TCacheFast {
public:
  ~TCacheFastDir() override;

  const std::string& Folder() const { return FFolder; }
  // Stores the folder; its listing is dropped and read again on the next List.
  void SetFolder(const std::string& Value);
  // The children; a folder is listed on the first call. A file the system refuses to
  // open raises EFOpenError; the nodes appended before it stay, and the folder is not
  // listed again until it is set anew.
  TCacheFastList& List();
  // Replaces the children by the subfolders of Path, then its "*.f*3d" files.
  void LoadFolder(const std::string& Path);
  void AddFolder(const std::string& Path);
  // Appends a node of the model file, unless the file cannot be parsed.
  void AddFile(const std::string& FileName);
  TCacheFastSection* AddSection(const std::string& AName, TCacheFastSectionMode Mode);

  int GetVisibleCount(TFastFilter Filter, TParamFastFilter ParamFilter);
  // The Index-th (from 0) child that passes the filters; nullptr when there is none.
  TCacheFast* GetVisibleItem(int Index, TFastFilter Filter, TParamFastFilter ParamFilter);

protected:
  std::unique_ptr<TCacheFastList> FList;
  std::string FFolder;
};

class TCacheFastGroup : public TCacheFastDir {
public:
  TParamFastGroup* Group = nullptr;
};

class TCacheFastSection : public TCacheFastDir {
public:
  explicit TCacheFastSection(TCacheFastSectionMode AMode) : FMode(AMode) {}
  TCacheFastSectionMode Mode() const { return FMode; }

private:
  TCacheFastSectionMode FMode;
};

// The display name of a parametric fastener: its name, or the sizes of an unnamed hole.
std::string GetParamFastName(const TParamFastener* Fastener);

// What a file node takes from its model file.
struct TFastFileHeader {
  std::string Code;
  TFastenerDatumMode DatumMode = fdmNone;
  bool ExistItems = false;
};
// Reads the header of a binary model file, or an XML model file up to its "DatumMode";
// raises when the file cannot be opened or parsed.
TFastFileHeader ReadFastFileHeader(const std::string& FileName);

class TFastenerCache : public TCacheFastDir {
public:
  TFastenerCache();
  ~TFastenerCache() override;

  TParamFastDB& ParamDB() const { return *FParamDB; }
  const std::string& FragmentPath() const { return FFragmentPath; }
  TCacheFastDir* Standart() const { return FStandart; }
  TCacheFastDir* FreeForm() const { return FFreeForm; }
  TCacheFastDir* Fragment() const { return FFragment; }
  bool NeedUpdate() const { return FNeedUpdate; }
  TDirThread* Notify() const { return FNotify.get(); }
  TDirThread* NotifyFrag() const { return FFragNotify.get(); }

  // Reads the library (migrating old scheme files into it), rebuilds the parametric
  // section and points the folder sections at the folders. Never raises for the library.
  void Load(const std::string& APath, const std::string& AFragmentPath);
  void FillParamSection();
  // "Group\Name": the fastener of that name in the group (group name in any case).
  TParamFastener* FindFastener(const std::string& FilePath) const;
  void ContentChanged() { FNeedUpdate = true; }
  // Reloads when stale.
  void Prepare();
  // Watches both folders from now on (stopping earlier watchers); empty folders are not
  // watched.
  void StartWatching();
  void StopWatching();
  // New folders: the watchers move there and the next Prepare reloads.
  void Retarget(const std::string& APath, const std::string& AFragmentPath);

  TMulticastEvent ChangeEvent;

private:
  void MigrateSchemes();

  std::unique_ptr<TParamFastDB> FParamDB;
  std::string FFragmentPath;
  bool FNeedUpdate = false;
  std::unique_ptr<TDirThread> FNotify;
  TCacheFastDir* FStandart = nullptr;
  TCacheFastDir* FFreeForm = nullptr;
  TCacheFastDir* FFragment = nullptr;
  std::unique_ptr<TDirThread> FFragNotify;
};

// The program's one cache for the browsers, kept by the application: Get re-targets it
// when the fastener folder of the settings changed, and reloads it when it is stale.
class TSharedFastenerCache {
public:
  TFastenerCache& Get(const std::string& FastPath, const std::string& FragmentPath);
  TFastenerCache& Get(TMvrParamsPaths& Paths);
  bool Created() const { return FCache != nullptr; }

private:
  std::unique_ptr<TFastenerCache> FCache;
};
