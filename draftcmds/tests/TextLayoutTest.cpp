// The reflow of drafting texts with Russian hyphenation, and the text blocks built of
// it: box texts of a fixed advance per character, so that every width is known.
#include "draftcmds/texts/TextLayout.h"
#include "draft2d/tests/ServicesTestSupport.h"

#include "draft2d/elements/Annotation.h"
#include "draft2d/elements/FontRenderer.h"
#include "draft2d/tests/ElementsTestSupport.h"
#include "draftcmds/tests/SettingsScope.h"
#include "services/Utf8.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

namespace {

size_t Chars(const std::string& S)
{
  size_t n = 0;
  size_t pos = 0;
  while (pos < S.size()) {
    NextCodePoint(S, pos);
    ++n;
  }
  return n;
}

// Each character, Cyrillic included, is half the height wide times the width factor.
class TCharBoxTexts : public TBoxTexts {
public:
  double TextWidth(const TTextPlacement& T) const override
  {
    return 0.5 * T.Height * T.WidthFactor * double(Chars(T.Text));
  }
};

std::vector<int> Pieces(const std::string& W)
{
  return HyphenateWord(W).Pieces;
}

class TextLayoutTest : public TElementsTest {
protected:
  TextLayoutTest()
  {
    FContext.Texts = &FChars;
    FParams.Text().Italic = false;
    FParams.Text().Suzhenie = 1;
    FParams.Text().Napravlen = 0;
  }

  // Height 2: a character is 1 wide, a blank 1.2.
  std::vector<std::string> Wrap(std::vector<std::string> L, double Width)
  {
    WrapText(FContext, L, 2, Width);
    return L;
  }

  TCharBoxTexts FChars;
  TSettingsScope FParams;
};

using Lines = std::vector<std::string>;

TEST(HyphenateWordTest, SplitsAtSyllablesAndKeepsSignsWithThePieceBefore)
{
  struct Case {
    const char* Word;
    std::vector<int> Pieces;
  } cases[] = {
      {"перенос", {2, 2, 3}},
      {"кольцо", {4, 2}},
      {"Перенос", {7}},   // a capital is in neither letter list
      {"перенос1", {8}},  // nor a digit
      {"дом", {3}},       // three letters stay whole
      {"мама", {2, 2}},
      {"подъезд", {4, 3}}, // the hard sign joins the piece before it
      // Words that only a pattern of seven letters splits as they are split here.
      {"контрастный", {3, 4, 4}},
      {"абстракция", {2, 5, 3}},
      {"подстраховка", {3, 4, 3, 2}},
      {"брандспойт", {4, 6}}, // and one that only a pattern of eight finds
  };
  for (const Case& c : cases)
    EXPECT_EQ(Pieces(c.Word), c.Pieces) << c.Word;
}

TEST(HyphenateWordTest, PiecesAlwaysAddUpToTheWord)
{
  const std::u32string letters = U"уеэоаяиюыйцкнгшщзхъфвпрлджчсмтьб";
  std::mt19937 rnd(86);
  for (int n = 0; n < 2000; ++n) {
    std::string w;
    const int len = 1 + int(rnd() % 20);
    for (int i = 0; i < len; ++i)
      AppendUtf8(w, letters[rnd() % letters.size()]);
    const THyphenation h = HyphenateWord(w);
    int sum = 0;
    for (int p : h.Pieces) {
      EXPECT_GT(p, 0) << w;
      sum += p;
    }
    EXPECT_EQ(sum, len) << w;
  }
}

TEST_F(TextLayoutTest, ReflowTable)
{
  struct Case {
    const char* Name;
    Lines In;
    double Width;
    Lines Out;
  } cases[] = {
      {"two one-word lines join", {"аб", "вг"}, 20, {"аб вг"}},
      {"an empty line is a paragraph break", {"аб", "", "вг"}, 20, {"аб", "", "вг"}},
      {"three leading blanks start a line", {"аб", "   вг"}, 20, {"аб", "   вг"}},
      {"a run in asterisks stays whole", {"а *бв гд* е"}, 6, {"а", "бв гд", "е"}},
      {"a hyphenated word keeps its final dot", {"аа перенос."}, 7.5, {"аа пе-", "ренос."}},
      {"a first word too wide starts the output", {"Абвгдежз ик"}, 5, {"Абвгдежз", "ик"}},
      {"a capital word is moved whole", {"аб Перенос"}, 6, {"аб", "Перенос"}},
      {"width 0 leaves the lines", {"  а  б ", "", "в"}, 0, {"  а  б ", "", "в"}},
      {"trailing blanks are dropped", {"аб   "}, 20, {"аб"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Wrap(c.In, c.Width), c.Out) << c.Name;
}

TEST_F(TextLayoutTest, TheGivenContextMeasuresWhicheverIsCurrent)
{
  const Lines here = Wrap({"аа перенос."}, 7.5);
  // Another editor current, whose renderer knows no characters: the widths are still
  // the given context's.
  TEditorContext other{TestDraftServices()};
  TEditorScope scope(other);
  Lines there{"аа перенос."};
  WrapText(FContext, there, 2, 7.5);
  EXPECT_EQ(there, here);
  EXPECT_EQ(there, (Lines{"аа пе-", "ренос."}));
  EXPECT_EQ(CurrentEditor(), &other);
}

TEST_F(TextLayoutTest, PerenosSplitsIntoItsSyllablesOnNarrowLines)
{
  // Room for four characters and the hyphen's blank.
  EXPECT_EQ(Wrap({"перенос"}, 4.3), (Lines{"пе-", "ре-", "нос"}));
  EXPECT_EQ(Wrap({"кольцо"}, 5.3), (Lines{"коль-", "цо"}));
}

TEST_F(TextLayoutTest, ItalicLeavesRoomForTheSlant)
{
  FParams.Text().Italic = true; // allowance 2 * cot 75 degrees, about 0.54
  EXPECT_EQ(Wrap({"аб вг"}, 5.3), (Lines{"аб", "вг"}));
  FParams.Text().Italic = false;
  EXPECT_EQ(Wrap({"аб вг"}, 5.3), (Lines{"аб вг"}));
}

TEST_F(TextLayoutTest, LongTextFitsItsWidthWithTheRealFont)
{
  TFontRenderer real;
  FContext.Texts = &real;
  FParams.Text().FontName = "";
  const char* words[] = {"перенос", "кольцо", "изделие", "панель", "размер", "чертёж", "Деталь", "ДСП-16", "кромка",
                         "присадка"};
  std::mt19937 rnd(7);
  std::string para;
  for (int i = 0; i < 400; ++i)
    para += std::string(words[rnd() % 10]) + (rnd() % 9 == 0 ? ". " : " ");
  Lines l{para};
  const double width = 120, h = 3.5;
  WrapText(FContext, l, h, width);
  ASSERT_GT(l.size(), 10u);
  std::string joined;
  for (const std::string& s : l) {
    EXPECT_LE(GetTextWidth("", false, s.back() == '-' ? s.substr(0, s.size() - 1) : s, h, 1), width) << s;
    if (!joined.empty() && joined.back() == '-')
      joined.pop_back();
    else if (!joined.empty())
      joined += ' ';
    joined += s;
  }
  // Nothing lost: the words come back once the hyphens are joined.
  std::string expected = para;
  while (!expected.empty() && expected.back() == ' ')
    expected.pop_back();
  EXPECT_EQ(joined, expected);
}

TEST_F(TextLayoutTest, TextBlockLinesStepDownFromTheStartPoint)
{
  TTextBlockParams p;
  p.Lines = {"аб вг", "де"};
  p.Height = 2;
  p.Step = 5; // positive: downward
  p.StartPoint = {0, 0};
  p.EndPoint = {4, 0};
  ASSERT_TRUE(BuildTextBlock(FContext, nullptr, &FObl, p));
  EXPECT_EQ(p.Lines, (Lines{"аб", "вг", "де"}));
  TBlokTxt& b = At<TBlokTxt>(FObl, 0);
  EXPECT_DOUBLE_EQ(b.step, 5);
  ASSERT_EQ(b.Structur->Count(), 3);
  for (int i = 0; i < 3; ++i) {
    const StrTxtNew& t = At<TText>(*b.Structur, i).Tte;
    ExpectNear(Pnt{0, -5.0 * i}, t.tp, 1e-9);
    EXPECT_EQ(b.ColorEl, FContext.Drafting.LineColors[2]);
  }
}

TEST_F(TextLayoutTest, CentredAndRightAlignedBlocks)
{
  for (int align : {1, 2}) {
    FParams.Text().Napravlen = int16_t(align);
    TOblBufer obl{ScratchLayerNumber};
    TTextBlockParams p;
    p.Lines = {"аб"};
    p.Height = 6; // above 5: the colour of line type 1
    p.StartPoint = {0, 0};
    p.EndPoint = {20, 0};
    ASSERT_TRUE(BuildTextBlock(FContext, nullptr, &obl, p));
    TBlokTxt& b = At<TBlokTxt>(obl, 0);
    EXPECT_EQ(b.ColorEl, FContext.Drafting.LineColors[1]);
    const StrTxtNew& t = At<TText>(*b.Structur, 0).Tte;
    EXPECT_EQ(t.gde_tp, align);
    EXPECT_NEAR(t.tp.xp, align == 1 ? 10 - 3 : 20 - 6, 1e-9);
  }
}

TEST_F(TextLayoutTest, NarrowBlockIsRefusedAndCoincidingPointsAreNotReflowed)
{
  TTextBlockParams p;
  p.Lines = {"аб вг"};
  p.Height = 5;
  p.StartPoint = {0, 0};
  p.EndPoint = {5, 0};
  EXPECT_FALSE(BuildTextBlock(FContext, nullptr, &FObl, p));
  EXPECT_EQ(FObl.Count(), 0);
  p.EndPoint = p.StartPoint;
  p.Step = -10; // upward
  p.Lines = {"аб вг гд еж", "", "ик"};
  ASSERT_TRUE(BuildTextBlock(FContext, nullptr, &FObl, p));
  EXPECT_EQ(p.Lines, (Lines{"аб вг гд еж", "", "ик"}));
  TBlokTxt& b = At<TBlokTxt>(FObl, 0);
  ASSERT_EQ(b.Structur->Count(), 2); // the empty line takes its step only
  ExpectNear(Pnt{0, 20}, At<TText>(*b.Structur, 1).Tte.tp, 1e-9);
}

} // namespace
