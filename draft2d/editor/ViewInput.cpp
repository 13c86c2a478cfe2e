/*
 * Translates mouse, wheel and key events of a 2D view into cursor positions, view changes and
 * steps of the command engine. Handlers that work on the drawing first create a TBind, which makes
 * the view's canvas, transform and document current and puts the previous canvas and document back
 * at the end. The transform exists twice, as a working copy in the editor context and as the
 * view's own FParamCanvas; a change to the first must be stored with SaveView before anything
 * binds again. Painting follows the same path: RepaintAll draws, then rebuilds the snap points
 * that cursor moves search.
 */
#include "draft2d/editor/ViewInput.h"

#include "draft2d/base/Draft2DError.h"
#include "draft2d/base/NumberTexts.h"
#include "draft2d/base/PlaneGeometry.h"
#include "draft2d/elements/Structures.h"
#include "draft2d/model/DraftServices.h"
#include "draft2d/model/ShapeList.h"
#include "draft2d/view/ViewDraw.h"
#include "draft2d/view/ViewSearch.h"
#include "services/DynParameters.h"
#include "services/Localization.h"
#include "settings/MainForm.h"

#include <cmath>
#include <cstdlib>

namespace {

// Elements are picked within this many pixels (edit points within 4, by the list's
// own search).
constexpr double PickPixels = 20;
// Small moves after a binding keep the cursor on the bound point.
constexpr int BindingHoldPixels = 10;
// A right drag pans once it went farther than this.
constexpr int PanStartPixels = 15;

// Nodes are counted from the origin XLsk, YLsk, not from zero: with step 5 and origin 2, x 13
// gives 11 / 5 = 2.2, rounded to 2, and so 12. GridStep must not be zero.
Pnt GridNode(const TEditorContext& c, const Pnt& p)
{
  const double g = c.DrawSettings.GridStep;
  return {std::nearbyint((p.xp - c.XLsk) / g) * g + c.XLsk, std::nearbyint((p.yp - c.YLsk) / g) * g + c.YLsk};
}

Pnt PixelToWorld(int X, int Y)
{
  Pnt p;
  ScreenToWorld(X, Y, p.xp, p.yp);
  return p;
}

bool EditPointHit(const TDraftModel& m)
{
  return m.ShapeList2D->Count() > 0 && m.ShapeList2D->Find(m.Context().CursorPnt);
}

int ElemCount(const TCountElems& Counts, std::initializer_list<int> Types)
{
  int n = 0;
  // Type numbers start at 1 and the counters at 0, hence the shift.
  for (int t : Types)
    n += Counts[size_t(t - 1)];
  return n;
}

} // namespace

T2DViewInput::TBind::TBind(T2DViewInput& V)
    : FScope(V.FEditor.Context), FContext(V.FEditor.Context), FModel(V.FEditor.Model), FOkn(FModel.OknTek),
      FWid(FModel.WidTek), FPaint(FContext.PaintBoxTek), FCanvas(FContext.CanvasTek), FPointer(FContext.PointerTek)
{
  // The initialisers have saved the previous state by now, so the shared pointers may be
  // overwritten. The document is activated just when another one was current.
  V.BindPaint();
  FContext.LoadParamCanvas(*V.FParamCanvas);
  if (FModel.OknTek != V.FOknObl.get()) {
    TNotDrawGuard quiet;
    V.FOknObl->Activate();
  }
}

T2DViewInput::TBind::~TBind()
{
  // If no document was current before, there is nothing to go back to and the view's own document
  // stays current.
  if (FOkn && FModel.OknTek != FOkn) {
    FModel.OknTek = FOkn;
    FModel.WidTek = FWid;
  }
  FContext.PaintBoxTek = FPaint;
  FContext.CanvasTek = FCanvas;
  FContext.PointerTek = FPointer;
}

T2DViewInput::T2DViewInput(T2DEditor& Editor, I2DCommandEngine& Engine) : FEditor(Editor), FEngine(&Engine)
{
  SetEngine(Engine);
  // Both callbacks capture this, which holds because the snap list is a member of the view. A
  // capture sets AutoBindingEnabled, and that makes PaintBoxMouseMove ignore small moves.
  FMaspntZaxwat.SearchApplies = [this] { return NadoFintT(); };
  FMaspntZaxwat.OnCaptured = [this] { FEditor.AutoBindingEnabled = true; };
}

void T2DViewInput::SetEngine(I2DCommandEngine& Engine)
{
  // The host makes the engine for the editor, which it then serves; a view driving
  // another engine than its editor's selection steps would split one command in two.
  if (FEditor.Engine != &Engine)
    throw EDraft2DError("the 2D view was given a command engine that is not its editor's");
  FEngine = &Engine;
}

I2DCommandEngine& T2DViewInput::Cmd() const
{
  // An engine that went before the view (its host closing or replacing it) no longer
  // serves the editor: nothing may reach it then.
  if (!EngineServes())
    throw EDraft2DError("the 2D view's command engine is gone");
  return *FEngine;
}

T2DViewInput::~T2DViewInput()
{
  TEditorScope scope(FEditor.Context);
  TDraftModel& m = FEditor.Model;
  // Shared pointers are cleared where they still point to this view, so another view that has
  // become current keeps its state.
  if (FOknObl && m.OknTek == FOknObl.get()) {
    m.OknTek = nullptr;
    m.WidTek = nullptr;
  }
  if (m.SnapWindow == &FMaspntZaxwat)
    m.SnapWindow = nullptr;
  if (FEditor.Child2DTek == this)
    FEditor.Child2DTek = nullptr;
  // The document goes while the editor scope is still open and after the model has let go of it,
  // not later with the other members.
  FOknObl.reset();
}

// Must run before the first TBind, which dereferences both the transform and the document. The
// transform is made first because the document keeps a plain pointer to it.
void T2DViewInput::MakeDocument(const std::string& Name)
{
  TEditorScope scope(FEditor.Context);
  FParamCanvas = std::make_unique<TParCanvas>();
  FOknObl = std::make_unique<TOblOkn>(Name, 1.0);
  FOknObl->AdrParamCanvas = FParamCanvas.get();
  FOknObl->SaveNameIzdelie = Name;
}

void T2DViewInput::SetTekCursor(int Kind)
{
  FTekCursor = Kind;
  ShowCursorKind(Kind);
}

bool T2DViewInput::AskOffsetPolar(double& Dist, double& Angle)
{
  (void)Dist;
  (void)Angle;
  // A refusal makes KewDownBind keep the cursor point as it was.
  return false;
}

bool T2DViewInput::AskOffsetDxDy(double& Dx, double& Dy)
{
  (void)Dx;
  (void)Dy;
  return false;
}

void T2DViewInput::BindPaint()
{
  TEditorContext& c = FEditor.Context;
  c.CanvasTek = ViewCanvas();
  c.PointerTek = ViewPointer();
  c.Texts = &FEditor.Texts;
  // A view without a canvas keeps the screen extent it was given.
  if (c.CanvasTek)
    c.SetPaint(PaintHandle(), c.CanvasTek->Width(), c.CanvasTek->Height());
  FEditor.Model.SnapWindow = &FMaspntZaxwat;
}

// Does lastingly what TBind does for the length of one handler: nothing here restores the previous
// view.
void T2DViewInput::BecomeCurrentView()
{
  FEditor.Child2DTek = this;
  BindPaint();
  FEditor.Context.LoadParamCanvas(*FParamCanvas);
  TNotDrawGuard quiet;
  FOknObl->Activate();
}

// Writes the working transform back to the view. A pan or zoom not saved here is lost at the next
// TBind, which loads FParamCanvas over it.
void T2DViewInput::SaveView()
{
  FEditor.Context.SaveParamCanvas(*FParamCanvas);
}

// Lets the current step take its temporary drawing off and draw it anew, as needed after the view
// or the picture under it has changed.
void T2DViewInput::StepOffOn()
{
  Cmd().RunCommandStep(false);
  Cmd().RunCommandStep(true);
}

void T2DViewInput::ClearSelection()
{
  UnZaswetView(FEditor);
  ClearSelect();
}

void T2DViewInput::FinishAuto()
{
  if (Cmd().AutoCommandExists() && Cmd().AutoCommandActive()) {
    Cmd().FinishCommand();
    Cmd().RunCommandStep(false);
  }
}

void T2DViewInput::ShowAllForce()
{
  TBind bind(*this);
  FinishAuto();
  FParamCanvas->PaintBox = PaintHandle();
  ShowAllOkn(FOknObl.get());
  RepaintAll();
  StepOffOn();
}

void T2DViewInput::RepaintAll()
{
  TBind bind(*this);
  // The guard is given false, so the repaint draws even when it is reached from a stretch where
  // drawing was held off.
  TNotDrawGuard draw(false);
  FOknObl->DrawAll(true);
  FEditor.Model.ShapeList2D->DrawAll();
  // The old points are dropped before collecting, otherwise each repaint would add the same points
  // once more. With capture off the list stays empty.
  FMaspntZaxwat.AllClear();
  if (FMaspntZaxwat.AwtoZaxwat)
    FOknObl->SoberiPnt();
  UpdateScreen();
}

void T2DViewInput::PaintBoxPaint()
{
  TEditorScope scope(FEditor.Context);
  I2DView* other = FEditor.Child2DTek != this ? FEditor.Child2DTek : nullptr;
  {
    // The inner block ends the binding before the other view's transform is loaded below; the
    // destructor of TBind restores canvas and document but has no step for the transform.
    TBind bind(*this);
    TDialogActiveGuard quiet(true);
    RepaintAll();
    if (IsCurrent() && !FEditor.IsDefaultCommand())
      StepOffOn();
  }
  if (other)
    FEditor.Context.LoadParamCanvas(other->ParamCanvas());
}

// With Param true it starts the window zoom as an auto command waiting at step 1; otherwise it
// takes a view from the zoom stack.
void T2DViewInput::Zoom(bool Param)
{
  TBind bind(*this);
  FinishAuto();
  Cmd().FinishCommand();
  if (Param) {
    Cmd().CreateAutoCommand();
    Cmd().RunAutoCommand(AutoToolZoomWindow);
    Cmd().SetCommandStep(1);
    return;
  }
  ZoomStack(-1);
  // RepaintAll binds again and reloads FParamCanvas, so the new view has to be saved before it.
  SaveView();
  Cmd().DeactivateAutoCommand();
  RepaintAll();
  Cmd().RunCommandStep(false);
}

void T2DViewInput::ZoomAtCursor(bool ZoomIn)
{
  TBind bind(*this);
  TEditorContext& c = FEditor.Context;
  c.LoadParamCanvas(*FParamCanvas);
  const double f = c.Drafting.ZoomFactor > 0 ? c.Drafting.ZoomFactor : 1.4;
  const double k = ZoomIn ? f : 1 / f;
  const double z = c.KFokno * k;
  // A zoom whose ratio would leave 0.001 to 90000 is dropped, with the view unchanged.
  if (z / c.Drafting.MstbTek < 0.001 || z / c.Drafting.MstbTek > 90000)
    return;
  const Pnt cp = c.CursorPnt;
  // Keeps the cursor point at the same place on the screen. With the cursor at 100, Xokno 40 and k
  // 2 the new Xokno is 100 - 60 / 2 = 70: half the distance at twice the scale.
  c.Xokno = cp.xp - (cp.xp - c.Xokno) / k;
  c.Yokno = cp.yp - (cp.yp - c.Yokno) / k;
  c.KFokno = z;
  c.UpdateWorldWindow();
  ZoomStack(11);
  SaveView();
  RepaintAll();
  StepOffOn();
}

// Changes the drawing scale, then shows the whole document. A difference below 0.001 counts as no
// change.
void T2DViewInput::MstbChange(double Value)
{
  TBind bind(*this);
  TEditorContext& c = FEditor.Context;
  InvalidateState();
  if (std::abs(Value - c.Drafting.MstbTek) < 0.001)
    return;
  FOknObl->SetTekwid(FOknObl->Vtekwid);
  const TCountElems counts = FOknObl->CountElems();
  // The question is put just when the document contains texts.
  if (ElemCount(counts, {ElemText, ElemFramedText, ElemTextBlock}) > 0)
    FEditor.ScaleTexts = TDialogs2D::MsgDlgQuest(TranslateText("Масштабировать высоту текста?"));
  // Grips, the running command and the selection are ended before the elements change scale, so
  // none of them holds on to the old geometry.
  FEditor.Model.ShapeList2D->Cleer();
  Cmd().SetFinished(true);
  Cmd().RunCommandStep(false);
  ClearSelection();
  // The old scale is read before SetNewMstb replaces it, as the rescaling of texts is given the
  // old value.
  const double old = c.Drafting.MstbTek;
  FEditor.ScaleChanging = true;
  try {
    FOknObl->SetNewMstb(Value);
    // Dimensions, signs and blocks keep their paper size whatever the answer; the
    // answer decides only whether text heights follow.
    TEditorGuard<bool> heights(&TEditorContext::ScaleTextHeights, FEditor.ScaleTexts);
    if (DraftServices().RescaleAllTexts)
      DraftServices().RescaleAllTexts(old);
  } catch (...) {
    // Both flags are reset on failure as well, or later work would still run as if a scale change
    // were under way.
    FEditor.ScaleChanging = FEditor.ScaleTexts = false;
    throw;
  }
  FEditor.ScaleChanging = FEditor.ScaleTexts = false;
  ShowAllForce();
  Cmd().SetFinished(false);
  FOknObl->SetEditOkn(true);
  InvalidateState();
}


// Decides whether the snap search runs. Hatching and element editing exclude it; otherwise it
// needs an active auto command or a pointer kind other than 1 in the current view, which need not
// be this one.
bool T2DViewInput::NadoFintT() const
{
  const std::string cls = Cmd().CurrentCommandClass();
  if (cls == CmdClass::OformShtrih || cls == CmdClass::EditElem)
    return false;
  const auto* cur = dynamic_cast<const T2DViewInput*>(FEditor.Child2DTek);
  return (cur && cur->FTekCursor != 1) || (Cmd().AutoCommandExists() && Cmd().AutoCommandActive());
}

void T2DViewInput::gdwmrk(Pnt p, bool ChangeCursorPos)
{
  TEditorContext& c = FEditor.Context;
  // A bound point is exempt from grid rounding, otherwise it would be pulled off the point it was
  // bound to.
  if (FEditor.GridShown() && !FEditor.AutoBindingEnabled && FTekCursor == 3)
    p = GridNode(c, p);
  int px = 0, py = 0;
  WorldToScreen(p.xp, p.yp, px, py);
  c.CursorPnt = p;
  SetCursorAt(px, py, ChangeCursorPos);
  // The pixel is remembered as the centre of the area in which PaintBoxMouseMove holds a binding.
  FMouseMoveCoord = {px, py};
  if (Params())
    if (const std::shared_ptr<IDynPos> pos = Params()->GetPos()) {
      // The panel shows coordinates relative to the local origin: x 120 with XLsk 100 reads 20.
      pos->SetX(p.xp - c.XLsk);
      pos->SetY(p.yp - c.YLsk);
    }
}

void T2DViewInput::AutoBinding(bool Param)
{
  TEditorScope scope(FEditor.Context);
  // The flag is set before collecting because the list refuses points while it is off.
  FMaspntZaxwat.AwtoZaxwat = Param;
  FMaspntZaxwat.AllClear();
  if (Param && FEditor.Model.OknTek == FOknObl.get())
    FOknObl->SoberiPnt();
}

void T2DViewInput::ChangeLSKPosition()
{
  TBind bind(*this);
  // A running auto command is finished first, so the new one does not start on top of it.
  if (Cmd().AutoCommandExists() && Cmd().AutoCommandActive())
    Cmd().FinishCommand();
  Cmd().CreateAutoCommand();
  Cmd().RunAutoCommand(AutoToolMoveLsk);
  Cmd().SetCommandStep(1);
}

// Moves the cursor to a point found from its present position and runs the command step there.
// Param chooses the source: 0 a polar offset, 1 an offset by dx and dy, 2 an intersection, 3 ends,
// 4 a point on an element, 5 the closest of the enabled kinds, 6 centres. Any other value does
// nothing further.
void T2DViewInput::KewDownBind(int Param)
{
  TBind bind(*this);
  TEditorContext& c = FEditor.Context;
  if (FEditor.Model.OknTek != FOknObl.get())
    ActivateView();
  Pnt pn = c.CursorPnt;
  bool found = false;
  const TDraftModel& m = FEditor.Model;
  switch (Param) {
  case 0: {
    double dist = 0, angle = 0;
    const bool ok = CursorOffset.Polar ? CursorOffset.Polar(dist, angle) : AskOffsetPolar(dist, angle);
    // The angle is in radians: distance 10 at half of pi moves the cursor by 10 along y. Offsets
    // leave found false, so the next mouse move is not held back.
    if (ok)
      pn = {pn.xp + dist * std::cos(angle), pn.yp + dist * std::sin(angle)};
    break;
  }
  case 1: {
    double dx = 0, dy = 0;
    const bool ok = CursorOffset.DxDy ? CursorOffset.DxDy(dx, dy) : AskOffsetDxDy(dx, dy);
    if (ok)
      pn = {pn.xp + dx, pn.yp + dy};
    break;
  }
  case 2: {
    Pnt q;
    found = FindIntersectionSnap(c.CursorPnt, q);
    if (found)
      pn = q;
    break;
  }
  case 3:
    m.OknTek->FindPnt(c.CursorPnt, pn, true, false, found);
    break;
  case 4: {
    Primitiv prm;
    m.OknTek->FindPrmAll(MakeElemTypes({0}), c.CursorPnt, false, prm);
    found = prm.npr != 0;
    if (found)
      pn = prm.pl;
    break;
  }
  case 5: {
    m.OknTek->FindPnt(c.CursorPnt, pn, FEditor.BindEnds, FEditor.BindCentres, found);
    // Candidates compete by distance from the cursor: an end point 8 away, an intersection 5 away
    // and the origin 12 away give the intersection. With BindOrigin on there is always a result.
    if (FEditor.BindIntersections) {
      Pnt q;
      if (FindIntersectionSnap(c.CursorPnt, q)) {
        if (!found || PntDistance(q, c.CursorPnt) < PntDistance(pn, c.CursorPnt))
          pn = q;
        found = true;
      }
    }
    if (FEditor.BindOrigin) {
      const Pnt o{c.XLsk, c.YLsk};
      if (!found || PntDistance(o, c.CursorPnt) < PntDistance(pn, c.CursorPnt))
        pn = o;
      found = true;
    }
    break;
  }
  case 6:
    m.OknTek->FindPnt(c.CursorPnt, pn, false, true, found);
    break;
  default:
    return;
  }
  // Scrolling comes first, since gdwmrk turns the point into pixels with the transform in force at
  // that moment.
  AutoScrollTo(pn);
  FEditor.AutoBindingEnabled = found;
  if (found && (!FEditor.IsDefaultCommand() || FEditor.Model.ShapeList2D->Count() > 0))
    FMaspntZaxwat.Find(pn);
  gdwmrk(pn, true);
  Cmd().RunCommandStep(true);
  UpdateScreen();
}

void T2DViewInput::AutoScrollTo(const Pnt& p)
{
  TEditorContext& c = FEditor.Context;
  // k turns drawing units into millimetres on the screen, the unit of the limits below. With k 1,
  // a right limit of 200, Xokno 0, step 10 and a point at 225, three steps bring Xokno to 30 and
  // the point to 195.
  const double k = c.KFokno * c.Drafting.MstbTek;
  const double step = FEditor.CurrentStep > 0 ? FEditor.CurrentStep : 10.0;
  const double x0 = c.Xokno, y0 = c.Yokno;
  // Bounded: a point far away is not worth a million steps.
  for (int n = 0; n < 100000 && (p.xp - c.Xokno) * k < c.ScreenMmX1; ++n)
    c.Xokno -= step;
  for (int n = 0; n < 100000 && (p.xp - c.Xokno) * k > c.ScreenMmX2; ++n)
    c.Xokno += step;
  for (int n = 0; n < 100000 && (p.yp - c.Yokno) * k < c.ScreenMmY1; ++n)
    c.Yokno -= step;
  for (int n = 0; n < 100000 && (p.yp - c.Yokno) * k > c.ScreenMmY2; ++n)
    c.Yokno += step;
  // A point already in view costs no repaint and no entry on the zoom stack.
  if (c.Xokno == x0 && c.Yokno == y0)
    return;
  c.UpdateWorldWindow();
  ZoomStack(11);
  SaveView();
  RepaintAll();
  StepOffOn();
}

// Finds the element under the cursor and, with Toggle, inverts its highlight. LastPicked is
// updated before frame blocks are refused, and is set to null when the pick record leads to no
// element.
bool T2DViewInput::PickElementAtCursor(bool Toggle)
{
  TDraftModel& m = FEditor.Model;
  if (m.OknTek != FOknObl.get() || m.WidTek != FOknObl->TekView())
    ActivateView();
  Primitiv prm;
  m.WidTek->FindPrm(MakeElemTypes({0}), FEditor.Context.CursorPnt, prm, false);
  if (prm.npr == 0 || prm.MIN > PixelsToWorld(PickPixels))
    return false;
  auto* list = dynamic_cast<TOblBufer*>(prm.OblAdres);
  const TElement* e = list && prm.adres >= 0 && prm.adres < list->Count() ? list->Items(prm.adres) : nullptr;
  FEditor.LastPicked = e;
  if (!e || IsRamkaBlock(e))
    return false;
  if (Toggle) {
    // The state to invert is read from the part that was hit: the inner element when structures
    // are not taken whole, otherwise the outer one.
    const TElement* target = e;
    if (prm.ins != 0 && e->Inner() && prm.adres_ins >= 0 && prm.adres_ins < e->Inner()->Count() &&
        !FEditor.Context.SelectWhole)
      target = e->Inner()->Items(prm.adres_ins);
    ZaswetPrimitiv(prm, FEditor.Context.SelectWhole, !target->jrk);
  }
  return true;
}

void T2DViewInput::DoLeftClick()
{
  TDraftModel& m = FEditor.Model;
  const bool d = FEditor.IsDefaultCommand();
  if (d && Cmd().AutoCommandExists() && !Cmd().AutoCommandActive()) {
    // With a selection present, or no grips shown, the click toggles an element. With grips and no
    // selection it is tested against the grips, and a hit starts the edit without running the
    // ordinary step.
    if (m.OblSelect.Count() > 0 || m.ShapeList2D->Count() == 0) {
      if (Select().SelectType() != stShtrih)
        PickElementAtCursor(true);
    } else if (EditPointHit(m)) {
      Cmd().EditSelected();
      MainForm().UpdateContent();
      return;
    }
  }
  Cmd().RunCommandStep(true);
  // Collected after the toggle and the step, so that the buffer reflects the highlight they leave.
  if (d && m.ShapeList2D->Count() == 0)
    CollectSelect(FEditor);
}

void T2DViewInput::DoMiddleClick()
{
  KewDownBind(5);
}

void T2DViewInput::DoDblClick()
{
  Cmd().CollectElementGrips();
}

void T2DViewInput::PaintBoxMouseDown(int Button, TShiftState Shift, int X, int Y)
{
  if (!IsCurrent())
    return;
  TBind bind(*this);
  TEditorContext& c = FEditor.Context;
  PointerCaptured(true);
  if (FEditor.Model.OknTek != FOknObl.get())
    ActivateView();
  FMouseDownCoord = {X, Y};
  FMouseDownShift = Shift;
  // This is the cursor point, possibly bound or on a grid node, rather than the raw pixel;
  // BandStep uses it as the first corner.
  FMouseDownCoordMM = c.CursorPnt;
  // The press that follows a handled double click is used up here without running a step.
  if (FDblCliced) {
    FDblCliced = false;
    MainForm().UpdateContent();
    return;
  }
  switch (Button) {
  case mbLeft2D:
    c.StepClick = true;
    DoLeftClick();
    Cmd().DoMouseDown();
    break;
  case mbRight2D:
    // Kept so that releasing the button can bring the pointer back after a pan has changed its
    // shape.
    FOldCursor = FTekCursor;
    Cmd().RunCommandStep(false);
    break;
  case mbMiddle2D:
    Cmd().MouseMiddleButtonDown();
    DoMiddleClick();
    break;
  default:
    break;
  }
  InvalidateState();
  MainForm().UpdateContent();
  UpdateScreen();
}

// Feeds a drag into TSelect::Select as if it were a two-click window. The first call poses as the
// first click at step 1; the later ones run step 2 without a click and just stretch the rectangle.
void T2DViewInput::BandStep(bool& Flag, TSelectType Type, const Pnt& p)
{
  TEditorContext& c = FEditor.Context;
  if (!Flag) {
    Flag = true;
    Cmd().SetCommandStep(1);
    c.StepClick = true;
  } else {
    Cmd().SetCommandStep(2);
    c.StepClick = false;
  }
  Select().SetSelectType(Type);
  Select().SelectObj = true;
  if (Cmd().CommandStep() == 1)
    c.CursorPnt = FMouseDownCoordMM;
  Select().Select(true);
  c.CursorPnt = p;
}

// Works through a fixed sequence: held binding, grid, snapping, cursor, pan, selection band, and
// last the command step. Several stages return early, so their order decides which one gets the
// move.
void T2DViewInput::PaintBoxMouseMove(TShiftState Shift, int X, int Y)
{
  if (!IsCurrent())
    return;
  TBind bind(*this);
  TEditorContext& c = FEditor.Context;
  TDraftModel& m = FEditor.Model;
  c.LoadParamCanvas(*FParamCanvas);
  if (FEditor.AutoBindingEnabled) {
    // The hold breaks when one axis reaches 10 pixels: bound at (300, 200), a move to (309, 205)
    // is ignored and one to (310, 200) releases it.
    if (std::abs(X - FMouseMoveCoord.x) < BindingHoldPixels && std::abs(Y - FMouseMoveCoord.y) < BindingHoldPixels)
      return;
    FEditor.AutoBindingEnabled = false;
  }
  if (FEditor.GridShown() && FTekCursor == 3) {
    if (X == FMouseMoveCoord.x && Y == FMouseMoveCoord.y)
      return;
    const Pnt node = GridNode(c, PixelToWorld(X, Y));
    if (std::abs(node.xp - c.CursorPnt.xp) >= 0.001 || std::abs(node.yp - c.CursorPnt.yp) >= 0.001)
      gdwmrk(node, true);
  }
  Pnt p = PixelToWorld(X, Y);
  const bool d = FEditor.IsDefaultCommand();
  if (d && m.ShapeList2D->Count() > 0)
    m.ShapeList2D->FindMove(p);
  const int tool = Cmd().AutoCommandExists() && Cmd().AutoCommandActive() ? Cmd().AutoToolIndex() : 0;
  // Under the default command the search runs just for auto tools 1, 2 and 6. Find may change p,
  // so it has to come before the cursor is set.
  if (!d || tool == 1 || tool == 2 || tool == 6)
    FMaspntZaxwat.Find(p);
  int cx = 0, cy = 0;
  WorldToScreen(c.CursorPnt.xp, c.CursorPnt.yp, cx, cy);
  if (cx != X || cy != Y) {
    gdwmrk(p, false);
    FMouseMoveCoord = {X, Y};
  }
  if (Shift == ssRight && FMouseDownShift == ssRight) {
    // A right drag of 15 pixels or less on both axes still counts as a click and leads to the menu
    // on release. Once the pan has begun, short moves are followed too.
    if (!FScreenMove && std::abs(X - FMouseDownCoord.x) <= PanStartPixels &&
        std::abs(Y - FMouseDownCoord.y) <= PanStartPixels)
      return;
    if (!FScreenMove) {
      FScreenMove = true;
      // Starting from the press point lets the picture catch up with the pixels spent on passing
      // the threshold.
      FLastMoveCoord = FMouseDownCoord;
      SetTekCursor(5);
    }
    const double k = c.KFokno * c.Drafting.MstbTek;
    // Pixels become drawing units: 30 pixels to the right with k 2 and 3 pixels per millimetre
    // lower Xokno by 5. The y difference is reversed because pixels grow downwards.
    c.Xokno -= (X - FLastMoveCoord.x) / k / c.PixPerMmX;
    c.Yokno -= (FLastMoveCoord.y - Y) / k / c.PixPerMmY;
    c.UpdateWorldWindow();
    ZoomStack(11);
    SaveView();
    Cmd().RunCommandStep(false);
    InvalidatePaint();
    FLastMoveCoord = {X, Y};
  }
  const bool autoIdle = Cmd().AutoCommandExists() && !Cmd().AutoCommandActive();
  // The band begins once the pointer has left the press point on both axes, so it has some width
  // and height from the start.
  if ((Shift & ssLeft) && d && autoIdle && X != FMouseDownCoord.x && Y != FMouseDownCoord.y &&
      Select().SelectType() != stShtrih) {
    // The keys held at the press and now must agree, so pressing or releasing Shift during the
    // drag does not switch between selecting and unselecting.
    if (Shift == ssLeft && FMouseDownShift == ssLeft)
      BandStep(SelectRect, stSelectRect, p);
    else if (Shift == (ssShift | ssLeft) && FMouseDownShift == (ssShift | ssLeft))
      BandStep(UnSelectRect, stUnSelectRect, p);
  }
  if (c.AffinBusy) {
    UpdateScreen();
    return;
  }
  if (X != FMouseDownCoord.x || Y != FMouseDownCoord.y) {
    Cmd().SetErrorHintState(false);
    Cmd().UpdateHint();
  }
  // Dragging with the left button over an existing selection redraws but does not run the default
  // command's step.
  if (d && !Cmd().ElementEditPending() && autoIdle && (Shift & ssLeft) && m.OblSelect.Count() > 0 &&
      FTekCursor != 5) {
    UpdateScreen();
    return;
  }
  if (!FScreenMove)
    Cmd().RunCommandStep(true);
  UpdateScreen();
}

void T2DViewInput::PaintBoxMouseUp(int Button, TShiftState Shift, int X, int Y)
{
  (void)Shift;
  if (!IsCurrent())
    return;
  TBind bind(*this);
  TEditorContext& c = FEditor.Context;
  PointerCaptured(false);
  FMouseDownShift = 0;
  // Closes a band by running step 2 with a click, which makes Select take the window, and then
  // collects the result for the panels and menu. Without a band it does nothing.
  auto finishBand = [&](bool& Flag, TSelectType Type) {
    if (!Flag)
      return;
    Flag = false;
    Select().SetSelectType(Type);
    Cmd().SetCommandStep(2);
    c.StepClick = true;
    Select().SelectObj = true;
    Select().Select(true);
    CollectSelect(FEditor);
    if (FEditor.Child2DTek)
      FEditor.Child2DTek->UpdatePopupItems();
    MainForm().UpdateContent();
  };
  switch (Button) {
  case mbLeft2D:
    finishBand(SelectRect, stSelectRect);
    finishBand(UnSelectRect, stUnSelectRect);
    break;
  case mbRight2D:
    // A right button released without a pan opens the menu; after a pan it just ends the movement
    // and restores the pointer.
    if (!FScreenMove) {
      Cmd().RunCommandStep(false);
      UpdatePopupItems();
      if (Params()) {
        const TCanvasPoint s = SetCursorAt(X, Y, false);
        Params()->ShowPopupMenu(s.x, s.y);
      }
      SetTekCursor(FOldCursor);
    } else {
      SetTekCursor(FOldCursor);
      FScreenMove = false;
    }
    break;
  case mbMiddle2D:
    Cmd().MouseMiddleButtonUp();
    break;
  default:
    break;
  }
  Select().SelectObj = false;
  SelectRect = UnSelectRect = false;
  MainForm().UpdateContent();
  UpdateScreen();
}

void T2DViewInput::PaintBoxDblClick()
{
  if (!IsCurrent())
    return;
  TBind bind(*this);
  if (FEditor.Model.OknTek && FEditor.IsDefaultCommand()) {
    DoDblClick();
    // Tells PaintBoxMouseDown to swallow the next press.
    FDblCliced = true;
  }
  UpdateScreen();
}

bool T2DViewInput::DoMouseWheel(TShiftState Shift, int WheelDelta)
{
  (void)Shift;
  // Zooming during a pan would change the scale under the pixel differences the pan adds up.
  if (FScreenMove)
    return false;
  TBind bind(*this);
  ZoomAtCursor(WheelDelta < 0);
  // The repaint has wiped the band, so it is drawn again; the next move then erases a rectangle
  // that is really on the screen.
  if (SelectRect)
    DrawRubberRect(FMouseDownCoordMM, FEditor.Context.CursorPnt);
  UpdateScreen();
  return true;
}

void T2DViewInput::KeyDown2D(int& Key, TShiftState Shift)
{
  if ((Shift & ssAlt) && Key != Key2D::Alt)
    return;
  TBind bind(*this);
  TEditorContext& c = FEditor.Context;
  TDraftModel& m = FEditor.Model;
  // The engine sees the key first. With a modifier held, nothing more happens here.
  Cmd().KeyDown(Key, Shift);
  if (Shift != 0)
    return;
  const int key = Key;
  // The key is marked as used in advance; the default branch puts it back for keys not handled
  // here.
  Key = 0;
  Pnt p = c.CursorPnt;
  const double step = FEditor.CurrentStep;
  switch (key) {
  case Key2D::Enter:
    // Enter acts as a left click at the cursor: it starts an edit on a grip, or else runs the
    // step.
    c.StepClick = true;
    if (FEditor.IsDefaultCommand() && Cmd().AutoCommandExists() && !Cmd().AutoCommandActive() &&
        EditPointHit(m)) {
      Cmd().EditSelected();
      return;
    }
    Cmd().RunCommandStep(true);
    Cmd().DoMouseDown();
    UpdateScreen();
    return;
  case Key2D::Space:
    return;
  case Key2D::Left:
    p.xp -= step;
    break;
  case Key2D::Up:
    p.yp += step;
    break;
  case Key2D::Right:
    p.xp += step;
    break;
  case Key2D::Down:
    p.yp -= step;
    break;
  case Key2D::Multiply:
    ZoomStack(-11);
    SaveView();
    RepaintAll();
    StepOffOn();
    return;
  case Key2D::Add:
    ZoomAtCursor(true);
    return;
  case Key2D::Subtract:
    ZoomAtCursor(false);
    return;
  default:
    Key = key;
    return;
  }
  AutoScrollTo(p);
  // The binding is released, so gdwmrk may round the new position to the grid.
  FEditor.AutoBindingEnabled = false;
  gdwmrk(p, true);
  Cmd().RunCommandStep(true);
  UpdateScreen();
}

void T2DViewInput::KeyUp2D(int& Key, TShiftState Shift)
{
  TEditorScope scope(FEditor.Context);
  Cmd().KeyUp(Key, Shift);
}

