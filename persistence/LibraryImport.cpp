// Object libraries: import of legacy libraries, recovery of damaged ones, printing of
// the drawing sheets a library holds.
#include "persistence/Library.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "persistence/CodePage.h"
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
  uint16_t Level = 0;
  uint16_t Kind = 0;
  int32_t Start = 0;
  int32_t End = 0;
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

} // namespace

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

  std::vector<TBlfEntry> entries(count);
  for (size_t i = 0; i < count; ++i) {
    size_t at = first + i * BlfEntrySize;
    TBlfEntry& e = entries[i];
    e.Level = Word(bytes, at + 256);
    e.Kind = Word(bytes, at + 258);
    e.Start = Integer(bytes, at + 260);
    e.End = Integer(bytes, at + 264);
    if (i == 0)
      continue;
    if ((e.Kind == bkSheet || e.Kind == bkFragment) &&
        (e.Start < 0 || e.End < e.Start || static_cast<size_t>(e.End) > bytes.size()))
      bad();
    std::string plain = SanitizedName(FieldText(bytes, at));
    auto taken = [&](const std::string& Candidate) {
      for (size_t k = 1; k < i; ++k)
        if (entries[k].Level == e.Level && entries[k].Path == Candidate)
          return true;
      return false;
    };
    std::string name = plain;
    if (taken(name)) {
      name = "Копия " + plain;
      for (int n = 2; taken(name); ++n)
        name = "Копия (" + std::to_string(n) + ") " + plain;
    }
    std::string folder;
    for (size_t k = i; k-- > 0;)
      if (entries[k].Kind == bkFolder && entries[k].Level < e.Level) {
        folder = entries[k].Path;
        break;
      }
    e.Path = JoinLibPath(folder, name);
  }

  bool lock = FLockUpdate;
  FLockUpdate = true;
  try {
    for (size_t i = 1; i < count; ++i) {
      const TBlfEntry& e = entries[i];
      if (e.Kind == bkFolder) {
        CreateDirectory(e.Path);
      } else if (e.Kind == bkSheet || e.Kind == bkFragment) {
        const char* ext = e.Kind == bkSheet ? ".ldw" : ".frw";
        std::string path = HasExtension(e.Path, ext) ? e.Path : e.Path + ext;
        TBufferStream contents(&bytes[0] + e.Start, static_cast<size_t>(e.End - e.Start));
        AddFromStream(FreeLibPath(*this, path), contents);
      }
    }
  } catch (...) {
    FLockUpdate = lock;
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

void CollectSheets(pugi::xml_node Folder, const std::string& Path, std::vector<std::pair<std::string, pugi::xml_node>>& Out)
{
  for (pugi::xml_node d : TLibStructure::Entries(Folder, true))
    CollectSheets(d, JoinLibPath(Path, TLibStructure::EntryName(d)), Out);
  for (pugi::xml_node f : TLibStructure::Entries(Folder, false)) {
    std::string name = TLibStructure::EntryName(f);
    if (LowerCaseUtf8(FileExtOf(name)).find(".ldw") != std::string::npos)
      Out.emplace_back(JoinLibPath(Path, name), f);
  }
}

} // namespace

void TLibrary::PrintLibrary(const std::string& MavPrintFileName)
{
  std::vector<std::pair<std::string, pugi::xml_node>> sheets;
  CollectSheets(FStructure.Root(), "", sheets);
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
