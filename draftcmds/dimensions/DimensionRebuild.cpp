#include "draftcmds/dimensions/DimensionRebuild.h"

#include "draft2d/base/EditorContext.h"
#include "draft2d/base/PlaneGeometry.h"
#include "draft2d/elements/Annotation.h"
#include "draft2d/elements/DerivedShapes.h"
#include "draft2d/elements/FontRenderer.h"
#include "draft2d/elements/Primitives.h"
#include "draft2d/elements/Structures.h"
#include "draft2d/furniture2d/Fasteners.h"
#include "draft2d/furniture2d/PanelBlock.h"
#include "draft2d/model/DraftModel.h"
#include "draft2d/model/OblBufer.h"
#include "draftcmds/dimensions/DimensionLayout.h"
#include "draftcmds/dimensions/DimensionLines.h"
#include "draftcmds/dimensions/DimensionSupport.h"
#include "draftcmds/signs/SignRebuild.h"

#include <cmath>
#include <numbers>
#include <optional>

namespace {

using DimensionSupport::operator*;
using DimensionSupport::Scale;
using DimensionSupport::U;

constexpr double Pi = std::numbers::pi;

Pnt Foot(const LIN& L, const Pnt& P)
{
  Pnt f;
  ProjectPntOnLin(L, P, f);
  return f;
}

// The line under a text moved off the dimension line: under text 1 at its own
// width, lowered by the gap (or half the text height for subtype 3), and reaching
// under text 2 when that is the longer.
void LineUnderMovedText(bool SubtypeCase)
{
  TEditorContext& c = Editor();
  TDimBuilderState& b = c.Dim;
  const StrTxtNew& t1 = b.PrimitivText1.tt;
  const double a = PntAngle(t1.tp, t1.tk);
  LIN t{t1.tp, t1.tp + b.PrimitivText1.MIN * U(a)};
  double off = 2;
  if (SubtypeCase && b.DimSubtype == 3)
    off = -c.ParRaz80.htxtrn / 2;
  else if (b.DimFramed)
    off = 4;
  const Pnt shift = (off / Scale()) * U(a - Pi / 2);
  t = {t.pl1 + shift, t.pl2 + shift};
  if (b.PrimitivText2.MIN > b.PrimitivText1.MIN)
    t = {Foot(t, b.PrimitivText2.tt.tp), Foot(t, b.PrimitivText2.tt.tk)};
  b.PrimitivTek.L = t;
}

void OrderTekLine()
{
  bool zone = false;
  OrderDimensionLine(::Editor(), Editor().Dim.PrimitivTek.L, zone);
}

// The text widths as the transformed text records give them.
void WidthsFromTextRecords()
{
  TDimBuilderState& b = Editor().Dim;
  for (Primitiv* p : {&b.PrimitivText1, &b.PrimitivText2})
    p->MIN = p->tt.txt.empty() ? 0 : PntDistance(p->tt.tp, p->tt.tk);
  UpdateDimensionTextExtent(::Editor());
}

void RemeasureText(TText& T)
{
  StrTxtNew& t = T.Tte;
  t.dlina = t.txt.empty() ? 0 : GetTextWidth(t.FontName, t.Italic, t.txt, t.hsim, t.sug);
  t.tk = t.tp + t.dlina * U(t.nakstr);
}

void RescaleText(TText& T, double K)
{
  if (Editor().ScaleTextHeights)
    T.Tte.hsim *= K;
  RemeasureText(T);
}

// A block other than the title block keeps the start of its first line and is
// shrunk or enlarged about it; its texts keep their heights.
void ScaleBlock(TOblBufer& Inner, double K)
{
  std::optional<Pnt> a;
  for (int i = 0; i < Inner.Count() && !a; ++i)
    if (Inner.Items(i)->nom == ElemLine)
      a = Inner.Items(i)->View().L.pl1;
  if (!a)
    return;
  auto move = [&](const Pnt& P) { return *a + (P - *a) / K; };
  for (int i = 0; i < Inner.Count(); ++i) {
    TElement* e = Inner.Items(i);
    if (e->nom == ElemLine) {
      const TElement& l = *e;
      const LIN seg = l.View().L;
      ReplaceLin(Inner, i, TLinSpec{.Color = l.ColorEl,
                                    .LineType = l.tipl,
                                    .Seg = {move(seg.pl1), move(seg.pl2)},
                                    .Thickness = l.tolst,
                                    .EndStyle = l.tipks,
                                    .StartStyle = l.tipns});
    } else if (auto* t = dynamic_cast<TText*>(e)) {
      t->Tte.tp = move(t->Tte.tp);
      RemeasureText(*t);
    }
  }
}

void RescalePanel(TBlockM& Panel, double OldScale)
{
  if (Panel.OblRasklad.Count() == 0)
    return;
  for (int i = 0; i < Panel.OblRasklad.Count(); ++i) {
    TOblBufer* ob = Panel.OblRasklad.Items(i).OB.get();
    if (!ob || ob->Count() == 0)
      continue;
    if (auto* sign = dynamic_cast<TSpecznak*>(ob->Items(0)))
      RebuildSpecznak(*sign, OldScale);
  }
  Panel.NewKromka();
}

bool RescaledSign(int Kind)
{
  return (Kind >= 1 && Kind <= 31) || (Kind >= 35 && Kind <= 47);
}

} // namespace

void RebuildLinearDimension(int TextPlace)
{
  TDimBuilderState& b = Editor().Dim;
  b.DimValueKept = true;
  if (b.DimSubtype == 3 && TextPlace == 1)
    TextPlace = 3;
  b.DimOnShelf = TextPlace == 2;
  b.DimTextAlong = TextPlace == 3;
  if (TextPlace == 3) {
    LineUnderMovedText(true);
    TextPlace = 1;
    b.DimTextAlong = false;
  }
  OrderTekLine();
  if (TextPlace == 1)
    PlaceDimensionTextOnLine(::Editor(), b.PrimitivTek.L);
  else
    PlaceDimensionTextWithShelf(::Editor(), b.DimSubtype == 3 ? 2 : 1, false, true);
  b.PointEntered = false;
}

void RebuildAngularDimension(int TextPlace)
{
  TDimBuilderState& b = Editor().Dim;
  b.DimValueKept = true;
  b.DimOnShelf = TextPlace == 2;
  b.DimTextAlong = TextPlace == 3;
  WidthsFromTextRecords();
  if (TextPlace == 3) {
    LineUnderMovedText(true);
    TextPlace = 1;
  } else {
    LayoutAngularArc(::Editor(), b.PrimitivExt2.D);
  }
  OrderTekLine();
  if (TextPlace != 1) {
    PlaceDimensionTextWithShelf(::Editor(), 1, false, true);
  } else if (b.DimSubtype == 3) {
    PlaceDimensionTextOnLine(::Editor(), b.PrimitivTek.L);
  } else {
    CheckAngularTextFits(::Editor(), b.PrimitivExt2.D);
    WriteDimensionTexts(::Editor(), b.DimAngle);
  }
  b.PointEntered = false;
}

void RebuildRadialDimension(int TextPlace, int Variant)
{
  TEditorContext& c = Editor();
  TDimBuilderState& b = c.Dim;
  b.DimValueKept = true;
  b.DimSubtype = 0;
  b.DimOnShelf = TextPlace == 2;
  b.DimTextAlong = TextPlace == 3;
  b.DimLeaderToCentre = false;
  WidthsFromTextRecords();
  if (TextPlace == 3) {
    LineUnderMovedText(false);
    b.DimTextAlong = false;
  }
  OrderTekLine();
  if (b.DimOnShelf) {
    if (Variant == 2) {
      c.KomPnt[5] = Foot(b.PrimitivTek.L, c.KomPnt[5]);
      PlaceDimensionTextWithShelf(::Editor(), 0, false, true);
    } else {
      PlaceDimensionTextWithShelf(::Editor(), 1, false, true);
    }
  } else {
    PlaceDimensionTextOnLine(::Editor(), b.PrimitivTek.L);
  }
  b.PointEntered = false;
}

void RescaleLinearDimension(TRazmer& Dim, double OldScale)
{
  TEditorContext& c = Editor();
  TDimBuilderState& b = c.Dim;
  TOblBufer& inner = *Dim.Structur;
  // The extension lines and the dimension line come first; a dimension from a file
  // without them is left as it is.
  if (inner.Count() < 3)
    return;
  for (int i = 0; i < 3; ++i)
    if (inner.Items(i)->nom != ElemLine)
      return;
  const uint8_t subtype = b.DimSubtype;
  const bool parallel = b.DimParallel;
  TOblWriteGuard write(&inner);
  b.DimPlacement = Dim.gde_nadp;
  b.DimFramed = Dim.pdop;
  b.DimSubtype = Dim.podtip;
  b.DimParallel = Dim.paral;
  b.DimKind = Dim.tiprazm;
  b.DimOnShelf = Dim.gde_nadp == 2;
  b.DimTextAlong = Dim.gde_nadp == 3;
  b.PrimitivExt1.L = inner.Items(0)->View().L;
  b.PrimitivExt2.L = inner.Items(1)->View().L;
  b.PrimitivTek.L = inner.Items(2)->View().L;
  LoadDimensionTexts(::Editor(), Dim);
  const double k = OldScale / Scale();
  c.KomPnt[1] = b.PrimitivExt1.L.pl1;
  c.KomPnt[2] = b.PrimitivExt2.L.pl1;
  const Pnt old3 = b.PrimitivTek.L.pl1;
  c.KomPnt[3] = old3;
  SetPntDistance(c.KomPnt[2], c.KomPnt[3], PntDistance(c.KomPnt[2], old3) * k);
  const Pnt shift = c.KomPnt[3] - old3;
  if (b.DimOnShelf) {
    if (inner.Count() < 5 || inner.Items(3)->nom != ElemLine || inner.Items(4)->nom != ElemLine) {
      b.DimOnShelf = false;
    } else {
      const LIN leader = inner.Items(3)->View().L;
      const LIN shelf = inner.Items(4)->View().L;
      Pnt end = leader.pl2;
      SetPntDistance(leader.pl1, end, PntDistance(leader.pl1, leader.pl2) * k);
      c.KomPnt[5] = end + shift;
      c.KomPnt[6] = c.KomPnt[5] + U(PntAngle(shelf.pl1, shelf.pl2));
    }
  } else if (b.DimTextAlong) {
    if (inner.Count() > 3 && inner.Items(3)->nom == ElemLine) {
      const LIN l = inner.Items(3)->View().L;
      Pnt at = l.pl2;
      SetPntDistance(l.pl1, at, (PntDistance(l.pl1, l.pl2) * OldScale - b.DimTextExtent * Scale()) / Scale());
      c.KomPnt[5] = at;
    } else {
      c.KomPnt[5] = b.PrimitivText1.tt.tp;
    }
  }
  c.ColorTek = inner.Items(2)->ColorEl;
  const int type1 = inner.Items(0)->tipl;
  const int type2 = inner.Items(1)->tipl;
  inner.AllClear();
  WriteLinearDimensionLines(::Editor(), true, b.DimSubtype, type1, type2);
  OrderTekLine();
  if (b.DimOnShelf)
    PlaceDimensionTextWithShelf(::Editor(), 1, false, true);
  else if (b.DimTextAlong)
    PlaceDimensionTextAlongLine(::Editor(), true);
  else
    PlaceDimensionTextOnLine(::Editor(), b.PrimitivTek.L);
  b.DimSubtype = subtype;
  b.DimParallel = parallel;
}

void RescaleRadialDimension(TRazmer& Dim, double OldScale)
{
  TEditorContext& c = Editor();
  TDimBuilderState& b = c.Dim;
  TOblBufer& inner = *Dim.Structur;
  if (inner.Count() < 2 || inner.Items(0)->nom != ElemLine)
    return;
  TOblWriteGuard write(&inner);
  b.DimFramed = Dim.pdop;
  b.DimOnShelf = Dim.gde_nadp == 2;
  b.DimTextAlong = Dim.gde_nadp == 3;
  b.PrimitivTek.L = inner.Items(0)->View().L;
  OrderTekLine();
  LoadDimensionTexts(::Editor(), Dim);
  const int index = b.DimOnShelf ? 2 : 1;
  if (index >= inner.Count() || inner.Items(index)->nom != ElemLine)
    return;
  const double k = OldScale / Scale();
  const TElement& e = *inner.Items(index);
  LIN line = e.View().L;
  SetPntDistance(line.pl1, line.pl2, PntDistance(line.pl1, line.pl2) * k);
  ReplaceLin(inner, index, TLinSpec{.Color = e.ColorEl,
                                    .LineType = e.tipl,
                                    .Seg = line,
                                    .Thickness = e.tolst,
                                    .EndStyle = e.tipks,
                                    .StartStyle = e.tipns});
  while (inner.Count() > index + 1)
    inner.Extract(inner.Count() - 1);
  Pnt from = Foot(line, b.PrimitivText1.tt.tp);
  SetPntDistance(line.pl1, from, PntDistance(line.pl1, from) * k);
  LIN text{from, line.pl2};
  bool zone = false;
  OrderDimensionLine(::Editor(), text, zone);
  PlaceDimensionTextOnLine(::Editor(), text);
}

void RescaleTextsInList(TOblBufer& List, bool OnlyTexts, double OldScale)
{
  TEditorContext& c = Editor();
  if (OldScale <= 0 || !std::isfinite(OldScale))
    return;
  const double k = Scale() / OldScale;
  for (int i = 0; i < List.Count(); ++i) {
    TElement* e = List.Items(i);
    const uint8_t n = e->nom;
    if (OnlyTexts && n != ElemText && n != ElemBlock && n != ElemRaster && n != ElemTextBlock && n != 24)
      continue;
    if (n == ElemText) {
      if (auto* t = dynamic_cast<TText*>(e))
        RescaleText(*t, k);
    } else if (n == ElemTextBlock) {
      if (auto* tb = dynamic_cast<TBlokTxt*>(e)) {
        tb->step *= k;
        for (int j = 0; j < tb->Structur->Count(); ++j)
          if (auto* t = dynamic_cast<TText*>(tb->Structur->Items(j)))
            RescaleText(*t, k);
      }
    } else if (n == ElemRaster || n == 24) {
      if (auto* r = dynamic_cast<TRastr*>(e)) {
        r->kx *= k;
        r->ky *= k;
        r->UpdateCorners();
      }
    } else if (n == ElemDimension) {
      if (auto* d = dynamic_cast<TRazmer*>(e)) {
        const double height = c.ParRaz80.htxtrn;
        const bool italic = c.ParRaz80.Italic;
        if (d->tiprazm == 1 && (d->podtip == 0 || d->podtip == 4))
          RescaleLinearDimension(*d, OldScale);
        else if (d->tiprazm == 5 && d->podtip == 0 && d->gde_nadp != 0)
          RescaleRadialDimension(*d, OldScale);
        c.ParRaz80.htxtrn = height;
        c.ParRaz80.Italic = italic;
      }
    } else if (n == ElemSign) {
      if (auto* s = dynamic_cast<TSpecznak*>(e); s && RescaledSign(s->nomspc))
        RebuildSpecznak(*s, OldScale);
    } else if (n == ElemPanel) {
      if (auto* p = dynamic_cast<TBlockM*>(e))
        RescalePanel(*p, OldScale);
    } else if (n == ElemBlock) {
      if (auto* b = dynamic_cast<TBlock*>(e)) {
        if (b->zagolowok == "mebstamp")
          RescaleTextsInList(*b->Structur, false, OldScale);
        else
          ScaleBlock(*b->Structur, k);
      }
    }
  }
}

void RescaleAllTexts(double OldScale)
{
  TDraftModel& m = Model();
  TNotDrawGuard quiet;
  for (TOblBufer* layer : m.OblSloi)
    if (layer)
      RescaleTextsInList(*layer, false, OldScale);
}
