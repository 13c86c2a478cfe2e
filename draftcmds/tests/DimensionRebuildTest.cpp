#include "draftcmds/dimensions/DimensionRebuild.h"
#include "draft2d/tests/ServicesTestSupport.h"

#include "draft2d/elements/Annotation.h"
#include "draft2d/elements/Structures.h"
#include "draft2d/furniture2d/Fasteners.h"
#include "draft2d/furniture2d/PanelDrawing.h"
#include "draft2d/furniture2d/tests/PanelTestSupport.h"
#include "draft2d/model/OblOkn.h"
#include "draftcmds/dimensions/DimensionLayout.h"
#include "draftcmds/dimensions/DimensionLines.h"
#include "draftcmds/signs/LeaderSigns.h"
#include "draftcmds/signs/SignSupport.h"
#include "draftcmds/tests/SignTestSupport.h"
#include "settings/MvrParams.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

constexpr double Pi = std::numbers::pi;

class DimensionRebuild : public TSignTest {
protected:
  DimensionRebuild()
  {
    FContext.ParRaz80.strrazmm = 5;
    FContext.ParRaz80.strraz = 1;
    FModel.OknTek = &FDoc;
  }
  ~DimensionRebuild() override { FModel.OknTek = nullptr; }
  TOblBufer& Sheet() { return *FDoc.Items(0)->Items(1); }

  // A linear dimension of 40 from (0, 0) to (40, 0), its line at y = 15, with Text on
  // the line (place 1), on a shelf at (50, 40) (place 2) or along it (place 3).
  TRazmer& Linear(int Place, int Subtype = 0, const std::string& Text = "40")
  {
    TDimBuilderState& b = FContext.Dim;
    b = TDimBuilderState{};
    b.DimKind = 1;
    b.DimSubtype = uint8_t(Subtype);
    b.DimOnShelf = Place == 2;
    b.DimTextAlong = Place == 3;
    TNewStructure<TRazmer> made = NewRazmer(Sheet());
    FContext.KomPnt[1] = {0, 0};
    FContext.KomPnt[2] = {40, 0};
    FContext.KomPnt[3] = {40, 15};
    WriteLinearDimensionLines(::Editor(), true, Subtype, 2, 2);
    bool shelf = false;
    OrderDimensionLine(::Editor(), b.PrimitivTek.L, shelf);
    SetDimensionTexts(::Editor(), Text, "");
    if (Place == 2) {
      FContext.KomPnt[5] = {50, 40};
      FContext.KomPnt[6] = {60, 40};
      PlaceDimensionTextWithShelf(::Editor(), 1, false, true);
    } else if (Place == 3) {
      FContext.KomPnt[5] = {60, 15};
      PlaceDimensionTextAlongLine(::Editor(), true);
    } else {
      PlaceDimensionTextOnLine(::Editor(), b.PrimitivTek.L);
    }
    SetParamRazmer(made.Made(), TRazmerParams{.Value = 40, .Mark = -1});
    made.Made().gde_nadp = int16_t(Place);
    made.Made().podtip = uint8_t(Subtype);
    return made.Made();
  }
  TRazmer& Last() { return At<TRazmer>(Sheet(), Sheet().Count() - 1); }
  const TText& TextOf(const TRazmer& R)
  {
    for (int i = R.Structur->Count() - 1; i >= 0; --i)
      if (auto* t = dynamic_cast<const TText*>(R.Structur->Items(i)))
        return *t;
    throw std::runtime_error("no text");
  }

  TOblOkn FDoc{"", 1.0};
};

TEST_F(DimensionRebuild, SubtypeThreeOnTheLineIsRebuiltAsAlongTheLine)
{
  TRazmer& a = Linear(1, 3);
  TRazmer& b = Linear(1, 3);
  b.gde_nadp = 3;
  a.Affin(true, 0, 5, 7, 1, {0, 0}, true);
  const std::string first = Dump(*Last().Structur);
  b.Affin(true, 0, 5, 7, 1, {0, 0}, true);
  EXPECT_EQ(first, Dump(*Last().Structur));
  EXPECT_EQ("40", TextOf(Last()).Tte.txt);
}

TEST_F(DimensionRebuild, MirroredDimensionStillReadsLeftToRight)
{
  for (int place : {1, 2, 3}) {
    TRazmer& d = Linear(place);
    const StrTxtNew before = TextOf(d).Tte;
    d.Summet(true, LIN{{100, -1}, {100, 1}}, true);
    const TText& t = TextOf(Last());
    EXPECT_EQ("40", t.Tte.txt) << place;
    EXPECT_NEAR(0, t.Tte.nakstr, 1e-9) << place;
    EXPECT_GT(t.Tte.tk.xp, t.Tte.tp.xp) << place;
    EXPECT_NEAR(before.dlina, t.Tte.dlina, 1e-9) << place;
    EXPECT_EQ(before.hsim, t.Tte.hsim) << place;
    if (place == 1) {
      // On the line: centred over the mirrored dimension line, the gap above it.
      EXPECT_NEAR(200 - 20 - t.Tte.dlina / 2, t.Tte.tp.xp, 1e-9);
      EXPECT_NEAR(before.tp.yp, t.Tte.tp.yp, 1e-9);
    }
  }
  // Turned upside down, the texts still read left to right.
  TRazmer& d = Linear(1);
  d.Affin(true, Pi, 0, 0, 1, {0, 0}, true);
  const TText& t = TextOf(Last());
  EXPECT_NEAR(0, t.Tte.nakstr, 1e-9);
  EXPECT_GT(t.Tte.tk.xp, t.Tte.tp.xp);
}

TEST_F(DimensionRebuild, TextLengthsFollowTheScaleAndHeightsOnlyWhenAsked)
{
  TOblBufer list{ScratchLayerNumber};
  AddText(list, TTextSpec{.FontName = "GostMavor", .Text = "ABCD", .Start = {10, 10}, .Height = 5, .Angle = Pi / 2});
  TText& t = At<TText>(list, 0);
  EXPECT_NEAR(10, t.Tte.dlina, 1e-12);
  SetScale(2);
  RescaleTextsInList(FContext, list, false, 1);
  EXPECT_EQ(5, t.Tte.hsim);
  EXPECT_NEAR(5, t.Tte.dlina, 1e-12);
  ExpectNear({10, 15}, t.Tte.tk);
  // With the heights: twice as high in millimetres, the same length in the drawing.
  SetScale(4);
  {
    TEditorGuard<bool> heights(&TEditorContext::ScaleTextHeights, true);
    RescaleTextsInList(FContext, list, true, 2);
  }
  EXPECT_EQ(10, t.Tte.hsim);
  EXPECT_NEAR(5, t.Tte.dlina, 1e-12);
}

TEST_F(DimensionRebuild, TitleBlockRescalesItsTextsOtherBlocksShrink)
{
  TOblBufer list{ScratchLayerNumber};
  for (const char* caption : {"mebstamp", "Деталь"}) {
    auto g = NewBlock(list, caption, false);
    AddLin(g.Target(), TLinSpec{.LineType = 1, .Seg = {{10, 10}, {30, 10}}});
    AddText(g.Target(), TTextSpec{.FontName = "GostMavor", .Text = "AB", .Start = {14, 12}, .Height = 5});
  }
  SetScale(2);
  RescaleTextsInList(FContext, list, false, 1);
  const TOblBufer& stamp = *At<TBlock>(list, 0).Structur;
  EXPECT_EQ("L1 0/0 (10 10)-(30 10)\n"
            "T 'AB' (14 12) a=0 h=5\n",
            Dump(stamp));
  EXPECT_NEAR(2.5, stamp.Items(1)->TextLine()->dlina, 1e-12);
  const TOblBufer& other = *At<TBlock>(list, 1).Structur;
  EXPECT_EQ("L1 0/0 (10 10)-(20 10)\n"
            "T 'AB' (12 11) a=0 h=5\n",
            Dump(other));
  EXPECT_NEAR(2.5, other.Items(1)->TextLine()->dlina, 1e-12);
}

TEST_F(DimensionRebuild, LinearDimensionKeepsItsPaperSizes)
{
  for (int place : {1, 2, 3}) {
    Sheet().AllClear();
    SetScale(1);
    FContext.ParRaz80.htxtrn = 5;
    // A text that is not the measured value: the rescale must not compose it anew.
    TRazmer& d = Linear(place, 0, "41");
    const LIN ext1 = d.Structur->Items(0)->View().L;
    SetScale(2);
    FContext.ParRaz80.htxtrn = 3.5;
    RescaleTextsInList(FContext, Sheet(), false, 1);
    EXPECT_EQ(3.5, FContext.ParRaz80.htxtrn);
    const TRazmer& r = At<TRazmer>(Sheet(), 0);
    const TText& t = TextOf(r);
    EXPECT_EQ("41", t.Tte.txt) << place;
    EXPECT_EQ(5, t.Tte.hsim) << place;
    EXPECT_NEAR(2.5, t.Tte.dlina, 1e-12) << place;
    // The dimension line now lies 7.5 off the measured line (15 mm on the sheet) and
    // the extension line reaches 1 beyond it (2 mm).
    const LIN e = r.Structur->Items(0)->View().L;
    ExpectNear(ext1.pl1, e.pl1);
    ExpectNear({0, 8.5}, e.pl2);
    const LIN dim = r.Structur->Items(2)->View().L;
    EXPECT_NEAR(7.5, dim.pl1.yp, 1e-9) << place;
    if (place == 1) {
      // Centred on the line, 1 (2 mm) above it.
      EXPECT_NEAR(7.5 + 1, t.Tte.tp.yp, 1e-9);
      EXPECT_NEAR(20 - 1.25, t.Tte.tp.xp, 1e-9);
    } else if (place == 2) {
      // The leader keeps its paper length from the dimension line; the shelf fits the
      // text at the new scale.
      const LIN leader = r.Structur->Items(3)->View().L;
      ExpectNear({20, 7.5}, leader.pl1);
      ExpectNear({35, 20}, leader.pl2);
      EXPECT_NEAR(2.5 + 1, Length(r.Structur->Items(4)->View().L), 1e-9);
    }
  }
}

TEST_F(DimensionRebuild, SignsOnAScaleChange)
{
  TOblBufer list{ScratchLayerNumber};
  {
    auto s = NewSpecznak(list, 1, {-30, -40});
    BuildSpecznak1to18(FContext, 1, {-30, -40}, {0, 0}, {40, 0}, 1, 0, {"ABCD", "", "", ""});
  }
  for (int kind : {32, 33, 34, 48, 49, 50, 51, 52}) {
    auto s = NewSpecznak(list, kind, {0, 0});
    SignSupport::Line(FContext, true, {0, 0}, {3, 0});
  }
  SetScale(2);
  RescaleTextsInList(FContext, list, false, 1);
  const TOblBufer& leader = *At<TSpecznak>(list, 0).Structur;
  EXPECT_NEAR(25, Length(leader.Items(0)->View().L), 1e-9);
  EXPECT_NEAR(6, Length(leader.Items(1)->View().L), 1e-9);
  for (int i = 1; i < list.Count(); ++i)
    EXPECT_EQ("L2 0/0 (0 0)-(3 0)\n", Dump(*At<TSpecznak>(list, i).Structur)) << i;
  // Only texts: the signs stay as they are.
  RescaleTextsInList(FContext, list, true, 1);
  EXPECT_NEAR(25, Length(leader.Items(0)->View().L), 1e-9);
}

// The panel blocks' marks and callouts, made by the real builders.
class PanelSigns : public TSignTest {};

TEST_F(PanelSigns, EdgeBandMarkHasItsCellsAtTheDrawingTextHeight)
{
  TKrepeg k(0, 1);
  k.tp2 = {0, 0};
  k.tp22 = {30, 40};
  k.Param2 = -2.5;
  k.Param1 = 0.4;
  k.Uslimj = "К1";
  k.TipIz = 1;
  k.hsum = 3.5;
  FContext.ParRaz80.htxtrn = 5;
  k.BuildKromkaMark();
  ASSERT_EQ(1, k.OB->Count());
  const TSpecznak& sign = At<TSpecznak>(*k.OB, 0);
  EXPECT_EQ(25, sign.nomspc);
  // The leader of 20 mm, then a row of cells on its far side; the settings' height
  // the mark sets around the build does not reach the texts: they take the drawing
  // parameters' height (70 % of it for the small fields).
  EXPECT_EQ("L2 0/0 (0 0)-(12 16)\n"
            "L2 0/0 (12 16)-(12 26)\n"
            "T '&2&' (14 18.5) a=0 h=3.5\n"
            "L2 0/0 (23.5 16)-(23.5 26)\n"
            "T '2' (27.25 18.5) a=0 h=5\n"
            "L2 0/0 (33.5 16)-(33.5 26)\n"
            "T 'К1' (36 18.5) a=0 h=5\n"
            "L2 0/0 (43.5 16)-(43.5 26)\n"
            "T '&3&0.4' (45.5 18.5) a=0 h=3.5\n"
            "L2 0/0 (62.5 16)-(62.5 26)\n"
            "L2 0/0 (12 16)-(62.5 16)\n"
            "L2 0/0 (62.5 26)-(12 26)\n",
            Dump(*sign.Structur));
  if (TMvrParams* p = MvrParams()) {
    EXPECT_NE(3.5, p->Text().HSimStr);
  }
}

TEST_F(PanelSigns, PositionCalloutHasItsShelvesAndTexts)
{
  auto b = RectanglePanel(1, 100, 50, 16);
  b->SetPozicij("7");
  b->OblPlastik.Add(std::make_unique<TPlastik>(true));
  FContext.ParRaz80.htxtrn = 3.5;
  MakePozicijSign(*b, 0, false);
  ASSERT_EQ(1, FModel.OblSelect.Count());
  const TSpecznak& sign = At<TSpecznak>(FModel.OblSelect, 0);
  EXPECT_EQ(19, sign.nomspc);
  const std::string d = Dump(*sign.Structur);
  // The leader with its dot, a text and a shelf per line, the bar; the texts at the
  // drawing parameters' height, not at the doubled settings' height around the build.
  ASSERT_EQ(6, sign.Structur->Count()) << d;
  EXPECT_EQ(4, sign.Structur->Items(0)->tipns);
  for (int i : {1, 3}) {
    EXPECT_EQ(3.5, sign.Structur->Items(i)->TextLine()->hsim) << d;
  }
  EXPECT_EQ("7", sign.Structur->Items(1)->TextLine()->txt);
  EXPECT_EQ("7а", sign.Structur->Items(3)->TextLine()->txt);
  const LIN shelf1 = sign.Structur->Items(2)->View().L;
  const LIN shelf2 = sign.Structur->Items(4)->View().L;
  EXPECT_NEAR(3.5 + 6, shelf1.pl1.yp - shelf2.pl1.yp, 1e-9);
  EXPECT_NEAR(W("7а", 3.5) + 2, Length(shelf1), 1e-9);
  ExpectNear(sign.Structur->Items(0)->View().L.pl2, shelf1.pl1);
}

TEST_F(PanelSigns, PanelMarksAreRebuiltOnAScaleChange)
{
  TOblBufer list{ScratchLayerNumber};
  auto b = RectanglePanel(3, 100, 50, 16);
  TKrepeg& k = b->OblRasklad.Add(std::make_unique<TKrepeg>(0, 1));
  k.tp2 = {50, 0};
  k.tp22 = {50, -30};
  k.Uslimj = "К1";
  k.BuildKromkaMark();
  list.Add(std::move(b));
  SetScale(2);
  RescaleTextsInList(FContext, list, false, 1);
  const TBlockM& p = At<TBlockM>(list, 0);
  const TSpecznak& sign = At<TSpecznak>(*p.OblRasklad.Items(0).OB, 0);
  const LIN leader = sign.Structur->Items(0)->View().L;
  EXPECT_NEAR(10, Length(leader), 1e-9); // 20 mm at the new scale
  EXPECT_EQ(1, sign.Structur->Items(0)->tipns);
  // The cell at the new scale: 10 mm long, h + 5 mm thick.
  EXPECT_NEAR(5, Length(sign.Structur->Items(1)->View().L), 1e-9);
}

} // namespace

namespace {

class RadialRebuild : public DimensionRebuild {
protected:
  // A diameter of 10 about (0, 0) with its text on a shelf from (20, 20) to the right.
  TRazmer& Diameter()
  {
    TDimBuilderState& b = FContext.Dim;
    b = TDimBuilderState{};
    b.DimKind = 5;
    b.DimOnShelf = true;
    TNewStructure<TRazmer> made = NewRazmer(Sheet());
    b.PrimitivTek.pl = {0, 0};
    b.PrimitivTek.max = 5;
    FContext.KomPnt[0] = {0, 30};
    WriteRadialDimensionLine(::Editor(), true);
    bool zone = false;
    OrderDimensionLine(::Editor(), b.PrimitivTek.L, zone);
    SetDimensionTexts(::Editor(), "D10", "");
    FContext.KomPnt[5] = {20, 20};
    FContext.KomPnt[6] = {30, 20};
    PlaceDimensionTextWithShelf(::Editor(), 1, false, true);
    SetParamRazmer(made.Made(), TRazmerParams{.Kind = 5, .Value = 10, .Mark = -1});
    made.Made().gde_nadp = 2;
    return made.Made();
  }
};

TEST_F(RadialRebuild, DiameterShelfKeepsItsPaperLength)
{
  TRazmer& d = Diameter();
  ASSERT_EQ(4, d.Structur->Count()) << Dump(*d.Structur);
  const LIN shelf = d.Structur->Items(2)->View().L;
  SetScale(2);
  RescaleTextsInList(FContext, Sheet(), false, 1);
  const TRazmer& r = At<TRazmer>(Sheet(), 0);
  ASSERT_EQ(4, r.Structur->Count()) << Dump(*r.Structur);
  const LIN now = r.Structur->Items(2)->View().L;
  ExpectNear(shelf.pl1, now.pl1);
  EXPECT_NEAR(Length(shelf) / 2, Length(now), 1e-9);
  const TText& t = TextOf(r);
  EXPECT_EQ("D10", t.Tte.txt);
  EXPECT_NEAR(W("D10"), t.Tte.dlina, 1e-12);
  EXPECT_NEAR(0, t.Tte.nakstr, 1e-12);
  EXPECT_GT(t.Tte.tp.yp, now.pl1.yp);
}

TEST_F(RadialRebuild, MovedOrMirroredDiameterReadsLeftToRight)
{
  TRazmer& d = Diameter();
  const std::string before = Dump(*d.Structur);
  d.Affin(true, 0, 10, 5, 1, {0, 0}, true);
  const TText& moved = TextOf(Last());
  EXPECT_EQ("D10", moved.Tte.txt);
  EXPECT_EQ(4, Last().Structur->Count()) << Dump(*Last().Structur);
  d.Summet(true, LIN{{0, -1}, {0, 1}}, true);
  const TText& t = TextOf(Last());
  EXPECT_EQ("D10", t.Tte.txt);
  EXPECT_NEAR(0, t.Tte.nakstr, 1e-9);
  EXPECT_GT(t.Tte.tk.xp, t.Tte.tp.xp);
  // The mirrored shelf runs to the left of its leader, the text on it.
  EXPECT_LT(t.Tte.tp.xp, 0);
}

} // namespace

namespace {

using AngularRebuild = DimensionRebuild;

// A right angle of radius 40 about the origin with its text "90" over the arc.
TEST_F(AngularRebuild, MovedAngleKeepsItsTextOverTheArcReadingLeftToRight)
{
  {
    TNewStructure<TRazmer> made = NewRazmer(Sheet());
    AddLin(made.Target(), TLinSpec{.LineType = 2, .Seg = {{0, 0}, {42, 0}}});
    AddLin(made.Target(), TLinSpec{.LineType = 2, .Seg = {{0, 0}, {0, 42}}});
    AddDug(made.Target(), TDugSpec{.LineType = 2, .StartStyle = 1, .EndStyle = 1,
                                   .Arc = DUGA{true, {40, 0}, {0, 40}, {0, 0}}});
    AddText(made.Target(), TTextSpec{.FontName = "GostMavor", .Text = "90", .Start = {27, 29}, .Height = 5,
                                     .Angle = 1.75 * Pi});
    SetParamRazmer(made.Made(), TRazmerParams{.Kind = 2, .Value = 90, .Mark = -1});
    made.Made().gde_nadp = 1;
  }
  At<TRazmer>(Sheet(), 0).Affin(true, 0, 5, 5, 1, {0, 0}, true);
  TRazmer& once = Last();
  const TText& t1 = TextOf(once);
  EXPECT_EQ("90", t1.Tte.txt);
  EXPECT_NEAR(1.75 * Pi, t1.Tte.nakstr, 1e-9);
  EXPECT_GT(t1.Tte.tk.xp, t1.Tte.tp.xp);
  // Over the arc: the text's middle a little outside the radius.
  const Pnt mid = (t1.Tte.tp + t1.Tte.tk) / 2;
  const double r = PntDistance({5, 5}, mid);
  EXPECT_GT(r, 40);
  EXPECT_LT(r, 50);
  // Moving back gives the same layout moved back.
  const StrTxtNew first = t1.Tte;
  once.Affin(true, 0, -5, -5, 1, {0, 0}, true);
  const TText& t2 = TextOf(Last());
  ExpectNear(first.tp - Pnt{5, 5}, t2.Tte.tp, 1e-9);
  EXPECT_NEAR(first.nakstr, t2.Tte.nakstr, 1e-12);
}

} // namespace

namespace {

TEST_F(DimensionRebuild, AllLayersOfTheViewAreRescaledQuietly)
{
  TOblBufer other{2};
  for (TOblBufer* layer : {&Sheet(), &other})
    AddText(*layer, TTextSpec{.FontName = "GostMavor", .Text = "AB", .Start = {0, 0}, .Height = 5});
  FModel.OblSloi = {};
  FModel.OblSloi[1] = &Sheet();
  FModel.OblSloi[2] = &other;
  SetScale(2);
  RescaleAllTexts(FContext, 1);
  for (TOblBufer* layer : {&Sheet(), &other})
    EXPECT_NEAR(2.5, layer->Items(0)->TextLine()->dlina, 1e-12);
  EXPECT_FALSE(FContext.NotDraw);
  FModel.OblSloi = {};
}

TEST_F(DimensionRebuild, TheGivenContextIsRescaledWhicheverIsCurrent)
{
  SetScale(1);
  FContext.ParRaz80.htxtrn = 5;
  Linear(1, 0, "41");
  AddText(Sheet(), TTextSpec{.FontName = "GostMavor", .Text = "AB", .Start = {0, 0}, .Height = 5});
  FModel.OblSloi = {};
  FModel.OblSloi[1] = &Sheet();
  SetScale(2);
  {
    // Another editor current: no model, its own scale, heights scaled, text height.
    TEditorContext other{TestDraftServices()};
    other.Drafting.MstbTek = 8;
    other.ScaleTextHeights = true;
    other.ParRaz80.htxtrn = 50;
    TEditorScope scope(other);
    RescaleAllTexts(FContext, 1);
    EXPECT_TRUE(other.Dim.PrimitivText1.tt.txt.empty());
    EXPECT_EQ(50, other.ParRaz80.htxtrn);
  }
  const TText& free = At<TText>(Sheet(), 1);
  EXPECT_EQ(5, free.Tte.hsim);
  EXPECT_NEAR(2.5, free.Tte.dlina, 1e-12);
  const TText& t = TextOf(At<TRazmer>(Sheet(), 0));
  EXPECT_EQ("41", t.Tte.txt);
  EXPECT_EQ(5, t.Tte.hsim);
  EXPECT_NEAR(2.5, t.Tte.dlina, 1e-12);
  FModel.OblSloi = {};
}

} // namespace
