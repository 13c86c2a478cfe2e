// More part drawings of bodies on a windowless workbench: the title block below an
// operations table, the flat contour of a trajectory body and the sizes a sphere hands
// to its title block.
#include "draft2d/base/EditorContext.h"
#include "draft2d/elements/Annotation.h"
#include "draft2d/elements/Primitives.h"
#include "draft2d/files/RWFiles.h"
#include "draft2d/model/OblBufer.h"
#include "draft2d/model/OblOkn.h"
#include "drawings/settings/CreateDrawingsParams.h"
#include "drawings/sheets/DrawingObjects.h"
#include "drawings/sheets/DrawingObjects3D.h"
#include "drawings/tests/BufferProbes.h"
#include "drawings/tests/BodyDrawingScene.h"
#include "drawings/tests/ViewsFixture.h"
#include "furniture/FurnitureModel.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/Pyramid.h"
#include "kernel3d/Trajectory2D.h"
#include "settings/PartsListSheets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

namespace {

constexpr double Tol = 0.001;

using buffer_probe::HasText;

// An operations sheet whose table is a frame Wd x H at the scale it was given.
class TFrameOperSheet : public TCustomDrawing2DForm, public ISpecificSheet, public ITableOperSheet {
public:
  using TCustomDrawing2DForm::TCustomDrawing2DForm;
  double Wd = 150, H = 40;
  double Scalling = 1;

  void SetColumnAdapter(const TOutInfoFormat*) override {}
  void SetScalling(double Value) override { Scalling = Value; }
  void BuildDrawing() override
  {
    const double w = Wd * Scalling, h = H * Scalling;
    const Pnt c[] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
    for (int i = 0; i < 4; ++i)
      AddLin(*OblOkn().TekBufer(), TLinSpec{.Seg = {c[i], c[(i + 1) % 4]}});
  }

  bool GetHorizOrientation() const override { return false; }
  void SetHorizOrientation(bool) override {}
  int GetTablesOffset() const override { return 20; }
  void SetTablesOffset(int) override {}
  bool GetTablesInBlocks() const override { return false; }
  void SetTablesInBlocks(bool) override {}
  int CountTables() const override { return 0; }
  void DeleteTable(int) override {}
  std::shared_ptr<ISpecificTable> NewTable() override { return nullptr; }
  void DrawSheet() override {}
  void Print() override {}
};


class DrawingBodiesTest : public BodyDrawingScene {
protected:
  double Gap() { return 4 * Ctx().ParRaz80.htxtrn / Ctx().Drafting.MstbTek; }
  // A user title block of one Wd x H frame, drawn into the layout.
  void SmallTitleBlock(double Wd, double H) { UseFrameTitleBlock(Set(), (Dir / "stamp.frw").string(), Wd, H); }

  // The content alone at the drawing's scale: the drawers keep what they placed (the
  // whole building clears the title-block drawer at its end).
  static void DrawContent(TCustomDrawing& D)
  {
    D.OblOkn().TekBufer()->AllClear();
    D.OblOkn().SetNewMstb(D.CalcMstb());
    D.DrawContent();
  }

};

TEST_F(DrawingBodiesTest, SmallTitleBlockGoesBelowTheOperationsTableWhenThereIsOne)
{
  SmallTitleBlock(1, 1);
  auto* p = TObject3D::CreateOwned<TPyramid3D>(DS.Model());
  p->SetWidth(300);
  p->SetHeight(200);
  p->SetDepth(900);
  p->Build();
  for (bool table : {false, true}) {
    SCOPED_TRACE(table);
    auto d = NewDrawing<TDrawingCustomObj>(p);
    auto sheet = std::make_shared<TFrameOperSheet>(nullptr, Ctx(), W->Editor().Model);
    if (table)
      d->SetTableOperSheetInterface(sheet);
    DrawContent(*d);
    const double g = Gap();
    const TBoundRect2P v = d->ViewsContainer().Gabarits();
    const TBoundRect2P s = d->ShtampDrawer().Gabarits();
    ASSERT_GT(s.Width(), 0);
    if (!table) {
      // Tucked into the free corner, bottom-aligned with the views.
      EXPECT_NEAR(s.BottomLeft.y, v.BottomLeft.y, Tol);
      EXPECT_NEAR(s.TopRight.x, v.TopRight.x, Tol);
      continue;
    }
    const TBoundRect2P t = d->TableOperSheetDrawer().Gabarits();
    ASSERT_GT(t.Height(), 0);
    EXPECT_NEAR(t.TopRight.y, v.BottomLeft.y - g, Tol);
    EXPECT_NEAR(t.Center().x, v.Center().x, Tol);
    EXPECT_NEAR(s.TopRight.y, t.BottomLeft.y - g, Tol);
    EXPECT_NEAR(s.TopRight.x, std::max(v.TopRight.x, t.TopRight.x), Tol);
  }
}

TEST_F(DrawingBodiesTest, TrajectoryBodyShowsItsProfileRightOfTheTopView)
{
  auto* b = TObject3D::CreateOwned<T2DTrajectoryBody>(DS.Model());
  b->Trajectory2D().AddLine(0, 0, 600, 0);
  b->Trajectory2D().AddLine(600, 0, 600, 400);
  b->Contour2D().AddRectangle(0, 0, 40, 60);
  b->Build();
  auto d = NewDrawing<TDrawingCustomObj>(b);
  d->BuildDrawing();
  TOblBufer& c = d->ContourViewDrawer().DrBufer();
  ASSERT_GT(c.Count(), 0);
  EXPECT_TRUE(HasText(c, "Контур траектории"));
  EXPECT_FALSE(HasText(c, "Контур выдавливания"));
  const TBoundRect2P top = d->TopViewDrawer().Gabarits(), cv = d->ContourViewDrawer().Gabarits();
  EXPECT_NEAR(cv.BottomLeft.x, top.TopRight.x + Gap(), Tol);
  EXPECT_NEAR(cv.TopRight.y, top.TopRight.y, Tol);
  // The profile, not the path: its lines span 40 across.
  ASSERT_NE(c.Items(0)->Inner(), nullptr);
  TOblBufer& block = *c.Items(0)->Inner();
  double lo = 1e9, hi = -1e9;
  for (int i = 0; i < block.Count(); ++i)
    if (auto* l = dynamic_cast<TLin*>(block.Items(i)))
      for (const Pnt& e : {l->Tli.pl1, l->Tli.pl2}) {
        lo = std::min(lo, e.xp);
        hi = std::max(hi, e.xp);
      }
  EXPECT_NEAR(hi - lo, 40, Tol);
  EXPECT_EQ(d->OblOkn().TekBufer()->Count(), d->ViewsContainer().DrBufer().Count());
}

TEST_F(DrawingBodiesTest, SphereHandsItsDiameterToTheTitleBlockFourTimes)
{
  SmallTitleBlock(10, 10);
  auto* s = TObject3D::CreateOwned<TSphere3D>(DS.Model());
  s->SetRadius(50);
  s->Build();
  auto d = NewDrawing<TDrawingSphere>(s);
  DrawContent(*d);
  ASSERT_GT(d->ShtampDrawer().DrBufer().Count(), 0);
  const TBoundRect2P g = d->ShtampDrawer().ObjGabs;
  for (double v : {g.BottomLeft.x, g.BottomLeft.y, g.TopRight.x, g.TopRight.y})
    EXPECT_DOUBLE_EQ(v, 100);
}

} // namespace
