/*
 * Collects the engine's dialog hooks in a static table and returns a span over it, which stays
 * valid for the whole run.
 */
#include "draftcmds/engine/Engine.h"

namespace {

// Fixes the engine type, so each row names just the member. A new hook reaches callers of
// EngineDialogEntries once it has a row here.
#define KD_DIALOG_ENTRY(Member) KD_SEAM_ENTRY(TCommandEngine, Member)
const TSeamEntry<TCommandEngine> Entries[] = {
    KD_DIALOG_ENTRY(ShowInfoForm),
    KD_DIALOG_ENTRY(LineTypeDialog),
    KD_DIALOG_ENTRY(LayerSeparationDialog),
    KD_DIALOG_ENTRY(CopyOnGridDialog),
    KD_DIALOG_ENTRY(CopyOnCircleDialog),
    KD_DIALOG_ENTRY(DimensionTextDialog),
    KD_DIALOG_ENTRY(TextDialog),
    KD_DIALOG_ENTRY(TableDialog),
    KD_DIALOG_ENTRY(SignDialog),
    KD_DIALOG_ENTRY(PositionGroupDialog),
    KD_DIALOG_ENTRY(HatchDialog),
    KD_DIALOG_ENTRY(TTDialog),
    KD_DIALOG_ENTRY(BlocksWindow),
    KD_DIALOG_ENTRY(ProgressWindow),
};
#undef KD_DIALOG_ENTRY

} // namespace

std::span<const TSeamEntry<TCommandEngine>> EngineDialogEntries()
{
  return Entries;
}
