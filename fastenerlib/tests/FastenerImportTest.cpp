/*
 * Checks the import of old binary fastener and furniture files into the parametric library. The
 * tests build such files byte by byte, and TSpisokKrepej and TFurnReader read them into plain
 * records of numbers. TFastenerImporter turns single records into parametric fasteners and, given
 * a destination folder, merges whole files into the library there. Refused, cut short and
 * inconsistent inputs are covered too, along with what must then happen to a library already on
 * disk.
 */
#include "fastenerlib/FastenerImport.h"
#include "boxes/tests/LegacyBytes.h"
#include "fastenerlib/tests/TestFolder.h"

#include "furniture/ParamFastGroup.h"
#include "furniture/ParamFastenerKinds.h"
#include "furniture/ParamFastenerLibrary.h"
#include "furniture/ParamHinges.h"
#include "furniture/RegisterFurnitureClasses.h"
#include "persistence/XBSDoc.h"
#include "services/DialogAnswerer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>

namespace fs = std::filesystem;

namespace {

struct TEntry {
  std::string Name, Code;
  std::vector<double> Values;
};

// One group as it stands in the file. New marks a group made by the user, Current is the index of
// the selected entry and Axis comes back as DlOsi.
struct TGroup {
  int Tip;
  std::string Name;
  std::vector<TEntry> Entries;
  bool New = false;
  int Current = 0;
  double Axis = 2.5;
};

std::string Header(int Version) { return "Параметры крепежа МАВОР(" + std::to_string(Version) + ")"; }

// Byte order matters here, as the reader goes strictly forward. A group holds type, user flag,
// name, axis, current index and entry count; an entry holds name, code, a number, value count and
// values. Both counts are taken from the vectors, so the result is consistent, and a faulty file
// has to be cut or built by hand.
std::string KrepejFile(const std::string& Head, const std::vector<TGroup>& Groups)
{
  TLegacyBytes b;
  b.Str(Head).Int(static_cast<int32_t>(Groups.size()));
  for (const TGroup& g : Groups) {
    b.Int(g.Tip).Byte(g.New ? 1 : 0).Str(g.Name).Dbl(g.Axis).Int(g.Current).Int(static_cast<int32_t>(g.Entries.size()));
    for (const TEntry& e : g.Entries)
      b.Str(e.Name).Str(e.Code).Int(77).Int(static_cast<int32_t>(e.Values.size())).Doubles(e.Values);
  }
  return b.Bytes();
}

// Groups of the types 1..N, each with one entry of the type's values 1, 2, 3 ...
std::vector<TGroup> TypeGroups(int N)
{
  // Values run from 1 up to the type's own count, so a value that ends up in the wrong place is
  // recognisable by its number.
  std::vector<TGroup> groups;
  for (int t = 1; t <= N; ++t) {
    TEntry e{"Крепёж " + std::to_string(t), "K" + std::to_string(t), {}};
    for (int k = 0; k < LegacyParamCount(t); ++k)
      e.Values.push_back(k + 1);
    groups.push_back({t, "Группа " + std::to_string(t), {e}});
  }
  return groups;
}

TParamKrepej Entry(int Tip, std::vector<double> Values, const std::string& Name = "N", const std::string& Code = "")
{
  // Builds a record without going through a file. The values replace those made by the
  // constructor, so a test can give fewer than the type needs.
  TParamKrepej k(Tip);
  k.imj = Name;
  k.kod = Code;
  k.MasParam = std::move(Values);
  return k;
}

// A published size of a definition, by name.
double Prop(const TParamFastener& F, const std::string& Name)
{
  // Looks the size up through the class's published properties, so one table can check many
  // fastener classes. An unknown name throws, which keeps a misspelt row from passing unnoticed.
  const TPropertyInfo* p = F.ClassInfo().FindProperty(Name);
  if (!p || !p->IsFloat())
    throw std::runtime_error("no size " + Name);
  return p->GetFloat(F);
}

class FastenerImportTest : public ::testing::Test {
protected:
  void SetUp() override { RegisterFurnitureClasses(); }
  std::string WriteFile(const std::string& Name, const std::string& Bytes)
  {
    const std::string file = Dir / Name;
    TTestFolder::Write(file, Bytes);
    return file;
  }
  TTestFolder Dir;
  TDialogAnswerer Answerer;
};

} // namespace

TEST_F(FastenerImportTest, VersionTwoWithElevenGroupsGetsThePianoHingesAndTheDoubleConnectors)
{
  const std::string file = WriteFile("krepej.dat", KrepejFile(Header(2), TypeGroups(11)));
  TSpisokKrepej list;
  ASSERT_TRUE(list.LoadKrepejDat(file));
  // The file holds eleven groups and the reader adds types 12 and 13, so the list always covers
  // the thirteen types. The two added groups are empty, hence the current index -1.
  ASSERT_EQ(list.Count(), 13);
  for (int i = 0; i < 11; ++i) {
    EXPECT_EQ(list.Items(i).TipKr, i + 1);
    EXPECT_EQ(list.Items(i).UslImjKr, "Группа " + std::to_string(i + 1));
    EXPECT_DOUBLE_EQ(list.Items(i).DlOsi, 2.5);
    ASSERT_EQ(list.Items(i).Count(), 1);
    EXPECT_EQ(list.Items(i).Items[0]->MasCount(), LegacyParamCount(i + 1));
  }
  EXPECT_EQ(list.Items(11).TipKr, 12);
  EXPECT_EQ(list.Items(11).UslImjKr, "Петли рояльные");
  EXPECT_EQ(list.Items(11).TekIndex, -1);
  EXPECT_EQ(list.Items(12).TipKr, 13);
  EXPECT_EQ(list.Items(12).UslImjKr, "Стяжки двойные");
  EXPECT_DOUBLE_EQ(list.Items(12).DlOsi, 2.0);
  EXPECT_EQ(list.Items(12).Count(), 0);
}

TEST_F(FastenerImportTest, LaterVersionsFillUpToThirteenAndPutTheUsersGroupsLast)
{
  std::vector<TGroup> groups = TypeGroups(11);
  // The user's group sits at index 3 in the file. After loading the built-in groups close up and
  // are filled to thirteen, and the user's group follows at index 13, which makes fourteen.
  groups.insert(groups.begin() + 3, TGroup{2, "Мои винты", {{"Мой", "", {4, 30, 0, 0}}}, true});
  const std::string file = WriteFile("krepej.dat", KrepejFile(Header(5), groups));
  TSpisokKrepej list;
  ASSERT_TRUE(list.LoadKrepejDat(file));
  ASSERT_EQ(list.Count(), 14);
  EXPECT_EQ(list.Items(11).UslImjKr, "Петли рояльные");
  EXPECT_EQ(list.Items(12).UslImjKr, "Стяжки двойные");
  EXPECT_EQ(list.Items(13).UslImjKr, "Мои винты");
  EXPECT_TRUE(list.Items(13).New);
  // Type 2 occurs twice, as the built-in group at index 1 and the user's at 13. The lookup by type
  // gives the user's group.
  EXPECT_EQ(list.GetKrepegTipKr(2), &list.Items(13));
}

TEST_F(FastenerImportTest, RefusedFilesGiveFalse)
{
  struct TCase {
    const char* What;
    std::string Bytes;
  } cases[] = {
      {"another header", KrepejFile("Параметры крепежа МАВОР(6)", TypeGroups(11))},
      {"ten groups", KrepejFile(Header(3), TypeGroups(10))},
  };
  for (const TCase& c : cases) {
    const std::string file = WriteFile("refused.dat", c.Bytes);
    TSpisokKrepej list;
    EXPECT_FALSE(list.LoadKrepejDat(file)) << c.What;
    // EsFile tells a refused file from a missing one: it is true here although loading failed, and
    // false for the path below that does not exist.
    EXPECT_TRUE(list.EsFile) << c.What;
  }
  TSpisokKrepej list;
  EXPECT_FALSE(list.LoadKrepejDat(Dir / "missing.dat"));
  EXPECT_FALSE(list.EsFile);
}

TEST_F(FastenerImportTest, ValuesBeyondTheTypesCountAreReadAndDroppedAndCurrentEntriesAreBounded)
{
  std::vector<TGroup> groups = TypeGroups(11);
  // The two surplus values must still be read from the stream, otherwise every later group would
  // start at the wrong byte. The next entry has one value and is filled up with zeros to 6, 0, 0.
  groups[2].Entries[0].Values = {5, 12, 32, 99, 98}; // shelf pins keep three
  groups[2].Entries.push_back({"Второй", "", {6}});
  // Index 7 is out of range for two entries and becomes 0. For the emptied group below, index 3
  // becomes -1 because there is nothing to select.
  groups[2].Current = 7;
  groups[4].Entries.clear();
  groups[4].Current = 3;
  const std::string file = WriteFile("krepej.dat", KrepejFile(Header(4), groups));
  TSpisokKrepej list;
  ASSERT_TRUE(list.LoadKrepejDat(file));
  const TTipKrepej& pins = list.Items(2);
  ASSERT_EQ(pins.Count(), 2);
  EXPECT_EQ(pins.Items[0]->MasParam, (std::vector<double>{5, 12, 32}));
  EXPECT_EQ(pins.Items[1]->MasParam, (std::vector<double>{6, 0, 0}));
  EXPECT_EQ(pins.TekIndex, 0);
  EXPECT_EQ(list.Items(4).TekIndex, -1);
  // The group after them was read from the right place.
  EXPECT_EQ(list.Items(3).Items[0]->imj, "Крепёж 4");
}

TEST_F(FastenerImportTest, DoorHingesGetTheirMissingValues)
{
  std::vector<TGroup> groups = TypeGroups(11);
  // The first hinge has zeros at indexes 6, 7 and 9, which loading replaces by 12, 2 and 2. The
  // second has 60, 3 and 4 there, and these must survive unchanged.
  groups[9].Entries = {{"Петля", "", {35, 48, 6, 22, 32, 37, 0, 0, 10, 0, 12, 0}},
                       {"Высокая", "", {35, 0, 6, 22, 0, 37, 60, 3, 10, 4, 12, 1}}};
  const std::string file = WriteFile("krepej.dat", KrepejFile(Header(3), groups));
  TSpisokKrepej list;
  ASSERT_TRUE(list.LoadKrepejDat(file));
  const TParamKrepej& hinge = *list.Items(9).Items[0];
  EXPECT_EQ(hinge.MasParam[6], 12);
  EXPECT_EQ(hinge.MasParam[7], 2);
  EXPECT_EQ(hinge.MasParam[9], 2);
  const TParamKrepej& high = *list.Items(9).Items[1];
  EXPECT_EQ(high.MasParam[6], 60);
  EXPECT_EQ(high.MasParam[7], 3);
  EXPECT_EQ(high.MasParam[9], 4);

  auto h = TFastenerImporter::ConvertParamFastener(hinge);
  ASSERT_TRUE(dynamic_cast<THingeFastener*>(h.get()));
  EXPECT_EQ(static_cast<THingeFastener&>(*h).H, 12);
  auto hh = TFastenerImporter::ConvertParamFastener(high);
  auto& hf = static_cast<THingeFastener&>(*hh);
  // The 60 at index 6 does not come through as H, which becomes -1 here. The 4 and 12 at indexes 9
  // and 10 arrive in D3 and H3, whereas the plain hinge in the table of conversions has them in D2
  // and H2.
  EXPECT_EQ(hf.H, -1);
  EXPECT_EQ(hf.D3, 4);
  EXPECT_EQ(hf.H3, 12);
}

TEST_F(FastenerImportTest, CutShortFilesAndImpossibleCountsRaiseTheStreamError)
{
  const std::string whole = KrepejFile(Header(3), TypeGroups(11));
  // Claims 0x7FFFFFFF entries with no bytes behind the count. The reader has to end with its
  // stream error and not try to make room for them all.
  TLegacyBytes huge;
  huge.Str(Header(3)).Int(11).Int(1).Byte(0).Str("Г").Dbl(2).Int(0).Int(0x7FFFFFFF);
  TLegacyBytes values;
  // The same for a single entry that claims a hundred million values. The two remaining cases are
  // proper files that simply stop too early.
  values.Str(Header(3)).Int(11).Int(1).Byte(0).Str("Г").Dbl(2).Int(0).Int(1).Str("a").Str("b").Int(0).Int(100000000);
  const std::string cases[] = {whole.substr(0, whole.size() - 3), huge.Bytes(), values.Bytes(),
                               KrepejFile(Header(3), TypeGroups(11)).substr(0, 300)};
  for (const std::string& bytes : cases) {
    const std::string file = WriteFile("short.dat", bytes);
    TSpisokKrepej list;
    try {
      list.LoadKrepejDat(file);
      // Records a failure without throwing, so it is not mistaken for the expected error. Any
      // other exception type leaves the test and fails it as well.
      ADD_FAILURE() << "no error for " << bytes.size() << " bytes";
    } catch (const EReadError& E) {
      // The message must name the file, so that a user importing several can tell which one is
      // damaged.
      EXPECT_NE(std::string(E.what()).find(file), std::string::npos) << E.what();
    }
  }
}

TEST_F(FastenerImportTest, ThroughAndBlindHolesKeepOnlyNamesThatAreMoreThanTheirSizes)
{
  struct TCase {
    int Tip;
    std::string Name, Code, Expected;
  } cases[] = {
      {8, "8", "", ""},
      {8, "Отв.8", "", "Отв.8"},
      {8, "8", "A1", "8\rA1"},
      {8, "4.5", "", ""},
      {9, "5x10", "", ""},
      {9, "5", "", "5"},
      {9, "Отв.5x10", "", "Отв.5x10"},
  };
  for (const TCase& c : cases) {
    // The sizes are chosen to fit the name: 4.5 and 16 for "4.5", otherwise 8 and 10 for type 8,
    // and 5 and 10 for type 9. For type 8 a name equal to the diameter is dropped; for type 9 it
    // must be diameter and depth, so "5x10" goes but "5" stays. A code keeps the name in either
    // form.
    const std::vector<double> sizes = c.Name.find("4.5") != std::string::npos ? std::vector<double>{4.5, 16}
                                                                              : std::vector<double>{c.Tip == 8 ? 8.0 : 5.0, 10};
    auto f = TFastenerImporter::ConvertParamFastener(Entry(c.Tip, sizes, c.Name, c.Code));
    ASSERT_TRUE(f) << c.Name;
    EXPECT_EQ(f->Name(), c.Expected) << c.Name;
    EXPECT_EQ(f->FastType(), c.Tip == 8 ? pftHole : pftBlindHole);
  }
}

TEST_F(FastenerImportTest, EntriesWithFewerValuesThanTheirConversionReadsConvertToNothing)
{
  // Eleven values are one short for type 1 and give null, while twelve on the next line convert.
  EXPECT_FALSE(TFastenerImporter::ConvertParamFastener(Entry(1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11})));
  EXPECT_TRUE(TFastenerImporter::ConvertParamFastener(Entry(1, std::vector<double>(12, 1.0))));
  EXPECT_FALSE(TFastenerImporter::ConvertParamFastener(Entry(10, {35, 48})));
  EXPECT_FALSE(TFastenerImporter::ConvertParamFastener(Entry(7, {1})));
  // Twelve values are plenty, so null here comes from the type having no conversion, not from
  // missing values.
  for (int tip : {0, 12, 14, -1})
    EXPECT_FALSE(TFastenerImporter::ConvertParamFastener(Entry(tip, std::vector<double>(12, 1.0)))) << tip;
}

TEST_F(FastenerImportTest, EachTypeConvertsAsItsRowSays)
{
  using TProps = std::map<std::string, double>;
  // One row of input values and the published sizes expected from them. Sizes not named in a row
  // are not checked. The two rows for type 2 differ in the fourth value only: with 2 the length 50
  // becomes 68, with 0 it stays 50.
  struct TCase {
    int Tip;
    std::vector<double> M;
    TParamFastType Kind;
    TProps Expected;
  } cases[] = {
      {2, {7, 50, 5, 2}, pftScrew, {{"d1", 7}, {"h", 68}, {"d2", 5}}},
      {2, {7, 50, 5, 0}, pftScrew, {{"d1", 7}, {"h", 50}, {"d2", 5}}},
      {3, {5, 12, 30}, pftShelfPin, {{"d", 5}, {"h", 12}, {"y", 30}}},
      {4, {8, 30, 0, 0}, pftPin, {{"d", 8}, {"h", 30}, {"h1", 10}, {"h2", 20}}},
      {5, {4, 16, 9, 9}, pftScrew, {{"d1", 4}, {"h", 16}, {"d2", 0}}},
      {6, {2, 30, 9, 9}, pftScrew, {{"d1", 2}, {"d2", 2}, {"h", 30}}},
      {7, {15, 13, 8, 34, 32, 5, 11}, pftMiniFix,
       {{"D", 15}, {"H", 13}, {"D2", 8}, {"Y", 34}, {"H2", 32}, {"D1", 5}, {"H1", 11}, {"A1", 0}, {"x2", 13}}},
      {8, {8, 16}, pftHole, {{"d", 8}, {"h", 16}}},
      {9, {5, 10}, pftBlindHole, {{"d", 5}, {"h", 10}}},
      {10, {35, 48, 6, 22, 32, 37, 12, 3, 10, 4, 12, 0}, pftHinge,
       {{"D", 35}, {"A1", 48}, {"Y1", 6}, {"Y", 22}, {"A2", 32}, {"X2", 37}, {"H", 12}, {"D1", 3}, {"H1", 10},
        {"D2", 4}, {"H2", 12}, {"D3", 0}, {"H3", 0}, {"X1", 0}, {"X3", 0}}},
      {11, {20, 12, 24, 10, 10, 9}, pftMiniFix,
       {{"D", 20}, {"H", 12}, {"Y", 24}, {"H1", 10}, {"D1", 10}, {"A1", 9}, {"D2", 0}, {"H2", 0}, {"x2", 0}}},
      {13, {8, 40, 15, 20, 13}, pftDblMiniFix,
       {{"D", 8}, {"A", 40}, {"H", 40}, {"D1", 15}, {"Y", 20}, {"H1", 13}, {"H2", 20}, {"x", 20}}},
  };
  for (const TCase& c : cases) {
    auto f = TFastenerImporter::ConvertParamFastener(Entry(c.Tip, c.M, "Имя", "Код"));
    ASSERT_TRUE(f) << c.Tip;
    EXPECT_EQ(f->FastType(), c.Kind) << c.Tip;
    // Name and code are stored together in one string, parted by a carriage return.
    EXPECT_EQ(f->Name(), "Имя\rКод") << c.Tip;
    for (const auto& [prop, value] : c.Expected)
      EXPECT_DOUBLE_EQ(Prop(*f, prop), value) << "type " << c.Tip << " " << prop;
  }

  auto corner = TFastenerImporter::ConvertParamFastener(Entry(1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
  ASSERT_TRUE(corner);
  auto& l = static_cast<TLCornerFastener&>(*corner);
  ASSERT_EQ(l.Plane1Holes()->Count(), 2);
  ASSERT_EQ(l.Plane2Holes()->Count(), 2);
  auto hole = [](TParamFastGroup* G, int I) { return static_cast<THoleFastener*>(G->Items(I)); };
  // The twelve values form four triples of x, d and h that alternate between the planes, beginning
  // with the second. So 1, 2, 3 is hole 0 of plane 2 and 4, 5, 6 is hole 0 of plane 1. The last
  // column is the index within the group.
  const double expected[4][4] = {{4, 5, 6, 0}, {10, 11, 12, 1}, {1, 2, 3, 0}, {7, 8, 9, 1}};
  TParamFastGroup* groups[4] = {l.Plane1Holes(), l.Plane1Holes(), l.Plane2Holes(), l.Plane2Holes()};
  for (int i = 0; i < 4; ++i) {
    THoleFastener* h = hole(groups[i], static_cast<int>(expected[i][3]));
    EXPECT_EQ(h->x, expected[i][0]) << i;
    EXPECT_EQ(h->d, expected[i][1]) << i;
    EXPECT_EQ(h->h, expected[i][2]) << i;
  }
}

TEST_F(FastenerImportTest, ItemsFilesOfEveryVersion)
{
  // Records of the older versions have no value count. They carry ten values in every case, so
  // shorter input is padded with zeros to keep the next record in step.
  auto oldRecord = [](TLegacyBytes& b, const std::string& Name, int Tip, int Kol, std::vector<double> V) {
    V.resize(10, 0.0);
    b.Str(Name).Str("").Int(Tip).Int(Kol).Doubles(V);
  };
  for (int version : {5210, 5211, 5212}) {
    TLegacyBytes b;
    b.Int(version);
    // Version 5210 has four lists and the next two have six, each led by its record count. The
    // reader must go by the version, or it would look for two lists that are not there.
    const int lists = version == 5210 ? 4 : 6;
    for (int l = 0; l < lists; ++l) {
      b.Int(l == 0 ? 3 : 1);
      if (l == 0) {
        oldRecord(b, "Скоба", 1, 2, {96, 5});
        oldRecord(b, "Кнопка", 2, 1, {4});
        // A record without a name keeps its place in the list but loses its content: it comes back
        // as the default record with a single value 0.
        oldRecord(b, "", 4, 3, {1, 2, 3});
      } else
        oldRecord(b, "Вещь " + std::to_string(l), 10 * l, 2, {1, 2});
    }
    TFurnReader reader;
    ASSERT_TRUE(reader.LoadMavShFurnDat(WriteFile("furn.dat", b.Bytes()))) << version;
    ASSERT_EQ(reader.ListRuka().Count(), 3) << version;
    // Loading brings a record to the length its type uses: the two given values 96 and 5 grow to
    // four, and the knob's single 4 to two.
    EXPECT_EQ(reader.ListRuka().Items(0).MasParam, (std::vector<double>{96, 5, 96, 0})) << version;
    EXPECT_EQ(reader.ListRuka().Items(1).MasParam, (std::vector<double>{4, 4})) << version;
    EXPECT_EQ(reader.ListRuka().Items(2).Nam, "") << version; // the default record
    EXPECT_EQ(reader.ListRuka().Items(2).MasParam, (std::vector<double>{0})) << version;
    ASSERT_EQ(reader.ListNoga().Count(), 1) << version;
    EXPECT_EQ(reader.ListNoga().Items(0).Count(), 11) << version;
    EXPECT_EQ(reader.ListStanga().Count(), version == 5210 ? 0 : 1) << version;
    EXPECT_EQ(reader.ListPodswet().Count(), version == 5210 ? 0 : 1) << version;
  }
  for (int version : {5300, 5310, 5400}) {
    TLegacyBytes b;
    b.Int(version);
    // The later versions have no lists and no record total. Records follow one another to the end
    // of the file, each with its own value count, and the type number decides which list receives
    // them.
    auto rec = [&b](const std::string& Name, int Tip, std::vector<double> V) {
      b.Str(Name).Str("Код").Int(Tip).Int(static_cast<int32_t>(V.size())).Doubles(V);
    };
    rec("Скоба", 1, {128, 5, 16});
    rec("Нога", 12, std::vector<double>(11, 1.0));
    rec("Подвес", 21, {1, 2});
    rec("Подпятник", 33, {1});
    rec("Профиль", 73, {1, 2, 3, 4, 5, 6});
    rec("Подъёмник", 107, {1});
    rec("Ничей", 103, {1});
    TFurnReader reader;
    ASSERT_TRUE(reader.LoadMavShFurnDat(WriteFile("furn.dat", b.Bytes()))) << version;
    EXPECT_EQ(reader.ListRuka().Items(0).MasParam, (std::vector<double>{128, 5, 16, 0})) << version;
    EXPECT_EQ(reader.ListRuka().Items(0).Kod, "Код");
    EXPECT_EQ(reader.ListNoga().Items(0).Count(), 13) << version;
    // Eleven values were written, at indexes 0 to 10, so the 1.0 at index 11 was filled in by the
    // reader.
    EXPECT_EQ(reader.ListNoga().Items(0).MasParam[11], 1.0) << version;
    EXPECT_EQ(reader.ListPodves().Items(0).Count(), 11) << version;
    EXPECT_EQ(reader.ListPodpat().Items(0).Count(), 4) << version;
    // The record was written as type 73 and is kept as 72, with seven values instead of six.
    EXPECT_EQ(reader.ListProfil().Items(0).Tip, 72) << version;
    EXPECT_EQ(reader.ListProfil().Items(0).Count(), 7) << version;
    EXPECT_EQ(reader.ListLift().Count(), 1) << version;
    int all = 0;
    for (int l = 0; l < TFurnReader::ListCount; ++l)
      all += reader.List(l).Count();
    // Seven records were written and six are kept, since type 103 belongs to none of the lists.
    EXPECT_EQ(all, 6) << version;
  }
  TLegacyBytes other;
  other.Int(5000).Str("x");
  TFurnReader reader;
  // An unknown version counts as loaded and leaves the lists empty, while a file without any bytes
  // is reported as false.
  EXPECT_TRUE(reader.LoadMavShFurnDat(WriteFile("furn.dat", other.Bytes())));
  EXPECT_EQ(reader.ListRuka().Count(), 0);
  EXPECT_FALSE(reader.LoadMavShFurnDat(WriteFile("empty.dat", "")));

  TLegacyBytes cut;
  // The record announces fifty values and the file ends after two, which is an error and not a
  // short record.
  cut.Int(5400).Str("Скоба").Str("").Int(1).Int(50).Doubles({1, 2});
  EXPECT_THROW(reader.LoadMavShFurnDat(WriteFile("cut.dat", cut.Bytes())), EReadError);
}

TEST_F(FastenerImportTest, HandlesConvertAndOtherItemsDoNot)
{
  TFurnSh cab{"Скоба", "С1", 1, {5, 128, 4, 0}};
  auto c = TFastenerImporter::ConvertParamFurn(cab);
  ASSERT_TRUE(dynamic_cast<TCabinetHandle*>(c.get()));
  auto& ch = static_cast<TCabinetHandle&>(*c);
  EXPECT_EQ(ch.d, 5);
  EXPECT_EQ(ch.l, 128);
  // No value in the record is 16, so this height comes from the conversion. The third value 4 goes
  // to d1.
  EXPECT_EQ(ch.h, 16);
  EXPECT_EQ(ch.d1, 4);
  EXPECT_EQ(c->Name(), "Скоба\rС1");
  TFurnSh knob{"Кнопка", "", 2, {4, 5}};
  auto k = TFastenerImporter::ConvertParamFurn(knob);
  ASSERT_TRUE(dynamic_cast<TKnobHandle*>(k.get()));
  EXPECT_EQ(static_cast<TKnobHandle&>(*k).d1, 5);
  EXPECT_EQ(k->Name(), "Кнопка");
  EXPECT_FALSE(TFastenerImporter::ConvertParamFurn(TFurnSh{"Нога", "", 12, {1, 2, 3}}));
  // Type 1 is a handle, but a single value is too few for it, so the result is null just as for
  // the leg above.
  EXPECT_FALSE(TFastenerImporter::ConvertParamFurn(TFurnSh{"Кривая", "", 1, {1}}));
}

TEST_F(FastenerImportTest, ImportingOneFileTwiceAddsNoDuplicates)
{
  // All thirteen types are in the file, so the result also shows which of them never reach the
  // library.
  const std::string legacy = WriteFile("krepej.dat", KrepejFile(Header(3), TypeGroups(13)));
  TFastenerImporter importer;
  importer.SetDestFolder(Dir / "lib");
  importer.ImportFastenerBase(legacy, true);
  TParamFastDB first;
  first.LoadFromFile(importer.LibraryFile());
  ASSERT_FALSE(first.FileUnreadable());
  // The second run appends to the library the first one made. Entries already there must be
  // recognised, or every count would grow.
  importer.ImportFastenerBase(legacy, true);
  TParamFastDB second;
  second.LoadFromFile(importer.LibraryFile());
  ASSERT_EQ(second.Count(), first.Count());
  int imported = 0;
  for (int i = 0; i < second.Count(); ++i) {
    EXPECT_EQ(second[i]->Count(), first[i]->Count()) << second[i]->Name();
    // Counts only groups whose name begins with the test's own prefix, which leaves aside other
    // groups the library may hold.
    if (second[i]->Name().rfind("Группа", 0) == 0)
      imported += second[i]->Count();
  }
  // Every type with a conversion, each once: not the piano hinges.
  EXPECT_EQ(imported, 12);
  TParamFastGroup* screws = second.FindGroup("Группа 2", pftScrew);
  ASSERT_TRUE(screws);
  EXPECT_EQ(screws->Items(0)->Path(), "Группа 2");
  EXPECT_EQ(screws->Items(0)->Name(), "Крепёж 2\rK2");
  EXPECT_FALSE(second.FindGroup("Группа 12"));
}

TEST_F(FastenerImportTest, ARefusedOrCutShortLegacyFileLeavesTheLibraryByteForByte)
{
  TFastenerImporter importer;
  importer.SetDestFolder(Dir.Path());
  importer.ImportFastenerBase(WriteFile("good.dat", KrepejFile(Header(3), TypeGroups(11))), false);
  const std::string before = TTestFolder::Read(importer.LibraryFile());
  ASSERT_FALSE(before.empty());
  // Both modes are tried, because replacing the library is where a bad input could most easily
  // cost the old content. The new content must therefore be read in full before the library file
  // is touched.
  for (bool append : {false, true}) {
    // An unknown version and the empty file below end quietly, while the file cut in half throws.
    // The bytes on disk must be the same after each.
    importer.ImportFastenerBase(WriteFile("bad.dat", KrepejFile(Header(9), TypeGroups(11))), append);
    EXPECT_EQ(TTestFolder::Read(importer.LibraryFile()), before);
    importer.ImportFurnitureBase(WriteFile("empty.dat", ""), append);
    EXPECT_EQ(TTestFolder::Read(importer.LibraryFile()), before);
    const std::string whole = KrepejFile(Header(3), TypeGroups(11));
    EXPECT_THROW(importer.ImportFastenerBase(WriteFile("cut.dat", whole.substr(0, whole.size() / 2)), append),
                 EReadError);
    EXPECT_EQ(TTestFolder::Read(importer.LibraryFile()), before);
  }
  // Nothing is made where there was no library.
  TFastenerImporter fresh;
  fresh.SetDestFolder(Dir / "none");
  // Reuses the file with the unknown version from the loop above, this time with no library in the
  // destination folder.
  fresh.ImportFastenerBase(Dir / "bad.dat", false);
  EXPECT_FALSE(fs::exists(fresh.LibraryFile()));
}

TEST_F(FastenerImportTest, HandlesAreImportedIntoTheirTwoGroups)
{
  TLegacyBytes b;
  b.Int(5400);
  // The type picks the group, 1 for bow handles and 2 for knobs. The third record repeats the
  // first in full, so it must not be added again.
  for (auto [name, tip] : {std::pair{"Скоба", 1}, {"Кнопка", 2}, {"Скоба", 1}})
    b.Str(name).Str("").Int(tip).Int(3).Doubles({5, 96, 4});
  const std::string legacy = WriteFile("furn.dat", b.Bytes());
  TFastenerImporter importer;
  importer.SetDestFolder(Dir.Path());
  importer.ImportFurnitureBase(legacy, false);
  TParamFastDB db;
  db.LoadFromFile(importer.LibraryFile());
  // Without appending the new library holds just the two handle groups and no default ones.
  ASSERT_EQ(db.Count(), 2);
  EXPECT_EQ(db[0]->Name(), "Ручки-скобы");
  EXPECT_EQ(db[0]->FastType(), pftCabHandle);
  EXPECT_EQ(db[0]->Count(), 1); // the second is a duplicate
  EXPECT_EQ(db[1]->Name(), "Ручки-кнопки");
  EXPECT_EQ(db[1]->Count(), 1);
}

TEST_F(FastenerImportTest, ADamagedLibraryIsNotWrittenOverWhenAppending)
{
  TFastenerImporter importer;
  importer.SetDestFolder(Dir.Path());
  const std::string damaged = "\x01\x02 not a library";
  TTestFolder::Write(importer.LibraryFile(), damaged);
  const std::string legacy = WriteFile("krepej.dat", KrepejFile(Header(3), TypeGroups(11)));
  // Appending needs the old content, which cannot be read here. The import raises the error
  // instead of saving a library that would have lost it.
  EXPECT_THROW(importer.ImportFastenerBase(legacy, true), EFCreateError);
  EXPECT_EQ(TTestFolder::Read(importer.LibraryFile()), damaged);
  // Without appending the import makes a library of its own in its place.
  importer.ImportFastenerBase(legacy, false);
  TParamFastDB db;
  db.LoadFromFile(importer.LibraryFile());
  EXPECT_FALSE(db.FileUnreadable());
  EXPECT_TRUE(db.FindGroup("Группа 7", pftMiniFix));
}
