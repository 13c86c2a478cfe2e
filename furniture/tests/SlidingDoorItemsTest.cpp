// Sliding-door fittings: roller blocks placed at a door's edges, the positioner and the
// stop, and the refusal of a roller block that has no door.
#include "furniture/FurnPanel.h"
#include "furniture/RegisterFurnitureClasses.h"
#include "furniture/SlidingDoorItems.h"

#include "geometry/Routines3D.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Extrusion.h"
#include "kernel3d/Kernel3DError.h"
#include "kernel3d/Model3D.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

void ExpectNear(const TVector3d& A, const TVector3d& B, double Tol = 1e-9)
{
  EXPECT_NEAR(A.x, B.x, Tol);
  EXPECT_NEAR(A.y, B.y, Tol);
  EXPECT_NEAR(A.z, B.z, Tol);
}

class SlidingDoorItemsTest : public ::testing::Test {
protected:
  void SetUp() override { RegisterFurnitureClasses(); }

  // A door of 400 x 700 in the XY plane, 16 thick, its lower left corner at (100, 50)
  // and its faces at z = 20 and z = 36.
  TFurnPanel* Door()
  {
    auto* p = TObject3D::CreateOwned<TFurnPanel>(DS.Model());
    p->SetThickness(16);
    p->MakeRectangleContour(T2DPoint{0, 0}, T2DPoint{400, 700});
    p->SetPosition(TVector3d(100, 50, 20));
    p->Build();
    return p;
  }

  // The single part of the single assembly of a built block.
  static TExtrusionBody* OnlyPart(TFurnBlock& Block)
  {
    EXPECT_EQ(Block.Count(), 1);
    auto* assembly = dynamic_cast<TFurnAsm*>(Block[0]);
    EXPECT_TRUE(assembly);
    if (!assembly)
      return nullptr;
    EXPECT_EQ(assembly->Name(), Block.Name());
    EXPECT_EQ(assembly->Count(), 1);
    return dynamic_cast<TExtrusionBody*>((*assembly)[0]);
  }

  TDesigner3D DS{nullptr};
};

struct TRollerCase {
  const char* Name;
  TParamFurnType Type;
  bool Left;
  TVector3d Position;
};

// L 60, H 30, B 20, X1 5, X2 3, Y 2 on the door above: its box is (100, 50, 20) to
// (500, 750, 36).
const TRollerCase RollerCases[] = {
    // Universal and bottom blocks hang below the door.
    {"UniversalLeft", TParamFurnType::pftRollerBlockUnivers, true, {105, 48, 37}},
    {"UniversalRight", TParamFurnType::pftRollerBlockUnivers, false, {435, 48, 37}},
    {"BottomLeft", TParamFurnType::pftRollerBlockBottom, true, {105, 48, 37}},
    {"BottomRight", TParamFurnType::pftRollerBlockBottom, false, {435, 48, 37}},
    // The top block stands on the door's top, reaching down by its height.
    {"TopLeft", TParamFurnType::pftRollerBlockTop, true, {105, 722, 37}},
    {"TopRight", TParamFurnType::pftRollerBlockTop, false, {435, 722, 37}},
};

class RollerBlockPlacing : public SlidingDoorItemsTest, public ::testing::WithParamInterface<TRollerCase> {};

TEST_P(RollerBlockPlacing, AtTheDoorsEdge)
{
  const TRollerCase& c = GetParam();
  std::unique_ptr<TParamFurnCustom> item = TParamFurnCustom::CreateNew(c.Type);
  auto& roller = dynamic_cast<TParamFurnRollerBlock&>(*item);
  roller.SetMaterial("Roller\rR-1");
  roller.L = 60;
  roller.H = 30;
  roller.B = 20;
  roller.X1 = 5;
  roller.X2 = 3;
  roller.Y = 2;
  roller.Prepare(Door(), c.Left);
  std::unique_ptr<TFurnBlock> block = roller.MakeFurn(&DS);
  ASSERT_TRUE(block);
  ExpectNear(block->Position(), c.Position);

  TExtrusionBody* part = OnlyPart(*block);
  ASSERT_TRUE(part);
  EXPECT_EQ(part->Name(), "Roller\rR-1");
  EXPECT_EQ(part->GetMaterialName(), "Roller\rR-1");
  EXPECT_DOUBLE_EQ(part->Thickness(), 30);
  T2DPoint min, max;
  part->Contour().Gabarits(min, max);
  EXPECT_NEAR(min.x, 0, 1e-9);
  EXPECT_NEAR(min.y, 0, 1e-9);
  EXPECT_NEAR(max.x, 60, 1e-9);
  EXPECT_NEAR(max.y, 20, 1e-9);
  // Turned three quarters about X: its own Y runs along -Z, its Z along +Y.
  ExpectNear(part->NToGlobal(XAxis), XAxis);
  ExpectNear(part->NToGlobal(YAxis), TVector3d(0, 0, -1));
  ExpectNear(part->NToGlobal(ZAxis), TVector3d(0, 1, 0));
}

INSTANTIATE_TEST_SUITE_P(Kinds, RollerBlockPlacing, ::testing::ValuesIn(RollerCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(SlidingDoorItemsTest, RollerBlockWithoutADoorIsRefused)
{
  TParamFurnRollerBlockBottom roller;
  roller.L = 60;
  auto block = TObject3D::Create<TFurnBlock>(&DS);
  EXPECT_THROW(roller.Build(block.get()), E3DError);
  EXPECT_EQ(block->Count(), 0);
  EXPECT_THROW(roller.MakeFurn(&DS), E3DError);
  // A door given later makes it buildable.
  roller.Prepare(Door(), true);
  EXPECT_TRUE(roller.MakeFurn(&DS));
}

TEST_F(SlidingDoorItemsTest, PositionerAndStopAreTheSamePlate)
{
  for (const TParamFurnType type : {TParamFurnType::pftPozitioner, TParamFurnType::pftStop}) {
    SCOPED_TRACE(static_cast<int>(type));
    std::unique_ptr<TParamFurnCustom> item = TParamFurnCustom::CreateNew(type);
    item->SetMaterial("Plastic");
    std::unique_ptr<TFurnBlock> block = item->MakeFurn(&DS);
    ASSERT_TRUE(block);
    EXPECT_EQ(block->Name(), "Plastic");
    ExpectNear(block->Position(), ZeroVector);
    TExtrusionBody* part = OnlyPart(*block);
    ASSERT_TRUE(part);
    EXPECT_EQ(part->Name(), "Plastic");
    EXPECT_EQ(part->GetMaterialName(), "Plastic");
    EXPECT_DOUBLE_EQ(part->Thickness(), 2);
    T2DPoint min, max;
    part->Contour().Gabarits(min, max);
    EXPECT_NEAR(max.x - min.x, 50, 1e-9);
    EXPECT_NEAR(max.y - min.y, 10, 1e-9);
    ExpectNear(part->Position(), TVector3d(0, 0, 10));
    ExpectNear(part->NToGlobal(ZAxis), TVector3d(0, 1, 0));
    // Built by the block: the plate has its triangles.
    EXPECT_GT(part->TriListsCount(), 0);
  }
}

} // namespace
