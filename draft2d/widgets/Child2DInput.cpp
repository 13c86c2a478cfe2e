// The pointer and keyboard input of the 2D window and its point binding.
#include "draft2d/widgets/Child2D.h"

#include "draft2d/widgets/Child2DBind.h"
#include "services/Dialogs.h"

#include "draft2d/base/PlaneGeometry.h"
#include "draft2d/elements/Structures.h"
#include "draft2d/model/OblOkn.h"
#include "draft2d/model/ShapeList.h"
#include "draft2d/view/QImageCanvas.h"
#include "draft2d/view/ViewDraw.h"
#include "draft2d/view/ViewSearch.h"
#include "widgets/CursorOffsetForm.h"

#include <QKeyEvent>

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

} // namespace

bool TChild2D::NadoFintT() const
{
  const std::string cls = Cmd().CurrentCommandClass();
  if (cls == CmdClass::OformShtrih || cls == CmdClass::EditElem)
    return false;
  const auto* cur = dynamic_cast<const TChild2D*>(FEditor.Child2DTek);
  return (cur && cur->FTekCursor != 1) || (Cmd().AutoCommandExists() && Cmd().AutoCommandActive());
}

void TChild2D::gdwmrk(Pnt p, bool ChangeCursorPos)
{
  TEditorContext& c = FEditor.Context;
  if (FEditor.GridShown() && !FEditor.AutoBindingEnabled && FTekCursor == 3)
    p = GridNode(c, p);
  int px = 0, py = 0;
  WorldToScreen(p.xp, p.yp, px, py);
  c.CursorPnt = p;
  SetCursorAt(px, py, ChangeCursorPos);
  FMouseMoveCoord = {px, py};
  if (FParams)
    if (const std::shared_ptr<IDynPos> pos = FParams->GetPos()) {
      pos->SetX(p.xp - c.XLsk);
      pos->SetY(p.yp - c.YLsk);
    }
}

void TChild2D::AutoBinding(bool Param)
{
  TEditorScope scope(FEditor.Context);
  FMaspntZaxwat.AwtoZaxwat = Param;
  FMaspntZaxwat.AllClear();
  if (Param && FEditor.Model.OknTek == FOknObl.get())
    FOknObl->SoberiPnt();
}

void TChild2D::ChangeLSKPosition()
{
  TBind bind(*this);
  if (Cmd().AutoCommandExists() && Cmd().AutoCommandActive())
    Cmd().FinishCommand();
  Cmd().CreateAutoCommand();
  Cmd().RunAutoCommand(AutoToolMoveLsk);
  Cmd().SetCommandStep(1);
}

void TChild2D::KewDownBind(int Param)
{
  TBind bind(*this);
  TEditorContext& c = FEditor.Context;
  if (FEditor.Model.OknTek != FOknObl.get())
    DoActivate();
  Pnt pn = c.CursorPnt;
  bool found = false;
  const TDraftModel& m = FEditor.Model;
  switch (Param) {
  case 0: {
    double dist = 0, angle = 0;
    const bool ok = CursorOffset.Polar ? CursorOffset.Polar(dist, angle) : InputOffsetPolar(dist, angle, this);
    if (ok)
      pn = {pn.xp + dist * std::cos(angle), pn.yp + dist * std::sin(angle)};
    break;
  }
  case 1: {
    double dx = 0, dy = 0;
    const bool ok = CursorOffset.DxDy ? CursorOffset.DxDy(dx, dy) : InputOffsetDxDy(dx, dy, this);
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
  AutoScrollTo(pn);
  FEditor.AutoBindingEnabled = found;
  if (found && (!FEditor.IsDefaultCommand() || FEditor.Model.ShapeList2D->Count() > 0))
    FMaspntZaxwat.Find(pn);
  gdwmrk(pn, true);
  Cmd().RunCommandStep(true);
  UpdateScreen();
}

void TChild2D::AutoScrollTo(const Pnt& p)
{
  TEditorContext& c = FEditor.Context;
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
  if (c.Xokno == x0 && c.Yokno == y0)
    return;
  c.UpdateWorldWindow();
  ZoomStack(11);
  SaveView();
  RepaintAll();
  StepOffOn();
}

bool TChild2D::PickElementAtCursor(bool Toggle)
{
  TDraftModel& m = FEditor.Model;
  if (m.OknTek != FOknObl.get() || m.WidTek != FOknObl->TekView())
    DoActivate();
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
    const TElement* target = e;
    if (prm.ins != 0 && e->Inner() && prm.adres_ins >= 0 && prm.adres_ins < e->Inner()->Count() &&
        !FEditor.Context.SelectWhole)
      target = e->Inner()->Items(prm.adres_ins);
    ZaswetPrimitiv(prm, FEditor.Context.SelectWhole, !target->jrk);
  }
  return true;
}

void TChild2D::DoLeftClick()
{
  TDraftModel& m = FEditor.Model;
  const bool d = FEditor.IsDefaultCommand();
  if (d && Cmd().AutoCommandExists() && !Cmd().AutoCommandActive()) {
    if (m.OblSelect.Count() > 0 || m.ShapeList2D->Count() == 0) {
      if (Select().SelectType() != stShtrih)
        PickElementAtCursor(true);
    } else if (EditPointHit(m)) {
      Cmd().EditSelected();
      FMainForm->UpdateContent();
      return;
    }
  }
  Cmd().RunCommandStep(true);
  if (d && m.ShapeList2D->Count() == 0)
    CollectSelect(FEditor);
}

void TChild2D::DoMiddleClick()
{
  KewDownBind(5);
}

void TChild2D::DoDblClick()
{
  Cmd().CollectElementGrips();
}

void TChild2D::PaintBoxMouseDown(int Button, TShiftState Shift, int X, int Y)
{
  if (!IsCurrent())
    return;
  TBind bind(*this);
  TEditorContext& c = FEditor.Context;
  if (focusPolicy() != Qt::NoFocus)
    setFocus();
  if (FEditor.Model.OknTek != FOknObl.get())
    DoActivate();
  FPaintBox->grabMouse();
  FMouseDownCoord = {X, Y};
  FMouseDownShift = Shift;
  FMouseDownCoordMM = c.CursorPnt;
  if (FDblCliced) {
    FDblCliced = false;
    FMainForm->UpdateContent();
    return;
  }
  switch (Button) {
  case mbLeft2D:
    c.StepClick = true;
    DoLeftClick();
    Cmd().DoMouseDown();
    break;
  case mbRight2D:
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
  FMainForm->UpdateContent();
  UpdateScreen();
}

void TChild2D::BandStep(bool& Flag, TSelectType Type, const Pnt& p)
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

void TChild2D::PaintBoxMouseMove(TShiftState Shift, int X, int Y)
{
  if (!IsCurrent())
    return;
  TBind bind(*this);
  TEditorContext& c = FEditor.Context;
  TDraftModel& m = FEditor.Model;
  c.LoadParamCanvas(*FParamCanvas);
  if (FEditor.AutoBindingEnabled) {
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
  if (!d || tool == 1 || tool == 2 || tool == 6)
    FMaspntZaxwat.Find(p);
  int cx = 0, cy = 0;
  WorldToScreen(c.CursorPnt.xp, c.CursorPnt.yp, cx, cy);
  if (cx != X || cy != Y) {
    gdwmrk(p, false);
    FMouseMoveCoord = {X, Y};
  }
  if (Shift == ssRight && FMouseDownShift == ssRight) {
    if (!FScreenMove && std::abs(X - FMouseDownCoord.x) <= PanStartPixels &&
        std::abs(Y - FMouseDownCoord.y) <= PanStartPixels)
      return;
    if (!FScreenMove) {
      FScreenMove = true;
      FLastMoveCoord = FMouseDownCoord;
      SetTekCursor(5);
    }
    const double k = c.KFokno * c.Drafting.MstbTek;
    c.Xokno -= (X - FLastMoveCoord.x) / k / c.PixPerMmX;
    c.Yokno -= (FLastMoveCoord.y - Y) / k / c.PixPerMmY;
    c.UpdateWorldWindow();
    ZoomStack(11);
    SaveView();
    Cmd().RunCommandStep(false);
    FPaintBox->InvalidateAll();
    FLastMoveCoord = {X, Y};
  }
  const bool autoIdle = Cmd().AutoCommandExists() && !Cmd().AutoCommandActive();
  if ((Shift & ssLeft) && d && autoIdle && X != FMouseDownCoord.x && Y != FMouseDownCoord.y &&
      Select().SelectType() != stShtrih) {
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
  if (d && !Cmd().ElementEditPending() && autoIdle && (Shift & ssLeft) && m.OblSelect.Count() > 0 &&
      FTekCursor != 5) {
    UpdateScreen();
    return;
  }
  if (!FScreenMove)
    Cmd().RunCommandStep(true);
  UpdateScreen();
}

void TChild2D::PaintBoxMouseUp(int Button, TShiftState Shift, int X, int Y)
{
  (void)Shift;
  if (!IsCurrent())
    return;
  TBind bind(*this);
  TEditorContext& c = FEditor.Context;
  FPaintBox->releaseMouse();
  FMouseDownShift = 0;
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
    FMainForm->UpdateContent();
  };
  switch (Button) {
  case mbLeft2D:
    finishBand(SelectRect, stSelectRect);
    finishBand(UnSelectRect, stUnSelectRect);
    break;
  case mbRight2D:
    if (!FScreenMove) {
      Cmd().RunCommandStep(false);
      UpdatePopupItems();
      if (FParams) {
        const TCanvasPoint s = SetCursorAt(X, Y, false);
        FParams->ShowPopupMenu(s.x, s.y);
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
  FMainForm->UpdateContent();
  UpdateScreen();
}

void TChild2D::PaintBoxDblClick()
{
  if (!IsCurrent())
    return;
  TBind bind(*this);
  if (FEditor.Model.OknTek && FEditor.IsDefaultCommand()) {
    DoDblClick();
    FDblCliced = true;
  }
  UpdateScreen();
}

bool TChild2D::DoMouseWheel(TShiftState Shift, int WheelDelta)
{
  (void)Shift;
  if (FScreenMove)
    return false;
  TBind bind(*this);
  ZoomAtCursor(WheelDelta < 0);
  if (SelectRect)
    DrawRubberRect(FMouseDownCoordMM, FEditor.Context.CursorPnt);
  UpdateScreen();
  return true;
}

void TChild2D::KeyDown2D(int& Key, TShiftState Shift)
{
  if ((Shift & ssAlt) && Key != Key2D::Alt)
    return;
  TBind bind(*this);
  TEditorContext& c = FEditor.Context;
  TDraftModel& m = FEditor.Model;
  Cmd().KeyDown(Key, Shift);
  if (Shift != 0)
    return;
  const int key = Key;
  Key = 0;
  Pnt p = c.CursorPnt;
  const double step = FEditor.CurrentStep;
  switch (key) {
  case Key2D::Enter:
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
  FEditor.AutoBindingEnabled = false;
  gdwmrk(p, true);
  Cmd().RunCommandStep(true);
  UpdateScreen();
}

void TChild2D::KeyUp2D(int& Key, TShiftState Shift)
{
  TEditorScope scope(FEditor.Context);
  Cmd().KeyUp(Key, Shift);
}

namespace {

int KeyCodeOf(const QKeyEvent& E)
{
  const bool pad = E.modifiers() & Qt::KeypadModifier;
  switch (E.key()) {
  case Qt::Key_Return:
  case Qt::Key_Enter:
    return Key2D::Enter;
  case Qt::Key_Space:
    return Key2D::Space;
  case Qt::Key_Left:
    return Key2D::Left;
  case Qt::Key_Up:
    return Key2D::Up;
  case Qt::Key_Right:
    return Key2D::Right;
  case Qt::Key_Down:
    return Key2D::Down;
  case Qt::Key_Alt:
    return Key2D::Alt;
  case Qt::Key_Asterisk:
    return pad ? Key2D::Multiply : '*';
  case Qt::Key_Plus:
    return pad ? Key2D::Add : '+';
  case Qt::Key_Minus:
    return pad ? Key2D::Subtract : '-';
  default:
    return E.key() < 0x100 ? E.key() : 0;
  }
}

TShiftState KeyShift(const QKeyEvent& E)
{
  return ShiftOf(E.modifiers(), Qt::NoButton);
}

} // namespace

void TChild2D::keyPressEvent(QKeyEvent* Event)
{
  int key = KeyCodeOf(*Event);
  const TShiftState shift = KeyShift(*Event);
  if ((shift & ssAlt) && key != Key2D::Alt)
    return;
  try {
    KeyDown2D(key, shift);
  } catch (const std::exception& e) {
    TDialogs::ErrBox(e.what());
    key = 0;
  }
  if (key != 0)
    TCustomChild::keyPressEvent(Event);
}

void TChild2D::keyReleaseEvent(QKeyEvent* Event)
{
  TCustomChild::keyReleaseEvent(Event);
  int key = KeyCodeOf(*Event);
  try {
    KeyUp2D(key, KeyShift(*Event));
  } catch (const std::exception& e) {
    TDialogs::ErrBox(e.what());
  }
}
