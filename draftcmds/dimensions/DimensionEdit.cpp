/*
 * Runs the editing of an existing dimension: finds the one under the cursor, chooses the step and
 * begin routines for its kind, and supplies the operations such routines share.
 * DispatchDimensionEdit hands later pick events to the chosen step; Prologue starts or cancels an
 * edit, and Epilogue begins the next one once the command step is back at 0. The edited dimension
 * is known by its layer and index in PrimitivEdit, so it is looked up again after anything that
 * may replace it. Parameters saved when the first edit starts are put back by EndDimensionEdit.
 */
#include "draftcmds/dimensions/DimensionEdit.h"

#include "draft2d/base/EditorContext.h"
#include "draft2d/base/PlaneGeometry.h"
#include "draft2d/editor/Editor2D.h"
#include "draft2d/editor/Selection.h"
#include "draft2d/editor/SnapPoints.h"
#include "draft2d/editor/View2D.h"
#include "draft2d/elements/Annotation.h"
#include "draft2d/model/DraftModel.h"
#include "draft2d/model/OblBufer.h"
#include "draft2d/model/OblOkn.h"
#include "draft2d/model/Otkat.h"
#include "draft2d/model/ShapeList.h"
#include "draft2d/view/ViewSearch.h"
#include "draftcmds/dimensions/DimensionLayout.h"
#include "draftcmds/dimensions/DimensionSupport.h"
#include "draftcmds/dimensions/DimensionText.h"
#include "draftcmds/engine/EditCommands.h"
#include "draftcmds/engine/Engine.h"

#include <functional>

namespace {

// The pick aperture of a dimension, in pixels: farther clicks find none.
constexpr double PickPixels = 20;

// Step handles the events of an edit and Begin prepares one. KindEntry gives both or neither, so
// testing Step is enough.
struct TKindEntry {
  TDimensionEditStep Step;
  void (*Begin)(TcmRazmEdit&);
};

// The step and begin routine of a kind and subtype; a null step for none.
TKindEntry KindEntry(int Kind, int Subtype)
{
  switch (Kind) {
  case 1:
    switch (Subtype) {
    case 0:
    case 2:
      return {EditLinearDimensionStep, BeginLinearEdit};
    case 1:
      return {EditLinearSubtype1Step, BeginLinearSubtype1Edit};
    case 3:
      return {EditLinearSubtype3Step, BeginLinearSubtype3Edit};
    case 4:
      return {EditLinearSubtype4Step, BeginLinearSubtype4Edit};
    default:
      return {nullptr, nullptr};
    }
  case 2:
    if (Subtype == 1)
      return {EditAngularSubtype1Step, BeginAngularSubtype1Edit};
    // Subtype 1 has returned already, so this takes the other subtypes up to 4.
    if (Subtype <= 4)
      return {EditAngularDimensionStep, BeginAngularEdit};
    return {nullptr, nullptr};
  case 3:
  case 4:
    return {EditRadiusDimensionStep, BeginRadiusEdit};
  case 5:
    // Subtype 1 of kind 5 is edited with the radius routines, like kinds 3 and 4.
    if (Subtype == 1)
      return {EditRadiusDimensionStep, BeginRadiusEdit};
    return {EditDiameterDimensionStep, BeginDiameterEdit};
  default:
    return {nullptr, nullptr};
  }
}

// Created on first use, so a helper may be the first to ask for it. EndDimensionEdit looks at
// DimEdit directly and therefore creates none.
TDimensionEdit& State(TcmRazmEdit& C)
{
  if (!C.DimEdit)
    C.DimEdit = std::make_unique<TDimensionEdit>();
  return *C.DimEdit;
}

} // namespace

namespace DimensionEditing {

TOblBufer* EditedLayer()
{
  return dynamic_cast<TOblBufer*>(Editor().Dim.PrimitivEdit.OblAdres);
}

// Null unless the index still lies inside the layer and a dimension stands there. Do not keep the
// pointer across WriteTransformed, which puts another object at this index.
TRazmer* EditedDimension()
{
  const Primitiv& p = Editor().Dim.PrimitivEdit;
  TOblBufer* layer = EditedLayer();
  if (!layer || p.adres < 0 || p.adres >= layer->Count())
    return nullptr;
  return dynamic_cast<TRazmer*>(layer->Items(p.adres));
}

// Divides by the drawing scale: when Scale() is 2, 10 gives 5.
double Mm(double Millimetres)
{
  return Millimetres / DimensionSupport::Scale();
}

bool PointEntered()
{
  return Editor().StepClick;
}

TRazmer* BeginCommon(TcmRazmEdit& C)
{
  TEditorContext& c = Editor();
  TDimBuilderState& b = c.Dim;
  TDimensionEdit& s = State(C);
  TRazmer* d = EditedDimension();
  if (!d)
    return nullptr;
  s.Step0 = nullptr;
  // The dimension goes into the undo step before anything changes it. Step0 remembers that step,
  // so that Prologue can tell it from any other before taking it back.
  if (TOtkat* undo = TekOtkat()) {
    undo->Open();
    undo->AddElOblC(EditedLayer(), b.PrimitivEdit.adres, *d, true);
    s.Step0 = undo->Last();
    undo->es = false;
  }
  // From here on new elements are written into the dimension's own list instead of the layer.
  C.Engine().Editor2D().Model.OblWrite = d->Structur.get();
  // The builder takes over the kind and the text place of this dimension. In gde_nadp, 2 is a
  // shelf and 3 is text along the line; EditText sets 1 for the plain place.
  b.DimKind = d->tiprazm;
  b.DimOnShelf = d->gde_nadp == 2;
  b.DimTextAlong = d->gde_nadp == 3;
  b.DimFramed = d->pdop;
  b.DimSubtype = d->podtip;
  b.DimParallel = d->paral;
  b.PrimitivTek.npr = 0;
  C.SetTekCount(0);
  return d;
}

void ShowGrips(TcmRazmEdit& C, int Shown)
{
  TShapeList& list = *C.Engine().Editor2D().Model.ShapeList2D;
  TDimensionEdit& s = State(C);
  list.Cleer();
  list.lod = Editor().Dim.PrimitivEdit;
  s.Shown = Shown;
  // Shown may exceed the number of grips there are, so both limits apply.
  for (int i = 0; i < Shown && i < int(s.Grips.size()); ++i)
    list.Add(s.Grips[size_t(i)]);
}

void SnapCursor(TcmRazmEdit& C, const Pnt& P)
{
  // The screen cursor moves there too: the drag starts at the grip.
  if (I2DView* w = C.Engine().Window())
    w->gdwmrk(P, true);
  Editor().CursorPnt = P;
}

// Returns the number of the nearest grip counted from 1, or 0 for none. At equal distances the
// earlier grip wins, because the comparison is strict. A hit also clears the shown shapes and
// moves the cursor onto the grip.
int ChooseGrip(TcmRazmEdit& C, int Count, bool PixelLimit)
{
  TEditorContext& c = Editor();
  TDimensionEdit& s = State(C);
  Count = std::min(Count, int(s.Grips.size()));
  if (Count <= 0)
    return 0;
  int best = 1;
  for (int i = 1; i < Count; ++i)
    if (PntDistance(s.Grips[size_t(i)], c.CursorPnt) < PntDistance(s.Grips[size_t(best - 1)], c.CursorPnt))
      best = i + 1;
  const Pnt& g = s.Grips[size_t(best - 1)];
  // Within 4 pixels as the edit points are found: across and up alike.
  const double near = PixelsToWorld(4);
  // The area is a square: 3 pixels across and 3 up is accepted although the distance exceeds 4,
  // while a full 4 in one direction is refused. Without PixelLimit the nearest grip counts at any
  // distance.
  if (PixelLimit && (std::abs(g.xp - c.CursorPnt.xp) >= near || std::abs(g.yp - c.CursorPnt.yp) >= near))
    return 0;
  C.Engine().Editor2D().Model.ShapeList2D->Cleer();
  SnapCursor(C, g);
  return best;
}

void Repaint(TcmRazmEdit& C)
{
  RepaintChild2D(C.Engine().Editor2D());
}

// True lets the step go on; false means that this call was used up by cancelling the edit or by
// starting it.
bool Prologue(TcmRazmEdit& C, bool Log)
{
  TEditorContext& c = Editor();
  TDimensionEdit& s = State(C);
  c.Dim.PointEntered = c.StepClick;
  if (C.CmdFinish && !Log) {
    // Cut off in the middle: the dimension as the current edit found it.
    C.Engine().Editor2D().Model.ShapeList2D->Cleer();
    TOtkat* undo = TekOtkat();
    // Taken back only while this edit's step is still the last one; otherwise GetOO would reach a
    // different change.
    if (undo && s.Step0 && undo->Last() == s.Step0)
      undo->GetOO();
    s.Step0 = nullptr;
    s.Step = nullptr;
    Repaint(C);
    return false;
  }
  if (C.Engine().CommandStep() == 1 && C.CmdFirstRun) {
    c.Dim.PrimitivEdit = C.Found;
    // Saved once per command: later edits load each dimension's own values into these records, and
    // those must not become the state to restore.
    if (!s.Saved) {
      s.SavedParams = c.Drafting.ParRaz;
      s.SavedDrawParams = c.ParRaz80;
      s.Saved = true;
    }
    C.CmdFirstRun = false;
    s.Grips.clear();
    if (s.Begin)
      s.Begin(C);
    // A dimension whose inner list is not of its kind is not edited.
    if (s.Grips.empty()) {
      C.CmdFinish = true;
      // The undo step may have been opened before the dimension proved unfit, so it is removed and
      // leaves no change behind.
      if (TOtkat* undo = TekOtkat(); undo && s.Step0 && undo->Last() == s.Step0)
        undo->GetOO();
      s.Step0 = nullptr;
    }
    return false;
  }
  return true;
}

TStepState::TStepState(TcmRazmEdit& C)
    : c(Editor()), b(c.Dim), e(C.Engine()), s(State(C)), P(c.KomPnt), Step(e.CommandStep()), Tek(C.TekCount())
{
}

void Epilogue(TcmRazmEdit& C)
{
  TCommandEngine& e = C.Engine();
  TDimensionEdit& s = State(C);
  // Only step 0 marks a completed edit; between the clicks of one edit the grips and the undo step
  // must stay.
  if (e.CommandStep() != 0 || C.CmdFinish || !s.Begin)
    return;
  // The dimension may have moved to another object at the same index.
  s.Grips.clear();
  s.Begin(C);
  Editor().StepClick = true;
  Editor().Dim.DimValueKept = false;
}

// Removes the elements from From up to, but not including, To; a negative To means the end. Going
// backwards keeps the remaining indices valid: with 7 elements, 3 and 5 remove element 4, then 3.
void DropInner(TRazmer& D, int From, int To)
{
  TOblBufer& in = *D.Structur;
  const int end = To < 0 ? in.Count() : std::min(To, in.Count());
  for (int i = end - 1; i >= From && i >= 0; --i)
    in.Extract(i);
}

// Takes the fields stored in the dimension rather than the dialog's, so the text can be renewed
// without opening it. The extent is updated last, once the text and its measure are current.
void RecomposeText(const TRazmer& D)
{
  TDimBuilderState& b = Editor().Dim;
  b.PrimitivText1.tt.txt = ComposeDimensionText(D.tiprazm, D.Kw, D.atrrazm, D.Zna, D.vd, D.nd, D.nzw, D.pdop, D.txtdo,
                                                D.txtpo, D.txtpod);
  b.PrimitivText1.MIN = MeasureDimensionText(::Editor(), b.PrimitivText1.tt.txt);
  UpdateDimensionTextExtent(::Editor());
}

bool RunTextDialog(TcmRazmEdit& C, TRazmer& D)
{
  const auto& dialog = C.Engine().DimensionTextDialog;
  // An engine without a dialog counts as a cancelled one.
  return dialog && dialog(D, true);
}

// Loads the dimension into the shared parameters, lets Apply change it, then continues according
// to the chosen text place. ShelfCount and AlongCount are the counts to go on with when the place
// still needs clicks. TextsFrom is the index of the first old text, or negative to drop none.
bool EditText(TcmRazmEdit& C, bool (*Apply)(TcmRazmEdit& C, TRazmer& D), int ShelfCount, int AlongCount,
              int TextsFrom)
{
  TEditorContext& c = Editor();
  TDimBuilderState& b = c.Dim;
  TRazmer* d = EditedDimension();
  if (!d)
    return false;
  b.PrimitivText1.tt.txt = d->txtdo;
  b.PrimitivText2.tt.txt = d->txtpo;
  b.PrimitivAux.tt.txt = d->txtpod;
  b.PrimitivTek.MIN = d->Zna;
  Tparraz& p = c.Drafting.ParRaz;
  p.pozdop = d->pdop;
  // All three flags are assigned, so none is left over from a dimension edited before.
  p.rezba = d->atrrazm == 2;
  p.polka = b.DimOnShelf;
  p.faska = d->atrrazm == 3;
  p.diametr = d->atrrazm == 1;
  p.zwezda = d->nzw;
  p.Kwalitet = d->Kw;
  p.Handrn = b.DimTextAlong;
  p.vdop = d->vd;
  p.ndop = d->nd;
  b.DimValueKept = true;
  // A repaint replays the step: the dialog is not opened again.
  if (c.DialogActive)
    return false;
  // Separates the old inner elements from those that Apply appends.
  State(C).CountBeforeDialog = d->Structur->Count();
  if (!Apply(C, *d)) {
    // A refused dialog goes back to step 0, from where Epilogue can begin again on the same
    // dimension.
    b.DimValueKept = false;
    C.Engine().SetCommandStep(0);
    c.StepClick = true;
    return false;
  }
  // Apply may have put another object at this index, so the earlier pointer is not used any more.
  d = EditedDimension();
  if (!d)
    return false;
  d->Delete();
  for (int i = 0; i < d->Structur->Count(); ++i) {
    TElement& e = *d->Structur->Items(i);
    if (e.nom != ElemLine && e.nom != ElemArc)
      continue;
    if (e.tipns != 0)
      e.tipns = c.ParRaz80.strraz;
    if (e.tipks != 0)
      e.tipks = c.ParRaz80.strraz;
  }
  if (b.DimOnShelf) {
    C.SetTekCount(ShelfCount);
  } else if (b.DimTextAlong) {
    C.SetTekCount(AlongCount);
  } else {
    // The texts the dialog routine just wrote follow the old ones, which go.
    if (TextsFrom >= 0)
      DropInner(*d, TextsFrom, State(C).CountBeforeDialog);
    d->gde_nadp = 1;
  }
  Repaint(C);
  c.StepClick = true;
  b.DimValueKept = false;
  return true;
}

// Returns the new dimension, which the layer owns. Pointers to the old one are invalid afterwards.
// A null result comes before any change to the layer.
TRazmer* WriteTransformed(TcmRazmEdit& C, double Fi, const Pnt& Base, const Pnt& To)
{
  TDraftModel& m = C.Engine().Editor2D().Model;
  TOblBufer* layer = EditedLayer();
  TRazmer* d = EditedDimension();
  if (!layer || !d)
    return nullptr;
  const int at = Editor().Dim.PrimitivEdit.adres;
  std::unique_ptr<TElement> copy = d->Copy();
  auto* moved = dynamic_cast<TRazmer*>(copy.get());
  if (!moved)
    return nullptr;
  // Only the dimension's own fields are wanted from the copy; Affin writes the inner elements anew
  // below, and the copied ones would stand beside them.
  moved->Structur->AllClear();
  {
    TOblWriteGuard write(moved->Structur.get());
    TNotDrawGuard quiet;
    for (int i = 0; i < d->Structur->Count(); ++i)
      d->Structur->Items(i)->Affin(false, Fi, To.xp, To.yp, 1, Base, true);
  }
  d->Delete();
  {
    // The old dimension comes back here (the undo step holds its copy) and goes.
    TKeepOnDeleteGuard keep;
    // Declared after the guard, so the old dimension is destroyed first, while the guard is still
    // in force.
    std::unique_ptr<TElement> old = layer->Delete(at);
  }
  // The same index as before keeps PrimitivEdit.adres valid.
  layer->Insert(at, std::move(copy));
  // Since BeginCommon this pointed to the inner list of the dimension that has just been removed.
  m.OblWrite = moved->Structur.get();
  return moved;
}

void DrawTransformed(double Fi, const Pnt& Base, const Pnt& To)
{
  if (Editor().CanvasTek)
    AffinSelected(To, Base, false, 1, Fi);
}

// The shelf's start (the first click of a shelf).
void ShelfStart(TcmRazmEdit& C, bool Log, uint8_t LeaderMode)
{
  TEditorContext& c = Editor();
  PlaceDimensionTextWithShelf(::Editor(), LeaderMode, C.FirstPoint(), false);
  if (!Log)
    return;
  c.KomPnt[5] = c.CursorPnt;
  PlaceDimensionTextWithShelf(::Editor(), LeaderMode, C.FirstPoint(), false);
  if (PointEntered()) {
    // The shelf's second point starts at the first one, and ShelfDirection then moves it with the
    // cursor. Clearing FirstPoint tells the drawing routine which of the two is being placed.
    c.KomPnt[6] = c.KomPnt[5];
    C.SetFirstPoint(false);
  }
}

// A click that ends a placement: Draw (False a rubber band) at the point P[Point],
// which follows the cursor; the click drops the inner list from Drop on, gives the
// dimension its text place Place and commits.
void PlacementClick(TcmRazmEdit& C, bool Log, int Point, int Drop, int16_t Place,
                    const std::function<void(bool)>& Draw)
{
  TEditorContext& c = Editor();
  Draw(false);
  if (!Log)
    return;
  c.KomPnt[size_t(Point)] = c.CursorPnt;
  if (!PointEntered()) {
    Draw(false);
    return;
  }
  TRazmer* d = EditedDimension();
  if (!d)
    return;
  d->Delete();
  // Has to precede Draw(true), which writes the new text into the same list; dropping afterwards
  // would remove that as well.
  if (Drop >= 0)
    DropInner(*d, Drop);
  // Marks the edit as complete, which is what Epilogue waits for.
  C.Engine().SetCommandStep(0);
  d->gde_nadp = Place;
  Draw(true);
  Repaint(C);
}

// Point 6 is the shelf's second point, and text place 2 is what BeginCommon reads back as
// DimOnShelf.
void ShelfDirection(TcmRazmEdit& C, bool Log, uint8_t LeaderMode, int Drop)
{
  PlacementClick(C, Log, 6, Drop, 2,
                 [&](bool Commit) { PlaceDimensionTextWithShelf(::Editor(), LeaderMode, C.FirstPoint(), Commit); });
}

// Uses point 5 and text place 3, which BeginCommon reads back as DimTextAlong.
void AlongPoint(TcmRazmEdit& C, bool Log, int Drop)
{
  PlacementClick(C, Log, 5, Drop, 3, [](bool Commit) { PlaceDimensionTextAlongLine(::Editor(), Commit); });
}

} // namespace DimensionEditing

using namespace DimensionEditing;

void PickDimensionToEdit(TcmRazmEdit& C, bool Log)
{
  TEditorContext& c = Editor();
  if (!Log || !c.StepClick)
    return;
  TCommandEngine& e = C.Engine();
  if (!e.CurSizeAssigned && !C.CurSizeAssigned) {
    Primitiv found;
    FindPrmTek(MakeElemTypes({ElemDimension}), c.CursorPnt, false, found);
    // MIN is compared in drawing units, so the limit in pixels is converted first. Clearing npr
    // makes the test below treat the element as not found.
    if (found.npr != 0 && found.MIN > PixelsToWorld(PickPixels))
      found.npr = 0;
    C.Found = found;
  } else {
    // With CurSizeAssigned set no search is made: the element comes from PrmMas, and its type is
    // moved from ins to npr for the test below.
    C.Found = c.PrmMas[1];
    C.Found.npr = C.Found.ins;
  }
  if (C.Found.npr == ElemDimension && C.Found.OblAdres) {
    DispatchDimensionEdit(C);
    return;
  }
  C.CmdFinish = true;
}

void DispatchDimensionEdit(TcmRazmEdit& C)
{
  TEditorContext& c = Editor();
  TOblBufer* layer = dynamic_cast<TOblBufer*>(C.Found.OblAdres);
  TRazmer* d = layer && C.Found.adres >= 0 && C.Found.adres < layer->Count()
                   ? dynamic_cast<TRazmer*>(layer->Items(C.Found.adres))
                   : nullptr;
  if (!d) {
    C.CmdFinish = true;
    return;
  }
  c.Dim.DimKind = d->tiprazm;
  c.Dim.DimSubtype = d->podtip;
  const TKindEntry k = KindEntry(d->tiprazm, d->podtip);
  // Tested before any button is enabled, so a kind without routines leaves the buttons as they
  // were.
  if (!k.Step) {
    C.CmdFinish = true;
    return;
  }
  C.EditNadpis->SetEnabled(true);
  if (d->tiprazm == 1) {
    C.EditOrto->SetEnabled(true);
    if (d->podtip == 0 || d->podtip == 2) {
      C.DimOrtho = true;
      C.EditOrto->SetDown(true);
    }
  } else if (d->tiprazm == 2) {
    C.EditMalDuga->SetEnabled(true);
    C.EditBolshDuga->SetEnabled(true);
    // An angular dimension starts with the small arc; for subtype 1 both buttons are enabled but
    // neither is preset.
    if (d->podtip != 1) {
      C.DimSmallArc = true;
      C.EditMalDuga->SetDown(true);
      C.EditBolshDuga->SetDown(false);
    }
  }
  TDimensionEdit& s = State(C);
  s.Step = k.Step;
  s.Begin = k.Begin;
  // Makes Prologue begin a new edit on its first call instead of continuing one.
  C.CmdFirstRun = true;
  TcmRazmEdit* cmd = &C;
  TCommandEngine& e = C.Engine();
  e.SetPickMode(
      [&e, cmd](bool Log) {
        // The command may be gone when a late event arrives.
        if (e.CurrentCommand() != cmd || !cmd->DimEdit || !cmd->DimEdit->Step)
          return;
        cmd->DimEdit->Step(*cmd, Log);
      },
      11);
  // The click that picked the dimension must not count as the first click of the edit.
  c.StepClick = false;
}

// May be called more than once: clearing Saved keeps the parameters from being put back a second
// time, and a null Step makes the pick handler ignore late events.
void EndDimensionEdit(TcmRazmEdit& C)
{
  if (!C.DimEdit)
    return;
  TDimensionEdit& s = *C.DimEdit;
  TEditorContext& c = C.Engine().Editor2D().Context;
  if (s.Saved) {
    c.Drafting.ParRaz = s.SavedParams;
    c.ParRaz80 = s.SavedDrawParams;
  }
  s.Saved = false;
  s.Step = nullptr;
}
