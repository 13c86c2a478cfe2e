// The drawer model's fastener choice through a chooser, and grid rows bound to a
// record's numbers by property name.
#include "boxes/BoxKernel.h"

#include "boxes/BoxKinds.h"
#include "furniture/ParamFastenerKinds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Answers with the fastener it holds, and records what it was asked.
class TFakeChooser : public IParamFastenerChooser {
public:
  // A null Answer stands for a cancelled choice.
  TParamFastener* Answer = nullptr;
  std::vector<std::string> AskedPaths;
  std::vector<TParamFastFilter> AskedFilters;
  std::string ChosenPath;

  // The path is both input and output, so it is recorded before being overwritten. On a cancel it
  // comes back empty.
  TParamFastener* ChooseParamFastener(std::string& ActiveFastener, TParamFastFilter Filter) override
  {
    AskedPaths.push_back(ActiveFastener);
    AskedFilters.push_back(Filter);
    if (Answer)
      ActiveFastener = ChosenPath;
    else
      ActiveFastener.clear();
    return Answer;
  }
};

// The filter is a bit mask with one bit per fastener kind, at the position given by the kind's
// enum value.
constexpr TParamFastFilter ScrewsAndPins = (1u << pftScrew) | (1u << pftPin);

} // namespace

TEST(BoxKernel, SelectFastChoosesACopyForTheDrawerType)
{
  TBoxParamsStandart box;
  TScrewFastener current;
  current.SetName("Евровинт 7x50");
  current.SetPath("Евровинты");
  // The box takes ownership of what it is given, so it gets a copy and the local screw stays with
  // the test.
  box.Fasts().SetSides(TParamFastener::MakeCopy(&current));

  TScrewFastener library;
  library.SetName("Конфирмат\r7x70");
  library.SetPath("Евровинты");
  library.d1 = 7;
  TFakeChooser chooser;
  chooser.Answer = &library;
  chooser.ChosenPath = "Евровинты\\Конфирмат";

  // The result is a separate object owned by the caller. The chooser's own fastener is left in
  // place, and the copy can be moved straight into the box.
  std::unique_ptr<TParamFastener> chosen = TBoxKernel::SelectFast(chooser, box.Fasts().Sides(), ScrewsAndPins);
  ASSERT_TRUE(chosen);
  EXPECT_NE(chosen.get(), &library);
  EXPECT_EQ(chosen->Name(), "Конфирмат\r7x70");
  EXPECT_DOUBLE_EQ(dynamic_cast<TScrewFastener&>(*chosen).d1, 7);
  box.Fasts().SetSides(std::move(chosen));
  EXPECT_EQ(box.Fasts().Sides()->Name(), "Конфирмат\r7x70");
  ASSERT_EQ(chooser.AskedPaths.size(), 1u);
  // The chooser is opened at the current fastener: its group path, a backslash and its name.
  EXPECT_EQ(chooser.AskedPaths[0], "Евровинты\\Евровинт 7x50");
  EXPECT_EQ(chooser.AskedFilters[0], ScrewsAndPins);
}

TEST(BoxKernel, SelectFastWithoutAFastenerStartsWithoutPathAndCancelGivesNothing)
{
  TFakeChooser chooser;
  EXPECT_EQ(TBoxKernel::SelectFast(chooser, nullptr, ScrewsAndPins), nullptr);
  ASSERT_EQ(chooser.AskedPaths.size(), 1u);
  EXPECT_EQ(chooser.AskedPaths[0], "");
}

// A path that already ends in a backslash gets no second one, while an empty path still gets the
// one before the name.
TEST(BoxKernel, FastenerPathKeepsOneDelimiter)
{
  TPinFastener pin;
  pin.SetName("Шкант 8x30");
  pin.SetPath("Шканты\\");
  EXPECT_EQ(TBoxKernel::FastenerPath(&pin), "Шканты\\Шкант 8x30");
  pin.SetPath("");
  EXPECT_EQ(TBoxKernel::FastenerPath(&pin), "\\Шкант 8x30");
}

// A row holds only a property name and a caption until SetObj binds the whole list to a record.
// After that it reads and writes the record's field directly, so the 12 set through the row
// appears in the box.
TEST(BoxKernel, RowsReadAndWriteTheRecordByPropertyName)
{
  TBoxParamsStandart box;
  box.OffsetSide = 2.5;
  TPropList list;
  list.Add("OffsetSide", "Отступ боковин");
  list.Add("BoxDepthMinus", "Уменьшение глубины");
  EXPECT_FALSE(list.Loaded);
  list.SetObj(&box);
  EXPECT_TRUE(list.Loaded);
  EXPECT_DOUBLE_EQ(list.Items(0)->Value(), 2.5);
  list.Items(1)->SetValue(12);
  EXPECT_DOUBLE_EQ(box.BoxDepthMinus, 12);
}

// Building a row with a bad name or no object succeeds; the error comes when its value is first
// read or written.
TEST(BoxKernel, RowOfAnUnknownPropertyOrWithoutObjectRaises)
{
  TBoxParamsStandart box;
  TPropValue unknown("NoSuchSize", "?", &box);
  EXPECT_THROW(unknown.Value(), EBoxKernelError);
  EXPECT_THROW(unknown.SetValue(1), EBoxKernelError);
  TPropValue unbound("OffsetSide", "?");
  EXPECT_THROW(unbound.Value(), EBoxKernelError);
}

// Values are rounded to two decimals and trailing zeros dropped, so 2.999 becomes 3.00 and then
// "3". The zeros of 100 stand before the decimal point and must stay.
TEST(BoxKernel, ValueTextHasAtMostTwoDecimals)
{
  const struct {
    double Value;
    const char* Text;
  } cases[] = {{12.5, "12.5"}, {3, "3"}, {0.1234, "0.12"}, {2.999, "3"}, {-0.5, "-0.5"}, {100, "100"}};
  for (const auto& c : cases)
    EXPECT_EQ(PropValueText(c.Value), c.Text) << c.Value;
  double v = 0;
  EXPECT_TRUE(ParsePropValueText("4.75", v));
  EXPECT_DOUBLE_EQ(v, 4.75);
  EXPECT_FALSE(ParsePropValueText("4,75x", v));
}

// A carriage return in the name separates the shown name from the article. A hole without a name
// is shown by its sizes, diameter 5 by depth 13, and a null fastener gives empty cells.
TEST(BoxKernel, FastenerNameCellsSplitTheDisplayName)
{
  TBlindHoleFastener hole;
  hole.d = 5;
  hole.h = 13;
  const TFastNameCells unnamed = FastNameCells(&hole);
  EXPECT_EQ(unnamed.Name, "5x13");
  EXPECT_EQ(unnamed.Article, "");
  hole.SetName("Отверстие\r001");
  EXPECT_EQ(FastNameCells(&hole).Article, "001");
  EXPECT_EQ(FastNameCells(nullptr).Name, "");
}
