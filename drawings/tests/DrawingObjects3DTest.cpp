// Part drawings of spheres and other bodies and the title page, built on a windowless
// workbench from real bodies of a designer.
#include "draft2d/base/EditorContext.h"
#include "draft2d/elements/Primitives.h"
#include "draft2d/elements/Annotation.h"
#include "draft2d/files/RWFiles.h"
#include "draft2d/model/OblBufer.h"
#include "draft2d/model/OblOkn.h"
#include "draftcmds/engine/Workbench.h"
#include "drawings/settings/CreateDrawingsParams.h"
#include "drawings/sheets/DrawingObjects.h"
#include "drawings/sheets/DrawingObjects3D.h"
#include "drawings/tests/BodyDrawingScene.h"
#include "drawings/tests/BufferProbes.h"
#include "drawings/tests/TestScenes.h"
#include "drawings/tests/ViewsFixture.h"
#include "furniture/FurnitureModel.h"
#include "furniture/Holes.h"
#include "furniture/RegisterFurnitureClasses.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Extrusion.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/Pyramid.h"
#include "kernel3d/Trajectory.h"
#include "settings/MvrParams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Checks finished drawings by building them from real bodies and then measuring the results. Each
// test puts a body into the designer's model, adjusts the settings where needed, creates the
// drawing with NewDrawing and calls BuildDrawing; scales, view extents and buffers are read
// afterwards. The helpers make bodies, drilled holes and fragment files, and bring document
// extents to the units used by the view drawers. Settings are changed before the drawing is
// created, and holes are added after it, because they go into the drawing object's own list.
class DrawingObjects3DTest : public BodyDrawingScene {
protected:
  TPyramid3D* Pyramid(double Wd, double H, double D)
  {
    // The three sizes are set before Build, which makes the body from them. The tests use the
    // returned pointer without ever deleting it.
    auto* p = TObject3D::CreateOwned<TPyramid3D>(DS.Model());
    p->SetWidth(Wd);
    p->SetHeight(H);
    p->SetDepth(D);
    p->Build();
    return p;
  }
  std::vector<std::string> FastenerNames()
  {
    // Names come out in model order with duplicates kept, so two hole fasteners of one fitting
    // give two equal entries. Objects that are not fasteners, such as the body itself, are
    // skipped.
    std::vector<std::string> out;
    for (int i = 0; i < DS.Model()->Count(); ++i)
      if (auto* f = dynamic_cast<TFastener*>((*DS.Model())[i]))
        out.push_back(f->Name());
    return out;
  }
  // Two drilled holes of one fitting in the drawing object's list.
  TFastener* DrillTwo(TObject3D* Body)
  {
    // One fitting is added to the model and shared by both holes, which differ only in x (20 and
    // 60). The holes themselves go into Obj's list, so the callers create the drawing first.
    TFastener* f = test_scenes::AddFitting(DS.Model(), "Конфирмат", {});
    for (double x : {20.0, 60.0})
      Obj->HoleList().Add(
          test_scenes::MakeDrilledHole(Body, f, {.At = {x, 10, 30}, .D = 5, .Depth = 20, .Mode = hdmAutomatic}));
    return f;
  }

  static bool HasText(TOblBufer& B, const std::string& S) { return buffer_probe::HasText(B, S); }
  // The extents of the whole document in drawing units.
  TBoundRect2P Content(TCustomDrawing& D) { return D.GetContentGabarits() / D.OblOkn().Items(1)->MstbW; }
  // A fragment file of one rectangle Wd x H (lines), its corner at the origin.
  std::string Fragment(const std::string& Name, double Wd, double H)
  {
    // The file goes into the fixture's Dir. A rectangle is four lines, which is why the title
    // block tests expect exactly four more elements in the document than in the views.
    const std::string file = (Dir / Name).string();
    WriteRectangleFragment(file, Wd, H);
    return file;
  }

};

TEST_F(DrawingObjects3DTest, SphereTakesTheListScaleOfItsDiameterAndShowsItFourTimes)
{
  auto* s = TObject3D::CreateOwned<TSphere3D>(DS.Model());
  s->SetRadius(50);
  s->Build();
  auto d = NewDrawing<TDrawingSphere>(s);
  const TBoundRect2P g = d->GetObjectGabarits();
  // All four fields hold the diameter, 2 * 50 = 100, so this is not an ordinary rectangle with
  // opposite corners: its Width() would be 0.
  for (double v : {g.BottomLeft.x, g.BottomLeft.y, g.TopRight.x, g.TopRight.y})
    EXPECT_DOUBLE_EQ(v, 100);
  d->BuildDrawing();
  // The scale is looked up by the diameter, not the radius. The assertion after it keeps a lookup
  // that yields zero from passing as a match.
  const double expected = Set().Drawing.Scopes.GetMstbDrawing(100);
  ASSERT_GT(expected, 0);
  EXPECT_NEAR(d->OblOkn().Items(1)->MstbW, expected, 0.001);
  // The circle of the sphere is in the drawing, its radius kept.
  int circles = 0;
  TOblBufer& b = *d->OblOkn().TekBufer();
  for (int i = 0; i < b.Count(); ++i)
    if (auto* c = dynamic_cast<TOkr*>(b.Items(i))) {
      ++circles;
      // The radius stays in model units whatever the scale: MstbW is applied separately and does
      // not shrink the stored circle.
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
  // The two radii reach both branches of the limit. With a shorter side of 200, for example,
  // radius 2000 gives 200 / 4000 = 0.05, while radius 5 gives 200 / 10 = 20, which is cut to 1.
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
  // The gap between views is a fixed size on paper, so it is divided by the current scale to get
  // drawing units. A value of 3 at scale 0.1 would give 4 * 3 / 0.1 = 120.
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
  // The progress callback is the hook for looking into the model while a view is being built. Only
  // the first non-empty list is kept for each view; a view that never reports progress leaves its
  // list empty and fails the comparison below.
  for (int i = 0; i < 3; ++i)
    views[i]->OnProgress = [this, &seen, i](double, bool&, const std::string&) {
      if (seen[size_t(i)].empty())
        seen[size_t(i)] = FastenerNames();
    };
  d->BuildDrawing();
  // One entry is the fitting itself and the other two stand for its two holes. The lists are
  // sorted before comparing, so the order in which fasteners are added does not matter.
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
  // Throwing from the left view interrupts the build midway, so removal of the hole fasteners has
  // to happen during unwinding as well as on normal completion.
  d->LeftViewDrawer().OnProgress = [&failed](double, bool&, const std::string&) {
    failed = true;
    throw std::runtime_error("view failed");
  };
  EXPECT_THROW(d->BuildDrawing(), std::runtime_error);
  // Shows that the exception came from this callback and not from an earlier failure of the same
  // type.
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
  // The scale is 1 even with nothing drawn, so dividing by MstbW, as Content does, remains
  // possible.
  EXPECT_DOUBLE_EQ(d->OblOkn().Items(1)->MstbW, 1);
}

TEST_F(DrawingObjects3DTest, ExtrusionContourStandsRightOfTheTopViewTopsAligned)
{
  auto* e = TObject3D::CreateOwned<TExtrusionBody>(DS.Model());
  e->SetThickness(40);
  e->Contour().AddRectangle(0, 0, 400, 150);
  e->Build();
  auto d = NewDrawing<TDrawingCustomObj>(e);
  d->BuildDrawing();
  // Unlike the pyramid, an extrusion has a contour to show. Its extents mean something only when
  // the view holds elements, hence the stop here.
  ASSERT_GT(d->ContourViewDrawer().DrBufer().Count(), 0);
  const TBoundRect2P t = d->TopViewDrawer().Gabarits();
  const TBoundRect2P c = d->ContourViewDrawer().Gabarits();
  const double g = 4 * Ctx().ParRaz80.htxtrn / Ctx().Drafting.MstbTek;
  EXPECT_NEAR(c.BottomLeft.x, t.TopRight.x + g, 0.001);
  EXPECT_NEAR(c.TopRight.y, t.TopRight.y, 0.001);
  EXPECT_TRUE(HasText(d->ContourViewDrawer().DrBufer(), "Контур выдавливания"));
}

TEST_F(DrawingObjects3DTest, SmallTitleBlockSitsInTheCornerBottomAligned)
{
  Set().Shtamp.ShtampType = shtUser;
  Set().Shtamp.WriteToGabarits = false;
  Set().Shtamp.UserFileName = Fragment("small.frw", 1, 1);
  // The left view stands beside the front view and the top view below it, leaving the lower right
  // corner empty. The depth of 900 makes that corner large enough for the 1 x 1 block.
  auto* p = Pyramid(300, 200, 900);
  auto d = NewDrawing<TDrawingCustomObj>(p);
  d->BuildDrawing();
  // The block is drawn, and adds nothing to the extents of the views.
  EXPECT_EQ(d->OblOkn().TekBufer()->Count(), d->ViewsContainer().DrBufer().Count() + 4);
  // Content divides by the document scale, so its result can be compared directly with the extents
  // of the views.
  const TBoundRect2P all = Content(*d);
  const TBoundRect2P v = d->ViewsContainer().Gabarits();
  EXPECT_NEAR(all.Width(), v.Width(), 0.001);
  EXPECT_NEAR(all.Height(), v.Height(), 0.001);
}

TEST_F(DrawingObjects3DTest, LargeTitleBlockGoesAGapBelowTheDrawing)
{
  Set().Shtamp.ShtampType = shtUser;
  Set().Shtamp.WriteToGabarits = false;
  // At 5000 x 5000 the block cannot fit into the free corner, so it has to go below the views.
  Set().Shtamp.UserFileName = Fragment("large.frw", 5000, 5000);
  auto* p = Pyramid(300, 200, 100);
  auto d = NewDrawing<TDrawingCustomObj>(p);
  d->BuildDrawing();
  const TBoundRect2P all = Content(*d);
  const TBoundRect2P v = d->ViewsContainer().Gabarits();
  const double g = 4 * Ctx().ParRaz80.htxtrn / Ctx().Drafting.MstbTek;
  // The comparison is strict because the block's own height comes on top of the gap.
  EXPECT_GT(all.Height(), v.Height() + g);
  // Wider than the views, it keeps their right edge: the document grows to the left.
  EXPECT_GT(all.Width(), v.Width());
}

TEST_F(DrawingObjects3DTest, SphereTitleBlockGoesAGapBelowTheCircleRightAligned)
{
  Set().Shtamp.ShtampType = shtUser;
  Set().Shtamp.WriteToGabarits = false;
  // A sphere has a single view and no free corner between views, so even a 10 x 10 block is placed
  // below it.
  Set().Shtamp.UserFileName = Fragment("sphere.frw", 10, 10);
  auto* s = TObject3D::CreateOwned<TSphere3D>(DS.Model());
  s->SetRadius(50);
  s->Build();
  auto d = NewDrawing<TDrawingSphere>(s);
  d->BuildDrawing();
  const TBoundRect2P circle = d->CircleDrawer().Gabarits();
  const TBoundRect2P all = Content(*d);
  const double g = 4 * Ctx().ParRaz80.htxtrn / Ctx().Drafting.MstbTek;
  // Four extra elements prove that the block was drawn; an unchanged width alone would also fit a
  // missing block.
  EXPECT_EQ(d->OblOkn().TekBufer()->Count(), d->CircleDrawer().DrBufer().Count() + 4);
  // Narrower than the circle with its size, the block adds its height and the gap only.
  EXPECT_NEAR(all.Width(), circle.Width(), 0.001);
  EXPECT_GT(all.Height(), circle.Height() + g);
}

TEST_F(DrawingObjects3DTest, TitlePageDrawsTheFragmentFromTheOrigin)
{
  auto* p = Pyramid(300, 200, 100);
  Set().TitlePage.FragmentFileName = Fragment("title.frw", 210, 297);
  auto d = NewDrawing<TDrawingTitlePage>(p);
  d->BuildDrawing();
  TOblBufer& b = *d->OblOkn().TekBufer();
  ASSERT_GT(b.Count(), 0);
  Pnt p1, p2;
  // These extents come straight from the buffer, without dividing by the scale as Content does.
  // They must equal the 210 x 297 rectangle in the file, with its lower left corner still at the
  // origin.
  b.Gabarit(p1, p2);
  EXPECT_NEAR(p1.xp, 0, 0.001);
  EXPECT_NEAR(p1.yp, 0, 0.001);
  EXPECT_NEAR(p2.xp - p1.xp, 210, 0.001);
  EXPECT_NEAR(p2.yp - p1.yp, 297, 0.001);
}

} // namespace
