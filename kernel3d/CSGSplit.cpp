#include "kernel3d/CSGSplit.h"

#include "geometry/Routines3D.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <numeric>

namespace {

// A vertex this close to a triangle's plane lies in it: touching and coincident faces
// of bodies placed by different matrices meet exactly so.
constexpr double OnPlane = 1e-8;
// Inside one triangle's own triangulation: a point this close to a vertex is that
// vertex, this close to an edge lies on it.
constexpr double OnLine = 1e-10;

// How many triangles ahead a walk over a side's list asks for the memory it will read.
constexpr size_t ReadAhead = 8;

int SignOf(double D) { return D > OnPlane ? 1 : (D < -OnPlane ? -1 : 0); }

int Find(std::vector<int>& Parent, int I)
{
  while (Parent[static_cast<size_t>(I)] != I) {
    const int up = Parent[static_cast<size_t>(Parent[static_cast<size_t>(I)])];
    Parent[static_cast<size_t>(I)] = up;
    I = up;
  }
  return I;
}

// The new triangulation of one triangle, in the plane of its two minor axes, turned so
// that the triangle runs counter-clockwise.
class TLocalMesh {
public:
  struct TTri {
    int V[3];
    int Cut[3];   // the segment of the cut curve edge i (V[i] to V[i+1]) lies on, -1 for none
    int Orig[3];  // the triangle's own edge it lies on, -1 for an inner edge
  };

  TLocalMesh(std::vector<TVector3d>& Points, const TVector3d& Normal, const std::array<int, 3>& Ids)
      : FPoints(Points)
  {
    const int ax = DominantAxis(Normal);
    FU = (ax + 1) % 3;
    FV = (ax + 2) % 3;
    if (Normal[ax] < 0) {
      std::swap(FU, FV);
    }
    for (int id : Ids) {
      Local(id);
    }
    Tris.push_back({{0, 1, 2}, {-1, -1, -1}, {0, 1, 2}});
    Put(0);
    for (int k = 0; k < 3; ++k) {
      FChain[k].emplace(Along(k, k), k);
      FChain[k].emplace(Along(k, (k + 1) % 3), (k + 1) % 3);
    }
  }

  bool Valid() const { return Orient(0, 1, 2) > 0; }

  // The local number of a point, added when new.
  int Local(int Id)
  {
    auto [it, fresh] = FLocal.try_emplace(Id, static_cast<int>(G.size()));
    if (fresh) {
      G.push_back(Id);
      const TVector3d& p = FPoints[static_cast<size_t>(Id)];
      X.push_back(p[FU]);
      Y.push_back(p[FV]);
      FVertexTri.push_back(-1);
    }
    return it->second;
  }
  int Known(int Id) const
  {
    auto it = FLocal.find(Id);
    return it == FLocal.end() ? -1 : it->second;
  }

  // A point on the triangle's own edge k, placed by its position along that edge.
  void InsertOnEdge(int Id, int K)
  {
    if (Known(Id) >= 0) {
      return;
    }
    const TVector3d& a = FPoints[static_cast<size_t>(G[static_cast<size_t>(K)])];
    const TVector3d d = FPoints[static_cast<size_t>(G[static_cast<size_t>((K + 1) % 3)])] - a;
    const double s = (FPoints[static_cast<size_t>(Id)] - a) * d;
    const auto it = FChain[K].lower_bound(s);
    if (it != FChain[K].end() && it->first == s) {
      FLocal[Id] = it->second;
      return;
    }
    if (it == FChain[K].begin() || it == FChain[K].end()) {
      return;
    }
    const int p = std::prev(it)->second, q = it->second;
    const int t = EdgeTri(p, q);
    if (t >= 0) {
      SplitEdge(t, IndexOf(t, p), Local(Id));
    }
  }

  // A point inside the triangle (or, by rounding, on or just off an edge).
  void InsertInside(int Id)
  {
    if (Known(Id) >= 0) {
      return;
    }
    const TVector3d& p = FPoints[static_cast<size_t>(Id)];
    const double px = p[FU], py = p[FV];
    int best = -1, bestEdge = 0;
    double bestMin = -HugeValue;
    // Found by walking from the last change, the triangle holding the point well inside
    // is the only one it can go to; a point near an edge or off the walk is judged
    // against every triangle.
    const int walked = Locate(px, py);
    if (walked >= 0) {
      double mn = HugeValue;
      for (int i = 0; i < 3; ++i) {
        const TTri& t = Tris[static_cast<size_t>(walked)];
        mn = std::min(mn, LineDistance(t.V[i], t.V[(i + 1) % 3], px, py));
      }
      if (mn > OnLine) {
        best = walked;
        bestMin = mn;
      }
    }
    const bool settled = best >= 0;
    for (size_t t = 0; t < Tris.size() && !settled; ++t) {
      double mn = HugeValue;
      int edge = 0;
      for (int i = 0; i < 3; ++i) {
        const double d = LineDistance(Tris[t].V[i], Tris[t].V[(i + 1) % 3], px, py);
        if (d < mn) {
          mn = d;
          edge = i;
        }
      }
      if (mn > bestMin) {
        bestMin = mn;
        best = static_cast<int>(t);
        bestEdge = edge;
      }
    }
    if (best < 0) {
      return;
    }
    const TTri& t = Tris[static_cast<size_t>(best)];
    for (int i = 0; i < 3; ++i) {
      const int v = t.V[i];
      if (std::hypot(X[static_cast<size_t>(v)] - px, Y[static_cast<size_t>(v)] - py) <= OnLine) {
        FLocal[Id] = v;
        return;
      }
    }
    if (bestMin > OnLine) {
      SplitInside(best, Local(Id));
    } else {
      SplitEdge(best, bestEdge, Local(Id));
    }
  }

  // Makes the segment between two local points a run of edges marked as cut: edges in
  // the way are flipped where the quadrilateral allows, else cut at a new point.
  void Recover(int P, int Q, int Segment)
  {
    FSegment = Segment;
    int cur = P;
    std::vector<int> around;
    for (size_t guard = 0; cur != Q && guard < 4 * Tris.size() + 64; ++guard) {
      if (MarkCut(cur, Q)) {
        return;
      }
      const double qx = X[static_cast<size_t>(Q)], qy = Y[static_cast<size_t>(Q)];
      bool moved = false;
      Around(cur, around);
      for (size_t ai = 0; ai < around.size() && !moved; ++ai) {
        const size_t ti = static_cast<size_t>(around[ai]);
        const TTri t = Tris[ti];
        int i = 0;
        while (i < 3 && t.V[i] != cur) {
          ++i;
        }
        if (i == 3) {
          continue;
        }
        const int a = t.V[(i + 1) % 3], b = t.V[(i + 2) % 3];
        const double da = SideDistance(cur, qx, qy, a), db = SideDistance(cur, qx, qy, b);
        if (da > OnLine || db < -OnLine) {
          continue;
        }
        auto ahead = [&](int v) {
          return (X[static_cast<size_t>(v)] - X[static_cast<size_t>(cur)]) * (qx - X[static_cast<size_t>(cur)]) +
                     (Y[static_cast<size_t>(v)] - Y[static_cast<size_t>(cur)]) * (qy - Y[static_cast<size_t>(cur)]) >
                 0;
        };
        if (std::fabs(da) <= OnLine && ahead(a)) {
          MarkCut(cur, a);
          cur = a;
          moved = true;
        } else if (std::fabs(db) <= OnLine && ahead(b)) {
          MarkCut(cur, b);
          cur = b;
          moved = true;
        } else if (da < 0 && db > 0) {
          const int e = (i + 1) % 3;
          const int n = Neighbour(static_cast<int>(ti), e);
          if (n < 0) {
            return;
          }
          if (t.Cut[e] < 0) {
            const TTri& m = Tris[static_cast<size_t>(n)];
            int j = 0;
            while (m.V[j] != b) {
              ++j;
            }
            const int d = m.V[(j + 2) % 3];
            if (LineDistance(cur, a, X[static_cast<size_t>(d)], Y[static_cast<size_t>(d)]) > OnLine &&
                LineDistance(d, b, X[static_cast<size_t>(cur)], Y[static_cast<size_t>(cur)]) > OnLine) {
              Flip(static_cast<int>(ti), i, n, j);
              moved = true;
              break;
            }
          }
          const double l = da / (da - db);
          const TVector3d& pa = FPoints[static_cast<size_t>(G[static_cast<size_t>(a)])];
          const TVector3d s = pa + (FPoints[static_cast<size_t>(G[static_cast<size_t>(b)])] - pa) * l;
          FPoints.push_back(s);
          ++Added;
          const int sl = Local(static_cast<int>(FPoints.size() - 1));
          SplitEdge(static_cast<int>(ti), e, sl);
          MarkCut(cur, sl);
          cur = sl;
          moved = true;
        }
      }
      if (!moved) {
        return;
      }
    }
  }

  std::vector<int> G;  // local to global point id
  std::vector<double> X, Y;
  std::vector<TTri> Tris;
  int Added = 0;  // global points made while cutting edges in the way

private:
  double Orient(int A, int B, int C) const
  {
    return Cross(A, B, X[static_cast<size_t>(C)], Y[static_cast<size_t>(C)]);
  }
  double Cross(int A, int B, double Cx, double Cy) const
  {
    const size_t a = static_cast<size_t>(A), b = static_cast<size_t>(B);
    return (X[b] - X[a]) * (Cy - Y[a]) - (Y[b] - Y[a]) * (Cx - X[a]);
  }
  // Signed distance of (Cx, Cy) from the line A to B, positive on its left.
  double LineDistance(int A, int B, double Cx, double Cy) const
  {
    const size_t a = static_cast<size_t>(A), b = static_cast<size_t>(B);
    const double len = std::hypot(X[b] - X[a], Y[b] - Y[a]);
    return len > 0 ? Cross(A, B, Cx, Cy) / len : 0;
  }
  // Signed distance of point V from the line from A towards (Qx, Qy).
  double SideDistance(int A, double Qx, double Qy, int V) const
  {
    const size_t a = static_cast<size_t>(A), v = static_cast<size_t>(V);
    const double dx = Qx - X[a], dy = Qy - Y[a];
    const double len = std::hypot(dx, dy);
    return len > 0 ? (dx * (Y[v] - Y[a]) - dy * (X[v] - X[a])) / len : 0;
  }

  // The triangle having edge i of triangle T the other way round, -1 on the border.
  int Neighbour(int T, int I) const
  {
    const TTri& t = Tris[static_cast<size_t>(T)];
    return t.Orig[I] >= 0 ? -1 : EdgeTri(t.V[(I + 1) % 3], t.V[I]);
  }

  static uint64_t EdgeKey(int A, int B) { return (static_cast<uint64_t>(static_cast<uint32_t>(A)) << 32) | static_cast<uint32_t>(B); }
  // The triangle having the edge from A to B, -1 for none.
  int EdgeTri(int A, int B) const
  {
    const auto it = FEdges.find(EdgeKey(A, B));
    return it == FEdges.end() ? -1 : it->second;
  }
  int IndexOf(int T, int V) const
  {
    const TTri& t = Tris[static_cast<size_t>(T)];
    return t.V[0] == V ? 0 : (t.V[1] == V ? 1 : 2);
  }
  // Triangle T entered in (or taken from) the edge index; its corners remember it.
  void Put(int T)
  {
    const TTri& t = Tris[static_cast<size_t>(T)];
    for (int i = 0; i < 3; ++i) {
      FEdges[EdgeKey(t.V[i], t.V[(i + 1) % 3])] = T;
      FVertexTri[static_cast<size_t>(t.V[i])] = T;
    }
    FLast = T;
  }
  void Take(int T)
  {
    const TTri& t = Tris[static_cast<size_t>(T)];
    for (int i = 0; i < 3; ++i) {
      const auto it = FEdges.find(EdgeKey(t.V[i], t.V[(i + 1) % 3]));
      if (it != FEdges.end() && it->second == T) {
        FEdges.erase(it);
      }
    }
  }
  // Position along the triangle's own edge k of local point L.
  double Along(int K, int L) const
  {
    const TVector3d& a = FPoints[static_cast<size_t>(G[static_cast<size_t>(K)])];
    const TVector3d d = FPoints[static_cast<size_t>(G[static_cast<size_t>((K + 1) % 3)])] - a;
    return (FPoints[static_cast<size_t>(G[static_cast<size_t>(L)])] - a) * d;
  }

  // The triangles having vertex V, in the order of their numbers.
  void Around(int V, std::vector<int>& Out) const
  {
    Out.clear();
    const int t0 = FVertexTri[static_cast<size_t>(V)];
    if (t0 < 0) {
      return;
    }
    bool border = false;
    for (int t = t0; Out.size() <= Tris.size();) {
      Out.push_back(t);
      const int next = EdgeTri(V, Tris[static_cast<size_t>(t)].V[(IndexOf(t, V) + 2) % 3]);
      if (next < 0) {
        border = true;
        break;
      }
      if (next == t0) {
        break;
      }
      t = next;
    }
    for (int t = t0; border && Out.size() <= Tris.size();) {
      const int prev = EdgeTri(Tris[static_cast<size_t>(t)].V[(IndexOf(t, V) + 1) % 3], V);
      if (prev < 0 || prev == t0) {
        break;
      }
      Out.push_back(prev);
      t = prev;
    }
    std::sort(Out.begin(), Out.end());
  }

  // The triangle holding (Px, Py), walked to from the one changed last; -1 when the walk
  // leaves the triangulation or goes on too long.
  int Locate(double Px, double Py) const
  {
    int t = FLast;
    for (size_t step = 0; t >= 0 && step < Tris.size() + 8; ++step) {
      const TTri& tri = Tris[static_cast<size_t>(t)];
      int out = -1;
      for (int k = 0; k < 3 && out < 0; ++k) {
        const int i = static_cast<int>((step + static_cast<size_t>(k)) % 3);
        if (Cross(tri.V[i], tri.V[(i + 1) % 3], Px, Py) < 0) {
          out = i;
        }
      }
      if (out < 0) {
        return t;
      }
      t = Neighbour(t, out);
    }
    return -1;
  }

  bool MarkCut(int A, int B)
  {
    bool found = false;
    for (const auto& [p, q] : {std::pair(A, B), std::pair(B, A)}) {
      const int t = EdgeTri(p, q);
      if (t >= 0) {
        TTri& tri = Tris[static_cast<size_t>(t)];
        const int i = IndexOf(t, p);
        if (tri.V[i] == p && tri.V[(i + 1) % 3] == q) {
          tri.Cut[i] = FSegment;
          found = true;
        }
      }
    }
    return found;
  }

  // Triangle T split at point P on its edge i; the neighbour across the edge too.
  void SplitEdge(int T, int I, int P)
  {
    const int n = Neighbour(T, I);
    int j = 0;
    if (n >= 0) {
      const int b = Tris[static_cast<size_t>(T)].V[(I + 1) % 3];
      while (Tris[static_cast<size_t>(n)].V[j] != b) {
        ++j;
      }
    }
    SplitOne(T, I, P);
    if (n >= 0) {
      SplitOne(n, j, P);
    }
  }
  void SplitOne(int T, int I, int P)
  {
    const TTri t = Tris[static_cast<size_t>(T)];
    const int i1 = (I + 1) % 3, i2 = (I + 2) % 3;
    const int a = t.V[I], b = t.V[i1], c = t.V[i2];
    if (t.Orig[I] >= 0) {
      FChain[t.Orig[I]].emplace(Along(t.Orig[I], P), P);
    }
    Take(T);
    Tris[static_cast<size_t>(T)] = {{a, P, c}, {t.Cut[I], -1, t.Cut[i2]}, {t.Orig[I], -1, t.Orig[i2]}};
    Put(T);
    Tris.push_back({{P, b, c}, {t.Cut[I], t.Cut[i1], -1}, {t.Orig[I], t.Orig[i1], -1}});
    Put(static_cast<int>(Tris.size() - 1));
  }
  void SplitInside(int T, int P)
  {
    const TTri t = Tris[static_cast<size_t>(T)];
    const int a = t.V[0], b = t.V[1], c = t.V[2];
    Take(T);
    Tris[static_cast<size_t>(T)] = {{a, b, P}, {t.Cut[0], -1, -1}, {t.Orig[0], -1, -1}};
    Put(T);
    Tris.push_back({{b, c, P}, {t.Cut[1], -1, -1}, {t.Orig[1], -1, -1}});
    Put(static_cast<int>(Tris.size() - 1));
    Tris.push_back({{c, a, P}, {t.Cut[2], -1, -1}, {t.Orig[2], -1, -1}});
    Put(static_cast<int>(Tris.size() - 1));
  }
  // Triangles (cur, a, b) = T with cur at I and (b, a, d) = N with b at J become
  // (cur, a, d) and (cur, d, b).
  void Flip(int T, int I, int N, int J)
  {
    const TTri t = Tris[static_cast<size_t>(T)], m = Tris[static_cast<size_t>(N)];
    const int cur = t.V[I], a = t.V[(I + 1) % 3], b = t.V[(I + 2) % 3], d = m.V[(J + 2) % 3];
    Take(T);
    Take(N);
    Tris[static_cast<size_t>(T)] = {
        {cur, a, d}, {t.Cut[I], m.Cut[(J + 1) % 3], -1}, {t.Orig[I], m.Orig[(J + 1) % 3], -1}};
    Tris[static_cast<size_t>(N)] = {
        {cur, d, b}, {-1, m.Cut[(J + 2) % 3], t.Cut[(I + 2) % 3]}, {-1, m.Orig[(J + 2) % 3], t.Orig[(I + 2) % 3]}};
    Put(T);
    Put(N);
  }

  std::vector<TVector3d>& FPoints;
  int FU = 0, FV = 1;
  int FSegment = -1;  // the segment being made edges of
  std::unordered_map<int, int> FLocal;
  std::unordered_map<uint64_t, int> FEdges;  // directed edge to the triangle having it
  std::vector<int> FVertexTri;               // for each local point, a triangle having it
  int FLast = 0;                             // the triangle entered last
  // For each of the triangle's own edges, its points by position along it.
  std::map<double, int> FChain[3];
};

}  // namespace

// Only triangles whose boxes meet the box the two sides share can be cut or lie inside
// the other side. Widening by Eps keeps the order of the coordinates, so the larger of
// the widened lows is the widened larger low exactly: the shared box is the sides' own
// boxes' overlap widened by Eps, as a walk over the triangles would give it.
TCSGSplitter::TCSGSplitter(TCSGTriangles& Side1, TCSGTriangles& Side2, const TVector3d Lo[2], const TVector3d Hi[2])
{
  FSides[0].List = &Side1;
  FSides[1].List = &Side2;
  FLo = VectorMaxComponents(Lo[0], Lo[1]);
  FHi = VectorMinComponents(Hi[0], Hi[1]);
  // An empty side has no box of its own and shares nothing.
  Split(!Side1.empty() && !Side2.empty() && FLo.x <= FHi.x && FLo.y <= FHi.y && FLo.z <= FHi.z);
}

void TCSGSplitter::Split(bool Shared)
{
  for (TSide& side : FSides) {
    side.Near.resize(side.List->size());
    side.Short.resize(side.List->size());
    for (size_t t = 0; t < side.List->size(); ++t) {
      if (t + ReadAhead < side.List->size()) {
        __builtin_prefetch(&(*side.List)[t + ReadAhead]->GMin);
      }
      const TCSG3DTriangle& tri = *(*side.List)[t];
      side.Near[t] = Shared && GabaritsIntersect(tri.GMin, tri.GMax, FLo, FHi);
      side.Short[t] = tri.ShortEdge;
    }
  }
  Weld(0);
  Weld(1);
  FindPairs();
  Retriangulate(0, FSegments[0]);
  Retriangulate(1, FSegments[1]);
}

// The pairs of triangles whose boxes overlap, through a grid over the box the two sides
// share: each triangle of the second side is entered in the cells its box meets, each of
// the first looks into its own cells.
void TCSGSplitter::FindPairs()
{
  const TCSGTriangles& s1 = *FSides[0].List;
  const TCSGTriangles& s2 = *FSides[1].List;
  const TVector3d lo = FLo, hi = FHi;
  // The boxes of the second side's triangles near the shared box, side by side: the
  // triangles themselves lie scattered in memory and every box is read several times.
  struct TBox {
    TVector3d Min, Max;
  };
  std::vector<int> m1, m2;
  std::vector<TBox> b2;
  double size = 0;
  for (size_t i = 0; i < s1.size(); ++i) {
    if (FSides[0].Near[i]) {
      m1.push_back(static_cast<int>(i));
    }
  }
  for (size_t i = 0; i < s2.size(); ++i) {
    if (FSides[1].Near[i]) {
      m2.push_back(static_cast<int>(i));
      b2.push_back({s2[i]->GMin, s2[i]->GMax});
      const TVector3d e = b2.back().Max - b2.back().Min;
      size += std::max(e.x, std::max(e.y, e.z));
    }
  }
  if (m1.empty() || m2.empty()) {
    return;
  }
  // Cells about as large as the second side's triangles, no more of them than a few per
  // triangle.
  const TVector3d ext = hi - lo;
  const double count = static_cast<double>(m1.size() + m2.size());
  double h = std::max(size / static_cast<double>(m2.size()), std::cbrt(ext.x * ext.y * ext.z / (8 * count)));
  h = std::max(h, 1e-9 + std::max(ext.x, std::max(ext.y, ext.z)) / 1024);
  int n[3];
  for (int k = 0; k < 3; ++k) {
    n[k] = std::max(1, static_cast<int>(std::ceil(ext[k] / h)));
  }
  auto cell = [&](double v, int k) { return std::clamp(static_cast<int>((v - lo[k]) / h), 0, n[k] - 1); };
  auto range = [&](const TVector3d& Min, const TVector3d& Max, int* from, int* to) {
    size_t cells = 1;
    for (int k = 0; k < 3; ++k) {
      from[k] = cell(Min[k] - Eps, k);
      to[k] = cell(Max[k] + Eps, k);
      cells *= static_cast<size_t>(to[k] - from[k] + 1);
    }
    return cells;
  };
  auto each = [&](const int* from, const int* to, auto&& visit) {
    for (int z = from[2]; z <= to[2]; ++z) {
      for (int y = from[1]; y <= to[1]; ++y) {
        for (int x = from[0]; x <= to[0]; ++x) {
          visit((static_cast<size_t>(z) * static_cast<size_t>(n[1]) + static_cast<size_t>(y)) * static_cast<size_t>(n[0]) +
                static_cast<size_t>(x));
        }
      }
    }
  };
  const size_t cells = static_cast<size_t>(n[0]) * static_cast<size_t>(n[1]) * static_cast<size_t>(n[2]);
  // The grid is filled when a triangle first needs it.
  std::vector<int> first, in;
  auto fillGrid = [&] {
    int gFrom[3], gTo[3];
    first.assign(cells + 1, 0);
    for (const TBox& box : b2) {
      range(box.Min, box.Max, gFrom, gTo);
      each(gFrom, gTo, [&](size_t c) { ++first[c + 1]; });
    }
    for (size_t c = 1; c <= cells; ++c) {
      first[c] += first[c - 1];
    }
    in.resize(static_cast<size_t>(first[cells]));
    std::vector<int> fill(first.begin(), first.end() - 1);
    for (size_t j = 0; j < b2.size(); ++j) {
      range(b2[j].Min, b2[j].Max, gFrom, gTo);
      each(gFrom, gTo, [&](size_t c) { in[static_cast<size_t>(fill[c]++)] = static_cast<int>(j); });
    }
  };
  // Entries are places in m2, which runs in the order of the triangles. A triangle whose
  // box spans more cells than there are boxes (a coarse one over a fine side) looks at
  // every box instead.
  std::vector<int> seen(b2.size(), -1), near;
  int from[3], to[3];
  for (int a : m1) {
    const TCSG3DTriangle& ta = *s1[static_cast<size_t>(a)];
    near.clear();
    auto test = [&](int j) {
      const TBox& tb = b2[static_cast<size_t>(j)];
      if (GabaritsIntersect(ta.GMin, ta.GMax, tb.Min, tb.Max)) {
        near.push_back(j);
      }
    };
    if (range(ta.GMin, ta.GMax, from, to) > b2.size()) {
      for (size_t j = 0; j < b2.size(); ++j) {
        test(static_cast<int>(j));
      }
    } else {
      if (first.empty()) {
        fillGrid();
      }
      each(from, to, [&](size_t c) {
        for (int k = first[c]; k < first[c + 1]; ++k) {
          const int j = in[static_cast<size_t>(k)];
          if (seen[static_cast<size_t>(j)] != a) {
            seen[static_cast<size_t>(j)] = a;
            test(j);
          }
        }
      });
      std::sort(near.begin(), near.end());
    }
    for (int j : near) {
      CrossPair(a, m2[static_cast<size_t>(j)]);
    }
  }
}

void TCSGSplitter::Weld(int Side)
{
  TSide& s = FSides[Side];
  const size_t n = s.List->size();
  s.Ids.resize(n);
  s.Cut.assign(n, {-1, -1, -1});
  s.Piece.assign(n, false);
  s.Coplanar.assign(n, false);
  // Open addressing over the bits of the coordinates (-0 as 0): equal points are one.
  // Only the triangles near the shared box are welded. A closed mesh has about half as
  // many points as triangles, so the table starts at twice the triangles and doubles
  // whenever half its slots are taken (a probe always ends): a table sized for three
  // points a triangle would be several times larger and miss the cache at every probe.
  const size_t near = static_cast<size_t>(std::count(s.Near.begin(), s.Near.end(), true));
  auto hashOf = [](const TVector3d& p) {
    uint64_t h = 0;
    for (int c = 0; c < 3; ++c) {
      const double x = p[c] + 0.0;
      uint64_t bits = 0;
      std::memcpy(&bits, &x, sizeof x);
      h = (h ^ bits) * 0x9E3779B97F4A7C15ull;
      h ^= h >> 29;
    }
    return h;
  };
  // Each slot: the hash's upper half, to pass most other points unread, and the id.
  std::vector<std::pair<uint32_t, int>> table;
  size_t size = 1024;
  while (size < 2 * near) {
    size *= 2;
  }
  const int firstId = static_cast<int>(FPoints.size());
  auto fill = [&] {
    table.assign(size, {0, -1});
    for (int id = firstId; id < static_cast<int>(FPoints.size()); ++id) {
      const uint64_t h = hashOf(FPoints[static_cast<size_t>(id)]);
      size_t at = static_cast<size_t>(h) & (size - 1);
      while (table[at].second >= 0) {
        at = (at + 1) & (size - 1);
      }
      table[at] = {static_cast<uint32_t>(h >> 32), id};
    }
  };
  fill();
  FPoints.reserve(FPoints.size() + near);
  FOnEdge.reserve(FOnEdge.size() + near);
  for (size_t t = 0; t < n; ++t) {
    if (!s.Near[t]) {
      s.Ids[t] = {-1, -1, -1};
      continue;
    }
    // The triangles lie scattered over the heap: their vertices are asked for a few
    // triangles ahead.
    if (t + ReadAhead < n) {
      const TCSG3DTriangle& ahead = *(*s.List)[t + ReadAhead];
      __builtin_prefetch(&ahead.Vertex1);
      __builtin_prefetch(&ahead.Vertex3);
    }
    const TCSG3DTriangle& tri = *(*s.List)[t];
    const TVector3d* v[3] = {&tri.Vertex1, &tri.Vertex2, &tri.Vertex3};
    for (int k = 0; k < 3; ++k) {
      const uint64_t h = hashOf(*v[k]);
      const auto tag = static_cast<uint32_t>(h >> 32);
      const size_t mask = size - 1;
      size_t at = static_cast<size_t>(h) & mask;
      while (table[at].second >= 0 &&
             (table[at].first != tag || !(FPoints[static_cast<size_t>(table[at].second)] == *v[k]))) {
        at = (at + 1) & mask;
      }
      int id = table[at].second;
      if (id < 0) {
        id = static_cast<int>(FPoints.size());
        table[at] = {tag, id};
        FPoints.push_back(*v[k]);
        FOnEdge.push_back({-1, -1, -1});
        if (2 * (FPoints.size() - static_cast<size_t>(firstId)) > size) {
          size *= 2;
          fill();
        }
      }
      s.Ids[t][static_cast<size_t>(k)] = id;
    }
  }
}

void TCSGSplitter::Incidence(int Side, std::vector<int>& First, std::vector<int>& Tris) const
{
  const TSide& s = FSides[Side];
  First.assign(FPoints.size() + 1, 0);
  for (const std::array<int, 3>& t : s.Ids) {
    for (int v : t) {
      if (v >= 0) {
        ++First[static_cast<size_t>(v) + 1];
      }
    }
  }
  for (size_t i = 1; i < First.size(); ++i) {
    First[i] += First[i - 1];
  }
  Tris.resize(static_cast<size_t>(First.back()));
  std::vector<int> fill(First.begin(), First.end() - 1);
  for (size_t t = 0; t < s.Ids.size(); ++t) {
    for (int v : s.Ids[t]) {
      if (v >= 0) {
        Tris[static_cast<size_t>(fill[static_cast<size_t>(v)]++)] = static_cast<int>(t);
      }
    }
  }
}

double TCSGSplitter::PlaneDistance(int Side, int Tri, int Point) const
{
  const TSide& s = FSides[Side];
  const TCSG3DTriangle& t = *(*s.List)[static_cast<size_t>(Tri)];
  return (FPoints[static_cast<size_t>(Point)] - FPoints[static_cast<size_t>(s.Ids[static_cast<size_t>(Tri)][0])]) *
         t.Normal;
}

int TCSGSplitter::Crossing(int EdgeSide, int U, int V, int Tri)
{
  const int a = std::min(U, V), b = std::max(U, V);
  auto [it, fresh] = FCrossings.try_emplace({EdgeSide, a, b, Tri}, static_cast<int>(FPoints.size()));
  if (fresh) {
    const double da = PlaneDistance(1 - EdgeSide, Tri, a), db = PlaneDistance(1 - EdgeSide, Tri, b);
    const TVector3d pa = FPoints[static_cast<size_t>(a)], pb = FPoints[static_cast<size_t>(b)];
    FPoints.push_back(pa + (pb - pa) * (da / (da - db)));
    FOnEdge.push_back({EdgeSide, a, b});
  }
  return it->second;
}

void TCSGSplitter::CrossPair(int A, int B)
{
  const std::array<int, 3>& ia = FSides[0].Ids[static_cast<size_t>(A)];
  const std::array<int, 3>& ib = FSides[1].Ids[static_cast<size_t>(B)];
  int sa[3], sb[3];
  auto apart = [](const int* s) { return (s[0] == s[1] && s[1] == s[2]); };
  // Wholly on one side, or in the same plane: no cut; a triangle in the plane of one of
  // the other side is marked.
  auto flat = [&](const int* s) {
    if (s[0] == 0) {
      FSides[0].Coplanar[static_cast<size_t>(A)] = true;
      FSides[1].Coplanar[static_cast<size_t>(B)] = true;
    }
  };
  for (int k = 0; k < 3; ++k) {
    sb[k] = SignOf(PlaneDistance(0, A, ib[static_cast<size_t>(k)]));
  }
  if (apart(sb)) {
    flat(sb);
    return;
  }
  for (int k = 0; k < 3; ++k) {
    sa[k] = SignOf(PlaneDistance(1, B, ia[static_cast<size_t>(k)]));
  }
  if (apart(sa)) {
    flat(sa);
    return;
  }
  // Where a triangle meets the other's plane: its vertices in the plane and the
  // crossings of its edges, in order round it.
  auto meet = [&](int Side, const std::array<int, 3>& ids, const int* s, int other, int* out) {
    int n = 0;
    for (int k = 0; k < 3; ++k) {
      const int k2 = (k + 1) % 3;
      if (s[k] == 0) {
        if (n == 2) {
          return false;
        }
        out[n++] = ids[static_cast<size_t>(k)];
      }
      if (s[k] * s[k2] < 0) {
        if (n == 2) {
          return false;
        }
        out[n++] = Crossing(Side, ids[static_cast<size_t>(k)], ids[static_cast<size_t>(k2)], other);
      }
    }
    return n == 2;
  };
  int pa[2], pb[2];
  if (!meet(0, ia, sa, B, pa) || !meet(1, ib, sb, A, pb)) {
    return;
  }
  const TVector3d L = (*FSides[0].List)[static_cast<size_t>(A)]->Normal / (*FSides[1].List)[static_cast<size_t>(B)]->Normal;
  if (L * L < 1e-24) {
    return;
  }
  double ta[2] = {FPoints[static_cast<size_t>(pa[0])] * L, FPoints[static_cast<size_t>(pa[1])] * L};
  double tb[2] = {FPoints[static_cast<size_t>(pb[0])] * L, FPoints[static_cast<size_t>(pb[1])] * L};
  if (ta[0] > ta[1]) {
    std::swap(ta[0], ta[1]);
    std::swap(pa[0], pa[1]);
  }
  if (tb[0] > tb[1]) {
    std::swap(tb[0], tb[1]);
    std::swap(pb[0], pb[1]);
  }
  const int lo = ta[0] >= tb[0] ? pa[0] : pb[0];
  const int hi = ta[1] <= tb[1] ? pa[1] : pb[1];
  if (!(std::min(ta[1], tb[1]) > std::max(ta[0], tb[0])) || lo == hi) {
    return;
  }
  const TCSG3DTriangle& triA = *(*FSides[0].List)[static_cast<size_t>(A)];
  const TCSG3DTriangle& triB = *(*FSides[1].List)[static_cast<size_t>(B)];
  // A triangle meeting the other's plane in two of its vertices has the cut along that
  // edge, where its own plane no longer tells the other side's inside alone.
  auto corner = [](const std::array<int, 3>& ids, int p) { return std::find(ids.begin(), ids.end(), p) != ids.end(); };
  const bool alongA = corner(ia, pa[0]) && corner(ia, pa[1]), alongB = corner(ib, pb[0]) && corner(ib, pb[1]);
  FSegments[0].push_back({A, lo, hi, triB.Normal, triB.Vertex1, !alongB});
  FSegments[1].push_back({B, lo, hi, triA.Normal, triA.Vertex1, !alongA});
  for (int p : {lo, hi}) {
    const std::array<int, 3>& e = FOnEdge[static_cast<size_t>(p)];
    if (e[0] >= 0) {
      FEdgePoints[{e[0], e[1], e[2], 0}].push_back(p);
    }
  }
}

void TCSGSplitter::Retriangulate(int Side, std::vector<TSegment>& Segments)
{
  TSide& s = FSides[Side];
  TCSGTriangles& list = *s.List;
  std::stable_sort(Segments.begin(), Segments.end(), [](const TSegment& a, const TSegment& b) { return a.Tri < b.Tri; });
  for (auto& [key, points] : FEdgePoints) {
    std::sort(points.begin(), points.end());
    points.erase(std::unique(points.begin(), points.end()), points.end());
  }
  // The triangles to make anew: those with segments and those having an edge with
  // points on it, found through the triangles at the edge's lower end.
  std::vector<char> touched(list.size(), 0);
  for (const TSegment& g : Segments) {
    touched[static_cast<size_t>(g.Tri)] = 1;
  }
  std::vector<int> first, at;
  Incidence(Side, first, at);
  for (const auto& [key, points] : FEdgePoints) {
    if (key[0] != Side) {
      continue;
    }
    for (int i = first[static_cast<size_t>(key[1])]; i < first[static_cast<size_t>(key[1]) + 1]; ++i) {
      const std::array<int, 3>& t = s.Ids[static_cast<size_t>(at[static_cast<size_t>(i)])];
      if (std::find(t.begin(), t.end(), key[2]) != t.end()) {
        touched[static_cast<size_t>(at[static_cast<size_t>(i)])] = 1;
      }
    }
  }
  auto edgePoints = [&](const std::array<int, 3>& ids, int k) -> const std::vector<int>* {
    const int a = ids[static_cast<size_t>(k)], b = ids[static_cast<size_t>((k + 1) % 3)];
    auto it = FEdgePoints.find({Side, std::min(a, b), std::max(a, b), 0});
    return it == FEdgePoints.end() ? nullptr : &it->second;
  };
  // Each triangle made anew gives its place to its first piece; the others go to the end.
  const size_t given = list.size();
  for (size_t t = 0; t < given; ++t) {
    if (!touched[t]) {
      continue;
    }
    const auto seg = std::equal_range(Segments.begin(), Segments.end(), TSegment{static_cast<int>(t), 0, 0, {}, {}, false},
                                      [](const TSegment& x, const TSegment& y) { return x.Tri < y.Tri; });
    const size_t from = static_cast<size_t>(seg.first - Segments.begin());
    const size_t next = static_cast<size_t>(seg.second - Segments.begin());
    const std::array<int, 3> own = s.Ids[t];
    const std::vector<int>* on[3] = {edgePoints(own, 0), edgePoints(own, 1), edgePoints(own, 2)};
    TLocalMesh mesh(FPoints, list[t]->Normal, own);
    if (!mesh.Valid()) {
      continue;
    }
    for (int k = 0; k < 3; ++k) {
      if (on[k]) {
        for (int p : *on[k]) {
          mesh.InsertOnEdge(p, k);
        }
      }
    }
    for (size_t i = from; i < next; ++i) {
      for (int p : {Segments[i].P, Segments[i].Q}) {
        if (mesh.Known(p) < 0) {
          mesh.InsertInside(p);
        }
      }
    }
    for (size_t i = from; i < next; ++i) {
      const int p = mesh.Known(Segments[i].P), q = mesh.Known(Segments[i].Q);
      if (p != q) {
        mesh.Recover(p, q, static_cast<int>(i));
      }
    }
    for (int i = 0; i < mesh.Added; ++i) {
      FOnEdge.push_back({-1, -1, -1});
    }
    std::unique_ptr<TCSG3DTriangle> src = std::move(list[t]);
    const bool flags[3] = {src->Edge12, src->Edge23, src->Edge31};
    const TVector3d* corner[3] = {&src->Vertex1, &src->Vertex2, &src->Vertex3};
    const TVector3d* normal[3] = {&src->Normal1, &src->Normal2, &src->Normal3};
    const TVector2f* tex[3] = {&src->TexCoord1, &src->TexCoord2, &src->TexCoord3};
    const bool coplanar = s.Coplanar[t];
    bool firstPiece = true;
    for (const TLocalMesh::TTri& lt : mesh.Tris) {
      auto made = std::make_unique<TCSG3DTriangle>(src->Owner);
      made->AssignCSG(*src);
      TVector3d* pv[3] = {&made->Vertex1, &made->Vertex2, &made->Vertex3};
      TVector3d* pn[3] = {&made->Normal1, &made->Normal2, &made->Normal3};
      TVector2f* pt[3] = {&made->TexCoord1, &made->TexCoord2, &made->TexCoord3};
      bool* pe[3] = {&made->Edge12, &made->Edge23, &made->Edge31};
      std::array<int, 3> pid;
      std::array<int, 3> pcut;
      for (int k = 0; k < 3; ++k) {
        const int g = mesh.G[static_cast<size_t>(lt.V[k])];
        pid[static_cast<size_t>(k)] = g;
        const int at = static_cast<int>(std::find(own.begin(), own.end(), g) - own.begin());
        if (at < 3) {
          *pv[k] = *corner[at];
          *pn[k] = *normal[at];
          *pt[k] = *tex[at];
        } else {
          *pv[k] = FPoints[static_cast<size_t>(g)];
          src->InterpolateNormalAndTexture(*pv[k], *pn[k], *pt[k]);
        }
        pcut[static_cast<size_t>(k)] = lt.Cut[k];
        *pe[k] = lt.Cut[k] >= 0 || (lt.Orig[k] >= 0 && flags[lt.Orig[k]]);
      }
      made->CalcSize();
      if (firstPiece) {
        list[t] = std::move(made);
        s.Ids[t] = pid;
        s.Cut[t] = pcut;
        s.Piece[t] = true;
        firstPiece = false;
      } else {
        list.push_back(std::move(made));
        s.Ids.push_back(pid);
        s.Cut.push_back(pcut);
        s.Piece.push_back(true);
        s.Coplanar.push_back(coplanar);
        s.Near.push_back(true);
        s.Short.push_back(false);
      }
    }
    FRetired.push_back(std::move(src));
  }
}

double TCSGSplitter::CutSide(int Side, size_t Tri) const
{
  const TSide& s = FSides[Side];
  double best = 0;
  for (int k = 0; k < 3; ++k) {
    const int g = s.Cut[Tri][static_cast<size_t>(k)];
    if (g < 0 || !FSegments[Side][static_cast<size_t>(g)].Through) {
      continue;
    }
    const TSegment& seg = FSegments[Side][static_cast<size_t>(g)];
    const double d = (FPoints[static_cast<size_t>(s.Ids[Tri][static_cast<size_t>((k + 2) % 3)])] - seg.Origin) * seg.Normal;
    if (std::fabs(d) > std::fabs(best)) {
      best = d;
    }
  }
  return best;
}

std::vector<int> TCSGSplitter::Regions(int Side, int& RegionCount) const
{
  const TSide& s = FSides[Side];
  const size_t n = s.Ids.size();
  std::vector<int> first, at;
  Incidence(Side, first, at);
  std::vector<int> parent(n);
  std::iota(parent.begin(), parent.end(), 0);
  // The edge of a triangle from A to B, or -1.
  auto edgeOf = [&](size_t t, int a, int b) {
    const std::array<int, 3>& v = s.Ids[t];
    for (int k = 0; k < 3; ++k) {
      const int p = v[static_cast<size_t>(k)], q = v[static_cast<size_t>((k + 1) % 3)];
      if ((p == a && q == b) || (p == b && q == a)) {
        return k;
      }
    }
    return -1;
  };
  for (size_t t = 0; t < n; ++t) {
    if (!s.Near[t]) {
      continue;
    }
    for (int k = 0; k < 3; ++k) {
      if (s.Cut[t][static_cast<size_t>(k)] >= 0) {
        continue;
      }
      const int a = s.Ids[t][static_cast<size_t>(k)], b = s.Ids[t][static_cast<size_t>((k + 1) % 3)];
      for (int i = first[static_cast<size_t>(a)]; i < first[static_cast<size_t>(a) + 1]; ++i) {
        const size_t m = static_cast<size_t>(at[static_cast<size_t>(i)]);
        if (m <= t) {
          continue;
        }
        const int e = edgeOf(m, a, b);
        if (e < 0 || s.Cut[m][static_cast<size_t>(e)] >= 0) {
          continue;
        }
        const int ra = Find(parent, static_cast<int>(t)), rb = Find(parent, static_cast<int>(m));
        if (ra != rb) {
          parent[static_cast<size_t>(std::max(ra, rb))] = std::min(ra, rb);
        }
      }
    }
  }
  std::vector<int> region(n, -1), number(n, -1);
  RegionCount = 0;
  for (size_t t = 0; t < n; ++t) {
    if (!s.Near[t]) {
      continue;
    }
    const int r = Find(parent, static_cast<int>(t));
    if (number[static_cast<size_t>(r)] < 0) {
      number[static_cast<size_t>(r)] = RegionCount++;
    }
    region[t] = number[static_cast<size_t>(r)];
  }
  return region;
}
