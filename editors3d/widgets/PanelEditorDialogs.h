// The dialogs the panel editor reaches through its host: material replacement and band
// order. A host of the editor installs one (SetHost).
#pragma once

#include "editors3d/panel/PanelEditor.h"

#include <memory>

class TPanelEditorDialogs : public IPanelEditorHost {
public:
  // Base: the edge-band base of the replacement chooser (the settings' one when null).
  explicit TPanelEditorDialogs(std::shared_ptr<IButtMaterialBase> Base = nullptr) : FBase(std::move(Base)) {}
  bool ReplaceButtMaterials(const TGetMaterials& Get, const TReplaceMaterials& Replace) override;
  bool ChangeButtsOrder(TFurnPanelCustomEditor& Editor) override;

private:
  std::shared_ptr<IButtMaterialBase> FBase;
};
