/*
 * Builds a set of boxes on a thread of its own, in a designer that belongs to the worker, and
 * copies a finished model into another designer. The constructor copies the input, Start runs
 * Execute, and Execute drives a TBoxesMaker, reports progress and calls OnTerminate at the end.
 * Cancelling is cooperative: a flag is looked at when the maker reports progress and again before
 * the final checks. CopyPreviewModel moves the result across through a saved node tree and colours
 * its materials by role.
 */
#include "app/preview/PreviewWorker.h"

#include "boxes/BoxParams.h"
#include "boxes/BoxRoleColors.h"
#include "boxes/BoxSetupErrors.h"
#include "boxes/BoxesSetupParams.h"
#include "boxes/DrawerMaker.h"
#include "furniture/ModelFile.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Material.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/SolidBody.h"
#include "kernel3d/UIDGenerator.h"
#include "settings/CutEdgeDocument.h"

#include <cmath>
#include <exception>

void TPreviewThreadParams::Clear()
{
  Params = nullptr;
  BoxesSetupParams = nullptr;
  Gabs = TVector3d(0, 0, 0);
  OnProgress = nullptr;
}

// Each box gets an equal share of the bar. Box 2 (counted from 0) of 4 at 50.7 gives 50 / 100 * 25
// + 25 * 2 = 62.5, shown as 62.
int PreviewProgressPosition(double Progress, int Count, int Index)
{
  if (Count <= 0)
    return 0;
  const double share = 100.0 / Count;
  return static_cast<int>(std::trunc(std::trunc(Progress) / 100 * share + share * Index));
}

TPreviewThread::TPreviewThread(const TPreviewThreadParams& Data)
    : FData(Data), FDesigner(std::make_unique<TDesigner3D>(nullptr)),
      FSetupErrorList(std::make_unique<TBoxSetupErrorList>()), FCutPresets(std::make_unique<TCutEdgeDocument>())
{
  // The thread works on copies, so the caller may go on editing its own objects; FData is pointed
  // at the copies below.
  if (Data.Params)
    FParams = Data.Params->MakeCopy();
  if (Data.BoxesSetupParams)
    FSetupParams = Data.BoxesSetupParams->MakeCopy();
  FData.Params = FParams.get();
  FData.BoxesSetupParams = FSetupParams.get();
  FProgressCount = FSetupParams ? FSetupParams->BoxCount : 0;
}

// A std::thread destroyed while still joinable ends the program, so the destructor waits, and
// cancels first to keep that wait short.
TPreviewThread::~TPreviewThread()
{
  Cancel();
  WaitFor();
}

// Not to be called again before WaitFor: assigning over a joinable std::thread also ends the
// program.
void TPreviewThread::Start()
{
  FThread = std::thread([this] { Execute(); });
}

void TPreviewThread::WaitFor()
{
  if (FThread.joinable())
    FThread.join();
}

void TPreviewThread::Execute()
{
  try {
    TBoxesMaker maker;
    FSetupErrorList->Clear();
    if (!FData.CutPresetsFile.empty()) {
      // Only names the file when it cannot be read: each band reads it again.
      try {
        FCutPresets->LoadFromFile(FData.CutPresetsFile);
      } catch (const EReadError&) {
      } catch (const EWriteError&) {
      }
    }
    maker.CutPresets = FCutPresets.get();
    maker.Gabarits = TRange3d::Create(TVector3d(0, 0, 0), FData.Gabs);
    maker.Owner = FDesigner->Model();
    maker.SetupParams = FData.BoxesSetupParams;
    maker.Params = FData.Params;
    // A cancelled worker passes the request on to the maker and reports no more progress.
    maker.OnProgress = [this](double Progress, bool& Cancel, const std::string&) {
      if (FCancelled) {
        Cancel = true;
        return;
      }
      if (FData.OnProgress)
        FData.OnProgress(PreviewProgressPosition(Progress, FProgressCount, FProgressIndex));
    };
    maker.OnNextProgress = TNotifyEvent::Of<&TPreviewThread::NextProgress>(this);
    maker.SetupErrorList = FSetupErrorList.get();
    // The niche's panels only frame the build; the preview never shows them.
    maker.DeleteGabPanels = true;
    if (FData.Params && FData.BoxesSetupParams)
      FBoxesMade = maker.MakeBoxes();
    // The finished set is checked as for a type being edited (nothing is drilled, the
    // model stays as built); what the checks find is the window's to list.
    if (FBoxesMade && !FCancelled)
      maker.CheckErrors(true);
  } catch (const std::exception& e) {
    // No caller to throw to: the failure stays on the worker, and the designer's
    // build-error event tells whoever listens; the window shows what the model holds.
    FErrorText = e.what();
    if (FDesigner->C3DBuildError)
      FDesigner->C3DBuildError(FDesigner->Model());
  }
  // Reached after success, cancelling and a caught failure alike. It runs on the worker's own
  // thread, so the handler must not destroy the worker there: the destructor would join itself.
  if (FData.OnTerminate)
    FData.OnTerminate(this);
}

// Hands the list over for good, and a second call returns null. Execute uses the list throughout,
// so take it only after the run has ended.
std::unique_ptr<TBoxSetupErrorList> TPreviewThread::TakeSetupErrorList()
{
  return std::move(FSetupErrorList);
}

void TPreviewThread::NextProgress(void*)
{
  ++FProgressIndex;
}

// An empty name means the colour belongs to no known role, and the caller leaves the body's
// material as it is.
std::string PreviewMaterialOfColor(uint32_t Color)
{
  switch (static_cast<TColor>(Color)) {
  case BoxBottomColor:
    return "MatBottom";
  case BoxCaseColor:
    return "MatKorob";
  case BoxFacadeColor:
    return "MatFacade";
  case BoxRailColor:
    return "MatRails";
  case BoxFixColor:
    return "MatFixBox";
  default:
    return {};
  }
}

namespace {

void NameMaterialsByColor(T3DObjectList& List)
{
  for (int i = 0; i < List.Count(); ++i) {
    TObject3D* obj = List[i];
    if (auto* body = dynamic_cast<TSolidBody*>(obj)) {
      const std::string name = PreviewMaterialOfColor(body->Color());
      if (!name.empty()) {
        // The name goes first, so that the material fetched next is the one to be coloured.
        body->SetMaterialName(name);
        if (TMaterial* mt = body->Material()) {
          mt->SetColorUse(true);
          mt->SetDiffuseColor(body->Color());
        }
      }
    }
    // Not an else branch: an object that is both a body and a list has its children visited too.
    if (auto* sub = dynamic_cast<T3DObjectList*>(obj))
      NameMaterialsByColor(*sub);
  }
}

} // namespace

void CopyPreviewModel(TDesigner3D& Source, TDesigner3D& Target)
{
  TXBS3DFile file(&Target);
  TModel3D* model = Target.Model();
  Target.BeginUpdate();
  try {
    model->Clear();
    model->Temp()->Clear();
    // Restarts the numbering before loading, so that each copy begins from the same point.
    Target.UIDGen()->ResetCounter();
    Target.UIDGen()->IncCounter(99);
    file.SaveList(Source.Model(), file.ModelNode());
    file.LoadList(file.ModelNode(), model);
    NameMaterialsByColor(*model);
    model->Build();
    Target.ViewAll(-1, false);
  } catch (...) {
    // Balances BeginUpdate before the error travels on. The target was cleared earlier, so it may
    // be left empty or partly loaded.
    Target.EndUpdate();
    throw;
  }
  Target.EndUpdate();
}
