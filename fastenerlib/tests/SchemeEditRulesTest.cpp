// The scheme editor's rules without a window: the fields of each scheme type, the held
// values, the table read into the relations and the tree's node texts.
#include "fastenerlib/SchemeEditRules.h"

#include "furniture/FurnitureInfo.h"
#include "furniture/ParamFastenerKinds.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The first three values after the name are the inputs. The nine flags are filled by position, so
// their order here must match the columns of the table below.
struct TLayoutCase {
  const char* Name;
  TSchemeType Type;
  bool Fixed, Second;
  bool Start, End, Fix, Percent, Step, SecondFast, Offset, Few, Table;
  const char* StartLabel;
  const char* StepLabel;
};

// The second fastener adds the offset: the two stFix rows differ in nothing else. A fixed
// symmetric scheme hides the step, and with a second fastener it also shows FewAdditional. The
// rear wall type ignores Second and shows the step alone, with no start label.
const TLayoutCase LayoutCases[] = {
  {"FromBase", stFix, false, false, true, true, false, false, true, true, false, false, true,
   "Фиксированный отступ от базы", "Кратность шага основного крепежа"},
  {"FromBaseWithSecond", stFix, false, true, true, true, false, false, true, true, true, false, true,
   "Фиксированный отступ от базы", "Кратность шага основного крепежа"},
  {"SymmetricMinimum", stSymmetric, false, false, true, false, true, true, true, true, false, false, true,
   "Минимальный отступ от краев", "Кратность шага основного крепежа"},
  {"SymmetricFixedHidesStep", stSymmetric, true, true, true, false, true, true, false, true, true, true, true,
   "Фиксированный отступ от краев", "Кратность шага основного крепежа"},
  {"VariableStepShowsOnlyTheStep", stRearWall, false, true, false, false, false, false, true, false, false, false,
   false, "", "Минимальный шаг"},
};

class SchemeLayoutTable : public ::testing::TestWithParam<TLayoutCase> {};

} // namespace

TEST_P(SchemeLayoutTable, FieldsOfTheType)
{
  const TLayoutCase& c = GetParam();
  const TSchemeLayout l = SchemeLayout(c.Type, c.Fixed, c.Second);
  EXPECT_EQ(l.StartIndent, c.Start);
  EXPECT_EQ(l.EndIndent, c.End);
  EXPECT_EQ(l.FixCheck, c.Fix);
  EXPECT_EQ(l.PercentCheck, c.Percent);
  EXPECT_EQ(l.Step, c.Step);
  EXPECT_EQ(l.SecondFastener, c.SecondFast);
  EXPECT_EQ(l.Offset, c.Offset);
  EXPECT_EQ(l.FewAdditional, c.Few);
  EXPECT_EQ(l.Table, c.Table);
  EXPECT_EQ(std::string(l.StartLabel), c.StartLabel);
  EXPECT_EQ(std::string(l.StepLabel), c.StepLabel);
}

INSTANTIATE_TEST_SUITE_P(Types, SchemeLayoutTable, ::testing::ValuesIn(LayoutCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST(SchemeEditRules, HeldValues)
{
  // The limit of 50 needs both the flag and the symmetric type; dropping either one leaves 70 as
  // it is.
  EXPECT_DOUBLE_EQ(LimitStartIndent(70, true, stSymmetric), 50);
  EXPECT_DOUBLE_EQ(LimitStartIndent(70, false, stSymmetric), 70);
  EXPECT_DOUBLE_EQ(LimitStartIndent(70, true, stFix), 70);
  EXPECT_DOUBLE_EQ(LimitStartIndent(40, true, stSymmetric), 40);
  // An offset closer to zero than 0.1 on either side counts as not given and the step 32 is used.
  // The bound itself, 0.1, is kept, and so is a negative offset such as -16.
  EXPECT_DOUBLE_EQ(OffsetOrStep(0.05, 32), 32);
  EXPECT_DOUBLE_EQ(OffsetOrStep(-0.09, 32), 32);
  EXPECT_DOUBLE_EQ(OffsetOrStep(-16, 32), -16);
  EXPECT_DOUBLE_EQ(OffsetOrStep(0.1, 32), 0.1);
}

TEST(SchemeEditRules, TableRowsReplaceAndAppendRelations)
{
  TFurnInstallRelations rel;
  rel.AddNewRelation(300, 2);
  rel.AddNewRelation(600, 3);
  rel.AddNewRelation(900, 4);
  std::vector<TFurnInstallRelation> rows;
  // Lengths 100 to 800 with counts 1 to 8; the last row is then blanked.
  for (int i = 0; i < 8; ++i)
    rows.push_back({100.0 * (i + 1), i + 1});
  rows[7] = {0, 0};
  // The first three rows overwrite the existing relations and the other five are appended.
  ReadRelations(rel, rows);
  ASSERT_EQ(rel.Count(), 8);
  EXPECT_DOUBLE_EQ(rel[0].Length, 100);
  EXPECT_EQ(rel[2].Count, 3);
  // The blank row is stored as a relation of zeros and is not skipped, which is why Count is 8.
  EXPECT_EQ(rel[7].Count, 0);

  // Relations past the table's rows are kept.
  TFurnInstallRelations longer;
  for (int i = 0; i < 10; ++i)
    longer.AddNewRelation(10.0 * i, i);
  ReadRelations(longer, rows);
  ASSERT_EQ(longer.Count(), 10);
  EXPECT_DOUBLE_EQ(longer[0].Length, 100);
  // Eight rows reach indices 0 to 7, so index 9 keeps its 10.0 * 9.
  EXPECT_DOUBLE_EQ(longer[9].Length, 90);
}

TEST(SchemeEditRules, NodeTexts)
{
  TInstallationScheme scheme;
  scheme.SetName("Стык 16");
  EXPECT_EQ(SchemeNodeText(scheme, false), "Стык 16");
  // The flag asks for the error mark, which appears only while the scheme has no main fastener;
  // without the flag the same scheme shows its bare name.
  EXPECT_EQ(SchemeNodeText(scheme, true), "(Ошибка в схеме) Стык 16"); // no main fastener
  auto furn = std::make_unique<TFurnitureInfo>(nullptr);
  TScrewFastener screw;
  furn->SetParams(&screw);
  // The scheme takes over the object, so furn is empty after this line.
  scheme.SetFurn(std::move(furn));
  EXPECT_EQ(SchemeNodeText(scheme, true), "Стык 16");
  scheme.SetDeleted(true);
  // The text for a deleted scheme replaces the name altogether, though the name is still set.
  EXPECT_EQ(SchemeNodeText(scheme, false), "Схема удалена");
}
