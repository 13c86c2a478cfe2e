// The furniture state the drafting commands keep per editor: the current groove
// settings. The editor context owns it; the first user on a context makes it.
#pragma once

#include "draft2d/base/EditorContext.h"
#include "draft2d/model/LegacyTables.h"

class TFurnitureContext : public TEditorSlot {
public:
  LegacyPrice::TParamPaz ParamPazTek;
};

TFurnitureContext& Furniture();
