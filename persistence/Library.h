// Object libraries: one compound file holding many user files in a tree of folders.
// The tree is an XML document in the stream "$$Lib_structure$$"; each file's contents
// lie in a top-level stream "File" + n + extension. Edits are undoable actions that
// become permanent at Save and are rolled back when the library goes unsaved.
//
// A library is reached through std::shared_ptr<ILibrary> (the last reference closes
// it); TLibManager keeps the open ones and opens files by plain or library path:
// the library file name, "\\", then the path inside the library, whose parts are
// joined by "\".
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "persistence/LibStorage.h"
#include "persistence/Stream.h"

KD_DECLARE_EXCEPTION(ELibraryError, EStreamError);

class ILibrary;
class TLibrary;
class TLibManager;

inline constexpr const char* LibStructureStream = "$$Lib_structure$$";
inline constexpr int LibVersion = 81;
// The deepest nesting of folders a library holds (a folder in the root is at depth 1).
// The structure's readable layout indents every level, so its text grows with the
// square of the depth; deeper trees come only from damaged data. The reader refuses
// them and the edits that would make one refuse too, so that what saves also loads.
inline constexpr int LibMaxFolderDepth = 1024;
// The same for the structure's elements (the root element at depth 1): the root
// element above the folders, a file and its values below the deepest one.
inline constexpr int LibMaxElementDepth = LibMaxFolderDepth + 3;

// A folder or file directly in a library folder, with its element of the structure.
struct TLibEntry {
  std::string Name;
  pugi::xml_node Node;
};

using TLibOnChangeEvent = std::function<void(ILibrary& Lib)>;
// Asked before a move or copy overwrites an existing entry: the destination library
// and the inner destination path; true lets it be overwritten.
using TLibOverwriteEvent = std::function<bool(ILibrary& Dest, const std::string& Path)>;

// The folder tree of a library.
class TLibStructure {
public:
  explicit TLibStructure(TLibrary* Lib);

  // Root "FileSystem", FilesCount 0, Version 81.
  void Clear();
  // False when the text is no XML document with a "FileSystem" root.
  bool LoadFromText(const std::string& Text);
  std::string SaveToText() const;
  // Brings older structures to the current version (folders without names, old element
  // names, old extensions).
  void ConvertToNewFormat();

  int FilesCount() const;
  void SetFilesCount(int Value);
  // 80 when the document does not say.
  int Version() const;
  void SetVersion(int Value);

  pugi::xml_node Root() const { return FDoc.document_element(); }
  // The folder or file element at an inner path; the empty path is the root. Names are
  // compared without regard to case.
  pugi::xml_node FindEntry(const std::string& Path) const;
  pugi::xml_node FindFolder(const std::string& Path) const;
  pugi::xml_node FindFile(const std::string& Path) const;

  // The first folder or file element directly in Folder with that name (compared
  // without regard to case), as path lookups find it.
  static pugi::xml_node FindChild(pugi::xml_node Folder, const std::string& Name);
  // How many elements, and how many folders among them, lie on one line of descent.
  struct TNesting {
    int Elements = 0;
    int Folders = 0;
  };
  // The deepest lines from the root element down.
  TNesting Nesting() const { return Below(Root()); }
  // The line from the root element down to Node, and the deepest lines from Node down
  // (Node counted in both).
  static TNesting Above(pugi::xml_node Node);
  static TNesting Below(pugi::xml_node Node);
  // Whether a structure of this nesting can be read.
  static bool Readable(TNesting Nesting)
  {
    return Nesting.Elements <= LibMaxElementDepth && Nesting.Folders <= LibMaxFolderDepth;
  }
  // Removes an element with everything below it, however deep.
  static void RemoveElement(pugi::xml_node Node);

  static bool IsFolder(pugi::xml_node Node);
  static bool IsFile(pugi::xml_node Node);
  static std::string EntryName(pugi::xml_node Node);
  static void SetEntryName(pugi::xml_node Node, const std::string& Name);
  static std::string StorageName(pugi::xml_node Node);
  // The folder and file elements directly in a folder, in stored order.
  static std::vector<pugi::xml_node> Entries(pugi::xml_node Folder, bool Folders);
  // The storage names of a file element, or of every file below a folder element.
  static void CollectStorages(pugi::xml_node Node, std::vector<std::string>& Names);

  TLibrary* Lib() const { return FLib; }
  pugi::xml_document& Document() { return FDoc; }

private:
  pugi::xml_document FDoc;
  TLibrary* FLib;
};

// One undoable edit of a library.
class TLibUndoObject {
public:
  TLibUndoObject(TLibrary* Lib, std::string Name, std::string Path);
  virtual ~TLibUndoObject() = default;
  virtual void CommitChanges() {}
  virtual void RevertChanges() = 0;
  // A copy of this action bound to another library.
  virtual std::unique_ptr<TLibUndoObject> Assign(TLibrary* Lib) const = 0;

  const std::string& Name() const { return FName; }
  const std::string& Path() const { return FPath; }
  // Bytes of storage streams this action's commit or revert removed.
  int64_t DeleteFilesSize() const { return FDeleteFilesSize; }

protected:
  // Removes a storage stream, adding its size to FDeleteFilesSize.
  void RemoveStorage(const std::string& StorageName);

  TLibrary* FLib;
  std::string FName;
  std::string FPath;
  int64_t FDeleteFilesSize = 0;
};

class TLibUndoAdd : public TLibUndoObject {
public:
  using TLibUndoObject::TLibUndoObject;
  void RevertChanges() override;
  std::unique_ptr<TLibUndoObject> Assign(TLibrary* Lib) const override;
};

// FPath is the parent folder; FNodeData the deleted element as XML text.
class TLibUndoDelete : public TLibUndoObject {
public:
  TLibUndoDelete(TLibrary* Lib, std::string Name, std::string Path, std::string NodeData);
  void CommitChanges() override;
  void RevertChanges() override;
  std::unique_ptr<TLibUndoObject> Assign(TLibrary* Lib) const override;

private:
  std::string FNodeData;
};

class TLibUndoRename : public TLibUndoObject {
public:
  TLibUndoRename(TLibrary* Lib, std::string Name, std::string Path, std::string NewPath);
  void RevertChanges() override;
  std::unique_ptr<TLibUndoObject> Assign(TLibrary* Lib) const override;

private:
  std::string FNewPath;
};

class TLibUndoExchange : public TLibUndoObject {
public:
  TLibUndoExchange(TLibrary* Lib, std::string Name, std::string Path, std::string PathExch);
  void RevertChanges() override;
  std::unique_ptr<TLibUndoObject> Assign(TLibrary* Lib) const override;

private:
  std::string FPathExch;
};

// The actions since the last save.
class TLibUndo {
public:
  explicit TLibUndo(TLibrary* Lib) : FLib(Lib) {}
  void Add(std::unique_ptr<TLibUndoObject> Action) { FItems.push_back(std::move(Action)); }
  // Commits in order, then forgets the actions.
  void CommitChanges();
  // Reverts the newest first, then forgets the actions.
  void RevertChanges();
  // Copies of Source's actions bound to this list's library.
  void Assign(const TLibUndo& Source);
  bool Empty() const { return FItems.empty(); }
  size_t Count() const { return FItems.size(); }
  const TLibUndoObject& Item(size_t I) const { return *FItems[I]; }
  int64_t DeleteFilesSize() const { return FDeleteFilesSize; }

private:
  TLibrary* FLib;
  std::vector<std::unique_ptr<TLibUndoObject>> FItems;
  int64_t FDeleteFilesSize = 0;
};

// A storage stream that keeps its library open while it exists.
class TLibStream : public TStorageStream {
public:
  TLibStream(TStorageStream&& Source, std::shared_ptr<ILibrary> Lib, std::string Name);
  const std::string& LibName() const { return FLibName; }

private:
  std::shared_ptr<ILibrary> FLib;
  std::string FLibName;
};

class ILibrary {
public:
  virtual ~ILibrary() = default;

  virtual void SetReadOnlyLib(bool Value) = 0;
  virtual bool ReadOnlyLib() const = 0;
  virtual bool IsChanged() const = 0;
  virtual const std::string& Name() const = 0;
  virtual TLibStructure& Structure() = 0;
  virtual void SetLockUpdate(bool Value) = 0;
  virtual bool LockUpdate() const = 0;
  virtual const std::string& ActivePath() const = 0;
  virtual void SetActivePath(const std::string& Value) = 0;
  virtual void CreateNewLib(const std::string& FileName) = 0;
  virtual bool LoadLibrary(const std::string& FileName, bool ReadOnlyOpen) = 0;
  virtual void LoadLibraryFromBLF(const std::string& FileName) = 0;
  virtual bool RestoreLibrary(const std::string& FileName) = 0;
  virtual void Save() = 0;
  // Many changes in a row (a drawing set filling a library): the file is written once,
  // at the next Save, instead of after every change. Unsaved changes are reverted when
  // the library goes, as they are without this.
  virtual void KeepChangesUntilSave() = 0;
  virtual void SaveToFile(const std::string& FileName) = 0;
  virtual void PrintLibrary(const std::string& MavPrintFileName) = 0;
  virtual void GetDirectories(const std::string& Path, std::vector<TLibEntry>& List) = 0;
  virtual void GetFiles(const std::string& Path, std::vector<TLibEntry>& List) = 0;
  virtual bool GetFullPath(std::string& APath) = 0;
  virtual void CreateDirectory(const std::string& Path) = 0;
  virtual void AddFile(const std::string& SrcFile, const std::string& DestFile) = 0;
  virtual void AddFromStream(const std::string& FileName, TStream& Stream) = 0;
  virtual void DeleteDirectory(const std::string& Path) = 0;
  virtual void DeleteFile(const std::string& FileName) = 0;
  virtual void RenameDirectory(const std::string& Path, const std::string& NewName) = 0;
  virtual void RenameFile(const std::string& FileName, const std::string& NewName) = 0;
  virtual void ReplaceFile(const std::string& SrcFile, const std::string& FileName) = 0;
  virtual std::unique_ptr<TLibStream> ReplaceFileStream(const std::string& DestFile, bool NeedLock) = 0;
  virtual void ExtractFile(const std::string& SrcFile, const std::string& DestName) = 0;
  virtual void ExtractFilesFromDir(const std::string& SrcPath, const std::string& DestPath, bool Recursive) = 0;
  virtual bool FileExists(const std::string& FileName) = 0;
  virtual void ExchangeObjects(const std::string& Obj1, const std::string& Obj2) = 0;
  virtual void SortDirectory(const std::string& Path, bool ByName) = 0;
  // Mode fmCreate makes the entry when needed and empties it; any other mode needs it.
  virtual std::unique_ptr<TLibStream> GetFileStream(const std::string& FileName, uint32_t Mode) = 0;
  virtual void AddOnChangeEvent(TLibOnChangeEvent Event) = 0;
  virtual void MoveFile(const std::string& OldPath, const std::string& NewPath, bool Copy,
                        const TLibOverwriteEvent& OnOverwrite) = 0;
  virtual bool PackStorage() = 0;
};

class TLibrary final : public ILibrary, public std::enable_shared_from_this<TLibrary> {
public:
  // Registers with the manager; the structure is empty and no file is open.
  explicit TLibrary(TLibManager* LibManager);
  ~TLibrary() override;
  TLibrary(const TLibrary&) = delete;
  TLibrary& operator=(const TLibrary&) = delete;

  void SetReadOnlyLib(bool Value) override;
  bool ReadOnlyLib() const override { return FReadOnlyLib; }
  bool IsChanged() const override { return !FUndo.Empty(); }
  const std::string& Name() const override { return FFileName; }
  TLibStructure& Structure() override { return FStructure; }
  void SetLockUpdate(bool Value) override;
  bool LockUpdate() const override { return FLockUpdate; }
  const std::string& ActivePath() const override { return FActivePath; }
  void SetActivePath(const std::string& Value) override { FActivePath = Value; }
  void CreateNewLib(const std::string& FileName) override;
  bool LoadLibrary(const std::string& FileName, bool ReadOnlyOpen) override;
  void LoadLibraryFromBLF(const std::string& FileName) override;
  bool RestoreLibrary(const std::string& FileName) override;
  void Save() override;
  void KeepChangesUntilSave() override;
  // The changes wait for the next Save (KeepChangesUntilSave).
  bool KeepsChangesUntilSave() const { return FTransacted; }
  void SaveToFile(const std::string& FileName) override;
  void PrintLibrary(const std::string& MavPrintFileName) override;
  void GetDirectories(const std::string& Path, std::vector<TLibEntry>& List) override;
  void GetFiles(const std::string& Path, std::vector<TLibEntry>& List) override;
  bool GetFullPath(std::string& APath) override;
  void CreateDirectory(const std::string& Path) override;
  void AddFile(const std::string& SrcFile, const std::string& DestFile) override;
  void AddFromStream(const std::string& FileName, TStream& Stream) override;
  void DeleteDirectory(const std::string& Path) override;
  void DeleteFile(const std::string& FileName) override;
  void RenameDirectory(const std::string& Path, const std::string& NewName) override;
  void RenameFile(const std::string& FileName, const std::string& NewName) override;
  void ReplaceFile(const std::string& SrcFile, const std::string& FileName) override;
  std::unique_ptr<TLibStream> ReplaceFileStream(const std::string& DestFile, bool NeedLock) override;
  void ExtractFile(const std::string& SrcFile, const std::string& DestName) override;
  void ExtractFilesFromDir(const std::string& SrcPath, const std::string& DestPath, bool Recursive) override;
  bool FileExists(const std::string& FileName) override;
  void ExchangeObjects(const std::string& Obj1, const std::string& Obj2) override;
  void SortDirectory(const std::string& Path, bool ByName) override;
  std::unique_ptr<TLibStream> GetFileStream(const std::string& FileName, uint32_t Mode) override;
  void AddOnChangeEvent(TLibOnChangeEvent Event) override;
  void MoveFile(const std::string& OldPath, const std::string& NewPath, bool Copy,
                const TLibOverwriteEvent& OnOverwrite) override;
  bool PackStorage() override;

  // The open compound file; nullptr while closed.
  TStorageFolder* StorageFolder() const { return FStorageFolder.get(); }
  const TLibUndo& Undo() const { return FUndo; }

private:
  friend class TLibUndoObject;
  friend class TLibUndoAdd;
  friend class TLibUndoDelete;
  friend class TLibUndoRename;
  friend class TLibUndoExchange;

  void Changed();
  // Raises the write error, naming the library and why, when it is open read-only.
  void CheckWritable() const;
  // Transacted: changes reach the file at the commit of the root alone.
  void OpenStorage(bool ReadOnly, bool Transacted = false);
  void CloseStorage(bool Reopen);
  void WriteStructure();
  pugi::xml_node EnsureFolder(const std::string& Path);
  pugi::xml_node OpenEntryStream(const std::string& FileName, uint32_t Mode, std::unique_ptr<TStorageStream>& Stream);
  void LoadStructure();
  // A new storage name for a file of this extension, with its empty stream.
  std::string NewStorage(const std::string& Extension, const std::string& ErrorText, const std::string& ShownName);
  // The file element made for DestFile (folders made as needed), recorded as an add.
  pugi::xml_node AddFileEntry(const std::string& DestFile, const std::string& Storage);
  // The folder or file element Name appended to Folder and recorded as an add of the
  // entry at Path.
  pugi::xml_node AddFolderEntry(pugi::xml_node Folder, const std::string& Path, const std::string& Name);
  pugi::xml_node AddFileEntryIn(pugi::xml_node Folder, const std::string& Path, const std::string& Name,
                                const std::string& Storage);
  // A new storage stream with the whole contents of Stream, for the entry FileName.
  std::string StoreStream(const std::string& FileName, TStream& Stream);
  void CopyIntoStorage(const std::string& Storage, TStream& Source, const std::string& ErrorText,
                       const std::string& ShownName);
  void DeleteEntry(const std::string& Path, bool Folder);
  void RenameEntry(const std::string& Path, const std::string& NewName, bool Folder);
  void Exchange(const std::string& Obj1, const std::string& Obj2, bool Record);
  void ExtractInto(pugi::xml_node File, const std::string& DestName);
  void ExtractFolder(pugi::xml_node Folder, const std::string& DestPath, bool Recursive);
  std::string ReplaceTemporaryName(const std::string& FileName) const;
  // Puts the entry Make creates in FileName's place, callbacks held back when Lock.
  void Replace(const std::string& FileName, bool Lock, const std::function<void(const std::string&)>& Make);

  std::string FFileName;
  TStorageAccessModes FModeAccess;
  TLibManager* FLibManager;
  TLibStructure FStructure;
  std::unique_ptr<TStorageFolder> FStorageFolder;
  std::vector<TLibOnChangeEvent> FOnChangeEvents;
  TLibUndo FUndo;
  bool FReadOnlyLib = false;
  bool FLockUpdate = false;
  bool FTransacted = false;
  std::string FActivePath;
};

// The open libraries of the process.
class TLibManager {
public:
  TLibManager();
  ~TLibManager();
  TLibManager(const TLibManager&) = delete;
  TLibManager& operator=(const TLibManager&) = delete;

  // The open library of that file, else the file loaded; "Библиотека %s не найдена"
  // when there is no such file.
  std::shared_ptr<ILibrary> OpenLibrary(const std::string& FileName, bool ReadOnlyOpen);
  std::shared_ptr<ILibrary> CreateLibrary(const std::string& FileName);
  // File names compared without regard to case; nullptr when not open.
  std::shared_ptr<ILibrary> FindOpenLib(const std::string& FileName);
  // A plain path opened as a file (mode 0: read, others denied writing), or a file
  // inside a library. The caller owns the stream.
  std::unique_ptr<TStream> OpenFileStream(const std::string& FileName, uint32_t Mode);
  bool FileExists(const std::string& FileName);
  // A library path whose inner part is a bare file name becomes the file's full path.
  bool GetFullPathInLib(std::string& APath);

  // How PrintLibrary starts the print program (tests put a fake here).
  size_t Count();

private:
  friend class TLibrary;
  void Register(TLibrary* Lib);
  void Unregister(TLibrary* Lib);

  std::mutex FLock;
  std::vector<TLibrary*> FLibs;
};

TLibManager& GetLibManager();

// The library file of a library path; empty for a plain path (a network path begins
// with "\\" and stays plain).
std::string ExtractLibFileName(const std::string& Path);
// The inner path of a library path; the whole path when it is plain.
std::string ExtractPathInLib(const std::string& Path);
