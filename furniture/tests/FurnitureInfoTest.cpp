// Furniture installation: where an item lands at the corner of two panels, on a face and
// on an edge face, the placings that refuse, the hinge offset, items loaded once from a
// file and copied for each placement, the ready-item cache, names that are not files,
// and the stored forms of a reference.
#include "furniture/FurnitureInfo.h"

#include "furniture/FurnPanel.h"
#include "furniture/ModelFile.h"
#include "furniture/ParamFastenerKinds.h"
#include "furniture/ParamHinges.h"
#include "furniture/RegisterFurnitureClasses.h"
#include "furniture/ScriptFurnitureValue.h"
#include "geometry/Matrix3D.h"
#include "geometry/Routines3D.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Model3D.h"
#include "persistence/GeometryStore.h"
#include "persistence/TempFile.h"
#include "persistence/XBSDoc.h"
#include "persistence/XBSNode.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

void ExpectNear(const TVector3d& A, const TVector3d& B, double Tol = 1e-9)
{
  EXPECT_NEAR(A.x, B.x, Tol);
  EXPECT_NEAR(A.y, B.y, Tol);
  EXPECT_NEAR(A.z, B.z, Tol);
}

// Where the item's own axes point in the model.
void ExpectAxes(TObject3D* Obj, const TVector3d& X, const TVector3d& Y, const TVector3d& Z)
{
  SCOPED_TRACE("axes");
  ExpectNear(Obj->NToGlobal(XAxis), X);
  ExpectNear(Obj->NToGlobal(YAxis), Y);
  ExpectNear(Obj->NToGlobal(ZAxis), Z);
}

std::unique_ptr<TParamFastener> MiniFix()
{
  auto m = std::make_unique<TMiniFixFastener>();
  m->SetName("Minifix 15");
  m->D = 15;
  m->H = 12.5;
  return m;
}

std::unique_ptr<TParamFastener> Screw()
{
  auto s = std::make_unique<TScrewFastener>();
  s->SetName("Screw 4x50");
  s->d1 = 5;
  s->d2 = 3;
  s->h = 50;
  return s;
}

std::unique_ptr<TParamFastener> Hinge()
{
  auto h = std::make_unique<THingeFastener>();
  h->SetName("Hinge 35");
  h->D = 35;
  h->H = 12.5;
  h->Y = 22.5;
  return h;
}

// A cabinet corner: a 600 x 400 bottom lying at z 0..16, a side standing on it at
// x 0..16 (its back face at x = 16 looks into the cabinet), and a door in front at
// y -16..0 reaching from x = DoorLeft to 400.
class FurnitureInfoTest : public ::testing::Test {
protected:
  void SetUp() override { RegisterFurnitureClasses(); }

  TFurnPanel* NewPanel(double W, double H, const TVector3d& ZDir, const TVector3d& YDir, const TVector3d& Pos,
                       double XMin = 0)
  {
    auto* p = TObject3D::CreateOwned<TFurnPanel>(DS.Model());
    p->SetThickness(16);
    p->MakeRectangleContour(T2DPoint{XMin, 0}, T2DPoint{W, H});
    p->SetRotMatrix(CreateOrientMatrix(ZDir, YDir));
    p->SetPosition(Pos);
    p->Build();
    return p;
  }
  TFurnPanel* Bottom() { return NewPanel(600, 400, ZAxis, YAxis, ZeroVector); }
  TFurnPanel* Side() { return NewPanel(500, 400, NegXAxis, YAxis, TVector3d(16, 0, 16)); }
  TFurnPanel* Door(double DoorLeft) { return NewPanel(400, 500, NegYAxis, ZAxis, ZeroVector, DoorLeft); }

  TDesigner3D DS{nullptr};
};

TEST_F(FurnitureInfoTest, PanelsOfTheFixtureStandWhereTheCommentSays)
{
  TFurnPanel* side = Side();
  TPlane back = side->CalcPanelPlane(fpfBack, true);
  ExpectNear(back.N, XAxis);
  EXPECT_NEAR(PlaneSignedDistance(back, TVector3d(16, 0, 0)), 0, 1e-9);
  TFurnPanel* door = Door(0);
  TPlane doorBack = door->CalcPanelPlane(fpfBack, true);
  ExpectNear(doorBack.N, YAxis);
  EXPECT_NEAR(PlaneSignedDistance(doorBack, TVector3d(0, 0, 0)), 0, 1e-9);
}

// ---- at the corner of two panels ------------------------------------------------------

TEST_F(FurnitureInfoTest, FaceFaceItemSitsOnTheInnerCornerLine)
{
  TFurnPanel* side = Side();
  TFurnPanel* bottom = Bottom();
  TFurnitureInfo info(&DS);
  info.SetParams(MiniFix().get());
  std::unique_ptr<TObject3D> obj(info.Mount(side, bottom, TVector3d(15, 100, 17), 0));
  ASSERT_NE(obj, nullptr);
  EXPECT_EQ(obj->Owner(), nullptr);
  ExpectNear(obj->Position(), TVector3d(16, 100, 16));
  // Z against the line of the side's back face and the bottom's top face, Y off the
  // side's back face.
  ExpectAxes(obj.get(), ZAxis, XAxis, YAxis);
  // Thick1 is the second panel's, Thick2 the first's.
  EXPECT_DOUBLE_EQ(info.Params()->Thickness1(), 16);
  EXPECT_DOUBLE_EQ(info.Params()->Thickness2(), 16);
}

TEST_F(FurnitureInfoTest, NearestOfTheFourFaceLinesIsTaken)
{
  TFurnPanel* side = Side();
  TFurnPanel* bottom = Bottom();
  struct {
    TVector3d Pos, Expected, YDir;
  } cases[] = {
      {{16, 50, 16}, {16, 50, 16}, XAxis},    // side back, bottom top
      {{17, 50, -2}, {16, 50, 0}, XAxis},     // side back, bottom underside
      {{-1, 50, 15}, {0, 50, 16}, NegXAxis},  // side front, bottom top
      {{-3, 50, -3}, {0, 50, 0}, NegXAxis},   // side front, bottom underside
  };
  for (const auto& c : cases) {
    TFurnitureInfo info(&DS);
    info.SetParams(MiniFix().get());
    std::unique_ptr<TObject3D> obj(info.Mount(side, bottom, c.Pos, 0));
    ASSERT_NE(obj, nullptr);
    ExpectNear(obj->Position(), c.Expected);
    ExpectNear(obj->NToGlobal(YAxis), c.YDir);
  }
}

TEST_F(FurnitureInfoTest, FaceButtItemGoesThroughTheFarFaceIntoTheButt)
{
  TFurnPanel* side = Side();
  TFurnPanel* bottom = Bottom();
  TFurnitureInfo info(&DS);
  info.SetParams(Screw().get());
  std::unique_ptr<TObject3D> obj(info.Mount(side, bottom, TVector3d(3, 120, 40), 0));
  ASSERT_NE(obj, nullptr);
  // On the bottom's underside, under the middle of the side's thickness.
  ExpectNear(obj->Position(), TVector3d(8, 120, 0));
  // The screw's holes run along its X: up through the bottom into the side.
  ExpectAxes(obj.get(), ZAxis, XAxis, YAxis);
  auto* fit = dynamic_cast<TFastener*>(obj.get());
  ASSERT_NE(fit, nullptr);
  EXPECT_DOUBLE_EQ(fit->ParamOffset(), 16);
}

TEST_F(FurnitureInfoTest, GivenFirstPanelThicknessReplacesItsOwn)
{
  TFurnPanel* side = Side();
  TFurnPanel* bottom = Bottom();
  for (double given : {0.0, 18.0}) {
    TFurnitureInfo info(&DS);
    info.SetParams(Screw().get());
    std::unique_ptr<TObject3D> obj(info.Mount(side, bottom, TVector3d(3, 120, 40), given));
    ASSERT_NE(obj, nullptr);
    const double t = given == 0 ? 16 : 18;
    EXPECT_DOUBLE_EQ(info.Params()->Thickness2(), t);
    // The butt's middle plane lies at half that thickness inside the side.
    EXPECT_NEAR(obj->Position().x, 16 - t / 2, 1e-9);
  }
}

TEST_F(FurnitureInfoTest, PinAtADistanceFromTheFaceMovesToThatFace)
{
  TFurnPanel* side = Side();
  TFurnPanel* bottom = Bottom();
  auto pin = std::make_unique<TPinFastener>();
  pin->d = 8;
  pin->h = 30;
  pin->y = 5;
  TFurnitureInfo info(&DS);
  info.SetParams(pin.get());
  // Pos on the side's front side of its middle (x < 8): 5 mm inside the front face
  // (x = 0); on its back side: 5 mm inside the back face (x = 16).
  std::unique_ptr<TObject3D> front(info.Mount(side, bottom, TVector3d(2, 100, 40), 0));
  ASSERT_NE(front, nullptr);
  ExpectNear(front->Position(), TVector3d(5, 100, 0));
  std::unique_ptr<TObject3D> back(info.Mount(side, bottom, TVector3d(14, 100, 40), 0));
  ASSERT_NE(back, nullptr);
  ExpectNear(back->Position(), TVector3d(11, 100, 0));
}

TEST_F(FurnitureInfoTest, ParallelPanelsGiveNoItem)
{
  TFurnPanel* bottom = Bottom();
  TFurnPanel* shelf = NewPanel(600, 400, ZAxis, YAxis, TVector3d(0, 0, 300));
  for (auto make : {&MiniFix, &Screw}) {
    TFurnitureInfo info(&DS);
    info.SetParams(make().get());
    EXPECT_EQ(info.Mount(bottom, shelf, TVector3d(10, 10, 20), 0), nullptr);
  }
  // Nothing was left in the model.
  EXPECT_EQ(DS.Model()->Count(), 2);
}

TEST_F(FurnitureInfoTest, EmptyReferenceMountsNothing)
{
  TFurnitureInfo info(&DS);
  EXPECT_TRUE(info.Empty());
  EXPECT_EQ(info.Mount(Side(), Bottom(), TVector3d(16, 100, 16), 0), nullptr);
  EXPECT_EQ(info.FindDatumMode(), fdmNone);
}

// ---- the hinge offset ----------------------------------------------------------------------

TEST_F(FurnitureInfoTest, HingeOffsetIsHowFarTheDoorReachesOverTheSide)
{
  struct {
    double DoorLeft, Offset;
  } cases[] = {{0, 16}, {6, 10}, {-30, 16}, {16, 0}, {20, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.DoorLeft);
    TFurnPanel* side = Side();
    TFurnPanel* door = Door(c.DoorLeft);
    EXPECT_NEAR(TFurnitureInfo::CalcHingeOffset(side, door, TVector3d(16, 0, 250)), c.Offset, 1e-9);
    TFurnitureInfo info(&DS);
    info.SetParams(Hinge().get());
    std::unique_ptr<TObject3D> obj(info.Mount(side, door, TVector3d(16, 0, 250), 0));
    ASSERT_NE(obj, nullptr);
    EXPECT_NEAR(info.Params()->HingeOffset(), c.Offset, 1e-9);
    side->Free();
    door->Free();
  }
}

TEST_F(FurnitureInfoTest, ParallelPanelsHaveNoHingeOffset)
{
  TFurnPanel* bottom = Bottom();
  TFurnPanel* shelf = NewPanel(600, 400, ZAxis, YAxis, TVector3d(-50, 0, 300));
  EXPECT_FALSE(TFurnitureInfo::FindJointFaces(bottom, shelf, TVector3d(0, 0, 0)));
  EXPECT_EQ(TFurnitureInfo::CalcHingeOffset(bottom, shelf, TVector3d(0, 0, 0)), 0);
}

// ---- on a face and on an edge face ----------------------------------------------------------

TEST_F(FurnitureInfoTest, ItemOnAFaceTakesTheNearerFaceAndTurnsByDegrees)
{
  TFurnPanel* bottom = Bottom();
  struct {
    TVector3d Pos;
    double Angle;
    TVector3d Position, X, Y, Z;
  } cases[] = {
      {{100, 50, 3}, 0, {100, 50, 0}, NegXAxis, YAxis, NegZAxis},
      {{100, 50, 3}, 90, {100, 50, 0}, YAxis, XAxis, NegZAxis},
      {{100, 50, 12}, 0, {100, 50, 16}, XAxis, YAxis, ZAxis},
      {{100, 50, 12}, 90, {100, 50, 16}, YAxis, NegXAxis, ZAxis},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Angle);
    TFurnitureInfo info(&DS);
    auto hole = std::make_unique<THoleFastener>();
    hole->d = 8;
    info.SetParams(hole.get());
    std::unique_ptr<TObject3D> obj(info.Mount1(bottom, c.Pos, c.Angle));
    ASSERT_NE(obj, nullptr);
    ExpectNear(obj->Position(), c.Position);
    ExpectAxes(obj.get(), c.X, c.Y, c.Z);
  }
}

TEST_F(FurnitureInfoTest, ButtPlaneIsTheEdgeFaceOnThePositionsSide)
{
  TFurnPanel* bottom = Bottom();
  struct {
    TVector3d Pos, Dir, Normal;
  } cases[] = {
      {{100, 395, 8}, XAxis, YAxis},
      {{100, 5, 8}, NegXAxis, NegYAxis},
      {{590, 100, 8}, YAxis, XAxis},
      {{10, 100, 8}, YAxis * 3, NegXAxis},
  };
  for (const auto& c : cases) {
    std::optional<TPlane> plane = TFurnitureInfo::CalcButtPlane(bottom, c.Pos, c.Dir);
    ASSERT_TRUE(plane);
    ExpectNear(plane->N, c.Normal);
    EXPECT_NEAR(PlaneSignedDistance(*plane, c.Pos), 0, 1e-9);
  }
  // Along no edge face: no plane, and no item.
  for (const TVector3d& dir : {TVector3d(1, 1, 0), ZAxis, ZeroVector}) {
    EXPECT_FALSE(TFurnitureInfo::CalcButtPlane(bottom, TVector3d(100, 395, 8), dir));
    TFurnitureInfo info(&DS);
    info.SetParams(MiniFix().get());
    EXPECT_EQ(info.MountButt(bottom, TVector3d(100, 395, 8), dir), nullptr);
  }
  EXPECT_EQ(DS.Model()->Count(), 1);
}

TEST_F(FurnitureInfoTest, ItemOnAnEdgeFace)
{
  TFurnPanel* bottom = Bottom();
  {
    // Face to face: on the line of the nearer face and the edge face.
    TFurnitureInfo info(&DS);
    info.SetParams(MiniFix().get());
    std::unique_ptr<TObject3D> obj(info.MountButt(bottom, TVector3d(100, 395, 12), XAxis));
    ASSERT_NE(obj, nullptr);
    ExpectNear(obj->Position(), TVector3d(100, 395, 12));
    ExpectAxes(obj.get(), NegYAxis, ZAxis, NegXAxis);
  }
  {
    // Through a face into the butt: moved to the middle of the thickness and one
    // thickness out, pointing back into the edge.
    TFurnitureInfo info(&DS);
    info.SetParams(Screw().get());
    std::unique_ptr<TObject3D> obj(info.MountButt(bottom, TVector3d(100, 395, 12), XAxis));
    ASSERT_NE(obj, nullptr);
    ExpectNear(obj->Position(), TVector3d(100, 411, 8));
    ExpectAxes(obj.get(), NegYAxis, NegZAxis, XAxis);
    EXPECT_DOUBLE_EQ(static_cast<TFastener*>(obj.get())->ParamOffset(), 16);
  }
}

// ---- between two planes ---------------------------------------------------------------------

TEST_F(FurnitureInfoTest, PlaneMountPassesTheHingeOffsetOnlyToHinges)
{
  const TPlane side = PlaneByNormalAndPoint(XAxis, TVector3d(16, 0, 0));
  const TPlane door = PlaneByNormalAndPoint(YAxis, TVector3d(0, 0, 0));
  struct {
    std::unique_ptr<TParamFastener> (*Make)();
    double Offset;
  } cases[] = {{&Hinge, 7}, {&MiniFix, 0}};
  for (const auto& c : cases) {
    TFurnitureInfo info(&DS);
    info.SetParams(c.Make().get());
    std::unique_ptr<TObject3D> obj(info.SimplePlaneMount(side, door, TVector3d(20, 3, 100), 16, 18, 7));
    ASSERT_NE(obj, nullptr);
    EXPECT_DOUBLE_EQ(info.Params()->HingeOffset(), c.Offset);
    EXPECT_DOUBLE_EQ(info.Params()->Thickness1(), 18);
    EXPECT_DOUBLE_EQ(info.Params()->Thickness2(), 16);
    ExpectNear(obj->Position(), TVector3d(16, 0, 100));
    EXPECT_DOUBLE_EQ(static_cast<TFastener*>(obj.get())->ParamOffset(), 18);
  }
}

TEST_F(FurnitureInfoTest, PlaneMountByDatumMode)
{
  const TPlane p1 = PlaneByNormalAndPoint(XAxis, TVector3d(16, 0, 0));
  const TPlane p2 = PlaneByNormalAndPoint(NegZAxis, TVector3d(0, 0, 0));
  {
    // Face to butt: the first plane moved half its thickness back, then out by T.
    TFurnitureInfo info(&DS);
    info.SetParams(Screw().get());
    std::unique_ptr<TObject3D> obj(info.SimplePlaneMount(p1, p2, TVector3d(9, 50, 4), 16, 18, 0));
    ASSERT_NE(obj, nullptr);
    ExpectNear(obj->Position(), TVector3d(8, 50, -18));
    ExpectNear(obj->NToGlobal(YAxis), NegXAxis);
  }
  {
    // Face to edge: Z off the first plane.
    auto dbl = std::make_unique<TDoubleMiniFixFastener>();
    dbl->D = 10;
    dbl->H = 10;
    TFurnitureInfo info(&DS);
    info.SetParams(dbl.get());
    std::unique_ptr<TObject3D> obj(info.SimplePlaneMount(p1, p2, TVector3d(9, 50, 4), 16, 18, 0));
    ASSERT_NE(obj, nullptr);
    ExpectNear(obj->Position(), TVector3d(16, 50, 0));
    ExpectNear(obj->NToGlobal(ZAxis), XAxis);
  }
  {
    // A hole has no place between two planes; parallel planes have none for anything.
    auto hole = std::make_unique<THoleFastener>();
    hole->d = 5;
    TFurnitureInfo info(&DS);
    info.SetParams(hole.get());
    EXPECT_EQ(info.SimplePlaneMount(p1, p2, TVector3d(9, 50, 4), 16, 18, 0), nullptr);
    TFurnitureInfo minifix(&DS);
    minifix.SetParams(MiniFix().get());
    EXPECT_EQ(minifix.SimplePlaneMount(p1, p1, TVector3d(9, 50, 4), 16, 18, 0), nullptr);
  }
}

// ---- items from files ----------------------------------------------------------------------

class FurnitureFileTest : public FurnitureInfoTest {
protected:
  // A fitting file: the design "Plate" of datum mode face to face.
  std::string FittingFile(const std::string& Name)
  {
    TXBS3DFile file(&DS);
    file.WriteHeader();
    file.ArticleNode()->WriteInteger("DatumMode", fdmFaceFace);
    TXBSNode* item = file.FurnListNode()->NodeNew("Item");
    item->WriteString("Name", "Plate");
    item->WriteInteger("DatumMode", fdmFaceFace);
    const std::string path = Folder.Path() + "/" + Name;
    file.SaveToFile(path);
    return path;
  }
  TTempFolder Folder{"kd_furninfo_"};
};

TEST_F(FurnitureFileTest, FileIsLoadedOnceAndClonedForEachPlacement)
{
  TFurnPanel* side = Side();
  TFurnPanel* bottom = Bottom();
  const std::string path = FittingFile("plate.f3d");
  TFurnitureInfo info(&DS, path);
  std::unique_ptr<TObject3D> first(info.Mount(side, bottom, TVector3d(16, 50, 16), 0));
  ASSERT_NE(first, nullptr);
  TObject3D* model = info.CacheModel();
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(info.GetName(), "Plate");
  // Gone from the disk: the next items still come from the loaded one.
  std::filesystem::remove(path);
  std::unique_ptr<TObject3D> second(info.Mount(side, bottom, TVector3d(16, 250, 16), 0));
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(info.CacheModel(), model);
  EXPECT_TRUE(info.FileExists());
  EXPECT_NE(first.get(), model);
  EXPECT_NE(second.get(), first.get());
  EXPECT_NE(first->UID(), second->UID());
  EXPECT_NE(first->UID(), model->UID());
  ExpectNear(first->Position(), TVector3d(16, 50, 16));
  ExpectNear(second->Position(), TVector3d(16, 250, 16));
  // The loaded model itself never moves.
  EXPECT_TRUE(model->HasDefaultTransform());
  EXPECT_EQ(info.FindDatumMode(), fdmFaceFace);
  // A new file name drops the loaded model.
  info.SetFileName(path + ".other");
  EXPECT_EQ(info.CacheModel(), nullptr);
}

TEST_F(FurnitureFileTest, FailedLoadGivesNothingUntilTheNameChanges)
{
  const std::string good = FittingFile("plate.f3d");
  const std::string missing = Folder.Path() + "/missing.f3d";
  TFurnitureInfo info(&DS, missing);
  EXPECT_EQ(info.Make(16, 16, 0), nullptr);
  EXPECT_FALSE(info.FileExists());
  // The same name again stays failed, even once the file is there.
  std::filesystem::copy_file(good, missing);
  info.SetFileName(missing);
  EXPECT_EQ(info.Make(16, 16, 0), nullptr);
  // Another name loads.
  info.SetFileName(good);
  EXPECT_TRUE(info.FileExists());
  std::unique_ptr<TObject3D> obj(info.Make(16, 16, 0));
  ASSERT_NE(obj, nullptr);
  EXPECT_TRUE(obj->Is<TFastener>());
}

TEST_F(FurnitureFileTest, NamesOfWhatIsNoRegularFileAreNotOpened)
{
  const std::string fifo = Folder.Path() + "/pipe.f3d";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string damaged = Folder.Path() + "/damaged.f3d";
  {
    std::FILE* f = std::fopen(damaged.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("JQ85 this is no model", f);
    std::fclose(f);
  }
  const std::string names[] = {fifo, "/dev/null", Folder.Path(), Folder.Path() + "/missing.f3d", damaged,
                               Folder.Path() + "/NoLibrary.lib\\\\Fittings\\Plate.f3d"};
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    // The name comes from a stored reference.
    TXBSDoc doc;
    doc.WriteString("File", name);
    TFurnitureInfo info(&DS);
    info.LoadFromXBS(&doc);
    ASSERT_EQ(info.FileName(), name);
    EXPECT_EQ(info.Make(16, 16, 0), nullptr);
    EXPECT_FALSE(info.FileExists());
    EXPECT_EQ(info.CacheModel(), nullptr);
  }
}

// ---- the ready-item cache -----------------------------------------------------------------

TEST_F(FurnitureFileTest, CacheHandsOutEachListedItemOnceThenClones)
{
  FurnInstall::TFastenerCache cache;
  EXPECT_EQ(cache.GetNextFurn("Plate"), nullptr);
  auto* owner = TObject3D::CreateOwned<T3DObjectList>(DS.Model());
  auto* a = TObject3D::CreateOwned<TFastener>(owner);
  a->SetName("Plate\rP-1");
  auto* b = TObject3D::CreateOwned<TFastener>(owner);
  b->SetName("Plate\rP-2");
  auto* other = TObject3D::CreateOwned<TFastener>(owner);
  other->SetName("Hinge");
  cache.Add(other);
  cache.Add(a);
  cache.Add(b);
  EXPECT_EQ(cache.GetNextFurn("Plate"), a);
  EXPECT_EQ(cache.GetNextFurn("Plate"), b);
  EXPECT_EQ(cache.Count(), 1);
  EXPECT_EQ(cache.CloneCache().Count(), 2);
  // Then copies of the first handed-out one, in its owner.
  TObject3D* clone = cache.GetNextFurn("Plate");
  ASSERT_NE(clone, nullptr);
  EXPECT_NE(clone, a);
  EXPECT_EQ(clone->Name(), a->Name());
  EXPECT_EQ(clone->Owner(), owner);
  EXPECT_EQ(owner->Count(), 4);
  EXPECT_EQ(cache.GetNextFurn("Door"), nullptr);
}

TEST_F(FurnitureFileTest, MakeTakesFromTheCacheByTheNamePart)
{
  TFurnPanel* side = Side();
  TFurnPanel* bottom = Bottom();
  TFurnitureInfo info(&DS, FittingFile("plate.f3d"));
  std::unique_ptr<TObject3D> loaded(info.Make(16, 16, 0));
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(info.GetName(), "Plate");

  FurnInstall::TFastenerCache cache;
  auto ready = TObject3D::Create<TFastener>(&DS);
  ready->SetName("Plate");
  ready->SetArtPos("12");
  ready->SetDatumMode(fdmFaceFace);
  cache.Add(ready.get());
  info.SetCacheFurnitureList(&cache);
  // The sample of the datum mode does not use up the ready item.
  EXPECT_EQ(info.FindDatumMode(), fdmFaceFace);
  EXPECT_EQ(cache.Count(), 1);
  TObject3D* obj = info.Mount(side, bottom, TVector3d(16, 50, 16), 0);
  EXPECT_EQ(obj, ready.get());
  ExpectNear(ready->Position(), TVector3d(16, 50, 16));
  EXPECT_EQ(info.GetName(), "Plate\r12");
  // An item of the cache that cannot be placed is freed and leaves the cache.
  auto* spare = TObject3D::Create<TFastener>(&DS).release();
  spare->SetName("Plate");
  cache.Add(spare);
  TFurnPanel* shelf = NewPanel(600, 400, ZAxis, YAxis, TVector3d(0, 0, 300));
  EXPECT_EQ(info.Mount(bottom, shelf, TVector3d(16, 50, 16), 0), nullptr);
  EXPECT_EQ(cache.Count(), 0);
  ASSERT_EQ(cache.CloneCache().Count(), 1);
  EXPECT_EQ(cache.CloneCache()[0], ready.get());
  // Then copies of the handed-out item.
  std::unique_ptr<TObject3D> next(info.Mount(side, bottom, TVector3d(16, 80, 16), 0));
  ASSERT_NE(next, nullptr);
  EXPECT_NE(next.get(), ready.get());
  EXPECT_EQ(next->Name(), "Plate");
  EXPECT_EQ(next->ArtPos(), "12");
  EXPECT_EQ(next->Owner(), nullptr);
}

// ---- names and stored forms ---------------------------------------------------------------

TEST_F(FurnitureInfoTest, NameFallsBackToTheDefinitions)
{
  TFurnitureInfo info(&DS);
  info.SetParams(MiniFix().get());
  EXPECT_EQ(info.GetName(), "Minifix 15");
  EXPECT_TRUE(info.Exists());
  info.SetName("Mine");
  EXPECT_EQ(info.GetName(), "Mine");
  info.Clear();
  EXPECT_TRUE(info.Empty());
  EXPECT_EQ(info.GetName(), "");
}

TEST_F(FurnitureInfoTest, CopyKeepsNameDefinitionOrFileAndSize)
{
  TXBSDoc sized;
  sized.WriteString("Name", "Plate\r7");
  sized.WriteString("File", "/lib/plate.f3d");
  WriteVectorToXBSChild(sized, "Size", TVector3d(30, 40, 5));
  TFurnitureInfo fromFile(&DS);
  fromFile.LoadFromXBS(&sized);
  std::unique_ptr<TFurnitureInfo> copy = fromFile.MakeCopy();
  EXPECT_EQ(copy->Designer(), &DS);
  EXPECT_EQ(copy->GetName(), "Plate\r7");
  EXPECT_EQ(copy->FileName(), "/lib/plate.f3d");
  EXPECT_EQ(copy->Params(), nullptr);
  ExpectNear(copy->Size(), TVector3d(30, 40, 5));

  TFurnitureInfo param(&DS);
  param.SetParams(MiniFix().get());
  copy = param.MakeCopy();
  ASSERT_NE(copy->Params(), nullptr);
  EXPECT_TRUE(TParamFastener::FastenerEqual(*copy->Params(), *param.Params()));
  EXPECT_EQ(copy->GetName(), "Minifix 15");
  EXPECT_EQ(copy->FileName(), "");
}

TEST_F(FurnitureInfoTest, StoredFormsHaveTheirKeys)
{
  TFurnitureInfo info(&DS);
  info.SetParams(MiniFix().get());
  TXBSDoc doc;
  info.SaveToXBS(&doc);
  ASSERT_EQ(doc.Count(), 3);
  EXPECT_EQ(doc.GetNode(0)->GetName(), "Name");
  EXPECT_EQ(doc.GetNode(1)->GetName(), "Param");
  EXPECT_EQ(doc.GetNode(1)->ReadInteger("Class"), pftMiniFix);
  EXPECT_EQ(doc.GetNode(2)->GetName(), "Size");

  pugi::xml_document xml;
  pugi::xml_node node = xml.append_child("Furn");
  info.SaveTo(node);
  std::string names;
  for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
    names += std::string(c.name()) + ";";
  }
  EXPECT_EQ(names, "Name;Param;File;");
  EXPECT_EQ(node.child("Param").attribute("Class").as_int(), pftMiniFix);

  TFurnitureInfo back(&DS);
  back.LoadFrom(node);
  ASSERT_NE(back.Params(), nullptr);
  EXPECT_TRUE(TParamFastener::FastenerEqual(*back.Params(), *info.Params()));
  EXPECT_EQ(back.GetName(), "Minifix 15");

  // A file reference in XML; the size is not part of that form.
  pugi::xml_document fileXml;
  pugi::xml_node fileNode = fileXml.append_child("Furn");
  fileNode.append_child("Name").text().set("Plate");
  fileNode.append_child("File").text().set("plate.f3d");
  back.LoadFrom(fileNode);
  EXPECT_EQ(back.Params(), nullptr);
  EXPECT_EQ(back.FileName(), "plate.f3d");
  EXPECT_EQ(back.GetName(), "Plate");
}

// A value of the command options: keeps the furniture it is given as stored data.
class TStoredFurnitureValue : public TScriptFurnitureValue {
public:
  void SaveToXBS(TXBSNode* Node) const override { Node->Assign(FData); }
  void LoadFromXBS(TXBSNode* Node) override { FData.Assign(*Node); }

private:
  TXBSDoc FData;
};

TEST_F(FurnitureInfoTest, FurnitureTravelsThroughACommandValue)
{
  TFurnitureInfo info(&DS);
  info.SetParams(Hinge().get());
  info.SetName("Door hinge");
  TStoredFurnitureValue value;
  TXBSDoc out;
  info.SaveToXBS(&out);
  value.LoadFromXBS(&out);

  TXBSDoc in;
  value.SaveToXBS(&in);
  TFurnitureInfo back(&DS);
  back.LoadFromXBS(&in);
  EXPECT_EQ(back.GetName(), "Door hinge");
  ASSERT_NE(back.Params(), nullptr);
  EXPECT_EQ(back.Params()->FastType(), pftHinge);
  EXPECT_TRUE(TParamFastener::FastenerEqual(*back.Params(), *info.Params()));
}

} // namespace
