// Each parametric body's build through the external kernel, against the recording
// stand-in: the solid it asks for, its parameter slots and contours in order, the build
// with the body's UID, the triangulation and the lists it fills.
#include "kernel3d/ClassRegistry3D.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Extrusion.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/Pyramid.h"
#include "kernel3d/Trajectory2D.h"
#include "kernel3d/tests/FakeKernelFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <vector>

namespace {

struct TBodyCase {
  const char* Name;
  // A factory rather than a ready body, since the designer it needs exists only once the fixture
  // has started.
  std::function<std::unique_ptr<TSolidBody>(TDesigner3D*)> Make;
  // Lines expected in this order ("#" stands for the solid's number, "UID" for the body's).
  std::vector<std::string> Calls;
  // Lists filled from the stand-in's two faces, and whether they are extrusion sides.
  int Lists;
  bool Sides;
  friend void PrintTo(const TBodyCase& c, std::ostream* os) { *os << c.Name; }
};

// Turns a pattern into a full log line: with solid 3 and UID 7, "Build # UID" becomes "Build 3 7"
// and a line end. The line end makes the last number match whole, so 12.5 is not found in 12.55.
// Each "#" is replaced, but "UID" just once.
std::string Expand(std::string Line, const std::string& Id, int32_t UID)
{
  for (size_t at; (at = Line.find('#')) != std::string::npos;) {
    Line.replace(at, 1, Id);
  }
  if (size_t at = Line.find("UID"); at != std::string::npos) {
    Line.replace(at, 3, std::to_string(UID));
  }
  return Line + "\n";
}

class BodyKernel : public testing::TestWithParam<TBodyCase>, protected TFakeKernelDesigner {
protected:
  void SetUp() override
  {
    Register3DClasses();
    ASSERT_NO_THROW(StartFakeKernel(FAKE_C3D_GOOD));
  }
  // Bodies are local to the tests and are gone by now, so a count other than zero means that a
  // solid or another kernel object outlived its body.
  void TearDown() override
  {
    EXPECT_EQ(StopFakeKernel(), 0) << "kernel objects left undeleted";
  }

};

TEST_P(BodyKernel, HandsItsShapeToTheKernelInOrder)
{
  const TBodyCase& c = GetParam();
  std::unique_ptr<TSolidBody> body = c.Make(DS.get());
  // Drops whatever was logged while the body was made, so that the search sees the build alone.
  Fake->ClearLog();
  body->Build();
  const std::string log = Fake->Take();
  std::string id;
  // The solid's number is not known beforehand; it is the third word of the first "Create" line.
  // Without such a line it stays empty, which suits a case that expects no calls.
  if (size_t at = log.find("Create "); at != std::string::npos) {
    std::istringstream line(log.substr(at));
    std::string word, kind;
    line >> word >> kind >> id;
  }
  // Each search starts after the previous match, which checks the order but lets other calls lie
  // in between.
  size_t from = 0;
  for (const std::string& call : c.Calls) {
    const std::string expected = Expand(call, id, body->UID());
    const size_t at = log.find(expected, from);
    ASSERT_NE(at, std::string::npos) << "missing in order: " << expected << "log:\n" << log;
    from = at + expected.size();
  }
  EXPECT_EQ(body->TriListsCount(), c.Lists) << log;
  for (int i = 0; i < body->TriListsCount(); ++i) {
    EXPECT_EQ(dynamic_cast<TExtrusionSide*>(body->GetTriList(i)) != nullptr, c.Sides);
  }
  // A case without lists says nothing about the solid here; the list count above is its check.
  if (c.Lists > 0) {
    EXPECT_NE(body->C3DSolid(), nullptr);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Bodies, BodyKernel,
    testing::Values(
        TBodyCase{"ExtrusionWithHoleAndClipPlane",
                  [](TDesigner3D* ds) {
                    auto b = TObject3D::Create<TExtrusionBody>(ds);
                    b->SetThickness(16);
                    // The larger circle is the outline and the smaller one the hole: the expected
                    // lines begin the first contour with 1 and the second with 0, and the two
                    // circles differ in the flag after the radius.
                    b->Contour().AddCircle(0, 0, 50);
                    b->Contour().AddCircle(0, 0, 10);
                    // The normal has length 2 on purpose. Dividing the plane by it gives the
                    // normal (0, 0, -1) and the distance 10, and the point passed is the normal
                    // times -10, which is (-0, -0, 10); the signs of the zeros show in the log.
                    b->ClipPlanes().Add(TPlane{TVector3d(0, 0, -2), 20});
                    return b;
                  },
                  {"Create extrusion #", "SetThickness # 16", "Contours #", "BeginContour # 1",
                   "Circle # 0 0 50 0 0", "EndContour #", "BeginContour # 0", "Circle # 0 0 10 1 0", "EndContour #",
                   "Build # UID", "AddClipPlane # -0 -0 10 0 0 -1 10", "Triangulate # 1", "GetFace # 1"},
                  2, true},
        TBodyCase{"Pyramid",
                  [](TDesigner3D* ds) {
                    auto b = TObject3D::Create<TPyramid3D>(ds);
                    // Three different sizes, so that swapped parameters would show in the expected
                    // line.
                    b->SetWidth(100);
                    b->SetHeight(60);
                    b->SetDepth(50);
                    return b;
                  },
                  {"Create pyramid #", "SetPyramidSize # 100 60 50", "Build # UID", "Triangulate # 1", "GetFace # 1"},
                  2, false},
        TBodyCase{"Sphere",
                  [](TDesigner3D* ds) {
                    auto b = TObject3D::Create<TSphere3D>(ds);
                    b->SetRadius(12.5);
                    return b;
                  },
                  {"Create sphere #", "SetRadius # 12.5", "Build # UID", "Triangulate # 1"}, 2, false},
        TBodyCase{"SphereOfRadiusZeroMakesNoSolid",
                  [](TDesigner3D* ds) { return TObject3D::Create<TSphere3D>(ds); }, {}, 0, false},
        TBodyCase{"Rotation",
                  [](TDesigner3D* ds) {
                    auto b = TObject3D::Create<T2DRotationBody>(ds);
                    // The expected first line runs up the left side, from (-50, 0) to (-50, 20),
                    // which is what makes the profile clockwise.
                    b->Contour2D().AddRectangle(-50, 0, -10, 20);
                    return b;
                  },
                  // The profile goes clockwise; no trajectory is given.
                  {"Create sweep #", "ProfileContour #", "Line # -50 0 -50 20 0", "Build # UID", "Triangulate # 1"},
                  2, false},
        TBodyCase{"Trajectory",
                  [](TDesigner3D* ds) {
                    auto b = TObject3D::Create<T2DTrajectoryBody>(ds);
                    b->Trajectory2D().AddLine(0, 0, 100, 0);
                    // Starts at x = 200 while the first line ends at 100; the gap makes it a chain
                    // of its own.
                    b->Trajectory2D().AddLine(200, 0, 300, 0);
                    b->Contour2D().AddRectangle(0, 0, 10, 20);
                    return b;
                  },
                  // Only the first path chain is passed.
                  {"Create sweep #", "ProfileContour #", "TrajectoryContour #", "Line # 0 0 100 0 0", "Build # UID",
                   "Triangulate # 1"},
                  2, false}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(BodyKernel, PyramidKeepsTheSolidWhateverItsBuildAnswered)
{
  // A temporary body's build fails in the stand-in; the pyramid ignores the answer.
  auto pyramid = TObject3D::CreateTemp<TPyramid3D>(DS.get());
  pyramid->SetWidth(10);
  pyramid->Build();
  // The solid and both lists are there although the build was answered with a failure, and the
  // body does not report one.
  EXPECT_NE(pyramid->C3DSolid(), nullptr);
  EXPECT_EQ(pyramid->TriListsCount(), 2);
  EXPECT_FALSE(pyramid->C3DBuildFailed());
}

TEST_F(BodyKernel, TrajectoryPathIsNeverTheSecondChain)
{
  auto body = TObject3D::Create<T2DTrajectoryBody>(DS.get());
  body->Trajectory2D().AddLine(0, 0, 100, 0);
  body->Trajectory2D().AddLine(200, 0, 300, 0);
  body->Contour2D().AddRectangle(0, 0, 10, 20);
  Fake->ClearLog();
  body->Build();
  // The ordered search of the cases above lets extra lines pass, so the absence of the second
  // chain is checked here over the whole log.
  EXPECT_EQ(Fake->Take().find(" 200 0 300 0 "), std::string::npos);
}

} // namespace
