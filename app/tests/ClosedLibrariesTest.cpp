#include "app/ClosedLibraries.h"
#include "app/tests/AppTestSupport.h"
#include "services/DialogAnswerer.h"

#include <gtest/gtest.h>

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

TEST(PlatformLibraries, StartAndStopSilentlyAndTheChoicesAreUnavailable)
{
  TDialogAnswerer answerer;
  TPlatformMakerLibraries libraries;
  IMakerLibraries* previous = SetMakerLibraries(&libraries);
  StartClosedLibraries();
  StopClosedLibraries();
  EXPECT_TRUE(answerer.Messages.empty());
  std::string name;
  EXPECT_THROW(GetCutNameFromBase(name), EMakerLibraryError);
  EXPECT_THROW(ShowMaterialBaseForm(name), EMakerLibraryError);
  std::shared_ptr<IButtMaterialBase> butts;
  EXPECT_THROW(GetButtMaterialBase(butts), EMakerLibraryError);
  SetMakerLibraries(previous);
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
