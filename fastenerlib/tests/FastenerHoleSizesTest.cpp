// The holes of a fitting's model as the hole editor lists and edits them.
#include "fastenerlib/FastenerHoleSizes.h"

#include "furniture/FurnitureModel.h"
#include "furniture/HoleBodies.h"
#include "furniture/RegisterFurnitureClasses.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Extrusion.h"
#include "kernel3d/Layer3D.h"
#include "kernel3d/Model3D.h"

#include <gtest/gtest.h>

namespace {

class FastenerHoleSizesTest : public ::testing::Test {
protected:
  void SetUp() override { RegisterFurnitureClasses(); }

  // Build comes last because the body is made from the direction and sizes set before it. The
  // owner may be the model or a layer, which lets tests nest holes.
  TFastenerHole* AddHole(T3DObjectList* Owner, double Diameter, double Depth)
  {
    auto* h = TObject3D::CreateOwned<TFastenerHole>(Owner);
    h->Hole().SetDirection(ZAxis);
    h->Hole().SetDiameter(Diameter);
    h->Hole().SetDepth(Depth);
    h->Build();
    return h;
  }

  TDesigner3D DS;
};

TEST_F(FastenerHoleSizesTest, HolesAreFoundAtAnyDepthInModelOrder)
{
  TFastenerHole* first = AddHole(DS.Model(), 5, 10);
  // A body that is not a hole stands between the holes and must be skipped. The second hole lies
  // two layers deep and still keeps its place between the first and the last.
  auto* slab = TObject3D::CreateOwned<TExtrusionBody>(DS.Model());
  slab->Contour().AddRectangle(0, 0, 10, 10);
  auto* layer = TObject3D::CreateOwned<TLayer3D>(DS.Model());
  auto* inner = TObject3D::CreateOwned<TLayer3D>(layer);
  TFastenerHole* deep = AddHole(inner, 8, 12);
  TFastenerHole* last = AddHole(DS.Model(), 3, 4);
  EXPECT_EQ(CollectFastenerHoles(DS.Model()), (std::vector<TFastenerHole*>{first, deep, last}));
  EXPECT_TRUE(CollectFastenerHoles(layer).size() == 1);
  EXPECT_TRUE(CollectFastenerHoles(nullptr).empty());
}

// One typed pair of texts with the sizes the hole should have afterwards, starting from diameter 5
// and depth 10.
struct TSizeCase {
  const char* Name;
  const char* Diameter;
  const char* Depth;
  double WantDiameter;
  double WantDepth;
};

class HoleSizeTest : public FastenerHoleSizesTest, public ::testing::WithParamInterface<TSizeCase> {};

TEST_P(HoleSizeTest, TypedSizesReachTheHoleAndItsBody)
{
  const TSizeCase& c = GetParam();
  TFastenerHole* hole = AddHole(DS.Model(), 5, 10);
  ApplyHoleSize(*hole, c.Diameter, c.Depth);
  EXPECT_DOUBLE_EQ(hole->Hole().Diameter(), c.WantDiameter);
  EXPECT_DOUBLE_EQ(hole->Hole().Depth(), c.WantDepth);
  // The body was rebuilt from the new sizes.
  TVector3d lo, hi;
  // The hole points along Z, so the extent in x is its diameter and the extent in z its depth.
  // Changed numbers without a rebuilt body would fail here.
  ASSERT_TRUE(hole->CalculateGabarits(lo, hi, IdentityMatrix));
  EXPECT_NEAR(hi.x - lo.x, c.WantDiameter, 1e-9);
  EXPECT_NEAR(hi.z - lo.z, c.WantDepth, 1e-9);
}

// Comma and point both work as decimal separator. Text that is no number, such as "6,5,1", leaves
// the old 5 and 10 in place and does not fall back to the leading 6,5.
INSTANTIATE_TEST_SUITE_P(Texts, HoleSizeTest,
                         ::testing::Values(TSizeCase{"CommaSeparator", "6,5", "12", 6.5, 12},
                                           TSizeCase{"PointSeparator", "7.25", "3.5", 7.25, 3.5},
                                           TSizeCase{"EmptyKeepsTheOldValue", "", "", 5, 10},
                                           TSizeCase{"NoNumberKeepsTheOldValue", "6,5,1", "..", 5, 10}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(FastenerHoleSizesTest, SizesAreShownWithTheDigitsOfTheSettings)
{
  TFastenerHole* hole = AddHole(DS.Model(), 6.5, 12);
  const std::string d = HoleDiameterText(*hole);
  // Either separator is accepted, since it depends on the settings in force.
  EXPECT_TRUE(d == "6.5" || d == "6,5") << d;
  EXPECT_EQ(HoleDepthText(*hole), "12");
}

TEST_F(FastenerHoleSizesTest, CaptionIsTheArticleNameWithItsCode)
{
  auto article = TObject3D::Create<TFurnArticle>(&DS);
  article->SetName("Петля");
  // With no code set the caption is the bare name, without empty brackets.
  EXPECT_EQ(FastenerEditorCaption(*article), "Петля");
  article->Code = "H-1";
  EXPECT_EQ(FastenerEditorCaption(*article), "Петля (Артикул H-1)");
}

} // namespace
