// The edit of radius and diameter dimensions: turning them about the centre, the
// diameter line, and their text along the line or on a shelf.
#include "draftcmds/dimensions/DimensionEdit.h"

#include "draft2d/base/EditorContext.h"
#include "draft2d/base/PlaneGeometry.h"
#include "draft2d/editor/Editor2D.h"
#include "draft2d/elements/Annotation.h"
#include "draft2d/elements/Primitives.h"
#include "draft2d/model/DraftModel.h"
#include "draft2d/model/OblBufer.h"
#include "draftcmds/dimensions/DimensionLayout.h"
#include "draftcmds/dimensions/DimensionLines.h"
#include "draftcmds/dimensions/DimensionSupport.h"
#include "draftcmds/engine/EditCommands.h"
#include "draftcmds/engine/Engine.h"

#include <cmath>
#include <numbers>

using namespace DimensionEditing;
using DimensionSupport::operator*;
using DimensionSupport::U;

namespace {

constexpr double Pi = std::numbers::pi;

const TElement* Inner(const TRazmer& D, int I)
{
  return I >= 0 && I < D.Structur->Count() ? D.Structur->Items(I) : nullptr;
}

bool IsLine(const TRazmer& D, int I)
{
  const TElement* e = Inner(D, I);
  return e && e->nom == ElemLine;
}

void CopyToSelection(TcmRazmEdit& C, const TRazmer& D)
{
  TDraftModel& m = C.Engine().Editor2D().Model;
  m.OblSelect.AllClear();
  TNotDrawGuard quiet;
  m.OblSelect.Add(D.Copy());
}

// The old texts (and a frame) that stand before Before in the inner list go.
void DropOldTexts(TRazmer& D, int Before)
{
  for (int i = 0; i < Before && i < D.Structur->Count(); ++i)
    if (D.Structur->Items(i)->nom == ElemText) {
      DropInner(D, i, Before);
      return;
    }
}

bool ApplyRadialTextDialog(TcmRazmEdit& C, TRazmer& D)
{
  TEditorContext& c = Editor();
  TDimBuilderState& b = c.Dim;
  if (!RunTextDialog(C, D))
    return false;
  c.KomPnt[5] = c.CursorPnt;
  b.DimFramed = c.Drafting.ParRaz.pozdop;
  UpdateDimensionTextExtent(::Editor());
  OrderDimensionLine(::Editor(), b.PrimitivTek.L, b.DimOnShelf);
  if (c.Drafting.ParRaz.polka)
    b.DimOnShelf = true;
  b.DimTextAlong = b.DimTextExtent + Mm(c.ParRaz80.strraz < 3 ? 11 : 2) >
                       PntDistance(b.PrimitivTek.L.pl1, b.PrimitivTek.L.pl2) ||
                   c.Drafting.ParRaz.Handrn;
  c.StepClick = false;
  C.SetFirstPoint(true);
  C.Engine().SetCommandStep(1);
  if (b.DimOnShelf) {
    b.DimTextAlong = false;
    PlaceDimensionTextWithShelf(::Editor(), b.DimKind < 5 || b.DimSubtype == 1 ? 2 : 1, true, false);
  } else if (b.DimTextAlong) {
    PlaceDimensionTextAlongLine(::Editor(), false);
  } else {
    PlaceDimensionTextOnLine(::Editor(), b.PrimitivTek.L);
    C.Engine().SetCommandStep(0);
    c.StepClick = true;
  }
  return true;
}

// The turn of a diameter dimension by its end: the end stays on its circle.
void MoveDiameterDimension(TcmRazmEdit& C, bool Log)
{
  TEditorContext& c = Editor();
  std::array<Pnt, 11>& P = c.KomPnt;
  const Pnt centre = c.Dim.PrimitivTek.pl;
  DrawTransformed(C.Fi, P[3], P[0]);
  if (!Log)
    return;
  const double r = PntDistance(centre, P[3]);
  P[0] = centre + r * U(PntAngle(centre, c.CursorPnt));
  C.Fi = PntAngle(centre, P[0]) - PntAngle(centre, P[3]);
  if (!PointEntered()) {
    DrawTransformed(C.Fi, P[3], P[0]);
    return;
  }
  WriteTransformed(C, C.Fi, P[3], P[0]);
  C.Engine().SetCommandStep(0);
  Repaint(C);
}

// The turn of a radius dimension about its centre; the measured circle stays.
void MoveRadiusDimension(TcmRazmEdit& C, bool Log)
{
  TEditorContext& c = Editor();
  TDimBuilderState& b = c.Dim;
  std::array<Pnt, 11>& P = c.KomPnt;
  const Pnt centre = b.PrimitivEdit.pl;
  DrawTransformed(C.Fi, P[3], P[0]);
  if (!Log)
    return;
  P[0] = centre + b.PrimitivEdit.MIN * U(PntAngle(centre, c.CursorPnt));
  if (b.PrimitivEdit.npr == ElemArc && !PntOnDuga(P[0], b.PrimitivEdit.D))
    P[0] = P[3];
  C.Fi = PntAngle(centre, P[0]) - PntAngle(centre, P[3]);
  if (!PointEntered()) {
    DrawTransformed(C.Fi, P[3], P[0]);
    return;
  }
  TRazmer* d = EditedDimension();
  const TElement* measured = d ? Inner(*d, 0) : nullptr;
  std::unique_ptr<TElement> keep = measured ? measured->Copy() : nullptr;
  if (TRazmer* moved = WriteTransformed(C, C.Fi, P[3], P[0]); moved && keep && moved->Structur->Count() > 0) {
    moved->Structur->Extract(0);
    moved->Structur->Insert(0, std::move(keep));
  }
  C.Engine().SetCommandStep(0);
  Repaint(C);
}

// The dimension line of a radial dimension after its text went along it.
void BuildRadiusDimension(TcmRazmEdit& C, TRazmer& D)
{
  TEditorContext& c = Editor();
  TDimBuilderState& b = c.Dim;
  TOblBufer& in = *D.Structur;
  if (in.Count() < 2)
    return;
  const LIN n = b.PrimitivTek.L;
  const Pnt a = b.PrimitivTek.pl;
  const Pnt e = PntDistance(n.pl1, a) >= PntDistance(n.pl2, a) ? n.pl1 : n.pl2;
  const double len = PntDistance(a, e);
  const double ang = PntAngle(a, e);
  const double t = len / 3;
  const TLinSpec line{.Color = c.ColorTek, .LineType = 2};
  auto thin = [&](const LIN& L, uint16_t Start) {
    TLinSpec s = line;
    s.Seg = L;
    s.StartStyle = Start;
    return s;
  };
  const int at = std::clamp(b.PrimitivTek.adres, 0, in.Count() - 1);
  // A jog needs room for three text extents.
  if (b.DimKind != 4 || len <= 3 * b.DimTextExtent) {
    ReplaceLin(in, at, thin({a, e}, c.ParRaz80.strraz));
    b.PrimitivEdit.pl = a;
  } else {
    const Pnt x = a + t * U(ang);
    ReplaceLin(in, at, thin({a, x}, c.ParRaz80.strraz));
    b.PrimitivEdit.pl = a;
    const Pnt y = x + Mm(5) * U(ang + Pi / 2);
    const Pnt z = y + 2 * t * U(ang);
    AddLin(in, thin({x, y}, 0));
    AddLin(in, thin({y, z}, 0));
    LIN under{z - b.DimTextExtent * U(ang), z};
    bool zone = false;
    OrderDimensionLine(::Editor(), under, zone);
    CalcDimensionTextPos(::Editor(), under);
  }
  const OKR& o = b.PrimitivEdit.O;
  if (b.DimLeaderToCentre && PntDistance(e, o.pl1) > o.RO)
    AddLin(in, thin({a, a + o.RO * U(PntAngle(a, o.pl1))}, 0));
  {
    TOblWriteGuard write(&in);
    WriteDimensionTexts(::Editor(), b.DimAngle);
  }
  C.Engine().SetCommandStep(0);
}

} // namespace

void BeginDiameterEdit(TcmRazmEdit& C)
{
  TEditorContext& c = Editor();
  TDimBuilderState& b = c.Dim;
  TRazmer* d = BeginCommon(C);
  if (!d || !IsLine(*d, 0))
    return;
  TDimensionEdit& s = *C.DimEdit;
  const TElement& dl = *Inner(*d, 0);
  c.ColorTek = dl.ColorEl;
  b.PrimitivTek.L = dl.View().L;
  c.ParRaz80.strraz = dl.tipns;
  bool z = false;
  OrderDimensionLine(::Editor(), b.PrimitivTek.L, z);
  s.Grips = {b.PrimitivTek.L.pl1, b.PrimitivTek.L.pl2};
  LoadDimensionTexts(::Editor(), *d);
  if (b.DimOnShelf && IsLine(*d, 2))
    s.Grips.push_back(Inner(*d, 2)->View().L.pl1);
  else
    s.Grips.push_back(b.PrimitivText1.tt.tp);
  CopyToSelection(C, *d);
  c.KomPnt[5] = s.Grips.back();
  ShowGrips(C, 3);
}

void EditDiameterDimensionStep(TcmRazmEdit& C, bool Log)
{
  if (!Prologue(C, Log))
    return;
  const auto [c, b, e, s, P, step, tek] = TStepState(C);
  if (step == 1) {
    if (tek == 7) {
      EditText(C, ApplyRadialTextDialog, 3, 4, 1);
    } else if (Log && PointEntered() && tek == 0) {
      const int g = ChooseGrip(C, 3, false);
      P[3] = c.CursorPnt;
      const int k = g <= 2 ? (b.DimOnShelf ? 2 : 1) : (b.DimOnShelf ? 3 : 4);
      C.SetTekCount(k);
      P[0] = P[5] = c.CursorPnt;
      b.PrimitivTek.pl = MiddlePnt(b.PrimitivTek.L.pl1, b.PrimitivTek.L.pl2);
      Repaint(C);
      if (k != 1)
        P[3] = b.PrimitivTek.pl;
      if (k == 1) {
        C.Fi = 0;
        DrawTransformed(C.Fi, P[3], P[0]);
      } else if (k == 2) {
        b.PrimitivTek.max = PntDistance(b.PrimitivTek.L.pl1, b.PrimitivTek.L.pl2) / 2;
        WriteRadialDimensionLine(::Editor(), false);
      } else if (k == 3) {
        C.SetFirstPoint(true);
        PlaceDimensionTextWithShelf(::Editor(), 1, true, false);
      } else {
        PlaceDimensionTextAlongLine(::Editor(), false);
      }
    }
  } else if (step == 2 && tek == 1) {
    MoveDiameterDimension(C, Log);
  } else if (step == 2 && tek == 2) {
    WriteRadialDimensionLine(::Editor(), false);
    if (Log) {
      P[0] = c.CursorPnt;
      WriteRadialDimensionLine(::Editor(), false);
      if (PointEntered())
        if (TRazmer* d = EditedDimension(); d && IsLine(*d, 0)) {
          d->Delete();
          const TElement& dl = *Inner(*d, 0);
          ReplaceLin(*d->Structur, 0, TLinSpec{.Color = c.ColorTek, .LineType = dl.tipl, .Seg = b.PrimitivTek.L,
                                               .EndStyle = dl.tipks, .StartStyle = dl.tipns});
          e.SetCommandStep(0);
          Repaint(C);
        }
    }
  } else if (step == 2 && tek == 3) {
    ShelfStart(C, Log, 1);
  } else if (step == 3 && tek == 3) {
    ShelfDirection(C, Log, 1, 1);
  } else if (step == 2 && tek == 4) {
    AlongPoint(C, Log, 1);
  }
  Epilogue(C);
}

void BeginRadiusEdit(TcmRazmEdit& C)
{
  TEditorContext& c = Editor();
  TDimBuilderState& b = c.Dim;
  TRazmer* d = BeginCommon(C);
  // The measured circle or arc comes first; without it there is no centre to turn about.
  const TElement* first = d ? Inner(*d, 0) : nullptr;
  if (!first || (first->nom != ElemCircle && first->nom != ElemArc) || !IsLine(*d, 1))
    return;
  TDimensionEdit& s = *C.DimEdit;
  CopyToSelection(C, *d);
  const TElement& measured = *Inner(*d, 0);
  if (measured.nom == ElemCircle) {
    b.PrimitivEdit.O = measured.View().O;
    b.PrimitivEdit.pl = b.PrimitivEdit.O.pl1;
    b.PrimitivEdit.MIN = b.PrimitivEdit.O.RO;
    b.PrimitivEdit.npr = ElemCircle;
  } else {
    b.PrimitivEdit.D = measured.View().D;
    b.PrimitivEdit.pl = b.PrimitivEdit.D.pl3;
    b.PrimitivEdit.MIN = PntDistance(b.PrimitivEdit.D.pl1, b.PrimitivEdit.D.pl3);
    b.PrimitivEdit.npr = ElemArc;
    b.PrimitivEdit.O = {b.PrimitivEdit.pl, b.PrimitivEdit.MIN};
  }
  const TElement& dl = *Inner(*d, 1);
  c.ColorTek = dl.ColorEl;
  b.PrimitivTek.L = dl.View().L;
  b.PrimitivTek.pl = b.PrimitivTek.L.pl1;
  b.PrimitivTek.adres = 1;
  b.DimLeaderToCentre = b.DimOnShelf ? IsLine(*d, 3) : IsLine(*d, 2);
  c.ParRaz80.strraz = dl.tipns != 0 ? dl.tipns : dl.tipks;
  s.Grips = {b.PrimitivTek.L.pl1};
  LoadDimensionTexts(::Editor(), *d);
  s.Grips.push_back(b.PrimitivText1.tt.tp);
  ShowGrips(C, 2);
}

void EditRadiusDimensionStep(TcmRazmEdit& C, bool Log)
{
  if (!Prologue(C, Log))
    return;
  const auto [c, b, e, s, P, step, tek] = TStepState(C);
  auto prepareText = [&b = b] {
    LIN& l = b.PrimitivTek.L;
    b.PrimitivTek.pl = l.pl1;
    l.pl2 = l.pl1 + 1.0 * U(PntAngle(l.pl1, l.pl2));
  };
  if (step == 1) {
    if (tek == 7) {
      const int before = [] {
        const TRazmer* d = EditedDimension();
        return d ? d->Structur->Count() : 0;
      }();
      // The texts the dialog wrote on the line replace the old ones.
      if (EditText(C, ApplyRadialTextDialog, 3, 4, -1) && C.TekCount() == 7)
        if (TRazmer* d = EditedDimension(); d && d->Structur->Count() > before)
          DropOldTexts(*d, before);
    } else if (Log && PointEntered() && tek == 0) {
      const int g = ChooseGrip(C, 2, false);
      P[3] = c.CursorPnt;
      const int k = g == 2 ? (b.DimOnShelf ? 3 : 4) : 1;
      C.SetTekCount(k);
      P[0] = P[5] = c.CursorPnt;
      if (k == 1) {
        C.Fi = 0;
        DrawTransformed(C.Fi, P[3], P[0]);
      } else if (k == 3) {
        C.SetFirstPoint(true);
        prepareText();
        PlaceDimensionTextWithShelf(::Editor(), 2, true, false);
      } else {
        prepareText();
        bool z = false;
        OrderDimensionLine(::Editor(), b.PrimitivTek.L, z);
        PlaceDimensionTextAlongLine(::Editor(), false);
      }
    }
  } else if (step == 2 && tek == 1) {
    MoveRadiusDimension(C, Log);
  } else if (step == 2 && tek == 3) {
    PickShelfPoints(::Editor(), C, 2, Log);
  } else if (step == 3 && tek == 3) {
    PlaceDimensionTextWithShelf(::Editor(), 2, C.FirstPoint(), false);
    if (Log) {
      P[6] = c.CursorPnt;
      if (!PointEntered()) {
        PlaceDimensionTextWithShelf(::Editor(), 2, C.FirstPoint(), false);
      } else if (TRazmer* d = EditedDimension()) {
        d->Delete();
        DropInner(*d, 2);
        e.SetCommandStep(0);
        d->gde_nadp = 2;
        b.PrimitivTek.adres = d->Structur->Count() - 1;
        TOblWriteGuard write(d->Structur.get());
        PlaceDimensionTextWithShelf(::Editor(), 2, C.FirstPoint(), true);
        Repaint(C);
      }
    }
  } else if (step == 2 && tek == 4) {
    PlaceDimensionTextAlongLine(::Editor(), false);
    if (Log) {
      P[5] = c.CursorPnt;
      if (!PointEntered()) {
        PlaceDimensionTextAlongLine(::Editor(), false);
      } else if (TRazmer* d = EditedDimension()) {
        d->Delete();
        PlaceDimensionTextAlongLine(::Editor(), true);
        DropInner(*d, 2);
        b.PrimitivTek.adres = d->Structur->Count() - 1;
        BuildRadiusDimension(C, *d);
        d->gde_nadp = 3;
        Repaint(C);
      }
    }
  }
  Epilogue(C);
}
