/*
 * Gives the engine its dialogs in one call, by running the installer of each dialog group on the
 * same engine.
 */
#include "draftcmds/widgets/DraftingForms.h"

#include "draft2d/editor/Editor2D.h"
#include "draftcmds/engine/Engine.h"
#include "draftcmds/widgets/CopyForms.h"
#include "draftcmds/widgets/DimensionForms.h"
#include "draftcmds/widgets/FormInfo.h"
#include "draftcmds/widgets/LayerForms.h"
#include "draftcmds/widgets/LineTypeForms.h"
#include "draftcmds/widgets/PasteForms.h"
#include "draftcmds/widgets/SignForms.h"
#include "draftcmds/widgets/SplineForms.h"
#include "draftcmds/widgets/TableForms.h"
#include "draftcmds/widgets/TextForms.h"
#include "draftcmds/widgets/TitleBlockForms.h"

void InstallDraftingForms(TCommandEngine& Engine)
{
  InstallInfoForm(Engine);
  InstallLineTypeForm(Engine);
  InstallLayerForms(Engine);
  InstallCopyForms(Engine);
  InstallDimensionTextDialog(Engine);
  InstallTextDialog(Engine);
  InstallTableDialog(Engine);
  InstallSignDialogs(Engine);
  InstallHatchDialog(Engine);
  // The context is fetched from the engine's editor when the dialog is opened, not at
  // installation. Engine is captured by reference, so the callback must not be used after the
  // engine is gone.
  Engine.TTDialog = [&Engine] { ShowTTDialog(Engine.Editor2D().Context); };
  InstallPasteWindows(Engine);
}
