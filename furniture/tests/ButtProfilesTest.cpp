// The cross-section profiles of groove and edging presets, the corner fillet, and the
// groove a band takes from its material's preset.
#include "furniture/ButtConvert.h"

#include "furniture/FurnPanel.h"
#include "geometry/ElemList2D.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Model3D.h"
#include "persistence/TempFile.h"
#include "settings/CutEdgeDocument.h"
#include "settings/MaterialRecords.h"
#include "settings/MvrParams.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

// Checks the 2D outlines that TRevetSide2DAction makes for bands and grooves, first straight from
// numbers, then from preset parameters, and last through ConvertButt with a preset looked up by
// name. Simple outlines are compared line by line, the others by element count, closure and
// bounding box. The preset tests share a fixture that writes a presets file into a temporary
// folder. They change that file between conversions to show that the lookup follows the file and
// the document it is given.
struct Seg {
  T2DPoint A, B;
};

// Order and direction count: the same outline started at another corner or run backwards fails. A
// wrong count leaves only this helper, which keeps Want[i] in range, and the calling test goes on.
void ExpectLines(const T2DElemList& L, const std::vector<Seg>& Want)
{
  ASSERT_EQ(L.Count(), static_cast<int>(Want.size()));
  for (int i = 0; i < L.Count(); ++i) {
    ASSERT_TRUE(L[i]->IsLine()) << i;
    EXPECT_NEAR(L[i]->AsLine().Pos1.x, Want[i].A.x, 1e-9) << i;
    EXPECT_NEAR(L[i]->AsLine().Pos1.y, Want[i].A.y, 1e-9) << i;
    EXPECT_NEAR(L[i]->AsLine().Pos2.x, Want[i].B.x, 1e-9) << i;
    EXPECT_NEAR(L[i]->AsLine().Pos2.y, Want[i].B.y, 1e-9) << i;
  }
}

// Compares extents only, so a wrong shape with the right box passes; callers check closure or
// element count separately where that matters.
void ExpectBox(const T2DElemList& L, T2DPoint Min, T2DPoint Max)
{
  T2DPoint a, b;
  L.Gabarits(a, b);
  EXPECT_NEAR(a.x, Min.x, 1e-9);
  EXPECT_NEAR(a.y, Min.y, 1e-9);
  EXPECT_NEAR(b.x, Max.x, 1e-9);
  EXPECT_NEAR(b.y, Max.y, 1e-9);
}

// The first size lies along x and the second along y. With offset 1 the slanted line still runs
// from (0, 16) to (5, 0); the outline only grows outwards, to x = -1 and y = -1, which turns three
// lines into five.
TEST(ButtProfiles, FlatFaceIsATriangleAndAnOffsetWidensIt)
{
  T2DElemList L;
  TRevetSide2DAction::MakeFlatFaceProfile(L, 5, 16, 0);
  ExpectLines(L, {{{0, 0}, {0, 16}}, {{0, 16}, {5, 0}}, {{5, 0}, {0, 0}}});
  T2DElemList W;
  TRevetSide2DAction::MakeFlatFaceProfile(W, 5, 16, 1);
  ExpectLines(W, {{{-1, -1}, {-1, 16}}, {{-1, 16}, {0, 16}}, {{0, 16}, {5, 0}}, {{5, 0}, {5, -1}}, {{5, -1}, {-1, -1}}});
  EXPECT_TRUE(W.IsClosedContour());
}

// R is the radius and T the thickness passed in; P1, P2 and C are the expected start, end and
// centre of the arc.
struct RoundCase {
  double R, T;
  T2DPoint P1, P2, C;
};

class ButtRounding : public testing::TestWithParam<RoundCase> {};

TEST_P(ButtRounding, TheArcMeetsFaceAndSide)
{
  const RoundCase& c = GetParam();
  T2DElemList L;
  // The offset comes before the thickness here, the other way round from MakeFlatFaceProfile.
  TRevetSide2DAction::MakeRoundingProfile(L, c.R, 0, c.T);
  ASSERT_EQ(L.Count(), 3);
  ASSERT_TRUE(L[1]->IsArc());
  const T2DArc& A = L[1]->AsArc();
  EXPECT_NEAR(A.Pos1.x, c.P1.x, 1e-3);
  EXPECT_NEAR(A.Pos1.y, c.P1.y, 1e-3);
  EXPECT_NEAR(A.Pos2.x, c.P2.x, 1e-3);
  EXPECT_NEAR(A.Pos2.y, c.P2.y, 1e-3);
  EXPECT_NEAR(A.Center.x, c.C.x, 1e-3);
  EXPECT_NEAR(A.Center.y, c.C.y, 1e-3);
  EXPECT_FALSE(A.ArcDir);
  EXPECT_NEAR(PointDistance2D(A.Center, A.Pos1), c.R, 1e-9);
  EXPECT_NEAR(PointDistance2D(A.Center, A.Pos2), c.R, 1e-9);
  EXPECT_TRUE(L.IsClosedContour());
}

// Radius 3 fits into 16, so the arc ends at (0, 3). Radius 20 does not: the arc is cut off at
// height 16, and the centre at height 20 must lie sqrt(20² - 4²) = sqrt(384), about 19.6, from the
// side to keep both ends 20 away.
INSTANTIATE_TEST_SUITE_P(Radii, ButtRounding,
                         testing::Values(RoundCase{3, 16, {3, 0}, {0, 3}, {3, 3}},
                                         RoundCase{20, 16, {std::sqrt(384.0), 0}, {0, 16}, {std::sqrt(384.0), 20}}));

TEST(ButtProfiles, RoundingWithAnOffsetStaysClosed)
{
  T2DElemList L;
  TRevetSide2DAction::MakeRoundingProfile(L, 3, 1, 16);
  EXPECT_EQ(L.Count(), 5);
  EXPECT_TRUE(L.IsClosedContour());
  ExpectBox(L, {-1, -1}, {3, 3});
}

// POffset is the offset stored in the preset, while Offset is the separate argument of
// MakeCutProfile that widens the outline.
struct PresetCase {
  TCutType Type;
  double Width, Depth, POffset, Offset2, Angle, Radius, Offset;
  T2DPoint Min, Max;
};

class ButtCutProfile : public testing::TestWithParam<PresetCase> {};

TEST_P(ButtCutProfile, TheProfileOfEachPresetType)
{
  const PresetCase& c = GetParam();
  TDesigner3D DS;
  auto* P = TObject3D::CreateOwned<TFurnPanel>(DS.Model());
  P->SetThickness(16);
  P->MakeRectangleContour(300, 200);
  P->Build();
  // The ctFlatFaceA case depends on this thickness: at 45 degrees a 16 thick panel gives a 16 by
  // 16 box.
  ASSERT_NEAR(P->HighZ() - P->LowZ(), 16, 1e-9);
  TCutParams Params;
  Params.SetCutType(c.Type);
  Params.SetWidth(c.Width);
  Params.SetDepth(c.Depth);
  Params.SetOffset(c.POffset);
  Params.SetOffset2(c.Offset2);
  Params.SetAngle(c.Angle);
  Params.SetRadius(c.Radius);
  T2DElemList L;
  ASSERT_TRUE(TRevetSide2DAction::MakeCutProfile(Params, P, c.Offset, L));
  EXPECT_TRUE(L.IsClosedContour());
  ExpectBox(L, c.Min, c.Max);
}

// The rectangle starts at its own offset, so x runs from 6 to 6 + 4 = 10. Offset 2 moves the
// quarter's x edge to -2 and leaves y at 0. ctButtEnd lays its depth 5 along x and its width 3
// along y; offset 1 extends x to -1 and starts y at 1. ctFlatFaceLL puts the second offset, 7, on
// x and the first, 4, on y.
INSTANTIATE_TEST_SUITE_P(
    Types, ButtCutProfile,
    testing::Values(PresetCase{ctRectangle, 4, 8, 6, 0, 0, 0, 0, {6, 0}, {10, 8}},
                    PresetCase{ctQuarter, 8, 10, 0, 0, 0, 0, 0, {0, 0}, {8, 10}},
                    PresetCase{ctQuarter, 8, 10, 0, 0, 0, 0, 2, {-2, 0}, {8, 10}},
                    PresetCase{ctButtEnd, 3, 5, 0, 0, 0, 0, 1, {-1, 1}, {5, 4}},
                    PresetCase{ctFlatFaceA, 0, 0, 0, 0, 45, 0, 0, {0, 0}, {16, 16}},
                    PresetCase{ctFlatFaceLA, 0, 0, 4, 0, 45, 0, 0, {0, 0}, {4, 4}},
                    PresetCase{ctFlatFaceLL, 0, 0, 4, 7, 0, 0, 0, {0, 0}, {7, 4}},
                    PresetCase{ctRounding, 0, 0, 0, 0, 0, 5, 0, {0, 0}, {5, 5}}));

// A bounding box cannot show where an outline begins, so the first point is checked too: (6, 8),
// the offset and the full depth. A rectangle needs no panel, hence the null.
TEST(ButtProfiles, TheRectangleRunsFromItsGivenCorner)
{
  TCutParams Params;
  Params.SetCutType(ctRectangle);
  Params.SetWidth(4);
  Params.SetDepth(8);
  Params.SetOffset(6);
  T2DElemList L;
  ASSERT_TRUE(TRevetSide2DAction::MakeCutProfile(Params, nullptr, 0, L));
  ASSERT_TRUE(L[0]->IsLine());
  EXPECT_NEAR(L[0]->AsLine().Pos1.x, 6, 1e-9);
  EXPECT_NEAR(L[0]->AsLine().Pos1.y, 8, 1e-9);
  T2DPoint a, b;
  L.Gabarits(a, b);
  EXPECT_NEAR(b.x, 10, 1e-9);
  EXPECT_NEAR(a.y, 0, 1e-9);
}

// Width and depth are set so that the refusal can only come from the type, not from an empty size.
// The list must stay empty as well.
TEST(ButtProfiles, TypesWithoutAProfileGiveNothing)
{
  for (TCutType t : {ctNone, ctPocket, ctFreeFormDepth, ctFreeForm}) {
    TCutParams Params;
    Params.SetCutType(t);
    Params.SetWidth(4);
    Params.SetDepth(8);
    T2DElemList L;
    EXPECT_FALSE(TRevetSide2DAction::MakeCutProfile(Params, nullptr, 0, L)) << t;
    EXPECT_EQ(L.Count(), 0);
  }
}

TEST(ButtProfiles, ACornerOfARectangleIsFilleted)
{
  // Both orders of a corner's lines and both turning senses of the outline.
  for (bool Reverse : {false, true}) {
    T2DElemList C;
    C.AddRectangle(0, 0, 100, 50);
    if (Reverse)
      C.InvertDirection();
    ASSERT_TRUE(TRevetSide2DAction::MakeRoundingContour(C, {100, 50}, 10)) << Reverse;
    ASSERT_EQ(C.Count(), 5);
    ASSERT_TRUE(C[4]->IsArc());
    const T2DArc& A = C[4]->AsArc();
    // Radius 10 puts the centre 10 inside both sides: 100 - 10 = 90 and 50 - 10 = 40.
    EXPECT_NEAR(A.Center.x, 90, 1e-9);
    EXPECT_NEAR(A.Center.y, 40, 1e-9);
    EXPECT_NEAR(A.ArcAngle(), std::numbers::pi / 2, 1e-9);
    // The arc is appended: the outline closes once chained.
    T2DElemList Copy, Chain;
    // Chaining works on a copy, so C stays as the fillet left it for the checks that follow.
    Copy.AddList(C, true);
    EXPECT_TRUE(Copy.FindContour(Chain, true)) << Reverse;
    EXPECT_EQ(Chain.Count(), 5);
    T2DPoint a, b;
    C.Gabarits(a, b);
    EXPECT_NEAR(b.x, 100, 1e-9);
    EXPECT_NEAR(b.y, 50, 1e-9);
    // The perimeter of 300 loses 10 on each of the two sides and gains a quarter circle, 2π · 10 /
    // 4 = 5π.
    EXPECT_NEAR(C.ObjLength(), 300 - 20 + std::numbers::pi * 5, 1e-6);
  }
}

// (50, 50) lies in the middle of the top side, where no two lines meet, and the outline keeps its
// four lines. Radius 60 fails at a real corner because the shorter side is only 50 long.
TEST(ButtProfiles, AFilletTooLargeOrWithoutACornerFails)
{
  T2DElemList C;
  C.AddRectangle(0, 0, 100, 50);
  EXPECT_FALSE(TRevetSide2DAction::MakeRoundingContour(C, {50, 50}, 5));
  EXPECT_EQ(C.Count(), 4);
  T2DElemList D;
  D.AddRectangle(0, 0, 100, 50);
  EXPECT_FALSE(TRevetSide2DAction::MakeRoundingContour(D, {100, 50}, 60));
}

class PresetsFixture : public testing::Test {
protected:
  void SetUp() override
  {
    FParams = std::make_unique<TMvrParams>(FFolder.PathOf("Settings.xml"), false);
    // The preset goes to disk through a separate document, so a test finds it only if the
    // settings' own document reads the file. FParams must exist first, since it supplies the file
    // name.
    TCutEdgeDocument Doc;
    auto Cut = std::make_unique<TCutParams>();
    Cut->SetName("Паз 4");
    Cut->SetSign("П");
    Cut->SetCutType(ctRectangle);
    Cut->SetWidth(4);
    Cut->SetDepth(8);
    Cut->SetOffset(6);
    Doc.Cuts().Add(std::move(Cut));
    Doc.SaveToFile(FParams->GetCutEdgeFileName());
  }
  TCutEdgeDocument* Presets() { return &FParams->CutEdgeDoc(); }

  // Declared before FParams, so the folder is destroyed after the settings object whose files lie
  // in it.
  TTempFolder FFolder{"kd_buttpresets_"};
  std::unique_ptr<TMvrParams> FParams;
};

TEST_F(PresetsFixture, TheBandTakesTheGrooveOfItsPresetOnItsFace)
{
  TDesigner3D DS;
  auto* P = TObject3D::CreateOwned<TFurnPanel>(DS.Model());
  P->SetThickness(16);
  P->MakeRectangleContour(300, 200);
  P->Build();
  TTempButtMaterial M("Кромка");
  M.SetThickness(2);
  M.SetCutName("Паз 4");
  TFurnButt* B = P->Butts().Add();
  B->FrontFace = true;
  TRevetSide2DAction::ConvertButt(*B, M, P, Presets());
  ASSERT_TRUE(B->CutAssigned());
  EXPECT_EQ(B->Cut()->Name, "Паз 4");
  EXPECT_EQ(B->Cut()->Sign, "П");
  ASSERT_EQ(B->Cut()->Contour().Count(), 4);
  // Mirrored onto the front face: from HighZ - 10 to HighZ - 6 across the thickness.
  ExpectBox(B->Cut()->Contour(), {P->HighZ() - 10, 0}, {P->HighZ() - 6, 8});

  TTempButtMaterial Plain("Без паза");
  // A name that is not in the file is no error: the band gets an empty groove and no profile.
  Plain.SetCutName("Нет такого");
  TFurnButt* C = P->Butts().Add();
  TRevetSide2DAction::ConvertButt(*C, Plain, P, Presets());
  EXPECT_EQ(C->Cut()->Contour().Count(), 0);
  EXPECT_EQ(C->Profile(), nullptr);
}

// The first conversion misses on purpose. The second uses the same band and the same presets
// document, so a remembered miss or a stale list would fail here.
TEST_F(PresetsFixture, APresetAddedToTheFileLaterIsFound)
{
  TTempButtMaterial M("Кромка");
  M.SetCutName("Четверть");
  TFurnButtList List;
  TFurnButt* B = List.Add();
  TRevetSide2DAction::ConvertButt(*B, M, nullptr, Presets());
  EXPECT_EQ(B->Cut()->Contour().Count(), 0);
  TCutEdgeDocument Doc;
  // Loading first keeps the fixture's preset in the list that is written back.
  Doc.LoadFromFile(FParams->GetCutEdgeFileName());
  auto Cut = std::make_unique<TCutParams>();
  Cut->SetName("Четверть");
  Cut->SetCutType(ctQuarter);
  Cut->SetWidth(8);
  Cut->SetDepth(10);
  Doc.Cuts().Add(std::move(Cut));
  Doc.SaveToFile(FParams->GetCutEdgeFileName());
  TRevetSide2DAction::ConvertButt(*B, M, nullptr, Presets());
  ASSERT_EQ(B->Cut()->Contour().Count(), 4);
  // Without a panel nothing is mirrored: the quarter stays at x 0 to 8.
  ExpectBox(B->Cut()->Contour(), {0, 0}, {8, 10});
}

// The band looks its groove up in the document it is handed, never in the settings
// object's: a worker hands its own while the main thread rereads the settings' one.
TEST_F(PresetsFixture, TheGrooveComesFromTheHandedPresetsOnly)
{
  // The settings object now holds a preset that would match, so the empty groove below proves
  // there is no fallback to it.
  TMvrParams* Old = SetMvrParams(FParams.get());
  // Restores the previous settings even when an ASSERT leaves the test early; otherwise the global
  // would keep pointing at FParams after the fixture is gone.
  struct TRestore {
    TMvrParams* Old;
    ~TRestore() { SetMvrParams(Old); }
  } Restore{Old};
  TTempButtMaterial M("Кромка");
  M.SetCutName("Паз 4");
  TFurnButtList List;
  TFurnButt* B = List.Add();
  TRevetSide2DAction::ConvertButt(*B, M, nullptr, nullptr);
  EXPECT_EQ(B->Cut()->Contour().Count(), 0) << "no presets handed, no groove";

  // A document of its own, named by the same file: it is read again before the lookup.
  TCutEdgeDocument Own;
  // The fixture never writes this file, so the load must cope with its absence and leave nothing
  // to find.
  Own.LoadFromFile(FFolder.PathOf("other.xml"));
  TRevetSide2DAction::ConvertButt(*B, M, nullptr, &Own);
  EXPECT_EQ(B->Cut()->Contour().Count(), 0) << "a file without that preset";
  Own.LoadFromFile(FParams->GetCutEdgeFileName());
  auto Cut = std::make_unique<TCutParams>();
  Cut->SetName("Паз 4");
  Cut->SetCutType(ctRectangle);
  Cut->SetWidth(5);
  Cut->SetDepth(7);
  TCutEdgeDocument Edited;
  Edited.Cuts().Add(std::move(Cut));
  Edited.SaveToFile(FParams->GetCutEdgeFileName());
  TRevetSide2DAction::ConvertButt(*B, M, nullptr, &Own);
  ASSERT_EQ(B->Cut()->Contour().Count(), 4);
  // The edited preset has no offset, so it gives x 0 to 5 and y 0 to 7. The copy Own loaded before
  // the edit would have given x 6 to 10 and y 0 to 8.
  ExpectBox(B->Cut()->Contour(), {0, 0}, {5, 7});
}

}  // namespace
