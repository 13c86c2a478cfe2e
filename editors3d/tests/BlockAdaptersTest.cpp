// The box adapters: an elastic block with one face caught, a block that is not elastic
// along the caught axis, the turn of a sideways displacement, size boxes inside and
// outside blocks, and joint blocks dragged by one end.
#include "editors3d/elastic/BlockElastic.h"

#include "editors3d/elastic/ElasticBlock.h"
#include "editors3d/tests/ElasticTestSupport.h"
#include "furniture/FurnitureInfo.h"
#include "furniture/InstallationScheme.h"
#include "furniture/JointBlocks.h"
#include "furniture/ParamFastenerKinds.h"
#include "kernel3d/Undo3D.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace ElasticTest;

// The cases here build a block or joint, lay a selection box over one end or face of it, and run
// an adapter through Accept, Move and Apply, in that order. What Apply leaves in the model is then
// compared with figures worked out by hand. The fixture supplies the block with its panel and the
// drag sequence that the box cases share.
class BlockAdapters : public ElasticFixture {
protected:
  // An elastic block at Pos holding a face-on panel 800 x 400, with one plane on Axis.
  TFurnBlock* NewBlock(const TVector3d& Pos, int Axis)
  {
    // The panel is built into the block before the plane is saved to it. The plane cuts the panel
    // in half: at 400 of its 800 width for axis 0, at 200 of its 400 height for any other axis.
    auto* b = TObject3D::CreateOwned<TFurnBlock>(DS.Model());
    b->SetPosition(Pos);
    Panel = NewPanel(b, 800, 400);
    b->Build();
    TElasticBlockTransformer t;
    t.AddPlane(Axis, Axis == 0 ? 400 : 200);
    t.SaveTo(b);
    return b;
  }
  // P1 and P2 are opposite corners of the selection box in model space, and D is the displacement.
  // Without a camera the front one is used, and it stays alive until Apply is done. A refused
  // Accept ends this helper but not the calling test, whose checks then run on an unmoved block.
  void Drag(TElasticObject& A, TObject3D* Obj, const TVector3d& P1, const TVector3d& P2, const TVector3d& D,
            TCamera3D* C = nullptr)
  {
    auto cam = FrontCamera();
    const TElasticRect rect(C ? C : cam.get(), P1, P2);
    ASSERT_TRUE(A.Accept(Obj, rect));
    A.Move(D);
    A.Apply(nullptr, nullptr);
  }

  // Panel of the block made last; a second NewBlock call in the same test replaces it.
  TFurnPanel* Panel = nullptr;
};

TEST_F(BlockAdapters, TheMinimumFaceMovesAndTheMaximumStays)
{
  TFurnBlock* b = NewBlock(ZeroVector, 0);
  TElasticBlockElasticObject a(b);
  // The box spans x from -50 to 50, so it holds the face at x = 0 and misses the one at 800.
  // Dragging by 100 across the plane at 400 leaves 100 to 800, which is 700 wide.
  Drag(a, b, TVector3d(-50, -100, -100), TVector3d(50, 500, 100), TVector3d(100, 0, 0));
  EXPECT_EQ(a.StretchAxis(), 0);
  EXPECT_TRUE(a.Shift());
  EXPECT_NEAR(Panel->GetGabMin().x, 100, Tol);
  EXPECT_NEAR(Panel->GetGabMax().x, 800, Tol);
  EXPECT_NEAR(TElasticBlockTransformer::CalcBlockArea(b).x, 700, Tol);
}

TEST_F(BlockAdapters, TheMaximumFaceFollowsTheDisplacement)
{
  TFurnBlock* b = NewBlock(ZeroVector, 0);
  TElasticBlockElasticObject a(b);
  Drag(a, b, TVector3d(750, -100, -100), TVector3d(850, 500, 100), TVector3d(150, 0, 0));
  // No shift is reported, since the minimum stays at 0 and the size alone takes up the 150.
  EXPECT_FALSE(a.Shift());
  EXPECT_NEAR(Panel->GetGabMin().x, 0, Tol);
  EXPECT_NEAR(Panel->GetGabMax().x, 950, Tol);
}

TEST_F(BlockAdapters, ABlockNotElasticAlongTheAxisIsMoved)
{
  // The plane lies on y while the drag goes along x, so there is nothing to stretch. Both faces
  // move by 150 and the width stays 800.
  TFurnBlock* b = NewBlock(ZeroVector, 1);
  TElasticBlockElasticObject a(b);
  Drag(a, b, TVector3d(750, -100, -100), TVector3d(850, 500, 100), TVector3d(150, 0, 0));
  EXPECT_TRUE(a.Shift());
  EXPECT_NEAR(Panel->GetGabMin().x, 150, Tol);
  EXPECT_NEAR(Panel->GetGabMax().x, 950, Tol);
}

TEST_F(BlockAdapters, ASidewaysDisplacementTurnsTheBlockAboutItsBoxMinimum)
{
  // With its origin at x = 50 the block's far face lies at 850, inside the box from 800 to 900.
  TFurnBlock* b = NewBlock(TVector3d(50, 20, 0), 0);
  TElasticBlockElasticObject a(b);
  Drag(a, b, TVector3d(800, -100, -100), TVector3d(900, 500, 100), TVector3d(0, 100, 0));
  ExpectNear(b->ObjectToGlobal(ZeroVector), TVector3d(50, 20, 0));
  // The caught face goes from (850, 20) to (850, 120). Seen from the fixed corner (50, 20) that is
  // (800, 100), the new direction of the block's x axis. The block also grows to about 806.2, the
  // length of that vector.
  ExpectNear(b->NToGlobal(XAxis), TVector3d(800, 100, 0).NormalizeVec());
  // The far face lands where the caught one was dragged to.
  ExpectNear(b->ObjectToGlobal(TVector3d(b->GMax().x, 0, 0)), TVector3d(850, 120, 0), 1e-3);
  // Straight along the axis: no turn.
  TFurnBlock* c = NewBlock(TVector3d(0, 2000, 0), 0);
  TElasticBlockElasticObject s(c);
  Drag(s, c, TVector3d(750, 1900, -100), TVector3d(850, 2500, 100), TVector3d(60, 0, 0));
  ExpectNear(c->NToGlobal(XAxis), XAxis);
}

TEST_F(BlockAdapters, SizeBoxesOfTheModelAreNeverTaken)
{
  // One box serves both halves of the test, so the different answers come from the owner of the
  // size box: the model itself or a block.
  auto cam = FrontCamera();
  const TElasticRect rect(cam.get(), TVector3d(-50, -100, -100), TVector3d(50, 500, 100));
  auto* own = TObject3D::CreateOwned<TModelLimits>(DS.Model());
  own->SetLimitSize(TVector3d(800, 400, 100));
  own->Build();
  TLimitsElasticObject a(own);
  EXPECT_FALSE(a.Accept(own, rect));
  auto* block = TObject3D::CreateOwned<TFurnBlock>(DS.Model());
  auto* inner = TObject3D::CreateOwned<TModelLimits>(block);
  inner->SetLimitSize(TVector3d(800, 400, 100));
  inner->Build();
  TLimitsElasticObject b(inner);
  ASSERT_TRUE(b.Accept(inner, rect));
  b.Move(TVector3d(100, 0, 0));
  b.Apply(nullptr, nullptr);
  // The caught minimum face moves by 100, so the size drops from 800 to 700 and the position takes
  // up the difference.
  ExpectNear(inner->LimitSize(), TVector3d(700, 400, 100));
  EXPECT_NEAR(inner->Position().x, 100, Tol);
}

// Replaces the plain block with a joint block generated from an installation scheme. It starts at
// the origin and runs 300 along z, and the boxes and expected vectors below rely on that.
class JointAdapter : public BlockAdapters {
protected:
  void SetUp() override
  {
    Scheme = std::make_unique<TInstallationScheme>(&DS);
    Scheme->SetName("Confirmat");
    Scheme->SetSchType(stFix);
    Scheme->SetStartIndent(TIndent{itMin, 37.0});
    Scheme->SetEndIndent(TIndent{itMin, 37.0});
    Scheme->Relations().Clear();
    Scheme->Relations().AddNewRelation(0, 2);
    TScrewFastener screw;
    screw.SetName("Screw 4x50");
    screw.d1 = 4;
    screw.d2 = 3;
    screw.h = 50;
    auto info = std::make_unique<TFurnitureInfo>(&DS);
    info->SetParams(&screw);
    Scheme->SetFurn(std::move(info));
    Scheme->UpdateFullName();
    std::unique_ptr<TObject3D> obj = Scheme->MakeObject(&DS);
    // The type is checked before the static_cast, which checks nothing itself. A fatal failure in
    // SetUp also keeps the test body from running with Block still null.
    ASSERT_TRUE(obj->Is<TFurnBlock>());
    // Ownership passes from the scheme's result to the model; Block is a plain pointer to the
    // object the model holds.
    Block = DS.Model()->Add(std::unique_ptr<TFurnBlock>(static_cast<TFurnBlock*>(obj.release())));
    ASSERT_NEAR(Block->JointLength(), 300, Tol);
  }
  // The box around the joint's end point only.
  void DragEnd(TCamera3D& C, const TVector3d& D)
  {
    // The box covers z from 250 to 350, so it holds the end at 300 and leaves out the start at 0.
    TJointElasticObject a(Block);
    const TElasticRect rect(&C, TVector3d(-100, -100, 250), TVector3d(100, 100, 350));
    ASSERT_TRUE(a.Accept(Block, rect));
    EXPECT_TRUE(a.MovePointEnd());
    EXPECT_FALSE(a.MovePointStart());
    a.Move(D);
    a.Apply(nullptr, nullptr);
  }

  std::unique_ptr<TInstallationScheme> Scheme;
  TFurnBlock* Block = nullptr;
};

TEST_F(JointAdapter, SeenAcrossItsAxisTheJointIsReAimedAndLengthened)
{
  auto side = Camera(TVector3d(-1, 0, 0), YAxis);
  DragEnd(*side, TVector3d(0, 50, 100));
  // The end moves from (0, 0, 300) by (0, 50, 100) while the start stays at the origin, so this
  // vector gives both the new direction and the new length, about 403.1.
  const TVector3d v(0, 50, 400);
  EXPECT_NEAR(Block->JointLength(), v.Length(), 1e-6);
  ExpectNear(Block->NToGlobal(ZAxis), v.NormalizeVec());
  ExpectNear(Block->ObjectToGlobal(ZeroVector), ZeroVector);
}

TEST_F(JointAdapter, SeenAlongItsAxisTheJointIsLeftAlone)
{
  // This camera vector makes 45 degrees with the joint's axis, which is already enough for the
  // joint to stay as it was. DragEnd still expects Accept to succeed and the end to be caught, so
  // the drag is dropped later, in Move or Apply.
  auto along = Camera(TVector3d(0, -1, -1).NormalizeVec(), TVector3d(0, 1, -1).NormalizeVec());
  DragEnd(*along, TVector3d(0, 50, 100));
  EXPECT_NEAR(Block->JointLength(), 300, Tol);
  ExpectNear(Block->NToGlobal(ZAxis), ZAxis);
}

TEST_F(JointAdapter, BothEndsInsideMoveTheBlock)
{
  auto side = Camera(TVector3d(-1, 0, 0), YAxis);
  TJointElasticObject a(Block);
  // From -50 to 350 the box holds both z = 0 and z = 300, so the displacement goes to the block's
  // position and the length is kept.
  const TElasticRect rect(side.get(), TVector3d(-100, -100, -50), TVector3d(100, 100, 350));
  ASSERT_TRUE(a.Accept(Block, rect));
  a.Move(TVector3d(0, 30, 0));
  TUndo3D undo(&DS);
  a.Apply(&undo, nullptr);
  ExpectNear(Block->Position(), TVector3d(0, 30, 0));
  EXPECT_NEAR(Block->JointLength(), 300, Tol);
  // Apply records the whole move as a single undo step.
  EXPECT_EQ(undo.UCount(), 1);
}

} // namespace
