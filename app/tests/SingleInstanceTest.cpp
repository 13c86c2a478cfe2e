#include "app/SingleInstance.h"
#include "app/tests/AppTestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>

#include <optional>

namespace {

using TArgs = std::vector<std::string>;

class SingleInstanceTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    TestApplication();
    ASSERT_TRUE(Dir.isValid());
  }

  std::string Folder() const { return Dir.path().toStdString(); }
  std::string MakeFile(const QString& Name)
  {
    QFile file(Dir.filePath(Name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
    return QFileInfo(file).canonicalFilePath().toStdString();
  }

  // Runs the event loop until the first instance was woken, or five seconds passed.
  static std::optional<TArgs> WaitForWake(TSingleInstance& First, QProcess* Other = nullptr)
  {
    std::optional<TArgs> woken;
    auto connection = QObject::connect(&First, &TSingleInstance::Woken, [&](const TArgs& files) { woken = files; });
    QElapsedTimer timer;
    timer.start();
    while (!woken && timer.elapsed() < 5000) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
      if (Other)
        Other->waitForFinished(10);
    }
    QObject::disconnect(connection);
    return woken;
  }

  QProcess* StartProgram(const QStringList& Args)
  {
    auto* process = new QProcess(&Owner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", Dir.path());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    // Offscreen, the program would still open the display of the test run for OpenGL.
    env.remove("DISPLAY");
    process->setProcessEnvironment(env);
    process->start(KD_KANDRIVEL_PROGRAM, Args);
    EXPECT_TRUE(process->waitForStarted(5000));
    return process;
  }

  QTemporaryDir Dir;
  QObject Owner;
};

} // namespace

TEST(ForwardedCommandLine, EveryArgumentIsFollowedByACarriageReturn)
{
  EXPECT_EQ("", ForwardedCommandLine({}));
  EXPECT_EQ("a\r", ForwardedCommandLine({"a"}));
  EXPECT_EQ("/nologo\r/home/u/Ящики.bbb\r", ForwardedCommandLine({"/nologo", "/home/u/Ящики.bbb"}));
}

TEST_F(SingleInstanceTest, OnlyExistingFilesNamedByAbsolutePathsAreTaken)
{
  const std::string file = MakeFile("Ящики.bbb");
  const std::string other = MakeFile("b.bbb");
  QDir(Dir.path()).mkdir("folder");
  struct TCase {
    std::string Received;
    TArgs Expected;
  };
  const std::vector<TCase> cases = {
      {"", {}},
      {file + "\r", {file}},
      {"/nologo\r" + file + "\r" + other + "\r", {file, other}},
      {"b.bbb\r", {}},                                   // relative
      {Folder() + "/missing.bbb\r", {}},                 // absent
      {Folder() + "/folder\r", {}},                      // not a file
      {file + "\n\r", {}},                               // control character
      {file, {}},                                        // unterminated
      {std::string("\xff\xfe\r") + file + "\r", {file}}, // not UTF-8
      {std::string(MaxForwardedBytes, 'a') + "\r" + file + "\r", {}},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(c.Expected, CheckedForwardedFiles(c.Received)) << c.Received.substr(0, 80);
}

TEST_F(SingleInstanceTest, TheSecondInstanceHandsItsFilesToTheFirst)
{
  TSingleInstance first(ProgramInstanceIdentifier, Folder());
  EXPECT_TRUE(first.ServerName().startsWith(Dir.path() + "/Kandrivel10App-"));
  ASSERT_TRUE(first.IsFirstInstance());
  TSingleInstance second(ProgramInstanceIdentifier, Folder());
  ASSERT_FALSE(second.IsFirstInstance());
  const std::string file = MakeFile("lib.bbb");
  ASSERT_TRUE(second.SendToFirstInstance(ForwardedCommandLine({"/nologo", file, "relative.bbb"})));
  const auto woken = WaitForWake(first);
  ASSERT_TRUE(woken);
  EXPECT_EQ(TArgs{file}, *woken);
  // Another identifier is another program.
  TSingleInstance stranger("OtherApp", Folder());
  EXPECT_TRUE(stranger.IsFirstInstance());
}

TEST_F(SingleInstanceTest, OnlyAForwardedCommandLineWakesTheFirst)
{
  TSingleInstance first(ProgramInstanceIdentifier, Folder());
  ASSERT_TRUE(first.IsFirstInstance());
  int wakes = 0;
  QObject::connect(&first, &TSingleInstance::Woken, [&](const TArgs&) { ++wakes; });
  // The instance check of a later start connects and leaves without a word.
  TSingleInstance second(ProgramInstanceIdentifier, Folder());
  ASSERT_FALSE(second.IsFirstInstance());
  {
    // So does anything that sends a text without its closing zero.
    QLocalSocket cut;
    cut.connectToServer(first.ServerName());
    ASSERT_TRUE(cut.waitForConnected(2000));
    cut.write("/tmp\r");
    cut.waitForBytesWritten(2000);
    cut.disconnectFromServer();
  }
  ASSERT_TRUE(second.SendToFirstInstance(ForwardedCommandLine({})));
  const auto woken = WaitForWake(first);
  ASSERT_TRUE(woken);
  EXPECT_EQ(TArgs{}, *woken);
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < 200)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  EXPECT_EQ(1, wakes);
}

TEST_F(SingleInstanceTest, ASocketLeftByACrashedInstanceIsRemoved)
{
  TSingleInstance probe(ProgramInstanceIdentifier, Folder());
  {
    QFile stale(probe.ServerName());
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
  }
  TSingleInstance first(ProgramInstanceIdentifier, Folder());
  ASSERT_TRUE(first.IsFirstInstance());
  QLocalSocket socket;
  socket.connectToServer(first.ServerName());
  EXPECT_TRUE(socket.waitForConnected(2000));
  // Nobody listens for a second instance to reach.
  TSingleInstance nobody("NobodyApp", Folder());
  EXPECT_FALSE(nobody.SendToFirstInstance("x\r", 200));
}

TEST_F(SingleInstanceTest, ASecondStartOfTheProgramForwardsItsArgumentsAndEnds)
{
  TSingleInstance first(ProgramInstanceIdentifier, Folder());
  ASSERT_TRUE(first.IsFirstInstance());
  const std::string file = MakeFile("Кухня.bbb");
  for (const TArgs& expected : {TArgs{file}, TArgs{}}) {
    QStringList args{"/nologo"};
    for (const std::string& f : expected)
      args << QString::fromStdString(f);
    QProcess* second = StartProgram(args);
    const auto woken = WaitForWake(first, second);
    ASSERT_TRUE(woken);
    EXPECT_EQ(expected, *woken);
    ASSERT_TRUE(second->state() == QProcess::NotRunning || second->waitForFinished(10000));
    EXPECT_EQ(QProcess::NormalExit, second->exitStatus());
    EXPECT_EQ(0, second->exitCode());
  }
}

TEST_F(SingleInstanceTest, TheFirstProgramKeepsRunningWhenStartedAgain)
{
  QProcess* first = StartProgram({"/nologo"});
  TSingleInstance probe(ProgramInstanceIdentifier, Folder());
  QElapsedTimer timer;
  timer.start();
  bool listening = false;
  while (!listening && timer.elapsed() < 10000) {
    QLocalSocket socket;
    socket.connectToServer(probe.ServerName());
    listening = socket.waitForConnected(100);
    if (!listening)
      first->waitForFinished(50);
  }
  ASSERT_TRUE(listening);
  QProcess* second = StartProgram({"/nologo", QString::fromStdString(MakeFile("a.bbb"))});
  ASSERT_TRUE(second->waitForFinished(10000));
  EXPECT_EQ(0, second->exitCode());
  EXPECT_EQ(QProcess::Running, first->state());
  first->terminate();
  if (!first->waitForFinished(5000)) {
    first->kill();
    first->waitForFinished(5000);
  }
}
