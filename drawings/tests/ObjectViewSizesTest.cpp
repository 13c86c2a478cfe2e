// Dimensions of object views: overall sizes, the extents of the loose panels of a block
// and of its doors, and the chains of door sizes between the doors' profiles, drawn on a
// windowless workbench after a real view of furniture.
#include "drawings/sheets/ObjectViews.h"
#include "drawings/tests/ViewsFixture.h"

#include "draft2d/base/EditorContext.h"
#include "draft2d/elements/Annotation.h"
#include "draft2d/elements/Primitives.h"
#include "draft2d/model/OblBufer.h"
#include "draftcmds/engine/Workbench.h"
#include "drawings/settings/CreateDrawingsParams.h"
#include "drawings/tests/BufferProbes.h"
#include "furniture/FurnPanel.h"
#include "geometry/Element2D.h"
#include "furniture/FurnitureModel.h"
#include "furniture/RegisterFurnitureClasses.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Extrusion.h"
#include "kernel3d/Model3D.h"
#include "settings/MvrParams.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr double Tol = 0.001;

std::vector<TRazmer*> Dimensions(const TOblBufer& B) { return buffer_probe::Of<TRazmer>(B); }

std::vector<double> Values(const TOblBufer& B)
{
  std::vector<double> v;
  for (TRazmer* r : Dimensions(B))
    v.push_back(r->Zna);
  return v;
}

// Whether a line of the dimension ends at P: its extension lines start at the points
// it measures.
bool Touches(const TRazmer& R, const T2DPoint& P)
{
  for (int i = 0; i < R.Structur->Count(); ++i)
    if (auto* l = dynamic_cast<TLin*>(R.Structur->Items(i)))
      for (const Pnt& e : {l->Tli.pl1, l->Tli.pl2})
        if (std::fabs(e.xp - P.x) < Tol && std::fabs(e.yp - P.y) < Tol)
          return true;
  return false;
}

class ObjectViewSizes : public ViewsScene {
protected:
  void SetUp() override
  {
    ViewsScene::SetUp();
    // 1:2, so that view units and drawing units differ.
    Ctx().Drafting.MstbTek = 0.5;
    View.MakeObjectsBlocks = true;
  }
  // A door leaf: an extruded rectangle Wd wide and H high standing at X.
  TExtrusionBody* Door(double X, double Wd, double H = 700)
  {
    auto* d = TObject3D::CreateOwned<TExtrusionBody>(DS.Model());
    d->Contour().AddRectangle(0, 0, Wd, H);
    d->SetThickness(18);
    d->SetPosition({X, 0, 0});
    d->Build();
    d->SizeChanged();
    return d;
  }
};

TEST_F(ObjectViewSizes, OverallSizesKeepTheHeightsOfTheExtremePoints)
{
  // The leftmost and rightmost points lie well above the bottom of the view.
  Panel(600, 400, {0, 100, 0});
  Panel(100, 100, {700, 500, 0});
  Panel(50, 50, {-100, 300, 0});
  TObjViewDrawer d(avFront);
  Draw(d);
  TOblBufer out(ScratchLayerNumber);
  d.DrawGabaritSizes(out);
  const auto dims = Dimensions(out);
  ASSERT_EQ(dims.size(), 2u);
  EXPECT_NEAR(dims[0]->Zna, 900, Tol);
  EXPECT_NEAR(dims[1]->Zna, 500, Tol);
  const TBoundRect4P p = d.ViewGabarits4P();
  const double k = 0.5;
  EXPECT_GE(p.Left.y * k, 300 - Tol);
  EXPECT_GE(p.Right.y * k, 500 - Tol);
  EXPECT_TRUE(Touches(*dims[0], {-100, p.Left.y * k}));
  EXPECT_TRUE(Touches(*dims[0], {800, p.Right.y * k}));
  EXPECT_TRUE(Touches(*dims[1], {p.Bottom.x * k, 100}));
  EXPECT_TRUE(Touches(*dims[1], {p.Top.x * k, 600}));
}

TEST_F(ObjectViewSizes, APanelInsideAnAssemblyDoesNotWidenTheBoxes)
{
  Panel(600, 400, {0, 0, 0});
  auto* block = TObject3D::CreateOwned<TFurnBlock>(DS.Model());
  auto* asmInBlock = TObject3D::CreateOwned<TFurnAsm>(block);
  Panel(100, 100, {1000, 0, 0}, asmInBlock);
  TObjViewDrawer d(avFront);
  Draw(d);
  d.CalcBoxesSizes();
  EXPECT_TRUE(d.FCustomGabsInit);
  EXPECT_NEAR(d.FCustomGabarits.BottomLeft.x, 0, Tol);
  EXPECT_NEAR(d.FCustomGabarits.TopRight.x, 600, Tol);
  EXPECT_NEAR(d.FCustomGabarits.TopRight.y, 400, Tol);
  // Loose in the block, the same panel counts.
  Panel(100, 100, {1000, 0, 0}, block);
  Draw(d);
  d.CalcBoxesSizes();
  EXPECT_NEAR(d.FCustomGabarits.TopRight.x, 1100, Tol);
}

TEST_F(ObjectViewSizes, WithoutChosenObjectsTheCustomExtentsAreTheView)
{
  Door(0, 5, 5);
  TObjViewDrawer d(avFront);
  Draw(d);
  d.CalcDoorsSizes();
  EXPECT_FALSE(d.FCustomGabsInit);
  EXPECT_EQ(d.FDoorProfileLines.Count(), 0);
  EXPECT_NEAR(d.FCustomGabarits.TopRight.x, d.ViewGabarits().TopRight.x * 0.5, Tol);
  d.DrawDoorsSizes();
  EXPECT_TRUE(Values(d.DrBufer()).empty());
}

TEST_F(ObjectViewSizes, ADoorIsAProfileWiderThanTen)
{
  for (double side : {10.0, 10.001}) {
    SCOPED_TRACE(side);
    DS.Model()->Clear();
    Door(0, side, side);
    TObjViewDrawer d(avFront);
    Draw(d);
    d.CalcDoorsSizes();
    EXPECT_EQ(d.FDoorProfileLines.Count(), side > 10 ? 2 : 0);
  }
}

TEST_F(ObjectViewSizes, DoorChainsSkipNarrowGapsAndGoOnFromTheLaterPoint)
{
  struct TCase {
    std::vector<double> Widths;
    std::vector<double> Want;  // one chain, drawn along the top and the bottom
  };
  const TCase cases[] = {
      {{400}, {400}},
      {{400, 400}, {400, 400}},
      {{400, 50, 400}, {400, 400}},
      {{400, 60, 400}, {400, 400}},
      {{400, 60.5, 400}, {400, 60.5, 400}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Widths.size());
    DS.Model()->Clear();
    double x = 0;
    for (double w : c.Widths) {
      Door(x, w);
      x += w;
    }
    // A panel far off is no door and leaves the extents of the doors alone.
    Panel(300, 300, {x + 500, 0, 0});
    TObjViewDrawer d(avFront);
    Draw(d);
    d.CalcDoorsSizes();
    EXPECT_EQ(d.FDoorProfileLines.Count(), 2 * int(c.Widths.size()));
    EXPECT_NEAR(d.FCustomGabarits.TopRight.x, x, Tol);
    d.DrawDoorsSizes();
    std::vector<double> want = c.Want;
    want.insert(want.end(), c.Want.begin(), c.Want.end());
    const std::vector<double> got = Values(d.DrBufer());
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i)
      EXPECT_NEAR(got[i], want[i], Tol);
  }
}

TEST_F(ObjectViewSizes, AnEdgeMeetingOneProfileLineGetsNoDoorSize)
{
  Door(0, 400);
  TObjViewDrawer d(avFront);
  Draw(d);
  d.CalcDoorsSizes();
  ASSERT_EQ(d.FDoorProfileLines.Count(), 2);
  // The profile lines are the door's two sides.
  const auto* a = static_cast<const T2DLine*>(d.FDoorProfileLines[0]);
  const auto* b = static_cast<const T2DLine*>(d.FDoorProfileLines[1]);
  EXPECT_NEAR(a->Pos1.x, a->Pos2.x, Tol);
  EXPECT_NEAR(b->Pos1.x, b->Pos2.x, Tol);
  EXPECT_NEAR(std::fabs(a->Pos1.x - b->Pos1.x), 400, Tol);
  d.FDoorProfileLines.Delete(1);
  d.DrawDoorsSizes();
  EXPECT_TRUE(Values(d.DrBufer()).empty());
}

TEST_F(ObjectViewSizes, CustomOverallSizesAreLeftOutOfAStandardView)
{
  Door(0, 400);
  Door(400, 400);
  for (auto type : {avFront, avStandart}) {
    SCOPED_TRACE(int(type));
    TObjViewDrawer d(type);
    Draw(d);
    d.CalcDoorsSizes();
    d.DrawCustomGabaritSizes();
    const std::vector<double> got = Values(d.DrBufer());
    if (type == avStandart) {
      EXPECT_TRUE(got.empty());
    } else {
      ASSERT_EQ(got.size(), 2u);
      EXPECT_NEAR(got[0], 800, Tol);
      EXPECT_NEAR(got[1], 700, Tol);
    }
  }
}

} // namespace
