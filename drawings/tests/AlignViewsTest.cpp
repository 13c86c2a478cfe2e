// Sheet layout of drawers: the parameter tree and its XML form, the presets, the layout
// of groups and sides and the approach of one drawing toward another, on a windowless
// drafting workbench.
#include "drawings/sheets/AlignViews.h"

#include "draft2d/base/EditorContext.h"
#include "draft2d/elements/Primitives.h"
#include "draft2d/model/DraftServices.h"
#include "draft2d/model/OblBufer.h"
#include "draft2d/model/OblOkn.h"
#include "draftcmds/engine/Workbench.h"
#include "drawings/DrawingError.h"
#include "drawings/settings/PartDrawingParams.h"
#include "settings/MvrParams.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>
#include <random>

namespace {

// Tolerance for positions that come out of a whole layout or an approach search; shifts given by a
// plain formula are held to 1e-9 instead.
constexpr double Tol = 0.001;

// Gives each test its own parameters and windowless workbench, with the sheet scale at 1 so that
// lengths on paper and in the drawing agree until a test changes MstbTek.
class AlignViewsTest : public testing::Test {
protected:
  void SetUp() override
  {
    Params = std::make_unique<TMvrParams>("", false);
    SetMvrParams(Params.get());
    W = MakeDraftWorkbench();
    Scope = std::make_unique<TEditorScope>(W->Editor().Context);
    W->Editor().Context.Drafting.MstbTek = 1;
    W->Editor().Context.NotDraw = true;
  }
  // The order matters: the scope was built on the workbench's context and must end before the
  // workbench goes, and the global parameter pointer is cleared while Params still owns the object
  // it points to.
  void TearDown() override
  {
    Scope.reset();
    W.reset();
    SetMvrParams(nullptr);
  }

  // Members are destroyed from the last to the first, so this order of declaration gives the same
  // sequence as TearDown: scope, workbench, parameters.
  std::unique_ptr<TMvrParams> Params;
  std::unique_ptr<TDraftWorkbench> W;
  std::unique_ptr<TEditorScope> Scope;
};

void AddLine(TCustomItemDrawer& D, double x1, double y1, double x2, double y2)
{
  AddLin(D.DrBufer(), TLinSpec{.Seg = {{x1, y1}, {x2, y2}}});
}

// A drawer holding the outline of a rectangle.
std::unique_ptr<TCustomItemDrawer> Box(double x1, double y1, double x2, double y2)
{
  // Four separate lines rather than one contour, so a box counts as 4 elements wherever a test
  // counts what was drawn.
  auto d = std::make_unique<TCustomItemDrawer>();
  AddLine(*d, x1, y1, x2, y1);
  AddLine(*d, x2, y1, x2, y2);
  AddLine(*d, x2, y2, x1, y2);
  AddLine(*d, x1, y2, x1, y1);
  return d;
}

TBoundRect2P G(const TCustomItemDrawer& D) { return D.Gabarits(); }

// Binds one drawer per element type of the model.
struct TBound {
  // Owns the drawings. The elements of the model get raw pointers to them, so this map must stay
  // alive for as long as the model is laid out or drawn.
  std::map<TAlignObjectType, std::unique_ptr<TCustomItemDrawer>> Drawers;
  // Call it after Drawers is filled. A type the model has no element for is passed over, and a
  // drawer replaced later needs a new call.
  void Bind(TAlignViewsModel& M)
  {
    for (auto& [type, d] : Drawers)
      if (TAlignObject* e = M.FindItem(type))
        e->Drawer = d.get();
  }
  // at() throws for a type without a drawer, so a wrong type fails the test instead of quietly
  // measuring an empty entry.
  TBoundRect2P operator[](TAlignObjectType T) const { return G(*Drawers.at(T)); }
};

TEST_F(AlignViewsTest, AlignSetsTheAlignmentAcrossTheSide)
{
  TAlignObjectParams p(otNone);
  EXPECT_EQ(p.Align(), alTop);
  EXPECT_EQ(p.HorizAlign, taCenter);
  EXPECT_EQ(p.VertAlign, taVerticalCenter);
  // A side changes the alignment along its own axis: bottom sets VertAlign, left and right set
  // HorizAlign, and alClient puts both back to the centre.
  p.SetAlign(alBottom);
  EXPECT_EQ(p.VertAlign, taAlignBottom);
  p.SetAlign(alLeft);
  EXPECT_EQ(p.HorizAlign, taLeftJustify);
  p.SetAlign(alRight);
  EXPECT_EQ(p.HorizAlign, taRightJustify);
  p.SetAlign(alClient);
  EXPECT_EQ(p.HorizAlign, taCenter);
  EXPECT_EQ(p.VertAlign, taVerticalCenter);
  // Asking an element for its list throws, so callers must test List() before they use AsList().
  EXPECT_THROW(p.AsList(), EDrawingError);
}

TEST_F(AlignViewsTest, ReadingRepairsUnusableSidesAndSkipsForeignNodes)
{
  pugi::xml_document doc;
  // Four child nodes stand under Items but three objects come out, because the unknown Foo is
  // dropped. The sides 0 and 9 are unusable and are read as alTop, while 4 is alRight and 5, on
  // the model itself, is alClient.
  ASSERT_TRUE(doc.load_string("<M><ViewsOffset>5</ViewsOffset><Align>5</Align><Items>"
                              "<Item><Align>0</Align><HorizAlign>1</HorizAlign><VertAlign>2</VertAlign>"
                              "<ObjectType>2</ObjectType></Item>"
                              "<Foo/><GroupItem><Align>9</Align></GroupItem>"
                              "<Item><Align>4</Align><MstbItem>0.5</MstbItem></Item></Items></M>"));
  TAlignViewsModelParams p;
  // Added before loading to show that LoadFrom replaces the list: the count afterwards is 3, not
  // 4.
  p.AddObject(oTShtampDrawer);
  p.LoadFrom(doc.child("M"));
  EXPECT_DOUBLE_EQ(p.ViewsOffset, 5);
  EXPECT_EQ(p.Align(), alClient);
  ASSERT_EQ(p.Count(), 3);
  TAlignObjectParams& e = p.Items(0).AsObject();
  EXPECT_EQ(e.Align(), alTop);
  EXPECT_EQ(e.VertAlign, taAlignTop);
  EXPECT_EQ(e.HorizAlign, taRightJustify);
  EXPECT_EQ(e.ObjectType, oTContourDrawers);
  ASSERT_TRUE(p.Items(1).List());
  // A group node without Items inside is still kept, as an empty list.
  EXPECT_EQ(p.Items(1).AsList().Count(), 0);
  EXPECT_EQ(p.Items(1).Align(), alTop);
  // An item that names no ObjectType is kept with otNone, and its other values are still read.
  EXPECT_EQ(p.Items(2).AsObject().ObjectType, otNone);
  EXPECT_DOUBLE_EQ(p.Items(2).AsObject().MstbItem, 0.5);
  EXPECT_EQ(p.Items(2).Align(), alRight);

  pugi::xml_document empty;
  ASSERT_TRUE(empty.load_string("<M/>"));
  p.LoadFrom(empty.child("M"));
  // A missing value returns to its default: the offset goes from 5 back to 10 rather than keeping
  // what the previous load left.
  EXPECT_DOUBLE_EQ(p.ViewsOffset, 10);
  EXPECT_EQ(p.Count(), 0);
}

TEST_F(AlignViewsTest, PresetsRoundTripThroughAssignAndSettingsCopies)
{
  auto page1 = MakeAlignViewsPreset("TAlignViewsTemplate2.TPage1");
  ASSERT_TRUE(page1);
  // An unknown preset name gives a null pointer, not an exception, so callers have to check the
  // result.
  EXPECT_FALSE(MakeAlignViewsPreset("Other"));
  EXPECT_EQ(page1->PagesCount, 2);
  EXPECT_EQ(page1->PageIndex(), 1);
  // With two pages only 1 and 2 are accepted; 3 is ignored and the index stays at 1.
  page1->SetPageIndex(3);
  EXPECT_EQ(page1->PageIndex(), 1);
  page1->SetPageIndex(2);
  page1->ViewsOffset = 7;
  // Page, offset and an element's own scale now all differ from the preset, so a value that Assign
  // failed to carry over would show in the comparison below.
  page1->FindItem(oTCutsViewDrawer)->MstbItem = 2.5;

  TAlignViewsModelParams copy;
  copy.Assign(*page1);
  EXPECT_EQ(copy.PageIndex(), 2);
  EXPECT_DOUBLE_EQ(copy.ViewsOffset, 7);
  // Comparing the saved text covers the whole tree at once, including nested groups, which checks
  // on single fields would not.
  pugi::xml_document a, b;
  page1->SaveTo(a.append_child("M"));
  copy.SaveTo(b.append_child("M"));
  std::ostringstream sa, sb;
  a.save(sa);
  b.save(sb);
  EXPECT_EQ(sa.str(), sb.str());
  EXPECT_NE(sa.str().find("<GroupItem>"), std::string::npos);
  // Saving again empties the node first.
  page1->SaveTo(a.child("M"));
  std::ostringstream sc;
  a.save(sc);
  EXPECT_EQ(sa.str(), sc.str());

  TCreateDrawingsParamsDrawingAlignViews views;
  // A null node stands for settings that were never saved; loading it must still fill both pages
  // with usable presets.
  views.LoadFrom(pugi::xml_node());
  ASSERT_TRUE(views.GetPage1() && views.GetPage1()->Params);
  ASSERT_TRUE(views.GetPage2()->Params);
  EXPECT_EQ(views.GetPage2()->Params->PageIndex(), 2);
  // Copying the settings has to clone the models behind the pointers. With a shared model, the 3
  // written to the copy would also replace the 10 in views.
  TCreateDrawingsParamsDrawingAlignViews other = views;
  other.Page1Items[0].Params->ViewsOffset = 3;
  EXPECT_DOUBLE_EQ(views.Page1Items[0].Params->ViewsOffset, 10);
  EXPECT_NE(other.Page1Items[0].Params.get(), views.Page1Items[0].Params.get());
  // Building the models' parameters from an existing set carries its values over too, here the
  // changed offset of 3.
  EXPECT_DOUBLE_EQ(TAlignViewsModelsParams(other.Page1Items[0]).Params->ViewsOffset, 3);
}

TEST_F(AlignViewsTest, ModelMirrorsTheTreeAndFindsMovesAndHides)
{
  auto p = MakeAlignViewsPreset("TAlignViewsTemplate1.TPage1");
  TAlignViewsModel m(*p);
  std::vector<TCustomAlignObject*> elems, groups;
  m.GetAllItems(elems);
  m.GetAllItems(groups, true);
  // Stops the test on a wrong count, since the loop below indexes order, which has nine entries.
  ASSERT_EQ(elems.size(), 9u);
  EXPECT_EQ(groups.size(), 4u);
  const TAlignObjectType order[] = {oTTableFGRDrawer,      oTTableHolesCoordDrawer, oTCutsViewDrawer,
                                    oTShtampDrawer,        oTContourDrawers,        oTPanelBentViewDrawer,
                                    oTTableButtsListDrawer, oTTablePlasticsListDrawer, oTSpecificSheetDrawer};
  for (size_t i = 0; i < elems.size(); ++i) {
    // The cast is unchecked and relies on GetAllItems giving elements alone when its second
    // argument is left out.
    EXPECT_EQ(static_cast<TAlignObject*>(elems[i])->ObjParams().ObjectType, order[i]) << i;
    EXPECT_EQ(elems[i]->Model(), &m);
  }
  // A group comes after its own subtree.
  EXPECT_EQ(groups[0], m.FindItemOwner(*m.FindItem(oTTableFGRDrawer)));
  EXPECT_EQ(groups[1], &m.Items(0));

  TAlignObject* stamp = m.FindItem(oTShtampDrawer);
  auto& inner = static_cast<TAlignObjectList&>(m.Items(1));
  // Moving takes the element from its old group and appends it to the new one. The object itself
  // stays the same, so the pointer in stamp remains valid.
  inner.MoveItem(*stamp);
  EXPECT_EQ(m.FindItemOwner(*stamp), &inner);
  EXPECT_EQ(&inner.Items(inner.Count() - 1), stamp);

  TCreateDrawingsParamsDrawingElemsPage flags;
  // With false, what is flagged for the next list is hidden; with true it is shown and the
  // unflagged specific sheet is hidden. The title block stays visible on the next list without any
  // flag.
  flags.CutsNextList = true;
  m.SetVisible(flags, false);
  EXPECT_FALSE(m.FindItem(oTCutsViewDrawer)->Visible);
  EXPECT_TRUE(m.FindItem(oTTableFGRDrawer)->Visible);
  m.SetVisible(flags, true);
  EXPECT_TRUE(m.FindItem(oTCutsViewDrawer)->Visible);
  EXPECT_FALSE(m.FindItem(oTSpecificSheetDrawer)->Visible);
  EXPECT_TRUE(m.FindItem(oTShtampDrawer)->Visible);

  TAlignViewsModelParams bare;
  bare.AddObject(oTContourDrawers);
  TAlignViewsModel lacking(bare);
  // SetVisible needs the elements it switches to exist: a model holding nothing but the contour
  // views makes it throw.
  EXPECT_THROW(lacking.SetVisible(flags, true), EDrawingError);
}

// Two top items and a hidden group: the second sits a gap below the first, the group
// changes nothing, a left item takes what is left below both.
TEST_F(AlignViewsTest, TopItemsStackAGapApartAndHiddenGroupsTakeNoPart)
{
  for (bool withHidden : {false, true}) {
    SCOPED_TRACE(withHidden);
    TAlignViewsModelParams p;
    p.AddObject(oTContourDrawers);
    p.AddObject(oTSpecificSheetDrawer);
    if (withHidden) {
      TAlignObjectListParams& g = p.AddGroup();
      g.AddObject(oTTableFGRDrawer);
      g.AddObject(oTTableButtsListDrawer);
    }
    p.AddObject(oTShtampDrawer).SetAlign(alLeft);
    TAlignViewsModel m(p);
    TBound b;
    b.Drawers[oTContourDrawers] = Box(0, 0, 100, 20);
    b.Drawers[oTSpecificSheetDrawer] = Box(200, 200, 250, 230);
    b.Drawers[oTShtampDrawer] = Box(-50, -300, -40, -290);
    // Far larger than the other drawings, so if the hidden group were counted, the middle of the
    // union and with it every expected position would shift.
    b.Drawers[oTTableFGRDrawer] = Box(-900, 900, 900, 1900);
    // This element stays visible but its drawing is empty, so the group has nothing to show: one
    // member is hidden and the other has no content.
    b.Drawers[oTTableButtsListDrawer] = std::make_unique<TCustomItemDrawer>();
    b.Bind(m);
    if (withHidden) {
      m.FindItem(oTTableFGRDrawer)->Visible = false;
      auto& g = static_cast<TAlignObjectList&>(m.Items(2));
      EXPECT_FALSE(g.Show());
      const TBoundRect2P r = g.GabsReal();
      // A group that is not shown measures as a rectangle of zero size at the origin.
      EXPECT_EQ(r.Width() + r.Height() + std::abs(r.BottomLeft.x) + std::abs(r.BottomLeft.y), 0);
    }
    m.AlignDrawers();
    const TBoundRect2P a = b[oTContourDrawers], c = b[oTSpecificSheetDrawer], l = b[oTShtampDrawer];
    // Widths up to 100; heights 20, 30 and 10 with two gaps of 10: the reserved box is
    // 100 x 80 around the middle of the union of the drawings, [-50, 250] x [-300, 230].
    EXPECT_NEAR(a.TopRight.y, 5, Tol);
    // The middle of the union is (100, -35), so the reserved box spans x from 50 to 150 and y from
    // -75 to 5. The first item, 100 wide, fills that width.
    EXPECT_NEAR(a.BottomLeft.x, 50, Tol);
    EXPECT_NEAR(c.TopRight.y, a.BottomLeft.y - 10, Tol);
    EXPECT_NEAR(c.Center().x, a.Center().x, Tol);
    EXPECT_NEAR(l.BottomLeft.x, 50, Tol);
    EXPECT_LE(l.TopRight.y, c.BottomLeft.y + Tol);
    // The transform records the shift from where the drawing began. Its top must land at 5 - 20 -
    // 10 = -25 and started at 230, which gives -255.
    EXPECT_NEAR(m.FindItem(oTSpecificSheetDrawer)->Transform().y, c.TopRight.y - 230, Tol);
    m.ResetTransform();
    EXPECT_EQ(m.FindItem(oTSpecificSheetDrawer)->Transform().y, 0);
  }
}

TEST_F(AlignViewsTest, GapIsPaperLengthOverTheScale)
{
  W->Editor().Context.Drafting.MstbTek = 0.5;
  auto s = Box(0, 0, 20, 20);
  auto m = Box(0, 0, 4, 4);
  TAlignViewsModelParams p;
  TAlignViewsModel model(p);
  // The default offset of 10 divided by the scale 0.5.
  EXPECT_NEAR(model.Gap(), 20, 1e-9);
  T2DPoint shift{};
  TDrawersAligner::MoveItemOffset(*s, *m, shift, false, 0, model.Gap(), alLeft);
  // The expected shift is built from the measured boxes, not from the 20 and 0 passed to Box, so
  // the check does not depend on how the scale enters the measuring.
  EXPECT_NEAR(shift.x, 20 + G(*s).TopRight.x - G(*m).BottomLeft.x, 1e-9);
  // Guards the line above, which an empty box for the standing drawing could satisfy without
  // proving anything.
  EXPECT_GT(G(*s).TopRight.x, 1);
  EXPECT_EQ(shift.y, 0);
}

TEST_F(AlignViewsTest, OffsetAndAlignmentPerSide)
{
  auto s = Box(0, 0, 100, 50);
  auto m = Box(10, 10, 30, 20);
  // The side tells where the standing drawing sits, and the other goes opposite it. For alTop the
  // shift is 0 - 20 - 5 = -25, which puts the moved top at -5, a gap of 5 below the standing one;
  // alClient shifts nothing.
  const struct {
    TAlign side;
    T2DPoint expect;
  } cases[] = {{alTop, {0, 0 - 20 - 5}}, {alBottom, {0, 5 + 50 - 10}}, {alLeft, {5 + 100 - 10, 0}},
               {alRight, {0 - 30 - 5, 0}}, {alClient, {0, 0}}};
  for (const auto& c : cases) {
    T2DPoint shift{};
    // The call reports a shift and leaves both drawings in place, which is why one pair serves all
    // the cases.
    TDrawersAligner::MoveItemOffset(*s, *m, shift, false, 0, 5, c.side);
    EXPECT_NEAR(shift.x, c.expect.x, 1e-9) << c.side;
    EXPECT_NEAR(shift.y, c.expect.y, 1e-9) << c.side;
  }
  TAlignObjectParams o(otNone);
  const TBoundRect2P box{{0, 0}, {100, 50}}, mv{{10, 10}, {30, 20}};
  // Only the alignment across the side counts. Right-justified under alTop gives 100 - 30 = 70 in
  // x and nothing in y; vertically centred under alRight gives 25 - 15 = 10 in y. alClient centres
  // both ways, whatever the two alignments say.
  const struct {
    TAlign a;
    TAlignment h;
    TVerticalAlignment v;
    T2DPoint expect;
  } al[] = {{alTop, taLeftJustify, taAlignTop, {-10, 0}},       {alTop, taRightJustify, taAlignTop, {70, 0}},
            {alBottom, taCenter, taAlignTop, {30, 0}},          {alLeft, taCenter, taAlignTop, {0, 30}},
            {alRight, taCenter, taAlignBottom, {0, -10}},       {alRight, taCenter, taVerticalCenter, {0, 10}},
            {alClient, taLeftJustify, taAlignTop, {30, 10}}};
  for (const auto& c : al) {
    o.SetAlign(c.a);
    // Set after SetAlign, which writes alignments of its own and would overwrite them.
    o.HorizAlign = c.h;
    o.VertAlign = c.v;
    // Starting from 1 rather than 0 shows that both coordinates are assigned, not added to.
    T2DPoint shift{1, 1};
    TDrawersAligner::MoveItemAlignment(box, mv, shift, o);
    EXPECT_NEAR(shift.x, c.expect.x, 1e-9) << c.a;
    EXPECT_NEAR(shift.y, c.expect.y, 1e-9) << c.a;
  }
}

// An L whose upper right quarter is empty: a small view to its right is pulled left into
// the notch and stops one gap short of the inner edge.
TEST_F(AlignViewsTest, ApproachPutsASmallViewIntoTheCornerOfAnL)
{
  auto s = std::make_unique<TCustomItemDrawer>();
  const double pts[][2] = {{0, 0}, {100, 0}, {100, 50}, {50, 50}, {50, 100}, {0, 100}, {0, 0}};
  // The last point repeats the first, so seven points make the six sides of the closed L.
  for (int i = 0; i + 1 < 7; ++i)
    AddLine(*s, pts[i][0], pts[i][1], pts[i + 1][0], pts[i + 1][1]);
  auto m = Box(0, 70, 3, 73);
  T2DPoint shift{};
  TDrawersAligner::MoveItemOffset(*s, *m, shift, true, 0, 5, alLeft);
  EXPECT_NEAR(shift.x + 0, 50 + 5, Tol);
  EXPECT_EQ(shift.y, 0);

  // Below the notch the way is blocked at once: the view stays a gap off the L's right.
  auto low = Box(0, 10, 3, 13);
  shift = {};
  TDrawersAligner::MoveItemOffset(*s, *low, shift, true, 0, 5, alLeft);
  // From the plain offset of 105 the view travels 5, meets the edge at 100 and is set back by the
  // gap of 5, so it ends where it began.
  EXPECT_NEAR(shift.x, 100 + 5, Tol);
}

// A drawing without height along the travel cannot give a step: the plain offset stays.
TEST_F(AlignViewsTest, ApproachOfAFlatDrawingKeepsTheBaseShift)
{
  auto s = Box(0, 0, 100, 100);
  auto flat = std::make_unique<TCustomItemDrawer>();
  // Its height is 0, so a step taken as a share of the height along y would be 0 and the number of
  // steps would have no value.
  AddLine(*flat, 20, 300, 60, 300);
  T2DPoint shift{};
  TDrawersAligner::MoveItemOffset(*s, *flat, shift, true, 0, 5, alTop);
  EXPECT_NEAR(shift.y, 0 - 300 - 5, 1e-9);
  shift = {};
  TDrawersAligner::MoveItemOffset(*s, *flat, shift, true, 0, 5, alBottom);
  EXPECT_NEAR(shift.y, 5 + 100 - 300, 1e-9);
}

// A noisy comb of many small parts: the grid search must stop where a scan of every pair
// would, and the result leaves no part touching.
TEST_F(AlignViewsTest, ApproachThroughManyPartsMatchesAScanOfEveryPair)
{
  // The seed repeats the run, but the coordinates may still differ between standard libraries, and
  // the order of the calls inside the arguments is unspecified. So the expected stop is computed
  // below, never written as a number.
  std::mt19937 gen(11);
  std::uniform_real_distribution<double> u(0, 1);
  auto s = std::make_unique<TCustomItemDrawer>();
  for (int i = 0; i < 800; ++i) {
    const double x = u(gen) * 400, y = u(gen) * 200, len = 1 + u(gen) * 6;
    AddLine(*s, x, y, x + len * (u(gen) - 0.5), y + len * (u(gen) - 0.5));
  }
  auto m = std::make_unique<TCustomItemDrawer>();
  for (int i = 0; i < 300; ++i) {
    // Starts at x = 500, to the right of all the comb's lines, so the two drawings do not overlap
    // before the search.
    const double x = 500 + u(gen) * 60, y = u(gen) * 40;
    AddLine(*m, x, y, x + 2 * u(gen), y + 2 * u(gen));
  }
  T2DPoint shift{};
  const double gap = 2;
  TDrawersAligner::MoveItemOffset(*s, *m, shift, true, 0, gap, alLeft);
  // Both lists of rectangles have to be calculated before hit reads them.
  s->CalcObjectsRects();
  m->CalcObjectsRects();
  // Tells whether the moved drawing, shifted by dx along x, would have a part's rectangle meeting
  // one of the comb's.
  const auto hit = [&](double dx) {
    for (const auto& a : m->ObjectsRects())
      for (const auto& b : s->ObjectsRects())
        if (b.Intersect({{a.BottomLeft.x + dx, a.BottomLeft.y}, {a.TopRight.x + dx, a.TopRight.y}}))
          return true;
    return false;
  };
  // The same search with every pair tested at every step.
  const TBoundRect2P gs = s->Gabarits(), gm = m->Gabarits();
  const double base = gap + gs.TopRight.x - gm.BottomLeft.x;
  // Negative, because the way goes left: from the plain offset until the left edges of both
  // drawings coincide.
  const double travel = gs.BottomLeft.x - (gm.BottomLeft.x + base);
  // Rounding up keeps a step within a third of the moved drawing's width. A view 3 wide with 105
  // to travel would take 105 steps of 1.
  const int n = int(std::ceil(std::abs(travel) / gm.Width() * 3));
  // lo is the last shift found free and hi the first one found blocked; hi keeps the full travel
  // if nothing is met.
  double lo = 0, hi = travel, mid = 0;
  for (int k = 0; k <= n; ++k) {
    const double t = travel / n * k;
    if (hit(base + t)) {
      hi = t;
      break;
    }
    lo = t;
  }
  // Eleven halvings cut the step to 1/2048 of its length, so a step of 1 leaves about 0.0005. The
  // last mid is what counts, not lo or hi, so the number of halvings must agree with the aligner's
  // for the 1e-9 check to hold.
  for (int i = 0; i < 11; ++i) {
    mid = (lo + hi) / 2;
    (hit(base + mid) ? hi : lo) = mid;
  }
  EXPECT_LT(hi, -1); // it does stop inside the comb
  EXPECT_NEAR(shift.x, base + mid + gap, 1e-9);
  EXPECT_FALSE(hit(shift.x));
}

TEST_F(AlignViewsTest, PresetPageOneGivesTwoColumnsAgainstTheRight)
{
  auto p = MakeAlignViewsPreset("TAlignViewsTemplate1.TPage1");
  TAlignViewsModel m(*p);
  TBound b;
  const std::pair<TAlignObjectType, T2DPoint> sizes[] = {
      {oTContourDrawers, {300, 150}}, {oTTableFGRDrawer, {60, 30}},     {oTTableHolesCoordDrawer, {70, 40}},
      {oTCutsViewDrawer, {40, 20}},   {oTShtampDrawer, {185, 55}},      {oTPanelBentViewDrawer, {50, 20}},
      {oTTableButtsListDrawer, {80, 30}}, {oTTablePlasticsListDrawer, {90, 25}}, {oTSpecificSheetDrawer, {120, 40}}};
  for (const auto& [t, sz] : sizes)
    b.Drawers[t] = Box(0, 0, sz.x, sz.y);
  b.Bind(m);
  m.AlignDrawers();
  const double gap = 10;
  // The right column: hole tables stacked at its top, title block at its bottom.
  EXPECT_NEAR(b[oTTableHolesCoordDrawer].TopRight.y, b[oTTableFGRDrawer].BottomLeft.y - gap, Tol);
  EXPECT_NEAR(b[oTCutsViewDrawer].TopRight.y, b[oTTableHolesCoordDrawer].BottomLeft.y - gap, Tol);
  EXPECT_NEAR(b[oTTableFGRDrawer].Center().x, b[oTCutsViewDrawer].Center().x, Tol);
  // The title block, 185 wide, is the widest item of its column, so its left edge is also the edge
  // of the column.
  const double rightCol = b[oTShtampDrawer].BottomLeft.x;
  // The tables are centred on one another, and their group, as wide as its widest member of 70, is
  // set against the right, so this table's edge meets the title block's.
  EXPECT_NEAR(b[oTShtampDrawer].TopRight.x, b[oTTableHolesCoordDrawer].TopRight.x, Tol);
  // The left column: the contour views on top, then the bent view and the three tables.
  const TAlignObjectType left[] = {oTContourDrawers, oTPanelBentViewDrawer, oTTableButtsListDrawer,
                                   oTTablePlasticsListDrawer, oTSpecificSheetDrawer};
  for (size_t i = 1; i < 5; ++i) {
    EXPECT_NEAR(b[left[i]].TopRight.y, b[left[i - 1]].BottomLeft.y - gap, Tol) << i;
    EXPECT_NEAR(b[left[i]].Center().x, b[oTContourDrawers].Center().x, Tol) << i;
  }
  EXPECT_NEAR(b[oTContourDrawers].TopRight.x, rightCol - gap, Tol);
  // One column hangs from the top, the other stands on the bottom.
  double top = -1e9, bottom = 1e9;
  for (const auto& [t, d] : b.Drawers) {
    top = std::max(top, G(*d).TopRight.y);
    bottom = std::min(bottom, G(*d).BottomLeft.y);
  }
  // The left column sets the height: 150 + 20 + 30 + 25 + 40 and four gaps of 10 make 305. The
  // right one holds far less, so the space left over lies between its tables and the title block.
  EXPECT_NEAR(b[oTContourDrawers].TopRight.y, top, Tol);
  EXPECT_NEAR(b[oTShtampDrawer].BottomLeft.y, bottom, Tol);
}

TEST_F(AlignViewsTest, PresetPageTwoStacksTablesAndPutsTheTitleBlockBottomRight)
{
  auto p = MakeAlignViewsPreset("TAlignViewsTemplate2.TPage2");
  TAlignViewsModel m(*p);
  TBound b;
  const std::pair<TAlignObjectType, T2DPoint> sizes[] = {
      {oTSpecificSheetDrawer, {120, 40}}, {oTTableButtsListDrawer, {80, 30}}, {oTTablePlasticsListDrawer, {90, 25}},
      {oTTableFGRDrawer, {60, 30}},       {oTTableHolesCoordDrawer, {70, 40}}, {oTCutsViewDrawer, {40, 20}},
      {oTPanelBentViewDrawer, {50, 20}},  {oTShtampDrawer, {185, 55}}};
  double x = 0;
  for (const auto& [t, sz] : sizes) {
    b.Drawers[t] = Box(x, 0, x + sz.x, sz.y);
    // Spreads the starting places so that centres and edges do not line up before the layout runs.
    x += 37;
  }
  b.Bind(m);
  m.AlignDrawers();
  const double gap = 10;
  EXPECT_NEAR(b[oTTableButtsListDrawer].TopRight.y, b[oTSpecificSheetDrawer].BottomLeft.y - gap, Tol);
  EXPECT_NEAR(b[oTTablePlasticsListDrawer].TopRight.y, b[oTTableButtsListDrawer].BottomLeft.y - gap, Tol);
  // The hole tables in a row from the right, tops level.
  EXPECT_NEAR(b[oTTableHolesCoordDrawer].TopRight.x, b[oTTableFGRDrawer].BottomLeft.x - gap, Tol);
  EXPECT_NEAR(b[oTCutsViewDrawer].TopRight.x, b[oTTableHolesCoordDrawer].BottomLeft.x - gap, Tol);
  EXPECT_NEAR(b[oTCutsViewDrawer].TopRight.y, b[oTTableFGRDrawer].TopRight.y, Tol);
  // The row is as high as its tallest table, 40 against 30 and 20, so the bottom of this one
  // decides where the bent view hangs.
  EXPECT_NEAR(b[oTTableHolesCoordDrawer].TopRight.y, b[oTTablePlasticsListDrawer].BottomLeft.y - gap, Tol);
  EXPECT_NEAR(b[oTPanelBentViewDrawer].TopRight.y, b[oTTableHolesCoordDrawer].BottomLeft.y - gap, Tol);
  // Only the order is checked here, not a gap: the title block stands at the bottom and may be
  // further away.
  EXPECT_LT(b[oTShtampDrawer].TopRight.y, b[oTPanelBentViewDrawer].BottomLeft.y);
  EXPECT_NEAR(b[oTSpecificSheetDrawer].Center().x, b[oTPanelBentViewDrawer].Center().x, Tol);
}

TEST_F(AlignViewsTest, DrawingGoesToOwnBuffersOrTheCurrentLayerWithBoxes)
{
  TAlignViewsModelParams p;
  p.AddObject(oTContourDrawers);
  p.AddObject(oTShtampDrawer);
  TAlignViewsModel m(p);
  auto a = Box(0, 0, 10, 10), c = Box(0, 0, 20, 5);
  m.FindItem(oTContourDrawers)->Drawer = a.get();
  m.FindItem(oTShtampDrawer)->Drawer = c.get();
  TOblBufer own(ScratchLayerNumber);
  // An element with a buffer of its own is drawn there instead of into the document's layer. The
  // pointer is not owned, so the buffer has to outlive the drawing calls.
  m.FindItem(oTShtampDrawer)->DrawObl = &own;
  TOblOkn doc("sheet", 1);
  TOblBufer* layer = doc.TekBufer();
  ASSERT_TRUE(layer);
  // Counts are taken relative to this, so whatever a new document's layer already holds does not
  // matter.
  const int before = layer->Count();
  m.DrawToObl(doc);
  EXPECT_EQ(layer->Count() - before, 4);
  EXPECT_EQ(own.Count(), 4);
  m.DrawGabarits = true;
  m.DrawToObl(doc);
  // Drawing appends and does not clear: 4 lines from the first pass, 4 from the second and 2
  // elements for the boxes make 10.
  EXPECT_EQ(layer->Count() - before, 4 + 4 + 2);
}

} // namespace

namespace {

// An element at its own scale is measured at that scale and copied into a group's
// drawing scaled back to the sheet's.
TEST_F(AlignViewsTest, OwnScaleElementsAreMeasuredAndDrawnAtTheirScale)
{
  TAlignViewsModelParams p;
  TAlignObjectListParams& g = p.AddGroup();
  g.AddObject(oTCutsViewDrawer).MstbItem = 2;
  TAlignViewsModel m(p);
  auto d = Box(0, 0, 10, 10);
  TAlignObject* e = m.FindItem(oTCutsViewDrawer);
  e->Drawer = d.get();
  W->Editor().Context.Drafting.MstbTek = 0.5;
  // Lines keep their extents at any scale; the sheet's scale divides them.
  EXPECT_NEAR(e->GabsReal().Width(), 10 / 0.5, 1e-9);
  EXPECT_NEAR(m.GabsReal().Width(), 10 / 0.5, 1e-9);
  EXPECT_EQ(W->Editor().Context.Drafting.MstbTek, 0.5); // the measuring scale came back
  e->MoveElements({3, 0});
  // The move is given in the same units as GabsReal and is turned into the drawing's own by the
  // sheet's scale: 3 * 0.5 = 1.5.
  EXPECT_NEAR(e->Transform().x, 1.5, 1e-9);
  Pnt p1{}, p2{};
  d->DrBufer().GabaritM(p1, p2);
  EXPECT_NEAR(p1.xp, 1.5, 1e-9);
  TOblBufer out(ScratchLayerNumber);
  m.Items(0).DrawTo(out);
  // Without the four lines in the buffer, the extents measured next would mean nothing, so the
  // test stops here.
  ASSERT_EQ(out.Count(), 4);
  out.GabaritM(p1, p2);
  // The copy is scaled by the item's scale over the sheet's, 2 / 0.5 = 4. The shift is scaled
  // along with the lines: the left edge goes from 1.5 to 6 and the width from 10 to 40.
  EXPECT_NEAR(p1.xp, 1.5 * 4, Tol);
  EXPECT_NEAR(p2.xp - p1.xp, 10 * 4, Tol);
}

} // namespace
