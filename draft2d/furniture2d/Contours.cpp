/*
 * Joins loose 2D segments into closed, oriented contours, splits them into convex pieces and
 * prepares flat faces for the wire-frame view. Segments are gathered in a TKontur, RazbitNaKontura
 * chains them into loops, SetVlogenieKontura finds which loop lies inside which, and Triangle
 * relies on those nesting numbers to cut the result up. A TPoligon takes its plane from GetNaprCos
 * and then its view lines and outline from ZapolniSpLine3D, both under the matrix current in
 * WireFrame(). Point comparisons follow the shared Editor().Eps2D, so code that changes the
 * tolerance changes which ends count as joined.
 */
#include "draft2d/furniture2d/Contours.h"

#include "draft2d/base/EditorContext.h"
#include "draft2d/base/PlaneGeometry.h"
#include "draft2d/elements/Primitives.h"
#include "draft2d/furniture2d/MeshPanel.h"
#include "draft2d/furniture2d/WireFrameContext.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Karkas3D {

using namespace GprDatKarkas3D;

namespace {

constexpr double Pi = std::numbers::pi;

// The sign gives the turn from s to t, positive to the left. The value is not normalised and grows
// with both lengths: directions (10, 0) and (0, 5) give 50.
double Cross(const LIN& s, const LIN& t)
{
  return (s.pl2.xp - s.pl1.xp) * (t.pl2.yp - t.pl1.yp) - (s.pl2.yp - s.pl1.yp) * (t.pl2.xp - t.pl1.xp);
}

bool SameEnds(const LIN& a, const LIN& b)
{
  return (PntEqual(a.pl1, b.pl1) && PntEqual(a.pl2, b.pl2)) || (PntEqual(a.pl1, b.pl2) && PntEqual(a.pl2, b.pl1));
}

TGranDug Turned(TGranDug g) { return g == gdBegin ? gdEnd : (g == gdEnd ? gdBegin : g); }

// gdBegin and gdEnd depend on the direction of travel, so they swap together with the ends;
// gdNaDuge stays.
void Reverse(TLinKont& k)
{
  std::swap(k.Seg().pl1, k.Seg().pl2);
  k.GranDug = Turned(k.GranDug);
}

// A probe direction may pass through a corner; after this many tries the count of
// the last one stands.
constexpr int ProbeTries = 1000;

} // namespace

void TSpLine3D::Add(const ZLine3D& L3D)
{
  if (Distance3D(L3D.p1, L3D.p2) < Editor().Eps2D)
    return;
  for (const auto& l : FItems) {
    const ZLine3D& m = l->L3D;
    if ((EqualPoint3D(m.p1, L3D.p1) && EqualPoint3D(m.p2, L3D.p2)) ||
        (EqualPoint3D(m.p1, L3D.p2) && EqualPoint3D(m.p2, L3D.p1)))
      return;
  }
  auto l = std::make_unique<TLine3D>();
  l->L3D = L3D;
  FItems.push_back(std::move(l));
}

TLinKont::TLinKont(const LIN& l, int tl, int FNomDug, TElKont EK, TGranDug GrD)
    : LL(std::make_unique<TLin>(TPColor{}, uint16_t(tl), 0, 0, 0, l)), ElKont(EK), GranDug(GrD),
      NomDug(EK != ekOtr ? FNomDug : -1)
{
}

TLinKont::~TLinKont() = default;

LIN& TLinKont::Seg() const { return LL->Tli; }

int TLinKont::LineType() const { return LL->tipl; }

void TSegmentEnds::Clear()
{
  FCell = 0;
  FFiled = 0;
  FKeys.clear();
  FHead.clear();
  FCells = 0;
  FNext.clear();
  FItem.clear();
  FWide.clear();
}

bool TSegmentEnds::CellOf(const Pnt& P, int64_t& X, int64_t& Y) const
{
  // Far beyond any drawing the cells would not fit their numbers.
  constexpr double Limit = 1e15;
  const double x = std::floor(P.xp / FCell), y = std::floor(P.yp / FCell);
  // The negated form also refuses NaN, for which both comparisons are false. Past this test the
  // conversions to int64_t fit.
  if (!(std::fabs(x) < Limit && std::fabs(y) < Limit))
    return false;
  X = int64_t(x);
  Y = int64_t(y);
  return true;
}

uint64_t TSegmentEnds::Key(int64_t X, int64_t Y)
{
  // Two cells sharing a key only add candidates, which the ends' test rejects.
  uint64_t h = uint64_t(X) * 0x9e3779b97f4a7c15ULL ^ (uint64_t(Y) + 0x632be59bd9b4e019ULL) * 0xbf58476d1ce4e5b9ULL;
  return h ^ (h >> 29);
}

void TSegmentEnds::FileEnd(const Pnt& P, int Item)
{
  int64_t x = 0, y = 0;
  if (!CellOf(P, x, y)) {
    // The two ends of a segment are filed one after the other, so looking at the last entry is
    // enough to list it once.
    if (FWide.empty() || FWide.back() != Item)
      FWide.push_back(Item);
    return;
  }
  // Keeps the table at most half full, so that Slot meets an empty slot and stops. The first end
  // makes 64 slots; the 33rd cell, as 2 * 33 > 64, makes 128.
  if (2 * (FCells + 1) > FHead.size()) {
    // Twice as many slots, every cell filed again.
    std::vector<uint64_t> keys(std::max<size_t>(64, 2 * FHead.size()));
    std::vector<int> heads(keys.size(), -1);
    // After the swaps the members hold the empty new table, whose size Slot masks with, and the
    // locals hold the old one. The chains survive because they link entry numbers, not slots.
    std::swap(keys, FKeys);
    std::swap(heads, FHead);
    for (size_t i = 0; i < heads.size(); ++i)
      if (heads[i] >= 0) {
        const size_t s = Slot(keys[i]);
        FKeys[s] = keys[i];
        FHead[s] = heads[i];
      }
  }
  const uint64_t key = Key(x, y);
  const size_t s = Slot(key);
  if (FHead[s] < 0) {
    FKeys[s] = key;
    ++FCells;
  }
  // The new entry becomes the head of its cell's chain and points to the former head, or to -1.
  // FNext and FItem grow together and share one index.
  FNext.push_back(FHead[s]);
  FItem.push_back(Item);
  FHead[s] = int(FItem.size() - 1);
}

void TSegmentEnds::File(const LIN& S, double Cell)
{
  FCell = Cell;
  const int item = int(FFiled++);
  FileEnd(S.pl1, item);
  FileEnd(S.pl2, item);
}

// Appending leaves FEnds alone, because FindLinKont files whatever was added since its last call.
void TKontur::Add(const LIN& l, int tl, int FNomDug, TElKont EK, TGranDug GrD)
{
  if (PntEqual(l.pl1, l.pl2))
    return;
  if (tl != LineNever && FindLinKont(l))
    return;
  FItems.push_back(std::make_unique<TLinKont>(l, tl, FNomDug, EK, GrD));
}

// A segment that matches either way round has an end near L.pl1, so one lookup is enough.
// Candidates come unordered; keeping the lowest index gives the same answer as the plain scan used
// when the tolerance yields no usable cell.
TLinKont* TKontur::FindLinKont(const LIN& L) const
{
  // Ends within the tolerance lie in one cell or two neighbouring ones when the cells
  // are twice as wide as the tolerance.
  const double cell = 2 * Editor().Eps2D;
  if (!(cell > 0) || !std::isfinite(cell)) {
    for (const auto& k : FItems)
      if (SameEnds(k->Seg(), L))
        return k.get();
    return nullptr;
  }
  // The cell side follows Eps2D, so after a change of tolerance everything is filed anew.
  if (FEnds.Cell() != cell)
    FEnds.Clear();
  while (FEnds.Filed() < FItems.size())
    FEnds.File(FItems[FEnds.Filed()]->Seg(), cell);
  int first = -1;
  FEnds.Near(L.pl1, [&](int i) {
    if ((first < 0 || i < first) && SameEnds(FItems[size_t(i)]->Seg(), L))
      first = i;
  });
  return first < 0 ? nullptr : FItems[size_t(first)].get();
}

// Both the ends and the order must turn to keep the chain joined: a-b, b-c, c-a becomes a-c, c-b,
// b-a.
void TKontur::ZamenaOrient()
{
  FEnds.Clear();
  for (auto& k : FItems)
    Reverse(*k);
  std::reverse(FItems.begin(), FItems.end());
}

std::vector<std::unique_ptr<TLinKont>> TKontur::TakeFirst(int N)
{
  FEnds.Clear();
  std::vector<std::unique_ptr<TLinKont>> r;
  for (int i = 0; i < N && i < Count(); ++i)
    r.push_back(std::move(FItems[size_t(i)]));
  FItems.erase(FItems.begin(), FItems.begin() + std::ptrdiff_t(r.size()));
  return r;
}

void TKontur::ShiftBack(const Pnt& D)
{
  FEnds.Clear();
  for (auto& k : FItems) {
    LIN& s = k->Seg();
    s.pl1 = s.pl1 - D;
    s.pl2 = s.pl2 - D;
  }
}

// Merges neighbours whose directions are parallel, the last segment being followed by the first:
// (0,0)-(5,0) and (5,0)-(10,0) become (0,0)-(10,0) with the attributes of the earlier one. A loop
// that merely goes there and back shrinks to nothing, which RazbitNaKontura then discards.
void TKontur::ObjedOtrezki()
{
  FEnds.Clear();
  int i = 0;
  while (i <= Count() - 1) {
    const int j = i == Count() - 1 ? 0 : i + 1;
    if (std::fabs(Cross(FItems[size_t(i)]->Seg(), FItems[size_t(j)]->Seg())) < 1e-6) {
      FItems[size_t(i)]->Seg().pl2 = FItems[size_t(j)]->Seg().pl2;
      FItems.erase(FItems.begin() + j);
      // Erasing shifts the indices, and the longer segment has a new neighbour, so the scan starts
      // over. Each merge removes a segment, so it ends.
      i = 0;
    } else {
      ++i;
    }
  }
}

// Compares the turn at each corner with the first one. A straight first corner counts as a right
// turn, so parallel neighbours should be merged beforehand. An empty contour keeps its flag.
void TKontur::SetVipukl()
{
  if (FItems.empty())
    return;
  Vipukl = true;
  int sign = 0;
  for (int i = 0; i < Count(); ++i) {
    const int j = i == Count() - 1 ? 0 : i + 1;
    const double c = Cross(FItems[size_t(i)]->Seg(), FItems[size_t(j)]->Seg());
    if (i == 0) {
      sign = c <= 0 ? -1 : 1;
    } else if (sign * c < 0) {
      Vipukl = false;
      return;
    }
  }
}

// Sends a long line through p and counts the crossings on either side; an odd count on a side
// means inside. In a square from (0,0) to (10,10), the point (5,5) gets one on each side, while
// (20,5) gets none or two on the left. An empty contour gives gpSnarugi.
TGdePoint TKontur::PointInKontur(const Pnt& p) const
{
  TWireFrameContext& w = WireFrame();
  int right = 0, left = 0;
  for (int attempt = 0; attempt < ProbeTries; ++attempt) {
    const double a = w.RandomProbeDegrees() * Pi / 180;
    const Pnt d{std::cos(a) * 1e6, std::sin(a) * 1e6};
    const LIN probe{p - d, p + d};
    right = left = 0;
    bool again = false;
    for (const auto& k : FItems) {
      uint8_t code = 0;
      Pnt x;
      IntersectLinSegments(probe, k->Seg(), code, x);
      if (code != 1)
        continue;
      if (PntEqual(x, p))
        return gpNaGranice;
      // A crossing at a corner belongs to two segments and would spoil the parity, so another
      // direction is tried.
      if (PntEqual(x, k->Seg().pl1) || PntEqual(x, k->Seg().pl2)) {
        again = true;
        break;
      }
      if (x.xp >= p.xp)
        ++right;
      else
        ++left;
    }
    if (!again)
      break;
  }
  return (right % 2 == 0 && left % 2 == 0) ? gpSnarugi : gpVnutri;
}

// Tests a point 0.01 beside the middle of the first segment, so the answer rests on the side
// OffsetPntFromLin takes for a positive distance. A contour thinner than that offset cannot be
// judged this way, and a point on the boundary gives -1.
int TKontur::NaprObhoda() const
{
  if (FItems.empty())
    return 0;
  const LIN& s = FItems[0]->Seg();
  const Pnt q = OffsetPntFromLin(s, LinMiddle(s), 0.01);
  return PointInKontur(q) == gpVnutri ? 1 : -1;
}

// Reorders the segments in place into a chain from the first one and returns how many close the
// loop, or 0. With (0,0)-(10,0), (0,10)-(0,0), (10,0)-(0,10) the third moves to second place and
// the answer is 3. Ends up to the wider tolerance of 0.1 apart count as joined.
int TKontur::KolElemDoZamik(bool Del)
{
  FEnds.Clear();
  TEps2DGuard eps(0.1);
  if (FItems.empty())
    return 0;
  const Pnt s = FItems[0]->Seg().pl1;
  for (int i = 0; i < Count(); ++i) {
    const Pnt e = FItems[size_t(i)]->Seg().pl2;
    if (PntEqual(e, s))
      return i + 1;
    for (int j = i + 1; j < Count(); ++j) {
      TLinKont& k = *FItems[size_t(j)];
      if (PntEqual(k.Seg().pl1, e)) {
        // Snapping the start onto the previous end closes the small gap the wide tolerance let
        // through.
        k.Seg().pl1 = e;
      } else if (PntEqual(k.Seg().pl2, e)) {
        Reverse(k);
        k.Seg().pl1 = e;
      } else {
        continue;
      }
      if (j != i + 1) {
        auto moved = std::move(FItems[size_t(j)]);
        FItems.erase(FItems.begin() + j);
        FItems.insert(FItems.begin() + i + 1, std::move(moved));
      }
      break;
    }
  }
  // Dropping the first segment of a chain that does not close lets the caller try again from the
  // next one.
  if (Del && !FItems.empty())
    FItems.erase(FItems.begin());
  return 0;
}

// Reports up to two crossings of the projected line, ordered from its start, which is enough for a
// convex contour. A line that projects to a point gives n = 0; an edge with the same ends as the
// line stops the search with what was found so far.
void TKontur::GetPointPrs(const ZLine3D& L3D, bool VklKasanie, int& n, Pnt& p1, Pnt& p2, bool& Kas1,
                          bool& Kas2) const
{
  n = 0;
  p1 = p2 = {};
  Kas1 = Kas2 = false;
  const LIN qr = Line3DToLin(L3D);
  if (PntEqual(qr.pl1, qr.pl2))
    return;
  for (const auto& k : FItems) {
    if (SameEnds(k->Seg(), qr))
      return;
    uint8_t code = 0;
    Pnt x;
    IntersectLinSegments(qr, k->Seg(), code, x);
    if (code != 1)
      continue;
    // A line through a corner meets both adjoining edges at one point, which must count once.
    if (n == 1 && PntEqual(x, p1))
      continue;
    const bool touch = PntEqual(x, k->Seg().pl1) || PntEqual(x, k->Seg().pl2) || PntEqual(x, qr.pl1) ||
                       PntEqual(x, qr.pl2);
    if (touch && !VklKasanie)
      continue;
    ++n;
    if (n == 1) {
      p1 = x;
      Kas1 = touch;
    } else {
      p2 = x;
      Kas2 = touch;
      if (PntDistance(qr.pl1, p2) < PntDistance(qr.pl1, p1)) {
        std::swap(p1, p2);
        std::swap(Kas1, Kas2);
      }
      return;
    }
  }
}

TKontur& TSpKonturov::Add()
{
  FItems.push_back(std::make_unique<TKontur>());
  return *FItems.back();
}

// Empties Kontur into separate loops. Each pass takes out a closed loop or, through
// KolElemDoZamik(true), one segment that leads nowhere, so the work ends; the empty contours added
// by failed passes are removed at the end.
void TSpKonturov::RazbitNaKontura(TKontur& Kontur)
{
  for (;;) {
    const int i = Kontur.KolElemDoZamik(true);
    if (i != Kontur.Count()) {
      TKontur& c = Add();
      for (auto& k : Kontur.TakeFirst(i))
        c.Add(k->Seg(), k->LineType(), k->NomDug, k->ElKont, k->GranDug);
      continue;
    }
    if (i > 2 && Kontur.KolElemDoZamik(true) == Kontur.Count()) {
      TKontur& c = Add();
      for (auto& k : Kontur.TakeFirst(Kontur.Count()))
        c.Add(k->Seg(), k->LineType(), k->NomDug, k->ElKont, k->GranDug);
    }
    Kontur.AllClear();
    break;
  }
  // The order matters: merging removes straight corners that would mislead SetVipukl, and the
  // direction is settled on the merged outline.
  for (auto& c : FItems)
    c->ObjedOtrezki();
  for (auto& c : FItems)
    if (c->NaprObhoda() != 1)
      c->ZamenaOrient();
  for (auto& c : FItems)
    c->SetVipukl();
  for (int i = Count() - 1; i >= 0; --i)
    if (FItems[size_t(i)]->Count() < 3)
      FItems.erase(FItems.begin() + i);
}

// One point of a contour speaks for all of it, so contours are expected not to cross. When several
// contain it, the lowest index wins.
void TSpKonturov::SetVlogenieKontura()
{
  for (int i = 0; i < Count(); ++i)
    FItems[size_t(i)]->Nomer = i;
  for (int i = 0; i < Count(); ++i) {
    TKontur& c = *FItems[size_t(i)];
    if (c.Count() == 0)
      continue;
    const Pnt m = LinMiddle(c.Items(0).Seg());
    for (int j = 0; j < Count(); ++j)
      if (j != i && FItems[size_t(j)]->PointInKontur(m) == gpVnutri) {
        c.NomerVneshKont = j;
        break;
      }
  }
}

// Needs the numbers from SetVlogenieKontura: nested contours are reversed to run against the outer
// ones. A single convex contour is kept whole; otherwise triangles replace the list, with default
// numbers and flags.
void TSpKonturov::Triangle()
{
  for (auto& c : FItems) {
    c->SetVipukl();
    if (c->NomerVneshKont >= 0)
      c->ZamenaOrient();
  }
  if (Count() == 1 && FItems[0]->Vipukl)
    return;
  Triangle3D::TMeshPanel mesh;
  // Holds copies of the outline segments, because the contours themselves are destroyed before the
  // triangles look up their edges.
  TKontur all;
  mesh.BeginPolygon();
  for (auto& c : FItems) {
    mesh.BeginContour();
    for (int i = 0; i < c->Count(); ++i) {
      const TLinKont& k = c->Items(i);
      mesh.AddContourVertex({k.Seg().pl1.xp, k.Seg().pl1.yp, 0});
      all.Add(k.Seg(), k.LineType(), k.NomDug, k.ElKont, k.GranDug);
    }
    mesh.EndContour();
  }
  mesh.EndPolygon();
  FItems.clear();
  for (int t = 0; t < mesh.TriangleCount(); ++t) {
    const Triangle3D::TSTriangle& tr = *mesh.GetTriangle(t);
    const int v[3] = {tr.V1, tr.V2, tr.V3};
    TKontur& c = Add();
    for (int e = 0; e < 3; ++e) {
      const Triangle3D::TSVector& a = *mesh.GetVertex(v[e]);
      const Triangle3D::TSVector& b = *mesh.GetVertex(v[(e + 1) % 3]);
      const LIN edge{{a.x, a.y}, {b.x, b.y}};
      // Bit e of VState belongs to the edge from vertex e to the next: 5 sends edges 0 and 2 to
      // the search, which restores their line type and arc data. Other edges are cuts and get
      // LineNever.
      const TLinKont* on = (tr.VState & (1 << e)) ? all.FindLinKont(edge) : nullptr;
      if (on)
        c.Add(on->Seg(), on->LineType(), on->NomDug, on->ElKont, on->GranDug);
      else
        c.Add(edge, LineNever, -1, ekOtr, gdNaDuge);
    }
  }
}

void TSpKonturov::ZamenaOrient()
{
  for (auto& c : FItems)
    c->ZamenaOrient();
}

void TPoligon::Add(const ZLine3D& L3D)
{
  auto l = std::make_unique<TLine3D>();
  l->L3D = L3D;
  FItems.push_back(std::move(l));
}

// Zero on the plane, with the sign telling the side: for A = B = 0, C = 1, D = 5 a point at z = 8
// gives 3. It is a distance only while (A, B, C) has unit length.
double TPoligon::GetOtklPoint(const ZPoint3D& P) const { return A * P.x + B * P.y + C * P.z - D; }

// Meets the plane, not the face: whether the point lies within the outline is left to the caller.
// For the plane z = 5, a start at z = 0 and v = (0, 0, 20), t is 0.25. A line nearly parallel to
// the plane gives n = 0.
void TPoligon::PrsLine(const ZLine3D& L3D, int& n, ZPoint3D& Point3D, bool& Kas) const
{
  n = 0;
  Point3D = {};
  Kas = false;
  const ZPoint3D v = Line3DDirection(L3D);
  const double f = A * v.x + B * v.y + C * v.z;
  if (std::fabs(f) < 1e-6)
    return;
  const double t = -(A * L3D.p1.x + B * L3D.p1.y + C * L3D.p1.z - D) / f;
  if (t > 1 || t < 0)
    return;
  Point3D = {L3D.p1.x + t * v.x, L3D.p1.y + t * v.y, L3D.p1.z + t * v.z};
  n = 1;
  Kas = std::fabs(t) < 1e-6 || std::fabs(t - 1) < 1e-6;
}

// Tries the end of each later edge until Plane3DBy3Points accepts three points; if none will do,
// the old plane stays. The matrix must be the one ZapolniSpLine3D will use, as that method judges
// visibility by the sign of C.
void TPoligon::GetNaprCos()
{
  if (FItems.empty())
    return;
  const TSumMatrix& m = WireFrame().SumMatrixTek;
  const ZPoint3D p0 = m.GetKoord(FItems[0]->L3D.p1);
  const ZPoint3D p1 = m.GetKoord(FItems[0]->L3D.p2);
  for (size_t i = 1; i < FItems.size(); ++i) {
    double a, b, c, d;
    if (Plane3DBy3Points(p0, p1, m.GetKoord(FItems[i]->L3D.p2), a, b, c, d)) {
      A = a;
      B = b;
      C = c;
      D = d;
      return;
    }
  }
}

void TPoligon::ZapolniSpLine3D()
{
  SpLine3D.AllClear();
  Kontur.AllClear();
  TWireFrameContext& w = WireFrame();
  const TMetodDraw method = w.MetodDrawTek;
  // A face turned away leaves both lists empty here, and Gabarit keeps its former value.
  if (C <= 0 && method == mdHideLine)
    return;
  for (const auto& e : FItems) {
    int code = LineVisible;
    if (C <= 0 && method == mdShtrihLine)
      code = LineHidden;
    if (method == mdVseStrih)
      code = LineHidden;
    // Comes last so that cut edges stay undrawn whatever the drawing method.
    if (e->L3D.TipL == LineNever)
      code = LineNever;
    ZLine3D l = e->L3D;
    l.TipL = code;
    l.p1 = w.SumMatrixTek.GetKoord(e->L3D.p1);
    l.p2 = w.SumMatrixTek.GetKoord(e->L3D.p2);
    SpLine3D.Add(l);
    // An edge that shrinks to a point in the view is left out of Kontur though SpLine3D may hold
    // it, so indices in the two need not agree.
    Kontur.Add(Line3DToLin(l), code, -1, ekOtr, gdNaDuge);
  }
  // With no lines the box stays inverted, its low corner at 1e20 and its high one at -1e20.
  ZPoint3D lo{1e20, 1e20, 1e20}, hi{-1e20, -1e20, -1e20};
  for (int i = 0; i < SpLine3D.Count(); ++i)
    for (const ZPoint3D& p : {SpLine3D.Items(i).L3D.p1, SpLine3D.Items(i).L3D.p2}) {
      lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
      hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
  Gabarit.p1 = lo;
  Gabarit.p2 = hi;
}

// All four coefficients change sign together, so the plane stays where it is and its normal flips.
void TPoligon::ZamenaOrient()
{
  for (auto& e : FItems)
    std::swap(e->L3D.p1, e->L3D.p2);
  std::reverse(FItems.begin(), FItems.end());
  A = -A;
  B = -B;
  C = -C;
  D = -D;
  Kontur.ZamenaOrient();
}

} // namespace Karkas3D
