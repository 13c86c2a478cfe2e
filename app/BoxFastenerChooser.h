// The library browser as the drawer model's fastener chooser: the program installs it
// where the drawer-type frames choose their fasteners.
#pragma once

#include "boxes/BoxKernel.h"
#include "boxes/LegacyFastenerHook.h"

class TFastenerSelectorContext;

class TBrowserFastenerChooser : public IParamFastenerChooser {
public:
  explicit TBrowserFastenerChooser(TFastenerSelectorContext& Context) : FContext(&Context) {}
  TParamFastener* ChooseParamFastener(std::string& ActiveFastener, TParamFastFilter Filter) override;

private:
  TFastenerSelectorContext* FContext;
};

// The fastener library tools' converter of legacy fastener entries, for the legacy box
// files the drawer model reads.
TLegacyFastenerConverter LegacyFastenerConverter();
