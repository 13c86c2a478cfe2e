// Parts-list entries made from model objects: merging, facings, bands by side, sorting,
// the letters of facings and the text form of a list.
#include "drawings/partslists/PartsListObjects.h"

#include "furniture/FurnPanel.h"
#include "furniture/FurnitureModel.h"
#include "furniture/RegisterFurnitureClasses.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/Trajectory.h"
#include "drawings/DrawingError.h"
#include "drawings/tests/TestScenes.h"
#include "persistence/XBSDoc.h"
#include "persistence/XBSNode.h"
#include "settings/MvrParams.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <numbers>
#include <typeinfo>

namespace {

// Each test makes its panels in the model DS of its own fixture and passes them to lists local to
// the test body. DS outlives those lists, so the raw pointers the helpers return stay usable
// through the whole test.
class SpecifObjectsTest : public testing::Test {
protected:
  TFurnPanel* Panel(double W, double H, const std::string& Pos, const std::string& Name = "Side")
  {
    return test_scenes::AddPanel(
        DS.Model(), {.W = W, .H = H, .Material = "ЛДСП\rA-16", .Texture = ftoHorizontal, .ArtPos = Pos, .Name = Name});
  }
  // Elem is the index of the contour element that carries the band, in the order the contour was
  // given. The returned pointer leads to the band stored in the panel, so a test can still change
  // it, as the CutIndex cases do, provided that happens before the panel goes into a list.
  static TFurnButt* Band(TFurnPanel& P, int Elem, const std::string& Material, const std::string& Sign = "K")
  {
    return &test_scenes::AddBand(P.Butts(),
                                 {.Elem = Elem, .Material = Material, .Thickness = 2, .Sign = Sign, .Type = fbtSheet});
  }
  static void Facing(TFurnPanel& P, const std::string& Material, TFurnPanelFaceType Side)
  {
    TFurnPlastic* f = P.Plastics().Add();
    f->Material = Material;
    f->Thickness = 0.8;
    f->Side = Side;
    f->TextureOrientation = ftoHorizontal;
  }
  // Flattens a band list to strings so that one comparison covers order, material and side. A "~"
  // suffix means OnSide is false and "null" stands for an empty slot. The marker has no material
  // and is not on a side, so it reads as a bare "~".
  static std::vector<std::string> Materials(const TSpecifButtList& L)
  {
    std::vector<std::string> out;
    for (int i = 0; i < L.Count(); ++i)
      out.push_back(L.Items(i) ? L.Items(i)->Material + (L.Items(i)->OnSide ? "" : "~") : "null");
    return out;
  }
  void SetUp() override
  {
    RegisterFurnitureClasses();
    // The fixture owns the parameters and SetMvrParams gets only a raw pointer, so Params has to
    // live until TearDown withdraws it.
    Params = std::make_unique<TMvrParams>("", false);
    SetMvrParams(Params.get());
  }
  // TearDown runs before the fixture's members are destroyed, so the global pointer is cleared
  // while the object it names still exists.
  void TearDown() override { SetMvrParams(nullptr); }
  std::unique_ptr<TMvrParams> Params;
  TDesigner3D DS;
};

} // namespace

TEST_F(SpecifObjectsTest, MergesByPositionAndByName)
{
  TSpecifObjList list;
  TCustomSpecifObj* a = list.AddObject(Panel(600, 400, "3"));
  ASSERT_NE(a, nullptr);
  // A separate panel object with an equal position must come back as the very entry made before.
  // Comparing pointers shows a merge, where comparing fields would also pass for a duplicate.
  EXPECT_EQ(list.AddObject(Panel(600, 400, "3")), a);
  TCustomSpecifObj* b = list.AddObject(Panel(600, 400, "4"));
  EXPECT_NE(b, a);
  // Three panels make two entries: list.Count() counts entries, while Count inside an entry counts
  // the objects merged into it.
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(a->Count, 2);
  EXPECT_EQ(a->Position, "3");
  EXPECT_EQ(a->ObjType, otPanel);
  EXPECT_EQ(a->Material, "ЛДСП\rA-16");

  // By name: two positions of one name give one entry without a position.
  TSpecifObjList byName;
  for (const char* pos : {"5", "6"}) {
    TSpecifObjData d;
    d.Obj = Panel(300, 200, pos, "Shelf");
    d.ByArtPos = false;
    byName.AddObject(d);
  }
  ASSERT_EQ(byName.Count(), 1);
  EXPECT_EQ(byName[0]->Count, 2);
  // The first panel brought position "5" and the second "6". An entry cannot stand for both, so
  // the merge empties the position.
  EXPECT_EQ(byName[0]->Position, "");

  // A fitting, an assembly and an unlisted sphere.
  TFurnAsm* asmObj = test_scenes::AddAssembly(DS.Model(), "Drawer");
  TCustomSpecifObj* asmEntry = list.AddObject(asmObj);
  ASSERT_NE(asmEntry, nullptr);
  EXPECT_EQ(asmEntry->ObjType, otAssembly);
  EXPECT_EQ(asmEntry->Material, "Drawer");
  // A kind that parts lists do not take gives a null result, so callers must test the returned
  // pointer before using it.
  EXPECT_EQ(list.AddObject(TObject3D::CreateOwned<TSphere3D>(DS.Model())), nullptr);
}

TEST_F(SpecifObjectsTest, SizesOfARectangularPanel)
{
  TSpecifObjList list;
  auto* e = dynamic_cast<TSpecifPanel*>(list.AddObject(Panel(600, 400, "1")));
  ASSERT_NE(e, nullptr);
  EXPECT_NEAR(e->GabRaspilWidth, 600, 1e-6);
  EXPECT_NEAR(e->GabRaspilHeight, 400, 1e-6);
  EXPECT_NEAR(e->GabDetailWidth, 600, 1e-6);
  EXPECT_DOUBLE_EQ(e->Thickness, 16);
  EXPECT_FALSE(e->IsRotated);

  // A vertical grain turns the entry so that the grain runs along its length.
  TFurnPanel* v = Panel(600, 400, "2");
  // With vertical grain the 600 x 400 panel is entered as 400 x 600. The sizes are exchanged, the
  // orientation is stored as horizontal and IsRotated records the turn, so these fields have to
  // change together.
  v->SetTextureOrientation(ftoVertical);
  auto* r = dynamic_cast<TSpecifPanel*>(list.AddObject(v));
  ASSERT_NE(r, nullptr);
  EXPECT_NEAR(r->GabRaspilWidth, 400, 1e-6);
  EXPECT_NEAR(r->GabRaspilHeight, 600, 1e-6);
  EXPECT_TRUE(r->IsRotated);
  EXPECT_EQ(r->TextureOrientation, ftoHorizontal);
  // Undoes the turn in the existing entries: r is still valid afterwards and has its 600 width and
  // vertical grain back.
  list.FixForOnePanel();
  EXPECT_FALSE(r->IsRotated);
  EXPECT_NEAR(r->GabRaspilWidth, 600, 1e-6);
  EXPECT_EQ(r->TextureOrientation, ftoVertical);
}

TEST_F(SpecifObjectsTest, FacingsSharedOnBothFacesAndLettered)
{
  TFurnPanel* p = Panel(600, 400, "7");
  // Two facings share a material on opposite faces and the third differs. They give two entries,
  // counted 2 and 1, and each takes the panel's position "7" with a Cyrillic letter added.
  Facing(*p, "Пластик\rP1", fpfFront);
  Facing(*p, "Пластик\rP1", fpfBack);
  Facing(*p, "Шпон\rV2", fpfBack);
  TSpecifObjList list;
  list.AddObject(p);
  std::vector<TCustomSpecifObj*> facings;
  for (int i = 0; i < list.Count(); ++i)
    if (list[i]->ObjType == otPlastic)
      facings.push_back(list[i]);
  ASSERT_EQ(facings.size(), 2u);
  EXPECT_EQ(facings[0]->Position, "7а");
  EXPECT_EQ(facings[0]->Count, 2);
  EXPECT_EQ(facings[0]->Material, "Пластик\rP1");
  EXPECT_EQ(facings[1]->Position, "7б");
  EXPECT_EQ(facings[1]->Count, 1);
  auto* f = dynamic_cast<TSpecifPlstic*>(facings[0]);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->ButtsLeft.Count() + f->ButtsTop.Count() + f->ButtsBottom.Count(), 0);
  // The panel's data knows its faces' facings.
  auto* data = dynamic_cast<TSpecifDataObject*>(list[0]->Data.get());
  ASSERT_NE(data, nullptr);
  // Facings are not merged in the panel's own data: one on the front and two on the back make 3,
  // although the list holds only two facing entries.
  EXPECT_EQ(data->PlasticTop.size() + data->PlasticBottom.size(), 3u);
}

TEST_F(SpecifObjectsTest, BandsOnLeftAndTopSides)
{
  TFurnPanel* p = Panel(600, 400, "2");
  // Stored sides: 0 bottom, 1 right, 2 top, 3 left.
  Band(*p, 3, "Left band");
  Band(*p, 2, "Top band");
  Band(*p, 2, "Top band 2");
  TSpecifObjList list;
  auto* e = dynamic_cast<TSpecifPanel*>(list.AddObject(p));
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(Materials(e->ButtsLeft), (std::vector<std::string>{"Left band"}));
  EXPECT_EQ(e->ButtsLeft.ListFillType, lftYes);
  // The top and bottom lists change places last.
  EXPECT_EQ(Materials(e->ButtsBottom), (std::vector<std::string>{"Top band", "Top band 2"}));
  EXPECT_EQ(e->ButtsBottom.ListFillType, lftYes);
  // The two empty sides report lftNo and hold no marker, which sets them apart from sides that
  // only a drawing can explain.
  EXPECT_EQ(e->ButtsTop.ListFillType, lftNo);
  EXPECT_EQ(e->ButtsRight.ListFillType, lftNo);
  EXPECT_EQ(e->ButtsOther.Count(), 0);
  // The length comes from the contour element under the band: 600 along the top, and 400 for the
  // strip on the left.
  EXPECT_NEAR(e->ButtsBottom.Items(0)->Length, 600, 1e-6);
  EXPECT_EQ(e->ButtsBottom.Items(0)->MaterialIndex, -1);
  // Sheet bands also become their own entries, numbered after the panel.
  std::vector<std::string> strips;
  // The cast picks the strips out of the mixed list. Converting the width to int truncates, so a
  // width slightly below 400 would print as 399 and fail the comparison.
  for (int i = 0; i < list.Count(); ++i)
    if (auto* k = dynamic_cast<TSpecifKromka*>(list[i]))
      strips.push_back(k->Position + " " + k->Material + " " + std::to_string(int(k->GabRaspilWidth)));
  EXPECT_EQ(strips, (std::vector<std::string>{"2(1) Left band 400", "2(2) Top band 600", "2(3) Top band 2 600"}));

  // A second equal panel adds its own strips and facings, each counted once.
  TFurnPanel* q = Panel(600, 400, "5");
  Band(*q, 0, "Bottom band");
  Facing(*q, "Пластик\rP1", fpfFront);
  TSpecifObjList two;
  two.AddObject(q);
  // The same panel is added twice on purpose. Its entry rises to 2, while each addition brings a
  // strip and a facing entry of its own, which makes 1 + 2 * 2 = 5 entries.
  two.AddObject(q);
  std::vector<int> counts;
  for (int i = 0; i < two.Count(); ++i)
    counts.push_back(two[i]->Count);
  EXPECT_EQ(counts, (std::vector<int>{2, 1, 1, 1, 1}));

  // A panel seen from its back face shows left and right exchanged.
  TFurnPanel* m = Panel(600, 400, "6");
  Band(*m, 3, "Left band");
  // Turning the front face to the back mirrors the part, so the band stored on the left lands in
  // ButtsRight. The entry then reports fpfFront, because its lists already describe the part as
  // seen from the front.
  m->SetFrontFace(fpfBack);
  auto* me = dynamic_cast<TSpecifPanel*>(list.AddObject(m));
  ASSERT_NE(me, nullptr);
  EXPECT_EQ(Materials(me->ButtsRight), (std::vector<std::string>{"Left band"}));
  EXPECT_EQ(me->ButtsLeft.ListFillType, lftNo);
  EXPECT_EQ(me->FrontFace, fpfFront);
}

// However many equal panels merge into one entry, and however many each added object
// stands for, the strips, facings and fitting elements they bring count each panel
// once: the totals grow with the panels, never with the merges made before.
TEST_F(SpecifObjectsTest, MergedPanelsCountTheirStripsFacingsAndElementsOnce)
{
  struct TCase {
    int Panels;
    int Each;       // objects one added entry stands for
    bool ByName;    // merged by name, each panel with a position of its own
  };
  // The cases vary one thing at a time: the number of merges, then the objects behind one
  // addition, then merging by name. Growing panel counts matter because a total that depended on
  // earlier merges would drift further with each panel.
  const TCase cases[] = {{1, 1, false}, {2, 1, false}, {3, 1, false}, {5, 1, false}, {8, 1, false},
                         {3, 2, false}, {5, 3, false}, {3, 1, true},  {5, 2, true}};
  for (const TCase& c : cases) {
    TSpecifObjList list;
    // A different panel and a fitting of elements between the equal ones.
    TFurnPanel* other = Panel(300, 200, "9", "Other");
    Band(*other, 1, "Other band");
    // One kit is reused for all additions. It names "Dowel 8" twice and "Confirmat" once, so the
    // elements are expected in the ratio 2 to 1.
    auto* kit = TObject3D::CreateOwned<TFastener>(DS.Model());
    kit->SetName("Kit");
    TXBSNode* elements = kit->GetParams()->NodeNew("Elements");
    elements->NodeNew("Elem")->SetAsString("Dowel 8");
    elements->NodeNew("Elem")->SetAsString("Confirmat");
    elements->NodeNew("Elem")->SetAsString("Dowel 8");
    for (int i = 0; i < c.Panels; ++i) {
      TFurnPanel* p = Panel(600, 400, c.ByName ? std::to_string(20 + i) : "5", "Shelf");
      Band(*p, 0, "Long band");
      // Two bands of one cut make one strip.
      Band(*p, 1, "Short band")->CutIndex = 1;
      Band(*p, 3, "Short band")->CutIndex = 1;
      Facing(*p, "Пластик\rP1", fpfFront);
      Facing(*p, "Пластик\rP1", fpfBack);
      Facing(*p, "Шпон\rV2", fpfFront);
      TSpecifObjData d;
      d.Obj = p;
      d.Count = c.Each;
      d.ByArtPos = !c.ByName;
      list.AddObject(d);
      // From the third panel on, the shelf entry is no longer the latest panel entry, so the merge
      // has to search the list and not just look at its end.
      if (i == 1) {
        list.AddObject(other);
      }
      TSpecifObjData k;
      k.Obj = kit;
      k.Count = c.Each;
      k.ByArtPos = false;  // as the drawing set adds an unnumbered fitting
      list.AddObject(k);
    }
    // For 5 panels of 3 each n is 15: 15 shelves, 15 strips of each band, 30 facings of P1, 15 of
    // V2, 30 dowels and 15 confirmats.
    const int n = c.Panels * c.Each;
    // Counts are summed by name or material, because equal strips and facings may be spread over
    // several entries. The test fixes the totals and leaves that split open.
    std::map<std::string, int> panels, strips, facings, fittings;
    for (int i = 0; i < list.Count(); ++i) {
      const TCustomSpecifObj& e = *list[i];
      switch (e.ObjType) {
        case otPanel: panels[e.Name] += e.Count; break;
        case otKromka: strips[e.Material] += e.Count; break;
        case otPlastic: facings[e.Material] += e.Count; break;
        case otFastener: fittings[e.Material] += e.Count; break;
        // An entry of any other kind fails the test, so nothing extra can enter the list
        // unnoticed.
        default: ADD_FAILURE() << e.ObjType;
      }
    }
    const std::string what = std::to_string(c.Panels) + " x " + std::to_string(c.Each) + (c.ByName ? " by name" : "");
    std::map<std::string, int> expectPanels{{"Shelf", n}}, expectStrips{{"Long band", n}, {"Short band", n}};
    if (c.Panels > 1) {
      expectPanels["Other"] = 1;
      expectStrips["Other band"] = 1;
    }
    EXPECT_EQ(panels, expectPanels) << what;
    EXPECT_EQ(strips, expectStrips) << what;
    EXPECT_EQ(facings, (std::map<std::string, int>{{"Пластик\rP1", 2 * n}, {"Шпон\rV2", n}})) << what;
    EXPECT_EQ(fittings, (std::map<std::string, int>{{"Dowel 8", 2 * n}, {"Confirmat", n}})) << what;
    // One entry for the equal panels, its position kept only when all shared it.
    int shelves = 0;
    for (int i = 0; i < list.Count(); ++i) {
      if (list[i]->ObjType == otPanel && list[i]->Name == "Shelf") {
        ++shelves;
        // A single panel merged by name keeps its own position "20". Only a second panel, with
        // position "21", empties it. Panels merged by position keep "5".
        EXPECT_EQ(list[i]->Position, c.ByName && c.Panels > 1 ? "" : (c.ByName ? "20" : "5")) << what;
      }
    }
    EXPECT_EQ(shelves, 1) << what;
  }
}

TEST_F(SpecifObjectsTest, ArcBandsGoToTheOtherList)
{
  auto* p = TObject3D::CreateOwned<TFurnPanel>(DS.Model());
  p->SetThickness(16);
  p->SetTextureOrientation(ftoHorizontal);
  T2DElemList c;
  c.AddLine(0, 0, 600, 0);
  c.AddLine(600, 0, 600, 400);
  // The arc has its centre at (300, 400) and a radius of 300, so it reaches y = 700 while the
  // straight sides stop at 400. It is element 2 of the contour, which is why the arc band names
  // that index.
  c.AddArc(T2DPoint{600, 400}, T2DPoint{0, 400}, T2DPoint{300, 400}, true);
  c.AddLine(0, 400, 0, 0);
  p->SetContour(c);
  p->Build();
  p->SetArtPos("9");
  Band(*p, 2, "Arc band");
  Band(*p, 0, "Bottom band");
  TSpecifObjList list;
  auto* e = dynamic_cast<TSpecifPanel*>(list.AddObject(p));
  ASSERT_NE(e, nullptr);
  // A band on an arc belongs to no side of the box, so it goes to ButtsOther with OnSide false,
  // shown by the "~".
  EXPECT_EQ(Materials(e->ButtsOther), (std::vector<std::string>{"Arc band~"}));
  // The box's top has no full-side element: that side gets the marker, and after
  // the exchange it is the bottom list.
  EXPECT_EQ(Materials(e->ButtsBottom), (std::vector<std::string>{"~"}));
  EXPECT_EQ(e->ButtsBottom.ListFillType, lftViewDrawing);
  // The bottom line spans the full 600 of the box and counts as a side. The final exchange of top
  // and bottom puts its band in ButtsTop.
  EXPECT_EQ(Materials(e->ButtsTop), (std::vector<std::string>{"Bottom band"}));
  // The arc rises above the straight sides, so no side is a full side of the box.
  EXPECT_EQ(Materials(e->ButtsLeft), (std::vector<std::string>{"~"}));
  EXPECT_EQ(Materials(e->ButtsRight), (std::vector<std::string>{"~"}));
}

TEST_F(SpecifObjectsTest, PositionsSortNumericallyThenAsText)
{
  TSpecifObjList list;
  // The names differ along with the positions, so none of the four panels can merge and the order
  // shows the sort alone.
  for (const char* pos : {"A1", "10", "2", "a0"})
    list.AddObject(Panel(100, 100, pos, std::string("P") + pos));
  list.SortList(sstPosit);
  std::vector<std::string> order;
  for (int i = 0; i < list.Count(); ++i)
    order.push_back(list[i]->Position);
  // Numbers come first by value, so "2" precedes "10". "a0" precedes "A1" although "A" has the
  // lower character code, so letter case does not decide.
  EXPECT_EQ(order, (std::vector<std::string>{"2", "10", "a0", "A1"}));
  EXPECT_LT(CompareSpecifPositions("2", "10"), 0);
  EXPECT_GT(CompareSpecifPositions("10", "9"), 0);
  EXPECT_LT(CompareSpecifPositions("10", "9a"), 0); // text: "1" before "9"

  // Sizes: larger first.
  TSpecifObjList sizes;
  sizes.AddObject(Panel(300, 100, "1", "a"));
  sizes.AddObject(Panel(900, 100, "2", "b"));
  sizes.AddObject(Panel(500, 100, "3", "c"));
  sizes.SortList(sstWidth);
  // The widths 900, 500 and 300 belong to positions 2, 3 and 1, which read together give "231".
  EXPECT_EQ(sizes[0]->Position + sizes[1]->Position + sizes[2]->Position, "231");
  sizes.CountInZakaz(3);
  EXPECT_EQ(sizes[0]->Count, 3);
}

TEST(SpecifCalc, LettersAndAngles)
{
  using SpecificClasses::TDrawingCalc;
  EXPECT_EQ(TDrawingCalc::GetSymbolAlfavit(1, false), "а");
  EXPECT_EQ(TDrawingCalc::GetSymbolAlfavit(26, false), "я");
  // The sequence has 26 letters and then starts again with a number: (27 - 1) / 26 = 1 gives "а1"
  // and (53 - 1) / 26 = 2 gives "а2".
  EXPECT_EQ(TDrawingCalc::GetSymbolAlfavit(27, false), "а1");
  EXPECT_EQ(TDrawingCalc::GetSymbolAlfavit(53, false), "а2");
  // К is the twelfth letter of the full Russian alphabet but the ninth here, so three letters
  // before it are left out.
  EXPECT_EQ(TDrawingCalc::GetSymbolAlfavit(9, true), "К");
  EXPECT_NEAR(TDrawingCalc::AngleNormalize(-std::numbers::pi / 2), 3 * std::numbers::pi / 2, 1e-12);
  // An angle just short of a full turn becomes exactly zero, so a rounding error cannot turn a
  // zero angle into nearly 2π.
  EXPECT_EQ(TDrawingCalc::AngleNormalize(2 * std::numbers::pi - 0.0005), 0.0);
  // Vertical grain exchanges the sizes even when the width is already the larger. Without grain
  // the longer size goes first, and horizontal grain keeps 400 x 600 as it is.
  EXPECT_TRUE(TDrawingCalc::NeedExchangeGabs(ftoVertical, 600, 400));
  EXPECT_TRUE(TDrawingCalc::NeedExchangeGabs(ftoNone, 400, 600));
  EXPECT_FALSE(TDrawingCalc::NeedExchangeGabs(ftoHorizontal, 400, 600));
}

TEST_F(SpecifObjectsTest, TextFormRoundTrip)
{
  TFurnPanel* p = Panel(600, 400, "4");
  Band(*p, 3, "Left band");
  Facing(*p, "Пластик\rP1", fpfFront);
  TFurnCut* cut = p->Cuts().Add();
  cut->Name = "Паз\r4x8";
  TSpecifObjList list;
  list.AddObject(p);
  TFurnAsm* f = test_scenes::AddAssembly(DS.Model(), "Box");
  list.AddObject(f);
  const std::string text = list.GetAsString();
  EXPECT_NE(text.find("<SpecifObjList>"), std::string::npos);

  TSpecifObjList back;
  back.SetAsString(text);
  ASSERT_EQ(back.Count(), list.Count());
  for (int i = 0; i < list.Count(); ++i) {
    // Both references are bound to polymorphic objects, so typeid gives the class actually created
    // and shows that reading restores the derived type.
    const TCustomSpecifObj &read = *back[i], &written = *list[i];
    EXPECT_EQ(typeid(read), typeid(written)) << i;
    EXPECT_EQ(back[i]->Position, list[i]->Position);
    EXPECT_EQ(back[i]->Material, list[i]->Material);
    EXPECT_EQ(back[i]->Count, list[i]->Count);
  }
  auto* panel = dynamic_cast<TSpecifPanel*>(back[0]);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(Materials(panel->ButtsLeft), (std::vector<std::string>{"Left band"}));
  EXPECT_EQ(panel->ButtsLeft.ListFillType, lftYes);
  EXPECT_EQ(panel->ButtsTop.ListFillType, lftNo);
  // The cut was named with a carriage return between "Паз" and "4x8". The entry keeps the name
  // without it, whereas materials keep theirs.
  EXPECT_EQ(panel->Cuts, (std::vector<std::string>{"Паз4x8"}));
  EXPECT_NEAR(panel->GabRaspilWidth, 600, 1e-6);
  // Writing the list again must give the same text, which also covers written fields that the
  // checks above do not name.
  EXPECT_EQ(back.GetAsString(), text);
  // Unknown kinds are skipped; broken text names the fault.
  back.SetAsString("<SpecifObjList><Obj><ObjType>otNone</ObjType></Obj></SpecifObjList>");
  EXPECT_EQ(back.Count(), 0);
  EXPECT_THROW(back.SetAsString("<SpecifObjList><Obj>"), EDrawingError);
}

TEST(SpecifButtList, CompareMarkerAndCopies)
{
  TSpecifButtList l;
  TSpecifButt a;
  a.Material = "M";
  a.Length = 10;
  a.OnSide = true;
  l.AddWithCompare(a);
  // Only the length differs, and it takes no part in the comparison: the second band joins the
  // first and the lengths add up to 10 + 5 = 15.
  a.Length = 5;
  l.AddWithCompare(a);
  ASSERT_EQ(l.Count(), 1);
  EXPECT_DOUBLE_EQ(l.Items(0)->Length, 15);
  l.AddViewDrawingElem();
  // A list holds at most one marker from this call, so the repeat changes nothing and the count
  // stays at 2.
  l.AddViewDrawingElem();
  EXPECT_EQ(l.Count(), 2);
  l.Items(0)->Checked = false;
  // An unchecked band stays in the list but is not counted as visible, which leaves the marker
  // alone.
  EXPECT_EQ(l.VisibleCountTag(), 1);
  // A null slot is legal and is copied as null, so code that walks a list must test each item.
  l.Add(nullptr);
  TSpecifButtList c;
  c.AddList(l);
  ASSERT_EQ(c.Count(), 3);
  EXPECT_EQ(c.Items(2), nullptr);
  EXPECT_FALSE(c.Items(1)->OnSide);
  EXPECT_EQ(c.Items(1)->Tag, 0);
}

TEST(SpecifButt, BinaryFormKeepsTheAddedFields)
{
  TSpecifButt a;
  a.Material = "Кромка\rK-2";
  a.Sign = "K";
  a.Thickness = 2;
  a.ElemIndex = 3;
  a.MaterialIndex = 4;
  a.OnSide = true;
  a.Length = 612.5;
  TXBSDoc doc;
  // The node belongs to doc, so doc has to live until b has been loaded.
  TXBSNode& node = *doc.NodeNew("Butt");
  a.SaveToXBS(&node);
  TSpecifButt b;
  b.LoadFromXBS(&node);
  EXPECT_EQ(b.Material, a.Material);
  EXPECT_EQ(b.ElemIndex, 3);
  EXPECT_EQ(b.MaterialIndex, 4);
  EXPECT_TRUE(b.OnSide);
  EXPECT_DOUBLE_EQ(b.Length, 612.5);
  // Assign from a plain band leaves the added fields alone.
  TFurnButt plain(nullptr);
  plain.Material = "M";
  b.Assign(plain);
  EXPECT_EQ(b.Material, "M");
  // The assignment replaces the material but leaves index 4 from the loaded band, so code that
  // relies on the index must set it separately.
  EXPECT_EQ(b.MaterialIndex, 4);
}

TEST_F(SpecifObjectsTest, BandsOnTwoContoursLeaveOnlyMarkers)
{
  TFurnPanel* p = Panel(600, 400, "3");
  T2DElemList c;
  c.AddLine(0, 0, 600, 0);
  c.AddLine(600, 0, 600, 400);
  c.AddLine(600, 400, 0, 400);
  c.AddLine(0, 400, 0, 0);
  // A cut-out with a band of its own.
  c.AddLine(100, 100, 100, 200);
  c.AddLine(100, 200, 200, 200);
  c.AddLine(200, 200, 200, 100);
  c.AddLine(200, 100, 100, 100);
  p->SetContour(c);
  p->Build();
  Band(*p, 0, "Outer");
  Band(*p, 5, "Inner");
  TSpecifObjList list;
  auto* e = dynamic_cast<TSpecifPanel*>(list.AddObject(p));
  ASSERT_NE(e, nullptr);
  // Banding on a second contour turns all four sides into markers, including the outer bottom
  // side, whose band would otherwise be listed by name.
  for (const TSpecifButtList* l : {&e->ButtsLeft, &e->ButtsRight, &e->ButtsTop, &e->ButtsBottom}) {
    EXPECT_EQ(Materials(*l), (std::vector<std::string>{"~"}));
    EXPECT_EQ(l->ListFillType, lftViewDrawing);
  }
  // Always by side for the partner export: the outer band on its side, the inner apart.
  TSpecifObjList partner;
  // The flag must be set before AddObject, since the band lists are filled while the entry is
  // made.
  partner.SaveButtsForPartnerSoft = true;
  auto* f = dynamic_cast<TSpecifPanel*>(partner.AddObject(p));
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(Materials(f->ButtsTop), (std::vector<std::string>{"Outer"}));
  EXPECT_EQ(Materials(f->ButtsOther), (std::vector<std::string>{"Inner~"}));
}
