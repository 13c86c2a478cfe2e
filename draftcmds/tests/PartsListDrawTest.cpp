// The parts list drawn onto A4 sheets, one window each, through fake windows.
#include "draftcmds/titleblock/PartsListTable.h"

#include "draft2d/elements/Annotation.h"
#include "draft2d/model/OblOkn.h"
#include "draftcmds/tests/TitleBlockTestSupport.h"
#include "persistence/TempFile.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// The hooks stand in for the title-block editor, the sheet windows and the final show step, and
// record what the drawing code asks of them in FEdits, FCaptions, FSheets and FShown. A test sets
// FNumber and FAccept first, fills a grid from row 1, calls DrawSpecification and then reads the
// recorded windows back. FCurrent is the window that was active before drawing, and several tests
// check that it is the current one again afterwards.
class PartsListDraw : public TTitleBlockTest {
protected:
  PartsListDraw()
  {
    FCurrent.Activate();
    FHooks.EditTitleBlock = [this] {
      ++FEdits;
      // The stamp is taken from the window that is current when the hook runs, not from one
      // captured at construction.
      TListStamp& l = *FModel.OknTek->ListStampOkn;
      l.InitSt(3);
      for (auto& c : l.Cells) {
        // A cell with fics set is passed over; in the others fics_txt is compared as the caption
        // and s[0] takes the value.
        if (!c->fics && c->fics_txt == "Номер детали")
          c->s[0] = FNumber;
        if (!c->fics && c->fics_txt == "Разработал")
          c->s[0] = "Петров";
        // The date next to "Разработал" and the signature next to "Проверил" carry
        // no caption.
        if (!c->fics && c->fics_txt.empty() && c->GLeft == 55 && c->GTop == 20)
          c->s[0] = "01.12";
        if (!c->fics && c->fics_txt.empty() && c->GLeft == 40 && c->GTop == 15)
          c->s[0] = "подпись";
      }
      // With FAccept false the cells are filled all the same, so a cancelled edit has already
      // touched the stamp when the answer comes back.
      return FAccept;
    };
    FHooks.NewSheetWindow = [this](const std::string& Caption) {
      FCaptions.push_back(Caption);
      FSheets.push_back(std::make_unique<TOblOkn>(Caption, 1.0));
      // The new window makes itself active, so the drawing code has to bring FCurrent back when it
      // is done.
      FSheets.back()->Activate();
      // FSheets keeps the ownership; the raw pointer holds until FSheets is cleared, and growth of
      // the vector does not move the window.
      return FSheets.back().get();
    };
    FHooks.ShowAll = [this](TOblOkn&) { ++FShown; };
  }
  ~PartsListDraw() override { FSheets.clear(); }

  // Row 0 holds the column captions, so data start at row 1. N must stay below the number of rows
  // in the grid, because nothing is grown here.
  void FillRows(TPartsListGrid& G, int N)
  {
    for (int r = 1; r <= N; ++r)
      G.Rows[size_t(r)].Text = {"A4", "", std::to_string(r), "Д-" + std::to_string(r), "Деталь " + std::to_string(r), "1", ""};
  }
  // The pointers belong to the sheet and dangle once FSheets is cleared.
  std::vector<const TText*> SheetTexts(const TOblOkn& D) const
  {
    std::vector<const TText*> r;
    // The table is looked up under Items(1), while the title block is looked up under Items(0).
    const TOblBufer& l = *D.Items(1)->Items(1);
    for (int i = 0; i < l.Count(); ++i)
      if (auto* t = dynamic_cast<const TText*>(l.Items(i)))
        r.push_back(t);
    return r;
  }
  int RowsDrawn(const TOblOkn& D) const
  {
    int n = 0;
    // rfind with position 0 is a starts-with test. Only the designation "Д-5" matches; the name
    // "Деталь 5" does not, so a row counts once.
    for (const TText* t : SheetTexts(D))
      n += t->Tte.txt.rfind("Д-", 0) == 0 ? 1 : 0;
    return n;
  }

  TOblOkn FCurrent{"текущий", 1.0};
  TPartsListSheetHooks FHooks;
  std::vector<std::unique_ptr<TOblOkn>> FSheets;
  std::vector<std::string> FCaptions;
  std::string FNumber = "АБВГ.01";
  bool FAccept = true;
  int FEdits = 0;
  int FShown = 0;
};

TEST_F(PartsListDraw, RowsFillTheSheetsTheCountPromises)
{
  // The first sheet takes 27 rows and a later one 30: 28 is 27 + 1, 57 is 27 + 30, and 58 needs a
  // third sheet for one row.
  for (int rows : {27, 28, 57, 58}) {
    SCOPED_TRACE(rows);
    // The window hook appends, so sheets and captions left from the previous count would spoil the
    // comparisons.
    FSheets.clear();
    FCaptions.clear();
    TPartsListGrid g;
    FillRows(g, rows);
    std::vector<TOblOkn*> windows;
    ASSERT_TRUE(DrawSpecification(FContext, g, 3.5, "Тумба", &windows, FHooks));
    ASSERT_EQ(size_t(PartsListSheetCount(rows)), FSheets.size());
    ASSERT_EQ(FSheets.size(), windows.size());
    for (size_t k = 0; k < FSheets.size(); ++k)
      EXPECT_EQ(FSheets[k].get(), windows[k]);
    int total = 0;
    for (size_t k = 0; k < FSheets.size(); ++k) {
      const int drawn = RowsDrawn(*FSheets[k]);
      // Sheets before the last must be full. The last one takes the remainder, which the total
      // below accounts for.
      EXPECT_EQ(k + 1 < FSheets.size() ? (k == 0 ? 27 : 30) : drawn, drawn);
      total += drawn;
    }
    EXPECT_EQ(rows, total);
    EXPECT_EQ(&FCurrent, FModel.OknTek);
  }
  EXPECT_EQ(FCaptions.front(), "АБВГ.01");
}

TEST_F(PartsListDraw, SheetsCarryTheirTitleBlocks)
{
  TPartsListGrid g;
  FillRows(g, 40);
  // A section name in the name column turns row 2 into a section header, whose underline is looked
  // for at the end.
  g.Rows[2].Text[4] = PartsListSectionName(4);
  ASSERT_TRUE(DrawSpecification(FContext, g, 3.5, "Тумба", nullptr, FHooks));
  // 40 rows are 27 on the first sheet and 13 on the second.
  ASSERT_EQ(2u, FSheets.size());
  const TListStamp& first = *FSheets[0]->ListStampOkn;
  const TListStamp& second = *FSheets[1]->ListStampOkn;
  EXPECT_EQ(3, first.NomerStamp);
  EXPECT_EQ(4, second.NomerStamp);
  EXPECT_EQ(4, first.Nomf);
  // Returns "?" when no cell has the caption, so a missing cell is told apart from an empty one.
  auto cell = [](const TListStamp& L, const std::string& Caption) -> std::string {
    for (const auto& c : L.Cells)
      if (!c->fics && c->fics_txt == Caption)
        return c->s[0];
    return "?";
  };
  EXPECT_EQ("2", cell(first, "Листов"));
  EXPECT_EQ("Петров", cell(first, "Разработал"));
  // Cells without a caption can only be told apart by their left and top coordinates.
  auto at = [](const TListStamp& L, int Left, int Bottom) -> std::string {
    for (const auto& c : L.Cells)
      if (c->GLeft == Left && c->GTop == Bottom)
        return c->s[0];
    return "?";
  };
  EXPECT_EQ("01.12", at(first, 55, 20));
  EXPECT_EQ("подпись", at(first, 40, 15));
  // The editor hook wrote nothing at (40, 0), so a value here would mean that the cells were mixed
  // up.
  EXPECT_EQ("", at(first, 40, 0));
  // The second sheet has another stamp, NomerStamp 4, yet the number typed for the first must
  // reach it.
  EXPECT_EQ("АБВГ.01", cell(second, "Номер детали"));
  const TOblBufer& sheet = *FSheets[0]->Items(0)->Items(1);
  ASSERT_EQ(1, sheet.Count());
  EXPECT_EQ(ElemStamp, sheet.Items(0)->nom);
  EXPECT_EQ(2, FShown);
  // The section name is underlined.
  const TOblBufer& table = *FSheets[0]->Items(1)->Items(1);
  bool underline = false;
  for (int i = 0; i < table.Count(); ++i)
    if (auto* l = dynamic_cast<const TLin*>(table.Items(i)))
      underline |= l->tipl == 2 && l->Tli.pl1.xp == 111 && l->Tli.pl1.yp == l->Tli.pl2.yp &&
                   std::abs(l->Tli.pl2.xp - 111 - 0.5 * 3.5 * 6) < 1e-9;
  EXPECT_TRUE(underline);
}

TEST_F(PartsListDraw, TheTitleFallsBackToTheFileName)
{
  // The editor hook now writes an empty number, which leaves the name passed to DrawSpecification
  // as the caption.
  FNumber.clear();
  TPartsListGrid g;
  FillRows(g, 3);
  ASSERT_TRUE(DrawSpecification(FContext, g, 3.5, "Тумба", nullptr, FHooks));
  ASSERT_EQ(1u, FCaptions.size());
  EXPECT_EQ("Тумба", FCaptions[0]);
}

TEST_F(PartsListDraw, ACancelledTitleBlockDrawsNothing)
{
  FAccept = false;
  TPartsListGrid g;
  FillRows(g, 30);
  std::vector<TOblOkn*> windows;
  EXPECT_FALSE(DrawSpecification(FContext, g, 3.5, "Тумба", &windows, FHooks));
  // The editor is asked once and before any window is made; 30 rows would otherwise have opened
  // two.
  EXPECT_EQ(1, FEdits);
  EXPECT_TRUE(FSheets.empty());
  EXPECT_TRUE(windows.empty());
  EXPECT_EQ(&FCurrent, FModel.OknTek);
}

TEST_F(PartsListDraw, LongNamesWrapAndTakeTheirLines)
{
  TPartsListGrid g;
  FillRows(g, 2);
  g.Rows[1].Text[4] = "Болт с шестигранной головкой М8х40 ГОСТ 7798-70";
  ASSERT_TRUE(DrawSpecification(FContext, g, 3.5, "Тумба", nullptr, FHooks));
  ASSERT_EQ(1u, FSheets.size());
  double gost = 0, second = 0;
  for (const TText* t : SheetTexts(*FSheets[0])) {
    // Only a continuation line can start with "ГОСТ", since the whole name starts with "Болт"; an
    // unwrapped name would leave gost at 0.
    if (t->Tte.txt.rfind("ГОСТ", 0) == 0)
      gost = t->Tte.tp.yp;
    if (t->Tte.txt == "Д-2")
      second = t->Tte.tp.yp;
  }
  EXPECT_LT(gost, 270.5);
  // The next row starts 8 mm under the lowest line of the one before.
  EXPECT_DOUBLE_EQ(gost - 8, second);
}

} // namespace

// The file drawn as its dialog draws it closed untouched: the rows the file holds, the
// sheets titled by the file's name while the title block names nothing, the title block
// of the parts list taken as its editor opens; a missing file, a folder or a file of no
// known header draws nothing.
TEST_F(PartsListDraw, AFileIsDrawnAsItsUntouchedDialogDrawsIt)
{
  TTempFolder dir("spc");
  TPartsListGrid g;
  FillRows(g, 30);
  const std::string file = dir.PathOf("000_Спецификации.spc");
  g.Write(file);
  const std::string noHeader = dir.PathOf("other.spc");
  // The temporary stream is closed at the end of the statement, so the text is on disk before the
  // file is read.
  std::ofstream(noHeader) << "no header\n";
  TPartsListSheetHooks hooks = FHooks;
  // Only the editor is taken out; the other copied hooks still record into this fixture.
  hooks.EditTitleBlock = nullptr;
  std::vector<TOblOkn*> windows;
  ASSERT_TRUE(DrawSpecificationFile(FContext, file, &windows, hooks));
  ASSERT_EQ(FSheets.size(), 2u);
  EXPECT_EQ(windows.size(), 2u);
  // Both sheets carry the file name without its folder and extension.
  EXPECT_EQ(FCaptions, (std::vector<std::string>{"000_Спецификации", "000_Спецификации"}));
  EXPECT_EQ(RowsDrawn(*FSheets[0]) + RowsDrawn(*FSheets[1]), 30);
  EXPECT_EQ(FSheets[0]->ListStampOkn->NomerStamp, 3);
  EXPECT_EQ(FEdits, 0) << "no title-block dialog";
  EXPECT_EQ(&FCurrent, FModel.OknTek);

  // Emptied so that the last check sees only windows opened by the refused files.
  FSheets.clear();
  for (const std::string& none : {dir.PathOf("missing.spc"), noHeader, dir.Path()})
    EXPECT_FALSE(DrawSpecificationFile(FContext, none, nullptr, hooks)) << none;
  EXPECT_TRUE(FSheets.empty());
}
