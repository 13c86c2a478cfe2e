#include "persistence/StorageTree.h"

#include "persistence/ReplaceFile.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <mutex>
#include <pthread.h>
#include <sys/stat.h>

#include <gsf/gsf.h>

namespace {

constexpr std::uint8_t CompoundSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
constexpr int MaxNameUnits = 31;
constexpr size_t CopyChunk = 1 << 20;
// FILETIME ticks of 1970-01-01.
constexpr std::uint64_t UnixEpochTicks = 116444736000000000ULL;

// libgsf passes over a directory entry it finds unsound and only logs it. While this
// thread reads a file such a message marks the file as damaged (and is not shown);
// other messages go where they always go.
thread_local bool ReadingFile = false;
thread_local bool ReadFoundDamage = false;

void GsfLogHandler(const gchar* Domain, GLogLevelFlags Level, const gchar* Message, gpointer)
{
  if (ReadingFile) {
    ReadFoundDamage = true;
    return;
  }
  g_log_default_handler(Domain, Level, Message, nullptr);
}

void InitGsf()
{
  static std::once_flag once;
  std::call_once(once, [] {
    gsf_init();
    auto levels = static_cast<GLogLevelFlags>(G_LOG_LEVEL_WARNING | G_LOG_LEVEL_CRITICAL | G_LOG_FLAG_FATAL |
                                              G_LOG_FLAG_RECURSION);
    // Some of its messages carry no domain.
    for (const char* domain : {static_cast<const char*>(nullptr), "libgsf", "libgsf:msole"})
      g_log_set_handler(domain, levels, GsfLogHandler, nullptr);
  });
}

// Marks the reading of one file on this thread.
class TReadingScope {
public:
  TReadingScope()
  {
    ReadingFile = true;
    ReadFoundDamage = false;
  }
  ~TReadingScope() { ReadingFile = false; }
  bool Damaged() const { return ReadFoundDamage; }
};

// Decodes UTF-8 into code points; false on malformed input.
bool DecodeUtf8(const std::string& Text, std::u32string& Out)
{
  Out.clear();
  size_t i = 0;
  while (i < Text.size()) {
    auto c = static_cast<unsigned char>(Text[i]);
    char32_t cp;
    size_t len;
    if (c < 0x80) {
      cp = c;
      len = 1;
    } else if ((c & 0xE0) == 0xC0) {
      cp = c & 0x1F;
      len = 2;
    } else if ((c & 0xF0) == 0xE0) {
      cp = c & 0x0F;
      len = 3;
    } else if ((c & 0xF8) == 0xF0) {
      cp = c & 0x07;
      len = 4;
    } else {
      return false;
    }
    if (i + len > Text.size())
      return false;
    for (size_t k = 1; k < len; ++k) {
      auto cc = static_cast<unsigned char>(Text[i + k]);
      if ((cc & 0xC0) != 0x80)
        return false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    static constexpr char32_t MinOfLength[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < MinOfLength[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
      return false;
    Out.push_back(cp);
    i += len;
  }
  return true;
}

// Upper case of the letters that element names use in practice: Latin, Latin-1 and
// Cyrillic.
char32_t UpperChar(char32_t c)
{
  if (c >= U'a' && c <= U'z')
    return c - 0x20;
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
    return c - 0x20;
  if (c == 0xFF)
    return 0x178;
  if (c >= 0x430 && c <= 0x44F)
    return c - 0x20;
  if (c >= 0x450 && c <= 0x45F)
    return c - 0x50;
  return c;
}

size_t Utf16Units(const std::u32string& Text)
{
  size_t n = 0;
  for (char32_t c : Text)
    n += c >= 0x10000 ? 2 : 1;
  return n;
}

// The key of a name in a folder's order: its UTF-16 length and upper-cased characters.
// Names that are not valid UTF-8 (only from a damaged file) order by their bytes.
std::pair<size_t, std::u32string> NameKey(const std::string& Name)
{
  std::u32string cps;
  if (!DecodeUtf8(Name, cps)) {
    cps.assign(Name.begin(), Name.end());
    return {cps.size(), cps};
  }
  size_t units = Utf16Units(cps);
  for (auto& c : cps)
    c = UpperChar(c);
  return {units, cps};
}

std::uint64_t TicksFromDateTime(GDateTime* Time)
{
  if (Time == nullptr)
    return 0;
  std::int64_t unixSeconds = g_date_time_to_unix(Time);
  std::int64_t ticks = unixSeconds * 10000000 + g_date_time_get_microsecond(Time) * 10;
  if (ticks < -static_cast<std::int64_t>(UnixEpochTicks))
    return 0;
  return static_cast<std::uint64_t>(ticks + static_cast<std::int64_t>(UnixEpochTicks));
}

// A GDateTime of the ticks, or none for 0 (the file then holds no time).
GDateTime* DateTimeFromTicks(std::uint64_t Ticks)
{
  if (Ticks == 0)
    return nullptr;
  std::int64_t sinceUnix = static_cast<std::int64_t>(Ticks - UnixEpochTicks);
  std::int64_t seconds = sinceUnix / 10000000;
  std::int64_t rest = sinceUnix % 10000000;
  if (rest < 0) {
    rest += 10000000;
    --seconds;
  }
  GDateTime* whole = g_date_time_new_from_unix_utc(seconds);
  if (whole == nullptr)
    return nullptr;
  GDateTime* exact = g_date_time_add(whole, rest / 10);
  g_date_time_unref(whole);
  return exact;
}

// Reads the children of a folder of the file. Budget: the bytes that all streams
// still to come can hold at most.
HRESULT ReadFolder(GsfInfile* Source, TStorageNode& Folder, std::uint64_t& Budget, int Depth)
{
  // A folder chain deeper than the file has directory entries is a loop.
  if (Depth > 100000)
    return STG_E_DOCFILECORRUPT;
  int count = gsf_infile_num_children(Source);
  if (count < 0)
    return STG_E_DOCFILECORRUPT;
  for (int i = 0; i < count; ++i) {
    const char* name = gsf_infile_name_by_index(Source, i);
    GsfInput* child = gsf_infile_child_by_index(Source, i);
    if (name == nullptr || child == nullptr) {
      if (child != nullptr)
        g_object_unref(child);
      return STG_E_DOCFILECORRUPT;
    }
    auto node = std::make_shared<TStorageNode>();
    node->Name = name;
    HRESULT result = STG_OK;
    if (GSF_IS_INFILE(child) && gsf_infile_num_children(GSF_INFILE(child)) >= 0) {
      node->IsFolder = true;
      node->MTime = TicksFromDateTime(gsf_input_get_modtime(child));
      if (GSF_IS_INFILE_MSOLE(child))
        gsf_infile_msole_get_class_id(GSF_INFILE_MSOLE(child), node->Clsid.data());
      result = ReadFolder(GSF_INFILE(child), *node, Budget, Depth + 1);
    } else {
      gsf_off_t size = gsf_input_size(child);
      if (size < 0 || static_cast<std::uint64_t>(size) > Budget) {
        result = STG_E_DOCFILECORRUPT;
      } else {
        Budget -= static_cast<std::uint64_t>(size);
        node->Data.resize(static_cast<size_t>(size));
        size_t done = 0;
        while (done < node->Data.size()) {
          size_t chunk = std::min(CopyChunk, node->Data.size() - done);
          if (gsf_input_read(child, chunk, node->Data.data() + done) == nullptr) {
            result = STG_E_DOCFILECORRUPT;
            break;
          }
          done += chunk;
        }
      }
    }
    g_object_unref(child);
    if (result != STG_OK)
      return result;
    Folder.Children.push_back(std::move(node));
  }
  // The library lists children in its own order; ours is the one element lookups and
  // enumeration follow, the same for files from elsewhere.
  std::stable_sort(Folder.Children.begin(), Folder.Children.end(),
                   [](const auto& a, const auto& b) { return CompareStorageNames(a->Name, b->Name) < 0; });
  return STG_OK;
}

bool WriteFolder(GsfOutfile* Target, const TStorageNode& Folder)
{
  // libgsf files each new child into its sorted list of children from the head: handed
  // over the last first, every one goes in at once instead of after all the others.
  // The file holds the same entries either way.
  for (auto it = Folder.Children.rbegin(); it != Folder.Children.rend(); ++it) {
    const auto& child = *it;
    GDateTime* time = DateTimeFromTicks(child->MTime);
    GsfOutput* out = time != nullptr
                         ? gsf_outfile_new_child_full(Target, child->Name.c_str(), child->IsFolder, "modtime", time, nullptr)
                         : gsf_outfile_new_child(Target, child->Name.c_str(), child->IsFolder);
    if (time != nullptr)
      g_date_time_unref(time);
    if (out == nullptr)
      return false;
    bool ok = true;
    if (child->IsFolder) {
      gsf_outfile_msole_set_class_id(GSF_OUTFILE_MSOLE(out), child->Clsid.data());
      ok = WriteFolder(GSF_OUTFILE(out), *child);
    } else {
      size_t done = 0;
      while (ok && done < child->Data.size()) {
        size_t chunk = std::min(CopyChunk, child->Data.size() - done);
        ok = gsf_output_write(out, chunk, child->Data.data() + done);
        done += chunk;
      }
    }
    ok = gsf_output_close(out) && ok;
    g_object_unref(out);
    if (!ok)
      return false;
  }
  return true;
}

// Reads the entries of an opened file into Root.
HRESULT ReadOpenedFile(GsfInput* input, const struct stat& st, TStorageNode& Root)
{
  TReadingScope reading;
  GError* error = nullptr;
  GsfInfile* ole = gsf_infile_msole_new(input, &error);
  g_object_unref(input);
  if (ole == nullptr) {
    if (error != nullptr)
      g_error_free(error);
    return STG_E_DOCFILECORRUPT;
  }
  if (GSF_IS_INFILE_MSOLE(ole))
    gsf_infile_msole_get_class_id(GSF_INFILE_MSOLE(ole), Root.Clsid.data());
  std::uint64_t budget = static_cast<std::uint64_t>(st.st_size);
  HRESULT result = ReadFolder(ole, Root, budget, 0);
  g_object_unref(ole);
  if (result == STG_OK && reading.Damaged())
    result = STG_E_DOCFILECORRUPT;
  if (result != STG_OK)
    Root.Children.clear();
  return result;
}

// libgsf reads a folder's entries recursively, one level for each entry of a chain of
// siblings, and its own writer chains every folder's entries: a file of some ten
// thousand streams goes deeper than a thread's usual stack. Work runs on a thread whose
// stack fits the longest chain a file of this size can hold (an entry takes 128 bytes);
// where no such thread can be had, on this one.
HRESULT OnStackFor(std::uint64_t FileSize, const std::function<HRESULT()>& Work)
{
  constexpr std::uint64_t Usual = 8u << 20;
  constexpr std::uint64_t PerEntry = 512; // twice the library's frame for one entry
  constexpr std::uint64_t Most = std::uint64_t(4) << 30;
  const std::uint64_t stack = std::min(Most, Usual + FileSize / 128 * PerEntry);
  struct TJob {
    const std::function<HRESULT()>* Work;
    HRESULT Result;
  } job{&Work, STG_E_READFAULT};
  pthread_attr_t attr;
  pthread_t thread;
  bool started = pthread_attr_init(&attr) == 0;
  if (started) {
    started = pthread_attr_setstacksize(&attr, static_cast<size_t>(stack)) == 0 &&
              pthread_create(
                  &thread, &attr,
                  [](void* Job) -> void* {
                    auto* job = static_cast<TJob*>(Job);
                    job->Result = (*job->Work)();
                    return nullptr;
                  },
                  &job) == 0;
    pthread_attr_destroy(&attr);
  }
  if (!started)
    return Work();
  pthread_join(thread, nullptr);
  return job.Result;
}

} // namespace

int CompareStorageNames(const std::string& A, const std::string& B)
{
  auto ka = NameKey(A);
  auto kb = NameKey(B);
  if (ka.first != kb.first)
    return ka.first < kb.first ? -1 : 1;
  int c = ka.second.compare(kb.second);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

bool IsValidStorageName(const std::string& Name)
{
  std::u32string cps;
  if (Name.empty() || !DecodeUtf8(Name, cps))
    return false;
  if (Utf16Units(cps) > MaxNameUnits)
    return false;
  for (char32_t c : cps)
    if (c == U'!' || c == U':' || c == U'/' || c == U'\\' || c == 0)
      return false;
  return true;
}

std::shared_ptr<TStorageNode> FindStorageChild(const TStorageNode& Folder, const std::string& Name)
{
  // Children are kept in name order (read sorted, inserted in place): a folder of
  // many thousand streams is searched, not walked.
  auto at = std::lower_bound(Folder.Children.begin(), Folder.Children.end(), Name,
                             [](const auto& a, const std::string& b) { return CompareStorageNames(a->Name, b) < 0; });
  return at != Folder.Children.end() && CompareStorageNames((*at)->Name, Name) == 0 ? *at : nullptr;
}

void InsertStorageChild(TStorageNode& Folder, std::shared_ptr<TStorageNode> Child)
{
  auto at = std::upper_bound(Folder.Children.begin(), Folder.Children.end(), Child,
                             [](const auto& a, const auto& b) { return CompareStorageNames(a->Name, b->Name) < 0; });
  Folder.Children.insert(at, std::move(Child));
}

bool RemoveStorageChild(TStorageNode& Folder, const TStorageNode& Child)
{
  auto it = std::find_if(Folder.Children.begin(), Folder.Children.end(),
                         [&](const auto& c) { return c.get() == &Child; });
  if (it == Folder.Children.end())
    return false;
  Folder.Children.erase(it);
  return true;
}

std::shared_ptr<TStorageNode> CopyStorageNode(const TStorageNode& Node)
{
  auto copy = std::make_shared<TStorageNode>();
  copy->Name = Node.Name;
  copy->IsFolder = Node.IsFolder;
  copy->Data = Node.Data;
  copy->Clsid = Node.Clsid;
  copy->CTime = Node.CTime;
  copy->MTime = Node.MTime;
  copy->ATime = Node.ATime;
  copy->Children.reserve(Node.Children.size());
  for (const auto& child : Node.Children)
    copy->Children.push_back(CopyStorageNode(*child));
  return copy;
}

void DetachStorageChildren(TStorageNode& Folder)
{
  for (auto& child : Folder.Children)
    DetachStorageTree(*child);
}

void DetachStorageTree(TStorageNode& Node)
{
  Node.Detached = true;
  DetachStorageChildren(Node);
}

std::uint64_t StorageTimeNow()
{
  auto sinceUnix = std::chrono::duration_cast<std::chrono::microseconds>(
      std::chrono::system_clock::now().time_since_epoch());
  return UnixEpochTicks + static_cast<std::uint64_t>(sinceUnix.count()) * 10;
}

bool HasCompoundSignature(const std::string& FileName)
{
  std::FILE* f = std::fopen(FileName.c_str(), "rb");
  if (f == nullptr)
    return false;
  std::uint8_t head[sizeof CompoundSignature];
  bool ok = std::fread(head, 1, sizeof head, f) == sizeof head &&
            std::memcmp(head, CompoundSignature, sizeof head) == 0;
  std::fclose(f);
  return ok;
}

HRESULT StorageErrorFromErrno(int Error)
{
  switch (Error) {
  case ENOENT:
    return STG_E_FILENOTFOUND;
  case ENOTDIR:
  case ENAMETOOLONG:
  case ELOOP:
    return STG_E_PATHNOTFOUND;
  case EACCES:
  case EPERM:
  case EROFS:
  case EISDIR:
  case ETXTBSY:
    return STG_E_ACCESSDENIED;
  case ENOSPC:
  case EDQUOT:
  case EFBIG:
    return STG_E_MEDIUMFULL;
  case ENOMEM:
    return STG_E_INSUFFICIENTMEMORY;
  default:
    return STG_E_WRITEFAULT;
  }
}

HRESULT ReadCompoundFile(const std::string& FileName, TStorageNode& Root)
{
  InitGsf();
  Root.IsFolder = true;
  Root.Children.clear();
  std::FILE* f = std::fopen(FileName.c_str(), "rb");
  if (f == nullptr)
    return errno == ENOENT ? STG_E_FILENOTFOUND : StorageErrorFromErrno(errno);
  struct stat st {};
  if (fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode)) {
    std::fclose(f);
    return STG_E_ACCESSDENIED;
  }
  std::uint8_t head[sizeof CompoundSignature];
  if (std::fread(head, 1, sizeof head, f) != sizeof head || std::memcmp(head, CompoundSignature, sizeof head) != 0) {
    std::fclose(f);
    return STG_E_INVALIDHEADER;
  }
  std::rewind(f);
  // The input takes the FILE and closes it.
  GsfInput* input = gsf_input_stdio_new_FILE(FileName.c_str(), f, FALSE);
  if (input == nullptr) {
    std::fclose(f);
    return STG_E_READFAULT;
  }
  return OnStackFor(static_cast<std::uint64_t>(st.st_size), [&] { return ReadOpenedFile(input, st, Root); });
}

HRESULT WriteCompoundFile(const std::string& FileName, const TStorageNode& Root)
{
  InitGsf();
  int error = WriteFileReplacing(FileName, [&](std::FILE* File) {
    GsfOutput* sink = gsf_output_stdio_new_FILE(FileName.c_str(), File, TRUE);
    if (sink == nullptr)
      return false;
    bool ok = false;
    GsfOutfile* ole = gsf_outfile_msole_new(sink);
    if (ole != nullptr) {
      gsf_outfile_msole_set_class_id(GSF_OUTFILE_MSOLE(ole), Root.Clsid.data());
      ok = WriteFolder(ole, Root);
      ok = gsf_output_close(GSF_OUTPUT(ole)) && ok;
      g_object_unref(ole);
    }
    ok = (gsf_output_is_closed(sink) || gsf_output_close(sink)) && ok;
    g_object_unref(sink);
    return ok;
  });
  if (error == 0)
    return STG_OK;
  return error == ENOENT ? STG_E_PATHNOTFOUND : StorageErrorFromErrno(error);
}
