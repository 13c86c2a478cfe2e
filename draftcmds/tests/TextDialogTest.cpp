// The text dialog's logic: common and mixed parameters, the lines written back into
// the records of single texts and of a text block.
#include "draftcmds/texts/TextDialog.h"

#include "draftcmds/tests/SettingsScope.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

// Every record gets width factor 1, so that box never opens mixed. In these tests a nonzero Ins on
// the first record marks a text block (CountStr true); with Ins 0 the records are single texts.
Primitiv Rec(const std::string& Text, double H, bool Italic = false, const std::string& Font = {}, uint8_t Ins = 0)
{
  Primitiv p;
  p.ins = Ins;
  p.tt.txt = Text;
  p.tt.hsim = H;
  p.tt.sug = 1;
  p.tt.Italic = Italic;
  p.tt.FontName = Font;
  return p;
}

class TextDialogTest : public ::testing::Test {
protected:
  // Accept and LeaveHeight write to the text settings, so tests set them up and check them through
  // this scope.
  TSettingsScope FParams;
};

TEST_F(TextDialogTest, MixedHeightsOpenEmptyAndOkKeepsEachOne)
{
  TTextDialogPresenter d({Rec("а", 3.5), Rec("б", 5)});
  d.Open();
  // 3.5 and 5 have no common value, so the box opens empty, and an untouched empty box must not
  // overwrite either height. The factor 1 is common and is shown.
  EXPECT_EQ(d.HeightText, "");
  EXPECT_FALSE(d.Es_Hsim);
  EXPECT_EQ(d.WidthFactorText, "1");
  EXPECT_FALSE(d.CountStr);
  EXPECT_EQ(d.Lines, (std::vector<std::string>{"а", "б"}));
  const auto& r = d.Accept();
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].tt.hsim, 3.5);
  EXPECT_EQ(r[1].tt.hsim, 5);
}

TEST_F(TextDialogTest, MixedItalicShowsGreyAndLeavingItGreyKeepsEachFlag)
{
  TTextDialogPresenter d({Rec("а", 5, true), Rec("б", 5, false)});
  d.Open();
  EXPECT_EQ(d.Italic, TCheckState::Grey);
  EXPECT_EQ(d.HeightText, "5");
  d.SetHeight("7");
  auto r = d.Accept();
  EXPECT_TRUE(r[0].tt.Italic);
  EXPECT_FALSE(r[1].tt.Italic);
  EXPECT_EQ(r[1].tt.hsim, 7); // a changed height goes to every record
  TTextDialogPresenter e({Rec("а", 5, true), Rec("б", 5, false)});
  e.Open();
  // One click turns grey into checked, and from then on the flag goes to both records.
  e.ClickItalic();
  r = e.Accept();
  EXPECT_TRUE(r[0].tt.Italic && r[1].tt.Italic);
}

TEST_F(TextDialogTest, DeletedLinesLeaveEmptyTexts)
{
  TTextDialogPresenter d({Rec("а", 5), Rec("б", 5), Rec("в", 5)});
  d.Open();
  // Single texts keep their number of records: one line for three records fills the first and
  // empties the other two.
  d.TextChanged({"новый"});
  const auto& r = d.Accept();
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[0].tt.txt, "новый");
  EXPECT_EQ(r[1].tt.txt, "");
  EXPECT_EQ(r[2].tt.txt, "");
}

TEST_F(TextDialogTest, ABlockTakesOneRecordPerTypedLineWithTheSameParameters)
{
  FParams.Text().Step = 7;
  TTextDialogPresenter d({Rec("а", 3.5, false, "Arial", 19), Rec("б", 3.5, false, "Arial")});
  d.Open();
  EXPECT_TRUE(d.CountStr);
  EXPECT_EQ(d.StepText, "7");
  // A block's records follow the lines instead: two records and three lines give three, the added
  // one with the block's height and font too.
  d.TextChanged({"один", "два", "три"});
  EXPECT_TRUE(d.StepVisible());
  d.ChooseAlign(1);
  // The box takes degrees, the record holds radians: 90 becomes pi / 2.
  d.SetAngle("90");
  d.StepText = "8";
  const auto& r = d.Accept();
  ASSERT_EQ(r.size(), 3u);
  for (const Primitiv& p : r) {
    EXPECT_EQ(p.tt.hsim, 3.5);
    EXPECT_EQ(p.tt.gde_tp, 1);
    EXPECT_EQ(p.tt.FontName, "Arial");
    EXPECT_NEAR(p.tt.nakstr, std::numbers::pi / 2, 1e-12);
  }
  EXPECT_EQ(r[2].tt.txt, "три");
  // The typed step is found in the settings after Accept.
  EXPECT_EQ(FParams.Text().Step, 8);
}

TEST_F(TextDialogTest, TheFirstFontItemStoresAnEmptyName)
{
  TTextDialogPresenter d({Rec("а", 5, false, "Arial"), Rec("б", 5, false, "Times")});
  d.Open();
  EXPECT_FALSE(d.FontChosen);
  // The empty name counts as a choice, unlike a mixed font left alone, so it replaces both Arial
  // and Times.
  d.ChooseFont("");
  const auto& r = d.Accept();
  EXPECT_EQ(r[0].tt.FontName, "");
  EXPECT_EQ(r[1].tt.FontName, "");
}

TEST_F(TextDialogTest, LeavingTheHeightSetsTheSettingsAndTheStepOfOneLine)
{
  TTextDialogPresenter d({Rec("а", 5)});
  d.Open();
  // A decimal comma is accepted. Leaving the box then derives the step as twice the height: 2 *
  // 2.5 = 5.
  d.SetHeight("2,5");
  d.LeaveHeight();
  EXPECT_EQ(FParams.Text().HSimStr, 2.5);
  EXPECT_EQ(FParams.Text().Step, 5);
  EXPECT_TRUE(d.OkEnabled());
  d.TextChanged({""});
  EXPECT_FALSE(d.OkEnabled());
}

} // namespace
