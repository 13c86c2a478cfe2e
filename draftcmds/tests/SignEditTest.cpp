// The special-sign edit on a real window: grips dragged, the text grip's dialog, the
// commit as one undo step and the refusals.
#include "draftcmds/engine/EditCommands.h"
#include "draftcmds/signs/FramedSigns.h"
#include "draftcmds/signs/LeaderSigns.h"
#include "draftcmds/signs/SignEdit.h"
#include "draftcmds/signs/SignRebuild.h"
#include "draftcmds/signs/SignServices.h"
#include "draftcmds/tests/EngineTestSupport.h"

#include "draft2d/base/PlaneGeometry.h"
#include "draft2d/elements/Annotation.h"
#include "draft2d/elements/Primitives.h"
#include "draft2d/model/OblOkn.h"
#include "draft2d/model/Otkat.h"
#include "draft2d/tests/ServicesTestSupport.h"
#include "draft2d/widgets/Child2D.h"
#include "draft2d/widgets/Editor2D.h"

#include <cmath>
#include <numbers>
#include <optional>

namespace {

class SignEditTest : public TEngineTest {
protected:
  void SetUp() override
  {
    TEngineTest::SetUp();
    TDraftServices s;
    AddSignServices(s);
    FServices.emplace(std::move(s));
    Editor->Context.ParRaz80.htxtrn = 5;
    Editor->Context.Drafting.OrthoOn = false;
    Cmd->SignDialog = [this](int Kind, bool Flag, std::array<std::string, 4>& T) {
      ++Dialogs;
      Kinds.push_back(SignDialogFieldCount(Kind, Flag));
      if (OnDialog)
        OnDialog();
      T[0] = NewText;
      return Answer;
    };
  }
  void TearDown() override
  {
    FServices.reset();
    TEngineTest::TearDown();
  }

  TSpecznak& MakeSign(int Kind, const Pnt& P1, const Pnt& Knee, const Pnt& End, const TSignTexts& T)
  {
    TNotDrawGuard quiet;
    TNewStructure<TSpecznak> s = NewSpecznak(Layer(), Kind, P1);
    BuildSpecznak1to18(Kind, P1, Knee, End, 0, 1, T);
    return s.Made();
  }
  TSpecznak& SignAt(int I) const { return dynamic_cast<TSpecznak&>(*Layer().Items(I)); }
  LIN LineOf(const TSpecznak& S, int I) const { return S.Structur->Items(I)->View().L; }

  // Shows the sign's grips by a double click on its leader and presses Grip.
  // A dragged grip keeps the command running; a text grip's dialog ends it.
  void PressGrip(const Pnt& OnLeader, const Pnt& Grip, bool Dragged = true)
  {
    DoubleClick(OnLeader);
    Click({390, 290});
    Click(Grip);
    if (Dragged) {
      ASSERT_EQ(Cmd->CurrentCommandClass(), "TcmEditSpecznak");
    }
  }

  std::optional<TDraftServicesScope> FServices;
  int Dialogs = 0;
  std::vector<int> Kinds;
  bool Answer = true;
  std::string NewText = "Б";
  std::function<void()> OnDialog;
};

void ExpectNearPnt(const Pnt& Want, const Pnt& Got, double Tol)
{
  EXPECT_NEAR(Want.xp, Got.xp, Tol);
  EXPECT_NEAR(Want.yp, Got.yp, Tol);
}

TEST_F(SignEditTest, DraggingTheKneeOfAKindFiveSignDragsTheShelfEndAlong)
{
  MakeSign(5, {100, 100}, {150, 150}, {200, 150}, {"А", "", "", ""});
  const double shelf = PntDistance(LineOf(SignAt(0), 1).pl1, LineOf(SignAt(0), 1).pl2);
  PressGrip({125, 125}, {150, 150});
  Move({160, 170});
  Click({160, 170});
  EXPECT_EQ(Cmd->CurrentCommandClass(), CmdClass::Default);
  ASSERT_EQ(Layer().Count(), 1);
  const TSpecznak& s = SignAt(0);
  ExpectNearPnt({100, 100}, s.Tp, 1e-9);
  ExpectNearPnt({160, 170}, LineOf(s, 0).pl2, 1);
  const LIN sh = LineOf(s, 1);
  ExpectNearPnt(LineOf(s, 0).pl2, sh.pl1, 1e-9);
  EXPECT_NEAR(sh.pl2.yp, sh.pl1.yp, 1e-9);
  EXPECT_NEAR(PntDistance(sh.pl1, sh.pl2), shelf, 1e-6);
  TSignTexts t;
  GetSpecznakTexts(s, t);
  EXPECT_EQ(t[0], "А");
}

TEST_F(SignEditTest, ADiagonalDragOfTheShelfEndSnapsTheShelf)
{
  MakeSign(5, {100, 100}, {150, 150}, {200, 150}, {"", "", "", ""});
  PressGrip({125, 125}, {200, 150});
  Move({150, 215}); // mostly upward: a vertical shelf
  Click({150, 215});
  const LIN sh = LineOf(SignAt(0), 1);
  EXPECT_NEAR(sh.pl1.xp, sh.pl2.xp, 1e-9);
  EXPECT_GT(sh.pl2.yp, sh.pl1.yp);
}

TEST_F(SignEditTest, ASteepLeaderShowsTwoFieldsAndOkCommitsTheText)
{
  const Pnt knee{150, 150};
  const double a = 100 * std::numbers::pi / 180;
  const Pnt p1{knee.xp + 60 * std::cos(a), knee.yp + 60 * std::sin(a)};
  MakeSign(3, p1, knee, {200, 150}, {"А", "", "", ""});
  const StrTxtNew text = *SignAt(0).Structur->Items(2)->TextLine();
  PressGrip({(p1.xp + knee.xp) / 2, (p1.yp + knee.yp) / 2}, text.tp, false);
  EXPECT_EQ(Dialogs, 1);
  ASSERT_EQ(Kinds.size(), 1u);
  EXPECT_EQ(Kinds[0], 2);
  EXPECT_EQ(Cmd->CurrentCommandClass(), CmdClass::Default);
  TSignTexts t;
  GetSpecznakTexts(SignAt(0), t);
  EXPECT_EQ(t[0], "Б");
}

TEST_F(SignEditTest, CancelLeavesTheSignAndUndoRestoresItAtItsIndex)
{
  {
    TNotDrawGuard quiet;
    AddLin(Layer(), TLinSpec{{}, 1, LIN{{0, 0}, {10, 0}}});
  }
  MakeSign(5, {100, 100}, {150, 150}, {200, 150}, {"А", "", "", ""});
  const TElement* before = Layer().Items(1);
  const StrTxtNew text = *SignAt(1).Structur->Items(2)->TextLine();
  Answer = false;
  PressGrip({125, 125}, text.tp, false);
  EXPECT_EQ(Dialogs, 1);
  EXPECT_EQ(Cmd->CurrentCommandClass(), CmdClass::Default);
  EXPECT_EQ(Layer().Items(1), before);
  Answer = true;
  PressGrip({125, 125}, text.tp, false);
  EXPECT_EQ(Dialogs, 2);
  ASSERT_EQ(Layer().Count(), 2);
  EXPECT_NE(Layer().Items(1), before);
  TekOtkat()->Get();
  ASSERT_EQ(Layer().Count(), 2);
  TSignTexts t;
  GetSpecznakTexts(SignAt(1), t);
  EXPECT_EQ(t[0], "А");
  ExpectNearPnt({150, 150}, LineOf(SignAt(1), 0).pl2, 1e-9);
}

TEST_F(SignEditTest, ARepaintWhileTheDialogIsOpenOpensNoSecondOne)
{
  MakeSign(5, {100, 100}, {150, 150}, {200, 150}, {"А", "", "", ""});
  const StrTxtNew text = *SignAt(0).Structur->Items(2)->TextLine();
  OnDialog = [this] {
    Window->PaintBoxPaint();
    Window->PaintBoxPaint();
  };
  PressGrip({125, 125}, text.tp, false);
  EXPECT_EQ(Dialogs, 1);
}

TEST_F(SignEditTest, ALeaderAlongTheShelfIsRefused)
{
  MakeSign(5, {100, 100}, {150, 150}, {200, 150}, {"А", "", "", ""});
  PressGrip({125, 125}, {100, 100});
  Move({250, 150}); // to the right of the knee, along a shelf to the right
  Click({250, 150});
  EXPECT_EQ(EHost->HintKind(), imkError);
  EXPECT_EQ(EHost->Hint(), "Некорректное задание параметра.");
  EXPECT_EQ(Cmd->CurrentCommandClass(), "TcmEditSpecznak");
  ExpectNearPnt({100, 100}, SignAt(0).Tp, 1e-9);
}

TEST_F(SignEditTest, APositionCalloutTakesItsLinesFromTheGroupDialog)
{
  std::vector<std::string> lines{"1", "2"};
  {
    TNotDrawGuard quiet;
    TNewStructure<TSpecznak> s = NewSpecznak(Layer(), 19, {100, 100});
    BuildPositionSign(true, {100, 100}, {150, 150}, lines);
  }
  std::vector<std::string> seen;
  Cmd->PositionGroupDialog = [&](std::vector<std::string>& L) {
    seen = L;
    L.push_back("3");
    return true;
  };
  const StrTxtNew text = *SignAt(0).Structur->Items(1)->TextLine();
  PressGrip({125, 125}, text.tp, false);
  EXPECT_EQ(seen, (std::vector<std::string>{"1", "2"}));
  int texts = 0;
  for (int i = 0; i < SignAt(0).Structur->Count(); ++i)
    texts += SignAt(0).Structur->Items(i)->TextLine() != nullptr;
  EXPECT_EQ(texts, 3);
}

TEST_F(SignEditTest, ACircleSignRefusesAnInscriptionInTheForbiddenZone)
{
  {
    TNotDrawGuard quiet;
    TNewStructure<TSpecznak> s = NewSpecznak(Layer(), 36, {100, 100});
    BuildShelfSign(36, true, {100, 100}, {160, 100}, "1", "", "");
  }
  LIN leader{};
  for (int i = 0; i < SignAt(0).Structur->Count(); ++i)
    if (const TElement* e = SignAt(0).Structur->Items(i); e->nom == ElemLine && e->tipns != 0) {
      leader = e->View().L;
      break;
    }
  const Pnt grip2 = leader.pl2;
  const Pnt grip1 = leader.pl1;
  PressGrip(MiddlePnt(grip1, grip2), grip2);
  const double a = 100 * std::numbers::pi / 180;
  const Pnt steep{grip1.xp + 50 * std::cos(a), grip1.yp + 50 * std::sin(a)};
  Move(steep);
  Click(steep);
  EXPECT_EQ(EHost->HintKind(), imkError);
  EXPECT_EQ(EHost->Hint(), "Надпись в запретной зоне");
  EXPECT_EQ(Cmd->CurrentCommandClass(), "TcmEditSpecznak");
  const Pnt flat{grip1.xp + 40, grip1.yp + 40};
  Move(flat);
  Click(flat);
  EXPECT_EQ(Cmd->CurrentCommandClass(), CmdClass::Default);
  ASSERT_EQ(Layer().Count(), 1);
  EXPECT_EQ(SignAt(0).nomspc, 36);
}

TEST(SignDialogFields, TheRefusalTableOfFieldCounts)
{
  struct Case {
    int Kind;
    bool Flag;
    int Fields;
  } cases[] = {{1, false, 4}, {11, true, 2},  {12, false, 2}, {18, true, 2}, {47, false, 2}, {23, false, 4},
               {30, true, 4}, {35, false, 3}, {38, true, 2},  {41, false, 3}, {42, true, 3}, {43, false, 1},
               {19, false, 1}, {52, false, 1}};
  for (const Case& c : cases)
    EXPECT_EQ(SignDialogFieldCount(c.Kind, c.Flag), c.Fields) << c.Kind;
}

} // namespace
