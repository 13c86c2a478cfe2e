/*
 * Checks how an estimate is read, written and carried through the editable sets. Byte strings
 * built field by field go through ReadSmeta, and the variant text at their head decides which
 * layout the lists after it are read in. The round trip fills a TSmetaSets, moves it into a TSmeta
 * on a document sheet, writes the document, reads it back and takes the lists out again. The tests
 * share the editor, the model and a price base context, and the lists reader installed for each
 * test decides whether lists become items or stay as bytes.
 */
#include "pricebase/PriceEstimate.h"
#include "draft2d/tests/ServicesTestSupport.h"

#include "draft2d/base/EditorContext.h"
#include "draft2d/files/RWFiles.h"
#include "draft2d/model/DraftModel.h"
#include "draft2d/model/OblBufer.h"
#include "draft2d/model/OblOkn.h"
#include "persistence/Stream.h"
#include "pricebase/tests/TestBytes.h"

#include <gtest/gtest.h>

namespace {

class PriceEstimateTest : public ::testing::Test {
protected:
  // Declaration order matters: the scope and the model are built on FEditor, and BM is built on C,
  // so each must come after what it uses. Destruction runs the other way round.
  TEditorContext FEditor{TestDraftServices()};
  TEditorScope FScope{FEditor};
  TDraftModel FModel{FEditor};
  TPriceBaseContext C;
  TBaza BM{1, C};

  void SetUp() override
  {
    C.BazaM = &BM;
    InstallSmetaReaders(C);
  }
  // The readers were installed with C, which dies with the fixture. Installing an empty lists
  // reader keeps the next test from reaching it.
  void TearDown() override { InstallSmetaListsReader({}); }

  // The estimate's content after the record header.
  static TBytes Head(const std::string& Variant)
  {
    TBytes b;
    // The 2 comes back as KolZak and the text "Изделие" as ImjIzd; the lists follow directly after
    // the last number.
    b.SS(Variant).I32(2).SS("Заказ").SS("Изделие").F64(1.5);
    return b;
  }
  static std::unique_ptr<TSmeta> Read(const std::string& Bytes)
  {
    TMemoryStream m(Bytes);
    TMvrStreamWrapper s(&m);
    auto e = std::make_unique<TSmeta>();
    ReadSmeta(s, *e);
    // A layout that is read too short can still give plausible fields, so the end of the stream is
    // checked too.
    EXPECT_TRUE(s.Eof());
    return e;
  }
  // The cast is unchecked and the index is not tested here, so a test asserts the size of the list
  // before it calls this.
  static TZapisMaterial& Mat(const TSmeta& E, int I)
  {
    return *static_cast<TSmetaMaterialItem&>(*E.Material[size_t(I)]).Zapis;
  }
  static TZapisOperacij& Op(const std::vector<std::unique_ptr<TSmetaItem>>& L, int I)
  {
    return *static_cast<TSmetaOperationItem&>(*L[size_t(I)]).Zapis;
  }
};

// One record takes 544 bytes: two text fields of 256 and four numbers of 8.
TBytes& OldMaterial(TBytes& B, const std::string& Name, double Kol, double Cena)
{
  return B.SS(Name).SS("шт").F64(Kol).F64(0).F64(Cena).F64(1);
}

// The last number is not the price itself: a stored 0.5 is read as a Cena of 2, and a stored 0
// stays 0.
TBytes& OldOperation(TBytes& B, const std::string& Name, double StoredCena)
{
  return B.SS(Name).SS("шт").I32(-1).F64(1).F64(0.5).F64(StoredCena);
}

// The lists of each layout with one material named for the layout.
std::string CurrentLists(int Version, const std::string& Name)
{
  // Only the layout of "Вариант60" has names of 40 bytes. A wrong width shifts every field after
  // the name.
  const int w = Version == 60 ? 40 : 255;
  TBytes b;
  // The material count, one more number, then the record. With names of 255 bytes the record takes
  // 256 + 256 + 11 + 11 + 256 + 32 = 822 bytes.
  b.I32(1).I32(2).Str(Name, w).Str("", w).S10("G1").S10("шт").SS("").F64(3).F64(2).F64(0).F64(1);
  b.I32(0).I32(0).I32(0); // no accompanying lists, no parameters
  // The counts of the two lists after the materials, operations first.
  b.I32(0).I32(0);
  return b.Data;
}

TEST_F(PriceEstimateTest, TheVariantTextChoosesTheLayout)
{
  TBytes old;
  // The old layout puts six counts ahead of all its records; here there is one material and five
  // empty sections.
  old.I32(1).I32(0).I32(0).I32(0).I32(0).I32(0);
  OldMaterial(old, "Старый", 2, 4);
  struct TCase {
    std::string Variant;
    std::string Lists;
    std::string Name;
  };
  // The name of 200 letters would not fit a field of 40 bytes, so that case also proves the wide
  // layout. "60 и дальше" shows that further text after "60" does not change the choice.
  const TCase cases[] = {
      {"60", old.Data, "Старый"},
      {"60 и дальше", old.Data, "Старый"},
      {"Вариант", old.Data, "Старый"},
      {"Вариант60", CurrentLists(60, "Шестьдесят"), "Шестьдесят"},
      {"Вариант601", CurrentLists(61, std::string(200, 'n')), std::string(200, 'n')},
      {"В60", CurrentLists(61, "Другой"), "Другой"}, // any text other than "Вариант60"
  };
  for (const TCase& c : cases) {
    const auto read = Read(Head(c.Variant).Raw(c.Lists).Data);
    const TSmeta& e = *read;
    ASSERT_EQ(1u, e.Material.size()) << c.Variant;
    EXPECT_EQ(c.Name, Mat(e, 0).imj) << c.Variant;
    EXPECT_EQ(2, e.KolZak);
    EXPECT_EQ("Изделие", e.ImjIzd);
    // With the lists reader installed the lists became items, so no bytes are left over.
    EXPECT_FALSE(e.Kept);
  }
}

TEST_F(PriceEstimateTest, TheOldVariantEntersThroughTheSets)
{
  BM.AddNewGruppa("G");
  BM.AddGRNMat("G", "Плита", "кв.м", 1, 10, 1, "P-1");
  TBytes b = Head("Вариант");
  // Three materials, then a group of operations, another group, one material and two more groups,
  // in the order in which the records follow.
  b.I32(3).I32(1).I32(1).I32(1).I32(1).I32(1);
  OldMaterial(b, "Плита", 2, 10);
  OldMaterial(b, "Плита", 1, 10); // merged into the first
  OldMaterial(b, "Отрицательный", -1, 10); // a negative quantity enters nothing
  b.SS("Группа").I32(2);
  OldOperation(b, "Распил", 0.5);
  OldOperation(b, "Даром", 0);
  b.SS("Вторая").I32(1);
  OldOperation(b, "Распил", 0.25); // merged by name
  // The last three sections enter nothing in the estimate but must still be stepped over; the end
  // check in Read would fail otherwise.
  OldMaterial(b, "Пропущенный", 1, 1);
  b.SS("Пропуск").I32(1);
  OldOperation(b, "X", 1);
  b.SS("Пропуск").I32(0);
  const auto read = Read(b.Data);
  const TSmeta& e = *read;
  ASSERT_EQ(1u, e.Material.size());
  EXPECT_EQ("P-1", Mat(e, 0).kod); // the code from the base
  EXPECT_DOUBLE_EQ(3, Mat(e, 0).Kol);
  ASSERT_EQ(2u, e.Operacij.size());
  EXPECT_EQ("Группа", Op(e.Operacij, 0).imjM);
  // The price from the first record stays when the second, stored with 0.25, merges into it. The
  // quantities add up: 1 + 1 = 2, and by hand 0.5 + 0.5 = 1.
  EXPECT_DOUBLE_EQ(2, Op(e.Operacij, 0).Cena);
  EXPECT_DOUBLE_EQ(2, Op(e.Operacij, 0).Kol);
  EXPECT_DOUBLE_EQ(1, Op(e.Operacij, 0).KolHand);
  EXPECT_DOUBLE_EQ(0, Op(e.Operacij, 1).Cena);
  EXPECT_TRUE(e.DopZatrat.empty());
}

TEST_F(PriceEstimateTest, CountsAreCheckedAndWhatWasReadStays)
{
  TBytes huge = Head("60");
  // More than 268 million materials are announced with no record behind them, so reading must fail
  // with EReadError and leave the list empty.
  huge.I32(0x10000000).I32(0).I32(0).I32(0).I32(0).I32(0);
  TBytes cut = Head("Вариант601");
  cut.Raw(CurrentLists(61, "A").substr(0, 4));
  // After the count come 4 bytes, the record of 822 and three zero counts of 12, which is one
  // whole material. The cut falls right before the operation count.
  cut.Raw(CurrentLists(61, "A").substr(4, 4 + 822 + 12));
  cut.I32(5); // five operations announced, none there
  for (const std::string& bytes : {huge.Data, cut.Data}) {
    TMemoryStream m(bytes);
    TMvrStreamWrapper s(&m);
    TSmeta e;
    EXPECT_THROW(ReadSmeta(s, e), EReadError);
    // The material read before the failure stays in the estimate, so a caller that catches the
    // error holds a partly filled one.
    EXPECT_EQ(bytes == cut.Data ? 1u : 0u, e.Material.size());
  }
}

TEST_F(PriceEstimateTest, AnEmptyElementIs798BytesAndDaiSm)
{
  TSmeta e;
  EXPECT_EQ(1, e.KolZak);
  EXPECT_EQ(1.0, e.Kf);
  EXPECT_FALSE(e.DaiSm());
  TMemoryStream m;
  TMvrStreamWrapper s(&m);
  WriteSmetaHeader(s, "Тумба", 100);
  TBytes want;
  // 2 + 4 + 256 + 4 + 256 + 256 + 8 + 12 = 798 bytes, the last 12 being three empty lists.
  want.U16(23).I32(0).SS("Вариант601").I32(1).SS("").SS("Тумба").F64(1.0).I32(0).I32(0).I32(0);
  ASSERT_EQ(798u, want.Size());
  EXPECT_EQ(want.Data, m.AsByteString());

  auto extra = std::make_unique<TZapisOperacij>(C);
  extra->imj = "Доставка";
  e.DopZatrat.push_back(std::make_unique<TSmetaOperationItem>(std::move(extra)));
  EXPECT_TRUE(e.DaiSm());
  e.KolZak = 4;
  e.Kf = 2;
  auto copy = e.Copy();
  // Clearing the source after the copy shows that the copy has items of its own.
  e.AllClear();
  EXPECT_EQ(1, e.KolZak);
  EXPECT_EQ(1.0, e.Kf);
  EXPECT_FALSE(e.DaiSm());
  const TSmeta& c = static_cast<const TSmeta&>(*copy);
  EXPECT_EQ(4, c.KolZak);
  ASSERT_EQ(1u, c.DopZatrat.size());
  EXPECT_EQ("Доставка", Op(c.DopZatrat, 0).imj);

  // With a current document its names are written.
  TOblOkn doc("Шкаф", 1.0);
  doc.SaveNameZakaz = "Заказ 5";
  FModel.OknTek = &doc;
  TMemoryStream m2;
  TMvrStreamWrapper s2(&m2);
  // The name passed in gives way to the document's own name, "Шкаф".
  WriteSmetaHeader(s2, "Тумба", 100);
  // The document is local and FModel outlives it, so the pointer is cleared before the document
  // goes.
  FModel.OknTek = nullptr;
  TBytes named;
  named.U16(23).I32(0).SS("Вариант601").I32(1).SS("Заказ 5").SS("Шкаф").F64(1.0).I32(0).I32(0).I32(0);
  EXPECT_EQ(named.Data, m2.AsByteString());
}

TEST_F(PriceEstimateTest, ASheetKeepsItsSetsAndNames)
{
  TOblOkn doc("Шкаф", 1.0);
  doc.SaveNameZakaz = "Заказ 9";
  FModel.OknTek = &doc;
  TSmetaSets sets(C);
  TZapisMaterial& m = *sets.Material.AddInIzo(false, "ЛДСП", "L-1", 2);
  m.KolHand = 0.5;
  m.Cena = 10;
  m.kodG = "G1";
  m.ParamM.SetZna(0, 16.0);
  m.SoputM.AddInIzo(true, "Кромка", "", 4);
  sets.Operacij.AddNO("ЛДСП", "Распил", "м.п.", 1, 3, 0, 2);
  sets.DopZatrat.AddNO("", "Доставка", "шт", -1, 1, 0, 500);
  auto e = std::make_unique<TSmeta>();
  e->KolZak = 3;
  // The entries move into the estimate, which leaves the set empty.
  sets.PutInto(*e);
  EXPECT_EQ(0, sets.Material.Count());
  doc.Items(0)->Items(1)->Add(std::move(e));

  TMemoryStream out;
  TMvrStreamWrapper w(&out);
  TRWFiles::WriteOblToStream(::Editor(), doc, w, 100, false);
  const std::string bytes = out.AsByteString();
  FModel.OknTek = nullptr;

  TOblOkn back("", 1.0);
  FModel.OknTek = &back;
  TBufferStream in(bytes);
  ASSERT_TRUE(TRWFiles::ReadLDWFromStream(::Editor(), in, back)) << FEditor.PendingMessage;
  EXPECT_EQ("Шкаф", back.SaveNameIzdelie);
  EXPECT_EQ("Заказ 9", back.SaveNameZakaz);
  TOblBufer& sheet = *back.Items(0)->Items(1);
  ASSERT_EQ(1, sheet.Count());
  TSmeta& read = dynamic_cast<TSmeta&>(*sheet.Items(0));
  EXPECT_EQ(3, read.KolZak);
  EXPECT_EQ("Заказ 9", read.ImjZak);
  TSmetaSets again(C);
  again.TakeFrom(read);
  EXPECT_TRUE(read.Material.empty());
  ASSERT_EQ(1, again.Material.Count());
  const TZapisMaterial& rm = again.Material.Items(0);
  EXPECT_EQ("L-1", rm.kod);
  EXPECT_DOUBLE_EQ(2.5, rm.Kol + rm.KolHand);
  EXPECT_EQ(LegacyPrice::TZna(16.0), rm.ParamM.GetZna(0));
  ASSERT_EQ(1, rm.SoputM.Count());
  EXPECT_EQ("Кромка", rm.SoputM.Items(0).imj);
  // (2 + 0.5) × 10 = 25: the hand quantity counts in the sum.
  EXPECT_DOUBLE_EQ(25, again.Material.GetZnaSumma("G1"));
  ASSERT_EQ(1, again.Operacij.Count());
  EXPECT_EQ("ЛДСП", again.Operacij.Items(0).imjM);
  EXPECT_EQ(1, again.Operacij.Items(0).ParamPanel);
  ASSERT_EQ(1, again.DopZatrat.Count());
  EXPECT_DOUBLE_EQ(500, again.DopZatrat.Items(0).Cena);

  // Written again, the sheet has the same bytes.
  again.PutInto(read);
  // TakeFrom had emptied the estimate, so PutInto must fill it again before this writing, and the
  // document read back must still be the current one.
  TMemoryStream out2;
  TMvrStreamWrapper w2(&out2);
  TRWFiles::WriteOblToStream(::Editor(), back, w2, 100, false);
  EXPECT_EQ(bytes, out2.AsByteString());
  FModel.OknTek = nullptr;
}

TEST_F(PriceEstimateTest, ListsKeptAsBytesAreTakenIntoTheSets)
{
  // Without a lists reader, ReadSmeta keeps the lists as bytes in Kept.
  InstallSmetaListsReader({});
  const auto e0 = Read(Head("Вариант60").Raw(CurrentLists(60, "Сохранённый")).Data);
  ASSERT_TRUE(e0->Kept);
  TSmeta e;
  // Nothing but Kept is handed over, so what TakeFrom needs to know about the layout, such as the
  // names of 40 bytes, has to come with it.
  e.Kept = e0->Kept;
  TSmetaSets sets(C);
  sets.TakeFrom(e);
  // Once the entries are in the set the bytes are dropped, so the same lists are not held twice.
  EXPECT_FALSE(e.Kept);
  ASSERT_EQ(1, sets.Material.Count());
  EXPECT_EQ("Сохранённый", sets.Material.Items(0).imj);
}

} // namespace
