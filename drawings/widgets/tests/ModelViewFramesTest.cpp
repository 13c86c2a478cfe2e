// The model-view and assembly frames, offscreen: what a load shows and hides, what a
// save writes back, the mask list of the position filter, and the 3D paste of a
// command engine asking through the model-view frame.
#include "drawings/widgets/ModelViewFrames.h"

#include "draft2d/editor/Editor2D.h"
#include "draft2d/model/DraftServices.h"
#include "draftcmds/engine/Engine.h"
#include "drawings/settings/DrawingSetOptions.h"
#include "drawings/widgets/ColumnOrderDialog.h"
#include "drawings/widgets/tests/WindowTestSupport.h"
#include "settings/FileDialogKinds.h"
#include "settings/ParamsDrawing.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Exercises the settings frames as plain widgets: a test fills a parameter struct, hands it to
// LoadParams, works the controls through their public pointers and reads the struct again after
// SaveParams. Saving into a fresh struct, or into one altered since the load, shows which fields
// really come from the controls. The fixture keeps no state beyond the running application, so
// each test builds its own frames. Where a modal dialog runs, its answer is queued with a zero
// timer before the call that blocks.
class Frames : public testing::Test {
protected:
  // The application must exist before a test body constructs a QWidget; Qt aborts the process
  // otherwise.
  void SetUp() override { StartWindowTestApplication(); }
};

// A colour dialog that answers with a fixed colour.
class TColorRunner : public IFileDialogRunner {
public:
  bool Run(TFileDialogRun&) override { return false; }
  // The colour goes back through the reference, and true reports that one was chosen. The call
  // count lets a test see that several controls lead here.
  bool RunColor(TColor& Color) override
  {
    ++Calls;
    Color = Answer;
    return true;
  }
  TColor Answer = RgbColor(10, 20, 30);
  int Calls = 0;
};

// Reads the list widget and not the parameters, so a test sees mask edits before any save. The
// texts come out in row order as UTF-8.
std::vector<std::string> Masks(const TFrameModelViewParams& F)
{
  std::vector<std::string> out;
  for (int i = 0; i < F.ListMasks->count(); ++i)
    out.push_back(F.ListMasks->item(i)->text().toStdString());
  return out;
}

} // namespace

TEST_F(Frames, ASheetScaleThatIsNoneOrTooSmallSavesOneTenth)
{
  // Both scale fields run through the same cases. The limit of 0.001 is inclusive: "0.0009" falls
  // back to 0.1 while "0.001" is kept, and text that is no number counts like zero.
  const struct {
    const char* Text;
    double Saved;
  } Cases[] = {{"0", 0.1}, {"", 0.1}, {"abc", 0.1}, {"0.0009", 0.1}, {"0.001", 0.001}, {"0.25", 0.25}, {"2", 2}};
  for (const auto& c : Cases) {
    TFrameModelViewParams F;
    TMvrModelViewParams P;
    // 0.5 is none of the expected results, so a save that left the old value alone would fail in
    // every case.
    P.DrawMstb = 0.5;
    P.FastenerScale = 0.5;
    F.LoadParams(P);
    EXPECT_EQ(F.EditMstb->text(), "0.5");
    // At six characters "0.0009" just fits the field, whose maxLength also cuts text set by code.
    F.EditMstb->setText(c.Text);
    F.EditFastMstb->setText(c.Text);
    F.SaveParams(P);
    EXPECT_DOUBLE_EQ(P.DrawMstb, c.Saved) << c.Text;
    EXPECT_DOUBLE_EQ(P.FastenerScale, c.Saved) << c.Text;
  }
}

TEST_F(Frames, ScaleFieldsTakeDigitsAndOneSeparator)
{
  TFrameModelViewParams F;
  F.EditMstb->clear();
  // Key by key: "1" stays, "a" is dropped, the comma becomes a point, "5" stays, the second
  // separator and the minus are dropped, and "2" stays, which gives 1.52.
  QTest::keyClicks(F.EditMstb, "1a,5.-2");
  EXPECT_EQ(F.EditMstb->text(), "1.52");
  EXPECT_EQ(F.EditMstb->maxLength(), 6);
}

TEST_F(Frames, EveryOptionComesBackAsLoaded)
{
  TMvrModelViewParams P;
  P.ViewStyle = 1;
  P.HideLinesColor = RgbColor(1, 2, 3);
  P.HideLinesStyle = 1;
  P.ShowGabaritSizes = false;
  P.MakeObjectsBlocks = false;
  P.DrawPanelsTextureDirection = true;
  P.DrawMstb = 0.2;
  P.FastDrawStyle = fdsOnlyBody;
  P.FastenerScale = 0.4;
  // Positions are switched off while their details are set, to show that disabled controls still
  // save what they hold.
  P.PositionsEnabled = false;
  P.PositionsType = 2;
  P.PositionsForFast = false;
  P.PositionsForDetails = false;
  P.PositionsForAsm = true;
  P.PositionsDeleteDuplicates = true;
  P.PositionsExceptions = {"Гвозд?1*", "Шуруп*"};
  // The style set above is overwritten here: 1 is ButtonFrame, 2 is ButtonNoHidden and 3 is
  // ButtonHiddenThin, so each button is loaded and saved once.
  for (int style : {1, 2, 3}) {
    P.ViewStyle = style;
    TFrameModelViewParams F;
    F.LoadParams(P);
    EXPECT_FALSE(F.ComboPositionsType->isEnabled()) << "positions off";
    // A fresh struct, so a field the frame failed to write would keep its default and not the
    // loaded value.
    TMvrModelViewParams Q;
    F.SaveParams(Q);
    EXPECT_EQ(Q.ViewStyle, style);
    EXPECT_EQ(Q.HideLinesColor, P.HideLinesColor);
    EXPECT_EQ(Q.HideLinesStyle, 1);
    EXPECT_FALSE(Q.ShowGabaritSizes);
    EXPECT_FALSE(Q.MakeObjectsBlocks);
    EXPECT_TRUE(Q.DrawPanelsTextureDirection);
    EXPECT_DOUBLE_EQ(Q.DrawMstb, 0.2);
    EXPECT_EQ(Q.FastDrawStyle, fdsOnlyBody);
    EXPECT_DOUBLE_EQ(Q.FastenerScale, 0.4);
    EXPECT_FALSE(Q.PositionsEnabled);
    EXPECT_EQ(Q.PositionsType, 2);
    EXPECT_FALSE(Q.PositionsForFast);
    EXPECT_FALSE(Q.PositionsForDetails);
    EXPECT_TRUE(Q.PositionsForAsm);
    EXPECT_TRUE(Q.PositionsDeleteDuplicates);
    EXPECT_EQ(Q.PositionsExceptions, P.PositionsExceptions);
  }
}

TEST_F(Frames, AnUnknownViewStyleLeavesTheButtons)
{
  TFrameModelViewParams F;
  TMvrModelViewParams P;
  P.ViewStyle = 2;
  F.LoadParams(P);
  // 7 matches no button. The one put down by the first load stays down, so the save still gives 2
  // and the 7 is lost.
  P.ViewStyle = 7;
  F.LoadParams(P);
  EXPECT_TRUE(F.ButtonNoHidden->isChecked());
  TMvrModelViewParams Q;
  F.SaveParams(Q);
  EXPECT_EQ(Q.ViewStyle, 2);
}

TEST_F(Frames, TheSwitchesOnlyHideAndAHiddenPageStaysHidden)
{
  TFrameModelViewParams F;
  const int positions = F.PageControl->indexOf(F.PagePositions);
  const int fast = F.PageControl->indexOf(F.PageFast);
  // isHidden is asked and not isVisible, because the frame is never shown and a child of an
  // unshown parent is not visible whatever its own flag says.
  EXPECT_TRUE(F.GroupFastMstb->isHidden()) << "hidden until a load asks for it";
  TMvrModelViewParams P;
  P.InterPositions = false;
  P.InterFast = false;
  P.InterWithGagSizes = false;
  P.InterWithMstbView = false;
  F.LoadParams(P);
  EXPECT_FALSE(F.PageControl->isTabVisible(positions));
  EXPECT_FALSE(F.PageControl->isTabVisible(fast));
  EXPECT_TRUE(F.CheckGabarits->isHidden());
  EXPECT_TRUE(F.PanelMstb->isHidden());
  // Hiding works in one direction: switching everything on again changes nothing in a frame that
  // has already hidden its parts. Parameters with other switches need a new frame.
  P.InterPositions = true;
  P.InterFast = true;
  P.InterWithGagSizes = true;
  P.InterWithMstbView = true;
  F.LoadParams(P);
  EXPECT_FALSE(F.PageControl->isTabVisible(positions)) << "a later load does not bring it back";
  EXPECT_FALSE(F.PageControl->isTabVisible(fast));
  EXPECT_TRUE(F.CheckGabarits->isHidden());
  EXPECT_TRUE(F.PanelMstb->isHidden());

  TFrameModelViewParams G;
  TMvrModelViewParams Q;
  Q.InterWithMstbFast = true;
  Q.InterWithGagSizes = true;
  G.LoadParams(Q);
  EXPECT_FALSE(G.GroupFastMstb->isHidden());
  EXPECT_FALSE(G.CheckGabarits->isHidden());
  EXPECT_TRUE(G.PageControl->isTabVisible(G.PageControl->indexOf(G.PagePositions)));
  // The fastener scale group starts hidden and one load may show it, but after a load has switched
  // it off a third load that asks for it is ignored.
  Q.InterWithMstbFast = false;
  G.LoadParams(Q);
  Q.InterWithMstbFast = true;
  G.LoadParams(Q);
  EXPECT_TRUE(G.GroupFastMstb->isHidden());
}

TEST_F(Frames, BlocksAreSavedOnlyWhileTheirBoxShows)
{
  TFrameModelViewParams F;
  TMvrModelViewParams P;
  // The box is hidden by this switch, so unticking it has no effect and the save leaves the true
  // already in the struct.
  P.InterWithObjInBlocks = false;
  P.MakeObjectsBlocks = true;
  F.LoadParams(P);
  F.CheckBlocks->setChecked(false);
  F.SaveParams(P);
  EXPECT_TRUE(P.MakeObjectsBlocks);
  TFrameModelViewParams G;
  // With the default options the box shows, and the same untick is written.
  TMvrModelViewParams Q;
  G.LoadParams(Q);
  G.CheckBlocks->setChecked(false);
  G.SaveParams(Q);
  EXPECT_FALSE(Q.MakeObjectsBlocks);
}

TEST_F(Frames, APositionsSwitchEnablesItsControls)
{
  TFrameModelViewParams F;
  TMvrModelViewParams P;
  F.LoadParams(P);
  EXPECT_TRUE(F.CheckForFast->isEnabled());
  F.CheckPositions->setChecked(false);
  // The casts give the initializer list a single element type; pointers to different widget
  // classes would not deduce one.
  for (QWidget* w : {static_cast<QWidget*>(F.ComboPositionsType), static_cast<QWidget*>(F.GroupPositionsFor),
                     static_cast<QWidget*>(F.CheckDeleteDuplicates)})
    EXPECT_FALSE(w->isEnabled());
  F.CheckPositions->setChecked(true);
  EXPECT_TRUE(F.CheckDeleteDuplicates->isEnabled());
}

TEST_F(Frames, AMaskDifferingInCaseAddsNothing)
{
  TFrameModelViewParams F;
  TMvrModelViewParams P;
  P.PositionsExceptions = {"Гвозд?1*"};
  F.LoadParams(P);
  // The same mask with the case of its letters swapped. The comparison has to fold Cyrillic
  // letters; one that knew only ASCII would add a second entry.
  F.EditMask->setText("гВОЗД?1*");
  F.ButtonAddMask->click();
  EXPECT_EQ(Masks(F), std::vector<std::string>{"Гвозд?1*"});
  F.EditMask->setText("");
  F.ButtonAddMask->click();
  EXPECT_EQ(Masks(F).size(), 1u) << "an empty field adds nothing";
  F.EditMask->setText("Шуруп*");
  // No mask has been clicked, so Enter adds one; after MaskClicked it replaces the clicked one.
  QTest::keyClick(F.EditMask, Qt::Key_Return);
  EXPECT_EQ(Masks(F), (std::vector<std::string>{"Гвозд?1*", "Шуруп*"})) << "Enter adds a new mask";
  EXPECT_TRUE(F.EditMask->text().isEmpty());
}

TEST_F(Frames, AClickedMaskIsEditedAndDeletingSelectsThePreviousOne)
{
  TFrameModelViewParams F;
  TMvrModelViewParams P;
  P.PositionsExceptions = {"A*", "B*", "C*"};
  F.LoadParams(P);
  F.ListMasks->setCurrentRow(1);
  // Called directly in place of a mouse click. It copies the mask into the field and makes
  // EditedItem non-null, which turns the next Enter into a replacement of row 1 and not an
  // addition.
  F.MaskClicked(1);
  EXPECT_EQ(F.EditMask->text(), "B*");
  EXPECT_TRUE(F.EditedItem());
  F.EditMask->setText("D?");
  QTest::keyClick(F.EditMask, Qt::Key_Return);
  EXPECT_EQ(Masks(F), (std::vector<std::string>{"A*", "D?", "C*"}));
  F.ListMasks->setCurrentRow(2);
  // Row 2 is the last, so the selection has to fall back to row 1. Afterwards no row is under
  // edit.
  F.ButtonDeleteMask->click();
  EXPECT_EQ(Masks(F), (std::vector<std::string>{"A*", "D?"}));
  EXPECT_EQ(F.ListMasks->currentRow(), 1);
  EXPECT_FALSE(F.EditedItem());
  F.SaveParams(P);
  EXPECT_EQ(P.PositionsExceptions, (std::vector<std::string>{"A*", "D?"}));
}

TEST_F(Frames, TheSwatchTakesTheChosenColour)
{
  TColorRunner Runner;
  // The runner is process-wide and this one lives on the stack, so the previous one must be put
  // back before the test returns, or later dialogs would call through a dangling pointer.
  IFileDialogRunner* previous = SetFileDialogRunner(&Runner);
  TFrameModelViewParams F;
  TMvrModelViewParams P;
  F.LoadParams(P);
  // The swatch and the colour label each open the dialog, hence two calls.
  F.Swatch->click();
  QTest::mouseClick(F.LabelColor, Qt::LeftButton);
  F.SaveParams(P);
  SetFileDialogRunner(previous);
  EXPECT_EQ(Runner.Calls, 2);
  EXPECT_EQ(P.HideLinesColor, RgbColor(10, 20, 30));
}

TEST_F(Frames, OnlyTheFrontViewDownGivesTheFrontView)
{
  TFrameAssemblyParams F;
  TCrDrawingParAssembly P;
  // Every view's bit is set, so all the buttons start down and the loop can release them one by
  // one.
  P.AsmViews = 0xFF;
  F.LoadParams(P);
  for (QToolButton* b : {F.ButtonLeft, F.ButtonRight, F.ButtonBack, F.ButtonTop, F.ButtonBottom, F.ButtonAxonometric}) {
    EXPECT_TRUE(b->isChecked());
    b->setChecked(false);
  }
  // A click toggles a checkable button, so this would release the front view if the frame allowed
  // it.
  F.ButtonFront->click();
  EXPECT_TRUE(F.ButtonFront->isChecked()) << "the front view is always drawn";
  F.SaveParams(P);
  EXPECT_EQ(P.AsmViews, AsmView(avFront));
}

TEST_F(Frames, TheViewButtonsGiveTheirViews)
{
  // Pointers to members, so each case can pick its button out of a frame built for it.
  const std::pair<QToolButton* TFrameAssemblyParams::*, TAssemblyViewType> Cases[] = {
      {&TFrameAssemblyParams::ButtonBack, avBack},   {&TFrameAssemblyParams::ButtonLeft, avLeft},
      {&TFrameAssemblyParams::ButtonRight, avRight}, {&TFrameAssemblyParams::ButtonTop, avTop},
      {&TFrameAssemblyParams::ButtonBottom, avBottom}, {&TFrameAssemblyParams::ButtonAxonometric, avStandart}};
  for (auto [button, view] : Cases) {
    TFrameAssemblyParams F;
    TCrDrawingParAssembly P;
    P.AsmViews = AsmView(view);
    F.LoadParams(P);
    EXPECT_TRUE((F.*button)->isChecked()) << view;
    // Cleared after the load, so the bits checked next can only come from the buttons. Loading
    // avLeft alone, for example, saves avFront and avLeft together.
    P.AsmViews = 0;
    F.SaveParams(P);
    EXPECT_EQ(P.AsmViews, TAsmViews(AsmView(avFront) | AsmView(view))) << view;
    // Down and up show different pictures.
    const qint64 down = (F.*button)->icon().cacheKey();
    (F.*button)->setChecked(false);
    // A QIcon keeps its cacheKey until it is altered or replaced, so a new key proves the swap
    // without comparing pixels.
    EXPECT_NE((F.*button)->icon().cacheKey(), down);
  }
}

TEST_F(Frames, AnAssemblyFrameStoresFastenerScaleOne)
{
  TFrameAssemblyParams F;
  TCrDrawingParAssembly P;
  // The assembly frame overrides part of the nested parameters: asked for a fastener scale group
  // at 0.25, it hides the group and shows 1.
  P.ModelViewParams.FastenerScale = 0.25;
  P.ModelViewParams.InterWithMstbFast = true;
  P.ModelViewParams.InterPositions = false;
  P.ViewOffset = 25;
  F.LoadParams(P);
  EXPECT_TRUE(F.FrameModelView->GroupFastMstb->isHidden());
  EXPECT_EQ(F.FrameModelView->EditFastMstb->text(), "1");
  EXPECT_FALSE(F.FrameModelView->CheckGabarits->isHidden()) << "overall sizes switched on";
  EXPECT_FALSE(F.FrameModelView->PanelMstb->isHidden()) << "sheet scale switched on";
  EXPECT_EQ(F.EditViewOffset->text(), "25");
  // Set to 0.25 again because the load may itself have changed P; the 1.0 read below must then
  // come from the save.
  P.ModelViewParams.FastenerScale = 0.25;
  F.SaveParams(P);
  EXPECT_DOUBLE_EQ(P.ModelViewParams.FastenerScale, 1.0);
  EXPECT_DOUBLE_EQ(P.ViewOffset, 25);
  F.EditViewOffset->setText("");
  F.SaveParams(P);
  EXPECT_DOUBLE_EQ(P.ViewOffset, 10.0) << "no number gives 10";
}

TEST_F(Frames, TheObjectChoiceFollowsTheOptionsAndTheSelection)
{
  TFrameAssemblyParams F;
  TCrDrawingParAssembly P;
  P.AssemblyCreate = true;
  P.AssemblyForAllObjects = false;
  F.LoadParams(P);
  EXPECT_TRUE(F.CheckCreate->isChecked());
  EXPECT_TRUE(F.RadioSelectedObjects->isChecked());
  F.RadioAllObjects->setChecked(true);
  F.CheckCreate->setChecked(false);
  F.SaveParams(P);
  EXPECT_TRUE(P.AssemblyForAllObjects);
  EXPECT_FALSE(P.AssemblyCreate);
  // The choice of objects is open only after UpdateSelected(true); this flag is passed in
  // separately from the loaded options.
  F.UpdateSelected(false);
  EXPECT_FALSE(F.GroupObjects->isEnabled());
  F.UpdateSelected(true);
  EXPECT_TRUE(F.GroupObjects->isEnabled());
}

TEST_F(Frames, TheBlockFrameKeepsItsPartsListsAndOpensTheColumnOrderOnTheLoadedOptions)
{
  TFrameAssemblyOnBlockParams F;
  EXPECT_EQ(F.PageControl->currentIndex(), 0);
  TCrDrawingParAssemblyOnBlock P;
  P.SpecificOnPanels = true;
  P.SpecificOnProfiles = false;
  P.SpecificOnAsmFast = true;
  P.AsmViews = AsmView(avTop);
  F.LoadParams(P);
  EXPECT_TRUE(F.CheckOnPanels->isChecked());
  EXPECT_FALSE(F.CheckOnProfiles->isChecked());
  EXPECT_TRUE(F.CheckOnAsmFast->isChecked());
  EXPECT_TRUE(F.FrameAssembly->ButtonTop->isChecked());
  std::vector<TOutInfoFormat*> Opened;
  EXPECT_TRUE(F.ColumnOrderDialog) << "the column order dialog from the start";
  bool columns = false;
  // Queued before the click, which does not return until the dialog closes. The callback runs in
  // the dialog's own event loop and compares its entries with the columns of the profile format.
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<TFormColumnsOrder*>(QApplication::activeModalWidget());
    columns = dialog && dialog->Entries().size() == static_cast<size_t>(P.SpecifFormatProfiles.Count());
    // Whatever modal widget is up gets closed, even one of the wrong class; left open it would
    // block the click for good.
    if (QApplication::activeModalWidget())
      QApplication::activeModalWidget()->close();
  });
  F.ButtonFormatProfiles->click();
  EXPECT_TRUE(columns);
  // Replacing the callable keeps the next clicks from opening a dialog and records which format
  // each button passes.
  F.ColumnOrderDialog = [&](TOutInfoFormat& Format, QWidget*) {
    Opened.push_back(&Format);
    return true;
  };
  F.ButtonFormatPanels->click();
  F.ButtonFormatAsmFast->click();
  F.ButtonFormatProfiles->click();
  // These are the addresses of P's own members: the buttons work on the loaded struct and not on a
  // copy, so it has to stay alive while they can be clicked.
  EXPECT_EQ(Opened, (std::vector<TOutInfoFormat*>{&P.SpecifFormatPanels, &P.SpecifFormatFurnAsm,
                                                  &P.SpecifFormatProfiles}));
  F.CheckOnProfiles->setChecked(true);
  F.CheckOnPanels->setChecked(false);
  F.FrameAssembly->ButtonTop->setChecked(false);
  F.SaveParams(P);
  EXPECT_FALSE(P.SpecificOnPanels);
  EXPECT_TRUE(P.SpecificOnProfiles);
  EXPECT_TRUE(P.SpecificOnAsmFast);
  EXPECT_EQ(P.AsmViews, AsmView(avFront));
}

// The engine's 3D paste asks through the frame: OK writes the frame's values back,
// cancel leaves the parameters.
TEST_F(Frames, AnEnginesPasteParametersDialogShowsTheFrame)
{
  T2DEditor Editor(std::make_shared<const TDraftServices>());
  TCommandEngine Engine(Editor);
  InstallClipboardPasteParams(Engine, [] { return MakeModelViewParamsFrame(); });
  ASSERT_TRUE(Engine.ClipboardPasteParamsDialog);
  for (bool ok : {true, false}) {
    TMvrModelViewParams P;
    P.ViewStyle = 3;
    P.InterWithMstbView = true;
    // Set only inside the timer callback, so the check after the call also fails when the callback
    // never reached the frame.
    bool shown = false;
    QTimer::singleShot(0, [&] {
      auto* form = qobject_cast<TFormClipboardPasteParam*>(QApplication::activeModalWidget());
      ASSERT_NE(form, nullptr);
      auto* frame = dynamic_cast<TFrameModelViewParams*>(&form->FrameModelViewParams());
      ASSERT_NE(frame, nullptr);
      shown = frame->isVisible() && frame->parentWidget() == form;
      EXPECT_TRUE(frame->ButtonHiddenThin->isChecked()) << "loaded before it shows";
      frame->ButtonFrame->setChecked(true);
      frame->EditMstb->setText("0.2");
      (ok ? form->Button2() : form->Button1())->click();
    });
    EXPECT_EQ(Engine.ClipboardPasteParamsDialog(P), ok);
    EXPECT_TRUE(shown);
    // After OK the struct holds the frame's style 1 and scale 0.2. After cancel it still has style
    // 3 and 0.1, the default scale it was made with.
    EXPECT_EQ(P.ViewStyle, ok ? 1 : 3);
    EXPECT_DOUBLE_EQ(P.DrawMstb, ok ? 0.2 : 0.1);
  }
}

// The frames go into dialogs on a 1366 x 768 screen: even the block frame, the largest,
// leaves room for the settings dialog's own controls around it.
TEST_F(Frames, TheFramesFitTheSmallScreen)
{
  TFrameModelViewParams View;
  TFrameAssemblyParams Assembly;
  TFrameAssemblyOnBlockParams Block;
  for (QWidget* w : {static_cast<QWidget*>(&View), static_cast<QWidget*>(&Assembly), static_cast<QWidget*>(&Block)}) {
    // The least size the layout needs, which Qt can work out without showing the frame; a dialog
    // around it cannot lay it out smaller.
    const QSize least = w->minimumSizeHint();
    EXPECT_LE(least.width(), 900) << w->metaObject()->className();
    EXPECT_LE(least.height(), 420) << w->metaObject()->className();
  }
}
