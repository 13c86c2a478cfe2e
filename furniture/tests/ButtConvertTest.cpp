#include "furniture/ButtConvert.h"
#include "furniture/FurnPanel.h"
#include "furniture/RegisterFurnitureClasses.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Model3D.h"
#include "settings/MaterialRecords.h"

#include <gtest/gtest.h>

TEST(ButtConvert, MaterialFillsTheBandAndReplacesItsCut)
{
  RegisterFurnitureClasses();
  TDesigner3D DS;
  auto* panel = TObject3D::CreateOwned<TFurnPanel>(DS.Model());
  panel->Contour().AddRectangle(0, 0, 100, 50);
  panel->SetThickness(16);
  panel->Build();
  TFurnButt* butt = panel->Butts().Add();
  butt->GetCut()->Contour().AddRectangle(0, 0, 1, 1);
  butt->Tag = 3;
  butt->Checked = false;

  TTempButtMaterial m("Tape");
  m.SetThickness(0.4);
  m.SetIsTape(true);
  m.SetClipPanel(bcmNotClip);
  m.SetEdging(""); // no edging fragment
  TRevetSide2DAction::ConvertButt(*butt, m, panel);
  EXPECT_EQ(butt->Material, "Tape");
  EXPECT_EQ(butt->Thickness, 0.4);
  EXPECT_FALSE(butt->ClipPanel);
  EXPECT_EQ(butt->ButtType, fbtTape);
  EXPECT_EQ(butt->Tag, 999999);
  EXPECT_TRUE(butt->Checked);
  EXPECT_EQ(butt->Profile(), nullptr);
  EXPECT_FALSE(butt->CutAssigned()); // the old cut contour is gone

  // A fragment that cannot be read leaves the band without profile.
  m.SetEdging("/nonexistent/edge.frg");
  TRevetSide2DAction::ConvertButt(*butt, m, nullptr);
  EXPECT_EQ(butt->Profile(), nullptr);
}
