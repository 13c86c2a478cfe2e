// The panel's build through the external solid kernel, against the recording stand-in:
// the calls in order with their arguments and tags, facings too thin for a layer, cuts
// of several chains, plank-end cuts made free-form for good, adding cuts, the bend line,
// and the face lists made back from the kernel's tagged faces.
#include "furniture/FurnPanel.h"
#include "furniture/RegisterFurnitureClasses.h"

#include "kernel3d/Material.h"
#include "kernel3d/tests/FakeKernelFolder.h"
#include "persistence/XBSDoc.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <vector>

namespace {

std::vector<std::vector<std::string>> Lines(const std::string& Log)
{
  std::vector<std::vector<std::string>> lines;
  std::istringstream in(Log);
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    auto& out = lines.emplace_back();
    for (std::string w; words >> w;) {
      out.push_back(w);
    }
  }
  return lines;
}

class PanelKernel : public testing::Test, protected TFakeKernelDesigner {
protected:
  void SetUp() override
  {
    RegisterFurnitureClasses();
    ASSERT_NO_THROW(StartFakeKernel(FAKE_C3D_GOOD));
  }
  void TearDown() override
  {
    Panels.clear();
    EXPECT_EQ(StopFakeKernel(), 0) << "kernel objects left undeleted";
  }
  TFurnPanel* NewPanel(double Width = 600, double Height = 400)
  {
    Panels.push_back(std::make_unique<TFurnPanel>(DS.get()));
    TFurnPanel* p = Panels.back().get();
    p->SetThickness(16);
    p->SetMaterial(DS->MtList()->AddMaterial("Board"));
    p->MakeRectangleContour(Width, Height);
    return p;
  }
  // Builds and returns the stand-in's log as lines of words, with every tag the panel
  // made replaced by "plastic:<n>", "cut:<n>" or "elem:<n>".
  std::vector<std::vector<std::string>> BuildAndRead(TFurnPanel& P)
  {
    Fake->ClearLog();
    P.Build();
    EXPECT_EQ(P.BuildError(), "");
    std::map<std::string, std::string> names;
    for (const auto& r : P.ButtInfos()) {
      std::ostringstream address;
      address << static_cast<const void*>(r.get());
      names[address.str()] = r->Cut > 0       ? "cut:" + std::to_string(r->Cut)
                             : r->Plastic != 0 ? "plastic:" + std::to_string(r->Plastic)
                                               : "elem:" + std::to_string(r->ElemIndex);
    }
    auto lines = Lines(Fake->Take());
    for (auto& line : lines) {
      for (auto& w : line) {
        if (auto it = names.find(w); it != names.end()) {
          w = it->second;
        }
      }
    }
    return lines;
  }
  static std::vector<std::vector<std::string>> Calls(const std::vector<std::vector<std::string>>& Lines,
                                                    const std::string& Name)
  {
    std::vector<std::vector<std::string>> out;
    for (const auto& l : Lines) {
      if (!l.empty() && l[0] == Name) {
        out.push_back(l);
      }
    }
    return out;
  }
  static int IndexOf(const std::vector<std::vector<std::string>>& Lines, const std::string& Name, int From = 0)
  {
    for (size_t i = static_cast<size_t>(From); i < Lines.size(); ++i) {
      if (!Lines[i].empty() && Lines[i][0] == Name) {
        return static_cast<int>(i);
      }
    }
    return -1;
  }
  std::vector<std::unique_ptr<TFurnPanel>> Panels;
};

struct LayerCase {
  const char* Name;
  TFurnPanelFaceType BentDirection;
  // Up flags of the board, the front facing and the back facing.
  const char *Board, *Front, *Back;
  friend void PrintTo(const LayerCase& c, std::ostream* os) { *os << c.Name; }
};

class PanelKernelLayers : public PanelKernel, public testing::WithParamInterface<LayerCase> {};

TEST_P(PanelKernelLayers, DescribesItselfInOrder)
{
  const LayerCase& c = GetParam();
  TFurnPanel* p = NewPanel();
  p->SetBentDirection(c.BentDirection);
  p->SetInterlayerThickness(0.1);
  TFurnPlastic* front = p->Plastics().Add();
  front->Material = "Oak";
  front->Thickness = 0.6;
  TFurnPlastic* back = p->Plastics().Add();
  back->Material = "Paper";
  back->Thickness = 0.4;
  back->Side = fpfBack;
  TFurnCut* groove = p->Cuts().Add();
  groove->Trajectory().AddLine(100, 200, 500, 200);
  groove->Contour().AddRectangle(-4, 12, 4, 16);
  TFurnCut* pocket = p->Cuts().Add();
  pocket->CutType = fctExtrusion;
  pocket->Thickness = 8;
  pocket->Contour().AddRectangle(200, 100, 300, 150);
  TFurnButt* grooved = p->Butts().Add();
  grooved->ElemIndex = 0;
  grooved->Material = "Edge";
  grooved->GetCut()->Contour().AddRectangle(-1, 6, 5, 10);
  TFurnButt* profiled = p->Butts().Add();
  profiled->ElemIndex = 2;
  profiled->Material = "Edge";
  auto* section = new T2DElemList;
  section->AddRectangle(-2, 2, 1, 14);
  profiled->SetProfile(section);

  const auto log = BuildAndRead(*p);
  std::ostringstream all;
  for (const auto& l : log) {
    for (const auto& w : l) {
      all << w << ' ';
    }
    all << '\n';
  }
  const auto layers = Calls(log, "AddLayer");
  ASSERT_EQ(layers.size(), 3u) << all.str();
  EXPECT_EQ(layers[0][2], "16");
  EXPECT_EQ(layers[0][3], "nil");
  EXPECT_EQ(layers[0][4], c.Board);
  EXPECT_EQ(layers[1][2], "0.7");
  EXPECT_EQ(layers[1][3], "plastic:1");
  EXPECT_EQ(layers[1][4], c.Front);
  EXPECT_EQ(layers[2][2], "0.5");
  EXPECT_EQ(layers[2][3], "plastic:2");
  EXPECT_EQ(layers[2][4], c.Back);
  const auto faces = Calls(log, "SetFaceData");
  ASSERT_EQ(faces.size(), 1u);
  EXPECT_EQ(faces[0][2], "plastic:-11");
  EXPECT_EQ(faces[0][3], "plastic:-10");

  const auto cuts = Calls(log, "AddCut");
  ASSERT_EQ(cuts.size(), 4u) << all.str();
  // Panel cuts first (tags s + 1), then band cuts before band profiles; only a band
  // profile adds material.
  EXPECT_EQ(cuts[0][3], "cut:1");
  EXPECT_EQ(cuts[1][3], "cut:2");
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(cuts[static_cast<size_t>(i)][4], "0") << i;
  }
  EXPECT_EQ(cuts[3][4], "1");
  // The pocket is extruded by its depth, the groove swept along its path.
  const auto depths = Calls(log, "SetDepth");
  ASSERT_EQ(depths.size(), 1u);
  EXPECT_EQ(depths[0][2], "1");
  EXPECT_EQ(depths[0][3], "8");
  EXPECT_EQ(Calls(log, "Trajectory").size(), 3u);
  EXPECT_EQ(Calls(log, "Profile").size(), 4u);
  EXPECT_TRUE(Calls(log, "BendLine").empty());

  // Layers, face data and the outline come before the cuts, the build and its
  // triangulation at the end, with the panel's UID and accuracy.
  const int contours = IndexOf(log, "Contours");
  const int build = IndexOf(log, "Build");
  ASSERT_GE(contours, 0);
  ASSERT_GE(build, 0);
  EXPECT_LT(IndexOf(log, "SetFaceData"), contours);
  EXPECT_LT(contours, IndexOf(log, "AddCut"));
  EXPECT_EQ(log[static_cast<size_t>(build)][2], std::to_string(p->UID()));
  const int tri = IndexOf(log, "Triangulate", build);
  ASSERT_GT(tri, build);
  EXPECT_EQ(log[static_cast<size_t>(tri)][2], "1");
  EXPECT_EQ(Calls(log, "Line").size() >= 4, true);
}

INSTANTIATE_TEST_SUITE_P(Directions, PanelKernelLayers,
                         testing::Values(LayerCase{"Front", fpfFront, "1", "1", "0"},
                                         LayerCase{"Back", fpfBack, "0", "0", "1"}),
                         [](const testing::TestParamInfo<LayerCase>& i) { return std::string(i.param.Name); });

TEST_F(PanelKernel, FacesComeBackAsTheOwnBuildsKindsOfLists)
{
  TFurnPanel* p = NewPanel();
  TFurnPlastic* front = p->Plastics().Add();
  front->Material = "Oak";
  front->Thickness = 0.6;
  TFurnCut* groove = p->Cuts().Add();
  groove->Trajectory().AddLine(100, 200, 500, 200);
  groove->Contour().AddRectangle(-4, 12, 4, 16);
  TFurnButt* band = p->Butts().Add();
  band->ElemIndex = 3;
  band->Material = "Edge";
  BuildAndRead(*p);
  TMaterial* oak = DS->MtList()->Find("Oak");
  TMaterial* edge = DS->MtList()->Find("Edge");

  TFurnPanelSide* side = p->FindSideFaceByElem(3);
  ASSERT_NE(side, nullptr);
  EXPECT_EQ(side->Material(), edge);
  EXPECT_EQ(side->SourceObject(), band);
  // A side without band keeps no material of its own, as in the own build.
  EXPECT_EQ(p->FindSideFaceByElem(1)->Material(), nullptr);
  // Sides the kernel made have no order of their own.
  EXPECT_EQ(p->FindSideFaceByOrder(0), nullptr);
  TFurnPanelFace* top = p->FindFace(fpfFront);
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->Material(), oak);
  EXPECT_EQ(top->Plastic, front);
  TFurnPanelFace* bottom = p->FindFace(fpfBack);
  ASSERT_NE(bottom, nullptr);
  EXPECT_EQ(bottom->Material(), p->Material());
  EXPECT_EQ(bottom->Plastic, nullptr);
  int layerSides = 0, cutLists = 0;
  for (int i = 0; i < p->TriListsCount(); ++i) {
    TTriangleList* l = p->GetTriList(i);
    if (dynamic_cast<TFurnPanelSide*>(l) && l->SourceObject() == front) {
      ++layerSides;
      EXPECT_EQ(l->Material(), oak);
    }
    if (!dynamic_cast<TFurnPanelSide*>(l) && !dynamic_cast<TFurnPanelFace*>(l)) {
      ++cutLists;
      EXPECT_EQ(l->SourceObject(), groove);
    }
  }
  EXPECT_EQ(layerSides, 1);
  EXPECT_EQ(cutLists, 1);
  EXPECT_DOUBLE_EQ(p->HighZ(), 16.6);
  EXPECT_EQ(p->LowZ(), 0);
}

TEST_F(PanelKernel, ThinFacingGivesNoLayerButItsFaceMaterial)
{
  TFurnPanel* p = NewPanel();
  TFurnPlastic* foil = p->Plastics().Add();
  foil->Material = "Foil";
  foil->Thickness = 0;
  foil->Side = fpfBack;
  const auto log = BuildAndRead(*p);
  ASSERT_EQ(Calls(log, "AddLayer").size(), 1u);
  TFurnPanelFace* bottom = p->FindFace(fpfBack);
  ASSERT_NE(bottom, nullptr);
  EXPECT_EQ(bottom->Material(), DS->MtList()->Find("Foil"));
  EXPECT_EQ(bottom->Plastic, foil);
}

TEST_F(PanelKernel, CutOfTwoChainsBecomesTwoKernelCuts)
{
  TFurnPanel* p = NewPanel();
  TFurnCut* cut = p->Cuts().Add();
  cut->Trajectory().AddLine(100, 100, 300, 100);
  cut->Trajectory().AddLine(300, 100, 300, 200);
  cut->Trajectory().AddLine(400, 300, 500, 300);
  cut->Contour().AddRectangle(-4, 12, 4, 16);
  cut->CutMode = fcmAdd;
  const auto log = BuildAndRead(*p);
  const auto cuts = Calls(log, "AddCut");
  ASSERT_EQ(cuts.size(), 2u);
  for (const auto& c : cuts) {
    EXPECT_EQ(c[3], "cut:1");
    // An adding cut adds material, as in the own build.
    EXPECT_EQ(c[4], "1");
  }
  // Each chain goes to its own path with the same section.
  const int second = IndexOf(log, "AddCut", IndexOf(log, "AddCut") + 1);
  int firstLines = 0, secondLines = 0;
  for (int i = IndexOf(log, "AddCut"); i < static_cast<int>(log.size()); ++i) {
    if (log[static_cast<size_t>(i)][0] == "Line") {
      ++(i < second ? firstLines : secondLines);
    }
  }
  EXPECT_EQ(firstLines, 4 + 2);
  EXPECT_EQ(secondLines, 4 + 1);
}

TEST_F(PanelKernel, PlankEndCutBecomesFreeFormForGood)
{
  TFurnPanel* p = NewPanel();
  TFurnCut* cut = p->Cuts().Add();
  cut->CutType = fctPlankEnd;
  cut->IndexOfPanelElem = 1;
  cut->Contour().AddRectangle(-3, 0, 0, 16);
  BuildAndRead(*p);
  auto check = [](const TFurnCut& C) {
    EXPECT_EQ(C.CutType, fctFreeForm);
    EXPECT_EQ(C.IndexOfPanelElem, -1);
    ASSERT_EQ(C.Trajectory().Count(), 1);
    const T2DLine& l = C.Trajectory().First()->AsLine();
    // Along the right side, upwards: the board lies on its left.
    EXPECT_EQ(l.Pos1.x, 600);
    EXPECT_EQ(l.Pos1.y, 0);
    EXPECT_EQ(l.Pos2.x, 600);
    EXPECT_EQ(l.Pos2.y, 400);
  };
  check(*cut);
  TXBSDoc doc;
  p->SaveToXBS(&doc);
  TFurnPanel q(DS.get());
  q.LoadFromXBS(&doc);
  ASSERT_EQ(q.Cuts().Count(), 1);
  check(*q.Cuts().Cuts(0));
}

TEST_F(PanelKernel, PlankEndCutOfTheLeftSideRunsDownwards)
{
  // The fourth side of a rectangle runs up from the origin, with the board on its right:
  // the path is turned round.
  TFurnPanel* p = NewPanel();
  TFurnCut* cut = p->Cuts().Add();
  cut->CutType = fctPlankEnd;
  cut->IndexOfPanelElem = 3;
  BuildAndRead(*p);
  ASSERT_EQ(cut->Trajectory().Count(), 1);
  const T2DLine& l = cut->Trajectory().First()->AsLine();
  EXPECT_EQ(l.Pos1.y, 400);
  EXPECT_EQ(l.Pos2.y, 0);
  // An element index out of range keeps the old path.
  TFurnCut* stray = p->Cuts().Add();
  stray->CutType = fctPlankEnd;
  stray->IndexOfPanelElem = 9;
  stray->Trajectory().AddLine(1, 2, 3, 4);
  BuildAndRead(*p);
  EXPECT_EQ(stray->CutType, fctFreeForm);
  EXPECT_EQ(stray->IndexOfPanelElem, -1);
  EXPECT_EQ(stray->Trajectory().Count(), 1);
  EXPECT_EQ(stray->Trajectory().First()->AsLine().Pos2.y, 4);
}

TEST_F(PanelKernel, BendLineIsExtendedOverTheBandsAndItsSideTold)
{
  TFurnPanel* p = NewPanel(1000, 400);
  for (int i = 0; i < 4; ++i) {
    TFurnButt* b = p->Butts().Add();
    b->ElemIndex = i;
    b->Thickness = 2;
  }
  T2DElemList line;
  line.AddArc(T2DPoint(1000, 0), T2DPoint(-1000, 0), T2DPoint(0, 0), true);
  p->SetBentContour(&line);
  p->SetBent(true);
  p->SetBentDirection(fpfBack);
  const auto log = BuildAndRead(*p);
  const int bend = IndexOf(log, "BendLine");
  ASSERT_GE(bend, 0);
  ASSERT_EQ(Calls(log, "SetBendSide").size(), 1u);
  EXPECT_EQ(Calls(log, "SetBendSide")[0][2], "0");
  // A straight piece before the arc and one after it, each as long as the band.
  const auto& before = log[static_cast<size_t>(bend + 1)];
  const auto& arc = log[static_cast<size_t>(bend + 2)];
  const auto& after = log[static_cast<size_t>(bend + 3)];
  ASSERT_EQ(before[0], "Line");
  EXPECT_EQ(before[2], "1000");
  EXPECT_EQ(before[3], "-2");
  EXPECT_EQ(before[4], "1000");
  EXPECT_EQ(before[5], "0");
  EXPECT_EQ(arc[0], "Arc");
  ASSERT_EQ(after[0], "Line");
  EXPECT_EQ(after[2], "-1000");
  EXPECT_EQ(after[5], "-2");
  // The panel's own bend line stays as it was.
  EXPECT_EQ(p->BentContour()->Count(), 1);
}

TEST_F(PanelKernel, ExtendingANarrowerLineLeavesItWhenThePreparedContourIsNoWider)
{
  TFurnPanel* p = NewPanel(1000, 400);
  p->CalcContourList();
  T2DElemList line;
  line.AddLine(0, 0, 1000, 0);
  p->ExtendBentContour(line);
  EXPECT_EQ(line.Count(), 1);
}

} // namespace
