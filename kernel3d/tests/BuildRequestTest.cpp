// Build requests: each pending object built once, in identity order, requests filed
// while building processed too, a failing build leaving the queue consistent.
#include "kernel3d/Designer3D.h"
#include "kernel3d/Model3D.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <ostream>
#include <vector>

namespace {

// Checks a model's build queue with probe objects that write their number to a shared log whenever
// they are built. A scene holds the designer, the log and the probes; a test files requests or
// links dependants, lets ProcessBuildRequests run, and compares the log with the expected order. A
// probe can also carry an action that runs inside its build, and this is how requests are filed,
// or an exception thrown, while the queue is being worked through.
struct TBuildLog {
  std::vector<int> Built;  // object numbers, in build order
};

// An object whose build is logged and may do something to the model.
class TBuildProbe : public TObject3D {
  KD_OBJECT3D_CLASS(TBuildProbe)
public:
  explicit TBuildProbe(const TObject3DInit& Init) : TObject3D(Init) {}
  void Build() override
  {
    // Logged before anything that can throw, so a build that fails still shows in the log.
    Log->Built.push_back(Number);
    TObject3D::Build();
    if (OnBuild) {
      // Runs a copy, so the action stays alive even if it replaces or clears OnBuild on this
      // object while running.
      auto action = OnBuild;
      action(this);
    }
  }
  // Build uses it unchecked, so it must be set before the first build; TScene does so right after
  // creating the probe.
  TBuildLog* Log = nullptr;
  int Number = 0;
  std::function<void(TBuildProbe*)> OnBuild;
};
KD_OBJECT3D_CLASS_IMPL(TBuildProbe, TObject3D);

struct TScene {
  TDesigner3D DS;
  // The probes keep this address and the cases' lambdas refer to the scene, so a scene has to stay
  // where it was constructed.
  TBuildLog Log;
  std::vector<TBuildProbe*> P;  // P[i] has Number i, created in this order (ascending UID)

  explicit TScene(int Count)
  {
    for (int i = 0; i < Count; ++i) {
      auto* p = TObject3D::CreateOwned<TBuildProbe>(DS.Model());
      p->Log = &Log;
      p->Number = i;
      P.push_back(p);
    }
  }
  TModel3D* Model() { return DS.Model(); }
};

struct TBuildCase {
  const char* Name;
  int Objects;
  std::function<void(TScene&)> Setup;  // files requests, wires dependants and builds
  std::vector<int> Built;              // expected build order
  // GoogleTest finds this through the argument's type and prints the case's name instead of its
  // raw bytes.
  friend void PrintTo(const TBuildCase& c, std::ostream* os) { *os << c.Name; }
};

class BuildRequests : public testing::TestWithParam<TBuildCase> {};

TEST_P(BuildRequests, AreBuiltOnceEachInIdentityOrder)
{
  const TBuildCase& c = GetParam();
  TScene s(c.Objects);
  c.Setup(s);
  s.Model()->ProcessBuildRequests();
  EXPECT_EQ(s.Log.Built, c.Built);
  EXPECT_FALSE(s.Model()->ParamBuilding());
  EXPECT_EQ(s.Model()->PendingBuildCount(), 0);
  // Nothing is left over for a second pass.
  s.Log.Built.clear();
  s.Model()->ProcessBuildRequests();
  EXPECT_TRUE(s.Log.Built.empty());
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, BuildRequests,
    testing::Values(
        TBuildCase{"SameObjectTwice", 2,
                   [](TScene& s) {
                     s.Model()->BuildRequest(s.P[1]);
                     s.Model()->BuildRequest(s.P[1]);
                   },
                   {1}},
        TBuildCase{"IdentityOrder", 4,
                   [](TScene& s) {
                     // Filed as 3, 0, 2 and built as 0, 2, 3; object 1 was not asked for and stays
                     // out.
                     s.Model()->BuildRequest(s.P[3]);
                     s.Model()->BuildRequest(s.P[0]);
                     s.Model()->BuildRequest(s.P[2]);
                   },
                   {0, 2, 3}},
        TBuildCase{"DeletedBeforeProcessing", 3,
                   [](TScene& s) {
                     s.Model()->BuildRequest(s.P[1]);
                     s.Model()->BuildRequest(s.P[2]);
                     // The freed object has to leave the queue with its request, or the pass would
                     // build a dead object.
                     s.P[1]->Free();
                   },
                   {2}},
        TBuildCase{"SpreadsToDependants", 4,
                   [](TScene& s) {
                     // 0 -> 3 -> 1, and 3 registered twice with 0 (one request).
                     s.P[0]->AddNotification(s.P[3]);
                     s.P[0]->AddNotification(s.P[3]);
                     s.P[3]->AddNotification(s.P[1]);
                     // Notifying files the dependants but not 0 itself. Object 1 is built before
                     // 3, although it was reached through 3: identity decides, not the chain.
                     s.P[0]->NotifyChanges();
                   },
                   {1, 3}},
        TBuildCase{"CyclicDependantsOnce", 2,
                   [](TScene& s) {
                     s.P[0]->AddNotification(s.P[1]);
                     s.P[1]->AddNotification(s.P[0]);
                     // The request reaches 0 through 1, and 0 leads back to 1. Spreading has to
                     // stop at an object already pending, or the cycle would not end.
                     s.Model()->BuildRequest(s.P[1]);
                   },
                   {0, 1}},
        TBuildCase{"FiledDuringProcessingAfterCurrent", 3,
                   [](TScene& s) {
                     s.P[0]->OnBuild = [&s](TBuildProbe*) { s.Model()->BuildRequest(s.P[2]); };
                     s.Model()->BuildRequest(s.P[0]);
                   },
                   {0, 2}},
        TBuildCase{"FiledDuringProcessingBeforeCurrent", 3,
                   [](TScene& s) {
                     // Object 0 lies behind the one being built, so the pass has to come back for
                     // it after reaching 2.
                     s.P[2]->OnBuild = [&s](TBuildProbe*) { s.Model()->BuildRequest(s.P[0]); };
                     s.Model()->BuildRequest(s.P[1]);
                     s.Model()->BuildRequest(s.P[2]);
                   },
                   {1, 2, 0}},
        TBuildCase{"FiledDuringProcessingJoinsInOrder", 5,
                   [](TScene& s) {
                     // When 0 starts, 2 and 4 are still waiting; 3 and 1 then slot in between them
                     // by identity, not at the end.
                     s.P[0]->OnBuild = [&s](TBuildProbe*) {
                       s.Model()->BuildRequest(s.P[3]);
                       s.Model()->BuildRequest(s.P[1]);
                     };
                     s.Model()->BuildRequest(s.P[0]);
                     s.Model()->BuildRequest(s.P[2]);
                     s.Model()->BuildRequest(s.P[4]);
                   },
                   {0, 1, 2, 3, 4}},
        TBuildCase{"RequestedAgainAfterItsBuild", 3,
                   [](TScene& s) {
                     s.P[2]->OnBuild = [&s](TBuildProbe* self) {
                       // The log already holds 0 and 2 here, so its size is 2 and the request is
                       // filed. The limit keeps another build of 2 from filing it again.
                       if (s.Log.Built.size() < 3) {
                         s.Model()->BuildRequest(s.P[0]);
                       }
                       (void)self;
                     };
                     s.Model()->BuildRequest(s.P[0]);
                     s.Model()->BuildRequest(s.P[2]);
                   },
                   {0, 2, 0}},
        TBuildCase{"FiledDuringProcessingSpreadsToDependants", 4,
                   [](TScene& s) {
                     s.P[2]->AddNotification(s.P[3]);
                     // A request filed from inside a build must bring its dependants too: 2 is
                     // asked for, and 3 follows in the same pass.
                     s.P[0]->OnBuild = [&s](TBuildProbe*) { s.Model()->BuildRequest(s.P[2]); };
                     s.Model()->BuildRequest(s.P[0]);
                   },
                   {0, 2, 3}}),
    [](const testing::TestParamInfo<TBuildCase>& info) { return info.param.Name; });

TEST(BuildRequests, NotifyChangesInsideABuildIsQuiet)
{
  TScene s(2);
  s.P[0]->AddNotification(s.P[1]);
  // The build of 0 notifies its dependants, but 1 was requested when 0 was.
  s.Model()->BuildRequest(s.P[0]);
  // Both are pending before any build runs: requesting 0 files its dependant at once.
  EXPECT_EQ(s.Model()->PendingBuildCount(), 2);
  s.Model()->ProcessBuildRequests();
  EXPECT_EQ(s.Log.Built, (std::vector<int>{0, 1}));
}

TEST(BuildRequests, AFailingBuildPropagatesAndTheRestWait)
{
  TScene s(4);
  s.P[1]->OnBuild = [&s](TBuildProbe*) {
    // Filed just before the throw, to show that requests made by a failing build are kept.
    s.Model()->BuildRequest(s.P[3]);
    throw E3DError("broken");
  };
  s.Model()->BuildRequest(s.P[0]);
  s.Model()->BuildRequest(s.P[1]);
  s.Model()->BuildRequest(s.P[2]);
  EXPECT_THROW(s.Model()->ProcessBuildRequests(), E3DError);
  EXPECT_EQ(s.Log.Built, (std::vector<int>{0, 1}));
  // The flag must be reset on the way out by exception as well, not only after a normal pass.
  EXPECT_FALSE(s.Model()->ParamBuilding());
  // Object 2, not reached yet, and 3, filed by the failing build. Object 1 is no longer pending:
  // its request was used up by the attempt, so the next pass builds only 2 and 3.
  EXPECT_EQ(s.Model()->PendingBuildCount(), 2);
  s.P[1]->OnBuild = nullptr;
  s.Log.Built.clear();
  s.Model()->ProcessBuildRequests();
  EXPECT_EQ(s.Log.Built, (std::vector<int>{2, 3}));
  EXPECT_EQ(s.Model()->PendingBuildCount(), 0);
}

TEST(BuildRequests, RequestsThatNeverSettleAreRefused)
{
  TScene s(2);
  // Each build requests the other object, so the queue never runs empty. The pass has to give up
  // with an error instead of looping; what is still pending afterwards is not checked.
  s.P[0]->OnBuild = [&s](TBuildProbe*) { s.Model()->BuildRequest(s.P[1]); };
  s.P[1]->OnBuild = [&s](TBuildProbe*) { s.Model()->BuildRequest(s.P[0]); };
  s.Model()->BuildRequest(s.P[0]);
  EXPECT_THROW(s.Model()->ProcessBuildRequests(), E3DError);
  EXPECT_FALSE(s.Model()->ParamBuilding());
}

TEST(BuildRequests, TheNullRendererBuildsBeforeItDraws)
{
  TScene s(2);
  s.Model()->BuildRequest(s.P[1]);
  // No ProcessBuildRequests call here: the update itself has to empty the queue.
  s.DS.Update();
  EXPECT_EQ(s.Log.Built, (std::vector<int>{1}));
}

TEST(Notifications, AddAndRemoveKeepEntriesOfOneObjectTogether)
{
  TScene s(3);
  TObject3D* target = s.P[0];
  target->AddNotification(s.P[1]);
  target->AddNotification(s.P[2]);
  // Added as 1, 2, 1 but kept as 1, 1, 2: a repeated entry goes next to its equal.
  target->AddNotification(s.P[1]);
  ASSERT_EQ(target->Notifications()->Count(), 3);
  EXPECT_EQ((*target->Notifications())[0], s.P[1]);
  EXPECT_EQ((*target->Notifications())[1], s.P[1]);
  EXPECT_EQ((*target->Notifications())[2], s.P[2]);
  // Takes away one of the two entries, so object 1 is still notified below and gets built.
  target->RemoveNotification(s.P[1]);
  EXPECT_EQ(target->Notifications()->Count(), 2);
  target->NotifyChanges();
  s.Model()->ProcessBuildRequests();
  EXPECT_EQ(s.Log.Built, (std::vector<int>{1, 2}));
}

}  // namespace
