// Where a program finds the files a new settings folder gets: installed under a prefix,
// or started from its build folder (as ./run.sh does), with an empty home either way;
// and where it finds the furniture title block it ships.
#include "app/ClosedLibraries.h"
#include "app/tests/AppTestSupport.h"
#include "draft2d/base/EditorContext.h"
#include "draft2d/elements/Primitives.h"
#include "draft2d/elements/Structures.h"
#include "draft2d/files/RWFiles.h"
#include "draft2d/model/OblBufer.h"
#include "draftcmds/engine/Workbench.h"
#include "drawings/sheets/TitleBlockDrawer.h"
#include "settings/SettingsFolders.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace {

QByteArray FileBytes(const QString& FileName)
{
  QFile f(FileName);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteFile(const QString& FileName)
{
  QDir().mkpath(QFileInfo(FileName).path());
  QFile f(FileName);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("<MaterialCatalogue/>");
}

// Starts Program with an empty home under Root, offscreen and without a display; the
// settings folder it makes once both shipped files are in it, empty when they never come.
QString SettingsFolderFilledBy(const QString& Program, const QString& Root)
{
  const QString home = Root + "/home";
  QDir().mkpath(home);
  QDir().mkpath(Root + "/run");
  QProcess program;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("HOME", home);
  env.remove("XDG_CONFIG_HOME");
  env.insert("XDG_RUNTIME_DIR", Root + "/run");
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.remove("DISPLAY");
  program.setProcessEnvironment(env);
  program.start(Program, {"/nologo"});
  if (!program.waitForStarted(20000)) {
    ADD_FAILURE() << Program.toStdString() << " does not start";
    return {};
  }
  const QString settings = home + "/.config/" + ProgramSubFolder + "/";
  QElapsedTimer clock;
  clock.start();
  bool filled = false;
  while (!filled && clock.elapsed() < 60000 && program.state() == QProcess::Running) {
    filled = QFile::exists(settings + MaterialCatalogueFileName) && QFile::exists(settings + CutEdgeFileName);
    if (!filled)
      QThread::msleep(50);
  }
  program.kill();
  program.waitForFinished(20000);
  return filled ? settings : QString();
}

} // namespace

TEST(ShippedFiles, BothTheInstalledAndTheBuiltProgramFillANewSettingsFolder)
{
  TestApplication();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString prefix = dir.filePath("prefix");
  QProcess install;
  install.start(QStringLiteral("cmake"), {"--install", QStringLiteral(KD_BUILD_DIR), "--prefix", prefix});
  ASSERT_TRUE(install.waitForFinished(120000));
  ASSERT_EQ(0, install.exitCode()) << install.readAllStandardError().toStdString();

  struct TCase {
    const char* What;
    QString Program;
  };
  const TCase cases[] = {{"installed", prefix + "/bin/kandrivel"}, {"build tree", QStringLiteral(KD_KANDRIVEL_PROGRAM)}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    const QString settings = SettingsFolderFilledBy(c.Program, dir.filePath(QString::fromLatin1(c.What)));
    ASSERT_FALSE(settings.isEmpty()) << "the settings folder got no catalogue and presets";
    for (const char* name : {MaterialCatalogueFileName, CutEdgeFileName}) {
      const QByteArray shipped = FileBytes(QStringLiteral(KD_SHIPPED_SETTINGS "/") + name);
      ASSERT_FALSE(shipped.isEmpty()) << name;
      EXPECT_EQ(shipped, FileBytes(settings + name)) << name;
    }
  }
  // The build-tree program wrote nothing beside the build folder's own files.
  EXPECT_FALSE(QFileInfo::exists(QStringLiteral(KD_BUILD_DIR "/../share/kandrivel/") + MaterialCatalogueFileName));
}

TEST(ShippedFiles, TheInstallLayoutComesFirstAndTheBuildCopyServesABuildFolder)
{
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString root = dir.path();
  // An installed program and a build-tree program, each with its files where its build puts them.
  WriteFile(root + "/prefix/share/kandrivel/" + MaterialCatalogueFileName);
  QDir().mkpath(root + "/prefix/lib/kandrivel");
  WriteFile(root + "/build/app/share/kandrivel/" + MaterialCatalogueFileName);
  // A program whose files are in neither place.
  QDir().mkpath(root + "/bare/lib/kandrivel");
  struct TCase {
    QString Program;
    QString Expected;
  };
  const TCase cases[] = {
      {root + "/prefix/lib/kandrivel/", root + "/prefix/share/kandrivel"},
      {root + "/build/app/", root + "/build/app/share/kandrivel"},
      {root + "/bare/lib/kandrivel/", root + "/bare/share/kandrivel"},
  };
  for (const TCase& c : cases) {
    SetProgramFolder(c.Program.toStdString());
    const std::string found = DefaultSettingsFilesFolder();
    EXPECT_EQ(std::filesystem::weakly_canonical(c.Expected.toStdString()).generic_string(), found)
        << c.Program.toStdString();
  }
  SetProgramFolder("");
}

// The furniture title block the build draws: beside the program in the build folder,
// under the prefix of an installed one, and a file of the user's own beside the program
// before either; the build's copy is a fragment whose first element is its block.
TEST(ShippedFiles, TheFurnitureTitleBlockIsFoundWhereEachProgramKeepsIt)
{
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString root = dir.path();
  WriteFile(root + "/prefix/share/kandrivel/MebStamp.frw");
  QDir().mkpath(root + "/prefix/lib/kandrivel");
  WriteFile(root + "/build/app/share/kandrivel/MebStamp.frw");
  WriteFile(root + "/own/MebStamp.frw");
  WriteFile(root + "/own/share/kandrivel/MebStamp.frw");
  const struct {
    QString Program;
    QString Expected;
  } cases[] = {
      {root + "/prefix/lib/kandrivel/", root + "/prefix/share/kandrivel/MebStamp.frw"},
      {root + "/build/app/", root + "/build/app/share/kandrivel/MebStamp.frw"},
      {root + "/own/", root + "/own/MebStamp.frw"},
  };
  for (const auto& c : cases) {
    SetProgramFolder(c.Program.toStdString());
    EXPECT_EQ(std::filesystem::weakly_canonical(StampFilePath("MebStamp.frw")),
              std::filesystem::weakly_canonical(c.Expected.toStdString()))
        << c.Program.toStdString();
  }
  SetProgramFolder(QFileInfo(QStringLiteral(KD_KANDRIVEL_PROGRAM)).absolutePath().toStdString() + "/");
  const std::string built = StampFilePath("MebStamp.frw");
  SetProgramFolder("");
  ASSERT_TRUE(std::filesystem::is_regular_file(built)) << built;
  std::unique_ptr<TDraftWorkbench> bench = MakeDraftWorkbench();
  TEditorScope scope(bench->Editor().Context);
  TOblBufer fragment(ScratchLayerNumber);
  double mm = 1;
  ASSERT_TRUE(TRWFiles::ReadFrgFromFileMstb(bench->Editor().Context, built, fragment, mm));
  ASSERT_GT(fragment.Count(), 0);
  auto* block = dynamic_cast<TBlock*>(fragment.Items(0));
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->zagolowok, "MebStamp");
  // The seven texts filled in come first, each a blank whose middle, where a filled text
  // is centred, is the middle of its cell: designation, name, face covering note,
  // material, the two counts, the developer.
  const double centres[7][2] = {{125, 45}, {100, 30}, {100, 22}, {100, 6}, {142.5, 26}, {158.5, 26}, {28.5, 26}};
  ASSERT_GE(block->Inner()->Count(), 7);
  for (int i = 0; i < 7; ++i) {
    auto* t = dynamic_cast<TText*>(block->Inner()->Items(i));
    ASSERT_NE(t, nullptr) << i;
    EXPECT_EQ(t->Tte.txt, " ") << i;
    EXPECT_NEAR((t->Tte.tp.xp + t->Tte.tk.xp) / 2, centres[i][0], 0.05) << i;
    EXPECT_NEAR(t->Tte.tp.yp, centres[i][1], 0.05) << i;
  }
  fragment.AllClear();
}
