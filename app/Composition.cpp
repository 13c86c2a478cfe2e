#include "app/Composition.h"
#include "app/CompositionParts.h"

#include "app/FormAbout.h"
#include "app/MainWindow.h"
#include "app/MavorResource.h"
#include "app/Window3DServices.h"
#include "drawings/maker/DrawingMaker.h"
#include "drawings/maker/ModelFileDocuments.h"
#include "drawings/widgets/Document3DAdapters.h"
#include "drawings/widgets/DrawingSetSettingsDialog.h"
#include "drawings/widgets/MakerWindows.h"
#include "draft2d/files/Previews.h"
#include "drawings/partner/PartnerExchange.h"
#include "drawings/widgets/LayoutDesigner.h"
#include "drawings/widgets/PanelDrawingHost.h"
#include "editors3d/panel/PanelEditor.h"
#include "furniture/AssimpForeign3DLoader.h"
#include "fastenerlib/widgets/FastenerSelector.h"
#include "pricebase/PriceBase.h"
#include "view3d/GLControl.h"
#include "view3d/MeshFilePreview.h"
#include "view3d/Window3DHooks.h"
#include "settings/MainForm.h"
#include "widgets/FileDialogs.h"

TProgramComposition::TProgramComposition()
    : FPriceBase(std::make_unique<TPriceBaseContext>()), FFastGLGroup(std::make_unique<TGLControlGroup>()),
      FFastContext(std::make_unique<TFastenerSelectorContext>())
{
  FFastContext->GLGroup = FFastGLGroup.get();
  FDraftServices = InstallDraftingSeams(*FPriceBase);
  InstallWindow3DServices(*FFastContext, FDraftServices);
  // What the file dialogs show of a chosen file, drawn with the program's services
  // (no editor is current in a file dialog).
  TFilePreviewSources& previews = FilePreviewSources();
  previews.ModelThumbnail = ModelThumbnailPicture;
  previews.FilePreview = [Services = FDraftServices](const std::string& FileName, QPicture& Picture) {
    return GetFilePreviewWMF(FileName, Picture, Services);
  };
  InstallMeshFilePreview(FFastGLGroup.get());
  // Imported meshes (".3ds", ".obj", ".wrl" bodies and their previews) are read through
  // the asset import library.
  SetForeign3DLoader(&AssimpForeign3DLoader());
  // Every panel editor shows its band marks and the part drawing as the drawing
  // generator makes them.
  PanelEditorHooks().NewHost = [] { return std::make_shared<TPanelDrawingHost>(); };
  // The drawing-set maker asks its settings in the program's dialog.
  DrawingMaker().SettingsDialog = ShowFormDrawingsMain;
  // The models the maker opens for itself (a delivery list's) are read into a 3D control.
  ModelDocumentHooks().NewModelFileDocument = NewControlModelDocument;
  // Partner orders carry the program's version as the about window tells it.
  PartnerExchangeHooks().ProgramVersion = [] {
    std::string version, date;
    TFormAbout::Get_InfoSystem(version, date);
    return version;
  };
  // The layout designer's sample drawings lie in the program's resource library.
  LayoutDesignerSamples() = [](const std::string& ResName, const std::string& ResSection) {
    return TMavorResource::GetStream(ResName, ResSection);
  };
}

TProgramComposition::~TProgramComposition()
{
  LayoutDesignerSamples() = nullptr;
  SetForeign3DLoader(nullptr);
  FilePreviewSources() = TFilePreviewSources{};
  PanelEditorHooks() = TPanelEditorHooks{};
  DrawingMaker().SettingsDialog = nullptr;
  ModelDocumentHooks() = TModelDocumentHooks{};
  PartnerExchangeHooks() = TPartnerExchangeHooks{};
  RemoveWindow3DServices();
  RemoveDraftingSeams();
}

std::vector<std::string> EmptyProgramSeams(const TCommandEngine* Engine)
{
  std::vector<std::string> missing;
  AppendEmptyDraftingSeams(missing, Engine);
  AppendEmptySeamEntries(missing, "TWindow3DHooks", Window3DHooks(), RequiredWindow3DHooks());
  AppendEmptySeamEntries(missing, "TFilePreviewSources", FilePreviewSources(), FilePreviewEntries());
  AppendEmptySeamEntries(missing, "TPanelEditorHooks", PanelEditorHooks(), PanelEditorHookEntries());
  AppendEmptySeamEntries(missing, "TPartnerExchangeHooks", PartnerExchangeHooks(), RequiredPartnerExchangeHooks());
  AppendEmptySeamEntries(missing, "TModelDocumentHooks", ModelDocumentHooks(), RequiredModelDocumentHooks());
  if (!LayoutDesignerSamples())
    missing.emplace_back("LayoutDesignerSamples");
  if (!InstalledForeign3DLoader())
    missing.emplace_back("Foreign3DLoader");
  if (!MainFormInterface())
    missing.emplace_back("MainFormInterface");
  // The drawing-set maker's window side and the parts-list dialog it runs.
  const auto* makerWindows = dynamic_cast<const TDrawingMakerWindows*>(DrawingMakerUI());
  if (!makerWindows)
    missing.emplace_back("DrawingMakerUI");
  else if (!makerWindows->SpecificationDialog())
    missing.emplace_back("DrawingMakerUI.SpecificationDialog");
  if (!DrawingMaker().SettingsDialog)
    missing.emplace_back("TDrawingMaker.SettingsDialog");
  return missing;
}
