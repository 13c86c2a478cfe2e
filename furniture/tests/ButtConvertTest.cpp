// Edge-band materials turned into the bands of a panel.
#include "furniture/ButtConvert.h"

#include "furniture/FurnPanel.h"
#include "furniture/tests/FragmentTestSupport.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Model3D.h"
#include "persistence/TempFile.h"
#include "services/DialogAnswerer.h"
#include "settings/MaterialRecords.h"

#include <gtest/gtest.h>

namespace {

// Feeds one sample material through TRevetSide2DAction::ConvertButt and checks the band that comes
// out. Each test takes the same material, changes the setting under test, converts it into a band
// that may already hold other data, then reads the band back. The panel and the groove presets may
// both be null; a panel is passed only where an edging fragment has to be placed on a face.
TTempButtMaterial Material()
{
  TTempButtMaterial M("Oak 2");
  M.SetThickness(2);
  M.SetWidth(22);
  M.SetSign("E2");
  M.SetOverhung(1.5);
  M.SetAllowance(0.5);
  M.SetIsTape(false);
  return M;
}

struct ClipCase {
  TButtClipMode Mode;
  bool Clip;
};

class ButtConvertClip : public testing::TestWithParam<ClipCase> {};

// Tag 3 and Checked false are set first so that the final checks prove the conversion overwrites
// them, with 999999 and true, instead of passing on values a new band might already have.
TEST_P(ButtConvertClip, CopiesTheMaterialAndOnlyClipMeansClip)
{
  TTempButtMaterial M = Material();
  M.SetClipPanel(GetParam().Mode);
  TFurnButtList List;
  TFurnButt* B = List.Add();
  B->Tag = 3;
  B->Checked = false;
  TRevetSide2DAction::ConvertButt(*B, M, nullptr, nullptr);
  EXPECT_EQ(B->Material, "Oak 2");
  EXPECT_EQ(B->Thickness, 2);
  EXPECT_EQ(B->Width, 22);
  EXPECT_EQ(B->Sign, "E2");
  EXPECT_EQ(B->Overhung, 1.5);
  EXPECT_EQ(B->Allowance, 0.5);
  EXPECT_EQ(B->ButtType, fbtSheet);
  EXPECT_EQ(B->ClipPanel, GetParam().Clip);
  EXPECT_EQ(B->Tag, 999999);
  EXPECT_TRUE(B->Checked);
}

// Three modes collapse into one flag: bcmNone and bcmNotClip both give false.
INSTANTIATE_TEST_SUITE_P(Modes, ButtConvertClip,
                         testing::Values(ClipCase{bcmNone, false}, ClipCase{bcmClip, true},
                                         ClipCase{bcmNotClip, false}));

TEST(ButtConvert, DropsTheOldProfileAndCutAndLeavesAnEmptyCut)
{
  TTempButtMaterial M = Material();
  M.SetIsTape(true);
  TFurnButtList List;
  TFurnButt* B = List.Add();
  auto* Old = new T2DElemList;
  Old->AddLine(0, 0, 1, 1);
  B->SetProfile(Old);
  B->GetCut()->Contour().AddRectangle(0, 0, 2, 2);
  TRevetSide2DAction::ConvertButt(*B, M, nullptr, nullptr);
  EXPECT_EQ(B->Profile(), nullptr);
  EXPECT_EQ(B->ButtType, fbtTape);
  EXPECT_FALSE(B->CutAssigned());
  // Cut() can be dereferenced although no cut is assigned; it yields a cut with an empty contour,
  // not null.
  EXPECT_EQ(B->Cut()->Contour().Count(), 0);
}

// An unreadable path must not throw or stop the conversion: the profile stays null while the
// material is still copied.
TEST(ButtConvert, AnEdgingFragmentThatCannotBeReadGivesNoProfile)
{
  TDesigner3D DS;
  auto* P = TObject3D::CreateOwned<TFurnPanel>(DS.Model());
  P->SetThickness(16);
  P->MakeRectangleContour(300, 200);
  P->Build();
  TTempButtMaterial M = Material();
  M.SetEdging("/nonexistent/edging.frg");
  TFurnButt* B = P->Butts().Add();
  B->FrontFace = true;
  TRevetSide2DAction::ConvertButt(*B, M, P, nullptr);
  EXPECT_EQ(B->Profile(), nullptr);
  EXPECT_EQ(B->Material, "Oak 2");
}

// An edging fragment written by the 2D writer: a profile 2 wide and 10 high, 1 off the
// base point across the thickness. A band on the front face keeps its side and moves
// onto the panel's front; one on the back face is mirrored onto the back.
TEST(ButtConvert, AnEdgingFragmentBecomesTheBandsProfileOnItsFace)
{
  TDialogAnswerer Dialogs;
  TTempFolder Folder{"kd_buttconvert_"};
  const std::string File = Folder.PathOf("edging.frw");
  // Taken from the base point (5, 2), the rectangle runs from (1, 0) to (3, 10). On the front that
  // gives HighZ + 1 to HighZ + 3; mirrored on the back, LowZ - 3 to LowZ - 1. The height stays 0
  // to 10 on both.
  WriteBytes(File, FragmentBytes({5, 2}, *Rectangle({6, 2}, {8, 12})));
  TDesigner3D DS;
  auto* P = TObject3D::CreateOwned<TFurnPanel>(DS.Model());
  P->SetThickness(16);
  P->MakeRectangleContour(300, 200);
  P->Build();
  TTempButtMaterial M = Material();
  M.SetEdging(File);
  struct {
    bool Front;
    double MinX, MaxX;
  } const Cases[] = {{true, P->HighZ() + 1, P->HighZ() + 3}, {false, P->LowZ() - 3, P->LowZ() - 1}};
  for (const auto& c : Cases) {
    TFurnButt* B = P->Butts().Add();
    B->FrontFace = c.Front;
    TRevetSide2DAction::ConvertButt(*B, M, P, nullptr);
    ASSERT_NE(B->Profile(), nullptr) << c.Front;
    EXPECT_EQ(B->Profile()->Count(), 4);
    T2DPoint Min, Max;
    B->Profile()->Gabarits(Min, Max);
    EXPECT_NEAR(Min.x, c.MinX, 1e-9) << c.Front;
    EXPECT_NEAR(Max.x, c.MaxX, 1e-9) << c.Front;
    EXPECT_NEAR(Min.y, 0, 1e-9);
    EXPECT_NEAR(Max.y, 10, 1e-9);
    EXPECT_EQ(B->Material, "Oak 2");
    EXPECT_EQ(B->Cut()->Contour().Count(), 0);
  }
  // Reading a good fragment must not raise a message on either pass.
  EXPECT_TRUE(Dialogs.Messages.empty());
}

}  // namespace
