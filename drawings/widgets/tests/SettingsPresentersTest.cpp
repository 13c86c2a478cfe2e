// The logic of the settings frames and small dialogs without their widgets: the mask
// list of position callouts, the scale table being edited and the output choice of
// materials.
#include "drawings/widgets/SettingsPresenters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

// Keeps the list's order, so one comparison checks the content and the sequence together.
std::vector<std::string> Names(const TMaterials& M)
{
  std::vector<std::string> out;
  for (int i = 0; i < M.Count(); ++i)
    out.push_back(M.Items(i).Name);
  return out;
}

// The output marks stay as the TDrawingMaterial constructor leaves them. The sort test depends on
// Drawing being set at the start, because its single Toggle has to switch it off.
TMaterials Materials(std::initializer_list<const char*> List)
{
  TMaterials m;
  for (const char* name : List)
    m.Add(TDrawingMaterial(name));
  return m;
}

} // namespace

TEST(TypedNumbers, NoNumberOrATinyScaleGivesOneTenth)
{
  // The limit is 0.001: 0.00099 falls back to 0.1, while 0.001 is kept as typed. A comma works as
  // the decimal sign and blanks around the number are ignored.
  const struct {
    const char* Text;
    double Scale;
  } Cases[] = {{"", 0.1}, {"0", 0.1}, {" ", 0.1}, {"x", 0.1}, {"0.00099", 0.1}, {"0,5", 0.5}, {" 2 ", 2}, {"0.001", 0.001}};
  for (const auto& c : Cases)
    EXPECT_DOUBLE_EQ(TypedScale(c.Text), c.Scale) << c.Text;
}

TEST(MaskList, AddsOnlyNewMasksInAnyLetterCase)
{
  TMaskListPresenter P;
  EXPECT_TRUE(P.Add("Гвозд?1*"));
  // Differs from the first mask in the case of Cyrillic letters alone, so the comparison has to
  // fold more than ASCII.
  EXPECT_FALSE(P.Add("гвоЗД?1*"));
  // An empty mask is refused as well, although no entry equals it.
  EXPECT_FALSE(P.Add(""));
  EXPECT_TRUE(P.Add("Шуруп*"));
  EXPECT_EQ(P.Masks, (std::vector<std::string>{"Гвозд?1*", "Шуруп*"}));
}

TEST(MaskList, EnterReplacesTheEditedMaskOrAdds)
{
  TMaskListPresenter P;
  P.Masks = {"A*", "B*"};
  // Click returns the text for the input field and starts an edit, which makes the next Enter
  // replace that row.
  EXPECT_EQ(P.Click(1), "B*");
  EXPECT_TRUE(P.EditedItem);
  // False is no refusal here: the replacement has been made, as the next line shows.
  EXPECT_FALSE(P.Enter("C?", 1)) << "an edit keeps the field";
  EXPECT_EQ(P.Masks, (std::vector<std::string>{"A*", "C?"}));
  EXPECT_TRUE(P.Add("D*"));
  EXPECT_FALSE(P.EditedItem) << "\"+\" ends the edit";
  // Row 0 is passed but ignored outside an edit, so "E*" goes to the end and "A*" stays.
  EXPECT_TRUE(P.Enter("E*", 0)) << "without an edit Enter adds";
  EXPECT_EQ(P.Masks.back(), "E*");
}

TEST(MaskList, DeletingSelectsThePreviousMask)
{
  TMaskListPresenter P;
  P.Masks = {"A", "B", "C"};
  P.EditedItem = true;
  // The result is the row to select next, the one before the deleted row: 2 gives 1. Deleting also
  // ends a running edit.
  EXPECT_EQ(P.Delete(2), 1);
  EXPECT_FALSE(P.EditedItem);
  // Row 0 has no predecessor, so the result is -1 although "B" is still in the list.
  EXPECT_EQ(P.Delete(0), -1);
  EXPECT_EQ(P.Masks, std::vector<std::string>{"B"});
  EXPECT_EQ(P.Delete(-1), -1) << "nothing selected, nothing deleted";
  EXPECT_EQ(P.Masks.size(), 1u);
}

TEST(ScaleTable, ResetWorksOnTheCopyOnly)
{
  TMstbList L;
  L.Koef = 500;
  L.Add(1000, 0.5);
  // The presenter takes its own rows and coefficient text from L. Reset changes those, and L keeps
  // its one item and 500 until Apply.
  TMstbListPresenter P(L);
  P.Reset();
  EXPECT_EQ(P.Rows.size(), 29u);
  EXPECT_EQ(P.Koef, "300");
  EXPECT_EQ(L.Items.size(), 1u);
  EXPECT_DOUBLE_EQ(L.Koef, 500);
  EXPECT_EQ(P.Apply(L), TMstbListPresenter::apOk);
  EXPECT_EQ(L.Items.size(), 29u);
  EXPECT_DOUBLE_EQ(L.Koef, 300);
}

TEST(ScaleTable, RecalculatesRowsWithASize)
{
  TMstbList L;
  TMstbListPresenter P(L);
  ASSERT_EQ(P.Rows.size(), 1u) << "an empty list edits one empty row";
  // The scale is the coefficient divided by the size: 300 / 1000 = 0.3, and 300 / 2000 = 0.15
  // replaces the typed 9. Rows with a zero or empty size keep their scale, as there is nothing to
  // divide by.
  P.Rows = {{"1000", ""}, {"2000", "9"}, {"0", "4"}, {"", "5"}};
  P.Koef = "300";
  EXPECT_TRUE(P.Recalculate());
  EXPECT_EQ(P.Rows[0].second, "0.3");
  EXPECT_EQ(P.Rows[1].second, "0.15");
  EXPECT_EQ(P.Rows[2].second, "4");
  EXPECT_EQ(P.Rows[3].second, "5");
  P.Koef = "";
  EXPECT_FALSE(P.Recalculate());
}

TEST(ScaleTable, DeletingKeepsOneRowAndTheCurrentInside)
{
  TMstbList L;
  L.Add(100, 1);
  TMstbListPresenter P(L);
  // Deleting the last remaining row leaves an empty one in its place, so the returned row 0 still
  // exists.
  EXPECT_EQ(P.DeleteRow(0), 0);
  EXPECT_EQ(P.Rows, (std::vector<TMstbListPresenter::TRow>{{"", ""}}));
  P.Rows = {{"1", "1"}, {"2", "2"}, {"3", "3"}};
  EXPECT_EQ(P.DeleteRow(2), 1);
  // Two rows are left, so 7 is taken as row 1: "2" goes and "1" stays.
  EXPECT_EQ(P.DeleteRow(7), 0) << "a current row past the end takes the last";
  EXPECT_EQ(P.Rows, (std::vector<TMstbListPresenter::TRow>{{"1", "1"}}));
}

TEST(ScaleTable, ApplyWritesNothingUntilRowsAndCoefficientAreNumbers)
{
  TMstbList L;
  L.Add(5, 5);
  TMstbListPresenter P(L);
  // The larger size comes first so that sorting is visible later, and the second row lacks its
  // scale.
  P.Rows = {{"2000", "0.15"}, {"1000", ""}};
  EXPECT_EQ(P.Apply(L), TMstbListPresenter::apIncompleteRows);
  EXPECT_EQ(L.Items.size(), 1u) << "nothing stored";
  P.Rows[1].second = "0.3";
  P.Koef = "k";
  EXPECT_EQ(P.Apply(L), TMstbListPresenter::apNoKoef);
  EXPECT_EQ(L.Items.size(), 1u) << "nothing stored without the coefficient either";
  P.Koef = "250";
  EXPECT_EQ(P.Apply(L), TMstbListPresenter::apOk);
  ASSERT_EQ(L.Items.size(), 2u);
  EXPECT_DOUBLE_EQ(L.Items[0].MaxGab, 1000) << "sorted";
  EXPECT_DOUBLE_EQ(L.Koef, 250);
}

// Many rows typed in any order, with commas and points: stored sorted by size with
// the values typed.
TEST(ScaleTable, ApplySortsATableOfTypedRows)
{
  // A fixed seed gives the same rows on each run, so a failing index can be reproduced.
  std::mt19937 random(107);
  std::uniform_int_distribution<int> size(1, 60000);
  TMstbList L;
  TMstbListPresenter P(L);
  // Removes the empty row that an empty list starts with, leaving just the generated ones.
  P.Rows.clear();
  std::vector<std::pair<double, double>> expected;
  for (int i = 0; i < 300; ++i) {
    const double gab = size(random) / 10.0;
    const double scale = 300 / gab;
    std::string text = std::to_string(gab);
    if (i % 2)
      std::replace(text.begin(), text.end(), '.', ',');
    P.Rows.emplace_back(text, std::to_string(scale));
    // The expected scale takes the same route through six decimals as the typed one. For a size of
    // 700 that is 0.428571; the unrounded quotient would miss the 1e-9 tolerance.
    expected.emplace_back(gab, std::stod(std::to_string(scale)));
  }
  ASSERT_EQ(P.Apply(L), TMstbListPresenter::apOk);
  // The same size can be drawn twice. A stable sort keeps such rows in typed order, and Apply is
  // expected to do the same.
  std::stable_sort(expected.begin(), expected.end(), [](auto& A, auto& B) { return A.first < B.first; });
  ASSERT_EQ(L.Items.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_NEAR(L.Items[i].MaxGab, expected[i].first, 1e-9) << i;
    EXPECT_NEAR(L.Items[i].Mstb, expected[i].second, 1e-9) << i;
  }
}

TEST(OutputChoice, SortsAndComesBackToTheMakersOrderWithTheMarks)
{
  TOutputInfoPresenter P(Materials({"b", "C", "a"}));
  EXPECT_EQ(P.NameHeader(), "Материал");
  // Each call moves one step through a cycle of three: ascending, descending, then the maker's
  // order again.
  P.AdvanceSort();
  EXPECT_EQ(Names(P.Working()), (std::vector<std::string>{"C", "a", "b"})) << "ordinal, case-sensitive";
  EXPECT_EQ(P.NameHeader(), "Материал (По возрастанию)");
  // Row 0 is "C" while sorted ascending. Its cleared mark has to travel with the material, back to
  // row 1 of the maker's order.
  P.Toggle(0, TOutputInfoPresenter::ColDrawing);
  P.AdvanceSort();
  EXPECT_EQ(Names(P.Working()), (std::vector<std::string>{"b", "a", "C"}));
  EXPECT_EQ(P.NameHeader(), "Материал (По убыванию)");
  P.AdvanceSort();
  EXPECT_EQ(Names(P.Working()), (std::vector<std::string>{"b", "C", "a"}));
  EXPECT_FALSE(P.Working().Items(1).Drawing);
  EXPECT_TRUE(P.AnyMarked(TOutputInfoPresenter::ColDrawing));
  P.SetAll(TOutputInfoPresenter::ColDrawing, false);
  EXPECT_FALSE(P.AnyMarked(TOutputInfoPresenter::ColDrawing));
  EXPECT_TRUE(P.AnyMarked(TOutputInfoPresenter::ColSpecific));
}

TEST(OutputChoice, AMoveInTheMakersOrderSurvivesASortRoundTrip)
{
  TMaterials maker = Materials({"x", "y", "z"});
  TOutputInfoPresenter P(maker);
  // No sort is active, so the move changes the maker's order itself. The three steps that follow
  // make a full cycle and must return to the moved order, not to x, y, z.
  P.Move(2, 0);
  EXPECT_EQ(Names(P.Working()), (std::vector<std::string>{"z", "x", "y"}));
  for (int i = 0; i < 3; ++i)
    P.AdvanceSort();
  EXPECT_EQ(Names(P.Working()), (std::vector<std::string>{"z", "x", "y"}));
  P.Move(0, 5);
  EXPECT_EQ(Names(P.Working()), (std::vector<std::string>{"z", "x", "y"})) << "outside the list moves nothing";
  P.TakeOver(maker);
  EXPECT_EQ(Names(maker), (std::vector<std::string>{"z", "x", "y"}));
}
