// The table column dialog, offscreen: what the caption edit stores, the width choices,
// moving and hiding columns, and that only OK rewrites the format, also after
// "Сбросить все".
#include "drawings/widgets/ColumnOrderDialog.h"

#include "drawings/widgets/tests/WindowTestSupport.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Turns a format into its saved XML text, so that two formats can be compared as a whole by one
// string comparison. A property that SaveTo does not write would go unnoticed here.
std::string Xml(const TOutInfoFormat& Format)
{
  pugi::xml_document doc;
  Format.SaveTo(doc.append_child("Format"));
  std::ostringstream out;
  doc.save(out);
  return out.str();
}

class ColumnsOrder : public testing::Test {
protected:
  void SetUp() override
  {
    StartWindowTestApplication();
    Params = std::make_unique<TMvrParams>("", false);
    SetMvrParams(Params.get());
  }
  // The pointer is cleared before Params is destroyed with the fixture, so nothing can reach the
  // freed parameters between two tests.
  void TearDown() override { SetMvrParams(nullptr); }
  // The user's format: a header of their own, the order changed, a column hidden.
  void CustomFormat()
  {
    Format.Item(1)->ShortCaption = "Позиция";
    Format.Item(2)->Visible = false;
    Format.Item(3)->SetWidth(30);
    // Columns 0 and 4 change places by value through a copy. They are apart from the three columns
    // edited above, so all four changes stay visible in the saved text.
    TOutInfoFormatItem first = *Format.Item(0);
    *Format.Item(0) = *Format.Item(4);
    *Format.Item(4) = first;
  }
  void Type(TFormColumnsOrder& F, const QString& Text)
  {
    // Typed as a whole: the test keyboard knows no Cyrillic keys.
    F.EditCaption->selectAll();
    // The whole text is selected first, so insert replaces it. With an empty Text it just deletes
    // the selection, which is how the case of an emptied edit is typed.
    F.EditCaption->insert(Text);
  }

  std::unique_ptr<TMvrParams> Params;
  TOutInfoFormatPanel Format;
};

TEST_F(ColumnsOrder, CancelAfterResetAllKeepsTheFormat)
{
  CustomFormat();
  const std::string before = Xml(Format);
  {
    TFormColumnsOrder form(Format);
    // The reset fills the dialog's list with the defaults but must leave Format alone. The checks
    // below therefore compare the list with a newly made format and Format with its earlier text.
    QTest::mouseClick(form.ButtonReset, Qt::LeftButton);
    EXPECT_EQ(Xml(Format), before) << "the reset is the dialog's own until OK";
    ASSERT_EQ(form.CheckListColumns->count(), TOutInfoFormatPanel().Count());
    EXPECT_EQ(form.CheckListColumns->item(1)->text().toStdString(), TOutInfoFormatPanel().Item(1)->Caption());
    form.reject();
  }
  EXPECT_EQ(Xml(Format), before);
  {
    TFormColumnsOrder form(Format);
    QTest::mouseClick(form.ButtonReset, Qt::LeftButton);
    form.accept();
  }
  EXPECT_EQ(Xml(Format), Xml(TOutInfoFormatPanel())) << "OK takes the defaults over";
}

TEST_F(ColumnsOrder, TheStandardCaptionOrBlanksClearTheShortCaption)
{
  const std::string standard = Format.Item(2)->CaptionOrig;
  // Only a caption that really differs from the standard one is stored. The standard text itself,
  // three blanks and an empty edit all give an empty ShortCaption, and the list then shows the
  // standard caption.
  const struct {
    QString Typed;
    std::string Stored;
  } cases[] = {{"Имя детали", "Имя детали"}, {QString::fromStdString(standard), ""}, {"   ", ""}, {"", ""}};
  for (const auto& c : cases) {
    // Each round starts from a stored caption of its own, because the round before has already
    // changed the column through accept. Clearing it is then a real change.
    Format.Item(2)->ShortCaption = "старое";
    TFormColumnsOrder form(Format);
    form.CheckListColumns->setCurrentRow(2);
    EXPECT_EQ(form.EditCaption->text().toStdString(), "старое");
    EXPECT_EQ(form.LabelColumnName->text().toStdString(), standard);
    Type(form, c.Typed);
    const std::string shown = c.Stored.empty() ? standard : c.Stored;
    EXPECT_EQ(form.CheckListColumns->item(2)->text().toStdString(), shown) << c.Typed.toStdString();
    form.accept();
    EXPECT_EQ(Format.Item(2)->ShortCaption, c.Stored) << c.Typed.toStdString();
  }
}

TEST_F(ColumnsOrder, OrderChecksWidthsAndHidingGoBackOnOk)
{
  const TOutInfoFormatPanel defaults;
  TFormColumnsOrder form(Format);
  EXPECT_EQ(form.CheckListColumns->currentRow(), 0);
  EXPECT_TRUE(form.RadioAuto->isChecked());
  EXPECT_FALSE(form.EditWidth->isEnabled());
  // The selection moves along with the column, so two clicks take the first column from row 0 to
  // row 2. The former columns 1 and 2 slide up to rows 0 and 1.
  QTest::mouseClick(form.ButtonDown, Qt::LeftButton);
  QTest::mouseClick(form.ButtonDown, Qt::LeftButton);
  EXPECT_EQ(form.CheckListColumns->currentRow(), 2);
  form.RadioValue->setChecked(true);
  EXPECT_TRUE(form.EditWidth->isEnabled());
  // A comma is accepted as the decimal sign: "12,5" is stored as 12.5.
  QTest::keyClicks(form.EditWidth, "12,5");
  form.CheckHideEmpty->setChecked(true);
  form.CheckListColumns->item(2)->setCheckState(Qt::Checked);
  // The second column: visible by default, hidden now, with a width typed wrong.
  form.CheckListColumns->setCurrentRow(0);
  form.CheckListColumns->item(0)->setCheckState(Qt::Unchecked);
  form.RadioValue->setChecked(true);
  // Text that is no number is not refused; the column is expected to come back from OK with width
  // 0.
  QTest::keyClicks(form.EditWidth, "ab");
  QTest::mouseClick(form.ButtonUp, Qt::LeftButton); // the first row has no row above
  form.accept();

  ASSERT_EQ(Format.Count(), defaults.Count());
  EXPECT_EQ(Format.Item(0)->Column, defaults.Item(1)->Column);
  EXPECT_FALSE(Format.Item(0)->Visible);
  EXPECT_EQ(Format.Item(0)->Width(), 0);
  EXPECT_EQ(Format.Item(1)->Column, defaults.Item(2)->Column);
  // After both moves row 2 holds the column that was first, with the width, the check and the
  // hide-empty mark set on it. Row 3 was not touched and shows that the mark stays with one
  // column.
  EXPECT_EQ(Format.Item(2)->Column, defaults.Item(0)->Column);
  EXPECT_TRUE(Format.Item(2)->Visible);
  EXPECT_DOUBLE_EQ(Format.Item(2)->Width(), 12.5);
  EXPECT_TRUE(Format.Item(2)->isHideEmpty);
  EXPECT_FALSE(Format.Item(3)->isHideEmpty);
}

TEST_F(ColumnsOrder, UserPropertiesAreLabelledAsProperties)
{
  TFormColumnsOrder form(Format);
  // The property column is searched by its kind, so the test does not depend on its place in the
  // default order. The assertion stops the test on -1 before it is used as a row.
  const int property = [&] {
    for (int i = 0; i < Format.Count(); ++i)
      if (Format.Item(i)->Column == ctUserProperty1)
        return i;
    return -1;
  }();
  ASSERT_GE(property, 0);
  form.CheckListColumns->setCurrentRow(property);
  EXPECT_EQ(form.LabelKind->text().toStdString(), "Свойство");
  form.CheckListColumns->setCurrentRow(1);
  EXPECT_EQ(form.LabelKind->text().toStdString(), "Название");
  QTest::mouseClick(form.ButtonReset, Qt::LeftButton);
  EXPECT_EQ(form.CheckListColumns->currentRow(), 0) << "the refilled list selects its first entry";
}

TEST_F(ColumnsOrder, TheEntryReportsOkAndFitsTheScreen)
{
  CustomFormat();
  const std::string before = Xml(Format);
  // The dialog blocks inside EditColumnsOrder, so its closing has to be queued beforehand. The
  // timer fires in the dialog's own event loop and finds it among the top-level windows; without
  // it the call would not return.
  QTimer::singleShot(0, [] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* f = qobject_cast<TFormColumnsOrder*>(w)) {
        EXPECT_LE(f->frameGeometry().width(), 1366);
        EXPECT_LE(f->frameGeometry().height(), 768);
        f->reject();
      }
  });
  EXPECT_FALSE(EditColumnsOrder(Format));
  EXPECT_EQ(Xml(Format), before);
  QTimer::singleShot(0, [] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* f = qobject_cast<TFormColumnsOrder*>(w))
        f->accept();
  });
  // The result tells only which button closed the dialog: it is true here although nothing was
  // changed.
  EXPECT_TRUE(EditColumnsOrder(Format));
  EXPECT_EQ(Xml(Format), before) << "OK without changes keeps the format";
}

} // namespace
