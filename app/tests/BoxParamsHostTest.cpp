/*
 * Drives the drawer type editor through one test kind: a record is loaded into a working copy,
 * edited through the frames' grids and edits, and written back by ApplyBoxParams, which on bad
 * input fills a TErrorList and leaves the record as it was. TTestKindAdapter supplies the frame
 * and names its Rails page as the parent of the guide-rail frame, where most of the tests work.
 * Fastener picks are answered from Chooser.Next, which has to be set before the pick. A successful
 * apply sorts the lengths, so a grid row and the index in the record afterwards often differ.
 */
#include "app/frames/BoxParamsHost.h"
#include "app/frames/GuideRailsFrame.h"
#include "app/frames/HoleListFrame.h"
#include "app/frames/PartsFrames.h"
#include "app/tests/AppTestSupport.h"
#include "app/tests/FrameTestSupport.h"
#include "boxes/BoxKinds.h"
#include "furniture/ParamFastenerKinds.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <QTabBar>
#include <QToolButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// A kind of our own for the host: a frame with one edit for OffsetTop and a page for
// the guide-rail lengths, editing standard drawers.
class TTestKindFrame : public QWidget {
public:
  explicit TTestKindFrame(QWidget* Parent) : QWidget(Parent)
  {
    auto* layout = new QVBoxLayout(this);
    EditOffsetTop = new QLineEdit(this);
    layout->addWidget(EditOffsetTop);
    Pages = new QTabWidget(this);
    layout->addWidget(Pages);
    // Both pages are created without a parent and get one from addTab. Konstr is added first and
    // is therefore the current page at the start, which the test of the failing control's page
    // relies on.
    Konstr = new QWidget;
    // Kept in no member: the enabling test finds it with findChild, as an ordinary control that
    // follows the enabled state.
    new QLineEdit(Konstr);
    Rails = new QWidget;
    Pages->addTab(Konstr, "Konstr");
    Pages->addTab(Rails, "Rails");
  }
  QLineEdit* EditOffsetTop;
  QTabWidget* Pages;
  QWidget* Konstr;
  QWidget* Rails;
};

// The smallest adapter the host accepts: it adds one field of its own, OffsetTop, to what the base
// class loads and saves, and counts the calls of UpdateControls so that tests can see whether a
// switch really happened.
class TTestKindAdapter : public TBoxesFrameAdapter {
public:
  bool IsKindOf(const TBoxParamsCustom& Params) const override
  {
    // Decides whether the tab is shown for a record. The cast also accepts classes derived from
    // TBoxParamsStandart, while a TBoxParamsBoard gives null and hides the tab.
    return dynamic_cast<const TBoxParamsStandart*>(&Params) != nullptr;
  }
  std::string TabName() const override { return "Направляющие"; }
  void SetEnabledBox(bool Value) override
  {
    // Must come before anything is switched: a repeated value then never reaches the base call,
    // and Updates stays as it is.
    if (Value == EnabledBox())
      return;
    EnableChildControls(Frame()->Konstr, Value);
    EnableChildControls(Frame()->Rails, Value);
    TBoxesFrameAdapter::SetEnabledBox(Value);
  }
  // The unchecked cast holds because CreateFrame makes nothing but a TTestKindFrame; it may be
  // used only once the frame exists.
  TTestKindFrame* Frame() const { return static_cast<TTestKindFrame*>(FrameCustom()); }

  int Updates = 0;

protected:
  QWidget* CreateFrame(QWidget* Owner) override { return new TTestKindFrame(Owner); }
  void BindFrame() override {}
  void LoadImages() override {}
  QWidget* GetGuideRailsParent() const override { return Frame()->Rails; }
  void LoadFrame() override
  {
    TBoxesFrameAdapter::LoadFrame();
    Frame()->EditOffsetTop->setText(QString::number(ParamsCustom()->OffsetTop));
  }
  bool SaveFrame(TErrorList& ErrorList) override
  {
    // Writes to the working copy and not to the loaded record, so a text such as "1x" in this edit
    // cannot change the record when the apply is refused.
    ParamsCustom()->OffsetTop = ReadEditFloat(Frame()->EditOffsetTop);
    return TBoxesFrameAdapter::SaveFrame(ErrorList);
  }
  void UpdateControls() override { ++Updates; }
};

class BoxParamsHostTest : public ::testing::Test, public TWithApplication {
protected:
  BoxParamsHostTest()
  {
    // Registers a single kind, so its adapter has index 0, which Adapter() counts on. The given
    // name also ends up in the page's object name, after the prefix "Tab".
    Host.InitBoxes({{"TTestKindAdapter",
                     [](QWidget* Page, const TBoxFrameContext& Context) -> std::unique_ptr<TBoxesFrameAdapter> {
                       return TBoxesFrameAdapter::Create<TTestKindAdapter>(Page, Context);
                     }}},
                   {Chooser.Func(), {}});
    // Cleared first so that rows 0, 1 and 2 are exactly 900, 450 and 600. They are unsorted on
    // purpose, to make the sorting of the apply visible: 900 goes from 0 to 2, 450 from 1 to 0 and
    // 600 from 2 to 1.
    Box.BoxWidthList().Clear();
    for (const double width : {900.0, 450.0, 600.0})
      Box.BoxWidthList().AddNew().Width = width;
    Box.BoxWidthList().SetActiveIndex(1);
    Box.OffsetTop = 12;
  }

  TTestKindAdapter& Adapter() { return static_cast<TTestKindAdapter&>(Host.Adapter(0)); }
  TFrmBoxGuideRails& Rails() { return *Adapter().FrameBoxesGuideRails(); }
  QTableWidget* Sizes() { return Rails().StringGridSizesList; }
  // Types into a cell as its editor commits.
  static void Type(QTableWidget* Grid, int Row, int Col, const char* Text) { Grid->item(Row, Col)->setText(Text); }

  static std::vector<double> Widths(const TBoxWidthList& List)
  {
    std::vector<double> widths;
    for (int i = 0; i < List.Count(); ++i)
      widths.push_back(List.Items(i).Width);
    return widths;
  }

  // Declared before Host, whose frames are given its function, so that it is destroyed after them.
  TFakeFastChooser Chooser;
  TFrmBoxParams Host;
  TBoxParamsStandart Box;
};

} // namespace

TEST_F(BoxParamsHostTest, ARecordOfNoKindHidesEveryTab)
{
  TBoxParamsBoard shelf;
  // No adapter accepts this record, so the host keeps no working copy and the apply has nothing to
  // write and returns false. Loading Box afterwards brings the same tab back.
  Host.LoadBoxParams(&shelf, true);
  EXPECT_EQ(nullptr, Host.Params());
  EXPECT_FALSE(Host.isTabVisible(0));
  TErrorList errors;
  EXPECT_FALSE(Host.ApplyBoxParams(errors));

  Host.LoadBoxParams(&Box, true);
  ASSERT_NE(nullptr, Host.Params());
  EXPECT_NE(&Box, Host.Params()) << "a working copy";
  EXPECT_TRUE(Host.isTabVisible(0));
  EXPECT_EQ("TabTTestKindAdapter", Host.widget(0)->objectName().toStdString());
  EXPECT_EQ("Направляющие", Host.tabText(0).toStdString());
}

TEST_F(BoxParamsHostTest, LengthsAreStoredSortedAndTheActiveLengthStays)
{
  Host.LoadBoxParams(&Box, true);
  Host.SetEnabledBox(true);
  EXPECT_EQ("900", GridCell(Sizes(), 0, 1)) << "shown in the record's order";
  TErrorList errors;
  // Sorting belongs to the apply: until then the grid keeps the order of loading, with 900 in row
  // 0.
  ASSERT_TRUE(Host.ApplyBoxParams(errors)) << (errors.empty() ? "" : errors.front());
  EXPECT_EQ((std::vector<double>{450, 600, 900}), Widths(Box.BoxWidthList()));
  EXPECT_EQ(1, Box.BoxWidthList().ActiveIndex());
  EXPECT_DOUBLE_EQ(450, Box.BoxWidthList().CurrentWidth);
}

TEST_F(BoxParamsHostTest, TwoBadFieldsGiveTwoMessagesAndLeaveTheRecordUnchanged)
{
  Host.LoadBoxParams(&Box, true);
  Host.SetEnabledBox(true);
  ASSERT_EQ(Adapter().Frame()->Konstr, Adapter().Frame()->Pages->currentWidget());
  // Taken before any edit, as the reference for the comparison after the refused apply.
  const std::unique_ptr<TBoxParamsCustom> before = Box.MakeCopy();

  Type(Sizes(), 2, 1, "0");           // the third length is no length
  Rails().FrmHolesSidePlast->AddHole(); // a side hole of the shown length without a fitting
  TErrorList errors;
  EXPECT_FALSE(Host.ApplyBoxParams(errors));
  // The checks go on after the first failure and collect their messages; the hole's comes before
  // the length's.
  EXPECT_EQ((TErrorList{"Не выбран крепеж", "Не задано значение длины"}), errors);
  EXPECT_TRUE(TBoxParamsCustom::BoxesEqual(*before, Box)) << "the library's record is unchanged";
  EXPECT_EQ(Adapter().Frame()->Rails, Adapter().Frame()->Pages->currentWidget())
      << "the page of the failing control is shown";
  EXPECT_EQ(2, Sizes()->currentRow()) << "the failing length is selected";

  // Corrected without reloading, the next apply goes through.
  Type(Sizes(), 2, 1, "750");
  auto drill = std::make_unique<TBlindHoleFastener>();
  drill->d = 5;
  drill->h = 10;
  // The fake chooser hands out this blind hole at the next pick, which gives the fitting to hole
  // row 0 and removes the first of the two errors.
  Chooser.Next = std::move(drill);
  Rails().FrmHolesSidePlast->ChooseFastener(0);
  errors.clear();
  ASSERT_TRUE(Host.ApplyBoxParams(errors)) << (errors.empty() ? "" : errors.front());
  // The third length went from 600 to 0 to 750, so 900, 450, 750 are stored as 450, 750, 900.
  EXPECT_EQ((std::vector<double>{450, 750, 900}), Widths(Box.BoxWidthList()));
  EXPECT_EQ(1, Box.BoxWidthList().Items(2).HolesSidePlast().Count()) << "the hole went with its length (900)";
}

TEST_F(BoxParamsHostTest, AnEditThatIsNoNumberTurnsAquaAndIsReported)
{
  Host.LoadBoxParams(&Box, false);
  Adapter().Frame()->EditOffsetTop->setText("1x");
  TErrorList errors;
  EXPECT_FALSE(Host.ApplyBoxParams(errors));
  EXPECT_EQ((TErrorList{"Некорректный ввод параметров"}), errors);
  EXPECT_TRUE(EditHasError(Adapter().Frame()->EditOffsetTop));
  EXPECT_DOUBLE_EQ(12, Box.OffsetTop);
  // A decimal comma is accepted: "14,5" is read as 14.5. The error mark of the earlier text goes
  // once the edit is read successfully.
  Adapter().Frame()->EditOffsetTop->setText("14,5");
  errors.clear();
  EXPECT_TRUE(Host.ApplyBoxParams(errors));
  EXPECT_FALSE(EditHasError(Adapter().Frame()->EditOffsetTop));
  EXPECT_DOUBLE_EQ(14.5, Box.OffsetTop);
}

TEST_F(BoxParamsHostTest, DeletingEveryLengthGivesBothLengthMessages)
{
  Host.LoadBoxParams(&Box, false);
  // Each call removes the current length, and another one becomes current until none is left.
  while (Rails().RailCount() > 0)
    Rails().DeleteRail();
  Rails().DeleteRail(); // nothing left to delete
  EXPECT_EQ(nullptr, Rails().CurRail());
  // The grid keeps one row even without lengths, so its row count cannot stand for RailCount. That
  // empty row is also why the missing value is reported besides the missing length.
  EXPECT_EQ(1, Sizes()->rowCount());
  TErrorList errors;
  EXPECT_FALSE(Host.ApplyBoxParams(errors));
  EXPECT_EQ((TErrorList{"Не создано ни одной длины", "Не задано значение длины"}), errors);
}

TEST_F(BoxParamsHostTest, NicheSizesNeedTheRailFastener)
{
  Host.LoadBoxParams(&Box, false);
  QTableWidget* niche = Rails().StringGridHolesNiche;
  // Column 0 holds the row's label, so sizes start at column 1. Filling columns 1 and 3 gives the
  // list 32, 96: the gap is closed and not stored as zero.
  Type(niche, 0, 1, "32");
  Type(niche, 0, 3, "96"); // an empty cell between is skipped
  ASSERT_NE(nullptr, Rails().CurRail());
  EXPECT_EQ((std::vector<double>{32, 96}), Rails().CurRail()->HolesNiche().Sizes);
  TErrorList errors;
  // Sizes of niche holes without a fastener to make them with are refused; the same sizes pass
  // below, once the fastener is chosen.
  EXPECT_FALSE(Host.ApplyBoxParams(errors));
  EXPECT_EQ((TErrorList{"Не выбран крепеж системы выдвижения"}), errors);
  EXPECT_EQ(nullptr, Box.Fasts().GuideRails());

  auto screw = std::make_unique<TScrewFastener>();
  // The carriage return separates the two parts of the name: the grid shows them in columns 0 and
  // 1, while the record keeps the joined text.
  screw->SetName("Винт\r4x16");
  Chooser.Next = std::move(screw);
  Rails().ChooseRailFastener(1);
  // The kinds are combined as bits, so the chooser is offered screws, holes and blind holes
  // together.
  EXPECT_EQ(FastKind(pftScrew) | FastKind(pftHole) | FastKind(pftBlindHole), Chooser.LastFilter);
  EXPECT_EQ("Винт", GridCell(Rails().StringGridRailNicheFast, 0, 0));
  EXPECT_EQ("4x16", GridCell(Rails().StringGridRailNicheFast, 0, 1));
  errors.clear();
  ASSERT_TRUE(Host.ApplyBoxParams(errors));
  ASSERT_NE(nullptr, Box.Fasts().GuideRails());
  EXPECT_EQ("Винт\r4x16", Box.Fasts().GuideRails()->Name());
  EXPECT_EQ((std::vector<double>{32, 96}), Box.BoxWidthList().Items(2).HolesNiche().Sizes) << "900 sorts last";
}

TEST_F(BoxParamsHostTest, PastedParametersKeepWidthMaterialAndSideHoles)
{
  Box.BoxWidthList().Items(0).HolesNiche().Sizes = {10, 20};
  Box.BoxWidthList().Items(0).Parts = {"Ролик\rR1"};
  Box.BoxWidthList().Items(1).Material().MaterialName = "Сталь";
  Box.BoxWidthList().Items(1).HolesSidePlast().AddNew();
  Host.LoadBoxParams(&Box, false);
  // The current row decides which length is copied and which one is pasted into: here from 900 in
  // row 0 to 450 in row 1.
  Sizes()->setCurrentCell(0, 1);
  Rails().CopyRailParams();
  Sizes()->setCurrentCell(1, 1);
  Rails().PasteRailParams();
  const TBoxGuideRail& target = *Rails().CurRail();
  // Width, material and side holes stay those of the target; niche sizes and parts come from the
  // source.
  EXPECT_DOUBLE_EQ(450, target.Width);
  EXPECT_EQ("Сталь", target.Material().MaterialName);
  EXPECT_EQ(1, target.HolesSidePlast().Count());
  EXPECT_EQ((std::vector<double>{10, 20}), target.HolesNiche().Sizes);
  EXPECT_EQ((std::vector<std::string>{"Ролик\rR1"}), target.Parts);
}

TEST_F(BoxParamsHostTest, LengthsAreAddedInsertedMovedAndDeleted)
{
  Host.LoadBoxParams(&Box, false);
  Sizes()->setCurrentCell(1, 1);
  // Traced from 900, 450, 600: moving row 1 up gives 450, 900, 600, and the selection moves along
  // to row 0.
  Rails().MoveRailUp();
  EXPECT_EQ(0, Sizes()->currentRow());
  Rails().MoveRailUp(); // not on the first row
  // Inserts before the current row, giving 0, 450, 900, 600 with the new length current, so the
  // delete that follows removes just that one.
  Rails().InsertRail();
  ASSERT_EQ(4, Rails().RailCount());
  EXPECT_DOUBLE_EQ(0, Rails().Rail(0).Width);
  EXPECT_EQ(&Rails().Rail(0), Rails().CurRail());
  Rails().DeleteRail();
  EXPECT_EQ(0, Sizes()->currentRow());
  Sizes()->setCurrentCell(2, 1);
  // Row 2 is the last one, so this changes nothing; AddRail then appends row 3, which becomes
  // 1200.
  Rails().MoveRailDown();
  Rails().AddRail();
  Type(Sizes(), 3, 1, "1200");
  std::vector<double> widths;
  for (int i = 0; i < Rails().RailCount(); ++i)
    widths.push_back(Rails().Rail(i).Width);
  EXPECT_EQ((std::vector<double>{450, 900, 600, 1200}), widths);
}

TEST_F(BoxParamsHostTest, EnablingSwitchesTheKindsPagesButNotTwice)
{
  Host.LoadBoxParams(&Box, true);
  QWidget* konstrEdit = Adapter().Frame()->Konstr->findChild<QLineEdit*>();
  EXPECT_FALSE(konstrEdit->isEnabled());
  EXPECT_TRUE(Sizes()->isEnabled()) << "lengths can be browsed read-only";
  EXPECT_TRUE(Sizes()->viewport()->isEnabled());
  EXPECT_TRUE(Rails().PageControlGuidRailsHoles->tabBar()->isEnabled()) << "and so can the tabs";
  EXPECT_FALSE(Rails().FrmHolesSidePlast->StringGridHoleList->isEnabled());
  EXPECT_FALSE(Rails().ButtonAdd->isEnabled());
  // The grid stays enabled for browsing, so read-only is kept by the flags of its items, which
  // have to be switched along with the other controls.
  EXPECT_FALSE(Sizes()->item(0, 1)->flags() & Qt::ItemIsEditable);
  // Loading may already have counted updates, so the test compares with this value and not with
  // zero.
  const int updates = Adapter().Updates;
  Host.SetEnabledBox(true);
  EXPECT_TRUE(konstrEdit->isEnabled());
  EXPECT_TRUE(Rails().FrmHolesSidePlast->StringGridHoleList->isEnabled());
  EXPECT_TRUE(Rails().ButtonAdd->isEnabled());
  EXPECT_TRUE(Sizes()->item(0, 1)->flags() & Qt::ItemIsEditable);
  EXPECT_EQ(updates + 1, Adapter().Updates);
  Host.SetEnabledBox(true);
  EXPECT_EQ(updates + 1, Adapter().Updates) << "the same value does nothing";
}

TEST_F(BoxParamsHostTest, TheSizeGridsKeepAtMostTenSizes)
{
  Box.BoxWidthList().Items(0).HolesBox().Sizes = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
  Host.LoadBoxParams(&Box, false);
  QTableWidget* box = Rails().StringGridHolesBox;
  // One label column and ten sizes: the eleventh size of the record has no cell.
  ASSERT_EQ(11, box->columnCount());
  EXPECT_EQ("Длина", GridCell(box, 0, 0));
  EXPECT_EQ("X10", box->horizontalHeaderItem(10)->text().toStdString());
  EXPECT_EQ("10", GridCell(box, 0, 10));
  Type(box, 0, 2, "abc"); // not a number: skipped
  // An edit rebuilds the list from the cells, so besides the 2 replaced by "abc" the 11 that was
  // never shown is gone too.
  EXPECT_EQ((std::vector<double>{1, 3, 4, 5, 6, 7, 8, 9, 10}), Rails().CurRail()->HolesBox().Sizes);
}

TEST_F(BoxParamsHostTest, TheRailMaterialChosenInTheSelectorReachesTheRecord)
{
  TFakeFrameLibraries libraries;
  Host.LoadBoxParams(&Box, false);
  Sizes()->setCurrentCell(1, 1); // the 450 length
  // The answer the fake library gives to the next choice; it goes to the length that is current at
  // that time.
  libraries.Pluvet->Answers = {"Направляющая 450\rNR-450"};
  Rails().FrmMaterialDBFurnSelector->Choose();
  EXPECT_EQ("Направляющая 450\rNR-450", Rails().CurRail()->Material().MaterialName);
  EXPECT_EQ("", Box.BoxWidthList().Items(1).Material().MaterialName) << "not before the apply";
  TErrorList errors;
  ASSERT_TRUE(Host.ApplyBoxParams(errors));
  EXPECT_EQ("Направляющая 450\rNR-450", Box.BoxWidthList().Items(0).Material().MaterialName) << "450 sorts first";

  // Without a length shown the choice is not stored anywhere.
  Rails().DeleteRailFastener(1);
  while (Rails().RailCount() > 0)
    Rails().DeleteRail();
  libraries.Pluvet->Answers = {"Другая\rX"};
  EXPECT_NO_THROW(Rails().FrmMaterialDBFurnSelector->Choose());
  EXPECT_EQ(0, Rails().RailCount());
  EXPECT_EQ(nullptr, Rails().CurRail());
  for (int i = 0; i < Box.BoxWidthList().Count(); ++i)
    EXPECT_NE("Другая\rX", Box.BoxWidthList().Items(i).Material().MaterialName) << i;
  // A rail added afterwards starts without the choice made while none was shown.
  Rails().AddRail();
  ASSERT_NE(nullptr, Rails().CurRail());
  EXPECT_EQ("", Rails().CurRail()->Material().MaterialName);
}

// A press on a length's number shows that length, and the holes typed for it stay
// with it; with no length shown the hole grids take no typing.
TEST_F(BoxParamsHostTest, ALengthPickedByItsNumberShowsAndKeepsItsHoles)
{
  Box.BoxWidthList().Items(1).HolesNiche().Sizes = {32};
  // Without a rail fastener the apply would refuse the niche sizes of this test.
  Box.Fasts().SetGuideRails(std::make_unique<TScrewFastener>());
  Host.LoadBoxParams(&Box, false);
  Host.resize(900, 700);
  Host.show();
  // The click needs real cell positions, so the host is shown and sized and the rails page made
  // current before visualItemRect is asked.
  Adapter().Frame()->Pages->setCurrentWidget(Adapter().Frame()->Rails);
  Rails().resize(880, 600);
  const auto pressNumber = [this](int Row) {
    const QRect cell = Sizes()->visualItemRect(Sizes()->item(Row, 0));
    QTest::mouseClick(Sizes()->viewport(), Qt::LeftButton, {}, cell.center());
  };
  QTableWidget* niche = Rails().StringGridHolesNiche;
  pressNumber(1);
  ASSERT_EQ(&Rails().Rail(1), Rails().CurRail()) << "the row's number stands for its length";
  EXPECT_EQ("32", GridCell(niche, 0, 1));
  // Column 0 only shows the number; a press there moves the current cell to the length's value in
  // column 1.
  EXPECT_EQ(1, Sizes()->currentColumn());

  niche->setCurrentCell(0, 2);
  niche->editItem(niche->item(0, 2));
  // An item view creates its cell editor as a child of the viewport, so it is looked up there and
  // not in the grid itself.
  auto* editor = niche->viewport()->findChild<QLineEdit*>();
  ASSERT_NE(nullptr, editor) << "the cell takes typing";
  QTest::keyClicks(editor, "64");
  QTest::keyClick(editor, Qt::Key_Return);
  QCoreApplication::processEvents(); // the view commits the editor's text from its queue
  // Going to another length and back refills the niche grid each time, so the 64 seen afterwards
  // comes from the stored length and not from a leftover cell.
  pressNumber(0);
  EXPECT_EQ(&Rails().Rail(0), Rails().CurRail());
  EXPECT_EQ("", GridCell(niche, 0, 2));
  pressNumber(1);
  EXPECT_EQ("64", GridCell(niche, 0, 2)) << "the typed hole went with its length";
  TErrorList errors;
  ASSERT_TRUE(Host.ApplyBoxParams(errors)) << (errors.empty() ? "" : errors[0]);
  EXPECT_EQ((std::vector<double>{32, 64}), Box.BoxWidthList().Items(0).HolesNiche().Sizes) << "450 sorts first";

  // Nothing shown: no cell of the hole grids can be typed into.
  while (Rails().RailCount() > 0)
    Rails().DeleteRail();
  ASSERT_EQ(nullptr, Rails().CurRail());
  for (QTableWidget* grid :
       {niche, Rails().StringGridHolesBox, Rails().FrmHolesSidePlast->StringGridHoleList,
        Rails().FrmHolesSideTorec->StringGridHoleList})
    for (int row = 0; row < grid->rowCount(); ++row)
      for (int col = 0; col < grid->columnCount(); ++col)
        if (const QTableWidgetItem* item = grid->item(row, col)) {
          EXPECT_FALSE(item->flags() & Qt::ItemIsEditable) << grid->objectName().toStdString() << " " << col;
        }
  niche->setFocus();
  niche->setCurrentCell(0, 1);
  // The keys go to the grid itself, as a user's would, and so respect the item flags that Type
  // passes by.
  QTest::keyClicks(niche, "12");
  EXPECT_EQ("", GridCell(niche, 0, 1));
}
