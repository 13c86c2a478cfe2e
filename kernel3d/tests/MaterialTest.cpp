/*
 * Checks the stored forms of materials: the tagged binary record, the list that wraps such records
 * in sections, XBS nodes and XML. FillSample and SampleRecord belong together: one sets the
 * values, the other spells out the bytes they must produce, so a change to either needs the same
 * change in the other. Much of the code follows TexSY, which the bare record cannot hold and which
 * the list therefore stores after the record. Tests that read back from a memory stream first set
 * its position to 0. The last tests cover the list itself: naming, notification and files.
 */
#include "kernel3d/Material.h"
#include "kernel3d/tests/StoreBytes.h"
#include "persistence/ExStream.h"
#include "persistence/TempFile.h"
#include "persistence/XBSDoc.h"
#include "persistence/XBSNode.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <ostream>
#include <sstream>

namespace {

// The four texture sizes are all different, so two swapped fields cannot cancel out. TexSY is 400
// and not the default 1000, which lets the tests tell a stored value from an untouched one.
void FillSample(TMaterial& m)
{
  m.SetColorUse(true);
  m.SetDiffuseColor(0x123456);
  m.SetPath("wood.jpg");
  m.SetAmbientLight(0.75f);
  m.SetTransparentValue(0.25f);
  m.SetMirrorValue(0.5f);
  m.SetShinessValue(2);
  m.SetBrightValue(1);
  m.SetRetry(true);
  m.SetStretch(false);
  m.SetTexDX(10);
  m.SetTexDY(20);
  m.SetTexSX(300);
  m.SetTexSY(400);
  m.SetAngle(90);
}

// The fourth texture value repeats TexDY; TexSY (400) has no place in the record.
Bytes SampleRecord()
{
  // The material's floats are written as doubles. Byte equality holds because 0.75, 0.25 and 0.5
  // are exact in both widths; 0.1f, for instance, would widen to other bytes than TDbl(0.1).
  return Cat({TBool(true), TInt(0x123456), TStr("wood.jpg"), TDbl(0.75), TDbl(0.25), TDbl(0.5), TDbl(2), TDbl(1),
              TBool(true), TBool(false), TDbl(10), TDbl(20), TDbl(300), TDbl(20), TDbl(90)});
}

TEST(MaterialStore, TaggedRecordRepeatsTexDYInTheFourthTextureValue)
{
  TMaterial m("Oak");
  FillSample(m);
  TExMemStream s;
  m.SaveTo(s);
  EXPECT_EQ(s.MemStream().Bytes(), SampleRecord());

  s.MemStream().SetPosition(0);
  TMaterial r("Copy");
  r.LoadFrom(s);
  EXPECT_FLOAT_EQ(r.TexDY(), 20);
  // The record has no TexSY, so the reader leaves the 1000 of a new material: neither the 400 that
  // was set nor the repeated 20.
  EXPECT_FLOAT_EQ(r.TexSY(), 1000);
  EXPECT_FLOAT_EQ(r.Angle(), 90);
  EXPECT_EQ(r.Path(), "wood.jpg");
}

TEST(MaterialStore, ListGoldenBytesAndRoundTrip)
{
  TMaterialList list;
  FillSample(*list.AddMaterial("Oak"));
  TExMemStream s;
  list.SaveToStream(s);
  // TexSY follows the record inside its section.
  const Bytes expected = Cat({TStr("Materials"), TInt(1), TInt(1), TStr("Oak"), B({0xF3}), SampleRecord(), TDbl(400),
                              TBool(false), B({0xF4})});
  // Pins the list's layout byte for byte: signature, version 1, count 1, then the name and one
  // section with the record, TexSY and a closing false. Files already written depend on this
  // order.
  EXPECT_EQ(s.MemStream().Bytes(), expected);

  s.MemStream().SetPosition(0);
  TMaterialList back;
  back.LoadFromStream(s);
  TMaterial* r = back.Find("Oak");
  // Find gives null for an unknown name, so the test has to stop here before the pointer is used.
  ASSERT_NE(r, nullptr);
  EXPECT_FLOAT_EQ(r->TexSY(), 400);
  EXPECT_FLOAT_EQ(r->TexDY(), 20);
  EXPECT_FLOAT_EQ(r->TexSX(), 300);
  EXPECT_FLOAT_EQ(r->Angle(), 90);
  EXPECT_EQ(r->DiffuseColor(), 0x123456);
  EXPECT_TRUE(r->Retry());
}

// A reader that knows only the record takes its fourth texture value as TexDY and
// passes over the rest of the section.
TEST(MaterialStore, ReadersOfTheRecordAlonePassOverTexSY)
{
  TMaterialList list;
  FillSample(*list.AddMaterial("Oak"));
  // The second material shows whether the skip at the end of the first section lands exactly on
  // the next name. Its TexDY of 5 differs from Oak's 20, so a value carried over from Oak would be
  // noticed.
  list.AddMaterial("Pine")->SetTexDY(5);
  TExMemStream s;
  list.SaveToStream(s);

  s.MemStream().SetPosition(0);
  ASSERT_EQ(s.ReadString(), "Materials");
  ASSERT_EQ(s.ReadInteger(), 1);
  ASSERT_EQ(s.ReadInteger(), 2);
  const double texDY[] = {20, 5};
  for (double dy : texDY) {
    s.ReadString();
    s.ReadBegin();
    s.ReadBool();
    s.ReadInteger();
    s.ReadString();
    // These five are the ambient, transparency, mirror, shininess and brightness values, in the
    // order of SampleRecord.
    for (int i = 0; i < 5; ++i) {
      s.ReadDouble();
    }
    s.ReadBool();
    s.ReadBool();
    s.ReadDouble();
    EXPECT_DOUBLE_EQ(s.ReadDouble(), dy);
    s.ReadDouble();
    EXPECT_DOUBLE_EQ(s.ReadDouble(), dy);
    s.ReadDouble();
    // Passes over TexSY and the flag behind it. Without this the next ReadString would start in
    // the middle of Oak's section.
    s.SkipUpToTheEnd(false);
  }
  EXPECT_TRUE(s.Eof());
}

// One way a list may have stored its materials, with the TexDY and TexSY that must come out.
// Fourth is the record's fourth texture value and Appended the double that may follow the record.
struct TStoredTexSYCase {
  const char* Name;
  int32_t Version;
  double Fourth;
  // Nothing after the record when negative.
  double Appended;
  float TexDY, TexSY;
  // GoogleTest finds this function by the argument's type and prints the case name in failures
  // instead of the raw bytes of the struct.
  friend void PrintTo(const TStoredTexSYCase& c, std::ostream* os) { *os << c.Name; }
};

// Every record has TexDY 2 in the second texture value.
const TStoredTexSYCase StoredTexSYCases[] = {
    // The material keeps the TexSY it had.
    {"RecordAlone", 1, 2, -1, 2, 1000},
    {"RecordAndTexSY", 1, 2, 7, 2, 7},
    // Lists of version 2 held TexSY in place of the repeated TexDY.
    {"VersionTwoRecord", 2, 7, -1, 2, 7},
};

class MaterialStoredTexSY : public testing::TestWithParam<TStoredTexSYCase> {};

TEST_P(MaterialStoredTexSY, ListReadsTexSYWhereItsWriterPutIt)
{
  const TStoredTexSYCase& c = GetParam();
  const Bytes record = Cat({TBool(false), TInt(5), TStr(""), TDbl(0.5), TDbl(0), TDbl(0), TDbl(0), TDbl(0),
                            TBool(false), TBool(false), TDbl(1), TDbl(2), TDbl(3), TDbl(c.Fourth), TDbl(45)});
  // For RecordAndTexSY the fourth value is 2 and 7 follows, so TexSY reads 7. For VersionTwoRecord
  // nothing follows and the 7 is the fourth value itself. TexDY is 2 in both.
  const Bytes appended = c.Appended < 0 ? Bytes() : TDbl(c.Appended);
  // The same record is stored twice. Pine can be found only if the reader left Oak's section at
  // its exact end, with or without the appended value.
  const Bytes stored = Cat({TStr("Materials"), TInt(c.Version), TInt(2), TStr("Oak"), B({0xF3}), record, appended,
                            TBool(false), B({0xF4}), TStr("Pine"), B({0xF3}), record, appended, TBool(false),
                            B({0xF4})});
  TExMemStream s;
  // The prepared bytes go directly into the inner memory stream; the tagged writers would add
  // their own marks to them.
  s.MemStream().WriteBuffer(stored.data(), static_cast<int64_t>(stored.size()));
  s.MemStream().SetPosition(0);
  TMaterialList list;
  list.LoadFromStream(s);
  EXPECT_TRUE(s.Eof());
  for (const char* name : {"Oak", "Pine"}) {
    TMaterial* m = list.Find(name);
    ASSERT_NE(m, nullptr) << name;
    EXPECT_FLOAT_EQ(m->TexDX(), 1);
    EXPECT_FLOAT_EQ(m->TexDY(), c.TexDY);
    EXPECT_FLOAT_EQ(m->TexSX(), 3);
    EXPECT_FLOAT_EQ(m->TexSY(), c.TexSY);
    EXPECT_FLOAT_EQ(m->Angle(), 45);
    EXPECT_EQ(m->DiffuseColor(), 5);
  }
}

// The case names become part of the test names, so they have to be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Forms, MaterialStoredTexSY, testing::ValuesIn(StoredTexSYCases),
                         [](const testing::TestParamInfo<TStoredTexSYCase>& i) { return std::string(i.param.Name); });

TEST(MaterialStore, WrongSignatureIsAnError)
{
  TExMemStream s;
  // One letter short of the "Materials" that a list starts with.
  s.WriteString("Material");
  s.MemStream().SetPosition(0);
  TMaterialList list;
  EXPECT_THROW(list.LoadFromStream(s), ERWError);
}

TEST(MaterialStore, XbsLeavesOutDefaultsAndReadsThemBack)
{
  TXBSDoc doc;
  TMaterial m("Plain");
  // Colour 0 is a value the writer leaves out, like the unset flags, the empty texture and the
  // TexSX and TexSY of 1000.
  m.SetDiffuseColor(0);
  m.SaveToXBS(static_cast<TXBSNode*>(&doc));
  std::vector<std::string> names;
  for (int i = 0; i < static_cast<TXBSNode*>(&doc)->Count(); ++i) {
    names.push_back(static_cast<TXBSNode*>(&doc)->GetNode(i)->GetName());
  }
  // The keys are part of the stored form, spelling included: "Shiness" has to stay as it is for
  // stored documents to be read.
  const std::vector<std::string> expected = {"AmbientLight", "Transparency", "Reflection", "Shiness",
                                             "Brightness",   "TexDx",        "TexDy",      "Angle"};
  EXPECT_EQ(names, expected);

  TMaterial r("R");
  // Moves TexSX away from its default first. The absent key must bring back 1000, whereas the
  // tagged record leaves an absent TexSY untouched.
  r.SetTexSX(5);
  r.LoadFromXBS(static_cast<TXBSNode*>(&doc));
  EXPECT_FLOAT_EQ(r.TexSX(), 1000);
  EXPECT_FLOAT_EQ(r.AmbientLight(), 0.5f);
}

TEST(MaterialStore, XbsFullRecord)
{
  TXBSDoc doc;
  TMaterial m("Oak");
  FillSample(m);
  m.SaveToXBS(static_cast<TXBSNode*>(&doc));
  EXPECT_TRUE(static_cast<TXBSNode*>(&doc)->ReadBool("UseColor"));
  EXPECT_EQ(static_cast<TXBSNode*>(&doc)->ReadInteger("Color"), 0x123456);
  EXPECT_EQ(static_cast<TXBSNode*>(&doc)->ReadString("Texture"), "wood.jpg");
  EXPECT_DOUBLE_EQ(static_cast<TXBSNode*>(&doc)->ReadFloat("TexSy"), 400);
  TMaterial r("R");
  r.LoadFromXBS(static_cast<TXBSNode*>(&doc));
  EXPECT_FLOAT_EQ(r.TexSY(), 400);
  EXPECT_FLOAT_EQ(r.MirrorValue(), 0.5f);
  EXPECT_TRUE(r.Retry());
}

TEST(MaterialStore, XmlText)
{
  pugi::xml_document doc;
  pugi::xml_node n = doc.append_child("Material");
  TMaterial m("Oak");
  FillSample(m);
  m.SaveToXml(n);
  std::ostringstream out;
  // Raw format without a declaration gives a single line with no indentation, so the text can be
  // compared as one string. The colour appears in decimal: 0x123456 is 1193046.
  doc.save(out, "", pugi::format_raw | pugi::format_no_declaration);
  EXPECT_EQ(out.str(), "<Material><UseColor>true</UseColor><Color>1193046</Color><AmbientLight>0.75</AmbientLight>"
                       "<Transparency>0.25</Transparency><Reflection>0.5</Reflection><Shiness>2</Shiness>"
                       "<Brightness>1</Brightness><Texture>wood.jpg</Texture><TexRetry>true</TexRetry>"
                       "<TexDx>10</TexDx><TexDy>20</TexDy><TexSx>300</TexSx><TexSy>400</TexSy>"
                       "<Angle>90</Angle></Material>");
  TMaterial r("R");
  r.LoadFromXml(n);
  EXPECT_FLOAT_EQ(r.TexSY(), 400);
  EXPECT_TRUE(r.ColorUse());
}

struct TAmbientCase {
  double Stored;
  float Expected;
};

class MaterialAmbient : public testing::TestWithParam<TAmbientCase> {};

TEST_P(MaterialAmbient, ReadersReplaceValuesOutsideTheRange)
{
  TXBSDoc doc;
  static_cast<TXBSNode*>(&doc)->WriteFloat("AmbientLight", GetParam().Stored);
  TMaterial m("M");
  m.LoadFromXBS(static_cast<TXBSNode*>(&doc));
  EXPECT_FLOAT_EQ(m.AmbientLight(), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(Values, MaterialAmbient,
                         testing::Values(TAmbientCase{0, 0.5f}, TAmbientCase{4, 0.5f}, TAmbientCase{-1, 0.5f},
                                         TAmbientCase{3, 3}, TAmbientCase{0.2, 0.2f}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(MaterialList, EmptyNameIsNonameAndUpdatesSilenceOnAdd)
{
  TMaterialList list;
  int added = 0;
  list.SetOnAdd([&](const TMaterial*) { ++added; });
  TMaterial* a = list.AddMaterial("");
  // The empty name is turned into "Noname" before the lookup, so the second call returns the
  // existing material and does not notify again.
  EXPECT_EQ(a, list.AddMaterial(""));
  EXPECT_EQ(a->MaterialName(), "Noname");
  EXPECT_EQ(added, 1);
  list.BeginUpdate();
  list.AddMaterial("Other");
  // The addition made inside the bracket is not reported later either: the count stays 1 after
  // EndUpdate.
  list.EndUpdate();
  EXPECT_EQ(added, 1);
  TMaterial src("X");
  // The setter and Assign both take 0 as it is; only reading from storage replaces it.
  src.SetAmbientLight(0);
  TMaterial dst("Y");
  dst.Assign(src);
  EXPECT_FLOAT_EQ(dst.AmbientLight(), 0);
}

TEST(MaterialList, FileOfAnotherKindReturnsFalse)
{
  const TTempFolder folder("kd_materials_");
  const std::string path = folder.PathOf("not_materials.bin");
  {
    // The inner block ends the stream's life, so the file is written and closed before the list
    // opens it.
    TExFileStream s(path, fmCreate);
    s.WriteString("Material");
  }
  TMaterialList list;
  EXPECT_FALSE(list.LoadFromFile(path));
  // A missing file is answered with false as well, where a wrong signature in LoadFromStream
  // throws.
  EXPECT_FALSE(list.LoadFromFile(folder.PathOf("missing/none.bin")));
  FillSample(*list.AddMaterial("Oak"));
  ASSERT_TRUE(list.SaveToFileXml(path + ".xml"));
  TMaterialList back;
  ASSERT_TRUE(back.LoadFromFileXml(path + ".xml"));
  ASSERT_NE(back.Find("Oak"), nullptr);
  EXPECT_FLOAT_EQ(back.Find("Oak")->TexSY(), 400);
}

}  // namespace
