/*
 * Measures texts with real font metrics to check two helpers: one shortens a path to a pixel
 * width, the other sets how wide a combo box's list opens. Expected widths are computed from the
 * same font, so the tests do not depend on which font is installed.
 */
#include "widgets/ListHelpers.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(ListHelpersTest, APathLosesOneFolderAtATimeUntilItFits)
{
  const QFont font;
  const QFontMetrics metrics(font);
  const std::string path = "/home/me/Docs/a.frw";
  const std::vector<std::string> steps = {"/home/me/Docs/a.frw", "/.../me/Docs/a.frw", "/.../Docs/a.frw",
                                          "/.../a.frw", ".../a.frw", "a.frw"};
  for (const std::string& expected : steps) {
    SCOPED_TRACE(expected);
    // The width is exactly that of the expected text, so an exact fit has to be accepted while the
    // longer steps before it are refused.
    const int width = metrics.horizontalAdvance(QString::fromStdString(expected));
    EXPECT_EQ(ShortenPathToWidth(path, metrics, width), expected);
  }
  // Nothing fits: the name alone stays.
  EXPECT_EQ(ShortenPathToWidth(path, metrics, 1), "a.frw");
  EXPECT_EQ(ShortenPathToWidth("a.frw", metrics, 1), "a.frw");
  EXPECT_EQ(ShortenPathToWidth("rel/dir/a.frw", metrics, 1), "a.frw");
}

TEST(ListHelpersTest, TheDropDownListFitsTheWidestItem)
{
  QComboBox combo;
  combo.resize(60, 24);
  combo.addItems({"a", "a much longer item than the combo box is wide"});
  SetComboDropWidth(combo);
  const int text = QFontMetrics(combo.font()).horizontalAdvance(combo.itemText(1));
  // The text is wider than the combo box's 60 pixels, so it decides, plus 20.
  EXPECT_EQ(combo.view()->minimumWidth(), text + 20);
  QComboBox narrow;
  narrow.resize(300, 24);
  narrow.addItem("x");
  SetComboDropWidth(narrow);
  // Here the box is wider than its item, so its own width decides: 300 + 20 = 320.
  EXPECT_EQ(narrow.view()->minimumWidth(), 320);
}

} // namespace
