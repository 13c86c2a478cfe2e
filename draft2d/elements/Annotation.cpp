/*
 * Implements the annotation elements of a drawing: dimensions, signs, stamps, framed texts and
 * text blocks, which keep their lines, arcs and texts as inner elements in Structur. Moves,
 * transforms and saving mostly go through TStructurs first or last, and the methods here then
 * correct what the base does not know, such as anchor points on the copy just appended. Dimensions
 * and many signs are instead rebuilt: their key geometry goes into the shared editor state, and
 * DraftServices callbacks write the shapes again. So the state must be filled and the write target
 * set before a callback runs, and guards put back what was borrowed.
 */
#include "draft2d/elements/Annotation.h"

#include "draft2d/base/Draft2DError.h"
#include "draft2d/base/EditorContext.h"
#include "draft2d/base/PlaneGeometry.h"
#include "draft2d/elements/HitTests.h"
#include "draft2d/elements/Primitives.h"
#include "draft2d/elements/Stretch.h"
#include "draft2d/model/DraftModel.h"
#include "draft2d/model/OblBufer.h"
#include "draft2d/model/OblOkn.h"
#include "services/Localization.h"

#include <cmath>
#include <optional>
#include <vector>

namespace {

// Record codes that the SaveToFile methods pass to WriteElHeader; a changed value changes the
// files written.
constexpr uint16_t RecSign = 7;
constexpr uint16_t RecStamp = 8;
constexpr uint16_t RecFramedText = 12;
constexpr uint16_t RecTextBlock = 19;
constexpr uint16_t RecDimension = 29;

// Reads ReplacedObjects as a bit set in which the enumerator's ordinal is the bit position, so an
// enumerator with ordinal 3 is tested by mask 8.
bool HasObject(const TReplaceTextData& D, TReplacedObject O)
{
  return (D.ReplacedObjects >> uint8_t(O)) & 1u;
}

// Texts always take the call (they accept a line type only when it fits their
// height); other inner elements only when they have that line type, or for -1.
bool TextsAndMatching(TStructurs& S, int tl, TPColor Cl)
{
  // The call stands left of the || below, so an earlier success does not short-circuit it and
  // later elements still get their change.
  bool any = false;
  for (int i = 0; i < S.Structur->Count(); ++i) {
    TElement& e = *S.Structur->Items(i);
    if (e.nom == ElemText || tl == -1 || e.tipl == tl)
      any = e.NewTL_Color(tl, Cl) || any;
  }
  return any;
}

// Unlike TextsAndMatching, passes the change to every inner element and leaves it to the element
// to accept or refuse the line type.
bool AllInner(TStructurs& S, int tl, TPColor Cl)
{
  bool any = false;
  for (int i = 0; i < S.Structur->Count(); ++i)
    any = S.Structur->Items(i)->NewTL_Color(tl, Cl) || any;
  return any;
}

// The inner replacement with texts taking part, the caller's set put back after.
bool ReplaceWithTexts(TStructurs& S, TReplaceTextData& Data, bool Replace)
{
  // Data belongs to the caller and is changed only for the duration of the call. Both the normal
  // path and the exception path restore it, otherwise the text bit would leak into the handling of
  // the next element.
  const uint8_t saved = Data.ReplacedObjects;
  Data.ReplacedObjects |= uint8_t(1u << uint8_t(TReplacedObject::roText));
  bool done = false;
  try {
    // The qualified name bypasses virtual dispatch. A plain S.ReplaceText would land in the
    // override that called this function and recurse without end.
    done = S.TStructurs::ReplaceText(Data, Replace);
  } catch (...) {
    Data.ReplacedObjects = saved;
    throw;
  }
  Data.ReplacedObjects = saved;
  return done;
}

// Appends a new T in the buffer's colour and returns a handle holding a pointer to it together
// with a write guard on its inner buffer. The buffer owns the element; the handle only refers to
// it.
template <class T, class... A>
TNewStructure<T> MakeStructure(TOblBufer& Obl, A&&... Args)
{
  // The raw pointer is taken before the move, since e is empty once the buffer has the element.
  auto e = std::make_unique<T>(TPColor{Obl.Color, true}, std::forward<A>(Args)...);
  T* made = e.get();
  Obl.Add(std::move(e));
  return TNewStructure<T>(made, TOblWriteGuard(made->Structur.get()));
}

// Copies a value on entry and assigns it back when the scope ends, by return or exception alike.
// It holds a reference, so the guarded object must outlive the guard.
template <class T>
struct TValueGuard {
  T& Ref;
  T Saved;
  explicit TValueGuard(T& R) : Ref(R), Saved(R) {}
  ~TValueGuard() { Ref = Saved; }
  TValueGuard(const TValueGuard&) = delete;
  TValueGuard& operator=(const TValueGuard&) = delete;
};

// Two doubles, x first; signs and text blocks share this layout for their points.
void WritePnt(TMvrStreamWrapper& S, const Pnt& P)
{
  S.WriteDouble(P.xp);
  S.WriteDouble(P.yp);
}

} // namespace

// ---- TRazmer

TRazmer::TRazmer(TPColor Col) : TStructurs(ElemDimension, Col) {}

// Builds the display name from the translated kind and, when there is one, subtype. The codes
// start at 1 and the tables at 0, so tiprazm 1 with podtip 2 reads Kinds[0] and Subtypes[1],
// joined by a space. Subtype 0 adds nothing.
std::string TRazmer::FullImjRz() const
{
  static constexpr const char* Kinds[] = {"линейный", "угловой", "радиальный", "радиальный с изл.", "диаметральный"};
  static constexpr const char* Subtypes[] = {"с обр.", "цепной", "с общ.разм.лин.", "от общ.базы"};
  std::string s;
  if (tiprazm >= 1 && tiprazm <= 5)
    s = TranslateText(Kinds[tiprazm - 1]);
  if (podtip >= 1 && podtip <= 4)
    s += " " + TranslateText(Subtypes[podtip - 1]);
  return s;
}

// The fields are copied by hand, so a field added to the class must be added here too or copies
// keep its default. RebuildTransformed, StretchLinear and RadRN start from this copy and then
// replace its inner elements.
std::unique_ptr<TElement> TRazmer::Copy() const
{
  auto p = std::make_unique<TRazmer>(ColorEl);
  p->gde_nadp = gde_nadp;
  p->tiprazm = tiprazm;
  p->atrrazm = atrrazm;
  p->podtip = podtip;
  p->strmm = strmm;
  p->paral = paral;
  p->pdop = pdop;
  p->nzw = nzw;
  p->KakWrKw = KakWrKw;
  p->Kw = Kw;
  p->Zna = Zna;
  p->vd = vd;
  p->nd = nd;
  p->txtdo = txtdo;
  p->txtpo = txtpo;
  p->txtpod = txtpod;
  CopyStructTo(*p);
  return p;
}

// Drawing takes the arrow size from the editor-wide parameters, so the dimension's strmm is lent
// to them while the structure draws.
void TRazmer::Draw()
{
  if (TmpNotWidim)
    return;
  // Arrows are drawn at the dimension's own size.
  TValueGuard<double> size(Editor().ParRaz80.strrazmm);
  Editor().ParRaz80.strrazmm = strmm;
  TStructurs::Draw();
}

bool TRazmer::NewTL_Color(int tl, TPColor Cl)
{
  return TextsAndMatching(*this, tl, Cl);
}

// Reports that nothing was replaced, whatever the caller's set asks for.
bool TRazmer::ReplaceText(TReplaceTextData&, bool)
{
  return false;
}

// Does nothing: a turning stretch leaves the dimension as it is.
void TRazmer::UglRN(const Pnt&, double, bool) {}

// With ris the result is a new dimension built from transformed geometry; without it the inner
// elements are transformed as a plain structure. The inner calls get gde false and ris true, so
// that each adds its result to the current write target, which RebuildTransformed has pointed at
// the copy's inner buffer.
void TRazmer::Affin(bool gde, double fi, double dx, double dy, double ms, const Pnt& tpov, bool ris)
{
  if (!ris) {
    TStructurs::Affin(gde, fi, dx, dy, ms, tpov, false);
    return;
  }
  RebuildTransformed(
      1, gde, [&](TElement& e) { e.Affin(false, fi, dx, dy, ms, tpov, true); },
      [&](Pnt& p) { TransformPnt(p, tpov, fi, dx, dy, ms); });
}

void TRazmer::Summet(bool gde, const LIN& l, bool ris)
{
  // Without ris the dimension mirrors in place as a structure: a rebuild would append
  // a copy on every call.
  if (!ris) {
    TStructurs::Summet(gde, l, false);
    return;
  }
  RebuildTransformed(
      2, gde, [&](TElement& e) { e.Summet(false, l, true); }, [&](Pnt& p) { MirrorPnt(p, l); });
}

// Common part of Affin and Summet. Op transforms one inner element and appends the result, MovePnt
// transforms one point the same way, and Mode 2 means a mirror. The elements up to the first text
// are transformed and their key points gathered into c.Dim and c.KomPnt; then the texts are loaded
// and a callback completes the dimension.
void TRazmer::RebuildTransformed(int Mode, bool gde, const std::function<void(TElement&)>& Op,
                                 const std::function<void(Pnt&)>& MovePnt)
{
  TEditorContext& c = Editor();
  TDraftModel& m = Model();
  const TDraftServices& s = DraftServices();
  TValueGuard<Tparraz80> params(c.ParRaz80);
  // The es flag of OblOtkat is held false during the rebuild and restored on every way out. The
  // guard is optional because there may be no current document window or no such buffer.
  std::optional<TValueGuard<bool>> recording;
  if (m.OknTek && m.OknTek->OblOtkat) {
    recording.emplace(m.OknTek->OblOtkat->es);
    m.OknTek->OblOtkat->es = false;
  }
  // The rebuild callbacks receive little more than the placement, so kind, subtype, frame and
  // geometry have to reach them through this shared state. It is not restored afterwards.
  TDimBuilderState& b = c.Dim;
  b.DimKind = tiprazm;
  b.DimFramed = pdop;
  b.DimSubtype = podtip;
  b.DimPlacement = gde_nadp;
  b.DimOnShelf = gde_nadp == 2;
  b.DimTextAlong = gde_nadp == 3;
  b.SecondSegment = false;

  // The destination is chosen before the write guard below redirects writing to the copy's inner
  // buffer.
  TOblBufer& dest = CommitTarget(*this, gde);
  TElement* copy = dest.Add(Copy());
  if (!copy)
    return;
  // The copy supplies the dimension's fields only; its inner elements are cleared to make room for
  // the transformed ones.
  TOblBufer& inner = *copy->Inner();
  inner.AllClear();
  TOblWriteGuard write(&inner);

  // A diametral dimension of subtype 1 has its elements laid out like a radial one and is read the
  // same way.
  const bool radial = tiprazm == 3 || tiprazm == 4 || (tiprazm == 5 && podtip == 1);
  for (int i = 0; i < Structur->Count(); ++i) {
    TElement& e = *Structur->Items(i);
    // Lines and arcs are expected ahead of the texts. From the first text on, the content comes
    // from the loaded inscriptions and the rebuild callback.
    if (e.nom == ElemText)
      break;
    // Op may add nothing, and then the last inner element would be an earlier one; the count tells
    // the two cases apart.
    const int before = inner.Count();
    Op(e);
    if (inner.Count() == before)
      continue;
    TElement& made = *inner.Items(inner.Count() - 1);
    if (made.nom == ElemArc) {
      b.PrimitivExt2.D = made.View().D;
      continue;
    }
    if (made.nom != ElemLine)
      continue;
    const LIN L = made.View().L;
    bool remove = false;
    // The position i counts the source's elements, not those of inner, because removed elements
    // make inner shorter. For a linear dimension with placement 2, elements 0 to 2 stay, while 3
    // and 4 are taken out once their points are in PrimitivTek.pl, KomPnt[5] and KomPnt[6].
    // Placement 3 keeps element 3 as well.
    if (tiprazm == 1) {
      if (i == 2) {
        b.PrimitivTek.L = L;
      } else if (i == 3) {
        b.PrimitivTek.pl = L.pl1;
        c.KomPnt[5] = L.pl2;
        remove = gde_nadp != 3;
      } else if (i == 4) {
        c.KomPnt[6] = L.pl2;
        remove = true;
      }
    } else if (tiprazm == 2) {
      // The angular layout has the same two trailing lines at 3 and 4, but the first of them is
      // also kept whole in PrimitivExt2.
      if (i == 3) {
        b.PrimitivTek.pl = L.pl1;
        b.PrimitivExt2.L = L;
        c.KomPnt[5] = L.pl2;
        remove = gde_nadp != 3;
      } else if (i == 4) {
        c.KomPnt[6] = L.pl2;
        remove = true;
      }
    } else if (radial) {
      if (i == 0) {
        b.PrimitivEdit.O = OKR{L.pl1, L.pl2.xp};
      } else if (i == 1) {
        b.PrimitivTek.L = L;
        b.PrimitivTek.pl = L.pl1;
        // adres is the line's index within the new inner buffer, so it is taken right after the
        // line was appended.
        b.PrimitivTek.adres = inner.Count() - 1;
      } else if (gde_nadp == 2) {
        c.KomPnt[5] = L.pl1;
        c.KomPnt[6] = L.pl2;
      }
    } else if (tiprazm == 5) {
      if (i == 0) {
        b.PrimitivTek.L = L;
        b.PrimitivTek.adres = 0;
      } else if (i == 1) {
        // A second line marks the dimension line as made of two segments; SecondSegment was reset
        // above, so it is set only when this element exists.
        b.PrimitivTek.pl = L.pl1;
        b.PrimitivExt2.L = L;
        b.SecondSegment = true;
        c.KomPnt[5] = L.pl2;
        remove = gde_nadp != 3;
      } else if (i == 2) {
        c.KomPnt[6] = L.pl2;
        remove = true;
      }
    }
    // The element just made is the last one, so taking it out shifts no other index.
    if (remove)
      inner.Extract(inner.Count() - 1);
  }
  if (radial && gde_nadp == 2 && inner.Count() > 0)
    inner.Extract(inner.Count() - 1);

  // The texts are loaded from the source, whose inner elements are untouched, so their anchors are
  // still in the old position. They must be loaded first and moved afterwards.
  if (s.LoadDimensionTexts)
    s.LoadDimensionTexts(*this);
  // The inscription anchors follow; a mirrored pair swaps so that it still reads
  // from left to right.
  auto anchors = [&](Primitiv& T) {
    MovePnt(T.tt.tp);
    MovePnt(T.tt.tk);
    // Mirrored in the line x = 0, an inscription from x 2 to 8 runs from -2 to -8; after the swap
    // it runs from -8 to -2.
    if (Mode == 2)
      std::swap(T.tt.tp, T.tt.tk);
    T.pl = T.tt.tp;
  };
  anchors(b.PrimitivText1);
  // The second inscription is optional, and an empty text means it has no anchors worth moving.
  if (!b.PrimitivText2.tt.txt.empty())
    anchors(b.PrimitivText2);

  // The last argument of the radial callback is 2 for kinds 3 and 4 and for a diametral dimension
  // of subtype 1, and 1 for other diametral ones, matching the two layouts read above.
  if (tiprazm == 1 && s.RebuildLinearDimension)
    s.RebuildLinearDimension(gde_nadp);
  else if (tiprazm == 2 && s.RebuildAngularDimension)
    s.RebuildAngularDimension(gde_nadp);
  else if ((tiprazm == 3 || tiprazm == 4) && s.RebuildRadialDimension)
    s.RebuildRadialDimension(gde_nadp, 2);
  else if (tiprazm == 5 && s.RebuildRadialDimension)
    s.RebuildRadialDimension(gde_nadp, podtip == 1 ? 2 : 1);
}

// Stretches a linear dimension by moving the origins that lie in the stretch window, either by dx,
// dy or, with Radial, pushed from pc by dr. A false result means the layout does not fit and
// nothing was done, so the caller falls back to the structure's stretch; true means the stretch
// was dealt with here.
bool TRazmer::StretchLinear(bool gde, double dx, double dy, bool Radial, const Pnt& pc, double dr)
{
  // The first three inner elements must be the two extension lines and the
  // dimension line, and element 2 gives the colour: a dimension from a file with
  // fewer is stretched as a structure.
  if (Structur->Count() < 3)
    return false;
  for (int i = 0; i < 3; ++i)
    if (Structur->Items(i)->nom != ElemLine)
      return false;
  TEditorContext& c = Editor();
  const TDraftServices& s = DraftServices();
  // Besides the parameters, the command points are restored too, because the running command keeps
  // its own points in KomPnt while this borrows entries 1 to 3.
  TValueGuard<Tparraz80> params(c.ParRaz80);
  TValueGuard<std::array<Pnt, 11>> points(c.KomPnt);
  TDimBuilderState& b = c.Dim;
  b.DimKind = tiprazm;
  b.DimSubtype = podtip;
  b.DimFramed = pdop;
  b.DimParallel = paral;
  b.DimPlacement = gde_nadp;
  b.DimOnShelf = gde_nadp == 2;
  b.DimTextAlong = gde_nadp == 3;

  LIN e1 = Structur->Items(0)->View().L;
  LIN e2 = Structur->Items(1)->View().L;
  LIN dl = Structur->Items(2)->View().L;
  const LIN dl0 = dl;
  auto move = [&](Pnt& p) { p = Radial ? StretchPushed(p, pc, dr) : StretchShifted(p, dx, dy); };
  // The origins, the first ends of the extension lines, decide what moves. The dimension line runs
  // the other way round: its pl2 belongs to the first extension line and its pl1 to the second.
  const bool in1 = InStretchWindow(e1.pl1);
  const bool in2 = InStretchWindow(e2.pl1) || podtip == 1;
  if (in1) {
    move(e1.pl1);
    move(e1.pl2);
    move(dl.pl2);
  }
  if (in2) {
    move(e2.pl1);
    move(e2.pl2);
    move(dl.pl1);
  }
  // Example: origins (0,0) and (10,0) with the dimension line from (10,5) to (0,5). Moving the
  // first origin by (-3,1) puts it at (-3,1). The line stays at height 5 through (10,5), the new
  // foot is (-3,5), the extension line ends at (-3,7), and the measured length becomes 13.
  if (!paral && !(in1 && in2) && (in1 || in2)) {
    // The dimension line keeps its direction through its unmoved end; the extension
    // lines run from their origins at right angles to it, 2 beyond it as before.
    const Pnt fixed = in1 ? dl.pl1 : dl.pl2;
    const LIN through{fixed, fixed + (dl0.pl2 - dl0.pl1)};
    auto relay = [&](LIN& e, Pnt& end) {
      LIN foot;
      double len = 0;
      PerpendicularToLin(through, e.pl1, foot, len);
      end = foot.pl2;
      e.pl2 = end;
      const double reach = PntDistance(e.pl1, end);
      // An origin practically on the dimension line gives no direction to extend along, so its
      // extension line ends at the foot.
      if (reach > MinDraftLength)
        SetPntDistance(e.pl1, e.pl2, reach + 2.0);
    };
    relay(e1, dl.pl2);
    relay(e2, dl.pl1);
  }
  b.PrimitivExt1.L = e1;
  b.PrimitivExt2.L = e2;
  b.PrimitivTek.L = dl;
  // The new measured length, which also becomes the value of the copy below.
  b.PrimitivTek.MIN = PntDistance(dl.pl1, dl.pl2);
  c.KomPnt[1] = e1.pl1;
  c.KomPnt[2] = e2.pl1;
  c.KomPnt[3] = dl.pl1;

  const uint16_t tl1 = Structur->Items(0)->tipl, tl2 = Structur->Items(1)->tipl;
  // Without gde no copy is made; the callback is only asked for the lines with its first argument
  // false.
  if (!gde) {
    if (s.WriteLinearDimensionLines)
      s.WriteLinearDimensionLines(false, podtip, tl1, tl2);
    return true;
  }
  TOblBufer& dest = WriteTarget();
  TRazmer* copy = static_cast<TRazmer*>(dest.Add(Copy()));
  if (!copy)
    return true;
  // The colour is read before AllClear removes the element it comes from.
  c.ColorTek = copy->Structur->Items(2)->ColorEl;
  copy->Structur->AllClear();
  TOblWriteGuard write(copy->Structur.get());
  if (s.WriteLinearDimensionLines)
    s.WriteLinearDimensionLines(true, podtip, tl1, tl2);
  // The texts come from this dimension, since the copy's inner elements have just been cleared.
  if (s.LoadDimensionTexts)
    s.LoadDimensionTexts(*this);
  if (s.RebuildLinearDimension)
    s.RebuildLinearDimension(gde_nadp);
  // A value of 0 is kept at 0; any other is replaced by the new length.
  if (Zna != 0)
    copy->Zna = b.PrimitivTek.MIN;
  return true;
}

// Subtype 1 and layouts that StretchLinear refuses are stretched as a plain structure.
void TRazmer::LinRN(bool gde, double dx, double dy)
{
  if (tiprazm == 1 && podtip != 1 && StretchLinear(gde, dx, dy, false, {}, 0))
    return;
  TStructurs::LinRN(gde, dx, dy);
}

void TRazmer::PntRN(bool gde, double dx, double dy)
{
  LinRN(gde, dx, dy);
}

// The linear case is limited to subtype 0. The diametral case of subtype 0 rebuilds the dimension
// from its first line, and the rest go to the base.
void TRazmer::RadRN(const Pnt& pc, double dr)
{
  if (tiprazm == 1 && podtip == 0 && StretchLinear(true, 0, 0, true, pc, dr))
    return;
  if (tiprazm == 5 && podtip == 0 && Structur->Count() > 0 && Structur->Items(0)->nom == ElemLine) {
    TEditorContext& c = Editor();
    TValueGuard<Tparraz80> params(c.ParRaz80);
    LIN l = Structur->Items(0)->View().L;
    const Pnt centre = MiddlePnt(l.pl1, l.pl2);
    // When the push comes from the dimension's own centre, both ends move out by dr: a line from
    // (0,0) to (10,0) with dr 2 becomes (-2,0) to (12,0). Otherwise the whole line shifts with its
    // centre and keeps its length.
    if (PntEqual(centre, pc)) {
      SetPntDistance(centre, l.pl1, PntDistance(centre, l.pl1) + dr);
      SetPntDistance(centre, l.pl2, PntDistance(centre, l.pl2) + dr);
    } else {
      const Pnt d = StretchPushed(centre, pc, dr) - centre;
      l.pl1 = l.pl1 + d;
      l.pl2 = l.pl2 + d;
    }
    c.Dim.DimKind = tiprazm;
    c.Dim.DimSubtype = podtip;
    c.Dim.DimFramed = pdop;
    c.Dim.DimPlacement = gde_nadp;
    c.Dim.PrimitivTek.L = l;
    c.Dim.PrimitivTek.adres = 0;
    TOblBufer& dest = WriteTarget();
    TRazmer* copy = static_cast<TRazmer*>(dest.Add(Copy()));
    if (!copy)
      return;
    // As in StretchLinear, the colour is read before the inner elements go, and the texts are
    // loaded from the source.
    c.ColorTek = copy->Structur->Items(0)->ColorEl;
    copy->Structur->AllClear();
    TOblWriteGuard write(copy->Structur.get());
    const TDraftServices& s = DraftServices();
    if (s.LoadDimensionTexts)
      s.LoadDimensionTexts(*this);
    if (s.RebuildRadialDimension)
      s.RebuildRadialDimension(gde_nadp, 1);
    copy->Zna = Zna;
    return;
  }
  TStructurs::RadRN(pc, dr);
}

// Decides whether the window selects the dimension. In the modes accepted by MeetsWindowMode the
// measured points count rather than the whole structure; otherwise the structure's own test
// applies.
void TRazmer::Inokno(const Pnt& p1, const Pnt& p2, uint8_t peres, bool& us)
{
  // Tests one end of the inner line i. An index beyond the structure counts as outside, so short
  // structures are not read past their end.
  auto in = [&](int i, bool Second) {
    if (i >= Structur->Count())
      return false;
    const LIN l = Structur->Items(i)->View().L;
    return InWindow(Second ? l.pl2 : l.pl1, p1, p2);
  };
  if (!MeetsWindowMode(peres)) {
    TStructurs::Inokno(p1, p2, peres, us);
    return;
  }
  // One origin inside is enough for a linear dimension; with subtype 1 only the first origin
  // counts.
  if (tiprazm == 1) {
    us = in(0, false) || (podtip != 1 && in(1, false));
  } else if (tiprazm == 3 || tiprazm == 4 || (tiprazm == 5 && podtip == 1)) {
    us = false;
    if (Structur->Count() > 1) {
      // The end that carries an end style is the one tested, with the start taking precedence when
      // both do. With no style at either end the dimension is not selected.
      const TElement& e = *Structur->Items(1);
      if (e.tipns != 0)
        us = in(1, false);
      else if (e.tipks != 0)
        us = in(1, true);
    }
  } else if (tiprazm == 5) {
    // A diametral dimension needs both ends of its line inside.
    us = in(0, false) && in(0, true);
  } else {
    TStructurs::Inokno(p1, p2, peres, us);
  }
}

// The order and widths of these writes are the record's layout: the dimension's own fields come
// between the header and the inner elements. Reordering or inserting a field changes the file
// format.
void TRazmer::SaveToFile(TMvrStreamWrapper& S, int AVersion)
{
  WriteElHeader(S, RecDimension, InnerRecordCount());
  S.WriteByte(static_cast<uint8_t>(gde_nadp));
  S.WriteDouble(strmm);
  S.WriteByte(tiprazm);
  S.WriteByte(podtip);
  S.WriteBoolean(paral);
  S.WriteByte(atrrazm);
  S.WriteBoolean(pdop);
  S.WriteShortInt(nzw);
  S.WriteSmallInt(KakWrKw);
  S.WriteString(Kw, 4);
  S.WriteDouble(Zna);
  S.WriteDouble(vd);
  S.WriteDouble(nd);
  S.WriteShortString(txtdo);
  S.WriteShortString(txtpo);
  S.WriteShortString(txtpod);
  TStructurs::SaveToFile(S, AVersion);
}

// ---- TSpecznak

TSpecznak::TSpecznak(TPColor Col, int32_t Number, const Pnt& P) : TStructurs(ElemSign, Col), nomspc(Number), Tp(P) {}

// The copy is marked through EditEl, unlike the copies of the other structures here.
std::unique_ptr<TElement> TSpecznak::Copy() const
{
  auto p = std::make_unique<TSpecznak>(ColorEl, nomspc, Tp);
  CopyStructTo(*p);
  p->EditEl = true;
  return p;
}

void TSpecznak::Draw()
{
  TStructurs::Draw();
}

bool TSpecznak::NewTL_Color(int tl, TPColor Cl)
{
  return TextsAndMatching(*this, tl, Cl);
}

// Tp is not an inner element, so the base does not move it; it must follow by the same offset or
// later rebuilds would start from the old point.
void TSpecznak::Sdwig(double dx, double dy)
{
  TStructurs::Sdwig(dx, dy);
  MovePnt(Tp, dx, dy);
}

// The base appends a copy that still has the old Tp. The count taken beforehand lets AddedTo find
// that copy, and a null result means there is none to correct. This sign's own Tp is unchanged.
void TSpecznak::LinRN(bool gde, double dx, double dy)
{
  const int before = gde ? WriteTarget().Count() : 0;
  TStructurs::LinRN(gde, dx, dy);
  if (gde)
    if (TSpecznak* made = AddedTo<TSpecznak>(WriteTarget(), before))
      MovePnt(made->Tp, dx, dy);
}

void TSpecznak::PntRN(bool gde, double dx, double dy)
{
  const int before = gde ? WriteTarget().Count() : 0;
  TStructurs::PntRN(gde, dx, dy);
  if (gde)
    if (TSpecznak* made = AddedTo<TSpecznak>(WriteTarget(), before))
      MovePnt(made->Tp, dx, dy);
}

// Only the anchor is turned and the sign is shifted by the difference, so its shapes keep their
// orientation. If Tp goes from (10,0) to (0,10), the whole sign moves by (-10,10).
void TSpecznak::UglRN(const Pnt& pc, double fi, bool)
{
  const Pnt t = StretchTurned(Tp, pc, fi);
  LinRN(true, t.xp - Tp.xp, t.yp - Tp.yp);
}

// Pushes the anchor and shifts the sign rigidly by the same amount, without scaling it.
void TSpecznak::RadRN(const Pnt& pc, double dr)
{
  const Pnt t = StretchPushed(Tp, pc, dr);
  LinRN(true, t.xp - Tp.xp, t.yp - Tp.yp);
}

// Whether signs take part is decided by their own bit. Once they do, the inner texts must be
// allowed as well, which ReplaceWithTexts arranges for this call only.
bool TSpecznak::ReplaceText(TReplaceTextData& Data, bool Replace)
{
  if (!HasObject(Data, TReplacedObject::roSpecznak))
    return false;
  const bool done = ReplaceWithTexts(*this, Data, Replace);
  if (done)
    EditEl = true;
  return done;
}

namespace {

// Numbers whose shapes are built anew after Affin. 32 to 34, 48 and 49 are not among them and keep
// the transformed inner elements.
bool RebuiltAfterTransform(int32_t N)
{
  return (N >= 1 && N <= 31) || (N >= 35 && N <= 47) || N == 50 || N == 51;
}

// Numbers that are mirrored as structures; the others are only moved to the mirrored point. The
// two sets differ: 44 is rebuilt after Affin but is not mirrored here.
bool MirroredSign(int32_t N)
{
  return N < 41 || N == 47 || N == 50 || N == 51;
}

} // namespace

void TSpecznak::Affin(bool gde, double fi, double dx, double dy, double ms, const Pnt& tpov, bool ris)
{
  Pnt t = Tp;
  TransformPnt(t, tpov, fi, dx, dy, ms);
  TOblBufer& dest = CommitTarget(*this, gde);
  const int before = dest.Count();
  {
    // Drawing is suppressed while the base adds its copy, since that copy may be rebuilt at once.
    // The inner scope ends before the NotDraw test below, so the test sees the caller's setting.
    std::optional<TNotDrawGuard> quiet;
    if (ris)
      quiet.emplace(true);
    TStructurs::Affin(gde, fi, dx, dy, ms, tpov, ris);
  }
  if (!ris)
    return;
  TSpecznak* made = AddedTo<TSpecznak>(dest, before);
  if (!made)
    return;
  made->Tp = t;
  if (RebuiltAfterTransform(nomspc))
    if (const auto& rebuild = DraftServices().RebuildSpecznak) {
      // Holds the current write target across the callback.
      TOblWriteGuard keep(Model().OblWrite);
      rebuild(*made, Editor().Drafting.MstbTek);
    }
  if (!Editor().NotDraw)
    made->Draw();
}

void TSpecznak::Summet(bool gde, const LIN& l, bool ris)
{
  TEditorContext& c = Editor();
  // The target point and the texts are taken from the unmirrored sign, as the steps below may
  // alter its inner elements when it is mirrored in place.
  Pnt mirrored = Tp;
  MirrorPnt(mirrored, l);
  // Remirror changes this colour slot for the builders, so it is restored at the end of the
  // mirror.
  TValueGuard<TPColor> colour2(c.Drafting.LineColors[2]);
  TSpecznak* sign = this;
  if (MirroredSign(nomspc)) {
    TSignTexts texts;
    if (const auto& get = DraftServices().GetSpecznakTexts)
      get(*this, texts);
    TOblBufer& dest = CommitTarget(*this, gde);
    const int before = dest.Count();
    TStructurs::Summet(gde, l, ris);
    if (ris) {
      // With ris the mirrored sign is the appended copy; without it, this sign itself.
      sign = AddedTo<TSpecznak>(dest, before);
      if (!sign)
        return;
    }
    // Tp must be set before Remirror, which passes it to the builder as the sign's point.
    sign->Tp = mirrored;
    Remirror(*sign, texts);
    if (!c.NotDraw)
      sign->Draw();
  } else if (ris) {
    // Signs of this group keep their shape: they move to the mirrored point, into
    // the buffer gde names as every other mirror does.
    std::unique_ptr<TElement> moved = Copy();
    moved->Sdwig(mirrored.xp - Tp.xp, mirrored.yp - Tp.yp);
    TOblBufer& dest = CommitTarget(*this, gde);
    sign = static_cast<TSpecznak*>(dest.Add(std::move(moved)));
  }
  sign->Tp = mirrored;
}

// Rebuilds the inner elements of a sign that is already mirrored and has its new Tp. Numbers 1 to
// 18, 47 and 20 to 22 have their own ways; any other number, or a structure too short for its
// group, is left as mirrored.
void TSpecznak::Remirror(TSpecznak& Sign, const TSignTexts& Texts)
{
  TEditorContext& c = Editor();
  const TDraftServices& s = DraftServices();
  TOblBufer& inner = *Sign.Structur;
  const int32_t n = Sign.nomspc;
  // The builders write with the dimension drawing parameters: the sign's own text
  // settings stand in for them while it is rebuilt.
  auto takeTextParams = [&](const TElement& e) {
    if (const StrTxtNew* t = e.TextLine()) {
      c.ParRaz80.htxtrn = t->hsim;
      c.ParRaz80.FontName = t->FontName;
      c.ParRaz80.Italic = t->Italic;
    }
  };
  auto rebuild = [&](const LIN& Reference, int StartStyle, int EndStyle) {
    TValueGuard<Tparraz80> params(c.ParRaz80);
    // Going from the end keeps the remaining indices valid during extraction. Since each text
    // overwrites the settings, those of the first text in the structure win.
    for (int i = inner.Count() - 1; i >= 0; --i) {
      takeTextParams(*inner.Items(i));
      inner.Extract(i);
    }
    TOblWriteGuard write(&inner);
    if (s.BuildSpecznak1to18)
      s.BuildSpecznak1to18(n, Sign.Tp, Reference.pl1, Reference.pl2, StartStyle, EndStyle, Texts);
  };
  // The sign's own inner elements are read by position: a sign from a file with fewer
  // keeps its mirrored structure as it is.
  if (n >= 1 && n <= 18) {
    if (inner.Count() < 1)
      return;
    const TElement& first = *inner.Items(0);
    // The second element serves as the reference line when there is one, otherwise the first; the
    // end styles and colour come from the first.
    const TElement& refElem = inner.Count() >= 2 ? *inner.Items(1) : first;
    if (refElem.nom != ElemLine)
      return;
    c.Drafting.LineColors[2] = first.ColorEl;
    rebuild(refElem.View().L, first.tipns, first.tipks);
  } else if (n == 47) {
    if (inner.Count() < 1)
      return;
    // Number 47 can have several leaders. Lines with an end style count as leaders and their
    // styled ends are remembered; a line without styles is the reference. This must be gathered
    // before rebuild empties the structure.
    std::vector<Pnt> ends;
    std::optional<LIN> reference;
    int startStyle = 0;
    for (int i = 0; i < inner.Count(); ++i) {
      const TElement& e = *inner.Items(i);
      if (e.nom != ElemLine)
        continue;
      const LIN L = e.View().L;
      if (e.tipns != 0 || e.tipks != 0) {
        ends.push_back(e.tipns != 0 ? L.pl1 : L.pl2);
        startStyle = e.tipns;
      } else {
        reference = L;
      }
    }
    if (!reference)
      return;
    c.Drafting.LineColors[2] = inner.Items(0)->ColorEl;
    rebuild(*reference, startStyle, 0);
    // The further leaders meet the rebuilt knee, where the shelf starts.
    const Pnt knee = reference->pl1;
    TOblWriteGuard write(&inner);
    for (const Pnt& p : ends)
      AddLin(inner, TLinSpec{.Color = c.Drafting.LineColors[2], .LineType = 2, .Seg = {p, knee}, .StartStyle = 1});
  } else if (n >= 20 && n <= 22 && inner.Count() >= 5) {
    // The last four elements are the frame, so the scan starts just before them: with 6 elements
    // it visits 1 and then 0. The line nearest the frame is taken as the leader and stays in
    // place, while the texts are removed, keeping the wording nearest the frame.
    std::optional<LIN> line;
    std::string text;
    for (int i = inner.Count() - 5; i >= 0; --i) {
      const TElement& e = *inner.Items(i);
      if (!line && e.nom == ElemLine)
        line = e.View().L;
      if (const StrTxtNew* t = e.TextLine()) {
        if (text.empty())
          text = t->txt;
        inner.Extract(i);
      }
    }
    // A frame without a leader keeps its lower left corner.
    Pnt corner = inner.Items(inner.Count() - 1)->View().L.pl1;
    // Takes the four frame sides off the end one by one and keeps the smallest x and y of their
    // ends: a frame spanning (0,0) to (30,10) gives (0,0).
    for (int k = 0; k < 4; ++k) {
      const LIN side = inner.Items(inner.Count() - 1)->View().L;
      for (const Pnt& p : {side.pl1, side.pl2})
        corner = {std::min(corner.xp, p.xp), std::min(corner.yp, p.yp)};
      inner.Extract(inner.Count() - 1);
    }
    // The frame goes on the far side of the mirrored leader's arrival.
    if (s.BuildTextBoxSign) {
      // The builder gets the leader's end and direction, or the corner with direction (1,1) when
      // there is no leader.
      TOblWriteGuard write(&inner);
      if (line)
        s.BuildTextBoxSign(line->pl2, text, line->pl2.xp - line->pl1.xp, line->pl2.yp - line->pl1.yp);
      else
        s.BuildTextBoxSign(corner, text, 1, 1);
    }
  }
}

// The sign number is stored in 16 bits, followed by the anchor and then the inner elements.
void TSpecznak::SaveToFile(TMvrStreamWrapper& S, int AVersion)
{
  WriteElHeader(S, RecSign, InnerRecordCount());
  S.WriteWord(static_cast<uint16_t>(nomspc));
  WritePnt(S, Tp);
  TStructurs::SaveToFile(S, AVersion);
}

// ---- TStamp

TStamp::TStamp(TPColor Col) : TStructurs(ElemStamp, Col) {}

// Width and Height are copied along with the format fields, so the copy need not derive them
// again.
std::unique_ptr<TElement> TStamp::Copy() const
{
  auto p = std::make_unique<TStamp>(ColorEl);
  p->tip_stampa = tip_stampa;
  p->nomf = nomf;
  p->nstamp = nstamp;
  p->forma = forma;
  p->kratf = kratf;
  p->orienf = orienf;
  p->wsp_graf = wsp_graf;
  p->Width = Width;
  p->Height = Height;
  CopyStructTo(*p);
  return p;
}

bool TStamp::NewTL_Color(int tl, TPColor Cl)
{
  return TextsAndMatching(*this, tl, Cl);
}

// Needs the stamp's own bit; the texts inside are then allowed for this call only, as with signs.
bool TStamp::ReplaceText(TReplaceTextData& Data, bool Replace)
{
  return HasObject(Data, TReplacedObject::roShtamp) && ReplaceWithTexts(*this, Data, Replace);
}

void TStamp::SaveToFile(TMvrStreamWrapper& S, int AVersion)
{
  // Width and Height are not written. They follow from nomf, kratf and orienf, as StampSheetSize
  // computes them.
  WriteElHeader(S, RecStamp, InnerRecordCount());
  for (uint8_t b : {tip_stampa, nomf, nstamp, forma, kratf, orienf})
    S.WriteByte(b);
  S.WriteBoolean(wsp_graf);
  TStructurs::SaveToFile(S, AVersion);
}

// ---- TTextrb

TTextrb::TTextrb(TPColor Col) : TStructurs(ElemFramedText, Col) {}

std::unique_ptr<TElement> TTextrb::Copy() const
{
  auto p = std::make_unique<TTextrb>(ColorEl);
  CopyStructTo(*p);
  return p;
}

bool TTextrb::NewTL_Color(int tl, TPColor Cl)
{
  return AllInner(*this, tl, Cl);
}

// The text bit itself is the condition here, so the base can use the caller's set unchanged.
bool TTextrb::ReplaceText(TReplaceTextData& Data, bool Replace)
{
  return HasObject(Data, TReplacedObject::roText) && TStructurs::ReplaceText(Data, Replace);
}

void TTextrb::SaveToFile(TMvrStreamWrapper& S, int AVersion)
{
  WriteElHeader(S, RecFramedText, InnerRecordCount());
  TStructurs::SaveToFile(S, AVersion);
}

// ---- TBlokTxt

TBlokTxt::TBlokTxt(TPColor Col, const Pnt& P1, const Pnt& P2, double Step)
    : TStructurs(ElemTextBlock, Col), Tp(P1), tk(P2), step(Step)
{
}

std::unique_ptr<TElement> TBlokTxt::Copy() const
{
  auto p = std::make_unique<TBlokTxt>(ColorEl, Tp, tk, step);
  CopyStructTo(*p);
  return p;
}

bool TBlokTxt::NewTL_Color(int tl, TPColor Cl)
{
  return AllInner(*this, tl, Cl);
}

// Both corner points lie outside the inner elements and have to be moved along with them.
void TBlokTxt::Sdwig(double dx, double dy)
{
  TStructurs::Sdwig(dx, dy);
  MovePnt(Tp, dx, dy);
  MovePnt(tk, dx, dy);
}

// The new points are computed from this block up front; with ris they go to the copy that the base
// appended, found by the count taken before.
void TBlokTxt::Affin(bool gde, double fi, double dx, double dy, double ms, const Pnt& tpov, bool ris)
{
  Pnt a = Tp, b = tk;
  TransformPnt(a, tpov, fi, dx, dy, ms);
  TransformPnt(b, tpov, fi, dx, dy, ms);
  TOblBufer* dest = ris ? &CommitTarget(*this, gde) : nullptr;
  const int before = dest ? dest->Count() : 0;
  TStructurs::Affin(gde, fi, dx, dy, ms, tpov, ris);
  if (dest)
    if (TBlokTxt* made = AddedTo<TBlokTxt>(*dest, before)) {
      made->Tp = a;
      made->tk = b;
    }
}

void TBlokTxt::Summet(bool gde, const LIN& l, bool ris)
{
  Pnt a = Tp, b = tk;
  MirrorPnt(a, l);
  MirrorPnt(b, l);
  TOblBufer* dest = ris ? &CommitTarget(*this, gde) : nullptr;
  const int before = dest ? dest->Count() : 0;
  TStructurs::Summet(gde, l, ris);
  // Without ris the block itself was mirrored and takes the new points; with ris the appended copy
  // does, if there is one.
  TBlokTxt* target = dest ? AddedTo<TBlokTxt>(*dest, before) : this;
  if (target) {
    target->Tp = a;
    target->tk = b;
  }
}

// With gde the appended copy gets both points shifted by the same offset as its texts; this
// block's points stay.
void TBlokTxt::LinRN(bool gde, double dx, double dy)
{
  const int before = gde ? WriteTarget().Count() : 0;
  TStructurs::LinRN(gde, dx, dy);
  if (gde)
    if (TBlokTxt* made = AddedTo<TBlokTxt>(WriteTarget(), before)) {
      MovePnt(made->Tp, dx, dy);
      MovePnt(made->tk, dx, dy);
    }
}

bool TBlokTxt::ReplaceText(TReplaceTextData& Data, bool Replace)
{
  if (!HasObject(Data, TReplacedObject::roText))
    return false;
  const bool done = TStructurs::ReplaceText(Data, Replace);
  if (done)
    EditEl = true;
  return done;
}

// Both points and the line step precede the inner elements, in this order.
void TBlokTxt::SaveToFile(TMvrStreamWrapper& S, int AVersion)
{
  WriteElHeader(S, RecTextBlock, InnerRecordCount());
  WritePnt(S, Tp);
  WritePnt(S, tk);
  S.WriteDouble(step);
  TStructurs::SaveToFile(S, AVersion);
}

// ---- creation

TNewStructure<TRazmer> NewRazmer(TOblBufer& Obl)
{
  return MakeStructure<TRazmer>(Obl);
}

// Fills a dimension from the entered parameters. The arrow size comes from the editor's current
// settings rather than P, and is stored so that later changes to them do not alter this dimension.
// Subtype and placement are not touched here.
void SetParamRazmer(TRazmer& R, const TRazmerParams& P)
{
  R.tiprazm = P.Kind;
  R.atrrazm = P.Attribute;
  R.txtpod = P.Under;
  R.txtpo = P.After;
  R.txtdo = P.Before;
  R.nd = P.Lower;
  R.vd = P.Upper;
  R.Zna = P.Value;
  R.Kw = P.Grade;
  R.KakWrKw = P.KakWrKw;
  R.nzw = P.Mark;
  R.pdop = P.Tolerance;
  R.strmm = Editor().ParRaz80.strrazmm;
  R.paral = false;
}

TNewStructure<TSpecznak> NewSpecznak(TOblBufer& Obl, int32_t Number, const Pnt& P)
{
  return MakeStructure<TSpecznak>(Obl, Number, P);
}

// Gives the sheet size for a format. nomf selects a row of short and long sides, kratf multiplies
// the short side, and orienf 1 puts the smaller side in Width while 0 puts the larger there. A
// nomf above 4 gives 0 by 0.
void StampSheetSize(const TStampFormat& Format, double& Width, double& Height)
{
  static constexpr double Sides[5][2] = {{841, 1189}, {594, 841}, {420, 594}, {297, 420}, {210, 297}};
  double a = 0, b = 0;
  if (Format.nomf <= 4) {
    a = Sides[Format.nomf][0];
    b = Sides[Format.nomf][1];
  }
  // The multiple is applied before the sides are compared, since it can reverse them: nomf 3 with
  // kratf 3 gives 891 by 420, which stays for orienf 0 and becomes 420 by 891 for orienf 1.
  a *= Format.kratf;
  if ((Format.orienf == 1 && a > b) || (Format.orienf == 0 && a < b))
    std::swap(a, b);
  Width = a;
  Height = b;
}

// Creates a stamp with only its sheet format and size set; the caller adds the inner elements
// through the returned handle.
TNewStructure<TStamp> NewStamp(TOblBufer& Obl, const TStampFormat& Format)
{
  auto made = MakeStructure<TStamp>(Obl);
  TStamp& s = made.Made();
  s.tip_stampa = 0;
  s.nstamp = 0;
  s.forma = 0;
  s.nomf = Format.nomf;
  s.kratf = Format.kratf;
  s.orienf = Format.orienf;
  s.wsp_graf = Format.wsp_graf;
  StampSheetSize(Format, s.Width, s.Height);
  return made;
}

TNewStructure<TTextrb> NewTextrb(TOblBufer& Obl)
{
  return MakeStructure<TTextrb>(Obl);
}

TNewStructure<TBlokTxt> NewBlokTxt(TOblBufer& Obl, const Pnt& P1, const Pnt& P2, double Step)
{
  return MakeStructure<TBlokTxt>(Obl, P1, P2, Step);
}
