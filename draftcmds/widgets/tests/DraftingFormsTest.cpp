// Every dialog seam of the engine filled by one call, and a command reaching its form.
#include "draftcmds/widgets/DraftingForms.h"

#include "draftcmds/tests/EngineTestSupport.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>

namespace {

class DraftingFormsTest : public TEngineTest {};

} // namespace

TEST_F(DraftingFormsTest, EveryDialogOfTheCommandsIsInstalled)
{
  InstallDraftingForms(*Cmd);
  const TCommandEngine& e = *Cmd;
  const std::vector<std::pair<const char*, bool>> seams{
      {"ShowInfoForm", bool(e.ShowInfoForm)},
      {"LineTypeDialog", bool(e.LineTypeDialog)},
      {"LayerSeparationDialog", bool(e.LayerSeparationDialog)},
      {"CopyOnGridDialog", bool(e.CopyOnGridDialog)},
      {"CopyOnCircleDialog", bool(e.CopyOnCircleDialog)},
      {"DimensionTextDialog", bool(e.DimensionTextDialog)},
      {"TextDialog", bool(e.TextDialog)},
      {"TableDialog", bool(e.TableDialog)},
      {"SignDialog", bool(e.SignDialog)},
      {"PositionGroupDialog", bool(e.PositionGroupDialog)},
      {"HatchDialog", bool(e.HatchDialog)},
      {"TTDialog", bool(e.TTDialog)},
  };
  for (const auto& [name, filled] : seams)
    EXPECT_TRUE(filled) << name;
  // The drawing generator's frame is not ours to install.
  EXPECT_FALSE(e.ClipboardPasteParamsDialog);
}

TEST_F(DraftingFormsTest, TheRequirementsCommandOpensItsFormAndEnds)
{
  InstallDraftingForms(*Cmd);
  QString shown;
  QTimer::singleShot(0, [&shown] {
    if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      shown = d->windowTitle();
      d->reject();
    }
  });
  Cmd->StartCommand("TcmOformTT");
  Idle();
  EXPECT_FALSE(shown.isEmpty());
  EXPECT_EQ(Cmd->CurrentCommandClass(), "TcmDefault");
}
