#include "widgets/WrappingCheckBox.h"

#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

// A long caption asks for no more width than its longest word, breaks into more lines
// the narrower the box is, and a click on the caption toggles the box.
TEST(WrappingCheckBox, TheCaptionWrapsInsteadOfWideningItsWindow)
{
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* box = new TWrappingCheckBox(QStringLiteral("Все фасады одной высоты"), &window);
  layout->addWidget(box);
  QCheckBox plain(QStringLiteral("Все фасады одной высоты"));
  EXPECT_LT(box->sizeHint().width(), plain.sizeHint().width() * 2 / 3);
  EXPECT_GE(box->sizeHint().width(), box->fontMetrics().horizontalAdvance(QStringLiteral("фасады")));
  const int oneLine = box->heightForWidth(plain.sizeHint().width() + 20);
  const int narrow = box->heightForWidth(box->sizeHint().width());
  EXPECT_GT(narrow, oneLine + box->fontMetrics().height()) << "three lines against one";

  window.resize(box->sizeHint().width() + 20, 100);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  EXPECT_GE(box->height(), box->heightForWidth(box->width()));
  EXPECT_FALSE(box->isChecked());
  QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 4, box->height() / 2));
  EXPECT_TRUE(box->isChecked()) << "a click on the caption";
}
