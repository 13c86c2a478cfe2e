// Our visible and hidden lengths beside those of OpenCASCADE's polyhedral hidden-line
// removal on the same bodies, meshed alike, in the four standard views: boxes that
// cover each other, and cylinders in front of, inside and behind them. Both outputs are
// cleaned the same way (joins, hidden pieces under visible ones dropped) first, and the
// hidden length counts what no visible piece covers: an edge between a face towards the
// viewer and one away from it is ours twice, visible and hidden, where the peer has it
// once.
#include "drawings/tests/HLTestScenes.h"
#include "drawings/tests/OcctHlrPeer.h"

#include "furniture/FurnitureModel.h"

#include <gtest/gtest.h>

#include <deque>

using namespace hl_test;

namespace {

constexpr int Sides = 24;

class OcctCheckTest : public ::testing::Test {
protected:
  void Box(const TVector3d& Min, const TVector3d& Max)
  {
    AddBox(DS, Min, Max);
    FBodies.push_back(BoxBody(Min, Max));
  }
  void Cylinder(const TVector3d& Base, const TVector3d& Axis, double R, double H)
  {
    auto* f = TObject3D::CreateOwned<TFastener>(DS.Model());
    AddCylinderMesh(f->AddTriList(), Base, Axis, R, H, Sides);
    FBodies.push_back(CylinderBody(Base, Axis, R, H));
  }

  struct TLengths {
    double Visible, Hidden;
  };

  TLengths Ours(TView V)
  {
    THLModel hl;
    const TMatrix4 m = ViewMatrix(V);
    PrepareOutlines(DS.Model(), m);
    SetView(hl, m);
    hl.AddObjectEdges(DS.Model());
    hl.AddObject(DS.Model());
    hl.HideLines();
    TCleaned c = Clean(hl.Lines(), hl.HiddenLines());
    return {TotalLength(c.Visible.Items()), HiddenBeyondVisible(c.Hidden, c.Visible)};
  }

  TLengths Peer(TView V)
  {
    const TMatrix4 m = ViewMatrix(V);
    double x[3], toViewer[3];
    for (int r = 0; r < 3; ++r) {
      x[r] = m[r][0];
      toViewer[r] = -m[r][2];
    }
    THlrPeer peer(FBodies, Sides);
    std::vector<THlrSegment> vis, hid;
    peer.Segments(x, toViewer, vis, hid);
    std::deque<THLLine> store;
    std::vector<THLLine*> v, h;
    for (const THlrSegment& s : vis) {
      v.push_back(&store.emplace_back(TVector3d(s.X1, s.Y1, 0), TVector3d(s.X2, s.Y2, 0), nullptr));
    }
    for (const THlrSegment& s : hid) {
      h.push_back(&store.emplace_back(TVector3d(s.X1, s.Y1, 0), TVector3d(s.X2, s.Y2, 0), nullptr));
    }
    TCleaned c = Clean(v, h);
    return {TotalLength(c.Visible.Items()), HiddenBeyondVisible(c.Hidden, c.Visible)};
  }

  void ExpectAsPeer(const char* Scene)
  {
    for (TView v : {vFront, vLeft, vTop, vAxonometric, vBack, vRight, vBottom}) {
      const TLengths ours = Ours(v), peer = Peer(v);
      ASSERT_GT(peer.Visible, 0) << Scene << " " << ViewName(v);
      EXPECT_NEAR(ours.Visible / peer.Visible, 1, 2e-3) << Scene << " " << ViewName(v) << " visible " << ours.Visible
                                                          << " against " << peer.Visible;
      EXPECT_NEAR(ours.Hidden, peer.Hidden, 2e-3 * std::max(peer.Hidden, peer.Visible))
          << Scene << " " << ViewName(v) << " hidden";
    }
  }

  TDesigner3D DS;
  std::vector<THlrBody> FBodies;
};

TEST_F(OcctCheckTest, BoxesThatCoverEachOther)
{
  Box({0, 0, 0}, {100, 50, 100});
  Box({40, 200, 60}, {140, 300, 160});
  Box({-30, 80, -20}, {20, 120, 200});
  ExpectAsPeer("boxes");
}

TEST_F(OcctCheckTest, CylindersBesideAndBehindAPanel)
{
  Box({0, 0, 0}, {600, 16, 400});
  Cylinder({100, -30, 100}, {0, 1, 0}, 10, 25);   // a knob in front
  Cylinder({300, 100, 200}, {0, -1, 0}, 20, 60);  // through the panel, sticking out in front
  Cylinder({500, 60, 50}, {0, 0, 1}, 15, 300);    // an upright behind
  Cylinder({-50, 200, 380}, {1, 0, 0}, 8, 700);   // a rail along the top, behind
  ExpectAsPeer("cylinders");
}

} // namespace
