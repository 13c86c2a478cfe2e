// Fasteners named from the shipped material catalogue: the name button of the group
// editor and "Добавить" of the component list ask the catalogue's choice window.
#include "app/ClosedLibraries.h"
#include "app/FormChooseMaterial.h"
#include "app/tests/AppTestSupport.h"
#include "app/tests/FrameTestSupport.h"
#include "fastenerlib/ParamFastColumns.h"
#include "fastenerlib/widgets/FrmFurnListEditor.h"
#include "fastenerlib/widgets/ParamFastEditor.h"
#include "fastenerlib/widgets/ParamStringGrid.h"
#include "furniture/InstallationScheme.h"
#include "furniture/ParamFastGroup.h"
#include "furniture/ParamFastenerKinds.h"
#include "services/DialogAnswerer.h"
#include "widgets/QtText.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// Once the catalogue's window is up, chooses its first line that holds Part; the
// material string is then what the window offered.
void AnswerWithFirst(const QString& Part, std::vector<std::string>& Offered)
{
  // The zero timer fires in the next event loop to run, which is the modal window's own. So this
  // must be called before the click that opens the window, and Offered must live until that click
  // returns.
  QTimer::singleShot(0, [Part, &Offered] {
    auto* window = qobject_cast<TFormChooseMaterial*>(QApplication::activeModalWidget());
    // A failed ASSERT here leaves the lambda only; the test body goes on after the window closes.
    ASSERT_NE(nullptr, window);
    // The whole list is copied before the choice, since closing the window ends access to it.
    for (int i = 0; i < window->ListMaterials->count(); ++i)
      Offered.push_back(FromQt(window->ListMaterials->item(i)->text()));
    const auto found = window->ListMaterials->findItems(Part, Qt::MatchContains);
    if (found.isEmpty()) {
      // Without a match the window must still be closed, or the click that opened it would never
      // return.
      window->reject();
      return;
    }
    window->ListMaterials->setCurrentItem(found[0]);
    window->Buttons->button(QDialogButtonBox::Ok)->click();
  });
}

// Dir has to stay declared before Libraries, which takes its path on construction. SetUp runs
// after both, so the settings files arrive in the folder once the libraries object already exists.
class FastenerNaming : public ::testing::Test, public TWithApplication {
protected:
  void SetUp() override { InstallDefaultSettingsFiles(KD_SHIPPED_SETTINGS, Dir.path().toStdString()); }
  QTemporaryDir Dir;
  TDialogAnswerer Answerer;
  TCatalogueLibraries Libraries{Dir.path().toStdString()};
};

} // namespace

TEST_F(FastenerNaming, ADowelScrewNailAndEuroScrewGetTheirNamesThroughTheNameButton)
{
  struct TCase {
    TParamFastType Kind;
    QString Item;
  };
  // The nail is looked up under the screw kind and the euro screw under pftMiniFix, so a
  // fastener's name does not tell its kind.
  const std::vector<TCase> cases = {
      {pftPin, QStringLiteral("Шкант 8×30")},
      {pftScrew, QStringLiteral("Саморез 4×16")},
      {pftScrew, QStringLiteral("Гвоздь 1,6×25")},
      {pftMiniFix, QStringLiteral("Евровинт 6,3×13")},
  };
  for (const TCase& c : cases) {
    const TFastKindEditorInfo& kind = *FastKindEditorInfo(c.Kind);
    TParamFastGroup group(kind.Type, FurnitureFastenerFactory());
    // The group needs one fastener, so that the grid has a row whose name can be chosen.
    group.Add(FurnitureFastenerFactory().CreateNew(kind.Type));
    std::unique_ptr<TFormParamFastEditor> editor = TFormParamFastEditor::Create(kind, {});
    editor->LoadGroup(group);
    editor->show();
    // Row 1 is the fastener's row. Mind the argument order: setCurrentCell takes the row first,
    // while Cell below takes the column first.
    editor->Grid()->setCurrentCell(1, editor->NameColumn());
    QPushButton* button = editor->EditButton(editor->NameColumn());
    ASSERT_NE(nullptr, button);
    std::vector<std::string> offered;
    AnswerWithFirst(c.Item, offered);
    button->click();
    const std::string name = editor->Grid()->Cell(editor->NameColumn(), 1);
    // The cell holds the name, a carriage return and the article, so the name is compared up to
    // the '\r' only.
    EXPECT_EQ(FromQt(c.Item), name.substr(0, name.find('\r'))) << kind.Type;
    EXPECT_NE(std::string::npos, name.find('\r')) << "the article comes along";
    EXPECT_FALSE(offered.empty());
  }
  EXPECT_TRUE(Answerer.Messages.empty());
}

TEST_F(FastenerNaming, TheComponentListAddsAnItemOfTheCatalogue)
{
  TFrmFurnListEditor editor;
  // The string before '\r' fills column 0 and the rest column 1, as the added item's cells show
  // below.
  editor.ShowList({"Ручка-скоба 128\rRS-128"});
  std::vector<std::string> offered;
  AnswerWithFirst(QStringLiteral("Конфирмат 7×50"), offered);
  editor.ButtonAdd->click();
  const int last = editor.FurnGrid->rowCount() - 1;
  // Row 0 is above the items, so one listed item and one added make the last index 2, with the new
  // item below the old one.
  ASSERT_GE(last, 2);
  EXPECT_EQ("Ручка-скоба 128", editor.FurnGrid->Cell(0, last - 1));
  EXPECT_EQ("Конфирмат 7×50", editor.FurnGrid->Cell(0, last));
  EXPECT_EQ("KF-7-50", editor.FurnGrid->Cell(1, last));
  EXPECT_TRUE(Answerer.Messages.empty());
}
