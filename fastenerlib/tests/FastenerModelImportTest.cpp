/*
 * Turns numeric fastener records into holes, plates and article settings, and checks what
 * ConvertFastener leaves behind. A test builds a record with Entry, hands it over together with an
 * article and the model of DS, then reads the result back out of that model through Holes and
 * Bodies. Since both helpers look at the model as it stands, the conversion has to come first, and
 * what they return describes everything converted since the last Clear().
 */
#include "fastenerlib/FastenerImport.h"

#include "furniture/HoleBodies.h"
#include "furniture/RegisterFurnitureClasses.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Extrusion.h"
#include "kernel3d/Model3D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// The number of values matters as well as their contents: type 7 is converted from seven values
// below and refused with two.
TParamKrepej Entry(int Tip, std::vector<double> Values, const std::string& Name = "Крепёж")
{
  TParamKrepej k(Tip);
  k.imj = Name;
  k.MasParam = std::move(Values);
  return k;
}

class FastenerModelImportTest : public ::testing::Test {
protected:
  // Runs before each test, so the registration has to bear being repeated within one process.
  void SetUp() override { RegisterFurnitureClasses(); }

  // Keeps the order of the model's items; the checks on h[0], h[1] and h[2] depend on it.
  std::vector<TFastenerHole*> Holes() const
  {
    std::vector<TFastenerHole*> r;
    for (int i = 0; i < DS.Model()->Count(); ++i)
      if (auto* h = dynamic_cast<TFastenerHole*>((*DS.Model())[i]))
        r.push_back(h);
    return r;
  }
  std::vector<TExtrusionBody*> Bodies() const
  {
    std::vector<TExtrusionBody*> r;
    for (int i = 0; i < DS.Model()->Count(); ++i)
      if (auto* b = dynamic_cast<TExtrusionBody*>((*DS.Model())[i]))
        r.push_back(b);
    return r;
  }
  // Where a hole drills, in the model's axes.
  static TVector3d Drill(TFastenerHole* H) { return H->NObjectToGlobal(ZAxis); }

  TDesigner3D DS{nullptr};
};

void ExpectNear(const TVector3d& A, const TVector3d& B, const std::string& What)
{
  EXPECT_NEAR(A.x, B.x, 1e-9) << What;
  EXPECT_NEAR(A.y, B.y, 1e-9) << What;
  EXPECT_NEAR(A.z, B.z, 1e-9) << What;
}

} // namespace

TEST_F(FastenerModelImportTest, EachTypeBuildsItsHolesAndBodies)
{
  // Rows with the same Tip show what a zero switches off. For type 1, zeroing the last two triples
  // takes the holes from 4 to 2 and the rotating entries from 3 to 2, while both bodies stay. For
  // type 13, a first value of 0 leaves 2 of the 4 holes.
  struct TCase {
    int Tip;
    std::vector<double> M;
    TFastenerDatumMode Mode;
    int Holes, Bodies, Rotating;
  } cases[] = {
      {1, {10, 5, 12, 20, 5, 12, 40, 5, 12, 50, 5, 12}, fdmFaceFace, 4, 2, 3},
      {1, {10, 5, 12, 20, 5, 12, 0, 0, 0, 0, 0, 0}, fdmFaceFace, 2, 2, 2},
      {2, {7, 50, 5, 0}, fdmFaceButt, 2, 0, 0},
      {3, {5, 12, 30}, fdmFaceFace, 1, 1, 0},
      {4, {8, 30, 0, 0}, fdmFaceEdge, 2, 0, 0},
      {5, {4, 16, 0, 0}, fdmFaceButt, 1, 2, 0},
      {6, {2, 30, 0, 0}, fdmFaceButt, 1, 1, 0},
      {7, {15, 13, 8, 34, 32, 5, 11}, fdmFaceFace, 3, 0, 0},
      {8, {8, 16}, fdmFace, 1, 0, 0},
      {9, {5, 10}, fdmFace, 1, 0, 0},
      {10, {35, 48, 6, 22, 32, 37, 12, 3, 10, 4, 12, 0}, fdmFaceFace, 5, 0, 3},
      {10, {35, 0, 6, 22, 32, 37, 12, 3, 10, 4, 12, 9}, fdmFaceFace, 4, 0, 1},
      {11, {20, 12, 24, 10, 10, 9}, fdmFaceFace, 2, 0, 0},
      {13, {8, 40, 15, 20, 13}, fdmFaceEdge, 4, 0, 0},
      {13, {0, 40, 15, 20, 13}, fdmFaceEdge, 2, 0, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Tip);
    // The counts below cover the whole model, so the previous row's objects would be added to this
    // row's.
    DS.Model()->Clear();
    TFurnArticle article(&DS);
    TFastenerImporter importer;
    ASSERT_TRUE(importer.ConvertFastener(article, Entry(c.Tip, c.M), *DS.Model()));
    EXPECT_EQ(article.DatumMode, c.Mode);
    EXPECT_EQ(static_cast<int>(Holes().size()), c.Holes);
    EXPECT_EQ(static_cast<int>(Bodies().size()), c.Bodies);
    EXPECT_EQ(article.RotationList.Count(), c.Rotating);
    // A search from the end limited to position 0 can match only there, so this is a prefix test.
    for (TFastenerHole* h : Holes())
      EXPECT_EQ(h->Name().rfind("Отверстие", 0), 0u) << h->Name();
    for (TExtrusionBody* b : Bodies())
      EXPECT_EQ(b->GetMaterialName(), "Крепёж");
  }
}

TEST_F(FastenerModelImportTest, HolesDrillWhereTheirTypeSays)
{
  TFurnArticle article(&DS);
  TFastenerImporter importer;
  // The first hole takes 15 as diameter and 13 as depth and sits at y -34, from the fourth value;
  // the third hole takes its diameter 5 from the sixth.
  ASSERT_TRUE(importer.ConvertFastener(article, Entry(7, {15, 13, 8, 34, 32, 5, 11}), *DS.Model()));
  std::vector<TFastenerHole*> h = Holes();
  ASSERT_EQ(h.size(), 3u);
  ExpectNear(Drill(h[0]), TVector3d(1, 0, 0), "cam into the face");
  ExpectNear(h[0]->Position(), TVector3d(0, -34, 0), "cam place");
  EXPECT_DOUBLE_EQ(h[0]->Hole().Diameter(), 15);
  EXPECT_DOUBLE_EQ(h[0]->Hole().Depth(), 13);
  EXPECT_EQ(h[0]->Hole().DrillMode(), hdmBlind);
  ExpectNear(Drill(h[1]), TVector3d(0, -1, 0), "bolt");
  ExpectNear(h[1]->Position(), TVector3d(13, 0, 0), "bolt place");
  ExpectNear(Drill(h[2]), TVector3d(-1, 0, 0), "pin");
  EXPECT_DOUBLE_EQ(h[2]->Hole().Diameter(), 5);

  // Dowels sit 8 deep outside the sheet-model conversion.
  for (bool ldw : {false, true}) {
    DS.Model()->Clear();
    TFastenerImporter dowels;
    // Has to be set before ConvertFastener, which places the holes by it.
    dowels.LDWMode = ldw;
    ASSERT_TRUE(dowels.ConvertFastener(article, Entry(4, {8, 30, 0, 0}), *DS.Model()));
    for (TFastenerHole* d : Holes()) {
      EXPECT_DOUBLE_EQ(d->Position().z, ldw ? 0 : -8);
      // Half of the dowel's length 30, in both modes: the mode moves the holes along z but leaves
      // their depth alone.
      EXPECT_DOUBLE_EQ(d->Hole().Depth(), 15);
    }
  }
}

TEST_F(FastenerModelImportTest, ThroughHolesNameTheArticleAndNamedHolesStayOutOfTheEstimate)
{
  // Names starting with "Отв." turn ForEstimate off for both types. Only type 8 puts its name into
  // the article, after the word "Отверстие"; type 9 leaves the article's name empty.
  struct TCase {
    int Tip;
    std::string Name;
    std::string ArticleName;
    bool ForEstimate;
  } cases[] = {{8, "8", "Отверстие 8", true}, {8, "Отв.8", "Отверстие Отв.8", false}, {9, "Отв.5x10", "", false},
               {9, "Глухое", "", true}};
  for (const TCase& c : cases) {
    DS.Model()->Clear();
    TFurnArticle article(&DS);
    TFastenerImporter importer;
    ASSERT_TRUE(importer.ConvertFastener(article, Entry(c.Tip, {8, 10}, c.Name), *DS.Model()));
    EXPECT_EQ(article.Name(), c.ArticleName) << c.Name;
    EXPECT_EQ(article.ForEstimate, c.ForEstimate) << c.Name;
    ASSERT_EQ(Holes().size(), 1u);
    EXPECT_EQ(Holes()[0]->Hole().DrillMode(), c.Tip == 8 ? hdmThrough : hdmBlind);
    // A blind hole takes the second value, 10, as its depth. The through hole comes out 16 deep
    // although 10 was passed.
    EXPECT_DOUBLE_EQ(Holes()[0]->Hole().Depth(), c.Tip == 8 ? 16 : 10);
    ExpectNear(Drill(Holes()[0]), TVector3d(0, 0, -1), c.Name);
  }
}

TEST_F(FastenerModelImportTest, NothingIsBuiltWithoutAFirstValueOrForTypesWithoutAModel)
{
  TFastenerImporter importer;
  // Types 2 and 10 fail on a first value of zero, 12 and 14 have no model whatever their values,
  // and 7 has too few values.
  const TParamKrepej cases[] = {Entry(2, {0, 50, 5, 0}), Entry(10, std::vector<double>(12, 0.0)),
                                Entry(12, {5}), Entry(14, {5, 5}), Entry(7, {15, 13})};
  for (const TParamKrepej& k : cases) {
    TFurnArticle article(&DS);
    EXPECT_FALSE(importer.ConvertFastener(article, k, *DS.Model())) << k.TipKr;
    // The model is not cleared between the records, so a leftover of an earlier refusal would show
    // up here too.
    EXPECT_EQ(DS.Model()->Count(), 0) << k.TipKr;
  }
}

TEST_F(FastenerModelImportTest, TheLAnglesPlatesHoldTheirHoles)
{
  TFurnArticle article(&DS);
  TFastenerImporter importer;
  ASSERT_TRUE(importer.ConvertFastener(article, Entry(1, {10, 5, 12, 20, 6, 12, 40, 7, 12, 0, 0, 0}), *DS.Model()));
  // A right angle with about 5 degrees to either side. The constant differs from exactly 5 degrees
  // by some 2.5e-9, more than the tolerance of 1e-12, so it can't be replaced by a computed value.
  EXPECT_NEAR(article.LAngleRange.Min, std::numbers::pi / 2 - 0.0872664600610733, 1e-12);
  EXPECT_NEAR(article.LAngleRange.Max, std::numbers::pi / 2 + 0.0872664600610733, 1e-12);
  std::vector<TExtrusionBody*> b = Bodies();
  ASSERT_EQ(b.size(), 2u);
  // Four lines of the plate's outline, the hole at d and the one at b.
  EXPECT_EQ(b[0]->Contour().Count(), 6);
  // The second plate has no second hole.
  EXPECT_EQ(b[1]->Contour().Count(), 5);
  // The plate's thickness is not among the twelve values; it is 2 for this record.
  EXPECT_DOUBLE_EQ(b[0]->Thickness(), 2);
}
