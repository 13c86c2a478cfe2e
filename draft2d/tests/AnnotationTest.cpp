/*
 * Tests how dimensions, signs, title blocks, text blocks and hatches behave when they are named,
 * recoloured, searched, mirrored, transformed, stretched and drawn. The Annotation fixture
 * replaces the drawing services with lambdas that record their calls in Calls, Signs, Rebuilt or
 * Boxes, together with the editor state at that moment. A typical test builds source elements in
 * FLayer, runs an operation, then compares the records and the new elements in FWrite. The fakes
 * write little or no geometry, so the counts of inner elements show what the operations themselves
 * left.
 */
#include "draft2d/base/PlaneGeometry.h"
#include "draft2d/elements/Annotation.h"
#include "draft2d/elements/DerivedShapes.h"
#include "draft2d/model/Otkat.h"
#include "draft2d/tests/ElementsTestSupport.h"
#include "draft2d/tests/ServicesTestSupport.h"
#include "services/Localization.h"

#include <numbers>
#include <vector>

namespace {

constexpr double Pi = std::numbers::pi;

// What the dimension builder received on one call.
struct TBuilderCall {
  // Tells which service was called. For the two line-writing names Placement holds the subtype;
  // Mode is passed on by the radial builder alone and is 0 for the rest.
  std::string Name;
  int Placement = 0;
  int Mode = 0;
  TDimBuilderState State;
  Pnt Kom5, Kom6;
  std::array<Pnt, 11> KomPnt{};
  // Size of the current write buffer at the time of the call, -1 when there is none. It shows how
  // far the old structure had been cleared before the builder ran.
  int InnerCount = 0;
};

class Annotation : public TElementsTest {
protected:
  Annotation()
  {
    FModel.OknTek = &FDoc;
    TDraftServices s;
    auto record = [this](const std::string& Name, int Placement, int Mode) {
      // The snapshot is taken before the two assignments below, so a record holds the state the
      // operation passed in and not the spoiled values.
      TBuilderCall c{Name, Placement, Mode, FContext.Dim, FContext.KomPnt[5], FContext.KomPnt[6], FContext.KomPnt,
                     FModel.OblWrite ? FModel.OblWrite->Count() : -1};
      Calls.push_back(c);
      // A builder that changes the parameters: the operations put them back.
      FContext.ParRaz80.strrazmm = 99;
      // A measured value that differs from the ones the tests store. The stretch test expects it
      // in the new dimension, while DimensionRows expects the old 100 to survive it.
      FContext.Dim.PrimitivTek.MIN = 123;
    };
    s.LoadDimensionTexts = [this, record](TRazmer& R) {
      // The scan runs from the end, so the last text wins. It stays in FContext.Dim, which is how
      // the record of the builder call that follows comes to hold it.
      for (int i = R.Structur->Count() - 1; i >= 0; --i)
        if (const StrTxtNew* t = R.Structur->Items(i)->TextLine()) {
          FContext.Dim.PrimitivText1.tt = *t;
          break;
        }
      record("texts", 0, 0);
    };
    s.RebuildLinearDimension = [record](int P) { record("linear", P, 0); };
    s.RebuildAngularDimension = [record](int P) { record("angular", P, 0); };
    s.RebuildRadialDimension = [record](int P, int M) { record("radial", P, M); };
    // Commit shows up in the recorded name, so a test can tell a preview from a real write. The
    // last two arguments are not recorded.
    s.WriteLinearDimensionLines = [record](bool Commit, int Subtype, int, int) {
      record(Commit ? "lines" : "preview lines", Subtype, 0);
    };
    // The texts are the same whatever the sign holds, so a rebuilt sign gets A as its first text.
    s.GetSpecznakTexts = [](const TSpecznak&, TSignTexts& T) {
      T = {"A", "B", "", ""};
      return true;
    };
    s.BuildSpecznak1to18 = [this](int N, const Pnt& P, const Pnt& P2, const Pnt& P3, int S1, int S2,
                                  const TSignTexts& T) {
      Signs.push_back({N, P, {P2, P3}, T, S1, S2, FModel.OblWrite ? FModel.OblWrite->Count() : -1,
                       FContext.Drafting.LineColors[2], FContext.ParRaz80.htxtrn});
      // Written after the record: InnerCount shows the list before the rebuild, and a sign emptied
      // first ends up with exactly one element.
      AddLin(WriteTarget(), TLinSpec{.LineType = 2, .Seg = {P, P3}});
    };
    s.RebuildSpecznak = [this](TSpecznak& S, double Scale) { Rebuilt.push_back({S.nomspc, Scale}); };
    s.BuildTextBoxSign = [this](const Pnt& P, const std::string& T, double DX, double DY) {
      Boxes.push_back({P, T, DX, DY, FModel.OblWrite ? FModel.OblWrite->Count() : -1});
    };
    FServices.emplace(std::move(s));
    // Starts on, so that DimensionRows can check that recording is on again after an operation.
    FDoc.OblOtkat->es = true;
  }

  // A linear dimension of 100 between (0, 0) and (100, 0), its line at y = 20 drawn from
  // the side of extension line 2 to that of extension line 1; placement 2 adds a
  // leader and a shelf, placement 3 a line under the text.
  TRazmer& Linear(TOblBufer& Obl, int Placement = 1)
  {
    auto d = NewRazmer(Obl);
    TRazmer& r = d.Made();
    SetParamRazmer(r, TRazmerParams{.Kind = 1, .Value = 100});
    r.gde_nadp = int16_t(Placement);
    // The tests index the elements by this order: 0 and 1 are the extension lines, 2 is the
    // dimension line, then come the lines of the placement, and the text is last. The extension
    // lines end at y = 22, which is 2 beyond the dimension line.
    AddLin(d.Target(), TLinSpec{.Color = {0x0000AA, false}, .LineType = 2, .Seg = {{0, 0}, {0, 22}}});
    AddLin(d.Target(), TLinSpec{.Color = {0x0000AA, false}, .LineType = 2, .Seg = {{100, 0}, {100, 22}}});
    AddLin(d.Target(), TLinSpec{.Color = {0x00BB00, false}, .LineType = 2, .Seg = {{100, 20}, {0, 20}},
                                .EndStyle = 1, .StartStyle = 1});
    if (Placement == 2) {
      AddLin(d.Target(), TLinSpec{.LineType = 2, .Seg = {{50, 20}, {70, 40}}});
      AddLin(d.Target(), TLinSpec{.LineType = 2, .Seg = {{70, 40}, {90, 40}}});
    } else if (Placement == 3) {
      AddLin(d.Target(), TLinSpec{.LineType = 2, .Seg = {{100, 20}, {120, 20}}});
    }
    AddText(d.Target(), TTextSpec{.Text = "100", .Start = {42.5, 22}, .Height = 5});
    return r;
  }

  struct TSignCall {
    int N;
    Pnt P;
    LIN Ref;
    TSignTexts Texts;
    int S1, S2;
    int InnerCount;
    // Colour and text height are read from the context during the call, because both are expected
    // to be back at their former values once the operation returns.
    TPColor Colour2;
    double TextHeight;
  };

  TOblOkn FDoc{"", 1.0};
  TOblBufer FLayer{1};
  std::vector<TBuilderCall> Calls;
  std::vector<TSignCall> Signs;
  std::vector<std::pair<int, double>> Rebuilt;
  struct TBoxCall {
    Pnt P;
    std::string Text;
    double DX, DY;
    int InnerCount;
  };
  std::vector<TBoxCall> Boxes;
  // Optional because the services are put together in the constructor body. Declared last, it is
  // destroyed first, while the vectors its lambdas write to still exist.
  std::optional<TDraftServicesScope> FServices;
};

// ---- title blocks and names

struct TStampCase {
  uint8_t nomf, kratf, orienf;
  double w, h;
};

class StampSizes : public Annotation, public ::testing::WithParamInterface<TStampCase> {};

TEST_P(StampSizes, FromFormatMultiplicityAndOrientation)
{
  const TStampCase c = GetParam();
  FObl.Color = 0x123456;
  TStamp* made = nullptr;
  {
    // While s lives, the write buffer is the stamp's own structure; the end of the block puts
    // FWrite back. The pointer taken from Made() is used after that, as the stamp remains in FObl.
    auto s = NewStamp(FObl, TStampFormat{c.nomf, c.kratf, c.orienf, true});
    made = &s.Made();
    EXPECT_EQ(FModel.OblWrite, made->Structur.get());
  }
  EXPECT_EQ(FModel.OblWrite, &FWrite);
  EXPECT_EQ(c.w, made->Width);
  EXPECT_EQ(c.h, made->Height);
  EXPECT_EQ((TPColor{0x123456, true}), made->ColorEl);
  EXPECT_TRUE(made->wsp_graf);
  EXPECT_EQ(0, made->forma);
}

// The multiplicity stretches the short side: format 4 taken 3 times is 210 * 3 = 630 by 297,
// format 3 taken twice 297 * 2 = 594 by 420. Orientation 1 sets the longer side upright, 0 lays it
// flat. Format 7 gives 0 by 0.
INSTANTIATE_TEST_SUITE_P(Cases, StampSizes,
                         ::testing::Values(TStampCase{4, 1, 1, 210, 297}, TStampCase{4, 1, 0, 297, 210},
                                           TStampCase{4, 3, 0, 630, 297}, TStampCase{4, 3, 1, 297, 630},
                                           TStampCase{0, 1, 1, 841, 1189}, TStampCase{3, 2, 0, 594, 420},
                                           TStampCase{7, 1, 1, 0, 0}));

TEST_F(Annotation, DimensionNamesByKindAndSubtype)
{
  struct {
    uint8_t kind, sub;
    std::string name;
  } cases[] = {{1, 0, "линейный"},
               {4, 2, "радиальный с изл. цепной"},
               {5, 1, "диаметральный с обр."},
               {2, 3, "угловой с общ.разм.лин."},
               {3, 4, "радиальный от общ.базы"},
               {9, 2, " цепной"},
               {9, 0, ""}};
  // Kind 9 has no name of its own: subtype 2 leaves just the suffix with its leading space,
  // subtype 0 an empty string.
  for (const auto& c : cases) {
    TRazmer r{TPColor{}};
    r.tiprazm = c.kind;
    r.podtip = c.sub;
    std::string expected = c.name;
    // This name is joined from two parts that are translated separately, so the expected one is
    // built in the same way and not taken from the table.
    if (c.kind == 4)
      expected = TranslateText("радиальный с изл.") + " " + TranslateText("цепной");
    EXPECT_EQ(expected, r.FullImjRz()) << int(c.kind) << "/" << int(c.sub);
  }
}

// ---- line types, colours and texts

TEST_F(Annotation, LineTypeAndColourOfDimensionsAndHatches)
{
  TRazmer& d = Linear(FObl);
  // Becomes element 4, behind the three lines and the text of height 5.
  AddText(*d.Structur, TTextSpec{.Text = "H7", .Start = {0, 30}, .Height = 7});
  const TPColor red{0x0000FF, false};
  EXPECT_TRUE(d.NewTL_Color(1, red));
  // Lines of type 2 stay; of the texts only the one of height 7 takes type 1.
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(2, d.Structur->Items(i)->tipl);
  EXPECT_NE(red, d.Structur->Items(3)->ColorEl);
  EXPECT_EQ(red, d.Structur->Items(4)->ColorEl);
  EXPECT_EQ(1, d.Structur->Items(4)->tipl);
  // With -1 for the line type the colour reaches all elements, also the text of height 5 that the
  // call with type 1 left alone.
  EXPECT_TRUE(d.NewTL_Color(-1, red));
  for (int i = 0; i < d.Structur->Count(); ++i)
    EXPECT_EQ(red, d.Structur->Items(i)->ColorEl) << i;

  TPColor own{0x00FF00, false};
  {
    auto h = NewStrih(FObl, own, 3, 45, 2.5);
    AddRectangle(h.Target(), TPColor{5, false}, LineTypeHidden, {0, 0}, {10, 10});
  }
  // Index 1, since the dimension already takes position 0 in FObl.
  TStrih& hatch = At<TStrih>(FObl, 1);
  EXPECT_FALSE(hatch.NewTL_Color(1, red)); // its contour is auxiliary
  EXPECT_TRUE(hatch.NewTL_Color(-1, red));
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(red, hatch.Structur->Items(i)->ColorEl);
  // The new colour goes to the four sides of the contour and not to the hatch's own colour.
  EXPECT_EQ(own, hatch.ColorEl);
}

TEST_F(Annotation, ReplaceTextByObjectSet)
{
  auto fill = [](TOblBufer& B) { AddText(B, TTextSpec{.Text = "Old name", .Start = {1, 1}}); };
  {
    auto s = NewStamp(FLayer, {});
    fill(s.Target());
  }
  {
    auto s = NewSpecznak(FLayer, 5, {0, 0});
    fill(s.Target());
  }
  {
    auto s = NewTextrb(FLayer);
    fill(s.Target());
  }
  {
    auto s = NewBlokTxt(FLayer, {0, 0}, {10, 5}, 5);
    fill(s.Target());
  }
  Linear(FLayer);
  // Returns the number of results for each element of FLayer in the order built: stamp, sign,
  // framed text, text block, dimension. Set 0xFF is a marker known to this lambda alone: it
  // searches for 100, the dimension's text, with all three bits of 0x07 on.
  auto hits = [&](uint8_t Set) {
    std::vector<size_t> r;
    for (int i = 0; i < FLayer.Count(); ++i) {
      TReplaceTextData data;
      // The texts hold "Old name", so a hit also shows that upper and lower case are not told
      // apart here.
      data.FindText = Set == 0xFF ? "100" : "old";
      data.ReplaceText = "New";
      data.ReplacedObjects = Set == 0xFF ? 0x07 : Set;
      const uint8_t before = data.ReplacedObjects;
      // With false the call collects results and leaves the texts as they are; the later searches
      // depend on finding the same words again.
      FLayer.Items(i)->ReplaceText(data, false);
      EXPECT_EQ(before, data.ReplacedObjects);
      r.push_back(data.FResults.size());
    }
    return r;
  };
  // Read down the four rows: bit 0x01 takes framed texts and text blocks, 0x02 signs, 0x04 title
  // blocks, and 0x07 is their union.
  EXPECT_EQ((std::vector<size_t>{0, 0, 1, 1, 0}), hits(0x01));
  EXPECT_EQ((std::vector<size_t>{0, 1, 0, 0, 0}), hits(0x02));
  EXPECT_EQ((std::vector<size_t>{1, 0, 0, 0, 0}), hits(0x04));
  EXPECT_EQ((std::vector<size_t>{1, 1, 1, 1, 0}), hits(0x07));
  // A dimension never takes part, whatever its texts hold.
  EXPECT_EQ((std::vector<size_t>{0, 0, 0, 0, 0}), hits(0xFF));
}

// ---- refusals and signs

TEST_F(Annotation, TitleBlocksAndFramedTextsAreNotMirroredDimensionsNotTurned)
{
  {
    auto s = NewStamp(FLayer, {});
    AddLin(s.Target(), TLinSpec{.Seg = {{0, 0}, {185, 0}}});
  }
  {
    auto s = NewTextrb(FLayer);
    AddText(s.Target(), TTextSpec{.Text = "Note", .Start = {1, 1}});
  }
  Linear(FLayer);
  // The axis is the line x = 0, so mirroring a point just changes the sign of its x.
  const LIN axis{{0, -1}, {0, 1}};
  for (int i = 0; i < 2; ++i) {
    // The three calls ask for a new element in the source's own buffer, for one in the write
    // buffer and for a change in place. The counts and the segment below show that none had an
    // effect.
    FLayer.Items(i)->Summet(false, axis, true);
    FLayer.Items(i)->Summet(true, axis, true);
    FLayer.Items(i)->Summet(false, axis, false);
  }
  EXPECT_EQ(0, FWrite.Count());
  EXPECT_EQ(3, FLayer.Count());
  EXPECT_EQ((LIN{{0, 0}, {185, 0}}), FLayer.Items(0)->Inner()->Items(0)->View().L);
  // The window takes in the whole dimension, so it cannot be the reason why nothing is turned.
  SetWindow({-10, -10}, {200, 200});
  FLayer.Items(2)->UglRN({0, 0}, Pi / 2, true);
  EXPECT_EQ(0, FWrite.Count());
}

TEST_F(Annotation, SignOfTheMovedGroupMovesToTheMirroredPointInTheBufferGdeNames)
{
  {
    auto s = NewSpecznak(FLayer, 41, {10, 5});
    AddLin(s.Target(), TLinSpec{.Seg = {{10, 5}, {20, 5}}});
  }
  const LIN axis{{0, -1}, {0, 1}};
  TSpecznak& sign = At<TSpecznak>(FLayer, 0);
  // With true the moved sign joins FLayer, the buffer of its source; the call with false further
  // down writes to FWrite.
  sign.Summet(true, axis, true);
  ASSERT_EQ(2, FLayer.Count());
  EXPECT_EQ(0, FWrite.Count());
  const TSpecznak& moved = At<TSpecznak>(FLayer, 1);
  // x goes from 10 to -10, a shift of -20. The same shift takes the line's far end from 20 to 0,
  // where mirroring would have given -20.
  EXPECT_EQ((Pnt{-10, 5}), moved.Tp);
  // Moved, not mirrored: the line keeps its direction.
  EXPECT_EQ((LIN{{-10, 5}, {0, 5}}), moved.Structur->Items(0)->View().L);
  sign.Summet(false, axis, true);
  ASSERT_EQ(1, FWrite.Count());
  EXPECT_EQ((Pnt{-10, 5}), At<TSpecznak>(FWrite, 0).Tp);
  // Sign 41 is carried over as it stands, so the sign builder has no part in it.
  EXPECT_TRUE(Signs.empty());
  // Without ris only the point changes.
  sign.Summet(false, axis, false);
  EXPECT_EQ((Pnt{-10, 5}), sign.Tp);
  EXPECT_EQ((LIN{{10, 5}, {20, 5}}), sign.Structur->Items(0)->View().L);
}

TEST_F(Annotation, MirroredSignIsRebuiltFromItsTextsAndReferenceSegment)
{
  // Differs from the 0x00FF00 of the sign's first line, so the colour lent to the builder can be
  // told from the one put back afterwards.
  FContext.Drafting.LineColors[2] = {0x111111, false};
  {
    auto s = NewSpecznak(FLayer, 5, {10, 5});
    AddLin(s.Target(), TLinSpec{.Color = {0x00FF00, false}, .LineType = 2, .Seg = {{10, 5}, {20, 15}}, .EndStyle = 0,
                                .StartStyle = 4});
    AddLin(s.Target(), TLinSpec{.LineType = 2, .Seg = {{20, 15}, {35, 15}}});
    AddText(s.Target(), TTextSpec{.FontName = "GostMavor", .Text = "A", .Start = {21, 16}, .Height = 7,
                                  .Italic = true});
  }
  const LIN axis{{0, -1}, {0, 1}};
  At<TSpecznak>(FLayer, 0).Summet(false, axis, true);
  ASSERT_EQ(1u, Signs.size());
  const TSignCall& c = Signs[0];
  EXPECT_EQ(5, c.N);
  EXPECT_EQ((Pnt{-10, 5}), c.P);
  // The reference is the sign's second line, (20, 15) to (35, 15), with both x values negated.
  EXPECT_EQ((LIN{{-20, 15}, {-35, 15}}), c.Ref);
  EXPECT_EQ("A", c.Texts[0]);
  // The start style of the sign's first line.
  EXPECT_EQ(4, c.S1);
  EXPECT_EQ(0, c.InnerCount); // the mirrored elements went first
  EXPECT_EQ((TPColor{0x00FF00, false}), c.Colour2);
  EXPECT_EQ((TPColor{0x111111, false}), FContext.Drafting.LineColors[2]);
  EXPECT_EQ(7.0, c.TextHeight); // the sign's own text height while it is rebuilt
  EXPECT_EQ(5.0, FContext.ParRaz80.htxtrn);
  const TSpecznak& made = At<TSpecznak>(FWrite, 0);
  EXPECT_EQ((Pnt{-10, 5}), made.Tp);
  // The one element is the line written by the fake builder; the mirrored originals are gone.
  EXPECT_EQ(1, made.Structur->Count());
  EXPECT_EQ(&FWrite, FModel.OblWrite);
}

TEST_F(Annotation, MirroredLeaderSignsJoinTheirArrowsToTheRebuiltReference)
{
  {
    auto s = NewSpecznak(FLayer, 47, {0, 0});
    // The two styled lines are the arrows. The third line has no style and serves as the reference
    // handed to the builder.
    AddLin(s.Target(), TLinSpec{.LineType = 2, .Seg = {{5, 5}, {10, 10}}, .StartStyle = 1});
    AddLin(s.Target(), TLinSpec{.LineType = 2, .Seg = {{10, 10}, {15, 5}}, .EndStyle = 3});
    AddLin(s.Target(), TLinSpec{.LineType = 2, .Seg = {{10, 10}, {30, 10}}});
  }
  At<TSpecznak>(FLayer, 0).Summet(false, LIN{{0, -1}, {0, 1}}, true);
  ASSERT_EQ(1u, Signs.size());
  EXPECT_EQ(47, Signs[0].N);
  EXPECT_EQ((LIN{{-10, 10}, {-30, 10}}), Signs[0].Ref);
  EXPECT_EQ(0, Signs[0].S1); // the last styled line has an end style only
  const TOblBufer& inner = *At<TSpecznak>(FWrite, 0).Structur;
  // One line from the fake builder plus the two arrows. The arrows are added after the rebuild,
  // which is why they stand at 1 and 2.
  ASSERT_EQ(3, inner.Count());
  EXPECT_EQ((LIN{{-5, 5}, {-10, 10}}), inner.Items(1)->View().L);
  EXPECT_EQ(1, inner.Items(1)->tipns);
  EXPECT_EQ(2, inner.Items(1)->tipl);
  // The source ran from the joint outwards, (10, 10) to (15, 5). It is written the other way
  // round, so both arrows now end at (-10, 10), where the reference starts.
  EXPECT_EQ((LIN{{-15, 5}, {-10, 10}}), inner.Items(2)->View().L);
}

TEST_F(Annotation, MirroredFramedSignsWriteTheirTextInAFittedBox)
{
  {
    auto s = NewSpecznak(FLayer, 21, {0, 0});
    AddLin(s.Target(), TLinSpec{.Seg = {{0, 0}, {10, 5}}});
    AddText(s.Target(), TTextSpec{.Text = "Б", .Start = {10, 5}});
    // These four lines are the old frame. They and the text have to be gone before the new box is
    // written, or the sign would hold both.
    for (int i = 0; i < 4; ++i)
      AddLin(s.Target(), TLinSpec{.Seg = {{10, 5 + i * 1.0}, {14, 5 + i * 1.0}}});
  }
  At<TSpecznak>(FLayer, 0).Summet(false, LIN{{0, -1}, {0, 1}}, true);
  ASSERT_EQ(1u, Boxes.size());
  EXPECT_EQ((Pnt{-10, 5}), Boxes[0].P);
  EXPECT_EQ("Б", Boxes[0].Text);
  // The leader ran from (0, 0) to (10, 5). Mirrored it ends at (-10, 5), so its run is -10 across
  // and 5 up.
  EXPECT_EQ(-10, Boxes[0].DX); // the mirrored leader arrives from the right
  EXPECT_EQ(5, Boxes[0].DY);
  EXPECT_EQ(1, Boxes[0].InnerCount); // only the leader is left
}

TEST_F(Annotation, SignsWithTooFewInnerElementsKeepTheirMirroredStructure)
{
  { auto s = NewSpecznak(FLayer, 5, {10, 5}); }
  {
    // One text but no line, so there is no reference segment to hand over. The sign before it is
    // empty, and the one after it has a leader without a text.
    auto s = NewSpecznak(FLayer, 7, {10, 5});
    AddText(s.Target(), TTextSpec{.Text = "only", .Start = {1, 1}});
  }
  {
    auto s = NewSpecznak(FLayer, 21, {10, 5});
    AddLin(s.Target(), TLinSpec{.Seg = {{10, 5}, {20, 5}}});
  }
  const LIN axis{{0, -1}, {0, 1}};
  for (int i = 0; i < 3; ++i)
    At<TSpecznak>(FLayer, i).Summet(false, axis, true);
  // Nothing goes to the sign builder, yet each sign is still written, with its point and the
  // elements it has mirrored.
  EXPECT_TRUE(Signs.empty());
  ASSERT_EQ(3, FWrite.Count());
  EXPECT_EQ(0, At<TSpecznak>(FWrite, 0).Structur->Count());
  EXPECT_EQ((Pnt{-10, 5}), At<TSpecznak>(FWrite, 0).Tp);
  EXPECT_EQ(1, At<TSpecznak>(FWrite, 1).Structur->Count());
  EXPECT_EQ((LIN{{-10, 5}, {-20, 5}}), At<TSpecznak>(FWrite, 2).Structur->Items(0)->View().L);
}

TEST_F(Annotation, TransformedSignIsRebuiltAtTheNewPoint)
{
  // Not 1, so the scale recorded by RebuildSpecznak shows that the current one is handed on.
  FContext.Drafting.MstbTek = 2;
  for (int n : {5, 33}) {
    auto s = NewSpecznak(FLayer, n, {10, 0});
    AddLin(s.Target(), TLinSpec{.Seg = {{10, 0}, {20, 0}}});
  }
  At<TSpecznak>(FLayer, 0).Affin(false, Pi / 2, 1, 1, 1, {0, 0}, true);
  At<TSpecznak>(FLayer, 1).Affin(false, Pi / 2, 1, 1, 1, {0, 0}, true);
  ASSERT_EQ(2, FWrite.Count());
  // A quarter turn about the origin takes (10, 0) to (0, 10); the shift by (1, 1) follows and
  // gives (1, 11).
  ExpectNear({1, 11}, At<TSpecznak>(FWrite, 0).Tp);
  ASSERT_EQ(1u, Rebuilt.size()); // 33 is not rebuilt
  EXPECT_EQ(5, Rebuilt[0].first);
  EXPECT_EQ(2.0, Rebuilt[0].second);
}

// ---- dimensions and the builder

struct TDimRowCase {
  int Placement;
  bool Mirror;
  // Elements left in the new dimension when the builder is called. Placement 1 starts with 4 and
  // loses one, placement 2 loses three of 6, placement 3 one of 5.
  int InnerLeft;
  LIN TekL;
  // Start of the leader or extra line, its end, and the end of the shelf. They are compared just
  // for the placements that have them, so the other rows leave them empty.
  Pnt Tekpl, Kom5, Kom6;
};

class DimensionRows : public Annotation, public ::testing::WithParamInterface<TDimRowCase> {};

TEST_P(DimensionRows, TransformAndMirrorHandTheBuilderTheirLines)
{
  const TDimRowCase& c = GetParam();
  TRazmer& d = Linear(FLayer, c.Placement);
  // The fake builder sets strrazmm to 99, so the comparison with this copy fails unless the
  // operation restores the parameters.
  const Tparraz80 params = FContext.ParRaz80;
  // Values that no row expects, so points left over from before cannot pass for ones the operation
  // set.
  FContext.KomPnt[5] = FContext.KomPnt[6] = {-1, -1};
  if (c.Mirror)
    d.Summet(false, LIN{{0, -1}, {0, 1}}, true);
  else
    d.Affin(false, 0, 10, 5, 1, {0, 0}, true);
  ASSERT_EQ(2u, Calls.size());
  EXPECT_EQ("texts", Calls[0].Name);
  const TBuilderCall& r = Calls[1];
  EXPECT_EQ("linear", r.Name);
  EXPECT_EQ(c.Placement, r.Placement);
  EXPECT_EQ(c.InnerLeft, r.InnerCount);
  ExpectNear(c.TekL.pl1, r.State.PrimitivTek.L.pl1);
  ExpectNear(c.TekL.pl2, r.State.PrimitivTek.L.pl2);
  EXPECT_EQ(1, r.State.DimKind);
  EXPECT_EQ(c.Placement == 2, r.State.DimOnShelf);
  if (c.Placement != 1) {
    ExpectNear(c.Tekpl, r.State.PrimitivTek.pl);
    ExpectNear(c.Kom5, r.Kom5);
  }
  if (c.Placement == 2)
    ExpectNear(c.Kom6, r.Kom6);
  // The text anchors follow; a mirrored pair swaps.
  const StrTxtNew& t = r.State.PrimitivText1.tt;
  if (c.Mirror) {
    // The text started at 42.5, which becomes the end at -42.5; its former end at 50 gives the new
    // start at -50.
    ExpectNear({-50, 22}, t.tp, 1e-6);
    ExpectNear({-42.5, 22}, t.tk, 1e-6);
  } else {
    ExpectNear({52.5, 27}, t.tp, 1e-6);
  }
  // The builder's parameters and the undo recording are as before.
  EXPECT_EQ(params, FContext.ParRaz80);
  EXPECT_TRUE(FDoc.OblOtkat->es);
  EXPECT_EQ(&FWrite, FModel.OblWrite);
  ASSERT_EQ(1, FWrite.Count());
  // Unchanged since the builder call, because the fake adds nothing to the structure.
  EXPECT_EQ(c.InnerLeft, At<TRazmer>(FWrite, 0).Structur->Count());
  // The fake left 123 as the measured value, so 100 shows that moving and mirroring keep the
  // stored number.
  EXPECT_EQ(100, At<TRazmer>(FWrite, 0).Zna);
}

// The dimension line runs from (100, 20) to (0, 20). Shifted by (10, 5) it is (110, 25) to (10,
// 25); mirrored at x = 0 it is (-100, 20) to (0, 20). The leader and shelf points follow the same
// sums.
INSTANTIATE_TEST_SUITE_P(
    Cases, DimensionRows,
    ::testing::Values(TDimRowCase{1, false, 3, {{110, 25}, {10, 25}}, {}, {}, {}},
                      TDimRowCase{2, false, 3, {{110, 25}, {10, 25}}, {60, 25}, {80, 45}, {100, 45}},
                      TDimRowCase{3, false, 4, {{110, 25}, {10, 25}}, {110, 25}, {130, 25}, {}},
                      TDimRowCase{1, true, 3, {{-100, 20}, {0, 20}}, {}, {}, {}},
                      TDimRowCase{2, true, 3, {{-100, 20}, {0, 20}}, {-50, 20}, {-70, 40}, {-90, 40}}));

TEST_F(Annotation, DiameterAndRadialRowsAndTheRebuildMode)
{
  {
    auto diameter = NewRazmer(FLayer);
    SetParamRazmer(diameter.Made(), TRazmerParams{.Kind = 5, .Value = 40});
    diameter.Made().gde_nadp = 2;
    AddLin(diameter.Target(), TLinSpec{.LineType = 2, .Seg = {{-20, 0}, {20, 0}}});
    AddLin(diameter.Target(), TLinSpec{.LineType = 2, .Seg = {{10, 0}, {30, 20}}});
    AddLin(diameter.Target(), TLinSpec{.LineType = 2, .Seg = {{30, 20}, {50, 20}}});
    AddText(diameter.Target(), TTextSpec{.Text = "40", .Start = {31, 21}});
  }
  At<TRazmer>(FLayer, 0).Affin(false, 0, 1, 0, 1, {0, 0}, true);
  ASSERT_EQ(2u, Calls.size());
  const TBuilderCall& r = Calls[1];
  EXPECT_EQ("radial", r.Name);
  // The diameter is built in mode 1, the radius further down in mode 2.
  EXPECT_EQ(1, r.Mode);
  EXPECT_EQ((LIN{{-19, 0}, {21, 0}}), r.State.PrimitivTek.L);
  // The dimension line is element 0 here. The radius case expects 1, since its arc comes first.
  EXPECT_EQ(0, r.State.PrimitivTek.adres);
  EXPECT_TRUE(r.State.SecondSegment);
  // The leader travels as the second segment, shifted by 1 in x like the rest; the two ends of the
  // shelf go into command points 5 and 6.
  EXPECT_EQ((LIN{{11, 0}, {31, 20}}), r.State.PrimitivExt2.L);
  EXPECT_EQ((Pnt{31, 20}), r.Kom5);
  EXPECT_EQ((Pnt{51, 20}), r.Kom6);
  EXPECT_EQ(1, r.InnerCount);

  // Cleared so that the radius calls are again found at 0 and 1.
  Calls.clear();
  {
    auto radius = NewRazmer(FLayer);
    SetParamRazmer(radius.Made(), TRazmerParams{.Kind = 3, .Value = 20});
    radius.Made().gde_nadp = 2;
    AddDug(radius.Target(), TDugSpec{.LineType = 10, .Arc = {true, {20, 0}, {0, 20}, {0, 0}}});
    AddLin(radius.Target(), TLinSpec{.LineType = 2, .Seg = {{14, 14}, {0, 0}}});
    AddLin(radius.Target(), TLinSpec{.LineType = 2, .Seg = {{14, 14}, {30, 30}}});
    AddLin(radius.Target(), TLinSpec{.LineType = 2, .Seg = {{30, 30}, {45, 30}}});
  }
  At<TRazmer>(FLayer, 1).Affin(false, 0, 0, 1, 1, {0, 0}, true);
  ASSERT_EQ(2u, Calls.size());
  const TBuilderCall& q = Calls[1];
  EXPECT_EQ(2, q.Mode);
  // PrimitivExt2 now carries the arc, moved up by 1, where the diameter had its leader.
  EXPECT_EQ((Pnt{20, 1}), q.State.PrimitivExt2.D.pl1);
  EXPECT_EQ((LIN{{14, 15}, {0, 1}}), q.State.PrimitivTek.L);
  EXPECT_EQ((Pnt{14, 15}), q.State.PrimitivTek.pl);
  EXPECT_EQ(1, q.State.PrimitivTek.adres);
  EXPECT_EQ((Pnt{30, 31}), q.Kom5);
  EXPECT_EQ((Pnt{45, 31}), q.Kom6);
  EXPECT_EQ(3, q.InnerCount); // the last line is removed after the loop
}

TEST_F(Annotation, DimensionStretchReLaysTheExtensionLines)
{
  TRazmer& d = Linear(FLayer);
  // Of the points of the dimension, the window holds just (0, 0), the origin of the first
  // extension line.
  SetWindow({-5, -5}, {5, 5});
  // The operation hands its own points to the line writer through KomPnt; this value and the
  // window corner in KomPnt[1] must be back afterwards.
  FContext.KomPnt[3] = {7, 7};
  d.LinRN(true, -10, 5);
  // The order matters: the lines are laid first, then the texts are loaded, and the builder comes
  // last.
  ASSERT_EQ(3u, Calls.size());
  EXPECT_EQ("lines", Calls[0].Name);
  const TDimBuilderState& s = Calls[0].State;
  // The first extension line moved with its origin; the dimension line stays level
  // through its unmoved end, and both extension lines reach 2 beyond it.
  ExpectNear({-10, 5}, s.PrimitivExt1.L.pl1);
  ExpectNear({-10, 22}, s.PrimitivExt1.L.pl2);
  ExpectNear({100, 0}, s.PrimitivExt2.L.pl1);
  ExpectNear({100, 22}, s.PrimitivExt2.L.pl2);
  ExpectNear({100, 20}, s.PrimitivTek.L.pl1);
  ExpectNear({-10, 20}, s.PrimitivTek.L.pl2);
  // Command points 1 and 2 carry the origins of the two extension lines, the first already moved.
  EXPECT_EQ((Pnt{-10, 5}), Calls[0].KomPnt[1]);
  EXPECT_EQ((Pnt{100, 0}), Calls[0].KomPnt[2]);
  EXPECT_EQ(0, Calls[0].InnerCount); // the copy's list was emptied
  EXPECT_EQ("texts", Calls[1].Name);
  EXPECT_EQ("linear", Calls[2].Name);
  EXPECT_EQ((Pnt{7, 7}), FContext.KomPnt[3]);
  EXPECT_EQ((Pnt{-5, -5}), FContext.KomPnt[1]);
  ASSERT_EQ(1, FWrite.Count());
  EXPECT_EQ(123, At<TRazmer>(FWrite, 0).Zna); // the newly measured value
  // The dimension line's colour remains the current one, not the 0x0000AA of the extension lines.
  EXPECT_EQ((TPColor{0x00BB00, false}), FContext.ColorTek);

  // A parallel dimension is not re-laid; a preview only previews.
  Calls.clear();
  d.paral = true;
  d.LinRN(false, -10, 5);
  ASSERT_EQ(1u, Calls.size());
  EXPECT_EQ("preview lines", Calls[0].Name);
  // Without re-laying, the moved side shifts as a whole by (-10, 5): the extension line's end goes
  // from y = 22 to 27 and the dimension line's from 20 to 25, so that line now slopes.
  EXPECT_EQ((LIN{{-10, 5}, {-10, 27}}), Calls[0].State.PrimitivExt1.L);
  EXPECT_EQ((LIN{{100, 20}, {-10, 25}}), Calls[0].State.PrimitivTek.L);
  EXPECT_EQ(1, FWrite.Count());
}

TEST_F(Annotation, DimensionWithTooFewLinesStretchesAsAStructure)
{
  {
    auto d = NewRazmer(FLayer);
    SetParamRazmer(d.Made(), TRazmerParams{.Kind = 1, .Value = 10});
    // A single line is too few for the dimension builder, so the elements are stretched like those
    // of a plain structure and no service is called.
    AddLin(d.Target(), TLinSpec{.Seg = {{0, 0}, {0, 12}}});
    AddText(d.Target(), TTextSpec{.Text = "10", .Start = {1, 12}});
  }
  SetWindow({-5, -5}, {5, 20});
  At<TRazmer>(FLayer, 0).LinRN(true, 3, 0);
  EXPECT_TRUE(Calls.empty());
  ASSERT_EQ(1, FWrite.Count());
  const TRazmer& made = At<TRazmer>(FWrite, 0);
  EXPECT_EQ(2, made.Structur->Count());
  // Not measured anew: no fake ran, and the stored value is copied.
  EXPECT_EQ(10, made.Zna);
}

TEST_F(Annotation, StretchedSignsAndTextBlocksTakeTheirPointsAlong)
{
  {
    auto s = NewSpecznak(FLayer, 5, {1, 1});
    AddLin(s.Target(), TLinSpec{.Seg = {{1, 1}, {8, 8}}});
  }
  {
    auto b = NewBlokTxt(FLayer, {0, 0}, {20, 5}, 5);
    AddText(b.Target(), TTextSpec{.Text = "line", .Start = {0, 0}});
  }
  // Wide enough to hold both elements, so each of their points moves by the full (3, 4).
  SetWindow({-100, -100}, {100, 100});
  FLayer.Items(0)->LinRN(true, 3, 4);
  FLayer.Items(1)->LinRN(true, 3, 4);
  FLayer.Items(0)->PntRN(true, 3, 4);
  ASSERT_EQ(3, FWrite.Count());
  EXPECT_EQ((Pnt{4, 5}), At<TSpecznak>(FWrite, 0).Tp);
  EXPECT_EQ((Pnt{3, 4}), At<TBlokTxt>(FWrite, 1).Tp);
  // The second corner moves along with the first: 20 + 3 = 23 and 5 + 4 = 9.
  EXPECT_EQ((Pnt{23, 9}), At<TBlokTxt>(FWrite, 1).tk);
  EXPECT_EQ((Pnt{4, 5}), At<TSpecznak>(FWrite, 2).Tp);
  // The sources keep theirs; a preview makes nothing.
  EXPECT_EQ((Pnt{1, 1}), At<TSpecznak>(FLayer, 0).Tp);
  FLayer.Items(1)->LinRN(false, 3, 4);
  EXPECT_EQ(3, FWrite.Count());
  // Turning moves a sign without turning it.
  FLayer.Items(0)->UglRN({0, 0}, Pi / 2, true);
  ASSERT_EQ(4, FWrite.Count());
  // A quarter turn about the origin takes (1, 1) to (-1, 1).
  ExpectNear({-1, 1}, At<TSpecznak>(FWrite, 3).Tp);
  // Text block corners under transform and mirror.
  FLayer.Items(1)->Affin(false, 0, 10, 0, 2, {0, 0}, true);
  // Scaling comes before the shift: 20 * 2 + 10 = 50 and 5 * 2 + 0 = 10.
  EXPECT_EQ((Pnt{50, 10}), At<TBlokTxt>(FWrite, 4).tk);
  FLayer.Items(1)->Summet(false, LIN{{0, -1}, {0, 1}}, false);
  // With ris false the block in FLayer is changed in place, so the corner is read from the source
  // and not from FWrite.
  EXPECT_EQ((Pnt{-20, 5}), At<TBlokTxt>(FLayer, 1).tk);
}

TEST_F(Annotation, DimensionsDrawWithTheirOwnArrowSize)
{
  TRazmer& d = Linear(FLayer);
  d.strmm = 2.5;
  double seen = 0;
  // An inner element that notes the arrow size in force while the dimension draws it, which cannot
  // be seen from outside once Draw has returned.
  struct TProbe : TFakeElem {
    double* Seen;
    explicit TProbe(double* S) : TFakeElem(ElemLine, LIN{{0, 0}, {1, 0}}), Seen(S) {}
    void Draw() override { *Seen = Editor().ParRaz80.strrazmm; }
  };
  d.Structur->Add(std::make_unique<TProbe>(&seen));
  FContext.ParRaz80.strrazmm = 5;
  d.Draw();
  EXPECT_EQ(2.5, seen);
  // The dimension's 2.5 applies during its own drawing; the common size is back afterwards.
  EXPECT_EQ(5, FContext.ParRaz80.strrazmm);
  // Inactive, its inner elements draw inactive too.
  d.widim = false;
  d.Draw();
  for (int i = 0; i < d.Structur->Count(); ++i)
    EXPECT_FALSE(d.Structur->Items(i)->widim);
  // Reset so that a value other than 0 would betray a call of the probe. TmpNotWidim keeps the
  // dimension from drawing its inner elements at all.
  seen = 0;
  d.TmpNotWidim = true;
  d.Draw();
  EXPECT_EQ(0, seen);
}

TEST_F(Annotation, TheBuilderStateStartsZeroAndSelectionTransformsClearTheConstructionFlag)
{
  const TEditorContext fresh{TestDraftServices()};
  EXPECT_EQ(0, fresh.Dim.DimKind);
  EXPECT_EQ(0, fresh.Dim.PrimitivTek.npr);
  EXPECT_EQ(2.0, fresh.Dim.DimTextGap);
  EXPECT_FALSE(fresh.Dim.DimConstruction);
  SetViewMstb(false, 4);
  // The gap follows the view scale: 2 / 4 = 0.5.
  EXPECT_EQ(0.5, FContext.Dim.DimTextGap);
  FModel.OblSelect.Add(FakeLine(0, 0, 1, 1))->AdresObl = &FLayer;
  // Set by hand, since a flag that was already false would prove nothing.
  FContext.Dim.DimConstruction = true;
  AffinSelectedToObl({1, 0}, {0, 0}, false, &FLayer, false, 1, 0);
  EXPECT_FALSE(FContext.Dim.DimConstruction);
}

} // namespace
