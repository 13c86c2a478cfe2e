#include "app/ClosedLibraries.h"
#include "app/tests/AppTestSupport.h"
#include "app/FormChooseMaterial.h"
#include "settings/DigitsText.h"
#include "services/DialogAnswerer.h"

#include <gtest/gtest.h>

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

  std::vector<std::string> Calls;
  std::vector<std::string> Failing;

private:
  void Step(const std::string& Name)
  {
    Calls.push_back(Name);
    if (std::find(Failing.begin(), Failing.end(), Name) != Failing.end())
      throw EMakerLibraryError("failed: " + Name);
  }
};

class ClosedLibrariesTest : public ::testing::Test {
protected:
  void SetUp() override { FPrevious = SetMakerLibraries(&Libraries); }
  void TearDown() override { SetMakerLibraries(FPrevious); }

  TRecordingLibraries Libraries;
  TDialogAnswerer Answerer;

private:
  IMakerLibraries* FPrevious = nullptr;
};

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
    TDialogAnswerer answerer;
    Libraries.Calls.clear();
    Libraries.Failing = c.Failing;
    StartClosedLibraries();
    EXPECT_EQ((std::vector<std::string>{"InitializeFurn", "InitializeBase"}), Libraries.Calls);
    EXPECT_EQ(c.Messages, Texts(answerer));
  }
}

TEST_F(ClosedLibrariesTest, StopsSwallowTheirErrors)
{
  Libraries.Failing = {"FinalizeFurn", "FinalizeBase"};
  EXPECT_NO_THROW(StopClosedLibraries());
  EXPECT_EQ((std::vector<std::string>{"FinalizeFurn", "FinalizeBase"}), Libraries.Calls);
  EXPECT_TRUE(Answerer.Messages.empty());
}

TEST(PlatformLibraries, StartAndStopSilentlyAndWithoutACatalogueEveryChoiceComesBackCancelled)
{
  TDialogAnswerer answerer;
  int windows = 0;
  TPlatformMakerLibraries libraries([&](const std::vector<std::string>&) {
    ++windows;
    return std::string("Лишний\rX");
  });
  IMakerLibraries* previous = SetMakerLibraries(&libraries);
  StartClosedLibraries();
  StopClosedLibraries();
  EXPECT_TRUE(answerer.Messages.empty());
  std::string name = "Паз 4";
  GetCutNameFromBase(name);
  EXPECT_EQ("", name);
  GetPocketNameFromBase(name);
  EXPECT_EQ("", name);
  std::string path = "/bases/old";
  EXPECT_FALSE(ShowMaterialBaseForm(path));
  EXPECT_EQ("/bases/old", path);
  EXPECT_EQ("", ChooseFurnitureItem());
  EXPECT_EQ(0, windows) << "nothing to offer, so no window";
  // Without a catalogue the bases are empty.
  std::shared_ptr<IButtMaterialBase> bands;
  GetButtMaterialBase(bands);
  ASSERT_TRUE(bands);
  EXPECT_EQ(0, bands->MtCount());
  std::shared_ptr<IEstimate> estimate;
  EXPECT_THROW(CallRunEstimate(estimate), EMakerLibraryError);
  SetMakerLibraries(previous);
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
  context.SettingsFolder = Folder.toStdString();
  std::shared_ptr<IPluvetDll> pluvet;
  Libraries.InitPluvetDll(pluvet, context);
  return pluvet;
}

void CopyCatalogue(const QTemporaryDir& Dir)
{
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

TEST(PlatformLibraries, TheItemChoiceOffersTheCataloguesSheetsInTheChoiceWindow)
{
  TestApplication();
  QTemporaryDir dir;
  CopyCatalogue(dir);
  TPlatformMakerLibraries libraries;
  const std::shared_ptr<IPluvetDll> pluvet = CataloguePluvet(libraries, dir.path());
  const std::string first = "ЛДСП Дуб сонома\rL-16-DS";
  const std::string second = "МДФ Белый\rM-19-W";

  struct TCase {
    int Row;     // -1: no line selected
    bool Accept; // OK, or the window is closed with Cancel
    std::string Expected;
  };
  const std::vector<TCase> cases = {
      {1, true, second},
      {0, true, first},
      {1, false, ""},
      {-1, true, ""},
  };
  for (const TCase& c : cases) {
    std::vector<std::string> shown;
    bool okEnabled = true;
    QTimer::singleShot(0, [&] {
      auto* form = qobject_cast<TFormChooseMaterial*>(QApplication::activeModalWidget());
      ASSERT_NE(nullptr, form);
      shown = Lines(form->ListMaterials);
      EXPECT_EQ(0, form->ListMaterials->currentRow()) << "the first sheet comes selected";
      form->ListMaterials->setCurrentRow(c.Row);
      okEnabled = form->Buttons->button(QDialogButtonBox::Ok)->isEnabled();
      if (c.Accept)
        form->Buttons->button(QDialogButtonBox::Ok)->click();
      if (form->isVisible())
        form->Buttons->button(QDialogButtonBox::Cancel)->click();
    });
    EXPECT_EQ(c.Expected, pluvet->ChooseFurnitureItem()) << c.Row << c.Accept;
    // Only the sheets are offered, in the catalogue's order, named as the settings show them.
    EXPECT_EQ((std::vector<std::string>{FormatMaterialName(first), FormatMaterialName(second)}), shown);
    EXPECT_EQ(c.Row >= 0, okEnabled);
  }
}

TEST(PlatformLibraries, ACatalogueWithoutSheetsOffersNothingAndShowsNoWindow)
{
  TestApplication();
  QTemporaryDir dir;
  {
    QFile file(dir.filePath(QString::fromUtf8(MaterialCatalogueFileName)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<MaterialCatalogue><Band><Mat>Кромка&#13;K-2</Mat><Thick>2</Thick></Band></MaterialCatalogue>");
  }
  QTemporaryDir empty;
  for (const QTemporaryDir* folder : {&dir, &empty}) {
    TPlatformMakerLibraries libraries;
    const std::shared_ptr<IPluvetDll> pluvet = CataloguePluvet(libraries, folder->path());
    TUnexpectedModalCloser guard;
    EXPECT_EQ("", pluvet->ChooseFurnitureItem());
    EXPECT_FALSE(guard.Stop());
  }
}
