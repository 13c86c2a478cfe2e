// The edit of linear dimensions: their origins, dimension line and text by grips.
#include "draftcmds/dimensions/DimensionEdit.h"

#include "draft2d/base/EditorContext.h"
#include "draft2d/base/PlaneGeometry.h"
#include "draft2d/editor/Editor2D.h"
#include "draft2d/elements/Annotation.h"
#include "draft2d/elements/Primitives.h"
#include "draft2d/model/DraftModel.h"
#include "draft2d/model/OblBufer.h"
#include "draft2d/model/Otkat.h"
#include "draft2d/model/ShapeList.h"
#include "draft2d/view/ViewDraw.h"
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

LIN InnerLine(const TRazmer& D, int I)
{
  return I < D.Structur->Count() ? D.Structur->Items(I)->View().L : LIN{};
}

const TElement* Inner(const TRazmer& D, int I)
{
  return I >= 0 && I < D.Structur->Count() ? D.Structur->Items(I) : nullptr;
}

void WriteLines(bool Commit)
{
  const TDimBuilderState& b = Editor().Dim;
  WriteLinearDimensionLines(::Editor(), Commit, b.DimSubtype, 0, 0);
}

// The room a text needs beyond its extent between two arrows, or ticks and dots.
double TextRoom(uint16_t Style)
{
  return Mm(Style >= 3 ? 2 : 11);
}

// After the lines were rewritten: the value, the text, and where it goes next.
// Gives True when the text still needs a place (a shelf or a point along).
bool PlaceAfterRewrite(TcmRazmEdit& C, TRazmer& D, bool ValueAlways)
{
  TEditorContext& c = Editor();
  TDimBuilderState& b = c.Dim;
  const double m = TextRoom(b.PrimitivTek.tns);
  bool zone = false;
  OrderDimensionLine(::Editor(), b.PrimitivTek.L, zone);
  b.DimTextAlong = b.DimTextExtent + m > b.PrimitivTek.MIN;
  if (ValueAlways || D.Zna != 0)
    D.Zna = b.PrimitivTek.MIN;
  RecomposeText(D);
  if (b.DimOnShelf || zone) {
    b.DimOnShelf = true;
    c.KomPnt[5] = c.CursorPnt;
    C.SetFirstPoint(true);
    PlaceDimensionTextWithShelf(::Editor(), 1, true, false);
    return true;
  }
  if (b.DimTextAlong) {
    c.KomPnt[5] = c.CursorPnt;
    PlaceDimensionTextAlongLine(::Editor(), false);
    return true;
  }
  PlaceDimensionTextOnLine(::Editor(), b.PrimitivTek.L);
  D.gde_nadp = 1;
  C.Engine().SetCommandStep(0);
  return false;
}

bool ApplyLinearTextDialog(TcmRazmEdit& C, TRazmer& D)
{
  TEditorContext& c = Editor();
  TDimBuilderState& b = c.Dim;
  TCommandEngine& e = C.Engine();
  if (!RunTextDialog(C, D))
    return false;
  b.DimFramed = c.Drafting.ParRaz.pozdop;
  c.KomPnt[5] = c.CursorPnt;
  UpdateDimensionTextExtent(::Editor());
  LIN t = b.PrimitivTek.L;
  OrderDimensionLine(::Editor(), b.PrimitivTek.L, b.DimOnShelf);
  if (c.Drafting.ParRaz.polka)
    b.DimOnShelf = true;
  const double m = c.ParRaz80.strraz <= 2 ? Mm(2 * c.ParRaz80.strrazmm + 1) : Mm(2);
  b.DimTextAlong = b.DimTextExtent + m > PntDistance(b.PrimitivTek.L.pl1, b.PrimitivTek.L.pl2) ||
                   c.Drafting.ParRaz.Handrn;
  if (b.DimSubtype == 3 && !b.DimOnShelf) {
    b.DimTextAlong = false;
    const double n = Mm(4) + b.DimTextExtent;
    b.PrimitivTek.L = {t.pl2, t.pl1 + n * U(PntAngle(t.pl1, t.pl2))};
    b.PrimitivTek.MIN = n;
    OrderDimensionLine(::Editor(), b.PrimitivTek.L, b.DimOnShelf);
  } else if (b.DimSubtype == 2 && b.DimTextAlong) {
    b.DimOnShelf = true;
  }
  c.StepClick = false;
  C.SetFirstPoint(true);
  e.SetCommandStep(1);
  if (b.DimOnShelf) {
    b.DimTextAlong = false;
    PlaceDimensionTextWithShelf(::Editor(), b.DimSubtype == 3 ? 2 : 1, true, false);
  } else if (b.DimTextAlong) {
    if (b.DimSubtype == 1) {
      t.pl1 = t.pl2 + Mm(1) * U(PntAngle(t.pl2, t.pl1));
      b.PrimitivTek.L = t;
      bool z = false;
      OrderDimensionLine(::Editor(), b.PrimitivTek.L, z);
    }
    PlaceDimensionTextAlongLine(::Editor(), false);
  } else {
    PlaceDimensionTextOnLine(::Editor(), b.PrimitivTek.L);
    e.SetCommandStep(0);
    c.StepClick = true;
  }
  return true;
}

} // namespace

void OrthoSnapPoint(const Pnt& Base, Pnt& P)
{
  const double d = std::round(PntAngle(Base, P) * 180 / Pi);
  if (std::abs(d - 90) < 15 || std::abs(d - 270) < 15)
    P.xp = Base.xp;
  if (std::abs(d) < 15 || std::abs(d - 180) < 15 || std::abs(d - 360) < 15)
    P.yp = Base.yp;
}

void BeginLinearEdit(TcmRazmEdit& C)
{
  TEditorContext& c = Editor();
  TDimBuilderState& b = c.Dim;
  TRazmer* d = BeginCommon(C);
  if (!d || d->Structur->Count() < 3)
    return;
  TDimensionEdit& s = *C.DimEdit;
  b.PrimitivExt1.L = InnerLine(*d, 0);
  b.PrimitivExt2.L = InnerLine(*d, 1);
  b.PrimitivTek.L = InnerLine(*d, 2);
  c.ColorTek = Inner(*d, 2)->ColorEl;
  c.ParRaz80.strraz = Inner(*d, 2)->tipns;
  b.PrimitivTek.tns = Inner(*d, 2)->tipns;
  s.Grips = {b.PrimitivExt1.L.pl1, b.PrimitivExt2.L.pl1, b.PrimitivTek.L.pl1, b.PrimitivTek.L.pl2};
  bool z = false;
  OrderDimensionLine(::Editor(), b.PrimitivTek.L, z);
  LoadDimensionTexts(::Editor(), *d);
  s.Grips.push_back(b.PrimitivText1.tt.tp);
  ShowGrips(C, 5);
}

void EditLinearDimensionStep(TcmRazmEdit& C, bool Log)
{
  if (!Prologue(C, Log))
    return;
  const auto [c, b, e, s, P, step, tek] = TStepState(C);
  if (step == 1) {
    if (tek == 7) {
      EditText(C, ApplyLinearTextDialog, 5, 6, 3);
    } else if (Log && PointEntered() && tek == 0) {
      const int g = ChooseGrip(C, 5, true);
      if (g == 0) {
        c.StepClick = false;
        return;
      }
      P[5] = c.CursorPnt;
      int k = g;
      if (g == 5 && !b.DimOnShelf)
        k = 6;
      C.SetTekCount(k);
      const std::vector<Pnt>& G = s.Grips;
      switch (k) {
      case 1:
      case 3:
        P[1] = G[0], P[2] = G[1], P[3] = G[2];
        break;
      case 2:
      case 4:
        P[1] = G[1], P[2] = G[0], P[3] = G[3];
        break;
      default:
        break;
      }
      if (k <= 4) {
        b.PrimitivEdit.L = k == 1 ? b.PrimitivExt2.L : b.PrimitivExt1.L;
        WriteLines(false);
      } else if (k == 5) {
        C.SetFirstPoint(true);
        PlaceDimensionTextWithShelf(::Editor(), 1, true, false);
        b.DimValueKept = true;
      } else {
        PlaceDimensionTextAlongLine(::Editor(), false);
        b.DimValueKept = true;
      }
    }
  } else if (step == 2 && tek >= 1 && tek <= 4) {
    WriteLines(false);
    if (Log) {
      if (tek <= 2) {
        P[1] = c.CursorPnt;
      } else {
        P[3] = c.CursorPnt;
        if (C.DimOrtho)
          OrthoSnapPoint(P[2], P[3]);
      }
      if (!PointEntered()) {
        WriteLines(false);
      } else if (TRazmer* d = EditedDimension()) {
        d->Delete();
        d->Structur->AllClear();
        b.DimValueKept = false;
        WriteLines(true);
        PlaceAfterRewrite(C, *d, tek <= 2);
        Repaint(C);
      }
    }
  } else if (step == 2 && tek == 5) {
    ShelfStart(C, Log, 1);
  } else if (step == 2 && tek == 6) {
    AlongPoint(C, Log, 3);
  } else if (step == 3 && tek >= 1 && tek <= 4) {
    if (b.DimOnShelf)
      ShelfStart(C, Log, 1);
    else
      AlongPoint(C, Log, -1);
  } else if (step == 3 && tek == 5) {
    ShelfDirection(C, Log, 1, 3);
  } else if (step == 4) {
    ShelfDirection(C, Log, 1, -1);
  }
  Epilogue(C);
}

void BeginLinearSubtype1Edit(TcmRazmEdit& C)
{
  TEditorContext& c = Editor();
  TDimBuilderState& b = c.Dim;
  TRazmer* d = BeginCommon(C);
  if (!d || d->Structur->Count() < 3)
    return;
  TDimensionEdit& s = *C.DimEdit;
  TDraftModel& m = C.Engine().Editor2D().Model;
  m.OblSelect.AllClear();
  {
    TNotDrawGuard quiet;
    m.OblSelect.Add(d->Copy());
  }
  const TElement& dl = *Inner(*d, 2);
  c.ColorTek = dl.ColorEl;
  c.ParRaz80.strraz = dl.tipns != 0 ? dl.tipns : dl.tipks;
  b.PrimitivExt1.L = InnerLine(*d, 0);
  b.PrimitivExt2.L = InnerLine(*d, 1);
  b.PrimitivTek.L = InnerLine(*d, 2);
  const LIN before = b.PrimitivTek.L;
  bool z = false;
  OrderDimensionLine(::Editor(), b.PrimitivTek.L, z);
  const bool reversed = !PntEqual(before.pl1, b.PrimitivTek.L.pl1);
  b.PrimitivTek.tns = reversed ? dl.tipks : dl.tipns;
  b.PrimitivTek.tks = reversed ? dl.tipns : dl.tipks;
  s.StartStyle = b.PrimitivTek.tns;
  s.EndStyle = b.PrimitivTek.tks;
  LoadDimensionTexts(::Editor(), *d);
  s.Grips = {b.PrimitivExt1.L.pl1, before.pl2, before.pl1, b.PrimitivText1.tt.tp};
  ShowGrips(C, 4);
}

void EditLinearSubtype1Step(TcmRazmEdit& C, bool Log)
{
  if (!Prologue(C, Log))
    return;
  const auto [c, b, e, s, P, step, tek] = TStepState(C);
  const Pnt g1 = s.Grips.empty() ? Pnt{} : s.Grips[0];
  // The copy drawn moved by the displacement of the dragged grip.
  auto moved = [&c = c, &P = P](const Pnt& From) {
    if (c.CanvasTek)
      AffinSelected(P[0] - From, {}, false, 1, 0);
  };
  if (step == 1) {
    if (tek == 7) {
      EditText(C, ApplyLinearTextDialog, 4, 5, 3);
    } else if (Log && PointEntered() && tek == 0) {
      int k = ChooseGrip(C, 4, false);
      if (k == 4 && !b.DimOnShelf)
        k = 5;
      C.SetTekCount(k);
      P[5] = c.CursorPnt;
      P[0] = c.CursorPnt;
      if (k == 1 || k == 2)
        moved(s.Grips[size_t(k - 1)]);
      else if (k == 3)
        DrawRubberLine(b.PrimitivTek.L.pl2, P[0]);
      else if (k == 4) {
        C.SetFirstPoint(true);
        PlaceDimensionTextWithShelf(::Editor(), 1, true, false);
        b.DimValueKept = true;
      } else if (k == 5) {
        PlaceDimensionTextAlongLine(::Editor(), false);
        b.DimValueKept = true;
      }
    }
  } else if (step == 2 && (tek == 1 || tek == 2)) {
    const Pnt from = s.Grips[size_t(tek - 1)];
    if (tek == 2)
      DrawRubberLine(g1, P[0]);
    moved(from);
    if (Log) {
      P[0] = c.CursorPnt;
      if (tek == 2) {
        // Along the extension line the dimension line ends on.
        Pnt f;
        ProjectPntOnLin(b.PrimitivExt1.L, from, f);
        ProjectPntOnLin(PntEqual(f, from) ? b.PrimitivExt1.L : b.PrimitivExt2.L, c.CursorPnt, P[0]);
      }
      if (!PointEntered()) {
        if (tek == 2)
          DrawRubberLine(g1, P[0]);
        moved(from);
      } else {
        WriteTransformed(C, 0, {}, P[0] - from);
        if (tek == 2)
          if (TRazmer* d = EditedDimension(); d && d->Structur->Count() >= 2) {
            // The extension line stretches while its origin stays.
            TOblBufer& in = *d->Structur;
            const LIN e1 = in.Items(0)->View().L;
            ReplaceLin(in, 0, TLinSpec{.Color = c.ColorTek, .LineType = in.Items(0)->tipl,
                                       .Seg = {g1, e1.pl2}});
          }
        e.SetCommandStep(0);
        Repaint(C);
      }
    }
  } else if (step == 2 && tek == 3) {
    DrawRubberLine(b.PrimitivTek.L.pl2, P[0]);
    if (Log) {
      ProjectPntOnLin(b.PrimitivTek.L, c.CursorPnt, P[0]);
      if (!PointEntered()) {
        DrawRubberLine(b.PrimitivTek.L.pl2, P[0]);
      } else if (TRazmer* d = EditedDimension()) {
        d->Delete();
        TOblBufer& in = *d->Structur;
        const TElement& dl = *in.Items(2);
        LIN l = dl.View().L;
        if (PntDistance(l.pl1, s.Grips[2]) <= PntDistance(l.pl2, s.Grips[2]))
          l.pl1 = P[0];
        else
          l.pl2 = P[0];
        ReplaceLin(in, 2, TLinSpec{.Color = c.ColorTek, .LineType = dl.tipl, .Seg = l, .EndStyle = dl.tipks,
                                   .StartStyle = dl.tipns});
        b.PrimitivTek.L = l;
        bool z = false;
        OrderDimensionLine(::Editor(), b.PrimitivTek.L, z);
        DropInner(*d, 3);
        c.KomPnt[5] = c.CursorPnt;
        if (b.DimOnShelf) {
          C.SetFirstPoint(true);
          C.SetTekCount(4);
          PlaceDimensionTextWithShelf(::Editor(), 1, true, false);
        } else {
          C.SetTekCount(5);
          PlaceDimensionTextAlongLine(::Editor(), false);
        }
        Repaint(C);
      }
    }
  } else if (step == 2 && tek == 4) {
    ShelfStart(C, Log, 1);
  } else if (step == 2 && tek == 5) {
    AlongPoint(C, Log, 3);
  } else if (step == 3 && tek == 4) {
    ShelfDirection(C, Log, 1, 3);
  } else if (step == 3 && tek == 5) {
    AlongPoint(C, Log, 3);
  } else if (step == 4 && tek == 4) {
    ShelfDirection(C, Log, 1, 3);
  }
  Epilogue(C);
}

void BeginLinearSubtype3Edit(TcmRazmEdit& C)
{
  TEditorContext& c = Editor();
  TDimBuilderState& b = c.Dim;
  TRazmer* d = BeginCommon(C);
  if (!d || d->Structur->Count() < 3)
    return;
  TDimensionEdit& s = *C.DimEdit;
  const TElement& dl = *Inner(*d, 2);
  c.ColorTek = dl.ColorEl;
  c.ParRaz80.strraz = dl.tipns;
  s.StartStyle = dl.tipns;
  s.EndStyle = dl.tipks;
  b.PrimitivTek.tns = dl.tipns;
  b.PrimitivTek.tks = dl.tipks;
  b.PrimitivExt1.L = InnerLine(*d, 0);
  b.PrimitivExt2.L = InnerLine(*d, 1);
  b.PrimitivTek.L = InnerLine(*d, 2);
  LoadDimensionTexts(::Editor(), *d);
  s.Grips = {b.PrimitivExt2.L.pl1, b.PrimitivText1.tt.tp, b.PrimitivExt1.L.pl1, b.PrimitivTek.L.pl2};
  ShowGrips(C, b.DimOnShelf ? 2 : 1);
}

void EditLinearSubtype3Step(TcmRazmEdit& C, bool Log)
{
  if (!Prologue(C, Log))
    return;
  const auto [c, b, e, s, P, step, tek] = TStepState(C);
  auto layout = [&s = s](bool Commit) {
    bool ok = false;
    LayoutLinearDimension(::Editor(), Commit, s.StartStyle, s.EndStyle, ok);
  };
  if (step == 1) {
    if (tek == 7) {
      b.PrimitivTek.L.pl2 = b.PrimitivExt2.L.pl2;
      b.PrimitivTek.pl = b.PrimitivExt2.L.pl2;
      // Without a shelf the new text stays along the line.
      if (EditText(C, ApplyLinearTextDialog, 2, 2, 3) && !b.DimOnShelf)
        if (TRazmer* d = EditedDimension())
          d->gde_nadp = 3;
    } else if (Log && PointEntered() && tek == 0) {
      const int k = ChooseGrip(C, s.Shown, false);
      C.SetTekCount(k);
      P[5] = c.CursorPnt;
      if (k == 1) {
        P[1] = s.Grips[2];
        P[2] = s.Grips[3];
        P[3] = s.Grips[0];
        b.PrimitivEdit.L = b.PrimitivExt2.L;
        b.PrimitivTek.npr = 0;
        layout(false);
      } else if (k == 2) {
        C.SetFirstPoint(true);
        b.PrimitivTek.L = b.PrimitivExt2.L;
        b.PrimitivTek.pl = b.PrimitivExt2.L.pl2;
        PlaceDimensionTextWithShelf(::Editor(), 2, true, false);
        b.DimValueKept = true;
      }
    }
  } else if (step == 2 && tek == 1) {
    layout(false);
    if (Log) {
      P[3] = c.CursorPnt;
      if (!PointEntered()) {
        layout(false);
      } else if (TRazmer* d = EditedDimension()) {
        d->Delete();
        d->Structur->AllClear();
        b.PrimitivTek.npr = 0;
        b.DimValueKept = false;
        layout(true);
        const LIN l = b.PrimitivTek.L;
        const double n = Mm(6) + b.DimTextExtent;
        b.PrimitivTek.L = {l.pl2, l.pl1 + n * U(PntAngle(l.pl1, l.pl2))};
        b.DimTextAlong = false;
        bool z = false;
        OrderDimensionLine(::Editor(), b.PrimitivTek.L, z);
        if (d->Zna != 0)
          d->Zna = b.PrimitivTek.MIN;
        RecomposeText(*d);
        if (!b.DimOnShelf && !z) {
          PlaceDimensionTextOnLine(::Editor(), b.PrimitivTek.L);
          d->gde_nadp = 1;
          e.SetCommandStep(0);
        } else {
          b.DimOnShelf = true;
          P[5] = c.CursorPnt;
          C.SetFirstPoint(true);
          PlaceDimensionTextWithShelf(::Editor(), 2, true, false);
        }
        Repaint(C);
      }
    }
  } else if ((step == 2 && tek == 2) || (step == 3 && tek == 1)) {
    ShelfStart(C, Log, 2);
  } else if (step == 3 && tek == 2) {
    ShelfDirection(C, Log, 2, 3);
  } else if (step == 4 && tek == 1) {
    ShelfDirection(C, Log, 2, -1);
  }
  Epilogue(C);
}

void BeginLinearSubtype4Edit(TcmRazmEdit& C)
{
  TEditorContext& c = Editor();
  TDimBuilderState& b = c.Dim;
  TRazmer* d = BeginCommon(C);
  if (!d || d->Structur->Count() < 3)
    return;
  TDimensionEdit& s = *C.DimEdit;
  const TElement& dl = *Inner(*d, 2);
  c.ColorTek = dl.ColorEl;
  c.ParRaz80.strraz = dl.tipks != 0 ? dl.tipks : dl.tipns;
  b.PrimitivTek.tns = dl.tipns;
  b.PrimitivExt1.L = InnerLine(*d, 0);
  b.PrimitivExt2.L = InnerLine(*d, 1);
  b.PrimitivTek.L = InnerLine(*d, 2);
  LoadDimensionTexts(::Editor(), *d);
  s.Grips = {b.PrimitivExt1.L.pl1, b.PrimitivExt2.L.pl1, b.PrimitivTek.L.pl1, b.PrimitivText1.tt.tp};
  // The first origin is held but not offered.
  TShapeList& list = *C.Engine().Editor2D().Model.ShapeList2D;
  ShowGrips(C, 0);
  for (int i = 1; i < 4; ++i)
    list.Add(s.Grips[size_t(i)]);
}

namespace {

void WriteSubtype4(bool Commit, bool Ortho);

} // namespace

void EditLinearSubtype4Step(TcmRazmEdit& C, bool Log)
{
  if (!Prologue(C, Log))
    return;
  const auto [c, b, e, s, P, step, tek] = TStepState(C);
  if (step == 1) {
    if (tek == 7) {
      EditText(C, ApplyLinearTextDialog, 4, 5, 3);
    } else if (Log && PointEntered() && tek == 0) {
      // Only the second origin, the dimension line and the text are offered.
      std::vector<Pnt> all = s.Grips;
      s.Grips.erase(s.Grips.begin());
      int k = ChooseGrip(C, 3, false) + 1;
      s.Grips = all;
      if (k == 4 && !b.DimOnShelf)
        k = 5;
      C.SetTekCount(k);
      P[5] = c.CursorPnt;
      if (k == 2 || k == 3) {
        P[1] = s.Grips[0], P[2] = s.Grips[1], P[3] = s.Grips[2];
        b.PrimitivTek.npr = 0;
        WriteSubtype4(false, C.DimOrtho);
      } else if (k == 4) {
        C.SetFirstPoint(true);
        PlaceDimensionTextWithShelf(::Editor(), 1, true, false);
        b.DimValueKept = true;
      } else {
        PlaceDimensionTextAlongLine(::Editor(), false);
        b.DimValueKept = true;
      }
    }
  } else if (step == 2 && (tek == 2 || tek == 3)) {
    WriteSubtype4(false, C.DimOrtho);
    if (Log) {
      if (tek == 2) {
        P[2] = c.CursorPnt;
        const LIN& e1 = b.PrimitivExt1.L;
        uint8_t code = 0;
        Pnt x;
        IntersectLinLines(b.PrimitivTek.L, LIN{P[2], P[2] + (e1.pl2 - e1.pl1)}, code, x);
        if (code == 1)
          P[3] = x;
      } else {
        P[3] = c.CursorPnt;
      }
      if (!PointEntered()) {
        WriteSubtype4(false, C.DimOrtho);
      } else if (TRazmer* d = EditedDimension()) {
        d->Delete();
        d->Structur->AllClear();
        b.DimValueKept = false;
        WriteSubtype4(true, C.DimOrtho);
        PlaceAfterRewrite(C, *d, false);
        Repaint(C);
      }
    }
  } else if (step == 2 && tek == 4) {
    ShelfStart(C, Log, 1);
  } else if (step == 2 && tek == 5) {
    AlongPoint(C, Log, 3);
  } else if (step == 3 && (tek == 2 || tek == 3)) {
    if (b.DimOnShelf)
      ShelfStart(C, Log, 1);
    else
      AlongPoint(C, Log, -1);
  } else if (step == 3 && tek == 4) {
    ShelfDirection(C, Log, 1, 3);
  } else if (step == 4) {
    ShelfDirection(C, Log, 1, -1);
  }
  Epilogue(C);
}

namespace {

void WriteSubtype4(bool Commit, bool Ortho)
{
  TEditorContext& c = Editor();
  TDimBuilderState& b = c.Dim;
  const Pnt p1 = c.KomPnt[1], p2 = c.KomPnt[2];
  Pnt d = c.KomPnt[3];
  const bool first = b.PrimitivTek.npr == 0;
  const Pnt along = b.PrimitivTek.L.pl2 - b.PrimitivTek.L.pl1;
  auto meet = [](const LIN& A, const LIN& B, Pnt& X) {
    uint8_t code = 0;
    IntersectLinLines(A, B, code, X);
    return code == 1;
  };
  LIN e1, e2, dl;
  if (PntEqual(p2, d)) {
    if (first)
      return;
    Pnt x = d;
    meet(b.PrimitivExt1.L, LIN{d, d + along}, x);
    dl = {d, x};
    e1 = {p1, x};
    e2 = {p2, p2};
  } else {
    if (!b.DimParallel && Ortho)
      OrthoSnapPoint(p2, d);
    e2 = {p2, d};
    if (first && !b.DimParallel) {
      Pnt f1;
      ProjectPntOnLin(LIN{p1, p1 + (d - p2)}, d, f1);
      e1 = {p1, f1};
      dl = {d, f1};
    } else if (first) {
      Pnt f1 = p1;
      meet(LIN{d, d + (p2 - p1)}, LIN{p1, p1 + (d - p2)}, f1);
      e1 = {p1, f1};
      dl = {d, f1};
    } else if (!b.DimParallel) {
      const LIN through{d, d + along};
      Pnt f1, f2;
      ProjectPntOnLin(through, p1, f1);
      ProjectPntOnLin(through, p2, f2);
      e1 = {p1, f1};
      e2 = {p2, f2};
      dl = {f2, f1};
    } else {
      e1 = b.PrimitivExt1.L;
      const LIN through{d, d + along};
      Pnt x = p2, y = e1.pl2;
      meet(LIN{p2, p2 + (e1.pl2 - e1.pl1)}, through, x);
      meet(e1, through, y);
      dl = {x, y};
      e1.pl2 = y;
      e2 = {p2, x};
    }
  }
  if (!Commit) {
    DrawRubberLine(e1.pl1, e1.pl2);
    DrawRubberLine(e2.pl1, e2.pl2);
    DrawRubberLine(dl.pl1, dl.pl2);
    return;
  }
  const double a = first ? PntAngle(e1.pl1, e1.pl2) : PntAngle(b.PrimitivTek.L.pl1, b.PrimitivTek.L.pl2);
  auto extension = [&](LIN L) {
    if (PntEqual(L.pl1, L.pl2)) {
      AddLin(WriteTarget(), TLinSpec{.Color = c.ColorTek, .LineType = LineTypeHidden,
                                     .Seg = {L.pl1, L.pl1 + b.DimTextGap * U(a)}});
      return;
    }
    ExtendLin(L, b.DimTextGap);
    AddLin(WriteTarget(), TLinSpec{.Color = c.ColorTek, .LineType = 2, .Seg = L});
  };
  uint16_t style = c.ParRaz80.strraz;
  if (style == 1 && PntDistance(dl.pl1, dl.pl2) < Mm(11))
    style = 2;
  extension(e1);
  extension(e2);
  AddLin(WriteTarget(),
         TLinSpec{.Color = c.ColorTek, .LineType = 2, .Seg = dl, .EndStyle = style, .StartStyle = style});
  b.PrimitivTek.L = dl;
  b.PrimitivTek.MIN = PntDistance(dl.pl1, dl.pl2);
  if (first) {
    b.PrimitivTek.npr = 1;
    b.PrimitivExt1.L = e1;
  }
}

} // namespace
