// Views of 3D objects drawn on a windowless workbench: furniture panels, fittings,
// spheres and 3D dimensions seen through the designer's camera, checked in the drafting
// elements they leave (kinds, line types, colours and coordinates), in the rectangles
// kept per object, and in the camera and the renderer's lock given back afterwards.
#include "drawings/sheets/ObjectViews.h"
#include "drawings/tests/ViewScenes.h"
#include "drawings/tests/ViewsFixture.h"

#include "draft2d/base/EditorContext.h"
#include "draft2d/elements/Annotation.h"
#include "draft2d/elements/Primitives.h"
#include "draft2d/elements/Structures.h"
#include "draft2d/model/OblBufer.h"
#include "draftcmds/engine/Workbench.h"
#include "drawings/settings/CreateDrawingsParams.h"
#include "furniture/FurnPanel.h"
#include "furniture/FurnitureModel.h"
#include "furniture/RegisterFurnitureClasses.h"
#include "geometry/Matrix3D.h"
#include "kernel3d/Camera3D.h"
#include "kernel3d/CSG.h"
#include "kernel3d/Construction3D.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Edge3D.h"
#include "kernel3d/Extrusion.h"
#include "kernel3d/Layer3D.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/Trajectory.h"
#include "kernel3d/TriMesh.h"
#include "settings/MvrParams.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Coordinates and radii are compared within this distance in drawing units. Camera angles, which
// should come back unchanged, are held to 1e-9 instead.
constexpr double Tol = 0.001;

// A drawn line, arc or circle with what the buffer says of it.
struct TDrawn {
  enum TKind { kLine, kArc, kCircle } Kind;
  // The element's tipl. In these tests 1 is a visible outline, 2 a thin line (hidden edges or
  // texture marks) and 3 a dashed hidden edge.
  int LineType;
  TColor Color;
  Pnt A, B;     // line ends; circle or arc centre in A
  double R = 0; // circle or arc radius
  // Filled for lines alone, from tipns and tipks; circles and arcs keep 0.
  uint16_t StartStyle = 0, EndStyle = 0;
};

// Every line, arc and circle of B, blocks and dimensions entered unless Flat.
void Collect(const TOblBufer& B, std::vector<TDrawn>& Out, bool EnterDimensions = false)
{
  // With EnterDimensions false a dimension is passed over whole, so its own lines never mix with
  // those of the objects; blocks are entered either way. The TRazmer branch has to stand before
  // the TStructurs one, because a dimension is a TStructurs too and would otherwise be entered
  // like a block.
  for (int i = 0; i < B.Count(); ++i) {
    TElement* e = B.Items(i);
    if (auto* l = dynamic_cast<TLin*>(e)) {
      Out.push_back({TDrawn::kLine, l->tipl, l->ColorEl.Color, l->Tli.pl1, l->Tli.pl2, 0, l->tipns, l->tipks});
    } else if (auto* o = dynamic_cast<TOkr*>(e)) {
      Out.push_back({TDrawn::kCircle, o->tipl, o->ColorEl.Color, o->TOk.pl1, o->TOk.pl1, o->TOk.RO});
    } else if (auto* d = dynamic_cast<TDug*>(e)) {
      // pl3 is the arc's centre and pl1 a point on it, so their distance is the radius. The arc's
      // ends are not kept: A and B both hold the centre.
      const double r = std::hypot(d->Tdu.pl1.xp - d->Tdu.pl3.xp, d->Tdu.pl1.yp - d->Tdu.pl3.yp);
      Out.push_back({TDrawn::kArc, d->tipl, d->ColorEl.Color, d->Tdu.pl3, d->Tdu.pl3, r});
    } else if (dynamic_cast<TRazmer*>(e)) {
      if (EnterDimensions)
        Collect(*static_cast<TStructurs*>(e)->Structur, Out, true);
    } else if (auto* s = dynamic_cast<TStructurs*>(e)) {
      Collect(*s->Structur, Out, EnterDimensions);
    }
  }
}

std::vector<TDrawn> Drawn(const TOblBufer& B)
{
  // Collect runs with its default here, so the lists the tests count and search hold no lines of
  // dimensions.
  std::vector<TDrawn> out;
  Collect(B, out);
  return out;
}

int CountOf(const std::vector<TDrawn>& D, int LineType)
{
  // The kind is not looked at: lines, arcs and circles of the type count alike.
  int n = 0;
  for (const TDrawn& d : D)
    n += d.LineType == LineType;
  return n;
}

bool Same(const Pnt& P, double X, double Y) { return std::fabs(P.xp - X) < Tol && std::fabs(P.yp - Y) < Tol; }

// True when a line of that type joins the two points (either way round).
bool HasLine(const std::vector<TDrawn>& D, int LineType, double X1, double Y1, double X2, double Y2)
{
  // One element must span the whole distance. Two collinear pieces, or a longer line covering both
  // points, do not match, which is what lets a test tell joined lines from separate ones.
  for (const TDrawn& d : D) {
    if (d.Kind != TDrawn::kLine || d.LineType != LineType)
      continue;
    if ((Same(d.A, X1, Y1) && Same(d.B, X2, Y2)) || (Same(d.A, X2, Y2) && Same(d.B, X1, Y1)))
      return true;
  }
  return false;
}

// Four lines of the axis-parallel rectangle.
bool HasRectangle(const std::vector<TDrawn>& D, int LineType, double X1, double Y1, double X2, double Y2)
{
  // Only the presence of the four sides is tested, and further lines do no harm, so tests that
  // must exclude extra lines check a count as well.
  return HasLine(D, LineType, X1, Y1, X2, Y1) && HasLine(D, LineType, X2, Y1, X2, Y2) &&
         HasLine(D, LineType, X2, Y2, X1, Y2) && HasLine(D, LineType, X1, Y2, X1, Y1);
}

int CountKind(const TOblBufer& B, bool (*Is)(TElement*))
{
  // Counts an element first and then looks inside it, so a nested block adds both itself and its
  // contents. A dimension can be counted, but its inner structure is not searched.
  int n = 0;
  for (int i = 0; i < B.Count(); ++i) {
    TElement* e = B.Items(i);
    n += Is(e);
    if (auto* s = dynamic_cast<TStructurs*>(e); s && !dynamic_cast<TRazmer*>(e))
      n += CountKind(*s->Structur, Is);
  }
  return n;
}

// Scene for the general tests: scale 1 and no object blocks, so a drawn coordinate equals the
// model's millimetres and can be written straight into an expectation. Tests that need blocks or
// another style change View before they draw.
class ObjectViews : public ViewsScene {
protected:
  void SetUp() override
  {
    ViewsScene::SetUp();
    Ctx().Drafting.MstbTek = 1;
    View.MakeObjectsBlocks = false;
  }
  // The global box of an object projected by a front view: x and y as they are.
  static void FrontBox(TObject3D* O, T2DPoint& Mn, T2DPoint& Mx)
  {
    // Dropping z is the projection of a front view only; for any other view type these corners
    // would be the wrong expectation.
    TVector3d a, b;
    O->GetGlobalGabarits(a, b);
    Mn = {a.x, a.y};
    Mx = {b.x, b.y};
  }
  TList3D All()
  {
    TList3D l;
    l.AddList(DS.Model());
    return l;
  }
  std::vector<TDrawn> DrawFront(TObjViewDrawer& D)
  {
    // The direction comes from the drawer, not from this method's name: top, left and standard
    // drawers are passed through here as well. The returned list is a copy, so it outlives the
    // next draw into the same buffer.
    Draw(D);
    return Drawn(D.DrBufer());
  }
};

// ---- projection and the camera

TEST_F(ObjectViews, FrontViewOfAPanelIsItsContourAtTheModelOrigin)
{
  // The panel's corner at (100, 50) plus its size 600 x 400 gives the far corner (700, 450). The
  // count of four shows that the edges of the panel's thickness, which project onto the same
  // sides, are not drawn a second time.
  Panel(600, 400, {100, 50, 0});
  TObjViewDrawer d(avFront);
  const std::vector<TDrawn> out = DrawFront(d);
  ASSERT_EQ(out.size(), 4u);
  EXPECT_TRUE(HasRectangle(out, 1, 100, 50, 700, 450));
  EXPECT_EQ(CountOf(out, 1), 4);
}

TEST_F(ObjectViews, StandardViewsUseTheTableAnglesInParallelProjection)
{
  // The user looks in perspective from an odd angle; every standard view must ignore it.
  DS.SetPerspective(true);
  DS.SetAngleX(33);
  DS.SetAngleY(-47);
  Panel(600, 400, {0, 0, 0});
  struct TCase {
    TAssemblyViewType Type;
    // Degrees, as the drawer takes them from its view type.
    double AngleX, AngleY;
    // Where the world axes land in the drawing.
    T2DPoint X, Y, Z;
  };
  // The standard view turns the model by -20 about y and then by 20 about x. With c20 = 0.940 and
  // s20 = 0.342 the x axis lands at (0.940, -0.117), y at (0, 0.940) and z at (-0.342, -0.321).
  const double c20 = std::cos(20 * M_PI / 180), s20 = std::sin(20 * M_PI / 180);
  const TCase cases[] = {
      {avFront, 0, 0, {1, 0}, {0, 1}, {0, 0}},
      {avBack, 0, 180, {-1, 0}, {0, 1}, {0, 0}},
      {avLeft, 0, 90, {0, 0}, {0, 1}, {1, 0}},
      {avRight, 0, -90, {0, 0}, {0, 1}, {-1, 0}},
      {avTop, 90, 0, {1, 0}, {0, 0}, {0, -1}},
      {avBottom, -90, 0, {1, 0}, {0, 0}, {0, 1}},
      {avStandart, 20, -20, {c20, -s20 * s20}, {0, c20}, {-s20, -s20 * c20}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(int(c.Type));
    TObjViewDrawer d(c.Type);
    EXPECT_DOUBLE_EQ(d.AngleX, c.AngleX);
    EXPECT_DOUBLE_EQ(d.AngleY, c.AngleY);
    d.SetParams(View);
    // Draw returns the matrix that takes model points to the drawing, so the projection can be
    // tested on bare points without reading any drawn line.
    const TMatrix4 m = d.Draw(&DS, All());
    const auto at = [&](const TVector3d& P) { return TransformPointPerspective(P, m); };
    const TVector3d o = at({0, 0, 0});
    EXPECT_NEAR(o.x, 0, Tol);
    EXPECT_NEAR(o.y, 0, Tol);
    // Seen from the left, for example, the point (0, 0, 100) must land at (100, 0), while the
    // point 100 along x falls on the origin.
    for (auto [axis, want] : {std::pair{XAxis, c.X}, {YAxis, c.Y}, {ZAxis, c.Z}}) {
      const TVector3d p = at(axis * 100);
      EXPECT_NEAR(p.x, want.x * 100, Tol);
      EXPECT_NEAR(p.y, want.y * 100, Tol);
    }
    // The user's camera comes back as it was.
    EXPECT_TRUE(DS.Perspective());
    // The same designer serves each case, so a camera left turned by one view would also spoil the
    // starting point of the next.
    EXPECT_NEAR(DS.AngleX(), 33, 1e-9);
    EXPECT_NEAR(DS.AngleY(), -47, 1e-9);
  }
}

TEST_F(ObjectViews, CameraViewKeepsTheUsersCameraAndPerspective)
{
  Panel(600, 400, {0, 0, 0});
  DS.SetAngleX(33);
  DS.SetAngleY(-47);
  DS.SetPerspective(true);
  DS.ViewAll(0, false);
  // Taken after ViewAll, which may change the picture, and before Draw, so that it describes the
  // window the drawing has to reproduce.
  const TMatrix4 window = DS.Camera()->WindowTransformMatrix();
  TObjViewDrawer d(avCamera);
  // Zero although the user's camera stands at 33 and -47: a camera view takes its direction from
  // the designer, not from these fields.
  EXPECT_DOUBLE_EQ(d.AngleX, 0);
  EXPECT_DOUBLE_EQ(d.AngleY, 0);
  d.SetParams(View);
  const TMatrix4 m = d.Draw(&DS, All());
  EXPECT_TRUE(DS.Perspective());
  EXPECT_NEAR(DS.AngleX(), 33, 1e-9);
  // Perspective: the drawing is the window picture scaled to millimetres, y upwards.
  const double s = DS.MillimetersInPixel();
  // Window coordinates are measured from the image of the model origin, which is the drawing's
  // zero point. Window y grows downwards, hence the minus below: a point 10 pixels above the
  // origin has w.y - o.y = -10 and lands at +10 * s.
  const TVector3d o = TransformPointPerspective({0, 0, 0}, window);
  for (const TVector3d& p : {TVector3d{600, 0, 0}, TVector3d{0, 400, 0}, TVector3d{600, 400, 16}}) {
    const TVector3d w = TransformPointPerspective(p, window), v = TransformPointPerspective(p, m);
    EXPECT_NEAR(v.x, (w.x - o.x) * s, 1e-6);
    EXPECT_NEAR(v.y, -(w.y - o.y) * s, 1e-6);
  }
  EXPECT_GT(d.DrBufer().Count(), 0);
}

TEST_F(ObjectViews, CameraAndLockComeBackWhenAViewThrows)
{
  Panel(600, 400, {0, 0, 0});
  DS.SetAngleX(12);
  DS.SetAngleY(34);
  DS.SetPerspective(true);
  TObjViewDrawer d(avTop);
  d.SetParams(View);
  int reports = 0;
  // The report doubles as a probe inside Draw: it sees the state between the camera's return and
  // the reading of the objects, then throws through Draw so that the checks below see what
  // unwinding leaves.
  d.OnProgress = [&](double, bool&, const std::string& Info) {
    ++reports;
    // The camera is back before the objects are read, and the renderer stays locked.
    EXPECT_NEAR(DS.AngleX(), 12, 1e-9);
    EXPECT_TRUE(DS.Perspective());
    EXPECT_EQ(DS.Render()->LockLevel(), 1);
    EXPECT_FALSE(Info.empty());
    throw std::runtime_error("stop");
  };
  EXPECT_THROW(d.Draw(&DS, All()), std::runtime_error);
  // One report only, so the exception left Draw at once and was not swallowed and met again at a
  // later object.
  EXPECT_EQ(reports, 1);
  EXPECT_EQ(DS.Render()->LockLevel(), 0);
  EXPECT_NEAR(DS.AngleX(), 12, 1e-9);
  EXPECT_NEAR(DS.AngleY(), 34, 1e-9);
  EXPECT_TRUE(DS.Perspective());
}

TEST_F(ObjectViews, GuardsRestoreOnEveryWayOut)
{
  DS.SetAngleX(5);
  DS.SetPerspective(false);
  try {
    // Guards are destroyed in reverse order, so the camera is put back while the renderer is still
    // locked, and the lock is released last. Swapping the two declarations would let the camera
    // change with the renderer unlocked.
    TRenderLockGuard lock(DS);
    TCameraGuard camera(DS);
    DS.SetAngleX(70);
    DS.SetPerspective(true);
    EXPECT_EQ(DS.Render()->LockLevel(), 1);
    throw 1;
  } catch (int) {
  }
  EXPECT_EQ(DS.Render()->LockLevel(), 0);
  EXPECT_NEAR(DS.AngleX(), 5, 1e-9);
  EXPECT_FALSE(DS.Perspective());
}

TEST_F(ObjectViews, ACancelLeavesTheBufferEmpty)
{
  Panel(600, 400, {0, 0, 0});
  TObjViewDrawer d(avFront);
  d.SetParams(View);
  // Cancelling is an ordinary return, not an exception: Draw comes back, Cancelled() tells why,
  // and the buffer must hold nothing half drawn.
  d.OnProgress = [](double, bool& Cancel, const std::string&) { Cancel = true; };
  d.Draw(&DS, All());
  EXPECT_TRUE(d.Cancelled());
  EXPECT_EQ(d.DrBufer().Count(), 0);
}

// ---- view styles and line types

// A panel 600 x 400 in front and a square 200 x 200 wholly behind it.
class ViewStyles : public ObjectViews {
protected:
  void SetUp() override
  {
    ObjectViews::SetUp();
    // In a front view larger z is nearer. The square covers x 200 to 400 and y 100 to 300 at z =
    // -100, inside the outline of the front panel, so its sides are hidden whole and none is split
    // into a seen and a hidden part.
    Panel(600, 400, {0, 0, 0});
    Panel(200, 200, {200, 100, -100});
  }
};

TEST_F(ViewStyles, WireFrameDrawsTheHiddenSquareSolid)
{
  // The three tests of this scene cover the styles: 1 draws hidden edges like visible ones, 2
  // leaves them out, 3 draws them with their own line type and colour.
  View.ViewStyle = 1;
  TObjViewDrawer d(avFront);
  const auto out = DrawFront(d);
  EXPECT_TRUE(HasRectangle(out, 1, 0, 0, 600, 400));
  EXPECT_TRUE(HasRectangle(out, 1, 200, 100, 400, 300));
  EXPECT_EQ(CountOf(out, 2) + CountOf(out, 3), 0);
}

TEST_F(ViewStyles, WithoutHiddenLinesOnlyTheFrontPanelRemains)
{
  View.ViewStyle = 2;
  TObjViewDrawer d(avFront);
  const auto out = DrawFront(d);
  EXPECT_EQ(out.size(), 4u);
  EXPECT_TRUE(HasRectangle(out, 1, 0, 0, 600, 400));
}

TEST_F(ViewStyles, HiddenLinesThinOrDashedInTheirColour)
{
  for (int style : {0, 1}) {
    SCOPED_TRACE(style);
    View.ViewStyle = 3;
    View.HideLinesStyle = style;
    View.HideLinesColor = 0x123456;
    TObjViewDrawer d(avFront);
    const auto out = DrawFront(d);
    // HideLinesStyle 0 gives the thin type 2, and 1 the dashed type 3.
    const int hidden = style == 1 ? 3 : 2;
    EXPECT_TRUE(HasRectangle(out, 1, 0, 0, 600, 400));
    EXPECT_TRUE(HasRectangle(out, hidden, 200, 100, 400, 300));
    EXPECT_EQ(CountOf(out, 1), 4);
    EXPECT_EQ(CountOf(out, hidden), 4);
    for (const TDrawn& e : out)
      if (e.LineType == hidden) {
        EXPECT_EQ(e.Color, 0x123456);
      }
  }
}

// ---- rectangles

TEST_F(ObjectViews, RectanglesOfANoisyCabinetHoldTheirPanelsExtents)
{
  // Sections of a cabinet row, each panel shifted by a seeded noise, in blocks and
  // without: every panel's rectangle must be the front projection of its box.
  std::mt19937 rnd(20261228);
  // The expected rectangles are read from each object's own box and not written as numbers,
  // because the values a distribution yields from one seed may differ between standard libraries.
  std::uniform_real_distribution<double> noise(-3, 3);
  std::vector<TFurnPanel*> panels;
  for (int s = 0; s < 6; ++s) {
    auto* block = TObject3D::CreateOwned<TFurnBlock>(DS.Model());
    block->SetName("Section " + std::to_string(s));
    // Sections stand 640 apart, so section 2 starts somewhere between 1277 and 1283.
    const double x = s * 640 + noise(rnd);
    panels.push_back(Panel(600, 500, {x, noise(rnd), 0}, block, YAxis, ZAxis));
    panels.push_back(Panel(720, 500, {x + 16 + noise(rnd), 16, 0}, block, NegXAxis, YAxis));
    panels.push_back(Panel(720, 500, {x + 600, 16 + noise(rnd), 0}, block, NegXAxis, YAxis));
    panels.push_back(Panel(600, 500, {x, 736 + noise(rnd), 0}, block, YAxis, ZAxis));
    panels.push_back(Panel(568, 720, {x + 16, 16, noise(rnd) - 20}, block));
  }
  for (bool blocks : {false, true}) {
    SCOPED_TRACE(blocks);
    View.MakeObjectsBlocks = blocks;
    TObjViewDrawer d(avFront);
    DrawFront(d);
    // Six sections of five panels and the six blocks themselves make 36 rectangles. Turning
    // MakeObjectsBlocks off changes the drafting elements but not this list.
    ASSERT_EQ(d.RectList().size(), panels.size() + 6);
    int checked = 0;
    for (TObjectViewRect* r : d.RectList()) {
      if (!r->Obj->Is<TFurnPanel>())
        continue;
      T2DPoint mn, mx;
      FrontBox(r->Obj, mn, mx);
      EXPECT_TRUE(PointsEqual2D(r->Min, mn)) << r->Obj->Name();
      EXPECT_TRUE(PointsEqual2D(r->Max, mx)) << r->Obj->Name();
      EXPECT_FALSE(r->FNotDrawSPC);
      ++checked;
    }
    // Without this count the loop would also pass if it had skipped every rectangle as not being a
    // panel.
    EXPECT_EQ(checked, int(panels.size()));
    // The root rectangle spans the whole model, and the view's extents must agree with it.
    const TObjectViewRect& root = *d.RectList().ModelRect;
    EXPECT_NEAR(d.ViewGabarits().BottomLeft.x, root.Min.x, Tol);
    EXPECT_NEAR(d.ViewGabarits().TopRight.y, root.Max.y, Tol);
  }
}

TEST_F(ObjectViews, DowelsInsideTheirPanelsAreHiddenAndScrewHeadsSeen)
{
  // A bottom and a side held by dowels wholly inside the wood and by screws whose heads
  // stand 3 mm out below the bottom.
  TFurnPanel* bottom = Panel(600, 500, {0, 0, 500}, nullptr, YAxis, NegZAxis);
  TFurnPanel* side = Panel(500, 720, {0, 16, 500}, nullptr, XAxis, YAxis);
  TVector3d bmin, bmax, smin, smax;
  bottom->GetGlobalGabarits(bmin, bmax);
  side->GetGlobalGabarits(smin, smax);
  ASSERT_NEAR(smax.x - smin.x, 16, Tol);
  // The side is 16 thick, so a dowel of radius 4 on its middle line has 4 mm of wood on both sides
  // in x.
  const double mid = (smin.x + smax.x) / 2;
  std::vector<TFastener*> dowels, screws;
  for (double z : {100.0, 250.0, 400.0}) {
    // From the bottom's middle up into the side.
    auto* d = TObject3D::CreateOwned<TFastener>(DS.Model());
    view_test::AddCylinder(d->AddTriList(), {mid, bmin.y + 6, z}, YAxis, 4, 30);
    d->SizeChanged();
    d->SetName("Шкант");
    dowels.push_back(d);
    auto* s = TObject3D::CreateOwned<TFastener>(DS.Model());
    // The screw starts 3 below the bottom's lower face and is 10 long, so 7 mm of it lie inside
    // the wood. Only the part below the face can be seen from the front.
    view_test::AddCylinder(s->AddTriList(), {z + 50, bmin.y - 3, 250}, YAxis, 3.5, 10);
    s->SizeChanged();
    s->SetName("Винт");
    screws.push_back(s);
  }
  View.MakeObjectsBlocks = true;
  View.ViewStyle = 3;
  View.HideLinesStyle = 1;
  TObjViewDrawer d(avFront);
  DrawFront(d);
  // Gives null for an object that has no rectangle, so each use is preceded by an ASSERT.
  const auto rectOf = [&](TObject3D* O) {
    for (TObjectViewRect* r : d.RectList())
      if (r->Obj == O)
        return r;
    return static_cast<TObjectViewRect*>(nullptr);
  };
  for (TFastener* f : dowels) {
    TObjectViewRect* r = rectOf(f);
    ASSERT_NE(r, nullptr);
    // Both checks are needed: no visible lines alone would also hold for a dowel that was never
    // drawn.
    EXPECT_EQ(r->VisibleLines.Count() + r->VisibleArcs.Count(), 0);
    EXPECT_GT(r->HiddenLines.Count() + r->HiddenArcs.Count(), 0);
    // In the drawing plane the dowel is the 8 x 30 rectangle of its side.
    EXPECT_NEAR(r->Min.x, mid - 4, Tol);
    EXPECT_NEAR(r->Max.x, mid + 4, Tol);
    EXPECT_NEAR(r->Min.y, bmin.y + 6, Tol);
    EXPECT_NEAR(r->Max.y, bmin.y + 36, Tol);
  }
  for (TFastener* f : screws) {
    TObjectViewRect* r = rectOf(f);
    ASSERT_NE(r, nullptr);
    EXPECT_GT(r->VisibleLines.Count(), 0);
  }
  // Every block of a dowel holds dashed lines only.
  int seen = 0;
  for (int i = 0; i < d.DrBufer().Count(); ++i) {
    // With MakeObjectsBlocks on, everything at the top level of the buffer has to be a block.
    auto* block = dynamic_cast<TBlock*>(d.DrBufer().Items(i));
    ASSERT_NE(block, nullptr);
    if (block->zagolowok != "Шкант")
      continue;
    ++seen;
    for (const TDrawn& e : Drawn(*block->Structur))
      EXPECT_EQ(e.LineType, 3);
  }
  EXPECT_EQ(seen, 3);
}

TEST_F(ObjectViews, AnObjectWithoutLinesHasNoExtentsAndNoCallout)
{
  Panel(600, 400, {0, 0, 0});
  // A fitting with neither triangles nor edges. It still gets an entry in the list, unlike a block
  // without children, but CalcRect fails, its corners stay zero and its callout is switched off.
  auto* empty = TObject3D::CreateOwned<TFastener>(DS.Model());
  TObjViewDrawer d(avFront);
  DrawFront(d);
  TObjectViewRect* r = nullptr;
  for (TObjectViewRect* x : d.RectList())
    if (x->Obj == empty)
      r = x;
  ASSERT_NE(r, nullptr);
  EXPECT_FALSE(r->CalcRect());
  EXPECT_TRUE(r->FNotDrawSPC);
  EXPECT_EQ(r->Min.x, 0);
  EXPECT_EQ(r->Max.x, 0);
}

TEST_F(ObjectViews, StandardViewRectanglesCarryNoCallouts)
{
  Panel(600, 400, {0, 0, 0});
  TObjViewDrawer d(avStandart);
  DrawFront(d);
  ASSERT_EQ(d.RectList().size(), 1u);
  EXPECT_TRUE(d.RectList()[0]->FNotDrawSPC);
  // The rectangle is a real one with an area; callouts are off because of the view type, not
  // because the extents are missing.
  EXPECT_GT(d.RectList()[0]->AreaRect(), 0);
}

TEST_F(ObjectViews, SkippedObjectsGetNoRectangle)
{
  Panel(600, 400, {0, 0, 0});
  auto* hidden = Panel(100, 100, {0, 500, 0});
  hidden->SetVisible(false);
  TObject3D::CreateOwned<TFurnBlock>(DS.Model());  // a list without children
  TObject3D::CreateOwned<TAuxLine3D>(DS.Model());
  TObjViewDrawer d(avFront);
  DrawFront(d);
  EXPECT_EQ(d.RectList().size(), 1u);
  // Brings in the invisible panel only: the childless block and the auxiliary line stay out. Two
  // rectangles, not three, also show that a second draw replaces the list of the first.
  CreateDrawingsParams().ActiveSet()->AddHiddenObjects = true;
  DrawFront(d);
  EXPECT_EQ(d.RectList().size(), 2u);
}

// ---- blocks

TEST_F(ObjectViews, ObjectBlocksAreNamedWithTheirPositionAndNeverEmpty)
{
  TFurnPanel* front = Panel(600, 400, {0, 0, 0});
  // The position is padded to three digits in the block's name, "7" giving "поз.007". The back
  // panel has no position and keeps its bare name.
  front->SetArtPos("7");
  front->SetName("Фасад");
  TFurnPanel* back = Panel(200, 200, {200, 100, -100});
  back->SetName("Задняя");
  View.MakeObjectsBlocks = true;
  // The back panel is wholly covered, so in this style it leaves no elements and must not leave an
  // empty block.
  View.ViewStyle = 2;
  TObjViewDrawer d(avFront);
  const auto out = DrawFront(d);
  const TOblBufer& b = d.DrBufer();
  ASSERT_EQ(b.Count(), 1);
  auto* block = dynamic_cast<TBlock*>(b.Items(0));
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->zagolowok, "Фасад (поз.007)");
  EXPECT_EQ(block->Structur->Count(), 4);
  // With hidden lines shown the back panel has elements, and a block of its own name.
  View.ViewStyle = 3;
  DrawFront(d);
  ASSERT_EQ(d.DrBufer().Count(), 2);
  EXPECT_EQ(static_cast<TBlock*>(d.DrBufer().Items(1))->zagolowok, "Задняя");
}

TEST_F(ObjectViews, ALayerIsNoBlockButItsObjectsAre)
{
  auto* layer = TObject3D::CreateOwned<TLayer3D>(DS.Model());
  layer->SetName("Слой 1");
  Panel(600, 400, {0, 0, 0}, layer)->SetName("Полка");
  View.MakeObjectsBlocks = true;
  TObjViewDrawer d(avFront);
  DrawFront(d);
  // The panel's block stands at the top level, as if the layer were not there.
  ASSERT_EQ(d.DrBufer().Count(), 1);
  auto* block = dynamic_cast<TBlock*>(d.DrBufer().Items(0));
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->zagolowok, "Полка");
  EXPECT_TRUE(HasRectangle(Drawn(*block->Structur), 1, 0, 0, 600, 400));
}

// ---- fittings, colours, marks and dimensions

TEST_F(ObjectViews, FastenerEdgesFollowTheFastDrawStyle)
{
  // A fitting with a body and an axis edge, and one of edges alone.
  auto* body = TObject3D::CreateOwned<TFastener>(DS.Model());
  TTriangleList* tl = body->AddTriList();
  T3DTriangle* t = tl->Add({0, 0, 0}, {100, 0, 0}, {0, 100, 0});
  t->Edge12 = t->Edge23 = t->Edge31 = true;
  // Lies inside the triangle's outline and just in front of it, so no side of the triangle can be
  // mistaken for it.
  body->Edges()->AddLine({20, 20, 1}, {60, 20, 1});
  body->SizeChanged();
  auto* wire = TObject3D::CreateOwned<TFastener>(DS.Model());
  wire->Edges()->AddLine({300, 0, 0}, {300, 50, 0});
  wire->SizeChanged();
  for (auto style : {fdsBodyAndHoles, fdsOnlyBody}) {
    SCOPED_TRACE(int(style));
    View.FastDrawStyle = style;
    View.ViewStyle = 1;
    TObjViewDrawer d(avFront);
    const auto out = DrawFront(d);
    EXPECT_TRUE(HasLine(out, 1, 0, 0, 100, 0));
    EXPECT_TRUE(HasLine(out, 1, 300, 0, 300, 50));
    // fdsOnlyBody drops the separate edges of a fitting that has a body. A fitting made of edges
    // alone keeps them in both styles, or it would vanish from the drawing.
    EXPECT_EQ(HasLine(out, 1, 20, 20, 60, 20), style == fdsBodyAndHoles);
  }
}

TEST_F(ObjectViews, LinesOfDifferentColoursAreNotJoined)
{
  TFurnPanel* a = Panel(300, 400, {0, 0, 0});
  TFurnPanel* b = Panel(300, 400, {300, 0, 0});
  a->SetColor(0x0000FF);
  b->SetColor(0x0000FF);
  TObjViewDrawer d(avFront);
  auto out = DrawFront(d);
  // One colour: the bottoms and tops join across the two panels.
  EXPECT_TRUE(HasLine(out, 1, 0, 0, 600, 0));
  EXPECT_TRUE(HasLine(out, 1, 0, 400, 600, 400));
  b->SetColor(0x00FF00);
  out = DrawFront(d);
  EXPECT_TRUE(HasLine(out, 1, 0, 0, 300, 0));
  EXPECT_TRUE(HasLine(out, 1, 300, 0, 600, 0));
  EXPECT_FALSE(HasLine(out, 1, 0, 0, 600, 0));
  for (const TDrawn& e : out) {
    // A line reaching beyond x = 300 belongs to the right panel, one starting before it to the
    // left. The upright at exactly 300 meets neither condition, since both panels have a side
    // there and its colour may be either.
    const double mx = std::max(e.A.xp, e.B.xp), mn = std::min(e.A.xp, e.B.xp);
    if (mx > 300 + Tol) {
      EXPECT_EQ(e.Color, 0x00FF00);
    }
    if (mn < 300 - Tol) {
      EXPECT_EQ(e.Color, 0x0000FF);
    }
  }
}

TEST_F(ObjectViews, TextureDirectionMarksThePanelThirds)
{
  struct TCase {
    TFurnTextureOrientation Orient;
    TAssemblyViewType Type;
    bool Drawn;
    double X1, Y1, X2, Y2;
  };
  // The mark spans the middle third of the panel: for 600 x 300 that is x 200 to 400 at half
  // height 150, or y 100 to 200 at half width 300.
  const TCase cases[] = {
      {ftoHorizontal, avFront, true, 200, 150, 400, 150},
      {ftoVertical, avFront, true, 300, 100, 300, 200},
      // Seen edge-on the horizontal pair meets in one point: no mark at all.
      {ftoVertical, avLeft, false, 0, 0, 0, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(int(c.Orient) * 10 + int(c.Type));
    DS.Model()->Clear();
    TFurnPanel* p = Panel(600, 300, {0, 0, 0});
    p->SetTextureOrientation(c.Orient);
    View.DrawPanelsTextureDirection = true;
    TObjViewDrawer d(c.Type);
    const auto out = DrawFront(d);
    EXPECT_GT(CountOf(out, 1), 0);
    // In the view from the left the upright pair would still be 100 apart, yet no mark is
    // expected, because the pair across the panel has shrunk to a point.
    ASSERT_EQ(CountOf(out, 2), c.Drawn ? 1 : 0);
    if (!c.Drawn)
      continue;
    EXPECT_TRUE(HasLine(out, 2, c.X1, c.Y1, c.X2, c.Y2));
    for (const TDrawn& e : out) {
      if (e.LineType != 2)
        continue;
      EXPECT_EQ(e.Color, 0x808080);
      EXPECT_EQ(e.StartStyle, 1);
      EXPECT_EQ(e.EndStyle, 1);
    }
  }
}

TEST_F(ObjectViews, ADimensionSeenEdgeOnIsNotDrawn)
{
  Panel(600, 400, {0, 0, 0});
  // Along x: seen in a front view. Along z: its two ends meet in a front view.
  auto* across = TObject3D::CreateOwned<TSize3D>(DS.Model());
  across->SetSize(600);
  across->SetLength(50);
  auto* deep = TObject3D::CreateOwned<TSize3D>(DS.Model());
  deep->SetSize(16);
  deep->SetLength(50);
  // Turns the dimension so that it measures along z; it is then a point in the front view and full
  // length in the top view.
  deep->SetRotMatrix(CreateOrientMatrix(NegXAxis, YAxis));
  const auto isDim = [](TElement* e) { return dynamic_cast<TRazmer*>(e) != nullptr; };
  TObjViewDrawer front(avFront);
  DrawFront(front);
  // Dimensions get no rectangle of their own: the single entry is the panel's.
  EXPECT_TRUE(front.RectList().size() == 1u);
  EXPECT_EQ(CountKind(front.DrBufer(), isDim), 1);
  TObjViewDrawer top(avTop);
  DrawFront(top);
  EXPECT_EQ(CountKind(top.DrBufer(), isDim), 2);
}

TEST_F(ObjectViews, ACylinderSideIsOutlinedFromItsFaces)
{
  // A finely tessellated round extrusion seen from the side: its sharp edges are the two
  // end circles, seen edge-on; the sides of the drawing can only come from the outline
  // of its curved face.
  DS.SetModelAccuracy(0.01);
  // The circle spans x 80 to 120 and is extruded from z 0 to 100. A top view takes z to -y, so the
  // outline must be the rectangle from (80, -100) to (120, 0).
  auto* c = TObject3D::CreateOwned<TExtrusionBody>(DS.Model());
  c->Contour().AddCircle({100, 0}, 20);
  c->SetThickness(100);
  c->Build();
  c->SizeChanged();
  ASSERT_GT(c->GetTriList(0)->Count(), 6);
  for (int style : {1, 2, 3}) {
    SCOPED_TRACE(style);
    View.ViewStyle = style;
    TObjViewDrawer d(avTop);
    const auto out = DrawFront(d);
    EXPECT_TRUE(HasRectangle(out, 1, 80, -100, 120, 0));
    // Exactly four lines in every style, wire frame included: the sides between the facets of the
    // curved face are not edges and must not show.
    EXPECT_EQ(CountOf(out, 1), 4);
    for (const TDrawn& e : out)
      EXPECT_EQ(e.Kind, TDrawn::kLine);
  }
}

TEST_F(ObjectViews, ABooleanOperationIsOneBlockWithItsMembersInside)
{
  // A slab with a round hole through it: the members hold the result between them.
  auto* op = TObject3D::CreateOwned<TCSGOperation>(DS.Model());
  op->SetName("Плита");
  auto* slab = TObject3D::CreateOwned<TExtrusionBody>(op);
  slab->Contour().AddRectangle(0, 0, 200, 100);
  slab->SetThickness(30);
  auto* hole = TObject3D::CreateOwned<TExtrusionBody>(op);
  hole->Contour().AddCircle({100, 50}, 20);
  hole->SetThickness(50);
  // The cutting cylinder runs from z = -10 to 40 through a slab from 0 to 30, passing both faces
  // by 10 so that no face of the two bodies coincides.
  hole->SetPosition({0, 0, -10});
  op->SetCSGFunction(csgfSubstraction);
  op->Build();
  op->SizeChanged();
  View.MakeObjectsBlocks = true;
  View.ViewStyle = 2;
  TObjViewDrawer d(avFront);
  DrawFront(d);
  ASSERT_EQ(d.DrBufer().Count(), 1);
  auto* block = dynamic_cast<TBlock*>(d.DrBufer().Items(0));
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->zagolowok, "Плита");
  const auto isBlock = [](TElement* e) { return dynamic_cast<TBlock*>(e) != nullptr; };
  EXPECT_EQ(CountKind(*block->Structur, isBlock), 0);
  const auto out = Drawn(*block->Structur);
  EXPECT_TRUE(HasRectangle(out, 1, 0, 0, 200, 100));
  // The hole's rim: one circle (or its arcs) of radius 20 about (100, 50).
  double rim = 0;
  // Only whole circles add to the sum, so a total of 125.66 means exactly one. The rim on the far
  // face projects onto the same circle and must not give a second.
  for (const TDrawn& e : out) {
    if (e.Kind == TDrawn::kCircle && Same(e.A, 100, 50) && std::fabs(e.R - 20) < Tol)
      rim += 2 * M_PI * 20;
  }
  EXPECT_NEAR(rim, 2 * M_PI * 20, Tol);
}

// ---- single bodies

TEST_F(ObjectViews, ContourDrawerWritesABlockWithItsCaptionAbove)
{
  T2DElemList contour;
  contour.AddRectangle(0, 0, 300, 200);
  contour.AddCircle({150, 100}, 40);
  TContourViewDrawer d;
  d.Draw(contour, "Деталь", 0x0000FF);
  ASSERT_EQ(d.DrBufer().Count(), 1);
  auto* block = dynamic_cast<TBlock*>(d.DrBufer().Items(0));
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->zagolowok, "Деталь");
  const auto out = Drawn(*block->Structur);
  EXPECT_TRUE(HasRectangle(out, 1, 0, 0, 300, 200));
  const auto isText = [](TElement* e) { return dynamic_cast<TText*>(e) != nullptr; };
  const auto isDim = [](TElement* e) { return dynamic_cast<TRazmer*>(e) != nullptr; };
  EXPECT_EQ(CountKind(*block->Structur, isDim), 1);
  ASSERT_EQ(CountKind(*block->Structur, isText), 1);
  for (int i = 0; i < block->Structur->Count(); ++i)
    if (auto* t = dynamic_cast<TText*>(block->Structur->Items(i))) {
      EXPECT_EQ(t->Tte.txt, "Деталь");
      // The contour's top is at y = 200, so the caption stands clear above it.
      EXPECT_GT(t->Tte.tp.yp, 200);
    }
}

TEST_F(ObjectViews, SphereDrawerGivesACircleWithItsDiameter)
{
  auto* s = TObject3D::CreateOwned<TSphere3D>(DS.Model());
  s->SetRadius(50);
  s->SetColor(0x00FF00);
  TCircleWithSizeDrawer d;
  d.Draw(*s);
  const auto out = Drawn(d.DrBufer());
  // The dimension's own lines are not collected, so the circle is the only entry, and the
  // dimension is counted separately below.
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].Kind, TDrawn::kCircle);
  EXPECT_NEAR(out[0].R, 50, Tol);
  EXPECT_TRUE(Same(out[0].A, 0, 0));
  EXPECT_EQ(out[0].Color, 0x00FF00);
  const auto isDim = [](TElement* e) { return dynamic_cast<TRazmer*>(e) != nullptr; };
  EXPECT_EQ(CountKind(d.DrBufer(), isDim), 1);
}

} // namespace
