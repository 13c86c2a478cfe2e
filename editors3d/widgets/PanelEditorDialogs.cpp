/*
 * Opens the two modal-style helpers the panel editor asks its host for and hands back what each
 * dialog returns.
 */
#include "editors3d/widgets/PanelEditorDialogs.h"

#include "editors3d/widgets/ButtReplacement.h"
#include "editors3d/widgets/ButtsChangeOrder.h"

bool TPanelEditorDialogs::ReplaceButtMaterials(const TGetMaterials& Get, const TReplaceMaterials& Replace)
{
  return TFormButtReplacement::ReplaceContourEditor(Get, Replace, FBase);
}

// The cast is to a reference, so an editor of another class ends in std::bad_cast, not a null
// pointer.
bool TPanelEditorDialogs::ChangeButtsOrder(TFurnPanelCustomEditor& Editor)
{
  // The order dialog belongs to the concrete editor.
  auto& editor = dynamic_cast<TFurnPanelEditor&>(Editor);
  return TFormButtsChangeOrder::ChangeOrder(editor);
}
