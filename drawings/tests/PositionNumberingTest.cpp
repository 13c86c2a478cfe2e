// Position numbering by identity hash: numbers of equal and different panels, groups
// and their gap, hierarchical numbers, the check messages, cancelling, undo, and the
// buttons of the notification window.
#include "drawings/numbering/PositionNumbering.h"
#include "drawings/numbering/PositionCommon.h"
#include "drawings/tests/PositionTestScene.h"
#include "geometry/Geometry2D.h"

#include <algorithm>
#include <random>

using namespace HashNumbering;

namespace {

std::vector<std::string> Positions(const std::vector<TObject3D*>& Objects) {
  std::vector<std::string> Result;
  for (TObject3D* O : Objects)
    Result.push_back(O->ArtPos());
  return Result;
}

using Strings = std::vector<std::string>;

class HashPositions : public PositionScene {
protected:
  bool Arrange(TArrangePositionMode Mode, TArrangeMessageList* Output = nullptr, TUndo3D* U = nullptr) {
    return TAutoPositionMaker::ArrangePositions(DS.Model(), Options, Mode, U, Output);
  }
  TFurnPositionOptions Options;
};

TEST(PositionMergeSort, StaysInRangeWhateverTheOrderingAndKeepsTies) {
  std::mt19937 Rng(7);
  for (int Round = 0; Round < 50; ++Round) {
    std::vector<int> Items(1 + Rng() % 60);
    for (size_t I = 0; I < Items.size(); ++I)
      Items[I] = static_cast<int>(I);
    std::vector<int> Sorted = Items;
    // An ordering that answers at random is the worst a tolerance can do.
    PositionMergeSort(Sorted, [&](int, int) { return Rng() % 2 == 0; });
    std::vector<int> Check = Sorted;
    std::sort(Check.begin(), Check.end());
    EXPECT_EQ(Check, Items);
  }
  // Ties keep their order; keys within 0.5 count as equal.
  std::vector<std::pair<double, int>> V = {{1.0, 0}, {3.0, 1}, {1.2, 2}, {3.4, 3}, {2.0, 4}, {0.9, 5}};
  PositionMergeSort(V, [](const auto& A, const auto& B) { return A.first - B.first > 0.5; });
  std::vector<int> Order;
  for (const auto& P : V)
    Order.push_back(P.second);
  EXPECT_EQ(Order, (std::vector<int>{1, 3, 4, 0, 2, 5}));
}

// A panel of a damaged model, sized beyond what a hash holds: the numbering
// stops with the panel and the value named, not with a bare range error.
TEST_F(HashPositions, AnObjectBeyondTheHashIsNamed) {
  Panel(600, 400);
  TFurnPanel* Far = Panel(500, 300);
  Far->SetName("Дальняя");
  const struct {
    double W, H;
    const char* Value; // a corner of the contour, about the centre
  } cases[] = {{3e10, 300, "1.5e+10"}, {500, 8e12, "4e+12"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Value);
    Far->MakeRectangleContour(c.W, c.H);
    Far->Build();
    try {
      Arrange(apmAll);
      ADD_FAILURE() << "numbered";
    } catch (const EDrawingError& E) {
      EXPECT_NE(E.Message().find("Дальняя"), std::string::npos) << E.Message();
      EXPECT_NE(E.Message().find(c.Value), std::string::npos) << E.Message();
    }
  }
}

TEST_F(HashPositions, EqualPanelsShareLargerFirst) {
  TFurnPanel* Small = Panel(500, 400);
  TFurnPanel* A = Panel(600, 400);
  TFurnPanel* B = Panel(400, 600);
  ASSERT_TRUE(Arrange(apmAll));
  EXPECT_EQ(Positions({A, B, Small}), (Strings{"1", "1", "2"}));
  // Within a material the larger bodies go first; across materials the one with the
  // largest body leads, whatever the smaller bodies of the other.
  TFurnPanel* Glass = Panel(300, 300, {}, nullptr, "Glass");
  TFurnPanel* BigGlass = Panel(900, 900, {}, nullptr, "Glass");
  ASSERT_TRUE(Arrange(apmAll));
  EXPECT_EQ(Positions({BigGlass, Glass, A, B, Small}), (Strings{"1", "2", "3", "3", "4"}));
}

TEST_F(HashPositions, NewPanelsTakeAnEqualOnesNumberOrTheNextFreeAboveTheBodies) {
  TFurnPanel* A = Panel(600, 400, "1");
  TFurnPanel* B = Panel(500, 400, "5");
  TFurnPanel* Copy = Panel(400, 600);
  TFurnPanel* Other = Panel(300, 300);
  TFurnPanel* Other2 = Panel(200, 300);
  // A fitting's number does not raise where bodies start.
  TFastener* F = Add<TFastener>("20");
  Options.FArrangeFasteners = false;
  ASSERT_TRUE(Arrange(apmNew));
  EXPECT_EQ(Positions({A, B, Copy, Other, Other2, F}), (Strings{"1", "5", "1", "6", "7", "20"}));
}

TEST_F(HashPositions, GroupsInTheirOrderWithTheGap) {
  struct Case {
    bool BodiesFirst;
    Strings Bodies;
    Strings Assemblies;
  };
  const Case Cases[] = {{true, {"1", "2", "3", "4"}, {"8", "9"}}, {false, {"6", "7", "8", "9"}, {"1", "2"}}};
  for (const Case& C : Cases) {
    DS.Model()->Clear();
    std::vector<TObject3D*> Bodies{Panel(900, 400), Panel(800, 400), Panel(700, 400), Panel(600, 400)};
    auto* Asm1 = Add<TFurnAsm>();
    Panel(300, 200, {}, Asm1);
    auto* Asm2 = Add<TFurnAsm>();
    Panel(100, 200, {}, Asm2);
    Options.FArrangeObjsFirst = C.BodiesFirst;
    ASSERT_TRUE(Arrange(apmAll));
    EXPECT_EQ(Positions(Bodies), C.Bodies) << C.BodiesFirst;
    Strings Asms = Positions({Asm1, Asm2});
    std::sort(Asms.begin(), Asms.end());
    EXPECT_EQ(Asms, C.Assemblies) << C.BodiesFirst;
  }
}

TEST_F(HashPositions, NewAssemblyEqualToANumberedOneTakesItsNumber) {
  auto* Old = Add<TFurnAsm>("8");
  Panel(300, 200, {}, Old);
  Panel(900, 400, "1");
  // Assemblies are the same part when their names are.
  auto* New = Add<TFurnAsm>();
  New->SetName(Old->Name());
  Panel(300, 200, {}, New);
  auto* Different = Add<TFurnAsm>();
  Panel(100, 200, {}, Different);
  Options.FArrangeObjsFirst = true;
  ASSERT_TRUE(Arrange(apmNew));
  EXPECT_EQ(New->ArtPos(), "8");
  EXPECT_NE(Different->ArtPos(), "8");
  EXPECT_FALSE(Different->ArtPos().empty());
}

TEST_F(HashPositions, RecursivePositionsJoinTheOwners) {
  auto* Outer = Add<TFurnBlock>();
  Add<TFurnBlock>({}, Outer);
  auto* Inner = Add<TFurnBlock>({}, Outer);
  TFurnPanel* A = Panel(600, 400, {}, Inner);
  TFurnPanel* B = Panel(500, 400, {}, Inner);
  TFurnPanel* Same = Panel(400, 600, {}, Inner);
  Options.FRecursivePositions = true;
  ASSERT_TRUE(Arrange(apmAll));
  EXPECT_EQ(Outer->ArtPos(), "001");
  EXPECT_EQ(Inner->ArtPos(), "002");
  EXPECT_EQ(Positions({A, Same, B}), (Strings{"001.002.01", "001.002.01", "001.002.02"}));
}

TEST_F(HashPositions, CheckReportsAndRenumbersNothing) {
  auto [A, A2, P, Q] = Conflicts();
  TArrangeMessageList Out;
  ASSERT_TRUE(Arrange(apmCheck, &Out));
  EXPECT_EQ(Positions({A, A2, P, Q}), (Strings{"3", "5", "4", "4"}));
  ASSERT_EQ(Out.Count(), 2);
  EXPECT_EQ(Out[0].Text, "P2 (поз.5) и P1 (поз.3) [одинаковые]");
  EXPECT_EQ(Out[0].Obj1, A2);
  EXPECT_EQ(Out[0].Obj2, A);
  EXPECT_EQ(Out[1].Text, "P4 (поз.4) и P3 (поз.4) [разные]");
  // Without an output list, or in apmAll, nothing is checked.
  TArrangeMessageList None;
  ASSERT_TRUE(Arrange(apmAll, &None));
  EXPECT_EQ(None.Count(), 0);
}

// A trapezoid with a rebate along one band, a copy of it moved and turned in its plane,
// a copy turned over (outline mirrored, rebate on the other face) and its mirror image
// made by the panel's own mirror: the mirror image alone is another part. With a plain
// band all four are one part.
TEST_F(HashPositions, AShapedBandGivesTheMirrorImageItsOwnNumber) {
  enum TKind { kOriginal, kCopy, kTurnedOver, kMirrorImage };
  for (bool Shaped : {true, false}) {
    DS.Model()->Clear();
    std::vector<TObject3D*> Panels;
    for (TKind Kind : {kOriginal, kMirrorImage, kCopy, kTurnedOver}) {
      TFurnPanel* P = Panel(600, 400);
      T2DElemList C;
      C.AddLine(0, 0, 600, 0);
      C.AddLine(600, 0, 480, 400);
      C.AddLine(480, 400, 90, 310);
      C.AddLine(90, 310, 0, 0);
      if (Kind == kCopy)
        C.Transform(MultiplyMatrix2D(MakeTranslateMatrix2D(40, -700), MakeRotateMatrix2D(2.2)));
      if (Kind == kTurnedOver)
        C.Transform(MultiplyMatrix2D(MakeRotateMatrix2D(0.6), MakeScaleMatrix2D(-1, 1)));
      P->SetContour(C);
      TFurnButt* B = P->Butts().Add();
      B->ElemIndex = 1;
      B->Material = "ABS white";
      B->Thickness = 2;
      if (Shaped) {
        // 6 deep and 5 high at the face at 16, or at 0 once turned over.
        const double Low = Kind == kTurnedOver ? 0 : 11;
        B->GetCut()->Contour().AddRectangle(-1, Low, 6, Low + 5);
      }
      if (Kind == kMirrorImage)
        P->SymmetryOY();
      if (Kind != kOriginal)
        P->SetPosition(TVector3d(1000.0 * static_cast<int>(Kind), 0, 0));
      P->Build();
      Panels.push_back(P);
    }
    ASSERT_TRUE(Arrange(apmAll));
    const Strings Got = Positions(Panels);
    const std::string& Original = Got[0];
    EXPECT_FALSE(Original.empty());
    EXPECT_EQ(Got[2], Original) << Shaped;
    EXPECT_EQ(Got[3], Original) << Shaped;
    EXPECT_EQ(Got[1] != Original, Shaped) << Shaped;
    EXPECT_FALSE(Got[1].empty());
  }
}

TEST_F(HashPositions, CancelLeavesTheRestOfTheGroupUnnumbered) {
  std::vector<TObject3D*> Bodies{Panel(900, 400), Panel(800, 400), Panel(700, 400)};
  TObjectVector List;
  TAutoPositionMaker::FillArrangeListFromObjectList(DS.Model(), List);
  TAutoPositionMaker Maker(nullptr);
  std::vector<int> Reports;
  Maker.SetOnProgress([&](int Percent, bool& Cancel) {
    Reports.push_back(Percent);
    Cancel = Reports.size() == 2;
  });
  ASSERT_TRUE(Maker.Arrange(List, nullptr));
  EXPECT_EQ(Positions(Bodies), (Strings{"1", "2", ""}));
  EXPECT_EQ(Reports, (std::vector<int>{0, 33}));
}

class HashPositionsUndo : public HashPositions, public testing::WithParamInterface<TArrangePositionMode> {};

TEST_P(HashPositionsUndo, OneUndoStepRestoresEveryPosition) {
  {
    const TArrangePositionMode Mode = GetParam();
    std::vector<TObject3D*> Bodies{Panel(900, 400, "7"), Panel(800, 400), Panel(900, 400, "2"), Panel(100, 100)};
    const Strings Before = Positions(Bodies);
    const int Ops = Undo.OpCount();
    ASSERT_TRUE(Arrange(Mode, nullptr, &Undo));
    EXPECT_NE(Positions(Bodies), Before);
    EXPECT_EQ(Undo.OpCount(), Ops + 1);
    Undo.Undo();
    // apmAll records the model as a whole, so its objects come back as new ones.
    std::vector<TObject3D*> Now;
    TAutoPositionMaker::FillArrangeListFromObjectList(DS.Model(), Now);
    EXPECT_EQ(Positions(Now), Before) << Mode;
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, HashPositionsUndo, testing::Values(apmAll, apmNew));

TEST_F(HashPositions, NotificationButtonsFixOrRenumberAndSkipDeletedObjects) {
  auto [A, A2, P, Q] = Conflicts();
  TFakeNotificationWindow Wnd;
  TObjectVector List;
  TAutoPositionMaker::FillArrangeListFromObjectList(DS.Model(), List);
  ASSERT_TRUE(TAutoPositionMaker::ArrangePositions(List, Options, apmNew, &Wnd, &Undo));
  ASSERT_EQ(Wnd.Notices.size(), 2u);
  EXPECT_EQ(Wnd.Notices[1]->Description(), "P4 (поз.4) и P3 (поз.4) [разные]");
  EXPECT_EQ(Wnd.Notices[1]->Objects(), (std::vector<int>{Q->UID(), P->UID()}));
  ASSERT_EQ(Wnd.Buttons.size(), 2u);
  EXPECT_EQ(Wnd.Buttons[0]->Caption(), "Исправить");
  EXPECT_EQ(Wnd.Buttons[1]->Caption(), "Расставить заново");

  const int Ops = Undo.OpCount();
  Wnd.Buttons[0]->Click();
  EXPECT_EQ(Undo.OpCount(), Ops + 1);
  // The reported ones lost their numbers and got them anew: the equal pair one, the
  // different pair two, none of them 3, 4 or 5 any more taken twice.
  EXPECT_EQ(A->ArtPos(), A2->ArtPos());
  EXPECT_NE(P->ArtPos(), Q->ArtPos());
  EXPECT_FALSE(P->ArtPos().empty());
  EXPECT_FALSE(Q->ArtPos().empty());
  Undo.Undo();
  std::vector<TObject3D*> Now;
  TAutoPositionMaker::FillArrangeListFromObjectList(DS.Model(), Now);
  EXPECT_EQ(Positions(Now), (Strings{"3", "5", "4", "4"}));

  // Renumbering after an object was deleted leaves it out.
  Now[3]->SetArtPos("x");
  TObject3D* Deleted = Now[0];
  delete Deleted;
  Wnd.Buttons[1]->Click();
  std::vector<TObject3D*> Left;
  TAutoPositionMaker::FillArrangeListFromObjectList(DS.Model(), Left);
  ASSERT_EQ(Left.size(), 3u);
  EXPECT_EQ(Positions(Left), (Strings{"1", "2", "3"}));
}

} // namespace
