// Profiles: sections from measures (the end profile with its rebate, the separator's
// slots, the connector's arcs, the strips), the length from Prepare, and the end
// profile's section from a fragment file written by the test.
#include "furniture/Profiles.h"

#include "furniture/tests/FragmentTestSupport.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Extrusion.h"
#include "persistence/TempFile.h"
#include "persistence/XBSDoc.h"
#include "persistence/XBSNode.h"
#include "services/DialogAnswerer.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

struct TBox {
  T2DPoint Min, Max;
};

TBox BoxOf(const T2DElemList& Contour)
{
  TBox b;
  Contour.Gabarits(b.Min, b.Max);
  return b;
}

// Whether the pieces chain into closed contours only.
bool AllClosed(const T2DElemList& Contour)
{
  // Ordering works on the list itself, so it is done on a copy and the body's contour stays as
  // built.
  T2DElemList copy;
  copy.Assign(Contour);
  // An empty contour counts as not closed, so a section that failed to build cannot pass.
  return copy.Count() > 0 && copy.OrderContours(true);
}

// Fixture for the profile tests: measures or a fragment go into a profile, Build turns them into a
// body, and the contour and thickness of that body are checked. Dialog messages are collected, so
// tests can tell a reported refusal from a silent one.
class Profiles : public ::testing::Test {
protected:
  // Prepare comes first because it hands over the length, which becomes the body's thickness. The
  // caller owns the body.
  std::unique_ptr<TExtrusionBody> Build(TParamFurnProfile& Profile, double Length = 600)
  {
    Profile.Prepare(Length);
    return Profile.MakeExtrusion(&FDS);
  }

  TDesigner3D FDS;
  TDialogAnswerer FDialogs;
  TTempFolder FFolder{"kd_profiles_"};
};

TEST_F(Profiles, EndProfileWithoutRebateLiesBelowTheOrigin)
{
  TParamFurnProfileEnd p;
  p.X1 = 20;
  p.Y1 = 40;
  // T is the height of the rebate; at zero X2 is ignored and the section remains a plain
  // rectangle.
  p.X2 = 8; // no rebate without T
  std::unique_ptr<TExtrusionBody> body = Build(p, 750);
  const T2DElemList& c = body->Contour();
  ASSERT_EQ(4, c.Count());
  const TBox box = BoxOf(c);
  EXPECT_EQ(T2DPoint(0, -40), box.Min);
  EXPECT_EQ(T2DPoint(20, 0), box.Max);
  EXPECT_TRUE(AllClosed(c));
  EXPECT_EQ(750, body->Thickness());
  EXPECT_GT(body->TriListsCount(), 0) << "the body is built";
  // A profile yields an extruded body and no furniture block.
  EXPECT_EQ(nullptr, p.MakeFurn(&FDS));
}

TEST_F(Profiles, EndProfileLosesItsRebate)
{
  TParamFurnProfileEnd p;
  p.X1 = 20;
  p.Y1 = 40;
  // The rebate reaches X2 in from the right edge, 20 - 8 = 12. It starts Y2 below the top at -10
  // and is T high, ending at -10 - 6 = -16.
  p.X2 = 8;
  p.Y2 = 10;
  p.T = 6;
  std::unique_ptr<TExtrusionBody> body = Build(p);
  const T2DElemList& c = body->Contour();
  EXPECT_TRUE(AllClosed(c));
  const TBox box = BoxOf(c);
  EXPECT_EQ(T2DPoint(0, -40), box.Min);
  EXPECT_EQ(T2DPoint(20, 0), box.Max);
  // The rebate splits the bar's right side into two pieces, which makes five sides out of four.
  EXPECT_EQ(8, c.Count()) << "five sides of the bar and three of the rebate";
  // The rebate (12, -10)-(20, -16) is cut out of the right edge.
  const struct {
    T2DPoint P;
    // The outside points include two lying half a unit within opposite corners of the rebate; the
    // inside ones lie just beyond its edges. A small error in its place or size therefore flips a
    // result.
    bool Inside;
  } points[] = {{{16, -13}, false}, {{19.5, -10.5}, false}, {{12.5, -15.5}, false}, {{11.5, -13}, true},
                {{16, -9.5}, true},  {{16, -16.5}, true},    {{5, -30}, true},       {{25, -13}, false}};
  for (const auto& pt : points)
    EXPECT_EQ(pt.Inside, c.IsPointInside(pt.P)) << pt.P.x << ", " << pt.P.y;
}

TEST_F(Profiles, EndProfileSectionFromAFragmentFile)
{
  // Relative to the base point (90, 40) the fragment spans (10, -20)-(28, 10).
  const std::string file = FFolder.PathOf("frame.frw");
  WriteBytes(file, FragmentBytes({90, 40}, *Rectangle({100, 20}, {118, 50})));
  TParamFurnProfileEnd p;
  // Set beforehand to show that loading a fragment clears it.
  p.T = 3;
  ASSERT_TRUE(p.LoadFragmentFromFile(file));
  EXPECT_TRUE(p.FragmentSelected);
  // X1 and Y1 are the size of the fragment, 28 - 10 = 18 and 10 + 20 = 30. X2 and Y2 are its right
  // and top sides measured from the base point, 28 and 10.
  EXPECT_EQ(18, p.X1);
  EXPECT_EQ(30, p.Y1);
  EXPECT_EQ(28, p.X2);
  EXPECT_EQ(10, p.Y2);
  EXPECT_EQ(0, p.T);
  EXPECT_EQ(ReadBytes(file), p.FragmentStream().Bytes());

  // Wrong measures are put in on purpose; the build must replace them with those of the fragment.
  p.X1 = 99;
  p.T = 5;
  std::unique_ptr<TExtrusionBody> body = Build(p, 400);
  EXPECT_EQ(18, p.X1) << "building from the fragment measures it again";
  EXPECT_EQ(0, p.T);
  // The section is moved so that its upper left corner, (10, 10) from the base point, lands on the
  // origin.
  const TBox box = BoxOf(body->Contour());
  EXPECT_EQ(T2DPoint(0, -30), box.Min);
  EXPECT_EQ(T2DPoint(18, 0), box.Max);
  EXPECT_EQ(4, body->Contour().Count());
  EXPECT_EQ(400, body->Thickness());
  EXPECT_TRUE(FDialogs.Messages.empty());

  const std::string copy = FFolder.PathOf("copy.frw");
  ASSERT_TRUE(p.SaveFragmentToFile(copy));
  EXPECT_EQ(ReadBytes(file), ReadBytes(copy));
}

TEST_F(Profiles, AnOpenFragmentIsRefusedAndAnUnreadableOneBuildsNothing)
{
  T2DElemList open;
  open.AddLine(0, 0, 10, 0);
  // The second line ends at (10, 5) and nothing leads back to (0, 0), so the contour stays open.
  open.AddLine(10, 0, 10, 5);
  const std::string file = FFolder.PathOf("open.frw");
  WriteBytes(file, FragmentBytes({0, 0}, open));
  TParamFurnProfileEnd p;
  p.X1 = 20;
  p.Y1 = 40;
  p.T = 2;
  // A refusal must leave the profile as it was: measures, flag and stream are all checked below.
  EXPECT_FALSE(p.LoadFragmentFromFile(file));
  EXPECT_FALSE(p.FragmentSelected);
  EXPECT_EQ(20, p.X1);
  EXPECT_EQ(2, p.T);
  EXPECT_EQ(0, p.FragmentStream().GetSize());
  ASSERT_EQ(1u, FDialogs.Messages.size());
  EXPECT_EQ("Контур не замкнут", FDialogs.Messages[0].Text);

  // Setting the flag and the bytes directly goes around the check made on loading, so the build
  // itself meets unreadable data.
  p.FragmentSelected = true;
  p.FragmentStream().Write("not a fragment", 14);
  std::unique_ptr<TExtrusionBody> body = Build(p);
  // A body is still returned, with an empty contour, so callers must not take a non-null result
  // for a usable section.
  EXPECT_EQ(0, body->Contour().Count());
  EXPECT_EQ(20, p.X1);
  EXPECT_EQ(1u, FDialogs.Messages.size()) << "a build tells nothing";
}

TEST_F(Profiles, WorkersBuildFromFragmentsAtTheSameTime)
{
  // Each worker has its own designer and fragment, and no editor context of its own.
  const std::vector<uint8_t> fragments[] = {FragmentBytes({0, 0}, *Rectangle({0, -10}, {5, 0})),
                                            FragmentBytes({0, 0}, *Rectangle({0, -20}, {7, 0}))};
  // Each worker writes its own element, and the test reads them after the joins, so no lock is
  // needed.
  int right[2] = {0, 0};
  std::vector<std::thread> workers;
  // The index is captured by value because the loop changes it while the threads run; the rest is
  // captured by reference and outlives them.
  for (int w = 0; w < 2; ++w)
    workers.emplace_back([&, w] {
      TDesigner3D DS;
      TParamFurnProfileEnd p;
      p.FragmentSelected = true;
      p.FragmentStream().Write(fragments[w].data(), static_cast<int64_t>(fragments[w].size()));
      p.Prepare(100);
      // Repeated so that the builds of the two workers have a chance to overlap. The length given
      // once to Prepare serves all 25.
      for (int i = 0; i < 25; ++i) {
        std::unique_ptr<TExtrusionBody> body = p.MakeExtrusion(&DS);
        const TBox box = BoxOf(body->Contour());
        // Counts a build only if it has the size of this worker's own fragment, 5 x 10 or 7 x 20.
        // One mix-up between the threads leaves the count below 25.
        right[w] += body->Contour().Count() == 4 && box.Max.x == (w == 0 ? 5 : 7) && box.Min.y == (w == 0 ? -10 : -20);
      }
    });
  for (std::thread& t : workers)
    t.join();
  EXPECT_EQ(25, right[0]);
  EXPECT_EQ(25, right[1]);
  EXPECT_TRUE(FDialogs.Messages.empty());
}

TEST_F(Profiles, TheFragmentTravelsWithTheItemByteForByte)
{
  const std::string file = FFolder.PathOf("frame.frw");
  WriteBytes(file, FragmentBytes({0, 0}, *Rectangle({0, -12}, {9, 0})));
  TParamFurnProfileEnd p;
  ASSERT_TRUE(p.LoadFragmentFromFile(file));

  TXBSDoc doc("Doc");
  TXBSNode* node = doc.NodeNew("Item");
  p.SaveTo(node);
  ASSERT_NE(nullptr, node->FindNode("FragmentStream"));
  EXPECT_EQ(ReadBytes(file), node->FindNode("FragmentStream")->Data());
  // The class is chosen from what the node holds; the cast below confirms that it is the end
  // profile.
  std::unique_ptr<TParamFurnCustom> loaded = TParamFurnCustom::CreateFromNode(node);
  auto* end = dynamic_cast<TParamFurnProfileEnd*>(loaded.get());
  ASSERT_NE(nullptr, end);
  EXPECT_EQ(p.FragmentStream().Bytes(), end->FragmentStream().Bytes());
  EXPECT_TRUE(TParamFurnCustom::FurnEqual(p, *end));
  EXPECT_TRUE(end->FragmentSelected);
  EXPECT_TRUE(TParamFurnCustom::FurnEqual(p, *p.MakeCopy()));

  // A node without the fragment keeps the stream the item had.
  TXBSNode* bare = doc.NodeNew("Bare");
  bare->WriteFloat("X1", 3);
  // Loading takes X1 from the node, while the absent fragment is not read as an empty one.
  end->LoadFrom(bare);
  EXPECT_EQ(3, end->X1);
  EXPECT_EQ(p.FragmentStream().Bytes(), end->FragmentStream().Bytes());

  // The bytes take part in equality.
  TParamFurnProfileEnd other;
  ASSERT_TRUE(other.LoadFragmentFromFile(file));
  EXPECT_TRUE(TParamFurnCustom::FurnEqual(p, other));
  // The measures still agree, so the changed stream alone must make the items differ.
  other.FragmentStream().Write("x", 1);
  EXPECT_FALSE(TParamFurnCustom::FurnEqual(p, other));
}

TEST_F(Profiles, EndProfileKeysAndDefaults)
{
  TParamFurnProfileEnd p;
  TXBSDoc doc("Doc");
  TXBSNode* node = doc.NodeNew("Item");
  p.SaveTo(node);
  // The default passed to each read is the opposite of what is expected, so a key that was not
  // written fails as well.
  for (const char* key : {"UseTop", "UseBottom", "UseVertical", "UseCompactor"})
    EXPECT_TRUE(node->ReadBool(key, false)) << key;
  for (const char* key : {"X1", "X2", "Y1", "Y2", "T", "Hp", "Sp", "Ha", "Sa", "CompactorOffset"})
    EXPECT_EQ(0, node->ReadFloat(key, -1)) << key;
  EXPECT_EQ(0, node->ReadInteger("MaterialType", -1));
  EXPECT_FALSE(node->ReadBool("FragmentSelected", true));
  EXPECT_EQ(32, node->ReadInteger("FurnType", -1));
  // The fragment's node is written even when there is no fragment, with no data in it.
  ASSERT_NE(nullptr, node->FindNode("FragmentStream"));
  EXPECT_EQ(0u, node->FindNode("FragmentStream")->GetDataSize());
}

// The section is centred on the origin. X2 = 5 is the depth of a slot and T = 4 its height, so the
// right slot covers x from 10 to 15 and y from -2 to 2, mirrored on the left. Thus (13, 0) is
// outside and (9, 0) and (13, 3) are solid.
TEST_F(Profiles, SeparatorHasASlotInEachSide)
{
  TParamFurnProfileSeparator p;
  p.X1 = 30;
  p.Y1 = 20;
  p.X2 = 5;
  p.T = 4;
  std::unique_ptr<TExtrusionBody> body = Build(p);
  const T2DElemList& c = body->Contour();
  EXPECT_TRUE(AllClosed(c));
  const TBox box = BoxOf(c);
  EXPECT_EQ(T2DPoint(-15, -10), box.Min);
  EXPECT_EQ(T2DPoint(15, 10), box.Max);
  const struct {
    T2DPoint P;
    bool Inside;
  } points[] = {{{13, 0}, false}, {{-13, 0}, false}, {{9, 0}, true},   {{-9, 0}, true},
                {{13, 3}, true},  {{-13, -3}, true}, {{0, 9.5}, true}, {{16, 0}, false}};
  for (const auto& pt : points)
    EXPECT_EQ(pt.Inside, c.IsPointInside(pt.P)) << pt.P.x << ", " << pt.P.y;
}

TEST_F(Profiles, SeparatorWithoutSlotsOrWithoutWidth)
{
  TParamFurnProfileSeparator plain;
  plain.X1 = 30;
  plain.Y1 = 20;
  // A slot depth without a slot height cuts nothing.
  plain.X2 = 5;
  std::unique_ptr<TExtrusionBody> body = Build(plain);
  ASSERT_EQ(4, body->Contour().Count());
  EXPECT_EQ(T2DPoint(-15, -10), BoxOf(body->Contour()).Min);

  TParamFurnProfileSeparator none;
  none.Y1 = 20;
  none.T = 4;
  none.X2 = 5;
  // Without X1 there is no section at all, although the slot measures are given. The temporary
  // body lives until the end of this statement, so its contour can be read.
  EXPECT_EQ(0, Build(none)->Contour().Count());
}

TEST_F(Profiles, ConnectorKeepsItsZeroLengthLines)
{
  TParamFurnProfileConnector p;
  // With both widths equal the steps between web and flange shrink to points. Their lines stay in
  // the contour, so it has eight pieces at the same indexes as for unequal widths.
  p.X1 = 10;
  p.X2 = 10;
  std::unique_ptr<TExtrusionBody> body = Build(p);
  const T2DElemList& c = body->Contour();
  ASSERT_EQ(8, c.Count());
  const bool arcs[] = {false, false, true, false, false, false, true, false};
  for (int i = 0; i < 8; ++i)
    EXPECT_EQ(arcs[i], c[i]->IsArc()) << i;
  EXPECT_EQ(c[1]->AsLine().Pos1, c[1]->AsLine().Pos2);
  EXPECT_EQ(c[3]->AsLine().Pos1, c[3]->AsLine().Pos2);
  EXPECT_EQ(T2DPoint(-5, -2), c[2]->AsArc().Pos1);
  const TBox box = BoxOf(c);
  // The arcs start from the level of y = 2 or -2 and bulge by 1 beyond it, which gives the
  // extremes of 3 and -3.
  EXPECT_NEAR(-3, box.Min.y, 1e-9);
  EXPECT_NEAR(3, box.Max.y, 1e-9);
  EXPECT_EQ(10, body->MaterialWidth());
}

TEST_F(Profiles, ConnectorWithAWebNarrowerThanItsFlanges)
{
  TParamFurnProfileConnector p;
  p.X1 = 16;
  p.X2 = 6;
  std::unique_ptr<TExtrusionBody> body = Build(p);
  const T2DElemList& c = body->Contour();
  ASSERT_EQ(8, c.Count());
  EXPECT_TRUE(AllClosed(c));
  // Half the web, 6 / 2 = 3, and half the flange, 16 / 2 = 8, set the x of these two points.
  EXPECT_EQ(T2DPoint(-3, 2), c[0]->AsLine().Pos1);
  EXPECT_EQ(T2DPoint(-8, -2), c[1]->AsLine().Pos2);
  EXPECT_TRUE(c.IsPointInside(T2DPoint(0, 2.5)));
  EXPECT_TRUE(c.IsPointInside(T2DPoint(0, 0)));
}

TEST_F(Profiles, DampingDustAndMaskProfilesStandOnTheOrigin)
{
  TParamFurnProfileAmortized amortized;
  TParamFurnProfileDust dust;
  TParamFurnProfileMask mask;
  // Pointers to the common base let the three classes go through identical checks.
  for (TParamFurnProfileStrip* p : std::initializer_list<TParamFurnProfileStrip*>{&amortized, &dust, &mask}) {
    SCOPED_TRACE(p->ClassName());
    p->B = 12;
    p->S = 7;
    std::unique_ptr<TExtrusionBody> body = Build(*p, 250);
    ASSERT_EQ(4, body->Contour().Count());
    const TBox box = BoxOf(body->Contour());
    // B is centred on the origin, 12 / 2 = 6 to each side, and S rises from zero.
    EXPECT_EQ(T2DPoint(-6, 0), box.Min);
    EXPECT_EQ(T2DPoint(6, 7), box.Max);
    EXPECT_EQ(250, body->Thickness());
    // Not taken from B, which is 12 here.
    EXPECT_EQ(100, body->MaterialWidth());
    EXPECT_EQ(nullptr, p->MakeFurn(&FDS));
  }
}

} // namespace
