/*
 * Implements hatches, splines, raster pictures and a light element. A hatch or spline owns an
 * inner list: the hatch keeps its contour there, the spline the curve computed from its nodes. The
 * creators return a guard that directs writing into that list, so the caller fills it while the
 * guard lives. Hatch filling and curve calculation go through optional callbacks in
 * DraftServices(). Edits that commit a result add a new element to a target list, while previews
 * only draw. A picture holds both its BMP bytes and the decoded image, and derives its other
 * corners from one corner, the pixel size and the current scale.
 */
#include "draft2d/elements/DerivedShapes.h"

#include "draft2d/base/Draft2DError.h"
#include "draft2d/base/EditorContext.h"
#include "draft2d/base/ListIntersect.h"
#include "draft2d/base/PlaneGeometry.h"
#include "draft2d/elements/HitTests.h"
#include "draft2d/elements/Primitives.h"
#include "draft2d/elements/Stretch.h"
#include "draft2d/model/DraftModel.h"
#include "draft2d/model/DraftServices.h"
#include "draft2d/model/OblBufer.h"
#include "draft2d/view/DraftCanvas.h"
#include "draft2d/view/ViewDraw.h"

#include <QBuffer>

#include <cmath>
#include <cstring>

namespace {

// Record codes that open each saved element; a reader has to use the same values.
constexpr uint16_t RecHatch = 6;
constexpr uint16_t RecSpline = 13;
constexpr uint16_t RecRaster = 24;

// The contour of a hatch is auxiliary (line type 10): it takes part in a call as a
// line of type 1 and is auxiliary again afterwards.
template <class F>
void AsVisible(TElement& E, F&& Op)
{
  // The type is put back to LineTypeHidden whatever it was before, also when Op throws, so this is
  // meant for contour elements only.
  E.tipl = 1;
  try {
    Op();
  } catch (...) {
    E.tipl = LineTypeHidden;
    throw;
  }
  E.tipl = LineTypeHidden;
}

// Keeps a count usable as an index limit for the node arrays: -3 gives 0, and anything above
// MaxSplinePoints gives MaxSplinePoints.
int ClampedCount(int Count)
{
  return Count < 0 ? 0 : (Count > MaxSplinePoints ? MaxSplinePoints : Count);
}

// Ys comes before Xs, and both are double pointers, so the compiler will not notice a swap. Both
// arrays must hold at least the clamped Count values; nodes beyond MaxSplinePoints are dropped.
void SetPoints(TSplain& S, const double* Ys, const double* Xs, int Count)
{
  S.countspl = ClampedCount(Count);
  for (int i = 0; i < S.countspl; ++i) {
    S.masx[size_t(i)] = Xs[i];
    S.masy[size_t(i)] = Ys[i];
  }
}

// Does nothing unless the current model has a snap window with automatic capture on. The point is
// divided by m before it is handed over.
void SnapPointOf(const Pnt& P, double m)
{
  TDraftModel* model = CurrentModel();
  if (!model || !model->SnapWindow || !model->SnapWindow->AutoCapture())
    return;
  model->SnapWindow->AddSnapPointKind(P / m, 1);
}

// Replaces an unusable coordinate by 0 instead of clamping it to the limit, each axis on its own:
// (NaN, 5) becomes (0, 5). The isfinite test catches NaN and infinities.
Pnt Limited(const Pnt& P)
{
  auto one = [](double v) { return std::isfinite(v) && std::fabs(v) <= MaxDraftCoord ? v : 0.0; };
  return {one(P.xp), one(P.yp)};
}

} // namespace

// ---- TStrih

TStrih::TStrih(TPColor Col, uint16_t Type, int16_t Angle, double Step)
    : TStructurs(ElemHatch, Col), tips(Type), steps(Step), naks(Angle)
{
}

std::unique_ptr<TElement> TStrih::Copy() const
{
  auto p = std::make_unique<TStrih>(ColorEl, tips, naks, steps);
  CopyStructTo(*p);
  return p;
}

void TStrih::Draw()
{
  const TEditorContext& c = Editor();
  if (c.NotDraw)
    return;
  const TColor colour = widim ? ColorEl.Color : c.DrawSettings.wid_color;
  Structur->Color = colour;
  // The fourth argument is the drawing mode: 3 for a highlighted hatch, 1 for a normal one, and 2
  // in Delete.
  if (const auto& hatch = DraftServices().DrawHatch)
    hatch(tips, naks, *Structur, jrk ? 3 : 1, colour, steps);
}

void TStrih::Delete()
{
  if (const auto& hatch = DraftServices().DrawHatch)
    hatch(tips, naks, *Structur, 2, ColorEl.Color, steps);
}

bool TStrih::NewTL_Color(int tl, TPColor Cl)
{
  bool any = false;
  for (int i = 0; i < Structur->Count(); ++i) {
    TElement& e = *Structur->Items(i);
    // The call stands before "|| any" on purpose: the other way round, the first success would
    // short-circuit the rest and leave later contour elements unchanged. A tl of -1 takes every
    // element.
    if (tl == -1 || e.tipl == tl)
      any = e.NewTL_Color(tl, Cl) || any;
  }
  return any;
}

void TStrih::Affin(bool gde, double fi, double dx, double dy, double ms, const Pnt& tpov, bool ris)
{
  // A commit passes the hatch as a whole to the base class. The preview instead runs over the
  // contour elements, each made visible for its own call, and does not go through the fill
  // callback here.
  if (ris) {
    TStructurs::Affin(gde, fi, dx, dy, ms, tpov, true);
    return;
  }
  for (int i = 0; i < Structur->Count(); ++i) {
    TElement& e = *Structur->Items(i);
    AsVisible(e, [&] { e.Affin(gde, fi, dx, dy, ms, tpov, false); });
  }
}

// Looks for the nearest contour element, then lets a point inside the contour win with distance 0
// and index 0 if hatches are among the wanted types. The outputs change only on a strict
// improvement. With Dist 5 and contour distances 3 and 4, the result is 3 with index 0; a Dist
// that is already 0 keeps the earlier hit.
void TStrih::Find(const TElemTypes& Types, const Pnt& P, double& Dist, Pnt& Pn, int& Index)
{
  const double incoming = Dist;
  double best = Dist;
  double d = Dist;
  Pnt bestPn = Pn;
  int bestIndex = Index;
  for (int i = 0; i < Structur->Count(); ++i) {
    TElement& e = *Structur->Items(i);
    Pnt pn = Pn;
    int local = 0;
    // The element's own index goes to local and is discarded, because Index reports the position
    // within the contour.
    AsVisible(e, [&] { e.Find(Types, P, d, pn, local); });
    if (d < best) {
      best = d;
      bestIndex = i;
      bestPn = pn;
    }
  }
  if (Types[ElemHatch] && PntInObl(P, Structur.get())) {
    best = 0;
    bestIndex = 0;
    bestPn = P;
  }
  if (best < incoming) {
    Dist = best;
    Pn = bestPn;
    Index = bestIndex;
  }
}

void TStrih::Inokno(const Pnt& p1, const Pnt& p2, uint8_t peres, bool& us)
{
  us = false;
  // Stops at the first contour element that reports a hit, so one is enough to select the hatch;
  // an empty contour is never selected.
  for (int i = 0; i < Structur->Count() && !us; ++i) {
    TElement& e = *Structur->Items(i);
    AsVisible(e, [&] { e.Inokno(p1, p2, peres, us); });
  }
}

void TStrih::SaveToFile(TMvrStreamWrapper& S, int AVersion)
{
  // The field order is the file format. The header carries the number of inner records, which the
  // base class writes after the hatch's own fields.
  WriteElHeader(S, RecHatch, InnerRecordCount());
  S.WriteWord(tips);
  S.WriteDouble(steps);
  SaveTo(S, ColorEl);
  S.WriteSmallInt(naks);
  TStructurs::SaveToFile(S, AVersion);
}

TOblWriteGuard NewStrih(TOblBufer& Obl, TPColor Color, uint16_t Type, int16_t Angle, double Step)
{
  auto h = std::make_unique<TStrih>(Color, Type, Angle, Step);
  // The inner list's address is taken first because h is empty after the move; the list itself
  // stays where it is on the heap.
  TOblBufer* inner = h->Structur.get();
  Obl.Add(std::move(h));
  return TOblWriteGuard(inner);
}

// ---- TSplain

TSplain::TSplain(TPColor Col, uint16_t LineType, uint16_t Kind) : TStructurs(ElemSpline, Col), tipspl(Kind)
{
  tipl = LineType;
}

std::unique_ptr<TElement> TSplain::Copy() const
{
  auto p = std::make_unique<TSplain>(ColorEl, tipl, tipspl);
  p->countspl = countspl;
  p->masx = masx;
  p->masy = masy;
  CopyStructTo(*p);
  return p;
}

void TSplain::Draw()
{
  if (TmpNotWidim)
    return;
  // The inner pieces take the spline's current type and colour before every draw, so values of
  // their own do not last.
  for (int i = 0; i < Structur->Count(); ++i) {
    TElement& e = *Structur->Items(i);
    e.tipl = tipl;
    e.ColorEl = ColorEl;
  }
  TStructurs::Draw();
}

// Passes the given nodes, not necessarily the stored ones, to the spline service together with
// this spline's type, colour, thickness and kind. Callers that pass Write as true first set a
// TOblWriteGuard on the list that is to receive the curve. Without a DrawSpline service nothing is
// produced, so a list cleared beforehand stays empty.
void TSplain::ComputeCurve(bool Write, int Count, const Mas_PointSplain& Xs, const Mas_PointSplain& Ys,
                           bool Normal) const
{
  const TDraftServices& s = DraftServices();
  if (s.ClearSplinePoints)
    s.ClearSplinePoints();
  if (s.DrawSpline)
    s.DrawSpline(TSplineCall{.LineType = tipl,
                             .Color = ColorEl,
                             .Style = 1,
                             .Thickness = tolst,
                             .Xs = Xs.data(),
                             .Ys = Ys.data(),
                             .Count = ClampedCount(Count),
                             .Kind = tipspl,
                             .Normal = Normal,
                             .Write = Write});
}

bool TSplain::NewTL_Color(int tl, TPColor Cl)
{
  if (!TElement::NewTL_Color(tl, Cl))
    return false;
  // The curve is computed anew instead of recoloured. The list must be emptied first, or the old
  // pieces would remain beside the new ones.
  Structur->AllClear();
  TOblWriteGuard write(Structur.get());
  ComputeCurve(true, countspl, masx, masy);
  return true;
}

void TSplain::DaiPnt(double m)
{
  for (int i = 0; i < ClampedCount(countspl); ++i)
    SnapPointOf({masx[size_t(i)], masy[size_t(i)]}, m);
}

void TSplain::Sdwig(double dx, double dy)
{
  // Nodes and curve are stored separately, so both have to shift; otherwise the next recalculation
  // would put the curve back in its old place.
  TStructurs::Sdwig(dx, dy);
  for (int i = 0; i < ClampedCount(countspl); ++i) {
    masx[size_t(i)] += dx;
    masy[size_t(i)] += dy;
  }
}

void TSplain::Affin(bool gde, double fi, double dx, double dy, double ms, const Pnt& tpov, bool ris)
{
  TOblBufer* dest = ris ? &CommitTarget(*this, gde) : nullptr;
  // The count before the base call lets AddedTo find the spline that the call appended, whose
  // nodes are then set from this spline's transformed ones. A preview has no target list and
  // leaves the nodes alone.
  const int before = dest ? dest->Count() : 0;
  TStructurs::Affin(gde, fi, dx, dy, ms, tpov, ris);
  if (!dest)
    return;
  if (TSplain* made = AddedTo<TSplain>(*dest, before))
    for (int i = 0; i < ClampedCount(countspl); ++i) {
      Pnt p{masx[size_t(i)], masy[size_t(i)]};
      TransformPnt(p, tpov, fi, dx, dy, ms);
      made->masx[size_t(i)] = p.xp;
      made->masy[size_t(i)] = p.yp;
    }
}

void TSplain::Summet(bool gde, const LIN& l, bool ris)
{
  Mas_PointSplain xs = masx, ys = masy;
  for (int i = 0; i < ClampedCount(countspl); ++i) {
    Pnt p{xs[size_t(i)], ys[size_t(i)]};
    MirrorPnt(p, l);
    xs[size_t(i)] = p.xp;
    ys[size_t(i)] = p.yp;
  }
  TOblBufer* dest = ris ? &CommitTarget(*this, gde) : nullptr;
  const int before = dest ? dest->Count() : 0;
  TStructurs::Summet(gde, l, ris);
  TSplain* target = dest ? AddedTo<TSplain>(*dest, before) : this;
  if (target) {
    target->masx = xs;
    target->masy = ys;
  }
}

// Moves only the nodes inside the stretch window and recomputes the curve through all of them.
// With nodes at x = 0, 10, 20, a window around the middle one and dx = 5, the curve runs through
// 0, 15, 20. The work is done on copies of the arrays, so this spline keeps its own nodes in
// preview and commit alike.
void TSplain::LinRN(bool gde, double dx, double dy)
{
  Mas_PointSplain xs = masx, ys = masy;
  const int n = ClampedCount(countspl);
  for (int i = 0; i < n; ++i)
    if (InStretchWindow({xs[size_t(i)], ys[size_t(i)]})) {
      xs[size_t(i)] += dx;
      ys[size_t(i)] += dy;
    }
  if (!gde) {
    ComputeCurve(false, n, xs, ys, false);
    return;
  }
  TOblBufer& dest = WriteTarget();
  // Copy() also brings the old curve along, which is why the new element's list is cleared before
  // the stretched curve is written into it.
  TSplain* copy = static_cast<TSplain*>(dest.Add(Copy()));
  if (!copy)
    return;
  copy->Structur->AllClear();
  {
    TOblWriteGuard write(copy->Structur.get());
    ComputeCurve(true, n, xs, ys, false);
  }
  copy->masx = xs;
  copy->masy = ys;
}

void TSplain::PntRN(bool gde, double dx, double dy)
{
  LinRN(gde, dx, dy);
}

// Shared by the angular and radial stretch: Move gives the new place of each node inside the
// stretch window. There is no preview branch, so every call adds a new spline to the write target,
// even if no node lies in the window.
void TSplain::StretchInto(const std::function<Pnt(const Pnt&)>& Move)
{
  Mas_PointSplain xs = masx, ys = masy;
  const int n = ClampedCount(countspl);
  for (int i = 0; i < n; ++i) {
    const Pnt p{xs[size_t(i)], ys[size_t(i)]};
    if (InStretchWindow(p)) {
      const Pnt q = Move(p);
      xs[size_t(i)] = q.xp;
      ys[size_t(i)] = q.yp;
    }
  }
  TOblBufer& dest = WriteTarget();
  TSplain* copy = static_cast<TSplain*>(dest.Add(Copy()));
  if (!copy)
    return;
  copy->masx = xs;
  copy->masy = ys;
  copy->Structur->AllClear();
  TOblWriteGuard write(copy->Structur.get());
  ComputeCurve(true, n, xs, ys);
}

void TSplain::UglRN(const Pnt& pc, double fi, bool)
{
  StretchInto([&](const Pnt& p) { return StretchTurned(p, pc, fi); });
}

void TSplain::RadRN(const Pnt& pc, double dr)
{
  StretchInto([&](const Pnt& p) { return StretchPushed(p, pc, dr); });
}

void TSplain::SaveToFile(TMvrStreamWrapper& S, int AVersion)
{
  WriteElHeader(S, RecSpline, InnerRecordCount());
  S.WriteWord(tipl);
  S.WriteDouble(tolst);
  SaveTo(S, ColorEl);
  S.WriteWord(tipspl);
  S.WriteWord(static_cast<uint16_t>(ClampedCount(countspl)));
  // The arrays are passed whole, not cut to the node count written before them.
  S.WriteDoubleArray(masx);
  S.WriteDoubleArray(masy);
  TStructurs::SaveToFile(S, AVersion);
}

// Stores the nodes only. The curve pieces have to be written by the caller while the returned
// guard is alive.
TOblWriteGuard AddSplain(TOblBufer& Obl, TPColor Color, uint16_t LineType, const double* Ys, const double* Xs,
                         int Count, uint16_t Kind)
{
  auto s = std::make_unique<TSplain>(Color, LineType, Kind);
  SetPoints(*s, Ys, Xs, Count);
  TOblBufer* inner = s->Structur.get();
  Obl.Add(std::move(s));
  return TOblWriteGuard(inner);
}

// Works like AddSplain but places the spline at Index. Kind and LineType come in the opposite
// order here, and both are uint16_t, so a mix-up compiles silently.
TOblWriteGuard InsertSplain(TOblBufer& Obl, int Index, TPColor Color, const double* Ys, const double* Xs, int Count,
                            uint16_t Kind, uint16_t LineType)
{
  auto s = std::make_unique<TSplain>(Color, LineType, Kind);
  SetPoints(*s, Ys, Xs, Count);
  TOblBufer* inner = s->Structur.get();
  Obl.Insert(Index, std::move(s));
  return TOblWriteGuard(inner);
}

// ---- pictures

TRasterPicture TRasterPicture::FromBmp(std::vector<uint8_t> Bytes)
{
  TRasterPicture p;
  p.Bmp = std::move(Bytes);
  // If decoding fails, Image stays null but the bytes are kept, so the picture can still be
  // measured from its header and saved unchanged.
  if (!p.Bmp.empty())
    p.Image.loadFromData(p.Bmp.data(), int(p.Bmp.size()), "BMP");
  return p;
}

TRasterPicture TRasterPicture::FromImage(const QImage& Image)
{
  TRasterPicture p;
  p.Image = Image;
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  // The image is encoded as BMP because SaveToFile writes the bytes, not the decoded image.
  Image.save(&buffer, "BMP");
  p.Bmp.assign(bytes.begin(), bytes.end());
  return p;
}

namespace {

// Width at offset 18, height at 22 of the BMP file (the info header after the file
// header); a negative height marks a top-down picture.
int HeaderInt(const std::vector<uint8_t>& B, size_t Offset)
{
  // 26 bytes are just enough for the four-byte height at offset 22. Data that is shorter or lacks
  // the BM mark measures 0.
  if (B.size() < 26 || B[0] != 'B' || B[1] != 'M')
    return 0;
  int32_t v = 0;
  std::memcpy(&v, B.data() + Offset, 4);
  // A stored height of -480 gives 480. INT32_MIN has no positive counterpart, so std::abs would
  // overflow on it.
  return v == INT32_MIN ? 0 : std::abs(v);
}

} // namespace

int TRasterPicture::PixelWidth() const
{
  return Image.isNull() ? HeaderInt(Bmp, 18) : Image.width();
}

int TRasterPicture::PixelHeight() const
{
  return Image.isNull() ? HeaderInt(Bmp, 22) : Image.height();
}

TRastr::TRastr(TPColor Col, const Pnt& Corner, TRasterPicture Picture, double Kx, double Ky)
    : TElement(ElemRaster, Col, 1, 0, 0, 0), Tp(Corner), Bit(std::move(Picture)), kx(Kx), ky(Ky)
{
  UpdateCorners();
}

// Must run again whenever the corner, the pixel size, the factors or the drawing scale change. For
// example, 400 pixels at 4 per mm with scale 2 and kx 1 give a width of 400 / 4 / 2 = 50.
void TRastr::UpdateCorners()
{
  const TEditorContext& c = Editor();
  const double m = c.Drafting.MstbTek;
  tk = {Tp.xp + Bit.PixelWidth() / c.PixPerMmX / m * kx, Tp.yp + Bit.PixelHeight() / c.PixPerMmY / m * ky};
  Tp1 = {tk.xp, Tp.yp};
  Tp2 = {Tp.xp, tk.yp};
}

void TRastr::ScreenRect(const Pnt& P, int& l, int& t, int& r, int& b) const
{
  const double k = Editor().KFokno;
  const int h = int(std::lround(Bit.PixelHeight() * k * ky));
  const int w = int(std::lround(Bit.PixelWidth() * k * kx));
  int sx = 0, sy = 0;
  WorldToScreen(P.xp, P.yp, sx, sy);
  l = sx;
  // P is the lower left corner and screen y grows downwards, so the picture extends upwards from
  // it: with sy = 300 and h = 120 it covers 180 to 300.
  t = sy - h;
  r = sx + w;
  b = sy;
}

void TRastr::RisRamk(const Pnt& P) const
{
  int l, t, r, b;
  ScreenRect(P, l, t, r, b);
  DrawScreenRect(0, l, t, r, b);
}

std::unique_ptr<TElement> TRastr::Copy() const
{
  auto p = std::make_unique<TRastr>(ColorEl, Tp, Bit, kx, ky);
  p->widim = widim;
  // The constructor has just computed tk from the current scale; this restores the value stored in
  // the source.
  p->tk = tk;
  CopyBaseTo(*p);
  return p;
}

void TRastr::Draw()
{
  if (TmpNotWidim)
    return;
  const TEditorContext& c = Editor();
  int l, t, r, b;
  ScreenRect(Tp, l, t, r, b);
  // Done before the canvas test, so the corners follow the current scale even when there is
  // nothing to draw on.
  UpdateCorners();
  if (!c.CanvasTek)
    return;
  if (!Bit.Image.isNull())
    c.CanvasTek->StretchImage(Bit.Image, l, t, r, b);
  // A picture that does not decode still shows where it stands.
  if (c.PaintBoxTek || Bit.Image.isNull())
    DrawScreenRect(jrk ? 3 : 1, l, t, r, b);
}

void TRastr::Delete()
{
  const TEditorContext& c = Editor();
  if (!c.CanvasTek)
    return;
  int l, t, r, b;
  ScreenRect(Tp, l, t, r, b);
  // Fills the picture's area with the background colour, then draws its frame in mode 2.
  c.CanvasTek->SetPen(c.DrawSettings.ColorFon, TPenMode::Copy, 1);
  c.CanvasTek->Polygon({{l, t}, {r, t}, {r, b}, {l, b}}, true);
  c.CanvasTek->SetPen(0, TPenMode::Copy, 1);
  DrawScreenRect(2, l, t, r, b);
}

void TRastr::Sdwig(double dx, double dy)
{
  for (Pnt* p : {&Tp, &Tp1, &tk, &Tp2})
    MovePnt(*p, dx, dy);
}

void TRastr::Affin(bool gde, double fi, double dx, double dy, double ms, const Pnt& tpov, bool ris)
{
  // Only the corner moves: a picture is neither turned nor scaled.
  Pnt p = Tp;
  // Rotation and scale still affect where the corner lands: a half turn about the origin takes
  // (10, 0) to (-10, 0), with the picture itself staying upright.
  TransformPnt(p, tpov, fi, dx, dy, ms);
  if (ris)
    AddRastr(CommitTarget(*this, gde), p, Bit, kx, ky);
  else
    RisRamk(p);
}

void TRastr::LinRN(bool gde, double dx, double dy)
{
  const Pnt p{Tp.xp + dx, Tp.yp + dy};
  if (gde)
    AddRastr(WriteTarget(), p, Bit, kx, ky);
  else
    RisRamk(p);
}

void TRastr::PntRN(bool gde, double dx, double dy)
{
  LinRN(gde, dx, dy);
}

void TRastr::Gabarit(Pnt& p1, Pnt& p2)
{
  UpdateCorners();
  p1 = Tp;
  p2 = tk;
}

// Measures to the four sides, not to the area: in a 10 by 10 picture with its corner at the
// origin, the point (5, 3) is 3 away, from the bottom side.
void TRastr::Find(const TElemTypes&, const Pnt& P, double& Dist, Pnt& Pn, int&)
{
  double best = 0;
  Pnt bestPn;
  bool first = true;
  for (const LIN& side : {LIN{Tp, Tp1}, LIN{Tp1, tk}, LIN{tk, Tp2}, LIN{Tp2, Tp}}) {
    double d = 0;
    Pnt f;
    NearestPntOnLin(1, P, side, f, d);
    if (first || d < best) {
      best = d;
      bestPn = f;
      first = false;
    }
  }
  Dist = best;
  Pn = bestPn;
}

void TRastr::Inokno(const Pnt& p1, const Pnt& p2, uint8_t peres, bool& us)
{
  // Modes 4 and 5 never select a picture. In the others both opposite corners must lie in the
  // window; as the sides are parallel to the axes, that covers the whole picture.
  us = peres != 4 && peres != 5 && InWindow(Tp, p1, p2) && InWindow(tk, p1, p2);
}

void TRastr::SaveToFile(TMvrStreamWrapper& S, int)
{
  WriteElHeader(S, RecRaster, 0);
  SaveTo(S, Tp);
  // The byte count precedes the block so that a reader knows its length. The other corners are not
  // saved, since they follow from Tp, the picture and the factors.
  S.WriteInteger(int32_t(Bit.Bmp.size()));
  S.WriteDouble(kx);
  S.WriteDouble(ky);
  if (!Bit.Bmp.empty())
    S.WriteBlock(Bit.Bmp.data(), int64_t(Bit.Bmp.size()));
}

// Takes the colour of line type 1 from the current settings and draws the new picture at once
// unless drawing is switched off.
TRastr* AddRastr(TOblBufer& Obl, const Pnt& Corner, const TRasterPicture& Picture, double Kx, double Ky)
{
  const TEditorContext& c = Editor();
  auto r = std::make_unique<TRastr>(c.Drafting.LineColors[1], Limited(Corner), Picture, Kx, Ky);
  TRastr* made = static_cast<TRastr*>(Obl.Add(std::move(r)));
  if (!c.NotDraw)
    made->Draw();
  return made;
}

// ---- lights

TMvrLight::TMvrLight(TPColor Col) : TElement(ElemLight, Col, 1, 0, 0, 0) {}
