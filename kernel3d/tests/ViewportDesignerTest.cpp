// Viewport rectangles in window pixels, maximising, the viewports in XBS, and the
// designer's own settings: window size, accuracy, update blocks, numbers, environment.
#include "kernel3d/Camera3D.h"
#include "kernel3d/Viewport3D.h"
#include "kernel3d/tests/KernelTestSupport.h"
#include "persistence/AppEnvironment.h"
#include "persistence/XBSDoc.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

// Edges go in as fractions of the window and come out as pixels counted from the left and the
// bottom. WRight and WTop are the last pixel inside, so a whole 800 pixel width ends at 799.
struct TLayoutCase {
  const char* Name;
  int Width, Height;
  double Left, Right, Bottom, Top;
  int WLeft, WRight, WBottom, WTop, WWidth, WHeight;
  friend void PrintTo(const TLayoutCase& c, std::ostream* os) { *os << c.Name; }
};

class ViewportLayout : public testing::TestWithParam<TLayoutCase> {};

// Sizes are rounded on their own, not taken as the difference of the rounded edges. In
// RightHalfOfOddWidth the edges 400 to 800 span 401 pixels, yet the width is 400.
TEST_P(ViewportLayout, RoundsHalvesToEven)
{
  const TLayoutCase& c = GetParam();
  TDesigner3D ds;
  ds.SetWindowSize(c.Width, c.Height);
  TViewport3D* v = ds.ActiveViewport();
  v->SetLeft(c.Left);
  v->SetRight(c.Right);
  v->SetBottom(c.Bottom);
  v->SetTop(c.Top);
  EXPECT_EQ(v->WLeft(), c.WLeft);
  EXPECT_EQ(v->WRight(), c.WRight);
  EXPECT_EQ(v->WBottom(), c.WBottom);
  EXPECT_EQ(v->WTop(), c.WTop);
  EXPECT_EQ(v->WWidth(), c.WWidth);
  EXPECT_EQ(v->WHeight(), c.WHeight);
  // The aspect follows the rounded pixel sizes, not the fractions: TopLeftQuarter gives 402 / 302.
  // The cast keeps the division from being done in integers.
  EXPECT_DOUBLE_EQ(v->Aspect(), static_cast<double>(c.WWidth) / c.WHeight);
}

// In TopLeftQuarter the right edge is 0.5 x 802 = 401, while the width is 0.5 x 803 = 401.5,
// rounded to the even 402. The bottom edge and the height are both 0.5 x 603 = 301.5, rounded to
// 302.
INSTANTIATE_TEST_SUITE_P(
    Cases, ViewportLayout,
    testing::Values(TLayoutCase{"WholeWindow", 800, 600, 0, 1, 0, 1, 0, 799, 0, 599, 800, 600},
                    // 801 x 0.5 = 400.5 rounds to 400.
                    TLayoutCase{"RightHalfOfOddWidth", 801, 600, 0.5, 1, 0, 1, 400, 800, 0, 599, 400, 600},
                    // 0.5 x 600 = 300 for the top; 0.5 x 601 = 300.5 rounds to 300 for the height.
                    TLayoutCase{"BottomHalf", 800, 601, 0, 1, 0, 0.5, 0, 799, 0, 300, 800, 300},
                    TLayoutCase{"TopLeftQuarter", 803, 603, 0, 0.5, 0.5, 1, 0, 401, 302, 602, 402, 302}),
    [](const testing::TestParamInfo<TLayoutCase>& i) { return std::string(i.param.Name); });

// While maximised, the edge getters answer for the whole window and the edges set before stay
// stored underneath, so switching back needs no saved copy from the caller.
TEST(Viewport, MaximisedReadsTheWholeWindowAndKeepsItsEdges)
{
  TDesigner3D ds;
  // With a zero animation time the change is complete when SetMaximized returns, so the edges can
  // be checked at once.
  ds.SetAnimateTime(0);
  TViewport3D* v = ds.ActiveViewport();
  v->SetLeft(0.5);
  v->SetBottom(0.25);
  v->SetMaximized(true);
  EXPECT_FALSE(v->Maximizing());
  EXPECT_EQ(v->Left(), 0);
  EXPECT_EQ(v->Bottom(), 0);
  EXPECT_EQ(v->Width(), 1);
  v->SetMaximized(false);
  EXPECT_EQ(v->Left(), 0.5);
  EXPECT_EQ(v->Bottom(), 0.25);
}

// An animated change draws frames until it reaches the target and ends where it was
// asked to.
TEST(Viewport, AnimatedMaximiseDrawsFramesAndEndsMaximised)
{
  // Declared before the designer, so it is destroyed after it and the pointer the designer was
  // given stays valid.
  TCountingUpdates render;
  TDesigner3D ds(&render);
  ds.SetAnimateTime(20);
  TViewport3D* v = ds.ActiveViewport();
  v->SetLeft(0.5);
  v->SetMaximized(true);
  // The number of frames is left open; at least one must have been drawn by the time the call
  // returns.
  EXPECT_GT(render.Updates, 0);
  EXPECT_TRUE(v->Maximized());
  EXPECT_FALSE(v->Maximizing());
  EXPECT_EQ(v->Left(), 0);
  v->SetMaximized(false);
  EXPECT_EQ(v->Left(), 0.5);
}

// With three viewports and the middle one active, its deletion must activate the third, not the
// first. Deleting the third then leaves only the first to take over.
TEST(Viewport, DestroyingTheActiveOneActivatesTheLastOther)
{
  TDesigner3D ds;
  TViewport3D* first = ds.ActiveViewport();
  TViewport3D* second = ds.AddViewport();
  TViewport3D* third = ds.AddViewport();
  // Adding a viewport does not activate it, hence the explicit activation that follows.
  EXPECT_EQ(ds.ActiveViewport(), first);
  ds.SetActiveViewport(second);
  ds.DeleteViewport(second);
  EXPECT_EQ(ds.ViewportCount(), 2);
  EXPECT_EQ(ds.ActiveViewport(), third);
  ds.DeleteViewport(third);
  EXPECT_EQ(ds.ActiveViewport(), first);
}

// Positions count down from the top of the window, unlike the pixel edges of a viewport: y = 100
// of 600 lies in the upper half. There both viewports match and the one added later wins.
TEST(Viewport, ViewportAtPosTakesTheLastMatchOrTheMaximisedOne)
{
  TDesigner3D ds;
  ds.SetWindowSize(800, 600);
  TViewport3D* whole = ds.ActiveViewport();
  TViewport3D* topRight = ds.AddViewport();
  topRight->SetLeft(0.5);
  topRight->SetBottom(0.5);
  EXPECT_EQ(ds.ViewportAtPos(700, 100), topRight);
  EXPECT_EQ(ds.ViewportAtPos(100, 500), whole);
  // Edges belong to no viewport.
  EXPECT_EQ(ds.ViewportAtPos(0, 300), nullptr);
  ds.SetAnimateTime(0);
  whole->SetMaximized(true);
  // The same point now gives the first viewport: being maximised outranks being later in the list.
  EXPECT_EQ(ds.ViewportAtPos(700, 100), whole);
}

TEST(ViewportStorage, SavesEdgesModeAndCameraAndReadsThemBack)
{
  TDesigner3D ds;
  ds.SetAnimateTime(0);
  TViewport3D* second = ds.AddViewport();
  second->SetLeft(0.5);
  second->SetDrawMode(dmLines);
  second->Camera()->SetAngleX(40);
  ds.SetActiveViewport(second);
  TXBSDoc doc;
  ds.SaveViewports(&doc);
  // Active is stored as an index into the list, so the second viewport is 1.
  EXPECT_EQ(doc.ReadInteger("Active"), 1);
  TXBSNode* list = doc.FindNode("List");
  ASSERT_EQ(list->Count(), 2);
  TXBSNode* first = list->GetNode(0);
  EXPECT_EQ(first->GetName(), "View");
  // The defaults of the first view: four edges and the camera, no mode, not maximised.
  std::vector<std::string> keys;
  for (int i = 0; i < first->Count(); ++i) {
    keys.push_back(first->GetNode(i)->GetName());
  }
  EXPECT_EQ(keys, (std::vector<std::string>{"Left", "Right", "Bottom", "Top", "Camera"}));

  // Declared before the designer whose handler captures it by reference, so the counter outlives
  // the handler.
  int announced = 0;
  TDesigner3D other;
  other.OnCameraChange = [&](TCamera3D*) { ++announced; };
  other.LoadViewports(&doc);
  ASSERT_EQ(other.ViewportCount(), 2);
  EXPECT_EQ(other.ActiveViewport(), other.GetViewports(1));
  EXPECT_GT(announced, 0);
  EXPECT_EQ(other.GetViewports(1)->Left(), 0.5);
  EXPECT_EQ(other.GetViewports(1)->DrawMode(), dmLines);
  // Asked of the designer, draw mode and angle are those of its active viewport. These checks
  // therefore also prove that loading activated the second view, since only that one was given
  // lines and 40 degrees.
  EXPECT_EQ(other.DrawMode(), dmLines);
  EXPECT_DOUBLE_EQ(other.AngleX(), 40);
}

// Two damaged inputs: an index beyond the list selects viewport 0, and a document without a list
// still yields one viewport with a camera, so the designer is never left without either.
TEST(ViewportStorage, OutOfRangeActiveAndMissingListFallBack)
{
  TDesigner3D source;
  source.AddViewport();
  TXBSDoc doc;
  source.SaveViewports(&doc);
  // Two viewports are saved, so the valid indices are 0 and 1.
  doc.OverwriteInteger("Active", 7);
  TDesigner3D ds;
  ds.LoadViewports(&doc);
  ASSERT_EQ(ds.ViewportCount(), 2);
  EXPECT_EQ(ds.ActiveViewport(), ds.GetViewports(0));

  TXBSDoc empty;
  // The designer holds two viewports at this point; a count of one afterwards shows that loading
  // drops the old ones even when there is nothing to read.
  ds.LoadViewports(&empty);
  EXPECT_EQ(ds.ViewportCount(), 1);
  EXPECT_NE(ds.Camera(), nullptr);
}

// The angle set beforehand must survive the load, because the node has edges but no Camera entry.
TEST(ViewportStorage, AViewWithoutCameraKeepsTheCamera)
{
  TDesigner3D ds;
  ds.Camera()->SetAngleY(25);
  TXBSDoc node;
  node.WriteFloat("Left", 0.25);
  node.WriteFloat("Right", 1);
  node.WriteFloat("Top", 1);
  ds.ActiveViewport()->LoadFrom(&node);
  EXPECT_EQ(ds.ActiveViewport()->Left(), 0.25);
  EXPECT_DOUBLE_EQ(ds.Camera()->AngleY(), 25);
}

// ---- designer ----

TEST(Designer, WithoutRendererPreparesTheModelWithoutDrawing)
{
  TDesigner3D ds;
  // No renderer was passed in, yet there is one bound to this designer, so callers need no null
  // check before using it.
  ASSERT_NE(ds.Render(), nullptr);
  EXPECT_EQ(ds.Render()->DS(), &ds);
  ds.Repaint();
  ds.Update();
  EXPECT_EQ(ds.ViewportCount(), 1);
  EXPECT_EQ(ds.Width(), 100);
  EXPECT_EQ(ds.Model()->Name(), "Model");
}

// The accepted range is 0.001 to 1: values outside it are moved to the nearer limit, not refused.
TEST(Designer, ModelAccuracyIsClamped)
{
  TDesigner3D ds;
  ds.SetModelAccuracy(0);
  EXPECT_EQ(ds.ModelAccuracy(), 0.001);
  ds.SetModelAccuracy(5);
  EXPECT_EQ(ds.ModelAccuracy(), 1);
}

// The old window size and the pan expected after the change to 800 x 600, starting from a pan of
// 30, -20.
struct TResizeCase {
  const char* Name;
  int OldW, OldH;
  double ExpectedX, ExpectedY;
  friend void PrintTo(const TResizeCase& c, std::ostream* os) { *os << c.Name; }
};

class WindowResize : public testing::TestWithParam<TResizeCase> {};

TEST_P(WindowResize, KeepsThePanInItsRelativePlace)
{
  const TResizeCase& c = GetParam();
  TDesigner3D ds;
  TViewport3D* second = ds.AddViewport();
  // The old size has to be set before the pan. In the other order this first resize would already
  // scale it: from the default width of 100 to 400, 30 would become 120.
  ds.SetWindowSize(c.OldW, c.OldH);
  for (TCamera3D* cam : {ds.Camera(), second->Camera()}) {
    cam->SetMoveX(30);
    cam->SetMoveY(-20);
  }
  ds.SetWindowSize(800, 600);
  // The camera of the inactive viewport must be scaled as well, or its view would be shifted when
  // it is activated later.
  for (TCamera3D* cam : {ds.Camera(), second->Camera()}) {
    EXPECT_DOUBLE_EQ(cam->MoveX(), c.ExpectedX);
    EXPECT_DOUBLE_EQ(cam->MoveY(), c.ExpectedY);
  }
}

// From 400 x 300 both factors are 2, giving 60 and -40. An old dimension of 0 offers no ratio, so
// that axis keeps its pan while the other is still scaled: 400 x 0 gives 60 and -20.
INSTANTIATE_TEST_SUITE_P(Cases, WindowResize,
                         testing::Values(TResizeCase{"FromNothing", 0, 0, 30, -20},
                                         TResizeCase{"Doubled", 400, 300, 60, -40},
                                         TResizeCase{"OnlyWidthKnown", 400, 0, 60, -20}),
                         [](const testing::TestParamInfo<TResizeCase>& i) { return std::string(i.param.Name); });

// Two begins are closed by a single end, so nested blocks do not add up: the first EndUpdate
// allows drawing again and repaints once.
TEST(Designer, UpdateBlocksAreNotCounted)
{
  TCountingRenderer render;
  TDesigner3D ds(&render);
  ds.BeginUpdate();
  ds.BeginUpdate();
  EXPECT_FALSE(ds.CanDraw());
  const int before = render.Repaints;
  ds.EndUpdate();
  EXPECT_TRUE(ds.CanDraw());
  EXPECT_EQ(render.Repaints, before + 1);
}

// The flag turns on only when a loader is set and reports success; without one the request is
// dropped silently, so callers must read C3D back.
TEST(Designer, ExternalKernelMissingLeavesTheFlagOff)
{
  TDesigner3D ds;
  auto* box = MakeBox(ds.Model(), {0, 0, 0}, {1, 1, 1}, "box");
  (void)box;
  ds.SetC3D(true);
  EXPECT_FALSE(ds.C3D());
  ds.SetC3DLoader([] { return true; });
  ds.SetC3D(true);
  EXPECT_TRUE(ds.C3D());
  ds.SetC3D(false);
  EXPECT_FALSE(ds.C3D());
  TDesigner3D other;
  other.SetC3D(true); // the loader belongs to the designer it was given to
  EXPECT_FALSE(other.C3D());
}

struct TNumberCase {
  const char* Name;
  int Digits;
  double Value;
  const char* Text;
  friend void PrintTo(const TNumberCase& c, std::ostream* os) { *os << c.Name; }
};

class DesignerNumbers : public testing::TestWithParam<TNumberCase> {};

// Precision and size digits are separate settings; both get the same count here so that one
// expected text serves both functions.
TEST_P(DesignerNumbers, RoundToTheirDigits)
{
  const TNumberCase& c = GetParam();
  TDesigner3D ds;
  ds.SetPrecisionDigitsCount(c.Digits);
  ds.SetSizeDigitsCount(c.Digits);
  EXPECT_EQ(ds.FloatToStr(c.Value), c.Text);
  EXPECT_EQ(ds.SizeFloatToStr(c.Value), c.Text);
}

INSTANTIATE_TEST_SUITE_P(Cases, DesignerNumbers,
                         testing::Values(TNumberCase{"Integer", 0, 12.4, "12"},
                                         TNumberCase{"HalfToEven", 0, 2.5, "2"},
                                         TNumberCase{"HalfToEvenUp", 0, 3.5, "4"},
                                         TNumberCase{"TwoDecimals", 2, 1.23456, "1.23"},
                                         TNumberCase{"Negative", 1, -0.04, "0"},
                                         TNumberCase{"LowByteOnly", 257, 1.26, "1.3"}),
                         [](const testing::TestParamInfo<TNumberCase>& i) { return std::string(i.param.Name); });

// Each limit is the centre minus or plus twice the sphere radius, rounded to a whole number: a
// centre of 3 and a radius of 5 would give -7 and 13.
TEST(Designer, GabaritsAreTheCentrePlusTwiceTheSphere)
{
  TDesigner3D ds;
  MakeBox(ds.Model(), {0, 0, 0}, {6, 8, 0}, "box");
  const TVector3d c = ds.Model()->GCenter();
  const double r = ds.Model()->SphereRad();
  double minX, maxX, minY, maxY, minZ, maxZ;
  ds.GetGabarits(minX, maxX, minY, maxY, minZ, maxZ);
  EXPECT_EQ(minX, std::nearbyint(c.x - 2 * r));
  EXPECT_EQ(maxY, std::nearbyint(c.y + 2 * r));
  EXPECT_EQ(minZ, std::nearbyint(c.z - 2 * r));
  EXPECT_EQ(maxZ, std::nearbyint(c.z + 2 * r));
}

// The saved list holds the hidden objects, found inside nested lists too. Restoring hides those
// and shows the rest, so b, hidden after the save, becomes visible again.
TEST(Designer, VisibilityIsSavedAndRestored)
{
  TDesigner3D ds;
  auto* list = TObject3D::CreateOwned<T3DObjectList>(ds.Model());
  auto* a = TObject3D::CreateOwned<T3DObjectList>(list);
  auto* b = TObject3D::CreateOwned<T3DObjectList>(ds.Model());
  a->SetVisible(false);
  TList3D hidden;
  ds.SaveVisibility(&hidden);
  ASSERT_EQ(hidden.Count(), 1);
  EXPECT_EQ(hidden[0], a);
  b->SetVisible(false);
  ds.RestoreVisibility(&hidden);
  EXPECT_FALSE(a->Visible());
  EXPECT_TRUE(b->Visible());
}

TEST(Designer, EnvironmentIsMadeOnceOrTakenFromTheCaller)
{
  TDesigner3D ds;
  TAppEnvironment* own = ds.Environment();
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(ds.Environment(), own);
  auto* obj = TObject3D::CreateOwned<T3DObjectList>(ds.Model());
  EXPECT_EQ(obj->Environment(), own);
  // An empty name and no auto-update keep this environment in memory only: no file is read or
  // written and no message hook is added.
  TAppEnvironment given("", false);
  ds.SetEnvironment(&given);
  EXPECT_EQ(ds.Environment(), &given);
  // The object follows the change at once, so it looks the environment up through its designer and
  // keeps no pointer of its own.
  EXPECT_EQ(obj->Environment(), &given);
  // Without an owner there is no designer to ask, so the result is null and must be checked.
  auto loose = TObject3D::CreateTemp<TObject3D>(nullptr);
  EXPECT_EQ(loose->Environment(), nullptr);
}

// Each setter repaints once, hence the two. The other two colours were not set and show their
// defaults.
TEST(Designer, ColourSettersRepaint)
{
  TCountingRenderer render;
  TDesigner3D ds(&render);
  const int before = render.Repaints;
  ds.SetSelectionColor(0x123456);
  ds.SetCoordinateSystemVisible(false);
  EXPECT_EQ(render.Repaints, before + 2);
  EXPECT_EQ(ds.SelectionColor(), 0x123456);
  EXPECT_EQ(ds.AuxLinesColor(), 0x00FF00);
  EXPECT_EQ(ds.PlaneLinesColor(), 0x808000);
}

// By the time the handler has run, the announced camera is the one the designer itself returns.
TEST(Designer, ActiveViewportChangeAnnouncesItsCamera)
{
  TDesigner3D ds;
  TViewport3D* second = ds.AddViewport();
  TCamera3D* seen = nullptr;
  ds.OnCameraChange = [&](TCamera3D* c) { seen = c; };
  ds.SetActiveViewport(second);
  EXPECT_EQ(seen, second->Camera());
  EXPECT_EQ(ds.Camera(), second->Camera());
}

}  // namespace
