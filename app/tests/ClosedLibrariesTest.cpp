/*
 * Checks how the program starts and stops its maker libraries and what the catalogue-backed ones
 * answer. The first tests install a recorder as the program's provider and compare the calls and
 * messages it causes. Most of the others call a TPlatformMakerLibraries directly, with a temporary
 * settings folder in the call context and often a callback that answers a choice in place of the
 * window. Messages land in the TDialogAnswerer created last, so it has to exist before the call
 * under test. A test that installs a provider puts the previous one back, since the program keeps
 * only a pointer to it.
 */
#include "app/ClosedLibraries.h"
#include "app/tests/AppTestSupport.h"
#include "app/FormChooseMaterial.h"
#include "drawings/partner/PartnerExchange.h"
#include "drawings/tests/TestScenes.h"
#include "furniture/FurnPanel.h"
#include "furniture/FurnitureModel.h"
#include "furniture/RegisterFurnitureClasses.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Model3D.h"
#include "services/MessageList.h"
#include "settings/DigitsText.h"
#include "services/DialogAnswerer.h"
#include "settings/CutEdgeDocument.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QTemporaryDir>

namespace {

// Stands for the libraries; a start or stop named in Failing raises.
class TRecordingLibraries : public TPlatformMakerLibraries {
public:
  void InitializeFurn() override { Step("InitializeFurn"); }
  void FinalizeFurn() override { Step("FinalizeFurn"); }
  void InitializeBase() override { Step("InitializeBase"); }
  void FinalizeBase() override { Step("FinalizeBase"); }

  // Every call in order, including those that raised.
  std::vector<std::string> Calls;
  std::vector<std::string> Failing;

private:
  // Records the name before it may raise, so a failing start still shows in Calls and the tests
  // can tell a failed call from one that was never made.
  void Step(const std::string& Name)
  {
    Calls.push_back(Name);
    if (std::find(Failing.begin(), Failing.end(), Name) != Failing.end())
      throw EMakerLibraryError("failed: " + Name);
  }
};

class ClosedLibrariesTest : public ::testing::Test {
protected:
  // The installed pointer refers to a member of this fixture, so TearDown must put the previous
  // provider back before the member is destroyed.
  void SetUp() override { FPrevious = SetMakerLibraries(&Libraries); }
  void TearDown() override { SetMakerLibraries(FPrevious); }

  TRecordingLibraries Libraries;
  TDialogAnswerer Answerer;

private:
  IMakerLibraries* FPrevious = nullptr;
};

// Keeps the order in which the messages were shown, which the tests compare as well.
std::vector<std::string> Texts(const TDialogAnswerer& Answerer)
{
  std::vector<std::string> texts;
  for (const auto& m : Answerer.Messages)
    texts.push_back(m.Text);
  return texts;
}

} // namespace

TEST_F(ClosedLibrariesTest, FailedStartsAreReportedAndStartUpGoesOn)
{
  struct TCase {
    std::vector<std::string> Failing;
    std::vector<std::string> Messages;
  };
  const std::vector<TCase> cases = {
      {{}, {}},
      {{"InitializeFurn"}, {"Ошибка подключения библиотеки Pluvet.dll"}},
      {{"InitializeBase"}, {"Ошибка подключения библиотеки Gorlan.dll"}},
      {{"InitializeFurn", "InitializeBase"},
       {"Ошибка подключения библиотеки Pluvet.dll", "Ошибка подключения библиотеки Gorlan.dll"}},
  };
  for (const TCase& c : cases) {
    // A fresh answerer for each case takes the messages in place of the fixture's, so none carry
    // over from the case before.
    TDialogAnswerer answerer;
    Libraries.Calls.clear();
    Libraries.Failing = c.Failing;
    StartClosedLibraries();
    // The same two calls are expected in every case: a failed InitializeFurn must not keep
    // InitializeBase from being tried.
    EXPECT_EQ((std::vector<std::string>{"InitializeFurn", "InitializeBase"}), Libraries.Calls);
    EXPECT_EQ(c.Messages, Texts(answerer));
  }
}

TEST_F(ClosedLibrariesTest, StopsSwallowTheirErrors)
{
  // Both stops raise, so the second call is reached only if the error of the first was swallowed
  // on its own.
  Libraries.Failing = {"FinalizeFurn", "FinalizeBase"};
  EXPECT_NO_THROW(StopClosedLibraries());
  EXPECT_EQ((std::vector<std::string>{"FinalizeFurn", "FinalizeBase"}), Libraries.Calls);
  EXPECT_TRUE(Answerer.Messages.empty());
}

namespace {

// Writes Text as the catalogue of Dir.
void WriteCatalogue(const QTemporaryDir& Dir, const char* Text)
{
  // The file is closed, and its text flushed, when this object goes out of scope, so the catalogue
  // is complete once the function returns.
  QFile file(Dir.filePath(QString::fromUtf8(MaterialCatalogueFileName)));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(Text);
}

TMakerCallContext ContextOf(const QTemporaryDir& Dir)
{
  TMakerCallContext context;
  context.SettingsFolder = Dir.path().toStdString() + "/";
  return context;
}

// One choice of the libraries, asked through Libraries with Context; its answer as text.
using TAsk = std::function<std::string(TPlatformMakerLibraries& Libraries, const TMakerCallContext& Context)>;

struct TChoiceCase {
  const char* What;
  TAsk Ask;
  std::vector<std::string> Shown; // the entries the window offers, in order
  std::string Second;             // the answer when the second line is chosen
};

// Lists each kind of choice once, so that the tests below can put all of them through the same
// answers. Every Ask turns its outcome into text, with an empty string for a cancelled or
// impossible choice.
std::vector<TChoiceCase> EveryChoice()
{
  const auto pluvet = [](TPlatformMakerLibraries& L, const TMakerCallContext& C) {
    std::shared_ptr<IPluvetDll> dll;
    L.InitPluvetDll(dll, C);
    return dll;
  };
  // A name choice; whatever the name held before, the answer replaces it.
  const auto named = [](void (TPlatformMakerLibraries::*Choose)(std::string&, const TMakerCallContext&)) {
    // Choose is captured by value because the returned function is called long after the parameter
    // is gone.
    return [Choose](TPlatformMakerLibraries& L, const TMakerCallContext& C) {
      // Starts with an old name so that a cancelled choice is tested too: the name must come back
      // empty, and one left untouched would show as a difference.
      std::string name = "старое";
      (L.*Choose)(name, C);
      return name;
    };
  };
  // The cases outlive this function, so their lambdas copy the pluvet helper; a reference to it
  // would dangle.
  return {
      {"item",
       [=](TPlatformMakerLibraries& L, const TMakerCallContext& C) { return pluvet(L, C)->ChooseFurnitureItem(); },
       {FormatMaterialName("Шкант 8×30\rSH-8-30"), FormatMaterialName("Саморез 4×16\rSR-4-16")},
       "Саморез 4×16\rSR-4-16"},
      {"band",
       [=](TPlatformMakerLibraries& L, const TMakerCallContext& C) {
         std::shared_ptr<IButtMaterialBase> bands;
         pluvet(L, C)->GetButtMaterialBase(bands);
         const IButtMaterialPtr band = bands->ChooseButtMaterial(TButtChooseOptions(true, false));
         // A cancelled choice gives a null band. A chosen one must also be remembered by the base
         // as its last band.
         if (band) {
           EXPECT_EQ(band, bands->LastButtMaterial());
         }
         // The thickness is added so that the answer proves the whole band was found, not just its
         // name. The expected text uses std::to_string as well, so the number of decimals agrees.
         return band ? band->Name() + "/" + std::to_string(band->Thickness()) : std::string();
       },
       {FormatMaterialName("Кромка\rK-04"), FormatMaterialName("Кромка\rK-2")},
       "Кромка\rK-2/" + std::to_string(2.0)},
      {"groove", named(&TPlatformMakerLibraries::GetCutName), {"Паз под дно 4×8", "Паз под направляющую"},
       "Паз под направляющую"},
      {"pocket", named(&TPlatformMakerLibraries::GetPocketName), {"Выемка 35", "Выемка 20"}, "Выемка 20"},
      {"base",
       [](TPlatformMakerLibraries& L, const TMakerCallContext& C) {
         // A refused choice is told by the false result, not by the path, so the old path here is
         // never returned as an answer.
         std::string path = "/bases/old";
         return L.ShowFormOpenBase(C, path) ? path : std::string();
       },
       {"Основная (/bases/main)", "/bases/second"},
       "/bases/second"},
  };
}

// The kinds are mixed on purpose: each choice has to pick out its own entries and keep their order
// in the document. The first base has a name and is shown as name and path, the second has only a
// path and is shown by that. The carriage returns are written as character references, because an
// XML parser turns a literal one into a line feed.
const char* FullCatalogue = "<MaterialCatalogue>"
                            "<Sheet><Mat>ЛДСП Белый&#13;L-16</Mat><Thick>16</Thick></Sheet>"
                            "<Band><Mat>Кромка&#13;K-04</Mat><Thick>0.4</Thick></Band>"
                            "<Cut><Name>Паз под дно 4×8</Name></Cut>"
                            "<Item><Mat>Шкант 8×30&#13;SH-8-30</Mat></Item>"
                            "<Pocket><Name>Выемка 35</Name></Pocket>"
                            "<Item><Mat>Саморез 4×16&#13;SR-4-16</Mat></Item>"
                            "<Band><Mat>Кромка&#13;K-2</Mat><Thick>2</Thick></Band>"
                            "<Base><Name>Основная</Name><Path>/bases/main</Path></Base>"
                            "<Cut><Name>Паз под направляющую</Name></Cut>"
                            "<Pocket><Name>Выемка 20</Name></Pocket>"
                            "<Base><Path>/bases/second</Path></Base>"
                            "</MaterialCatalogue>";

} // namespace

TEST(PlatformLibraries, EveryChoiceOffersTheCataloguesEntriesAndIsCancelledOnlyByTheUser)
{
  TDialogAnswerer answerer;
  QTemporaryDir dir;
  WriteCatalogue(dir, FullCatalogue);
  for (const TChoiceCase& c : EveryChoice()) {
    // The answer is the index of the chosen line, or -1 for cancelled. Each of the five choices
    // runs with all three, each time with new libraries.
    for (const int answer : {1, 0, -1}) {
      std::vector<TCatalogueChoice> asked;
      TPlatformMakerLibraries libraries([&](const TCatalogueChoice& Choice) {
        asked.push_back(Choice);
        return answer;
      });
      const std::string result = c.Ask(libraries, ContextOf(dir));
      // One question per choice; the assertion also guards the reading of asked[0] below.
      ASSERT_EQ(1u, asked.size()) << c.What;
      EXPECT_EQ(c.Shown, asked[0].Entries) << c.What;
      EXPECT_FALSE(asked[0].Caption.empty()) << c.What;
      if (answer == 1) {
        EXPECT_EQ(c.Second, result) << c.What;
      } else if (answer == 0) {
        // Index 0 is a real answer, the first line, and must not be mistaken for a refusal.
        EXPECT_FALSE(result.empty()) << c.What;
      } else {
        EXPECT_EQ("", result) << c.What << ": cancelled";
      }
    }
  }
  EXPECT_TRUE(answerer.Messages.empty());
}

TEST(PlatformLibraries, AChoiceWithoutEntriesSaysWhereTheCatalogueIsAndShowsNoWindow)
{
  QTemporaryDir dir;
  const std::string file = dir.path().toStdString() + "/" + MaterialCatalogueFileName;
  // The first pass has no file at all, the second a catalogue without entries. The cast is needed
  // because the list's element type can't be deduced from nullptr and a string literal together.
  for (const char* text : {static_cast<const char*>(nullptr), "<MaterialCatalogue/>"}) {
    // Removes what an earlier pass may have written; in a new folder there is nothing to remove,
    // and the result is ignored.
    QFile::remove(dir.filePath(QString::fromUtf8(MaterialCatalogueFileName)));
    if (text)
      WriteCatalogue(dir, text);
    for (const TChoiceCase& c : EveryChoice()) {
      TDialogAnswerer answerer;
      int windows = 0;
      TPlatformMakerLibraries libraries([&](const TCatalogueChoice&) {
        ++windows;
        // Would choose the first line, so a window opened by mistake is not hidden behind a
        // cancelled answer.
        return 0;
      });
      EXPECT_EQ("", c.Ask(libraries, ContextOf(dir))) << c.What;
      EXPECT_EQ(0, windows) << c.What;
      ASSERT_EQ(1u, answerer.Messages.size()) << c.What;
      // The message must carry the full path of the expected file, so that the user knows where to
      // put a catalogue.
      EXPECT_NE(std::string::npos, answerer.Messages[0].Text.find(file)) << answerer.Messages[0].Text;
    }
  }
}

TEST(PlatformLibraries, StartAndStopSilentlyAndHaveNoEstimates)
{
  TDialogAnswerer answerer;
  TPlatformMakerLibraries libraries;
  IMakerLibraries* previous = SetMakerLibraries(&libraries);
  StartClosedLibraries();
  StopClosedLibraries();
  EXPECT_TRUE(answerer.Messages.empty());
  std::shared_ptr<IEstimate> estimate;
  // The call goes through the installed provider, so it has to come before the previous one is
  // restored.
  EXPECT_THROW(CallRunEstimate(estimate), EMakerLibraryError);
  SetMakerLibraries(previous);
}

TEST(PlatformLibraries, ANewSettingsFolderGetsTheShippedFilesAndAnExistingFileIsNeverReplaced)
{
  QTemporaryDir fresh;
  // The result lists the names of the files that were copied, the catalogue first.
  EXPECT_EQ((std::vector<std::string>{MaterialCatalogueFileName, CutEdgeFileName}),
            InstallDefaultSettingsFiles(KD_SHIPPED_SETTINGS, fresh.path().toStdString()));
  EXPECT_TRUE(InstallDefaultSettingsFiles(KD_SHIPPED_SETTINGS, fresh.path().toStdString()).empty())
      << "a second start copies nothing";

  // Here one of the two files already exists and only the other may be copied. The inner block
  // closes the file, so its text is on disk before the install runs.
  QTemporaryDir own;
  {
    QFile file(own.filePath(QString::fromUtf8(CutEdgeFileName)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not even XML");
  }
  EXPECT_EQ((std::vector<std::string>{MaterialCatalogueFileName}),
            InstallDefaultSettingsFiles(KD_SHIPPED_SETTINGS, own.path().toStdString()));
  QFile kept(own.filePath(QString::fromUtf8(CutEdgeFileName)));
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  // The text is no valid preset file, yet it stays: an existing file is kept whatever it holds.
  EXPECT_EQ("not even XML", kept.readAll().toStdString());

  // An empty source folder is no error; the call just reports that nothing was copied.
  QTemporaryDir nothing;
  EXPECT_TRUE(InstallDefaultSettingsFiles(nothing.path().toStdString(), fresh.path().toStdString()).empty());
}

TEST(PlatformLibraries, TheShippedPresetsCanBeNamedFromTheShippedCatalogue)
{
  TDialogAnswerer answerer;
  QTemporaryDir dir;
  InstallDefaultSettingsFiles(KD_SHIPPED_SETTINGS, dir.path().toStdString());
  TCutEdgeDocument presets;
  presets.LoadFromFile(dir.filePath(QString::fromUtf8(CutEdgeFileName)).toStdString());
  // Collects the names of the rectangular cuts with a positive width, depth and offset; each of
  // them must be offered by the groove choice below.
  std::vector<std::string> rectangles;
  for (const auto& cut : presets.Cuts())
    if (cut->CutType() == ctRectangle && cut->Width() > 0 && cut->Depth() > 0 && cut->Offset() > 0)
      rectangles.push_back(cut->Name());
  EXPECT_GE(rectangles.size(), 2u) << "a bottom groove and a rail groove at least";

  std::vector<std::string> grooves;
  // Only the offered entries matter here, so the callback notes them and cancels.
  TPlatformMakerLibraries libraries([&](const TCatalogueChoice& Choice) {
    grooves = Choice.Entries;
    return -1;
  });
  std::string name;
  libraries.GetCutName(name, ContextOf(dir));
  for (const std::string& preset : rectangles)
    EXPECT_NE(grooves.end(), std::find(grooves.begin(), grooves.end(), preset)) << preset;

  std::shared_ptr<IPluvetDll> pluvet;
  libraries.InitPluvetDll(pluvet, ContextOf(dir));
  std::shared_ptr<IFurnMaterialBase> sheets;
  std::shared_ptr<IButtMaterialBase> bands;
  pluvet->GetFurnitureMaterialBase(sheets);
  pluvet->GetButtMaterialBase(bands);
  EXPECT_GT(sheets->MtCount(), 0);
  EXPECT_GT(bands->MtCount(), 0);
  std::vector<std::string> items;
  // A second libraries object, so that its callback fills items and leaves the groove names alone.
  // The pluvet variable is then refilled from it, and the item choice asks through this callback.
  TPlatformMakerLibraries itemLibraries([&](const TCatalogueChoice& Choice) {
    items = Choice.Entries;
    return -1;
  });
  itemLibraries.InitPluvetDll(pluvet, ContextOf(dir));
  pluvet->ChooseFurnitureItem();
  for (const char* kind : {"Шкант", "Саморез", "Гвоздь", "Евровинт", "Конфирмат"})
    EXPECT_TRUE(std::any_of(items.begin(), items.end(),
                            [&](const std::string& Item) { return Item.find(kind) != std::string::npos; }))
        << kind;
  for (const char* sheet : {"ЛДСП", "МДФ", "ДВП", "Кромка"})
    EXPECT_FALSE(std::any_of(items.begin(), items.end(),
                             [&](const std::string& Item) { return Item.find(sheet) != std::string::npos; }))
        << sheet << " is no furniture item";
  EXPECT_TRUE(answerer.Messages.empty());
}

TEST(PlatformLibraries, TheBasesComeFromTheCatalogueInTheSettingsFolder)
{
  QTemporaryDir dir;
  TMakerCallContext context;
  context.SettingsFolder = dir.path().toStdString() + "/";
  TPlatformMakerLibraries libraries;
  struct TCase {
    const char* Text; // nullptr: no file
    int Sheets, Bands;
    bool Fails;
  };
  // A missing file and an empty catalogue both give empty bases. In the third case the unknown
  // element is passed over and the two bands of the same name both count, giving 1 sheet and 2
  // bands. A wrong root element and broken XML raise instead.
  const std::vector<TCase> cases = {
      {nullptr, 0, 0, false},
      {"<MaterialCatalogue/>", 0, 0, false},
      {"<MaterialCatalogue><Sheet><Mat>ЛДСП Дуб&#13;L-16</Mat><Thick>16</Thick><Width>2800</Width></Sheet>"
       "<Band><Mat>Кромка&#13;K-2</Mat><Thick>2</Thick><Sign>*</Sign></Band>"
       "<Band><Mat>Кромка&#13;K-2</Mat><Thick>2</Thick></Band><Other/></MaterialCatalogue>",
       1, 2, false},
      {"<Other/>", 0, 0, true},
      {"<MaterialCatalogue><Sheet", 0, 0, true},
  };
  for (const TCase& c : cases) {
    QFile::remove(dir.filePath(MaterialCatalogueFileName));
    if (c.Text) {
      // The block ends the file's life, and so flushes it, before the libraries read the
      // catalogue.
      QFile file(dir.filePath(MaterialCatalogueFileName));
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(c.Text);
    }
    std::shared_ptr<IPluvetDll> pluvet;
    if (c.Fails) {
      EXPECT_THROW(libraries.InitPluvetDll(pluvet, context), EMakerLibraryError) << c.Text;
      continue;
    }
    libraries.InitPluvetDll(pluvet, context);
    ASSERT_TRUE(pluvet);
    std::shared_ptr<IFurnMaterialBase> sheets;
    std::shared_ptr<IButtMaterialBase> bands;
    pluvet->GetFurnitureMaterialBase(sheets);
    pluvet->GetButtMaterialBase(bands);
    EXPECT_EQ(c.Sheets, sheets->MtCount());
    EXPECT_EQ(c.Bands, bands->MtCount());
    if (c.Bands > 0) {
      // Of the two bands with the same name, index 0 is the first in the document, the one that
      // carries the sign.
      EXPECT_EQ("Кромка\rK-2", bands->GetButtMaterial(0)->Name());
      EXPECT_DOUBLE_EQ(2, bands->GetButtMaterial(0)->Thickness());
      EXPECT_EQ("*", bands->GetButtMaterial(0)->Sign());
      EXPECT_TRUE(bands->FindButtMaterial("Кромка\rK-2"));
    }
  }
}

TEST(PlatformLibraries, WithoutAProviderBothStartsAreReported)
{
  TDialogAnswerer answerer;
  // With no provider at all, start-up must neither crash nor stop early: each library is reported
  // just as if its start had failed.
  IMakerLibraries* previous = SetMakerLibraries(nullptr);
  StartClosedLibraries();
  EXPECT_EQ((std::vector<std::string>{"Ошибка подключения библиотеки Pluvet.dll",
                                      "Ошибка подключения библиотеки Gorlan.dll"}),
            Texts(answerer));
  SetMakerLibraries(previous);
}

namespace {

// The catalogue's libraries with Folder as their settings folder.
std::shared_ptr<IPluvetDll> CataloguePluvet(TPlatformMakerLibraries& Libraries, const QString& Folder)
{
  TMakerCallContext context;
  // Unlike ContextOf, this hands over the folder as given; its caller passes a path without a
  // closing slash, so that form has to work too.
  context.SettingsFolder = Folder.toStdString();
  std::shared_ptr<IPluvetDll> pluvet;
  Libraries.InitPluvetDll(pluvet, context);
  return pluvet;
}

void CopyCatalogue(const QTemporaryDir& Dir)
{
  // QFile::copy never overwrites, so the folder must not hold a catalogue yet.
  ASSERT_TRUE(QFile::copy(QString::fromStdString(std::string(KD_TEST_DATA_DIR) + "/MaterialCatalogue.xml"),
                          Dir.filePath(QString::fromUtf8(MaterialCatalogueFileName))));
}

std::vector<std::string> Lines(const QListWidget* Box)
{
  std::vector<std::string> lines;
  for (int i = 0; i < Box->count(); ++i)
    lines.push_back(Box->item(i)->text().toStdString());
  return lines;
}

} // namespace

TEST(PlatformLibraries, TheItemChoiceOffersTheCataloguesEntriesInTheChoiceWindow)
{
  TestApplication();
  QTemporaryDir dir;
  CopyCatalogue(dir);
  // Made without a callback, so the choice opens the real window.
  TPlatformMakerLibraries libraries;
  const std::shared_ptr<IPluvetDll> pluvet = CataloguePluvet(libraries, dir.path());
  // The catalogue's sheets lie around its items: only the items are offered.
  const std::string first = "Направляющая роликовая 450\rNR-450";
  const std::string second = "Ручка-скоба 128\rRS-128";

  struct TCase {
    int Row;     // -1: no line selected
    bool Accept; // OK, or the window is closed with Cancel
    std::string Expected;
  };
  // In the last case no line is selected, so OK is disabled and clicking it does nothing. The
  // window stays open until Cancel closes it, and the answer is empty.
  const std::vector<TCase> cases = {
      {1, true, second},
      {0, true, first},
      {1, false, ""},
      {-1, true, ""},
  };
  for (const TCase& c : cases) {
    std::vector<std::string> shown;
    bool okEnabled = true;
    // Set before the choice is asked, because that call blocks in the modal window until this code
    // has closed it.
    QTimer::singleShot(0, [&] {
      auto* form = qobject_cast<TFormChooseMaterial*>(QApplication::activeModalWidget());
      ASSERT_NE(nullptr, form);
      shown = Lines(form->ListMaterials);
      EXPECT_EQ(0, form->ListMaterials->currentRow()) << "the first item comes selected";
      form->ListMaterials->setCurrentRow(c.Row);
      okEnabled = form->Buttons->button(QDialogButtonBox::Ok)->isEnabled();
      if (c.Accept)
        form->Buttons->button(QDialogButtonBox::Ok)->click();
      // Still visible means that OK was not clicked or had no effect. Without this way out the
      // modal window would never close and the test would hang.
      if (form->isVisible())
        form->Buttons->button(QDialogButtonBox::Cancel)->click();
    });
    EXPECT_EQ(c.Expected, pluvet->ChooseFurnitureItem()) << c.Row << c.Accept;
    // The items are offered in the catalogue's order, named as the settings show them.
    EXPECT_EQ((std::vector<std::string>{FormatMaterialName(first), FormatMaterialName(second)}), shown);
    EXPECT_EQ(c.Row >= 0, okEnabled);
  }
}

// Without the estimate library a partner order is still written: no prices, no
// operations, and the reason names the library.
TEST(PlatformLibraries, APartnerOrderIsWrittenWithoutTheEstimateLibrary)
{
  RegisterFurnitureClasses();
  TPlatformMakerLibraries libraries;
  // The exporter is given no libraries, so the estimate is looked for through the installed
  // provider, which here has none.
  IMakerLibraries* previous = SetMakerLibraries(&libraries);
  TDesigner3D DS;
  test_scenes::AddPanel(DS.Model(), {.W = 600, .H = 400, .ArtPos = "1", .Name = "Бок"});
  TFurnArticle article(&DS);
  TMessageList messages;
  TPSExporter exporter;
  exporter.SetMessages(&messages);
  pugi::xml_document doc;
  exporter.BuildDocument(TPSExportSource{DS.Model(), &article, ""}, nullptr, doc);
  SetMakerLibraries(previous);
  EXPECT_NE(exporter.EstimateMissing().find(EstimateLibraryName), std::string::npos);
  ASSERT_EQ(messages.Count(), 1);
  // In pugixml a missing child gives an empty node that can be asked further, so the one check
  // after this covers the whole path.
  const pugi::xml_node part = doc.child("Проект").child("Изделие").child("СписокЭлементов").child("Объект");
  ASSERT_TRUE(part);
  EXPECT_STREQ(part.child_value("Наименование"), "Бок");
  // child_value gives an empty string both for a missing price and for an empty one, so either
  // form passes.
  EXPECT_STREQ(part.child_value("Цена"), "");
  EXPECT_FALSE(part.child("СписокОпераций").first_child());
}
