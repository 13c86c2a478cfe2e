#include "draftcmds/signs/FramedSigns.h"

#include "draft2d/elements/Annotation.h"
#include "draft2d/model/ShapeList.h"
#include "draftcmds/signs/SignSupport.h"
#include "draftcmds/tests/SignTestSupport.h"
#include "services/NumberText.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

constexpr double Pi = std::numbers::pi;

class FramedSigns : public TSignTest {};

TEST_F(FramedSigns, FramedTextGoldens)
{
  // Kind 20: a leader with the open end at its start, then the framed text; the frame
  // of a text narrower than 6 mm is 10 mm wide with the text centred.
  SignSupport::Line(FContext, true, {-20, -10}, {0, 0}, SignSupport::ThinLine, SignSupport::OpenEnd);
  BuildTextBoxSign(FContext, {0, 0}, "AB", 20, 10);
  EXPECT_EQ("L2 13/0 (-20 -10)-(0 0)\n"
            "T 'AB' (2.5 2.5) a=0 h=5\n"
            "L2 0/0 (0 0)-(10 0)\n"
            "L2 0/0 (10 0)-(10 10)\n"
            "L2 0/0 (10 10)-(0 10)\n"
            "L2 0/0 (0 10)-(0 0)\n",
            Dump(FWrite));
  // A wider one has 2 mm on each side and lies on the far side of the arrival.
  FWrite.AllClear();
  BuildTextBoxSign(FContext, {0, 0}, "ABCDEFGH", -1, -1);
  EXPECT_EQ("T 'ABCDEFGH' (-22 -7.5) a=0 h=5\n"
            "L2 0/0 (-24 -10)-(0 -10)\n"
            "L2 0/0 (0 -10)-(0 0)\n"
            "L2 0/0 (0 0)-(-24 0)\n"
            "L2 0/0 (-24 0)-(-24 -10)\n",
            Dump(FWrite));
  // A vertical arrival centres the frame; a horizontal one lowers it by h.
  struct Case {
    double DX, DY;
    Pnt Corner;
  } cases[] = {{0, 5, {-5, 0}}, {0, -5, {-5, -10}}, {5, 0, {0, -5}}, {-5, 0, {-10, -5}}, {-3, 4, {-10, 0}},
               {3, -4, {0, -10}}};
  for (const Case& c : cases) {
    FWrite.AllClear();
    BuildTextBoxSign(FContext, {0, 0}, "AB", c.DX, c.DY);
    ExpectNear(c.Corner, Line(1).pl1);
  }
}

TEST_F(FramedSigns, MarkCells)
{
  // Kind 23: a row; "&2&" at 70 % of the height, the cells 10 mm or the text plus 4.
  BuildMarkSign(FContext, 23, {0, 0}, "&2&", 1, 1, "AB", "", "ABCDEFGH");
  EXPECT_EQ("L2 0/0 (0 0)-(0 10)\n"
            "T '&2&' (2 2.5) a=0 h=3.5\n"
            "L2 0/0 (11.5 0)-(11.5 10)\n"
            "T 'AB' (14 2.5) a=0 h=5\n"
            "L2 0/0 (21.5 0)-(21.5 10)\n"
            "T 'ABCDEFGH' (23.5 2.5) a=0 h=5\n"
            "L2 0/0 (45.5 0)-(45.5 10)\n"
            "L2 0/0 (0 0)-(45.5 0)\n"
            "L2 0/0 (45.5 10)-(0 10)\n",
            Dump(FWrite));
  // A column turns its texts by 90 degrees and keeps them at full height.
  FWrite.AllClear();
  BuildMarkSign(FContext, 27, {0, 0}, "&2&", 1, 1, "AB", "", "ABCDEFGH");
  EXPECT_EQ("L2 0/0 (10 0)-(0 0)\n"
            "T '&2&' (7.5 2) a=90 h=5\n"
            "L2 0/0 (10 11.5)-(0 11.5)\n"
            "T 'AB' (7.5 14) a=90 h=5\n"
            "L2 0/0 (10 21.5)-(0 21.5)\n"
            "T 'ABCDEFGH' (7.5 23.5) a=90 h=5\n"
            "L2 0/0 (10 45.5)-(0 45.5)\n"
            "L2 0/0 (10 0)-(10 45.5)\n"
            "L2 0/0 (0 45.5)-(0 0)\n",
            Dump(FWrite));
  // The side of P follows DX, DY.
  FWrite.AllClear();
  BuildMarkSign(FContext, 25, {0, 0}, "AB", -1, -1, "", "", "");
  ExpectNear({-10, -10}, Line(0).pl1);
  // Four empty texts: nothing at all; a preview adds nothing either.
  FWrite.AllClear();
  BuildMarkSign(FContext, 24, {0, 0}, "", 1, 1, "", "", "");
  BuildMarkSign(FContext, -24, {0, 0}, "AB", 1, 1, "", "", "");
  EXPECT_EQ(0, FWrite.Count());
}

TEST_F(FramedSigns, CircleAndTriangleSigns)
{
  BuildShelfSign(FContext, 35, true, {30, 30}, {0, 0}, "AB", "U", "LL");
  EXPECT_EQ("C1 (0 0) 5\n"
            "T 'AB' (-2.5 -2.5) a=0 h=5\n"
            "L2 1/0 (30 30)-(3.53553 3.53553)\n"
            "T 'U' (5.65685 8.48528) a=45 h=5\n"
            "T 'LL' (12.0208 2.12132) a=45 h=5\n",
            Dump(FWrite));
  // The triangle's text is narrowed to fit; the leader leaves the nearest corner.
  FWrite.AllClear();
  BuildShelfSign(FContext, 38, true, {30, 30}, {0, 0}, "AB", "", "");
  EXPECT_EQ("L1 0/0 (0 8.6)-(7.5 -4.39)\n"
            "L1 0/0 (7.5 -4.39)-(-7.5 -4.39)\n"
            "L1 0/0 (-7.5 -4.39)-(0 8.6)\n"
            "T 'AB' (-2.3037 -2.39) a=0 h=5 w=0.921478\n"
            "L2 4/0 (30 30)-(0 8.6)\n",
            Dump(FWrite));
  // From the forbidden direction the leader texts are dropped.
  FWrite.AllClear();
  BuildShelfSign(FContext, 36, true, Pnt{std::cos(100 * Pi / 180), std::sin(100 * Pi / 180)} * 30, {0, 0}, "", "U",
                 "L");
  EXPECT_EQ(2, FWrite.Count());
}

TEST_F(FramedSigns, CircleSignBringsAHighTextDown)
{
  FContext.ParRaz80.htxtrn = 12;
  BuildShelfSign(FContext, 35, true, {30, 0}, {0, 0}, "AB", "U", "");
  for (int i : {1, 3})
    EXPECT_EQ(5, Text(i).hsim) << i;
  EXPECT_EQ(5, FContext.ParRaz80.htxtrn);
  FWrite.AllClear();
  FContext.ParRaz80.htxtrn = 12;
  BuildShelfSign(FContext, 35, true, {30, 0}, {0, 0}, "", "U", "");
  EXPECT_EQ(12, Text(2).hsim);
  EXPECT_EQ(12, FContext.ParRaz80.htxtrn);
}

TEST_F(FramedSigns, ViewArrowLetterSide)
{
  // At 90 degrees the letter stands left of the arrow's start, at 91 right of it.
  BuildViewArrowSign(FContext, true, {0, 0}, "a", Pi / 2);
  EXPECT_EQ("L1 0/1 (0 0)-(0 15)\n"
            "T 'A' (-4.5 0) a=0 h=5\n",
            Dump(FWrite));
  FWrite.AllClear();
  BuildViewArrowSign(FContext, true, {0, 0}, "б", 91 * Pi / 180);
  EXPECT_EQ("L1 0/1 (0 0)-(-0.261786 14.9977)\n"
            "T 'б' (1.9997 0.0349048) a=0 h=5\n",
            Dump(FWrite));
}

TEST_F(FramedSigns, SectionMarkAndLetterMark)
{
  {
    // Scale 2, no letter, rotated, with a bracketed text whose line breaks go.
    TSpecznak& s = BuildSectionMark(FContext, FObl, {0, 0}, "x\r\n", 2, "", true);
    EXPECT_EQ(34, s.nomspc);
    EXPECT_EQ(s.Structur.get(), FModel.OblWrite);
    EXPECT_EQ("T '2' (0 0) a=0 h=5\n"
              "C1 (10.5 4) 4\n"
              "L1 0/0 (6.5 4)-(8.62132 6.12132)\n"
              "L1 0/0 (6.5 4)-(4.37868 6.12132)\n"
              "T '(x)' (16.5 0) a=0 h=5\n",
              Dump(*s.Structur));
  }
  {
    // A letter at double height, the scale in the system's decimal separator.
    TFormatSettings f = FormatSettings();
    const TFormatSettings saved = f;
    f.DecimalSeparator = ',';
    SetFormatSettings(f);
    TSpecznak& s = BuildSectionMark(FContext, FObl, {0, 0}, "", 0.5, "Б", false);
    SetFormatSettings(saved);
    EXPECT_EQ("T 'Б' (0 0) a=0 h=10\n"
              "T '0,5' (9 0) a=0 h=5\n",
              Dump(*s.Structur));
    EXPECT_EQ(5, FContext.ParRaz80.htxtrn);
  }
  // Kind 40: two strokes, then an arrow and its letter at each.
  TSpecznak& s = BuildLetterMark(FContext, FObl, {0, 0}, "A", 20, Pi / 2);
  ExpectNear({29, 0}, s.Tp);
  EXPECT_EQ("L8 0/0 (-22 0)-(-32 0)\n"
            "L8 0/0 (22 0)-(32 0)\n"
            "L1 1/0 (-29 0)-(-29 -15)\n"
            "T 'A' (-32.5 -13.75) a=0 h=5\n"
            "L1 1/0 (29 0)-(29 -15)\n"
            "T 'A' (30 -13.75) a=0 h=5\n",
            Dump(*s.Structur));
  EXPECT_EQ(1.5, s.Structur->Items(0)->tolst);
}

TEST_F(FramedSigns, RoughnessSigns)
{
  // Kind 41 above a horizontal surface, with a shelf for the upper and lower texts.
  BuildRoughnessSign(FContext, 41, true, {0, 0}, 0, {0, 10}, "Ra", "U", "L", false, {}, {});
  EXPECT_EQ("L2 0/0 (0 0)-(-2.88684 5.00015)\n"
            "L2 0/0 (0 0)-(5.77367 10.0003)\n"
            "T 'Ra' (-3.88684 7.00015) a=0 h=5\n"
            "L2 0/0 (5.77367 10.0003)-(9.27367 10.0003)\n"
            "T 'U' (6.77367 12.0003) a=0 h=5\n"
            "T 'L' (6.77367 3.00029) a=0 h=5\n",
            Dump(FWrite));
  // Kind 45 below it: the bar and the circle at the long leg.
  FWrite.AllClear();
  BuildRoughnessSign(FContext, 45, true, {0, 0}, 0, {0, -10}, "Ra", "", "", false, {}, {});
  EXPECT_EQ("L2 0/0 (0 0)-(2.88684 -5.00015)\n"
            "L2 0/0 (0 0)-(-5.77367 -10.0003)\n"
            "T 'Ra' (-2.11316 -12.0001) a=0 h=5\n"
            "L2 0/0 (2.88684 -5.00015)-(-2.88684 -5.00015)\n"
            "C2 (-5.77367 -10.0003) 2\n",
            Dump(FWrite));
  // Kind 43: the circle inside the check mark.
  FWrite.AllClear();
  BuildRoughnessSign(FContext, 43, true, {0, 0}, 0, {0, 10}, "", "", "", true, LIN{{-5, 0}, {5, 0}},
                     LIN{{0, 0}, {0, -5}});
  EXPECT_EQ(5, FWrite.Count());
  EXPECT_EQ(ElemCircle, Item(4).nom);
  ExpectNear({0, 4}, Item(4).View().O.pl1);
}

TEST_F(FramedSigns, PointMarksAndDirectionArrows)
{
  EXPECT_TRUE(BuildPointMark(FContext, 48, {1, 1}));
  EXPECT_TRUE(BuildPointMark(FContext, 49, {1, 1}));
  EXPECT_EQ("L2 0/0 (6 1)-(-4 1)\n"
            "L2 0/0 (1 6)-(1 -4)\n"
            "C2 (1 1) 0.5\n",
            Dump(FWrite));
  FWrite.AllClear();
  BuildDirectionArrow(FContext, 50, {0, 0}, 0);
  EXPECT_EQ("L2 0/0 (0 0)-(10 0)\n"
            "L2 13/0 (10 0)-(24.33 0)\n",
            Dump(FWrite));
  FWrite.AllClear();
  BuildDirectionArrow(FContext, 51, {0, 0}, 0);
  EXPECT_EQ("L2 0/0 (0 0)-(10 0)\n"
            "L2 0/0 (10 -2.5)-(10 2.5)\n"
            "L2 0/0 (10 2.5)-(14.33 0)\n"
            "L2 0/0 (14.33 0)-(10 -2.5)\n"
            "L2 0/0 (14.33 0)-(24.33 0)\n",
            Dump(FWrite));
  // Another kind (a point mark's number) gets the first piece only.
  FWrite.AllClear();
  BuildDirectionArrow(FContext, 49, {0, 0}, Pi / 2);
  EXPECT_EQ("L2 0/0 (0 0)-(0 10)\n", Dump(FWrite));
}

TEST_F(FramedSigns, CircledTextAtTheFirstGrip)
{
  if (!FModel.ShapeList2D)
    FModel.ShapeList2D = std::make_unique<TShapeList>();
  FModel.ShapeList2D->Copy({10, 10});
  BuildCircledText(FContext, true, "7");
  EXPECT_EQ("C1 (10 10) 5\n"
            "T '7' (8.75 7.5) a=0 h=5\n",
            Dump(FWrite));
  FModel.ShapeList2D->Cleer();
}

TEST_F(FramedSigns, BrokenSectionLine)
{
  // Three vertices: strokes at both ends of each segment, 3 mm beyond the ends, then
  // the arrows towards the side of view, last vertex first.
  BuildSectionLine(FContext, true, {{0, 0}, {50, 0}, {50, 40}}, {80, 40}, "A");
  EXPECT_EQ("L8 0/0 (-3 0)-(7 0)\n"
            "L8 0/0 (50 0)-(45 0)\n"
            "L8 0/0 (50 0)-(50 5)\n"
            "L8 0/0 (50 43)-(50 33)\n"
            "L1 1/0 (50 40)-(65 40)\n"
            "T 'A' (60 41) a=0 h=5\n"
            "L1 1/0 (0 0)-(0 -15)\n"
            "T 'A' (-3.5 -13.75) a=0 h=5\n",
            Dump(FWrite));
}

} // namespace

#include "draftcmds/signs/LeaderSigns.h"

namespace {

class SignSteps : public FramedSigns {
protected:
  void SetUp() override
  {
    if (!FModel.ShapeList2D)
      FModel.ShapeList2D = std::make_unique<TShapeList>();
    FModel.ShapeList2D->Cleer();
  }
  void TearDown() override { FModel.ShapeList2D->Cleer(); }
  void Grips(std::initializer_list<Pnt> P)
  {
    for (const Pnt& p : P)
      FModel.ShapeList2D->Copy(p);
  }
};

TEST_F(SignSteps, BoxLeaderThroughTheGrips)
{
  // The last grip is the text's when slot 0 holds a text.
  Grips({{0, 0}, {10, 5}, {30, 5}});
  FContext.Dim.PrimitivTek.tt.txt = "AB";
  DrawBoxLeaderStep(FContext, true, 20);
  EXPECT_EQ("L2 13/0 (0 0)-(10 5)\n"
            "T 'AB' (12.5 7.5) a=0 h=5\n"
            "L2 0/0 (10 5)-(20 5)\n"
            "L2 0/0 (20 5)-(20 15)\n"
            "L2 0/0 (20 15)-(10 15)\n"
            "L2 0/0 (10 15)-(10 5)\n",
            Dump(FWrite));
  // Kind 22 of one grip: no leader, the box as if the leader came from the lower left.
  FWrite.AllClear();
  FModel.ShapeList2D->Cleer();
  Grips({{5, 5}, {9, 9}});
  DrawBoxLeaderStep(FContext, true, 22);
  ExpectNear({5, 5}, Line(1).pl1);
  EXPECT_EQ(5, FWrite.Count());
}

TEST_F(SignSteps, MarkLeaderThroughTheGrips)
{
  Grips({{0, 0}, {10, 10}, {12, 12}, {40, 10}});
  FContext.Dim.PrimitivTek.tt.txt = "A";
  FContext.Dim.PrimitivExt1.tt.txt = "B";
  FContext.KomPnt[1] = {0, 0};
  FContext.KomPnt[2] = {10, 10};
  DrawMarkLeaderStep(FContext, true, 25);
  ASSERT_EQ(1 + 5 + 2, FWrite.Count()) << Dump(FWrite);
  EXPECT_EQ("L2 1/0 (0 0)-(10 10)\n", Dump(FWrite).substr(0, 21));
  ExpectNear({10, 10}, Line(1).pl1);
}

TEST_F(SignSteps, ExtraLeadersRunFromTheLeaderGripsToTheKnee)
{
  Grips({{0, 0}, {20, 0}, {-10, -10}, {-20, -5}, {15, 2}, {-5, -20}});
  FModel.ShapeList2D->Shapes(5).tptxt = true;
  FModel.ShapeList2D->Shapes(6).es1 = false;
  BuildExtraLeaders(FContext, true);
  EXPECT_EQ("L2 1/0 (-20 -5)-(0 0)\n", Dump(FWrite));
}

} // namespace
