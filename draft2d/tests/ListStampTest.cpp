/*
 * Pins down the cell tables that TListStamp builds for stamp numbers 1 to 4, and what renaming,
 * rebuilding, copying and saving do to them. Cells are mostly addressed by index, so the order of
 * a table is tested as much as its contents. Name, number and cells are separate state: InitSt
 * rebuilds the cells from a number, SetNom changes only name and number, and CopyListStamp carries
 * all three over as they stand. New lists also read their orientation from the editor context of
 * the fixture.
 */
#include "draft2d/model/OblOkn.h"
#include "draft2d/tests/ModelTestSupport.h"
#include "persistence/Stream.h"
#include "platform/Exception.h"

#include <gtest/gtest.h>

namespace {

class ListStamp : public TModelTest {};

// Counts the cells whose fics flag is set; the rest of Cells are the variable ones, 65 - 44 = 21
// for stamp 1.
int FixedCount(const TListStamp& L)
{
  int n = 0;
  for (const auto& c : L.Cells)
    n += c->fics ? 1 : 0;
  return n;
}

// Returns the first cell in list order that matches both caption and flag, or null. The list owns
// the cell, so the pointer must not outlive the list or a rebuild of its cells.
const TMasStamp* FindCaption(const TListStamp& L, const std::string& Caption, bool Fixed)
{
  for (const auto& c : L.Cells)
    if (c->fics_txt == Caption && c->fics == Fixed)
      return c.get();
  return nullptr;
}

TEST_F(ListStamp, StandardFormsHaveTheirCellsAndBlockHeights)
{
  struct Case {
    int N;
    size_t Cells;
    int Fixed;
    int Height;
  };
  for (const Case& k : {Case{1, 65, 44, 55}, Case{2, 18, 16, 15}, Case{3, 43, 12, 40}, Case{4, 18, 16, 15}}) {
    // All four forms share the checks below, so a failure needs the stamp number to be traceable.
    SCOPED_TRACE(k.N);
    TListStamp l(k.N);
    EXPECT_EQ(k.N, l.NomerStamp);
    EXPECT_EQ(TListStamp::StampName(k.N), l.ims);
    // An assertion, because Cells[0] is read below and a wrong table would make the later checks
    // pointless.
    ASSERT_EQ(k.Cells, l.Cells.size());
    EXPECT_EQ(k.Fixed, FixedCount(l));
    int top = 0, right = 0;
    for (const auto& c : l.Cells) {
      EXPECT_LT(c->GLeft, c->GRight);
      EXPECT_LT(c->GTop, c->GBottom);
      EXPECT_GE(c->kol_str, 1);
      EXPECT_LE(c->kol_str, 3);
      // The explicit int lets std::max accept the cell's coordinate even if its type differs from
      // that of top.
      top = std::max<int>(top, c->GBottom);
      right = std::max<int>(right, c->GRight);
    }
    EXPECT_EQ(k.Height, top);
    EXPECT_EQ(185, right);
    // Every standard form starts with a fixed cell, which the editor relies on.
    EXPECT_TRUE(l.Cells[0]->fics);
  }
}

TEST_F(ListStamp, CellsOfTheDrawingFirstSheet)
{
  TListStamp l(1);
  const TMasStamp& c14 = *l.Cells[13];
  EXPECT_EQ("Дата ", c14.fics_txt); // the blank keeps it apart from the other date cells
  // Left, top, right and bottom are compared at once: the cell is 65 - 55 = 10 wide and 15 - 10 =
  // 5 high.
  EXPECT_EQ((std::array<int, 4>{55, 10, 65, 15}), (std::array<int, 4>{c14.GLeft, c14.GTop, c14.GRight, c14.GBottom}));
  EXPECT_EQ("Изм.", l.Cells[36]->fics_txt);
  const TMasStamp& material = *l.Cells[4];
  EXPECT_EQ("Материал", material.fics_txt);
  EXPECT_TRUE(material.lin);
  EXPECT_EQ(3, material.kol_str);
  const TMasStamp& number = *l.Cells[54];
  EXPECT_EQ("Номер детали", number.fics_txt);
  EXPECT_EQ(2, number.kol_str);
  EXPECT_EQ(10.0, number.h1);
  EXPECT_EQ(5.0, number.h2);
  // With kol_str at 2, only the first two line heights are filled.
  EXPECT_EQ(0.0, number.h3);
  // The sheet cell pair divides at 155.
  ASSERT_NE(nullptr, FindCaption(l, "Листов", true));
  EXPECT_EQ(155, FindCaption(l, "Листов", true)->GLeft);
  // A cell without a caption must be fixed, so each variable cell of this form has a caption.
  for (const auto& c : l.Cells) {
    if (c->fics_txt.empty()) {
      EXPECT_TRUE(c->fics);
    }
  }
}

TEST_F(ListStamp, CellsOfTheTextAndFollowingSheets)
{
  TListStamp text(3);
  const TMasStamp* number = FindCaption(text, "Номер детали", false);
  ASSERT_NE(nullptr, number);
  EXPECT_EQ((std::array<double, 3>{10, 5, 5}), (std::array<double, 3>{number->h1, number->h2, number->h3}));
  EXPECT_EQ((std::array<double, 3>{3.5, 3.5, 3.5}), (std::array<double, 3>{text.Cells[1]->h1, text.Cells[1]->h2, text.Cells[1]->h3}));
  EXPECT_EQ("Подп", text.Cells[32]->s[0]);
  EXPECT_EQ("Дата", text.Cells[33]->s[0]);
  EXPECT_EQ("N докум.", text.Cells[36]->s[0]);
  // The text sits in s[0] while the caption is empty, so FindCaption cannot find this cell by its
  // text.
  EXPECT_EQ("", text.Cells[36]->fics_txt);
  EXPECT_EQ("Литера 3", text.Cells[20]->fics_txt);
  TListStamp next(2);
  EXPECT_EQ("Изм", next.Cells[0]->fics_txt);
  EXPECT_EQ("Лист", next.Cells[17]->fics_txt);
  EXPECT_TRUE(next.Cells[17]->fics);
  EXPECT_FALSE(next.Cells[6]->fics);
}

TEST_F(ListStamp, InitStOutsideTheStandardFormsLeavesTheListEmpty)
{
  TListStamp l(1);
  // Set before both InitSt calls, so that the last checks show that neither call resets them.
  l.Nomf = 3;
  l.Kratf = 2;
  l.wsp_graf = true;
  const std::string name = l.ims;
  // 5 has no table: the number is stored and the cells go, but the name of stamp 1 stays.
  l.InitSt(5);
  EXPECT_TRUE(l.Cells.empty());
  EXPECT_EQ(5, l.NomerStamp);
  EXPECT_EQ(name, l.ims);
  l.InitSt(4);
  EXPECT_EQ(18u, l.Cells.size());
  EXPECT_EQ(TListStamp::StampName(4), l.ims);
  EXPECT_EQ(3, l.Nomf);
  EXPECT_EQ(2, l.Kratf);
  EXPECT_TRUE(l.wsp_graf);
}

TEST_F(ListStamp, SetNomOnlyNamesAndNumbers)
{
  TListStamp l(3);
  l.Cells[1]->s[0] = "Иванов";
  l.SetNom("Mechanical, drawings, first sheet");
  EXPECT_EQ(0, l.NomerStamp);
  EXPECT_EQ("Mechanical, drawings, first sheet", l.ims);
  l.SetNom(TListStamp::StampName(1));
  EXPECT_EQ(1, l.NomerStamp);
  // The cells stay those of stamp 3, texts included.
  ASSERT_EQ(43u, l.Cells.size());
  EXPECT_EQ("Иванов", l.Cells[1]->s[0]);
}

TEST_F(ListStamp, CopyKeepsTheSourceNumberAndCells)
{
  TListStamp source(2);
  source.SetNom("Свой штамп");
  // Must follow SetNom, which sets the number itself. Number 3 now disagrees with the 18 cells of
  // form 2, so a copy that rebuilt its cells from the number would show 43.
  source.NomerStamp = 3;
  source.Nomf = 4;
  source.Kratf = 5;
  source.Orienf = 1;
  source.wsp_graf = true;
  source.es_zona = true;
  source.es_stamp1 = true;
  source.TopStamp = 12;
  source.Cells[6]->s = {"a", "b", "c"};
  TListStamp target(1);
  CopyListStamp(source, target);
  EXPECT_EQ(3, target.NomerStamp);
  EXPECT_EQ("Свой штамп", target.ims);
  EXPECT_EQ(4, target.Nomf);
  EXPECT_EQ(5, target.Kratf);
  EXPECT_EQ(1, target.Orienf);
  EXPECT_TRUE(target.wsp_graf);
  EXPECT_TRUE(target.es_zona);
  EXPECT_TRUE(target.es_stamp1);
  // TopStamp is not carried over: the source holds 12 and the target ends at 0.
  EXPECT_EQ(0.0, target.TopStamp);
  ASSERT_EQ(18u, target.Cells.size());
  for (size_t i = 0; i < 18; ++i) {
    EXPECT_EQ(*source.Cells[i], *target.Cells[i]);
    // Equal values at different addresses: each list owns its own cells.
    EXPECT_NE(source.Cells[i].get(), target.Cells[i].get());
  }
}

TEST_F(ListStamp, NewListsTakeTheEditorsDefaultOrientation)
{
  EXPECT_EQ(0, TListStamp(1).Orienf);
  // The context is read at construction, so the value must be set before the list or document is
  // created.
  FContext.StampOrientation = 1;
  EXPECT_EQ(1, TListStamp(1).Orienf);
  TOblOkn doc("d", 1.0);
  EXPECT_EQ(1, doc.ListStampOkn->Orienf);
  EXPECT_EQ(65u, doc.ListStampOkn->Cells.size());
  // One more than a byte can hold; construction has to throw rather than wrap round to 0.
  FContext.StampOrientation = 256;
  EXPECT_THROW(TListStamp(1), ERangeError);
}

TEST_F(ListStamp, CellRecordCutsLongTextsToTheirFields)
{
  TListStamp l(1);
  TMasStamp cell = *l.Cells[54];
  // Five characters over the 40 that survive; the 21-character caption below likewise loses its
  // last one.
  cell.s[0] = std::string(45, 'x');
  cell.s[1] = "Шкаф-купе";
  cell.fics_txt = "Подпись очень длинная";
  TMemoryStream stream;
  TMvrStreamWrapper w(&stream);
  cell.SaveTo(w);
  ASSERT_EQ(TMasStamp::RecordSize, stream.GetSize());
  // Writing left the position at the end, and the same stream is now read.
  stream.SetPosition(0);
  TMasStamp back;
  back.LoadFrom(w);
  EXPECT_EQ(std::string(40, 'x'), back.s[0]);
  EXPECT_EQ("Шкаф-купе", back.s[1]);
  EXPECT_EQ("Подпись очень длинна", back.fics_txt);
  // With the two shortened texts put back, equality shows that the other compared fields survived
  // the round trip.
  back.s[0] = cell.s[0];
  back.fics_txt = cell.fics_txt;
  EXPECT_EQ(cell, back);
  // A truncated record fails with the stream's read error.
  TMemoryStream shortStream;
  TMvrStreamWrapper sw(&shortStream);
  cell.SaveTo(sw);
  shortStream.SetSize(100);
  shortStream.SetPosition(0);
  EXPECT_ANY_THROW(back.LoadFrom(sw));
}

} // namespace
