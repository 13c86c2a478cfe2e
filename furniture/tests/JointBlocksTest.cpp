// Joint blocks: the block a scheme makes, stretching and remounting it from its joint
// data, few additional fasteners, plane joints, and joint data read from damaged text.
#include "furniture/JointBlocks.h"

#include "furniture/FurnitureInfo.h"
#include "furniture/FurnitureModel.h"
#include "furniture/InstallationScheme.h"
#include "furniture/RegisterFurnitureClasses.h"
#include "furniture/tests/JointTestSupport.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/TriMesh.h"
#include "persistence/XBSDoc.h"
#include "persistence/XBSNode.h"
#include "platform/Exception.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace JointTest;

// The single relation row has length 0 and still supplies Count fasteners for the joint lengths
// tried in these tests, so a test sets the number directly instead of through a length table.
std::unique_ptr<TInstallationScheme> Scheme(TDesigner3D* DS, TSchemeType Type, int Count, bool Additional = false)
{
  auto s = std::make_unique<TInstallationScheme>(DS);
  s->SetName("Confirmat");
  s->SetSchType(Type);
  // An itMin indent is a lower bound, not a fixed place. With 0 at both ends, three fasteners on a
  // 300 joint still start at 22, because the spacing is held to whole steps of 32 and the
  // remainder goes to the ends.
  s->SetStartIndent(TIndent{itMin, Type == stFix ? 37.0 : 0.0});
  s->SetEndIndent(TIndent{itMin, Type == stFix ? 37.0 : 0.0});
  s->Relations().Clear();
  s->Relations().AddNewRelation(0, Count);
  s->SetFurn(Screw(DS, MainName, 5));
  if (Additional)
    s->SetSecondFurn(Screw(DS, SecondName, 4));
  // Has to follow SetFurn: the full name quotes the fastener, as in "Confirmat (Screw 4x50)".
  s->UpdateFullName();
  return s;
}

// Collects the local z of the block's direct children that are fasteners of the given name.
// Rounding to 0.001 lets callers compare whole vectors with ==, and sorting makes the result
// independent of the order in the block, which remounting may reverse.
std::vector<double> ZOf(const TFurnBlock& Block, const std::string& Name)
{
  std::vector<double> z;
  for (int i = 0; i < Block.Count(); ++i) {
    TObject3D* obj = Block.GetObjectByIndex(i);
    if (obj->Is<TFastener>() && obj->Name() == Name)
      z.push_back(std::round(obj->Position().z * 1000) / 1000);
  }
  std::sort(z.begin(), z.end());
  return z;
}

// Gives null when the block has no marker, so the tests assert MarkerCount first and only then
// dereference the result.
TModelLimits* Marker(const TFurnBlock& Block)
{
  return dynamic_cast<TModelLimits*>(Block.FindChild(&TModelLimits::ClassInfo, false));
}

int MarkerCount(const TFurnBlock& Block)
{
  int n = 0;
  for (int i = 0; i < Block.Count(); ++i)
    n += Block.GetObjectByIndex(i)->Is<TModelLimits>();
  return n;
}

// MakeObject is not const, hence the cast. The check is an EXPECT because GoogleTest's ASSERT
// macros need a function returning void. Releasing the base pointer and wrapping it again hands
// the same object to the caller under its block type.
std::unique_ptr<TFurnBlock> Made(TDesigner3D& DS, const TInstallationScheme& S)
{
  std::unique_ptr<TObject3D> obj = const_cast<TInstallationScheme&>(S).MakeObject(&DS);
  EXPECT_TRUE(obj->Is<TFurnBlock>());
  return std::unique_ptr<TFurnBlock>(static_cast<TFurnBlock*>(obj.release()));
}

// DS is a fixture member, so it outlives the schemes and blocks that a test body creates with its
// address. SetUp runs before each test, which means the class registration is repeated within one
// process.
class JointBlock : public testing::Test {
protected:
  void SetUp() override { RegisterFurnitureClasses(); }
  TDesigner3D DS{nullptr};
};

TEST_F(JointBlock, SchemeMakesA300Block)
{
  auto s = Scheme(&DS, stFix, 2);
  std::unique_ptr<TFurnBlock> block = Made(DS, *s);
  // The new block belongs to no model yet; the unique_ptr alone keeps it alive.
  EXPECT_EQ(block->Owner(), nullptr);
  EXPECT_EQ(block->Name(), "Confirmat");
  EXPECT_EQ(block->DatumMode(), fdmJoint);
  EXPECT_NEAR(block->JointLength(), 300, Tol);
  // 226 / 32 rounds to 7 steps.
  EXPECT_EQ(ZOf(*block, MainName), (std::vector<double>{37, 261}));
  ASSERT_EQ(MarkerCount(*block), 1);
  TModelLimits* marker = Marker(*block);
  EXPECT_TRUE(VectorsEqual(marker->Position(), TVector3d()));
  EXPECT_TRUE(VectorsEqual(marker->LimitSize(), TVector3d(0, 0, 300)));
  EXPECT_EQ(marker->Name(), "Линия стыка");
  // Parses the text stored in the block back into joint data, since later remounting works from
  // that text and not from the scheme object that made the block.
  const TBaseFurnJointData data(&DS, block->JointData());
  EXPECT_TRUE(VectorsEqual(data.Size(), TVector3d(0, 0, 300)));
  EXPECT_EQ(TInstallationScheme::GetSchemeFullNameFromBlock(block.get()), "Confirmat (Screw 4x50)");
  // The screws go through the second panel (behind x = 0) into the middle of the first
  // one's butt (behind y = 0).
  for (int i = 0; i < block->Count(); ++i)
    if (TObject3D* f = block->GetObjectByIndex(i); f->Is<TFastener>()) {
      // Half of the first panel's thickness of 16 gives y = -8, and the full thickness of the
      // second panel gives x = -16.
      EXPECT_NEAR(f->Position().y, -8, Tol);
      EXPECT_NEAR(f->Position().x, -16, Tol);
    }
  // A scheme stands for a row of fasteners, so asking it for a single one raises an error instead
  // of returning null.
  EXPECT_THROW(s->MakeFastener(&DS), E3DError);
}

TEST_F(JointBlock, FurnitureReferenceToASchemeMakesItsBlock)
{
  auto s = Scheme(&DS, stFix, 2);
  TFurnitureInfo info(&DS, FurnitureFastenerFactory());
  // Once its parameters are a scheme, the reference's Make returns the scheme's whole block, with
  // the same positions 37 and 261 as a direct MakeObject.
  info.SetParams(s.get());
  std::unique_ptr<TObject3D> made(info.Make(16, 16, 0));
  ASSERT_NE(made, nullptr);
  ASSERT_TRUE(made->Is<TFurnBlock>());
  EXPECT_EQ(ZOf(static_cast<TFurnBlock&>(*made), MainName), (std::vector<double>{37, 261}));
}

// JointLength keeps the sign of End, while MarkerSize is not negative: for a joint running towards
// negative z the marker is moved to the lower end instead. Main lists the expected z values in
// ascending order.
struct TStretchCase {
  double End;
  double JointLength;
  TVector3d MarkerAt;
  double MarkerSize;
  std::vector<double> Main;
};

class JointBlockStretch : public JointBlock, public testing::WithParamInterface<TStretchCase> {};

TEST_P(JointBlockStretch, NewEndBecomesTheJointLength)
{
  const TStretchCase& c = GetParam();
  auto s = Scheme(&DS, stSymmetric, 3);
  std::unique_ptr<TFurnBlock> block = Made(DS, *s);
  // The block starts out 300 long, so the case with End 300 checks that remounting to the same
  // length changes nothing.
  TFurnPlaneJoint::RemountFurnBlock(block.get(), TVector3d(0, 0, c.End), true);
  EXPECT_NEAR(block->JointLength(), c.JointLength, Tol);
  ASSERT_EQ(MarkerCount(*block), 1);
  EXPECT_TRUE(VectorsEqual(Marker(*block)->Position(), c.MarkerAt));
  EXPECT_TRUE(VectorsEqual(Marker(*block)->LimitSize(), TVector3d(0, 0, c.MarkerSize)));
  EXPECT_EQ(ZOf(*block, MainName), c.Main);
  const TBaseFurnJointData data(&DS, block->JointData());
  EXPECT_NEAR(data.Size().z, c.JointLength, Tol);
}

// For 500, the half length 250 holds 7 whole steps of 32, that is 224, so the outer fasteners
// stand at 250 - 224 = 26 and 250 + 224 = 474. For -200, the half length 100 holds 3 steps, 96,
// which gives 4, 100 and 196, all taken with a minus sign.
INSTANTIATE_TEST_SUITE_P(Joint, JointBlockStretch,
                         testing::Values(TStretchCase{500, 500, {0, 0, 0}, 500, {26, 250, 474}},
                                         TStretchCase{300, 300, {0, 0, 0}, 300, {22, 150, 278}},
                                         TStretchCase{-200, -200, {0, 0, -200}, 200, {-196, -100, -4}}));

TEST_F(JointBlock, StretchingReusesTheFastenersOfTheBlock)
{
  // A fastener from a file the block already holds: remounting takes it from the block
  // instead of opening the file.
  auto s = std::make_unique<TInstallationScheme>(&DS);
  s->SetName("Dowels");
  s->SetSchType(stFix);
  s->SetStartIndent(TIndent{itMin, 37});
  s->SetEndIndent(TIndent{itMin, 37});
  s->Relations().Clear();
  // Growing the joint from 300 to 500 moves it from the first row to the second, so the count
  // rises from 2 to 3 and the two old dowels no longer suffice.
  s->Relations().AddNewRelation(300, 2);
  s->Relations().AddNewRelation(600, 3);
  auto dowel = std::make_unique<TFurnitureInfo>(&DS);
  dowel->SetFileName("no-such-folder/dowel.frw");
  dowel->SetName("Dowel");
  s->SetFurn(std::move(dowel));
  auto block = TObject3D::Create<TFurnBlock>(&DS);
  block->SetDatumMode(fdmJoint);
  std::vector<TObject3D*> old;
  for (double z : {37.0, 261.0}) {
    auto* f = TObject3D::CreateOwned<TFastener>(block.get());
    f->SetName("Dowel");
    f->SetPosition(TVector3d(0, 0, z));
    old.push_back(f);
  }
  // The block was put together by hand, so its joint data must be written before remounting; with
  // empty data this overload throws.
  block->SetJointData(TBaseFurnJointData(TVector3d(), TVector3d(0, 0, 300), *s).DataString());
  TFurnPlaneJoint::RemountFurnBlock(block.get(), TVector3d(0, 0, 500), true);
  EXPECT_NEAR(block->JointLength(), 500, Tol);
  // The indents leave 500 - 74 = 426 for two gaps. Each gap gets 6 whole steps of 32, or 192, so
  // the dowels stand at 37, 229 and 421.
  EXPECT_EQ(ZOf(*block, "Dowel"), (std::vector<double>{37, 229, 421}));
  // The old fasteners are handed out from the last to the first, and they are the same objects,
  // not copies.
  EXPECT_EQ(block->GetObjectByIndex(0), old[1]);
  EXPECT_EQ(block->GetObjectByIndex(1), old[0]);
  EXPECT_EQ(MarkerCount(*block), 1);
}

TEST_F(JointBlock, DirectionOppositeToThePointsGivesNegativeSize)
{
  auto s = Scheme(&DS, stFix, 2);
  struct TCase {
    TVector3d Start, End, Dir;
    double Z;
  };
  // The size is the vector from start to end projected on the direction and stored in z alone. For
  // (0, 300, 400) and (0, -0.6, -0.8) that is -180 - 320 = -500; turning the direction round only
  // changes the sign.
  for (const TCase& c : {TCase{{0, 0, 0}, {0, 0, 250}, {0, 0, 1}, 250}, TCase{{0, 0, 0}, {0, 0, 250}, {0, 0, -1}, -250},
                         TCase{{10, 0, 0}, {10, 300, 400}, {0, -0.6, -0.8}, -500},
                         TCase{{10, 0, 0}, {10, 300, 400}, {0, 0.6, 0.8}, 500}}) {
    const TBaseFurnJointData data(c.Start, c.End, c.Dir, *s);
    EXPECT_TRUE(VectorsEqual(data.Size(), TVector3d(0, 0, c.Z))) << c.Z;
  }
  // Without a direction there is no joint axis to project on, so the size is the plain difference
  // of the points, here (3, 4, 0).
  const TBaseFurnJointData plain(TVector3d(1, 2, 3), TVector3d(4, 6, 3), *s);
  EXPECT_TRUE(VectorsEqual(plain.Size(), TVector3d(3, 4, 0)));
}

TEST_F(JointBlock, FewAdditionalFasteners)
{
  struct TCase {
    int Count;
    std::vector<double> Main, Additional;
  };
  // With the flag set, four main fasteners share one additional in the middle at 150. Three get
  // only two, 32 inwards from the outer ones: 22 + 32 = 54 and 278 - 32 = 246. A single one stays
  // at 150 and has one on either side, at 118 and 182.
  for (const TCase& c : {TCase{4, {6, 102, 198, 294}, {150}}, TCase{3, {22, 150, 278}, {54, 246}},
                         TCase{1, {150}, {118, 182}}}) {
    auto s = Scheme(&DS, stSymmetric, c.Count, true);
    s->SetFewAdditionalFurn(true);
    std::unique_ptr<TFurnBlock> block = Made(DS, *s);
    EXPECT_EQ(ZOf(*block, MainName), c.Main) << c.Count;
    EXPECT_EQ(ZOf(*block, SecondName), c.Additional) << c.Count;
    // Without the flag every main fastener has its own.
    s->SetFewAdditionalFurn(false);
    std::unique_ptr<TFurnBlock> full = Made(DS, *s);
    EXPECT_EQ(ZOf(*full, SecondName).size(), c.Count == 1 ? 1u : static_cast<size_t>(c.Count)) << c.Count;
  }
}

TEST_F(JointBlock, PlaneListsMustOverlap)
{
  struct TCase {
    double From2, To2;
    bool Created;
    double Start, End;
  };
  // The first face covers z from 0 to 100 on the common line, and the joint is what both faces
  // cover. From 50 to 300 that leaves 50 to 100. A range starting at 100 only touches the first
  // face in a point, which makes no joint.
  for (const TCase& c : {TCase{200, 300, false, 0, 0}, TCase{50, 300, true, 50, 100}, TCase{100, 300, false, 0, 0},
                         TCase{-50, 80, true, 0, 80}}) {
    TTriangleList first(nullptr, static_cast<TMaterial*>(nullptr));
    TTriangleList second(nullptr, static_cast<TMaterial*>(nullptr));
    // The first panel's face in the plane y = 0, the second's in x = 0.
    first.Add(TVector3d(0, 0, 0), TVector3d(100, 0, 0), TVector3d(0, 0, 100));
    second.Add(TVector3d(0, 0, c.From2), TVector3d(0, 0, c.To2), TVector3d(0, 100, c.From2));
    TFurnPlaneJoint joint(first, second, 16, 16, 0);
    EXPECT_EQ(joint.Created(), c.Created) << c.From2;
    if (c.Created) {
      // The joint may run either way along the line, so the ends are compared as lower and upper
      // and not as start and end.
      EXPECT_NEAR(std::min(joint.PointStart().z, joint.PointEnd().z), c.Start, Tol);
      EXPECT_NEAR(std::max(joint.PointStart().z, joint.PointEnd().z), c.End, Tol);
      EXPECT_NEAR(joint.Length(), c.End - c.Start, Tol);
    }
  }
  TTriangleList empty(nullptr, static_cast<TMaterial*>(nullptr));
  TTriangleList one(nullptr, static_cast<TMaterial*>(nullptr));
  one.Add(TVector3d(0, 0, 0), TVector3d(100, 0, 0), TVector3d(0, 0, 100));
  EXPECT_FALSE(TFurnPlaneJoint(empty, one, 16, 16, 0).Created());
}

TEST_F(JointBlock, OverloadsWithoutJointData)
{
  auto block = TObject3D::Create<TFurnBlock>(&DS);
  auto* kept = TObject3D::CreateOwned<TFastener>(block.get());
  // The overload for thicknesses quietly leaves a block without joint data alone, while the one
  // for a new end reports it by an exception. Neither may lose the fastener already in the block.
  TFurnPlaneJoint::RemountFurnBlock(block.get(), 18, 18);
  ASSERT_EQ(block->Count(), 1);
  EXPECT_EQ(block->GetObjectByIndex(0), kept);
  try {
    TFurnPlaneJoint::RemountFurnBlock(block.get(), TVector3d(0, 0, 500), true);
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "This is not parametric joint. Joint data is empty");
  }
  EXPECT_EQ(block->Count(), 1);
}

TEST_F(JointBlock, NewThicknessesAndNewScheme)
{
  auto s = Scheme(&DS, stFix, 2);
  std::unique_ptr<TFurnBlock> block = Made(DS, *s);
  // A thickness of 0 means "keep the present one": the first becomes 18 and the second stays 16.
  // The fasteners follow to the middle of the thicker panel, y = -9.
  TFurnPlaneJoint::RemountFurnBlock(block.get(), 18, 0);
  TBaseFurnJointData data(&DS, block->JointData());
  EXPECT_DOUBLE_EQ(data.Scheme().Thickness1(), 18);
  EXPECT_DOUBLE_EQ(data.Scheme().Thickness2(), 16);
  for (int i = 0; i < block->Count(); ++i)
    if (TObject3D* f = block->GetObjectByIndex(i); f->Is<TFastener>()) {
      EXPECT_NEAR(f->Position().y, -9, Tol);
    }

  auto other = Scheme(&DS, stSymmetric, 3);
  other->SetName("Other");
  // The new scheme brings its name, type and count, but the joint length of 300 is taken from the
  // block's own data, hence 22, 150 and 278.
  TFurnPlaneJoint::RemountFurnBlock(block.get(), *other);
  EXPECT_EQ(block->Name(), "Other");
  EXPECT_EQ(ZOf(*block, MainName), (std::vector<double>{22, 150, 278}));
  TBaseFurnJointData after(&DS, block->JointData());
  EXPECT_EQ(after.Scheme().Name(), "Other");
  // The planes' thicknesses of the old scheme stay.
  EXPECT_DOUBLE_EQ(after.Scheme().Thickness1(), 18);
  EXPECT_EQ(MarkerCount(*block), 1);
}

TEST_F(JointBlock, InvalidSchemeLeavesTheBlockAsItWas)
{
  auto s = Scheme(&DS, stFix, 2);
  std::unique_ptr<TFurnBlock> block = Made(DS, *s);
  const std::string before = block->JointData();
  std::vector<TObject3D*> objects;
  for (int i = 0; i < block->Count(); ++i)
    objects.push_back(block->GetObjectByIndex(i));
  auto invalid = Scheme(&DS, stFix, 2);
  // A scheme without a name is not valid, although its fastener and rows are complete.
  invalid->SetName("");
  TFurnPlaneJoint::RemountFurnBlock(block.get(), *invalid);
  // The second way to have no usable scheme: joint data with a size but an empty scheme. The new
  // size of 500 must not reach the block either.
  TBaseFurnJointData noScheme(&DS);
  noScheme.SetSize(TVector3d(0, 0, 500));
  TFurnPlaneJoint::RemountFurnBlock(block.get(), noScheme);
  ASSERT_EQ(block->Count(), static_cast<int>(objects.size()));
  // Comparing pointers shows that the children were not deleted and built again with equal values.
  for (size_t i = 0; i < objects.size(); ++i)
    EXPECT_EQ(block->GetObjectByIndex(static_cast<int>(i)), objects[i]);
  EXPECT_EQ(block->JointData(), before);
  EXPECT_NEAR(block->JointLength(), 300, Tol);
}

// ---- joint data from files -----------------------------------------------------------------

TEST_F(JointBlock, DamagedJointDataReadsAsEmpty)
{
  auto s = Scheme(&DS, stFix, 2);
  const std::string good = TBaseFurnJointData(TVector3d(), TVector3d(0, 0, 300), *s).DataString();
  ASSERT_TRUE(VectorsEqual(TBaseFurnJointData(&DS, good).Size(), TVector3d(0, 0, 300)));

  // A compressed document that expands to far more than joint data ever hold.
  TXBSDoc bomb;
  bomb.SetCompress(true);
  bomb.WriteFloat("x", 0);
  bomb.WriteFloat("z", 300);
  // Three strings of 8 MiB of one repeated letter compress to very little text, so only a limit on
  // the expanded size can reject them.
  for (int i = 0; i < 3; ++i)
    bomb.NodeNew("Scheme")->WriteString("Name", std::string(8u << 20, 'a'));
  // Nodes nested deeper than any scheme.
  TXBSDoc deep;
  deep.SetCompress(true);
  deep.WriteFloat("z", 300);
  TXBSNode* n = deep.NodeNew("Scheme");
  for (int i = 0; i < 200; ++i)
    n = n->NodeNew("Deeper");

  // Besides the two documents above: text cut in half, text cut after 7 bytes, text in no known
  // format, bytes of 0xff, and text one character over the length limit. The index in the messages
  // tells which one failed.
  std::vector<std::string> damaged{good.substr(0, good.size() / 2), good.substr(0, 7), "plain text",
                                   std::string(good.size(), '\xff'), bomb.GetDataString(), deep.GetDataString(),
                                   std::string(MaxJointDataText + 1, 'x')};
  std::string flipped = good;
  // The first 8 bytes stay as they were, so the damage lies only behind the beginning of the text.
  for (size_t i = 8; i < flipped.size(); i += 5)
    flipped[i] = static_cast<char>(flipped[i] ^ 0x5a);
  damaged.push_back(flipped);
  for (size_t i = 0; i < damaged.size(); ++i) {
    TBaseFurnJointData data(&DS, damaged[i]);
    EXPECT_TRUE(VectorsEqual(data.Size(), TVector3d())) << i;
    EXPECT_FALSE(data.Scheme().IsValid()) << i;
    EXPECT_EQ(data.Scheme().Name(), "") << i;
  }
  // A block with damaged joint data is stretched to nothing and keeps what it holds.
  std::unique_ptr<TFurnBlock> block = Made(DS, *s);
  const int count = block->Count();
  block->SetJointData(damaged[0]);
  // Damaged text is not empty, so this call does not throw as it does for a block without joint
  // data; it finds no valid scheme and returns with the children in place.
  TFurnPlaneJoint::RemountFurnBlock(block.get(), TVector3d(0, 0, 500), true);
  EXPECT_EQ(block->Count(), count);
  EXPECT_EQ(TInstallationScheme::GetSchemeFullNameFromBlock(block.get()), "");
}

TEST_F(JointBlock, RotationsTurnTheJointAxis)
{
  auto block = TObject3D::Create<TFurnBlock>(&DS);
  TFurnPlaneJoint::RotateBlock(block.get(), TVector3d(0, 0, 1));
  EXPECT_TRUE(VectorsEqual(block->NToGlobal(TVector3d(0, 0, 1)), TVector3d(0, 0, 1)));
  TFurnPlaneJoint::RotateBlock(block.get(), TVector3d(1, 0, 0));
  EXPECT_TRUE(VectorsEqual(block->NToGlobal(TVector3d(0, 0, 1)), TVector3d(1, 0, 0)));

  auto other = TObject3D::Create<TFurnBlock>(&DS);
  // The block has no joint data, yet it is turned and moved without an exception: the direction
  // becomes its z axis and the point its position.
  TFurnPlaneJoint::RotateAndResizeBlock(other.get(), TVector3d(0, 1, 0), TVector3d(0, 0, 50), true);
  EXPECT_TRUE(VectorsEqual(other->NToGlobal(TVector3d(0, 0, 1)), TVector3d(0, 1, 0)));
  EXPECT_TRUE(VectorsEqual(other->Position(), TVector3d(0, 0, 50)));
}

} // namespace
