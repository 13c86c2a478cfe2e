// Furniture blocks: default openings, the animation under an injected clock, and the
// stored forms of versions 11 and 12.
#include "furniture/FurnitureModel.h"
#include "furniture/RegisterFurnitureClasses.h"

#include "kernel3d/Designer3D.h"
#include "kernel3d/Extrusion.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/XBS3D.h"

#include <gtest/gtest.h>

namespace {

class Blocks : public testing::Test {
protected:
  // A block whose box is (0,0,0)-(W,H,D).
  TFurnBlock* NewBlock(double W, double H, double D)
  {
    auto* b = TObject3D::CreateOwned<TFurnBlock>(DS.Model());
    auto* body = TObject3D::CreateOwned<TExtrusionBody>(b);
    body->Contour().AddRectangle(0, 0, W, H);
    body->SetThickness(D);
    b->Build();
    b->SizeChanged();
    return b;
  }
  // The test's time in milliseconds. It is declared before DS and so outlives it, which matters
  // because the clock given to DS reads it.
  uint32_t Now = 1000;
  TDesigner3D DS;
  void SetUp() override
  {
    RegisterFurnitureClasses();
    // The lambda captures the fixture, so each call sees the current Now; a test moves time on by
    // adding to it, without waiting.
    DS.SetTickClock([this] { return Now; });
  }
};

TEST_F(Blocks, RightDoorAxis)
{
  TFurnBlock* b = NewBlock(600, 720, 18);
  b->SetVirdoType(satDoorRight);
  ASSERT_TRUE(b->HasAnimation());
  EXPECT_EQ(b->AnimationType(), fatRotation);
  // The door turns about its right edge: x is the width of 600 and the axis runs up the full
  // height. The shift of 18 checked below is the block's depth.
  EXPECT_TRUE(VectorsEqual(b->Animation()->AxisStart(), {600, 0, 0}));
  EXPECT_TRUE(VectorsEqual(b->Animation()->AxisEnd(), {600, 720, 0}));
  EXPECT_DOUBLE_EQ(b->DoorAngle(), 75);
  EXPECT_DOUBLE_EQ(b->DoorShift(), 18);
  EXPECT_DOUBLE_EQ(b->Animation()->Duration(), 1);
}

TEST_F(Blocks, DrawerAxisAndHandle)
{
  TFurnBlock* b = NewBlock(400, 200, 500);
  b->SetVirdoType(satBox);
  EXPECT_EQ(b->AnimationType(), fatTranslation);
  // The drawer travels three quarters of its depth, 0.75 * 500 = 375, starting from the front at z
  // = 500.
  EXPECT_NEAR(b->Animation()->Distance(), 375, 1e-9);
  EXPECT_NEAR(b->Animation()->AxisStart().z, 500, 1e-9);
  TFurnBlock* h = NewBlock(10, 10, 10);
  h->SetVirdoType(satFurnHandle);
  EXPECT_FALSE(h->HasAnimation());
  // Reflection swaps a left kind for its right one; a drawer has no side and keeps its kind.
  b->SetVirdoType(satSDoorLeft);
  b->ReflectVirdoType();
  EXPECT_EQ(b->VirdoType(), satSDoorRight);
  b->SetVirdoType(satBox);
  b->ReflectVirdoType();
  EXPECT_EQ(b->VirdoType(), satBox);
  // A duration of zero is raised to the minimum of 0.1.
  b->Animation()->SetDuration(0);
  EXPECT_DOUBLE_EQ(b->Animation()->Duration(), 0.1);
}

TEST_F(Blocks, OpensWithTheInjectedClockAndSavesClosed)
{
  TFurnBlock* b = NewBlock(400, 200, 500);
  b->SetVirdoType(satBox);
  b->AnimateTo(1);
  EXPECT_TRUE(b->GetAnimated());
  // The opening began at 1000 and lasts 1 second, so 600 ms later the position is 0.6 and the
  // drawer stands at 0.6 * 375 = 225.
  Now += 600;
  b->Animate(static_cast<int>(Now));
  EXPECT_NEAR(b->Animation()->AnimPos(), 0.6, 1e-9);
  EXPECT_NEAR(b->Position().z, 0.6 * 375, 1e-6);
  TXBSDoc doc;
  // Saving has a side effect on the live block: it goes back to the closed position, so the moved
  // placement does not end up in the file.
  b->SaveToXBS(doc.NodeNew("Obj"));
  EXPECT_TRUE(VectorsEqual(b->Position(), ZeroVector));
  EXPECT_DOUBLE_EQ(b->Animation()->AnimPos(), 0);
}

TEST_F(Blocks, ToggleRecursiveClosesOpenDoors)
{
  auto* cabinet = TObject3D::CreateOwned<TFurnAsm>(DS.Model());
  TFurnBlock* d1 = NewBlock(300, 700, 18);
  TFurnBlock* d2 = NewBlock(300, 700, 18);
  d1->SetOwner(cabinet);
  d2->SetOwner(cabinet);
  d1->SetVirdoType(satDoorLeft);
  d2->SetVirdoType(satDoorRight);
  d1->Animation()->SetAnimPos(1);
  d2->Animation()->SetAnimPos(1);
  TAnimBlock3D::ToogleAnimationRecursive(cabinet);
  // No time passes here, so the targets are checked and not the current positions.
  EXPECT_DOUBLE_EQ(d1->Animation()->DestAnimPos(), 0);
  EXPECT_DOUBLE_EQ(d2->Animation()->DestAnimPos(), 0);
}


class BlockVersions : public Blocks, public testing::WithParamInterface<int> {};

TEST_P(BlockVersions, VirdoTypeReadBack)
{
  TFurnBlock* b = NewBlock(600, 720, 18);
  b->SetVirdoType(satDoorLeft);
  b->SetFurnType("Door");
  TXBS3D doc(&DS);
  doc.SetVersion(GetParam());
  TXBSNode* n = doc.NodeNew("Obj");
  b->SaveToXBS(n);
  EXPECT_EQ(n->ReadInteger("VirdoType"), satDoorLeft);
  // Up to version 11 AnimType holds the block's kind; version 12 stores the type of motion there.
  EXPECT_EQ(n->FindNode("Anim")->ReadInteger("AnimType"), GetParam() <= 11 ? static_cast<int>(satDoorLeft) : static_cast<int>(fatRotation));
  auto back = TObject3D::Create<TFurnBlock>(&DS);
  back->LoadFromXBS(n);
  EXPECT_EQ(back->VirdoType(), satDoorLeft);
  EXPECT_EQ(back->AnimationType(), fatRotation);
  EXPECT_EQ(back->FurnType(), "Door");

  // Without the Anim node a version 11 block loses its kind, as it is read from there, while
  // version 12 takes it from the block's own VirdoType key.
  n->FindNode("Anim")->Delete();
  auto noAnim = TObject3D::Create<TFurnBlock>(&DS);
  noAnim->LoadFromXBS(n);
  EXPECT_EQ(noAnim->VirdoType(), GetParam() <= 11 ? satNone : satDoorLeft);
}

INSTANTIATE_TEST_SUITE_P(Versions, BlockVersions, testing::Values(11, 12));

TEST_F(Blocks, BadStoredKindIsReadError)
{
  TXBS3D doc(&DS);
  doc.SetVersion(12);
  TXBSNode* n = doc.NodeNew("Obj");
  // A number outside the known kinds must stop the load with a read error and not be cast to the
  // enumeration.
  n->WriteInteger("VirdoType", 40);
  auto b = TObject3D::Create<TFurnBlock>(&DS);
  EXPECT_THROW(b->LoadFromXBS(n), EReadError);
}

} // namespace
