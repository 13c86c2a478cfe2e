// The title-block editor without its form: proposals, cell selection and editing, the
// sheet rules, and what closing does to the sheet.
#include "draftcmds/titleblock/TitleBlockEditor.h"

#include "draft2d/elements/Annotation.h"
#include "draftcmds/tests/TitleBlockTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Every test gets a fresh document that is activated in the constructor body, after the member
// initialisers have built it. The editors under test receive only FContext, so the document they
// read and change is the one made current here.
class TitleBlockEditor : public TTitleBlockTest {
protected:
  TitleBlockEditor() { FDoc.Activate(); }

  // The buffer the block is drawn into. The tests count its elements to tell a sheet that was
  // drawn on from one where only the stamp list changed.
  TOblBufer& Sheet() { return *FDoc.Items(0)->Items(1); }
  // Applies a first title block: stamp 1 on A1, horizontal, with the given roughness.
  void PlaceFirst(int Roughness = 0)
  {
    TTitleBlockEditor e(FContext, false);
    e.Activate();
    e.Vertical = false;
    e.RoughnessKind = Roughness;
    e.RoughnessText = "3,2";
    e.Close(TStampClose::Ok);
  }

  TOblOkn FDoc{"d", 1.0};
};

TEST_F(TitleBlockEditor, WithoutATitleBlockStampOneOnA1IsProposed)
{
  // The list starts on another stamp and format, so the expected values can only come from the
  // proposal made by the editor. Stamp 3 has 43 cells and stamp 1 has 65, which shows that the
  // cells are rebuilt along with the number.
  FDoc.ListStampOkn->InitSt(3);
  FDoc.ListStampOkn->Nomf = 3;
  TTitleBlockEditor e(FContext, false);
  EXPECT_EQ("Формирование основной надписи", e.Caption());
  e.Activate();
  EXPECT_EQ(0, e.FormIndex);
  EXPECT_EQ(1, e.FormatIndex);
  EXPECT_EQ(1, FDoc.ListStampOkn->NomerStamp);
  // The cells are those of the proposed form, so that OK draws them in their grid.
  EXPECT_EQ(65u, FDoc.ListStampOkn->Cells.size());
  EXPECT_EQ(TListStamp::StampName(1), FDoc.ListStampOkn->ims);
  EXPECT_FALSE(e.DeleteVisible());
  EXPECT_EQ(0, e.RoughnessKind);
}

TEST_F(TitleBlockEditor, CancelRestoresTheTextsOfActivation)
{
  TListStamp& l = *FDoc.ListStampOkn;
  l.Cells[1]->s[0] = "Иванов";
  l.Cells[2]->s[0] = "подпись"; // a caption-less cell: cleared on activation
  TTitleBlockEditor e(FContext, false);
  e.Activate();
  EXPECT_FALSE(l.Cells[2]->fics);
  EXPECT_EQ("", l.Cells[2]->s[0]);
  e.Click(20, 2.5); // "Утвердил"
  ASSERT_EQ(1, e.Edited());
  EXPECT_EQ("Иванов", e.Edits[0]);
  e.Edits[0] = "Сидоров";
  e.EditsChanged();
  EXPECT_EQ("Сидоров", l.Cells[1]->s[0]);
  // Form index 2 brings a list of 43 cells, so the edited texts are no longer in place. Cancel has
  // to restore the form as well as the texts. It returns to the state after activation, which is
  // why cell 2 comes back empty and not with its earlier text.
  e.FormChanged(2);
  EXPECT_EQ(43u, l.Cells.size());
  e.Close(TStampClose::Cancel);
  ASSERT_EQ(65u, l.Cells.size());
  EXPECT_EQ("Иванов", l.Cells[1]->s[0]);
  EXPECT_EQ("", l.Cells[2]->s[0]);
  EXPECT_EQ(0, Sheet().Count());
}

TEST_F(TitleBlockEditor, ClicksOnFixedCellsAndBordersSelectNothing)
{
  TTitleBlockEditor e(FContext, false);
  e.Activate();
  struct Case {
    double X, Y;
    int Cell;
  };
  // Points are measured from the corner of the block, and -1 means no cell. At x = 20 the height
  // 2.5 falls inside cell 1, while 5 falls on the edge between two rows and selects nothing.
  for (const Case& c : {Case{5, 2.5, -1}, Case{17, 2.5, -1}, Case{20, 5, -1}, Case{140, 37, -1}, Case{20, 2.5, 1},
                        Case{100, 30, 18}, Case{45, 2.5, 2}, Case{200, 10, -1}}) {
    e.Click(c.X, c.Y);
    EXPECT_EQ(c.Cell, e.Edited()) << c.X << " " << c.Y;
  }
  // A stored text chosen for the name cell goes in whole and ends the edit.
  e.Click(100, 30);
  EXPECT_EQ(3, e.EditLines());
  e.TakeStoredTexts({"Тумба", "прикроватная", "левая"}, true);
  EXPECT_EQ(-1, e.Edited());
  EXPECT_EQ((std::array<std::string, 3>{"Тумба", "прикроватная", "левая"}), FDoc.ListStampOkn->Cells[18]->s);
  // No cell is being edited any more, so this call must leave the name cell as it was.
  e.TakeStoredTexts({"x", "", ""}, true);
  EXPECT_EQ("Тумба", FDoc.ListStampOkn->Cells[18]->s[0]);
}

TEST_F(TitleBlockEditor, A4AtMultiplicityOneTurnsVertical)
{
  TTitleBlockEditor e(FContext, false);
  e.Activate();
  e.Vertical = false;
  e.FormatIndex = 4;
  e.Multiplicity = 2;
  e.SheetChanged();
  EXPECT_FALSE(e.Vertical);
  // Only the multiplicity differs from the call before, so the forced turn depends on it and not
  // on A4 alone.
  e.Multiplicity = 1;
  e.SheetChanged();
  EXPECT_TRUE(e.Vertical);
}

TEST_F(TitleBlockEditor, OkDrawsTheTitleBlockAndKeepsTheOrientation)
{
  TTitleBlockEditor e(FContext, false);
  e.Activate();
  e.Vertical = true;
  e.FormatIndex = 2;
  e.Close(TStampClose::Ok);
  const TStamp* s = FindSheetStamp(FDoc);
  ASSERT_NE(nullptr, s);
  EXPECT_EQ(2, s->nomf);
  EXPECT_GT(s->Structur->Count(), 50);
  // The orientation is kept in the context, the stamp list and the document, and all three must
  // agree after OK; 1 stands for vertical.
  EXPECT_EQ(1, FContext.StampOrientation);
  EXPECT_EQ(1, FDoc.ListStampOkn->Orienf);
  EXPECT_EQ(1, FDoc.Vtekwid);
  // One undo step takes it away again.
  FDoc.OblOtkat->Get();
  EXPECT_EQ(nullptr, FindSheetStamp(FDoc));
  // The caption is settled in the constructor from what the sheet holds, so a new editor is needed
  // to see the effect of the undo.
  TTitleBlockEditor again(FContext, false);
  EXPECT_EQ("Формирование основной надписи", again.Caption());
}

TEST_F(TitleBlockEditor, TheRoughnessSignMovesLeftOnVerticalSheets)
{
  auto signX = [this](bool Vertical) {
    // Emptying the sheet makes each run place a first block instead of editing the one from the
    // run before.
    Sheet().AllClear();
    TTitleBlockEditor e(FContext, false);
    e.Activate();
    e.FormatIndex = 1;
    e.Vertical = Vertical;
    e.RoughnessKind = 4;
    e.Close(TStampClose::Ok);
    const TStamp* s = FindSheetStamp(FDoc);
    // The sign is looked up as the last element of the block, so it must be drawn after everything
    // else.
    const auto* sign = dynamic_cast<const TSpecznak*>(s->Structur->Items(s->Structur->Count() - 1));
    EXPECT_NE(nullptr, sign);
    // A failed EXPECT does not leave the lambda. The zero pair avoids reading through a null sign
    // and still fails the comparisons below, since 0 is not 0 - 32.
    return sign ? std::make_pair(sign->Tp.xp, s->Width) : std::make_pair(0.0, 0.0);
  };
  const auto [h, hw] = signX(false);
  // The vertical run comes last, so its block is the one the next editor finds. At a width of 594
  // its sign would stand at 594 - 46 = 548.
  const auto [v, vw] = signX(true);
  EXPECT_DOUBLE_EQ(hw - 32, h);
  EXPECT_DOUBLE_EQ(vw - 32 - 14, v);
  // The editor finds the sign again.
  TTitleBlockEditor e(FContext, false);
  e.Activate();
  EXPECT_EQ(4, e.RoughnessKind);
  EXPECT_EQ("6,3", e.RoughnessText);
  EXPECT_TRUE(e.DeleteVisible());
  EXPECT_EQ("Редактирование основной надписи", e.Caption());
  EXPECT_FALSE(TTitleBlockEditor(FContext, false, true).DeleteVisible());
}

TEST_F(TitleBlockEditor, UserDrawingOnTheLayerSurvivesOkAndDelete)
{
  PlaceFirst(2);
  AddLin(Sheet(), TLinSpec{.Seg = {{1, 1}, {50, 50}}});
  {
    // Technical requirements as the sheet-text layout leaves them.
    TNewStructure<TTextrb> tech = NewTextrb(Sheet());
    // The two heights differ on purpose: the layout call must receive 7, the height of the first
    // line, and not 5.
    AddText(tech.Target(), TTextSpec{.Text = "    1. Размеры для справок.", .Start = {20, 100}, .Height = 7});
    AddText(tech.Target(), TTextSpec{.Text = "    2. Кромка 2 мм.", .Start = {20, 90}, .Height = 5});
  }
  ASSERT_EQ(3, Sheet().Count());
  TTitleBlockEditor e(FContext, false);
  std::vector<std::string> placed;
  double height = 0;
  // This replacement for the layout records its arguments and draws nothing. The requirements
  // therefore do not reappear on the sheet, and two elements are left after OK instead of three.
  e.PlaceTechText = [&](const std::vector<std::string>& Lines, double H, std::string&) {
    placed = Lines;
    height = H;
    EXPECT_EQ(nullptr, FindSheetTechText(FDoc)); // the old block is gone by then
    return true;
  };
  e.Activate();
  e.Close(TStampClose::Ok);
  EXPECT_EQ((std::vector<std::string>{"    1. Размеры для справок.", "    2. Кромка 2 мм."}), placed);
  EXPECT_EQ(7.0, height);
  // The old block goes, the new one comes, the user's line stays.
  ASSERT_EQ(2, Sheet().Count());
  EXPECT_EQ(ElemLine, Sheet().Items(0)->nom);
  EXPECT_EQ(ElemStamp, Sheet().Items(1)->nom);
  // Undo brings the old block and the requirements back, the line still there.
  FDoc.OblOtkat->Get();
  EXPECT_EQ(3, Sheet().Count());
  EXPECT_NE(nullptr, FindSheetTechText(FDoc));

  TTitleBlockEditor d(FContext, false);
  d.Activate();
  d.Close(TStampClose::Delete);
  // Delete takes the requirements away together with the block, so the count falls from three to
  // one.
  ASSERT_EQ(1, Sheet().Count());
  EXPECT_EQ(ElemLine, Sheet().Items(0)->nom);
}

TEST_F(TitleBlockEditor, PartsModeOnlySetsTheList)
{
  TTitleBlockEditor e(FContext, true);
  EXPECT_EQ("Формирование основной надписи спецификации", e.Caption());
  // The constructor alone already switches the list to stamp 3, and activation must not put the
  // usual proposal for stamp 1 in its place.
  EXPECT_EQ(3, FDoc.ListStampOkn->NomerStamp);
  EXPECT_EQ(43u, FDoc.ListStampOkn->Cells.size());
  e.Activate();
  EXPECT_FALSE(e.DeleteVisible());
  EXPECT_EQ(3, FDoc.ListStampOkn->NomerStamp);
  e.Close(TStampClose::Ok);
  EXPECT_EQ(4, FDoc.ListStampOkn->Nomf);
  EXPECT_EQ(1, FDoc.ListStampOkn->Orienf);
  EXPECT_EQ(1, FDoc.ListStampOkn->Kratf);
  EXPECT_FALSE(FDoc.ListStampOkn->wsp_graf);
  EXPECT_EQ(0, Sheet().Count());
}

} // namespace
