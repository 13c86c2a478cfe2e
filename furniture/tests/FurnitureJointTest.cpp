// Furniture joints: the strip found between two panels, its measures and line choice,
// refreshing after a move, the ready items lent to the scheme's fasteners, and the joints
// rebuilt from the records of elastic blocks.
#include "furniture/FurnitureJoint.h"

#include "furniture/FurnPanel.h"
#include "furniture/FurnitureInfo.h"
#include "furniture/FurnitureModel.h"
#include "furniture/InstallationScheme.h"
#include "geometry/Routines3D.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/ObjectList3D.h"
#include "kernel3d/Renderer.h"
#include "persistence/GeometryStore.h"
#include "persistence/XBSNode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr double Pi = std::numbers::pi;
constexpr double Tol = 1e-6;

void ExpectNear(const TVector3d& A, const TVector3d& B, double T = Tol)
{
  EXPECT_NEAR(A.x, B.x, T);
  EXPECT_NEAR(A.y, B.y, T);
  EXPECT_NEAR(A.z, B.z, T);
}

// A joint in a test body is a local and is destroyed before DS, so its panels and designer outlive
// it. NewSide and NewShelf put the panel into the model of DS when no owner is given.
class FurnitureJoint : public testing::Test {
protected:
  TFurnPanel* NewPanel(T3DObjectList* Owner, double W, double H, double Thick = 16)
  {
    auto* p = TObject3D::CreateOwned<TFurnPanel>(Owner);
    p->SetThickness(Thick);
    p->MakeRectangleContour(W, H);
    p->Build();
    return p;
  }
  // A vertical side: its front face at x = 16 facing +x, 600 deep (z from -600 to 0) and
  // 720 high.
  TFurnPanel* NewSide(T3DObjectList* Owner = nullptr)
  {
    // The contour starts at the panel's own origin and the thickness runs along local +z. The
    // quarter turn about Y takes (x, y, z) to (z, y, -x): the width 0..600 becomes z = 0..-600,
    // the thickness 0..16 becomes x = 0..16.
    TFurnPanel* p = NewPanel(Owner ? Owner : DS.Model(), 600, 720);
    p->Rotate(YAxis, Pi / 2);
    p->Build();
    return p;
  }
  // A horizontal shelf 400 wide (x from X) and 500 deep (z from -550 to -50), 16 thick
  // (y from Y), its end face at x = X against the side.
  TFurnPanel* NewShelf(double X, double Y = 300, T3DObjectList* Owner = nullptr, double Thick = 16)
  {
    TFurnPanel* p = NewPanel(Owner ? Owner : DS.Model(), 400, 500, Thick);
    // This turn takes (x, y, z) to (x, z, -y), so the thickness points up. SetPosition follows and
    // places the origin corner: with X = 16 and Y = 300 the shelf fills x = 16..416, y = 300..316,
    // z = -550..-50.
    p->Rotate(XAxis, -Pi / 2);
    p->SetPosition(TVector3d(X, Y, -50));
    p->Build();
    return p;
  }
  TDesigner3D DS;
};

// Panels that do not meet leave the joint's points at zero, so equal ends of the first line mean
// that no strip was found.
bool HasGeometry(const TFurnitureJoint& J) { return !VectorsEqual(J.PointStart1(), J.PointEnd1()); }

TEST_F(FurnitureJoint, ShelfAgainstSideFaceIsFoundAndMeasured)
{
  TFurnPanel* side = NewSide();
  TFurnPanel* shelf = NewShelf(16);
  // The shelf touches with its end and is passed first, so the order stays: Panel1 meets with its
  // edge, Panel2 with its face. The width 16 is the shelf's thickness.
  TFurnitureJoint j(shelf, side);
  ASSERT_TRUE(HasGeometry(j));
  EXPECT_EQ(j.Panel1(), shelf);
  EXPECT_EQ(j.Panel2(), side);
  EXPECT_FALSE(j.SwappedPanels());
  EXPECT_EQ(j.Plane1Type(), jtSideBar);
  EXPECT_EQ(j.Plane2Type(), jtFront);
  EXPECT_NEAR(j.Width(), 16, Tol);
  EXPECT_NEAR(std::fabs(j.WidthDir().y), 1, Tol);
  EXPECT_NEAR(std::fabs(j.Dir().z), 1, Tol);
  EXPECT_EQ(j.FurnPosition(), fpDown);
  // Both lines on the side's face, over the shelf's depth.
  for (const TVector3d& p : {j.PointStart1(), j.PointEnd1(), j.PointStart2(), j.PointEnd2()}) {
    EXPECT_NEAR(p.x, 16, Tol);
    EXPECT_TRUE(std::fabs(p.z + 50) < Tol || std::fabs(p.z + 550) < Tol) << p.z;
  }
  EXPECT_NEAR(j.Length(), 500, Tol);
  // Both lines run the same way, so Start1, End1, End2, Start2 taken in turn go round the strip
  // without crossing it.
  ExpectNear(j.PointEnd1() - j.PointStart1(), j.PointEnd2() - j.PointStart2());
  // The side's centre lies above the shelf: the inside is up.
  ExpectNear(j.InsideVect(), TVector3d(0, 1, 0));
  EXPECT_FALSE(j.Selected());
  EXPECT_FALSE(j.SchemeLoaded());
  EXPECT_TRUE(j.CheckFurnIntersection());

  // SetIndent puts PointStart and PointEnd on one of the two lines as FurnPosition asks: the
  // shelf's lower face, y = 300, for fpDown and the upper, y = 316, for fpUp. It is called again
  // after InvertJointPos, before the points are read.
  j.SetIndent();
  EXPECT_NEAR(j.PointStart().y, 300, Tol);
  EXPECT_NEAR(j.PointEnd().y, 300, Tol);
  j.InvertJointPos();
  EXPECT_EQ(j.FurnPosition(), fpUp);
  j.SetIndent();
  EXPECT_NEAR(j.PointStart().y, 316, Tol);
}

TEST_F(FurnitureJoint, GapOfThreeJoinsFourDoesNot)
{
  struct TCase {
    double Gap;
    bool Joins;
  };
  for (const TCase& c : {TCase{0, true}, TCase{1.5, true}, TCase{3, true}, TCase{3.5, true}, TCase{4, false},
                         TCase{10, false}}) {
    // A designer of its own keeps the panels of earlier cases out of the model. Declared before
    // the joint, it also outlives it.
    TDesigner3D ds;
    auto* side = TObject3D::CreateOwned<TFurnPanel>(ds.Model());
    side->SetThickness(16);
    side->MakeRectangleContour(600, 720);
    side->Rotate(YAxis, Pi / 2);
    side->Build();
    auto* shelf = TObject3D::CreateOwned<TFurnPanel>(ds.Model());
    shelf->SetThickness(16);
    shelf->MakeRectangleContour(400, 500);
    shelf->Rotate(XAxis, -Pi / 2);
    // The gap counts from the side's face at x = 16: a shelf ending at 19.5 still joins, one
    // ending at 20 does not.
    shelf->SetPosition(TVector3d(16 + c.Gap, 300, -50));
    shelf->Build();
    TFurnitureJoint j(side, shelf);
    EXPECT_EQ(HasGeometry(j), c.Joins) << "gap " << c.Gap;
    if (c.Joins) {
      EXPECT_NEAR(j.Width(), 16, Tol);
      EXPECT_NEAR(j.Length(), 500, Tol);
      // The side was passed first, yet the shelf becomes Panel1 because it meets with its edge;
      // SwappedPanels records the exchange.
      EXPECT_EQ(j.Panel1(), shelf) << "gap " << c.Gap;
      EXPECT_TRUE(j.SwappedPanels());
    } else {
      // No joint: zero points, and the joint stays selected.
      ExpectNear(j.PointStart1(), TVector3d());
      ExpectNear(j.PointEnd2(), TVector3d());
      EXPECT_TRUE(j.Selected());
    }
  }
}

TEST_F(FurnitureJoint, ParallelPanelsGiveNoJoint)
{
  TFurnPanel* a = NewShelf(16, 300);
  TFurnPanel* b = NewShelf(16, 316);
  // The shelves fill y = 300..316 and 316..332 and touch over whole faces. Neither meets the other
  // with an edge, so there is no strip and the width stays 0.
  TFurnitureJoint j(a, b);
  EXPECT_FALSE(HasGeometry(j));
  EXPECT_DOUBLE_EQ(j.Width(), 0);
}

TEST_F(FurnitureJoint, PartitionOnBottomLooksInside)
{
  // A bottom 800 x 500, its top face at y = 16; a partition standing on it at x = 392.
  TFurnPanel* bottom = NewPanel(DS.Model(), 800, 500);
  bottom->Rotate(XAxis, -Pi / 2);
  bottom->Build();
  TFurnPanel* partition = NewPanel(DS.Model(), 500, 600);
  partition->Rotate(YAxis, Pi / 2);
  // The partition fills x = 392..408 and stands with its lower edge on the bottom's top face at y
  // = 16.
  partition->SetPosition(TVector3d(392, 16, 0));
  partition->Build();
  TFurnitureJoint j(bottom, partition);
  ASSERT_TRUE(HasGeometry(j));
  EXPECT_EQ(j.Panel1(), partition);
  EXPECT_EQ(j.Plane1Type(), jtSideBar);
  EXPECT_EQ(j.Plane2Type(), jtFront);
  EXPECT_NEAR(std::fabs(j.WidthDir().x), 1, Tol);
  EXPECT_EQ(j.FurnPosition(), fpInside);
  EXPECT_NEAR(j.Width(), 16, Tol);
  EXPECT_NEAR(j.Length(), 500, Tol);
  // Most of the bottom lies on the +x side of the partition: that line is chosen.
  ExpectNear(j.InsideVect(), TVector3d(1, 0, 0));
  // With fpInside the choice follows InsideVect: of the lines at x = 392 and x = 408, the one
  // further along +x is taken.
  j.SetIndent();
  EXPECT_NEAR(j.PointStart().x, 408, Tol);
  EXPECT_NEAR(j.PointStart().y, 16, Tol);
}

TEST_F(FurnitureJoint, BasisPointNearEndReversesOnce)
{
  // C++ does not fix which argument is evaluated first, so either panel may enter the model first.
  // The result must not depend on that.
  TFurnitureJoint j(NewShelf(16), NewSide());
  ASSERT_TRUE(HasGeometry(j));
  const TVector3d start = j.PointStart(), end = j.PointEnd();
  const TVector3d dir = j.Dir();
  // The point is 5 off the line, but the nearer end still decides: start and end change places and
  // Dir turns round. The same call again finds the point beside the start and must not turn the
  // joint back.
  j.SetBasisPoint(end + TVector3d(0, 5, 0));
  ExpectNear(j.PointStart(), end);
  ExpectNear(j.PointEnd(), start);
  ExpectNear(j.Dir(), -dir);
  EXPECT_TRUE(j.DirInverted());
  j.SetBasisPoint(end + TVector3d(0, 5, 0));
  ExpectNear(j.PointStart(), end);
  EXPECT_TRUE(j.DirInverted());
}

TEST_F(FurnitureJoint, RefreshFollowsMovedPanelAndKeepsInversion)
{
  TFurnPanel* side = NewSide();
  TFurnPanel* shelf = NewShelf(16);
  TFurnitureJoint j(side, shelf);
  ASSERT_TRUE(j.SwappedPanels());
  j.InvertDirection();
  const TVector3d dir = j.Dir();
  // The shelf now fills y = 400..416 and z = -570..-70. The checks use the middles, 408 with 8
  // either way and -320 with 250 either way, so they hold whichever line or end comes first.
  shelf->Translate(TVector3d(0, 100, -20));
  shelf->Build();
  j.Refresh();
  EXPECT_EQ(j.Panel1(), shelf);
  EXPECT_EQ(j.Panel2(), side);
  EXPECT_TRUE(j.DirInverted());
  ExpectNear(j.Dir(), dir);
  EXPECT_NEAR(std::fabs(j.PointStart1().y - 408), 8, Tol);
  EXPECT_NEAR(std::fabs(j.PointStart2().y - 408), 8, Tol);
  EXPECT_NEAR(std::fabs(j.PointStart1().z + 320), 250, Tol);
  EXPECT_NEAR(j.Width(), 16, Tol);
  EXPECT_NEAR(j.Length(), 500, Tol);
  ExpectNear(j.BasisPoint(), j.PointStart());
  // This is a dot product: +500 rather than -500 shows that the refreshed lines run along the
  // kept, reversed direction.
  EXPECT_NEAR((j.PointEnd1() - j.PointStart1()) * j.Dir(), 500, Tol);

  // Moved away, the joint keeps what it had.
  const TVector3d before = j.PointStart1();
  // The shelf's end is now 50 from the side's face, past the joining distance. Refresh then keeps
  // the old points and width, whereas a joint newly built on such panels has zero points.
  shelf->Translate(TVector3d(50, 0, 0));
  shelf->Build();
  j.Refresh();
  ExpectNear(j.PointStart1(), before);
  EXPECT_NEAR(j.Width(), 16, Tol);
}

TEST_F(FurnitureJoint, ThinPanelDecidedBySecondPass)
{
  // Against a side thinner than 3.5 mm the lines of both of its faces lie near the
  // shelf's edges; the second pass keeps those within 1.9 mm. When both panels are that
  // thin, all four lines stay and there is no joint.
  struct TCase {
    double SideThick, ShelfThick, Gap;
    bool Joins;
    double Width;
  };
  // In the first case the side's faces are at x = 0 and 3 and the shelf ends at 3: the far face is
  // 3 away, so only the 1.9 limit drops it. With two panels of 1.5 the far face is 1.5 away,
  // within that limit too.
  for (const TCase& c : {TCase{3, 16, 0, true, 16}, TCase{3, 16, 1, true, 16}, TCase{16, 3, 0, true, 3},
                         TCase{1.5, 1.5, 0, false, 0}}) {
    TDesigner3D ds;
    TFurnPanel* side = NewPanel(ds.Model(), 600, 720, c.SideThick);
    side->Rotate(YAxis, Pi / 2);
    side->Build();
    TFurnPanel* shelf = NewPanel(ds.Model(), 400, 500, c.ShelfThick);
    shelf->Rotate(XAxis, -Pi / 2);
    shelf->SetPosition(TVector3d(c.SideThick + c.Gap, 300, -50));
    shelf->Build();
    TFurnitureJoint j(shelf, side);
    SCOPED_TRACE(testing::Message() << c.SideThick << " " << c.ShelfThick << " " << c.Gap);
    ASSERT_EQ(HasGeometry(j), c.Joins);
    EXPECT_NEAR(j.Width(), c.Width, Tol);
    if (c.Joins) {
      EXPECT_EQ(j.Panel1(), shelf);
      // The strip lies on the side's face, not on the shelf's end: with a side of 3 and a gap of 1
      // the shelf ends at x = 4 while the points are at x = 3.
      EXPECT_NEAR(j.PointStart1().x, c.SideThick, Tol);
      EXPECT_NEAR(j.PointEnd2().x, c.SideThick, Tol);
    }
  }
}

TEST_F(FurnitureJoint, SchemeOwnedOrLent)
{
  TFurnitureJoint j(NewShelf(16), NewSide());
  // The first call makes a scheme and later calls return the same one. To learn whether there is a
  // scheme without making it, ask SchemeLoaded.
  TInstallationScheme* own = j.Scheme();
  ASSERT_NE(own, nullptr);
  EXPECT_TRUE(j.SchemeLoaded());
  EXPECT_EQ(own->Designer(), &DS);
  EXPECT_EQ(j.Scheme(), own);
  // This scheme is destroyed before j, so the joint must neither delete it nor touch it in its
  // destructor.
  TInstallationScheme lent(&DS);
  lent.SetName("Lent");
  j.SetScheme(&lent);
  EXPECT_FALSE(j.SchemeLoaded());
  EXPECT_EQ(j.Scheme(), &lent);
  EXPECT_EQ(j.SchemeName(), "Lent");
}

TEST_F(FurnitureJoint, SourceCacheLentToBothFastenersOfTheScheme)
{
  // The cache comes before the joint and the scheme because the scheme's fasteners will hold its
  // address. It is given plain pointers, while plate and pin go on owning the items.
  FurnInstall::TFastenerCache cache;
  auto plate = TObject3D::Create<TFastener>(&DS);
  plate->SetName("Plate");
  auto pin = TObject3D::Create<TFastener>(&DS);
  pin->SetName("Pin");
  cache.Add(plate.get());
  cache.Add(pin.get());

  TFurnitureJoint j(NewShelf(16), NewSide());
  // Nothing to lend to, and no scheme is made for it.
  j.SetSourceCache(&cache);
  EXPECT_FALSE(j.SchemeLoaded());

  // Items of files that are not there: only the ready items can be made.
  TInstallationScheme scheme(&DS);
  scheme.SetName("Plates");
  auto main = std::make_unique<TFurnitureInfo>(&DS, "no-such-dir/plate.f3d");
  main->SetName("Plate");
  scheme.SetFurn(std::move(main));
  auto second = std::make_unique<TFurnitureInfo>(&DS, "no-such-dir/pin.f3d");
  second->SetName("Pin");
  scheme.SetSecondFurn(std::move(second));
  j.SetScheme(&scheme);

  j.SetSourceCache(&cache);
  EXPECT_EQ(scheme.Furn()->CacheFurnitureList(), &cache);
  EXPECT_EQ(scheme.SecondFurn()->CacheFurnitureList(), &cache);
  // The pin was added last but is asked for first, so an item is matched to its fastener and not
  // handed out in order of adding. A used item leaves the cache, which ends at 0.
  EXPECT_EQ(scheme.SecondFurn()->Make(16, 16, 0), pin.get());
  EXPECT_EQ(scheme.Furn()->Make(16, 16, 0), plate.get());
  EXPECT_EQ(cache.Count(), 0);

  // With neither a cache nor a file to read, Make has no source left and returns null.
  j.SetSourceCache(nullptr);
  EXPECT_EQ(scheme.Furn()->CacheFurnitureList(), nullptr);
  EXPECT_EQ(scheme.SecondFurn()->CacheFurnitureList(), nullptr);
  EXPECT_EQ(scheme.Furn()->Make(16, 16, 0), nullptr);
  EXPECT_EQ(scheme.SecondFurn()->Make(16, 16, 0), nullptr);
}

TEST_F(FurnitureJoint, FrontDirKeptInFirstPanelsCoordinates)
{
  TFurnPanel* shelf = NewShelf(16);
  TFurnitureJoint j(shelf, NewSide());
  // The direction is given in global terms but kept relative to Panel1. Half a turn of the shelf
  // about X takes +z to -z, and FrontDir follows without a Refresh.
  j.SetFrontDir(TVector3d(0, 0, 1));
  ExpectNear(j.FrontDir(), TVector3d(0, 0, 1));
  shelf->Rotate(XAxis, Pi);
  ExpectNear(j.FrontDir(), TVector3d(0, 0, -1));
}

class TLineRecorder : public TNullRenderer {
public:
  void DrawLines(TVectorList* Lines) override
  {
    ++Calls;
    for (int i = 0; i < Lines->Count(); ++i)
      Points.push_back((*Lines)[i]);
  }
  void SetColor(TColor Color, double Transparency) override
  {
    DrawnColor = Color;
    DrawnTransparency = Transparency;
  }
  int Calls = 0;
  std::vector<TVector3d> Points;
  TColor DrawnColor = 0;
  double DrawnTransparency = -1;
};

TEST_F(FurnitureJoint, BordersDrawnAsOneListOfFourSegments)
{
  TFurnitureJoint j(NewShelf(16), NewSide());
  TLineRecorder rd;
  // The renderer starts in another mode, so rmLines below can only come from DrawBorders, which
  // leaves it set.
  rd.SetMode(rmFill);
  j.DrawBorders(&rd, 0x0000FF, 0.25);
  EXPECT_EQ(rd.Calls, 1);
  EXPECT_EQ(rd.Mode(), rmLines);
  EXPECT_DOUBLE_EQ(rd.LineWidth(), 1.5);
  EXPECT_EQ(rd.DrawnColor, static_cast<TColor>(0x0000FF));
  EXPECT_DOUBLE_EQ(rd.DrawnTransparency, 0.75);
  // Each pair of points is one segment: along the first line, across at the ends, back along the
  // second line and across at the starts. The opacity 0.25 arrived above as a transparency of 1 -
  // 0.25 = 0.75.
  const std::vector<TVector3d> expected{j.PointStart1(), j.PointEnd1(), j.PointEnd1(), j.PointEnd2(),
                                        j.PointEnd2(),   j.PointStart2(), j.PointStart2(), j.PointStart1()};
  ASSERT_EQ(rd.Points.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i)
    ExpectNear(rd.Points[i], expected[i]);
}

// ---- joints rebuilt from an elastic block's records --------------------------------------

class ElasticBlockJoints : public FurnitureJoint {
protected:
  void SetUp() override
  {
    // Shelf and Fastener sit in Inner, a level below Side and Other, so the search must enter
    // nested blocks. A number ties the objects together: it is a record's value, an entry in a
    // panel's Joints section and the fastener's Joint value.
    Block = TObject3D::CreateOwned<TFurnBlock>(DS.Model());
    Inner = TObject3D::CreateOwned<TFurnBlock>(Block);
    Side = NewSide(Block);
    Shelf = NewShelf(16, 300, Inner);
    Other = NewShelf(16, 500, Block);
    Fastener = TObject3D::CreateOwned<T3DObjectList>(Inner);
    Fastener->Rotate(XAxis, Pi); // its +Y axis points down
    TXBSNode* records = Block->ParamSectionNode("Joints", true);
    AddRecord(records, 5, "Confirmat");
    AddRecord(records, 7, "Dowels"); // two panels, no fastener
    AddRecord(records, 9, "Lonely"); // one panel
    // A record without a number must be passed over and must not spoil the valid ones beside it.
    records->NodeNew("")->SetAsString("not a number");
    ListJoints(Side, {5, 7, 9});
    ListJoints(Shelf, {5});
    ListJoints(Other, {7});
    Fastener->ParamSectionNode("Joint", true)->SetAsInteger(5);
  }
  static void ListJoints(TFurnPanel* Panel, std::initializer_list<int> IDs)
  {
    TXBSNode* s = Panel->ParamSectionNode("Joints", true);
    for (int id : IDs)
      s->NodeNew("")->SetAsInteger(id);
  }
  static void AddRecord(TXBSNode* Records, int ID, const std::string& SchemeName)
  {
    TXBSNode* r = Records->NodeNew("");
    r->SetAsInteger(ID);
    TXBSNode* scheme = r->NodeNew("Scheme");
    scheme->SetAsString(SchemeName);
    scheme->WriteFloat("PrimStep", 32);
    r->WriteInteger("FurnPos", fpBack);
    WriteVectorToXBSChild(*r, "FrontDir", TVector3d(0, 0, 1));
    WriteVectorToXBSChild(*r, "BasisPt", TVector3d(16, 300, -550));
  }

  TFurnBlock* Block = nullptr;
  TFurnBlock* Inner = nullptr;
  TFurnPanel* Side = nullptr;
  TFurnPanel* Shelf = nullptr;
  TFurnPanel* Other = nullptr;
  T3DObjectList* Fastener = nullptr;
};

TEST_F(ElasticBlockJoints, RecordWithTwoPanelsAndFastenerIsRebuilt)
{
  TFurnitureJointsList list;
  list.AddFromElasticBlock(Block, "", false);
  ASSERT_EQ(list.Count(), 1);
  TFurnitureJoint* j = list[0];
  EXPECT_TRUE(j->UpdatingOldJoints());
  EXPECT_TRUE(j->SchemeLoaded());
  EXPECT_EQ(j->Scheme()->Name(), "Confirmat");
  EXPECT_DOUBLE_EQ(j->Scheme()->PrimStep(), 32);
  ASSERT_EQ(j->FurnitureList().Count(), 1);
  EXPECT_EQ(j->FurnitureList()[0], Fastener);
  EXPECT_EQ(j->FurnPosition(), fpBack);
  EXPECT_EQ(j->Panel1(), Shelf);
  // The fastener's +Y points down, along the width from the upper line to the lower one.
  EXPECT_EQ(j->FirstPoints(), j->WidthDir().y < 0);
  // The joint starts at the end nearer to the stored basis point.
  EXPECT_NEAR(j->PointStart().z, -550, Tol);
  // The stored point only chooses the end to start from; after that BasisPoint is the joint's own
  // start.
  ExpectNear(j->BasisPoint(), j->PointStart());
  // The stored direction is in the panel's coordinates: the shelf's local +Z is global +Y after
  // its turn about X.
  ExpectNear(j->FrontDir(), j->Panel1()->NToGlobal(TVector3d(0, 0, 1)));
}

TEST_F(ElasticBlockJoints, FilteredBySchemeNameAndSelection)
{
  struct TCase {
    const char* Scheme;
    bool Selected;
    TObject3D* Select;
    int Count;
  };
  // Names are compared with case, and asking for Dowels does not make up for its missing fastener.
  // Where a selection is required, Side or the Inner block around shelf and fastener is enough;
  // Other belongs to record 7 only.
  for (const TCase& c : {TCase{"Confirmat", false, nullptr, 1}, TCase{"confirmat", false, nullptr, 0},
                         TCase{"Dowels", false, nullptr, 0}, TCase{"", true, nullptr, 0},
                         TCase{"", true, Inner, 1}, TCase{"", true, Side, 1}, TCase{"", true, Other, 0}}) {
    if (c.Select)
      c.Select->SetSelected(true);
    TFurnitureJointsList list;
    list.AddFromElasticBlock(Block, c.Scheme, c.Selected);
    EXPECT_EQ(list.Count(), c.Count) << c.Scheme << " " << c.Selected;
    // The cases share one block. A selection left on Inner or Side would give the last case one
    // joint instead of none.
    if (c.Select)
      c.Select->SetSelected(false);
  }
}

TEST_F(ElasticBlockJoints, BlockWithoutRecordsGivesNothing)
{
  // The panels and the fastener still carry their numbers, but without the block's records nothing
  // is rebuilt. A null block is accepted and adds nothing either.
  Block->ParamRemoveSection("Joints");
  TFurnitureJointsList list;
  list.AddFromElasticBlock(Block, "", false);
  EXPECT_EQ(list.Count(), 0);
  list.AddFromElasticBlock(nullptr, "", false);
  EXPECT_EQ(list.Count(), 0);
}

TEST(JointObjectsMap, EntryMadeOnce)
{
  TJointObjectsMap map;
  // Three requests with two numbers leave two entries, and a negative number is a key like any
  // other.
  TJointObjects& a = map.GetJoint(3);
  EXPECT_EQ(&map.GetJoint(3), &a);
  EXPECT_NE(&map.GetJoint(-1), &a);
  EXPECT_EQ(map.Count(), 2);
}

} // namespace
