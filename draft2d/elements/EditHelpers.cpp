#include "draft2d/elements/EditHelpers.h"

#include "draft2d/base/EditorContext.h"
#include "draft2d/base/PlaneGeometry.h"
#include "draft2d/elements/Primitives.h"
#include "draft2d/model/DraftModel.h"
#include "draft2d/model/OblBufer.h"
#include "draft2d/model/OblOkn.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <numbers>
#include <set>
#include <unordered_map>
#include <vector>

namespace {

constexpr double Pi = std::numbers::pi;

void DeleteSelectedIn(TOblBufer& Obl, bool KeepBlocks)
{
  for (int i = Obl.Count() - 1; i >= 0; --i) {
    TElement* e = Obl.Items(i);
    if (e->jrk) {
      Obl.Delete(i);
    } else if (e->nom == ElemBlock && e->Inner()) {
      DeleteSelectedIn(*e->Inner(), KeepBlocks);
      if (!KeepBlocks && e->Inner()->Count() == 0 && !IsRamkaBlock(e))
        Obl.Delete(i);
    }
  }
}

template <class F>
void ForLayersFrom1(TOblWid& View, F&& Op)
{
  for (int i = 1; i < View.Count(); ++i)
    Op(*View.Items(i));
}

// ---- Contour building

bool IsChainKind(uint8_t Code)
{
  return Code == ElemLine || Code == ElemArc || Code == ElemSpline;
}

bool IsContourLineType(uint16_t T)
{
  return T == 1 || T == LineTypeThick;
}

// The ends of a chain piece: a line's points, an arc's ends, a spline's first and last
// point (those of the first and last pieces of its content).
bool PieceEnds(const TElement& E, Pnt& Start, Pnt& End)
{
  if (const auto* l = dynamic_cast<const TLin*>(&E)) {
    Start = l->Tli.pl1;
    End = l->Tli.pl2;
    return true;
  }
  if (const auto* a = dynamic_cast<const TDug*>(&E)) {
    Start = a->Tdu.pl1;
    End = a->Tdu.pl2;
    return true;
  }
  if (E.nom == ElemSpline && E.Inner() && E.Inner()->Count() > 0) {
    Pnt s, e;
    if (!PieceEnds(*E.Inner()->Items(0), Start, e))
      return false;
    return PieceEnds(*E.Inner()->Items(E.Inner()->Count() - 1), s, End);
  }
  return false;
}

void ReversePiece(TElement& E)
{
  if (auto* l = dynamic_cast<TLin*>(&E)) {
    std::swap(l->Tli.pl1, l->Tli.pl2);
  } else if (auto* a = dynamic_cast<TDug*>(&E)) {
    std::swap(a->Tdu.pl1, a->Tdu.pl2);
    a->Tdu.ORN = !a->Tdu.ORN;
  } else if (TOblBufer* inner = E.Inner()) {
    std::vector<std::unique_ptr<TElement>> parts;
    while (inner->Count() > 0)
      parts.push_back(inner->Extract(inner->Count() - 1));
    for (auto& p : parts) {
      ReversePiece(*p);
      inner->Add(std::move(p));
    }
  }
}

bool SameArc(const DUGA& A, const DUGA& B)
{
  if (!PntEqual(A.pl3, B.pl3))
    return false;
  if (A.ORN == B.ORN)
    return PntEqual(A.pl1, B.pl1) && PntEqual(A.pl2, B.pl2);
  return PntEqual(A.pl1, B.pl2) && PntEqual(A.pl2, B.pl1);
}

double AngleGap(double A, double B)
{
  double d = std::fmod(std::fabs(A - B), 2 * Pi);
  return std::min(d, 2 * Pi - d);
}

bool EqualPieces(const TElement& A, const TElement& B)
{
  const auto* la = dynamic_cast<const TLin*>(&A);
  const auto* lb = dynamic_cast<const TLin*>(&B);
  if (la && lb)
    return (PntEqual(la->Tli.pl1, lb->Tli.pl1) && PntEqual(la->Tli.pl2, lb->Tli.pl2)) ||
           (PntEqual(la->Tli.pl1, lb->Tli.pl2) && PntEqual(la->Tli.pl2, lb->Tli.pl1));
  const auto* aa = dynamic_cast<const TDug*>(&A);
  const auto* ab = dynamic_cast<const TDug*>(&B);
  return aa && ab && SameArc(aa->Tdu, ab->Tdu);
}

// What the scan needs of a piece still in the list, taken once.
struct TPieceInfo {
  bool Chain = false; // a line, arc or spline with known ends
  uint16_t LineType = 0;
  Pnt Start, End;
  int Duplicates = 0; // equal lines or arcs in the container being built
};

// One contour being built: the container's content, its free start and end, and the
// line type every piece must have. The pieces left are scanned in list order for each
// piece attached; what the scan asks of a piece is kept beside it, and each piece
// counts the equal lines and arcs in the container (kept up to date through a grid of
// the pieces' ends), so that a scan step compares a few numbers only.
class TContourBuilder {
public:
  TContourBuilder(std::vector<std::unique_ptr<TElement>>& Rest, size_t& First) : FRest(Rest), FFirst(First)
  {
    const double eps = Editor().Eps2D;
    FCell = std::max(1.0, 4 * eps);
    FInfo.resize(FRest.size());
    FStamp.assign(FRest.size(), 0);
    for (size_t i = 0; i < FRest.size(); ++i) {
      TPieceInfo& p = FInfo[i];
      const TElement& e = *FRest[i];
      p.LineType = e.tipl;
      p.Chain = IsChainKind(e.nom) && PieceEnds(e, p.Start, p.End);
      if (!p.Chain) {
        FBad.insert(int(i));
        continue;
      }
      FByType[p.LineType].insert(int(i));
      FGrid[Cell(p.Start)].push_back(int(i));
      if (Cell(p.End) != Cell(p.Start))
        FGrid[Cell(p.End)].push_back(int(i));
    }
  }

  bool Empty() const { return FFirst >= FRest.size(); }
  // The first piece left, taken out.
  std::unique_ptr<TElement> TakeFirst() { return Take(FFirst); }

  // Starts a new container with the first piece left.
  void Start(TOblBufer& Container, std::unique_ptr<TElement> Piece)
  {
    FContainer = &Container;
    for (int i : FCounted)
      FInfo[size_t(i)].Duplicates = 0;
    FCounted.clear();
    FDup.clear();
    FLineType = Piece->tipl;
    PieceEnds(*Piece, FStart, FEnd);
    Counted(*Container.Add(std::move(Piece)), 1);
  }

  // One piece attached at either end; false when the contour ends here. The scan in
  // list order stops at the first piece that is of another kind or line type, that
  // equals a piece of the container or that meets the contour's start or end: the
  // first of each is found in its own index, and the first of those acts.
  bool Attach()
  {
    const size_t none = FRest.size();
    size_t i = none;
    auto earlier = [&](const std::set<int>& Set) {
      if (!Set.empty())
        i = std::min(i, size_t(*Set.begin()));
    };
    earlier(FBad);
    earlier(FDup);
    for (const auto& [type, set] : FByType)
      if (type != FLineType)
        earlier(set);
    i = std::min(i, FirstMeeting(FStart, i));
    i = std::min(i, FirstMeeting(FEnd, i));
    if (i == none)
      return false;
    const TPieceInfo& p = FInfo[i];
    if (!p.Chain || p.LineType != FLineType || p.Duplicates > 0) {
      Take(i);
      return false;
    }
    if (PntEqual(p.Start, FStart)) {
      ReversePiece(*FRest[i]);
      FStart = p.End;
      Prepend(Take(i));
    } else if (PntEqual(p.End, FStart)) {
      FStart = p.Start;
      Prepend(Take(i));
    } else if (PntEqual(p.Start, FEnd)) {
      FEnd = p.End;
      Append(Take(i));
    } else {
      ReversePiece(*FRest[i]);
      FEnd = p.Start;
      Append(Take(i));
    }
    return true;
  }

private:
  // The first piece left before Limit with an end at P.
  size_t FirstMeeting(const Pnt& P, size_t Limit) const
  {
    size_t best = Limit;
    const auto [cx, cy] = CellXY(P);
    for (int64_t dx = -1; dx <= 1; ++dx)
      for (int64_t dy = -1; dy <= 1; ++dy) {
        const auto it = FGrid.find(Pack(cx + dx, cy + dy));
        if (it == FGrid.end())
          continue;
        for (int k : it->second) {
          const size_t j = size_t(k);
          if (j < best && FRest[j] && (PntEqual(FInfo[j].Start, P) || PntEqual(FInfo[j].End, P)))
            best = j;
        }
      }
    return best;
  }

  std::unique_ptr<TElement> Take(size_t i)
  {
    std::unique_ptr<TElement> p = std::move(FRest[i]);
    FBad.erase(int(i));
    FDup.erase(int(i));
    if (const auto it = FByType.find(FInfo[i].LineType); it != FByType.end())
      it->second.erase(int(i));
    while (FFirst < FRest.size() && !FRest[FFirst])
      ++FFirst;
    return p;
  }

  // Cells much larger than the tolerance: equal points lie in the same or a
  // neighbouring cell.
  std::pair<int64_t, int64_t> CellXY(const Pnt& P) const
  {
    return {int64_t(std::floor(P.xp / FCell)), int64_t(std::floor(P.yp / FCell))};
  }
  static uint64_t Pack(int64_t X, int64_t Y) { return uint64_t(X) * 0x9E3779B97F4A7C15ull ^ uint64_t(Y); }
  uint64_t Cell(const Pnt& P) const
  {
    const auto [x, y] = CellXY(P);
    return Pack(x, y);
  }

  // Adds Delta to the count of every piece left that equals E, a line or arc of the
  // container (an equal piece has an end near E's start).
  void Counted(const TElement& E, int Delta)
  {
    if (E.nom != ElemLine && E.nom != ElemArc)
      return;
    Pnt s, e;
    if (!PieceEnds(E, s, e))
      return;
    ++FQuery;
    const auto [cx, cy] = CellXY(s);
    for (int64_t dx = -1; dx <= 1; ++dx)
      for (int64_t dy = -1; dy <= 1; ++dy) {
        const auto it = FGrid.find(Pack(cx + dx, cy + dy));
        if (it == FGrid.end())
          continue;
        for (int i : it->second) {
          if (FStamp[size_t(i)] == FQuery || !FRest[size_t(i)])
            continue;
          FStamp[size_t(i)] = FQuery;
          if (EqualPieces(*FRest[size_t(i)], E)) {
            int& d = FInfo[size_t(i)].Duplicates;
            d += Delta;
            if (d > 0)
              FDup.insert(i);
            else
              FDup.erase(i);
            FCounted.push_back(i);
          }
        }
      }
  }

  // A line running on in the same direction, or an arc of the same circle and sense,
  // extends its neighbour instead of being added.
  bool Extend(TElement& Neighbour, const TElement& Piece, bool AtEnd)
  {
    if (Neighbour.nom != Piece.nom)
      return false;
    auto* ln = dynamic_cast<TLin*>(&Neighbour);
    const auto* lp = dynamic_cast<const TLin*>(&Piece);
    if (ln && lp) {
      if (AngleGap(PntAngle(ln->Tli.pl1, ln->Tli.pl2), PntAngle(lp->Tli.pl1, lp->Tli.pl2)) > 0.001)
        return false;
      Counted(*ln, -1);
      (AtEnd ? ln->Tli.pl2 : ln->Tli.pl1) = AtEnd ? lp->Tli.pl2 : lp->Tli.pl1;
      ln->tc = LinMiddle(ln->Tli);
      Counted(*ln, 1);
      return true;
    }
    auto* an = dynamic_cast<TDug*>(&Neighbour);
    const auto* ap = dynamic_cast<const TDug*>(&Piece);
    if (an && ap) {
      if (an->Tdu.ORN != ap->Tdu.ORN || !PntEqual(an->Tdu.pl3, ap->Tdu.pl3) ||
          !ValuesEqual(PntDistance(an->Tdu.pl3, an->Tdu.pl1), PntDistance(ap->Tdu.pl3, ap->Tdu.pl1)))
        return false;
      Counted(*an, -1);
      (AtEnd ? an->Tdu.pl2 : an->Tdu.pl1) = AtEnd ? ap->Tdu.pl2 : ap->Tdu.pl1;
      an->tc = DugaMiddle(an->Tdu);
      Counted(*an, 1);
      return true;
    }
    return false;
  }

  void Append(std::unique_ptr<TElement> Piece)
  {
    TOblBufer& c = *FContainer;
    if (c.Count() > 0 && Piece->nom != ElemSpline && Extend(*c.Items(c.Count() - 1), *Piece, true))
      return;
    Counted(*c.Add(std::move(Piece)), 1);
  }

  void Prepend(std::unique_ptr<TElement> Piece)
  {
    TOblBufer& c = *FContainer;
    if (c.Count() > 0 && Piece->nom != ElemSpline && Extend(*c.Items(0), *Piece, false))
      return;
    TNotDrawGuard quiet;
    Counted(*c.Insert(0, std::move(Piece)), 1);
  }

  std::vector<std::unique_ptr<TElement>>& FRest;
  size_t& FFirst;
  std::vector<TPieceInfo> FInfo;
  double FCell = 1;
  std::unordered_map<uint64_t, std::vector<int>> FGrid;
  std::vector<uint32_t> FStamp;
  uint32_t FQuery = 0;
  std::vector<int> FCounted;
  std::set<int> FBad;
  std::set<int> FDup;
  std::map<uint16_t, std::set<int>> FByType;
  TOblBufer* FContainer = nullptr;
  uint16_t FLineType = 0;
  Pnt FStart, FEnd;
};

std::unique_ptr<TStructurs> NewContainer()
{
  auto c = std::make_unique<TStructurs>(ElemFramedText, MakePColor(0, true));
  c->tipl = 0;
  return c;
}

// ---- Turning about an axis

Pnt Projected(const Pnt& P, const LIN& Axis, double CosA)
{
  Pnt f;
  ProjectPntOnLin(Axis, P, f);
  return f + (P - f) * CosA;
}

void AddProjectedLine(TOblBufer& Target, const TElement& E, const Pnt& A, const Pnt& B)
{
  if (PntEqual(A, B))
    return;
  TLinSpec s;
  s.Color = E.ColorEl;
  s.LineType = E.tipl;
  s.Seg = {A, B};
  s.Thickness = E.tolst;
  AddLin(Target, s);
}

int ChordsPerTurn(double R)
{
  if (R <= 0.05)
    return 1;
  const double c = 1 - 0.05 / R;
  return int(std::lround(Pi / std::atan(std::sqrt(1 / (c * c) - 1))));
}

void ProjectArc(TOblBufer& Target, const TDug& A, const LIN& Axis, double CosA)
{
  const DUGA& d = A.Tdu;
  const double r = PntDistance(d.pl3, d.pl1);
  const double sweep = DugaSweepAngle(d);
  const int steps = std::max(1, int(std::lround(ChordsPerTurn(r) * sweep / (2 * Pi))));
  const double a0 = PntAngle(d.pl3, d.pl1);
  const double step = (d.ORN ? sweep : -sweep) / steps;
  Pnt prev = Projected(d.pl1, Axis, CosA);
  for (int k = 1; k <= steps; ++k) {
    const Pnt q = k == steps ? d.pl2 : PolarPnt(d.pl3, a0 + step * k, r);
    const Pnt next = Projected(q, Axis, CosA);
    AddProjectedLine(Target, A, prev, next);
    prev = next;
  }
}

void ProjectCircle(TOblBufer& Target, const TOkr& O, const LIN& Axis, double CosA)
{
  const double r = O.TOk.RO;
  const int n = r < 1 ? 4 : 28;
  const double a0 = PntAngle(Axis.pl1, Axis.pl2);
  std::vector<Pnt> pts;
  for (int k = 0; k < n; ++k)
    pts.push_back(Projected(PolarPnt(O.TOk.pl1, a0 + 2 * Pi * k / n, r), Axis, CosA));
  for (int k = 0; k < n; k += 2) {
    DUGA d;
    if (!DugaBy3Pnt(pts[size_t(k)], pts[size_t(k + 1)], pts[size_t((k + 2) % n)], d))
      continue;
    TDugSpec s;
    s.Color = O.ColorEl;
    s.LineType = O.tipl;
    s.Thickness = O.tolst;
    s.Arc = d;
    AddDug(Target, s);
  }
}

bool PntOnBothLines(const LIN& A, const LIN& B)
{
  uint8_t code = 1;
  Pnt p;
  IntersectLinLines(A, B, code, p);
  return code == 255;
}

void MarkAux(TLin& L)
{
  L.tipl = LineTypeHidden;
}

void MoveNearerEnd(TLin& J, const Pnt& Towards)
{
  Pnt& end = PntDistance(J.Tli.pl1, Towards) <= PntDistance(J.Tli.pl2, Towards) ? J.Tli.pl1 : J.Tli.pl2;
  end = Towards;
  J.tc = LinMiddle(J.Tli);
}

} // namespace

void DeleteSelected(TOblBufer& Obl)
{
  DeleteSelectedIn(Obl, false);
}

void DeleteSelectedInView(TOblWid& View)
{
  ForLayersFrom1(View, [](TOblBufer& l) { DeleteSelected(l); });
}

void DeleteSelectedKeepBlocks(TOblBufer& Obl)
{
  DeleteSelectedIn(Obl, true);
}

void DeleteSelectedInViewKeepBlocks(TOblWid& View)
{
  ForLayersFrom1(View, [](TOblBufer& l) { DeleteSelectedKeepBlocks(l); });
}

void DeleteNotSelected(TOblBufer& Obl)
{
  TNotDrawGuard quiet;
  for (int i = Obl.Count() - 1; i >= 0; --i)
    if (!Obl.Items(i)->jrk)
      Obl.Delete(i);
}

bool DropStampsAndFramedTexts(TOblBufer& Obl)
{
  for (int i = Obl.Count() - 1; i >= 0; --i) {
    TElement* e = Obl.Items(i);
    if (e->nom == ElemStamp || e->nom == ElemFramedText) {
      Obl.Delete(i);
    } else if (e->nom == ElemBlock && e->Inner()) {
      if (DropStampsAndFramedTexts(*e->Inner()))
        Obl.Delete(i);
    }
  }
  return Obl.Count() == 0;
}

void DeleteVspom(TOblBufer& Obl)
{
  for (int i = Obl.Count() - 1; i >= 0; --i) {
    TElement* e = Obl.Items(i);
    if (e->tipl == LineTypeHidden)
      Obl.Delete(i);
    else if (e->nom == ElemBlock && e->Inner())
      DeleteVspom(*e->Inner());
  }
}

void HideSelectedInView(bool Selected)
{
  TOblWid* view = Model().WidTek;
  if (!view)
    return;
  ForLayersFrom1(*view, [&](TOblBufer& l) {
    for (int i = 0; i < l.Count(); ++i) {
      TElement* e = l.Items(i);
      if (IsRamkaBlock(e) || e->jrk != Selected)
        continue;
      e->TmpNotWidim = true;
      e->Zaswet(false);
    }
  });
}

void ShowHiddenInView()
{
  TOblWid* view = Model().WidTek;
  if (!view)
    return;
  ForLayersFrom1(*view, [](TOblBufer& l) {
    for (int i = 0; i < l.Count(); ++i)
      l.Items(i)->TmpNotWidim = false;
  });
}

double ElemsLength(const TOblBufer& Obl, bool OnlySelected)
{
  double sum = 0;
  for (int i = 0; i < Obl.Count(); ++i) {
    const TElement* e = Obl.Items(i);
    if (e->nom == ElemText || (OnlySelected && !e->jrk))
      continue;
    if (const auto* l = dynamic_cast<const TLin*>(e))
      sum += PntDistance(l->Tli.pl1, l->Tli.pl2);
    else if (const auto* o = dynamic_cast<const TOkr*>(e))
      sum += 2 * Pi * o->TOk.RO;
    else if (const auto* a = dynamic_cast<const TDug*>(e))
      sum += DugaSweepAngle(a->Tdu) * PntDistance(a->Tdu.pl3, a->Tdu.pl1);
  }
  return sum;
}

void BuildContours(TOblBufer& Obl)
{
  TNotDrawGuard quiet;
  // The pieces, in list order; the scans below take them out of this vector, so that
  // no list is shifted for every piece taken.
  std::vector<std::unique_ptr<TElement>> rest;
  std::vector<std::unique_ptr<TElement>> containers;
  std::vector<std::unique_ptr<TElement>> all;
  while (Obl.Count() > 0)
    all.push_back(Obl.Extract(Obl.Count() - 1));
  std::reverse(all.begin(), all.end());
  for (std::unique_ptr<TElement>& e : all) {
    const bool kind = e->nom == ElemCircle || IsChainKind(e->nom);
    if (!kind || !IsContourLineType(e->tipl))
      continue;
    if (e->nom == ElemCircle) {
      std::unique_ptr<TStructurs> c = NewContainer();
      c->tipl = 1;
      c->Structur->Add(std::move(e));
      containers.push_back(std::move(c));
      continue;
    }
    rest.push_back(std::move(e));
  }
  size_t first = 0;
  TContourBuilder builder(rest, first);
  while (!builder.Empty()) {
    std::unique_ptr<TElement> head = builder.TakeFirst();
    Pnt s, e;
    std::unique_ptr<TStructurs> c = NewContainer();
    if (!PieceEnds(*head, s, e))
      continue; // a spline without content
    builder.Start(*c->Structur, std::move(head));
    while (builder.Attach()) {
    }
    TOblBufer& inner = *c->Structur;
    if (inner.Count() == 0)
      continue;
    Pnt s0, e0, s1, e1;
    PieceEnds(*inner.Items(0), s0, e0);
    PieceEnds(*inner.Items(inner.Count() - 1), s1, e1);
    if (PntEqual(s0, e1))
      c->tipl = 1;
    containers.push_back(std::move(c));
  }
  Obl.AllClear();
  for (std::unique_ptr<TElement>& c : containers)
    Obl.Add(std::move(c));
}

bool SplitToContours(TOblBufer& Obl, TElement*& LastOpen)
{
  TNotDrawGuard quiet;
  LastOpen = nullptr;
  BuildContours(Obl);
  std::vector<std::unique_ptr<TElement>> containers;
  while (Obl.Count() > 0)
    containers.push_back(Obl.Extract(0));
  Obl.AllClear();
  bool allClosed = true;
  bool openMet = false;
  for (size_t i = 0; i < containers.size(); ++i) {
    TElement& c = *containers[i];
    TOblBufer* inner = c.Inner();
    while (inner && inner->Count() > 0) {
      TElement* e = Obl.Add(inner->Extract(0));
      e->inkont = int32_t(i + 1);
    }
    if (c.tipl != 1) {
      allClosed = false;
      openMet = true;
    }
    if (openMet && Obl.Count() > 0)
      LastOpen = Obl.Items(Obl.Count() - 1);
  }
  return allClosed;
}

void PovorotOs(TOblBufer& Target, const TOblBufer& Source, const LIN& Axis, double Angle)
{
  const double cosA = std::cos(Angle);
  for (int i = 0; i < Source.Count(); ++i) {
    const TElement* e = Source.Items(i);
    if (const auto* l = dynamic_cast<const TLin*>(e)) {
      AddProjectedLine(Target, *l, Projected(l->Tli.pl1, Axis, cosA), Projected(l->Tli.pl2, Axis, cosA));
    } else if (const auto* a = dynamic_cast<const TDug*>(e)) {
      ProjectArc(Target, *a, Axis, cosA);
    } else if (const auto* o = dynamic_cast<const TOkr*>(e)) {
      ProjectCircle(Target, *o, Axis, cosA);
    } else if (e->nom == ElemHatch && e->Inner()) {
      std::unique_ptr<TElement> copy = e->Copy();
      if (!copy || !copy->Inner())
        continue;
      copy->Inner()->AllClear();
      TElement* h = Target.Add(std::move(copy));
      PovorotOs(*h->Inner(), *e->Inner(), Axis, Angle);
      if (!Editor().NotDraw)
        h->Draw();
    } else if (e->nom == ElemBlock && e->Inner()) {
      PovorotOs(Target, *e->Inner(), Axis, Angle);
    }
  }
}

void MergeOverlappingLines(TOblBufer& Obl)
{
  std::vector<TLin*> lines;
  for (int i = 0; i < Obl.Count(); ++i)
    if (auto* l = dynamic_cast<TLin*>(Obl.Items(i)))
      lines.push_back(l);
  for (size_t i = 0; i < lines.size(); ++i) {
    TLin& li = *lines[i];
    if (li.tipl == LineTypeHidden)
      continue;
    if (PntEqual(li.Tli.pl1, li.Tli.pl2)) {
      MarkAux(li);
      continue;
    }
    for (size_t j = 0; j < i; ++j) {
      TLin& lj = *lines[j];
      if (lj.tipl == LineTypeHidden || !PntOnBothLines(lj.Tli, li.Tli))
        continue;
      const bool in1 = PntOnLin(li.Tli.pl1, lj.Tli);
      const bool in2 = PntOnLin(li.Tli.pl2, lj.Tli);
      if (in1 && in2) {
        // Lies within lj already.
      } else if (in1) {
        MoveNearerEnd(lj, li.Tli.pl2);
      } else if (in2) {
        MoveNearerEnd(lj, li.Tli.pl1);
      } else if (PntOnLin(lj.Tli.pl1, li.Tli) && PntOnLin(lj.Tli.pl2, li.Tli)) {
        lj.Tli = li.Tli;
        lj.tc = LinMiddle(lj.Tli);
      } else {
        continue;
      }
      // The line lives on in lj: it takes part in no other merge.
      MarkAux(li);
      break;
    }
  }
  DeleteVspom(Obl);
}
