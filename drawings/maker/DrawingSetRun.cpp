/*
 * Holds the inputs of one drawing run without owning them, apart from its own copy of the output
 * folder, and normalises folder names so that file names can be appended directly.
 */
#include "drawings/maker/DrawingSetRun.h"

#include "drawings/settings/CreateDrawingsParams.h"
#include "settings/MvrParams.h"

TSpecifPass SpecifPassOf(const TCrDrawingParSpecif& Specif)
{
  return TSpecifPass{.Formats = Specif.FileFormats, .SplitMaterial = Specif.IsTableSplitMaterial};
}

TDrawingSetRun::TDrawingSetRun(TCreateDrawingsParams& Params, const std::string& OutputFolder, IMainForm* Host,
                               IDrawingMakerUI* Windows, T2DEditor& Editor)
    : FParams(&Params), FOutputFolder(WithClosingSlash(OutputFolder)), FHost(Host), FWindows(Windows), FEditor(&Editor)
{
}

// Looked up on each call, so a later change of the active set is seen; ActiveSet must not give
// null here.
TCreateDrawingsParamsSet& TDrawingSetRun::Settings() const { return *FParams->ActiveSet(); }

std::string SettingsTextFolder()
{
  TMvrParams* settings = MvrParams();
  return WithClosingSlash(settings ? settings->Paths().TXT.GetPath() : std::string());
}

std::string WithClosingSlash(std::string Folder)
{
  if (!Folder.empty() && Folder.back() != '/')
    Folder += '/';
  return Folder;
}
