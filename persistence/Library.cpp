// Object libraries: opening, saving, packing and the edits of the folder tree.
#include "persistence/Library.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <sstream>
#include <unistd.h>
#include <utility>
#include <vector>

#include "persistence/LibPaths.h"
#include "persistence/TempFile.h"
#include "services/TextCase.h"

namespace fs = std::filesystem;

namespace {

const char* const TextWrongPath = LibTextWrongPath;
const char* const TextOpenFailed = "Не удалось открыть библиотеку %s: %s";
const char* const TextBadStructure = "Повреждена структура библиотеки \r\n %s";
const char* const TextExchangeFailed = "Ошибка перемещения объектов";
const char* const TextReadFailed = "Ошибка чтения файла";
const char* const TextSaveFailed = "Ошибка сохранения файла";
const char* const TextWriteFailed = "Ошибка записи файла %s: %s";
const char* const TextEntryExists = LibTextEntryExists;
const char* const TextUnsafeName = "Недопустимое имя объекта библиотеки: %s";
// Name stem of the entry that Replace makes while the old one still holds the wanted name.
const char* const ReplaceMark = "{DDA19728-66BC-40E1-9CEB-00F7CF2C9851}";

[[noreturn]] void Fail(const char* Text, const std::vector<std::string>& Args = {})
{
  throw ELibraryError(FormatLibText(Text, Args));
}

// Whether the file can be opened for writing and replaced in its folder.
// Why FileName cannot be written, the folder named when it is the folder (which takes
// the rewritten copy) that refuses; empty when it can.
std::string WriteRefusal(const std::string& FileName)
{
  if (access(FileName.c_str(), W_OK) != 0)
    return std::strerror(errno);
  // A bare file name has an empty parent path, on which access would fail, so the current folder
  // is tested instead. PackStorage creates its copy in this folder.
  fs::path folder = fs::path(FileName).parent_path();
  if (folder.empty())
    folder = ".";
  if (access(folder.c_str(), W_OK) != 0)
    return folder.string() + ": " + std::strerror(errno);
  return {};
}

bool CanWriteFile(const std::string& FileName) { return WriteRefusal(FileName).empty(); }

std::string NodeText(pugi::xml_node Node)
{
  std::ostringstream out;
  Node.print(out, "", pugi::format_raw);
  return out.str();
}

// Starts at the parent, so a node is not its own ancestor; Exchange relies on this to treat an
// entry swapped with itself as a no-op instead of an error.
bool IsAncestor(pugi::xml_node Ancestor, pugi::xml_node Node)
{
  for (pugi::xml_node p = Node.parent(); p; p = p.parent())
    if (p == Ancestor)
      return true;
  return false;
}

// A name that stays inside the folder it is written into.
bool IsSafeEntryName(const std::string& Name)
{
  if (Name.empty() || Name == "." || Name == "..")
    return false;
  // The explicit length 4 keeps the NUL in the set; without it the string would end after the
  // colon. The characters are refused anywhere in the name, so a..b passes while a/b and c:x fail.
  return Name.find_first_of(std::string("/\\:\0", 4)) == std::string::npos;
}

// Each folder's name, then its files, then its sub-folders, in stored order.
void CheckExtractable(pugi::xml_node Folder, bool Recursive)
{
  std::vector<pugi::xml_node> pending{Folder};
  while (!pending.empty()) {
    pugi::xml_node folder = pending.back();
    pending.pop_back();
    // The starting folder's own name is not tested: its contents go straight into the destination
    // path, so that name is not used on disk.
    if (folder != Folder && !IsSafeEntryName(TLibStructure::EntryName(folder)))
      Fail(TextUnsafeName, {TLibStructure::EntryName(folder)});
    for (pugi::xml_node f : TLibStructure::Entries(folder, false))
      if (!IsSafeEntryName(TLibStructure::EntryName(f)))
        Fail(TextUnsafeName, {TLibStructure::EntryName(f)});
    if (Recursive) {
      std::vector<pugi::xml_node> folders = TLibStructure::Entries(folder, true);
      pending.insert(pending.end(), folders.rbegin(), folders.rend());
    }
  }
}

} // namespace

// Takes over the storage stream and shares ownership of the library, so the library object cannot
// be destroyed while a caller still holds the stream.
TLibStream::TLibStream(TStorageStream&& Source, std::shared_ptr<ILibrary> Lib, std::string Name)
    : TStorageStream(std::move(Source)), FLib(std::move(Lib)), FLibName(std::move(Name))
{
}

// By default the file is opened for reading and writing with others denied both. Without a manager
// given, the global one is used; it gets a raw pointer, which the destructor takes back with
// Unregister.
TLibrary::TLibrary(TLibManager* LibManager)
    : FModeAccess(amOpenRead | amOpenWrite | amShareDenyRead | amShareDenyWrite),
      FLibManager(LibManager != nullptr ? LibManager : &GetLibManager()), FStructure(this), FUndo(this)
{
  FLibManager->Register(this);
}

// Going away without Save gives up the edits: undo restores the tree and drops the storages added
// since the last save, then that state is written and committed. A null folder, as after a failed
// load, or a read-only library skips this.
TLibrary::~TLibrary()
{
  if (FStorageFolder && !FReadOnlyLib) {
    try {
      FUndo.RevertChanges();
      WriteStructure();
      FStorageFolder->Commit();
      CloseStorage(false);
    } catch (const std::exception&) {
      // A library going away cannot report; the file keeps its last saved state.
    }
  }
  FStorageFolder.reset();
  FLibManager->Unregister(this);
}

void TLibrary::Changed()
{
  if (FLockUpdate)
    return;
  // Handlers are called from a copy, so one that registers another does not disturb the loop; the
  // new one is first called at the next change.
  auto events = FOnChangeEvents;
  for (auto& e : events)
    e(*this);
}

void TLibrary::AddOnChangeEvent(TLibOnChangeEvent Event)
{
  FOnChangeEvents.push_back(std::move(Event));
}

void TLibrary::SetLockUpdate(bool Value)
{
  FLockUpdate = Value;
  if (!Value)
    Changed();
}

void TLibrary::OpenStorage(bool ReadOnly, bool Transacted)
{
  TStorageAccessModes mode = ReadOnly ? (amOpenRead | amShareDenyWrite) : FModeAccess;
  if (!ReadOnly && Transacted)
    mode |= amTransacted;
  // The old handle goes first, because its share mode could deny the new opening. If the opening
  // throws, the library is left with no folder and not transacted.
  FStorageFolder.reset();
  FTransacted = false;
  try {
    FStorageFolder = std::make_unique<TStorageFolder>(FFileName, mode, true);
  } catch (const EStorageError& e) {
    Fail(TextOpenFailed, {FFileName, e.Message()});
  }
  FReadOnlyLib = ReadOnly;
  FTransacted = !ReadOnly && Transacted;
}

void TLibrary::KeepChangesUntilSave()
{
  if (!FStorageFolder || FReadOnlyLib || FTransacted)
    return;
  // A direct file rewrites itself whole on every change, which makes filling a library
  // quadratic in its size; a transacted one reaches the file at Save's commit alone.
  OpenStorage(false, true);
}

// Reopens the storage but keeps the structure in memory. Asking for write access may still end
// read-only: the file and its folder must both be writable.
void TLibrary::SetReadOnlyLib(bool Value)
{
  FStorageFolder.reset();
  OpenStorage(Value || !CanWriteFile(FFileName));
}

void TLibrary::CreateNewLib(const std::string& FileName)
{
  FFileName = FileName;
  FStorageFolder.reset();
  FTransacted = false;
  try {
    FStorageFolder = std::make_unique<TStorageFolder>(FFileName, amCreate, true);
  } catch (const EStorageError& e) {
    // Making a library is writing it.
    Fail(TextWriteFailed, {FFileName, e.Message()});
  }
  FReadOnlyLib = false;
  FStructure.Clear();
  WriteStructure();
}

// Either returns true or throws. A file that cannot be written is opened read-only without an
// error, and CheckWritable reports the reason when a file is added.
bool TLibrary::LoadLibrary(const std::string& FileName, bool ReadOnlyOpen)
{
  FFileName = FileName;
  OpenStorage(ReadOnlyOpen || !CanWriteFile(FileName));
  LoadStructure();
  return true;
}

void TLibrary::LoadStructure()
{
  std::unique_ptr<TStorageStream> stream;
  if (!FStorageFolder->GetFileStream(LibStructureStream, stream)) {
    // A file with no structure stream loads as an empty library, and the stream is made at once if
    // the library is writable.
    FStructure.Clear();
    if (!FReadOnlyLib)
      WriteStructure();
    return;
  }
  std::string text(static_cast<size_t>(std::max<int64_t>(stream->GetSize(), 0)), '\0');
  bool ok = stream->Read(text.data(), static_cast<int64_t>(text.size())) == static_cast<int64_t>(text.size());
  stream.reset();
  if (ok && FStructure.LoadFromText(text)) {
    FStructure.ConvertToNewFormat();
    // Nesting is measured after the conversion, on the tree that the rest of the code will walk.
    if (TLibStructure::Readable(FStructure.Nesting()))
      return;
  }
  // Closed unwritten: an open library writes its structure when it goes, and a file
  // that failed to load is never written over.
  FStructure.Clear();
  FStorageFolder.reset();
  Fail(TextBadStructure, {FFileName});
}

void TLibrary::WriteStructure()
{
  if (!FStorageFolder)
    return;
  std::unique_ptr<TStorageStream> stream;
  if (!FStorageFolder->GetFileStream(LibStructureStream, stream) &&
      !(FStorageFolder->Add(LibStructureStream, false) && FStorageFolder->GetFileStream(LibStructureStream, stream)))
    Fail("Ошибка сохранения структуры файлов");
  std::string text = FStructure.SaveToText();
  // Cut to zero first: writing 100 bytes over an old 150 would leave 50 stale bytes behind the
  // XML.
  stream->SetSize(0);
  bool ok = stream->LastError() == STG_OK &&
            stream->Write(text.data(), static_cast<int64_t>(text.size())) == static_cast<int64_t>(text.size()) &&
            stream->Flush();
  if (!ok)
    Fail(TextBadStructure, {FFileName});
}

void TLibrary::CloseStorage(bool Reopen)
{
  if (!FStorageFolder || FReadOnlyLib)
    return;
  FStorageFolder.reset();
  FTransacted = false;
  std::error_code ec;
  auto size = static_cast<int64_t>(fs::file_size(FFileName, ec));
  // The deleted size comes from the last commit or revert. Packing needs more than a quarter of
  // the file: at 1000 bytes, 250 does nothing and 251 packs.
  if (!ec && FUndo.DeleteFilesSize() > size / 4)
    PackStorage();
  if (Reopen)
    LoadLibrary(FFileName, false);
}

// CommitChanges drops the storages of deleted entries and sums their sizes, then the structure is
// written and Commit sends both to the file. Only then does CloseStorage use the sum to decide on
// packing. The undo list is empty afterwards, so saved edits cannot be reverted.
void TLibrary::Save()
{
  if (!FStorageFolder || FReadOnlyLib)
    return;
  FUndo.CommitChanges();
  WriteStructure();
  // A transacted library reaches its file here alone.
  if (!FStorageFolder->Commit())
    Fail(TextSaveFailed);
  CloseStorage(true);
  Changed();
}

// Writes the present state under another name while this library keeps its undo list. The
// structure is committed first, since copy_file reads the file on disk and not the open storage.
void TLibrary::SaveToFile(const std::string& FileName)
{
  WriteStructure();
  if (FStorageFolder)
    FStorageFolder->Commit();
  std::error_code ec;
  fs::copy_file(FFileName, FileName, fs::copy_options::overwrite_existing, ec);
  if (ec)
    Fail(TextSaveFailed);
  std::shared_ptr<ILibrary> copy = FLibManager->OpenLibrary(FileName, false);
  auto* lib = static_cast<TLibrary*>(copy.get());
  // The copy still holds the storages of entries deleted here. Committing a duplicate of the undo
  // list removes them from the copy alone; the originals stay, so this library can still revert.
  lib->FUndo.Assign(FUndo);
  lib->FUndo.CommitChanges();
  lib->WriteStructure();
  lib->FStorageFolder->Commit();
  lib->CloseStorage(true);
}

// Copies the contents into a fresh file and swaps it in. If the copy or the swap fails, the result
// is false and the library file stays as it was. A storage that was open is opened again either
// way.
bool TLibrary::PackStorage()
{
  bool wasOpen = FStorageFolder != nullptr;
  FStorageFolder.reset();
  fs::path folder = fs::path(FFileName).parent_path();
  std::optional<TTempFile> packed;
  try {
    // The temporary file is made in the library's own folder, as rename can replace a file only
    // within one file system.
    packed.emplace("bln", (folder.empty() ? fs::path(".") : folder).string());
    packed->Close();
  } catch (const ETempFileError&) {
  }
  bool ok = packed.has_value();
  const std::string pattern = ok ? packed->Path() : std::string();
  if (ok) {
    try {
      TStorageFolder source(FFileName, amOpenRead | amShareDenyRead | amShareDenyWrite, true);
      TStorageFolder dest(pattern, amCreate, true);
      ok = source.CopyAllTo(&dest) && dest.Commit();
    } catch (const EStorageError&) {
      ok = false;
    }
  }
  // The old file stays reachable under ".old" until the packed one has replaced it.
  std::string old = FFileName + ".old";
  if (ok) {
    std::error_code ec;
    fs::permissions(pattern, fs::status(FFileName, ec).permissions(), ec);
    ok = link(FFileName.c_str(), old.c_str()) == 0 && rename(pattern.c_str(), FFileName.c_str()) == 0;
  }
  if (ok)
    packed->Release();
  unlink(old.c_str());
  if (wasOpen)
    OpenStorage(FReadOnlyLib);
  return ok;
}

void TLibrary::GetDirectories(const std::string& Path, std::vector<TLibEntry>& List)
{
  List.clear();
  pugi::xml_node folder = FStructure.FindFolder(Path);
  if (!folder)
    Fail(TextWrongPath);
  for (pugi::xml_node n : TLibStructure::Entries(folder, true))
    List.push_back({TLibStructure::EntryName(n), n});
}

void TLibrary::GetFiles(const std::string& Path, std::vector<TLibEntry>& List)
{
  List.clear();
  pugi::xml_node folder = FStructure.FindFolder(Path);
  if (!folder)
    Fail(TextWrongPath);
  for (pugi::xml_node n : TLibStructure::Entries(folder, false))
    List.push_back({TLibStructure::EntryName(n), n});
}

namespace {

// A folder's files before its sub-folders, each sub-folder searched whole before the next.
bool FindFileBelow(pugi::xml_node Folder, const std::string& Name, std::string& Found)
{
  std::vector<std::pair<pugi::xml_node, std::string>> pending{{Folder, ""}};
  while (!pending.empty()) {
    auto [folder, path] = std::move(pending.back());
    pending.pop_back();
    for (pugi::xml_node f : TLibStructure::Entries(folder, false))
      if (SameTextUtf8(TLibStructure::EntryName(f), Name)) {
        Found = JoinLibPath(path, TLibStructure::EntryName(f));
        return true;
      }
    std::vector<pugi::xml_node> folders = TLibStructure::Entries(folder, true);
    for (auto d = folders.rbegin(); d != folders.rend(); ++d)
      pending.emplace_back(*d, JoinLibPath(path, TLibStructure::EntryName(*d)));
  }
  return false;
}

} // namespace

// APath comes in as a bare file name and leaves as the full path of the first match in tree order;
// with no match it is untouched.
bool TLibrary::GetFullPath(std::string& APath)
{
  std::string found;
  if (!FindFileBelow(FStructure.Root(), APath, found))
    return false;
  APath = found;
  return true;
}

// Walks down from the root and makes what is missing. If parts a, b, c are asked for and only a
// exists, b and c are added with an undo record each, and the reverse undo removes c before b.
pugi::xml_node TLibrary::EnsureFolder(const std::string& Path)
{
  std::vector<std::string> parts = SplitLibPath(Path);
  if (parts.size() > static_cast<size_t>(LibMaxFolderDepth))
    Fail(TextWrongPath);
  pugi::xml_node node = FStructure.Root();
  std::string sofar;
  for (const std::string& part : parts) {
    sofar = JoinLibPath(sofar, part);
    pugi::xml_node found = TLibStructure::FindChild(node, part);
    // A file can be met only among existing entries, as a folder just made has no children; this
    // failure thus comes before any folder is added.
    if (found && !TLibStructure::IsFolder(found))
      Fail(TextWrongPath);
    if (!found)
      found = AddFolderEntry(node, sofar, part);
    node = found;
  }
  return node;
}

pugi::xml_node TLibrary::AddFolderEntry(pugi::xml_node Folder, const std::string& Path, const std::string& Name)
{
  pugi::xml_node folder = Folder.append_child("Directory");
  TLibStructure::SetEntryName(folder, Name);
  FUndo.Add(std::make_unique<TLibUndoAdd>(this, "Добавление группы", Path));
  return folder;
}

void TLibrary::CreateDirectory(const std::string& Path)
{
  EnsureFolder(Path);
  Changed();
}

std::string TLibrary::NewStorage(const std::string& Extension, const std::string& ErrorText,
                                 const std::string& ShownName)
{
  // Storage names come from a counter and not from the entry, so renaming or moving an entry
  // leaves its data alone. With a count of 7 and the extension .txt the name is File8.txt. The
  // count is raised only after Add succeeds.
  int n = FStructure.FilesCount() + 1;
  std::string name = "File" + std::to_string(n) + Extension;
  if (!FStorageFolder || !FStorageFolder->Add(name, false))
    Fail(ErrorText.c_str(), {ShownName});
  FStructure.SetFilesCount(n);
  return name;
}

pugi::xml_node TLibrary::AddFileEntry(const std::string& DestFile, const std::string& Storage)
{
  std::string folderPath = LibPathFolder(DestFile);
  std::string name = LibPathName(DestFile);
  if (name.empty())
    Fail(TextWrongPath);
  if (FStructure.FindEntry(DestFile))
    Fail(TextEntryExists, {DestFile});
  pugi::xml_node folder = EnsureFolder(folderPath);
  return AddFileEntryIn(folder, JoinLibPath(folderPath, name), name, Storage);
}

pugi::xml_node TLibrary::AddFileEntryIn(pugi::xml_node Folder, const std::string& Path, const std::string& Name,
                                        const std::string& Storage)
{
  pugi::xml_node file = Folder.append_child("File");
  TLibStructure::SetEntryName(file, Name);
  file.append_child("Storage").text().set(Storage.c_str());
  FUndo.Add(std::make_unique<TLibUndoAdd>(this, "Добавление файла", Path));
  return file;
}

// Rewinds the source first, so its position on entry does not matter. On failure the stream is
// closed and the half-filled storage deleted before the error is thrown.
void TLibrary::CopyIntoStorage(const std::string& Storage, TStream& Source, const std::string& ErrorText,
                               const std::string& ShownName)
{
  std::unique_ptr<TStorageStream> dest;
  bool ok = FStorageFolder->GetFileStream(Storage, dest);
  if (ok) {
    try {
      Source.SetPosition(0);
      dest->CopyFrom(Source, 0);
      ok = dest->Flush();
    } catch (const EStreamError&) {
      ok = false;
    }
  }
  dest.reset();
  if (!ok) {
    FStorageFolder->Delete(Storage);
    Fail(ErrorText.c_str(), {ShownName});
  }
}

void TLibrary::AddFile(const std::string& SrcFile, const std::string& DestFile)
{
  CheckWritable();
  const std::string error = "Не удалось добавить файл %s в библиотеку";
  // Tested here as well as in AddFileEntry, so that a taken name is refused before a storage is
  // made and filled.
  if (FStructure.FindEntry(DestFile))
    Fail(TextEntryExists, {DestFile});
  std::unique_ptr<TFileStream> source;
  try {
    source = std::make_unique<TFileStream>(SrcFile, fmOpenRead | fmShareDenyWrite);
  } catch (const EStreamError&) {
    Fail(error.c_str(), {SrcFile});
  }
  std::string storage = NewStorage(FileExtOf(SrcFile), error, SrcFile);
  CopyIntoStorage(storage, *source, error, SrcFile);
  AddFileEntry(DestFile, storage);
  Changed();
}

void TLibrary::AddFromStream(const std::string& FileName, TStream& Stream)
{
  CheckWritable();
  if (FStructure.FindEntry(FileName))
    Fail(TextEntryExists, {FileName});
  std::string storage = StoreStream(FileName, Stream);
  AddFileEntry(FileName, storage);
  Changed();
}

std::string TLibrary::StoreStream(const std::string& FileName, TStream& Stream)
{
  const std::string error = "Не удалось добавить %s в библиотеку";
  std::string storage = NewStorage(FileExtOf(FileName), error, FileName);
  CopyIntoStorage(storage, Stream, error, FileName);
  return storage;
}

void TLibrary::DeleteEntry(const std::string& Path, bool Folder)
{
  pugi::xml_node node = Folder ? FStructure.FindFolder(Path) : FStructure.FindFile(Path);
  if (!node || node == FStructure.Root())
    Fail(TextWrongPath);
  // The XML is saved before RemoveElement destroys the node. It names the storages, whose data
  // stays in the file until Save, so undo needs only to put the XML back.
  std::string data = NodeText(node);
  TLibStructure::RemoveElement(node);
  FUndo.Add(std::make_unique<TLibUndoDelete>(this, Folder ? "Удаление папки" : "Удаление файла", LibPathFolder(Path),
                                             std::move(data)));
  Changed();
}

void TLibrary::DeleteDirectory(const std::string& Path)
{
  DeleteEntry(Path, true);
}

void TLibrary::DeleteFile(const std::string& FileName)
{
  DeleteEntry(FileName, false);
}

void TLibrary::RenameEntry(const std::string& Path, const std::string& NewName, bool Folder)
{
  pugi::xml_node node = Folder ? FStructure.FindFolder(Path) : FStructure.FindFile(Path);
  if (!node || node == FStructure.Root())
    Fail(TextWrongPath);
  std::string newPath = JoinLibPath(LibPathFolder(Path), NewName);
  pugi::xml_node existing = FStructure.FindEntry(newPath);
  // The entry found may be the one being renamed, when the new name still leads to it; that is
  // allowed.
  if (existing && existing != node)
    Fail(TextEntryExists, {newPath});
  TLibStructure::SetEntryName(node, NewName);
  FUndo.Add(std::make_unique<TLibUndoRename>(this, Folder ? "Переименование папки" : "Переименование файла", Path,
                                             newPath));
  Changed();
}

void TLibrary::RenameDirectory(const std::string& Path, const std::string& NewName)
{
  RenameEntry(Path, NewName, true);
}

void TLibrary::RenameFile(const std::string& FileName, const std::string& NewName)
{
  RenameEntry(FileName, NewName, false);
}

// Swaps two entries, also between folders, by inserting copies and removing the originals, so
// nodes held from before are dead afterwards. An entry cannot trade places with the root or with a
// folder that contains it.
void TLibrary::Exchange(const std::string& Obj1, const std::string& Obj2, bool Record)
{
  pugi::xml_node n1 = FStructure.FindEntry(Obj1);
  pugi::xml_node n2 = FStructure.FindEntry(Obj2);
  pugi::xml_node root = FStructure.Root();
  if (!n1 || !n2 || n1 == root || n2 == root || IsAncestor(n1, n2) || IsAncestor(n2, n1))
    Fail(TextExchangeFailed);
  if (n1 == n2)
    return;
  pugi::xml_node p1 = n1.parent();
  pugi::xml_node p2 = n2.parent();
  // Each entry takes the other's place: neither may end deeper than a structure loads.
  auto fits = [](pugi::xml_node Parent, pugi::xml_node Entry) {
    TLibStructure::TNesting above = TLibStructure::Above(Parent), below = TLibStructure::Below(Entry);
    return TLibStructure::Readable({above.Elements + below.Elements, above.Folders + below.Folders});
  };
  if (!fits(p2, n1) || !fits(p1, n2))
    Fail(TextExchangeFailed);
  std::string name1 = TLibStructure::EntryName(n1);
  std::string name2 = TLibStructure::EntryName(n2);
  // Both copies go in before either original is removed, as each original marks the place for the
  // other's copy. Neighbours a, b become a, b, a, then a, b, b, a, and after the removals b, a.
  p2.insert_copy_after(n1, n2);
  p1.insert_copy_after(n2, n1);
  TLibStructure::RemoveElement(n1);
  TLibStructure::RemoveElement(n2);
  // The record holds the paths after the swap: with x from folder P and y from folder Q, it names
  // x in Q and y in P.
  if (Record)
    FUndo.Add(std::make_unique<TLibUndoExchange>(this, "Перемещение объектов", JoinLibPath(LibPathFolder(Obj2), name1),
                                                 JoinLibPath(LibPathFolder(Obj1), name2)));
}

void TLibrary::ExchangeObjects(const std::string& Obj1, const std::string& Obj2)
{
  Exchange(Obj1, Obj2, true);
  Changed();
}

void TLibrary::SortDirectory(const std::string& Path, bool ByName)
{
  if (!FStructure.FindFolder(Path))
    Fail(TextWrongPath);
  // Swaps out-of-order pairs until the smallest key sits at i. For c, a, b: c and a swap, then c
  // and b, giving a, b, c with two undo records.
  auto sortKind = [&](bool Folders, bool Names) {
    size_t count = TLibStructure::Entries(FStructure.FindFolder(Path), Folders).size();
    for (size_t i = 0; i < count; ++i)
      for (size_t j = i + 1; j < count; ++j) {
        // The list is read anew for each pair because Exchange replaces the nodes.
        auto list = TLibStructure::Entries(FStructure.FindFolder(Path), Folders);
        std::string a = TLibStructure::EntryName(list[i]);
        std::string b = TLibStructure::EntryName(list[j]);
        std::string ka = Names ? a : FileExtOf(a);
        std::string kb = Names ? b : FileExtOf(b);
        if (ka.compare(kb) > 0)
          Exchange(JoinLibPath(Path, a), JoinLibPath(Path, b), true);
      }
  };
  sortKind(true, true);
  sortKind(false, ByName);
  Changed();
}

std::string TLibrary::ReplaceTemporaryName(const std::string& FileName) const
{
  return JoinLibPath(LibPathFolder(FileName), std::string(ReplaceMark) + FileExtOf(FileName));
}

void TLibrary::Replace(const std::string& FileName, bool Lock, const std::function<void(const std::string&)>& Make)
{
  bool lock = FLockUpdate;
  // An outer lock is not lifted here: the old value is put back on both paths, and the closing
  // Changed stays silent if it was set.
  FLockUpdate = FLockUpdate || Lock;
  try {
    if (!FStructure.FindFile(FileName)) {
      Make(FileName);
    } else {
      // The new contents come in beside the old under a temporary name, take the old
      // entry's place, and the old entry goes.
      std::string temp = ReplaceTemporaryName(FileName);
      Make(temp);
      // With files a, b, c, replacing b puts the new entry T at the end, the swap gives a, T, c,
      // b, the old b is deleted and T is renamed to b, so the position is kept. The deletion must
      // come before the rename, which refuses a name in use.
      Exchange(temp, FileName, true);
      DeleteFile(FileName);
      RenameFile(temp, LibPathName(FileName));
    }
  } catch (...) {
    FLockUpdate = lock;
    throw;
  }
  FLockUpdate = lock;
  Changed();
}

void TLibrary::ReplaceFile(const std::string& SrcFile, const std::string& FileName)
{
  Replace(FileName, true, [&](const std::string& Path) { AddFile(SrcFile, Path); });
}

// When the file already exists, the stream is opened on the temporary entry. The later swap and
// rename edit only the tree and leave the storage behind the stream in place.
std::unique_ptr<TLibStream> TLibrary::ReplaceFileStream(const std::string& DestFile, bool NeedLock)
{
  std::unique_ptr<TLibStream> stream;
  Replace(DestFile, NeedLock, [&](const std::string& Path) { stream = GetFileStream(Path, fmCreate); });
  return stream;
}

void TLibrary::ExtractInto(pugi::xml_node File, const std::string& DestName)
{
  std::unique_ptr<TStorageStream> source;
  if (!FStorageFolder || !FStorageFolder->GetFileStream(TLibStructure::StorageName(File), source))
    Fail(TextSaveFailed);
  try {
    TFileStream dest(DestName, fmCreate);
    dest.CopyFrom(*source, 0);
  } catch (const EStreamError&) {
    Fail(TextSaveFailed);
  }
}

void TLibrary::ExtractFile(const std::string& SrcFile, const std::string& DestName)
{
  pugi::xml_node file = FStructure.FindFile(SrcFile);
  if (!file)
    Fail(TextWrongPath);
  ExtractInto(file, DestName);
}

void TLibrary::ExtractFolder(pugi::xml_node Folder, const std::string& DestPath, bool Recursive)
{
  // Each folder's files, then its sub-folders one after the other, in stored order.
  std::vector<std::pair<pugi::xml_node, std::string>> pending{{Folder, DestPath}};
  while (!pending.empty()) {
    auto [folder, dest] = std::move(pending.back());
    pending.pop_back();
    std::error_code ec;
    fs::create_directories(dest, ec);
    // An existing folder is no error for create_directories, so extraction into one is accepted.
    if (ec || !fs::is_directory(dest))
      Fail("Ошибка создания папки \"%s\" на диске", {dest});
    for (pugi::xml_node f : TLibStructure::Entries(folder, false))
      ExtractInto(f, (fs::path(dest) / TLibStructure::EntryName(f)).string());
    if (Recursive) {
      std::vector<pugi::xml_node> folders = TLibStructure::Entries(folder, true);
      for (auto d = folders.rbegin(); d != folders.rend(); ++d)
        pending.emplace_back(*d, (fs::path(dest) / TLibStructure::EntryName(*d)).string());
    }
  }
}

void TLibrary::ExtractFilesFromDir(const std::string& SrcPath, const std::string& DestPath, bool Recursive)
{
  pugi::xml_node folder = FStructure.FindFolder(SrcPath);
  if (!folder)
    Fail(TextWrongPath);
  // Entry names become file names: every one is checked before anything is written.
  CheckExtractable(folder, Recursive);
  ExtractFolder(folder, DestPath, Recursive);
}

bool TLibrary::FileExists(const std::string& FileName)
{
  return static_cast<bool>(FStructure.FindFile(FileName));
}

void TLibrary::CheckWritable() const
{
  if (!FReadOnlyLib)
    return;
  // The reason is looked up at this moment. If the file and folder turn out to be writable it is
  // empty, and the message says that the library is open read-only.
  const std::string why = WriteRefusal(FFileName);
  Fail(TextWriteFailed, {FFileName, why.empty() ? LibText("библиотека открыта только для чтения") : why});
}

// fmCreate makes a missing file and empties an existing one; the other modes fail on a missing
// file. A folder of the same name blocks the creation. Write access is checked first, so a
// read-only library reports its reason before the tree is touched.
pugi::xml_node TLibrary::OpenEntryStream(const std::string& FileName, uint32_t Mode,
                                         std::unique_ptr<TStorageStream>& Stream)
{
  const bool writing = Mode == fmCreate || (Mode & (fmOpenWrite | fmOpenReadWrite)) != 0;
  if (writing)
    CheckWritable();
  pugi::xml_node file = FStructure.FindFile(FileName);
  bool made = false;
  if (!file && Mode == fmCreate) {
    if (FStructure.FindEntry(FileName))
      Fail(TextEntryExists, {FileName});
    std::string storage = NewStorage(FileExtOf(FileName), TextReadFailed, FileName);
    file = AddFileEntry(FileName, storage);
    made = true;
  }
  if (!file || !FStorageFolder || !FStorageFolder->GetFileStream(TLibStructure::StorageName(file), Stream))
    Fail(TextReadFailed);
  if (Mode == fmCreate) {
    Stream->SetSize(0);
    if (Stream->LastError() != STG_OK)
      Fail(TextWriteFailed, {FFileName + "\\" + FileName, StorageErrorText(Stream->LastError())});
  }
  // Listeners hear of a new entry only once its stream is open and emptied; opening an existing
  // file sends nothing.
  if (made)
    Changed();
  return file;
}

std::unique_ptr<TLibStream> TLibrary::GetFileStream(const std::string& FileName, uint32_t Mode)
{
  std::unique_ptr<TStorageStream> stream;
  OpenEntryStream(FileName, Mode, stream);
  return std::make_unique<TLibStream>(std::move(*stream), shared_from_this(), FileName);
}

void TLibrary::MoveFile(const std::string& OldPath, const std::string& NewPath, bool Copy,
                        const TLibOverwriteEvent& OnOverwrite)
{
  if (SameTextUtf8(OldPath, NewPath))
    return;
  std::string srcInner = ExtractPathInLib(OldPath);
  std::string destInner = ExtractPathInLib(NewPath);
  // An empty name or this library's own file means this object, so it is not opened a second time.
  // A library that cannot be opened becomes null and ends in the shared failure below.
  auto libraryOf = [&](const std::string& Path) -> std::shared_ptr<ILibrary> {
    std::string name = ExtractLibFileName(Path);
    if (name.empty() || SameTextUtf8(name, FFileName))
      return shared_from_this();
    try {
      return FLibManager->OpenLibrary(name, false);
    } catch (const Exception&) {
      return nullptr;
    }
  };
  std::shared_ptr<ILibrary> source = libraryOf(OldPath);
  std::shared_ptr<ILibrary> dest = libraryOf(NewPath);
  if (!source || !dest)
    Fail(Copy ? "Не удалось скопировать %s" : "Не удалось переместить %s", {srcInner});
  // Opened before the destination is touched, so a missing source fails while the file at the
  // destination is still in place.
  std::unique_ptr<TLibStream> stream = source->GetFileStream(srcInner, fmOpenRead);
  if (dest->FileExists(destInner)) {
    // Without leave to overwrite, the destination stays as it is and so does the source.
    if (!OnOverwrite || !OnOverwrite(*dest, destInner))
      return;
    dest->DeleteFile(destInner);
  }
  dest->AddFromStream(destInner, *stream);
  // Closed before the source entry is deleted. That deletion removes only the entry; its data
  // stays until the library is saved.
  stream.reset();
  if (!Copy)
    source->DeleteFile(srcInner);
}
