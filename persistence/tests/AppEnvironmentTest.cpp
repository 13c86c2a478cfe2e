// The application environment, its user settings, multicast events and the registered
// message broadcast between instances.
#include "persistence/AppEnvironment.h"
#include "persistence/TempFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace {

// Records the calls made to it. Handlers are bound to its address, so a counter has to outlive the
// event calls that reach it. Log may stay null where the count and the last sender are enough.
struct TCounter {
  std::vector<std::string>* Log = nullptr;
  std::string Tag;
  void* LastSender = nullptr;
  int Calls = 0;
  void Handle(void* Sender)
  {
    ++Calls;
    LastSender = Sender;
    if (Log)
      Log->push_back(Tag);
  }
  void Fail(void*) { throw Exception("handler failed"); }
};

TEST(MulticastEvent, FirstSlotThenAppendedInOrder)
{
  std::vector<std::string> log;
  TCounter a{&log, "a"}, b{&log, "b"}, c{&log, "c"};
  TMulticastEvent e;
  EXPECT_TRUE(e.Empty());
  e.Add(TNotifyEvent::Of<&TCounter::Handle>(&a));
  e.Add(TNotifyEvent::Of<&TCounter::Handle>(&b));
  e.Add(TNotifyEvent::Of<&TCounter::Handle>(&c));
  e.Add(TNotifyEvent::Of<&TCounter::Handle>(&b));
  int sender = 0;
  e.Invoke(&sender);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c", "b"}));
  EXPECT_EQ(a.LastSender, &sender);

  log.clear();
  // An entry is matched by method and object: a TNotifyEvent newly built from the same pair finds
  // the entries added before.
  e.Remove(TNotifyEvent::Of<&TCounter::Handle>(&b)); // every appended entry of b
  e.Remove(TNotifyEvent::Of<&TCounter::Handle>(&a)); // the first slot
  e.Invoke(nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"c"}));
  e.Add(TNotifyEvent::Of<&TCounter::Handle>(&a)); // the empty first slot is taken again
  log.clear();
  e.Invoke(nullptr);
  // a was added after c but runs before it, because the first slot is called ahead of the appended
  // entries.
  EXPECT_EQ(log, (std::vector<std::string>{"a", "c"}));
}

TEST(MulticastEvent, InvokingFlagDuringCallsAndAfterErrors)
{
  TMulticastEvent e;
  struct TProbe {
    TMulticastEvent* Event;
    bool Seen = false;
    void Handle(void*) { Seen = Event->Invoking(); }
  } probe{&e};
  TCounter failing;
  // The probe goes first so that it sees the flag before the next handler throws out of Invoke.
  e.Add(TNotifyEvent::Of<&TProbe::Handle>(&probe));
  e.Add(TNotifyEvent::Of<&TCounter::Fail>(&failing));
  EXPECT_THROW(e.Invoke(nullptr), Exception);
  EXPECT_TRUE(probe.Seen);
  // The flag has to be reset when an exception leaves Invoke too; left set, it would report calls
  // still running.
  EXPECT_FALSE(e.Invoking());
}

TEST(WindowMessages, SameNameSameNumber)
{
  const uint32_t a = RegisterWindowMessage("KdTestMessageOne");
  // Windows gives registered messages numbers from 0xC000 to 0xFFFF and looks their names up
  // without regard to case, hence the odd spelling below.
  EXPECT_GE(a, 0xC000u);
  EXPECT_EQ(RegisterWindowMessage("kdtestmessageONE"), a);
  EXPECT_NE(RegisterWindowMessage("KdTestMessageTwo"), a);
}

class TTestSubSettings : public TUserSettings {
  KD_PERSISTENT(TTestSubSettings, TUserSettings);

public:
  int Depth = 0;
  static void DescribeProperties(TPropertyTableBuilder<TTestSubSettings>& t)
  {
    t.Integer("Depth", &TTestSubSettings::Depth).Public();
  }
};

enum TTestHashOption { thoA, thoB, thoC };
KD_ENUM_INFO(TTestHashOption, thoA, thoB, thoC);

class TTestSettings : public TUserSettings {
  KD_PERSISTENT(TTestSettings, TUserSettings);

public:
  // 6 is binary 110: bits 1 and 2, the ordinals of thoB and thoC.
  uint32_t Options = 6;
  double Tolerance = 0.5;
  std::string Mode = "fast";
  int PublicLevel = 0;
  TTestSubSettings Sub;

  // Resets Tolerance and Mode and leaves the other fields alone; MissingUserSettingsGiveDefaults
  // depends on that to tell a call of SetDefaults from a freshly built object.
  void SetDefaults() override
  {
    Tolerance = 0.5;
    Mode = "fast";
  }
  static void DescribeProperties(TPropertyTableBuilder<TTestSettings>& t)
  {
    t.Set("Options", EnumTypeInfo(TTestHashOption{}), &TTestSettings::Options);
    t.Float("Tolerance", &TTestSettings::Tolerance);
    t.String("Mode", &TTestSettings::Mode);
    t.Integer("PublicLevel", &TTestSettings::PublicLevel).Public();
    t.Object("Sub", &TTestSettings::Sub).Public();
  }
};

TEST(AppEnvironment, GlobalIsMadeOnceWithoutFile)
{
  TAppEnvironment* env = GetAppEnvironment();
  ASSERT_NE(env, nullptr);
  EXPECT_EQ(GetAppEnvironment(), env);
  EXPECT_EQ(env->FileName(), "");
  EXPECT_FALSE(env->AutoUpdate());
  EXPECT_EQ(env->UpdateMessage(), 0u);
  EXPECT_LE(env->Handler(), 2147483646u);
  env->Section("Global", true)->WriteInteger("x", 1);
  EXPECT_NO_THROW(env->Flush());
}

TEST(AppEnvironment, SectionIsFoundOrMade)
{
  TAppEnvironment env("", false);
  EXPECT_EQ(env.Section("ParamFurn", false), nullptr);
  TXBSNode* made = env.Section("ParamFurn", true);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(env.Section("ParamFurn", true), made);
  EXPECT_EQ(env.Section("ParamFurn", false), made);
  // One section after four lookups: the first made nothing and the repeated ones added no twin.
  EXPECT_EQ(env.Data().Count(), 1);
}

TEST(AppEnvironment, UserSettingsRoundTripWithPublicAndNestedFields)
{
  TAppEnvironment env("", false);
  TTestSettings saved;
  saved.Tolerance = 0.125;
  saved.Mode = "exact";
  saved.PublicLevel = 3;
  saved.Sub.Depth = 4;
  env.SaveUserSettings(saved);
  // Settings are stored under the section UserSettings in a node named after their class, with a
  // nested object as a child node of its own.
  const TXBSNode* node = env.Data().SearchPath("UserSettings/TTestSettings");
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->ReadInteger("PublicLevel"), 3);
  EXPECT_EQ(node->FindNode("Sub")->ReadInteger("Depth"), 4);

  saved.Mode = "second";
  env.SaveUserSettings(saved); // replaces the entry
  EXPECT_EQ(env.Data().FindNode("UserSettings")->Count(), 1);
  EXPECT_EQ(env.Data().SearchPath("UserSettings/TTestSettings")->Count(), node->Count());

  // A new object holds 0.5, "fast", 0 and 0, all different from what was saved, so each value
  // checked below has to come from the stored node.
  TTestSettings loaded;
  env.LoadUserSettings(loaded);
  EXPECT_EQ(loaded.Tolerance, 0.125);
  EXPECT_EQ(loaded.Mode, "second");
  EXPECT_EQ(loaded.PublicLevel, 3);
  EXPECT_EQ(loaded.Sub.Depth, 4);
}

TEST(AppEnvironment, MissingUserSettingsGiveDefaults)
{
  TAppEnvironment env("", false);
  TTestSettings s;
  s.Tolerance = 9;
  s.PublicLevel = 2;
  env.LoadUserSettings(s);
  EXPECT_EQ(s.Tolerance, 0.5);
  // PublicLevel keeps the 2 set above, since SetDefaults doesn't touch it and there is no stored
  // value to read.
  EXPECT_EQ(s.PublicLevel, 2);
  EXPECT_NE(env.Section("UserSettings", false), nullptr);
}

class AppEnvironmentFiles : public testing::Test {
protected:
  void SetUp() override
  {
    Scratch = std::make_unique<TTempFolder>("kd_env_");
    Dir = Scratch->Path();
    // Builds the path but creates no file, so a test starts without an environment file.
    File = (Dir / "Environment.xbs").string();
    DispatchPostedMessages(); // nothing left over from other tests
  }
  // The environments of a test body are gone before this runs, so their last flush still finds the
  // folder. Messages such flushes may have posted are drained here, as some tests check the number
  // DispatchPostedMessages returns.
  void TearDown() override
  {
    DispatchPostedMessages();
    Scratch.reset();
  }
  std::unique_ptr<TTempFolder> Scratch;
  std::filesystem::path Dir;
  std::string File;
};

TEST_F(AppEnvironmentFiles, MissingOrDamagedFileStartsEmpty)
{
  {
    TAppEnvironment env(File, false);
    EXPECT_EQ(env.Data().Count(), 0);
  }
  // Written after the inner environment is gone, since its destructor flushes and could replace
  // this text.
  std::ofstream(File) << "not a document";
  TAppEnvironment env(File, false);
  EXPECT_EQ(env.Data().Count(), 0);
  env.Load();
  EXPECT_EQ(env.Data().Count(), 0);
}

TEST_F(AppEnvironmentFiles, FlushWritesAndLoadInvokesUpdate)
{
  {
    TAppEnvironment env(File, false);
    env.Section("ParamFurn", true)->WriteInteger("ColorBlock", 255);
    env.Flush();
  }
  TAppEnvironment env(File, false);
  EXPECT_EQ(env.Section("ParamFurn", false)->ReadInteger("ColorBlock"), 255);
  TCounter updates;
  // Added after the constructor has read the file, so the one call counted below comes from Load.
  env.OnUpdate().Add(TNotifyEvent::Of<&TCounter::Handle>(&updates));
  env.Load();
  EXPECT_EQ(updates.Calls, 1);
  EXPECT_EQ(updates.LastSender, &env);
}

TEST_F(AppEnvironmentFiles, DestroyFlushes)
{
  {
    TAppEnvironment env(File, false);
    env.Section("A", true)->WriteString("s", "kept");
  }
  TAppEnvironment env(File, false);
  EXPECT_EQ(env.Section("A", false)->ReadString("s"), "kept");
}

TEST_F(AppEnvironmentFiles, FlushIsSuppressedWhileUpdateHandlersRun)
{
  TAppEnvironment env(File, false);
  struct TFlusher {
    TAppEnvironment* Env;
    void Handle(void*)
    {
      Env->Section("During", true);
      Env->Flush();
    }
  } flusher{&env};
  env.OnUpdate().Add(TNotifyEvent::Of<&TFlusher::Handle>(&flusher));
  // Runs the handlers directly, without a load. The flusher's Flush then happens inside the call
  // and has to leave the disk alone, while the same Flush afterwards writes the file.
  env.NotifyUpdate(nullptr);
  EXPECT_FALSE(std::filesystem::exists(File));
  env.Flush();
  EXPECT_TRUE(std::filesystem::exists(File));
}

TEST_F(AppEnvironmentFiles, FlushInOneInstanceReloadsTheOther)
{
  TAppEnvironment first(File, true);
  TAppEnvironment second(File, true);
  EXPECT_EQ(first.UpdateMessage(), RegisterWindowMessage("Mavor10Environment"));
  EXPECT_EQ(second.UpdateMessage(), first.UpdateMessage());
  EXPECT_NE(first.Handler(), second.Handler());
  TCounter firstExternal, secondExternal, secondUpdate;
  first.OnExternalUpdate().Add(TNotifyEvent::Of<&TCounter::Handle>(&firstExternal));
  second.OnExternalUpdate().Add(TNotifyEvent::Of<&TCounter::Handle>(&secondExternal));
  second.OnUpdate().Add(TNotifyEvent::Of<&TCounter::Handle>(&secondUpdate));

  first.Section("Shared", true)->WriteInteger("v", 42);
  first.Flush();
  // second works on its own tree in memory and reads the file again when the message is
  // dispatched.
  EXPECT_EQ(second.Section("Shared", false), nullptr) << "nothing happens before the message loop runs";
  EXPECT_EQ(DispatchPostedMessages(), 1u);
  EXPECT_EQ(firstExternal.Calls, 0);
  EXPECT_EQ(secondExternal.Calls, 1);
  EXPECT_EQ(secondExternal.LastSender, &second);
  EXPECT_EQ(secondUpdate.Calls, 2) << "once by the reload, once after the external update";
  ASSERT_NE(second.Section("Shared", false), nullptr);
  EXPECT_EQ(second.Section("Shared", false)->ReadInteger("v"), 42);
}

TEST_F(AppEnvironmentFiles, WithoutAutoUpdateNothingIsBroadcast)
{
  // The listener does take part in the broadcast, so a message sent by quiet would reach it.
  TAppEnvironment listener(File, true);
  TCounter external;
  listener.OnExternalUpdate().Add(TNotifyEvent::Of<&TCounter::Handle>(&external));
  TAppEnvironment quiet(File, false);
  EXPECT_EQ(quiet.UpdateMessage(), 0u);
  quiet.Flush();
  EXPECT_EQ(DispatchPostedMessages(), 0u);
  EXPECT_EQ(external.Calls, 0);
}

} // namespace
