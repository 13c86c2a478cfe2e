/*
 * Checks the routines that change a drawing in place: inserting elements at an index, replacing
 * lines and arcs, replacing text, and breaking a line into the dashes of its type. Insert routines
 * return false for geometry they refuse. Replace routines leave the element as it was when the new
 * geometry is degenerate, and throw when the index or the kind of element does not fit. Text
 * replacement works on a document layer and records its changes in that document's undo store.
 * DrawToObl writes its pieces to a separate buffer, so they can be counted and compared.
 */
#include "draft2d/base/Draft2DError.h"
#include "draft2d/model/Otkat.h"
#include "draft2d/tests/ElementsTestSupport.h"

#include <limits>
#include <numbers>

namespace {

// Comparisons with NaN are false, so a check that only asks "is it too far" would let such a
// coordinate through. The cases below make sure it is refused.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Two lines are there from the start, so index 2 is the place directly after the last element.
class InsertReplace : public TElementsTest {
protected:
  InsertReplace()
  {
    AddLin(FObl, TLinSpec{.Seg = {{0, 0}, {1, 0}}});
    AddLin(FObl, TLinSpec{.Seg = {{0, 0}, {2, 0}}});
  }
};

struct TInsertCase {
  const char* Name;
  int Index;
  bool Added;
  // After a refusal this is one of the lines that were there before, which is why all refused
  // cases expect ElemLine.
  uint8_t Code; // of the element at Index afterwards
};

TEST_F(InsertReplace, InsertRoutinesPlaceTheirElementAndRefuseLikeTheAddRoutines)
{
  using Fn = bool (*)(TOblBufer&, int);
  // The limits differ by kind. A line of length 0.0005 and one reaching 2e11 are refused, whereas
  // an arc with its ends at 3e11 is taken. An arc whose two ends coincide is stored as a circle.
  // The lambdas capture nothing, so they convert to the plain function pointer Fn.
  const std::pair<TInsertCase, Fn> cases[] = {
      {{"line", 1, true, ElemLine}, [](TOblBufer& B, int I) { return InsertLin(B, I, TLinSpec{.Seg = {{5, 5}, {6, 6}}}); }},
      {{"short line", 1, false, ElemLine},
       [](TOblBufer& B, int I) { return InsertLin(B, I, TLinSpec{.Seg = {{0, 0}, {0.0005, 0}}}); }},
      {{"far line", 0, false, ElemLine},
       [](TOblBufer& B, int I) { return InsertLin(B, I, TLinSpec{.Seg = {{0, 0}, {2e11, 0}}}); }},
      {{"circle", 0, true, ElemCircle},
       [](TOblBufer& B, int I) { return InsertOkr(B, I, TOkrSpec{.Circle = {{1, 1}, 2}}); }},
      {{"tiny circle", 0, false, ElemLine},
       [](TOblBufer& B, int I) { return InsertOkr(B, I, TOkrSpec{.Circle = {{1, 1}, 1e-10}}); }},
      {{"arc", 2, true, ElemArc},
       [](TOblBufer& B, int I) { return InsertDug(B, I, TDugSpec{.Arc = {true, {1, 0}, {0, 1}, {0, 0}}}); }},
      {{"far arc is taken", 1, true, ElemArc},
       [](TOblBufer& B, int I) { return InsertDug(B, I, TDugSpec{.Arc = {true, {3e11, 0}, {0, 3e11}, {0, 0}}}); }},
      {{"closed arc becomes a circle", 1, true, ElemCircle},
       [](TOblBufer& B, int I) { return InsertDug(B, I, TDugSpec{.EndStyle = 2, .Arc = {true, {2, 0}, {2, 0}, {0, 0}}}); }},
      {{"arc with a NaN", 1, false, ElemLine},
       [](TOblBufer& B, int I) { return InsertDug(B, I, TDugSpec{.Arc = {true, {1, 0}, {0, NaN}, {0, 0}}}); }},
      {{"empty text is taken", 0, true, ElemText},
       [](TOblBufer& B, int I) { return InsertText(B, I, TTextSpec{.Text = ""}); }},
      {{"far text", 0, false, ElemLine},
       [](TOblBufer& B, int I) { return InsertText(B, I, TTextSpec{.Text = "a", .Start = {0, 2e11}}); }},
  };
  for (const auto& [c, fn] : cases) {
    // Each case gets a fresh buffer, so an element added by one case cannot shift the indices of
    // the next.
    TOblBufer b{ScratchLayerNumber};
    AddLin(b, TLinSpec{.Seg = {{0, 0}, {1, 0}}});
    AddLin(b, TLinSpec{.Seg = {{0, 0}, {2, 0}}});
    EXPECT_EQ(c.Added, fn(b, c.Index)) << c.Name;
    EXPECT_EQ(c.Added ? 3 : 2, b.Count()) << c.Name;
    EXPECT_EQ(c.Code, b.Items(c.Index)->nom) << c.Name;
  }
}

TEST_F(InsertReplace, InsertedElementsAreDrawnUnlessNotDraw)
{
  const int before = FCanvas.Lines;
  ASSERT_TRUE(InsertLin(FObl, 0, TLinSpec{.Seg = {{0, 0}, {100, 100}}}));
  EXPECT_GT(FCanvas.Lines, before);
  // The count is taken again after the first insert, so the check after the guard sees only what
  // the second insert drew.
  const int drawn = FCanvas.Lines;
  {
    TNotDrawGuard nd;
    ASSERT_TRUE(InsertLin(FObl, 0, TLinSpec{.Seg = {{0, 0}, {100, 50}}}));
  }
  EXPECT_EQ(drawn, FCanvas.Lines);
  // Groove lines come from AddLin only.
  EXPECT_THROW(InsertLin(FObl, 0, TLinSpec{.LineType = -5, .Seg = {{0, 0}, {1, 1}}}), EDraft2DError);
}

TEST_F(InsertReplace, InsertTextRepaintsTheWindow)
{
  int repaints = 0;
  FModel.Hooks.Repaint2D = [&] { ++repaints; };
  ASSERT_TRUE(InsertText(FObl, 1, TTextSpec{.Text = "abc", .Start = {1, 2}, .zerk = 3, .Height = 4}));
  EXPECT_EQ(1, repaints);
  const TText& t = At<TText>(FObl, 1);
  EXPECT_EQ("abc", t.Tte.txt);
  EXPECT_EQ(3, t.Tte.zerk);
  // The end point follows from the text: three characters of height 4 take 2 each, so x goes from
  // 1 to 7.
  ExpectNear({7, 2}, t.Tte.tk);
  EXPECT_FALSE(InsertText(FObl, 1, TTextSpec{.Text = "abc", .Start = {NaN, 0}}));
  // A refused text must not trigger a repaint either.
  EXPECT_EQ(1, repaints);
}

// Changed tells whether the replacement takes effect; if not, the old segment and the old line
// type must both remain.
struct TReplaceLinCase {
  const char* Name;
  TLinSpec Spec;
  bool Changed;
};

TEST_F(InsertReplace, ReplaceLinErasesAndStopsOnDegenerateSegments)
{
  const TReplaceLinCase cases[] = {
      {"new segment", {.LineType = 3, .Seg = {{1, 1}, {3, 5}}, .EndStyle = 2, .StartStyle = 1}, true},
      {"thick line keeps its thickness, no end marks", {.LineType = 8, .Seg = {{1, 1}, {3, 5}}, .Thickness = 0.7, .EndStyle = 2}, true},
      {"ends within the tolerance", {.LineType = 3, .Seg = {{1, 1}, {1.0005, 1}}}, false},
      {"NaN end", {.LineType = 3, .Seg = {{1, 1}, {NaN, 1}}}, false},
  };
  for (const TReplaceLinCase& c : cases) {
    TOblBufer b{ScratchLayerNumber};
    // The old thickness 0.3 differs from every expected result, so a value left over from the old
    // line would be noticed.
    AddLin(b, TLinSpec{.Seg = {{0, 0}, {10, 0}}, .Thickness = 0.3});
    TLin& l = At<TLin>(b, 0);
    ReplaceLin(b, 0, c.Spec);
    if (c.Changed) {
      EXPECT_EQ(c.Spec.Seg, l.Tli) << c.Name;
      ExpectNear(LinMiddle(c.Spec.Seg), l.tc);
      EXPECT_EQ(c.Spec.LineType, l.tipl) << c.Name;
      // A thick line takes its thickness from the spec and drops the end marks. Other types keep
      // their marks and store -1 as the thickness.
      const bool thick = c.Spec.LineType == LineTypeThick;
      EXPECT_EQ(thick ? 0 : c.Spec.StartStyle, l.tipns) << c.Name;
      EXPECT_EQ(thick ? 0 : c.Spec.EndStyle, l.tipks) << c.Name;
      EXPECT_DOUBLE_EQ(thick ? c.Spec.Thickness : -1.0, l.tolst) << c.Name;
    } else {
      EXPECT_EQ((LIN{{0, 0}, {10, 0}}), l.Tli) << c.Name;
      EXPECT_EQ(1, l.tipl) << c.Name;
    }
  }
  AddOkr(FObl, TOkrSpec{.Circle = {{0, 0}, 1}});
  // An element of the wrong kind and an index past the end both throw, unlike degenerate geometry,
  // which is ignored silently.
  EXPECT_THROW(ReplaceLin(FObl, 2, TLinSpec{.Seg = {{0, 0}, {1, 1}}}), EDraft2DError);
  EXPECT_THROW(ReplaceLin(FObl, 7, TLinSpec{.Seg = {{0, 0}, {1, 1}}}), EDraft2DError);
}

TEST_F(InsertReplace, ReplaceDugKeepsTheDirectionAndStopsOnClosedArcs)
{
  ASSERT_TRUE(AddDug(FObl, TDugSpec{.Arc = {true, {1, 0}, {0, 1}, {0, 0}}}));
  // The reference is read again after each replacement, so ReplaceDug has to change the element in
  // place.
  TDug& d = At<TDug>(FObl, 2);
  // The direction comes from the new arc, false here where the old one had true. With radius 2 the
  // middle lies at 45 degrees, at (√2, √2).
  const DUGA cw{false, {0, 2}, {2, 0}, {0, 0}};
  ReplaceDug(FObl, 2, TDugSpec{.LineType = 2, .StartStyle = 1, .EndStyle = 3, .Arc = cw});
  EXPECT_EQ(cw, d.Tdu);
  EXPECT_EQ(2, d.tipl);
  EXPECT_EQ(1, d.tipns);
  EXPECT_EQ(3, d.tipks);
  ExpectNear({std::sqrt(2.0), std::sqrt(2.0)}, d.tc);
  // Ends that coincide would become a circle on insertion; here they leave the previous arc
  // untouched.
  ReplaceDug(FObl, 2, TDugSpec{.Arc = {true, {5, 0}, {5, 0}, {0, 0}}});
  EXPECT_EQ(cw, d.Tdu);
  EXPECT_EQ(ElemArc, FObl.Items(2)->nom);
  EXPECT_THROW(ReplaceDug(FObl, 0, TDugSpec{.Arc = cw}), EDraft2DError);
}

class ReplaceTexts : public TElementsTest {
protected:
  void SetUp() override
  {
    FDoc.Activate();
    FLayer = FDoc.TekBufer();
    // Replacements are recorded in the undo store of the same document that owns the layer; the
    // tests count its steps.
    FData.Undo = FDoc.OblOtkat.get();
  }
  TOblOkn FDoc{"d", 1.0};
  TOblBufer* FLayer = nullptr;
  TReplaceTextData FData;
};

TEST_F(ReplaceTexts, EveryOccurrenceIgnoringCaseOneUndoStepEach)
{
  AddText(*FLayer, TTextSpec{.Text = "Шкаф ШКАФ шкаф", .Start = {1, 2}, .zerk = 4, .Height = 3, .Angle = 0.5});
  AddLin(*FLayer, TLinSpec{.Seg = {{0, 0}, {1, 0}}});
  AddText(*FLayer, TTextSpec{.Text = "полка", .Start = {5, 5}});
  AddText(*FLayer, TTextSpec{.Text = "Door", .Start = {7, 7}, .zerk = 2});
  FData.FindText = "шКаФ";
  FData.ReplaceText = "Тумба";
  // Without Replace only the results are collected.
  EXPECT_FALSE(FLayer->ReplaceText(FData, false));
  // The count is per text, not per occurrence: three hits in one string give one result.
  ASSERT_EQ(1, FData.ReplaceCount());
  EXPECT_EQ("Тумба Тумба Тумба", FData.FResults[0].New);
  EXPECT_EQ(0, FDoc.OblOtkat->Count());

  FData.FResults.clear();
  EXPECT_TRUE(FLayer->ReplaceText(FData, true));
  ASSERT_EQ(4, FLayer->Count());
  const TText& t = At<TText>(*FLayer, 0);
  EXPECT_EQ("Тумба Тумба Тумба", t.Tte.txt);
  // The text is changed at its old index and keeps its point, height and angle, but zerk goes from
  // 4 to 0.
  EXPECT_EQ(0, t.Tte.zerk);
  EXPECT_EQ((Pnt{1, 2}), t.Tte.tp);
  EXPECT_EQ(3, t.Tte.hsim);
  EXPECT_EQ(0.5, t.Tte.nakstr);
  // The three occurrences in one text make a single undo step.
  EXPECT_EQ(1, FDoc.OblOtkat->Count());
  EXPECT_EQ(1, FDoc.OblOtkat->CountOtkat);
  EXPECT_EQ("полка", At<TText>(*FLayer, 2).Tte.txt);

  // The search letter is Latin, so both letters in "Door" match, but the Cyrillic one in "полка"
  // does not. That is why just one more undo step appears.
  FData.FindText = "o";
  FData.ReplaceText = "0";
  EXPECT_TRUE(FLayer->ReplaceText(FData, true));
  EXPECT_EQ("D00r", At<TText>(*FLayer, 3).Tte.txt);
  EXPECT_EQ(2, FDoc.OblOtkat->Count());
  // Undo brings the old text back.
  FDoc.OblOtkat->Get();
  EXPECT_EQ("Door", At<TText>(*FLayer, 3).Tte.txt);
  // Undo restores the whole element, including the zerk value 2 that the replacement had reset.
  EXPECT_EQ(2, At<TText>(*FLayer, 3).Tte.zerk);
}

TEST_F(ReplaceTexts, OnlyWhenTextsAreAsked)
{
  AddText(*FLayer, TTextSpec{.Text = "abc"});
  FData.FindText = "b";
  // ReplacedObjects is a set of bits indexed by TReplacedObject. With only this bit set, ordinary
  // texts are skipped although "abc" contains the search string.
  FData.ReplacedObjects = 1u << unsigned(TReplacedObject::roSpecznak);
  EXPECT_FALSE(FLayer->ReplaceText(FData, true));
  EXPECT_EQ(0, FData.ReplaceCount());
  EXPECT_EQ("abc", At<TText>(*FLayer, 0).Tte.txt);
}

// Pieces holds the expected x ranges in order. Where it is empty, only the number of pieces and
// the two outer ends are checked.
struct TPatternCase {
  const char* Name;
  int LineType;
  double Length; // along x, drawing units
  double Scale;
  std::vector<std::pair<double, double>> Pieces; // x ranges; empty: count only
  size_t Count;
};

TEST_F(InsertReplace, DrawToOblAddsTheDashesOfTheLineType)
{
  // Length of a dash in the 40 mm dash-dot case: three dashes and two groups of gap 2, dot 0.5,
  // gap 2 fill the line, so 3u + 9 = 40.
  const double u = 31.0 / 3;
  // The dashes are fitted so that the line both starts and ends with one: 30 mm takes four of 6
  // and three gaps of 2. Lines too short for the pattern stay solid, and so does one that would
  // need too many dashes. At scale 0.5 a length of 60 is 30 mm on paper, so there are again four
  // dashes, now 12 long with gaps of 4.
  const TPatternCase cases[] = {
      {"dashed 30 mm", 3, 30, 1, {{0, 6}, {8, 14}, {16, 22}, {24, 30}}, 4},
      {"dashed 8 mm is solid", 3, 8, 1, {{0, 8}}, 1},
      {"dash-dot 20 mm is solid", 4, 20, 1, {{0, 20}}, 1},
      {"dash-dot 40 mm", 4, 40, 1, {{0, u}, {u + 2, u + 2.5}, {u + 4.5, 2 * u + 4.5}, {2 * u + 6.5, 2 * u + 7}, {2 * u + 9, 40}}, 5},
      {"dash-two-dots 30 mm is solid", 7, 30, 1, {{0, 30}}, 1},
      {"halved scale doubles the dashes", 3, 60, 0.5, {{0, 12}, {16, 28}, {32, 44}, {48, 60}}, 4},
      {"solid", 1, 30, 1, {{0, 30}}, 1},
      {"zig-zag", 9, 20, 1, {}, 5},
      {"wave of 20 mm in 20 steps", 6, 20, 1, {}, 20},
      {"too many dashes for one line: solid", 3, 1e9, 1, {{0, 1e9}}, 1},
  };
  for (const TPatternCase& c : cases) {
    // The scale is read from the shared context, so each case sets its own before the line is
    // drawn.
    FContext.Drafting.MstbTek = c.Scale;
    TOblBufer line{ScratchLayerNumber}, out{ScratchLayerNumber};
    ASSERT_TRUE(AddLin(line, TLinSpec{.LineType = c.LineType, .Seg = {{0, 0}, {c.Length, 0}}}));
    At<TLin>(line, 0).DrawToObl(out);
    // A wrong count has to stop the test here, because the loop below indexes out by the expected
    // pieces.
    ASSERT_EQ(c.Count, size_t(out.Count())) << c.Name;
    for (size_t i = 0; i < c.Pieces.size(); ++i) {
      const TLin& p = At<TLin>(out, int(i));
      EXPECT_TRUE(SameSegment(LIN{{c.Pieces[i].first, 0}, {c.Pieces[i].second, 0}}, p.Tli, 1e-9))
          << c.Name << " piece " << i << ": " << p.Tli.pl1.xp << ".." << p.Tli.pl2.xp;
    }
    if (c.Count > 0) {
      // The pieces run from end to end.
      ExpectNear({0, 0}, At<TLin>(out, 0).Tli.pl1);
      ExpectNear({c.Length, 0}, At<TLin>(out, out.Count() - 1).Tli.pl2);
    }
  }
  // A line of type 10 is accepted by AddLin but yields no pieces at all, not even a solid one.
  TOblBufer hidden{ScratchLayerNumber}, out{ScratchLayerNumber};
  ASSERT_TRUE(AddLin(hidden, TLinSpec{.LineType = 10, .Seg = {{0, 0}, {30, 0}}}));
  At<TLin>(hidden, 0).DrawToObl(out);
  EXPECT_EQ(0, out.Count());
}

} // namespace
