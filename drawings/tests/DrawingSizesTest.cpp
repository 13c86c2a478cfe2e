// Points and chains of hole sizes, their sides, the groupings of holes, the fasteners'
// hole sizes and their visibility, the sizing base of a panel, holes brought into a
// panel's coordinates and the legend of hole symbols.
#include "drawings/drawers/DrawingSizes.h"

#include "draft2d/elements/Primitives.h"
#include "draft2d/elements/Structures.h"
#include "draft2d/files/RWFiles.h"
#include "draft2d/model/OblBufer.h"
#include "drawings/DrawingError.h"
#include "drawings/settings/SymbolTables.h"
#include "furniture/FurnPanel.h"
#include "geometry/ElemList2D.h"
#include "drawings/tests/SizesFixture.h"
#include "drawings/tests/TestScenes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <random>

using test_scenes::Rows;

namespace {

// Drilling directions: a hole let in from the front face runs along -z, one from the back along
// +z. A direction along x or y makes an edge hole.
const TVector3d Front{0, 0, -1}, Back{0, 0, 1};

// Gives the number of holes in each point, in the chain's own order: {2, 1} is a chain of two
// points whose first is shared by two holes. This checks both the grouping and the order in one
// comparison.
std::vector<int> PointSizes(const TSize& S)
{
  std::vector<int> out;
  for (int i = 0; i < S.Count(); ++i)
    out.push_back(S[i].Count());
  return out;
}

// Adds nothing to the scene; it only gives these tests a suite name of their own.
class SizesTest : public SizesScene {};

} // namespace

TEST_F(SizesTest, NearCoordinatesShareAPoint)
{
  TSizesList list;
  // A left chain measures y, and the holes come out of order on purpose. The y values 10 and
  // 10.0004 fall together into the first point and 25 makes the second, which is possible only
  // once the list has been put in order.
  TDrilledHoles holes{Hole(50, 25), Hole(40, 10.0004), Hole(30, 10)};
  list.LeftList().AddSizeFromHoles(holes);
  ASSERT_EQ(list.LeftList().Count(), 1);
  EXPECT_EQ(PointSizes(list.LeftList()[0]), (std::vector<int>{2, 1}));
  // The list itself is left in order along the side.
  EXPECT_DOUBLE_EQ(holes[0]->Position().y, 10);
  // The count of the whole list takes in the chains of its sides: one on the left, none elsewhere.
  EXPECT_EQ(list.Count(), 1);
}

TEST_F(SizesTest, HiddenHoleNeverOpensAPointButJoinsOne)
{
  TSizesList list;
  TDrilledHole* shown = Hole(0, 10);
  // The last argument hides the hole. This one lies at the y of a shown hole, so it joins that
  // point and is measured with it.
  TDrilledHole* hiddenSame = Hole(5, 10, Front, hdmBlind, 8, 12, true);
  TDrilledHole* hiddenAlone = Hole(0, 30, Front, hdmBlind, 8, 12, true);
  TDrilledHole* hiddenFirst = Hole(0, 40, Front, hdmBlind, 8, 12, true);
  TDrilledHole* shownAfter = Hole(0, 40.0005);
  // Taken by rising y: 10 opens a point and the hidden hole at 10 joins it; the hidden 30 opens
  // nothing; the hidden 40 comes before 40.0005, finds no open point and is dropped; 40.0005 then
  // opens a point alone. Hence {2, 1}.
  TDrilledHoles holes{shown, hiddenSame, hiddenAlone, hiddenFirst, shownAfter};
  list.LeftList().AddSizeFromHoles(holes);
  ASSERT_EQ(list.LeftList().Count(), 1);
  const TSize& s = list.LeftList()[0];
  ASSERT_EQ(PointSizes(s), (std::vector<int>{2, 1}));
  EXPECT_DOUBLE_EQ(s[0][1]->Position().x, 5);
  // The second point starts with the shown hole, so its coordinate is 40.0005 and not the 40 of
  // the hidden hole just before it.
  EXPECT_DOUBLE_EQ(s[1][0]->Position().y, 40.0005);
  // Only hidden holes: no chain at all.
  TDrilledHoles none{hiddenAlone};
  list.RightList().AddSizeFromHoles(none);
  EXPECT_EQ(list.RightList().Count(), 0);
}

TEST_F(SizesTest, EdgeHoleAlongTheChainsAxisIsLeftOut)
{
  struct {
    TVector3d Dir;
    int TopChains, LeftChains;
  } cases[] = {
      {{1, 0, 0}, 0, 1},  // drilled along x: no top or bottom chain measures it
      {{0, -1, 0}, 1, 0}, // along y: no left or right one
      {{0, 0, -1}, 1, 1}, // a face hole: both
  };
  for (const auto& c : cases) {
    TSizesList list;
    // Each side gets a list of its own because AddSizeFromHoles reorders the list it is given. The
    // holes themselves are shared between the two lists.
    TDrilledHoles a{Hole(0, 20, c.Dir)}, b = a;
    list.TopList().AddSizeFromHoles(a);
    list.LeftList().AddSizeFromHoles(b);
    EXPECT_EQ(list.TopList().Count(), c.TopChains) << c.Dir.x;
    EXPECT_EQ(list.LeftList().Count(), c.LeftChains) << c.Dir.x;
  }
}

// Each pair of sides is decided by itself, and a tie goes to the bottom and to the left. With top
// 0, bottom 1, left 2, right 1 the dimensions go to the top and the right.
TEST_F(SizesTest, OverallDimensionsGoWhereFewerChainsAre)
{
  struct {
    int Top, Bottom, Left, Right;
    TSizedBase Want;
  } cases[] = {
      {0, 0, 0, 0, TSizedBase(SizedBit(sBottom) | SizedBit(sLeft))},
      {1, 1, 2, 2, TSizedBase(SizedBit(sBottom) | SizedBit(sLeft))},
      {0, 1, 2, 1, TSizedBase(SizedBit(sTop) | SizedBit(sRight))},
      {2, 1, 1, 2, TSizedBase(SizedBit(sBottom) | SizedBit(sLeft))},
  };
  for (const auto& c : cases) {
    TSizesList list;
    // Chains without a single point are enough here: the choice rests on how many chains a side
    // has, not on what they measure.
    const auto fill = [](TGroupSizes& G, int N) {
      for (int i = 0; i < N; ++i)
        G.Add(std::make_unique<TSize>(G.Group()));
    };
    fill(list.TopList(), c.Top);
    fill(list.BottomList(), c.Bottom);
    fill(list.LeftList(), c.Left);
    fill(list.RightList(), c.Right);
    EXPECT_EQ(int(list.GetGabSizesPos()), int(c.Want)) << c.Top << c.Bottom << c.Left << c.Right;
  }
}

TEST_F(SizesTest, BalanceSidesTiesGoBottomAndTheSecondChainPaysAStep)
{
  const TBoundRect4P bounds{{0, 50}, {200, 50}, {100, 100}, {100, 0}};
  // Offset: how much farther from the top than from the bottom each hole lies; the
  // second chain of the same holes pays one step per hole more on the side the first
  // one took, so it follows the first only when the offset outweighs that step.
  struct {
    // In numbers, for the second chain of two holes: at 0.9 of a step the top costs 2 x 0.9 = 1.8
    // steps more in distance, less than the 2 steps the bottom now charges, so it goes to the top.
    // At 1.1 the top costs 2.2 steps more, and the bottom takes both chains.
    double Offset;
    int Top, Bottom;
  } cases[] = {
      {0, 1, 1},
      {0.9 * Step(), 1, 1},
      {1.1 * Step(), 0, 2},
  };
  for (const auto& c : cases) {
    TSizesList list;
    for (int k = 0; k < 2; ++k) {
      // The bounds run from y 0 to y 100, so a hole at 50 - Offset / 2 is 50 + Offset / 2 from the
      // top and 50 - Offset / 2 from the bottom: a difference of exactly Offset.
      TDrilledHoles holes{Hole(40, 50 - c.Offset / 2), Hole(120, 50 - c.Offset / 2)};
      // Both chains start on the top, so whatever ends up on the bottom was moved there by
      // BalanceSides.
      list.TopList().AddSizeFromHoles(holes);
    }
    list.BalanceSides(bounds);
    EXPECT_EQ(list.TopList().Count(), c.Top) << c.Offset;
    EXPECT_EQ(list.BottomList().Count(), c.Bottom) << c.Offset;
  }
  // One chain on the centre line of a side pair: the bottom or the right side takes it.
  TSizesList list;
  // The x of 100 is midway between the sides at 0 and 200, and the y of 50 midway between 0 and
  // 100. The chains are put on the left and the top, the sides that lose a tie, so that both have
  // to move.
  TDrilledHoles holes{Hole(100, 20), Hole(100, 70)}, across{Hole(30, 50), Hole(90, 50)};
  list.LeftList().AddSizeFromHoles(holes);
  list.TopList().AddSizeFromHoles(across);
  list.BalanceSides(bounds);
  EXPECT_EQ(list.LeftList().Count(), 0);
  EXPECT_EQ(list.RightList().Count(), 1);
  EXPECT_EQ(list.TopList().Count(), 0);
  EXPECT_EQ(list.BottomList().Count(), 1);
}

TEST_F(SizesTest, RepresentativesAcrossTheChain)
{
  // One point of three holes at x 10 on a top chain: across is y.
  TSize s(sTop);
  // AddNew opens a point without looking at coordinates, so this chain has three points of one
  // hole each, all at x 10. It serves only the count of holes at the end.
  for (double y : {30.0, 10.0, 20.0})
    s.AddNew().AddHole(*Hole(10, y));
  TSize one(sTop);
  TSizePoint& p = one.AddNew();
  for (double y : {30.0, 10.0, 20.0})
    p.AddHole(*Hole(10, y));
  // One hole stands for the point, and which one depends on the side and the mode. Drawn
  // immediately, a side takes the hole nearest to it: y 30 for the top, y 10 for the bottom.
  // Otherwise it takes the farthest one.
  struct {
    TSizedGroup Side;
    bool Immediate;
    double WantY;
  } cases[] = {
      // Sorted up, then turned round unless drawn as they come.
      {sTop, false, 10}, {sBottom, false, 30}, {sTop, true, 30}, {sBottom, true, 10},
  };
  for (const auto& c : cases) {
    Drawing().DrawFastImmediate = c.Immediate;
    TSizePoint reps;
    one.GetSizedHoles(c.Side, reps);
    ASSERT_EQ(reps.Count(), 1);
    EXPECT_DOUBLE_EQ(reps[0]->Position().y, c.WantY) << c.Side << c.Immediate;
  }
  // The setting outlives the loop, so it is put back before the chain works out its own
  // representatives.
  Drawing().DrawFastImmediate = false;
  one.CalcSizedHoles();
  EXPECT_EQ(one.SizedHoles().Count(), 1);
  // Copies: the model's holes stay where they were.
  one.SizedHoles()[0]->SetPosition({0, 0, 0});
  EXPECT_DOUBLE_EQ(p[0]->Position().x, 10);
  EXPECT_EQ(s.GetRealCountHoles(), 3);
}

TEST_F(SizesTest, EmptyPointRaises)
{
  TSize s(sLeft);
  s.AddNew().AddHole(*Hole(0, 1));
  // A point with no holes has nothing to stand for it. GetSizedHoles must raise on it rather than
  // skip it, since a skipped point would leave fewer representatives than points.
  s.AddNew();
  TSizePoint reps;
  try {
    s.GetSizedHoles(sLeft, reps);
    FAIL() << "no exception";
  } catch (const EDrawingError& e) {
    EXPECT_STREQ(e.what(), "SPoint.Count = 0");
  }
}

TEST_F(SizesTest, MergeSortCopyAndMove)
{
  TSize a(sBottom), b(sBottom);
  a.AddNew().AddHole(*Hole(50, 1));
  a.AddNew().AddHole(*Hole(10, 1));
  b.AddNew().AddHole(*Hole(10.0005, 7));
  b.AddNew().AddHole(*Hole(30, 7));
  // The hole at 10.0005 joins the existing point at 10, while 30 finds no neighbour and is added
  // at the end. The points then stand as 50, 10, 30, which gives {1, 2, 1}; Merge does not sort
  // them.
  a.Merge(b);
  EXPECT_EQ(PointSizes(a), (std::vector<int>{1, 2, 1}));
  a.SortSizePoints();
  EXPECT_DOUBLE_EQ(a[0][0]->Position().x, 10);
  EXPECT_DOUBLE_EQ(a[2][0]->Position().x, 50);
  a.SetHeight(7);
  // Must come before the copying below: it fills the representatives, one for each of the three
  // points, by which CreateCopy and Assign are told apart.
  a.CalcSizedHoles();
  auto copy = a.CreateCopy();
  EXPECT_EQ(PointSizes(*copy), PointSizes(a));
  EXPECT_EQ(copy->SizedHoles().Count(), 3);
  EXPECT_EQ(copy->Height(), 7);
  // Assign takes over the points only. The representatives and the height stay empty and zero,
  // whereas CreateCopy carries both along.
  TSize assigned(sBottom);
  assigned.Assign(a);
  EXPECT_EQ(assigned.Count(), 3);
  EXPECT_EQ(assigned.SizedHoles().Count(), 0);
  EXPECT_EQ(assigned.Height(), 0);

  // Moved chains arrive last first; sorting puts the longest first.
  TSizesList list;
  TGroupSizes& top = list.TopList();
  // Chains of 1, 3 and 2 points go in, so moving them last first gives 2, 3, 1 and sorting gives
  // 3, 2, 1. No two lengths are equal, so each order can be told from the others.
  for (int n : {1, 3, 2}) {
    auto s = std::make_unique<TSize>(sTop);
    for (int i = 0; i < n; ++i)
      s->AddNew().AddHole(*Hole(i, 0));
    top.Add(std::move(s));
  }
  // A working group that stands for no side. MoveItems empties the group it takes from, so each
  // chain has one owner at a time.
  TGroupSizes work(sNil, &list);
  work.MoveItems(top);
  EXPECT_EQ(top.Count(), 0);
  ASSERT_EQ(work.Count(), 3);
  EXPECT_EQ(work[0].Count(), 2);
  EXPECT_EQ(work[2].Count(), 1);
  work.SortSizes();
  EXPECT_EQ(work[0].Count(), 3);
  EXPECT_EQ(work[2].Count(), 1);
}

TEST_F(SizesTest, AllSizeHeightAddsTheOverallAndFirstSteps)
{
  TSizesList list;
  auto s = std::make_unique<TSize>(sLeft);
  s->SetHeight(4);
  list.LeftList().Add(std::move(s));
  auto r = std::make_unique<TSize>(sRight);
  r->SetHeight(5);
  list.RightList().Add(std::move(r));
  // With the overall dimensions switched off the second argument adds nothing and the height stays
  // 4. The first argument still adds one step.
  Drawing().GabaritSize = gsNone;
  EXPECT_DOUBLE_EQ(list.LeftList().GetAllSizeHeight(false, true), 4);
  EXPECT_DOUBLE_EQ(list.LeftList().GetAllSizeHeight(true, false), 4 + Step());
  Drawing().GabaritSize = gsDetail;
  // Left and right hold one chain each: the left gets the overall dimensions.
  EXPECT_DOUBLE_EQ(list.LeftList().GetAllSizeHeight(false, true), 4 + Step());
  // Only the side that gets the overall dimensions pays for them, so the right side stays at its
  // own 5 even with both arguments true.
  EXPECT_DOUBLE_EQ(list.RightList().GetAllSizeHeight(true, true), 5);
}

TEST_F(SizesTest, SizeLinePointsFromTheBase)
{
  TSizesList list;
  // The points are given as left, right, top, bottom. They lie off the corners, so a result that
  // took a coordinate from the wrong point would differ.
  const TBoundRect4P b{{0, 40}, {300, 60}, {150, 200}, {120, 0}};
  // Every side keeps bounds of its own, so they have to be set on all four groups.
  for (TSizedGroup g : {sLeft, sRight, sTop, sBottom})
    list.GetSizesGroup(g)->Bounds = b;
  EXPECT_EQ(list.GetSizesGroup(sNil), nullptr);
  T2DPoint start, finish, base;
  // The line starts at the bound point of the base side and finishes at the opposite one. The base
  // takes one coordinate from each of two sides: x is the left bound less the distance, 0 - 10,
  // and y is that of the bottom point, 0.
  list.LeftList().GetSizeLinePoints(SizedBit(sBottom), start, finish, base, 10);
  EXPECT_EQ(start, b.Bottom);
  EXPECT_EQ(finish, b.Top);
  EXPECT_EQ(base, (T2DPoint{-10, 0}));
  list.RightList().GetSizeLinePoints(SizedBit(sTop), start, finish, base, 10);
  EXPECT_EQ(base, (T2DPoint{310, 200}));
  // For a top chain the distance is added upwards, 200 + 5 = 205, and x comes from the right-hand
  // base, 300.
  list.TopList().GetSizeLinePoints(SizedBit(sRight), start, finish, base, 5);
  EXPECT_EQ(start, b.Right);
  EXPECT_EQ(finish, b.Left);
  EXPECT_EQ(base, (T2DPoint{300, 205}));
  list.BottomList().GetSizeLinePoints(SizedBit(sLeft), start, finish, base, 5);
  EXPECT_EQ(base, (T2DPoint{0, -5}));
}

TEST_F(SizesTest, GroupingsBySizeKindAndFastener)
{
  auto* other = TObject3D::CreateOwned<TFastener>(DS.Model());
  other->SetName("Конфирмат 7x50");
  // The x of each hole is its number in the expected groups below. Hole 3 differs from 8 x 12 by
  // 0.0004 and has another fastener, hole 5 is automatic, and hole 6 has the common diameter but a
  // greater depth.
  TDrilledHoles holes{
      Hole(0, 0, Front, hdmBlind, 8, 12),           Hole(1, 0, Back, hdmBlind, 8, 12),
      Hole(2, 0, Front, hdmThrough, 8, 12),         Hole(3, 0, Front, hdmBlind, 8.0004, 12.0004, false, other),
      Hole(4, 0, {1, 0, 0}, hdmBlind, 5, 30),       Hole(5, 0, Front, hdmAutomatic, 5, 30),
      Hole(6, 0, Front, hdmBlind, 8, 20),
  };
  // Makes a callback that adds one row of x values per group to Out. It only appends, so the rows
  // have to be cleared between groupings.
  const auto collect = [](std::vector<std::vector<double>>& Out) {
    return [&Out](const TDrilledHoles& G) {
      Out.emplace_back();
      for (const TDrilledHole* h : G)
        Out.back().push_back(h->Position().x);
    };
  };
  const TDrillHoleListHelper helper(holes);
  std::vector<std::vector<double>> g;
  helper.GroupBy_Diam_Depth(collect(g));
  // The diameter is divided first and the depth within it. That is why hole 6, 8 x 20, comes
  // before the 5 x 30 holes 4 and 5, although it is last in the list.
  EXPECT_EQ(g, (std::vector<std::vector<double>>{{0, 1, 2, 3}, {6}, {4, 5}}));
  g.clear();
  helper.GroupByHoleTypeAction(collect(g));
  // Through, front, back, edge; the automatic hole is of no kind.
  EXPECT_EQ(g, (std::vector<std::vector<double>>{{2}, {0, 3, 6}, {1}, {4}}));
  g.clear();
  helper.GroupBy_Diam_Depth_Type(collect(g));
  // The 8 x 12 group falls apart into through {2}, front {0, 3} and back {1}. Hole 5 has no kind
  // and drops out again, leaving 4 alone in the 5 x 30 group.
  EXPECT_EQ(g, (std::vector<std::vector<double>>{{2}, {0, 3}, {1}, {6}, {4}}));
  g.clear();
  // Neither a null list of names nor an empty one means "all fasteners": both give no groups.
  helper.GroupBy_Diam_Depth_Fast(collect(g), nullptr);
  EXPECT_TRUE(g.empty());
  const std::vector<std::string> none;
  helper.GroupBy_Diam_Depth_Fast(collect(g), &none);
  EXPECT_TRUE(g.empty());
  // Names without regard to case; fasteners not named are left out.
  const std::vector<std::string> names{"конфирмат 7x50", "Шкант 8x30"};
  helper.GroupBy_Diam_Depth_Fast(collect(g), &names);
  EXPECT_EQ(g, (std::vector<std::vector<double>>{{3}, {0, 1, 2}, {6}, {4, 5}}));
  g.clear();
  helper.GroupBy_Diam_Depth_Fast_Type(collect(g), &names);
  // The kind is divided before the fastener: within 8 x 12 the through hole 2 comes first, then
  // the front holes by fastener, {3} and {0}, then the back hole 1.
  EXPECT_EQ(g, (std::vector<std::vector<double>>{{2}, {3}, {0}, {1}, {6}, {4}}));
}

TEST_F(SizesTest, TextedGroupsKeepTheShownHoles)
{
  TDrilledHole* a = Hole(0, 0);
  TDrilledHole* b = Hole(1, 0);
  // A tag of -1 marks a hole as not shown, so only a is kept in the group.
  b->SetTag(-1);
  TTextedHolesList list;
  list.AddHolesGroup({a, b});
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list[0], (TDrilledHoles{a}));
  // An empty list counts as having no shown hole, the same as a list of hidden ones.
  EXPECT_TRUE(NoCheckedHoles({}));
  EXPECT_TRUE(NoCheckedHoles({Hole(0, 0, Front, hdmBlind, 8, 12, true)}));
  EXPECT_FALSE(NoCheckedHoles({a}));
}

namespace {

// Adds a fastener to the model with every hole tagged -1, that is hidden. Only then can a tag of 0
// after AddFasteners prove that the reading showed the hole again.
TFastener* Fitting(TDesigner3D& DS, const std::string& Name,
                   std::initializer_list<std::tuple<double, double, THoleDrillMode>> Holes)
{
  std::vector<test_scenes::THoleSpec> specs;
  for (auto [d, depth, mode] : Holes)
    specs.push_back({.Dir = {}, .D = d, .Depth = depth, .Mode = mode, .Tag = -1});
  return test_scenes::AddFitting(DS.Model(), Name, specs);
}

} // namespace

TEST_F(SizesTest, FastenersOfOneNameShareTheirSizes)
{
  TDesigner3D ds;
  // Two equal holes here and a third in the next fitting make one listed size, 8 x 30. With the
  // through hole of diameter 5 the name has two sizes.
  Fitting(ds, "Шкант", {{8, 30, hdmBlind}, {8, 30, hdmBlind}});
  TFastener* second = Fitting(ds, "Шкант", {{8, 30, hdmBlind}, {5, 0, hdmThrough}});
  Fitting(ds, "Evro", {{7, 50, hdmBlind}});
  TFastener* shaped = Fitting(ds, "Паз", {{6, 10, hdmBlind}});
  T2DElemList outline;
  outline.AddRectangle(0, 0, 4, 2);
  // A hole with a contour has no size to list. Its fastener's name is still kept, with a count of
  // 0, so three names are expected.
  shaped->Holes()[0]->SetContour(&outline);
  TFastenerList list;
  list.AddFasteners(*ds.Model());
  ASSERT_EQ(list.Count(), 4);
  // Added third but listed first: the fasteners are ordered by name, not by their place in the
  // model.
  EXPECT_EQ(list.Items(0)->Name(), "Evro");
  ASSERT_EQ(list.FastNames().size(), 3u);
  TFastHoles* dowels = list.FindFastHoles("Шкант");
  ASSERT_NE(dowels, nullptr);
  ASSERT_EQ(dowels->Count(), 2);
  EXPECT_EQ(dowels->Item(0).FullName, "Шкант [D=8x30]");
  // A through hole is named by its diameter alone, a blind one by diameter and depth.
  EXPECT_EQ(dowels->Item(1).ShortName, "[D=5]");
  EXPECT_EQ(list.FindFastHoles("Паз")->Count(), 0);
  // Every hole of the fittings is shown again.
  EXPECT_EQ(second->Holes()[1]->Tag(), 0);
  EXPECT_EQ(shaped->Holes()[0]->Tag(), 0);
  EXPECT_EQ(dowels->FindFastHole("Шкант [D=5]"), &dowels->Item(1));
  // The lookup of a hole by its full name distinguishes case, unlike the fastener names given to
  // the groupings.
  EXPECT_EQ(dowels->FindFastHole("шкант [D=5]"), nullptr);
  // A second hole of a listed size adds nothing.
  THole again;
  again.SetDiameter(8);
  again.SetDepth(30);
  again.SetDrillMode(hdmBlind);
  // Null tells the caller that the size is already listed and no item was made.
  EXPECT_EQ(dowels->AddNew(again), nullptr);
  // Reading anew starts over.
  list.AddFasteners(*ds.Model());
  EXPECT_EQ(list.FindFastHoles("Шкант")->Count(), 2);
}

TEST_F(SizesTest, MaskedNamesAreHiddenUnlessCheckedAgain)
{
  // Three lists work together: a mask in Exceptions hides, UserChecked brings back a name the mask
  // hides, and UserUnChecked hides a name that no mask touches.
  TCreateDrawingsParamsObjFilter filter("Fastener", "");
  filter.Exceptions = {"шкант*"};
  filter.UserChecked = {"Шкант [D=8x30]"};
  filter.UserUnChecked = {"Evro [D=7x50]"};
  TFastenerList list;
  EXPECT_FALSE(list.UnChecked("Шкант [D=5]"));
  // The list is given only the filter's address. The filter is declared before the list and so
  // outlives it.
  list.FastFilter = &filter;
  // Masks and names ignore case, but a name checked by the user must match whole: "Шкант [D=8x3]"
  // stays hidden although it is the beginning of the checked "Шкант [D=8x30]".
  struct {
    const char* Name;
    bool Hidden;
  } cases[] = {
      {"Шкант [D=5]", true},     {"ШКАНТ [D=5]", true},   {"Шкант [D=8x30]", false},
      {"шкант [d=8x30]", false}, {"Шкант [D=8x3]", true}, {"Evro [D=7x50]", true},
      {"Evro [D=7]", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(list.UnChecked(c.Name), c.Hidden) << c.Name;

  TDesigner3D ds;
  TFastener* dowel = Fitting(ds, "Шкант", {{8, 30, hdmBlind}, {5, 0, hdmThrough}});
  list.AddFasteners(*ds.Model());
  TFastHoles* holes = list.FindFastHoles("Шкант");
  ASSERT_EQ(holes->Count(), 2);
  EXPECT_TRUE(holes->Item(0).Checked);
  EXPECT_FALSE(holes->Item(1).Checked);
  // Reading the fasteners shows every hole, even one whose item is unchecked. Only UnCheckAllHoles
  // carries the unchecked items over to the holes, so it has to be called after AddFasteners.
  EXPECT_EQ(dowel->Holes()[1]->Tag(), 0);
  list.UnCheckAllHoles();
  EXPECT_EQ(dowel->Holes()[0]->Tag(), 0);
  EXPECT_EQ(dowel->Holes()[1]->Tag(), -1);
}

TEST_F(SizesTest, PanelSizedBaseByFaceAndBase)
{
  TFurnPanel* p = test_scenes::AddPanel(DS.Model(), {});
  // The third row of each matrix gives the line of the panel's normal. The index is the value
  // GetPanelFaceAxis is to return, and its order is Y, X, Z.
  const TMatrix4 faces[3] = {
      Rows({1, 0, 0}, {0, 0, 1}, {0, -1, 0}), // normal along Y
      Rows({0, 0, -1}, {0, 1, 0}, {1, 0, 0}), // along X
      IdentityMatrix,                         // along Z
  };
  constexpr TSizedBase L = SizedBit(sLeft), R = SizedBit(sRight), T = SizedBit(sTop), B = SizedBit(sBottom);
  // Rows are base numbers, columns the face axes. Bit 0 of the number picks left or right for
  // normals along Y and Z, bit 1 bottom or top for X and Z, and bit 2 top or bottom for Y and left
  // or right for X. Base 5 with the normal along Y thus gives right and bottom.
  const TSizedBase want[8][3] = {
      {L | T, L | B, L | B}, {R | T, L | B, R | B}, {L | T, L | T, L | T}, {R | T, L | T, R | T},
      {L | B, R | B, L | B}, {R | B, R | B, R | B}, {L | B, R | T, L | T}, {R | B, R | T, R | T},
  };
  for (int axis = 0; axis < 3; ++axis) {
    p->SetRotMatrix(faces[axis]);
    ASSERT_EQ(GetPanelFaceAxis(*p), axis);
    for (int base = 0; base < 8; ++base) {
      Drawing().CurrentBase = TBaseType(base);
      EXPECT_EQ(int(GetPanelSizedBase(*p)), int(want[base][axis])) << base << " " << axis;
    }
  }
  Drawing().CurrentBase = bt2DLeftTop;
  // A base outside the eight of the table gives an empty set of sides.
  EXPECT_EQ(int(GetPanelSizedBase(*p)), 0);
}

TEST_F(SizesTest, HolesIntoAFlatPanel)
{
  // Standing at x 100 with its face along +X.
  TFurnPanel* p = test_scenes::AddPanel(
      DS.Model(), {.Rotation = Rows({0, 0, -1}, {0, 1, 0}, {1, 0, 0}), .Position = TVector3d{100, 0, 0}});
  TDrilledHole* round = Hole(0, 0);
  // The place is given in the panel's coordinates and turned into global ones, so the
  // transformation below has to bring back exactly 50, 60, 16.
  round->SetPosition(p->ObjectToGlobal({50, 60, 16}));
  // Global -X runs against the panel's normal, so in panel coordinates the direction must become
  // -z.
  round->SetDirection({-1, 0, 0});
  TDrilledHole* shaped = Hole(0, 0);
  shaped->SetPosition(p->ObjectToGlobal({300, 200, 16}));
  shaped->SetDirection({-1, 0, 0});
  T2DElemList outline;
  // The outline lies wholly to one side of x 0. Mirroring turns its extent of 1 to 5 into -5 to
  // -1, which a symmetrical outline could not show.
  outline.AddRectangle(1, 0, 5, 2);
  shaped->SetContour(&outline);
  // The holes are changed in place: position, direction and contour.
  TransformHolesToPanel({round, shaped}, *p);
  const TVector3d pos = round->Position(), dir = round->Direction();
  EXPECT_NEAR(pos.x, 50, 1e-9);
  EXPECT_NEAR(pos.y, 60, 1e-9);
  EXPECT_NEAR(pos.z, 16, 1e-9);
  EXPECT_NEAR(dir.z, -1, 1e-9);
  // The shaped hole drilled from the front face is seen mirrored.
  T2DPoint mn{1e9, 1e9}, mx{-1e9, -1e9};
  shaped->Contour()->Gabarits(mn, mx);
  EXPECT_NEAR(mn.x, -5, 1e-9);
  EXPECT_NEAR(mx.x, -1, 1e-9);
}

TEST_F(SizesTest, HolesIntoABentPanel)
{
  // The panel is left unbuilt until its bend line is set, so that Build works with the bend.
  TFurnPanel* p = test_scenes::AddPanel(DS.Model(), {.W = 1000, .Built = false});
  T2DElemList line;
  // The bend line is straight and as long as the panel is wide, so unrolling it changes no length
  // and x 300 must stay 300.
  line.AddLine(0, 0, 1000, 0);
  p->SetBentContour(&line);
  p->SetBent(true);
  p->Build();
  const double middle = (p->HighZ() + p->LowZ()) / 2;
  TDrilledHole* below = Hole(0, 0);
  below->SetPosition(p->ObjectToGlobal({300, 200, p->LowZ()}));
  TDrilledHole* above = Hole(0, 0);
  above->SetPosition(p->ObjectToGlobal({300, 100, p->HighZ()}));
  TDrilledHole* edge = Hole(0, 0);
  edge->SetPosition(p->ObjectToGlobal({0, 100, middle}));
  // Directions go through NObjectToGlobal, positions through ObjectToGlobal.
  edge->SetDirection(p->NObjectToGlobal({1, 0, 0}));
  TransformHolesToPanel({below, above, edge}, *p);
  EXPECT_NEAR(below->Position().x, 300, 1e-6);
  // The two face holes are made alike and differ in place only, yet come out opposite: the
  // direction follows from the face the hole lies on, into the panel. The edge hole at mid
  // thickness keeps its direction along x.
  EXPECT_EQ(below->Direction(), (TVector3d{0, 0, 1}));
  EXPECT_EQ(above->Direction(), (TVector3d{0, 0, -1}));
  EXPECT_NEAR(edge->Direction().x, 1, 1e-6);
  EXPECT_NEAR(edge->Direction().z, 0, 1e-6);
}

namespace {

// A legend that keeps one row per file, symbol and kind.
class FakeLegend : public ITableFGR {
public:
  struct TRow {
    std::string File;
    std::string Short;
    TTableFGRHoleType Kind;
    int Count = 1;
    std::unique_ptr<TCustomItemDrawer> Drawer;
  };
  // Returns a drawer for a new row only. A repeated symbol raises the count and gives null, so its
  // picture is not asked for again.
  TCustomItemDrawer* Add(const std::string& FileName, const TMvrHoleSymbol& Symbol, TTableFGRHoleType HoleType) override
  {
    for (TRow& r : Rows)
      if (r.File == FileName && r.Short == Symbol.GetShortName() && r.Kind == HoleType) {
        ++r.Count;
        return nullptr;
      }
    // The drawer is allocated apart from the row, so the pointer handed out stays valid when Rows
    // grows and moves its rows.
    Rows.push_back({FileName, Symbol.GetShortName(), HoleType, 1, std::make_unique<TCustomItemDrawer>()});
    return Rows.back().Drawer.get();
  }
  std::vector<TRow> Rows;
};

} // namespace

TEST_F(SizesTest, LegendRowsGetTheirSymbolPictures)
{
  // A fragment drawn at scale 2 with its base at (10, 10).
  const std::string frw = (Dir / "front.frw").string();
  {
    TOblBufer b(ScratchLayerNumber);
    AddLin(b, TLinSpec{.LineType = 1, .Seg = {{10, 10}, {20, 10}}});
    AddOkr(b, TOkrSpec{.LineType = 1, .Circle = {{10, 10}, 4}});
    TRWFiles::WriteFrgToFile(b, frw, TFrgPlacement{{10, 10}, 2, 0});
    b.AllClear();
  }
  TCreateDrawingsParams& params = CreateDrawingsParams();
  TMvrFastSymbol& sym = *params.FastSymbols.Items.emplace_back(std::make_unique<TMvrFastSymbol>());
  // The symbol is tied to the holes by the name of their fastener.
  sym.Name = Fast->Name();
  TMvrHoleSymbol& blind = sym.AddHole();
  blind.Diameter = 8;
  blind.Depth = 12;
  blind.Blind = true;
  blind.FrontFragment = frw;
  // A damaged file: its row stays without a picture.
  blind.BackFragment = (Dir / "damaged.frw").string();
  std::ofstream(blind.BackFragment, std::ios::binary) << "*MAVOR*FRW*\x07garbage";
  blind.ShortName = "A";
  // No depth is set here, yet the through hole 16 deep below is expected to find this symbol by
  // its diameter of 5.
  TMvrHoleSymbol& through = sym.AddHole();
  through.Diameter = 5;
  through.FrontFragment = frw;
  through.ShortName = "B";

  // The first two share a row, the back hole and the through hole get one each. The hole of
  // diameter 6 has no symbol and the edge hole no place in the legend, so six holes give three
  // rows.
  TDrilledHoles holes{Hole(0, 0),
                      Hole(10, 0),
                      Hole(20, 0, Back),
                      Hole(30, 0, Front, hdmThrough, 5, 16),
                      Hole(40, 0, Front, hdmBlind, 6, 12),
                      Hole(50, 0, {1, 0, 0}, hdmBlind)};
  FakeLegend legend;
  params.ActiveSet()->Drawing.Advanced.HolesFRGDraw = false;
  FillHolesFRGTable(holes, legend, false);
  EXPECT_TRUE(legend.Rows.empty()) << "the settings draw no fragments";
  params.ActiveSet()->Drawing.Advanced.HolesFRGDraw = true;
  FillHolesFRGTable(holes, legend, false);
  ASSERT_EQ(legend.Rows.size(), 3u);
  EXPECT_EQ(legend.Rows[0].Count, 2);
  EXPECT_EQ(legend.Rows[0].Kind, tfhtFront);
  EXPECT_EQ(legend.Rows[1].Kind, tfhtBack);
  // The row of the damaged file is kept, with an empty buffer for its picture.
  EXPECT_EQ(legend.Rows[1].Drawer->DrBufer().Count(), 0);
  EXPECT_EQ(legend.Rows[2].Kind, tfhtSkvozn);
  EXPECT_EQ(legend.Rows[2].Drawer->DrBufer().Count(), 1);
  // The picture: one block, moved from the base to the origin and scaled by 2 / 0.5.
  TOblBufer& buf = legend.Rows[0].Drawer->DrBufer();
  ASSERT_EQ(buf.Count(), 1);
  auto* block = dynamic_cast<TBlock*>(buf.Items(0));
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->zagolowok, "Фрагмент отверстия");
  ASSERT_EQ(block->Structur->Count(), 2);
  auto* l = dynamic_cast<TLin*>(block->Structur->Items(0));
  ASSERT_NE(l, nullptr);
  // The factor is 4: the line from (10, 10) to (20, 10) now starts at 0 and ends at 40, and the
  // radius of 4 becomes 16.
  EXPECT_NEAR(l->Tli.pl1.xp, 0, 0.001);
  EXPECT_NEAR(l->Tli.pl2.xp, 40, 0.001);
  EXPECT_NEAR(l->Tli.pl2.yp, 0, 0.001);
  auto* c = dynamic_cast<TOkr*>(block->Structur->Items(1));
  ASSERT_NE(c, nullptr);
  EXPECT_NEAR(c->TOk.RO, 16, 0.001);
  EXPECT_FALSE(legend.Rows[0].Drawer->Borrowing());
  // Only blind holes: the through hole is left out.
  FakeLegend blindOnly;
  FillHolesFRGTable(holes, blindOnly, true);
  ASSERT_EQ(blindOnly.Rows.size(), 2u);
  EXPECT_EQ(blindOnly.Rows[0].Kind, tfhtFront);
  EXPECT_EQ(blindOnly.Rows[1].Kind, tfhtBack);
}
