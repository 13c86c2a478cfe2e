// Box setup files: the XBS form written byte for byte as the committed fixture and read
// back, the XML form read through the fallback, and the files that give no drawer type
// (unknown kind, legacy ".box", missing file, foreign extension).
#include "app/preview/BoxSetupFile.h"

#include "boxes/BoxKinds.h"
#include "boxes/BoxParams.h"
#include "boxes/BoxesSetupParams.h"
#include "boxes/tests/LegacyBytes.h"
#include "furniture/ParamFastener.h"
#include "persistence/XBSDoc.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

const fs::path Data = fs::path(KD_TEST_DATA_DIR) / "setup";

std::string Bytes(const fs::path& File)
{
  std::ifstream in(File, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class BoxSetupFile : public testing::Test {
protected:
  void SetUp() override
  {
    Dir = fs::temp_directory_path() / ("kd_setupfile_" + std::to_string(::getpid()) + "_" +
                                       testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(Dir);
  }
  void TearDown() override { fs::remove_all(Dir); }

  // The content of the fixture "standart.boxx".
  static void Fill(TBoxesSetupParamsData& D)
  {
    D.BoxLibraryFile = "/home/user/Ящики.bbb";
    D.SetupParams = NewDefaultBoxesSetupParams();
    D.SetupParams->BoxCount = 3;
    D.SetupParams->Box().Height = 140;
    D.SetupParams->Facade().AllFacadeEqualsHeight = true;
    D.SetupParams->Facade().FacadeHeights().Heights = {0, 176.5, 0};
    auto box = std::make_unique<TBoxParamsStandart>();
    box->SetDefaults();
    box->Name = "Ящик 450";
    box->BoxWidthList().ActiveItem().Width = 450;
    D.BoxParams = std::move(box);
  }

  fs::path Dir;
};

} // namespace

TEST_F(BoxSetupFile, XbsFormWrittenAsTheFixtureAndReadBack)
{
  TBoxesSetupParamsData D;
  Fill(D);
  D.SaveToFile(Dir / "out.boxx");
  EXPECT_EQ(Bytes(Dir / "out.boxx"), Bytes(Data / "standart.boxx"));

  TBoxesSetupParamsData R;
  R.LoadFromFile(Data / "standart.boxx");
  EXPECT_EQ(R.BoxLibraryFile, "/home/user/Ящики.bbb");
  ASSERT_NE(R.SetupParams, nullptr);
  EXPECT_EQ(R.SetupParams->BoxCount, 3);
  EXPECT_EQ(R.SetupParams->Box().Height, 140);
  EXPECT_TRUE(R.SetupParams->Facade().AllFacadeEqualsHeight);
  EXPECT_EQ(R.SetupParams->Facade().FacadeHeights().Heights, (std::vector<double>{0, 176.5, 0}));
  auto* box = dynamic_cast<TBoxParamsStandart*>(R.BoxParams.get());
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->Name, "Ящик 450");
  EXPECT_EQ(box->BoxWidthList().ActiveItem().Width, 450);

  // The node form names the kind and leaves out what is not set.
  TXBSDoc Doc;
  R.SaveToNode(&Doc);
  EXPECT_EQ(Doc.ReadInteger("Version", 0), 1);
  ASSERT_NE(Doc.FindNode("BoxParams"), nullptr);
  ASSERT_EQ(Doc.FindNode("BoxParams")->Count(), 1);
  EXPECT_EQ(Doc.FindNode("BoxParams")->Nodes(0)->GetName(), "StandartBox");
  R.BoxLibraryFile.clear();
  R.BoxParams.reset();
  R.SetupParams.reset();
  R.SaveToNode(&Doc);
  EXPECT_EQ(Doc.Count(), 1) << "only the version";
}

TEST_F(BoxSetupFile, XmlFormReadThroughTheFallback)
{
  TBoxesSetupParamsData R;
  R.LoadFromFile(Data / "xml-setup.boxx");
  ASSERT_NE(R.SetupParams, nullptr);
  EXPECT_EQ(R.SetupParams->BoxCount, 4);
  EXPECT_TRUE(R.SetupParams->Box().SizeTop);
  EXPECT_EQ(R.SetupParams->Box().SizeTopValue, 25);
  EXPECT_EQ(R.SetupParams->Box().Height, 120);
  auto* box = dynamic_cast<TBoxParamsSys*>(R.BoxParams.get());
  ASSERT_NE(box, nullptr) << "the first child of BoxParams";
  EXPECT_EQ(box->Name, "Система из XML");
  EXPECT_EQ(box->FacadeType, bsftFalsity);
  EXPECT_EQ(R.BoxLibraryFile, "");
}

TEST_F(BoxSetupFile, FilesThatGiveNoDrawerType)
{
  {
    TXBSDoc Doc;
    Doc.WriteInteger("Version", 1);
    Doc.FindOrCreate("SetupParams")->WriteInteger("BoxCount", 5);
    Doc.FindOrCreate("BoxParams")->NodeNew("DrawerOfTomorrow")->WriteString("Name", "x");
    Doc.SaveToFile(Dir / "unknown.boxx");
  }
  const std::string good = Bytes(Data / "standart.boxx");
  std::ofstream(Dir / "old.BOX", std::ios::binary) << "legacy bytes";
  std::ofstream(Dir / "broken.xml", std::ios::binary) << "neither XBS nor <XML";
  std::ofstream(Dir / "empty.boxx", std::ios::binary);
  std::ofstream(Dir / "cut.boxx", std::ios::binary) << good.substr(0, good.size() * 2 / 3);
  {
    std::string noise(4096, '\0');
    uint32_t x = 2463534242u;
    for (char& c : noise) {
      x ^= x << 13, x ^= x >> 17, x ^= x << 5;
      c = static_cast<char>(x);
    }
    std::ofstream(Dir / "random.boxx", std::ios::binary) << noise;
    std::string deep;
    for (int i = 0; i < 100000; ++i)
      deep += "<a>";
    std::ofstream(Dir / "nested.xml", std::ios::binary) << "<BoxesSetupParams>" << deep;
  }
  fs::copy_file(Data / "standart.boxx", Dir / "other.bbb");

  struct TCase {
    std::string File;
    bool Read;
    bool Setup;
    int BoxCount;
  } cases[] = {
      {"unknown.boxx", true, true, 5},   // setup read, kind unknown
      {"missing.boxx", true, true, 1},   // an empty document
      {"old.BOX", false, true, 1},       // the legacy importer's failure: defaults only
      {"broken.xml", false, true, 1},    // neither form
      {"empty.boxx", false, true, 1},
      {"cut.boxx", false, true, 1},
      {"random.boxx", false, true, 1},
      {"nested.xml", false, true, 1},
      {"other.bbb", false, false, 0},    // not a setup file
  };
  for (const TCase& c : cases) {
    TBoxesSetupParamsData R;
    Fill(R); // whatever was held before goes
    EXPECT_EQ(R.LoadFromFile(Dir / c.File), c.Read) << c.File;
    if (c.Read)
      EXPECT_EQ(R.LastError(), "") << c.File;
    else
      EXPECT_NE(R.LastError().find((Dir / c.File).string()), std::string::npos) << R.LastError();
    // An XBS document cut short tells the reader's reason, not that it is no XML.
    if (c.File == "cut.boxx") {
      EXPECT_NE(R.LastError().find("повреждён или слишком велик"), std::string::npos) << R.LastError();
    }
    EXPECT_EQ(R.BoxParams, nullptr) << c.File;
    ASSERT_EQ(R.SetupParams != nullptr, c.Setup) << c.File;
    if (c.Setup) {
      EXPECT_EQ(R.SetupParams->BoxCount, c.BoxCount) << c.File;
    }
  }
}

namespace {

// A legacy fastener entry of the type, with its count of values.
void LegacyFastener(TLegacyBytes& B, const std::string& Name, int Type, const std::vector<double>& Values)
{
  B.Str(Name).Str("").Int(Type).Int(static_cast<int32_t>(Values.size())).Doubles(Values);
}

} // namespace

// A legacy setup file read with the program's fastener converter: the setup and the
// drawer type with its fasteners come through, the handle, a kind of fastener that has
// no parametric form, leaves the handle slot empty.
TEST_F(BoxSetupFile, ALegacySetupFileGivesItsSetupAndItsDrawerType)
{
  TLegacyBytes b;
  b.Str("mavor_box_8.0").Int(0).Int(0).Str("");
  TLegacyBytes param;
  param.Zeros(15224).PutByte(466, 3).PutDbl(391, 140);
  b.Append(param.Bytes()).Zeros(35);
  LegacyFastener(b, "Ручка-скоба", 14, {128, 5});
  for (int i = 0; i < 7; ++i)
    LegacyFastener(b, "Шкант", 4, {8, 30, 0, 0});
  b.Zeros(6 * 821);
  TLegacyBytes rec;
  rec.Zeros(769).PutStr(0, "Ящик на системе").PutByte(512, 0);
  b.Str("Kandrivel 70", 12).Append(rec.Bytes());
  LegacyFastener(b, "Евровинт", 2, {7, 50, 5, 0});
  for (int i = 0; i < 3; ++i)
    LegacyFastener(b, "", 0, {});
  b.Int(0).Int(0).Int(0);
  std::ofstream(Dir / "old.box", std::ios::binary) << b.Bytes();

  TBoxesSetupParamsData R;
  ASSERT_TRUE(R.LoadFromFile(Dir / "old.box")) << R.LastError();
  ASSERT_TRUE(R.SetupParams);
  EXPECT_EQ(R.SetupParams->BoxCount, 3);
  EXPECT_EQ(R.SetupParams->Box().Height, 140);
  EXPECT_EQ(R.SetupParams->Handles().Fastener(), nullptr);
  auto* box = dynamic_cast<TBoxParamsSys*>(R.BoxParams.get());
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->Name, "Ящик на системе");
  ASSERT_NE(box->Fasts().Sides(), nullptr);
  EXPECT_EQ(box->Fasts().Sides()->FastType(), pftScrew);
  EXPECT_EQ(box->Fasts().Sides()->Name(), "Евровинт");
  EXPECT_EQ(box->Fasts().Bottom(), nullptr);

  // Cut short: refused with the file's name, defaults only.
  const std::string bytes = b.Bytes();
  std::ofstream(Dir / "cut.box", std::ios::binary) << bytes.substr(0, bytes.size() - 2);
  TBoxesSetupParamsData C;
  EXPECT_FALSE(C.LoadFromFile(Dir / "cut.box"));
  EXPECT_NE(C.LastError().find((Dir / "cut.box").string()), std::string::npos) << C.LastError();
  EXPECT_EQ(C.BoxParams, nullptr);
  ASSERT_TRUE(C.SetupParams);
  EXPECT_EQ(C.SetupParams->BoxCount, 1);
}
