/*
 * Writes dimensions again from geometry and texts held in the builder state c.Dim, and adapts
 * paper-sized content of an element list to a changed view scale. A rebuild settles which line
 * carries the text in PrimitivTek.L, orders that line and then passes it to a placement step, so
 * the order of these calls matters. A rescale first loads the same state from the stored
 * dimension, then clears or trims its inner list and writes the elements anew. RescaleTextsInList
 * picks the treatment by element number and enters title blocks by calling itself.
 */
#include "draftcmds/dimensions/DimensionRebuild.h"

#include "draft2d/base/Draft2DError.h"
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
using DimensionSupport::U;

double Scale(const TEditorContext& C)
{
  return C.Drafting.MstbTek;
}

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
void LineUnderMovedText(TEditorContext& c, bool SubtypeCase)
{
  TDimBuilderState& b = c.Dim;
  const StrTxtNew& t1 = b.PrimitivText1.tt;
  const double a = PntAngle(t1.tp, t1.tk);
  // MIN serves as the text's width here, so it must be filled before this call; the direction
  // comes from the record's start and end points.
  LIN t{t1.tp, t1.tp + b.PrimitivText1.MIN * U(a)};
  double off = 2;
  // A negative offset moves the line up into the text, to half its height, instead of below it.
  if (SubtypeCase && b.DimSubtype == 3)
    off = -c.ParRaz80.htxtrn / 2;
  else if (b.DimFramed)
    off = 4;
  // The offset is in paper millimetres: at scale 0.1 an offset of 2 becomes 20 drawing units. A
  // quarter turn back from the text's direction points below the text.
  const Pnt shift = (off / Scale(c)) * U(a - Pi / 2);
  t = {t.pl1 + shift, t.pl2 + shift};
  // The feet of text 2's ends lie on the shifted line, so the offset is kept and just the extent
  // changes.
  if (b.PrimitivText2.MIN > b.PrimitivText1.MIN)
    t = {Foot(t, b.PrimitivText2.tt.tp), Foot(t, b.PrimitivText2.tt.tk)};
  b.PrimitivTek.L = t;
}

// The zone flag that the ordering step returns is not needed by the callers here and is dropped.
void OrderTekLine(TEditorContext& c)
{
  bool zone = false;
  OrderDimensionLine(c, c.Dim.PrimitivTek.L, zone);
}

// The text widths as the transformed text records give them.
void WidthsFromTextRecords(TEditorContext& c)
{
  // An empty text counts as width 0 whatever its end points hold. The common extent is updated
  // last because both widths must be in place first.
  TDimBuilderState& b = c.Dim;
  for (Primitiv* p : {&b.PrimitivText1, &b.PrimitivText2})
    p->MIN = p->tt.txt.empty() ? 0 : PntDistance(p->tt.tp, p->tt.tk);
  UpdateDimensionTextExtent(c);
}

// The end point depends on start, height and direction, so this must follow a change to any of
// them.
void RemeasureText(TText& T)
{
  StrTxtNew& t = T.Tte;
  t.dlina = t.txt.empty() ? 0 : GetTextWidth(t.FontName, t.Italic, t.txt, t.hsim, t.sug);
  t.tk = t.tp + t.dlina * U(t.nakstr);
}

// K is the new scale over the old one: going from 0.1 to 0.2 doubles the height. The width and end
// point are measured again even when the heights stay.
void RescaleText(const TEditorContext& c, TText& T, double K)
{
  if (c.ScaleTextHeights)
    T.Tte.hsim *= K;
  RemeasureText(T);
}

// A block other than the title block keeps the start of its first line and is
// shrunk or enlarged about it; its texts keep their heights.
void ScaleBlock(TOblBufer& Inner, double K)
{
  // The start of the first line found is the fixed point; a block without lines has none and stays
  // as it is.
  std::optional<Pnt> a;
  for (int i = 0; i < Inner.Count() && !a; ++i)
    if (Inner.Items(i)->nom == ElemLine)
      a = Inner.Items(i)->View().L.pl1;
  if (!a)
    return;
  // K divides here: with K = 2 a point 10 units from the fixed point ends 5 units from it.
  auto move = [&](const Pnt& P) { return *a + (P - *a) / K; };
  for (int i = 0; i < Inner.Count(); ++i) {
    TElement* e = Inner.Items(i);
    if (e->nom == ElemLine) {
      // The attributes are read while the old element still stands at i, because the argument is
      // built before ReplaceLin runs.
      const TElement& l = *e;
      const LIN seg = l.View().L;
      ReplaceLin(Inner, i, TLinSpec{.Color = l.ColorEl,
                                    .LineType = l.tipl,
                                    .Seg = {move(seg.pl1), move(seg.pl2)},
                                    .Thickness = l.tolst,
                                    .EndStyle = l.tipks,
                                    .StartStyle = l.tipns});
    } else if (auto* t = dynamic_cast<TText*>(e)) {
      // The start moves with the geometry but the height does not, so the end point has to be
      // measured rather than moved.
      t->Tte.tp = move(t->Tte.tp);
      RemeasureText(*t);
    }
  }
}

void RescalePanel(TEditorContext& c, TBlockM& Panel, double OldScale)
{
  if (Panel.OblRasklad.Count() == 0)
    return;
  // A sign is recognised by the first element of an object's buffer alone; other contents are
  // passed over. NewKromka runs once, after the signs have been rebuilt.
  for (int i = 0; i < Panel.OblRasklad.Count(); ++i) {
    TOblBufer* ob = Panel.OblRasklad.Items(i).OB.get();
    if (!ob || ob->Count() == 0)
      continue;
    if (auto* sign = dynamic_cast<TSpecznak*>(ob->Items(0)))
      RebuildSpecznak(c, *sign, OldScale);
  }
  Panel.NewKromka();
}

// Both ranges include their ends, so 32 to 34 and numbers from 48 up are left alone.
bool RescaledSign(int Kind)
{
  return (Kind >= 1 && Kind <= 31) || (Kind >= 35 && Kind <= 47);
}

} // namespace

// Expects the text widths already in the builder state, unlike the angular and radial rebuilds,
// which derive them from the text records.
void RebuildLinearDimension(TEditorContext& c, int TextPlace)
{
  TEditorScope scope(c);
  TDimBuilderState& b = c.Dim;
  b.DimValueKept = true;
  // Subtype 3 with its text on the line takes the path of a moved text: place 1 becomes 3 here and
  // returns to 1 below, once PrimitivTek.L has been replaced by the line at half the text height.
  if (b.DimSubtype == 3 && TextPlace == 1)
    TextPlace = 3;
  b.DimOnShelf = TextPlace == 2;
  b.DimTextAlong = TextPlace == 3;
  // From here PrimitivTek.L is the line under the text, no longer the dimension line, and the text
  // is then placed on it like an ordinary one.
  if (TextPlace == 3) {
    LineUnderMovedText(c, true);
    TextPlace = 1;
    b.DimTextAlong = false;
  }
  OrderTekLine(c);
  if (TextPlace == 1)
    PlaceDimensionTextOnLine(c, b.PrimitivTek.L);
  else
    PlaceDimensionTextWithShelf(c, b.DimSubtype == 3 ? 2 : 1, false, true);
  b.PointEntered = false;
}

void RebuildAngularDimension(TEditorContext& c, int TextPlace)
{
  TEditorScope scope(c);
  TDimBuilderState& b = c.Dim;
  b.DimValueKept = true;
  b.DimOnShelf = TextPlace == 2;
  b.DimTextAlong = TextPlace == 3;
  // Must come before LineUnderMovedText, which takes its length from these widths.
  WidthsFromTextRecords(c);
  if (TextPlace == 3) {
    LineUnderMovedText(c, true);
    TextPlace = 1;
  } else {
    // A moved text already has its line, so the arc is laid out just for the other two places.
    LayoutAngularArc(c, b.PrimitivExt2.D);
  }
  OrderTekLine(c);
  if (TextPlace != 1) {
    PlaceDimensionTextWithShelf(c, 1, false, true);
  } else if (b.DimSubtype == 3) {
    PlaceDimensionTextOnLine(c, b.PrimitivTek.L);
  } else {
    // The fit is checked before the texts are written; subtype 3 skips both steps and uses the
    // straight-line placement.
    CheckAngularTextFits(c, b.PrimitivExt2.D);
    WriteDimensionTexts(c, b.DimAngle);
  }
  b.PointEntered = false;
}

void RebuildRadialDimension(TEditorContext& c, int TextPlace, int Variant)
{
  TEditorScope scope(c);
  TDimBuilderState& b = c.Dim;
  b.DimValueKept = true;
  // The subtype is forced to 0 and not put back, so a caller that needs the old value must keep
  // it.
  b.DimSubtype = 0;
  b.DimOnShelf = TextPlace == 2;
  b.DimTextAlong = TextPlace == 3;
  b.DimLeaderToCentre = false;
  WidthsFromTextRecords(c);
  if (TextPlace == 3) {
    LineUnderMovedText(c, false);
    b.DimTextAlong = false;
  }
  OrderTekLine(c);
  if (b.DimOnShelf) {
    if (Variant == 2) {
      // The leader's start is brought onto the line after ordering, so it is the foot on the final
      // line; leader mode 0 goes with this case and mode 1 with the other.
      c.KomPnt[5] = Foot(b.PrimitivTek.L, c.KomPnt[5]);
      PlaceDimensionTextWithShelf(c, 0, false, true);
    } else {
      PlaceDimensionTextWithShelf(c, 1, false, true);
    }
  } else {
    PlaceDimensionTextOnLine(c, b.PrimitivTek.L);
  }
  b.PointEntered = false;
}

// Inner elements are read by position: 0 and 1 the extension lines, 2 the dimension line, 3 the
// leader or the line along the text, 4 the shelf. Subtype and parallel flag are given back at the
// end, the other builder fields keep this dimension's values.
void RescaleLinearDimension(TEditorContext& c, TRazmer& Dim, double OldScale)
{
  TEditorScope scope(c);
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
  LoadDimensionTexts(c, Dim);
  const double k = OldScale / Scale(c);
  c.KomPnt[1] = b.PrimitivExt1.L.pl1;
  c.KomPnt[2] = b.PrimitivExt2.L.pl1;
  const Pnt old3 = b.PrimitivTek.L.pl1;
  c.KomPnt[3] = old3;
  // Keeps the paper distance from the second measured point to the dimension line: from scale 0.1
  // to 0.2, k is 0.5 and 100 units become 50, which is 10 mm both times.
  SetPntDistance(c.KomPnt[2], c.KomPnt[3], PntDistance(c.KomPnt[2], old3) * k);
  const Pnt shift = c.KomPnt[3] - old3;
  if (b.DimOnShelf) {
    // Without a leader and a shelf line to read, the text falls back to the dimension line.
    if (inner.Count() < 5 || inner.Items(3)->nom != ElemLine || inner.Items(4)->nom != ElemLine) {
      b.DimOnShelf = false;
    } else {
      const LIN leader = inner.Items(3)->View().L;
      const LIN shelf = inner.Items(4)->View().L;
      Pnt end = leader.pl2;
      // The leader is scaled about its own start, then carried along by the shift of the dimension
      // line.
      SetPntDistance(leader.pl1, end, PntDistance(leader.pl1, leader.pl2) * k);
      c.KomPnt[5] = end + shift;
      // One unit along the shelf is enough, as this point just gives a direction.
      c.KomPnt[6] = c.KomPnt[5] + U(PntAngle(shelf.pl1, shelf.pl2));
    }
  } else if (b.DimTextAlong) {
    if (inner.Count() > 3 && inner.Items(3)->nom == ElemLine) {
      const LIN l = inner.Items(3)->View().L;
      Pnt at = l.pl2;
      // Keeps the paper length and takes off the text's extent: 100 units at old scale 0.1 with an
      // extent of 20 at new scale 0.2 give (10 - 4) / 0.2 = 30 units.
      SetPntDistance(l.pl1, at, (PntDistance(l.pl1, l.pl2) * OldScale - b.DimTextExtent * Scale(c)) / Scale(c));
      c.KomPnt[5] = at;
    } else {
      c.KomPnt[5] = b.PrimitivText1.tt.tp;
    }
  }
  // Colour and line types live in the elements, so they must be taken before AllClear.
  c.ColorTek = inner.Items(2)->ColorEl;
  const int type1 = inner.Items(0)->tipl;
  const int type2 = inner.Items(1)->tipl;
  inner.AllClear();
  WriteLinearDimensionLines(c, true, b.DimSubtype, type1, type2);
  OrderTekLine(c);
  if (b.DimOnShelf)
    PlaceDimensionTextWithShelf(c, 1, false, true);
  else if (b.DimTextAlong)
    PlaceDimensionTextAlongLine(c, true);
  else
    PlaceDimensionTextOnLine(c, b.PrimitivTek.L);
  b.DimSubtype = subtype;
  b.DimParallel = parallel;
}

// The first inner line stays untouched; the line that carries the text, at index 2 with a shelf
// and 1 otherwise, is resized and the texts after it are replaced. A list that doesn't fit this
// layout is left as it is.
void RescaleRadialDimension(TEditorContext& c, TRazmer& Dim, double OldScale)
{
  TEditorScope scope(c);
  TDimBuilderState& b = c.Dim;
  TOblBufer& inner = *Dim.Structur;
  if (inner.Count() < 2 || inner.Items(0)->nom != ElemLine)
    return;
  TOblWriteGuard write(&inner);
  b.DimFramed = Dim.pdop;
  b.DimOnShelf = Dim.gde_nadp == 2;
  b.DimTextAlong = Dim.gde_nadp == 3;
  b.PrimitivTek.L = inner.Items(0)->View().L;
  OrderTekLine(c);
  LoadDimensionTexts(c, Dim);
  const int index = b.DimOnShelf ? 2 : 1;
  if (index >= inner.Count() || inner.Items(index)->nom != ElemLine)
    return;
  const double k = OldScale / Scale(c);
  const TElement& e = *inner.Items(index);
  LIN line = e.View().L;
  // The start stays fixed and the end moves, so the line keeps its paper length.
  SetPntDistance(line.pl1, line.pl2, PntDistance(line.pl1, line.pl2) * k);
  ReplaceLin(inner, index, TLinSpec{.Color = e.ColorEl,
                                    .LineType = e.tipl,
                                    .Seg = line,
                                    .Thickness = e.tolst,
                                    .EndStyle = e.tipks,
                                    .StartStyle = e.tipns});
  // Removing from the end keeps the earlier indices valid; what goes is written again by the
  // placement below.
  while (inner.Count() > index + 1)
    inner.Extract(inner.Count() - 1);
  // The text keeps its paper distance from the line's start: a foot 40 units away with k = 0.5
  // ends at 20. The text is then placed between that point and the line's end.
  Pnt from = Foot(line, b.PrimitivText1.tt.tp);
  SetPntDistance(line.pl1, from, PntDistance(line.pl1, from) * k);
  LIN text{from, line.pl2};
  bool zone = false;
  OrderDimensionLine(c, text, zone);
  PlaceDimensionTextOnLine(c, text);
}

void RescaleTextsInList(TEditorContext& c, TOblBufer& List, bool OnlyTexts, double OldScale)
{
  TEditorScope scope(c);
  // A zero, negative, infinite or NaN scale gives no usable ratio, so the list is left unchanged.
  if (OldScale <= 0 || !std::isfinite(OldScale))
    return;
  // New over old, the inverse of the k used inside the two dimension functions.
  const double k = Scale(c) / OldScale;
  for (int i = 0; i < List.Count(); ++i) {
    TElement* e = List.Items(i);
    const uint8_t n = e->nom;
    if (OnlyTexts && n != ElemText && n != ElemBlock && n != ElemRaster && n != ElemTextBlock && n != 24)
      continue;
    if (n == ElemText) {
      if (auto* t = dynamic_cast<TText*>(e))
        RescaleText(c, *t, k);
    } else if (n == ElemTextBlock) {
      if (auto* tb = dynamic_cast<TBlokTxt*>(e)) {
        tb->step *= k;
        for (int j = 0; j < tb->Structur->Count(); ++j)
          if (auto* t = dynamic_cast<TText*>(tb->Structur->Items(j)))
            RescaleText(c, *t, k);
      }
    } else if (n == ElemRaster || n == 24) {
      if (auto* r = dynamic_cast<TRastr*>(e)) {
        r->kx *= k;
        r->ky *= k;
        r->UpdateCorners();
      }
    } else if (n == ElemDimension) {
      if (auto* d = dynamic_cast<TRazmer*>(e)) {
        // Height and italic belong to the editor; they are put back so that one dimension's text
        // settings don't carry over to the next.
        const double height = c.ParRaz80.htxtrn;
        const bool italic = c.ParRaz80.Italic;
        // Linear dimensions of subtypes 0 and 4 qualify, and diameters of subtype 0 whose text is
        // off the line; others are left alone.
        if (d->tiprazm == 1 && (d->podtip == 0 || d->podtip == 4))
          RescaleLinearDimension(c, *d, OldScale);
        else if (d->tiprazm == 5 && d->podtip == 0 && d->gde_nadp != 0)
          RescaleRadialDimension(c, *d, OldScale);
        c.ParRaz80.htxtrn = height;
        c.ParRaz80.Italic = italic;
      }
    } else if (n == ElemSign) {
      if (auto* s = dynamic_cast<TSpecznak*>(e); s && RescaledSign(s->nomspc))
        RebuildSpecznak(c, *s, OldScale);
    } else if (n == ElemPanel) {
      if (auto* p = dynamic_cast<TBlockM*>(e))
        RescalePanel(c, *p, OldScale);
    } else if (n == ElemBlock) {
      if (auto* b = dynamic_cast<TBlock*>(e)) {
        // The title block's contents are treated like a list of their own, with OnlyTexts off even
        // if the caller set it; other blocks are resized as geometry.
        if (b->zagolowok == "mebstamp")
          RescaleTextsInList(c, *b->Structur, false, OldScale);
        else
          ScaleBlock(*b->Structur, k);
      }
    }
  }
}

void RescaleAllTexts(TEditorContext& c, double OldScale)
{
  TEditorScope scope(c);
  if (!c.Model)
    throw EDraft2DError("No 2D drafting model is attached to the editor");
  // The guard lasts for the whole loop, so no layer is drawn half adapted.
  TNotDrawGuard quiet;
  for (TOblBufer* layer : c.Model->OblSloi)
    if (layer)
      RescaleTextsInList(c, *layer, false, OldScale);
}
