/*
 * Checks what a price base hands to other programs: the binary goods file written by SaveFileSklad
 * and the DBF tables filled by SaveDBF and SaveDBFCena. The tests build a small tree of groups and
 * materials and run an export. They then compare the bytes with an image put together by Header,
 * Goods and Trailer, or read the table fields back. Answers to the export's questions have to be
 * queued in FAnswers before Sklad() runs, since the dialogs come up during that call.
 */
#include "pricebase/PriceBase.h"

#include "persistence/DbfIII.h"
#include "persistence/Stream.h"
#include "pricebase/tests/TestBytes.h"
#include "services/DialogAnswerer.h"
#include "services/TextUtils.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>

namespace {

constexpr double Today = 46000; // 2025-12-09

class PriceBaseExportTest : public ::testing::Test {
protected:
  TPriceBaseContext FContext;
  // Declared after FContext, which it is built on, so the context is constructed first and
  // destroyed last.
  TBaza FBase{1, FContext};
  TDialogAnswerer FAnswers;

  TGruppa& Top(const std::string& Name)
  {
    EXPECT_TRUE(FBase.AddNewGruppa(Name));
    return FBase.Items(FBase.Count() - 1);
  }
  TZapisMaterial& Add(TGruppa& G, const std::string& Name, const std::string& Kod, double Cena)
  {
    auto m = std::make_unique<TZapisMaterial>(FContext);
    m->imj = Name;
    m->kod = Kod;
    m->EdIz = "шт";
    m->Cena = Cena;
    return static_cast<TZapisMaterial&>(G.AddZapis(std::move(m)));
  }
  std::string Sklad()
  {
    TMemoryStream m;
    TMvrStreamWrapper s(&m);
    FBase.SaveFileSklad(s, Today);
    return m.AsByteString();
  }
};

TBytes Header(bool AutoCodes)
{
  TBytes b;
  b.SS("МАВОР-СКЛАД").SS("База материалов").SS("1.2").SS("");
  for (int i = 0; i < 10; ++i)
    b.I32(0);
  // AutoCodes is the second of the three flags. It is expected true after No to hand-typed codes
  // and false after Yes.
  b.Bool(true).Bool(AutoCodes).Bool(true).F64(Today).F64(Today).I32(1).Counted("1").I32(0).I32(0);
  return b;
}

TBytes& Trailer(TBytes& B)
{
  for (int i = 0; i < 7; ++i)
    B.I32(0);
  return B;
}

// A material in the goods file: kind 2, its running number, then its texts, with the unit written
// four times and the name twice. The seven doubles are zero although the tests give their
// materials prices of 1, 2 and 3, so the price does not travel here.
TBytes Goods(int32_t Number, const std::string& Name, const std::string& Unit, const std::string& Kod)
{
  TBytes b;
  b.I32(2).I32(Number).I32(0).Counted(Name).Counted(Unit).Counted(Kod);
  for (int i = 0; i < 7; ++i)
    b.F64(0);
  b.Counted("").Bool(false).Counted("").Counted(Unit).F64(1.0).Counted(Unit).Counted(Unit).I32(0).Bool(false).I32(1);
  b.Counted(Name);
  for (int i = 0; i < 4; ++i)
    b.I32(0);
  return b;
}

TEST_F(PriceBaseExportTest, HeaderTrailerAndAGroupWithoutElements)
{
  Top("");
  FAnswers.AnswerMessage(mrYes); // codes typed by hand: no second question
  TBytes want = Header(false);
  // Kind 1, an empty name and an element count of zero: 4 + 6 + 4 = 14 bytes, as an empty counted
  // string takes six.
  want.I32(1).Counted("").I32(0);
  Trailer(want);
  EXPECT_EQ(want.Data, Sklad());
  ASSERT_EQ(1u, FAnswers.Messages.size());
  EXPECT_EQ("Вопрос", FAnswers.Messages[0].Title);
  EXPECT_EQ("Код товара на складе вводится вручную?", FAnswers.Messages[0].Text);
  EXPECT_EQ(mtConfirmation, FAnswers.Messages[0].DlgType);
  ASSERT_EQ(2u, FAnswers.Messages[0].Buttons.size());
  EXPECT_EQ(mrYes, FAnswers.Messages[0].Buttons[0].Result);
  EXPECT_EQ(mrNo, FAnswers.Messages[0].Buttons[1].Result);
  EXPECT_FALSE(FContext.SkladFlag1);
  EXPECT_FALSE(FContext.SkladFlag2);
  TBytes empty;
  empty.Counted("");
  EXPECT_EQ(6u, empty.Size());
}

TEST_F(PriceBaseExportTest, AutomaticCodesNumberTheGoodsAndWriteTheNumbersBack)
{
  TGruppa& a = Top("A");
  TGruppa& sub = a.AddGruppaInGruppa("S");
  Add(a, "first", "x1", 1);
  Add(sub, "second", "", 2);
  TGruppa& b = Top("B");
  TZapisMaterial& third = Add(b, "third", "old", 3);
  // Answers are used in the order queued: No to typing codes by hand brings up the second
  // question, and Yes to that one lets the numbers replace the codes in the base itself.
  FAnswers.AnswerMessage(mrNo);
  FAnswers.AnswerMessage(mrYes);
  const std::string bytes = Sklad();
  ASSERT_EQ(2u, FAnswers.Messages.size());
  EXPECT_EQ("Поставить соответсвующий код автоматически и в МАВОРе?", FAnswers.Messages[1].Text);
  EXPECT_EQ("Вопрос", FAnswers.Messages[1].Title);
  EXPECT_TRUE(FContext.SkladFlag1);
  EXPECT_TRUE(FContext.SkladFlag2);
  EXPECT_EQ(3, FContext.CountSklad);
  EXPECT_EQ("3", third.kod);

  // Depth-first in list order: A holds S (first) and "first"; B holds "third".
  TBytes want = Header(true);
  // The count after a name covers direct elements: A has two, S and "first", while "second" is
  // counted inside S. The goods numbers run on across groups.
  want.I32(1).Counted("A").I32(2);
  want.I32(1).Counted("S").I32(1).Raw(Goods(1, "second", "шт", "1").Data);
  want.Raw(Goods(2, "first", "шт", "2").Data);
  want.I32(1).Counted("B").I32(1).Raw(Goods(3, "third", "шт", "3").Data);
  Trailer(want);
  EXPECT_EQ(want.Data, bytes);

  // Codes typed by hand are written as they are.
  FAnswers.AnswerMessage(mrYes);
  third.kod = "K3";
  const std::string again = Sklad();
  EXPECT_NE(std::string::npos, again.find(TBytes().Counted("K3").Data));
  EXPECT_EQ("K3", third.kod);
}

TEST_F(PriceBaseExportTest, GoodsTableAndPriceList)
{
  TGruppa& g = Top("Плиты");
  for (int i = 0; i < 3; ++i)
    g.AddGruppaInGruppa("sub" + std::to_string(i));
  // Subgroups go in at the front, so the list is sub2, sub1, sub0. Numbers follow creation
  // instead: the top group is 1, sub1 is 3, and the next group made gets 5.
  TGruppa& five = static_cast<TGruppa&>(g.Structur.Items(1)); // sub1, number 3
  TGruppa& sub5 = five.AddGruppaInGruppa("five");
  ASSERT_EQ(5, sub5.kodG);
  Add(sub5, "ЛДСП", " 12 ", 12.3456);
  Add(g, std::string(100, 'n'), "", 1);
  Add(g, "long code", "123456789", 0.1);
  Add(g, "Cyrillic code", "РС-128", 2);

  TDbfIII made;
  AddGoodsFields(made);
  FBase.SaveDBF(made);
  // Through a file and back.
  const std::string file = ::testing::TempDir() + "kd_goods_" + std::to_string(getpid()) + ".dbf";
  ASSERT_TRUE(made.SaveToFile(file));
  TDbfIII t;
  ASSERT_TRUE(t.LoadFromFile(file));
  std::remove(file.c_str());
  ASSERT_EQ(6u, t.SpDeskriptor.size());
  EXPECT_EQ('N', t.SpDeskriptor[5]->Tip);
  EXPECT_EQ(3, t.SpDeskriptor[5]->Tos);
  ASSERT_EQ(4, t.Count());
  // The code is trimmed and then filled with zeros to eight characters: " 12 " gives "00000012",
  // and an empty code gives eight zeros.
  EXPECT_EQ("00000012", t.ReadFieldSym("ITEMCODE", 1, false));
  EXPECT_EQ("00000005", t.ReadFieldSym("GRP_CODE", 1, false));
  EXPECT_EQ("Плиты/sub1/five", t.ReadFieldSym("GRP_NAME", 1, true));
  // The field keeps three decimals, so 12.3456 comes back as 12.346.
  EXPECT_DOUBLE_EQ(12.346, t.ReadFieldNum("PRICE", 1));
  EXPECT_EQ("00000000", t.ReadFieldSym("ITEMCODE", 2, false));
  EXPECT_EQ(std::string(80, 'n'), t.ReadFieldSym("ITEMNAME", 2, false));
  EXPECT_EQ("00000001", t.ReadFieldSym("GRP_CODE", 2, false));
  EXPECT_EQ("12345678", t.ReadFieldSym("ITEMCODE", 3, false));
  // Eight characters, each one byte of the field.
  EXPECT_EQ("00РС-128", t.ReadFieldSym("ITEMCODE", 4, true));

  TDbfIII c;
  AddPriceListFields(c);
  ASSERT_EQ(TDbfIII::ErrNone, c.KodErr);
  // The fraction is the time of day; 0.75 must not move the date on from 9 December.
  FBase.SaveDBFCena(c, Today + 0.75);
  ASSERT_EQ(4, c.Count());
  EXPECT_EQ(std::chrono::year_month_day(std::chrono::year(2025), std::chrono::month(12), std::chrono::day(9)),
            c.ReadFieldData("DDDD", 1));
  // The price list trims the code but neither fills nor cuts it, so nine digits stay whole here
  // while ITEMCODE holds eight.
  EXPECT_EQ("12", c.ReadFieldSym("KKKK", 1, true));
  EXPECT_EQ("123456789", c.ReadFieldSym("KKKK", 3, true));
  EXPECT_EQ("ЛДСП", c.ReadFieldSym("IIII", 1, true));
  // Prices go into this table multiplied by 100: 12.3456 becomes 1234.56 and 0.1 becomes 10.
  EXPECT_DOUBLE_EQ(1234.56, c.ReadFieldNum("CCCC", 1));
  EXPECT_DOUBLE_EQ(10, c.ReadFieldNum("CCCC", 3));
}

} // namespace
