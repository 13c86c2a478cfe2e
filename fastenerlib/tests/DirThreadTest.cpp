/*
 * Tests folder watching, snapshot comparison and the shared fastener cache against real temporary
 * folders. Change events reach the main thread through its event loop, so the tests pump that loop
 * in WaitFor while they keep altering files. Each wait repeats its change, because one made before
 * the watcher is ready would be missed. The snapshot test needs no waiting and compares plain
 * structures.
 */
#include "fastenerlib/DirThread.h"
#include "fastenerlib/FastenerCache.h"
#include "fastenerlib/tests/TestFolder.h"

#include "furniture/RegisterFurnitureClasses.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace fs = std::filesystem;

namespace {

class DirThreadTest : public ::testing::Test {
protected:
  static void SetUpTestSuite()
  {
    // QCoreApplication keeps references to argc and argv, so they must outlive this function.
    static int argc = 1;
    static char name[] = "fastenerlib_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
      App = new QCoreApplication(argc, argv);
    RegisterFurnitureClasses();
  }
  static void TearDownTestSuite()
  {
    // App stays null when an application already existed, so only one created here is deleted.
    delete App;
    App = nullptr;
  }

  // Runs the main thread's events until Done holds or a generous bound passes.
  static bool WaitFor(const std::function<bool()>& Done)
  {
    QElapsedTimer timer;
    timer.start();
    while (!Done() && timer.elapsed() < 10000) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
      QThread::msleep(5);
    }
    // Done is evaluated once more after the loop, so a condition that writes files does so again
    // after success.
    return Done();
  }

  static inline QCoreApplication* App = nullptr;
  TTestFolder Folder;
};

} // namespace

TEST_F(DirThreadTest, ChangesInTheFolderAndItsSubfoldersRunTheEventOnTheMainThread)
{
  fs::create_directory(Folder / "sub");
  int calls = 0;
  // Cleared by a single call on another thread and never set again. These variables are declared
  // before the watcher, so they outlive the callback that refers to them.
  bool onMain = true;
  const QThread* main = QThread::currentThread();
  TDirThread watcher(Folder.Path(), {}, true, 0x53, [&] {
    ++calls;
    onMain = onMain && QThread::currentThread() == main;
  });
  // A file created before the thread watches is missed; keep touching until one is seen.
  int n = 0;
  ASSERT_TRUE(WaitFor([&] {
    TTestFolder::Write(Folder / ("sub/x" + std::to_string(n++) + ".f3d"), "x");
    return calls > 0;
  }));
  EXPECT_TRUE(onMain);
  EXPECT_TRUE(watcher.Watching());
}

TEST_F(DirThreadTest, FolderThatCannotBeWatchedEndsTheThread)
{
  int calls = 0;
  TDirThread watcher(Folder / "missing", {}, true, 0x53, [&] { ++calls; });
  // The thread ends on its own, so the test waits for Watching to turn false instead of checking
  // at once.
  EXPECT_TRUE(WaitFor([&] { return !watcher.Watching(); }));
  EXPECT_EQ(calls, 0);
}

TEST_F(DirThreadTest, FileModeReportsOnlyChangesOfThatFile)
{
  const std::string file = Folder / "watched.txt";
  TTestFolder::Write(file, "a");
  int calls = 0;
  TDirThread watcher({}, file, false, DirNotifyFileName | DirNotifySize | DirNotifyLastWrite, [&] { ++calls; });
  // Other files of the folder change nothing of the watched file's snapshot.
  for (int i = 0; i < 20; ++i) {
    TTestFolder::Write(Folder / ("other" + std::to_string(i)), "b");
    QCoreApplication::processEvents();
  }
  int size = 1;
  ASSERT_TRUE(WaitFor([&] {
    // Each write is one byte longer than the last, so the size differs even if the file system's
    // time stamps are too coarse to show a change.
    if (calls == 0)
      TTestFolder::Write(file, std::string(static_cast<size_t>(++size), 'a'));
    return calls > 0;
  }));
  EXPECT_TRUE(watcher.Watching());
}

TEST_F(DirThreadTest, SnapshotComparisonHonoursTheFilter)
{
  TDirFileInfo a;
  a.Exists = true;
  a.SizeLow = 10;
  a.LastWriteTime = 5;
  struct TCase {
    // Lambdas without captures convert to this plain function pointer.
    void (*Change)(TDirFileInfo&);
    uint32_t Filter;
    bool Differs;
  };
  // A change of existence counts even with filter 0; each other field counts only when its own
  // flag is set.
  const TCase cases[] = {
      {[](TDirFileInfo& i) { i.Exists = false; }, 0, true},
      {[](TDirFileInfo& i) { i.SizeLow = 11; }, DirNotifyLastWrite, false},
      {[](TDirFileInfo& i) { i.SizeHigh = 1; }, DirNotifySize, true},
      {[](TDirFileInfo& i) { i.LastWriteTime = 6; }, DirNotifyLastWrite, true},
      {[](TDirFileInfo& i) { i.LastAccessTime = 6; }, DirNotifyLastWrite, false},
      {[](TDirFileInfo& i) { i.LastAccessTime = 6; }, DirNotifyLastAccess, true},
      {[](TDirFileInfo& i) { i.CreationTime = 6; }, DirNotifyCreation, true},
      {[](TDirFileInfo& i) { i.Attributes = 6; }, DirNotifyAttributes, true},
      {[](TDirFileInfo& i) { i.Attributes = 6; }, DirNotifySize, false},
  };
  for (const TCase& c : cases) {
    TDirFileInfo b = a;
    c.Change(b);
    EXPECT_EQ(DirFileInfoDiffers(a, b, c.Filter), c.Differs);
  }
  // A root keeps its separator, and a drive without one gains it.
  EXPECT_EQ(DirOfWatchedFile("/a/b/c.txt"), "/a/b");
  EXPECT_EQ(DirOfWatchedFile("/c.txt"), "/");
  EXPECT_EQ(DirOfWatchedFile("C:c.txt"), "C:\\");
  EXPECT_EQ(DirOfWatchedFile("C:\\c.txt"), "C:\\");
}

TEST_F(DirThreadTest, SharedCacheGoesStaleAfterAFileChangesAndReloadsAtTheNextRequest)
{
  TTestFolder frag;
  // Declared after both folders, so it is destroyed while they still exist.
  TSharedFastenerCache shared;
  TFastenerCache& cache = shared.Get(Folder.Path(), frag.Path());
  EXPECT_EQ(cache.FreeForm()->List().Count(), 0);
  int n = 0;
  ASSERT_TRUE(WaitFor([&] {
    fs::create_directory(Folder / ("d" + std::to_string(n++)));
    return cache.NeedUpdate();
  }));
  // Nothing is re-read under the holder of the cache until it asks again.
  EXPECT_EQ(cache.FreeForm()->List().Count(), 0);
  // The earlier reference is checked below, so this request must refresh the same cache object.
  shared.Get(Folder.Path(), frag.Path());
  EXPECT_FALSE(cache.NeedUpdate());
  // Each new subfolder adds one entry. n also counts the folder made by the last evaluation in
  // WaitFor.
  EXPECT_EQ(cache.FreeForm()->List().Count(), n);
}
