// The dialog of open drawing windows, offscreen: which tabs and controls show for which
// windows, the row texts, the sorting by the object column, the choices made by cell
// and header clicks, the previews drawn from the model's windows, and what OK and
// cancel hand back.
#include "drawings/widgets/FormReplaceWindows.h"

#include "draft2d/base/EditorContext.h"
#include "draft2d/elements/Primitives.h"
#include "draft2d/model/OblBufer.h"
#include "draft2d/model/OblOkn.h"
#include "draft2d/widgets/Child2D.h"
#include "draftcmds/engine/Workbench.h"
#include "drawings/sheets/DrawingObjects.h"
#include "furniture/FurnPanel.h"
#include "furniture/RegisterFurnitureClasses.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Model3D.h"
#include "persistence/XBSDoc.h"
#include "services/Localization.h"
#include "settings/MvrParams.h"
#include "drawings/widgets/tests/WindowTestSupport.h"
#include "widgets/ChildForm.h"
#include "widgets/ComponentTranslation.h"
#include "widgets/PaintBoxWMF.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A host whose document windows are the ones a test put in.
class TListHost : public THeadlessHost {
public:
  // Only the windows a test registered here can be found through the host. Those made by the
  // fixture's Obj are not among them.
  std::vector<TCustomChild*> DocumentChildren() override { return Windows; }
  // Borrowed pointers; the fixture's own Windows list holds the ownership.
  std::vector<TCustomChild*> Windows;
};

// Obj and DrawingWindow prepare the drawing objects, and the dialog is then built on pointers to
// the two lists. Choices made by clicks can therefore be read straight from the objects the test
// holds.
class ReplaceWindows : public TDrawingWindowTest {
protected:
  void SetUp() override
  {
    TDrawingWindowTest::SetUp();
    Host = std::make_shared<TListHost>();
  }
  void TearDown() override
  {
    // The 2D windows were built on the editor and engine of W, so they are destroyed before the
    // base class tears its part down.
    Windows.clear();
    TDrawingWindowTest::TearDown();
  }
  // A drawing object of List; with an open window unless Open is off.
  TDrawingObj& Obj(TDrawingObjects& List, const std::string& Name, const std::string& Pos = {},
                   TDrawingObjType Type = dotDrawing, bool Open = true)
  {
    TDrawingObj& o = List.Add(std::make_unique<TDrawingObj>(Panel(Pos, Name)));
    o.DrawingObjType = Type;
    if (Open) {
      // A plain window is enough here, because a row needs only the identifier of an open window
      // and not its contents.
      Windows.push_back(std::make_unique<TPlainChild>(Host));
      o.ExistWindows().push_back(TDrawingWindowID(Windows.back()->UID()));
    }
    // The list owns the object. Tests keep this reference while they add further objects.
    return o;
  }
  // A 2D window of the model holding a line of the given length, drawn for Obj.
  TChild2D* DrawingWindow(TDrawingObj& Obj, int32_t Model, double Length)
  {
    auto window = std::make_unique<TChild2D>(Host, W->Editor(), W->Engine());
    TChild2D* w = window.get();
    {
      TEditorScope scope(W->Editor().Context);
      TNotDrawGuard quiet;
      AddLin(*w->OknObl().TekBufer(), TLinSpec{.Seg = {{0, 0}, {Length, 0}}});
      // The upright line fixes the height at 40, so Length alone decides the proportions: 400
      // gives a picture of about 10 to 1, 40 gives a square.
      AddLin(*w->OknObl().TekBufer(), TLinSpec{.Seg = {{0, 0}, {0, 40}}});
    }
    // The model number is set before SaveTo, so that the information stored in the window carries
    // it. Set afterwards, the window would still hold the old number.
    Obj.Child3D_UID = Model;
    Obj.SaveTo(w->DrawingInfo());
    Host->Windows.push_back(w);
    Obj.ExistWindows().push_back(TDrawingWindowID(w->UID()));
    // Moving the pointer leaves the window where it is, so w and the host's entry stay valid.
    Windows.push_back(std::move(window));
    return w;
  }
  static std::vector<std::string> Names(const std::vector<TDrawingObj*>& Objs)
  {
    std::vector<std::string> out;
    for (const TDrawingObj* o : Objs)
      out.push_back(o->Obj()->Name());
    return out;
  }
  static QPoint CellCentre(QTableWidget* Grid, int Row, int Column)
  {
    // The rectangle is in viewport coordinates, which is why clicks go to the viewport and not to
    // the table. The cell must have an item.
    return Grid->visualItemRect(Grid->item(Row, Column)).center();
  }
  static void ClickCell(QTableWidget* Grid, int Row, int Column)
  {
    QTest::mouseClick(Grid->viewport(), Qt::LeftButton, {}, CellCentre(Grid, Row, Column));
  }
  static void ClickHeader(QTableWidget* Grid, int Column)
  {
    QHeaderView* h = Grid->horizontalHeader();
    // The section position already allows for scrolling; half the width and half the height lead
    // to the middle, away from the edges where a press would resize the column.
    const QPoint at(h->sectionViewportPosition(Column) + h->sectionSize(Column) / 2, h->height() / 2);
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, at);
  }
  static void Show(QWidget& Form)
  {
    Form.show();
    // A failed ASSERT leaves only this helper; the calling test carries on.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form));
  }

  std::shared_ptr<TListHost> Host;
  // The objects of the first tab; those of Asms fill the second.
  TDrawingObjects Drawings;
  TDrawingObjects Asms;
  std::vector<std::unique_ptr<TCustomChild>> Windows;
};

} // namespace

TEST_F(ReplaceWindows, TabsFollowTheObjectsThatHaveOpenWindows)
{
  const struct {
    bool DrawingOpen, AsmOpen;
    bool DrawingTab, AsmTab;
    // The first visible tab is the current one, so it is 1 only when the drawings tab is hidden.
    int Current;
  } Cases[] = {
      {false, true, false, true, 1},
      {true, false, true, false, 0},
      {true, true, true, true, 0},
  };
  for (const auto& c : Cases) {
    // New lists for each case, so that rows of an earlier case are not counted again.
    TDrawingObjects d, a;
    Obj(d, "Бок", "1", dotDrawing, c.DrawingOpen);
    // Never has a window, so it must not become a row even when its tab is shown.
    Obj(d, "Полка", "2", dotDrawing, false);
    Obj(a, "Фасад", "3", dotAssemblyOnDoor, c.AsmOpen);
    // The values after the two lists are the model's number, whether a title page is offered, and
    // whether its box starts out checked.
    TFormReplaceWindows form({&d, &a, 0, false, false}, Host.get());
    EXPECT_EQ(form.PageControl->isTabVisible(0), c.DrawingTab) << c.DrawingOpen << c.AsmOpen;
    EXPECT_EQ(form.PageControl->isTabVisible(1), c.AsmTab) << c.DrawingOpen << c.AsmOpen;
    EXPECT_EQ(form.PageControl->currentIndex(), c.Current);
    EXPECT_FALSE(form.PageControl->isHidden());
    EXPECT_TRUE(form.PanelTitlePage->isHidden()) << "no title page, no check box";
    // Only the objects with windows are rows, in list order.
    EXPECT_EQ(form.StringGridDrawing->rowCount(), c.DrawingOpen ? 1 : 0);
    EXPECT_EQ(form.Shown(true).size(), c.AsmOpen ? 1u : 0u);
  }
}

TEST_F(ReplaceWindows, OnlyTheTitlePageLeavesTheCheckBoxAloneInASmallDialog)
{
  // Without an open window this object gives no row, so neither tab has anything to show.
  Obj(Drawings, "Бок", "1", dotDrawing, false);
  TFormReplaceWindows form({&Drawings, &Asms, 0, true, true}, Host.get());
  EXPECT_TRUE(form.PageControl->isHidden());
  EXPECT_FALSE(form.PanelTitlePage->isHidden());
  EXPECT_TRUE(form.CheckBoxTitlePage->isChecked());
  EXPECT_EQ(form.size(), QSize(320, 103));
  Show(form);
  // Checked again because showing a window activates its layout, which could enlarge it.
  EXPECT_EQ(form.size(), QSize(320, 103));
  EXPECT_TRUE(form.CheckBoxTitlePage->isVisible());
  EXPECT_TRUE(form.Buttons->isVisible());
}

TEST_F(ReplaceWindows, RowTexts)
{
  // The position is left out when empty and otherwise kept as text, so 007 keeps its zeros. For
  // dotAssembly the object's own name is not used: Корпус appears as Модель.
  const struct {
    const char* Name;
    const char* Pos;
    TDrawingObjType Type;
    bool Changed;
    const char* Text;
  } Cases[] = {
      {"Фасад", "3", dotAssemblyOnDoor, true, "[Дверь] Фасад (поз.3) [изменен]"},
      {"Корпус", "", dotAssembly, false, "[Модель] Модель"},
      {"Ящик верхний", "12", dotAssemblyOnBox, false, "[Ящик] Ящик верхний (поз.12)"},
      {"Тумба", "", dotAssemblyOnBlock, true, "[Блок] Тумба [изменен]"},
      {"Бок левый", "007", dotDrawing, false, "Бок левый (поз.007)"},
      {"Полка", "", dotDrawing, false, "Полка"},
  };
  for (const auto& c : Cases) {
    // Every case goes into Asms whatever its type, so the dialog below has six rows in the order
    // of this table.
    TDrawingObj& o = Obj(Asms, c.Name, c.Pos, c.Type);
    if (c.Changed) {
      TXBSDoc empty;
      // Compare does more than answer: a mismatch marks the object as changed, and RowText reads
      // that mark.
      EXPECT_FALSE(o.Compare(empty)) << "nothing stored matches no object";
    }
    EXPECT_EQ(TFormReplaceWindows::RowText(o).toStdString(), c.Text);
  }
  TFormReplaceWindows form({&Drawings, &Asms, 0, false, false}, Host.get());
  ASSERT_EQ(form.StringGridAsm->rowCount(), 6);
  EXPECT_EQ(form.StringGridAsm->item(0, 0)->text().toStdString(), "[Дверь] Фасад (поз.3) [изменен]");
  EXPECT_EQ(form.StringGridAsm->item(5, 0)->text().toStdString(), "Полка");
  // The space at the end belongs to the text; the sort direction in brackets follows it once the
  // column is sorted.
  EXPECT_EQ(form.StringGridAsm->horizontalHeaderItem(0)->text().toStdString(), "Объект ");
  EXPECT_EQ(form.StringGridAsm->horizontalHeaderItem(1)->text().toStdString(), "Заменить");
  EXPECT_EQ(form.StringGridAsm->horizontalHeaderItem(2)->text().toStdString(), "Оставить");
}

TEST_F(ReplaceWindows, ObjectHeaderSortsUpDownAndBack)
{
  // Бок appears twice, so the sort also meets equal names and must keep both rows.
  for (const char* name : {"Бок", "Полка", "Дно", "Бок"})
    Obj(Drawings, name);
  TFormReplaceWindows form({&Drawings, &Asms, 0, false, false}, Host.get());
  Show(form);
  QTableWidget* g = form.StringGridDrawing;
  const std::vector<std::string> collected{"Бок", "Полка", "Дно", "Бок"};
  EXPECT_EQ(Names(form.Shown(false)), collected);
  // The steps build on each other, each click moving the sort one stage on. The third has to
  // restore the collected order, which cannot be worked out from the sorted rows, so the dialog
  // must keep it.
  const struct {
    TSortStyle Sort;
    std::vector<std::string> Order;
    const char* Header;
  } Steps[] = {
      {ssMinToMax, {"Бок", "Бок", "Дно", "Полка"}, "Объект (По возрастанию)"},
      {ssMaxToMin, {"Полка", "Дно", "Бок", "Бок"}, "Объект (По убыванию)"},
      {ssNone, collected, "Объект "},
  };
  for (const auto& s : Steps) {
    ClickHeader(g, 0);
    EXPECT_EQ(form.SortStyle(false), s.Sort);
    EXPECT_EQ(Names(form.Shown(false)), s.Order);
    EXPECT_EQ(g->horizontalHeaderItem(0)->text().toStdString(), s.Header);
    // The cell texts are checked as well as Shown, since a click acts on the object at a row and
    // the two must not drift apart.
    for (int row = 0; row < 4; ++row)
      EXPECT_EQ(g->item(row, 0)->text().toStdString(), s.Order[static_cast<size_t>(row)]);
    EXPECT_EQ(g->currentRow(), 0) << "the first row is selected again";
  }
  // Sorting one tab leaves the other alone.
  EXPECT_EQ(form.SortStyle(true), ssNone);
}

TEST_F(ReplaceWindows, CellAndHeaderClicksSetTheReplaceTypes)
{
  TDrawingObj& a = Obj(Drawings, "Бок");
  TDrawingObj& b = Obj(Drawings, "Полка");
  TDrawingObj& c = Obj(Drawings, "Дно");
  TDrawingObj& other = Obj(Asms, "Фасад", "3", dotAssemblyOnDoor);
  TFormReplaceWindows form({&Drawings, &Asms, 0, false, false}, Host.get());
  Show(form);
  QTableWidget* g = form.StringGridDrawing;
  // The marked picture has a green tick at its centre, the unmarked one is white there.
  const QColor tick(0x10, 0x70, 0x10);
  auto mark = [&](int Row, int Column) {
    g->viewport()->repaint();
    // The grabbed image is measured in device pixels, while the cell centre is in logical ones. At
    // a ratio of 2 the point (50, 10) is pixel (100, 20), so without the factor the wrong spot
    // would be read.
    return g->viewport()->grab().toImage().pixelColor(CellCentre(g, Row, Column) * g->devicePixelRatioF());
  };
  // Listed in the order the objects were made, not in row order. After sorting, the position of a
  // change therefore tells which object was really set.
  auto types = [&] { return std::vector<TDrawingObjReplaceType>{a.ReplaceType, b.ReplaceType, c.ReplaceType}; };
  using V = std::vector<TDrawingObjReplaceType>;
  // Replace is the choice an object starts with.
  EXPECT_EQ(types(), (V{rwtReplace, rwtReplace, rwtReplace}));
  EXPECT_EQ(mark(1, 1), tick);
  EXPECT_EQ(mark(1, 2), QColor(Qt::white));

  ClickCell(g, 1, 2);
  EXPECT_EQ(types(), (V{rwtReplace, rwtLeave, rwtReplace}));
  EXPECT_EQ(mark(1, 1), QColor(Qt::white));
  EXPECT_EQ(mark(1, 2), tick);
  // The row above keeps its tick: a cell click changes one row.
  EXPECT_EQ(mark(0, 1), tick);
  ClickCell(g, 1, 0); // the object column chooses nothing
  EXPECT_EQ(types(), (V{rwtReplace, rwtLeave, rwtReplace}));
  ClickCell(g, 1, 1);
  EXPECT_EQ(types(), (V{rwtReplace, rwtReplace, rwtReplace}));

  // A click on the heading of a choice column sets that choice for the whole tab.
  ClickHeader(g, 2);
  EXPECT_EQ(types(), (V{rwtLeave, rwtLeave, rwtLeave}));
  EXPECT_EQ(mark(2, 2), tick);
  EXPECT_EQ(other.ReplaceType, rwtReplace) << "the other tab's objects stay";
  // A single row can still be changed after a choice for all of them.
  ClickCell(g, 0, 1);
  EXPECT_EQ(types(), (V{rwtReplace, rwtLeave, rwtLeave}));
  ClickHeader(g, 1);
  EXPECT_EQ(types(), (V{rwtReplace, rwtReplace, rwtReplace}));

  // After sorting the rows are other objects: a click sets the object shown there.
  ClickHeader(g, 0);
  // Ascending order is Бок, Дно, Полка, so row 1 now holds c, the third object made. The click
  // below must change the third value and leave the second, which was in row 1 before.
  ASSERT_EQ(form.Shown(false)[0], &a);
  ASSERT_EQ(form.Shown(false)[1], &c);
  ClickCell(g, 1, 2);
  EXPECT_EQ(types(), (V{rwtReplace, rwtReplace, rwtLeave}));
}

TEST_F(ReplaceWindows, ThePreviewShowsTheSelectedObjectsWindowOfTheModel)
{
  // Open is off because DrawingWindow adds the window itself.
  TDrawingObj& a = Obj(Drawings, "Бок", "1", dotDrawing, false);
  TDrawingObj& b = Obj(Drawings, "Полка", "2", dotDrawing, false);
  TDrawingObj& c = Obj(Drawings, "Дно", "3", dotDrawing, false);
  DrawingWindow(a, 5, 400);
  DrawingWindow(b, 5, 40);
  DrawingWindow(c, 6, 400); // a window of another model
  // Number 5 selects the windows of that model. The object c still gets a row, since any open
  // window is enough for that.
  TFormReplaceWindows form({&Drawings, &Asms, 5, false, false}, Host.get());
  Show(form);
  TPaintBoxWMF* box = form.PreviewDrawing;
  QTableWidget* g = form.StringGridDrawing;
  ASSERT_EQ(g->currentRow(), 0);
  // The preview is the document's picture: long and flat for the 400 line, nearly
  // square for the 40 one.
  const QSize wide = box->PictureSize();
  ASSERT_GT(wide.width(), 0);
  // The lines span 400 by 40, a ratio of 10. Asking for more than 5 leaves room for margins and
  // line widths.
  EXPECT_GT(wide.width(), 5 * wide.height());
  ClickCell(g, 1, 0);
  const QSize square = box->PictureSize();
  ASSERT_GT(square.width(), 0);
  // Here the lines span 40 by 40, and a limit of 2 leaves the same kind of room.
  EXPECT_LT(square.width(), 2 * square.height());
  // An object without a matching window has to empty the preview, or the picture of the row before
  // would remain.
  ClickCell(g, 2, 0);
  EXPECT_EQ(box->PictureSize(), QSize(0, 0)) << "the window of model 6 is not this model's";

  // Without a host nothing is previewed.
  TFormReplaceWindows bare({&Drawings, &Asms, 5, false, false}, nullptr);
  // The first row's object does have a window in model 5, so only the lack of a host can leave the
  // picture empty.
  EXPECT_EQ(bare.PreviewDrawing->PictureSize(), QSize(0, 0));
}

TEST_F(ReplaceWindows, OkHandsBackTheTitlePageAnswerCancelKeepsOnlyTheRowChoices)
{
  TDrawingObj& a = Obj(Drawings, "Бок");
  // GetReplaceWindows is given only the data and no host, so Host is installed as the main form
  // for these calls. The previous one is put back afterwards for later tests.
  std::shared_ptr<IMainForm> previous = SetMainFormInterface(Host);
  for (bool ok : {false, true}) {
    // Reset on each pass, because the choice of the pass before stays on the object.
    a.ReplaceType = rwtReplace;
    TReplaceWindowsData data{&Drawings, &Asms, 0, true, false};
    // Queued before the dialog opens and run by its modal loop; GetReplaceWindows does not return
    // until one of the buttons is clicked.
    QTimer::singleShot(0, [ok] {
      auto* form = qobject_cast<TFormReplaceWindows*>(QApplication::activeModalWidget());
      ASSERT_TRUE(form);
      ClickCell(form->StringGridDrawing, 0, 2);
      form->CheckBoxTitlePage->setChecked(true);
      const char* caption = ok ? "ОК" : "Отмена";
      // The button is found by its caption, so this relies on the dialog being in Russian.
      for (QAbstractButton* button : form->Buttons->buttons())
        if (button->text() == caption)
          button->click();
    });
    EXPECT_EQ(TFormReplaceWindows::GetReplaceWindows(data), ok);
    // The box is checked in both passes, but only OK carries it into the caller's data.
    EXPECT_EQ(data.TitlePageReplace, ok);
    EXPECT_EQ(a.ReplaceType, rwtLeave) << "a choice on the object stays either way";
  }
  SetMainFormInterface(previous);

  // Closed by the window's own close: the dialog's copy takes the check box too.
  TFormReplaceWindows form({&Drawings, &Asms, 0, true, false}, Host.get());
  Show(form);
  form.CheckBoxTitlePage->setChecked(true);
  form.close();
  EXPECT_TRUE(form.Data().TitlePageReplace);
}

TEST_F(ReplaceWindows, FitsASmallScreen)
{
  // Odd numbers go to Drawings and even ones to Asms, which makes 20 long rows on each tab.
  for (int i = 0; i < 40; ++i)
    Obj(i % 2 ? Drawings : Asms, "Деталь с довольно длинным названием номер " + std::to_string(i), std::to_string(i),
        i % 2 ? dotDrawing : dotAssemblyOnBox);
  TFormReplaceWindows form({&Drawings, &Asms, 0, true, false}, Host.get());
  Show(form);
  // The frame is measured, not just the contents, so the title bar and borders have to fit on a
  // 1366 by 768 screen too.
  EXPECT_LE(form.frameGeometry().width(), 1366);
  EXPECT_LE(form.frameGeometry().height(), 768);
  EXPECT_LE(form.minimumSizeHint().width(), 1366);
  // This hint leaves out the window frame; the limit of 700 keeps 68 pixels of the height for it.
  EXPECT_LE(form.minimumSizeHint().height(), 700);
}

// Every text of the dialog follows the interface language: at creation and on a switch
// while it is open, the built row and header texts as well as the controls'.
TEST_F(ReplaceWindows, EveryTextFollowsTheInterfaceLanguage)
{
  // Lets a language switch reach windows that are already open. It is removed at the end of the
  // test.
  TLocalization::SetWindowsTranslator(&TranslateWindows);
  TDrawingObj& door = Obj(Asms, "Фасад", "3", dotAssemblyOnDoor);
  TXBSDoc empty;
  // Called for its effect: the mismatch marks the door as changed, so its row text includes that
  // word too.
  door.Compare(empty);
  Obj(Drawings, "Бок");
  // Collects ten texts: the title, two tabs, the check box, one row, three headings and two
  // buttons. The lists below must keep this order.
  auto texts = [](TFormReplaceWindows& F) {
    std::vector<std::string> out{F.windowTitle().toStdString(), F.PageControl->tabText(0).toStdString(),
                                 F.PageControl->tabText(1).toStdString(), F.CheckBoxTitlePage->text().toStdString(),
                                 F.StringGridAsm->item(0, 0)->text().toStdString()};
    for (int c = 0; c < 3; ++c)
      out.push_back(F.StringGridAsm->horizontalHeaderItem(c)->text().toStdString());
    for (QAbstractButton* b : F.Buttons->buttons())
      out.push_back(b->text().toStdString());
    return out;
  };
  const std::vector<std::string> russian{"Повторное создание чертежей", "Чертежи", "Сборочные чертежи",
                                         "Заменить титульный лист", "[Дверь] Фасад (поз.3) [изменен]", "Объект ",
                                         "Заменить", "Оставить", "ОК", "Отмена"};
  // Фасад stays as it is, being the object's name and not a text of the dialog.
  const std::vector<std::string> english{"Making drawings again", "Drawings", "Assembly drawings",
                                         "Replace the title page", "[Door] Фасад (pos.3) [changed]", "Object ",
                                         "Replace", "Keep", "OK", "Cancel"};
  {
    TFormReplaceWindows form({&Drawings, &Asms, 0, true, false}, Host.get());
    EXPECT_EQ(texts(form), russian);
    // Switched with the dialog open, so texts built earlier from parts have to be built again.
    TLocalization::SetLanguage("en");
    EXPECT_EQ(texts(form), english);
    Show(form);
    // Sorted first, so that the switch back meets a heading put together from two parts and a row
    // order that could be lost.
    ClickHeader(form.StringGridAsm, 0);
    EXPECT_EQ(form.StringGridAsm->horizontalHeaderItem(0)->text().toStdString(), "Object (Ascending)");
    // Russian is the sources' own language: it has no catalogue.
    TLocalization::SetLanguage("ru");
    EXPECT_EQ(form.StringGridAsm->horizontalHeaderItem(0)->text().toStdString(), "Объект (По возрастанию)");
    EXPECT_EQ(form.windowTitle().toStdString(), russian[0]);
    EXPECT_EQ(form.SortStyle(true), ssMinToMax) << "a switch keeps the order";
  }
  TLocalization::SetLanguage("en");
  {
    // Created with English already set, which tests the texts made at construction; the dialog
    // above tested the switch.
    TFormReplaceWindows form({&Drawings, &Asms, 0, true, false}, Host.get());
    EXPECT_EQ(texts(form), english);
  }
  // Back to the untranslated texts for the tests that follow, whichever order they run in.
  TLocalization::SetLanguage("ru");
  TLocalization::SetLanguage("");
  TLocalization::SetWindowsTranslator(nullptr);
  // RowText builds its text in the current language, so the Russian result shows that the switch
  // back worked.
  EXPECT_EQ(TFormReplaceWindows::RowText(door).toStdString(), "[Дверь] Фасад (поз.3) [изменен]");
}
