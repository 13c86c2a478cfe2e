// Small things a user of the main window meets: the save question names the library
// and asks, a type added and cancelled leaves the library as it was, the language menu
// marks the language in use, and every field of the metal system's construction names
// what it sets.
#include "app/FormKandrivel.h"
#include "app/frames/SysFrame.h"
#include "app/tests/FormFixture.h"
#include "app/tests/InterfaceLanguage.h"

#include "boxes/BoxKinds.h"
#include "boxes/BoxesLibrary.h"
#include "services/DialogAnswerer.h"
#include "services/Localization.h"
#include "settings/SettingsFolders.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class FormDetailsTest : public TFormFixture {
protected:
  // A saved library of one metal-system drawer.
  std::string SavedLibrary()
  {
    TBoxesLibrary library;
    library.InsertBox(0, &TBoxParamsSys::StaticClassInfo()).Name = "Ящик";
    const std::string file = Dir.filePath("Ящики.bbb").toStdString();
    library.SaveToFile(file);
    return file;
  }

  QTemporaryDir Dir;
  TDialogAnswerer Answers;
};

TEST_F(FormDetailsTest, TheSaveQuestionNamesTheLibraryAndAsks)
{
  struct TCase {
    const char* What;
    bool Saved;
  } cases[] = {{"a library never saved", false}, {"a library of a file", true}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    TFrmKandrivel form;
    const std::string file = c.Saved ? SavedLibrary() : std::string();
    if (c.Saved) {
      ASSERT_TRUE(form.LoadLibrary(file));
    }
    Act(form, "aAddBoard");
    form.findChild<QPushButton*>("ButtonSave")->click();
    ASSERT_TRUE(form.Library().IsChanged);
    Answers.AnswerMessage(mrCancel);
    EXPECT_FALSE(form.CloseQuery());
    ASSERT_FALSE(Answers.Messages.empty());
    const std::string text = Answers.Messages.back().Text;
    EXPECT_EQ(text, c.Saved ? "Сохранить изменения в библиотеке " + file + "?"
                            : std::string("Сохранить изменения в новой библиотеке?"));
    EXPECT_EQ(text.back(), '?');
    Answers.AnswerMessage(mrNo);
    EXPECT_TRUE(form.CloseQuery());
  }
}

TEST_F(FormDetailsTest, ATypeAddedAndCancelledLeavesTheLibraryAsItWas)
{
  const char* const adds[] = {"aAddSys", "aAddStandart", "aAddBoard", "aMakeCopy"};
  for (const char* add : adds)
    for (bool changedBefore : {false, true}) {
      SCOPED_TRACE(std::string(add) + (changedBefore ? " to a changed library" : " to a saved library"));
      TFrmKandrivel form;
      ASSERT_TRUE(form.LoadLibrary(SavedLibrary()));
      form.Library().IsChanged = changedBefore;
      form.findChild<QAction*>("aSaveLib")->setEnabled(changedBefore);
      Act(form, add);
      ASSERT_TRUE(form.IsEditing());
      ASSERT_EQ(form.Library().Count(), 2);
      form.findChild<QPushButton*>("ButtonCancelEdit")->click();
      EXPECT_EQ(form.Library().Count(), 1);
      EXPECT_EQ(form.Library().IsChanged, changedBefore);
      EXPECT_EQ(form.findChild<QAction*>("aSaveLib")->isEnabled(), changedBefore);
      Answers.AnswerMessage(mrNo);
      EXPECT_TRUE(form.CloseQuery());
      EXPECT_EQ(Answers.Messages.size(), changedBefore ? 1u : 0u) << "asked only about real changes";
      Answers.Messages.clear();
    }
}

TEST_F(FormDetailsTest, TheLanguageMenuMarksTheLanguageInUse)
{
  for (const char* language : {"ru", "en"}) {
    SCOPED_TRACE(language);
    TInterfaceLanguage speaking(language);
    TFrmKandrivel form;
    auto* menu = form.findChild<QMenu*>("ItemLanguages");
    ASSERT_NE(menu, nullptr);
    emit menu->aboutToShow();
    std::vector<std::string> checked;
    int items = 0;
    for (QAction* item : menu->actions()) {
      ++items;
      EXPECT_TRUE(item->isCheckable()) << item->statusTip().toStdString();
      if (item->isChecked())
        checked.push_back(item->statusTip().toStdString());
    }
    EXPECT_GE(items, 2);
    EXPECT_EQ(checked, std::vector<std::string>{language});
    // A choice for the next start moves the mark with it.
    for (QAction* item : menu->actions())
      if (item->statusTip().toStdString() != language) {
        item->trigger();
        break;
      }
    emit menu->aboutToShow();
    for (QAction* item : menu->actions())
      EXPECT_EQ(item->isChecked(), item->statusTip().toStdString() == speaking.Params.Main().ActiveLanguage);
  }
}

// A field beside a picture alone does not say what it sets: each has a caption beside it
// in its own box.
TEST_F(FormDetailsTest, EveryFieldOfTheMetalSystemsConstructionHasACaption)
{
  TFrmKandrivel form;
  Act(form, "aAddSys");
  auto* frame = dynamic_cast<TFrmBoxParamsSys*>(form.FrameHost()->ActiveAdapter()->FrameCustom());
  ASSERT_NE(frame, nullptr);
  int fields = 0;
  for (QLineEdit* edit : frame->TabSheetSysKonstr->findChildren<QLineEdit*>()) {
    if (edit->objectName() == QLatin1String("EditRisBox"))
      continue; // the picture file's name, under the group's title
    ++fields;
    bool captioned = false;
    for (QLabel* label : edit->parentWidget()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
      captioned = captioned || !label->text().trimmed().isEmpty();
    EXPECT_TRUE(captioned) << edit->objectName().toStdString();
  }
  EXPECT_GE(fields, 12);
}

} // namespace
