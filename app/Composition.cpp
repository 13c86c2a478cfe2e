#include "app/Composition.h"
#include "app/CompositionParts.h"

#include "app/Window3DServices.h"
#include "fastenerlib/widgets/FastenerSelector.h"
#include "pricebase/PriceBase.h"
#include "view3d/GLControl.h"
#include "view3d/Window3DHooks.h"
#include "settings/MainForm.h"

TProgramComposition::TProgramComposition()
    : FPriceBase(std::make_unique<TPriceBaseContext>()), FFastGLGroup(std::make_unique<TGLControlGroup>()),
      FFastContext(std::make_unique<TFastenerSelectorContext>())
{
  FFastContext->GLGroup = FFastGLGroup.get();
  InstallDraftingSeams(*FPriceBase);
  InstallWindow3DServices(*FFastContext);
}

TProgramComposition::~TProgramComposition()
{
  RemoveWindow3DServices();
  RemoveDraftingSeams();
}

std::vector<std::string> EmptyProgramSeams(const TCommandEngine* Engine)
{
  std::vector<std::string> missing;
  AppendEmptyDraftingSeams(missing, Engine);
  AppendEmptySeamEntries(missing, "TWindow3DHooks", Window3DHooks(), RequiredWindow3DHooks());
  if (!MainFormInterface())
    missing.emplace_back("MainFormInterface");
  return missing;
}
