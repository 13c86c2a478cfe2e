/*
 * Checks which lines the wire-frame scene keeps for its panels, how it hides them and where it
 * draws them. LoadModelObl turns a layer's panels into prisms with polygon faces, ZapolniSpLine3D
 * or PanelVPlane fills each face's line list for the current view, HideLine cuts what is covered,
 * and Draw writes the lines to OblViwoda or into the panels' own blocks. The scene is reached
 * through WireFrame() and shared by all its models. Angles and drawing method must be set before
 * the lines are filled.
 */
#include "draft2d/base/PlaneGeometry.h"
#include "draft2d/elements/Primitives.h"
#include "draft2d/elements/Structures.h"
#include "draft2d/furniture2d/Fasteners.h"
#include "draft2d/furniture2d/WireFrame.h"
#include "draft2d/furniture2d/tests/SceneSupport.h"
#include "draft2d/tests/ModelTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <vector>

using namespace Karkas3D;
using namespace GprDatKarkas3D;
using SceneSupport::AddPanel;

namespace {

class ViewLinesTest : public TModelTest {
protected:
  // Holds the source panels. The scene's panels point back to them through AdrBlockM, and drawing
  // can write into them.
  TOblBufer FLayer{1};
  TScena& Scene() { return *WireFrame().ScenaTek; }
  // The method is stored twice, in the model and as the current one of WireFrame(), so a test that
  // switches it must change both. The scene owns the model; its number is the count plus one.
  TModel3D& NewModel(TMetodDraw M)
  {
    TModel3D& m = Scene().Add(std::make_unique<TModel3D>(Scene().Count() + 1, "m"));
    m.MetodDrawModel = M;
    WireFrame().MetodDrawTek = M;
    return m;
  }
  // A front panel with a hole of radius 20, wire-frame, in a plane view.
  TModel3D& HolePanelSeenFrom(TNaprVzgl From)
  {
    // The panel gets number 7, the same number PanelVPlane is asked for below.
    AddPanel(FLayer, 3, 300, 200, 18, {0, 0, 0}, {{{150, 100}, 20}}, 0, 7);
    TModel3D& m = NewModel(mdKarkasLine);
    m.LoadModelObl(FLayer);
    m.PanelVPlane(7, From);
    return m;
  }
};

// Visits every line of every face of every prism in the panel. The face is passed along because
// many checks depend on the face's kind or on which way it is turned.
template <class F>
void ForEachLine(const TPanel3D& P, F&& Fn)
{
  for (int k = 0; k < P.Count(); ++k)
    for (int f = 0; f < P.Items(k).Count(); ++f) {
      TPoligon& face = P.Items(k).Items(f);
      for (int i = 0; i < face.SpLine3D.Count(); ++i)
        Fn(face, face.SpLine3D.Items(i).L3D);
    }
}

int CountOf(const TOblBufer& B, uint8_t Code)
{
  int n = 0;
  for (int i = 0; i < B.Count(); ++i)
    n += B.Items(i)->nom == Code;
  return n;
}

double Length(const LIN& L) { return PntDistance(L.pl1, L.pl2); }

bool OnSquareOutline(const Pnt& P, double W, double H)
{
  return std::fabs(P.xp) < 1e-6 || std::fabs(P.xp - W) < 1e-6 || std::fabs(P.yp) < 1e-6 ||
         std::fabs(P.yp - H) < 1e-6;
}

// The rims on the two faces coincide in this view, so OblDug holds one circle for both.
TEST_F(ViewLinesTest, ARoundHoleSeenStraightOnIsOneCircleAndNoChords)
{
  TModel3D& m = HolePanelSeenFrom(nvSperedi);
  const TPanel3D& p = m.Items(0);
  ASSERT_EQ(1, p.OblDug->Count());
  const TDraftElemView c = p.OblDug->Items(0)->View();
  EXPECT_EQ(ElemCircle, c.Type);
  EXPECT_NEAR(150, c.O.pl1.xp, 1e-9);
  EXPECT_NEAR(100, c.O.pl1.yp, 1e-9);
  EXPECT_NEAR(20, c.O.RO, 1e-9);
  EXPECT_EQ(1, p.OblDug->Items(0)->tipl);

  TOblBufer out(ScratchLayerNumber);
  m.OblViwoda = &out;
  m.Draw();
  // With OblViwoda set, the scene switches its target to the user's buffer.
  EXPECT_EQ(kdUserObl, Scene().KudaDraw);
  EXPECT_EQ(1, CountOf(out, ElemCircle));
  // The outline of front and back, and nothing of the hole's chords.
  EXPECT_EQ(8, CountOf(out, ElemLine));
  for (int i = 0; i < out.Count(); ++i)
    if (out.Items(i)->nom == ElemLine) {
      const LIN l = out.Items(i)->View().L;
      EXPECT_TRUE(OnSquareOutline(l.pl1, 300, 200) && OnSquareOutline(l.pl2, 300, 200)) << i;
    }
}

// Seen edge-on, each rim is a line as long as the diameter, 2 * 20 = 40, and the two silhouettes
// are as long as the thickness, 18. The lengths are sorted so that the order of the lines does not
// matter.
TEST_F(ViewLinesTest, ARoundHoleSeenFromTheSideIsTheRectangleOfItsSilhouettes)
{
  TModel3D& m = HolePanelSeenFrom(nvSprava);
  const TPanel3D& p = m.Items(0);
  ASSERT_EQ(4, p.OblDug->Count());
  std::vector<double> lengths;
  for (int i = 0; i < 4; ++i) {
    ASSERT_EQ(ElemLine, p.OblDug->Items(i)->nom);
    lengths.push_back(Length(p.OblDug->Items(i)->View().L));
  }
  std::sort(lengths.begin(), lengths.end());
  EXPECT_NEAR(18, lengths[0], 1e-9);
  EXPECT_NEAR(18, lengths[1], 1e-9);
  EXPECT_NEAR(40, lengths[2], 1e-9);
  EXPECT_NEAR(40, lengths[3], 1e-9);
  EXPECT_EQ(0, CountOf(*p.OblDug, ElemCircle));
}

// The rounded corner is cut into narrow flat sides. The silhouette belongs between the last side
// facing the viewer (C > 0) and the first one turned away, and is expected on the facing side with
// the smallest C.
TEST_F(ViewLinesTest, ARoundedCornerShowsTheSilhouetteWhereItsSidesTurnAway)
{
  AddPanel(FLayer, 3, 400, 300, 16, {0, 0, 0}, {}, 120, 1);
  TModel3D& m = NewModel(mdHideLine);
  m.LoadModelObl(FLayer);
  // Seen from the upper left: the corner's sides turn away half way round.
  Scene().FiX = 0.5;
  // Both angles have to be in place before ZapolniSpLine3D, which works out the lines for the view
  // it finds.
  Scene().FiY = 0.5;
  Scene().ZapolniSpLine3D();
  const TPanel3D& p = m.Items(0);
  int silhouettes = 0, turnedAway = 0, facing = 0;
  double smallest = 2;
  const TPoligon* marked = nullptr;
  for (int k = 0; k < p.Count(); ++k)
    for (int f = 0; f < p.Items(k).Count(); ++f) {
      const TPoligon& face = p.Items(k).Items(f);
      if (face.Tip != ekDuga || face.Poverhn != tpBok)
        continue;
      // All sides of the round corner are counted here, before the GranDug filter below narrows
      // the search for the silhouette.
      face.C > 0 ? ++facing : ++turnedAway;
      if (face.C > 0 && face.C < smallest)
        smallest = face.C;
      if (face.GranDug != gdNaDuge)
        continue;
      for (int i = 0; i < face.SpLine3D.Count(); ++i)
        if (face.SpLine3D.Items(i).L3D.Poverhn == tpBok && face.SpLine3D.Items(i).L3D.TipL == LineVisible) {
          ++silhouettes;
          marked = &face;
        }
    }
  // The view must really show sides turned both ways, or a silhouette count would prove nothing.
  ASSERT_GT(facing, 2);
  ASSERT_GT(turnedAway, 2);
  EXPECT_EQ(1, silhouettes);
  ASSERT_NE(nullptr, marked);
  // An exact comparison is right, as both values are the same stored number and not computed
  // twice.
  EXPECT_EQ(smallest, marked->C);
  // With every edge dashed the silhouette is dashed too.
  WireFrame().MetodDrawTek = mdVseStrih;
  // A new method has no effect on lines already filled, so it is followed by another
  // ZapolniSpLine3D and a fresh count.
  m.MetodDrawModel = mdVseStrih;
  Scene().ZapolniSpLine3D();
  silhouettes = 0;
  ForEachLine(p, [&](const TPoligon& face, const ZLine3D& l) {
    silhouettes += face.Tip == ekDuga && face.GranDug == gdNaDuge && l.Poverhn == tpBok && l.TipL == LineHidden;
  });
  EXPECT_EQ(1, silhouettes);
  // In the wire-frame method nothing turns: no silhouette across the round side.
  WireFrame().MetodDrawTek = mdKarkasLine;
  m.MetodDrawModel = mdKarkasLine;
  Scene().ZapolniSpLine3D();
  silhouettes = 0;
  ForEachLine(p, [&](const TPoligon& face, const ZLine3D& l) {
    silhouettes += face.Tip == ekDuga && face.GranDug == gdNaDuge && l.Poverhn == tpBok && l.TipL == LineVisible;
  });
  EXPECT_EQ(0, silhouettes);
}

// Each edge of a box borders two faces, so without merging there would be 24 lines. The expected 9
// and 3 add up to the 12 real edges.
TEST_F(ViewLinesTest, AnEdgeTwoFacesShareIsKeptOnceAndTheVisibleCopyWins)
{
  AddPanel(FLayer, 3, 400, 300, 16, {0, 0, 0}, {}, 0, 1);
  TModel3D& m = NewModel(mdShtrihLine);
  m.LoadModelObl(FLayer);
  // With both angles away from zero, three faces turn to the viewer. They have 3 * 4 edges and
  // share 3, which gives the 9 visible ones.
  Scene().FiX = 0.3;
  Scene().FiY = -0.4;
  Scene().ZapolniSpLine3D();
  int visible = 0, hidden = 0;
  std::vector<ZLine3D> all;
  ForEachLine(m.Items(0), [&](const TPoligon&, const ZLine3D& l) {
    visible += l.TipL == LineVisible;
    hidden += l.TipL == LineHidden;
    all.push_back(l);
  });
  // A box seen from a corner: nine edges touch a face turned to the viewer.
  EXPECT_EQ(9, visible);
  EXPECT_EQ(3, hidden);
  // Each pair is compared in both directions, as two faces can run along the same edge in opposite
  // order.
  for (size_t i = 0; i < all.size(); ++i)
    for (size_t j = i + 1; j < all.size(); ++j)
      EXPECT_FALSE((EqualPoint3D(all[i].p1, all[j].p1) && EqualPoint3D(all[i].p2, all[j].p2)) ||
                   (EqualPoint3D(all[i].p1, all[j].p2) && EqualPoint3D(all[i].p2, all[j].p1)));
}

// The buffer ends up with four hidden lines, the line that was there before and four visible
// lines. The old line has type 5, so finding it at index 4 shows that the hidden ones were
// inserted ahead of it.
TEST_F(ViewLinesTest, HiddenLinesGoInFrontOfTheBufferAndFacesSeenEdgeOnDrawNothing)
{
  AddPanel(FLayer, 3, 400, 300, 16, {0, 0, 0}, {}, 0, 1);
  TModel3D& m = NewModel(mdShtrihLine);
  m.LoadModelObl(FLayer);
  m.PanelVPlane(1, nvSperedi);
  TOblBufer out(ScratchLayerNumber);
  AddLin(out, TLinSpec{.LineType = 5, .Seg = {{-50, -50}, {-60, -60}}}); // there before
  m.OblViwoda = &out;
  m.Draw();
  ASSERT_EQ(9, out.Count());
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(2, out.Items(i)->tipl) << i;
    EXPECT_EQ(Scene().ColorNeVidim, out.Items(i)->ColorEl) << i;
    EXPECT_EQ(1, out.Items(i)->inkont) << i; // the face at depth 0, behind
  }
  EXPECT_EQ(5, out.Items(4)->tipl);
  for (int i = 5; i < 9; ++i) {
    EXPECT_EQ(1, out.Items(i)->tipl) << i;
    EXPECT_EQ(2, out.Items(i)->inkont) << i; // the face at the thickness, in front
  }
  // A side face seen edge-on draws nothing, whatever its lines say.
  const TPrizma& prism = m.Items(0).Items(0);
  for (int f = 0; f < prism.Count(); ++f) {
    TPoligon& face = prism.Items(f);
    if (face.Poverhn != tpBok)
      continue;
    // The check below means something only if the face really is edge-on, so this is asserted
    // first.
    ASSERT_LT(std::fabs(face.C), 1e-4);
    // Every line is forced to be visible, which leaves the edge-on face itself as the only reason
    // to draw nothing.
    for (int i = 0; i < face.SpLine3D.Count(); ++i)
      face.SpLine3D.Items(i).L3D.TipL = LineVisible;
    // A single face draws to the current write target, so the guard directs it to out. The count
    // would rise above 9 if the face drew anything.
    const TOblWriteGuard target(&out);
    face.Draw();
  }
  EXPECT_EQ(9, out.Count());
}

TEST_F(ViewLinesTest, AFastenerBodyDrawsOnlyInTheWireFrameMethodWithDashedCircles)
{
  // The host is the panel the fastener sits in; the body's drawing is looked for in the host's
  // Structur, as a block named after the fastener's number.
  TBlockM& host = AddPanel(FLayer, 3, 400, 300, 16, {0, 0, 0}, {}, 0, 1);
  TOblBufer bodies(ScratchLayerNumber);
  // Width and height are 0, so the outline has no extent and the circle of radius 4 is the shape
  // that matters. The body starts at depth 16, the thickness of the host.
  TBlockM& body = AddPanel(bodies, 3, 0, 0, 30, {16, 0, 0}, {{{100, 100}, 4}}, 0, 1);
  // The hiding method comes first, so a block found in the second round cannot have been left by
  // the first.
  for (TMetodDraw method : {mdHideLine, mdKarkasLine}) {
    Scene().AllClear();
    TModel3D& m = NewModel(method);
    m.AddPanelM(host);
    TPanel3D& b = m.AddPanelM(body);
    // The number and the parent make this panel a fastener body, and they are set before the lines
    // are filled and drawn.
    b.NomKr = 5;
    b.AdrParentPanel = &host;
    m.PanelVPlane(1, nvSperedi);
    m.Draw();
    int blocks = 0;
    for (int i = 0; i < host.Structur->Count(); ++i) {
      const auto* blk = dynamic_cast<const TBlock*>(host.Structur->Items(i));
      if (!blk)
        continue;
      ++blocks;
      EXPECT_EQ("~$KR5", blk->zagolowok);
      ASSERT_EQ(1, blk->Structur->Count());
      EXPECT_EQ(ElemCircle, blk->Structur->Items(0)->nom);
      EXPECT_EQ(2, blk->Structur->Items(0)->tipl);
    }
    EXPECT_EQ(method == mdKarkasLine ? 1 : 0, blocks) << int(method);
    // With the hiding method the body has no prisms at all, so there is nothing to fill or draw.
    EXPECT_EQ(method == mdKarkasLine ? 1 : 0, b.Count()) << int(method);
  }
}

TEST_F(ViewLinesTest, PickingNearALinesEndGivesThatEnd)
{
  AddPanel(FLayer, 3, 100, 50, 16, {0, 0, 0}, {}, 0, 1);
  TModel3D& m = NewModel(mdHideLine);
  m.LoadModelObl(FLayer);
  Scene().ZapolniSpLine3D();
  // The indices start at 5 and the surface at tpVerh, values the call must overwrite, so the
  // checks cannot pass on what was there before.
  int nm = 5, np = 5;
  ZLine3D l;
  ZPoint3D p3;
  TTipPoverhn tp = tpVerh;
  // The picked point is 30 to the right of and 20 below the corner (100, 0), beyond the ends of
  // the lines, so that corner is returned, on the face at depth 16.
  Scene().GetObject3D({130, -20}, nm, np, l, p3, tp);
  EXPECT_EQ(0, nm);
  EXPECT_EQ(0, np);
  EXPECT_NEAR(100, p3.x, 1e-9);
  EXPECT_NEAR(0, p3.y, 1e-9);
  EXPECT_NEAR(16, p3.z, 1e-9);
  EXPECT_TRUE(EqualPoint3D(l.p1, p3) || EqualPoint3D(l.p2, p3));
  EXPECT_EQ(tpNiz, tp);
  // Beside the middle of a line: the foot of the perpendicular.
  Scene().GetObject3D({40, 57}, nm, np, l, p3, tp);
  // The point (40, 57) lies 7 above the top edge at y = 50, within its length, so the result is
  // (40, 50).
  EXPECT_NEAR(40, p3.x, 1e-9);
  EXPECT_NEAR(50, p3.y, 1e-9);
  // An invisible scene gives nothing.
  Scene().Visible = false;
  Scene().GetObject3D({40, 57}, nm, np, l, p3, tp);
  // An index of -1 means that no model or panel was found.
  EXPECT_EQ(-1, nm);
  EXPECT_EQ(-1, np);
}

// Lines of every panel of a model, by code.
std::map<int, int> Codes(const TModel3D& M)
{
  // Counts lines by TipL. Two such maps taken before and after a pass show whether it changed a
  // model's lines, without having to match them one by one.
  std::map<int, int> r;
  for (int i = 0; i < M.Count(); ++i)
    ForEachLine(M.Items(i), [&](const TPoligon&, const ZLine3D& l) { ++r[l.TipL]; });
  return r;
}

// One placement of the second model, with the method used for both. FirstCut says whether the
// hiding pass must change the lines of the first model.
struct TApartCase {
  const char* Name;
  Pnt3 Second; // the second model's panel (block axes: xp depth, zp width)
  TMetodDraw Method;
  bool FirstCut;
};

// GoogleTest finds this overload by the type's namespace and prints the case's name instead of its
// raw bytes.
void PrintTo(const TApartCase& C, std::ostream* Os) { *Os << C.Name; }

// The fixture already derives from a test class, so only the parameter interface is added to it.
class ModelsOfAScene : public ViewLinesTest, public ::testing::WithParamInterface<TApartCase> {};

// The first model's panel stands 100 behind the second one's place; only an
// overlapping model in front hides anything (here the corner of the first one's
// outline), and only while the pass runs.
TEST_P(ModelsOfAScene, HideEachOtherOnlyWhereTheirBoxesMeet)
{
  const TApartCase& c = GetParam();
  // Each panel has a layer of its own, so that each model loads just one of them.
  TOblBufer back(1), front(1);
  AddPanel(back, 3, 200, 200, 16, {-100, 0, 0}, {}, 0, 1);
  AddPanel(front, 3, 200, 200, 16, c.Second, {}, 0, 2);
  TModel3D& a = NewModel(c.Method);
  a.LoadModelObl(back);
  TModel3D& b = NewModel(c.Method);
  b.LoadModelObl(front);
  // The angles are small on purpose: over a depth of 100 they shift the first panel by about 30 at
  // most. The overlap of 100 by 100 remains, and the panels placed at 600 stay apart.
  Scene().FiX = 0.2;
  Scene().FiY = 0.3;
  Scene().ZapolniSpLine3D();
  // Taken after the lines are filled and before the pass between models, so a difference can come
  // only from HideLine.
  const std::map<int, int> before = Codes(a), beforeB = Codes(b);
  Scene().HideLine();
  EXPECT_EQ(c.FirstCut, before != Codes(a));
  EXPECT_EQ(beforeB, Codes(b)); // the model in front is never cut by the one behind
}

// The overlapping placement is run with four methods, and only the two that hide by depth cut
// anything. The last two cases keep such a method but move the panels apart. Names must be unique
// and made of letters, digits and underscores, as GoogleTest builds test names from them.
INSTANTIATE_TEST_SUITE_P(
    Placements, ModelsOfAScene,
    ::testing::Values(TApartCase{"overlapping", {0, 100, 100}, mdHideLine, true},
                      TApartCase{"overlapping_dashes", {0, 100, 100}, mdShtrihLine, true},
                      TApartCase{"overlapping_wire_frame", {0, 100, 100}, mdKarkasLine, false},
                      TApartCase{"overlapping_all_dashed", {0, 100, 100}, mdVseStrih, false},
                      TApartCase{"apart_in_x", {0, 100, 600}, mdHideLine, false},
                      TApartCase{"apart_in_y", {0, 600, 100}, mdHideLine, false}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(ViewLinesTest, TwoCrossingPanelsGetASeamOnTheLaterPanelOnly)
{
  // A shelf through the middle of a side, seen from the upper right.
  AddPanel(FLayer, 3, 300, 300, 16, {0, 0, 0}, {}, 0, 1);
  // In width the shelf runs from 100 to 280, inside the side's 0 to 300, and its height of 150 is
  // half way up, so it pierces the side without reaching its outline.
  AddPanel(FLayer, 2, 180, 100, 16, {60, 150, 100}, {}, 0, 2);
  TModel3D& m = NewModel(mdHideLine);
  m.LoadModelObl(FLayer);
  Scene().FiX = 0.35;
  Scene().FiY = -0.45;
  Scene().ZapolniSpLine3D();
  m.GetGabarit();
  std::map<const TPanel3D*, int> before;
  for (int i = 0; i < m.Count(); ++i)
    ForEachLine(m.Items(i), [&](const TPoligon&, const ZLine3D&) { ++before[&m.Items(i)]; });
  m.HideLine();
  // The seams are the lines of one panel lying in a face plane of the other.
  auto seamsOn = [&](const TPanel3D& P, const TPanel3D& Other) {
    int n = 0;
    ForEachLine(P, [&](const TPoligon& face, const ZLine3D& l) {
      // Faces turned away are skipped, as only seams the viewer can see are counted.
      if (face.C <= 0)
        return;
      for (int k = 0; k < Other.Count(); ++k)
        for (int f = 0; f < Other.Items(k).Count(); ++f) {
          const TPoligon& g = Other.Items(k).Items(f);
          // A seam has both ends in the plane of a facing face of the other panel, while it lies
          // on a face of its own panel.
          if (g.C > 0 && std::fabs(g.GetOtklPoint(l.p1)) < 1e-6 && std::fabs(g.GetOtklPoint(l.p2)) < 1e-6 &&
              std::fabs(face.GetOtklPoint(l.p1)) < 1e-6) {
            ++n;
            // Leaves the visitor for this line, so a line that fits several faces of the other
            // panel still counts once.
            return;
          }
        }
    });
    return n;
  };
  ASSERT_EQ(2, m.Count());
  // Across the shelf's broad face turned to the viewer and across its end.
  EXPECT_EQ(2, seamsOn(m.Items(1), m.Items(0)));
  EXPECT_EQ(0, seamsOn(m.Items(0), m.Items(1)));
}

// SetSelect draws by itself, as no Draw is called here. Four lines come out because the hiding
// method shows only the front face of a panel seen straight on.
TEST_F(ViewLinesTest, SelectingAModelDrawsItInTheSelectionColour)
{
  AddPanel(FLayer, 3, 100, 50, 16, {0, 0, 0}, {}, 0, 1);
  TModel3D& m = NewModel(mdHideLine);
  m.LoadModelObl(FLayer);
  TOblBufer out(ScratchLayerNumber);
  m.OblViwoda = &out;
  // The second value makes this a fixed colour and not one taken from the layer.
  Scene().ColorSelect = {0x123456, false};
  // The lines must be filled first, since selecting draws the lines the faces already hold.
  Scene().ZapolniSpLine3D();
  Scene().SetSelect(true);
  ASSERT_EQ(4, out.Count());
  for (int i = 0; i < out.Count(); ++i)
    EXPECT_EQ(Scene().ColorSelect, out.Items(i)->ColorEl);
  out.AllClear();
  m.SetSelect(false);
  ASSERT_EQ(4, out.Count());
  EXPECT_NE(Scene().ColorSelect, out.Items(0)->ColorEl);
}

// Loading gives two scene panels for one block: the host and its plastic, which is tied to the
// host by AdrParentPanel and to its place in the list by NomPlastika.
TEST_F(ViewLinesTest, PanelsDrawIntoTheirOwnBlocksAndAPlasticBecomesABlockOfItsPanel)
{
  TBlockM& host = AddPanel(FLayer, 3, 300, 200, 16, {0, 0, 0}, {}, 0, 1);
  // Drawing into the panel's own block must replace this line; it lies far outside the outline, so
  // it is easy to recognise below.
  AddLin(*host.Structur, TLinSpec{.Seg = {{-500, -500}, {-400, -400}}}); // the old drawing
  auto plastic = std::make_unique<TPlastik>(true);
  TOblBufer scratch(ScratchLayerNumber);
  AddPanel(scratch, 3, 300, 200, 1, {16, 0, 0}, {}, 0, 1);
  // Extract hands over the panel as a base pointer, and release passes the ownership on to MBP, so
  // scratch no longer destroys it.
  plastic->MBP.reset(static_cast<TBlockM*>(scratch.Extract(0).release()));
  TPlastik& pl = host.OblPlastik.Add(std::move(plastic));
  TModel3D& m = NewModel(mdHideLine);
  m.LoadModelObl(FLayer);
  ASSERT_EQ(2, m.Count());
  EXPECT_EQ(0, m.Items(1).NomPlastika);
  EXPECT_EQ(&host, m.Items(1).AdrParentPanel);
  Scene().FiX = 0.2;
  Scene().FiY = 0.3;
  Model().OblWrite = nullptr;
  Scene().Draw();
  EXPECT_EQ(nullptr, Model().OblWrite); // the target comes back after drawing
  // No output buffer is set, so the scene chooses the panels' own blocks as its target.
  EXPECT_EQ(kdPanelObl, Scene().KudaDraw);
  int lines = 0, blocks = 0;
  for (int i = 0; i < host.Structur->Count(); ++i) {
    const TElement& e = *host.Structur->Items(i);
    if (const auto* b = dynamic_cast<const TBlock*>(&e)) {
      ++blocks;
      EXPECT_EQ("~$PL0", b->zagolowok);
      EXPECT_EQ(&pl, b->TMPAdres);
      // The plastic's lines are drawn twice, into its own panel and into the block within the
      // host, so the counts must agree.
      EXPECT_EQ(pl.MBP->Structur->Count(), b->Structur->Count());
      EXPECT_GT(b->Structur->Count(), 0);
      continue;
    }
    ASSERT_EQ(ElemLine, e.nom);
    EXPECT_NE((LIN{{-500, -500}, {-400, -400}}), e.View().L);
    ++lines;
  }
  EXPECT_EQ(1, blocks);
  EXPECT_GT(lines, 0);
}

// The panels stand apart, the front one 300 wide and the side starting at 400, so neither cuts the
// other and each keeps the 12 edges of a box.
TEST_F(ViewLinesTest, InTheirOwnBlocksHiddenLinesComeFirstAndMarkersShowThePanels)
{
  TBlockM& front = AddPanel(FLayer, 3, 300, 200, 16, {0, 0, 0}, {}, 0, 1);
  TBlockM& side = AddPanel(FLayer, 1, 300, 200, 16, {0, 0, 400}, {}, 0, 2);
  TModel3D& m = NewModel(mdShtrihLine);
  m.LoadModelObl(FLayer);
  Scene().FiX = 0.2;
  Scene().FiY = 0.3;
  Scene().Draw();
  for (const TBlockM* b : {&front, &side}) {
    const TOblBufer& s = *b->Structur;
    int hidden = 0;
    // Counts the run of dashed lines at the start. If one came later, the loop over the rest would
    // find it, as it expects type 1 there.
    while (hidden < s.Count() && s.Items(hidden)->tipl == 2)
      ++hidden;
    EXPECT_EQ(3, hidden); // a box seen from a corner: three edges behind
    for (int i = hidden; i < s.Count(); ++i)
      EXPECT_EQ(1, s.Items(i)->tipl) << i;
    EXPECT_EQ(12, s.Count());
  }
  // Markers: into the output buffer, a circle at each panel's origin and one at the
  // middle of its extents, coloured by the panel's axis kind.
  TOblBufer out(ScratchLayerNumber);
  m.OblViwoda = &out;
  Scene().TpPanelDraw = true;
  Scene().Draw();
  std::vector<const TElement*> circles;
  for (int i = 0; i < out.Count(); ++i)
    if (out.Items(i)->nom == ElemCircle)
      circles.push_back(out.Items(i));
  // Two panels with two markers each, ordered panel by panel: indices 0 and 1 belong to the first,
  // 2 and 3 to the second.
  ASSERT_EQ(4, circles.size());
  EXPECT_EQ(10, circles[0]->View().O.RO);
  EXPECT_EQ(5, circles[1]->View().O.RO);
  EXPECT_EQ((Pnt{m.Items(0).AdrBlockM->POtvKr}), circles[1]->View().O.pl1);
  for (const TElement* c : circles)
    EXPECT_FALSE(c->ColorEl.PoSloy);
  // The expected colour is taken from the kind of the panel that comes first in the model, so the
  // test does not depend on the loading order. The panels are of kinds 3 and 1, so their markers
  // must differ.
  const TColor first = m.Items(0).TipPan == 1 ? 0x0000FF : 0xFF0000;
  EXPECT_EQ(first, circles[0]->ColorEl.Color);
  EXPECT_NE(circles[0]->ColorEl.Color, circles[2]->ColorEl.Color);
}

} // namespace
