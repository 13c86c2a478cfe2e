/*
 * Turns clicks and windows into highlighted elements and gathers the highlighted ones into the
 * selection buffer. The highlight flag jrk on the elements comes first and CollectSelect rebuilds
 * OblSelect from it, so a change of highlight has to be followed by a collection before commands
 * read the buffer. The step procedures run as callbacks of the command engine, which tells them
 * the step, while the shared editor context supplies the cursor, the click flag StepClick and the
 * numbered points KomPnt. SloyTek in that context chooses the layer the window functions work on.
 */
#include "draft2d/editor/Selection.h"

#include "draft2d/base/PlaneGeometry.h"
#include "draft2d/editor/Editor2D.h"
#include "draft2d/elements/Structures.h"
#include "draft2d/model/OblOkn.h"
#include "draft2d/model/ShapeList.h"
#include "draft2d/view/ViewDraw.h"
#include "draft2d/view/ViewSearch.h"
#include "services/Localization.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// A pick farther than this many pixels finds nothing.
constexpr double PickPixels = 20;

// Looks the layer up by SloyTek on every call, which lets SelectAllLayers redirect SelectInWindow
// just by changing that number. Callers test the result for null.
TOblBufer* CurrentLayer()
{
  TDraftModel& m = Model();
  return m.OblSloi[m.Context().SloyTek];
}

// Resolves a pick record to its element, or null when nothing was picked, the container is no
// TOblBufer or the index is out of range. A valid inner index leads into the structure: adres 4
// with ins 1 and adres_ins 2 gives the third inner element of the fifth element. With an inner
// index out of range the outer element is returned.
TElement* ElementOf(const Primitiv& Prm)
{
  auto* list = dynamic_cast<TOblBufer*>(Prm.OblAdres);
  if (Prm.npr == 0 || !list || Prm.adres < 0 || Prm.adres >= list->Count())
    return nullptr;
  TElement* e = list->Items(Prm.adres);
  if (Prm.ins != 0 && e->Inner() && Prm.adres_ins >= 0 && Prm.adres_ins < e->Inner()->Count())
    return e->Inner()->Items(Prm.adres_ins);
  return e;
}

bool IsStructure(const TElement& E)
{
  return E.nom == ElemBlock || IsSborkaBlock(&E);
}

bool InWindow(TElement& E, const Pnt& p1, const Pnt& p2, uint8_t mode)
{
  // Inokno answers through this reference, so an element that leaves it untouched counts as
  // outside.
  bool us = false;
  E.Inokno(p1, p2, mode, us);
  return us;
}

// Highlights or unhighlights what the window takes from one list. With SelectWhole off, a
// structure not wholly taken is opened and its inner elements are tested by the same function; in
// mode 3 it is not opened but goes on to its own window test.
void SelectInList(TOblBufer& List, const Pnt& p1, const Pnt& p2, uint8_t mode, bool select)
{
  TEditorContext& c = Model().Context();
  for (int i = 0; i < List.Count(); ++i) {
    TElement& e = *List.Items(i);
    if (e.TmpNotWidim || IsRamkaBlock(&e))
      continue;
    if (!c.SelectWhole && IsStructure(e)) {
      bool whole = false;
      {
        // The guard lives in its own block, so it has ended before the inner elements are visited
        // or the structure is tested again below.
        TSelectWholeGuard guard(true);
        whole = InWindow(e, p1, p2, mode);
      }
      if (mode != 3 && !whole) {
        if (e.Inner())
          SelectInList(*e.Inner(), p1, p2, mode, select);
        continue;
      }
    }
    // This filter stands after the structure branch, so a structure with the hidden line type can
    // still have its inner elements selected.
    if (e.nom == ElemStamp || (e.nom == ElemLine && e.Paz) || e.tipl == LineTypeHidden)
      continue;
    if (InWindow(e, p1, p2, mode))
      List.Zaswet(i, select);
  }
}

// The layers of the current view from 1 that hold elements, are shown, active and
// visible.
template <class F>
void ForWorkingLayers(F&& Each)
{
  TDraftModel& m = Model();
  // Without a current view nothing is visited. The callback gets the index along with the layer
  // because SelectAllLayers stores it in SloyTek.
  if (!m.WidTek)
    return;
  for (int i = 1; i < m.WidTek->Count(); ++i) {
    TOblBufer& l = *m.WidTek->Items(i);
    if (!l.NotWork() && l.ActivSl && l.WidimSl)
      Each(l, i);
  }
}

// Layer stays the outer layer through the recursion, so its Dostup decides for elements deep
// inside blocks too. A highlighted block is taken as one element; a block without highlight is
// searched for highlighted inner elements.
void CollectFrom(TOblBufer& Layer, TOblBufer& List)
{
  TDraftModel& m = Model();
  for (int i = 0; i < List.Count(); ++i) {
    TElement& e = *List.Items(i);
    if (e.TmpNotWidim)
      continue;
    if (e.jrk) {
      if (Layer.Dostup)
        m.OblSelect.Wrobl(e);
      else {
        // An element of a layer without Dostup does not enter the buffer, so its highlight is
        // taken off and it is redrawn to match.
        e.Zaswet(false);
        e.Draw();
      }
    } else if (e.nom == ElemBlock && e.Inner())
      CollectFrom(Layer, *e.Inner());
  }
}

} // namespace

// Prepares either the window input (Okno) or the selection by type (Select) and installs it as the
// pick mode. OldCount is read after the reset to step 0, so Select later returns to the step
// reported then, not to the one before Init.
void TSelect::Init(bool log, TSelectType TypeSelect)
{
  I2DCommandEngine& cmd = FEditor.Commands();
  ramka = log;
  cmd.SetCommandStep(0);
  if (log) {
    nom = 2;
    OldCount = cmd.CommandStep();
    cmd.SetPickMode([this](bool d) { Okno(d); }, 4);
    return;
  }
  FSelectType = TypeSelect;
  // With nom 1 the whole plane serves as the window, so the window test in Select does not
  // restrict a single pick to some region.
  p1r = {-WholePlane, -WholePlane};
  p2r = {WholePlane, WholePlane};
  nom = 1;
  OldCount = cmd.CommandStep();
  cmd.SetPickMode([this](bool d) { Select(d); }, 1);
}

// Runs as the pick mode and is also called directly by the view while a band is dragged, with the
// type and step set beforehand. The part after the switch acts once the engine reports the command
// finished.
void TSelect::Select(bool ris)
{
  I2DCommandEngine& cmd = FEditor.Commands();
  TEditorContext& c = Model().Context();
  TOblBufer* layer = CurrentLayer();
  switch (FSelectType) {
  case stSelectRect:
  case stUnSelectRect:
    if (cmd.CommandStep() == 1) {
      if (c.StepClick) {
        p1 = c.CursorPnt;
        p2 = p1;
      }
    } else if (cmd.CommandStep() == 2) {
      // Drawing the same rectangle a second time takes it off the screen, so the previous one is
      // drawn again before p2 moves. A call with ris false stops there and leaves no rectangle
      // behind.
      DrawRubberRect(p1, p2);
      if (!ris)
        return;
      p2 = c.CursorPnt;
      if (!c.StepClick) {
        DrawRubberRect(p1, p2);
        return;
      }
      bool click = false;
      {
        // Corners within 0.1 of each other on both axes count as a click: from (10, 10) to (10.05,
        // 10.02) no window is selected and the corners return to the whole plane.
        TEps2DGuard eps(0.1);
        click = IsEqualEps2D(p1.xp, p2.xp) && IsEqualEps2D(p1.yp, p2.yp);
      }
      if (click) {
        p1 = {-WholePlane, -WholePlane};
        p2 = {WholePlane, WholePlane};
      } else {
        // The drag direction chooses the mode: from (50, 0) to (20, 30) x decreases and gives 3,
        // crossing; the reverse drag gives 1, inside. It must be read before OrderPnts, which
        // sorts the corners.
        nom = (p1.xp > p2.xp && !IsEqualEps2D(p1.yp, p2.yp)) ? 3 : 1;
        OrderPnts(p1, p2);
        const bool whole = c.SelectWhole;
        SelectInWindow(FEditor, p1, p2, nom, FSelectType == stSelectRect);
        c.SelectWhole = whole;
      }
      cmd.SetCommandStep(0);
    }
    break;
  case stElement:
  case stShtrih: {
    if (!c.StepClick || !layer)
      break;
    p1 = c.CursorPnt;
    Primitiv prm;
    const TElemTypes types = cmd.SubCommand() == 3 ? MakeElemTypes({0}) : MakeElemTypes({ElemHatch});
    FindPrmTek(types, p1, false, prm);
    TElement* e = ElementOf(prm);
    // The limit is converted from pixels, so the reach on the screen stays the same at any zoom.
    if (!e || prm.MIN > PixelsToWorld(PickPixels))
      break;
    // The new state is the opposite of jrk, so a second click on the same element takes its
    // highlight off.
    if (InWindow(*e, p1r, p2r, nom)) {
      ZaswetPrimitiv(prm, false, !e->jrk);
      FEditor.LastPicked = e;
    }
    break;
  }
  case stSelectText:
  case stUnSelectText: {
    if (!layer)
      break;
    const bool on = FSelectType == stSelectText;
    // The lambda receives itself as its first argument because it cannot name itself; that is how
    // it descends into nested blocks.
    auto texts = [on](auto&& self, TOblBufer& List) -> void {
      for (int i = 0; i < List.Count(); ++i) {
        TElement& e = *List.Items(i);
        if (e.nom == ElemText || e.nom == ElemTextBlock)
          List.Zaswet(i, on);
        else if (e.nom == ElemBlock && e.Inner())
          self(self, *e.Inner());
      }
    };
    texts(texts, *layer);
    // The text types act once and then fall back to single picking, so a later call does not
    // repeat them over the user's own changes.
    FSelectType = stElement;
    break;
  }
  case stAll:
    if (layer)
      for (int i = 0; i < layer->Count(); ++i) {
        // Hatches of the layer are highlighted, while texts lying directly in its blocks lose
        // their highlight. Blocks inside blocks are not entered.
        TElement& e = *layer->Items(i);
        if (e.nom == ElemHatch)
          layer->Zaswet(i, true);
        else if (e.nom == ElemBlock && e.Inner())
          for (int k = 0; k < e.Inner()->Count(); ++k)
            if (const TElement* t = e.Inner()->Items(k); t->nom == ElemText || t->nom == ElemTextBlock)
              e.Inner()->Zaswet(k, false);
      }
    FSelectType = stElement;
    break;
  default:
    break;
  }
  if (!cmd.Finished())
    return;
  cmd.ClearPickMode();
  // A cancel, or nom 2, drops the highlight of the current layer and empties the buffer. Hatch
  // selection is excepted and goes on to the collection below.
  if ((cmd.Cancelled() || nom == 2) && FSelectType != stShtrih) {
    if (layer)
      UnZaswetObl(FEditor, *layer);
    ClearSelect();
    cmd.SetCommandStep(OldCount);
    return;
  }
  CollectSelect(FEditor);
  cmd.SetCommandStep(OldCount);
  if (nom == 2)
    cmd.SetFinished(Model().OblSelect.Count() == 0);
}

namespace {

// The two-corner window input of Okno and WindowDrawProc on the corners A and B.
// True when the window was taken.
bool WindowStep(I2DCommandEngine& cmd, Pnt& A, Pnt& B, bool Draw)
{
  TEditorContext& c = Model().Context();
  // The first click puts both corners on one point, so the first rectangle erased in step 2 has no
  // extent.
  if (cmd.CommandStep() == 1) {
    if (c.StepClick)
      A = B = c.CursorPnt;
    return false;
  }
  if (cmd.CommandStep() != 2)
    return false;
  DrawRubberRect(A, B);
  if (!Draw)
    return false;
  B = c.CursorPnt;
  DrawRubberRect(A, B);
  if (!c.StepClick)
    return false;
  // Both sides must reach 0.01, so a window 5 wide and 0.005 high is refused. The rectangle just
  // drawn stays on the screen and in A and B, where the next call finds it to erase.
  if (std::abs(A.xp - B.xp) < 0.01 || std::abs(A.yp - B.yp) < 0.01) {
    cmd.Error(TranslateText("Слишком маленькое окно."));
    return false;
  }
  // The rectangle is erased before the pick mode is cleared, since after that no further step
  // would remove it.
  DrawRubberRect(A, B);
  OrderPnts(A, B);
  cmd.ClearPickMode();
  return true;
}

} // namespace

void TSelect::Okno(bool ris)
{
  if (WindowStep(FEditor.Commands(), p1r, p2r, ris)) {
    TEditorContext& c = Model().Context();
    // The accepted window is published in KomPnt 1 and 2, the same places WindowDrawProc fills
    // directly.
    c.KomPnt[1] = p1r;
    c.KomPnt[2] = p2r;
  }
}

void TSelect::SbrosOkn()
{
  // This toggles the rectangle, so it is meant for the time when p1r-p2r is on the screen;
  // otherwise it would draw one.
  DrawRubberRect(p1r, p2r);
}

void TSelect::Close()
{
  FEditor.Commands().ClearPickMode();
}

std::vector<Pnt> CurveEditPoints(const Primitiv& Prm)
{
  switch (Prm.npr) {
  case ElemLine:
    return {Prm.L.pl1, Prm.L.pl2};
  case ElemCircle: {
    const Pnt o = Prm.O.pl1;
    const double r = Prm.O.RO;
    // The order fixes the grip numbers, as EditElemDrawProc copies the points in sequence. Centre
    // (10, 10) with radius 5 gives (10, 10), (15, 10), (10, 15), (5, 10), (10, 5).
    return {o, {o.xp + r, o.yp}, {o.xp, o.yp + r}, {o.xp - r, o.yp}, {o.xp, o.yp - r}};
  }
  case ElemArc:
    return {Prm.D.pl3, Prm.D.pl1, Prm.D.pl2, DugaMiddle(Prm.D)};
  default:
    return {};
  }
}

void ClearSelect()
{
  Model().OblSelect.AllClear();
}

// Empties the buffer and fills it anew from the working layers, so repeated calls do not pile
// elements up. The panels are told when something was collected, a handler is set and the layer
// separation is not running.
void CollectSelect(T2DEditor& Editor)
{
  TDraftModel& m = Model();
  m.OblSelect.AllClear();
  ForWorkingLayers([](TOblBufer& l, int) { CollectFrom(l, l); });
  if (m.OblSelect.Count() > 0 && Editor.Commands().CurrentCommandClass() != CmdClass::SloyRassloenie &&
      Editor.UpdateSelectedPanels) {
    const std::string cls = Editor.Commands().CurrentCommandClass();
    Editor.UpdateSelectedPanels(cls != CmdClass::EditRezNitLin && cls != CmdClass::EditRezNitPoint);
  }
}

// Forgets LastPicked together with the highlight; an empty buffer returns early and leaves
// LastPicked as it was.
void UnZaswetObl(T2DEditor& Editor, TOblBufer& Buffer)
{
  if (Buffer.Count() == 0)
    return;
  for (int i = 0; i < Buffer.Count(); ++i)
    Buffer.Zaswet(i, false);
  Editor.LastPicked = nullptr;
}

// Unlike the collection, this ignores whether a layer is active, visible or accessible, so no
// highlight stays behind on a layer that was switched off. Layer 0 is left out.
void UnZaswetView(T2DEditor& Editor)
{
  TDraftModel& m = Model();
  if (!m.OknTek)
    return;
  TOblWid* v = m.OknTek->TekView();
  for (int i = 1; i < v->Count(); ++i)
    UnZaswetObl(Editor, *v->Items(i));
}

void SelectAllLayers(T2DEditor& Editor)
{
  TDraftModel& m = Model();
  TEditorContext& c = m.Context();
  c.KomPnt[1] = {-WholePlane, -WholePlane};
  c.KomPnt[2] = {WholePlane, WholePlane};
  TSelectWholeGuard whole(true);
  // SelectInWindow works on the current layer, so SloyTek is moved from layer to layer and put
  // back at the end.
  const uint16_t saved = c.SloyTek;
  ForWorkingLayers([&](TOblBufer& l, int i) {
    if (!l.Dostup)
      return;
    c.SloyTek = uint16_t(i);
    SelectInWindow(Editor, c.KomPnt[1], c.KomPnt[2], 1, true);
  });
  c.SloyTek = saved;
}

void SelectInWindow(T2DEditor& Editor, const Pnt& p1, const Pnt& p2, uint8_t mode, bool select)
{
  (void)Editor;
  // Mode 1 takes structures as wholes, so SelectInList does not open them; in the other modes
  // SelectWhole is off and it may.
  TSelectWholeGuard whole(mode == 1);
  if (TOblBufer* layer = CurrentLayer())
    SelectInList(*layer, p1, p2, mode, select);
}

void SloyRassloenie(T2DEditor& Editor, int Target)
{
  TDraftModel& m = Model();
  if (!m.OknTek || !m.WidTek)
    return;
  TOblBufer* target = m.WidTek->Items(Target);
  TOtkat* undo = TekOtkat();
  undo->Open();
  ++undo->CountOtkat;
  const int before = target->Count();
  {
    TOblWid& v = *m.WidTek;
    // Deleting hands each element to the open step.
    for (int i = 1; i < v.Count(); ++i) {
      TOblBufer& l = *v.Items(i);
      // Counting down keeps the indexes still to be visited valid when a deletion closes the gap.
      for (int k = l.Count() - 1; k >= 0; --k)
        if (l.Items(k)->jrk)
          l.Delete(k);
    }
  }
  for (int i = 0; i < m.OblSelect.Count(); ++i) {
    const TElement& e = *m.OblSelect.Items(i);
    std::unique_ptr<TElement> copy = e.Copy();
    if (!copy)
      continue;
    // The copy must not stay highlighted, or the next CollectSelect would gather it again. Just
    // elements coloured by their layer take the target's colour; others keep their own.
    copy->jrk = false;
    if (copy->ColorEl.PoSloy)
      copy->ColorEl.Color = target->Color;
    TElement* added = target->Add(std::move(copy));
    added->Draw();
  }
  undo->SetAdres(before, target->Count() - 1, target);
  undo->AddCount();
  ClearSelect();
  Editor.Commands().SetFinished(true);
}

void EditElemDrawProc(T2DEditor& Editor, bool Draw)
{
  (void)Draw;
  TDraftModel& m = Model();
  TEditorContext& c = m.Context();
  if (!c.StepClick || !m.OknTek)
    return;
  Primitiv prm;
  m.OknTek->FindPrm(MakeElemTypes({ElemLine, ElemCircle, ElemArc, ElemSpline}), c.CursorPnt, prm);
  TElement* e = ElementOf(prm);
  if (!e || prm.MIN > PixelsToWorld(PickPixels) || (e->nom == ElemLine && e->Paz))
    return;
  // Old grips and the old selection go before the new element is highlighted, so grips and
  // highlight belong to the same element.
  m.ShapeList2D->Cleer();
  ClearSelect();
  ZaswetPrimitiv(prm, false, true);
  std::vector<Pnt> pts = prm.npr == ElemText ? std::vector<Pnt>{prm.tt.tp} : CurveEditPoints(prm);
  // At most 10 points are taken, and they start at KomPnt[1]: a circle fills 1 to 5.
  const int k = std::min<int>(int(pts.size()), 10);
  for (int i = 0; i < k; ++i)
    c.KomPnt[size_t(i + 1)] = pts[size_t(i)];
  // The grips' element is the one the edit started from a grip works on.
  c.PrmMas[1] = prm;
  m.ShapeList2D->InitMas(k);
  Editor.Commands().SetElementEditPending(false);
  Editor.Commands().SetCommandStep(1);
  // The click is used up here, so the step that follows does not take it as its own.
  c.StepClick = false;
}

void EditElemFindShape(T2DEditor& Editor, bool Draw)
{
  (void)Draw;
  I2DCommandEngine& cmd = Editor.Commands();
  if (cmd.FirstRun())
    cmd.ClearFirstRun();
  TDraftModel& m = Model();
  if (m.Context().StepClick && m.ShapeList2D->Find(m.Context().CursorPnt))
    cmd.EditSelected();
}

void BasePntDrawProc(T2DEditor& Editor, bool Draw)
{
  (void)Draw;
  TEditorContext& c = Model().Context();
  if (!c.StepClick)
    return;
  // Slot 3 leaves the window corners in slots 1 and 2 untouched.
  c.KomPnt[3] = c.CursorPnt;
  Editor.Commands().ClearPickMode();
}

void WindowDrawProc(T2DEditor& Editor, bool Draw)
{
  TEditorContext& c = Model().Context();
  WindowStep(Editor.Commands(), c.KomPnt[1], c.KomPnt[2], Draw);
}
