// Every dialog seam of the engine filled by one call, and a command reaching its form.
#include "draftcmds/widgets/DraftingForms.h"

#include "draftcmds/engine/EditCommands.h"
#include "draftcmds/engine/InfoValues.h"
#include "draftcmds/texts/Tables.h"
#include "draftcmds/titleblock/StoredTexts.h"
#include "draftcmds/widgets/CopyForms.h"
#include "draftcmds/widgets/DimensionForms.h"
#include "draftcmds/widgets/FormInfo.h"
#include "draftcmds/widgets/LayerForms.h"
#include "draftcmds/widgets/LineTypeForms.h"
#include "draftcmds/widgets/SignForms.h"
#include "draftcmds/widgets/SplineForms.h"
#include "draftcmds/widgets/TableForms.h"
#include "draftcmds/widgets/TextForms.h"
#include "draftcmds/widgets/TitleBlockForms.h"
#include "draftcmds/widgets/tests/EngineTestSupport.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <filesystem>

namespace {

// Adds nothing to the panel engine fixture but a name for the tests.
class DraftingFormsTest : public TPanelEngineTest {};

} // namespace

TEST_F(DraftingFormsTest, EveryDialogOfTheCommandsIsInstalled)
{
  InstallDraftingForms(*Cmd);
  const TCommandEngine& e = *Cmd;
  // Each hook is turned into a bool next to its name, so that a failure in the loop below says
  // which dialog was left empty.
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
      {"BlocksWindow", bool(e.BlocksWindow)},
      {"ProgressWindow", bool(e.ProgressWindow)},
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
  // Queued before the command starts, since the dialog blocks until it is closed. The title stays
  // empty if no dialog is up when the timer fires, and the check after Idle then fails.
  QTimer::singleShot(0, [&shown] {
    if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      shown = d->windowTitle();
      d->reject();
    }
  });
  Cmd->StartCommand("TcmOformTT");
  Idle();
  EXPECT_FALSE(shown.isEmpty());
  // Closing the dialog is enough to end the command: the engine is back at its default without a
  // click or Escape.
  EXPECT_EQ(Cmd->CurrentCommandClass(), "TcmDefault");
}

// Each form laid out as it opens, on the smallest screen the program supports.
TEST_F(DraftingFormsTest, EveryFormFitsASmallScreen)
{
  // The objects the forms are built on are declared before the list of forms. Locals are destroyed
  // in reverse order, so they outlive the forms.
  TParamOtw grid;
  // The circle dialog is built on a running command, so one is started here and ended by Escape at
  // the end.
  Cmd->StartCommand("TcmOperCopyOnCircle");
  Idle();
  auto& circle = dynamic_cast<TcmOperCopyOnCircle&>(*Cmd->CurrentCommand());
  Primitiv arc;
  arc.npr = ElemArc;
  // An arc of radius 50 about (100, 100), from the right of the centre to the point above or below
  // it along y. Its end angle of 1.5 radians is close to the exact quarter turn, 1.571.
  arc.D = {true, {150, 100}, {100, 150}, {100, 100}};
  arc.max = 1.5;
  TTableGrid table;
  TStoredTextList stored("Материал", ".stm", std::filesystem::temp_directory_path().string());
  // The forms have different classes, so they are held by their common base QWidget, which has a
  // virtual destructor.
  std::vector<std::unique_ptr<QWidget>> forms;
  forms.push_back(std::make_unique<TFormCopyOnGrid>(grid));
  forms.push_back(std::make_unique<TFormCopyOnCircle>(circle, arc));
  forms.push_back(std::make_unique<TFormParRazm>(false));
  forms.push_back(std::make_unique<TFormInfo>(1, TInfoValues{}));
  forms.push_back(std::make_unique<TFormSloy2D>(*Editor));
  forms.push_back(std::make_unique<TFormRassloenie>(*Editor));
  forms.push_back(std::make_unique<TFormTLChange>(Editor->Context.Drafting.LineColors, TColor(0)));
  forms.push_back(std::make_unique<TForm47_1>(41, false, std::array<std::string, 4>{}));
  forms.push_back(std::make_unique<TForm47_19>());
  forms.push_back(std::make_unique<TForm90>());
  forms.push_back(std::make_unique<TFormSetRazdel>());
  forms.push_back(std::make_unique<TFormTextParam>());
  forms.push_back(std::make_unique<TFormTablica>(table));
  forms.push_back(std::make_unique<TFormText>(std::vector<Primitiv>(1)));
  forms.push_back(std::make_unique<TFormGetMaterial>(stored, "", false));
  forms.push_back(std::make_unique<TFormShtamp>(Editor->Context, false));
  forms.push_back(std::make_unique<TFormTT>(Editor->Context));
  forms.push_back(std::make_unique<TFormSetPos>(1));
  forms.push_back(std::make_unique<TFormSpecif>());
  for (const auto& f : forms) {
    // The class name goes into any failure message, because the loop itself does not tell the
    // forms apart.
    SCOPED_TRACE(f->metaObject()->className());
    f->show();
    // Showing a form only starts its layout; the events still waiting are handled here so that the
    // sizes below are those it settles at.
    QApplication::processEvents();
    EXPECT_LE(f->width(), 1366);
    EXPECT_LE(f->height(), 768);
    // The minimum size is checked as well as the current one, since a form whose layout needs more
    // room than 1366 by 768 could not be made to fit.
    EXPECT_LE(f->minimumSizeHint().width(), 1366);
    EXPECT_LE(f->minimumSizeHint().height(), 768);
    f->hide();
  }
  Key(27);
}
