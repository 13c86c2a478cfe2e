// The drawings the maker makes, one class per kind of model object, and the partner
// exports of the maker's document.
#include "drawings/maker/DrawingMaker.h"

#include "drawings/sheets/DrawingAssembly.h"
#include "drawings/sheets/DrawingObjects3D.h"
#include "drawings/sheets/DrawingPanel.h"
#include "drawings/partner/PartnerExchange.h"
#include "furniture/FurnitureModel.h"
#include "kernel3d/List3D.h"
#include "kernel3d/Model3D.h"
#include "settings/MainForm.h"

std::unique_ptr<TCustomDrawing> MakeDrawingOfClass(const TDrawingRequest& Request)
{
  // Each branch that builds a drawing dereferences Editor and Model, so a request lacking either
  // yields null before the class is looked at; callers have to expect null here as well as for
  // None.
  if (!Request.Editor || !Request.Model)
    return nullptr;
  switch (Request.Class) {
  case TDrawingClass::Sphere:
    return std::make_unique<TDrawingSphere>(Request.Obj, *Request.Editor, *Request.Model);
  case TDrawingClass::CustomObj:
    return std::make_unique<TDrawingCustomObj>(Request.Obj, *Request.Editor, *Request.Model);
  case TDrawingClass::Assembly: {
    // Held by its concrete type first, because ProgressWindow has to be set before the return
    // turns it into a plain TCustomDrawing.
    auto d = std::make_unique<TDrawingAssembly>(Request.Obj, *Request.Editor, *Request.Model);
    d->ProgressWindow = Request.Progress;
    return d;
  }
  case TDrawingClass::AssemblyOnBlock: {
    auto d = std::make_unique<TDrawingAssemblyOnBlock>(Request.Obj, *Request.Editor, *Request.Model);
    d->SetParams(Request.BlockParams);
    d->SetHoleDrilling(Request.Drilling);
    d->ProgressWindow = Request.Progress;
    return d;
  }
  case TDrawingClass::Panel:
    // Drawn from the run's working copy of the panel.
    return std::make_unique<TDrawingPanel>(Request.Obj, *Request.Editor, *Request.Model, nullptr, Request.Fragments);
  case TDrawingClass::None:
    return nullptr;
  }
  return nullptr;
}

bool DrawingCancelled(const TCustomDrawing& Drawing)
{
  // The pointer form of dynamic_cast gives null for a drawing that is not a
  // TCustomAssemblyDrawing, and such a drawing counts as not cancelled.
  const auto* a = dynamic_cast<const TCustomAssemblyDrawing*>(&Drawing);
  return a && a->Cancel();
}

void CollectAssemblyBlocks(TModel3D& Model, TBlockLists& Lists)
{
  TList3D doors, boxes, blocks;
  TDrawingAssemblyOnBlock::GetBlockList(Model, doors, boxes, blocks);
  // Whatever Lists held before is replaced, not added to, so the same TBlockLists can be filled
  // again.
  Lists.Doors.assign(doors.begin(), doors.end());
  Lists.Boxes.assign(boxes.begin(), boxes.end());
  Lists.Blocks.assign(blocks.begin(), blocks.end());
}

namespace {

TPSExportSource SourceOf(const TDrawingMaker& Maker)
{
  TPSExportSource source;
  source.Model = Maker.Model();
  source.Article = Maker.FurnInfo();
  // Without a document the estimate additions stay at their default, while the model and article
  // still come from the maker.
  if (Maker.Document())
    source.EstimateData = Maker.Document()->EstimateData();
  return source;
}

// The exporter with the host's estimate services; after it ran, an absent estimate
// library joins the run's messages (once, whichever step found it first).
template <class TExport>
void RunExporter(TDrawingMaker& Maker, TExport Export)
{
  // A fresh exporter for each call, so EstimateMissing, read after Export has run, tells of this
  // export alone. Without a host it runs with no estimate services set.
  TPSExporter exporter;
  if (IMainForm* host = Maker.HostForm())
    exporter.SetEstimateServices(host->EstimateServices());
  Export(exporter);
  if (!exporter.EstimateMissing().empty())
    Maker.AddRunMessage(EstimateMissingText(exporter.EstimateMissing()));
}

} // namespace

void ExportPartnerXml(TDrawingMaker& Maker, const std::string& FileName, ILibrary* Library)
{
  // Capturing by reference is enough: RunExporter calls the lambda before it returns, while the
  // arguments still exist.
  RunExporter(Maker, [&](TPSExporter& E) {
    E.ExportToFile(SourceOf(Maker), &Maker.HoleDrilling(), Library, FileName);
  });
}

void ExportPartnerWorkbook(TDrawingMaker& Maker, const std::string& FileName, ILibrary* Library)
{
  // Same source, drilling and message handling as the XML export; only the exporter's method
  // differs.
  RunExporter(Maker, [&](TPSExporter& E) {
    E.ExportToXLSFile(SourceOf(Maker), &Maker.HoleDrilling(), Library, FileName);
  });
}
