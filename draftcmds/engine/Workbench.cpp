#include "draftcmds/engine/Workbench.h"

#include "draft2d/furniture2d/FurnitureFiles.h"
#include "draft2d/furniture2d/Relinking.h"
#include "draft2d/model/DraftServices.h"
#include "draft2d/model/OblOkn.h"
#include "draft2d/model/ShapeList.h"
#include "draft2d/view/ViewDraw.h"
#include "draftcmds/engine/DraftingServices.h"
#include "services/DynControlHolders.h"
#include "settings/ActionDataStorage.h"

#include <atomic>

namespace {

// A panel whose controls keep what the commands set, for a run that shows nothing.
class THeadlessPanel : public IDynParameters {
public:
  void ChildWindowActivated() override {}
  std::shared_ptr<IDynButton> AddButton(const std::string& Caption) override { return Button(Caption); }
  std::shared_ptr<IDynButton> AddTextButton(const std::string& Caption) override { return Button(Caption); }
  std::shared_ptr<IDynButton> AddApplyButton(const std::string& Caption) override { return Button(Caption); }
  std::shared_ptr<IDynButton> AddMenuItem(const std::string& Caption) override { return Button(Caption); }
  std::shared_ptr<IDynSeparator> AddSeparator() override { return std::make_shared<TDynSeparatorHolder>(); }
  std::shared_ptr<IDynFloat> AddFloat(const std::string& Caption, double Value) override
  {
    // The caption is stored as the control's hint, and the value is set at once, so a command
    // reads back its own default until something changes it.
    auto f = std::make_shared<TDynNumberHolder<IDynFloat>>();
    f->SetHint(Caption);
    f->SetValue(Value);
    return f;
  }
  std::shared_ptr<IDynInteger> AddInteger(const std::string& Caption, int Value) override
  {
    auto f = std::make_shared<TDynNumberHolder<IDynInteger>>();
    f->SetHint(Caption);
    f->SetValue(Value);
    return f;
  }
  void GroupButtons(const std::vector<std::shared_ptr<IDynButton>>&) override {}
  void BeginUpdate() override {}
  void EndUpdate() override {}
  // One position holder serves the whole panel, while each Add call makes a new control.
  std::shared_ptr<IDynPos> GetPos() override { return FPos; }

private:
  static std::shared_ptr<IDynButton> Button(const std::string& Caption)
  {
    auto b = std::make_shared<TDynButtonHolder>();
    b->SetHint(Caption);
    return b;
  }
  std::shared_ptr<TDynPosHolder> FPos = std::make_shared<TDynPosHolder>();
};

// Views without a window count apart from the windows, so that their numbers never
// meet in an engine that serves both.
std::atomic<uint32_t> ViewCounter{0x40000000};

} // namespace

THeadlessHost::THeadlessHost()
    : FParams(std::make_shared<THeadlessPanel>()), FStorage(std::make_unique<TActionDataStorage>())
{
}

// Defined here because the header only forward-declares TActionDataStorage, and unique_ptr needs
// the complete type to delete it.
THeadlessHost::~THeadlessHost() = default;

void THeadlessHost::ShowHint(const std::string& Text, TInfoMessageKind Kind)
{
  FHint = Text;
  FHintKind = Kind;
}

std::vector<std::string> THeadlessDialogs::Texts() const
{
  std::vector<std::string> texts;
  for (const TMessageRequest& m : FMessages)
    texts.push_back(m.Text);
  return texts;
}

TMessageAnswer THeadlessDialogs::ShowMessage(const TMessageRequest& Request)
{
  FMessages.push_back(Request);
  // The first that applies wins: Answer, the request's default, mrOk when there are no buttons,
  // the first button. With Answer at mrNone, no default and the buttons Yes and No, the result is
  // that of Yes.
  int result = Answer;
  if (result == mrNone)
    result = Request.DefaultResult != mrNone ? Request.DefaultResult
             : Request.Buttons.empty()      ? mrOk
                                            : Request.Buttons.front().Result;
  return {true, result, false};
}

// Host has been moved from by the time FParams is set, so the panel is read through FHost; this
// relies on FHost being declared before FParams.
THeadlessView2D::THeadlessView2D(T2DEditor& Editor, I2DCommandEngine& Engine, std::shared_ptr<IMainForm> Host)
    : T2DViewInput(Editor, Engine), FHost(std::move(Host)), FParams(FHost->GetParams()), FUID(++ViewCounter)
{
  TEditorScope scope(FEditor.Context);
  MakeDocument("View2D_" + std::to_string(FUID));
  TEditorContext& c = FEditor.Context;
  // One drawing unit a pixel, the origin at the bottom-left.
  c.PixPerMmX = c.PixPerMmY = 1;
  c.Xokno = c.Yokno = 0;
  c.KFokno = 1;
  c.Drafting.MstbTek = 1;
  c.UpdateWorldWindow();
  // The transform above was set in the editor's shared context; this keeps a copy in the view's
  // own parameters.
  c.SaveParamCanvas(*FParamCanvas);
  Activate();
}

THeadlessView2D::~THeadlessView2D()
{
  // The context holds a bare pointer to the canvas, which dies with this view, so it is cleared,
  // but only if it is still this view's canvas.
  TEditorScope scope(FEditor.Context);
  if (FCanvas && FEditor.Context.CanvasTek == FCanvas.get())
    FEditor.Context.CanvasTek = nullptr;
}

void THeadlessView2D::Activate()
{
  TEditorScope scope(FEditor.Context);
  BecomeCurrentView();
}

void THeadlessView2D::SetCanvas(std::unique_ptr<IDraftCanvas> Canvas)
{
  TEditorScope scope(FEditor.Context);
  // Must be read before the assignment, which destroys the old canvas: the context may still point
  // to it and then needs binding to the new one.
  const bool bound = FCanvas && FEditor.Context.CanvasTek == FCanvas.get();
  FCanvas = std::move(Canvas);
  if (bound || IsCurrent()) {
    BindPaint();
    FEditor.Context.UpdateWorldWindow();
    FEditor.Context.SaveParamCanvas(*FParamCanvas);
  }
}

void THeadlessView2D::RepaintAll()
{
  ++FRepaints;
  T2DViewInput::RepaintAll();
}

void THeadlessView2D::Move(const Pnt& P)
{
  TBind bind(*this);
  TDraftModel& m = FEditor.Model;
  I2DCommandEngine& cmd = Cmd();
  // A copy, because the snapping below may shift the point.
  Pnt p = P;
  const bool d = FEditor.IsDefaultCommand();
  if (d && m.ShapeList2D->Count() > 0)
    m.ShapeList2D->FindMove(p);
  if (!d)
    FMaspntZaxwat.Find(p);
  gdwmrk(p, false);
  // The point has been handed on by now, but the command gets no step while AffinBusy is set.
  if (FEditor.Context.AffinBusy)
    return;
  cmd.SetErrorHintState(false);
  cmd.UpdateHint();
  cmd.RunCommandStep(true);
}

void THeadlessView2D::Click(const Pnt& P)
{
  // Move already runs one step at P, so the command sees the position before the step that carries
  // StepClick.
  Move(P);
  {
    TBind bind(*this);
    I2DCommandEngine& cmd = Cmd();
    // Read before the step, which may itself change the current command.
    const bool d = FEditor.IsDefaultCommand();
    FEditor.Context.StepClick = true;
    cmd.RunCommandStep(true);
    if (d && FEditor.Model.ShapeList2D->Count() == 0)
      CollectSelect(FEditor);
    cmd.DoMouseDown();
    FEditor.Select2D.SelectObj = false;
  }
  Idle();
}

void THeadlessView2D::Key(int Code, TShiftState Shift)
{
  {
    TBind bind(*this);
    // KeyDown takes the key by reference, so a command that changes it also keeps the Enter branch
    // below from running.
    int k = Code;
    I2DCommandEngine& cmd = Cmd();
    cmd.KeyDown(k, Shift);
    // Enter gives the cursor's point to the command, as a click does.
    if (k == 13 && Shift == 0) {
      FEditor.Context.StepClick = true;
      cmd.RunCommandStep(true);
      cmd.DoMouseDown();
    }
  }
  Idle();
}

void THeadlessView2D::Idle()
{
  if (auto* e = EngineServes() ? dynamic_cast<TCommandEngine*>(&Engine()) : nullptr) {
    TBind bind(*this);
    e->StartPostedCommand();
  }
}

TDraftWorkbench::~TDraftWorkbench()
{
  // The view refers to the engine and the engine to the editor, so they go in that order; the
  // remaining members follow by themselves.
  FView.reset();
  FEngine.reset();
}

std::unique_ptr<TDraftWorkbench> MakeDraftWorkbench()
{
  // The constructor is private, open to this friend only, so make_unique cannot be used.
  std::unique_ptr<TDraftWorkbench> w(new TDraftWorkbench());
  w->FDialogs = std::make_shared<THeadlessDialogs>();
  w->FEditor = std::make_unique<T2DEditor>(std::make_shared<const TDraftServices>(DraftingServices()));
  T2DEditor& ed = *w->FEditor;
  ed.Context.Dialogs = w->FDialogs;
  ed.UpdateSelectedPanels = [](bool DeleteJoined) { ::UpdateSelectedPanels(DeleteJoined); };
  InstallFurnitureFileReaders();
  w->FHost = std::make_shared<THeadlessHost>();
  w->FEngine = std::make_unique<TCommandEngine>(ed);
  w->FView = std::make_unique<THeadlessView2D>(ed, *w->FEngine, w->FHost);
  return w;
}
