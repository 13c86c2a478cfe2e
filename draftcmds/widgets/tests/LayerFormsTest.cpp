// The layer table and the layer separation dialogs offscreen.
#include "draftcmds/widgets/LayerForms.h"

#include "draftcmds/engine/EditCommands.h"
#include "draftcmds/widgets/tests/EngineTestSupport.h"

#include "draft2d/editor/Selection.h"
#include "draft2d/model/OblOkn.h"
#include "draft2d/model/Otkat.h"
#include "settings/MvrParams.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>

namespace {

constexpr TColor Green = RgbColor(0, 160, 0);

// Each test starts from a view with four layers, the fourth current. Item 0 of the view is not one
// of them, so Count() is 5 and layer numbers match item indexes from 1.
class LayerFormsTest : public TEngineTest {
protected:
  void SetUp() override
  {
    TEngineTest::SetUp();
    // Layers: 1 with a line, 2 "Оси" with a line, 3 "Пустой" empty, 4 "Размеры" with a
    // line and current.
    AddLine({10, 10}, {50, 10});
    AddLayerWithLine("Оси");
    View().AddS(View().Count(), "Пустой", true);
    AddLayerWithLine("Размеры");
    // Brings the model's list of layers into step with the view after the layers were added.
    View().FillOblSloi();
    // State 1 is the current layer and 2 another visible one; a hidden layer has 3. There must be
    // one layer in state 1, and it has to agree with SloyTek below.
    for (int i = 1; i < View().Count(); ++i)
      View().Items(i)->SostS = i == 4 ? 1 : 2;
    Editor->Context.SloyTek = 4;
    Editor->Context.Drafting.LayerAvailable = false;
  }
  TOblWid& View() const { return *Editor->Model.WidTek; }
  // A mouse press on a cell, as the user does it.
  static void Press(TFormSloy2D& F, int Row, int Column)
  {
    QTableWidget* g = F.StringGrid1();
    // Row is a layer number, which GridRow turns into a row of the grid. The rectangle is in the
    // viewport's coordinates, and the viewport is also the widget that receives a table's mouse
    // events.
    const QRect r = g->visualItemRect(g->item(TFormSloy2D::GridRow(Row), Column));
    QTest::mousePress(g->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseRelease(g->viewport(), Qt::LeftButton, {}, r.center());
  }
  static QString Name(const TFormSloy2D& F, int Row)
  {
    return F.StringGrid1()->item(TFormSloy2D::GridRow(Row), TLayerTable::ColName)->text();
  }
  // Runs Act on the modal window of class T once it is shown.
  template <class T>
  static void WhenShown(std::function<void(T&)> Act)
  {
    // Has to be called before the window is opened, as a modal window blocks its caller. Act is
    // copied into the lambda because this function returns before the timer fires.
    QTimer::singleShot(0, [Act] {
      auto* f = qobject_cast<T*>(QApplication::activeModalWidget());
      ASSERT_NE(f, nullptr);
      Act(*f);
    });
  }
};

} // namespace

TEST_F(LayerFormsTest, TheGridShowsTheLayersAndEditsOnlyTheirNames)
{
  TFormSloy2D f(*Editor);
  f.show();
  QTableWidget* g = f.StringGrid1();
  // Four rows for the five items of the view: item 0 is left out.
  ASSERT_EQ(g->rowCount(), 4);
  ASSERT_EQ(g->columnCount(), 5);
  std::vector<std::string> header;
  for (int c = 0; c < 5; ++c)
    header.push_back(g->horizontalHeaderItem(c)->text().toStdString());
  EXPECT_EQ(header, (std::vector<std::string>{"", "Видим.", "Активен", "Цвет", "Название"}));
  const std::vector<int> widths{30, 67, 67, 58, 238};
  for (int c = 0; c < 5; ++c)
    EXPECT_EQ(g->columnWidth(c), widths[size_t(c)]) << c;
  EXPECT_EQ(Name(f, 2).toStdString(), "Оси");
  for (int c = 0; c < 4; ++c)
    EXPECT_FALSE(g->item(0, c)->flags() & Qt::ItemIsEditable) << c;
  EXPECT_TRUE(g->item(0, TLayerTable::ColName)->flags() & Qt::ItemIsEditable);
  EXPECT_EQ(g->currentRow(), 0);
  EXPECT_EQ(g->currentColumn(), TLayerTable::ColName);
  EXPECT_FALSE(f.ButtonInactiveVisible()->isEnabled());
  f.reject();
}

TEST_F(LayerFormsTest, TheCellsShowTheStatesAndTheColour)
{
  // The states are set before the form is built, so the first picture shows them.
  View().Items(2)->SostS = 3;
  View().Items(2)->Dostup = false;
  View().Items(3)->Color = Green;
  TFormSloy2D f(*Editor);
  f.show();
  QTableWidget* g = f.StringGrid1();
  // The grid is grabbed once and the cells are cut from that picture, so equal states must give
  // equal pixels.
  const QImage shot = g->viewport()->grab().toImage();
  auto cell = [&](int Row, int Column) {
    return shot.copy(g->visualItemRect(g->item(TFormSloy2D::GridRow(Row), Column)));
  };
  // The current row has its mark, the others none; states differ by their picture.
  EXPECT_NE(cell(4, TLayerTable::ColCurrent), cell(1, TLayerTable::ColCurrent));
  EXPECT_EQ(cell(1, TLayerTable::ColCurrent), cell(3, TLayerTable::ColCurrent));
  EXPECT_NE(cell(2, TLayerTable::ColVisible), cell(1, TLayerTable::ColVisible));
  EXPECT_NE(cell(2, TLayerTable::ColActive), cell(1, TLayerTable::ColActive));
  EXPECT_EQ(cell(3, TLayerTable::ColActive), cell(1, TLayerTable::ColActive));
  // The swatch: 18 pixels wide from 10 left of the middle, from 3 below the top.
  const QImage swatch = cell(3, TLayerTable::ColColour);
  const int mid = swatch.width() / 2;
  // Ten pixels down is inside the swatch. Ten left of the middle is its black frame, and one pixel
  // further is the white of the cell.
  EXPECT_EQ(swatch.pixelColor(mid, 10), QColor(0, 160, 0));
  EXPECT_EQ(swatch.pixelColor(mid - 10, 10), QColor(Qt::black));
  EXPECT_EQ(swatch.pixelColor(mid - 11, 10), QColor(Qt::white));
  f.reject();
}

TEST_F(LayerFormsTest, NewThenCancelLeavesTheLayersAsTheyWere)
{
  TFormSloy2D f(*Editor);
  f.show();
  // The press changes the layer itself at once, from 2 to 3, and New adds a real layer to the
  // view: Count() goes from 5 to 6. Cancel therefore has to undo both.
  Press(f, 2, TLayerTable::ColVisible);
  EXPECT_EQ(View().Items(2)->SostS, 3);
  f.ButtonNew()->click();
  ASSERT_EQ(f.StringGrid1()->rowCount(), 5);
  // A new layer is named after its number, here 5.
  EXPECT_EQ(Name(f, 5).toStdString(), "Слой5");
  EXPECT_EQ(View().Count(), 6);
  f.ButtonCancel()->click();
  EXPECT_EQ(f.result(), QDialog::Rejected);
  EXPECT_EQ(View().Count(), 5);
  EXPECT_EQ(View().Items(2)->SostS, 2);
}

TEST_F(LayerFormsTest, ATableClosedWithoutAnAnswerTakesItsNewLayersAlong)
{
  {
    // The inner scope destroys the form without OK or Cancel. Its destructor must then remove the
    // layer that New had added.
    TFormSloy2D f(*Editor);
    f.ButtonNew()->click();
    EXPECT_EQ(View().Count(), 6);
  }
  EXPECT_EQ(View().Count(), 5);
}

TEST_F(LayerFormsTest, DeleteThenCancelKeepsTheLayer)
{
  // The pointer is kept to show that the very same layer is still in the view after Cancel, not a
  // new one with the same name.
  TOblBufer* empty = View().Items(3);
  TFormSloy2D f(*Editor);
  f.show();
  f.StringGrid1()->setCurrentCell(TFormSloy2D::GridRow(3), TLayerTable::ColName);
  // Deleting takes the row out of the grid, and layer 4 moves up into row 3. The layer itself
  // stays in the view until OK.
  f.ButtonDelete()->click();
  ASSERT_EQ(f.StringGrid1()->rowCount(), 3);
  EXPECT_EQ(Name(f, 3).toStdString(), "Размеры");
  EXPECT_EQ(f.StringGrid1()->currentRow(), TFormSloy2D::GridRow(3));
  f.reject();
  EXPECT_EQ(View().Items(3), empty);
  EXPECT_EQ(empty->SostS, 2);
}

TEST_F(LayerFormsTest, DeletingAboveTheCurrentLayerThenOk)
{
  TOblBufer* current = View().Items(4);
  TFormSloy2D f(*Editor);
  f.show();
  f.StringGrid1()->setCurrentCell(TFormSloy2D::GridRow(3), TLayerTable::ColName);
  f.ButtonDelete()->click();
  // The current layer was number 4 and becomes 3 as the one above it goes. The grid's cursor is
  // now on it, so the next Delete is refused.
  EXPECT_EQ(f.NewTek(), 3);
  // A refused deletion says why and keeps the row.
  f.ButtonDelete()->click();
  ASSERT_FALSE(Answers->Messages.empty());
  EXPECT_EQ(Answers->Messages.back().Text, "Текущий слой нельзя удалять");
  EXPECT_EQ(f.StringGrid1()->rowCount(), 3);
  f.ButtonOk()->click();
  ASSERT_EQ(View().Count(), 4);
  // After OK the same object sits one place lower, and its own number has been changed to match.
  EXPECT_EQ(View().Items(3), current);
  EXPECT_EQ(current->Nomsl, 3);
}

TEST_F(LayerFormsTest, TheOnlyCurrentActiveBox)
{
  TFormSloy2D f(*Editor);
  f.show();
  EXPECT_FALSE(f.OnlyCurrentBox()->isChecked());
  // Ticking the box makes every layer but the current one inactive at once.
  f.OnlyCurrentBox()->click();
  EXPECT_FALSE(View().Items(2)->Dostup);
  EXPECT_TRUE(View().Items(4)->Dostup);
  EXPECT_TRUE(f.ButtonInactiveHidden()->isEnabled());
  // While the box is ticked a press in this column changes nothing, and a layer made now starts
  // inactive too.
  Press(f, 2, TLayerTable::ColActive);
  EXPECT_FALSE(View().Items(2)->Dostup);
  f.ButtonNew()->click();
  EXPECT_FALSE(View().Items(5)->Dostup);
  // Hides the inactive layers by giving them state 3; the current layer is active and keeps 1.
  f.ButtonInactiveHidden()->click();
  EXPECT_EQ(View().Items(2)->SostS, 3);
  EXPECT_EQ(View().Items(4)->SostS, 1);
  f.ButtonOk()->click();
  EXPECT_TRUE(Editor->Context.Drafting.LayerAvailable);
}

TEST_F(LayerFormsTest, OkRenumbersRenamesAndRecolours)
{
  TElement* line = View().Items(2)->Items(0);
  // The true flag ties the line's colour to its layer: after OK the line has the layer's new green
  // and still has the flag.
  line->ColorEl = {0, true};
  TFormSloy2D f(*Editor);
  f.show();
  // With layer 3 deleted, the old layer 4 moves to 3 and the new one becomes 4. This is why the
  // new name is typed into row 4, and why the names checked below are in that order.
  f.StringGrid1()->setCurrentCell(TFormSloy2D::GridRow(3), TLayerTable::ColName);
  f.ButtonDelete()->click();
  f.ButtonNew()->click();
  f.StringGrid1()->item(TFormSloy2D::GridRow(4), TLayerTable::ColName)->setText("Новый слой");
  f.StringGrid1()->item(TFormSloy2D::GridRow(2), TLayerTable::ColName)->setText("Оси 2");
  // The answer is queued before the press, because the press itself asks for the colour.
  Answers->AnswerColor(Green);
  Press(f, 2, TLayerTable::ColColour);
  EXPECT_EQ(View().Items(2)->Color, Green);
  // Layer 1 becomes current, so on OK it gets state 1 and the former current layer, now number 3,
  // drops to 2.
  Press(f, 1, TLayerTable::ColCurrent);
  EXPECT_EQ(f.NewTek(), 1);
  f.ButtonOk()->click();
  ASSERT_EQ(View().Count(), 5);
  const std::vector<std::string> names{"Оси 2", "Размеры", "Новый слой"};
  for (int i = 2; i < 5; ++i) {
    EXPECT_EQ(View().Items(i)->ImjS, names[size_t(i - 2)]);
    EXPECT_EQ(View().Items(i)->Nomsl, i);
    // The model's own list must be rebuilt to match the view, or it would still point to the old
    // order.
    EXPECT_EQ(Editor->Model.OblSloi[size_t(i)], View().Items(i));
  }
  EXPECT_EQ(line->ColorEl, MakePColor(Green, true));
  EXPECT_EQ(View().Items(1)->SostS, 1);
  EXPECT_EQ(View().Items(3)->SostS, 2);
}

TEST_F(LayerFormsTest, NewBeyondTheLastLayerIsRefused)
{
  // Count() includes item 0, so the loop stops at MaxUserLayers + 1 items, which is exactly
  // MaxUserLayers layers. One more has to be refused with a message.
  while (View().Count() <= MaxUserLayers)
    View().AddS(View().Count(), {}, true);
  TFormSloy2D f(*Editor);
  EXPECT_EQ(f.StringGrid1()->rowCount(), MaxUserLayers);
  f.ButtonNew()->click();
  EXPECT_EQ(f.StringGrid1()->rowCount(), MaxUserLayers);
  EXPECT_EQ(View().Count(), MaxUserLayers + 1);
  ASSERT_EQ(Answers->Messages.size(), 1u);
  EXPECT_EQ(Answers->Messages[0].Text, "Новый слой не создан: в виде может быть не больше 255 слоев");
  f.reject();
}

TEST_F(LayerFormsTest, TheGridKeepsItsColumnsAndSizeInTheSettings)
{
  {
    // The first form is closed and destroyed before the second is built, so the sizes can reach
    // the second one only through the settings. The columns that were not touched keep their
    // widths.
    TFormSloy2D f(*Editor);
    f.StringGrid1()->setColumnWidth(4, 300);
    f.resize(600, 450);
    f.reject();
  }
  const pugi::xml_node node = Params->GetFormParams("Layers2DGrid");
  EXPECT_TRUE(node.child("ColWidths"));
  TFormSloy2D again(*Editor);
  EXPECT_EQ(again.StringGrid1()->columnWidth(4), 300);
  EXPECT_EQ(again.StringGrid1()->columnWidth(0), 30);
  EXPECT_EQ(again.size(), QSize(600, 450));
  again.reject();
}

TEST_F(LayerFormsTest, TheSeparationMovesTheSelectionIntoTheChosenLayer)
{
  InstallLayerForms(*Cmd);
  // Layer 1 becomes the current one in place of 4, so both states are swapped to keep a single
  // layer in state 1.
  Editor->Context.SloyTek = 1;
  View().Items(4)->SostS = 2;
  View().Items(1)->SostS = 1;
  AddLine({10, 30}, {50, 30});
  SelectInWindow(*Editor, {0, 0}, {100, 100}, 1, true);
  CollectSelect(*Editor);
  RepaintChild2D(*Editor);
  // Taken with the selection already drawn, so that a cancelled separation can be compared with it
  // pixel by pixel.
  const QImage before = Screen();
  WhenShown<TFormRassloenie>([](TFormRassloenie& F) {
    EXPECT_EQ(F.ComboBoxSl()->count(), 4);
    EXPECT_EQ(F.ComboBoxSl()->itemText(1).toStdString(), "Оси");
    F.reject();
  });
  Cmd->StartCommand(CmdClass::SloyRassloenie);
  Idle();
  EXPECT_EQ(Layer().Count(), 2);
  EXPECT_EQ(Screen(), before);
  WhenShown<TFormRassloenie>([](TFormRassloenie& F) {
    // The list counts from 0 and the layers from 1, so index 2 is layer 3, the empty one. Both
    // lines of layer 1 move there.
    F.ComboBoxSl()->setCurrentIndex(2);
    F.ButtonOk()->click();
  });
  Cmd->StartCommand(CmdClass::SloyRassloenie);
  Idle();
  EXPECT_EQ(Layer().Count(), 0);
  EXPECT_EQ(View().Items(3)->Count(), 2);
  // Takes back the last step: the two lines return to layer 1 and layer 3 is empty again.
  TekOtkat()->Get();
  EXPECT_EQ(Layer().Count(), 2);
  EXPECT_EQ(View().Items(3)->Count(), 0);
}

TEST_F(LayerFormsTest, TheSeparationRefillsItsListAfterTheLayerTable)
{
  TFormRassloenie f(*Editor);
  EXPECT_EQ(f.ComboBoxSl()->count(), 4);
  // The layer table opens from a button of this dialog and blocks the click, so its answer is
  // queued first. It adds layer 5, names it and makes it current.
  WhenShown<TFormSloy2D>([](TFormSloy2D& T) {
    T.ButtonNew()->click();
    T.StringGrid1()->item(TFormSloy2D::GridRow(5), TLayerTable::ColName)->setText("Пятый");
    Press(T, 5, TLayerTable::ColCurrent);
    T.ButtonOk()->click();
  });
  f.SpeedButtonSloy()->click();
  ASSERT_EQ(f.ComboBoxSl()->count(), 5);
  EXPECT_EQ(f.ComboBoxSl()->itemText(4).toStdString(), "Пятый");
  EXPECT_EQ(Editor->Context.SloyTek, 5);
  // Index 4 gives layer 5, which the list did not offer before it was filled again.
  f.ComboBoxSl()->setCurrentIndex(4);
  EXPECT_EQ(f.Layer(), 5);
  f.reject();
}
