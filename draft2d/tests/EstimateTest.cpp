/*
 * Checks that an estimate's lists survive reading, copying and writing, from single records up to
 * whole sheets. CurrentLists and OldLists build the list bytes by hand, EstimateRecord puts the
 * header and head fields in front, and VariantCases pairs variant texts with the layout each must
 * select. The tests then go through records, list classes, ReadSmeta, and the sheet reader and
 * writer. Without an installed reader the element keeps its list bytes in Kept and writes them
 * back; an installed reader consumes them instead. The damage tests aim at offsets worked out from
 * the record sizes, so a layout change moves those offsets too.
 */
#include "draft2d/base/Draft2DError.h"
#include "draft2d/files/RWFiles.h"
#include "draft2d/model/Estimate.h"
#include "draft2d/model/EstimateRecords.h"
#include "draft2d/tests/FilesTestSupport.h"
#include "draft2d/tests/ModelTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

class Estimates : public TModelTest {
protected:
  // The reader outlives the test that installed it. Left in place, it would hold a reference to
  // that test's dead local vector and take the lists that other tests expect in Kept.
  void TearDown() override { InstallSmetaListsReader({}); }
};

// The fields get differing values, so two fields swapped between saving and loading show up when
// the records are compared.
TZapisMaterialRec Material(const std::string& Name, double Kol)
{
  TZapisMaterialRec m;
  m.imj = Name;
  m.kod = "K-" + Name;
  m.kodG = "G1";
  m.EdIz = "м2";
  m.FF = "S*2";
  m.Cena = 12.5;
  m.Kol = Kol;
  m.KolHand = 0.25;
  m.Kf = 1.5;
  return m;
}

// The formula is empty and the hand quantity zero, which covers the blank values that Material
// leaves out. Param lets a test tell one operation from another.
TZapisOperacijRec Operation(const std::string& Name, int32_t Param)
{
  TZapisOperacijRec o;
  o.imjM = "Плита";
  o.imj = Name;
  o.kod = "O" + Name;
  o.kodG = "G2";
  o.EdIz = "шт";
  o.FF = "";
  o.Cena = 3;
  o.Kol = 4;
  o.KolHand = 0;
  o.ParamPanel = Param;
  return o;
}

// The lists of a current-variant estimate in the given record layout: two
// materials (one with accompanying items and parameters), one operation, one extra
// cost.
std::string CurrentLists(int Version)
{
  TMemoryStream m;
  TMvrStreamWrapper w{&m};
  // The 2 counts material blocks. Each block is a kind, a record and three counted lists:
  // accompanying materials, accompanying operations, parameters. The first record therefore starts
  // at byte 8.
  w.WriteInteger(2);
  w.WriteInteger(BlockKindMaterial);
  Material("ЛДСП 16", 2).SaveTo(w, Version);
  w.WriteInteger(1);
  Material("Кромка", 8).SaveTo(w, Version);
  w.WriteInteger(1);
  Operation("Распил", 3).SaveTo(w, Version);
  w.WriteInteger(2);
  TParamBlockItem{1, 16, ""}.SaveTo(w);
  TParamBlockItem{2, 0, "белый"}.SaveTo(w);
  w.WriteInteger(BlockKindMaterial);
  Material("Стекло", 1).SaveTo(w, Version);
  // Empty lists still write their counts, so the second material ends with three zeros.
  w.WriteInteger(0);
  w.WriteInteger(0);
  w.WriteInteger(0);
  // Each pass writes a complete list with its own count of one, first the operations, then the
  // extra costs, which are operation blocks too. Such a block has no parameter count; a third
  // count here would be read as the start of the next list.
  for (const char* name : {"Сверление", "Доставка"}) {
    w.WriteInteger(1);
    w.WriteInteger(BlockKindOperation);
    Operation(name, -1).SaveTo(w, Version);
    w.WriteInteger(0);
    w.WriteInteger(1);
    Operation("Присадка", 5).SaveTo(w, Version);
  }
  return m.AsByteString();
}

// Old variant: one material, one operation group with two records, an empty second
// group list, one skipped material and one skipped group.
std::string OldLists()
{
  TMemoryStream m;
  TMvrStreamWrapper w{&m};
  // All six counts stand together in the first 24 bytes, whereas the current layout puts each
  // count directly before its own list.
  for (int32_t n : {1, 1, 0, 1, 1, 0})
    w.WriteInteger(n);
  TKomplektMFilNew{"ДВП", "м2", 1.5, 0, 40, 1}.SaveTo(w);
  w.WriteShortString("Корпус");
  w.WriteInteger(2);
  TOperacijFilNew{"Распил", "м", 1, 2, 0, 0.5}.SaveTo(w);
  TOperacijFilNew{"Кромление", "м", 2, 3, 1, 0}.SaveTo(w);
  TKomplektMFilNew{"старое", "", 0, 0, 0, 0}.SaveTo(w);
  w.WriteShortString("пропуск");
  w.WriteInteger(0);
  return m.AsByteString();
}

// A whole estimate record: header, variant text, head fields, lists.
std::string EstimateRecord(const std::string& Variant, const std::string& Lists)
{
  // Rec writes a word and an integer, which the tests read off themselves before calling
  // ReadSmeta. The variant text follows at once because it decides how the lists behind the head
  // fields are read.
  TFileBytes f;
  f.Rec(ElemEstimate, 0).Str(Variant, 255).Int(2).Str("Заказ 7", 255).Str("Шкаф", 255).Dbl(1.1);
  return f.Bytes() + Lists;
}

// Layout is the number expected in Kept or passed to an installed reader, with 0 for the old
// lists. Items counts top-level entries in the current layouts: two materials, one operation and
// one extra cost make 4, without the accompanying ones.
struct TVariantCase {
  const char* Name;
  std::string Variant;
  std::string Lists;
  int Layout;
  int Items;
};

std::vector<TVariantCase> VariantCases()
{
  // The place of "60" in the text picks the layout. At the end it means 60, with more text behind
  // it 61, and at the very start, or absent, the old lists.
  return {{"current", "Вариант601", CurrentLists(61), 61, 4},
          {"version 60", "Вариант60", CurrentLists(60), 60, 4},
          {"other text of version 61", "В60-2", CurrentLists(61), 61, 4},
          {"old", "Вариант", OldLists(), 0, 3},
          {"old, 60 only at the start", "60 старый", OldLists(), 0, 3}};
}

TEST_F(Estimates, RecordsHaveTheirStoredSizesAndReadBack)
{
  for (int version : {60, 61}) {
    SCOPED_TRACE(version);
    TMemoryStream m;
    TMvrStreamWrapper w{&m};
    const TZapisMaterialRec mat = Material("Плита", 3);
    mat.SaveTo(w, version);
    EXPECT_EQ(TZapisMaterialRec::StoredSize(version), m.GetSize());
    const TZapisOperacijRec op = Operation("Паз", 7);
    op.SaveTo(w, version);
    EXPECT_EQ(TZapisMaterialRec::StoredSize(version) + TZapisOperacijRec::StoredSize(version), m.GetSize());
    m.SetPosition(0);
    TZapisMaterialRec mb;
    mb.LoadFrom(w, version);
    TZapisOperacijRec ob;
    ob.LoadFrom(w, version);
    EXPECT_EQ(mat, mb);
    EXPECT_EQ(op, ob);
  }
  // The loop only compares StoredSize with what SaveTo writes, and both could change together.
  // These literals pin the file format itself.
  EXPECT_EQ(822, TZapisMaterialRec::StoredSize(61));
  EXPECT_EQ(392, TZapisMaterialRec::StoredSize(60));
  EXPECT_EQ(1074, TZapisOperacijRec::StoredSize(61));
  EXPECT_EQ(429, TZapisOperacijRec::StoredSize(60));
  TMemoryStream m;
  TMvrStreamWrapper w{&m};
  TKomplektMFilNew{"a", "b", 1, 2, 3, 4}.SaveTo(w);
  EXPECT_EQ(TKomplektMFilNew::StoredSize, m.GetSize());
  TOperacijFilNew{"a", "b", 1, 2, 3, 4}.SaveTo(w);
  EXPECT_EQ(TKomplektMFilNew::StoredSize + TOperacijFilNew::StoredSize, m.GetSize());
  TParamBlockItem{2, 0, "x"}.SaveTo(w);
  EXPECT_EQ(544 + 540 + 53, m.GetSize());
}

TEST_F(Estimates, LongNamesAreCutToTheirField)
{
  TZapisMaterialRec mat = Material(std::string(300, 'a'), 1);
  for (int version : {60, 61}) {
    TMemoryStream m;
    TMvrStreamWrapper w{&m};
    mat.SaveTo(w, version);
    m.SetPosition(0);
    TZapisMaterialRec back;
    back.LoadFrom(w, version);
    // The 300 letters shrink to the width of the name field, which differs between the two record
    // versions.
    EXPECT_EQ(size_t(version == 60 ? 40 : 255), back.imj.size());
  }
}

TEST_F(Estimates, BlocksOfTheCurrentLayoutsRead)
{
  for (int version : {60, 61}) {
    SCOPED_TRACE(version);
    TMemoryStream m(CurrentLists(version));
    TMvrStreamWrapper w{&m};
    TEstimateLists lists;
    lists.LoadFrom(w, version);
    // Reaching the end exactly shows that every count and record size was taken as written; a
    // wrong size would leave bytes over or run out.
    EXPECT_TRUE(w.Eof());
    ASSERT_EQ(2u, lists.Material.size());
    EXPECT_EQ("ЛДСП 16", lists.Material[0].Record.imj);
    ASSERT_EQ(1u, lists.Material[0].SoputM.size());
    EXPECT_EQ("Кромка", lists.Material[0].SoputM[0].imj);
    EXPECT_EQ(3, lists.Material[0].SoputO[0].ParamPanel);
    ASSERT_EQ(2u, lists.Material[0].Params.size());
    EXPECT_EQ("белый", lists.Material[0].Params[1].Text);
    ASSERT_EQ(1u, lists.Operacij.size());
    EXPECT_EQ("Сверление", lists.Operacij[0].Record.imj);
    EXPECT_EQ("Присадка", lists.Operacij[0].SoputO[0].imj);
    ASSERT_EQ(1u, lists.DopZatrat.size());
    EXPECT_EQ("Доставка", lists.DopZatrat[0].Record.imj);
    // The writer writes version 61, which reads back the same.
    TMemoryStream out;
    TMvrStreamWrapper o{&out};
    lists.SaveTo(o);
    // Lists read from version 60 grow when saved, a material record from 392 to 822 bytes, so only
    // version 61 input can match byte for byte.
    if (version == 61) {
      EXPECT_TRUE(SameBytes(CurrentLists(61), out.AsByteString()));
    }
    out.SetPosition(0);
    TEstimateLists again;
    again.LoadFrom(o, 61);
    EXPECT_EQ(lists, again);
  }
  TMemoryStream m(OldLists());
  TMvrStreamWrapper w{&m};
  TOldEstimateLists old;
  old.LoadFrom(w);
  EXPECT_TRUE(w.Eof());
  ASSERT_EQ(1u, old.Groups.size());
  EXPECT_EQ("Корпус", old.Groups[0].Name);
  EXPECT_EQ(2u, old.Groups[0].Records.size());
  EXPECT_DOUBLE_EQ(0.5, old.Groups[0].Records[0].Cena);
  EXPECT_EQ("старое", old.SkippedMaterials[0].imj);
  TMemoryStream out;
  TMvrStreamWrapper o{&out};
  old.SaveTo(o);
  // The old lists are saved in their own layout, so even the skipped material and group must be
  // kept on reading.
  EXPECT_TRUE(SameBytes(OldLists(), out.AsByteString()));
}

TEST_F(Estimates, EachVariantKeepsItsListsAndWritesThemBackByteForByte)
{
  for (const TVariantCase& c : VariantCases()) {
    SCOPED_TRACE(c.Name);
    const std::string record = EstimateRecord(c.Variant, c.Lists);
    // The extra bytes stand for whatever follows in a file. ReadSmeta has to stop right at the end
    // of the lists, or the next record would be lost.
    TMemoryStream m(record + "tail");
    TMvrStreamWrapper w{&m};
    w.ReadWord();
    w.ReadInteger();
    TSmeta sm;
    ReadSmeta(w, sm);
    EXPECT_EQ(int64_t(record.size()), m.GetPosition());
    EXPECT_EQ(2, sm.KolZak);
    EXPECT_EQ("Заказ 7", sm.ImjZak);
    EXPECT_EQ("Шкаф", sm.ImjIzd);
    EXPECT_DOUBLE_EQ(1.1, sm.Kf);
    ASSERT_TRUE(sm.Kept);
    EXPECT_EQ(c.Layout, sm.Kept->Layout);
    EXPECT_EQ(c.Items, sm.Kept->Items);
    EXPECT_EQ(c.Lists.size(), sm.Kept->Lists.size());
    EXPECT_TRUE(sm.DaiSm());
    auto copy = sm.Copy();
    // The copy must carry the kept bytes as well, so both elements have to write the same record.
    for (TElement* e : {static_cast<TElement*>(&sm), copy.get()}) {
      TMemoryStream out;
      TMvrStreamWrapper o{&out};
      e->SaveToFile(o, 100);
      EXPECT_TRUE(SameBytes(record, out.AsByteString()));
    }
    sm.AllClear();
    EXPECT_FALSE(sm.Kept);
    EXPECT_FALSE(sm.DaiSm());
  }
}

TEST_F(Estimates, AnInstalledReaderTakesTheListsInTheirLayout)
{
  std::vector<int> layouts;
  // The reader starts at the first list count and must consume the lists completely, as the Eof
  // check below demands. Layout 0 goes to the class whose LoadFrom takes no version.
  InstallSmetaListsReader([&](TMvrStreamWrapper& S, TSmeta&, int Layout) {
    layouts.push_back(Layout);
    if (Layout == 0) {
      TOldEstimateLists l;
      l.LoadFrom(S);
    } else {
      TEstimateLists l;
      l.LoadFrom(S, Layout);
    }
  });
  for (const TVariantCase& c : VariantCases()) {
    TMemoryStream m(EstimateRecord(c.Variant, c.Lists));
    TMvrStreamWrapper w{&m};
    w.ReadWord();
    w.ReadInteger();
    TSmeta sm;
    ReadSmeta(w, sm);
    EXPECT_TRUE(w.Eof());
    EXPECT_FALSE(sm.Kept);
  }
  EXPECT_EQ((std::vector<int>{61, 60, 61, 0, 0}), layouts);
}

// Bytes of a damaged list: a count of Count where a list starts at Offset of the lists.
std::string WithCount(std::string Lists, size_t Offset, int32_t Count)
{
  // Lists is taken by value, so the caller's bytes stay intact for the next case. Offset must
  // leave four bytes before the end.
  std::memcpy(Lists.data() + Offset, &Count, 4);
  return Lists;
}

TEST_F(Estimates, ADamagedListIsAnError)
{
  const std::string cur = CurrentLists(61);
  // Skips the material count, the block kind and the record: 830. The parameter count then lies
  // behind one counted material and one counted operation, at 2734.
  const size_t soputM = 4 + 4 + 822; // the first material's accompanying materials
  const size_t params = soputM + 4 + 822 + 4 + 1074;
  const std::string old = OldLists();
  // Six counts, one material and a 256-byte name put this at 824. A count of 5 there needs 2700
  // bytes of 540-byte records, but only 1884 follow.
  const size_t oldGroup = 24 + 544 + 256; // the first group's record count
  const struct {
    const char* Name;
    std::string Variant, Lists;
  } cases[] = {
      {"negative materials", "Вариант601", WithCount(cur, 0, -1)},
      {"materials beyond the data", "Вариант601", WithCount(cur, 0, 50)},
      {"huge materials", "Вариант601", WithCount(cur, 0, 0x7FFFFFFF)},
      {"accompanying beyond the data", "Вариант601", WithCount(cur, soputM, 1000)},
      {"negative accompanying", "Вариант601", WithCount(cur, soputM, -3)},
      {"parameters beyond the data", "Вариант601", WithCount(cur, params, 1 << 24)},
      {"cut in the last block", "Вариант601", cur.substr(0, cur.size() - 10)},
      {"old, negative count", "Вариант", WithCount(old, 8, -1)},
      {"old, group records beyond the data", "Вариант", WithCount(old, oldGroup, 5)},
      {"old, cut", "Вариант", old.substr(0, old.size() - 100)},
      {"old, counts cut", "Вариант", old.substr(0, 10)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TMemoryStream m(EstimateRecord(c.Variant, c.Lists));
    TMvrStreamWrapper w{&m};
    w.ReadWord();
    w.ReadInteger();
    TSmeta sm;
    EXPECT_THROW(ReadSmeta(w, sm), EDraft2DError);
    // A failed read must not leave half-read lists that a later save would write out.
    EXPECT_FALSE(sm.Kept);
  }
}

bool ReadLdw(const std::string& Bytes, TOblOkn& D)
{
  TBufferStream s(Bytes);
  return TRWFiles::ReadLDWFromStream(::Editor(), s, D);
}

std::string LdwBytes(TOblOkn& D)
{
  TMemoryStream m;
  TMvrStreamWrapper w{&m};
  TRWFiles::WriteOblToStream(::Editor(), D, w, 100, false);
  return m.AsByteString();
}

TEST_F(Estimates, SheetsCarryEstimatesOfEachVariantThrough)
{
  for (const TVariantCase& c : VariantCases()) {
    SCOPED_TRACE(c.Name);
    TOblOkn doc("", 1.0);
    FModel.OknTek = &doc;
    const std::string record = EstimateRecord(c.Variant, c.Lists);
    // Written as the sheet writer writes: views and layers, the estimate in layer 1
    // of the sheet view.
    TFileBytes f;
    f.Ldw();
    for (int v = 0; v < 2; ++v) {
      // The byte after the view number is 1 for the current view and 2 for the other.
      f.Rec(1111).Word(uint16_t(v)).Byte(v == 1 ? 1 : 2).Dbl(1).Dbl(0).Dbl(0).Zeros(8 + 4 + 257).Str("Вид" + std::to_string(v), 255);
      f.Rec(110).Word(0).Word(2).Int(0).Str("0", 255);
      f.Rec(110).Word(1).Word(1).Int(0).Str("Слой1", 255);
      if (v == 0)
        f.Raw(record);
    }
    ASSERT_TRUE(ReadLdw(f.Bytes(), doc)) << FContext.PendingMessage;
    EXPECT_EQ("Шкаф", doc.SaveNameIzdelie);
    EXPECT_EQ("Заказ 7", doc.SaveNameZakaz);
    TOblBufer& sheet = *doc.Items(0)->Items(1);
    ASSERT_EQ(1, sheet.Count());
    ASSERT_EQ(ElemEstimate, sheet.Items(0)->nom);
    const std::string written = LdwBytes(doc);
    const size_t at = written.find(record);
    EXPECT_NE(std::string::npos, at);
    // Written once, and read again the same.
    EXPECT_EQ(std::string::npos, written.find(record, at + 1));
    // Layouts 61 and 0 each occur in two cases, so the variant text is needed to give each golden
    // file a single source.
    if (c.Variant == "Вариант601")
      SaveGolden("estimate61.ldw", written);
    if (c.Layout == 60)
      SaveGolden("estimate60.ldw", written);
    if (c.Layout == 0 && c.Variant == "Вариант")
      SaveGolden("estimate_old.ldw", written);
    TOblOkn again("", 1.0);
    FModel.OknTek = &again;
    ASSERT_TRUE(ReadLdw(written, again));
    EXPECT_TRUE(SameBytes(written, LdwBytes(again)));
    // The document dies at the end of this pass, so the model must let go of it first.
    FModel.OknTek = nullptr;
  }
}

TEST_F(Estimates, ASheetWithADamagedEstimateIsAStructureError)
{
  TOblOkn doc("", 1.0);
  const std::string bad = EstimateRecord("Вариант601", WithCount(CurrentLists(61), 0, 9));
  // ReadSmeta throws on such lists, but the sheet reader turns that into a false result and a
  // pending message.
  EXPECT_FALSE(ReadLdw(TFileBytes().Ldw().Raw(bad).Bytes(), doc));
  EXPECT_EQ(FileStructureError, FContext.PendingMessage);
  // Twelve zero bytes are three empty list counts: materials, operations and extra costs.
  const std::string empty = EstimateRecord("Вариант601", std::string(12, '\0'));
  TOblOkn doc2("", 1.0);
  EXPECT_TRUE(ReadLdw(TFileBytes().Ldw().Raw(empty).Bytes(), doc2));
  EXPECT_EQ("Шкаф", doc2.SaveNameIzdelie);
  // An estimate that holds nothing does not stay in the sheet.
  EXPECT_EQ(0, doc2.Items(0)->Items(1)->Count());
}

} // namespace
