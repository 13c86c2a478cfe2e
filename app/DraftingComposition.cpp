#include "app/Composition.h"
#include "app/CompositionParts.h"

#include "draft2d/editor/Editor2D.h"
#include "draft2d/files/FurnitureRecords.h"
#include "draft2d/furniture2d/FurnitureFiles.h"
#include "draft2d/furniture2d/Relinking.h"
#include "draft2d/model/DraftServices.h"
#include "draft2d/model/Estimate.h"
#include "draftcmds/engine/DraftingServices.h"
#include "draftcmds/engine/Engine.h"
#include "draftcmds/engine/PasteCommands.h"
#include "draftcmds/widgets/DraftingForms.h"
#include "draftcmds/widgets/PasteForms.h"
#include "drawings/sheets/ObjectViewProvider.h"
#include "drawings/widgets/ModelViewFrames.h"
#include "pricebase/PriceEstimate.h"

std::shared_ptr<const TDraftServices> InstallDraftingSeams(TPriceBaseContext& PriceBase)
{
  InstallSmetaReaders(PriceBase);
  // Sheets hold their furniture in panel, item and assembly records: the reader must know
  // them before a 2D window or the 3D windows' sheet converter reads any.
  InstallFurnitureFileReaders();
  return std::make_shared<const TDraftServices>(DraftingServices());
}

void RemoveDraftingSeams()
{
  InstallFurnitureReaders({});
  InstallSmetaListsReader({});
}

void AppendEmptyDraftingSeams(std::vector<std::string>& Missing, const TCommandEngine* Engine)
{
  AppendEmptySeamEntries(Missing, "TFurnitureReaders", FurnitureReaders(), FurnitureReaderEntries());
  if (!SmetaListsReader())
    Missing.emplace_back("SmetaListsReader");
  if (Engine) {
    AppendEmptySeamEntries(Missing, "TDraftServices", Engine->Editor2D().Context.Services(), DraftServiceEntries());
    AppendEmptySeamEntries(Missing, "TCommandEngine", *Engine, EngineDialogEntries());
    if (!Engine->Editor2D().UpdateSelectedPanels)
      Missing.emplace_back("T2DEditor.UpdateSelectedPanels");
    if (!Engine->ObjectViews)
      Missing.emplace_back("TCommandEngine.ObjectViews");
    if (!Engine->ClipboardPasteParamsDialog)
      Missing.emplace_back("TCommandEngine.ClipboardPasteParamsDialog");
  }
}

std::unique_ptr<T2DEditor> TProgramComposition::MakeEditor() const
{
  return std::make_unique<T2DEditor>(FDraftServices);
}

std::unique_ptr<TCommandEngine> TProgramComposition::MakeCommandEngine(T2DEditor& Editor) const
{
  // The editor knows no furniture: the refresh of the selected panel blocks comes from
  // here, unless its maker put one in.
  if (!Editor.UpdateSelectedPanels)
    Editor.UpdateSelectedPanels = [](bool DeleteJoined) { ::UpdateSelectedPanels(DeleteJoined); };
  auto engine = std::make_unique<TCommandEngine>(Editor);
  InstallDraftingForms(*engine);
  // The paste of 3D objects draws them with the drawing generator's views.
  engine->ObjectViews = MakeObjectViewProvider();
  // Its options are edited in the drawing generator's model-view frame.
  InstallClipboardPasteParams(*engine, [] { return MakeModelViewParamsFrame(); });
  return engine;
}
