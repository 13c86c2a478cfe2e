// Radius and diameter dimensions edited on a view without a window.
#include "draftcmds/tests/DimensionEditSupport.h"

namespace {

using namespace DimensionEditSupport;

class DimensionEditRadialTest : public DimensionEditTest {
protected:
  // A diameter dimension of the circle (C, R) whose line runs at Angle, its text on it.
  TRazmer& AddDiameter(const Pnt& C, double R, double Angle)
  {
    TEditorContext& c = Editor->Context;
    TNotDrawGuard quiet;
    Fresh(5, 0);
    auto made = NewRazmer(Layer());
    c.Dim.PrimitivTek.pl = C;
    c.Dim.PrimitivTek.max = R;
    c.KomPnt[0] = C + R * Pnt{std::cos(Angle), std::sin(Angle)};
    WriteRadialDimensionLine(::Editor(), true);
    bool zone = false;
    OrderDimensionLine(::Editor(), c.Dim.PrimitivTek.L, zone);
    SetDimensionTexts(::Editor(), ValueText(5, 2 * R), "");
    PlaceDimensionTextOnLine(::Editor(), c.Dim.PrimitivTek.L);
    return Finish(made, 5, 2 * R, 1);
  }

  // A radius dimension of kind Kind of the circle (C, R): the hidden circle, the line
  // from the arrow point at Angle towards the centre, Outside of it a line beyond the
  // circle and the line to the centre, and the text.
  TRazmer& AddRadius(uint8_t Kind, const Pnt& C, double R, double Angle, bool Outside = false, bool Arc = false)
  {
    TNotDrawGuard quiet;
    Fresh(Kind, 0);
    auto made = NewRazmer(Layer());
    TOblBufer& in = made.Target();
    if (Arc) {
      DUGA half;
      half.ORN = true;
      half.pl1 = C + Pnt{R, 0};
      half.pl2 = C - Pnt{R, 0};
      half.pl3 = C;
      AddDug(in, TDugSpec{.LineType = LineTypeHidden, .Arc = half});
    } else {
      AddOkr(in, TOkrSpec{.LineType = LineTypeHidden, .Circle = {C, R}});
    }
    const Pnt u{std::cos(Angle), std::sin(Angle)};
    const Pnt a = C + R * u;
    const LIN line = Outside ? LIN{a, a + 40.0 * u} : LIN{a, C};
    AddLin(in, TLinSpec{.LineType = 2, .Seg = line, .StartStyle = 1});
    if (Outside)
      AddLin(in, TLinSpec{.LineType = 2, .Seg = {a, C}});
    LIN t = line;
    bool zone = false;
    OrderDimensionLine(::Editor(), t, zone);
    SetDimensionTexts(::Editor(), ValueText(Kind, R), "");
    PlaceDimensionTextOnLine(::Editor(), t);
    return Finish(made, Kind, R, 1);
  }

  static int Lines(const TRazmer& D)
  {
    int n = 0;
    for (int i = 0; i < D.Structur->Count(); ++i)
      n += D.Structur->Items(i)->nom == ElemLine;
    return n;
  }
};

TEST_F(DimensionEditRadialTest, ADiameterTurnedByItsEndStaysOnTheCircleWithItsTexts)
{
  const Pnt c{200, 200};
  AddDiameter(c, 50, 0);
  const Pnt text = TextAt(Dim(), 0);
  Edit({200, 200});
  ASSERT_EQ(3, Grips().Count());
  Drag({250, 200}, {200, 290});
  TRazmer& d = Dim();
  const LIN l = d.Structur->Items(0)->View().L;
  EXPECT_NEAR(50, PntDistance(c, l.pl1), 1e-6);
  EXPECT_NEAR(50, PntDistance(c, l.pl2), 1e-6);
  ExpectNear(c, MiddlePnt(l.pl1, l.pl2));
  EXPECT_NEAR(std::abs(l.pl1.xp - l.pl2.xp), 0, 1e-6); // turned by a quarter
  // The text turned with it about the centre.
  const Pnt moved = TextAt(d, 0);
  EXPECT_NEAR(PntDistance(c, text), PntDistance(c, moved), 1e-6);
  EXPECT_NEAR(-(text.yp - c.yp), moved.xp - c.xp, 1e-6);
  EXPECT_EQ(std::vector<std::string>{ValueText(5, 100)}, Texts(d));
}

TEST_F(DimensionEditRadialTest, ARadiusTurnLeavesTheMeasuredCircleOrArc)
{
  const Pnt c{200, 200};
  struct Case {
    bool Arc;
    Pnt To, Arrow;
  } cases[] = {
      {false, {200, 320}, {200, 250}},
      {true, {200, 320}, {200, 250}},
      {true, {200, 100}, {250, 200}}, // the direction misses the upper half: no turn
  };
  for (const Case& k : cases) {
    ClearLayer();
    AddRadius(3, c, 50, 0, false, k.Arc);
    const std::string measured = Describe(*Dim().Structur->Items(0));
    Edit({225, 200});
    ASSERT_EQ(2, Grips().Count());
    Drag({250, 200}, k.To);
    TRazmer& d = Dim();
    ASSERT_EQ(k.Arc ? ElemArc : ElemCircle, d.Structur->Items(0)->nom);
    EXPECT_EQ(measured, Describe(*d.Structur->Items(0)));
    ExpectLine(d, 1, k.Arrow, c);
    Cmd->CancelCommand();
    Idle();
  }
}

TEST_F(DimensionEditRadialTest, AJoggedRadiusOnlyBeyondThreeTextExtents)
{
  struct Case {
    double R;
    int Lines;
  } cases[] = {{120, 3}, {20, 1}};
  for (const Case& k : cases) {
    ClearLayer();
    const Pnt c{200, 200};
    AddRadius(4, c, k.R, 0);
    Edit({200 + k.R / 2, 200});
    const Pnt text = Grips().Point(2);
    // The text grip, then its point along the line near the centre.
    Click(text);
    Click({c.xp + 2, 200});
    TRazmer& d = Dim();
    EXPECT_EQ(3, d.gde_nadp) << k.R;
    EXPECT_EQ(k.Lines, Lines(d)) << k.R;
    EXPECT_EQ(ElemCircle, d.Structur->Items(0)->nom);
    EXPECT_EQ(1u, Texts(d).size());
    ExpectNear({200 + k.R, 200}, d.Structur->Items(1)->View().L.pl1);
    Cmd->CancelCommand();
    Idle();
  }
}

TEST_F(DimensionEditRadialTest, OutsideTheCircleTheLineToTheCentreIsTheRadiusLong)
{
  const Pnt c{200, 200};
  AddRadius(3, c, 30, 0, true);
  Edit({245, 200});
  Click(Grips().Point(2));
  Click({300, 200});
  TRazmer& d = Dim();
  EXPECT_EQ(3, d.gde_nadp);
  bool toCentre = false;
  for (int i = 1; i < d.Structur->Count(); ++i)
    if (d.Structur->Items(i)->nom == ElemLine) {
      const LIN l = d.Structur->Items(i)->View().L;
      toCentre = toCentre || (PntEqual(l.pl1, {230, 200}) && PntEqual(l.pl2, c));
    }
  EXPECT_TRUE(toCentre);
}

TEST_F(DimensionEditRadialTest, ANewTextOnTheLineDoesNotShowTwice)
{
  AddRadius(3, {200, 200}, 50, 0);
  DialogAnswer = [&](TRazmer&) {
    SetTexts("R55");
    return true;
  };
  Edit({225, 200});
  EditTextPressed();
  EXPECT_EQ(1, Dialogs);
  EXPECT_EQ(std::vector<std::string>{"R55"}, Texts(Dim()));
  EXPECT_EQ(ElemCircle, Dim().Structur->Items(0)->nom);
  EXPECT_EQ(1, Lines(Dim()));
}

TEST_F(DimensionEditRadialTest, TheDiameterTextGoesOntoAShelf)
{
  AddDiameter({200, 200}, 50, 0);
  Edit({200, 200});
  // The text grip: the text is on the line, so it goes along; cancel and take a shelf
  // by the dialog instead.
  DialogAnswer = [&](TRazmer&) {
    Editor->Context.Drafting.ParRaz.polka = true;
    return true;
  };
  EditTextPressed();
  EXPECT_EQ(2, Cmd->CommandStep());
  Click({300, 300});
  Click({340, 300});
  TRazmer& d = Dim();
  EXPECT_EQ(2, d.gde_nadp);
  EXPECT_EQ(1u, Texts(d).size());
  EXPECT_EQ(3, Lines(d)); // the diameter line, the leader and the shelf
}

TEST_F(DimensionEditRadialTest, CancelMidTurnLeavesTheCanvasAsTheDrawing)
{
  AddDiameter({200, 200}, 50, 0);
  Editor->Context.Dim = {};
  Window->RepaintAll();
  const QImage clean = Screen();
  const std::string before = Describe(Layer());
  Edit({200, 200});
  Click({250, 200});
  Move({230, 260});
  Cmd->CancelCommand();
  Idle();
  EXPECT_EQ(before, Describe(Layer()));
  Window->RepaintAll();
  EXPECT_TRUE(Screen() == clean);
}

TEST_F(DimensionEditRadialTest, ARadiusTextMovesToANewShelfOnItsLeader)
{
  const Pnt c{200, 200};
  TRazmer& r = AddRadius(3, c, 50, 0);
  {
    // The text on a shelf: the leader from the arrow point, the shelf, the text.
    TNotDrawGuard quiet;
    TOblBufer& in = *r.Structur;
    while (in.Count() > 1)
      in.Extract(in.Count() - 1);
    AddLin(in, TLinSpec{.LineType = 2, .Seg = {{250, 200}, {280, 200}}, .StartStyle = 1});
    AddLin(in, TLinSpec{.LineType = 2, .Seg = {{280, 200}, {300, 200}}});
    AddText(in, TTextSpec{.Text = ValueText(3, 50), .Start = {282, 202}, .Height = 5, .Italic = true});
    r.gde_nadp = 2;
  }
  Edit({265, 200});
  ASSERT_EQ(2, Grips().Count());
  Click(Grips().Point(2));
  EXPECT_EQ(2, Cmd->CommandStep());
  // The shelf starts on the leader's line, wherever the click is beside it.
  Click({320, 210});
  EXPECT_EQ(3, Cmd->CommandStep());
  Click({350, 210});
  TRazmer& d = Dim();
  EXPECT_EQ(2, d.gde_nadp);
  EXPECT_EQ(ElemCircle, d.Structur->Items(0)->nom);
  ExpectLine(d, 1, {250, 200}, {320, 200});
  EXPECT_EQ(1, d.Structur->Items(1)->tipns);
  EXPECT_EQ(std::vector<std::string>{ValueText(3, 50)}, Texts(d));
  EXPECT_EQ(1, Cmd->CommandStep());
}

} // namespace
