// Anchors on edges of other objects: validity, the dependency they keep registered and
// the point they resolve to after moves.
#include "kernel3d/Designer3D.h"
#include "kernel3d/Edge3D.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/ObjectClone3D.h"
#include "kernel3d/ParamAnchor.h"

#include <gtest/gtest.h>

#include <numbers>
#include <ostream>

namespace {

// Target with three edges: a point, a line (0,0,0)-(10,0,0) and a line (0,0,0)-(0,20,0).
struct TAnchorScene {
  // Objects are created under this designer's model, and the pointers below merely refer to them.
  // The tests declare their anchors after the scene, so the anchors are destroyed first, while the
  // designer still exists.
  TDesigner3D DS;
  T3DObjectList* Group;
  TObject3D* Target;
  TObject3D* Dependent;

  TAnchorScene()
  {
    Group = TObject3D::CreateOwned<T3DObjectList>(DS.Model());
    Target = TObject3D::CreateOwned<TObject3D>(Group);
    // The order fixes the edge indexes the tests use: 0 is the point, 1 the line along x, 2 the
    // line along y.
    Target->Edges()->AddPoint({5, 5, 5});
    Target->Edges()->AddLine({0, 0, 0}, {10, 0, 0});
    Target->Edges()->AddLine({0, 0, 0}, {0, 20, 0});
    Dependent = TObject3D::CreateOwned<TObject3D>(DS.Model());
  }
  // A target without a notification list counts as having no entries.
  int Entries() const { return Target->Notifications() ? Target->Notifications()->Count() : 0; }
};

// Valid and HasEdge are separate expectations because a midpoint is a valid anchor for which
// Edge() still gives null.
struct TValidCase {
  const char* Name;
  int Edge, Point;
  bool Valid, HasEdge;
  friend void PrintTo(const TValidCase& c, std::ostream* os) { *os << c.Name; }
};

class AnchorValid : public testing::TestWithParam<TValidCase> {};

TEST_P(AnchorValid, FollowsTheEdgeAndVertexCounts)
{
  const TValidCase& c = GetParam();
  TAnchorScene s;
  TParamAnchor anchor(s.Dependent);
  anchor.SetObj(s.Target);
  anchor.SetEdgeIndex(c.Edge);
  anchor.SetPointIndex(c.Point);
  EXPECT_EQ(anchor.Valid(), c.Valid);
  EXPECT_EQ(anchor.Edge() != nullptr, c.HasEdge);
}

// Vertex 1 exists on edge 2, a line, but not on edge 0, which has the single vertex 0. A midpoint
// needs a line, so it is valid on edge 1 and not on edge 0. Index 5 is past the three edges, and
// -1 selects none.
INSTANTIATE_TEST_SUITE_P(Cases, AnchorValid,
                         testing::Values(TValidCase{"Vertex", 2, 1, true, true},
                                         TValidCase{"VertexOfAOnePointEdge", 0, 1, false, false},
                                         TValidCase{"FirstVertexOfAPoint", 0, 0, true, true},
                                         TValidCase{"MidpointOfALine", 1, TParamAnchor::MidPoint, true, false},
                                         TValidCase{"MidpointOfAPoint", 0, TParamAnchor::MidPoint, false, false},
                                         TValidCase{"EdgeBeyondTheList", 5, 0, false, false},
                                         TValidCase{"NoEdge", -1, 0, false, false},
                                         TValidCase{"Nothing", -1, -1, false, false}),
                         [](const testing::TestParamInfo<TValidCase>& info) { return info.param.Name; });

TEST(Anchor, KeepsOneNotificationEntryPerReference)
{
  TAnchorScene s;
  auto* other = TObject3D::CreateOwned<TObject3D>(s.DS.Model());
  {
    TParamAnchor anchor(s.Dependent);
    anchor.SetObj(s.Target);
    // Setting the same target twice must not register a second entry, or one would be left over
    // when the anchor moves on.
    anchor.SetObj(s.Target);
    EXPECT_EQ(s.Entries(), 1);
    anchor.SetObj(other);
    EXPECT_EQ(s.Entries(), 0);
    EXPECT_EQ(other->Notifications()->Count(), 1);
    // Returns to the first target so that the anchor's destructor has an entry to remove there;
    // the checks after the block rely on it.
    anchor.SetObj(s.Target);
  }
  EXPECT_EQ(s.Entries(), 0);
  EXPECT_EQ(other->Notifications()->Count(), 0);
}

TEST(Anchor, AChangeOfTheTargetRequestsABuildOfTheDependent)
{
  TAnchorScene s;
  TParamAnchor anchor(s.Dependent);
  anchor.SetObj(s.Target);
  // Nothing was built or changed on the dependent itself, so the one pending build comes through
  // the anchor's registration.
  s.Target->NotifyChanges();
  EXPECT_EQ(s.DS.Model()->PendingBuildCount(), 1);
}

TEST(Anchor, ResolvesAfterTheTargetOrItsOwnerMoves)
{
  TAnchorScene s;
  TParamAnchor anchor(s.Dependent);
  anchor.SetObj(s.Target);
  anchor.SetEdgeIndex(1);
  anchor.SetPointIndex(1);
  anchor.SetMove({0, 0, 1});
  // Vertex 1 of the line along x is (10, 0, 0), and the move adds 1 in z.
  EXPECT_EQ(anchor.Value(), TVector3d(10, 0, 1));
  s.Target->SetPosition({0, 100, 0});
  EXPECT_EQ(anchor.Value(), TVector3d(10, 100, 1));
  // A quarter turn takes (x, y) to (-y, x), so (10, 100) becomes (-100, 10). The move points along
  // the axis of rotation and stays (0, 0, 1).
  s.Group->RotateZ(std::numbers::pi / 2);
  EXPECT_EQ(anchor.Value(), TVector3d(-100, 10, 1));
  // The middle (5, 0, 0) is placed at (5, 100, 0) by the target and turned to (-100, 5, 0) by the
  // group.
  anchor.SetPointIndex(TParamAnchor::MidPoint);
  EXPECT_EQ(anchor.Value(), TVector3d(-100, 5, 1));
}

TEST(Anchor, ThroughACloneFollowsWhereTheCloneShowsTheObject)
{
  TAnchorScene s;
  auto* clone = TObject3D::CreateOwned<T3DObjectClone>(s.DS.Model());
  clone->SetOriginal(s.Target);
  clone->SetPosition({0, 0, 50});
  TParamAnchor anchor(s.Dependent);
  anchor.SetObj(s.Target);
  anchor.SetClone(clone);
  anchor.SetEdgeIndex(2);
  anchor.SetPointIndex(1);
  // The end (0, 20, 0) of edge 2 is lifted by the clone's own position, 50 in z; the target itself
  // has not moved.
  EXPECT_EQ(anchor.Value(), TVector3d(0, 20, 50));
  clone->Translate(7, 0, 0);
  EXPECT_EQ(anchor.Value(), TVector3d(7, 20, 50));
  // The clone carries an entry as well, because moving it moves the resolved point just as moving
  // the target would.
  EXPECT_EQ(clone->Notifications()->Count(), 1);
}

// SrcMove is the offset the source anchor already has, and Pos the point the copy must resolve to.
struct TAssignCase {
  const char* Name;
  TVector3d SrcMove;
  TVector3d Pos;
  friend void PrintTo(const TAssignCase& c, std::ostream* os) { *os << c.Name; }
};

class AnchorAssign : public testing::TestWithParam<TAssignCase> {};

TEST_P(AnchorAssign, ResolvesToTheGivenPointWhateverTheSourceMove)
{
  const TAssignCase& c = GetParam();
  TAnchorScene s;
  s.Target->SetPosition({3, 0, 0});
  TParamAnchor src(s.Dependent);
  src.SetObj(s.Target);
  src.SetEdgeIndex(1);
  src.SetPointIndex(0);
  src.SetMove(c.SrcMove);
  TParamAnchor copy(s.Dependent);
  copy.Assign(&src, c.Pos);
  EXPECT_EQ(copy.Value(), c.Pos);
  // The move is measured from the bare vertex, placed at (3, 0, 0) by the target: for Pos (10, 20,
  // 30) it is (7, 20, 30), with a source move of zero or of (5, -2, 7) alike.
  EXPECT_EQ(copy.Move(), c.Pos - TVector3d(3, 0, 0));
  EXPECT_EQ(copy.GetObj(), s.Target);
  EXPECT_EQ(copy.EdgeIndex(), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, AnchorAssign,
                         testing::Values(TAssignCase{"ZeroMove", {0, 0, 0}, {10, 20, 30}},
                                         TAssignCase{"SourceMoved", {5, -2, 7}, {10, 20, 30}},
                                         TAssignCase{"AtThePointItself", {1, 1, 1}, {3, 0, 0}}),
                         [](const testing::TestParamInfo<TAssignCase>& info) { return info.param.Name; });

TEST(Anchor, OfAFreedObjectIsNotValid)
{
  TAnchorScene s;
  TParamAnchor anchor(s.Dependent);
  anchor.SetObj(s.Target);
  anchor.SetEdgeIndex(1);
  anchor.SetPointIndex(0);
  // The edge and point indexes stay set, so the anchor can become invalid just by losing its
  // object.
  s.Target->Free();
  EXPECT_EQ(anchor.GetObj(), nullptr);
  EXPECT_FALSE(anchor.Valid());
  EXPECT_EQ(anchor.Edge(), nullptr);
}

}  // namespace
