/*
 * Checks that annotation signs are built, read back and rebuilt consistently. The usual path is to
 * make a sign in FObl with Make, then either call RebuildSpecznak on it in place or let Moved
 * commit a transformed copy into FWrite, and compare the Dump text with a literal or with what the
 * builder itself writes. GetSpecznakTexts goes the other way, from elements back to the strings.
 * Two tests draw random signs from fixed seeds, one checks that previews leave no elements, and
 * the last runs the builders while a different editor context is current.
 */
#include "draftcmds/signs/SignRebuild.h"

#include "draft2d/elements/Annotation.h"
#include "draft2d/model/ShapeList.h"
#include "draftcmds/signs/FramedSigns.h"
#include "draftcmds/signs/LeaderSigns.h"
#include "draftcmds/signs/SignSupport.h"
#include "draftcmds/tests/SignTestSupport.h"
#include "settings/MvrParams.h"

#include <gtest/gtest.h>

#include <functional>
#include <numbers>

namespace {

constexpr double Pi = std::numbers::pi;

class SignRebuild : public TSignTest {
protected:
  // A sign of Kind at P in FObl whose inner elements Build writes.
  TSpecznak& Make(int Kind, const Pnt& P, const std::function<void()>& Build)
  {
    // The sign has to be opened before Build runs, because the builders take no sign as an
    // argument: what they write lands inside it only while s is open. The returned reference
    // points into FObl and dies when that buffer is cleared.
    auto s = NewSpecznak(FObl, Kind, P);
    Build();
    return s.Made();
  }
  // The sign moved by D (and turned by Fi about the origin) as the element model
  // commits it: into FWrite, rebuilt there.
  TSpecznak& Moved(TSpecznak& S, const Pnt& D, double Fi = 0)
  {
    // Exactly one new element must appear, since the result is simply taken from the end of
    // FWrite. EXPECT is used because the ASSERT macros need a function that returns void. S itself
    // stays in FObl unmoved, so one sign can be moved several times.
    const int before = FWrite.Count();
    S.Affin(false, Fi, D.xp, D.yp, 1, {0, 0}, true);
    EXPECT_EQ(before + 1, FWrite.Count());
    return At<TSpecznak>(FWrite, FWrite.Count() - 1);
  }
};

TEST_F(SignRebuild, Kind1Golden)
{
  // The third point is 40 away, yet the shelf comes out 12 long: the point gives the direction and
  // the upper text the length. ABCD runs from 2 to 12, and AB, half as wide, is centred under it
  // at 4.5. The leader texts are turned by atan(20/30) = 33.6901 degrees and stand 2 above and 7
  // below their line, the same offsets as on the shelf.
  TSpecznak& s = Make(1, {-30, -20}, [this] {
    BuildSpecznak1to18(FContext, 1, {-30, -20}, {0, 0}, {40, 0}, 1, 0, {"ABCD", "AB", "E", "FG"});
  });
  EXPECT_EQ("L2 1/0 (-30 -20)-(0 0)\n"
            "L2 0/0 (0 0)-(12 0)\n"
            "T 'ABCD' (2 2) a=0 h=5\n"
            "T 'AB' (4.5 -7) a=0 h=5\n"
            "T 'E' (-15.2697 -7.77607) a=33.6901 h=5\n"
            "T 'FG' (-10.2774 -15.2645) a=33.6901 h=5\n",
            Dump(*s.Structur));
}

TEST_F(SignRebuild, TextsAreReadBackInTheirRoles)
{
  const TSignTexts t{"ABCD", "AB", "E", "FG"};
  // Leaders from all four quadrants and shelves in all four directions, one of them slightly
  // tilted, because the role of a text has to be recovered from where it stands relative to the
  // lines. None of these leaders lies in the angle ranges where the leader texts are dropped, see
  // SeededSignsReadBackTheirTexts; {20, -30}, at 303.7 degrees, comes close to the limit of 300.
  struct Case {
    Pnt P1, P3;
  } cases[] = {
      {{-30, -20}, {40, 0}}, {{30, -20}, {-40, 0}}, {{-30, 20}, {40, 1}}, {{30, 20}, {-40, 0}},
      {{-20, -30}, {0, 40}}, {{20, -30}, {0, -40}}, {{30, -30}, {40, 0}}, {{0, -30}, {40, 0}},
  };
  for (const Case& c : cases) {
    TSpecznak& s = Make(1, c.P1, [&] { BuildSpecznak1to18(FContext, 1, c.P1, {0, 0}, c.P3, 1, 0, t); });
    TSignTexts read;
    EXPECT_TRUE(GetSpecznakTexts(s, read));
    EXPECT_EQ(t, read) << c.P1.xp << " " << c.P1.yp << " " << c.P3.xp << " " << c.P3.yp;
  }
  // Kind 19 is not read: False and four empty texts.
  std::vector<std::string> lines{"1", "2"};
  TSpecznak& p = Make(19, {-10, -10}, [&] { BuildPositionSign(FContext, true, {-10, -10}, {0, 0}, lines); });
  // Filled beforehand so that the check below shows the texts being cleared, not merely left
  // alone, when the kind is not readable.
  TSignTexts read{"x", "x", "x", "x"};
  EXPECT_FALSE(GetSpecznakTexts(p, read));
  EXPECT_EQ(TSignTexts{}, read);
  // A sign without texts finds none.
  TSpecznak& bare =
      Make(5, {-10, -10}, [this] { BuildSpecznak1to18(FContext, 5, {-10, -10}, {0, 0}, {10, 0}, 1, 0, {}); });
  EXPECT_FALSE(GetSpecznakTexts(bare, read));
}

TEST_F(SignRebuild, Kind1KeepsItsLengthsWhenMovedOrTurned)
{
  const TSignTexts t{"ABCD", "AB", "", ""};
  TSpecznak& s = Make(1, {-30, -40}, [&] { BuildSpecznak1to18(FContext, 1, {-30, -40}, {0, 0}, {40, 0}, 1, 0, t); });
  // The leader is 50 long (30, 40, 50). Item 0 is the leader, item 1 the shelf and the texts
  // follow; the tests of kind 1 rely on that order.
  const double leader = Length(s.Structur->Items(0)->View().L);
  const double shelf = Length(s.Structur->Items(1)->View().L);
  for (double fi : {0.0, Pi / 6, 2.0}) {
    TSpecznak& m = Moved(s, {100, 50}, fi);
    EXPECT_NEAR(leader, Length(m.Structur->Items(0)->View().L), 1e-9) << fi;
    EXPECT_NEAR(shelf, Length(m.Structur->Items(1)->View().L), 1e-9) << fi;
    TSignTexts read;
    EXPECT_TRUE(GetSpecznakTexts(m, read));
    EXPECT_EQ(t, read);
  }
  // From scale 1 to 2 they halve in drawing units, the same on the sheet.
  SetScale(2);
  // The last argument is the scale the sign was drawn at, the new one is taken from the context.
  // Lengths are multiplied by old/new = 1/2, so the leader goes from 50 to 25. The arrow tip is
  // the fixed point, and the text height stays 5 because it is kept in sheet units.
  RebuildSpecznak(FContext, s, 1);
  EXPECT_NEAR(leader / 2, Length(s.Structur->Items(0)->View().L), 1e-9);
  EXPECT_NEAR(shelf / 2, Length(s.Structur->Items(1)->View().L), 1e-9);
  ExpectNear({-30, -40}, s.Structur->Items(0)->View().L.pl1);
  EXPECT_EQ(5, s.Structur->Items(2)->TextLine()->hsim);
}

TEST_F(SignRebuild, MovedSignsComeBackAsTheBuildersMakeThem)
{
  if (!FModel.ShapeList2D)
    FModel.ShapeList2D = std::make_unique<TShapeList>();
  using TBuild = std::function<void(const Pnt&)>;
  // Each Build takes the sign's origin and must place everything relative to it, as it is run once
  // at zero and once at the offset. Leaders are written before the frame or cells, the order in
  // which the rebuild finds them.
  struct Case {
    int Kind;
    TBuild Build;
  } cases[] = {
      {19, [this](const Pnt& O) {
         std::vector<std::string> l{"12", "3"};
         BuildPositionSign(FContext, true, O + Pnt{-20, -5}, O, l);
       }},
      {20, [this](const Pnt& O) {
         SignSupport::Line(FContext, true, O + Pnt{-20, -10}, O + Pnt{-5, 0}, 2, 13);
         SignSupport::Line(FContext, true, O + Pnt{-5, 0}, O, 2);
         BuildTextBoxSign(FContext, O, "AB", 5, 0);
       }},
      {21, [this](const Pnt& O) {
         SignSupport::Line(FContext, true, O + Pnt{20, 10}, O, 2, 1);
         BuildTextBoxSign(FContext, O, "ABCDEFGH", -20, -10);
       }},
      {25, [this](const Pnt& O) {
         SignSupport::Line(FContext, true, O + Pnt{-20, -10}, O, 2, 1);
         BuildMarkSign(FContext, 25, O, "&2&", 20, 10, "AB", "3", "");
       }},
      {29, [this](const Pnt& O) {
         SignSupport::Line(FContext, true, O + Pnt{-20, -10}, O, 2, 1);
         BuildMarkSign(FContext, 29, O, "A", 20, 10, "BCDEFGHIJ", "", "");
       }},
      {31, [this](const Pnt& O) { BuildCircleLeaderSign(FContext, true, O, O + Pnt{0, 5}, "AB", O + Pnt{60, 40}, O + Pnt{30, 40}); }},
      {35, [this](const Pnt& O) { BuildShelfSign(FContext, 35, true, O + Pnt{30, 30}, O, "AB", "U", "LL"); }},
      {38, [this](const Pnt& O) { BuildShelfSign(FContext, 38, true, O + Pnt{-30, 20}, O, "7", "", "L"); }},
      {39, [this](const Pnt& O) { BuildViewArrowSign(FContext, true, O, "A", 0.3); }},
      {41, [this](const Pnt& O) { BuildRoughnessSign(FContext, 41, true, O, 0, O + Pnt{0, 10}, "Ra", "U", "L", false, {}, {}); }},
      {42, [this](const Pnt& O) { BuildRoughnessSign(FContext, 42, true, O, 2, O + Pnt{0, -10}, "", "", "L", false, {}, {}); }},
      {44, [this](const Pnt& O) { BuildRoughnessSign(FContext, 44, true, O, 0, O + Pnt{0, 10}, "Ra", "U", "", false, {}, {}); }},
      {36, [this](const Pnt& O) { BuildShelfSign(FContext, 36, true, O + Pnt{30, 30}, O, "", "", "LL"); }},
      {46, [this](const Pnt& O) { BuildRoughnessSign(FContext, 46, true, O, 0.5, O + Pnt{0, -10}, "", "", "", false, {}, {}); }},
      {48, [this](const Pnt& O) { BuildPointMark(FContext, 48, O); }},
      {50, [this](const Pnt& O) { BuildDirectionArrow(FContext, 50, O, 1); }},
      {51, [this](const Pnt& O) { BuildDirectionArrow(FContext, 51, O, 4); }},
      {40, [this](const Pnt& O) { BuildSectionLine(FContext, true, {O, O + Pnt{50, 0}, O + Pnt{50, 40}}, O + Pnt{80, 40}, "Б"); }},
  };
  const Pnt d{7, -3};
  for (const Case& c : cases) {
    TSpecznak& s = Make(c.Kind, {0, 0}, [&] { c.Build({0, 0}); });
    // Make has put these signs at {0, 0}, but their builders are given the far point first, so Tp
    // is set to that same point: (-30, 20) for 38 and (30, 30) for the others. Change it together
    // with the builder calls in the table.
    if (c.Kind >= 35 && c.Kind <= 38)
      s.Tp = c.Kind == 38 ? Pnt{-30, 20} : Pnt{30, 30};
    const int count = s.Structur->Count();
    // Without this a builder that wrote nothing would pass, an empty dump being equal to an empty
    // dump.
    ASSERT_GT(count, 0) << c.Kind;
    TSpecznak& m = Moved(s, d);
    // The reference is built directly at the offset into a scratch buffer. The inner block ends
    // the redirection before the next sign is made.
    TOblBufer expected{ScratchLayerNumber};
    {
      TOblWriteGuard write(&expected);
      c.Build(d);
    }
    EXPECT_EQ(Dump(expected), Dump(*m.Structur)) << c.Kind;
  }
}

TEST_F(SignRebuild, MarksAndFramesAfterATransform)
{
  // Kind 26 is rebuilt with the arrow at its first leader segment.
  TSpecznak& mark = Make(26, {0, 0}, [this] {
    // The leader is written without an arrow, so the 1 found in tipns after the move can only come
    // from the rebuild. The six elements are the leader, the text and the four sides of its cell.
    SignSupport::Line(FContext, true, {0, 0}, {10, 10}, 2);
    BuildMarkSign(FContext, 26, {10, 10}, "A", 10, 10, "", "", "");
  });
  TSpecznak& m = Moved(mark, {1, 1});
  EXPECT_EQ(1, m.Structur->Items(0)->tipns);
  EXPECT_EQ(6, m.Structur->Count());
  // Kind 22 keeps its frame's lower left corner.
  TSpecznak& box = Make(22, {3, 4}, [this] { BuildTextBoxSign(FContext, {3, 4}, "ABCDEFGH", 1, 1); });
  TSpecznak& b = Moved(box, {10, 0});
  // The corner (3, 4) moves by 10 to (13, 4). The width of 24 is the text's 20 with 2 on either
  // side, and the text is centred in the height of 10: 4 + 2.5 = 6.5.
  EXPECT_EQ("T 'ABCDEFGH' (15 6.5) a=0 h=5\n"
            "L2 0/0 (13 4)-(37 4)\n"
            "L2 0/0 (37 4)-(37 14)\n"
            "L2 0/0 (37 14)-(13 14)\n"
            "L2 0/0 (13 14)-(13 4)\n",
            Dump(*b.Structur));
  // Kind 23 has no leader of its own: the cells start at the sign's point.
  TSpecznak& row = Make(23, {5, 5}, [this] {
    SignSupport::Line(FContext, true, {0, 0}, {5, 5}, 2);
    BuildMarkSign(FContext, 23, {5, 5}, "A", 1, 1, "", "", "");
  });
  TSpecznak& r = Moved(row, {0, 10});
  ExpectNear({5, 15}, r.Structur->Items(0)->View().L.pl1);
  // The leader line written above is gone: five elements are left, the text and four sides of a
  // single cell.
  EXPECT_EQ(5, r.Structur->Count());
}

TEST_F(SignRebuild, MultiLeaderNoteIsReversedWhenItsArrowSitsAtTheEnd)
{
  TSpecznak& s = Make(47, {0, 0}, [this] {
    // Only this line has its arrow at the far end. The rebuild swaps its ends so that the arrow
    // comes first, leaves the other two lines alone, and moves Tp from {0, 0} to the arrow tip.
    SignSupport::Line(FContext, true, {0, 0}, {-20, -20}, 2, 0, 1); // the arrow at the end
    SignSupport::Line(FContext, true, {0, 0}, {20, 0}, 2);
    SignSupport::Line(FContext, true, {10, -20}, {0, 0}, 2, 1);
  });
  RebuildSpecznak(FContext, s, 1);
  EXPECT_EQ("L2 1/0 (-20 -20)-(0 0)\n"
            "L2 0/0 (0 0)-(20 0)\n"
            "L2 1/0 (10 -20)-(0 0)\n",
            Dump(*s.Structur));
  ExpectNear({-20, -20}, s.Tp);
}

TEST_F(SignRebuild, SignsWithTooFewElementsAreLeftAsTheyWere)
{
  // Paired by index with kinds below, so an entry has to be added or moved in both arrays. Each
  // sign lacks an element its kind needs, or has a kind the rebuild does not know, and its dump
  // must not change.
  const std::function<void()> builds[] = {
      [this] { SignSupport::Circle(FContext, true, {0, 0}, 3); },                                    // 1: no leader
      [this] { SignSupport::Text(FContext, "x", {0, 0}, 0); },                                       // 19
      [this] { SignSupport::Line(FContext, true, {0, 0}, {3, 0}); },                                  // 21: no frame
      [this] { SignSupport::Line(FContext, true, {0, 0}, {3, 0}); SignSupport::Text(FContext, "A", {3, 0}, 0); }, // 25: no cells
      [this] { SignSupport::Line(FContext, true, {0, 0}, {3, 0}); },                                  // 31: no circle
      [this] { SignSupport::Circle(FContext, true, {0, 0}, 3); },                                    // 35: no leader
      [this] { SignSupport::Line(FContext, true, {0, 0}, {3, 0}, 2, 1); },                            // 37: no triangle
      [this] { SignSupport::Text(FContext, "x", {0, 0}, 0); },                                       // 40
      [this] { SignSupport::Circle(FContext, true, {0, 0}, 3); },                                    // 41
      [this] { SignSupport::Text(FContext, "x", {0, 0}, 0); },                                       // 50
      [] {},                                                                             // 48
      [this] { SignSupport::Line(FContext, true, {0, 0}, {3, 0}); },                                  // 60: no such kind
  };
  const int kinds[] = {1, 19, 21, 25, 31, 35, 37, 40, 41, 50, 48, 60};
  for (size_t i = 0; i < std::size(kinds); ++i) {
    TSpecznak& s = Make(kinds[i], {0, 0}, builds[i]);
    const std::string before = Dump(*s.Structur);
    RebuildSpecznak(FContext, s, 1);
    EXPECT_EQ(before, Dump(*s.Structur)) << kinds[i];
  }
  // A kind-1 sign of a single line is read with a shelf of no length.
  TSpecznak& one = Make(3, {0, 0}, [this] { SignSupport::Line(FContext, true, {0, 0}, {3, 0}, 2, 4); });
  RebuildSpecznak(FContext, one, 1);
  // The end mark 4 survives and no second line is written for the empty shelf.
  EXPECT_EQ("L2 4/0 (0 0)-(3 0)\n", Dump(*one.Structur));
}

TEST_F(SignRebuild, KindsKeptAsTransformed)
{
  // The elements are deliberately not what a builder would make for these kinds. If a rebuild took
  // place they would be replaced, whereas a plain transform only shifts them: the circle keeps
  // radius 7 and its centre goes to (5, 5).
  for (int kind : {32, 33, 34, 48, 49, 52}) {
    TSpecznak& s = Make(kind, {0, 0}, [this] {
      SignSupport::Line(FContext, true, {0, 0}, {3, 0});
      SignSupport::Circle(FContext, true, {0, 0}, 7);
    });
    TSpecznak& m = Moved(s, {5, 5});
    EXPECT_EQ("L2 0/0 (5 5)-(8 5)\n"
              "C2 (5 5) 7\n",
              Dump(*m.Structur))
        << kind;
  }
}

TEST_F(SignRebuild, RebuildKeepsTheDrawingParametersAndColour)
{
  // The drawing's own colour and text height differ from those given to the sign below, so the
  // checks can tell which of the two the rebuild used and whether the drawing's values are still
  // there afterwards.
  FContext.Drafting.LineColors[2] = {0x123456, false};
  FContext.ParRaz80.htxtrn = 3.5;
  TSpecznak& s = Make(1, {-30, -20}, [this] {
    BuildSpecznak1to18(FContext, 1, {-30, -20}, {0, 0}, {40, 0}, 1, 0, {"A", "", "", ""});
  });
  s.Structur->Items(0)->ColorEl = {0x00FF00, false};
  // A sign holds lines as well as texts, hence the cast. The rebuilt text must take this 7, not
  // the drawing's 3.5.
  for (int i = 0; i < s.Structur->Count(); ++i)
    if (TText* t = dynamic_cast<TText*>(s.Structur->Items(i)))
      t->Tte.hsim = 7;
  if (TMvrParams* p = MvrParams())
    p->Text().Suzhenie = 0.8;
  RebuildSpecznak(FContext, s, 1);
  EXPECT_EQ(7, s.Structur->Items(2)->TextLine()->hsim);
  // The colour was put on the leader only; the rebuild gives it to the shelf as well.
  EXPECT_EQ((TPColor{0x00FF00, false}), s.Structur->Items(1)->ColorEl);
  EXPECT_EQ(3.5, FContext.ParRaz80.htxtrn);
  EXPECT_EQ((TPColor{0x123456, false}), FContext.Drafting.LineColors[2]);
  if (TMvrParams* p = MvrParams()) {
    // Unlike the height and the colour, this value does not come back as it was set: after the
    // rebuild it is 1, not 0.8.
    EXPECT_EQ(1, p->Text().Suzhenie);
  }
}

} // namespace

#include <random>

namespace {

TEST_F(SignRebuild, SeededSignsReadBackTheirTexts)
{
  // A fixed seed makes a failure repeatable by its n. The engine's sequence is set by the
  // standard, but the distributions are not, so another standard library may draw other signs.
  std::mt19937 rng(20261228);
  std::uniform_real_distribution<double> coord(-500, 500);
  std::uniform_real_distribution<double> angle(0, 2 * Pi);
  std::uniform_real_distribution<double> length(5, 200);
  std::uniform_int_distribution<int> chars(0, 6);
  const double scales[] = {0.5, 1, 2, 5};
  // Counts down, so a draw of 3 gives "DCB" and a draw of 0 an empty text. Empty texts are wanted,
  // as the remaining ones must still be read in the right roles.
  auto text = [&] {
    std::string s;
    for (int i = chars(rng); i > 0; --i)
      s += char('A' + i);
    return s;
  };
  int along = 0;
  for (int n = 0; n < 400; ++n) {
    SetScale(scales[n % 4]);
    const Pnt p2{coord(rng), coord(rng)};
    const Pnt p1 = p2 + SignSupport::U(angle(rng)) * length(rng);
    const Pnt p3 = p2 + SignSupport::U(angle(rng)) * length(rng);
    const TSignTexts t{text(), text(), text(), text()};
    TSpecznak& s = Make(1, p1, [&] { BuildSpecznak1to18(FContext, 1, p1, p2, p3, 1, 0, t); });
    for (int i = 0; i < s.Structur->Count(); ++i)
      if (const StrTxtNew* x = s.Structur->Items(i)->TextLine()) {
        ASSERT_TRUE(std::isfinite(x->tp.xp) && std::isfinite(x->tp.yp)) << n;
      }
    const double a = PntAngle(p2, p1);
    // Leaders strictly between 90 and 120 degrees, or between 270 and 300, carry no texts along
    // them. The two ranges lie opposite each other, so it does not matter from which end the angle
    // is measured.
    const bool dropped = (a > Pi / 2 && a < 2 * Pi / 3) || (a > 1.5 * Pi && a < 5 * Pi / 3);
    TSignTexts want = t;
    if (dropped)
      want[2] = want[3] = "";
    else if (!t[2].empty() || !t[3].empty())
      ++along;
    TSignTexts read;
    // The result is not checked, because all four texts may be empty or dropped and then there is
    // nothing to find. The comparison covers that case too.
    GetSpecznakTexts(s, read);
    ASSERT_EQ(want, read) << n;
    // A rebuild at the same scale gives the same sign back.
    const std::string before = Dump(*s.Structur);
    RebuildSpecznak(FContext, s, FContext.Drafting.MstbTek);
    ASSERT_EQ(before, Dump(*s.Structur)) << n;
  }
  // Guards against a run in which the leader texts are hardly tested. The dropped ranges cover a
  // sixth of the circle and both texts are empty once in 49, so about 326 of the 400 signs should
  // count.
  EXPECT_GT(along, 200);
}

TEST_F(SignRebuild, PreviewsDrawRubberBandsAndMakeNothing)
{
  // Passing false where the other tests pass true asks for a preview. BuildMarkSign has no such
  // flag and is given a negative kind instead.
  const std::function<void()> previews[] = {
      [this] {
        std::vector<std::string> l{"1", "2"};
        BuildPositionSign(FContext, false, {-10, -10}, {0, 0}, l);
      },
      [this] { BuildCircleLeaderSign(FContext, false, {0, 0}, {0, 5}, "AB", {60, 40}, {30, 40}); },
      [this] { BuildOutlineSign(FContext, nullptr, true, false, {0, 0}, {10, 30}, "A", {60, 60}, {30, 60}); },
      [this] { BuildMarkSign(FContext, -23, {0, 0}, "A", 1, 1, "B", "", ""); },
      [this] { BuildShelfSign(FContext, 37, false, {30, 30}, {0, 0}, "A", "B", "C"); },
      [this] { BuildViewArrowSign(FContext, false, {0, 0}, "A", 1); },
      [this] { BuildRoughnessSign(FContext, 46, false, {0, 0}, 0, {0, 10}, "A", "B", "C", false, {}, {}); },
      [this] { BuildSectionLine(FContext, false, {{0, 0}, {40, 0}}, {20, 30}, "A"); },
      [this] { DrawShelfRubber(FContext); },
  };
  for (size_t i = 0; i < std::size(previews); ++i) {
    // The canvas counters run on from one preview to the next, so each is compared with its value
    // just before the call.
    const int lines = FCanvas.Lines + FCanvas.Ellipses;
    previews[i]();
    EXPECT_EQ(0, FWrite.Count()) << i;
    EXPECT_GT(FCanvas.Lines + FCanvas.Ellipses, lines) << i;
  }
}

// Signs as a foreign file may hold them: any kind number with a few lines (some with
// arrows, some of no length), circles and texts in any order. Reading the texts back,
// rebuilding at another scale and moving must neither fail nor leave a coordinate
// that is not a number.
TEST_F(SignRebuild, SignsOfAnyShapeAreRebuiltWithFiniteElements)
{
  std::mt19937 rng(1228);
  std::uniform_int_distribution<int> kindOf(0, 60);
  std::uniform_int_distribution<int> countOf(0, 9);
  std::uniform_int_distribution<int> what(0, 5);
  std::uniform_int_distribution<int> grid(-4, 4);
  std::uniform_real_distribution<double> angle(0, 2 * Pi);
  const double scales[] = {0.5, 1, 2, 4};
  // Few distinct coordinates, so that ends meet, lines have no length and texts
  // stand on lines as often as not.
  auto point = [&] { return Pnt{5.0 * grid(rng), 5.0 * grid(rng)}; };
  // Counts the signs the rebuild really changed. Many random signs lack the elements their kind
  // needs and are left alone, and without the minimum at the end the test could pass with nothing
  // rebuilt.
  int rebuilt = 0;
  for (int n = 0; n < 3000; ++n) {
    SetScale(scales[n % 4]);
    const int kind = kindOf(rng);
    const int count = countOf(rng);
    TSpecznak& s = Make(kind, point(), [&] {
      for (int i = 0; i < count; ++i) {
        // Half of the draws are lines: 0 without arrows, 1 with one at the start, 2 with one at
        // the end. A 3 is a circle of radius 0 to 4, a 4 the text "AB" and a 5 an empty text.
        // Texts are turned either freely or by quarter turns, since grid(rng) & 3 maps negative
        // draws to 0 to 3 as well.
        const int w = what(rng);
        if (w <= 2)
          SignSupport::Line(FContext, true, point(), point(), SignSupport::ThinLine,
                            w == 1 ? SignSupport::ArrowEnd : SignSupport::NoEnd,
                            w == 2 ? SignSupport::ArrowEnd : SignSupport::NoEnd);
        else if (w == 3)
          SignSupport::Circle(FContext, true, point(), 0.5 * (grid(rng) + 4));
        else
          SignSupport::Text(FContext, w == 4 ? "AB" : "", point(),
                            grid(rng) > 0 ? angle(rng) : Pi / 2 * (grid(rng) & 3));
      }
    });
    TSignTexts texts;
    GetSpecznakTexts(s, texts);
    const std::string before = Dump(*s.Structur);
    // The scale passed as the old one always differs from the current one, so lengths must change:
    // by 2 in three rounds of four, and by 0.5/4 = 1/8 in the fourth.
    RebuildSpecznak(FContext, s, scales[(n + 1) % 4]);
    const std::string after = Dump(*s.Structur);
    rebuilt += after != before ? 1 : 0;
    for (const std::string& d : {after, Dump(*Moved(s, point(), angle(rng)).Structur)}) {
      // Searching the dump for these words works because the only texts used are "AB" and the
      // empty one, which cannot contain them.
      ASSERT_EQ(std::string::npos, d.find("nan")) << n << " kind " << kind << "\n" << before;
      ASSERT_EQ(std::string::npos, d.find("inf")) << n << " kind " << kind << "\n" << before;
    }
    // Ends the life of s and of the moved copy, so nothing may refer to them after this.
    FObl.AllClear();
    FWrite.AllClear();
  }
  EXPECT_GT(rebuilt, 300);
}

// Every element of B with its colour, the inner lists of signs included.
std::string Traced(const TOblBufer& B)
{
  std::string out;
  for (int i = 0; i < B.Count(); ++i) {
    const TElement& e = *B.Items(i);
    // Only colours and nesting are recorded here, no geometry; the caller adds Dump for that.
    out += std::to_string(e.ColorEl.Color) + " ";
    if (const auto* s = dynamic_cast<const TSpecznak*>(&e))
      out += "sign " + std::to_string(s->nomspc) + " {\n" + Traced(*s->Structur) + "}\n";
  }
  return out;
}

// The drawing generator builds on an editor of its own while another one (a window's)
// is current: each builder measures, sizes, colours and writes in the context it is
// given. The current one has another scale, text height, font and colours, and no
// model or renderer, so that anything read from it shows or throws.
TEST_F(SignRebuild, TheGivenContextBuildsWhicheverIsCurrent)
{
  if (!FModel.ShapeList2D)
    FModel.ShapeList2D = std::make_unique<TShapeList>();
  // Distinct colours for the two line types, so that a builder taking the wrong one or the other
  // editor's shows up in Traced.
  FContext.Drafting.LineColors[1] = MakePColor(RgbColor(200, 0, 0), false);
  FContext.Drafting.LineColors[2] = MakePColor(RgbColor(0, 0, 200), false);
  struct Case {
    const char* Name;
    std::function<void(TEditorContext&)> Build;
  } cases[] = {
      {"leader and shelf", [](TEditorContext& C) {
         BuildSpecznak1to18(C, 1, {-30, -20}, {0, 0}, {40, 0}, 1, 0, {"ABCD", "AB", "E", "FG"});
       }},
      {"position sign", [](TEditorContext& C) {
         std::vector<std::string> l{"12", "3"};
         BuildPositionSign(C, true, {-20, -5}, {0, 0}, l);
       }},
      {"leader note", [this](TEditorContext& C) {
         BuildLeaderText(C, FObl, 1, -1, 1.4, {20, -20}, {0, 0}, -30, 1, 0, "AB", "C", 0);
       }},
      {"mark cells", [](TEditorContext& C) { BuildMarkSign(C, 25, {0, 0}, "&2&", 20, 10, "AB", "3", ""); }},
      {"mark cells from the grips", [this](TEditorContext& C) {
         // This step takes its input from the shape list and the context, not from arguments.
         // Points and texts are therefore set on C, and the checks at the end make sure that none
         // of them reached the other editor.
         for (const Pnt& p : {Pnt{0, 0}, Pnt{10, 10}, Pnt{12, 12}, Pnt{40, 10}})
           FModel.ShapeList2D->Copy(p);
         C.Dim.PrimitivTek.tt.txt = "A";
         C.Dim.PrimitivExt1.tt.txt = "B";
         C.KomPnt[1] = {0, 0};
         C.KomPnt[2] = {10, 10};
         DrawMarkLeaderStep(C, true, 25);
       }},
      {"section mark", [this](TEditorContext& C) {
         BuildSectionMark(C, FObl, {0, 0}, "Б", 2, "А", true);
         // Points the model back at FWrite, so that the next run writes where it will be read.
         FModel.OblWrite = &FWrite;
       }},
      {"circle sign", [](TEditorContext& C) { BuildShelfSign(C, 35, true, {30, 30}, {0, 0}, "AB", "U", "LL"); }},
      {"letter mark", [this](TEditorContext& C) {
         BuildLetterMark(C, FObl, {0, 0}, "А", 20, Pi / 2);
         FModel.OblWrite = &FWrite;
       }},
      {"rebuild at another scale", [this](TEditorContext& C) {
         TSpecznak* s = nullptr;
         {
           // Only the making of the sign runs with C current. The scope closes before the rebuild,
           // which is the call under test and must work with whichever editor is current then.
           TEditorScope own(C);
           s = &Make(1, {-30, -40},
                     [&] { BuildSpecznak1to18(C, 1, {-30, -40}, {0, 0}, {40, 0}, 1, 0, {"AB", "", "", ""}); });
         }
         RebuildSpecznak(C, *s, 2);
       }},
  };
  for (const Case& c : cases) {
    // Runs the case from the same starting state each time, since builders leave elements, shapes
    // and points behind. An exception becomes part of the result, so in the second run it shows as
    // a difference and the remaining cases still run.
    auto run = [&] {
      FWrite.AllClear();
      FObl.AllClear();
      FModel.ShapeList2D->Cleer();
      FContext.KomPnt = {};
      FContext.ParRaz80.htxtrn = 5;
      try {
        c.Build(FContext);
      } catch (const std::exception& e) {
        return std::string("raised: ") + e.what();
      }
      return Traced(FWrite) + "--\n" + Traced(FObl) + Dump(FWrite) + Dump(FObl);
    };
    const std::string own = run();
    ASSERT_NE(own, "--\n") << c.Name;
    ASSERT_EQ(own.find("raised"), std::string::npos) << c.Name << ": " << own;
    TEditorContext other{TestDraftServices()};
    other.Drafting.MstbTek = 4;
    other.ParRaz80.htxtrn = 50;
    other.ParRaz80.FontName = "Other";
    other.Drafting.LineColors[1] = MakePColor(RgbColor(1, 2, 3), false);
    other.Drafting.LineColors[2] = MakePColor(RgbColor(4, 5, 6), false);
    other.KomPnt[2] = {7, 7};
    const std::array<Pnt, 11> points = other.KomPnt;
    // Declared after other, so it is closed first, and at the end of each pass: the next case's
    // first run again has the fixture's editor current. The second run must match the first in
    // colours, nesting and geometry.
    TEditorScope scope(other);
    EXPECT_EQ(run(), own) << c.Name;
    // A builder may switch editors while it works, but it has to switch back.
    EXPECT_EQ(CurrentEditor(), &other) << c.Name;
    EXPECT_EQ(other.ParRaz80.htxtrn, 50) << c.Name;
    EXPECT_EQ(other.KomPnt, points) << c.Name;
    EXPECT_EQ(other.Dim.PrimitivTek.tt.txt, "") << c.Name;
  }
}

} // namespace
