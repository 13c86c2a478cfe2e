// The drawings the maker makes, one class per kind of model object, and the 3D
// documents it makes them for.
#include "drawings/DrawingMaker.h"

#include "drawings/DrawingAssembly.h"
#include "drawings/DrawingObjects3D.h"
#include "drawings/DrawingPanel.h"
#include "drawings/PartnerExchange.h"
#include "furniture/FurnitureModel.h"
#include "kernel3d/List3D.h"
#include "kernel3d/Model3D.h"
#include "settings/MainForm.h"
#include "view3d/Control3D.h"
#include "view3d/CustomChild3D.h"
#include "view3d/Window3DOptions.h"

// Makes the drawing object that fits the request and hands it to the caller, without building it
// yet. The result is null when the editor or the model is missing or the class is None, so callers
// have to check it.
std::unique_ptr<TCustomDrawing> MakeDrawingOfClass(const TDrawingRequest& Request)
{
  if (!Request.Editor || !Request.Model)
    return nullptr;
  switch (Request.Class) {
  case TDrawingClass::Sphere:
    return std::make_unique<TDrawingSphere>(Request.Obj, *Request.Editor, *Request.Model);
  case TDrawingClass::CustomObj:
    return std::make_unique<TDrawingCustomObj>(Request.Obj, *Request.Editor, *Request.Model);
  case TDrawingClass::Assembly: {
    auto d = std::make_unique<TDrawingAssembly>(Request.Obj, *Request.Editor, *Request.Model);
    // Only the two assembly kinds take the progress window, and they get it after construction.
    d->ProgressWindow = Request.Progress;
    return d;
  }
  case TDrawingClass::AssemblyOnBlock: {
    auto d = std::make_unique<TDrawingAssemblyOnBlock>(Request.Obj, *Request.Editor, *Request.Model);
    // Block parameters and drilling come through setters, so they must be in place before the
    // drawing is built.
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
  // Only assembly drawings can report a cancel; for the other kinds the cast gives null and the
  // answer is false.
  const auto* a = dynamic_cast<const TCustomAssemblyDrawing*>(&Drawing);
  return a && a->Cancel();
}

void CollectAssemblyBlocks(TModel3D& Model, TBlockLists& Lists)
{
  // GetBlockList fills the model's own list type, and the contents are then copied over. assign
  // replaces what Lists held, so a second call does not add to the first.
  TList3D doors, boxes, blocks;
  TDrawingAssemblyOnBlock::GetBlockList(Model, doors, boxes, blocks);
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
  // A maker may have no document; the estimate data then stays as TPSExportSource sets it up.
  if (Maker.Document())
    source.EstimateData = Maker.Document()->EstimateData();
  return source;
}

// The exporter with the host's estimate services; after it ran, an absent estimate
// library joins the run's messages (once, whichever step found it first).
template <class TExport>
void RunExporter(TDrawingMaker& Maker, TExport Export)
{
  // Each export gets a new exporter, so a missing estimate noted by one run cannot show up in the
  // next. Without a host form it runs with no estimate services.
  TPSExporter exporter;
  if (IMainForm* host = Maker.HostForm())
    exporter.SetEstimateServices(host->EstimateServices());
  // An exception from the export passes straight through, and the message below is then not added.
  Export(exporter);
  if (!exporter.EstimateMissing().empty())
    Maker.AddRunMessage(EstimateMissingText(exporter.EstimateMissing()));
}

} // namespace

void ExportPartnerXml(TDrawingMaker& Maker, const std::string& FileName, ILibrary* Library)
{
  RunExporter(Maker, [&](TPSExporter& E) {
    E.ExportToFile(SourceOf(Maker), &Maker.HoleDrilling(), Library, FileName);
  });
}

void ExportPartnerWorkbook(TDrawingMaker& Maker, const std::string& FileName, ILibrary* Library)
{
  // Takes the same source and drilling as the XML export; only the output call differs.
  RunExporter(Maker, [&](TPSExporter& E) {
    E.ExportToXLSFile(SourceOf(Maker), &Maker.HoleDrilling(), Library, FileName);
  });
}

namespace {

// Presents a 3D window as a document for the maker. It holds only a reference, so the window must
// outlive it.
class TChild3DDocument : public IDrawingSetDocument {
public:
  explicit TChild3DDocument(TCustomChild3D& Child) : FChild(Child) {}
  TModel3D* Model() const override { return FChild.Model(); }
  TFurnArticle* Article() const override { return FChild.Article(); }
  // Narrowed to the 32 bits that the interface uses.
  int32_t UID() const override { return int32_t(FChild.UID()); }
  TUndo3D* Undo() const override { return FChild.Undo(); }
  TControl3D* Control() const override { return FChild.Control3D(); }
  void SaveToLibraryPath(const std::string& Path) override { FChild.SaveToXBS(Path, 0, false, false, false); }
  std::string EstimateData() const override { return FChild.GetEstimateData(); }
  void SetEstimateData(const std::string& Data) override { FChild.SetEstimateData(Data); }
  void Repaint() override
  {
    // The window may have no 3D control, and there is then nothing to repaint.
    if (FChild.Control3D())
      FChild.Control3D()->update();
  }
  void Show() override { FChild.Show(); }

private:
  TCustomChild3D& FChild;
};

// Presents a bare 3D control, with no window around it, as a document. It has no id and no undo,
// so UID is 0 and Undo is null, which callers must allow for. Show is not overridden and keeps the
// behaviour of the interface.
class TControl3DDocument : public IDrawingSetDocument {
public:
  explicit TControl3DDocument(TControl3D& Control) : FControl(Control) {}
  TModel3D* Model() const override { return FControl.Model(); }
  TFurnArticle* Article() const override { return FControl.Article(); }
  int32_t UID() const override { return 0; }
  TUndo3D* Undo() const override { return nullptr; }
  TControl3D* Control() const override { return &FControl; }
  void SaveToLibraryPath(const std::string& Path) override { FControl.SaveFile(Path); }
  std::string EstimateData() const override { return FControl.EstimateData(); }
  void SetEstimateData(const std::string& Data) override { FControl.SetEstimateData(Data); }
  void Repaint() override { FControl.update(); }

private:
  TControl3D& FControl;
};

} // namespace

// The caller owns the returned adapter but not the window behind it.
std::unique_ptr<IDrawingSetDocument> Child3DDocument(TCustomChild3D& Child)
{
  return std::make_unique<TChild3DDocument>(Child);
}

// As with the window, the control has to live longer than the adapter returned here.
std::unique_ptr<IDrawingSetDocument> Control3DDocument(TControl3D& Control)
{
  return std::make_unique<TControl3DDocument>(Control);
}
