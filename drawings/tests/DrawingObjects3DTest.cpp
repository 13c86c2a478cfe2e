// Part drawings of spheres and other bodies and the title page, built on a windowless
// workbench from real bodies of a designer.
#include "draft2d/base/EditorContext.h"
#include "draft2d/elements/Primitives.h"
#include "draft2d/model/OblBufer.h"
#include "draft2d/model/OblOkn.h"
#include "draftcmds/engine/Workbench.h"
#include "drawings/CreateDrawingsParams.h"
#include "drawings/DrawingObjects.h"
#include "drawings/DrawingObjects3D.h"
#include "furniture/FurnitureModel.h"
#include "furniture/Holes.h"
#include "furniture/RegisterFurnitureClasses.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/Pyramid.h"
#include "kernel3d/Trajectory.h"
#include "settings/MvrParams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

class DrawingObjects3DTest : public testing::Test {
protected:
  void SetUp() override
  {
    RegisterFurnitureClasses();
    Params = std::make_unique<TMvrParams>("", false);
    SetMvrParams(Params.get());
    PreviousStore = SetCreateDrawingsParamsStore(&Store);
    W = MakeDraftWorkbench();
    Scope = std::make_unique<TEditorScope>(Ctx());
    Ctx().NotDraw = true;
    Ctx().ParRaz80.htxtrn = 3.5;
    Set().Shtamp.ShtampType = shtNone;
    Set().Drawing.Scopes.FillDefaults();
    Set().Drawing.AutoMstbDraw = false;
  }
  void TearDown() override
  {
    Obj.reset();
    Scope.reset();
    W.reset();
    SetCreateDrawingsParamsStore(PreviousStore);
    SetMvrParams(nullptr);
  }
  TEditorContext& Ctx() { return W->Editor().Context; }
  TCreateDrawingsParamsSet& Set() { return *CreateDrawingsParams().ActiveSet(); }
  template <class T>
  std::unique_ptr<T> NewDrawing(TObject3D* Body)
  {
    Obj = std::make_unique<TDrawingObj>(Body);
    return std::make_unique<T>(Obj.get(), Ctx(), W->Editor().Model);
  }
  TPyramid3D* Pyramid(double Wd, double H, double D)
  {
    auto* p = TObject3D::CreateOwned<TPyramid3D>(DS.Model());
    p->SetWidth(Wd);
    p->SetHeight(H);
    p->SetDepth(D);
    p->Build();
    return p;
  }
  std::vector<std::string> FastenerNames()
  {
    std::vector<std::string> out;
    for (int i = 0; i < DS.Model()->Count(); ++i)
      if (auto* f = dynamic_cast<TFastener*>((*DS.Model())[i]))
        out.push_back(f->Name());
    return out;
  }
  // Two drilled holes of one fitting in the drawing object's list.
  TFastener* DrillTwo(TObject3D* Body)
  {
    auto* f = TObject3D::CreateOwned<TFastener>(DS.Model());
    f->SetName("Конфирмат");
    for (double x : {20.0, 60.0}) {
      auto h = std::make_unique<TDrilledHole>(Body, f);
      h->SetPosition({x, 10, 30});
      h->SetDirection({0, 0, -1});
      h->SetDiameter(5);
      h->SetDepth(20);
      Obj->HoleList().Add(std::move(h));
    }
    return f;
  }

  std::unique_ptr<TMvrParams> Params;
  TCreateDrawingsParamsStore Store;
  TCreateDrawingsParamsStore* PreviousStore = nullptr;
  std::unique_ptr<TDraftWorkbench> W;
  std::unique_ptr<TEditorScope> Scope;
  TDesigner3D DS;
  std::unique_ptr<TDrawingObj> Obj;
};

TEST_F(DrawingObjects3DTest, SphereTakesTheListScaleOfItsDiameterAndShowsItFourTimes)
{
  auto* s = TObject3D::CreateOwned<TSphere3D>(DS.Model());
  s->SetRadius(50);
  s->Build();
  auto d = NewDrawing<TDrawingSphere>(s);
  const TBoundRect2P g = d->GetObjectGabarits();
  for (double v : {g.BottomLeft.x, g.BottomLeft.y, g.TopRight.x, g.TopRight.y})
    EXPECT_DOUBLE_EQ(v, 100);
  d->BuildDrawing();
  const double expected = Set().Drawing.Scopes.GetMstbDrawing(100);
  ASSERT_GT(expected, 0);
  EXPECT_NEAR(d->OblOkn().Items(1)->MstbW, expected, 0.001);
  // The circle of the sphere is in the drawing, its radius kept.
  int circles = 0;
  TOblBufer& b = *d->OblOkn().TekBufer();
  for (int i = 0; i < b.Count(); ++i)
    if (auto* c = dynamic_cast<TOkr*>(b.Items(i))) {
      ++circles;
      EXPECT_NEAR(c->TOk.RO, 50, 0.001);
    }
  EXPECT_EQ(circles, 1);
}

TEST_F(DrawingObjects3DTest, ScaleOnAFormatIsTheAreaOverTheLargestExtentNeverAboveOne)
{
  Set().Shtamp.ShtampType = shtA4;
  struct TCase {
    double Radius;
  };
  for (TCase t : {TCase{2000}, TCase{5}}) {
    SCOPED_TRACE(t.Radius);
    auto* s = TObject3D::CreateOwned<TSphere3D>(DS.Model());
    s->SetRadius(t.Radius);
    s->Build();
    auto d = NewDrawing<TDrawingSphere>(s);
    d->BuildDrawing();
    const TBoundRect2P a = d->DrawingArea();
    const double side = std::min(a.Width(), a.Height());
    ASSERT_GT(side, 0);
    EXPECT_NEAR(d->CalcMstb(), std::min(1.0, side / (2 * t.Radius)), 1e-9);
  }
}

TEST_F(DrawingObjects3DTest, PyramidGetsThreeViewsAndNoContour)
{
  auto* p = Pyramid(300, 200, 100);
  auto d = NewDrawing<TDrawingCustomObj>(p);
  d->BuildDrawing();
  EXPECT_EQ(d->ContourViewDrawer().DrBufer().Count(), 0);
  const TBoundRect2P f = d->FrontViewDrawer().Gabarits();
  const TBoundRect2P l = d->LeftViewDrawer().Gabarits();
  const TBoundRect2P t = d->TopViewDrawer().Gabarits();
  for (auto* v : {&d->FrontViewDrawer(), &d->LeftViewDrawer(), &d->TopViewDrawer()})
    EXPECT_GT(v->DrBufer().Count(), 0);
  const double g = 4 * Ctx().ParRaz80.htxtrn / Ctx().Drafting.MstbTek;
  EXPECT_NEAR(l.BottomLeft.x, f.TopRight.x + g, 0.001);
  EXPECT_NEAR(t.TopRight.y, f.BottomLeft.y - g, 0.001);
  EXPECT_GT(d->OblOkn().TekBufer()->Count(), 0);
}

TEST_F(DrawingObjects3DTest, HoleFastenersAreInEveryViewAndLeaveTheModel)
{
  auto* p = Pyramid(300, 200, 100);
  auto d = NewDrawing<TDrawingCustomObj>(p);
  DrillTwo(p);
  std::vector<std::vector<std::string>> seen(3);
  TObjViewDrawer* views[] = {&d->FrontViewDrawer(), &d->LeftViewDrawer(), &d->TopViewDrawer()};
  for (int i = 0; i < 3; ++i)
    views[i]->OnProgress = [this, &seen, i](double, bool&, const std::string&) {
      if (seen[size_t(i)].empty())
        seen[size_t(i)] = FastenerNames();
    };
  d->BuildDrawing();
  const std::vector<std::string> during = {"Конфирмат", "Отверстие от Конфирмат", "Отверстие от Конфирмат"};
  for (auto& names : seen) {
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, during);
  }
  EXPECT_EQ(FastenerNames(), std::vector<std::string>{"Конфирмат"});
}

TEST_F(DrawingObjects3DTest, HoleFastenersLeaveTheModelWhenAViewFails)
{
  auto* p = Pyramid(300, 200, 100);
  auto d = NewDrawing<TDrawingCustomObj>(p);
  DrillTwo(p);
  bool failed = false;
  d->LeftViewDrawer().OnProgress = [&failed](double, bool&, const std::string&) {
    failed = true;
    throw std::runtime_error("view failed");
  };
  EXPECT_THROW(d->BuildDrawing(), std::runtime_error);
  EXPECT_TRUE(failed);
  EXPECT_EQ(FastenerNames(), std::vector<std::string>{"Конфирмат"});
}

TEST_F(DrawingObjects3DTest, TitlePageWithoutAFragmentIsEmpty)
{
  auto* p = Pyramid(300, 200, 100);
  Set().TitlePage.FragmentFileName = "";
  auto d = NewDrawing<TDrawingTitlePage>(p);
  d->BuildDrawing();
  EXPECT_EQ(d->OblOkn().TekBufer()->Count(), 0);
  EXPECT_DOUBLE_EQ(d->OblOkn().Items(1)->MstbW, 1);
}

} // namespace
