/*
 * Runs short tools (distance, angle, centre, zoom window, moving the LSK, line angle) on top of
 * the command in progress. RunCommand saves the engine's step number, ComDrawProc hands each call
 * to the tool chosen by FAwtonomIndex, and End puts the number back so the command can go on. The
 * tools that take two clicks advance the engine's step themselves and clear StepClick, so that one
 * click is not taken twice. Element, Element1, p1 and p2 carry the picks from call to call.
 */
#include "draftcmds/engine/AutoCommand.h"

#include "draft2d/base/PlaneGeometry.h"
#include "draft2d/editor/Editor2D.h"
#include "draft2d/editor/Selection.h"
#include "draft2d/editor/SnapPoints.h"
#include "draft2d/editor/View2D.h"
#include "draft2d/elements/Primitives.h"
#include "draft2d/model/DraftModel.h"
#include "draft2d/model/Element.h"
#include "draft2d/model/OblOkn.h"
#include "draft2d/view/ViewDraw.h"
#include "draftcmds/engine/Engine.h"
#include "services/Localization.h"

#include <algorithm>
#include <cmath>

namespace {

// Null when the list is no buffer or the index is out of its range.
TElement* ElementAt(const Primitiv& Prm)
{
  auto* list = dynamic_cast<TOblBufer*>(Prm.OblAdres);
  return list && Prm.adres >= 0 && Prm.adres < list->Count() ? list->Items(Prm.adres) : nullptr;
}

// Whether the primitive the record names is highlighted (the one inside a structure).
bool Highlighted(const Primitiv& Prm)
{
  const TElement* e = ElementAt(Prm);
  if (e && Prm.ins != 0 && e->Inner() && Prm.adres_ins >= 0 && Prm.adres_ins < e->Inner()->Count())
    e = e->Inner()->Items(Prm.adres_ins);
  return e && e->jrk;
}

} // namespace

void TAutoCommand::RunCommand(uint8_t IndexCommand)
{
  // A finish flag left set would make ComDrawProc end the tool on its first call.
  if (TcmCommand* c = FEngine.GetCurrentCommand())
    c->CmdFinish = false;
  FActive = true;
  FEngine.Editor2D().Context.StepClick = false;
  FAwtonomIndex = IndexCommand;
  // Held in one byte, so the step is clamped: 300 becomes 255 and not 44.
  FCountPoint = static_cast<uint8_t>(std::clamp(FEngine.CommandStep(), 0, 255));
}

std::string TAutoCommand::Prompt(int Step) const
{
  const bool first = Step <= 1;
  switch (FAwtonomIndex) {
  case AutoDistance:
    return TranslateText(first ? "Укажите первую точку" : "Укажите вторую точку");
  case AutoAngle2:
    return TranslateText(first ? "Укажите первую линию" : "Укажите вторую линию");
  case AutoCentre:
    return TranslateText("Укажите окружность или дугу");
  case AutoZoom:
    return TranslateText(first ? "Укажите начало диагонали окна" : "Укажите конец диагонали окна");
  case AutoLsk:
    return TranslateText("Укажите новое положение ЛСК");
  case AutoLineAngle:
    return TranslateText("Укажите элемент");
  default:
    return {};
  }
}

int TAutoCommand::PromptCursor() const
{
  switch (FAwtonomIndex) {
  case AutoDistance:
    return 3;
  case AutoAngle2:
  case AutoCentre:
  case AutoZoom:
  case AutoLineAngle:
    return 1;
  default:
    return 0;
  }
}

void TAutoCommand::ComDrawProc(bool Log)
{
  switch (FAwtonomIndex) {
  case AutoDistance:
    DistanceStep(Log);
    break;
  case AutoAngle2:
    AngleStep();
    break;
  case AutoCentre:
    SingleElementStep({ElemCircle, ElemArc}, 3);
    break;
  case AutoZoom:
    ZoomStep(Log);
    break;
  case AutoLsk:
    LskStep(Log);
    break;
  case AutoLineAngle:
    SingleElementStep({ElemLine}, 22);
    break;
  default:
    FActive = false;
    break;
  }
  // The tool ends when it has done its work or when the command under it is being finished. A tool
  // that called End itself passes here again, which restores the same step.
  const TcmCommand* c = FEngine.CurrentCommand();
  if (FActive && !(c && c->CmdFinish))
    return;
  End();
}

void TAutoCommand::End()
{
  FActive = false;
  FEngine.Editor2D().Context.StepClick = false;
  FEngine.SetCommandStep(FCountPoint);
}

bool TAutoCommand::Pick(std::initializer_list<int> Kinds, Primitiv& Prm)
{
  TDraftModel& m = FEngine.Editor2D().Model;
  // Cleared first, so after a miss npr stays 0 and Unhighlight leaves the record alone.
  Prm = Primitiv{};
  if (!m.WidTek)
    return false;
  m.WidTek->FindPrm(MakeElemTypes(Kinds), FEngine.Editor2D().Context.CursorPnt, Prm, false);
  if (Prm.npr == 0)
    return false;
  // Remembered so that the tool takes off only the highlight it put on.
  Prm.jrk_swet = Highlighted(Prm);
  ZaswetPrimitiv(Prm, false, true);
  return true;
}

void TAutoCommand::Unhighlight(const Primitiv& Prm)
{
  if (Prm.npr != 0 && !Prm.jrk_swet)
    ZaswetPrimitiv(Prm, false, false);
}

void TAutoCommand::DistanceStep(bool Log)
{
  TEditorContext& c = FEngine.Editor2D().Context;
  LIN& l = Element.L;
  if (FEngine.CommandStep() <= 1) {
    if (c.StepClick) {
      // Both ends start at the click, so the line erased first in the next step has no length.
      l.pl1 = l.pl2 = c.CursorPnt;
      c.StepClick = false;
      FEngine.SetCommandStep(FEngine.CommandStep() + 1);
    }
    return;
  }
  DrawRubberLine(l.pl1, l.pl2);
  if (!Log)
    return;
  l.pl2 = c.CursorPnt;
  if (c.Drafting.OrthoOn)
    OrthoSnapPnt(l.pl1, l.pl2);
  DrawRubberLine(l.pl1, l.pl2);
  if (c.StepClick) {
    // The line stays on the screen until ShowInfo returns.
    ShowInfo(1);
    DrawRubberLine(l.pl1, l.pl2);
    FActive = false;
  }
}

void TAutoCommand::AngleStep()
{
  TEditorContext& c = FEngine.Editor2D().Context;
  if (!c.StepClick) {
    const TcmCommand* cmd = FEngine.CurrentCommand();
    // Finishing the command between the two picks must take off the first line's highlight.
    if (cmd && cmd->CmdFinish)
      Unhighlight(Element);
    return;
  }
  if (FEngine.CommandStep() <= 1) {
    // A click beside every line is ignored.
    if (Pick({ElemLine}, Element))
      FEngine.SetCommandStep(FEngine.CommandStep() + 1);
    c.StepClick = false;
    return;
  }
  if (!Pick({ElemLine}, Element1)) {
    c.StepClick = false;
    return;
  }
  End();
  ShowInfo(2);
  // When the same line is picked twice, the second record notes the highlight as already there, so
  // just the first one takes it off.
  Unhighlight(Element);
  Unhighlight(Element1);
}

void TAutoCommand::SingleElementStep(std::initializer_list<int> Kinds, int InfoKind)
{
  TEditorContext& c = FEngine.Editor2D().Context;
  if (!c.StepClick)
    return;
  if (!Pick(Kinds, Element)) {
    // A miss keeps the tool waiting for another click.
    c.StepClick = false;
    return;
  }
  // The centre tool marks the centre it measured.
  if (InfoKind == 3)
    AddPnt(Element.npr == ElemArc ? Element.D.pl3 : Element.O.pl1);
  End();
  ShowInfo(InfoKind);
  Unhighlight(Element);
}

void TAutoCommand::ShowInfo(int Kind)
{
  if (FEngine.ShowInfoForm)
    FEngine.ShowInfoForm(Kind);
}

void TAutoCommand::LskStep(bool Log)
{
  T2DEditor& ed = FEngine.Editor2D();
  TEditorContext& c = ed.Context;
  DrawLsk(p1.xp, p1.yp);
  if (!Log)
    return;
  p1 = c.CursorPnt;
  if (!c.StepClick) {
    DrawLsk(p1.xp, p1.yp);
    return;
  }
  const bool grid = ed.GridShown();
  // Toggles the grid off while the old origin still holds; after the change it is drawn from the
  // new one.
  if (grid)
    DrawGrid(true);
  c.XLsk = p1.xp;
  c.YLsk = p1.yp;
  DrawLsk(c.XLsk, c.YLsk);
  if (ed.Model.OknTek)
    ed.Model.OknTek->SetNewLsk();
  if (grid)
    DrawGrid(true);
  FActive = false;
  c.StepClick = false;
}

void TAutoCommand::ZoomStep(bool Log)
{
  T2DEditor& ed = FEngine.Editor2D();
  TEditorContext& c = ed.Context;
  if (TcmCommand* cmd = FEngine.CurrentCommand())
    cmd->SetCurN(3);
  if (FEngine.CommandStep() <= 1) {
    if (c.StepClick) {
      p1 = p2 = c.CursorPnt;
      FEngine.SetCommandStep(FEngine.CommandStep() + 1);
      c.StepClick = false;
    }
    return;
  }
  DrawRubberRect(p1, p2);
  if (Log) {
    p2 = c.CursorPnt;
    DrawRubberRect(p1, p2);
  }
  if (c.StepClick) {
    // A thin window is refused and the tool stays at its second point; this also keeps dx and dy
    // below from being zero.
    if (std::abs(p2.xp - p1.xp) < 0.01 || std::abs(p2.yp - p1.yp) < 0.01) {
      FEngine.Error(TranslateText("Слишком маленькое окно"));
    } else {
      DrawRubberRect(p1, p2);
      Pnt a = p1, b = p2;
      OrderPnts(a, b);
      const double W = c.ScreenMmX2 - c.ScreenMmX1;
      const double H = c.ScreenMmY2 - c.ScreenMmY1;
      const double dx = b.xp - a.xp, dy = b.yp - a.yp;
      // The smaller ratio lets the whole window fit: a screen of 200 by 100 and a window of 50 by
      // 50 give k = 2, so 100 by 50 is shown and Xokno lies 25 before the window's edge.
      const double k = std::min(W / dx, H / dy);
      c.Xokno = a.xp - (W / k - dx) / 2;
      c.Yokno = a.yp - (H / k - dy) / 2;
      c.KFokno = k / c.Drafting.MstbTek;
      c.UpdateWorldWindow();
      ZoomStack(1);
      if (I2DView* w = FEngine.Window()) {
        c.SaveParamCanvas(w->ParamCanvas());
        w->RepaintAll();
      }
      End();
      // End has restored the step, so the command runs at its own step and not at the tool's.
      FEngine.RunCommandStep(false);
    }
  }
  c.StepClick = false;
}
