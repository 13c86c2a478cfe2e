// The text dialog and the stored-text list offscreen, driven through their widgets.
#include "draftcmds/widgets/TextForms.h"

#include "draft2d/tests/ElementsTestSupport.h"
#include "persistence/TempFile.h"
#include "draftcmds/tests/SettingsScope.h"
#include "widgets/QtText.h"

#include <QCheckBox>
#include <QFontComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>

#include <gtest/gtest.h>

#include <fstream>

namespace {

// Makes a record with just the fields these tests set; the rest keep their defaults. Ins is 0 for
// plain text, and the block edit test passes 19.
Primitiv Rec(const std::string& Text, double H, bool Italic = false, uint8_t Ins = 0)
{
  Primitiv p;
  p.ins = Ins;
  p.tt.txt = Text;
  p.tt.hsim = H;
  p.tt.sug = 1;
  p.tt.Italic = Italic;
  return p;
}

class TextFormsTest : public TElementsTest {
protected:
  TSettingsScope FParams;
};

TEST_F(TextFormsTest, MixedParametersShowEmptyAndGreyAndOkKeepsThem)
{
  // Heights 3.5 and 5 differ, so the height shows empty, and true against false gives the
  // half-checked italic box.
  TFormText f({Rec("а", 3.5, true), Rec("б", 5, false)});
  EXPECT_EQ(f.Text()->toPlainText(), "а\nб");
  EXPECT_EQ(f.HeightEdit()->text(), "");
  EXPECT_EQ(f.Italic()->checkState(), Qt::PartiallyChecked);
  EXPECT_EQ(f.Font()->itemText(0), "По умолчанию");
  EXPECT_FALSE(f.StepEdit()->isVisibleTo(&f));
  // An empty height and a half-checked box mean no change, so OK leaves each record its own value.
  f.ButtonOk()->click();
  const auto& r = f.Presenter().Records();
  EXPECT_EQ(r[0].tt.hsim, 3.5);
  EXPECT_EQ(r[1].tt.hsim, 5);
  EXPECT_TRUE(r[0].tt.Italic);
  EXPECT_FALSE(r[1].tt.Italic);
}

TEST_F(TextFormsTest, ABlockEditTypedInThreeLinesGivesThreeRecordsAndTheStep)
{
  FParams.Text().Step = 7;
  TFormText f({Rec("а", 3.5, false, 19)});
  f.Text()->setPlainText("один\nдва\nтри");
  // The step appears for this record with ins 19, while the plain records of the previous test had
  // it hidden. The form is not shown, hence isVisibleTo.
  EXPECT_TRUE(f.StepEdit()->isVisibleTo(&f));
  EXPECT_TRUE(f.StepLabel()->isVisibleTo(&f));
  f.Font()->setCurrentIndex(0);
  // Setting the index from code does not send activated, which Qt keeps for a choice by the user,
  // so it is emitted by hand. Entry 0 is the default font, stored as an empty name.
  emit f.Font()->activated(0);
  f.AlignButton(2)->click();
  f.ButtonOk()->click();
  const auto& r = f.Presenter().Records();
  ASSERT_EQ(r.size(), 3u);
  // The font and alignment reach all three records, including those made from the added lines.
  for (const Primitiv& p : r) {
    EXPECT_EQ(p.tt.gde_tp, 2);
    EXPECT_EQ(p.tt.FontName, "");
  }
  EXPECT_EQ(r[1].tt.txt, "два");
}

TEST_F(TextFormsTest, SymbolButtonsInsertAtTheCaretAndAnEmptyTextDisablesOk)
{
  TFormText f({Rec("ab", 5)});
  QTextCursor c = f.Text()->textCursor();
  c.setPosition(1);
  // textCursor returned a copy, so the caret moves only when it is set back.
  f.Text()->setTextCursor(c);
  auto* page = f.Symbols()->widget(0);
  QToolButton* diameter = nullptr;
  for (QToolButton* b : page->findChildren<QToolButton*>())
    if (b->text() == QString::fromUtf8("⌀"))
      diameter = b;
  ASSERT_NE(diameter, nullptr);
  diameter->click();
  EXPECT_EQ(f.Text()->toPlainText(), QString::fromUtf8("a⌀b"));
  // The caret ends up after the inserted sign, 1 + 1 = 2, so typing would go on behind it.
  EXPECT_EQ(f.Text()->textCursor().position(), 2);
  EXPECT_EQ(f.Symbols()->count(), 3);
  EXPECT_EQ(f.Symbols()->widget(1)->findChildren<QToolButton*>().size(), 48);
  EXPECT_EQ(f.Symbols()->widget(2)->findChildren<QToolButton*>().size(), 10);
  EXPECT_EQ(page->findChildren<QToolButton*>().size(), 49);
  f.Text()->clear();
  EXPECT_FALSE(f.ButtonOk()->isEnabled());
}

TEST_F(TextFormsTest, TheStoredListEditsInPlaceAndOkSplitsTheEntry)
{
  TTempFolder dir("sf");
  {
    // The file name is the list's name plus its extension, which is how Load finds it in this
    // folder. The stream closes at the end of the statement, before the list reads it.
    std::ofstream(dir.PathOf("Материал.stm")) << "x|y\n";
  }
  TStoredTextList l("Материал", ".stm", dir.Path());
  l.Load();
  TFormGetMaterial f(l, "*.stm", true);
  EXPECT_TRUE(f.Hint()->isVisibleTo(&f));
  EXPECT_EQ(f.List()->count(), 1);
  // The new row opens for editing at the top, ahead of "x|y". OK stays off until FinishEdit has
  // taken over the typed text.
  f.Button("Добавить строку")->click();
  EXPECT_FALSE(f.Button("ОК")->isEnabled());
  f.Editor()->setText("a|b");
  f.FinishEdit();
  EXPECT_TRUE(f.Button("ОК")->isEnabled());
  EXPECT_EQ(f.List()->item(0)->text(), "a|b");
  f.Button("ОК")->click();
  EXPECT_EQ(f.result(), QDialog::Accepted);
  // The bar separates the parts of an entry, so "a|b" splits into "a" and "b", and index 1 is "b".
  // Selected points at the new entry after OK.
  EXPECT_EQ(SplitStoredEntry(l.Entries[size_t(l.Selected)])[1], "b");
  // A second list reads the same folder, which shows that OK wrote the file and kept the new entry
  // first.
  TStoredTextList back("Материал", ".stm", dir.Path());
  back.Load();
  EXPECT_EQ(back.Entries, (std::vector<std::string>{"a|b", "x|y"}));
}

} // namespace
