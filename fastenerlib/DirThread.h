// A thread that watches a folder (and its subfolders) or one file for changes and then
// runs an event on the main thread. The event only marks something stale; the work it
// stands for happens later on the main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>

// The change kinds of the notification filter.
constexpr uint32_t DirNotifyFileName = 0x01;
constexpr uint32_t DirNotifyDirName = 0x02;
constexpr uint32_t DirNotifyAttributes = 0x04;
constexpr uint32_t DirNotifySize = 0x08;
constexpr uint32_t DirNotifyLastWrite = 0x10;
constexpr uint32_t DirNotifyLastAccess = 0x20;
constexpr uint32_t DirNotifyCreation = 0x40;
constexpr uint32_t DirNotifySecurity = 0x100;

// The state of one watched file; all zero when it does not exist.
struct TDirFileInfo {
  bool Exists = false;
  uint32_t SizeLow = 0;
  uint32_t SizeHigh = 0;
  uint32_t Attributes = 0;
  int64_t LastWriteTime = 0;
  int64_t CreationTime = 0;
  int64_t LastAccessTime = 0;
};
TDirFileInfo GetDirFileInfo(const std::string& FileName);
// True when the snapshots differ in something the filter asks about.
bool DirFileInfoDiffers(const TDirFileInfo& A, const TDirFileInfo& B, uint32_t Filter);
// The folder of a watched file: the text up to the last "/", "\" or ":".
std::string DirOfWatchedFile(const std::string& FileName);

class TDirThread {
public:
  // Starts at once. AFileName empty: the folder ADirectory is watched (with its
  // subfolders when ASubtree); otherwise the file alone. AEvent runs on the main thread
  // (the thread of the running Qt application); without one nothing is reported.
  TDirThread(const std::string& ADirectory, const std::string& AFileName, bool ASubtree,
             uint32_t ANotifyFilter, std::function<void()> AEvent);
  // Stops the thread and waits for it; an event posted but not yet run is dropped.
  ~TDirThread();
  TDirThread(const TDirThread&) = delete;
  TDirThread& operator=(const TDirThread&) = delete;

  const std::string& Directory() const { return prDirectory; }
  // False once the thread ended because the folder could not be watched.
  bool Watching() const;

private:
  void Execute();
  void Post();

  std::string prDirectory;
  std::string prFileName;
  bool prSubtree;
  uint32_t prNotifyFilter;
  std::function<void()> prEvent;
  int prKillEvent = -1;
  struct TShared;
  std::shared_ptr<TShared> FShared;
  std::thread FThread;
};
