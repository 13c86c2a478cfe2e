/*
 * Drives the material selector and the parts list through their buttons and methods, and checks
 * the strings they keep. The fixture's tests take their choices from a fake library with queued
 * answers, while the catalogue tests go through TCatalogueLibraries and a folder on disk. A
 * material is kept as two parts joined by a carriage return but shown as FormatMaterialName makes
 * it, so kept and shown texts are compared separately. The parts frame edits the caller's own
 * vector through the pointer given to SetParams, which is why the tests read results straight from
 * that vector.
 */
#include "app/frames/PartsFrames.h"
#include "app/FormChooseMaterial.h"
#include "app/tests/AppTestSupport.h"
#include "app/tests/FrameTestSupport.h"
#include "services/DialogAnswerer.h"
#include "settings/DigitsText.h"
#include "settings/MaterialName.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

namespace {

// Base classes are built before members, so the TWithApplication part is ready when the libraries
// and the answerer are made. Each test gets a new set of both.
class PartsFramesTest : public ::testing::Test, public TWithApplication {
protected:
  // Each request takes the next entry of Answers and adds one to Asked. With no entries left, a
  // request counts as cancelled.
  TFakeFrameLibraries Libraries;
  TDialogAnswerer Answerer;

  // Returns the texts as shown, from top to bottom, not the kept material strings.
  static std::vector<std::string> Lines(const QListWidget* Box)
  {
    std::vector<std::string> lines;
    for (int i = 0; i < Box->count(); ++i)
      lines.push_back(Box->item(i)->text().toStdString());
    return lines;
  }
};

} // namespace

TEST_F(PartsFramesTest, AMaterialChosenInTheSelectorIsKeptAsAMaterialString)
{
  TFrmMaterialDBFurnSelector selector;
  std::vector<std::string> changes;
  // Every call is recorded, so a needless notification after a cancelled choice would show up as a
  // second entry.
  selector.OnChangeItem = [&](const std::string& Name) { changes.push_back(Name); };
  EXPECT_TRUE(selector.EditMaterial->text().isEmpty());

  Libraries.Pluvet->Answers = {MakeMaterialName("Направляющая 450", "NR-450")};
  selector.ButtonSelect->click();
  EXPECT_EQ("Направляющая 450\rNR-450", selector.Selected());
  EXPECT_EQ((std::vector<std::string>{"Направляющая 450\rNR-450"}), changes);
  EXPECT_EQ(FormatMaterialName("Направляющая 450\rNR-450"), selector.EditMaterial->text().toStdString());
  EXPECT_NE(std::string::npos, selector.EditMaterial->text().toStdString().find("Направляющая 450"));

  // Cancelling the library's window changes nothing.
  selector.Choose();
  EXPECT_EQ(2, Libraries.Pluvet->Asked);
  EXPECT_EQ("Направляющая 450\rNR-450", selector.Selected());
  EXPECT_EQ(1u, changes.size());
}

TEST_F(PartsFramesTest, PartsAreAddedReplacedDuplicatedAndDeleted)
{
  TFrmBoxParts frame;
  std::vector<std::string> parts = {"Ролик\rR1"};
  frame.SetParams(&parts);
  EXPECT_EQ((std::vector<std::string>{FormatMaterialName("Ролик\rR1")}), Lines(frame.ListBox));

  // AddPart uses up the first answer and ReplacePart the second; the later calls find none and are
  // therefore cancelled.
  Libraries.Pluvet->Answers = {"Шина\rS2", "Заглушка\rZ3"};
  frame.AddPart();
  EXPECT_EQ((std::vector<std::string>{"Ролик\rR1", "Шина\rS2"}), parts);
  EXPECT_EQ(1, frame.ListBox->currentRow()) << "the added line is selected";

  // AddPart left row 1 selected, and ReplacePart works on the current row.
  frame.ListBox->setCurrentRow(0);
  frame.ReplacePart();
  EXPECT_EQ((std::vector<std::string>{"Заглушка\rZ3", "Шина\rS2"}), parts);
  EXPECT_EQ(0, frame.ListBox->currentRow());

  frame.AddPart(); // cancelled: nothing is added
  frame.ListBox->setCurrentRow(0);
  frame.ReplacePart(); // cancelled: nothing is replaced
  EXPECT_EQ((std::vector<std::string>{"Заглушка\rZ3", "Шина\rS2"}), parts);

  frame.ListBox->setCurrentRow(1);
  frame.DuplicatePart();
  EXPECT_EQ((std::vector<std::string>{"Заглушка\rZ3", "Шина\rS2", "Шина\rS2"}), parts);
  EXPECT_EQ(2, frame.ListBox->currentRow()) << "duplicating the last line selects the new last line";

  frame.ListBox->setCurrentRow(0);
  frame.DeletePart();
  EXPECT_EQ((std::vector<std::string>{"Шина\rS2", "Шина\rS2"}), parts);
  // The selection stays at row 0, which now holds the part that followed the deleted one.
  EXPECT_EQ(0, frame.ListBox->currentRow());
  frame.UpdateMenu();
  EXPECT_TRUE(frame.ActionClear->isEnabled());

  // The answer is set before ClearParts asks its question. No keeps both parts, Yes empties the
  // vector.
  Answerer.AnswerMessage(mrNo);
  frame.ClearParts();
  EXPECT_EQ(2u, parts.size());
  Answerer.AnswerMessage(mrYes);
  frame.ClearParts();
  EXPECT_TRUE(parts.empty());
  ASSERT_FALSE(Answerer.Messages.empty());
  EXPECT_EQ("Очистить список составных частей?", Answerer.Messages.back().Text);
  frame.UpdateMenu();
  EXPECT_FALSE(frame.ActionClear->isEnabled());
  EXPECT_FALSE(frame.ActionDelete->isEnabled());
}

TEST_F(PartsFramesTest, DeletingTheOnlyPartLeavesNoSelection)
{
  TFrmBoxParts frame;
  std::vector<std::string> parts = {"Ролик\rR1"};
  frame.SetParams(&parts);
  // No row is selected by hand: after SetParams alone the only part can already be deleted.
  frame.DeletePart();
  EXPECT_TRUE(parts.empty());
  EXPECT_EQ(0, frame.ListBox->count());
  // Qt reports -1 when a list has no current row.
  EXPECT_EQ(-1, frame.ListBox->currentRow());

  frame.SetParams(nullptr);
  // An answer is waiting, so Asked staying at 0 shows that AddPart gave up before turning to the
  // library.
  Libraries.Pluvet->Answers = {"Шина\rS2"};
  frame.AddPart();
  EXPECT_EQ(0, Libraries.Pluvet->Asked) << "without a list nothing is asked";
}

TEST(PartsFramesCatalogue, TheSelectorAndThePartsListChooseFromTheMaterialCatalogue)
{
  TestApplication();
  TDialogAnswerer answerer;
  QTemporaryDir dir;
  ASSERT_TRUE(QFile::copy(QString::fromStdString(std::string(KD_TEST_DATA_DIR) + "/MaterialCatalogue.xml"),
                          dir.filePath(QString::fromUtf8(MaterialCatalogueFileName))));
  TCatalogueLibraries libraries(dir.path().toStdString());
  // Picks line Row of the choice window once it is up; -1 cancels it.
  const auto answer = [](int Row) {
    // Must be queued before the choice window opens, because that call blocks until the window
    // closes. Row is captured by value, as the timer fires after this function has returned.
    QTimer::singleShot(0, [Row] {
      auto* form = qobject_cast<TFormChooseMaterial*>(QApplication::activeModalWidget());
      // A failed ASSERT leaves only this lambda, not the whole test.
      ASSERT_NE(nullptr, form);
      if (Row < 0) {
        form->reject();
        return;
      }
      form->ListMaterials->setCurrentRow(Row);
      form->accept();
    });
  };

  TFrmMaterialDBFurnSelector selector;
  std::vector<std::string> changes;
  selector.OnChangeItem = [&](const std::string& Name) { changes.push_back(Name); };
  // Rows count from 0, so 1 picks the second material of the catalogue.
  answer(1);
  selector.ButtonSelect->click();
  EXPECT_EQ("Ручка-скоба 128\rRS-128", selector.Selected());
  EXPECT_EQ(FormatMaterialName("Ручка-скоба 128\rRS-128"), selector.EditMaterial->text().toStdString());
  answer(-1);
  selector.Choose();
  EXPECT_EQ("Ручка-скоба 128\rRS-128", selector.Selected()) << "a cancelled choice keeps the material";
  // Still one entry: the cancelled choice did not call OnChangeItem.
  EXPECT_EQ((std::vector<std::string>{"Ручка-скоба 128\rRS-128"}), changes);

  TFrmBoxParts parts;
  std::vector<std::string> list;
  parts.SetParams(&list);
  answer(0);
  parts.AddPart();
  EXPECT_EQ((std::vector<std::string>{"Направляющая роликовая 450\rNR-450"}), list);
  EXPECT_TRUE(answerer.Messages.empty());
}

TEST(PartsFramesCatalogue, WithoutACatalogueTheSelectorSaysWhereTheCatalogueIs)
{
  TestApplication();
  TDialogAnswerer answerer;
  QTemporaryDir dir;
  // The folder exists but is empty, so there is no catalogue to open.
  TCatalogueLibraries libraries(dir.path().toStdString());
  TFrmMaterialDBFurnSelector selector;
  selector.SetSelected("Направляющая\rNR");
  // Made before Choose, which is expected to answer with a message and open no choice window.
  TUnexpectedModalCloser guard;
  selector.Choose();
  EXPECT_FALSE(guard.Stop());
  EXPECT_EQ("Направляющая\rNR", selector.Selected()) << "a typed name stays valid";
  ASSERT_EQ(1u, answerer.Messages.size());
  // The message must name the full path, folder and file name, so the user knows where the
  // catalogue belongs.
  EXPECT_NE(std::string::npos, answerer.Messages[0].Text.find(dir.path().toStdString() + "/" + MaterialCatalogueFileName))
      << answerer.Messages[0].Text;
}
