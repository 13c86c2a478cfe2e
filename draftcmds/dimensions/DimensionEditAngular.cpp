// The edit of angular dimensions: their extension-line origins, the arc through
// either part of the circle, and the text on a shelf or along the arc.
#include "draftcmds/dimensions/DimensionEdit.h"

#include "draft2d/base/EditorContext.h"
#include "draft2d/base/PlaneGeometry.h"
#include "draft2d/editor/Editor2D.h"
#include "draft2d/elements/Annotation.h"
#include "draft2d/elements/Primitives.h"
#include "draft2d/model/DraftModel.h"
#include "draft2d/model/OblBufer.h"
#include "draft2d/model/ShapeList.h"
#include "draft2d/view/ViewDraw.h"
#include "draftcmds/dimensions/DimensionLayout.h"
#include "draftcmds/dimensions/DimensionLines.h"
#include "draftcmds/dimensions/DimensionSupport.h"
#include "draftcmds/engine/EditCommands.h"
#include "draftcmds/engine/Engine.h"
#include "services/Localization.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

using namespace DimensionEditing;
using DimensionSupport::operator*;
using DimensionSupport::U;

namespace {

constexpr double Pi = std::numbers::pi;
constexpr int ThinLine = 2;
// Line types of rubber bands are drawn solid in not-xor.
constexpr int RubberLine = 102;

// Any index outside the list, negative ones too, gives null, so a caller may ask for an element
// that is absent. The result must be tested before use unless the count was checked first.
const TElement* Inner(const TRazmer& D, int I)
{
  return I >= 0 && I < D.Structur->Count() ? D.Structur->Items(I) : nullptr;
}

// The line type a side's extension line stands for: 0 for the short piece around the
// arc end that stands for none (twice the gap long, its middle on the arc's circle),
// else its own.
uint16_t SideType(const TElement* E, const DUGA& Arc)
{
  // A missing element or one that is not a line also gives 0, the type for which SideLine draws
  // only the short piece.
  if (!E || E->nom != ElemLine)
    return 0;
  const LIN l = E->View().L;
  const double gap = Editor().Dim.DimTextGap;
  const double r = PntDistance(Arc.pl3, Arc.pl1);
  const bool shortPiece = std::abs(PntDistance(l.pl1, l.pl2) - 2 * gap) < 1e-6 + 1e-9 * r &&
                          std::abs(PntDistance(Arc.pl3, MiddlePnt(l.pl1, l.pl2)) - r) < 1e-6 + 1e-9 * r;
  return shortPiece ? 0 : E->tipl;
}

LIN ShortenedAtEnd(LIN L, double By)
{
  const double n = PntDistance(L.pl1, L.pl2);
  // A line no longer than By stays as it is, so the end never passes the start. With By 2, a line
  // of 50 becomes 48.
  if (n > By)
    L.pl2 = L.pl1 + (n - By) * U(PntAngle(L.pl1, L.pl2));
  return L;
}

// The extension line of a side from its origin O through the arc end E, or the short
// piece around E.
LIN SideLine(const Pnt& O, const Pnt& E, uint16_t Type)
{
  const double gap = Editor().Dim.DimTextGap;
  const double a = PntAngle(O, E);
  // With a gap of 2 and E 30 away from O, type 0 gives the piece from 28 to 32 along the direction
  // from O, and any other type gives 0 to 32. SideType recognises the short piece by exactly this
  // shape, so the two must change together.
  if (Type == 0)
    return {E - gap * U(a), E + gap * U(a)};
  return {O, O + (PntDistance(O, E) + gap) * U(a)};
}

void WriteLine(const LIN& L)
{
  AddLin(WriteTarget(), TLinSpec{.Color = Editor().ColorTek, .LineType = ThinLine, .Seg = L});
}

void DrawArc(const DUGA& A)
{
  // In not-xor a second drawing of the same arc removes the first. The steps rely on this: they
  // draw the old band again, move the point, then draw the new band.
  DrawDugTl(1, Editor().DrawSettings.SysColor, RubberLine, A, 0, 0);
}

double Degrees(const DUGA& A)
{
  return DugaSweepAngle(A) * 180 / Pi;
}

const char* const ForbiddenZone = "Надпись в запретной зоне";

// The texts of a one-sided dimension along its arc towards the cursor, or a shelf.
// True when the cursor's direction lies in the forbidden zone.
bool PlaceAngularTextAlongArc(TcmRazmEdit& C, bool Commit)
{
  // Works from the cursor point in KomPnt[5], the stored arc in PrimitivExt1.D and the text
  // extent, which callers must have set. Without Commit it only draws, so a second call with the
  // same point erases the first; with Commit it replaces the arc and writes the texts or starts a
  // shelf.
  TEditorContext& c = Editor();
  TDimBuilderState& b = c.Dim;
  TDimensionEdit& s = *C.DimEdit;
  b.DimOnShelf = false;
  DUGA a = b.PrimitivExt1.D;
  const Pnt v = a.pl3;
  const double r = PntDistance(a.pl1, v);
  const double beta = PntAngle(v, c.KomPnt[5]);
  // Only the cursor's direction from the vertex counts; the text always sits on the arc's own
  // circle.
  const Pnt p = v + r * U(beta);
  // The text runs at right angles to the radius, in whole degrees, and is turned by 180 where it
  // would read upside down. A cursor at 100 degrees gives 190, which becomes 10; one at 40 gives
  // 130, which becomes 310.
  double t = std::nearbyint((beta + Pi / 2) * 180 / Pi);
  if (t > 90 && t < 180)
    t += 180;
  if (t >= 180 && t <= 270)
    t -= 180;
  b.DimAngle = t * Pi / 180;
  // The test comes after the turn. A cursor at 10 degrees gives 100, turned to 280, and is
  // refused; one at 40 gives 310 and is accepted.
  const bool forbidden = (t > 90 && t < 120) || (t > 270 && t < 300);
  if (forbidden) {
    C.Error(TranslateText(ForbiddenZone));
    b.DimOnShelf = true;
  } else {
    // The text's line is centred on the circle point, half the extent to each side along the
    // tangent.
    const double h = b.DimTextExtent / 2;
    const Pnt u = U(b.DimAngle);
    b.PrimitivTek.L = {p - h * u, p + h * u};
    // The fit test reads the arc's angle.
    b.PrimitivTek.MIN = Degrees(a);
    CheckAngularTextFits(::Editor(), a);
    // Both ends of the text are carried onto the circle and tried as the arc's free end, while pl2
    // stays put. The longer sweep wins, so the arc runs under the whole text: for text between 40
    // and 60 degrees from pl2, the arc ends at 60.
    const Pnt q1 = v + r * U(PntAngle(v, b.PrimitivTek.L.pl1));
    const Pnt q2 = v + r * U(PntAngle(v, b.PrimitivTek.L.pl2));
    DUGA a1 = a, a2 = a;
    a1.pl1 = q1;
    a2.pl1 = q2;
    a = DugaSweepAngle(a1) >= DugaSweepAngle(a2) ? a1 : a2;
  }
  if (Commit) {
    // A text on a shelf needs no arc beneath it, so the arc keeps its stored extent.
    if (b.DimOnShelf)
      a = b.PrimitivExt1.D;
    TOblBufer& in = WriteTarget();
    // The arc is replaced at its own index, so the elements around it keep their places and
    // ArcIndex stays valid.
    if (s.ArcIndex >= 0 && s.ArcIndex < in.Count() && in.Items(s.ArcIndex)->nom == ElemArc)
      ReplaceDug(in, s.ArcIndex,
                 TDugSpec{.Color = c.ColorTek, .LineType = ThinLine, .EndStyle = c.ParRaz80.strraz, .Arc = a});
    if (b.DimOnShelf) {
      // The leader starts at the middle of the arc with a horizontal shelf one gap long, and the
      // next clicks give it its real position.
      c.KomPnt[5] = c.CursorPnt;
      c.KomPnt[1] = DugaMiddle(a);
      b.PrimitivTek.L = {c.KomPnt[1], c.KomPnt[1] + Pnt{b.DimTextGap, 0}};
      c.StepClick = false;
      C.Engine().SetCommandStep(1);
      PlaceDimensionTextWithShelf(::Editor(), 1, C.FirstPoint(), false);
    } else {
      WriteDimensionTexts(::Editor(), b.DimAngle);
    }
    return forbidden;
  }
  // A refused preview draws nothing, and it does so again when repeated for the same point, so
  // drawing and erasing stay paired. Clearing the flag keeps the text in placement along the arc.
  if (b.DimOnShelf) {
    C.Error(TranslateText("Tребуемое построение выполнить невозможно"));
    b.DimOnShelf = false;
    return forbidden;
  }
  DrawPntMarker(p);
  DrawDimensionTextBox(::Editor(), b.PrimitivText1);
  if (!b.PrimitivText2.tt.txt.empty())
    DrawDimensionTextBox(::Editor(), b.PrimitivText2);
  DrawArc(a);
  return false;
}

bool ApplyAngularTextDialog(TcmRazmEdit& C, TRazmer& D)
{
  TEditorContext& c = Editor();
  TDimBuilderState& b = c.Dim;
  {
    // The value in MIN is held across the layout, so the dialog works with the value from before
    // it.
    const double value = b.PrimitivTek.MIN;
    LayoutAngularArc(::Editor(), b.PrimitivTek.D);
    b.PrimitivTek.MIN = value;
  }
  // A cancelled dialog or an empty first text ends here, before any placement state or command
  // step is changed.
  if (!RunTextDialog(C, D) || b.PrimitivText1.tt.txt.empty())
    return false;
  b.DimFramed = c.Drafting.ParRaz.pozdop;
  c.KomPnt[5] = c.CursorPnt;
  UpdateDimensionTextExtent(::Editor());
  // A copy from before the ordering, because subtype 3 builds its line anew from the original
  // start and direction.
  LIN t = b.PrimitivTek.L;
  OrderDimensionLine(::Editor(), b.PrimitivTek.L, b.DimOnShelf);
  if (c.Drafting.ParRaz.polka)
    b.DimOnShelf = true;
  b.DimTextAlong = false;
  if (b.DimSubtype == 3 && !b.DimOnShelf) {
    // Subtype 3 is not limited by the arc's length: its line is made as long as the text plus 6
    // mm.
    t.pl2 = t.pl1 + (Mm(6) + b.DimTextExtent) * U(PntAngle(t.pl1, t.pl2));
    b.PrimitivTek.L = t;
    OrderDimensionLine(::Editor(), b.PrimitivTek.L, b.DimOnShelf);
    b.PrimitivTek.MIN = Degrees(b.PrimitivExt1.D);
  } else {
    // The text needs its own extent plus room for the line ends: 11 mm for end styles below 3,
    // else 2 mm. A text of 20 mm thus needs a line of 31 or 22 mm, or it goes to a shelf.
    const double m = Mm(c.ParRaz80.strraz < 3 ? 11 : 2);
    b.DimTextAlong = b.DimSubtype == 1;
    b.DimOnShelf = b.DimOnShelf || PntDistance(b.PrimitivTek.L.pl1, b.PrimitivTek.L.pl2) < b.DimTextExtent + m;
  }
  c.StepClick = false;
  C.SetFirstPoint(true);
  C.Engine().SetCommandStep(1);
  if (!b.DimOnShelf) {
    // Subtype 1 only previews here and leaves the point to a later click. The other subtypes write
    // the texts at once and set step 0, which marks a finished change throughout these steps.
    if (b.DimSubtype == 1) {
      PlaceAngularTextAlongArc(C, false);
      return true;
    }
    // The fit test can itself turn the text to a shelf, hence the second look at the flag.
    CheckAngularTextFits(::Editor(), b.PrimitivExt1.D);
    if (!b.DimOnShelf) {
      WriteDimensionTexts(::Editor(), b.DimAngle);
      C.Engine().SetCommandStep(0);
      c.StepClick = true;
      return true;
    }
  }
  b.DimTextAlong = false;
  PlaceDimensionTextWithShelf(::Editor(), b.DimSubtype == 3 ? 2 : 1, true, false);
  return true;
}

// False when the arc would be degenerate (nothing written or drawn).
bool WriteAngularSubtype1Lines(TcmRazmEdit& C, bool Commit)
{
  TEditorContext& c = Editor();
  TDimBuilderState& b = c.Dim;
  TDimensionEdit& s = *C.DimEdit;
  std::array<Pnt, 11>& P = c.KomPnt;
  // The caller must have put the vertex in PrimitivTek.pl and the arc's free end in KomPnt[2];
  // their distance is the radius.
  const Pnt v = b.PrimitivTek.pl;
  const double r = PntDistance(P[2], v);
  const LIN side = b.PrimitivExt1.L;
  uint8_t code = 1;
  IntersectOkrLin(OKR{v, r}, side, code, P[4], P[3]);
  if (code == 0)
    return false;
  // The side's line meets the circle on both sides of the vertex, and the crossing nearer to the
  // free end closes the arc.
  const Pnt e = PntDistance(P[3], P[2]) < PntDistance(P[4], P[2]) ? P[3] : P[4];
  // A free end on the side would close the arc into a circle.
  if (PntEqual(e, P[2]))
    return false;
  DUGA arc;
  arc.pl1 = P[2];
  arc.pl2 = e;
  arc.pl3 = v;
  arc.ORN = true;
  // The nearer crossing is at most 90 degrees from the free end, so a larger sweep means the arc
  // runs the wrong way round. With ends 30 degrees apart, a sweep of 330 is reversed to give 30.
  if (DugaSweepAngle(arc) > Pi / 2)
    arc.ORN = false;
  const bool extension = s.ArcIndex > 0;
  // The end farther from the arc is taken as the origin, as the other one lies just past the arc.
  const Pnt far = PntDistance(side.pl2, e) > PntDistance(side.pl1, e) ? side.pl2 : side.pl1;
  const LIN l = SideLine(far, e, b.PrimitivExt1.tl);
  if (!Commit) {
    if (extension)
      DrawRubberLine(l.pl1, l.pl2);
    DrawArc(arc);
    return true;
  }
  // The line goes in before the arc. In a list emptied beforehand the arc then gets index 1, or 0
  // without a line, and the texts follow it.
  if (extension)
    WriteLine(l);
  AddDug(WriteTarget(), TDugSpec{.Color = c.ColorTek, .LineType = ThinLine, .EndStyle = c.ParRaz80.strraz, .Arc = arc});
  b.PrimitivExt1.D = arc;
  b.PrimitivExt1.adres = WriteTarget().Count() - 1;
  s.ArcIndex = b.PrimitivExt1.adres;
  if (extension)
    b.PrimitivExt1.L = l;
  return true;
}

} // namespace

void WriteAngularDimensionLines(bool Commit, bool SmallArc)
{
  // The vertex is read from PrimitivTek.pl and a point of the arc from KomPnt[2]; both must be set
  // first. A preview and its erasing call must see the same point.
  TEditorContext& c = Editor();
  TDimBuilderState& b = c.Dim;
  const Pnt v = b.PrimitivTek.pl;
  const Pnt a = c.KomPnt[2];
  const double r = PntDistance(a, v);
  std::array<Pnt, 4> q{};
  // Code 1 asks for the whole lines, not the segments.
  uint8_t code1 = 1, code2 = 1;
  IntersectOkrLin(OKR{v, r}, b.PrimitivExt1.L, code1, q[0], q[1]);
  IntersectOkrLin(OKR{v, r}, b.PrimitivExt2.L, code2, q[2], q[3]);
  if (code1 == 0 || code2 == 0 || r <= c.Eps2D)
    return;
  std::array<double, 4> th{};
  for (size_t i = 0; i < 4; ++i)
    th[i] = PntAngle(v, q[i]);
  // Sorted, the four crossings cut the circle into four sectors. For sides at 20 and 80 degrees
  // they lie at 20, 80, 200 and 260: a cursor at 100 picks 80 to 200, and one at 300 picks the
  // sector from 260 through zero to 20.
  std::sort(th.begin(), th.end());
  double ca = PntAngle(v, a);
  // A direction within rounding of a side is set to exactly that side's, so it cannot fall into
  // the sector before it.
  for (double t : th)
    if (std::abs(ca - t) < 1e-9)
      ca = t;
  // A cursor on a side's direction takes the sector that begins there.
  double first = th[3], second = th[0];
  if (!(ca < th[0] || ca >= th[3]))
    for (size_t i = 0; i < 3; ++i)
      if (th[i] <= ca && ca < th[i + 1]) {
        first = th[i];
        second = th[i + 1];
        break;
      }
  DUGA arc;
  // The flag picks which way round the arc runs between the same two ends: for ends at 20 and 80
  // degrees, the part of 60 or the part of 300.
  arc.ORN = SmallArc;
  arc.pl1 = v + r * U(first);
  arc.pl2 = v + r * U(second);
  arc.pl3 = v;
  // Side 1 is always the side of the arc's first end.
  auto distanceToLine = [](const Pnt& P, const LIN& L) {
    Pnt f;
    ProjectPntOnLin(L, P, f);
    return PntDistance(P, f);
  };
  // The types are exchanged with the lines, or a side shown as a short piece would pass that form
  // to the other side. The swap stays in the builder state; a repeated call for the same point
  // finds the sides in order and draws the same bands.
  if (distanceToLine(arc.pl1, b.PrimitivExt2.L) < 0.001) {
    std::swap(b.PrimitivExt1.L, b.PrimitivExt2.L);
    std::swap(b.PrimitivExt1.tl, b.PrimitivExt2.tl);
  }
  const LIN e1 = SideLine(b.PrimitivExt1.L.pl1, arc.pl1, b.PrimitivExt1.tl);
  const LIN e2 = SideLine(b.PrimitivExt2.L.pl1, arc.pl2, b.PrimitivExt2.tl);
  uint16_t style = c.ParRaz80.strraz;
  // Style 1 gives way to 2 when the ends are less than 14 mm apart. The sweep is tested too,
  // because an arc of 350 degrees also has close ends but plenty of length.
  if (DugaSweepAngle(arc) < Pi && PntDistance(arc.pl1, arc.pl2) < Mm(14) && style == 1)
    style = 2;
  if (!Commit) {
    DrawRubberLine(e1.pl1, e1.pl2);
    DrawRubberLine(e2.pl1, e2.pl2);
    DrawArc(arc);
    return;
  }
  // The order is fixed: side 1, side 2, arc, at indices 0, 1 and 2, with the texts from 3 on.
  // BeginAngularEdit and the step address the elements by these numbers.
  WriteLine(e1);
  WriteLine(e2);
  AddDug(WriteTarget(),
         TDugSpec{.Color = c.ColorTek, .LineType = ThinLine, .StartStyle = style, .EndStyle = style, .Arc = arc});
  b.PrimitivExt1.adres = WriteTarget().Count() - 1;
  LayoutAngularArc(::Editor(), arc);
}

void BeginAngularEdit(TcmRazmEdit& C)
{
  TEditorContext& c = Editor();
  TDimBuilderState& b = c.Dim;
  TRazmer* d = BeginCommon(C);
  // Checking the count first makes the later uses of Inner at 0, 1 and 2 valid without null tests.
  if (!d || d->Structur->Count() < 3 || Inner(*d, 2)->nom != ElemArc)
    return;
  TDimensionEdit& s = *C.DimEdit;
  b.PrimitivExt1.L = Inner(*d, 0)->View().L;
  b.PrimitivExt2.L = Inner(*d, 1)->View().L;
  const TElement& arc = *Inner(*d, 2);
  c.ColorTek = arc.ColorEl;
  b.PrimitivTek.D = arc.View().D;
  b.PrimitivExt1.D = b.PrimitivTek.D;
  b.PrimitivExt1.tl = SideType(Inner(*d, 0), b.PrimitivTek.D);
  b.PrimitivExt2.tl = SideType(Inner(*d, 1), b.PrimitivTek.D);
  // The order is a contract: a grip's 1-based number becomes the TekCount that selects the drag in
  // EditAngularDimensionStep. Here 1 and 2 are the origins and 3 is the arc.
  s.Grips = {b.PrimitivExt1.L.pl1, b.PrimitivExt2.L.pl1, b.PrimitivTek.D.pl1};
  LoadDimensionTexts(::Editor(), *d);
  s.Grips.push_back(b.PrimitivText1.tt.tp);
  // The text is offered as a fourth grip only when it stands on a shelf.
  ShowGrips(C, b.DimOnShelf ? 4 : 3);
  c.ParRaz80.strraz = arc.tipns;
}

void EditAngularDimensionStep(TcmRazmEdit& C, bool Log)
{
  if (!Prologue(C, Log))
    return;
  // Step and TekCount are copies taken at the start, so setting them below does not change which
  // branch runs in this call.
  const auto [c, b, e, s, P, step, tek] = TStepState(C);
  auto originBand = [&P = P] {
    DrawRubberLine(P[1], P[2]);
    DrawPntMarker(P[1]);
  };
  if (step == 1) {
    if (tek == 7) {
      EditText(C, ApplyAngularTextDialog, 4, 4, 3);
    } else if (Log && PointEntered() && tek == 0) {
      const int k = ChooseGrip(C, s.Shown, false);
      C.SetTekCount(k);
      P[5] = c.CursorPnt;
      if (k == 1 || k == 2) {
        // Side 2 is copied over side 1 so that one drag serves both origins. TekCount still tells
        // which line to replace in the end.
        if (k == 2)
          b.PrimitivExt1.L = b.PrimitivExt2.L;
        P[1] = s.Grips[size_t(k - 1)];
        // The stored line runs one gap past the arc. Taking the gap off makes P[2] the point on
        // the arc; the commit adds it again with ExtendLin.
        b.PrimitivExt1.L = ShortenedAtEnd(b.PrimitivExt1.L, b.DimTextGap);
        P[2] = b.PrimitivExt1.L.pl2;
        originBand();
      } else if (k == 3) {
        // The vertex is not stored with this kind, so it is found where the two extension lines
        // meet, before the first band is drawn.
        uint8_t code = 0;
        IntersectLinLines(b.PrimitivExt1.L, b.PrimitivExt2.L, code, b.PrimitivTek.pl);
        P[2] = s.Grips[2];
        WriteAngularDimensionLines(false, C.DimSmallArc);
      } else if (k == 4) {
        C.SetFirstPoint(true);
        LayoutAngularArc(::Editor(), b.PrimitivTek.D);
        PlaceDimensionTextWithShelf(::Editor(), 1, true, false);
        b.DimValueKept = true;
      }
    }
  } else if (step == 2 && (tek == 1 || tek == 2)) {
    originBand();
    if (Log) {
      // The origin slides only along its own extension line, so the measured angle cannot change.
      ProjectPntOnLin(b.PrimitivExt1.L, c.CursorPnt, P[1]);
      if (!PointEntered()) {
        originBand();
      } else if (TRazmer* d = EditedDimension()) {
        LIN w = b.PrimitivExt1.L;
        w.pl1 = P[1];
        ExtendLin(w, b.DimTextGap);
        ReplaceLin(*d->Structur, tek - 1, TLinSpec{.Color = c.ColorTek, .LineType = ThinLine, .Seg = w});
        e.SetCommandStep(0);
        Repaint(C);
      }
    }
  } else if (step == 2 && tek == 3) {
    WriteAngularDimensionLines(false, C.DimSmallArc);
    if (Log) {
      P[2] = c.CursorPnt;
      if (!PointEntered()) {
        WriteAngularDimensionLines(false, C.DimSmallArc);
      } else if (TRazmer* d = EditedDimension(); d && Inner(*d, 2)) {
        // The style is read before AllClear, which empties the list that holds the arc.
        const uint16_t style = Inner(*d, 2)->tipns;
        d->Delete();
        d->Structur->AllClear();
        WriteAngularDimensionLines(true, C.DimSmallArc);
        bool zone = false;
        // The ordering's flag goes into a local, so it does not touch DimOnShelf, which the length
        // test below decides.
        OrderDimensionLine(::Editor(), b.PrimitivTek.L, zone);
        const double m = Mm(style < 3 ? 11 : 2);
        b.DimOnShelf = b.DimOnShelf || PntDistance(b.PrimitivTek.L.pl1, b.PrimitivTek.L.pl2) < b.DimTextExtent + m;
        // A value of 0 stays 0; any other is replaced by the newly measured one before the text is
        // composed from it.
        if (d->Zna != 0)
          d->Zna = b.PrimitivTek.MIN;
        RecomposeText(*d);
        if (!b.DimOnShelf)
          CheckAngularTextFits(::Editor(), b.PrimitivExt1.D);
        if (b.DimOnShelf) {
          C.SetFirstPoint(true);
          P[5] = c.CursorPnt;
          PlaceDimensionTextWithShelf(::Editor(), 1, true, false);
        } else {
          WriteDimensionTexts(::Editor(), b.DimAngle);
          e.SetCommandStep(0);
          d->gde_nadp = 1;
        }
        Repaint(C);
      }
    }
  } else if ((step == 2 && tek == 4) || (step == 3 && tek == 3)) {
    // Two ways lead here: the text grip at step 2, and an arc move whose text went to a shelf, one
    // step later.
    ShelfStart(C, Log, 1);
  } else if (step == 3 && tek == 4) {
    ShelfDirection(C, Log, 1, 3);
  } else if (step == 4) {
    // After an arc move the old texts went with the rest of the list, so nothing is dropped here,
    // while a text moved by its grip drops from index 3.
    ShelfDirection(C, Log, 1, -1);
  }
  Epilogue(C);
}

void BeginAngularSubtype1Edit(TcmRazmEdit& C)
{
  TEditorContext& c = Editor();
  TDimBuilderState& b = c.Dim;
  TRazmer* d = BeginCommon(C);
  if (!d || !Inner(*d, 0))
    return;
  TDimensionEdit& s = *C.DimEdit;
  // Without an extension line the arc comes first.
  const int k = Inner(*d, 0)->nom == ElemLine ? 1 : 0;
  const TElement* arc = Inner(*d, k);
  if (!arc || arc->nom != ElemArc)
    return;
  s.ArcIndex = k;
  b.PrimitivTek.D = arc->View().D;
  b.PrimitivExt1.D = b.PrimitivTek.D;
  if (k == 1) {
    b.PrimitivExt1.L = Inner(*d, 0)->View().L;
    b.PrimitivExt1.tl = SideType(Inner(*d, 0), b.PrimitivTek.D);
  } else {
    // The radius at the arc's end stands in for the side, which gives the later intersections a
    // line through the vertex.
    b.PrimitivExt1.L = {b.PrimitivTek.D.pl2, b.PrimitivTek.D.pl3};
    b.PrimitivExt1.tl = ThinLine;
  }
  c.ColorTek = arc->ColorEl;
  b.PrimitivExt1.adres = k;
  if (arc->tipks != 0)
    c.ParRaz80.strraz = arc->tipks;
  s.Grips = {b.PrimitivExt1.L.pl1, b.PrimitivTek.D.pl2};
  LoadDimensionTexts(::Editor(), *d);
  s.Grips.push_back(b.PrimitivText1.tt.tp);
  if (k == 0) {
    // No origin to move: the arc's end and the text are offered.
    s.Grips.erase(s.Grips.begin());
    // NaN keeps the first place, so the arc's end stays grip 2 and the text grip 3 in both forms.
    // Finite tests here and in the step pass over it.
    s.Grips.insert(s.Grips.begin(), Pnt{std::nan(""), std::nan("")});
  }
  TShapeList& list = *C.Engine().Editor2D().Model.ShapeList2D;
  ShowGrips(C, 0);
  for (const Pnt& g : s.Grips)
    if (std::isfinite(g.xp))
      list.Add(g);
  // Counts the places in the list, the empty one included.
  s.Shown = 3;
}

void EditAngularSubtype1Step(TcmRazmEdit& C, bool Log)
{
  if (!Prologue(C, Log))
    return;
  const auto [c, b, e, s, P, step, tek] = TStepState(C);
  // The texts follow the arc directly: from index 2 with an extension line, from 1 without.
  const int texts = s.ArcIndex + 1;
  auto originBand = [&P = P] {
    DrawRubberLine(P[1], P[2]);
    DrawPntMarker(P[1]);
  };
  if (step == 1) {
    if (tek == 7) {
      if (EditText(C, ApplyAngularTextDialog, 3, 4, texts) && C.TekCount() != 7)
        e.SetCommandStep(2);
    } else if (Log && PointEntered() && tek == 0) {
      int k = 0;
      double best = 0;
      for (size_t i = 0; i < s.Grips.size(); ++i) {
        const double dist = PntDistance(s.Grips[i], c.CursorPnt);
        // A NaN grip gives a NaN distance and is skipped. The strict comparison keeps the first of
        // equally near grips.
        if (std::isfinite(dist) && (k == 0 || dist < best)) {
          k = int(i) + 1;
          best = dist;
        }
      }
      if (k == 0)
        return;
      C.Engine().Editor2D().Model.ShapeList2D->Cleer();
      SnapCursor(C, s.Grips[size_t(k - 1)]);
      // From here on TekCount 3 means a text on a shelf and 4 a text along the arc, and the later
      // steps branch on that.
      if (k == 3 && !b.DimOnShelf)
        k = 4;
      C.SetTekCount(k);
      P[5] = c.CursorPnt;
      if (k == 1) {
        P[1] = s.Grips[0];
        P[2] = b.PrimitivExt1.L.pl2;
        originBand();
      } else if (k == 2) {
        b.PrimitivTek.pl = b.PrimitivTek.D.pl3;
        P[2] = s.Grips[1];
        WriteAngularSubtype1Lines(C, false);
      } else if (k == 3) {
        C.SetFirstPoint(true);
        LayoutAngularArc(::Editor(), b.PrimitivTek.D);
        // Steps 3 and 4 place the text whether its grip was picked or the arc was moved, so the
        // step is set to 2 on both ways.
        e.SetCommandStep(2);
        PlaceDimensionTextWithShelf(::Editor(), 1, true, false);
        b.DimValueKept = true;
      } else {
        b.PrimitivTek.pl = b.PrimitivTek.D.pl3;
        b.PrimitivExt1.D = b.PrimitivTek.D;
        C.SetFirstPoint(true);
        UpdateDimensionTextExtent(::Editor());
        P[5] = c.CursorPnt;
        e.SetCommandStep(2);
        PlaceAngularTextAlongArc(C, false);
      }
    }
  } else if (step == 2 && tek == 1) {
    originBand();
    if (Log) {
      ProjectPntOnLin(b.PrimitivExt1.L, c.CursorPnt, P[1]);
      if (!PointEntered()) {
        originBand();
      } else if (TRazmer* d = EditedDimension(); d && Inner(*d, 0) && Inner(*d, 0)->nom == ElemLine) {
        LIN w = b.PrimitivExt1.L;
        w.pl1 = P[1];
        ReplaceLin(*d->Structur, 0, TLinSpec{.Color = c.ColorTek, .LineType = ThinLine, .Seg = w});
        e.SetCommandStep(0);
        Repaint(C);
      }
    }
  } else if (step == 2 && tek == 2) {
    WriteAngularSubtype1Lines(C, false);
    if (Log) {
      P[2] = c.CursorPnt;
      if (!PointEntered()) {
        WriteAngularSubtype1Lines(C, false);
      } else if (TRazmer* d = EditedDimension()) {
        d->Delete();
        // The inner list is rewritten on a copy first: a degenerate arc leaves it.
        std::unique_ptr<TElement> keep = d->Copy();
        d->Structur->AllClear();
        // On failure the old elements come back from the copy and the click does not count as a
        // step, so the drag can go on.
        if (!WriteAngularSubtype1Lines(C, true)) {
          d->Structur->CopyObl(*keep->Inner());
          c.StepClick = false;
          Repaint(C);
          return;
        }
        const DUGA& a = b.PrimitivExt1.D;
        const Pnt m = DugaMiddle(a);
        // The tangent at the arc's middle, cut by the two radii, is the straight line that stands
        // for the arc in text placement. With radius 100 and a sweep of 60 degrees it is about 115
        // long. The sweep is at most 90, so both radii meet it.
        const LIN tangent{m, m + U(PntAngle(a.pl3, m) + Pi / 2)};
        uint8_t code = 0;
        IntersectLinLines(tangent, LIN{a.pl3, a.pl1}, code, P[1]);
        IntersectLinLines(tangent, LIN{a.pl3, a.pl2}, code, P[2]);
        b.PrimitivTek.L = {P[1], P[2]};
        UpdateDimensionTextExtent(::Editor());
        bool zone = false;
        OrderDimensionLine(::Editor(), b.PrimitivTek.L, zone);
        C.SetFirstPoint(true);
        P[5] = c.CursorPnt;
        if (b.DimOnShelf) {
          PlaceDimensionTextWithShelf(::Editor(), 1, true, false);
          C.SetTekCount(3);
        } else {
          PlaceAngularTextAlongArc(C, false);
          C.SetTekCount(4);
        }
        e.SetCommandStep(2);
        Repaint(C);
      }
    }
  } else if (step == 3 && tek == 3) {
    ShelfStart(C, Log, 1);
  } else if (step == 4 && tek == 3) {
    // Only the elements from the first text on are dropped; the arc and any extension line stay.
    ShelfDirection(C, Log, 1, texts);
  } else if (step == 3 && tek == 4) {
    PlaceAngularTextAlongArc(C, false);
    if (Log) {
      P[5] = c.CursorPnt;
      if (!PointEntered()) {
        PlaceAngularTextAlongArc(C, false);
      } else if (TRazmer* d = EditedDimension()) {
        d->Delete();
        // The old texts go before the commit, which replaces the arc at its index and appends the
        // new texts.
        DropInner(*d, texts);
        const bool forbidden = PlaceAngularTextAlongArc(C, true);
        if (b.DimOnShelf) {
          e.SetCommandStep(3);
          C.SetTekCount(3);
          // The new step's prompt must not hide why the text went to a shelf.
          if (forbidden)
            C.Error(TranslateText(ForbiddenZone));
        } else {
          e.SetCommandStep(0);
          d->gde_nadp = 3;
        }
        Repaint(C);
      }
    }
  }
  Epilogue(C);
}
