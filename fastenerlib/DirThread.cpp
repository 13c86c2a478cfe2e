/*
 * Watches a folder tree or a single file through inotify on a thread of its own and queues a
 * callback to the Qt main thread after a change. The constructor starts Execute, which sleeps in
 * poll on two descriptors: the inotify queue and an eventfd the destructor writes to. A batch of
 * events that passes the filter ends in one Post; for a single file, a fresh snapshot must also
 * differ from the last one. Shared state outlives the object, so a callback still queued after
 * destruction does nothing.
 */
#include "fastenerlib/DirThread.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <atomic>
#include <filesystem>
#include <map>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Translates the filter bits into inotify events. One bit can bring several events and several
// bits the same one: DirNotifyCreation alone gives IN_CREATE and IN_MOVED_TO, which the name bits
// include as well.
uint32_t InotifyMask(uint32_t Filter)
{
  uint32_t mask = 0;
  if (Filter & (DirNotifyFileName | DirNotifyDirName))
    mask |= IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF;
  if (Filter & (DirNotifySize | DirNotifyLastWrite))
    mask |= IN_MODIFY | IN_CLOSE_WRITE;
  if (Filter & (DirNotifyAttributes | DirNotifySecurity | DirNotifyLastAccess))
    mask |= IN_ATTRIB;
  if (Filter & DirNotifyLastAccess)
    mask |= IN_ACCESS;
  if (Filter & DirNotifyCreation)
    mask |= IN_CREATE | IN_MOVED_TO;
  return mask;
}

// Nanoseconds in one number: 2 s and 5 ns give 2000000005. The widening comes before the
// multiplication, so the product is made in 64 bits.
int64_t TimeOf(const timespec& T) { return int64_t(T.tv_sec) * 1000000000 + T.tv_nsec; }

} // namespace

// Lives as long as the thread or a posted event needs it; Alive is touched on the main
// thread only.
struct TDirThread::TShared {
  bool Alive = true;
  // Atomic because Execute clears it on the watcher thread while Watching() reads it from another.
  std::atomic<bool> Watching{true};
};

TDirFileInfo GetDirFileInfo(const std::string& FileName)
{
  TDirFileInfo info;
  struct stat st {};
  if (::stat(FileName.c_str(), &st) != 0)
    return info;
  info.Exists = true;
  // The size is split into two 32-bit halves: 5368709120 bytes give SizeHigh 1 and SizeLow
  // 1073741824.
  const uint64_t size = static_cast<uint64_t>(st.st_size);
  info.SizeLow = static_cast<uint32_t>(size);
  info.SizeHigh = static_cast<uint32_t>(size >> 32);
  info.Attributes = st.st_mode;
  info.LastWriteTime = TimeOf(st.st_mtim);
  info.CreationTime = TimeOf(st.st_ctim);
  info.LastAccessTime = TimeOf(st.st_atim);
  return info;
}

// Appearing or vanishing counts whatever the filter says; the other fields count only with their
// own bit. With DirNotifySize alone, a rewrite that keeps the size is no difference.
bool DirFileInfoDiffers(const TDirFileInfo& A, const TDirFileInfo& B, uint32_t Filter)
{
  return A.Exists != B.Exists || ((Filter & DirNotifyAttributes) && A.Attributes != B.Attributes) ||
         ((Filter & DirNotifySize) && (A.SizeLow != B.SizeLow || A.SizeHigh != B.SizeHigh)) ||
         ((Filter & DirNotifyLastWrite) && A.LastWriteTime != B.LastWriteTime) ||
         ((Filter & DirNotifyLastAccess) && A.LastAccessTime != B.LastAccessTime) ||
         ((Filter & DirNotifyCreation) && A.CreationTime != B.CreationTime);
}

// "/a/b.txt" gives "/a" and "/b.txt" gives "/", as a lone separator is kept. "C:\b.txt" is cut to
// "C:" and gets its backslash back. A bare name gives an empty text, which Execute does not watch.
std::string DirOfWatchedFile(const std::string& FileName)
{
  const size_t pos = FileName.find_last_of("/\\:");
  if (pos == std::string::npos)
    return {};
  std::string dir = FileName.substr(0, pos + 1);
  if (dir.size() > 1 && (dir.back() == '\\' || dir.back() == '/'))
    dir.pop_back();
  if (!dir.empty() && dir.back() == ':')
    dir += '\\';
  return dir;
}

TDirThread::TDirThread(const std::string& ADirectory, const std::string& AFileName, bool ASubtree,
                       uint32_t ANotifyFilter, std::function<void()> AEvent)
    : prDirectory(ADirectory), prFileName(AFileName), prSubtree(ASubtree), prNotifyFilter(ANotifyFilter),
      prEvent(std::move(AEvent)), FShared(std::make_shared<TShared>())
{
  // Made before the thread starts, because Execute reads it at once.
  prKillEvent = ::eventfd(0, EFD_CLOEXEC);
  FThread = std::thread([this] { Execute(); });
}

TDirThread::~TDirThread()
{
  // Cleared first, so callbacks already queued do nothing. The write then wakes the poll, and the
  // descriptor is closed only after the join, when the thread no longer uses it.
  FShared->Alive = false;
  if (prKillEvent >= 0) {
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(prKillEvent, &one, sizeof one);
  }
  if (FThread.joinable())
    FThread.join();
  if (prKillEvent >= 0)
    ::close(prKillEvent);
}

bool TDirThread::Watching() const { return FShared->Watching.load(); }

// Queued rather than blocking, so that a main thread stopping the watcher never waits
// for a call the watcher waits for in turn.
void TDirThread::Post()
{
  QCoreApplication* app = QCoreApplication::instance();
  if (!app || !prEvent)
    return;
  // The queued call holds copies and not this object, which may be gone by the time the call runs.
  std::shared_ptr<TShared> shared = FShared;
  std::function<void()> event = prEvent;
  QMetaObject::invokeMethod(
      app,
      [shared, event] {
        if (shared->Alive)
          event();
      },
      Qt::QueuedConnection);
}

void TDirThread::Execute()
{
  const bool fileMode = !prFileName.empty();
  const std::string dir = fileMode ? DirOfWatchedFile(prFileName) : prDirectory;
  uint32_t filter = prNotifyFilter;
  if (fileMode)
    filter &= ~(DirNotifyDirName | DirNotifySecurity);
  // The snapshot is taken before the watch is set, so a change that slips in between still shows
  // as a difference at the next event.
  TDirFileInfo info;
  if (fileMode)
    info = GetDirFileInfo(prFileName);

  // Non-blocking, so the reading loop below ends when the queue is empty and the thread goes back
  // to poll, where it can be stopped.
  const int fd = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
  // Creations and moves are requested even when the filter leaves them out, since new subfolders
  // are found by them. What is reported is decided later against the filter alone.
  const uint32_t mask = InotifyMask(filter) | IN_CREATE | IN_MOVED_TO;
  auto watch = [&](const std::string& Folder) { return ::inotify_add_watch(fd, Folder.c_str(), mask | IN_ONLYDIR); };
  // An empty folder name, a failed descriptor or a refused watch all end in -1, and the thread
  // gives up.
  const int rootWd = fd >= 0 && prKillEvent >= 0 && !dir.empty() ? watch(dir) : -1;
  if (rootWd < 0) {
    if (fd >= 0)
      ::close(fd);
    FShared->Watching = false;
    return;
  }
  // inotify names an entry relative to its watch, so the path behind each watch is kept to build
  // the full name of a new subfolder.
  std::map<int, std::string> folders{{rootWd, dir}};
  const bool recurse = prSubtree && !fileMode;
  if (recurse) {
    std::error_code ec;
    for (std::filesystem::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
      if (it->is_directory(ec)) {
        const int wd = watch(it->path().string());
        if (wd >= 0)
          folders[wd] = it->path().string();
      }
    }
  }

  alignas(inotify_event) char buffer[8192];
  for (;;) {
    pollfd fds[2] = {{prKillEvent, POLLIN, 0}, {fd, POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0)
      continue;
    // Stopping goes before pending changes, which are then dropped.
    if (fds[0].revents & POLLIN)
      break;
    if (!(fds[1].revents & POLLIN))
      continue;
    // The whole queue is read before anything is posted, so a burst of events causes one callback.
    bool report = false;
    for (;;) {
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n <= 0)
        break;
      for (ssize_t at = 0; at < n;) {
        const auto* ev = reinterpret_cast<const inotify_event*>(buffer + at);
        // Records vary in length: the header plus len bytes of name. The step is made here so that
        // the continue below cannot skip it.
        at += static_cast<ssize_t>(sizeof(inotify_event) + ev->len);
        const bool isDir = (ev->mask & IN_ISDIR) != 0;
        // A new subfolder is watched too; its creation counts as a folder-name change.
        if (recurse && isDir && (ev->mask & (IN_CREATE | IN_MOVED_TO)) && ev->len > 0) {
          auto owner = folders.find(ev->wd);
          const std::string sub = (owner != folders.end() ? owner->second : dir) + "/" + ev->name;
          const int wd = watch(sub);
          if (wd >= 0)
            folders[wd] = sub;
        }
        if (ev->mask & InotifyMask(filter)) {
          if (isDir && !(filter & DirNotifyDirName) && (ev->mask & (IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO)))
            continue;
          report = true;
        }
      }
    }
    if (!report)
      continue;
    if (fileMode) {
      // The watch covers the whole folder, so events of neighbouring files arrive too; comparing
      // snapshots sorts them out.
      const TDirFileInfo now = GetDirFileInfo(prFileName);
      if (!DirFileInfoDiffers(info, now, filter))
        continue;
      info = now;
    }
    Post();
  }
  ::close(fd);
}
