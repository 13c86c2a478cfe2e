/*
 * Exercises the parameter frames of three drawer kinds inside one host, from loading a record,
 * through clicks and typed cells, to applying the result. Each adapter edits a working copy behind
 * Params(), and a failed ApplyBoxParams leaves the caller's record alone; so tests read Params()
 * for what was taken in so far and the record for the outcome. Edit comes first in most tests,
 * because it picks the page and enables its controls. The choice buttons then decide which rows,
 * groups, pictures and fastener kinds are offered, and the tests compare these with expected names
 * and tables.
 */
#include "app/frames/BoardFrame.h"
#include "app/frames/BoxParamsHost.h"
#include "app/frames/FrameKernel.h"
#include "app/frames/GuideRailsFrame.h"
#include "app/frames/HoleListFrame.h"
#include "app/frames/StandartFrame.h"
#include "app/frames/SysFrame.h"
#include "app/tests/AppTestSupport.h"
#include "app/tests/FrameTestSupport.h"
#include "boxes/BoxKinds.h"
#include "furniture/ParamFastenerKinds.h"
#include "services/NumberText.h"
#include "settings/MvrParams.h"

#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>

#include <set>

#include <string>
#include <vector>

namespace {

std::string Text(const QLineEdit* Edit)
{
  return Edit->text().toStdString();
}

// Takes the rows that exist now, top to bottom, so comparing the result with a list also checks
// the number and order of rows.
std::vector<std::string> Column(const QTableWidget* Grid, int Col)
{
  std::vector<std::string> cells;
  for (int row = 0; row < Grid->rowCount(); ++row)
    cells.push_back(GridCell(Grid, row, Col));
  return cells;
}

// A page that is not in Tabs has index -1, for which isTabVisible gives false, so it counts as not
// shown.
bool TabShown(const QTabWidget* Tabs, const QWidget* Page)
{
  return Tabs->isTabVisible(Tabs->indexOf(Page));
}

// The program's three kinds in a host, with a fake fastener chooser; each record
// is loaded for editing as the main window does it.
class KindFramesTest : public ::testing::Test, public TWithApplication {
protected:
  // Registers the kinds first, then gives each record its defaults, one drawer width and, for the
  // standard drawer, a groove, so that a test can apply without errors unless it spoils something
  // itself.
  KindFramesTest()
  {
    TBoxFrameContext context;
    context.SelectFast = Chooser.Func();
    // No groove is ever chosen through this context; the test that needs one builds its own host.
    context.ChooseCutBox = [](TCutDocument&) -> TCutParams* { return nullptr; };
    // The order here is the page order: 0 for the system, 1 for the standard drawer, 2 for the
    // shelf. The adapter accessors below count on it.
    Host.InitBoxes({{"TBoxesFrameAdapterSys",
                     [](QWidget* Page, const TBoxFrameContext& C) -> std::unique_ptr<TBoxesFrameAdapter> {
                       return TBoxesFrameAdapter::Create<TBoxesFrameAdapterSys>(Page, C);
                     }},
                    {"TBoxesFrameAdapterStandart",
                     [](QWidget* Page, const TBoxFrameContext& C) -> std::unique_ptr<TBoxesFrameAdapter> {
                       return TBoxesFrameAdapter::Create<TBoxesFrameAdapterStandart>(Page, C);
                     }},
                    {"TBoxesFrameAdapterBoard",
                     [](QWidget* Page, const TBoxFrameContext& C) -> std::unique_ptr<TBoxesFrameAdapter> {
                       return TBoxesFrameAdapter::Create<TBoxesFrameAdapterBoard>(Page, C);
                     }}},
                   context);
    for (TBoxParamsCustom* box : std::initializer_list<TBoxParamsCustom*>{&Standart, &Sys, &Board}) {
      box->SetDefaults();
      // Cleared first, so exactly one width is left whatever the defaults put in.
      box->BoxWidthList().Clear();
      box->BoxWidthList().AddNew().Width = 450;
    }
    // A groove without a name fails the apply when the construction needs one, so the default
    // record has to carry a named groove.
    Standart.CutForBottom().SetName("Паз 4x8");
    Standart.CutForBottom().SetWidth(4);
    Standart.CutForBottom().SetDepth(8);
  }

  // Loading with true leaves the frames read-only; SetEnabledBox then opens them. Both steps are
  // needed before any click, since click() does nothing on a disabled button.
  void Edit(TBoxParamsCustom& Box)
  {
    Host.LoadBoxParams(&Box, true);
    Host.SetEnabledBox(true);
  }

  // The casts are to references, so a page order that no longer matches the index throws
  // std::bad_cast instead of handing out a wrong adapter.
  TBoxesFrameAdapterStandart& StandAdapter() { return dynamic_cast<TBoxesFrameAdapterStandart&>(Host.Adapter(1)); }
  TFrmBoxParamsStandart& Stand() { return *StandAdapter().Frame(); }
  TBoxesFrameAdapterSys& SysAdapter() { return dynamic_cast<TBoxesFrameAdapterSys&>(Host.Adapter(0)); }
  TFrmBoxParamsSys& SysFrame() { return *SysAdapter().Frame(); }
  TBoxesFrameAdapterBoard& BoardAdapter() { return dynamic_cast<TBoxesFrameAdapterBoard&>(Host.Adapter(2)); }
  TFrmBoxParamsBoard& BoardFrame() { return *BoardAdapter().Frame(); }

  // The standard drawer's choices as the user clicks them.
  void PressConstruction(int Construction) { Stand().ConstructionButtons.at(static_cast<size_t>(Construction))->click(); }
  // The position equals the value of the record's field: bbtInsertPanel, for one, is button 4. An
  // index out of range throws.
  void PressBottom(int Bottom) { Stand().RBBottomType.at(static_cast<size_t>(Bottom))->click(); }
  // Looked up by button id, not by position. The ids show in the picture names: 0 gives
  // RailBottom, 1 RailSide, 2 RailUnderBottom.
  void PressRails(int Rails) { Stand().RailsTypeGroup->button(Rails)->click(); }

  // Declared ahead of Host, so it is destroyed after the frames that were given its function.
  TFakeFastChooser Chooser;
  TFrmBoxParams Host;
  TBoxParamsStandart Standart;
  TBoxParamsSys Sys;
  TBoxParamsBoard Board;
};

} // namespace

TEST_F(KindFramesTest, EachKindOpensOnItsOwnPage)
{
  ASSERT_EQ(3, Host.count());
  EXPECT_EQ("Система Box", Host.tabText(0).toStdString());
  EXPECT_EQ("Направляющие", Host.tabText(1).toStdString());
  EXPECT_EQ("Выдвижная полка", Host.tabText(2).toStdString());
  // The page's object name is "Tab" followed by the name the adapter was registered under.
  EXPECT_EQ("TabTBoxesFrameAdapterStandart", Host.widget(1)->objectName().toStdString());
  const std::vector<std::pair<TBoxParamsCustom*, int>> cases = {{&Sys, 0}, {&Standart, 1}, {&Board, 2}};
  // Loading a record is enough to switch: its kind selects the page, and the other two tabs are
  // hidden.
  for (const auto& [box, page] : cases) {
    Host.LoadBoxParams(box, true);
    EXPECT_EQ(page, Host.currentIndex());
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(i == page, Host.isTabVisible(i)) << page << " " << i;
  }
}

// Applies without a single edit and expects the record to equal a copy made before loading. A
// field lost or rounded on its way into a control and back, or overwritten while the controls are
// refreshed, fails here.
TEST_F(KindFramesTest, StandardDrawerAppliesWhatItLoaded)
{
  Standart.BoxConstruction = bctVertFront;
  Standart.BoxBottomType = bbtInsertPanel;
  Standart.BoxGuideRailsType = bgrtSide;
  Standart.CutInFacade = true;
  Standart.CutInFacadeType = ciftCutter;
  Standart.CutFacadeAdd = 2.5;
  Standart.BoxDepthMinus = 10;
  Standart.KorpPlus = 20;
  Standart.OffsetBottomPanel = 1.5;
  Standart.OffsetTop = 30;
  Standart.OffsetBottomFast = 40;
  Standart.BackPanelOnBottom = true;
  Standart.FalsityPanelYEqalsTopPanelY = true;
  Standart.OffsetSide = 7;
  Standart.RailsInCutDepth = 3;
  Standart.BottomInsertDepth = 6;
  Standart.CutForRailsBackWidth = 11;
  Standart.FastSetupBox().SetupFastener = true;
  Standart.FastSetupBox().SizeInter = 300;
  Standart.FastSetupBox().FastMainCountAfter = 3;
  Standart.FastSetupFacadeVert().FastAdditionalCountBefore = 2;
  Standart.FastSetupFacadeHor().SetupFastener = true;
  Standart.FastSetupFacadeVert().SetupFastener = true;
  // Has to be taken before the apply, which writes into Standart itself.
  const std::unique_ptr<TBoxParamsCustom> before = Standart.MakeCopy();
  Edit(Standart);
  TFrmBoxParamsStandart& f = Stand();
  // The position in ConstructionButtons follows the record's value, here 5 for bctVertFront. The
  // widget's own name ends in 4, so its number must not be used as an index.
  EXPECT_TRUE(f.ConstructionButtons[5]->isChecked());
  EXPECT_EQ("SpeedButtonKon4", f.ConstructionButtons[5]->objectName().toStdString());
  EXPECT_TRUE(f.RBBottomType[4]->isChecked());
  EXPECT_EQ(FloatToText(2.5), Text(f.EditCutFacadeAdd));
  // An inserted bottom has no grooves, nor the facade above it: no "X3".
  EXPECT_EQ((std::vector<std::string>{"X1", "Y1", "X2", "Y2", "Y3"}), Column(f.StringGridPaz, 0));
  // X1 is OffsetSide = 7, X2 is RailsInCutDepth = 3 and Y3 is BottomInsertDepth = 6; the two zeros
  // are rows this test did not set.
  EXPECT_EQ((std::vector<std::string>{"7", "0", "3", "0", "6"}), Column(f.StringGridPaz, 1));
  TErrorList errors;
  ASSERT_TRUE(Host.ApplyBoxParams(errors)) << (errors.empty() ? "" : errors[0]);
  EXPECT_TRUE(TBoxParamsCustom::BoxesEqual(*before, Standart));
}

// Bottoms 2 and 3 are laid on and cannot go with rails under the bottom (2). The record starts
// with bottom 2, so the click on the rails must also move the choice to bottom 0 and swap the
// pages of holes and fasteners.
TEST_F(KindFramesTest, RailsUnderTheBottomTakeTheLaidOnBottomsAway)
{
  Standart.BoxBottomType = bbtAddOnPanelDVP;
  Edit(Standart);
  TFrmBoxParamsStandart& f = Stand();
  TFrmBoxGuideRails& rails = *StandAdapter().FrameBoxesGuideRails();
  EXPECT_TRUE(TabShown(rails.PageControlGuidRailsHoles, rails.TabSheetHolesBox));
  EXPECT_FALSE(TabShown(rails.PageControlGuidRailsHoles, rails.TabSheetHolesSidePlast));
  EXPECT_FALSE(TabShown(f.PageControlFast, f.TabSheetFastSides));

  f.PageControlStandart->setCurrentWidget(f.TabSheetStandFast);
  PressRails(2);
  EXPECT_TRUE(f.RBBottomType[0]->isChecked());
  // isHidden() tells whether the widget itself was hidden. isVisible() would be false for
  // everything here, because the host window is not shown.
  EXPECT_TRUE(f.RBBottomType[2]->isHidden());
  EXPECT_TRUE(f.RBBottomType[3]->isHidden());
  EXPECT_FALSE(TabShown(rails.PageControlGuidRailsHoles, rails.TabSheetHolesBox));
  EXPECT_TRUE(TabShown(rails.PageControlGuidRailsHoles, rails.TabSheetHolesSidePlast));
  EXPECT_TRUE(TabShown(f.PageControlFast, f.TabSheetFastSides));
  // The name changes in both parts: the bottom fell back to one in grooves, and the rails are now
  // under it.
  EXPECT_EQ("StandBotCutsPanelsRailUnderBottom", BoxImageName(f.ImageDno));
  EXPECT_EQ("X max", GridCell(f.StringGridPaz, f.StringGridPaz->rowCount() - 1, 0));

  // Makes the page that is about to vanish the current one, so that hiding it has to move the user
  // to another page.
  f.PageControlFast->setCurrentWidget(f.TabSheetFastSides);
  PressRails(0);
  EXPECT_FALSE(f.RBBottomType[2]->isHidden());
  EXPECT_FALSE(TabShown(f.PageControlFast, f.TabSheetFastSides));
  EXPECT_EQ(0, f.PageControlFast->currentIndex()) << "the hidden page is left";
}

// The picture name is put together from the choices. For {4, 2, 1, true}, bottom 2 gives
// AddOnPanelDVP, rails 1 give RailSide and the facade groove adds "_Cut". Bottoms 0 and 1 share
// CutsPanels.
TEST_F(KindFramesTest, BottomPictureFollowsBottomRailsAndFacadeGroove)
{
  struct TCase {
    int Construction, Bottom, Rails;
    bool Groove;
    const char* Picture;
  };
  const TCase cases[] = {
      {0, 0, 0, false, "StandBotCutsPanelsRailBottom"},
      {0, 1, 1, false, "StandBotCutsPanelsRailSide"},
      {4, 0, 0, true, "StandBotCutsPanelsRailBottom_Cut"},
      {4, 2, 1, true, "StandBotAddOnPanelDVPRailSide_Cut"},
      {4, 3, 0, true, "StandBotAddOnPanelDSPRailBottom"}, // no facade groove over a chipboard bottom
      {0, 2, 0, false, "StandBotAddOnPanelDVPRailBottom"},
      {5, 4, 2, true, "StandBotInsertPanelRailUnderBottom"},
      {6, 4, 1, false, "StandBotInsertPanelRailSide"},
  };
  Edit(Standart);
  TFrmBoxParamsStandart& f = Stand();
  for (const TCase& c : cases) {
    // Rails go first, since switching them to 2 can replace a laid-on bottom and so undo a choice
    // made earlier.
    PressRails(c.Rails);
    PressBottom(c.Bottom);
    PressConstruction(c.Construction);
    // setChecked gives the wanted state whatever the previous case left, and works on a hidden box
    // too. It does not emit clicked, so UpdateControls is called by hand.
    f.CheckBoxFrezFas->setChecked(c.Groove);
    StandAdapter().UpdateControls();
    EXPECT_EQ(c.Picture, BoxImageName(f.ImageDno)) << c.Construction << c.Bottom << c.Rails << c.Groove;
    // The groove is offered from construction 4 on and for bottoms below 3. In {4, 3, 0, true} the
    // box is ticked but hidden, and the tick must not add "_Cut" to the picture.
    EXPECT_EQ(c.Construction >= 4 && c.Bottom < 3, !f.CheckBoxFrezFas->isHidden());
    EXPECT_EQ(c.Bottom == 4, !f.GroupBoxBackAndFalsityPos->isHidden());
    EXPECT_EQ(c.Construction < 4, !f.CheckBoxFalsityPanelPos->isHidden());
    EXPECT_EQ(c.Construction < 2, !f.GroupBoxCutFalsity->isHidden());
  }
}

// The same group is taken from one picture set to the other: construction 1 over bottom 1 gives
// the "Vkl" pictures, construction 4 over bottom 4 the "Nakl" ones.
TEST_F(KindFramesTest, BackPanelPicturesFollowConstructionAndBottom)
{
  Edit(Standart);
  TFrmBoxParamsStandart& f = Stand();
  PressRails(2);
  PressBottom(1);
  PressConstruction(1);
  EXPECT_EQ("StandHolesBackCutSidesVkl", BoxImageName(f.FrmHolesBack->ImageFast));
  EXPECT_EQ("StandCutBackVkl", BoxImageName(f.ImageCutBack));
  EXPECT_EQ("StandCutFalsityVkl", BoxImageName(f.ImageCutFalsity));
  PressBottom(4);
  PressConstruction(4);
  EXPECT_EQ("StandHolesBackCutPanelsAndInsertNakl", BoxImageName(f.FrmHolesBack->ImageFast));
  EXPECT_EQ("StandCutBackNakl", BoxImageName(f.ImageCutBack));
  PressConstruction(2); // other constructions keep the pictures
  EXPECT_EQ("StandCutBackNakl", BoxImageName(f.ImageCutBack));
  // The lower edge on the bottom's level needs no cut-out; it is free only while the
  // panel does not stand on the bottom.
  f.CheckBoxBackPanelYEqalsTopPanelY->click();
  EXPECT_TRUE(f.GroupBoxCutBack->isHidden());
  // With the panel standing on the bottom its lower edge is settled, so the box for that edge is
  // disabled.
  f.CheckBoxBackPanelPos->click();
  EXPECT_FALSE(f.CheckBoxBackPanelYEqalsTopPanelY->isEnabled());
}

// Construction 4 takes a minifix, a pin or a corner for the facade, construction 0 only a screw or
// a pin. A minifix chosen under the first must therefore disappear, from the working copy and from
// the cell, on the switch to the second.
TEST_F(KindFramesTest, AFacadeFastenerTheConstructionCannotTakeIsDropped)
{
  Edit(Standart);
  TFrmBoxParamsStandart& f = Stand();
  PressConstruction(4);
  auto minifix = std::make_unique<TMiniFixFastener>();
  // The name holds a carriage return; the grid cell is expected to show just the part before it.
  minifix->SetName("Минификс\r15");
  Chooser.Next = std::move(minifix);
  f.FastGridDblClick(2);
  // The filter is a set of bits, one for each fastener kind, joined with |.
  EXPECT_EQ(FastKind(pftMiniFix) | FastKind(pftPin) | FastKind(pftLCorner), Chooser.LastFilter);
  ASSERT_NE(nullptr, StandAdapter().Params()->Fasts().Facade());
  EXPECT_EQ("Минификс", GridCell(f.StringGridFFKrep, 1, 0));
  PressConstruction(0);
  EXPECT_EQ(nullptr, StandAdapter().Params()->Fasts().Facade());
  EXPECT_EQ("", GridCell(f.StringGridFFKrep, 1, 0));
  // Opens the chooser once more to see the filter that goes with the new construction.
  f.FastGridDblClick(2);
  EXPECT_EQ(FastKind(pftScrew) | FastKind(pftPin), Chooser.LastFilter);
}

// Walks through the bottoms and checks what a double click on the bottom's fastener grid asks for:
// nothing for bottom 0, screws for bottom 1, four kinds for bottom 3. The step and offset controls
// change along with it.
TEST_F(KindFramesTest, BottomFastenerChoiceFollowsTheBottom)
{
  Edit(Standart);
  TFrmBoxParamsStandart& f = Stand();
  PressBottom(0);
  f.FastGridDblClick(3);
  EXPECT_EQ(0, Chooser.Calls) << "a bottom in grooves all round has no fastener";
  EXPECT_FALSE(f.FastBottom.Step->isHidden());
  PressBottom(1);
  f.FastGridDblClick(3);
  // The count is 1, not 2, so the double click under bottom 0 never reached the chooser.
  EXPECT_EQ(1, Chooser.Calls);
  EXPECT_EQ(FastKind(pftScrew), Chooser.LastFilter);
  EXPECT_TRUE(f.FastBottom.Step->isHidden());
  EXPECT_TRUE(f.FastBottom.MainGroup->isHidden());
  EXPECT_EQ("Минимальный шаг расстановки", f.FastBottom.OffsetLabel->text().toStdString());
  PressBottom(3);
  f.FastGridDblClick(3);
  EXPECT_EQ(FastKind(pftScrew) | FastKind(pftMiniFix) | FastKind(pftPin) | FastKind(pftLCorner), Chooser.LastFilter);
  EXPECT_EQ("Минимальный отступ", f.FastBottom.OffsetLabel->text().toStdString());
  // Grid 4 is a different fastener, offered as a pin only, although bottom 3 has just allowed four
  // kinds for grid 3.
  f.FastGridDblClick(4);
  EXPECT_EQ(FastKind(pftPin), Chooser.LastFilter);
}

// The table's rows depend on the rails, so a row number does not always mean the same field: row 2
// is X2 with rails 1 and Y2 with rails 0. Typed values have to be stored in the working copy
// before the rows are rebuilt, or they would be lost or land in another field.
TEST_F(KindFramesTest, TypedGridValuesSurviveRowsComingAndGoing)
{
  Edit(Standart);
  TFrmBoxParamsStandart& f = Stand();
  PressRails(1);
  ASSERT_EQ("X2", GridCell(f.StringGridPaz, 2, 0));
  // Built with the program's own separator, so the text is a valid number whichever one is set.
  SetGridCell(f.StringGridPaz, 0, 1, std::string("12") + FormatSettings().DecimalSeparator + "5");
  SetGridCell(f.StringGridPaz, 2, 1, "4");
  PressRails(0);
  EXPECT_EQ((std::vector<std::string>{"X1", "Y1", "Y2", "X3"}), Column(f.StringGridPaz, 0));
  // No apply has happened yet; the change of rails alone has stored the typed value.
  EXPECT_EQ(12.5, StandAdapter().Params()->OffsetSide);
  PressRails(1);
  // The row is back with its value, which was kept in RailsInCutDepth while the row was away.
  EXPECT_EQ("4", GridCell(f.StringGridPaz, 2, 1));
  TErrorList errors;
  ASSERT_TRUE(Host.ApplyBoxParams(errors));
  EXPECT_EQ(12.5, Standart.OffsetSide);
  EXPECT_EQ(4, Standart.RailsInCutDepth);
}

// The default construction and bottom need a groove in the panels, so an empty name is an error.
// Construction 0 with bottom 3 needs none: the groove's controls are disabled and the same empty
// name passes.
TEST_F(KindFramesTest, AGrooveIsDemandedOnlyWhereThereIsOne)
{
  Standart.CutForBottom().SetName("");
  Edit(Standart);
  TFrmBoxParamsStandart& f = Stand();
  TErrorList errors;
  EXPECT_FALSE(Host.ApplyBoxParams(errors));
  EXPECT_EQ((TErrorList{"Не задан \"Паз на панелях короба\""}), errors);
  // The button has to stay usable here, as choosing a groove is how the user gets past the error.
  EXPECT_TRUE(f.ButtonBoxCutChoose->isEnabled());

  PressBottom(3);
  PressConstruction(0);
  EXPECT_FALSE(f.ButtonBoxCutChoose->isEnabled());
  EXPECT_FALSE(f.EditBoxCutH->isEnabled());
  // Emptied so that the list holds only what the next apply reports.
  errors.clear();
  EXPECT_TRUE(Host.ApplyBoxParams(errors)) << (errors.empty() ? "" : errors[0]);

  PressConstruction(4);
  // Bottom 3 hides this box, but click() still ticks it. The groove comes into play with bottom 2,
  // where only the facade is grooved; bottom 0 adds the grooves in the panels, and the title names
  // both.
  f.CheckBoxFrezFas->click();
  PressBottom(2);
  EXPECT_EQ("Паз на фасаде", f.GroupBoxCutBox->title().toStdString());
  EXPECT_FALSE(f.LabelCutFacade->isHidden());
  PressBottom(0);
  EXPECT_EQ("Паз на фасаде и панелях короба", f.GroupBoxCutBox->title().toStdString());
}

// Deleting empties the name, the width and the offset, which were "Паз 4x8", 4 and 1, but Offset2
// must stay at 3. A whole new TCutParams put in its place would lose it.
TEST_F(KindFramesTest, ClearingAGrooveKeepsItsOtherFields)
{
  Standart.CutForBottom().SetOffset2(3);
  Standart.CutForBottom().SetOffset(1);
  Edit(Standart);
  TFrmBoxParamsStandart& f = Stand();
  EXPECT_EQ("Паз 4x8", f.LabelBoxCutName->text().toStdString());
  f.ButtonBoxCutDelete->click();
  // Read from the working copy, as nothing has been applied to Standart yet.
  const TCutParams& cut = StandAdapter().Params()->CutForBottom();
  EXPECT_EQ("", cut.Name());
  EXPECT_EQ(0, cut.Width());
  EXPECT_EQ(0, cut.Offset());
  EXPECT_EQ(3, cut.Offset2());
  EXPECT_EQ("", f.LabelBoxCutName->text().toStdString());
}

// Follows a chosen groove to three places: the rails' groove in the frame, the record after the
// apply, and the preset file on disk. The fixture's host cannot be used, because its groove
// chooser returns nothing.
TEST_F(KindFramesTest, AChosenGrooveIsSavedWithThePresetsAndCopied)
{
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // The settings are placed in a temporary folder because the groove presets are stored beside
  // them, as CutEdge.xml.
  TMvrParams settings(dir.filePath("Settings.xml").toStdString(), false);
  // Puts the previous settings back even when an ASSERT leaves the test early. It is declared
  // after settings and so destroyed before it, which means the global pointer never refers to a
  // dead object.
  struct TRestore {
    TMvrParams* Previous;
    ~TRestore() { SetMvrParams(Previous); }
  } restore{SetMvrParams(&settings)};
  // The chooser's user makes a preset and confirms it.
  int asked = 0;
  TBoxFrameContext context;
  context.SelectFast = Chooser.Func();
  // The new groove is added to the document passed in and a pointer to that entry is returned, so
  // the preset exists in the document before the frame copies it.
  context.ChooseCutBox = [&asked](TCutDocument& Cuts) -> TCutParams* {
    ++asked;
    TCutParams& cut = Cuts.Add();
    cut.SetName("Паз 6x10");
    cut.SetWidth(6);
    cut.SetDepth(10);
    cut.SetOffset(2);
    return &cut;
  };
  TFrmBoxParams host;
  host.InitBoxes({{"TBoxesFrameAdapterStandart",
                   [](QWidget* Page, const TBoxFrameContext& C) -> std::unique_ptr<TBoxesFrameAdapter> {
                     return TBoxesFrameAdapter::Create<TBoxesFrameAdapterStandart>(Page, C);
                   }}},
                 context);
  // With false the frame is open for editing at once, with no SetEnabledBox call.
  host.LoadBoxParams(&Standart, false);
  auto& adapter = dynamic_cast<TBoxesFrameAdapterStandart&>(host.Adapter(0));
  adapter.Frame()->RailsTypeGroup->button(1)->click();
  adapter.Frame()->ButtonRailsCutChoose->click();
  EXPECT_EQ(1, asked);
  EXPECT_EQ("Паз 6x10", adapter.Frame()->LabelRailsCutName->text().toStdString());
  // Only the rails' groove has changed; the groove in the panels keeps its name.
  EXPECT_EQ("Паз 4x8", adapter.Frame()->LabelBoxCutName->text().toStdString());
  TErrorList errors;
  ASSERT_TRUE(host.ApplyBoxParams(errors));
  EXPECT_EQ(6, Standart.CutForRails().Width());
  EXPECT_EQ(2, Standart.CutForRails().Offset());
  // Read into a fresh document from the file, so the check covers what was really written and not
  // what is held in memory.
  TCutEdgeDocument stored;
  stored.LoadFromFile(dir.filePath("CutEdge.xml").toStdString());
  ASSERT_EQ(1u, stored.Cuts().Count());
  EXPECT_EQ("Паз 6x10", stored.Cuts()[0].Name());
}

// One boundary value feeds several captions, with "up to" at the even positions and "over" at the
// odd ones. The box has four such labels, the facade's horizontal group two.
TEST_F(KindFramesTest, IntervalLabelsFollowTheBoundary)
{
  Edit(Standart);
  TFrmBoxParamsStandart& f = Stand();
  // setText emits textChanged as typing does, so the captions must follow without an apply or a
  // change of focus.
  f.FastBox.Inter->setText("250");
  ASSERT_EQ(4u, f.FastBox.IntervalLabels.size());
  EXPECT_EQ("До 250", f.FastBox.IntervalLabels[0]->text().toStdString());
  EXPECT_EQ("Свыше 250", f.FastBox.IntervalLabels[1]->text().toStdString());
  EXPECT_EQ("До 250", f.FastBox.IntervalLabels[2]->text().toStdString());
  f.FastFacadeHor.Inter->setText("80");
  EXPECT_EQ(2u, f.FastFacadeHor.IntervalLabels.size());
  EXPECT_EQ("Свыше 80", f.FastFacadeHor.IntervalLabels[1]->text().toStdString());
}

// Loaded without Edit, so the frame stays read-only. The construction buttons and the page tabs
// must still work, so that a user can look through a drawer that is not being edited.
TEST_F(KindFramesTest, ReadOnlyStandardKeepsOnlyTheConstructionChoiceAndPages)
{
  Host.LoadBoxParams(&Standart, true);
  TFrmBoxParamsStandart& f = Stand();
  EXPECT_FALSE(f.EditDlBoxMinus->isEnabled());
  EXPECT_FALSE(f.ButtonBoxCutChoose->isEnabled()) << "the groove rule does not enable a read-only frame";
  EXPECT_FALSE(f.StringGridPaz->isEnabled());
  EXPECT_TRUE(f.ConstructionButtons[0]->isEnabled());
  EXPECT_TRUE(f.PageControlFast->isEnabled());
  // Opening the frame runs the groove rule again: the button is enabled because this record's
  // bottom and construction use a groove.
  Host.SetEnabledBox(true);
  EXPECT_TRUE(f.EditDlBoxMinus->isEnabled());
  EXPECT_TRUE(f.ButtonBoxCutChoose->isEnabled());
}

// The drawer system.

TEST_F(KindFramesTest, TheFacadeDrawersTableHidesTheProfileRowAndKeepsItsValues)
{
  // Four different numbers show where each field lands: the row goes by the front panel's material
  // and the column by the back's, so row 2, column 1 is MinusFalsityNotDSPBackDSP = 3.
  Sys.FacadeType = bsftFalsity;
  Sys.MinusFalsityDSPBackDSP = 1;
  Sys.MinusFalsityDSPBackNotDSP = 2;
  Sys.MinusFalsityNotDSPBackDSP = 3;
  Sys.MinusFalsityNotDSPBackNotDSP = 4;
  Edit(Sys);
  TFrmBoxParamsSys& f = SysFrame();
  QTableWidget* grid = f.StringGridBottom;
  ASSERT_EQ(3, grid->rowCount());
  EXPECT_EQ((std::vector<std::string>{" L - Ld =", "ДСП", "Профиль"}), Column(grid, 0));
  EXPECT_EQ("3", GridCell(grid, 2, 1));
  SetGridCell(grid, 2, 1, std::string("5") + FormatSettings().DecimalSeparator + "5");
  // Not a number on purpose. The row disappears before any apply could report it, and the stored
  // value becomes 0.
  SetGridCell(grid, 2, 2, "x");

  // With a facade the profile row is removed, so its two cells have to be stored first. The labels
  // and edits of the front panel go out of use with it.
  f.RadioButtonFacade->click();
  ASSERT_EQ(2, grid->rowCount());
  EXPECT_EQ((std::vector<std::string>{" L - Ld =", ""}), Column(grid, 0));
  EXPECT_EQ("Профиль", GridCell(grid, 0, 2));
  EXPECT_TRUE(f.LabelFrontPanel->isHidden());
  EXPECT_FALSE(f.GroupBoxFalsh->isEnabled());
  EXPECT_FALSE(f.EditBottomInsertFrontPanel->isEnabled());

  f.RadioButtonFalsity->click();
  ASSERT_EQ(3, grid->rowCount());
  EXPECT_EQ(FloatToText(5.5), GridCell(grid, 2, 1));
  EXPECT_EQ("0", GridCell(grid, 2, 2)) << "a cell that was no number reads as 0";
  EXPECT_TRUE(f.GroupBoxFalsh->isEnabled());
  EXPECT_TRUE(f.EditVisotaFalsh->isEnabled());

  // Goes back to the facade before applying, so that the values of the row now hidden must come
  // from the working copy: 5.5 and 0 reach the record with no cell to read them from.
  f.RadioButtonFacade->click();
  TErrorList errors;
  ASSERT_TRUE(Host.ApplyBoxParams(errors)) << (errors.empty() ? "" : errors[0]);
  EXPECT_EQ(bsftFacade, Sys.FacadeType);
  EXPECT_EQ(5.5, Sys.MinusFalsityNotDSPBackDSP);
  EXPECT_EQ(0, Sys.MinusFalsityNotDSPBackNotDSP);
}

// Loads another drawer first, then Sys, both showing the two-row table. The hidden row's values
// must come from Sys (7 and 8); a 1 would mean something of the drawer before was kept.
TEST_F(KindFramesTest, AFacadeDrawerAfterAnotherKeepsItsHiddenRow)
{
  Sys.MinusFalsityNotDSPBackDSP = 7;
  Sys.MinusFalsityNotDSPBackNotDSP = 8;
  TBoxParamsSys other;
  other.SetDefaults();
  other.BoxWidthList().AddNew().Width = 300;
  other.MinusFalsityNotDSPBackDSP = 1;
  Edit(other);
  // Closes the first drawer's editing before the next record is loaded.
  Host.SetEnabledBox(false);
  Edit(Sys);
  EXPECT_EQ(2, SysFrame().StringGridBottom->rowCount());
  // Changes the one visible row, so the apply has something to write next to the hidden values it
  // must leave alone.
  SetGridCell(SysFrame().StringGridBottom, 1, 1, "9");
  TErrorList errors;
  ASSERT_TRUE(Host.ApplyBoxParams(errors));
  EXPECT_EQ(9, Sys.MinusFalsityDSPBackDSP);
  EXPECT_EQ(7, Sys.MinusFalsityNotDSPBackDSP);
  EXPECT_EQ(8, Sys.MinusFalsityNotDSPBackNotDSP);
}

// Each case sets the kind of front, the place of the back wall and two base edges. In the back's
// picture, datum 1 gives VERH and 0 gives NIZ, and "_SZ" is added when the wall is not on top of
// the bottom: {true, false, 1, 1} gives USTZADBAZAVERH_SZ.
TEST_F(KindFramesTest, DrawerSystemPicturesAndCaptions)
{
  struct TCase {
    bool Inner, Top;
    int FrontDatum, BackDatum;
    const char* Konstr;
    const char* FacadeHoles;
    const char* FacadeCaption;
    const char* BackHoles;
  };
  const TCase cases[] = {
      {false, false, 0, 0, "MetaBoxParamsFacadeBackBottom", "USTFAS", "Установка фасада", "USTZADBAZANIZ_SZ"},
      {false, true, 0, 1, "MetaBoxParamsFacadeBackTop", "USTFAS", "Установка фасада", "USTZADBAZAVERH"},
      {true, false, 1, 1, "MetaBoxParamsFalsityBackBottom", "USTFALSHBAZAVERH", "Установка передней панели",
       "USTZADBAZAVERH_SZ"},
      {true, true, 0, 0, "MetaBoxParamsFalsityBackTop", "USTFALSHBAZANIZ", "Установка передней панели",
       "USTZADBAZANIZ"},
  };
  Edit(Sys);
  TFrmBoxParamsSys& f = SysFrame();
  for (const TCase& c : cases) {
    (c.Inner ? f.RadioButtonFalsity : f.RadioButtonFacade)->click();
    (c.Top ? f.RadioButtonBackTop : f.RadioButtonBackBehind)->click();
    // The datum of the front matters only with an inner front panel. With a facade its choice is
    // hidden and the picture stays USTFAS.
    f.FrmHolesFacade->SetBaseIndex(c.FrontDatum);
    f.FrmHolesBack->SetBaseIndex(c.BackDatum);
    // Refreshes the pictures, so that the datums set just above are taken into account.
    SysAdapter().UpdateControls();
    EXPECT_EQ(c.Konstr, BoxImageName(f.ImageKonstr));
    EXPECT_EQ(c.FacadeHoles, BoxImageName(f.FrmHolesFacade->ImageFast));
    EXPECT_EQ(c.FacadeCaption, f.FrmHolesFacade->GroupBoxHoles->title().toStdString());
    EXPECT_EQ(c.BackHoles, BoxImageName(f.FrmHolesBack->ImageFast));
    EXPECT_EQ(c.Inner, !f.FrmHolesFacade->RadioGroupHolesBase->isHidden());
    EXPECT_EQ(c.Top, !f.LabelBackBottomThickness->isHidden());
    EXPECT_EQ(!c.Top, f.EditBottomInsertBackPanel->isEnabled());
  }
  EXPECT_EQ("USTDNO2", BoxImageName(f.FrmHolesBottom->ImageFast));
  EXPECT_TRUE(f.FrmHolesBottom->RadioGroupHolesBase->isHidden());
  TFrmBoxGuideRails& rails = *SysAdapter().FrameBoxesGuideRails();
  EXPECT_FALSE(TabShown(rails.PageControlGuidRailsHoles, rails.TabSheetHolesSidePlast));
  TErrorList errors;
  ASSERT_TRUE(Host.ApplyBoxParams(errors));
  // The record holds the last case: back on top, front datum 0 and an inner front panel.
  EXPECT_TRUE(Sys.BackTop);
  EXPECT_FALSE(Sys.HolesFrontBaseTop);
  EXPECT_EQ(bsftFalsity, Sys.FacadeType);
}

TEST_F(KindFramesTest, ReadOnlyDrawerSystemLeavesTheFrontPanelAsItIs)
{
  // This type would have the front panel's edits enabled in an open frame, so the test shows that
  // read-only wins over the rule for the type.
  Sys.FacadeType = bsftFalsity;
  Host.LoadBoxParams(&Sys, true);
  EXPECT_FALSE(SysFrame().EditVisotaFalsh->isEnabled());
  EXPECT_FALSE(SysFrame().EditBottomInsertFrontPanel->isEnabled());
}

// Typing is not restricted; bad text is found only at the apply, which marks the edit and reports
// one message. The good value beside it still reaches the working copy, while the caller's record
// keeps its 80.
TEST_F(KindFramesTest, DrawerSystemEditsTakeAnyTextAndReportItAtApply)
{
  Sys.SideHeight = 80;
  Edit(Sys);
  TFrmBoxParamsSys& f = SysFrame();
  EXPECT_EQ("80", Text(f.EditSideHeight));
  f.EditSideHeight->setText("abc");
  f.EditY3->setText("12");
  TErrorList errors;
  EXPECT_FALSE(Host.ApplyBoxParams(errors));
  EXPECT_EQ((TErrorList{"Некорректный ввод параметров"}), errors);
  EXPECT_TRUE(EditHasError(f.EditSideHeight));
  EXPECT_EQ(80, Sys.SideHeight) << "the caller's record is unchanged";
  EXPECT_EQ(12, SysAdapter().Params()->OffsetFastSideBottom);
}

// The pull-out shelf.

TEST_F(KindFramesTest, ShelfShowsItsRowsAndPicture)
{
  // The three values come up in different places: OffsetSide in row X1, OffsetFastHole2 in row Y2
  // and BoxDepthMinus in EditRailsX1.
  Board.OffsetSide = 3;
  Board.OffsetFastHole2 = 9;
  Board.BoxDepthMinus = 15;
  Edit(Board);
  TFrmBoxParamsBoard& f = BoardFrame();
  EXPECT_EQ((std::vector<std::string>{"X1", "Y1", "Y2"}), Column(f.StringGridPaz, 0));
  EXPECT_EQ((std::vector<std::string>{"3", "0", "9"}), Column(f.StringGridPaz, 1));
  EXPECT_EQ("BoardRailsBottom", BoxImageName(f.ImageDno));
  EXPECT_EQ("YminNapr", BoxImageName(f.ImageYMin));
  EXPECT_EQ("BoardAdv1", BoxImageName(f.ImageAdv1));
  EXPECT_EQ("15", Text(f.EditRailsX1));
  EXPECT_TRUE(f.RadioGroupNapr->isHidden());
  TFrmBoxGuideRails& rails = *BoardAdapter().FrameBoxesGuideRails();
  EXPECT_FALSE(TabShown(rails.PageControlGuidRailsHoles, rails.TabSheetHolesSidePlast));
}

// Goes through two failures and a success on the same frame. A bad edit and a bad table cell have
// different messages; neither prevents the other inputs from being read, and the record is written
// only once everything is right.
TEST_F(KindFramesTest, AnUnparsableShelfSizeFailsTheApplyButTheOthersAreWritten)
{
  Edit(Board);
  TFrmBoxParamsBoard& f = BoardFrame();
  // Two points, so not a number in any notation. The 25 and the 6 entered next must be taken in
  // regardless.
  f.EditRailsX1->setText("1..2");
  f.EditRailsX2->setText("25");
  SetGridCell(f.StringGridPaz, 2, 1, "6");
  TErrorList errors;
  EXPECT_FALSE(Host.ApplyBoxParams(errors));
  EXPECT_EQ((TErrorList{"Некорректный ввод параметров"}), errors);
  EXPECT_TRUE(EditHasError(f.EditRailsX1));
  EXPECT_EQ(25, BoardAdapter().Params()->KorpPlus);
  EXPECT_EQ(6, BoardAdapter().Params()->OffsetFastHole2);
  EXPECT_EQ(0, Board.KorpPlus);

  // Now the edit is put right and the table spoiled, so only the message about the table is
  // expected.
  SetGridCell(f.StringGridPaz, 0, 1, "x");
  f.EditRailsX1->setText("4");
  errors.clear();
  EXPECT_FALSE(Host.ApplyBoxParams(errors));
  EXPECT_EQ((TErrorList{"Некорректный ввод параметров в таблице"}), errors);
  SetGridCell(f.StringGridPaz, 0, 1, "2");
  errors.clear();
  EXPECT_TRUE(Host.ApplyBoxParams(errors));
  EXPECT_EQ(4, Board.BoxDepthMinus);
  EXPECT_EQ(2, Board.OffsetSide);
  // The error mark has to go once the text is a number again.
  EXPECT_FALSE(EditHasError(f.EditRailsX1));
}

TEST_F(KindFramesTest, ThePictureGroupClearsThePicture)
{
  // The file does not exist, so the name must be kept and shown even though there is no picture to
  // load.
  Board.PictureFile = "/no/such/picture.png";
  Edit(Board);
  TFrmBoxParamsBoard& f = BoardFrame();
  EXPECT_EQ("/no/such/picture.png", Text(f.Picture.Edit));
  f.Picture.Clear->click();
  EXPECT_EQ("", Text(f.Picture.Edit));
  TErrorList errors;
  ASSERT_TRUE(Host.ApplyBoxParams(errors));
  EXPECT_EQ("", Board.PictureFile);
}

TEST_F(KindFramesTest, TheAdditionalParametersAreLabelled)
{
  Edit(Standart);
  Host.show();
  TFrmBoxParamsStandart& f = Stand();
  f.window()->show();
  for (QLineEdit* edit : {f.EditDlBoxMinus, f.EditKorpusN, f.EditZazorNakl}) {
    // A caption is recognised by being the edit's buddy, not by its place or text. It stays null
    // when no label points to the edit, and the assertion then names that edit.
    const QLabel* caption = nullptr;
    for (const QLabel* label : f.findChildren<QLabel*>())
      if (label->buddy() == edit)
        caption = label;
    ASSERT_NE(nullptr, caption) << edit->objectName().toStdString();
    EXPECT_FALSE(caption->text().isEmpty());
    EXPECT_EQ(edit->parentWidget(), caption->parentWidget()) << "beside its edit, in the same group";
  }
}

namespace {

// Every picture label below Root that was given a picture name shows that picture;
// the names are added to Seen.
void ExpectPicturesShown(QWidget* Root, std::set<std::string>& Seen, const std::string& State)
{
  // findChildren goes through all levels, so hidden pages and labels left over from earlier
  // choices are looked at too.
  for (QLabel* label : Root->findChildren<QLabel*>()) {
    const std::string name = BoxImageName(label);
    if (name.empty())
      continue;
    // Recorded before the check, so a name counts as asked for even when its picture is missing.
    // The expectation does not stop the loop, and one run lists every missing picture.
    Seen.insert(name);
    EXPECT_FALSE(label->pixmap().isNull()) << "no picture \"" << name << "\" (" << State << ")";
  }
}

} // namespace

// Takes the frames through their combinations of choices and looks at each named picture on the
// way. The standard drawer alone gives 7 * 5 * 3 * 2 = 210 states; rails, drawer system and shelf
// follow. A fixed list of names at the end makes sure the walk did reach them.
TEST_F(KindFramesTest, EveryPictureTheFramesLoadIsInThePictureLibrary)
{
  std::set<std::string> seen;
  Edit(Standart);
  TFrmBoxParamsStandart& f = Stand();
  for (QToolButton* button : f.ConstructionButtons)
    EXPECT_FALSE(button->icon().isNull()) << button->objectName().toStdString();
  for (int construction = 0; construction < 7; ++construction)
    for (int bottom = 0; bottom < 5; ++bottom)
      for (int rails = 0; rails < 3; ++rails)
        for (bool groove : {false, true}) {
          PressConstruction(construction);
          PressRails(rails);
          // With rails 2 the laid-on bottoms are hidden and must not be pressed. The bottom
          // already set then stays, so the number in the message is the one asked for, not always
          // the one shown.
          if (!f.RBBottomType.at(static_cast<size_t>(bottom))->isHidden())
            PressBottom(bottom);
          // As the host window is not shown, it is the second condition that decides.
          if (f.CheckBoxFrezFas->isVisible() || !f.CheckBoxFrezFas->isHidden())
            f.CheckBoxFrezFas->setChecked(groove);
          StandAdapter().UpdateControls();
          ExpectPicturesShown(&Host, seen,
                              "standard " + std::to_string(construction) + std::to_string(bottom) +
                                  std::to_string(rails) + (groove ? " groove" : ""));
        }
  for (QRadioButton* cut : {f.RadioButtonFacadeCutType1, f.RadioButtonFacadeCutType0}) {
    // The last state of the loop may have left the button disabled, and then click() would do
    // nothing.
    cut->setEnabled(true);
    cut->click();
    ExpectPicturesShown(&Host, seen, "facade groove");
  }
  TFrmBoxGuideRails& rails = *StandAdapter().FrameBoxesGuideRails();
  for (bool fromFacade : {true, false})
    for (int base : {0, 1}) {
      rails.CheckBoxBokBazaFas->setChecked(fromFacade);
      for (TFrmHoleList* holes : {rails.FrmHolesSidePlast, rails.FrmHolesSideTorec}) {
        // The group's buttons are taken in the order of its children, and there must be exactly
        // two for base to be a valid index.
        const QList<QRadioButton*> bases = holes->RadioGroupHolesBase->findChildren<QRadioButton*>();
        ASSERT_EQ(2, bases.size());
        bases[base]->setEnabled(true);
        bases[base]->click();
      }
      ExpectPicturesShown(&Host, seen, "rails");
    }

  // The search still starts at the host, so the labels of the standard drawer's page are checked
  // again along with the system's.
  Edit(Sys);
  TFrmBoxParamsSys& s = SysFrame();
  for (bool inner : {false, true})
    for (bool top : {false, true})
      for (int datum : {0, 1}) {
        (inner ? s.RadioButtonFalsity : s.RadioButtonFacade)->click();
        (top ? s.RadioButtonBackTop : s.RadioButtonBackBehind)->click();
        // Both groups get the same datum, so the eight states cover each datum with each kind of
        // front and each place of the back wall.
        s.FrmHolesFacade->SetBaseIndex(datum);
        s.FrmHolesBack->SetBaseIndex(datum);
        SysAdapter().UpdateControls();
        ExpectPicturesShown(&Host, seen, "system");
      }
  Edit(Board);
  BoardAdapter().UpdateControls();
  ExpectPicturesShown(&Host, seen, "shelf");

  // Every name the frames are known to ask for came up on the way.
  for (const char* name : {"StandBotCutsPanelsRailUnderBottom", "StandBotAddOnPanelDVPRailSide_Cut",
                           "StandBotInsertPanelRailSide", "StandHolesBackCutSidesVkl", "StandCutFalsityNakl",
                           "FacadeCutType2", "StandartAdv3", "YminNapr", "SVERBOKZAD",
                           "StandHolesSideTorecBaseBack", "NaprBokFacade", "MetaBoxParamsFalsityBackTop",
                           "USTZADBAZAVERH_SZ", "USTFALSHBAZANIZ", "USTDNO2", "USTPEREDZAD", "YMinBox", "BoardAdv1",
                           "BoardRailsBottom"})
    EXPECT_TRUE(seen.count(name)) << name;
  // Labels with no picture name are skipped without a failure, so the loops above would also pass
  // if the frames asked for nothing. This lower limit rules that out.
  EXPECT_GE(seen.size(), 50u);
}
