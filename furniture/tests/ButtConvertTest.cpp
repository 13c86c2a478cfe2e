// Edge-band materials turned into the bands of a panel.
#include "furniture/ButtConvert.h"

#include "furniture/FurnPanel.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Model3D.h"
#include "settings/MaterialRecords.h"

#include <gtest/gtest.h>

namespace {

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

TEST_P(ButtConvertClip, CopiesTheMaterialAndOnlyClipMeansClip)
{
  TTempButtMaterial M = Material();
  M.SetClipPanel(GetParam().Mode);
  TFurnButtList List;
  TFurnButt* B = List.Add();
  B->Tag = 3;
  B->Checked = false;
  TRevetSide2DAction::ConvertButt(*B, M, nullptr);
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
  TRevetSide2DAction::ConvertButt(*B, M, nullptr);
  EXPECT_EQ(B->Profile(), nullptr);
  EXPECT_EQ(B->ButtType, fbtTape);
  EXPECT_FALSE(B->CutAssigned());
  EXPECT_EQ(B->Cut()->Contour().Count(), 0);
}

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
  TRevetSide2DAction::ConvertButt(*B, M, P);
  EXPECT_EQ(B->Profile(), nullptr);
  EXPECT_EQ(B->Material, "Oak 2");
}

}  // namespace
