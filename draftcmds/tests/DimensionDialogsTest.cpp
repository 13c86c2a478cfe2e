/*
 * Runs the logic behind the dimension dialogs without showing a window. A test puts a measured
 * value and tolerance settings into the fixture's context, activates a presenter on it, changes
 * fields as a user would, and checks both the presenter and the context. The presenter works
 * directly on the shared context, so settings must be in place before Activate, and changes can be
 * read back without Accept. Accept is the step that also composes the dimension text. The
 * remaining tests call the rounding, parameter and tolerance list functions directly.
 */
#include "draftcmds/dimensions/DimensionDialogs.h"
#include "draft2d/tests/ServicesTestSupport.h"
#include "draftcmds/tests/ToleranceTableSupport.h"

#include "draft2d/elements/Annotation.h"
#include "draft2d/tests/ElementsTestSupport.h"
#include "platform/Exception.h"
#include "services/DialogAnswerer.h"

#include <gtest/gtest.h>

namespace {

// Starts each test from text height 5, one linear digit and a freshly written standard tolerance
// table, so expected texts and deviations do not depend on another test.
class DimensionDialogsTest : public TElementsTest {
protected:
  DimensionDialogsTest()
  {
    FContext.ParRaz80.htxtrn = 5;
    FContext.Drafting.ParRaz.toslraz = 1;
    Table.WriteStandard();
  }
  // A reference into the context, not a copy: assigning through it changes what the next presenter
  // reads.
  Tparraz& P() { return FContext.Drafting.ParRaz; }
  // Stands in for the measuring step: the presenters find the kind, subtype and measured value in
  // the builder state. Kind 1 is linear here and kind 2 angular, whose value is in degrees.
  void Dimension(int Kind, int Subtype, double Value)
  {
    FContext.Dim.DimKind = uint8_t(Kind);
    FContext.Dim.DimSubtype = uint8_t(Subtype);
    FContext.Dim.PrimitivTek.MIN = Value;
  }
  TToleranceTableFolder Table;
  TDialogAnswerer Dialogs;
};

// The cases fix more than plain rounding. With no digits 2.46 gives 3 but 2.44 gives 2, as if one
// more digit were rounded first: 2.46 to 2.5 to 3, and 2.44 to 2.4 to 2. The negative case moves
// toward zero, -2.7 to -2.
TEST_F(DimensionDialogsTest, RoundHalfUpDigits)
{
  struct Case {
    int N;
    double X, R;
  } cases[] = {{1, 12.35, 12.4}, {1, 12.34, 12.3}, {0, 2.5, 3}, {0, 2.44, 2}, {0, 2.46, 3}, {2, 0.125, 0.13}, {0, -2.7, -2}};
  for (const Case& c : cases)
    EXPECT_NEAR(RoundHalfUpDigits(c.N, c.X), c.R, 1e-12) << c.N << " " << c.X;
}

TEST_F(DimensionDialogsTest, NewDimensionClearsTheDeviationsEditingKeepsThem)
{
  for (bool editing : {false, true}) {
    // Reset on both passes, because the first presenter has already changed these shared settings.
    P() = Tparraz{};
    P().vdop = 0.1;
    P().ndop = -0.2;
    P().vUdop = 1;
    P().nUdop = -1;
    Dimension(1, 0, 25);
    TDimensionTextPresenter d(editing);
    d.Activate();
    EXPECT_EQ(P().vdop, editing ? 0.1 : 0);
    EXPECT_EQ(P().ndop, editing ? -0.2 : 0);
    EXPECT_EQ(P().vUdop, editing ? 1 : 0);
    EXPECT_EQ(d.Upper.Value, editing ? 0.1 : 0);
    EXPECT_FALSE(d.Upper.ReadOnly);
    EXPECT_TRUE(d.QualityVisible);
    EXPECT_TRUE(d.ChooseVisible);
    EXPECT_TRUE(d.ChooseEnabled);
  }
}

TEST_F(DimensionDialogsTest, ChamferShowsFortyFiveAndHidesTheCode)
{
  P().Kwalitet = "h6";
  Dimension(1, 0, 25);
  TDimensionTextPresenter d(false);
  d.Activate();
  EXPECT_TRUE(d.Upper.ReadOnly) << "the code's deviations come from the table";
  // The upper deviation field is reused for the chamfer angle, so it must become editable again
  // although the code h6 had locked it.
  d.SetChamfer(true);
  EXPECT_FALSE(d.QualityVisible);
  EXPECT_TRUE(d.Upper.Visible);
  EXPECT_EQ(d.Upper.Caption, "Угол фаски");
  EXPECT_EQ(d.Upper.Value, 45);
  EXPECT_FALSE(d.Upper.ReadOnly);
  EXPECT_FALSE(d.Lower.Visible);
  EXPECT_TRUE(P().faska);
  TNewStructure<TRazmer> made = NewRazmer(FObl);
  d.Code.clear();
  d.Accept(made.Made());
  EXPECT_EQ(made.Made().atrrazm, 3);
  // The value and the angle are joined by a cross sign: 25 and 45 give 25⨯45°.
  EXPECT_EQ(FContext.Dim.PrimitivText1.tt.txt, "25\u2A2F45\u00B0");
}

TEST_F(DimensionDialogsTest, PositionalToleranceOnAThreadEmptiesTheCode)
{
  P().Kwalitet = "6g";
  P().rezba = true;
  Dimension(1, 0, 12);
  TDimensionTextPresenter d(false);
  d.Activate();
  EXPECT_EQ(d.Code, "6g");
  EXPECT_EQ(d.Upper.Caption, "Шаг резьбы");
  EXPECT_FALSE(d.ChooseVisible);
  // On a thread the code field stays visible but is emptied, both in the presenter and in the
  // stored settings; the upper field goes on holding the pitch.
  d.SetPositional(true);
  EXPECT_TRUE(d.QualityVisible);
  EXPECT_EQ(d.Code, "");
  EXPECT_EQ(P().Kwalitet, "");
  EXPECT_EQ(d.Upper.Caption, "Шаг резьбы");
  EXPECT_EQ(d.Upper.Value, 0);
  EXPECT_FALSE(d.Lower.Visible);
  // Without a thread the positional tolerance hides code and deviations.
  d.SetThread(false);
  EXPECT_FALSE(d.QualityVisible);
  EXPECT_FALSE(d.Upper.Visible);
}

TEST_F(DimensionDialogsTest, StarAboveNineIsRefusedEmptyIsNone)
{
  Dimension(1, 0, 12);
  TDimensionTextPresenter d(false);
  d.Activate();
  // A refused entry is wiped and reported with one message. An empty field is valid and is stored
  // as -1, which keeps "no star" apart from the digit 0.
  d.Star = "12";
  EXPECT_FALSE(d.LeaveStar());
  EXPECT_EQ(d.Star, "");
  ASSERT_EQ(Dialogs.Messages.size(), 1u);
  EXPECT_EQ(d.StarError, "Значение должено быть в интервале от 0 до 9");
  d.Star = "";
  EXPECT_TRUE(d.LeaveStar());
  EXPECT_EQ(P().zwezda, -1);
  d.Star = "7";
  EXPECT_TRUE(d.LeaveStar());
  EXPECT_EQ(P().zwezda, 7);
}

TEST_F(DimensionDialogsTest, CancelHasWrittenTheFieldsAlready)
{
  Dimension(1, 0, 25);
  TDimensionTextPresenter d(false);
  d.Activate();
  d.Code = "h7";
  // Looks the code up for the measured size: 25 with h7 gives a lower deviation of -0.021. The
  // field is locked because the table supplies it.
  d.UpdateToleranceFields();
  EXPECT_DOUBLE_EQ(d.Lower.Value, -0.021);
  EXPECT_TRUE(d.Lower.ReadOnly);
  // Closed without Accept, yet the code and its deviation remain in the settings.
  d.Close();
  EXPECT_EQ(P().Kwalitet, "h7");
  EXPECT_DOUBLE_EQ(P().ndop, -0.021);
  // A code the table does not hold leaves 0 deviations once, editable the next time.
  d.Code = "zz9";
  d.UpdateToleranceFields();
  EXPECT_EQ(d.Lower.Value, 0);
  EXPECT_TRUE(d.Lower.ReadOnly);
  d.UpdateToleranceFields();
  EXPECT_FALSE(d.Lower.ReadOnly);
}

TEST_F(DimensionDialogsTest, AngularDialogSplitsAndJoinsTheAngles)
{
  P().tosuraz = 2;
  P().vdop = 0.5;
  P().ndop = -0.25;
  Dimension(2, 0, 30.5125);
  TDimensionTextPresenter d(true);
  d.Activate();
  EXPECT_FALSE(d.ValueVisible);
  EXPECT_FALSE(d.QualityVisible);
  EXPECT_TRUE(d.AngleValue.SecondsVisible);
  // 30.5125 degrees split up: 0.5125 * 60 = 30.75 minutes, and 0.75 * 60 = 45 seconds. The lower
  // deviation of -0.25 degrees likewise becomes -15 minutes.
  EXPECT_EQ(d.AngleValue.Degrees, 30);
  EXPECT_EQ(d.AngleValue.Minutes, 30);
  EXPECT_EQ(d.AngleValue.Seconds, 45);
  EXPECT_EQ(d.AngularLower.Minutes, -15);
  EXPECT_FALSE(d.Diameter.Enabled);
  TNewStructure<TRazmer> made = NewRazmer(FObl);
  d.Accept(made.Made());
  EXPECT_DOUBLE_EQ(P().vUdop, 0.5);
  EXPECT_DOUBLE_EQ(P().nUdop, -0.25);
  EXPECT_DOUBLE_EQ(made.Made().Zna, 30.5125);
  // The value comes first, then the upper and lower deviations, each between # and $, with their
  // signs written out.
  EXPECT_EQ(FContext.Dim.PrimitivText1.tt.txt, "30\u00B030'45\"#+0\u00B030'$-0\u00B015'$");
}

TEST_F(DimensionDialogsTest, ApplyToAllKeepsTheDotsOfSubtypeThree)
{
  FContext.ParRaz80.strraz = 3;
  FContext.ParRaz80.htxtrn = 7;
  FContext.ParRaz80.FontName = "F2";
  // Builds a dimension with two lines and a text. The first line has style 4 at both ends; the
  // second has style 1 at its start and none at its end, to show that an end without an arrow gets
  // none.
  auto dimension = [&](int Kind, int Subtype) {
    TNewStructure<TRazmer> made = NewRazmer(FObl);
    made.Made().tiprazm = uint8_t(Kind);
    made.Made().podtip = uint8_t(Subtype);
    AddLin(made.Target(), TLinSpec{.LineType = 2, .Seg = {{0, 0}, {10, 0}}, .EndStyle = 4, .StartStyle = 4});
    AddLin(made.Target(), TLinSpec{.LineType = 2, .Seg = {{0, 1}, {10, 1}}, .EndStyle = 0, .StartStyle = 1});
    AddText(made.Target(), TTextSpec{.Text = "10", .Height = 5});
  };
  dimension(2, 3);
  dimension(1, 3);
  dimension(1, 0);
  FModel.OblSloi[1] = &FObl;
  ApplyDimensionParamsToAll();
  // Style 3 replaces style 4 except at one end of subtype 3: the start for kind 2, the end for
  // kind 1. Subtype 0 changes at both ends.
  struct Case {
    uint16_t Start, End;
  } expected[] = {{4, 3}, {3, 4}, {3, 3}};
  for (int i = 0; i < 3; ++i) {
    TRazmer& r = At<TRazmer>(FObl, i);
    EXPECT_EQ(r.Structur->Items(0)->tipns, expected[i].Start) << i;
    EXPECT_EQ(r.Structur->Items(0)->tipks, expected[i].End) << i;
    EXPECT_EQ(r.Structur->Items(1)->tipns, 3);
    EXPECT_EQ(r.Structur->Items(1)->tipks, 0);
    EXPECT_EQ(At<TText>(*r.Structur, 2).Tte.hsim, 7);
    EXPECT_EQ(At<TText>(*r.Structur, 2).Tte.FontName, "F2");
  }
  // Takes the fixture's list out of the model again, so that the model does not keep pointing at
  // it after the test.
  FModel.OblSloi[1] = nullptr;
}

TEST_F(DimensionDialogsTest, ParametersAreCheckedThenStored)
{
  TDimensionParamsFields f = LoadDimensionParams();
  EXPECT_EQ(f.ArrowSize, "5");
  f.ArrowSize = "12";
  int failed = 0;
  EXPECT_FALSE(StoreDimensionParams(f, false, failed));
  // The number tells which field was refused: 1 for the arrow size, 2 for the text height.
  EXPECT_EQ(failed, 1);
  f.ArrowSize = "2,5";
  f.TextHeight = "x";
  EXPECT_FALSE(StoreDimensionParams(f, false, failed));
  EXPECT_EQ(failed, 2);
  // The arrow size "2,5" was valid by now, but the bad text height kept it from being stored:
  // either all fields are written or none.
  EXPECT_EQ(FContext.ParRaz80.strrazmm, 5);
  f.TextHeight = "3.5";
  // The item counts from 0 while the stored arrow style counts from 1, so item 1 is stored as 2.
  f.ArrowItem = 1;
  f.ToleranceMode = 2;
  f.LinearDigits = 3;
  EXPECT_TRUE(StoreDimensionParams(f, false, failed));
  EXPECT_EQ(FContext.ParRaz80.strrazmm, 2.5);
  EXPECT_EQ(FContext.ParRaz80.htxtrn, 3.5);
  EXPECT_EQ(FContext.ParRaz80.strraz, 2);
  EXPECT_EQ(FContext.ParRaz80.KakKw, 2);
  EXPECT_EQ(FContext.Drafting.DimArrowSize, 2.5);
  EXPECT_EQ(FContext.Drafting.DimAdditionalTextMethod, 2);
  EXPECT_EQ(FContext.Drafting.ParRaz.toslraz, 3);
  // A new editor starts with the stored way of writing tolerances.
  TEditorContext next(TestDraftServices(), FContext.Drafting);
  EXPECT_EQ(next.ParRaz80.KakKw, 2);
  EXPECT_EQ(next.ParRaz80.strrazmm, 2.5);
}

TEST_F(DimensionDialogsTest, ToleranceChoiceListsBothSystems)
{
  // The first range holds 2 mm: listed, as the lookup uses it.
  TToleranceChoice c = BuildToleranceChoice("2", 2);
  EXPECT_EQ(c.Message, "");
  EXPECT_EQ(c.RangeText, "До 3");
  ASSERT_EQ(c.ShaftCodes.size(), 4u);
  EXPECT_EQ(c.ShaftCodes[2], "k6");
  // Pairs read upper then lower deviation. The hole with the same index mirrors the shaft: "6 0"
  // for k6 becomes "0 -6" for K6, and a symmetric pair stays as it is.
  EXPECT_EQ(c.ShaftPairs[2], "6 0");
  EXPECT_EQ(c.HoleCodes[2], "K6");
  EXPECT_EQ(c.HolePairs[2], "0 -6");
  EXPECT_EQ(c.ShaftPairs[0], "0 -6");
  EXPECT_EQ(c.HolePairs[0], "6 0");
  c = BuildToleranceChoice("20", 20);
  EXPECT_EQ(c.ShaftPairs[3], "16.5 -16.5");
  EXPECT_EQ(c.HolePairs[3], "16.5 -16.5");
  EXPECT_EQ(c.Title, "Значение размера = 20 мм.");
  // A size beyond the table's ranges is an ordinary answer, a message with empty lists, and not an
  // exception.
  c = BuildToleranceChoice("60", 60);
  EXPECT_EQ(c.Message, "Допусков для данного размера нет в файле допусков.");
  EXPECT_TRUE(c.ShaftCodes.empty());
  // A table whose counts lie is refused before any grid is built.
  Table.WriteRaw(2, 100000, 64);
  EXPECT_THROW(BuildToleranceChoice("1", 1), EReadError);
  Table.WriteRaw(-1, 1, 64);
  EXPECT_THROW(BuildToleranceChoice("1", 1), EReadError);
}

} // namespace
