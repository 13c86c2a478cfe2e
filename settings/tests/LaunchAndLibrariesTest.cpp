/*
 * Tests the calls that leave the program: starting other programs, reading command line switches
 * and reaching the maker libraries. A test registers a fake, goes through the public functions and
 * then looks at what the fake recorded; failures show up as messages in FDialogs or as
 * EMakerLibraryError. The registered objects are locals, so the registration has to end before
 * they do: TFakeLauncher sees to this in its destructor, while libraries and settings are reset by
 * hand at the end of the test.
 */
#include "settings/CommandLine.h"
#include "settings/MakerLibraries.h"
#include "settings/MvrParams.h"
#include "settings/RunApplication.h"
#include "settings/tests/FakeMaterialsBase.h"
#include "settings/tests/SettingsTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Takes the place of the current launcher for its own lifetime: the constructor registers it and
// keeps the previous one, the destructor puts that back. Nested instances must go in reverse order
// of creation, as locals do, or a dead launcher would be registered again.
class TFakeLauncher : public IProgramLauncher {
public:
  TFakeLauncher() : FPrevious(SetProgramLauncher(this)) {}
  ~TFakeLauncher() override { SetProgramLauncher(FPrevious); }
  // Starts nothing. It keeps a copy of the request and answers Result, which a test sets
  // beforehand to play a failure.
  int Launch(const TLaunchRequest& Request) override
  {
    Requests.push_back(Request);
    return Result;
  }
  std::vector<TLaunchRequest> Requests;
  int Result = LaunchOk;

private:
  // Not owned; it has to outlive this object.
  IProgramLauncher* FPrevious;
};

class LaunchTest : public TSettingsHome {};

} // namespace

TEST_F(LaunchTest, ProgramWithoutFolderRunsFromTheProgramFolderWithSeparateArguments)
{
  TFakeLauncher launcher;
  TMvrParams params("", false);
  // A name without a folder gets the program folder in front. The file name stays one argument,
  // blanks and quotes included, while the parameter text is split at blanks with its quoted part
  // kept together, which makes three arguments.
  EXPECT_TRUE(params.RunApplication("viewer", "/my files/a \"b\".b3d", "/nologo \"two words\""));
  ASSERT_EQ(1u, launcher.Requests.size());
  const TLaunchRequest& r = launcher.Requests[0];
  EXPECT_EQ(ProgramDir() + "viewer", r.Program);
  EXPECT_EQ((std::vector<std::string>{"/my files/a \"b\".b3d", "/nologo", "two words"}), r.Arguments);
  EXPECT_EQ(ProgramDir(), r.WorkingFolder);
  EXPECT_TRUE(FDialogs->Messages.empty());
}

TEST_F(LaunchTest, EmptyFileNameGivesOnlyTheParameters)
{
  TFakeLauncher launcher;
  TMvrParams params("", false);
  // A program given with its folder is passed on unchanged, and the empty file name must not leave
  // an empty argument before -x.
  EXPECT_TRUE(params.RunApplication("/usr/bin/tool", "", "-x"));
  EXPECT_EQ("/usr/bin/tool", launcher.Requests[0].Program);
  EXPECT_EQ(std::vector<std::string>{"-x"}, launcher.Requests[0].Arguments);
}

struct TFailureCase {
  int Code;
  const char* Reason;
  friend void PrintTo(const TFailureCase& c, std::ostream* os) { *os << c.Code; }
};

class LaunchFailure : public LaunchTest, public ::testing::WithParamInterface<TFailureCase> {};

TEST_P(LaunchFailure, ReportsTheReasonInAnErrorBox)
{
  TFakeLauncher launcher;
  // The cases differ in this code alone; the message is made of the program name and the reason
  // for the code.
  launcher.Result = GetParam().Code;
  TMvrParams params("", false);
  EXPECT_FALSE(params.RunApplication("/opt/x", "f", ""));
  ASSERT_EQ(1u, FDialogs->Messages.size());
  EXPECT_EQ(mtError, FDialogs->Messages[0].DlgType);
  EXPECT_EQ(std::string("Ошибка запуска файла /opt/x: ") + GetParam().Reason, FDialogs->Messages[0].Text);
}

// Codes 0 and 8 share one text. 31 has no text of its own and is reported by its number.
INSTANTIATE_TEST_SUITE_P(Codes, LaunchFailure,
                         ::testing::Values(TFailureCase{0, "Недостаточно ресурсов"},
                                           TFailureCase{8, "Недостаточно ресурсов"},
                                           TFailureCase{2, "Файл не найден"}, TFailureCase{3, "Путь не найден"},
                                           TFailureCase{5, "Доступ запрещен"}, TFailureCase{11, "Файл поврежден"},
                                           TFailureCase{31, "Код ошибки = 31"}));

TEST_F(LaunchTest, SystemLauncherStartsARealProgramAndReportsAMissingOne)
{
  TMvrParams params("", false);
  // No fake is registered, so a real process starts, and the test needs a system that has
  // /bin/true. This call must leave no message, since just one is expected after the failing call
  // below.
  EXPECT_TRUE(params.RunApplication("/bin/true", "a b", "c"));
  EXPECT_FALSE(params.RunApplication(ProgramDir() + "missing-program", "", ""));
  ASSERT_EQ(1u, FDialogs->Messages.size());
  EXPECT_NE(std::string::npos, FDialogs->Messages[0].Text.find("Файл не найден"));
}

struct TSwitchCase {
  const char* Name;
  std::vector<std::string> Args;
  bool Expected;
  friend void PrintTo(const TSwitchCase& c, std::ostream* os) { *os << c.Name; }
};

class CommandLineSwitch : public ::testing::TestWithParam<TSwitchCase> {};

TEST_P(CommandLineSwitch, SlashAndTheExactNameInAnyCase)
{
  SetCommandLineArgs(GetParam().Args);
  EXPECT_EQ(GetParam().Expected, HasCmdLineSwitch("nologo"));
  // The arguments are held outside the test, so they are emptied again for the tests that follow.
  SetCommandLineArgs(std::vector<std::string>{});
}

// The whole name after a slash has to match, in any case. A minus or a missing prefix does not
// count, /nologo1 is not taken for /nologo, and an empty argument or a lone slash before the
// switch is passed over.
INSTANTIATE_TEST_SUITE_P(
    Arguments, CommandLineSwitch,
    ::testing::Values(TSwitchCase{"MixedCase", {"file.bbb", "/NoLogo"}, true},
                      TSwitchCase{"Minus", {"-nologo"}, false}, TSwitchCase{"Digit", {"/nologo1"}, false},
                      TSwitchCase{"EmptyAmongOthers", {"", "/", "/nologo"}, true},
                      TSwitchCase{"None", {}, false}, TSwitchCase{"Bare", {"nologo"}, false}),
    [](const ::testing::TestParamInfo<TSwitchCase>& info) { return std::string(info.param.Name); });

namespace {


// Does the least that IEstimate asks for, so that RunEstimate has an object to hand out.
class TIdleEstimate : public IEstimate {
public:
  void LoadModel(std::shared_ptr<TStream>) override {}
  void Close() override {}
  bool Calculate() override { return false; }
  std::shared_ptr<ISpecificSheet> GetOperationsSheet(const std::string&) override { return nullptr; }
  void SetServices(std::shared_ptr<IEstimateServices>) override {}
  std::string EstimateObject(std::shared_ptr<TStream>) override { return {}; }
  std::string EstimateContainer(std::shared_ptr<TStream>) override { return {}; }
  std::string EstimateAddedItems(const std::string&) override { return {}; }
};

// Records the library calls and gives fixed answers. Contexts grows in RunEstimate and
// InitPluvetDll alone; the dialog and name calls drop their context.
class TFakeLibraries : public IMakerLibraries {
public:
  void InitializeFurn() override { Calls.push_back("InitializeFurn"); }
  void FinalizeFurn() override { Calls.push_back("FinalizeFurn"); }
  void InitializeBase() override { Calls.push_back("InitializeBase"); }
  void FinalizeBase() override { Calls.push_back("FinalizeBase"); }
  void RunEstimate(std::shared_ptr<IEstimate>& Estimate, const TMakerCallContext& Context) override
  {
    Contexts.push_back(Context);
    Estimate = std::make_shared<TIdleEstimate>();
  }
  // Makes a new object per call, so a repeated initialisation would show both in the counter and
  // as a different pointer.
  void InitPluvetDll(std::shared_ptr<IPluvetDll>& Intf, const TMakerCallContext& Context) override
  {
    ++PluvetInits;
    Contexts.push_back(Context);
    Intf = std::make_shared<TFakePluvet>();
  }
  bool ShowFormOpenBase(const TMakerCallContext&, std::string& BasePath) override
  {
    BasePath = "/bases/chosen.fdb";
    return true;
  }
  void GetCutName(std::string& Name, const TMakerCallContext&) override { Name = "Cut 1"; }
  // The empty answer lets a test see that the caller's old text is overwritten.
  void GetPocketName(std::string& Name, const TMakerCallContext&) override { Name = ""; }

  int PluvetInits = 0;
  std::vector<TMakerCallContext> Contexts;
  std::vector<std::string> Calls;
};

} // namespace

TEST_F(LaunchTest, AbsentLibrariesFailInAnOrderlyWay)
{
  // No libraries are registered in this test, so the calls below must raise instead of returning
  // with empty results.
  std::shared_ptr<IEstimate> estimate;
  EXPECT_THROW(CallRunEstimate(estimate), EMakerLibraryError);
  std::shared_ptr<IButtMaterialBase> butts;
  EXPECT_THROW(GetButtMaterialBase(butts), EMakerLibraryError);
  std::string path;
  EXPECT_THROW(ShowMaterialBaseForm(path), EMakerLibraryError);
  EXPECT_THROW(InitializeFurnLibrary(), EMakerLibraryError);
  EXPECT_THROW(FinalizeBaseLibrary(), EMakerLibraryError);
  EXPECT_THROW(ChooseFurnitureItem(), EMakerLibraryError);
  try {
    GetCutNameFromBase(path);
    // Reached only if the call returned without raising. The catch then checks that the message
    // names the library.
    FAIL();
  } catch (const EMakerLibraryError& e) {
    EXPECT_NE(std::string::npos, std::string(e.what()).find("Gorlan.dll"));
  }
}

TEST_F(LaunchTest, LibrariesGetTheSettingsFoldersAndTheMaterialsLibraryIsCreatedOnce)
{
  TFakeLibraries libraries;
  SetMakerLibraries(&libraries);
  // The previous handle is kept for the last line, where putting it back also proves that 0x1234
  // was still set.
  const TWindowHandle window = SetApplicationWindowHandle(0x1234);
  TMvrParams params("", false);
  SetMvrParams(&params);
  // Set before the first library call, because the language travels in the context that
  // InitPluvetDll receives.
  params.Main().ActiveLanguage = "lt";
  std::shared_ptr<IPluvetDll> a, b;
  GetPluvetDll(a);
  // The second request is answered with the object kept from the first, so the counter stays at 1
  // and both pointers are equal.
  GetPluvetDll(b);
  EXPECT_EQ(1, libraries.PluvetInits);
  EXPECT_EQ(a, b);
  std::shared_ptr<IButtMaterialBase> butts;
  // The base comes from the library object that already exists, hence no further initialisation
  // and still a single context.
  GetButtMaterialBase(butts);
  EXPECT_TRUE(butts);
  EXPECT_EQ(1, libraries.PluvetInits);
  ASSERT_EQ(1u, libraries.Contexts.size());
  EXPECT_EQ(params.Paths().DocSet(), libraries.Contexts[0].SettingsFolder);
  EXPECT_EQ(params.Paths().TEXTUR.GetPath(), libraries.Contexts[0].TexturesFolder);
  EXPECT_EQ("lt", libraries.Contexts[0].Language);
  EXPECT_EQ(TWindowHandle(0x1234), libraries.Contexts[0].Window);
  std::string base;
  EXPECT_TRUE(ShowMaterialBaseForm(base));
  EXPECT_EQ("/bases/chosen.fdb", base);
  std::string name = "old";
  GetCutNameFromBase(name);
  EXPECT_EQ("Cut 1", name);
  // The name still holds Cut 1 from the call before and must be replaced by the empty answer.
  GetPocketNameFromBase(name);
  EXPECT_EQ("", name);
  InitializeFurnLibrary();
  InitializeBaseLibrary();
  FinalizeFurnLibrary();
  FinalizeBaseLibrary();
  EXPECT_EQ((std::vector<std::string>{"InitializeFurn", "InitializeBase", "FinalizeFurn", "FinalizeBase"}),
            libraries.Calls);
  // The cast holds because the fake's InitPluvetDll made the object as a TFakePluvet. It is the
  // same object that ChooseFurnitureItem asks, so the item set here is the one returned.
  std::static_pointer_cast<TFakePluvet>(a)->ChosenItem = "Handle\rH-128";
  EXPECT_EQ("Handle\rH-128", ChooseFurnitureItem());
  SetMvrParams(nullptr);
  SetMakerLibraries(nullptr);
  EXPECT_EQ(TWindowHandle(0x1234), SetApplicationWindowHandle(window));
}
