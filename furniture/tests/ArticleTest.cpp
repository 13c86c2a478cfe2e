// The article of model and furniture files: defaults, its binary and XML forms, the
// file kind derived on reading, and the data it passes to a fitting.
#include "furniture/FurnitureModel.h"

#include "kernel3d/Designer3D.h"
#include "kernel3d/Model3D.h"
#include "persistence/XBSDoc.h"
#include "persistence/XBSNode.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// A right angle in radians. The tests compare it with EXPECT_EQ, so the article's default must be
// this very double and not merely a value close to it.
constexpr double HalfPi = 1.5707963267948966;

// The keys that belong to the article itself. OwnKeys filters by this set, so a key added to the
// article's stored form must be added here too, or the test of the fresh article will not notice
// it.
const std::set<std::string> ArticleKeys = {
    "Code", "FurnType", "Author", "Subject", "Enterprise", "Notes", "OrderCode", "OrderName", "DatumMode",
    "LAngle", "LAngle.Min", "LAngle.Max", "LDistance", "LDistance.Min", "LDistance.Max", "ForEstimate",
    "AllowSymmetry", "BuildAccuracy", "VirdoType", "Furniture", "FileType", "ExtraInfo", "RotationList"};

// Gives the article's keys in the order in which they stand in the node and skips all others, such
// as those of a base class. Since the result is a vector, a comparison with it checks order and
// repeats as well as presence.
std::vector<std::string> OwnKeys(const TXBSNode& Node)
{
  std::vector<std::string> keys;
  for (int i = 0; i < Node.Count(); ++i)
    if (ArticleKeys.count(Node.GetNode(i)->GetName()))
      keys.push_back(Node.GetNode(i)->GetName());
  return keys;
}

} // namespace

TEST(FurnArticle, NewDefaults)
{
  TDesigner3D DS;
  auto a = TObject3D::Create<TFurnArticle>(&DS);
  EXPECT_TRUE(a->Furniture);
  EXPECT_TRUE(a->ForEstimate);
  EXPECT_FALSE(a->AllowSymmetry);
  EXPECT_EQ(fdmNone, a->DatumMode);
  EXPECT_EQ(HalfPi, a->LAngle);
  EXPECT_EQ(HalfPi, a->LAngleRange.Min);
  EXPECT_EQ(HalfPi, a->LAngleRange.Max);
  EXPECT_EQ(0.0, a->LDistance);
  EXPECT_EQ(0.0, a->LDistanceRange.Min);
  EXPECT_EQ(0.7, a->BuildAccuracy);
  EXPECT_EQ(sftNone, a->VirdoType);
  EXPECT_EQ(fftNone, a->FileType);
  EXPECT_EQ(0, a->RotationList.Count());
  EXPECT_EQ(0, a->ExtraInfo.Count());
  // A second article shows that the GUID is made anew for each object; the check against TGUID{}
  // rules out one that was left zero.
  auto b = TObject3D::Create<TFurnArticle>(&DS);
  EXPECT_FALSE(a->GUID() == b->GUID());
  EXPECT_FALSE(a->GUID() == TGUID{});
}

TEST(FurnArticle, NameWithCode)
{
  TDesigner3D DS;
  auto a = TObject3D::Create<TFurnArticle>(&DS);
  a->SetName("Петля");
  EXPECT_EQ("Петля", a->NameWithCode());
  // With an empty code the name stands alone. Once there is a code it follows after a carriage
  // return, with no line feed.
  a->Code = "12.34";
  EXPECT_EQ("Петля\r12.34", a->NameWithCode());
}

TEST(FurnArticle, FreshArticleWritesOnlyTheDistancesAndTheAlwaysWrittenKeys)
{
  TDesigner3D DS;
  auto a = TObject3D::Create<TFurnArticle>(&DS);
  TXBSDoc doc;
  a->SaveToXBS(&doc);
  EXPECT_EQ((std::vector<std::string>{"LDistance", "LDistance.Min", "LDistance.Max", "Furniture", "ExtraInfo",
                                      "RotationList"}),
            OwnKeys(doc));
  // The fallback of -5 would come back if the key were absent, so reading 0 proves that the zero
  // was really written.
  EXPECT_EQ(0.0, doc.ReadFloat("LDistance", -5));
  EXPECT_TRUE(doc.ReadBool("Furniture"));

  // This is why the distances must be written even when they are zero: a document without them
  // loads as 200, not as the 0 of a new article. If a fresh article left the key out, its 0 would
  // turn into 200 on reloading.
  auto back = TObject3D::Create<TFurnArticle>(&DS);
  TXBSDoc empty;
  back->LoadFromXBS(&empty);
  EXPECT_EQ(200.0, back->LDistance);
  EXPECT_EQ(200.0, back->LDistanceRange.Max);
}

// The fields get values that differ from those of a new article, for instance false for Furniture
// and 0.2 for BuildAccuracy, so a key lost on writing or reading shows up as a default in the
// second article.
TEST(FurnArticle, XbsRoundTripOfEveryField)
{
  TDesigner3D DS;
  auto a = TObject3D::Create<TFurnArticle>(&DS);
  a->SetName("Hinge");
  a->Author = "A";
  a->Subject = "S";
  a->Enterprise = "E";
  a->Notes = "N\r\nsecond";
  a->OrderCode = "OC";
  a->OrderName = "ON";
  a->Code = "C1";
  a->FurnType = "hinge";
  a->DatumMode = fdmFaceFace;
  a->Furniture = false;
  a->LAngleRange = {1.0, 2.0};
  a->LAngle = 1.5;
  a->LDistance = 300;
  a->LDistanceRange = {250, 350};
  a->ForEstimate = false;
  a->AllowSymmetry = true;
  a->BuildAccuracy = 0.2;
  a->VirdoType = sftHandle;
  a->FileType = fftBlockFurn;
  a->RotationList.Add(7);
  a->RotationList.Add(9);
  a->ExtraInfo.WriteString("Maker", "x");
  TXBSDoc doc;
  a->SaveToXBS(&doc);
  auto b = TObject3D::Create<TFurnArticle>(&DS);
  b->LoadFromXBS(&doc);
  EXPECT_EQ("Hinge", b->Name());
  EXPECT_EQ("A", b->Author);
  EXPECT_EQ("S", b->Subject);
  EXPECT_EQ("E", b->Enterprise);
  EXPECT_EQ("N\r\nsecond", b->Notes);
  EXPECT_EQ("OC", b->OrderCode);
  EXPECT_EQ("ON", b->OrderName);
  EXPECT_EQ("C1", b->Code);
  EXPECT_EQ("hinge", b->FurnType);
  EXPECT_EQ(fdmFaceFace, b->DatumMode);
  EXPECT_FALSE(b->Furniture);
  EXPECT_EQ(1.0, b->LAngleRange.Min);
  EXPECT_EQ(2.0, b->LAngleRange.Max);
  EXPECT_EQ(1.5, b->LAngle);
  EXPECT_EQ(300.0, b->LDistance);
  EXPECT_EQ(250.0, b->LDistanceRange.Min);
  EXPECT_EQ(350.0, b->LDistanceRange.Max);
  EXPECT_FALSE(b->ForEstimate);
  EXPECT_TRUE(b->AllowSymmetry);
  EXPECT_EQ(0.2, b->BuildAccuracy);
  EXPECT_EQ(sftHandle, b->VirdoType);
  EXPECT_EQ(fftBlockFurn, b->FileType);
  ASSERT_EQ(2, b->RotationList.Count());
  // The second entry is read to show that the order of the list survives, not just its length.
  EXPECT_EQ(9, b->RotationList.GetIDs(1));
  EXPECT_EQ("x", b->ExtraInfo.ReadString("Maker"));

  // A second load replaces what the first brought.
  TXBSDoc bare;
  b->LoadFromXBS(&bare);
  EXPECT_EQ(0, b->RotationList.Count());
  EXPECT_EQ(0, b->ExtraInfo.Count());
}

namespace {

// One row of the table for deriving the file kind: what the document holds, then what the article
// must have after loading. The flag is an int because it has three states: absent, false and true.
struct TKindCase {
  const char* Label;
  int Furniture; // -1: no key
  TFastenerDatumMode Datum;
  int FileType; // -1: no key
  bool ExpectFurniture;
  TFurnFileType Expect;
  // GoogleTest finds this function by argument-dependent lookup and prints the label in place of
  // the raw bytes of the struct.
  friend void PrintTo(const TKindCase& c, std::ostream* os) { *os << c.Label; }
};

class ArticleKind : public ::testing::TestWithParam<TKindCase> {};

} // namespace

TEST_P(ArticleKind, IsDerivedOnReading)
{
  const TKindCase& c = GetParam();
  TXBSDoc doc;
  // A negative value leaves the key out altogether, which is a different case from a stored false.
  // The third argument is the opposite of the value, so the value never equals the default and the
  // key is written either way.
  if (c.Furniture >= 0)
    doc.WriteBool("Furniture", c.Furniture == 1, c.Furniture != 1);
  doc.WriteInteger("DatumMode", c.Datum);
  // The default of -1 matches no row that gets here, so a type of 0 would be written as well.
  if (c.FileType >= 0)
    doc.WriteInteger("FileType", c.FileType, -1);
  TDesigner3D DS;
  auto a = TObject3D::Create<TFurnArticle>(&DS);
  a->LoadFromXBS(&doc);
  EXPECT_EQ(c.ExpectFurniture, a->Furniture);
  EXPECT_EQ(c.Expect, a->FileType);
}

// Without the flag, the datum decides: face to face makes furniture, no datum does not. With the
// flag set and no datum the file is a fragment; with the flag cleared and a face datum it is a
// block. A known stored type wins over all this, so fftModel stays, while the unknown 77 loads as
// fftNone and raises no error.
INSTANTIATE_TEST_SUITE_P(
    Table, ArticleKind,
    ::testing::Values(TKindCase{"NoFlagFaceFace", -1, fdmFaceFace, -1, true, fftFurniture},
                      TKindCase{"NoFlagNoDatum", -1, fdmNone, -1, false, fftNone},
                      TKindCase{"FurnitureNoDatumIsFragment", 1, fdmNone, -1, true, fftFragment},
                      TKindCase{"NotFurnitureFaceIsBlock", 0, fdmFace, -1, false, fftBlockFurn},
                      TKindCase{"StoredTypeKept", 0, fdmFace, fftModel, false, fftModel},
                      TKindCase{"UnknownTypeIsNone", 0, fdmNone, 77, false, fftNone}),
    [](const ::testing::TestParamInfo<TKindCase>& info) { return std::string(info.param.Label); });

TEST(FurnArticle, XmlFormLeavesOutTheBinaryOnlyFieldsAndMakesAFurnitureFile)
{
  TDesigner3D DS;
  auto a = TObject3D::Create<TFurnArticle>(&DS);
  a->Code = "7";
  a->Author = "me";
  a->FurnType = "kept out";
  a->DatumMode = fdmParallelFaces;
  a->LDistance = 200;
  // Both the distance and its range equal the 200 that loading assumes for a missing key, so the
  // XML form can leave them out and the reloaded article still has 200.
  a->LDistanceRange = {200, 200};
  a->LAngle = 1;
  a->AllowSymmetry = true;
  a->RotationList.Add(4);
  pugi::xml_document doc;
  pugi::xml_node node = doc.append_child("Article");
  a->SaveToXml(node);
  for (const char* absent : {"FurnType", "VirdoType", "Furniture", "FileType", "ExtraInfo", "LDistance", "LAngle.Min",
                             "ForEstimate", "BuildAccuracy"})
    EXPECT_FALSE(node.child(absent)) << absent;
  EXPECT_STREQ("7", node.child("Code").text().get());
  // The datum mode is stored as the number of its enumerator, here 5 for fdmParallelFaces, so
  // renumbering the enumeration would change the meaning of stored files. Booleans are stored as
  // the word True.
  EXPECT_STREQ("5", node.child("DatumMode").text().get());
  EXPECT_STREQ("True", node.child("AllowSymmetry").text().get());
  EXPECT_TRUE(node.child("RotationList"));

  auto b = TObject3D::Create<TFurnArticle>(&DS);
  b->LoadFromXml(node);
  EXPECT_EQ("7", b->Code);
  EXPECT_EQ("me", b->Author);
  EXPECT_EQ("", b->FurnType);
  EXPECT_EQ(fdmParallelFaces, b->DatumMode);
  EXPECT_EQ(1.0, b->LAngle);
  EXPECT_EQ(200.0, b->LDistance);
  EXPECT_TRUE(b->AllowSymmetry);
  ASSERT_EQ(1, b->RotationList.Count());
  EXPECT_EQ(4, b->RotationList.GetIDs(0));
  // The XML holds neither the flag nor the file type. The kind therefore comes from the Furniture
  // flag the article had before loading, which is true in a new one.
  EXPECT_EQ(fftFurniture, b->FileType);

  // The same node loaded into an article whose flag was cleared beforehand gives fftNone, so the
  // caller's flag matters for the XML form.
  auto notFurniture = TObject3D::Create<TFurnArticle>(&DS);
  notFurniture->Furniture = false;
  notFurniture->LoadFromXml(node);
  EXPECT_EQ(fftNone, notFurniture->FileType);
}

namespace {

// Angle and RangeMin are the values expected in the fitting after the assignment, not inputs. For
// parallel faces they are lengths, since the fitting keeps the distance in the same field as the
// angle.
struct TAssignCase {
  const char* Label;
  TFastenerDatumMode Datum;
  double Angle;
  double RangeMin;
  friend void PrintTo(const TAssignCase& c, std::ostream* os) { *os << c.Label; }
};

class ArticleToFastener : public ::testing::TestWithParam<TAssignCase> {};

} // namespace

TEST_P(ArticleToFastener, PassesItsData)
{
  const TAssignCase& c = GetParam();
  TDesigner3D DS;
  auto a = TObject3D::Create<TFurnArticle>(&DS);
  a->SetName("Hinge");
  a->Code = "H-1";
  a->SetColor(0x123456);
  a->DatumMode = c.Datum;
  a->VirdoType = sftLeg;
  a->LAngleRange = {1.0, 2.0};
  a->LAngle = 1.25;
  a->LDistance = 300;
  a->LDistanceRange = {250, 350};
  a->ForEstimate = false;
  a->AllowSymmetry = true;
  auto* f = TObject3D::CreateOwned<TFastener>(DS.Model());
  // The fitting starts at 0.5, which is neither the article's angle of 1.25 nor its distance of
  // 300, so a row that must leave the angle alone can be told from one that overwrites it.
  f->SetLAngleRange({0.5, 0.5});
  f->SetLAngle(0.5);
  // Two entries with different fates: the assignment must drop the Elements node and keep the
  // unrelated value beside it.
  TXBSDoc params("ParData");
  params.NodeNew("Elements")->WriteInteger("N", 3);
  params.WriteInteger("Keep", 1);
  f->SetAdvParamData(&params);

  a->AssignToFastener(f);
  EXPECT_EQ(c.Datum, f->DatumMode());
  EXPECT_EQ("Hinge\rH-1", f->Name());
  EXPECT_EQ(TColor(0x123456), f->Color());
  EXPECT_EQ(sftLeg, f->VirdoType());
  EXPECT_EQ(c.Angle, f->LAngle());
  EXPECT_EQ(c.RangeMin, f->LAngleRange().Min);
  EXPECT_FALSE(f->ForEstimate());
  EXPECT_TRUE(f->Symmetrizable());
  ASSERT_NE(nullptr, f->AdvParamData());
  EXPECT_EQ(nullptr, f->AdvParamData()->FindNode("Elements"));
  EXPECT_EQ(1, f->AdvParamData()->ReadInteger("Keep"));
}

// Face to face passes LAngle, 1.25, with the lower limit 1.0. Parallel faces pass LDistance, 300,
// with the lower limit 250. A single face passes neither, so the 0.5 set on the fitting stays.
INSTANTIATE_TEST_SUITE_P(Table, ArticleToFastener,
                         ::testing::Values(TAssignCase{"FaceFaceTakesTheAngle", fdmFaceFace, 1.25, 1.0},
                                           TAssignCase{"ParallelTakesTheDistance", fdmParallelFaces, 300, 250},
                                           TAssignCase{"FaceLeavesTheAngle", fdmFace, 0.5, 0.5}),
                         [](const ::testing::TestParamInfo<TAssignCase>& info) {
                           return std::string(info.param.Label);
                         });

// The counterpart of PassesItsData: there the article is furniture, as a new one is, and Elements
// is removed; with the flag cleared the node must survive.
TEST(FurnArticle, NotAFurnitureItemKeepsTheFittingsElements)
{
  TDesigner3D DS;
  auto a = TObject3D::Create<TFurnArticle>(&DS);
  a->Furniture = false;
  auto* f = TObject3D::CreateOwned<TFastener>(DS.Model());
  TXBSDoc params("ParData");
  params.NodeNew("Elements");
  f->SetAdvParamData(&params);
  a->AssignToFastener(f);
  EXPECT_NE(nullptr, f->AdvParamData()->FindNode("Elements"));
}
