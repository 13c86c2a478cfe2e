// Object libraries: import of legacy libraries, recovery of damaged ones, printing of
// the drawing sheets a library holds.
#include "persistence/Library.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "persistence/CodePage.h"
#include "persistence/LibImportNames.h"
#include "persistence/LibPaths.h"
#include "persistence/TempFile.h"
#include "services/TextCase.h"
#include "platform/LittleEndian.h"
#include "platform/ProgramLauncher.h"

namespace fs = std::filesystem;

namespace {

const char* const BlfTitle = "*Библиотека Чертежей МАВОР*";
const char* const TextBadFile = "Ошибка в структуре файла %s";
constexpr size_t BlfHeaderSize = 256;
constexpr size_t BlfEntrySize = 268;

enum TBlfKind : uint16_t { bkFolder = 1, bkSheet = 2, bkFragment = 3 };

struct TBlfEntry {
  std::string Path; // without the extension a sheet or fragment is given
  std::string Name; // the last part of the path
  uint16_t Level = 0;
  uint16_t Kind = 0;
  int32_t Start = 0;
  int32_t End = 0;
  size_t Parent = 0; // the folder entry it lies in; the first entry, the root, when none
  int Depth = 0;     // of folder entries: the folders of the path
};

uint16_t Word(const std::vector<uint8_t>& Bytes, size_t At) { return GetLE<uint16_t>(Bytes.data() + At); }

int32_t Integer(const std::vector<uint8_t>& Bytes, size_t At) { return GetLE<int32_t>(Bytes.data() + At); }

// A fixed text field: length byte, then 255 bytes.
std::string FieldText(const std::vector<uint8_t>& Bytes, size_t At)
{
  size_t length = Bytes[At];
  return CodePageToUtf8(std::string_view(reinterpret_cast<const char*>(&Bytes[At + 1]), length), CodePageAnsi);
}

std::string SanitizedName(std::string Name)
{
  for (char& c : Name)
    if (std::strchr("\"*/:<>?\\|", c) != nullptr && c != '\0')
      c = '_';
  return Name;
}

bool HasExtension(const std::string& Path, const char* Ext)
{
  std::string lower = LowerCaseUtf8(Path);
  size_t n = std::strlen(Ext);
  return lower.size() >= n && lower.compare(lower.size() - n, n, Ext) == 0;
}

std::string LevelKey(uint16_t Level, const std::string& Name)
{
  std::string key(2, '\0');
  key[0] = static_cast<char>(Level & 0xFF);
  key[1] = static_cast<char>(Level >> 8);
  return key + Name;
}

std::string CopyName(int Number, const std::string& Plain)
{
  return Number == 1 ? "Копия " + Plain : "Копия (" + std::to_string(Number) + ") " + Plain;
}

} // namespace

// TBlfEntryNames

bool TBlfEntryNames::Taken(uint16_t Level, const std::string& Name)
{
  ++FLookups;
  return FRecorded.count(LevelKey(Level, Name)) != 0;
}

std::string TBlfEntryNames::Name(uint16_t Level, const std::string& Plain)
{
  if (!Taken(Level, Plain))
    return Plain;
  int& next = FNextCopy.try_emplace(LevelKey(Level, Plain), 1).first->second;
  while (Taken(Level, CopyName(next, Plain)))
    ++next;
  return CopyName(next, Plain);
}

void TBlfEntryNames::Record(uint16_t Level, const std::string& Path)
{
  FRecorded.insert(LevelKey(Level, Path));
}

// TLibEntryIndex

TLibEntryIndex::TFolder& TLibEntryIndex::Indexed(pugi::xml_node Folder)
{
  auto [it, added] = FFolders.try_emplace(Folder.internal_object());
  if (added)
    for (pugi::xml_node c = Folder.first_child(); c; c = c.next_sibling())
      if (TLibStructure::IsFolder(c) || TLibStructure::IsFile(c))
        it->second.Entries.emplace(LowerCaseUtf8(TLibStructure::EntryName(c)), c);
  return it->second;
}

pugi::xml_node TLibEntryIndex::Find(pugi::xml_node Folder, const std::string& Name)
{
  ++FLookups;
  TFolder& folder = Indexed(Folder);
  auto it = folder.Entries.find(LowerCaseUtf8(Name));
  return it == folder.Entries.end() ? pugi::xml_node() : it->second;
}

void TLibEntryIndex::Appended(pugi::xml_node Folder, pugi::xml_node Entry)
{
  auto it = FFolders.find(Folder.internal_object());
  if (it != FFolders.end())
    it->second.Entries.emplace(LowerCaseUtf8(TLibStructure::EntryName(Entry)), Entry);
}

bool TLibEntryIndex::FileTaken(TFolder& Folder, const std::string& Name)
{
  ++FLookups;
  auto it = Folder.Entries.find(LowerCaseUtf8(Name));
  return it != Folder.Entries.end() && TLibStructure::IsFile(it->second);
}

std::string TLibEntryIndex::FreeFileName(pugi::xml_node Folder, const std::string& Name)
{
  TFolder& folder = Indexed(Folder);
  if (!FileTaken(folder, Name))
    return Name;
  const std::string ext = FileExtOf(Name);
  const std::string base = Name.substr(0, Name.size() - ext.size());
  const std::string lower = LowerCaseUtf8(base);
  // Names that differ in case only try the same candidates.
  int& next = folder.NextNumber.try_emplace(std::to_string(lower.size()) + ':' + lower + LowerCaseUtf8(ext), 1)
                  .first->second;
  while (FileTaken(folder, base + std::to_string(next) + ext))
    ++next;
  return base + std::to_string(next) + ext;
}

// A path not yet taken in the library: a number before the extension when needed.
static std::string FreeLibPath(ILibrary& Lib, const std::string& Path)
{
  if (!Lib.FileExists(Path))
    return Path;
  std::string ext = FileExtOf(Path);
  std::string base = Path.substr(0, Path.size() - ext.size());
  for (int i = 1;; ++i) {
    std::string candidate = base + std::to_string(i) + ext;
    if (!Lib.FileExists(candidate))
      return candidate;
  }
}

void TLibrary::LoadLibraryFromBLF(const std::string& FileName)
{
  std::vector<uint8_t> bytes;
  try {
    TFileStream file(FileName, fmOpenRead | fmShareDenyWrite);
    bytes.resize(static_cast<size_t>(file.GetSize()));
    file.ReadBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
  } catch (const EStreamError&) {
    throw ELibraryError(FormatLibText(TextBadFile, {FileName}));
  }
  auto bad = [&] { throw ELibraryError(FormatLibText(TextBadFile, {FileName})); };
  const std::string title = Utf8ToCodePage(BlfTitle, CodePageAnsi);
  if (bytes.size() < BlfHeaderSize + 4 || bytes[0] != title.size() ||
      std::memcmp(&bytes[1], title.data(), title.size()) != 0)
    bad();
  int32_t directory = Integer(bytes, BlfHeaderSize);
  if (directory < 0 || static_cast<size_t>(directory) + 2 > bytes.size())
    bad();
  size_t count = Word(bytes, static_cast<size_t>(directory));
  size_t first = static_cast<size_t>(directory) + 2;
  if (count == 0 || count > (bytes.size() - first) / BlfEntrySize)
    bad();

  // Every entry is read and named before the library changes: a damaged file is
  // refused as a whole.
  std::vector<TBlfEntry> entries(count);
  TBlfEntryNames names;
  // The folder entries later entries can lie in, their levels rising: a folder hides
  // the earlier ones of its level or deeper, since it is nearer to what follows.
  std::vector<size_t> folders;
  for (size_t i = 0; i < count; ++i) {
    size_t at = first + i * BlfEntrySize;
    TBlfEntry& e = entries[i];
    e.Level = Word(bytes, at + 256);
    e.Kind = Word(bytes, at + 258);
    e.Start = Integer(bytes, at + 260);
    e.End = Integer(bytes, at + 264);
    if (i > 0) {
      if ((e.Kind == bkSheet || e.Kind == bkFragment) &&
          (e.Start < 0 || e.End < e.Start || static_cast<size_t>(e.End) > bytes.size()))
        bad();
      e.Name = names.Name(e.Level, SanitizedName(FieldText(bytes, at)));
      // The nearest earlier folder entry of a lower level.
      auto lower = std::partition_point(folders.begin(), folders.end(),
                                        [&](size_t k) { return entries[k].Level < e.Level; });
      if (lower != folders.begin())
        e.Parent = *(lower - 1);
      e.Path = JoinLibPath(entries[e.Parent].Path, e.Name);
      names.Record(e.Level, e.Path);
      if (e.Kind == bkFolder) {
        e.Depth = entries[e.Parent].Depth + (e.Name.empty() ? 0 : 1);
        if (e.Depth > LibMaxFolderDepth)
          bad();
      }
    }
    if (e.Kind == bkFolder) {
      while (!folders.empty() && entries[folders.back()].Level >= e.Level)
        folders.pop_back();
      folders.push_back(i);
    }
  }

  bool lock = FLockUpdate;
  FLockUpdate = true;
  bool batched = false;
  try {
    // The entries go into an image of the compound file that the save at the end
    // writes once: in direct mode every stream added would write the whole file again.
    if (FStorageFolder && !FReadOnlyLib) {
      OpenStorage(false, true);
      batched = true;
    }
    // Each entry is found in the folder its parent entry became, by an index of the
    // folders' names: a walk of the path and of the folder would make the import
    // quadratic. What it does is what creating the folders and adding the contents by
    // their paths does.
    TLibEntryIndex index;
    std::vector<pugi::xml_node> nodes(count);
    std::vector<std::string> paths(count); // of folder entries, as the folders are made
    nodes[0] = FStructure.Root();
    for (size_t i = 1; i < count; ++i) {
      const TBlfEntry& e = entries[i];
      pugi::xml_node parent = nodes[e.Parent];
      if (e.Kind == bkFolder) {
        nodes[i] = parent;
        paths[i] = paths[e.Parent];
        if (e.Name.empty())
          continue;
        paths[i] = JoinLibPath(paths[i], e.Name);
        nodes[i] = index.Find(parent, e.Name);
        if (nodes[i] && !TLibStructure::IsFolder(nodes[i]))
          throw ELibraryError(FormatLibText(LibTextWrongPath, {}));
        if (!nodes[i]) {
          nodes[i] = AddFolderEntry(parent, paths[i], e.Name);
          index.Appended(parent, nodes[i]);
        }
      } else if (e.Kind == bkSheet || e.Kind == bkFragment) {
        const char* ext = e.Kind == bkSheet ? ".ldw" : ".frw";
        std::string path = HasExtension(e.Path, ext) ? e.Path : e.Path + ext;
        std::string name = LibPathName(path);
        std::string free = index.FreeFileName(parent, name);
        std::string file = path.substr(0, path.size() - name.size()) + free;
        if (index.Find(parent, free))
          throw ELibraryError(FormatLibText(LibTextEntryExists, {file}));
        TBufferStream contents(&bytes[0] + e.Start, static_cast<size_t>(e.End - e.Start));
        std::string storage = StoreStream(file, contents);
        index.Appended(parent, AddFileEntryIn(parent, JoinLibPath(LibPathFolder(file), free), free, storage));
      }
    }
  } catch (...) {
    FLockUpdate = lock;
    if (batched && FStorageFolder) {
      // What was added stays as unsaved edits with its streams in the file, as it
      // would without the image.
      FStorageFolder->Commit();
      try {
        OpenStorage(false);
      } catch (const ELibraryError&) {
        // The library stays closed; the import's own error says what went wrong.
      }
    }
    throw;
  }
  FLockUpdate = lock;
  Save();
}

bool TLibrary::RestoreLibrary(const std::string& FileName)
{
  std::unique_ptr<TStorageFolder> damaged;
  try {
    damaged = std::make_unique<TStorageFolder>(FileName, amOpenRead | amShareDenyWrite, true);
  } catch (const EStorageError& e) {
    throw ELibraryError(FormatLibText("Не удалось открыть библиотеку %s: %s", {FileName, e.Message()}));
  }
  const std::vector<std::string> extensions = {".b3d", ".ldw", ".f3d", ".fr3d", ".frw"};
  auto recover = [&](const std::string& Stream, const std::string& Ext) {
    std::unique_ptr<TStorageStream> source;
    if (!damaged->GetFileStream(Stream, source))
      return;
    std::string name = "LibFile" + std::to_string(FStructure.FilesCount() + 1) + Ext;
    AddFromStream(FreeLibPath(*this, name), *source);
  };

  bool lock = FLockUpdate;
  FLockUpdate = true;
  try {
    std::vector<std::string> streams;
    damaged->GetSubItems(streams, false);
    std::erase(streams, std::string(LibStructureStream));
    if (!streams.empty()) {
      std::vector<bool> done(streams.size(), false);
      for (const std::string& ext : extensions)
        for (size_t i = 0; i < streams.size(); ++i)
          if (!done[i] && LowerCaseUtf8(FileExtOf(streams[i])).find(ext) != std::string::npos) {
            done[i] = true;
            recover(streams[i], ext);
          }
      for (size_t i = 0; i < streams.size(); ++i)
        if (!done[i])
          recover(streams[i], "");
    } else {
      std::vector<std::string> probes = {""};
      probes.insert(probes.end(), extensions.begin(), extensions.end());
      for (int n = 1; n <= 32768; ++n)
        for (const std::string& ext : probes)
          recover("File" + std::to_string(n) + ext, ext);
    }
  } catch (...) {
    FLockUpdate = lock;
    throw;
  }
  FLockUpdate = lock;
  damaged.reset();
  Save();
  return true;
}

namespace {

// The full paths of the drawing sheets, a folder's sub-folders (each whole) before its
// own files.
void CollectSheets(pugi::xml_node Root, std::vector<std::pair<std::string, pugi::xml_node>>& Out)
{
  struct TLevel {
    pugi::xml_node Folder;
    std::string Path;
    std::vector<pugi::xml_node> Folders;
    size_t Next = 0;
  };
  std::vector<TLevel> levels;
  levels.push_back({Root, "", TLibStructure::Entries(Root, true)});
  while (!levels.empty()) {
    TLevel& level = levels.back();
    if (level.Next < level.Folders.size()) {
      pugi::xml_node d = level.Folders[level.Next++];
      std::string path = JoinLibPath(level.Path, TLibStructure::EntryName(d));
      levels.push_back({d, std::move(path), TLibStructure::Entries(d, true)});
      continue;
    }
    for (pugi::xml_node f : TLibStructure::Entries(level.Folder, false)) {
      std::string name = TLibStructure::EntryName(f);
      if (LowerCaseUtf8(FileExtOf(name)).find(".ldw") != std::string::npos)
        Out.emplace_back(JoinLibPath(level.Path, name), f);
    }
    levels.pop_back();
  }
}

} // namespace

void TLibrary::PrintLibrary(const std::string& MavPrintFileName)
{
  std::vector<std::pair<std::string, pugi::xml_node>> sheets;
  CollectSheets(FStructure.Root(), sheets);
  std::error_code ec;
  if (!fs::is_regular_file(MavPrintFileName, ec))
    return;
  const std::string temp = TempFolder();
  if (temp.empty())
    return;
  // A folder of our own (mode 0700, unpredictable name) keeps others from placing
  // files or links where the sheets are written; it stays for the print program.
  fs::path folder;
  try {
    TTempFolder made("MavorPrint", temp);
    folder = made.Release();
  } catch (const ETempFileError&) {
    throw ELibraryError(FormatLibText("Ошибка создания папки \"%s\" на диске", {temp}));
  }
  std::string list;
  for (size_t i = 0; i < sheets.size(); ++i) {
    std::string file = (folder / ("MavorPrintFile" + std::to_string(i + 1) + ".ldw")).string();
    ExtractInto(sheets[i].second, file);
    list += file + "\n";
  }
  std::string listFile = (folder / "MavorPrintFiles.txt").string();
  {
    std::ofstream out(listFile, std::ios::binary | std::ios::trunc);
    out << list;
    if (!out.flush())
      throw ELibraryError(FormatLibText("Ошибка сохранения файла", {}));
  }
  ProgramLauncher().Launch({MavPrintFileName, {listFile, "/T"}, fs::path(MavPrintFileName).parent_path().string()});
}
