// The technical requirements without their dialog: item numbering, the DOS repair,
// files and placing on the sheet.
#include "draftcmds/titleblock/TechRequirements.h"
#include "draftcmds/titleblock/TitleBlockEditor.h"

#include "draft2d/elements/Annotation.h"
#include "draft2d/tests/ServicesTestSupport.h"
#include "draftcmds/tests/TitleBlockTestSupport.h"
#include "draftcmds/texts/TextFiles.h"
#include "persistence/CodePage.h"
#include "persistence/TempFile.h"
#include "services/DialogAnswerer.h"

#include <gtest/gtest.h>

namespace {

using Strings = std::vector<std::string>;

class TechRequirements : public TTitleBlockTest {
protected:
  TechRequirements() { FDoc.Activate(); }

  void PlaceStamp()
  {
    TTitleBlockEditor e(FContext, false);
    e.Activate();
    e.Close(TStampClose::Ok);
  }
  // The framed texts on the sheet's title-block layer.
  int FramedTexts() const
  {
    int n = 0;
    const TOblBufer& sheet = *FDoc.Items(0)->Items(1);
    for (int i = 0; i < sheet.Count(); ++i)
      n += sheet.Items(i)->nom == ElemFramedText ? 1 : 0;
    return n;
  }

  TOblOkn FDoc{"d", 1.0};
  TDialogAnswerer FDialogs;
};

TEST_F(TechRequirements, ItemLines)
{
  EXPECT_TRUE(IsTechItem("    1. a"));
  EXPECT_TRUE(IsTechItem("     text")); // five blanks begin with four
  EXPECT_FALSE(IsTechItem("   3. a"));
  EXPECT_EQ(12, TechItemNumber("    12. Кромка"));
  EXPECT_EQ(0, TechItemNumber("    x. Кромка"));
  EXPECT_EQ(0, TechItemNumber("    Кромка"));
  EXPECT_EQ("    3. Кромка. Торцы", NumberedTechItem("    7.   Кромка. Торцы", 3));
  EXPECT_EQ("Кромка", TechItemText("    2. Кромка"));
}

TEST_F(TechRequirements, ANewListStartsWithTheFirstItem)
{
  TTechRequirements t(FContext);
  EXPECT_EQ((Strings{"    1. "}), t.Lines);
  EXPECT_EQ("1:8", t.Status());
  EXPECT_FALSE(t.CanPlace());
  EXPECT_FALSE(t.HasPlaced());
  // Loading and saving work without a title block.
  TTempFolder dir("tt");
  t.Lines = {"    1. Размеры для справок.", "продолжение"};
  t.Save(dir.PathOf("тт.txt"));
  TTechRequirements u(FContext);
  u.Load(dir.PathOf("тт.txt"));
  EXPECT_EQ(t.Lines, u.Lines);
  EXPECT_FALSE(u.Place());
}

TEST_F(TechRequirements, DeletingALineRenumbersTheItemsAfterIt)
{
  TTechRequirements t(FContext);
  t.Lines = {"    1. a", "    2. b", "  continued", "    3. c", "    4. d"};
  t.Changed();
  t.Lines.erase(t.Lines.begin() + 1);
  t.Changed();
  EXPECT_EQ((Strings{"    1. a", "  continued", "    2. c", "    3. d"}), t.Lines);
  // Typing that adds lines renumbers nothing.
  t.Lines.push_back("    9. e");
  t.Changed();
  EXPECT_EQ("    9. e", t.Lines.back());
}

TEST_F(TechRequirements, InsertingAndRemovingItemNumbers)
{
  TTechRequirements t(FContext);
  t.Lines = {"    1. a", "free", "    2. b", "    3. c"};
  t.Changed();
  t.InsertNumber(1);
  EXPECT_EQ((Strings{"    1. a", "    2. free", "    3. b", "    4. c"}), t.Lines);
  t.InsertNumber(1); // already an item
  EXPECT_EQ("    2. free", t.Lines[1]);
  t.DeleteNumber(0);
  EXPECT_EQ((Strings{"a", "    1. free", "    2. b", "    3. c"}), t.Lines);
  t.DeleteNumber(0); // not an item
  EXPECT_EQ("a", t.Lines[0]);
}

TEST_F(TechRequirements, DosLettersBecomeAnsiLetters)
{
  // "Привет" in the DOS Cyrillic code page, read as if it were ANSI.
  const std::string dos = "\x8F\xE0\xA8\xA2\xA5\xE2";
  const std::string misread = CodePageToUtf8(dos, CodePageAnsi);
  EXPECT_EQ("Привет", DosToAnsiLine(misread));
  EXPECT_EQ("Plain 1.5 Ω", DosToAnsiLine("Plain 1.5 Ω"));
}

TEST_F(TechRequirements, PlacingReplacesTheOldRequirements)
{
  PlaceStamp();
  TTechRequirements t(FContext);
  EXPECT_TRUE(t.CanPlace());
  Strings placed;
  double height = 0;
  auto fake = [&](const Strings& L, double H, std::string&) {
    placed = L;
    height = H;
    TOblBufer& sheet = *FDoc.Items(0)->Items(1);
    TNewStructure<TTextrb> tech = NewTextrb(sheet);
    for (const std::string& s : L)
      AddText(tech.Target(), TTextSpec{.Text = s, .Start = {30, 100}, .Height = H});
    return true;
  };
  t.PlaceText = fake;
  t.Lines = {"    1. Кромка 2 мм.", "    2. Размеры для справок."};
  t.HeightText = "1.5";
  ASSERT_TRUE(t.Place());
  EXPECT_EQ(5.0, height);
  ASSERT_EQ(1u, FDialogs.Messages.size());
  EXPECT_NE(std::string::npos, FDialogs.Messages[0].Text.find("2"));
  EXPECT_NE(std::string::npos, FDialogs.Messages[0].Text.find("100"));
  EXPECT_EQ(t.Lines, placed);

  TTechRequirements again(FContext);
  EXPECT_TRUE(again.HasPlaced());
  EXPECT_EQ(t.Lines, again.Lines);
  again.PlaceText = fake;
  again.Lines.push_back("    3. Маркировать.");
  again.HeightText = "3,5";
  ASSERT_TRUE(again.Place());
  EXPECT_EQ(3.5, height);
  EXPECT_EQ(1, FramedTexts());
  EXPECT_EQ(3u, TechTextLines(*FindSheetTechText(FDoc)).size());

  // A layout that cannot place them tells the user.
  TTechRequirements failing(FContext);
  failing.PlaceText = [](const Strings&, double, std::string& E) {
    E = "остаток > 0";
    return false;
  };
  EXPECT_FALSE(failing.Place());
  EXPECT_EQ("Тех.требования не разместить на чертеже автоматически", FDialogs.Messages.back().Text);
}

TEST_F(TechRequirements, TheHeightBoxTakesOneToAThousand)
{
  TTechRequirements t(FContext);
  for (const auto& [text, ok] : std::vector<std::pair<std::string, bool>>{{"5.0", true}, {"0,5", false},
                                                                          {"1000", true}, {"abc", false}}) {
    t.HeightText = text;
    EXPECT_EQ(ok, t.CheckHeight()) << text;
  }
}

} // namespace

namespace {

// With the sheet-text layout itself: placed above the title block, and placed again
// when the title block is replaced.
TEST_F(TechRequirements, PlacedOnTheSheetAndKeptWhenTheTitleBlockIsReplaced)
{
  PlaceStamp();
  TTechRequirements t(FContext);
  t.Lines = {"    1. Кромка 2 мм.", "    2. Размеры для справок."};
  ASSERT_TRUE(t.Place());
  const TTextrb* tech = FindSheetTechText(FDoc);
  ASSERT_NE(nullptr, tech);
  EXPECT_EQ(t.Lines, TechTextLines(*tech));
  EXPECT_TRUE(FDialogs.Messages.empty());

  TTitleBlockEditor e(FContext, false);
  e.Activate();
  e.FormatIndex = 3;
  e.Close(TStampClose::Ok);
  EXPECT_EQ(3, FindSheetStamp(FDoc)->nomf);
  const TTextrb* again = FindSheetTechText(FDoc);
  ASSERT_NE(nullptr, again);
  EXPECT_EQ(t.Lines, TechTextLines(*again));
  EXPECT_EQ(1, FramedTexts());
}

// Both presenters work in the editor they are given while another one (without a model,
// with an orientation of its own) is current: the requirements are placed with the
// sheet-text layout, a replaced title block, vertical with a roughness sign, places them
// again, and placing them anew replaces them.
TEST_F(TechRequirements, TheGivenContextPlacesWhicheverIsCurrent)
{
  PlaceStamp();
  TEditorContext other{TestDraftServices()};
  other.StampOrientation = 5;
  TEditorScope scope(other);
  TTechRequirements t(FContext);
  EXPECT_TRUE(t.CanPlace());
  t.Lines = {"    1. Кромка 2 мм.", "    2. Размеры для справок."};
  ASSERT_TRUE(t.Place());
  ASSERT_NE(nullptr, FindSheetTechText(FDoc));
  TTitleBlockEditor e(FContext, false);
  e.Activate();
  e.FormatIndex = 3;
  e.Vertical = true;
  e.RoughnessKind = 2;
  e.Close(TStampClose::Ok);
  const TStamp* stamp = FindSheetStamp(FDoc);
  ASSERT_NE(nullptr, stamp);
  EXPECT_EQ(3, stamp->nomf);
  EXPECT_NE(nullptr, dynamic_cast<const TSpecznak*>(stamp->Structur->Items(stamp->Structur->Count() - 1)));
  const TTextrb* again = FindSheetTechText(FDoc);
  ASSERT_NE(nullptr, again);
  EXPECT_EQ(t.Lines, TechTextLines(*again));
  t.Lines.push_back("    3. Маркировать.");
  ASSERT_TRUE(t.Place());
  EXPECT_EQ(1, FramedTexts());
  EXPECT_EQ(3u, TechTextLines(*FindSheetTechText(FDoc)).size());
  EXPECT_TRUE(FDialogs.Messages.empty());
  EXPECT_EQ(1, FContext.StampOrientation);
  EXPECT_EQ(5, other.StampOrientation);
  EXPECT_EQ(&other, CurrentEditor());
}

} // namespace
