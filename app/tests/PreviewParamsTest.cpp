// The preview parameters dialog: its grids and captions per drawer kind, the depth shown
// less the standard drawer's depth margin, "Авто" heights, and applies that write all
// of the controls or, when one does not read, nothing.
#include "app/preview/BoxSetupFile.h"
#include "app/preview/FormBoxPreview.h"
#include "app/preview/FormBoxPreviewParams.h"
#include "app/tests/AppTestSupport.h"
#include "app/tests/InterfaceLanguage.h"
#include "app/frames/FrameKernel.h"

#include "boxes/BoxKinds.h"
#include "boxes/BoxParams.h"
#include "boxes/BoxesSetupParams.h"
#include "persistence/XBSDoc.h"
#include "widgets/QtText.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <string>

namespace {

// A cell with no item reads as an empty string, so a missing cell fails a text comparison instead
// of crashing the test.
std::string Cell(QTableWidget* Grid, int Row, int Col)
{
  QTableWidgetItem* item = Grid->item(Row, Col);
  return item ? FromQt(item->text()) : std::string();
}

// Turns the object into the text of a document through its own SaveTo, so that two states compare
// as strings. It sees only what SaveTo writes; CurrentWidth is compared apart from it below.
std::string Saved(const TXBSObject& Object)
{
  TXBSDoc doc;
  Object.SaveTo(&doc);
  return doc.GetDataString();
}

// Owns the drawer type and the setup that the dialogs work on. Make or MakeKind has to run before
// a dialog is built, because they fill the pointers in Data; a callback put into Data stays there
// through later calls of Make.
class PreviewParamsTest : public ::testing::Test, public TWithApplication {
protected:
  // Replaces the type and the setup, freeing the former ones, so no dialog built on those may
  // still be alive. The tests that loop over kinds keep the dialog local to one pass for this.
  void Make(std::unique_ptr<TBoxParamsCustom> Box)
  {
    Type = std::move(Box);
    Type->SetDefaults();
    TBoxWidthList& list = Type->BoxWidthList();
    // The lengths the type starts with are dropped, so the grid has exactly three rows and the
    // middle one, 450, is active. The depths expected below are worked out from these numbers.
    list.Clear();
    for (double w : {350.0, 450.0, 500.0})
      list.AddNew().Width = w;
    list.SetActiveIndex(1);
    Setup = NewDefaultBoxesSetupParams();
    // Plain pointers without ownership: they have to be set again whenever Setup or Type is
    // replaced.
    Data.SetupParams = Setup.get();
    Data.BoxParams = Type.get();
  }
  // DepthMinus is the margin between a length in the list and the depth the dialog shows: with 20,
  // the length 450 shows as 430.
  std::unique_ptr<TBoxParamsCustom> Standart(double DepthMinus)
  {
    auto box = std::make_unique<TBoxParamsStandart>();
    box->SetDefaults();
    box->BoxDepthMinus = DepthMinus;
    return box;
  }
  // A type of the kind a case names: "standart", "shelf", or "falsity" (a metal system
  // with a false front).
  void MakeKind(const std::string& Kind)
  {
    // A name that is neither "standart" nor "shelf" falls through to the metal system with the
    // false front.
    if (Kind == "standart")
      return Make(Standart(0));
    if (Kind == "shelf")
      return Make(std::make_unique<TBoxParamsBoard>());
    auto sys = std::make_unique<TBoxParamsSys>();
    sys->SetDefaults();
    sys->FacadeType = bsftFalsity;
    Make(std::move(sys));
  }

  std::unique_ptr<TBoxParamsCustom> Type;
  std::unique_ptr<TBoxesSetupParams> Setup;
  TBoxesPreviewParamsData Data;
};

} // namespace

TEST_F(PreviewParamsTest, GridsAndCaptionsPerKind)
{
  // HeightRows counts the caption row 0 as well. Five boxes give 1 + 5 = 6 rows where each facade
  // has a height, but 1 + 4 = 5 where the rows are the gaps between neighbours.
  struct TCase {
    const char* Kind;
    int HeightRows;
    const char* HeightTitle, *CountTitle, *Column, *Equal;
    // HeightWay also tells the two sorts of grid apart: true where the rows are facades, false
    // where they are gaps. The one-box checks at the end depend on it.
    bool HeightWay, Depth;
  } cases[] = {
      {"standart", 6, "Высоты фасадов", "Количество ящиков", "Высота", "Все фасады одной высоты", true, true},
      {"shelf", 5, "Расстояния до полок (считая сверху)", "Количество полок", "Зазор ZA", "Равномерно", false, true},
      {"falsity", 5, "Высоты фасадов", "Количество ящиков", "Зазор ZA", "Равномерно", false, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Kind);
    MakeKind(c.Kind);
    Setup->BoxCount = 5;
    TFrmBoxPreviewParams dialog(Data);
    // In Qt a child of a window that is not shown reports isVisible() as false, so the visibility
    // checks mean something only after show().
    dialog.show();
    EXPECT_EQ(dialog.HeightsGrid()->rowCount(), c.HeightRows);
    EXPECT_EQ(Cell(dialog.HeightsGrid(), 0, 0), "Номер");
    EXPECT_EQ(Cell(dialog.HeightsGrid(), 0, 1), c.Column);
    EXPECT_EQ(Cell(dialog.HeightsGrid(), 1, 1), "Авто");
    EXPECT_EQ(FromQt(dialog.HeightsGroup()->title()), c.HeightTitle);
    EXPECT_EQ(FromQt(dialog.CountGroup()->title()), c.CountTitle);
    EXPECT_EQ(FromQt(dialog.EqualCheck()->text()), c.Equal);
    EXPECT_TRUE(dialog.EqualCheck()->isVisible());
    EXPECT_EQ(dialog.HeightGroup()->isVisible(), c.HeightWay);
    EXPECT_EQ(dialog.DepthGroup()->isVisible(), c.Depth);
    EXPECT_EQ(dialog.CountBox()->currentText(), "5");
    EXPECT_FALSE(dialog.ApplyButton()->isVisible()) << "no preview to ask";
    ASSERT_EQ(dialog.LengthsGrid()->rowCount(), 3);
    // The lengths grid has no caption row: its row equals the index in the width list, while row r
    // of the heights grid stands for height r - 1.
    EXPECT_EQ(dialog.LengthsGrid()->currentRow(), 1);

    // One box: a single facade has no equal-height choice; a single gap is not edited.
    dialog.CountBox()->setCurrentIndex(0);
    // Index 0 is a count of one. The standard drawer then hides the check box, while the kinds
    // with gaps keep it visible and disable the grid instead.
    EXPECT_EQ(dialog.EqualCheck()->isVisible(), !c.HeightWay);
    if (!c.HeightWay) {
      EXPECT_FALSE(dialog.HeightsGrid()->isEnabled());
    }
  }
}

TEST_F(PreviewParamsTest, DepthLessTheMarginAndHeightsWrittenOnApply)
{
  Make(Standart(20));
  Setup->BoxCount = 3;
  // Facade 1 has a stored 0 and facade 3 has no entry at all; both mean an automatic height. The
  // 200 at index 1 appears in row 2, below the caption row.
  Setup->Facade().FacadeHeights().Heights = {0, 200};
  Setup->Box().SizeTop = false;
  int asked = 0;
  // With a callback present the dialog shows its apply button; the counter tells how often the
  // preview was asked to update.
  Data.OnUpdateViewProc = [&] { ++asked; };
  TFrmBoxPreviewParams dialog(Data);
  dialog.show();
  EXPECT_TRUE(dialog.ApplyButton()->isVisible());
  EXPECT_EQ(FromQt(dialog.DepthEdit()->text()), "430");
  EXPECT_EQ(Cell(dialog.HeightsGrid(), 2, 1), "200");
  EXPECT_EQ(Cell(dialog.HeightsGrid(), 3, 1), "Авто");
  EXPECT_EQ(BoxImageName(dialog.HeightPicture()), "MainHeightKorob");
  // Moving from the box height to the offset swaps the picture and the enabled edit, and later
  // decides that SizeTop is written as true.
  dialog.OffsetRadio()->setChecked(true);
  EXPECT_EQ(BoxImageName(dialog.HeightPicture()), "MainHeightFacade");
  EXPECT_FALSE(dialog.HeightEdit()->isEnabled());
  EXPECT_TRUE(dialog.OffsetEdit()->isEnabled());

  dialog.LengthsGrid()->selectRow(2);
  // 500 less the margin of 20. Going back to row 1 before typing makes the new depth belong to the
  // length that was active at the start.
  EXPECT_EQ(FromQt(dialog.DepthEdit()->text()), "480");
  dialog.LengthsGrid()->selectRow(1);
  dialog.DepthEdit()->setText("400");
  // A comma is accepted as the decimal separator: this is read back as 12.5.
  dialog.OffsetEdit()->setText("12,5");
  dialog.HeightsGrid()->item(1, 1)->setText("0");
  EXPECT_EQ(Cell(dialog.HeightsGrid(), 1, 1), "Авто") << "0 shows as automatic";
  dialog.HeightsGrid()->item(3, 1)->setText("150");
  // Index 2 is three boxes, which is already current, and Qt sends no change signal for an index
  // that stays the same.
  dialog.CountBox()->setCurrentIndex(2); // unchanged count keeps the typed cells
  dialog.ApplyButton()->click();

  EXPECT_EQ(asked, 1);
  EXPECT_EQ(Type->BoxWidthList().ActiveIndex(), 1);
  // The margin is added back on writing: 400 typed + 20 = 420.
  EXPECT_EQ(Type->BoxWidthList().CurrentWidth, 420);
  EXPECT_TRUE(Setup->Box().SizeTop);
  EXPECT_EQ(Setup->Box().SizeTopValue, 12.5);
  EXPECT_EQ(Setup->BoxCount, 3);
  const std::vector<double>& h = Setup->Facade().FacadeHeights().Heights;
  // An assertion, not an expectation, since h[2] is read below. The list may be longer than the
  // number of boxes.
  ASSERT_GE(h.size(), 3u);
  EXPECT_EQ(h[0], 0);
  EXPECT_EQ(h[1], 200);
  EXPECT_EQ(h[2], 150);
}

TEST_F(PreviewParamsTest, AnApplyThatFailsWritesNothing)
{
  Make(Standart(20));
  Setup->BoxCount = 2;
  int asked = 0;
  Data.OnUpdateViewProc = [&] { ++asked; };
  // Taken before the dialog exists, so a write made while it is being built would show as a
  // difference too.
  const std::string setupBefore = Saved(*Setup), typeBefore = Saved(*Type);
  const double widthBefore = Type->BoxWidthList().CurrentWidth;
  {
    TFrmBoxPreviewParams dialog(Data);
    dialog.LengthsGrid()->selectRow(0);
    dialog.DepthEdit()->setText("300");
    dialog.CountBox()->setCurrentIndex(4);
    // The edits before this one are valid; this single text is not a number, and it has to hold
    // back the length, the depth and the count along with itself.
    dialog.HeightEdit()->setText("высота");
    // Three ways into the same apply are tried in turn: the button, the direct call and OK. The
    // click works although the dialog is not shown, as Qt asks only that the button is enabled.
    dialog.ApplyButton()->click();
    EXPECT_FALSE(dialog.ApplyControls());
    dialog.accept();
    EXPECT_EQ(dialog.result(), 0) << "OK keeps the dialog open";
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(Saved(*Setup), setupBefore);
    EXPECT_EQ(Saved(*Type), typeBefore);
    EXPECT_EQ(Type->BoxWidthList().CurrentWidth, widthBefore);

    // Choosing another length and growing the count is not written by a cancel.
    dialog.HeightEdit()->setText("100");
    // The bad text has been replaced by now, so an apply could go through; the values stay as they
    // were because of the cancel. The checks after the block run once the dialog is destroyed.
    dialog.reject();
  }
  EXPECT_EQ(Saved(*Setup), setupBefore);
  EXPECT_EQ(Type->BoxWidthList().ActiveIndex(), 1);
}

TEST_F(PreviewParamsTest, EnterCopiesTheRowWhenAllAreEqualAndMovesOn)
{
  Make(Standart(0));
  Setup->BoxCount = 3;
  Setup->Facade().AllFacadeEqualsHeight = false;
  TFrmBoxPreviewParams dialog(Data);
  dialog.show();
  dialog.HeightsGrid()->setCurrentCell(2, 1);
  dialog.HeightsGrid()->item(2, 1)->setText("180");
  // Called directly in place of a key press. With the check box off it only moves from row 2 to
  // row 3 and leaves the other rows alone.
  dialog.HeightsGridEnter();
  EXPECT_EQ(dialog.HeightsGrid()->currentRow(), 3);
  EXPECT_EQ(Cell(dialog.HeightsGrid(), 1, 1), "Авто");
  dialog.HeightsGridEnter();
  // Row 0 holds the captions, so the step after row 3 wraps to row 1.
  EXPECT_EQ(dialog.HeightsGrid()->currentRow(), 1) << "after the last row, the first";
  dialog.EqualCheck()->setChecked(true);
  dialog.HeightsGrid()->setCurrentCell(2, 1);
  dialog.HeightsGrid()->item(2, 1)->setText("180");
  dialog.HeightsGridEnter();
  for (int r = 1; r <= 3; ++r)
    EXPECT_EQ(Cell(dialog.HeightsGrid(), r, 1), "180") << r;
}

// What the dialog can set at most bounds the counts read back: a count beyond it, from
// the window settings or from a setup file of either form, reads as the default.
TEST_F(PreviewParamsTest, CountsBeyondTheDialogReadAsDefaults)
{
  Make(Standart(0));
  Setup->BoxCount = MaxPreviewBoxCount;
  {
    TFrmBoxPreviewParams dialog(Data);
    EXPECT_EQ(dialog.CountBox()->count(), MaxPreviewBoxCount);
    // The items start at one box, so the last index stands for the greatest count.
    dialog.CountBox()->setCurrentIndex(MaxPreviewBoxCount - 1);
    dialog.accept();
  }
  EXPECT_EQ(Setup->BoxCount, MaxPreviewBoxCount);
  EXPECT_LE(Setup->Facade().FacadeHeights().HeightsCount(), MaxPreviewHeightsCount);

  namespace fs = std::filesystem;
  // The process id in the name keeps test processes running at the same time out of each other's
  // files.
  const fs::path dir = fs::temp_directory_path() / ("kd_counts_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  // The count and the heights are judged separately: a count of 0 with 3 heights reads as 1 box
  // and still 3 heights. One beyond either limit gives the default, 1 or 0, and is not cut down to
  // the limit.
  struct TCase {
    int64_t Count;
    int Heights;
    int ReadCount;
    int ReadHeights;
  } cases[] = {
      {1, 0, 1, 0},
      {MaxPreviewBoxCount, MaxPreviewHeightsCount, MaxPreviewBoxCount, MaxPreviewHeightsCount},
      {MaxPreviewBoxCount + 1, MaxPreviewHeightsCount + 1, 1, 0},
      {0, 3, 1, 3},
      {-5, 0, 1, 0},
      {2147483647, 5000, 1, 0},
  };
  for (const TCase& c : cases) {
    const std::string what = std::to_string(c.Count) + " boxes, " + std::to_string(c.Heights) + " heights";
    // Writes the same nodes under whichever parent it is given, so the window settings and the XBS
    // file are tested with equal content. The values are named from Value1 on.
    auto write = [&c](TXBSNode* Node) {
      Node->WriteInteger("BoxCount", static_cast<int32_t>(c.Count));
      TXBSNode* heights = Node->FindOrCreate("Facade")->FindOrCreate("FacadeHeights")->FindOrCreate("Heights");
      for (int i = 0; i < c.Heights; ++i)
        heights->WriteFloat("Value" + std::to_string(i + 1), 10.0 + i);
    };
    TXBSDoc settings;
    write(settings.FindOrCreate("BoxesSetupParams"));
    TFormPreviewBox preview(&settings);
    EXPECT_EQ(preview.BoxesSetupParams().BoxCount, c.ReadCount) << "window settings, " << what;
    EXPECT_EQ(preview.BoxesSetupParams().Facade().FacadeHeights().HeightsCount(), c.ReadHeights)
        << "window settings, " << what;

    TXBSDoc file;
    file.WriteInteger("Version", 1);
    write(file.FindOrCreate("SetupParams"));
    file.SaveToFile(dir / "setup.boxx");
    TBoxesSetupParamsData xbs;
    xbs.LoadFromFile(dir / "setup.boxx");
    ASSERT_NE(xbs.SetupParams, nullptr) << what;
    EXPECT_EQ(xbs.SetupParams->BoxCount, c.ReadCount) << "XBS setup file, " << what;
    EXPECT_EQ(xbs.SetupParams->Facade().FacadeHeights().HeightsCount(), c.ReadHeights) << "XBS setup file, " << what;

    {
      // The inner block closes the stream, which flushes the text to disk before LoadFromFile
      // opens the file.
      std::ofstream xml(dir / "setup.xml", std::ios::binary);
      xml << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<BoxesSetupParams><BoxCount>" << c.Count
          << "</BoxCount><Facade><FacadeHeights><Heights>";
      for (int i = 0; i < c.Heights; ++i)
        xml << "<Value" << i + 1 << ">" << 10 + i << "</Value" << i + 1 << ">";
      xml << "</Heights></FacadeHeights></Facade></BoxesSetupParams>\n";
    }
    TBoxesSetupParamsData fromXml;
    fromXml.LoadFromFile(dir / "setup.xml");
    ASSERT_NE(fromXml.SetupParams, nullptr) << what;
    EXPECT_EQ(fromXml.SetupParams->BoxCount, c.ReadCount) << "XML setup file, " << what;
    EXPECT_EQ(fromXml.SetupParams->Facade().FacadeHeights().HeightsCount(), c.ReadHeights)
        << "XML setup file, " << what;
  }
  fs::remove_all(dir);
  QCoreApplication::processEvents(); // the views' actions go from the event loop
}

// Window settings whose values do not read (an unknown name, a text where a number
// belongs) open the preview with its defaults instead of failing at the start.
TEST_F(PreviewParamsTest, SettingsThatDoNotReadOpenWithTheDefaults)
{
  // Each entry spoils one value: two inside the setup's node, at different depths, and one beside
  // it at the root.
  const std::vector<std::function<void(TXBSNode*)>> damages = {
      [](TXBSNode* N) { N->FindOrCreate("BoxesSetupParams")->WriteString("WriteBoxesToBlock", "btNowhere"); },
      [](TXBSNode* N) {
        N->FindOrCreate("BoxesSetupParams")->FindOrCreate("Box")->WriteString("SetupSelectType", "bsstSideways");
      },
      [](TXBSNode* N) { N->WriteString("ViewStyle", "wireframe"); },
  };
  for (size_t i = 0; i < damages.size(); ++i) {
    TXBSDoc settings;
    // Good values that differ from the defaults stand next to the damaged one. Getting 600 and 1
    // back, not 720 and 4, shows that one unreadable value drops the settings around it too.
    settings.WriteFloat("Width", 720);
    settings.FindOrCreate("BoxesSetupParams")->WriteInteger("BoxCount", 4);
    damages[i](&settings);
    std::unique_ptr<TFormPreviewBox> preview;
    ASSERT_NO_THROW(preview = std::make_unique<TFormPreviewBox>(&settings)) << i;
    EXPECT_EQ(preview->BoxesSetupParams().BoxCount, 1) << i;
    EXPECT_EQ(preview->NicheWidth(), 600) << i;
    EXPECT_EQ(preview->ViewIndex(), 1u) << i;
  }
  QCoreApplication::processEvents(); // the views' actions go from the event loop
}

// The dialog opens over the preview at the screen's right side and keeps its width
// whatever the count (a caption that wraps instead of widening it), so it stays within a
// small screen, "Применить" too, with the heights' columns and their captions whole; in
// either language and for every kind.
TEST_F(PreviewParamsTest, TheDialogKeepsItsWidthWithinTheScreenAtEveryCount)
{
  // A fixed size to measure against, so the result does not depend on the display the test runs
  // on.
  const QRect Screen(0, 0, 1366, 768);
  for (const char* Language : {"ru", "en"}) {
    // Has to exist before the dialog is built, since the dialog's captions are measured in this
    // language.
    TInterfaceLanguage Speaking(Language);
    for (const char* Kind : {"standart", "shelf", "falsity"}) {
      SCOPED_TRACE(std::string(Language) + " " + Kind);
      MakeKind(Kind);
      Data.OnUpdateViewProc = [] {};
      Setup->BoxCount = 1;
      TFrmBoxPreviewParams dialog(Data);
      dialog.show();
      // Lets the pending layout work finish, so the width taken next is the settled one that each
      // count is compared with.
      QCoreApplication::processEvents();
      const int width = dialog.width();
      EXPECT_LE(width, Screen.width() * 2 / 3) << "room beside the preview";
      for (int n = 1; n <= 8; ++n) {
        SCOPED_TRACE(n);
        dialog.CountBox()->setCurrentIndex(n - 1);
        QCoreApplication::processEvents();
        EXPECT_EQ(dialog.width(), width) << "the width the dialog was placed with";
        EXPECT_LE(dialog.sizeHint().width(), Screen.width());
        QPushButton* apply = dialog.ApplyButton();
        ASSERT_TRUE(apply->isVisible());
        // The button's right edge in the dialog's own coordinates; beyond the dialog's width it
        // would be cut off.
        EXPECT_LE(apply->mapTo(&dialog, QPoint(apply->width(), 0)).x(), dialog.width());
        QTableWidget* heights = dialog.HeightsGrid();
        // The viewport leaves out the frame and a vertical scroll bar, so this also fails if a bar
        // appears and covers part of a column.
        EXPECT_GE(heights->viewport()->width(), heights->columnWidth(0) + heights->columnWidth(1))
            << "both columns of the heights show whole";
        const QFontMetrics metrics(heights->font());
        EXPECT_GE(heights->columnWidth(0), metrics.horizontalAdvance(heights->item(0, 0)->text()))
            << "the number column's caption whole";
        QCheckBox* equal = dialog.EqualCheck();
        // The standard drawer hides the check box at a count of one, and there is nothing to
        // measure then.
        if (equal->isVisible()) {
          EXPECT_LE(equal->width(), heights->width());
          // A caption that wraps needs more height the narrower it gets, so the height is checked
          // against the width it really has.
          EXPECT_GE(equal->height(), equal->heightForWidth(equal->width())) << "the caption is not cut";
        }
      }
    }
  }
}
