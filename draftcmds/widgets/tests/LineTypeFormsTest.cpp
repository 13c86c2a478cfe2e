// The line type and colour dialog offscreen, alone and through the engine's commands.
#include "draftcmds/widgets/LineTypeForms.h"

#include "draftcmds/engine/EditCommands.h"
#include "draftcmds/widgets/tests/EngineTestSupport.h"

#include "draft2d/editor/Selection.h"
#include "draft2d/elements/Primitives.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <functional>

namespace {

constexpr TColor Red = RgbColor(220, 0, 0), Blue = RgbColor(0, 0, 230);

// Fixture for an engine with one window, plus a red default colour for line type 3. Tests either
// build the dialog directly from Colours() or let an engine command open it and act on it through
// WhenShown.
class LineTypeFormsTest : public TEngineTest {
protected:
  void SetUp() override
  {
    TEngineTest::SetUp();
    // List row r stands for line type r + 1, so entry 3 belongs to row 2. The tests select that
    // row and then look for this red in the sample and on the changed lines.
    Editor->Context.Drafting.LineColors[3] = {Red, false};
  }
  const std::array<TPColor, LineColorTableSize>& Colours() const { return Editor->Context.Drafting.LineColors; }

  // Runs Act on the dialog once it is shown modally.
  static void WhenShown(std::function<void(TFormTLChange&)> Act)
  {
    // The zero timer fires only once an event loop runs, here the modal dialog's own, so WhenShown
    // must be called before the command that blocks. Act is captured by value because this
    // function has returned by then, and Act has to close the dialog or the command never returns.
    QTimer::singleShot(0, [Act] {
      auto* f = qobject_cast<TFormTLChange*>(QApplication::activeModalWidget());
      ASSERT_NE(f, nullptr);
      Act(*f);
    });
  }
};

// Tag picks one of four colour buttons: 1 takes the colour of the chosen line type, 2 asks the
// colour dialog, 3 follows the layer, and 4 is the one pressed while the types are kept.
bool Checked(const TFormTLChange& F, int Tag)
{
  return F.ColourButton(Tag)->isChecked();
}

} // namespace

TEST_F(LineTypeFormsTest, TenRowsTheFirstSelectedWithTheCurrentColour)
{
  TFormTLChange f(Colours(), Blue);
  EXPECT_EQ(f.windowTitle().toStdString(), "Изменение типа и цвета линий указанных элементов");
  ASSERT_EQ(f.ListBoxLineTypes()->count(), 10);
  EXPECT_EQ(f.ListBoxLineTypes()->currentRow(), 0);
  EXPECT_GE(f.ListBoxLineTypes()->height(), 10 * 20);
  EXPECT_TRUE(Checked(f, 1));
  for (int tag : {2, 3, 4})
    EXPECT_FALSE(Checked(f, tag));
  EXPECT_EQ(f.ColourButton(3)->toolTip().toStdString(), "Цвет элементов всегда будет совпадать с цветом слоя");
  // The sample shows the line on white.
  ASSERT_NE(f.SampleBox()->pixmap().isNull(), true);
  const QImage sample = f.SampleBox()->pixmap().toImage();
  // QImage::pixel returns alpha in the top byte, so the mask leaves only red, green and blue to
  // compare with white.
  EXPECT_EQ(sample.pixel(0, 0) & 0xFFFFFF, 0xFFFFFFu);
}

TEST_F(LineTypeFormsTest, TheConstructionRowTurnsTheColoursOff)
{
  TFormTLChange f(Colours(), Blue);
  // Moves the choice away from button 1 first; otherwise the reset made by the last row could not
  // be seen.
  f.ColourButton(3)->click();
  EXPECT_TRUE(Checked(f, 3));
  f.ListBoxLineTypes()->setCurrentRow(9);
  EXPECT_TRUE(Checked(f, 1));
  EXPECT_FALSE(Checked(f, 3));
  for (int tag = 1; tag <= 4; ++tag)
    EXPECT_FALSE(f.ColourButton(tag)->isEnabled()) << tag;
  f.ListBoxLineTypes()->setCurrentRow(2);
  EXPECT_TRUE(f.ColourButton(1)->isEnabled());
  // The sample takes the colour of type 3.
  const QImage sample = f.SampleBox()->pixmap().toImage();
  // Where the line runs inside the sample is not fixed here, so the whole image is searched for
  // one exact match. RgbColor(220, 0, 0) reads as 0xDC0000 in the image, since 220 is 0xDC.
  bool red = false;
  for (int y = 0; y < sample.height(); ++y)
    for (int x = 0; x < sample.width(); ++x)
      red = red || (sample.pixel(x, y) & 0xFFFFFF) == 0xDC0000u;
  EXPECT_TRUE(red);
}

TEST_F(LineTypeFormsTest, KeepingTheTypesEmptiesTheListAndKeepsTheColours)
{
  TFormTLChange f(Colours(), Blue);
  f.KeepTypeButton()->click();
  EXPECT_FALSE(f.ListBoxLineTypes()->isEnabled());
  EXPECT_TRUE(f.ListBoxLineTypes()->selectedItems().isEmpty());
  EXPECT_TRUE(Checked(f, 4));
  EXPECT_FALSE(f.ColourButton(1)->isEnabled());
  TLineTypeParams p;
  f.Apply(p);
  // With the types kept, Apply reports -1 in both fields. That differs from the 0 PoSloyNew gets
  // when a colour was picked by hand.
  EXPECT_EQ(p.LineTypeNew, -1);
  EXPECT_EQ(p.PoSloyNew, -1);
  // The button is a toggle: a second click brings back the list, a selected first row and the
  // colour buttons.
  f.KeepTypeButton()->click();
  EXPECT_TRUE(f.ListBoxLineTypes()->isEnabled());
  EXPECT_EQ(f.ListBoxLineTypes()->currentRow(), 0);
  EXPECT_TRUE(f.ColourButton(1)->isEnabled());
}

TEST_F(LineTypeFormsTest, ACancelledColourDialogPressesThePreviousButtonAgain)
{
  TFormTLChange f(Colours(), Blue);
  // Pressing 3 first makes the fallback visible: a cancel that merely went back to the default
  // button 1 would fail below.
  f.ColourButton(3)->click();
  // An empty answer stands for Cancel in the colour dialog. It has to be set before the click,
  // because the click opens the dialog and takes the answer at once.
  Answers->AnswerColor(std::nullopt);
  f.ColourButton(2)->click();
  EXPECT_EQ(Answers->ColorDialogs, 1);
  EXPECT_TRUE(Checked(f, 3));
  EXPECT_FALSE(Checked(f, 2));
  Answers->AnswerColor(Blue);
  f.ColourButton(2)->click();
  EXPECT_TRUE(Checked(f, 2));
  EXPECT_FALSE(Checked(f, 3));
  TLineTypeParams p;
  f.Apply(p);
  // The list was never touched, so row 0 gives type 1.
  EXPECT_EQ(p.LineTypeNew, 1);
  EXPECT_EQ(p.ColorNew, Blue);
  EXPECT_EQ(p.PoSloyNew, 0);
}

TEST_F(LineTypeFormsTest, TheSelectionCommandAsksThroughTheInstalledDialog)
{
  InstallLineTypeForm(*Cmd);
  AddLine({10, 10}, {100, 10});
  AddLine({10, 20}, {100, 20});
  // The cancelled pass has to come first: it expects type 1 and colour 0, which the accepted pass
  // overwrites.
  for (const bool ok : {false, true}) {
    SCOPED_TRACE(ok);
    SelectAllLayers(*Editor);
    CollectSelect(*Editor);
    RepaintChild2D(*Editor);
    // Taken after the selection is collected and repainted, so the comparison after a cancel
    // covers the selection marks too.
    const QImage before = Screen();
    WhenShown([ok](TFormTLChange& F) {
      F.ListBoxLineTypes()->setCurrentRow(2);
      if (ok)
        F.ButtonOk()->click();
      else
        F.reject();
    });
    Cmd->StartCommand(CmdClass::ChangeLineType);
    Idle();
    EXPECT_EQ(Cmd->CurrentCommandClass(), CmdClass::Default);
    for (int i = 0; i < 2; ++i) {
      // Row 2 gives type 3, and with colour button 1 still pressed the line takes that type's
      // colour, the red set in SetUp.
      EXPECT_EQ(Layer().Items(i)->tipl, ok ? 3 : 1);
      EXPECT_EQ(Layer().Items(i)->ColorEl.Color, ok ? Red : 0);
    }
    // A cancel leaves the selection as it was shown, and nothing else.
    if (!ok) {
      EXPECT_EQ(Screen(), before);
    }
  }
}

TEST_F(LineTypeFormsTest, TheConstructionCommandOffersThePickModeOnceInstalled)
{
  // The old window goes first and the new one is made after Params is set, so it starts with a
  // field panel in the host. The view has to be set up again for it.
  Window.reset();
  EHost->Params = std::make_shared<TFieldPanel>();
  Window = NewWindow();
  PlainView();
  Idle();
  AddLine({10, 10}, {100, 10});
  Cmd->StartCommand("TcmStrVspomPostr");
  EXPECT_FALSE(dynamic_cast<TcmStrVspomPostr&>(Current()).VspomIzmLineType->GetVisible());
  // 27 is Escape. It ends the command, so the next StartCommand builds its fields afresh with the
  // dialog installed.
  Key(27);
  InstallLineTypeForm(*Cmd);
  Cmd->StartCommand("TcmStrVspomPostr");
  EXPECT_TRUE(dynamic_cast<TcmStrVspomPostr&>(Current()).VspomIzmLineType->GetVisible());
  Key(27);
}
