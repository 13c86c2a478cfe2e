// The copy and cut commands on a real window, whose copies go to the system's
// clipboard.
#include "draftcmds/engine/ExtClipboard.h"
#include "draftcmds/engine/PasteCommands.h"
#include "draftcmds/widgets/tests/EngineTestSupport.h"

#include "draft2d/elements/Primitives.h"
#include "draft2d/model/OblOkn.h"

#include <QClipboard>
#include <QGuiApplication>

namespace {

class PasteCommandsTest : public TPanelEngineTest {
protected:
  TOblBufer& Selection() const { return Editor->Model.OblSelect; }
};

TEST_F(PasteCommandsTest, CutWithNothingSelectedLeavesTheClipboard)
{
  QGuiApplication::clipboard()->setText("kept");
  Selection().AllClear();
  Cmd->StartCommand(CmdClass::ClipboardCut);
  Idle();
  EXPECT_EQ(Cmd->CurrentCommandClass(), CmdClass::Default);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "kept");
  EXPECT_FALSE(Cmd->ExtClipboard().IsFRWAvailable());
}

TEST_F(PasteCommandsTest, CopyAndCutPutTheSelectionOnTheClipboard)
{
  AddLine({10, 10}, {100, 10});
  AddLine({10, 30}, {100, 30});
  Layer().Items(0)->jrk = true;
  Layer().Items(1)->jrk = true;
  Selection().CopyObl(Layer());
  Cmd->StartCommand(CmdClass::ClipboardCopy);
  Idle();
  Click({10, 10});
  EXPECT_TRUE(Cmd->ExtClipboard().IsFRWAvailable());
  EXPECT_EQ(Layer().Count(), 2);
  EXPECT_EQ(Cmd->CurrentCommandClass(), CmdClass::Default);

  // The cut deletes what it put on the clipboard.
  QGuiApplication::clipboard()->clear();
  Layer().Items(0)->jrk = true;
  Layer().Items(1)->jrk = false;
  Selection().CopyObl(Layer());
  Cmd->StartCommand(CmdClass::ClipboardCut);
  Idle();
  Click({10, 10});
  EXPECT_TRUE(Cmd->ExtClipboard().IsFRWAvailable());
  EXPECT_EQ(Layer().Count(), 1);
  EXPECT_EQ(Selection().Count(), 0);
  // Pasted back at a point: the fragment arrives in the selection.
  Cmd->StartCommand(CmdClass::ClipboardPaste);
  Idle();
  ASSERT_EQ(Cmd->CurrentCommandClass(), CmdClass::ClipboardPaste);
  EXPECT_EQ(Selection().Count(), 1);
  EXPECT_NEAR(Editor->Context.KomPnt[3].xp, 10, 1e-9);
  // Each entered point places one copy, the base point on it.
  Move({40, 60});
  Click({50, 50});
  ASSERT_EQ(Layer().Count(), 2);
  const auto& copy = dynamic_cast<const TLin&>(*Layer().Items(1));
  EXPECT_NEAR(copy.Tli.pl1.xp, 50, 1e-6);
  EXPECT_NEAR(copy.Tli.pl1.yp, 50, 1e-6);
  EXPECT_NEAR(copy.Tli.pl2.xp, 140, 1e-6);
  EXPECT_EQ(Cmd->CurrentCommandClass(), CmdClass::ClipboardPaste);
}

} // namespace
