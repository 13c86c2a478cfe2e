/*
 * Changes the line type and colour of drawing elements, either across the selection or one click
 * at a time. Both ways lead to ChangeElementLineType, which restyles an element in place, draws a
 * real piece over a construction line, or moves a curve to layer 0. The command's CountSpl links
 * the changes of a run: at zero the next change opens a new undo group, so it must be reset
 * between runs. TLineTypeChoice holds the dialog's state and turns it into the parameters read
 * here, where -1 means keep.
 */
#include "draftcmds/contours/LineTypeChange.h"

#include "draft2d/base/ListIntersect.h"
#include "draft2d/editor/Editor2D.h"
#include "draft2d/editor/Selection.h"
#include "draft2d/editor/SnapPoints.h"
#include "draft2d/editor/View2D.h"
#include "draft2d/elements/Primitives.h"
#include "draft2d/model/DraftModel.h"
#include "draft2d/model/OblBufer.h"
#include "draft2d/model/OblOkn.h"
#include "draft2d/model/Otkat.h"
#include "draftcmds/edit/EditSupport.h"
#include "draftcmds/engine/EditCommands.h"
#include "draftcmds/engine/Engine.h"
#include "services/Dialogs.h"

#include <memory>

namespace {

// The kind of block that groups elements like a plain block does.
constexpr uint8_t GroupBlock = 16;

TOblBufer* ViewLayer(const TDraftModel& M, int Layer)
{
  return Layer >= 0 && Layer < int(M.OblSloi.size()) ? M.OblSloi[size_t(Layer)] : nullptr;
}

// The first change of a run opens the run's undo group; every change is a step of it,
// so that undoing the group undoes them in reverse, whatever they added or removed.
void CountChange(TcmEditChangeLineType& C, TOtkat& Undo)
{
  // Must run before CountSpl is raised, and once the change is certain, so that a run that changes
  // nothing opens no group.
  if (C.CountSpl() == 0)
    ++Undo.CountOtkat;
}

bool IsCurve(const TElement& E)
{
  return E.nom == ElemLine || E.nom == ElemCircle || E.nom == ElemArc;
}

// A real element over the piece of the construction line E between its nearest
// intersections with layer 0 and Target around P.
bool AddRealPiece(const TElement& E, const Pnt& P, TOblBufer& Layer0, TOblBufer& Target, int Type, TPColor Color,
                  double Width)
{
  // Both layers supply the cutting elements, so real lines of the target bound the piece as well
  // as construction lines.
  const std::array<const IDraftElemList*, 2> lists{&Layer0, &Target};
  if (const auto* l = dynamic_cast<const TLin*>(&E)) {
    LIN piece;
    UrezLin(l->Tli, piece, P, lists);
    return AddLin(Target, {.Color = Color, .LineType = Type, .Seg = piece, .Thickness = Width});
  }
  if (const auto* o = dynamic_cast<const TOkr*>(&E)) {
    DUGA piece;
    // When UrezOkr gives no piece, the whole circle is added instead of an arc.
    if (UrezOkr(o->TOk, piece, P, lists))
      return AddDug(Target, {.Color = Color, .LineType = Type, .Thickness = Width, .Arc = piece});
    return AddOkr(Target, {.Color = Color, .LineType = Type, .Circle = o->TOk, .Thickness = Width});
  }
  if (const auto* d = dynamic_cast<const TDug*>(&E)) {
    DUGA piece;
    UrezDug(d->Tdu, piece, P, lists);
    return AddDug(Target, {.Color = Color, .LineType = Type, .Thickness = Width, .Arc = piece});
  }
  return false;
}

void WalkSelected(TcmEditChangeLineType& C, TOblBufer& List, int Layer)
{
  Primitiv& tek = C.Engine().Editor2D().Context.Dim.PrimitivTek;
  // The index is advanced by hand because a change can remove the current element from List.
  for (int i = 0; i < List.Count();) {
    TElement* e = List.Items(i);
    if (IsRamkaBlock(e)) {
      ++i;
      continue;
    }
    if ((e->nom == ElemBlock || e->nom == GroupBlock) && e->Inner()) {
      // Inner elements are tested for their own highlight, and Layer stays that of the outermost
      // list. The block itself only loses its highlight.
      WalkSelected(C, *e->Inner(), Layer);
      if (e->jrk) {
        e->Zaswet(false);
        e->Draw();
      }
      ++i;
      continue;
    }
    if (!e->jrk) {
      ++i;
      continue;
    }
    // Switched off before the change, so the undo copy is taken of an element without highlight.
    e->Zaswet(false);
    tek = Primitiv{};
    tek.npr = e->nom;
    tek.OblAdres = &List;
    tek.adres = i;
    tek.nomsl = uint16_t(Layer);
    // The walked element's own kind decides, not what the last search left here.
    tek.ins = e->Inner() ? e->nom : 0;
    const int before = List.Count();
    // An unchanged element is redrawn without its highlight. After a move to layer 0 the list is
    // shorter: of 5 elements, removing index 2 puts the old index 3 there, so i must stay at 2.
    if (!ChangeElementLineType(C, tek, Layer))
      e->Draw();
    else if (List.Count() < before)
      continue; // moved to layer 0: the next element took its index
    ++i;
  }
}

} // namespace

TPColor LineTypeNewColor(const TLineTypeParams& Params, const TElement& E, TColor LayerColor)
{
  if (Params.ColorNew != -1)
    return {Params.ColorNew, Params.PoSloyNew == 1};
  if (Params.PoSloyNew == -1)
    return E.ColorEl;
  // Reached for PoSloyNew 0 as well as 1 when no fixed colour is given.
  return {LayerColor, true};
}

bool ChangeElementLineType(TcmEditChangeLineType& C, const Primitiv& Prm, int Layer)
{
  T2DEditor& ed = C.Engine().Editor2D();
  TDraftModel& m = ed.Model;
  TOblBufer* list = HitBuffer(Prm);
  TElement* e = HitElement(Prm);
  TOtkat* undo = TekOtkat();
  if (!e || !undo)
    return false;
  // Without parameters everything is kept, so ordinary elements are left alone, while parts of
  // signs and dimensions still get type 2 below.
  const TLineTypeParams none{.LineTypeNew = -1, .ColorNew = -1, .PoSloyNew = -1};
  const TLineTypeParams& params = C.LineTypeParams ? *C.LineTypeParams : none;
  int t = params.LineTypeNew;
  // Type 2 replaces even a requested 0, so such a part is never moved to layer 0.
  const bool part = Prm.ins == ElemSign || Prm.ins == ElemDimension;
  if (part)
    t = 2;
  TOblBufer* layer0 = ViewLayer(m, 0);
  if (t != 0 && Layer != 0) {
    const TOblBufer* own = ViewLayer(m, Layer);
    const TPColor colour = LineTypeNewColor(params, *e, own ? own->Color : 0);
    // Nothing would differ, so no undo step is made. An element of type 3 asked for type 3 in its
    // present colour ends here.
    if ((t == -1 || e->tipl == uint16_t(t)) && e->ColorEl == colour)
      return false;
    // An element with an inner list can take a new colour here, but not a new type, unless it
    // belongs to a sign or dimension.
    if (t != -1 && e->Inner() && !part)
      return false;
    // This copy is what undo puts back, so it has to exist before the element is touched.
    std::unique_ptr<TElement> old = e->Copy();
    if (!old)
      return false;
    // Delete precedes the change and Draw follows it whether or not it succeeded, so a refusing
    // element is drawn again.
    e->Delete();
    const bool changed = e->NewTL_Color(t, colour);
    e->Draw();
    if (!changed)
      return false;
    CountChange(C, *undo);
    undo->Open();
    undo->Last()->OblOtkat.push_back(TElOblOtkat{list, Prm.adres, std::move(old), true});
    undo->AddCount();
    undo->es = false;
  } else if (t > 0 && Layer == 0) {
    // The real piece goes to the current layer, so nothing happens when that is layer 0. The
    // construction line itself stays.
    const uint16_t tek = ed.Context.SloyTek;
    TOblBufer* target = tek != 0 ? ViewLayer(m, tek) : nullptr;
    if (!target || !layer0 || !IsCurve(*e))
      return false;
    // The new element lives in the current layer: a colour by layer is that layer's.
    const TPColor colour = LineTypeNewColor(params, *e, target->Color);
    if (!AddRealPiece(*e, Prm.pl, *layer0, *target, t, colour, ed.Context.DrawSettings.WidthCustom))
      return false;
    CountChange(C, *undo);
    // The piece is the last element of the target, so the undo range is that single index.
    undo->Add(target->Count() - 1, target->Count() - 1, target);
    undo->AddCount();
  } else if (t == 0 && Layer != 0 && layer0 && list && IsCurve(*e)) {
    // The move is a copy added to layer 0 plus a removal from the old list. The copy and its
    // colour are made first, because e is not used after its removal.
    std::unique_ptr<TElement> copy = e->Copy();
    if (!copy)
      return false;
    copy->jrk = false;
    copy->tipl = 0;
    copy->tolst = -1.0;
    copy->ColorEl = LineTypeNewColor(params, *e, layer0->Color);
    CountChange(C, *undo);
    // The step must be open before the removal, which records itself there; SetAdres then adds the
    // new element to the same step.
    undo->Open();
    e->Delete();
    layer0->Add(std::move(copy))->Draw();
    {
      TNotDrawGuard quiet;
      list->Delete(Prm.adres); // into the open step
    }
    undo->SetAdres(layer0->Count() - 1, layer0->Count() - 1, layer0);
    undo->AddCount();
  } else {
    return false;
  }
  // Counts successes only; CountChange reads this number at the next change.
  C.SetCountSpl(C.CountSpl() + 1);
  return true;
}

void ChangeLineTypeOfSelection(TcmEditChangeLineType& C)
{
  T2DEditor& ed = C.Engine().Editor2D();
  C.SetCountSpl(0);
  // Layer 0 is not walked, so a selection run never draws real pieces over construction lines.
  if (TOblWid* view = ed.Model.WidTek)
    for (int l = 1; l < view->Count(); ++l)
      WalkSelected(C, *view->Items(l), l);
  if (TOtkat* undo = TekOtkat())
    undo->es = false;
  ClearSelect();
  C.CmdFinish = true;
}

void ChangeLineTypeByPick(TcmEditChangeLineType& C, bool Log)
{
  TEditorContext& c = C.Engine().Editor2D().Context;
  TDraftModel& m = C.Engine().Editor2D().Model;
  C.CmdFirstRun = false;
  if (!Log) {
    // End of a run. Without a cancel the group is kept; either way the counter returns to zero so
    // that the next run opens its own group.
    if (C.CmdFinish && C.CountSpl() > 0) {
      if (TOtkat* undo = TekOtkat()) {
        undo->es = false;
        if (C.CmdCancel) {
          undo->GetOO();
          // Erasing the elements made took pixels of those under them.
          RepaintChild2D(C.Engine().Editor2D());
        }
      }
      C.SetCountSpl(0);
    }
    return;
  }
  if (!c.StepClick || !m.WidTek)
    return;
  // Consumes the click, so one click changes at most one element.
  c.StepClick = false;
  Primitiv& tek = c.Dim.PrimitivTek;
  // Cleared before the search, so a nonzero npr afterwards means this click hit something.
  tek = Primitiv{};
  m.WidTek->FindPrmAllW(MakeElemTypes({ElemLine, ElemCircle, ElemArc, ElemText, ElemSign, ElemDimension, ElemSpline,
                                       ElemPanel, ElemAssembly}),
                        c.CursorPnt, tek, true, true);
  if (tek.npr != 0)
    ChangeElementLineType(C, tek, tek.nomsl);
}

// --- the dialog's choices ------------------------------------------------------------

TLineTypeChoice::TLineTypeChoice(const std::array<TPColor, LineColorTableSize>& Colors, TColor LayerColor)
    : FColors(Colors), FLayerColor(LayerColor)
{
  InitTl();
}

int TLineTypeChoice::RowLineType(int Row)
{
  // Row 0 gives 1, row 8 gives 9, row 9 gives 0.
  if (Row < 0 || Row > 9)
    return -1;
  return Row == 9 ? 0 : Row + 1;
}

void TLineTypeChoice::InitTl()
{
  // With no row selected the sample falls back to type 1.
  const int t = FRow < 0 ? 1 : RowLineType(FRow);
  if (t == 0) {
    FCTl = FColors[0];
    // Choosing the construction row also forgets the pressed colour button: going back to another
    // row starts from the colour of its type.
    FIndexC = ColourOfType;
    return;
  }
  switch (FIndexC) {
  case ColourChosen:
    FCTl = {FChosen, false};
    break;
  case ColourOfLayer:
    FCTl = {FLayerColor, true};
    break;
  default:
    // Serves the kept colour too, for which the sample shows the colour of the type.
    FCTl = FColors[size_t(t)];
    break;
  }
}

void TLineTypeChoice::SelectRow(int Row)
{
  if (FKeepType)
    return;
  // A row out of range selects row 0.
  FRow = Row >= 0 && Row <= 9 ? Row : 0;
  InitTl();
}

bool TLineTypeChoice::PressColour(int Tag)
{
  // The colour of the type is refused while types are kept, since no single type is selected then.
  if (Tag < ColourOfType || Tag > ColourKept || !ColoursEnabled() || (Tag == ColourOfType && !CurrentEnabled()))
    return false;
  if (Tag == ColourChosen) {
    // The dialog opens on the last chosen colour if that button is active, otherwise on the
    // sample's colour.
    TColor colour = FIndexC == ColourChosen ? FChosen : FCTl.Color;
    if (!TDialogs::ColorDialog(colour))
      return false;
    FChosen = colour;
  }
  FIndexC = Tag;
  InitTl();
  return true;
}

void TLineTypeChoice::SetKeepType(bool Down)
{
  FKeepType = Down;
  if (Down) {
    FRow = -1;
    FIndexC = ColourKept;
  } else {
    // FIndexC is left alone, so colours remain kept after release until another button is pressed
    // or row 9 is selected.
    FRow = 0;
  }
  InitTl();
}

void TLineTypeChoice::Apply(TLineTypeParams& P) const
{
  P.LineTypeNew = RowLineType(FRow);
  if (P.LineTypeNew == 0) {
    P.ColorNew = FColors[0].Color;
    P.PoSloyNew = 1;
    return;
  }
  // With no row LineTypeNew is -1 and must not index FColors, so the colour of the type is treated
  // as kept.
  switch (P.LineTypeNew < 0 && FIndexC == ColourOfType ? ColourKept : FIndexC) {
  case ColourOfType: {
    const TPColor& c = FColors[size_t(P.LineTypeNew)];
    P.ColorNew = c.Color;
    P.PoSloyNew = c.PoSloy ? 1 : 0;
    break;
  }
  case ColourChosen:
    P.ColorNew = FChosen;
    P.PoSloyNew = 0;
    break;
  case ColourOfLayer:
    // No colour is stored: LineTypeNewColor takes that of the layer concerned when the change is
    // made, which can differ from the dialog's sample.
    P.ColorNew = -1;
    P.PoSloyNew = 1;
    break;
  default:
    P.ColorNew = -1;
    P.PoSloyNew = -1;
    break;
  }
}
