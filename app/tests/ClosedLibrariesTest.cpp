#include "app/ClosedLibraries.h"
#include "app/tests/AppTestSupport.h"
#include "services/DialogAnswerer.h"

#include <gtest/gtest.h>

#include <QFile>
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

TEST(PlatformLibraries, StartAndStopSilentlyAndEveryChoiceComesBackCancelled)
{
  TDialogAnswerer answerer;
  TPlatformMakerLibraries libraries;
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
