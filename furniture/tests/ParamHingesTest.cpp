// Hinges and handles made into fittings: the cup and plate holes of both hinges, the
// hinge offset carried in the fitting's parameter data, the limits of the 180-degree
// hinge, and the holes and bodies of the knob and the bow handle.
#include "furniture/ParamHinges.h"

#include "ParamFastenerTestSupport.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Edge3D.h"
#include "kernel3d/Material.h"
#include "kernel3d/TriMesh.h"
#include "persistence/XBSNode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using namespace param_fastener_test;

// Sets a cup hole of 35 by 12.5 at distance 22.5 and two screw holes of 3 by 10. The tests derive
// their expected positions from these sizes: the screws sit at 22.5 + 6 = 28.5, half of 48 to
// either side, so at 24 and -24.
void CupHinge(TCustomHingeFastener& H)
{
  H.D = 35;
  H.H = 12.5;
  H.Y = 22.5;
  H.D1 = 3;
  H.H1 = 10;
  H.Y1 = 6;
  H.A1 = 48;
}

// Gives five plate holes from three places along X. X1 and X3 take one hole each of D2 by H2, X2
// takes the D3 by H3 hole, and A2 adds a pair of D2 by H2 at X2, 32 / 2 = 16 to either side.
void PlateHoles(TCustomHingeFastener& H)
{
  H.D2 = 5;
  H.H2 = 12;
  H.D3 = 8;
  H.H3 = 10;
  H.A2 = 32;
  H.X1 = 10;
  H.X2 = 26;
  H.X3 = 42;
}

// Bounds of the fitting's triangles.
void MeshBounds(const TFastener& Fit, TVector3d& Lo, TVector3d& Hi)
{
  // The box starts inside out so that the first vertex replaces both corners. A fitting without
  // triangles leaves Lo above Hi, which fails the bounds checks that follow.
  Lo = TVector3d(1e30, 1e30, 1e30);
  Hi = TVector3d(-1e30, -1e30, -1e30);
  for (int i = 0; i < Fit.TriListsCount(); ++i) {
    TTriangleList* list = Fit.GetTriList(i);
    for (int k = 0; k < list->Count(); ++k) {
      const T3DTriangle* t = list->GetTriangle(k);
      for (const TVector3d& v : {t->Vertex1, t->Vertex2, t->Vertex3}) {
        Lo = TVector3d(std::min(Lo.x, v.x), std::min(Lo.y, v.y), std::min(Lo.z, v.z));
        Hi = TVector3d(std::max(Hi.x, v.x), std::max(Hi.y, v.y), std::max(Hi.z, v.z));
      }
    }
  }
}

} // namespace

TEST(ParamHinges, HingeWithoutPlateDrillsTheCupAndItsScrewHoles)
{
  TDesigner3D DS;
  THingeFastener h;
  CupHinge(h);
  std::unique_ptr<TFastener> fit = h.MakeFastener(&DS);
  EXPECT_EQ(fit->DatumMode(), fdmFaceFace);
  // No plate holes are set, so the run of turning holes begins at index 0.
  EXPECT_EQ(fit->FirstRotHole(), 0);
  // All three turn with the panels: the last added comes first.
  ExpectHoles(*fit, {{MinusX, hdmBlind, {0, 28.5, -24}, 3, 10},
                     {MinusX, hdmBlind, {0, 28.5, 24}, 3, 10},
                     {MinusX, hdmBlind, {0, 22.5, 0}, 35, 12.5}});
  h.A1 = 0;
  fit = h.MakeFastener(&DS);
  ExpectHoles(*fit, {{MinusX, hdmBlind, {0, 22.5, 0}, 35, 12.5}});
}

TEST(ParamHinges, HingePlateHolesStayAndCupHolesFollowTheOffset)
{
  TDesigner3D DS;
  THingeFastener h;
  CupHinge(h);
  PlateHoles(h);
  // The offset is taken off the cup distances, 22.5 - 2 = 20.5 and 28.5 - 2 = 26.5, while the
  // plate holes keep their places.
  h.SetHingeOffset(2);
  h.SetThickness1(16);
  std::unique_ptr<TFastener> fit = h.MakeFastener(&DS);
  EXPECT_DOUBLE_EQ(fit->ParamOffset(), 2);
  // The five plate holes fill indexes 0 to 4 and stay put; from index 5 on the holes turn with the
  // panel.
  EXPECT_EQ(fit->FirstRotHole(), 5);
  ExpectHoles(*fit, {{MinusY, hdmBlind, {10, 0, 0}, 5, 12},
                     {MinusY, hdmBlind, {42, 0, 0}, 5, 12},
                     {MinusY, hdmBlind, {26, 0, 0}, 8, 10},
                     {MinusY, hdmBlind, {26, 0, 16}, 5, 12},
                     {MinusY, hdmBlind, {26, 0, -16}, 5, 12},
                     {MinusX, hdmBlind, {0, 26.5, -24}, 3, 10},
                     {MinusX, hdmBlind, {0, 26.5, 24}, 3, 10},
                     {MinusX, hdmBlind, {0, 20.5, 0}, 35, 12.5}});
  ASSERT_NE(fit->AdvParamData(), nullptr);
  EXPECT_DOUBLE_EQ(fit->AdvParamData()->ReadFloat("HingeOffset", -1), 2);
}

TEST(ParamHinges, CupTurnsWithTheAngleBetweenThePanels)
{
  TDesigner3D DS;
  THingeFastener h;
  h.D = 35;
  h.H = 12.5;
  h.Y = 22.5;
  h.X1 = 10;
  h.D2 = 5;
  h.H2 = 12;
  const double turn = 0.3;
  // A right angle is the unturned position, so only the 0.3 above it rotates the cup about Z. Its
  // point (0, 22.5) goes to (-22.5 sin 0.3, 22.5 cos 0.3), about (-6.65, 21.5), and its direction
  // (-1, 0) to (-cos 0.3, -sin 0.3).
  h.SetInterfacialAngle(std::numbers::pi / 2 + turn);
  std::unique_ptr<TFastener> fit = h.MakeFastener(&DS);
  ExpectHoles(*fit, {{MinusY, hdmBlind, {10, 0, 0}, 5, 12},
                     {TVector3d(-std::cos(turn), -std::sin(turn), 0), hdmBlind,
                      TVector3d(-22.5 * std::sin(turn), 22.5 * std::cos(turn), 0), 35, 12.5}});
}

TEST(ParamHinges, RemakeRestoresTheOffsetFromTheFittingNotTheLibrary)
{
  TDesigner3D DS;
  THingeFastener h;
  CupHinge(h);
  h.SetHingeOffset(3);
  std::unique_ptr<TFastener> original = h.MakeFastener(&DS);
  // The offset is not stored with the definition.
  std::unique_ptr<TParamFastener> copy = h.MakeCopy();
  EXPECT_DOUBLE_EQ(copy->HingeOffset(), 0);
  // Building from an existing fitting reads its parameter data back into the definition, so the
  // copy itself changes from 0 to 3 as well as the fitting it returns.
  std::unique_ptr<TFastener> remade = copy->MakeFastener(original.get(), &DS);
  EXPECT_DOUBLE_EQ(copy->HingeOffset(), 3);
  EXPECT_DOUBLE_EQ(remade->ParamOffset(), 3);
  EXPECT_NEAR(remade->Holes()[2]->Position().y, 19.5, 1e-9);
}

TEST(ParamHinges, Hinge180DrillsEverythingDownUnturned)
{
  TDesigner3D DS;
  THinge180Fastener h;
  CupHinge(h);
  PlateHoles(h);
  h.SetHingeOffset(1.5);
  h.SetInterfacialAngle(2.0);
  std::unique_ptr<TFastener> fit = h.MakeFastener(&DS);
  EXPECT_EQ(fit->DatumMode(), fdmFaceEdge);
  EXPECT_DOUBLE_EQ(fit->ParamOffset(), 1.5);
  // -1 stands for no turning holes, although the angle is off 90 degrees. The offset acts on
  // height here: cup and screws start at z 1.5 and keep their full distances, on the negative X
  // side.
  EXPECT_EQ(fit->FirstRotHole(), -1);
  ExpectHoles(*fit, {{MinusZ, hdmBlind, {10, 0, 0}, 5, 12},
                     {MinusZ, hdmBlind, {42, 0, 0}, 5, 12},
                     {MinusZ, hdmBlind, {26, 0, 0}, 8, 10},
                     {MinusZ, hdmBlind, {26, 16, 0}, 5, 12},
                     {MinusZ, hdmBlind, {26, -16, 0}, 5, 12},
                     {MinusZ, hdmBlind, {-22.5, 0, 1.5}, 35, 12.5},
                     {MinusZ, hdmBlind, {-28.5, 24, 1.5}, 3, 10},
                     {MinusZ, hdmBlind, {-28.5, -24, 1.5}, 3, 10}});
}

TEST(ParamHinges, Hinge180WithTwoPlateHoles)
{
  TDesigner3D DS;
  THinge180Fastener h;
  h.X1 = 20;
  h.X3 = 40;
  h.D2 = 5;
  h.H2 = 10;
  std::unique_ptr<TFastener> fit = h.MakeFastener(&DS);
  ExpectHoles(*fit, {{MinusZ, hdmBlind, {20, 0, 0}, 5, 10}, {MinusZ, hdmBlind, {40, 0, 0}, 5, 10}});
}

TEST(ParamHinges, Limits)
{
  TDesigner3D DS;
  auto limits = TObject3D::Create<TModelLimits>(&DS);
  THinge180Fastener h180;
  h180.X1 = 20;
  h180.X2 = 45;
  h180.D3 = 10;
  h180.Y = 22;
  h180.Y1 = 10;
  h180.D = 35;
  h180.SetLimitsSize(limits.get());
  // The cup side decides the width: 2 * (22 + 10 + 35) = 134, against 2 * (45 + 10) = 110 for the
  // plate side.
  EXPECT_TRUE(VectorsEqual(limits->LimitSize(), {134, 65, 50}));
  // Plate holes reaching further than the cup set the width.
  h180.X3 = 80;
  h180.SetLimitsSize(limits.get());
  EXPECT_DOUBLE_EQ(limits->Width(), 180);
  THinge180Fastener empty;
  empty.SetLimitsSize(limits.get());
  EXPECT_TRUE(VectorsEqual(limits->LimitSize(), {0, 65, 50}));
  THingeFastener h;
  CupHinge(h);
  h.SetLimitsSize(limits.get());
  EXPECT_TRUE(VectorsEqual(limits->LimitSize(), {50, 50, 50}));
}

TEST(ParamHinges, HingeValidityAndStoredForms)
{
  THingeFastener h;
  EXPECT_FALSE(h.IsValid());
  // One plate hole diameter is enough to make the hinge valid, with its position and depth still
  // 0.
  h.D3 = 8;
  EXPECT_TRUE(h.IsValid());
  CupHinge(h);
  PlateHoles(h);
  pugi::xml_document xml;
  pugi::xml_node node = xml.append_child("F");
  h.SaveToXML(node);
  std::vector<std::string> names;
  for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
    names.push_back(c.name());
  // Comparing vectors fixes the order of the elements as well as their names. The hinge offset is
  // absent from the list because it belongs to the fitting.
  const std::vector<std::string> expected = {"Name", "Elements", "Color", "Path", "D",  "H",  "Y",  "D1", "H1", "Y1",
                                             "A1",   "D2",       "H2",    "D3",   "H3", "A2", "X1", "X2", "X3"};
  EXPECT_EQ(names, expected);
  THinge180Fastener other;
  // Both hinge kinds share element names, so one can load what the other saved.
  other.LoadFromXML(node);
  EXPECT_DOUBLE_EQ(other.X3, 42);
  EXPECT_DOUBLE_EQ(other.Y1, 6);
  TXBSDoc data("ParData");
  h.SaveAdvParamData(&data);
  EXPECT_NE(data.FindNode("HingeOffset"), nullptr);
  h.SetHingeOffset(4);
  TXBSDoc empty("ParData");
  // Data without the key resets the offset to 0 instead of keeping 4.
  h.LoadAdvParamData(&empty);
  EXPECT_DOUBLE_EQ(h.HingeOffset(), 0);
}

TEST(ParamHandles, KnobHoles)
{
  TDesigner3D DS;
  TKnobHandle k;
  k.d = 5;
  std::unique_ptr<TFastener> fit = k.MakeFastener(&DS);
  EXPECT_EQ(fit->DatumMode(), fdmFace);
  ExpectHoles(*fit, {{MinusZ, hdmThrough, {0, 0, 0}, 5, 1}});
  k.d1 = 4;
  k.SetThickness1(16);
  k.SetThickness2(18);
  fit = k.MakeFastener(&DS);
  // The second hole begins where the first panel ends, at z -16, and runs through the 18 of the
  // second.
  ExpectHoles(*fit, {{MinusZ, hdmThrough, {0, 0, 0}, 5, 16}, {MinusZ, hdmThrough, {0, 0, -16}, 4, 18}});
  EXPECT_TRUE(TKnobHandle().IsValid());
}

TEST(ParamHandles, KnobBodyBecomesTheMeshWithTheHandlesName)
{
  TDesigner3D DS;
  TKnobHandle k;
  k.SetName("Knob A");
  k.d = 5;
  std::unique_ptr<TFastener> fit = k.MakeFastener(&DS);
  // Stops the test here, as the loop below would pass without checking anything on an empty mesh.
  ASSERT_GT(fit->TriListsCount(), 0);
  EXPECT_GT(fit->TriCount(), 0);
  for (int i = 0; i < fit->TriListsCount(); ++i) {
    ASSERT_NE(fit->GetTriList(i)->Material(), nullptr);
    EXPECT_EQ(fit->GetTriList(i)->Material()->MaterialName(), "Knob A");
  }
  TVector3d lo, hi;
  MeshBounds(*fit, lo, hi);
  // A body of revolution 30 wide and 30 high whatever the sizes.
  EXPECT_NEAR(lo.z, 0, 1e-6);
  EXPECT_NEAR(hi.z, 30, 1e-6);
  EXPECT_NEAR(hi.x, 15, 0.5);
  EXPECT_NEAR(lo.x, -15, 0.5);
}

TEST(ParamHandles, CabinetHandleHolesAndGrip)
{
  TDesigner3D DS;
  TCabinetHandle c;
  c.SetName("Bow 128");
  c.l = 128;
  c.d = 5;
  c.d1 = 8;
  std::unique_ptr<TFastener> fit = c.MakeFastener(&DS);
  // The holes lie at half of l, 64, to either side. d1 is set already, but without thicknesses no
  // second pair appears.
  ExpectHoles(*fit, {{MinusZ, hdmThrough, {-64, 0, 0}, 5, 1}, {MinusZ, hdmThrough, {64, 0, 0}, 5, 1}});
  EXPECT_GT(fit->TriCount(), 0);
  for (int i = 0; i < fit->TriListsCount(); ++i) {
    ASSERT_NE(fit->GetTriList(i)->Material(), nullptr);
    EXPECT_EQ(fit->GetTriList(i)->Material()->MaterialName(), "Bow 128");
  }
  TVector3d lo, hi;
  MeshBounds(*fit, lo, hi);
  // The grip runs 76.5 either side along the holes, 25 off the panel; the legs stand on
  // the holes and reach the panel face.
  EXPECT_NEAR(lo.x, -76.5, 1e-6);
  EXPECT_NEAR(hi.x, 76.5, 1e-6);
  EXPECT_NEAR(lo.y, -5, 0.5);
  EXPECT_NEAR(hi.y, 5, 0.5);
  EXPECT_NEAR(lo.z, 0, 1e-6);
  EXPECT_NEAR(hi.z, 30, 1e-6);
  bool legOnHole = false;
  for (int i = 0; i < fit->TriListsCount(); ++i)
    for (int k = 0; k < fit->GetTriList(i)->Count(); ++k) {
      const TVector3d& v = fit->GetTriList(i)->GetTriangle(k)->Vertex1;
      // A hit is a Vertex1 on the panel face whose X is within 5 of a hole, so 59 to 69 on either
      // side; Y is not looked at.
      legOnHole = legOnHole || (std::fabs(v.z) < 1e-6 && std::fabs(std::fabs(v.x) - 64) <= 5 + 1e-6);
    }
  EXPECT_TRUE(legOnHole);
  // The bodies' edges stay ahead of the hole edges of the last build.
  EXPECT_GT(fit->DesignEdgeCount(), 0);

  c.SetThickness1(18);
  c.SetThickness2(16);
  fit = c.MakeFastener(&DS);
  // The first pair keeps depth 1 although the panel is now 18 thick, unlike the knob's hole; the
  // second pair starts at z -18 with diameter 8.
  ExpectHoles(*fit, {{MinusZ, hdmThrough, {-64, 0, 0}, 5, 1},
                     {MinusZ, hdmThrough, {64, 0, 0}, 5, 1},
                     {MinusZ, hdmThrough, {-64, 0, -18}, 8, 1, true},
                     {MinusZ, hdmThrough, {64, 0, -18}, 8, 1, true}});
  EXPECT_TRUE(c.IsValid());
  // A bow handle needs sizes to be valid, whereas a knob is valid with none.
  EXPECT_FALSE(TCabinetHandle().IsValid());
}
