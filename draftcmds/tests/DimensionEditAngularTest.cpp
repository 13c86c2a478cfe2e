// Angular dimensions edited on a view without a window, and the writer of their lines.
#include "draftcmds/tests/DimensionEditSupport.h"

#include "draft2d/elements/Primitives.h"

namespace {

using namespace DimensionEditSupport;

constexpr Pnt V{200, 200};

Pnt Polar(double Degrees, double R)
{
  return V + R * Pnt{std::cos(Rad(Degrees)), std::sin(Rad(Degrees))};
}

double DegreesAt(const Pnt& P)
{
  return PntAngle(V, P) * 180 / std::numbers::pi;
}

class DimensionEditAngularTest : public DimensionEditTest {
protected:
  // The sides from the vertex V at A1 and A2 degrees, their origins 40 from it.
  void Sides(double A1, double A2)
  {
    TDimBuilderState& b = Editor->Context.Dim;
    b.PrimitivExt1.L = {Polar(A1, 40), Polar(A1, 41)};
    b.PrimitivExt2.L = {Polar(A2, 40), Polar(A2, 41)};
    b.PrimitivExt1.tl = b.PrimitivExt2.tl = 2;
    b.PrimitivTek.pl = V;
  }
  // An angular dimension of the sides at A1 and A2 with its arc of radius R through
  // the direction Cursor, its text on the arc.
  TRazmer& AddAngular(double A1, double A2, double R, double Cursor, uint16_t Side2 = 2)
  {
    TEditorContext& c = Editor->Context;
    TNotDrawGuard quiet;
    Fresh(2, 0);
    auto made = NewRazmer(Layer());
    Sides(A1, A2);
    c.Dim.PrimitivExt2.tl = Side2;
    c.KomPnt[2] = Polar(Cursor, R);
    WriteAngularDimensionLines(true, true);
    bool zone = false;
    OrderDimensionLine(::Editor(), c.Dim.PrimitivTek.L, zone);
    const double v = c.Dim.PrimitivTek.MIN;
    SetDimensionTexts(::Editor(), ValueText(2, v), "");
    CheckAngularTextFits(::Editor(), c.Dim.PrimitivExt1.D);
    WriteDimensionTexts(::Editor(), c.Dim.DimAngle);
    return Finish(made, 2, v, 1);
  }
  // A one-sided dimension: the arc from the free end at From degrees to the side at 0
  // degrees of radius R, with or without the extension line, its text along.
  TRazmer& AddOneSided(double From, double R, bool Extension)
  {
    TEditorContext& c = Editor->Context;
    TNotDrawGuard quiet;
    Fresh(2, 1);
    auto made = NewRazmer(Layer());
    TOblBufer& in = made.Target();
    if (Extension)
      AddLin(in, TLinSpec{.LineType = 2, .Seg = {Polar(0, 40), Polar(0, R + 2)}});
    DUGA a;
    a.pl1 = Polar(From, R);
    a.pl2 = Polar(0, R);
    a.pl3 = V;
    a.ORN = false;
    AddDug(in, TDugSpec{.LineType = 2, .EndStyle = 1, .Arc = a});
    LayoutAngularArc(::Editor(), a);
    SetDimensionTexts(::Editor(), ValueText(2, From), "");
    // The text reads along the tangent at 40 degrees.
    c.Dim.PrimitivText1.pl = Polar(40, R + 4);
    WriteDimensionTexts(::Editor(), Rad(310));
    return Finish(made, 2, From, 3);
  }
  static const TElement& Arc(const TRazmer& D)
  {
    for (int i = 0; i < D.Structur->Count(); ++i)
      if (D.Structur->Items(i)->nom == ElemArc)
        return *D.Structur->Items(i);
    throw std::runtime_error("no arc");
  }
};

TEST_F(DimensionEditAngularTest, TheArcTakesTheSectorOfTheCursorBeginningAtASide)
{
  struct Case {
    double Cursor, First, Second;
  } cases[] = {
      {30, 0, 60}, {0, 0, 60}, {60, 60, 180}, {200, 180, 240}, {240, 240, 360}, {300, 240, 360},
  };
  TOblBufer out(ScratchLayerNumber);
  TOblWriteGuard write(&out);
  for (const Case& k : cases) {
    out.AllClear();
    Sides(0, 60);
    Editor->Context.KomPnt[2] = Polar(k.Cursor, 80);
    WriteAngularDimensionLines(true, true);
    ASSERT_EQ(3, out.Count());
    const DUGA a = out.Items(2)->View().D;
    EXPECT_NEAR(std::fmod(k.First, 360), DegreesAt(a.pl1), 1e-6) << k.Cursor;
    EXPECT_NEAR(std::fmod(k.Second, 360), std::fmod(DegreesAt(a.pl2) + 1e-9, 360), 1e-6) << k.Cursor;
    EXPECT_TRUE(a.ORN);
    // Extension line 1 meets the arc's first end and passes it by the gap.
    const LIN e1 = out.Items(0)->View().L;
    EXPECT_NEAR(PntDistance(e1.pl1, a.pl1) + 2, PntDistance(e1.pl1, e1.pl2), 1e-6) << k.Cursor;
  }
}

TEST_F(DimensionEditAngularTest, ShortChordsTurnArrowsOutsideOtherStylesStay)
{
  struct Case {
    double R;
    uint16_t Style, Want;
  } cases[] = {{10, 1, 2}, {80, 1, 1}, {10, 3, 3}};
  TOblBufer out(ScratchLayerNumber);
  TOblWriteGuard write(&out);
  for (const Case& k : cases) {
    out.AllClear();
    Editor->Context.ParRaz80.strraz = k.Style;
    Sides(0, 60);
    Editor->Context.KomPnt[2] = Polar(30, k.R);
    WriteAngularDimensionLines(true, true);
    ASSERT_EQ(3, out.Count());
    EXPECT_EQ(k.Want, out.Items(2)->tipns) << k.R;
    EXPECT_EQ(k.Want, out.Items(2)->tipks) << k.R;
  }
}

TEST_F(DimensionEditAngularTest, TheLargeArcRunsThroughTheRestOfTheCircle)
{
  AddAngular(0, 60, 80, 30);
  Edit(Polar(30, 80));
  Command().ArcClick(2);
  EXPECT_FALSE(Command().DimSmallArc);
  Drag(Polar(0, 80), Polar(20, 100));
  const DUGA a = Arc(Dim()).View().D;
  EXPECT_FALSE(a.ORN);
  EXPECT_NEAR(0, DegreesAt(a.pl1), 1e-6);
  EXPECT_NEAR(60, DegreesAt(a.pl2), 1e-6);
  EXPECT_NEAR(300, DugaSweepAngle(a) * 180 / std::numbers::pi, 1e-6);
}

TEST_F(DimensionEditAngularTest, AnArcStartingOnTheSecondSideSwapsTheSides)
{
  AddAngular(0, 60, 80, 30);
  Edit(Polar(30, 80));
  Drag(Polar(0, 80), Polar(120, 90));
  TRazmer& d = Dim();
  const DUGA a = Arc(d).View().D;
  EXPECT_NEAR(60, DegreesAt(a.pl1), 1e-6);
  const LIN e1 = d.Structur->Items(0)->View().L;
  EXPECT_NEAR(60, DegreesAt(e1.pl1), 1e-6);
  ExpectNear(Polar(60, 40), e1.pl1);
  // The drop lands on a pixel: the radius is near 90.
  ExpectNear(Polar(60, PntDistance(V, a.pl1) + 2), e1.pl2);
}

TEST_F(DimensionEditAngularTest, AnOriginMoveKeepsTheValueTheTextsAndTheOverhang)
{
  AddAngular(0, 60, 80, 30);
  const std::vector<std::string> texts = Texts(Dim());
  const Pnt at = TextAt(Dim(), 0);
  Edit(Polar(30, 80));
  Drag(Polar(0, 40), {260, 205});
  TRazmer& d = Dim();
  ExpectLine(d, 0, {260, 200}, Polar(0, 82));
  EXPECT_NEAR(60, d.Zna, 1e-9);
  EXPECT_EQ(texts, Texts(d));
  ExpectNear(at, TextAt(d, 0));
}

TEST_F(DimensionEditAngularTest, AnArcMoveKeepsAValueOfZeroAndOtherwiseMeasures)
{
  for (double stored : {0.0, 60.0}) {
    ClearLayer();
    AddAngular(0, 60, 80, 30).Zna = stored;
    Edit(Polar(30, 80));
    Drag(Polar(0, 80), Polar(120, 90));
    EXPECT_NEAR(stored == 0 ? 0 : 120, Dim().Zna, 1e-6);
    Cmd->CancelCommand();
    Idle();
  }
}

TEST_F(DimensionEditAngularTest, AlongTheArcATangentInTheForbiddenZoneGoesToAShelf)
{
  AddOneSided(90, 80, true);
  Edit(Polar(0, 60));
  ASSERT_EQ(3, Grips().Count());
  // The text grip: the text goes along the arc at the next click.
  Click(Grips().Point(3));
  EXPECT_EQ(3, Cmd->CommandStep());
  // A cursor at 5 degrees reads the tangent at 95, turned to 275: refused.
  Click(Polar(5, 150));
  EXPECT_EQ("Надпись в запретной зоне", EHost->Hint());
  EXPECT_EQ(3, Cmd->CommandStep());
  EXPECT_EQ(3, Cmd->TekCount);

  ClearLayer();
  Cmd->CancelCommand();
  Idle();
  AddOneSided(90, 80, true);
  Edit(Polar(0, 60));
  Click(Grips().Point(3));
  // At 30 degrees the tangent reads at 120, turned to 300: accepted.
  Click(Polar(30, 150));
  EXPECT_EQ(3, Dim().gde_nadp);
  EXPECT_EQ(1, Cmd->CommandStep());
  EXPECT_EQ(std::vector<std::string>{ValueText(2, 90)}, Texts(Dim()));
}

TEST_F(DimensionEditAngularTest, AOneSidedDimensionWithoutExtensionLineKeepsItsArcFirst)
{
  AddOneSided(90, 80, false);
  Edit(Polar(45, 80));
  // Only the arc's end and the text are offered.
  ASSERT_EQ(2, Grips().Count());
  // The dragged end becomes the free end of an arc of the new radius.
  Drag(Polar(0, 80), Polar(60, 100));
  // The text goes along the arc at the next click.
  EXPECT_EQ(3, Cmd->CommandStep());
  Click(Polar(45, 150));
  TRazmer& d = Dim();
  ASSERT_GE(d.Structur->Count(), 2);
  EXPECT_EQ(ElemArc, d.Structur->Items(0)->nom);
  for (int i = 1; i < d.Structur->Count(); ++i)
    EXPECT_EQ(ElemText, d.Structur->Items(i)->nom) << i;
  const DUGA a = d.Structur->Items(0)->View().D;
  EXPECT_NEAR(100, PntDistance(V, a.pl2), 0.5);
  EXPECT_NEAR(0, DegreesAt(a.pl2), 1e-6);
  EXPECT_EQ(std::vector<std::string>{ValueText(2, 90)}, Texts(d));
}

TEST_F(DimensionEditAngularTest, CancelDuringAnArcDragLeavesTheCanvasAsTheDrawing)
{
  AddAngular(0, 60, 80, 30);
  Editor->Context.Dim = {};
  Window->RepaintAll();
  const QImage clean = Screen();
  const std::string before = Describe(Layer());
  Edit(Polar(30, 80));
  Click(Polar(0, 80));
  Move(Polar(20, 100));
  Cmd->CancelCommand();
  Idle();
  EXPECT_EQ(before, Describe(Layer()));
  Window->RepaintAll();
  EXPECT_TRUE(Screen() == clean);
}

TEST_F(DimensionEditAngularTest, ASideDrawnAsAStubStaysAStubAfterAnArcMove)
{
  AddAngular(0, 60, 80, 30, 0);
  ExpectLine(Dim(), 1, Polar(60, 78), Polar(60, 82));
  // What an earlier operation left in the work records does not count.
  Editor->Context.Dim.PrimitivExt2.tl = 2;
  Edit(Polar(30, 80));
  Drag(Polar(0, 80), Polar(20, 100));
  TRazmer& d = Dim();
  const double r = PntDistance(V, Arc(d).View().D.pl1);
  ExpectLine(d, 0, Polar(0, 40), Polar(0, r + 2));
  ExpectLine(d, 1, Polar(60, r - 2), Polar(60, r + 2));
}

TEST_F(DimensionEditAngularTest, AOneSidedOriginSlidesAlongItsSideAndKeepsItsEnd)
{
  AddOneSided(90, 80, true);
  const std::vector<std::string> texts = Texts(Dim());
  Edit(Polar(0, 60));
  Drag(Polar(0, 40), {222, 204});
  TRazmer& d = Dim();
  ExpectLine(d, 0, {222, 200}, Polar(0, 82));
  EXPECT_EQ(ElemArc, d.Structur->Items(1)->nom);
  EXPECT_EQ(texts, Texts(d));
}

TEST_F(DimensionEditAngularTest, ANewTextOnTheArcReplacesTheOldOne)
{
  AddAngular(0, 60, 80, 30);
  DialogAnswer = [&](TRazmer&) {
    SetTexts("60x");
    return true;
  };
  Edit(Polar(30, 80));
  EditTextPressed();
  EXPECT_EQ(1, Dialogs);
  TRazmer& d = Dim();
  EXPECT_EQ(std::vector<std::string>{"60x"}, Texts(d));
  EXPECT_EQ(1, d.gde_nadp);
  EXPECT_EQ(ElemArc, d.Structur->Items(2)->nom);
  EXPECT_EQ(1, Cmd->CommandStep());
}


TEST_F(DimensionEditAngularTest, AWideTextOnTheLargeArcOfASubtypeThreeDimensionGoesToAShelf)
{
  // The arc runs 300 degrees round: the text at its middle must pass between its ends,
  // which are one radius apart, and does not.
  const std::string text = "60 degrees";
  DialogAnswer = [&](TRazmer&) {
    SetTexts(text);
    return true;
  };
  for (double side : {180.0, 270.0}) {
    SCOPED_TRACE(side);
    ClearLayer();
    AddAngular(side, side + 60, 25, side + 30).podtip = 3;
    Edit(Polar(side + 30, 25));
    Command().ArcClick(2);
    Drag(Polar(side, 25), Polar(side + 30, 25));
    ASSERT_NEAR(300, DugaSweepAngle(Arc(Dim()).View().D) * 180 / std::numbers::pi, 1e-6);
    const std::vector<std::string> before = Texts(Dim());
    EditTextPressed();
    // The shelf follows: nothing written yet, the next clicks give its start and direction.
    EXPECT_EQ(2, Cmd->CommandStep());
    EXPECT_EQ(4, Cmd->TekCount);
    EXPECT_EQ(before, Texts(Dim()));
    Click(Polar(side + 30, 60));
    Click(Polar(side + 60, 70));
    EXPECT_EQ(2, Dim().gde_nadp);
    EXPECT_EQ(std::vector<std::string>{text}, Texts(Dim()));
    Cmd->CancelCommand();
    Idle();
  }
}

} // namespace
