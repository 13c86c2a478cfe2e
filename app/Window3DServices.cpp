/*
 * Connects the 3D document windows to concrete editors and tools by filling the shared hook table
 * with small lambdas. The windows work with base actions and interfaces; the lambdas cast to the
 * concrete classes, and TContourEditorOfWindow forwards the window's calls to the contour editor.
 * The lambdas hold the fastener context by address and the sheet services by shared ownership
 * until the table is reset.
 */
#include "app/Window3DServices.h"

#include "editors3d/contour/ContourEditor.h"
#include "editors3d/elastic/ElasticBlock.h"
#include "editors3d/elastic/JointUpdater.h"
#include "editors3d/measure/Measure3D.h"
#include "editors3d/widgets/ErrorChecking.h"
#include "fastenerlib/FastenerCache.h"
#include "fastenerlib/SheetImport.h"
#include "fastenerlib/widgets/FastenerSelector.h"
#include "furniture/FurnitureModel.h"
#include "kernel3d/ObjectList3D.h"
#include "view3d/Window3DHooks.h"

#include <memory>

namespace {

// The contour editor as the 3D document window sees it.
class TContourEditorOfWindow : public IContourEditor3D {
public:
  // The adapter does not own the editor; it must not be used after the action is gone.
  explicit TContourEditorOfWindow(TContourEditorAction* Editor) : FEditor(Editor) {}
  TBaseAction* Action() override { return FEditor; }
  bool CanUndo() const override { return FEditor->CanUndo(); }
  bool CanRedo() const override { return FEditor->CanRedo(); }
  void UndoLast() override { FEditor->UndoLast(); }
  void RedoLast() override { FEditor->RedoLast(); }
  void SelectAll() override { FEditor->SelectAll(); }
  void ViewAll(bool DualMode, bool ASelected) override { FEditor->ViewAll(DualMode, ASelected); }
  void SetOnContentChanged(std::function<void()> Handler) override
  {
    // The editor's callback carries a pointer the window has no use for, so it is dropped here. An
    // empty handler is accepted and does nothing, and a new one replaces the one before.
    FEditor->OnContentChanged = [Handler = std::move(Handler)](void*) {
      if (Handler)
        Handler();
    };
  }
  void AssignButtonImages() override
  {
    if (TContourEditorImages* images = FEditor->BtnImages())
      images->FillDocumentWindowIndices();
  }
  void SetLineSet(const TLineSet& Lines) override
  {
    FEditor->SetLineWidth(Lines.LineWidth);
    FEditor->SetSelectedLineWidth(Lines.SelectedLineWidth);
    FEditor->SetAuxLineWidth(Lines.AuxLineWidth);
    FEditor->SetAuxLineColor(Lines.AuxLineColor);
    FEditor->SetHighlightedLineColor(Lines.HighlightedLineColor);
    FEditor->SetDynamicLineColor(Lines.DynamicLineColor);
    FEditor->SetSelectorLineColor(Lines.SelectorLineColor);
    FEditor->SetSelectedLineColor(Lines.SelectedLineColor);
  }

private:
  TContourEditorAction* FEditor;
};

} // namespace

void InstallWindow3DServices(TFastenerSelectorContext& Context, std::shared_ptr<const TDraftServices> SheetServices)
{
  TWindow3DHooks& hooks = Window3DHooks();
  hooks.ContourEditor = [](TBaseAction* Action) -> std::unique_ptr<IContourEditor3D> {
    // Any other kind of action gives null, which tells the window that no contour editor is
    // running.
    if (auto* editor = dynamic_cast<TContourEditorAction*>(Action))
      return std::make_unique<TContourEditorOfWindow>(editor);
    return nullptr;
  };
  hooks.StartMeasure = [](TBaseAction* Owner) -> TBaseAction* { return Owner->RunSubAction<TMeasure3DAcion>(); };
  hooks.SetMeasureMode = [](TBaseAction* Action, TMeasure3DMode Mode) {
    // The result says whether the action was a measuring one; for another action the mode is
    // dropped.
    auto* measure = dynamic_cast<TMeasure3DAcion*>(Action);
    if (measure)
      measure->SetMode(Mode);
    return measure != nullptr;
  };
  hooks.NewErrorCheckWindow = [](QWidget* MainWindow) -> std::shared_ptr<IActionNotificationWindow> {
    return std::make_shared<TMvrErrorChecking>(MainWindow);
  };
  hooks.UpdateModelJoints = [](T3DObjectList* List, TUndo3D* Undo) { TJointUpdater::UpdateModelJoints(List, Undo); };
  hooks.RewriteElasticSection = [](T3DObjectList* Model) {
    // The model is written back only when the transformer could load from it; otherwise SaveTo is
    // not reached.
    TElasticBlockTransformer transformer;
    if (transformer.LoadFrom(static_cast<TObject3D*>(Model)))
      transformer.SaveTo(static_cast<TObject3D*>(Model));
  };
  TFastenerSelectorContext* context = &Context;
  hooks.ChooseFurniture = [context](std::string& File, const TParamFastener*& Param, TMaterialList* MtList) {
    std::string code;
    TParamFastener* chosen = nullptr;
    // The pftNone bit is taken out of the full mask, so the dialog is asked for every parametric
    // kind except that one.
    const TParamFastFilter kinds = AllParamFastFilter & ~ParamFastFilterOf(pftNone);
    if (!TFrmFastenerSelector::ChooseFastener(*context, File, code, chosen, AllFastFilter, kinds, MtList))
      return false;
    // Param is assigned only after the choice succeeded, so a cancelled one leaves the caller's
    // pointer as it was.
    Param = chosen;
    return true;
  };
  // Converting a sheet needs the furniture record readers, which the program's
  // composition installs beside these hooks.
  hooks.ConvertSheet = ConvertSheetModel;
  // The captured shared pointer keeps the services alive as long as the hook is in the table.
  hooks.SheetServices = [SheetServices] { return SheetServices; };
}

// A fresh table replaces every hook at once, which also releases the captured sheet services.
void RemoveWindow3DServices() { Window3DHooks() = TWindow3DHooks{}; }
