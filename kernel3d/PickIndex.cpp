#include "kernel3d/PickIndex.h"

#include "geometry/Matrix3D.h"
#include "geometry/Routines3D.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/RayInfo.h"
#include "kernel3d/TriMesh.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numeric>
#include <typeinfo>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif
#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace {

// Deep enough for any tree the builder makes; a node deeper stays a leaf.
constexpr int MaxDepth = 60;
constexpr int Bins = 16;

using TPickNodes = std::vector<TPickNode>;

float Below(double V)
{
  float f = static_cast<float>(V);
  if (f > V)
    f = std::nextafter(f, -HUGE_VALF);
  return f;
}

float Above(double V)
{
  float f = static_cast<float>(V);
  if (f < V)
    f = std::nextafter(f, HUGE_VALF);
  return f;
}

double HalfArea(const TPickBox& B)
{
  const double x = B.Hi[0] - B.Lo[0], y = B.Hi[1] - B.Lo[1], z = B.Hi[2] - B.Lo[2];
  return x * y + y * z + z * x;
}

void Grow(TPickBox& Box, const TPickBox& B)
{
  for (int a = 0; a < 3; ++a) {
    Box.Lo[a] = std::min(Box.Lo[a], B.Lo[a]);
    Box.Hi[a] = std::max(Box.Hi[a], B.Hi[a]);
  }
}

void GrowPoint(TPickBox& Box, const TVector3d& P)
{
  const double p[3] = {P.x, P.y, P.z};
  for (int a = 0; a < 3; ++a) {
    Box.Lo[a] = std::min(Box.Lo[a], p[a]);
    Box.Hi[a] = std::max(Box.Hi[a], p[a]);
  }
}

TPickBox EmptyBox() { return {{HugeValue, HugeValue, HugeValue}, {-HugeValue, -HugeValue, -HugeValue}}; }

// The search finds a hit within the box a little beyond the ray's distance, as the hit's
// own test rounds.
double Reach(double Distance) { return Distance + 1e-6 * (1 + std::fabs(Distance)); }

// A float not below V >= 0, without a library call: the rounding errs by half a unit in
// the last place at most.
inline float FloatAbove(double V)
{
  if (V >= 1e38)
    return HUGE_VALF;
  const float f = static_cast<float>(V);
  return f + f * 0x1p-22f;
}

#if defined(__SSE2__)
// The vector's components as floats, and a one.
inline __m128 FloatsOf(const TVector3d& V)
{
  return _mm_movelh_ps(_mm_cvtpd_ps(_mm_set_pd(V.y, V.x)), _mm_cvtpd_ps(_mm_set_pd(1, V.z)));
}
#endif

// The exact triangle test of four triangles at once, step for step as the scalar one, so
// that every lane computes the same numbers: bit b of the answer is set when lane b passes
// every check but the last one against the caller's distance, and Hit[b] is its distance.
// Vectors of four doubles become two SSE2 pairs, or one AVX register where the processor
// has it.
using TDoubles = double __attribute__((vector_size(32)));
using TMasks = decltype(TDoubles{} < TDoubles{});
// A block's rows seen as vectors, as they lie.
using TBlockRows = double __attribute__((vector_size(32), may_alias));

// Keep: the lanes that pass; Hit receives every lane's distance.
inline __attribute__((always_inline)) void BlockHitsOf(const TMeshPickTree::TBlock& B, const double* Pos,
                                                       const double* Dir, bool BackFaces, double* Hit, TMasks& Keep)
{
  const auto* v0 = reinterpret_cast<const TBlockRows*>(B.V0);
  const auto* e1 = reinterpret_cast<const TBlockRows*>(B.E1);
  const auto* e2 = reinterpret_cast<const TBlockRows*>(B.E2);
  const auto* n = reinterpret_cast<const TBlockRows*>(B.N);
  const TDoubles zero{0, 0, 0, 0}, one{1, 1, 1, 1};
  const TDoubles eps{Eps, Eps, Eps, Eps}, small{EpsSmall, EpsSmall, EpsSmall, EpsSmall};
  const TDoubles d0{Dir[0], Dir[0], Dir[0], Dir[0]}, d1{Dir[1], Dir[1], Dir[1], Dir[1]}, d2{Dir[2], Dir[2], Dir[2], Dir[2]};
  TMasks keep = zero == zero;
  if (!BackFaces)
    keep = n[0] * d0 + n[1] * d1 + n[2] * d2 < -eps;
  const TDoubles e10 = e1[0], e11 = e1[1], e12 = e1[2], e20 = e2[0], e21 = e2[1], e22 = e2[2];
  const TDoubles p0 = d1 * e22 - d2 * e21, p1 = d2 * e20 - d0 * e22, p2 = d0 * e21 - d1 * e20;
  const TDoubles det = e10 * p0 + e11 * p1 + e12 * p2;
  // Every bit but the sign's.
  const TMasks magnitude = ~(TMasks)(-zero);
  keep &= ~((TDoubles)((TMasks)det & magnitude) < eps);
  const TDoubles inv = one / det;
  const TDoubles s0 = Pos[0] - v0[0], s1 = Pos[1] - v0[1], s2 = Pos[2] - v0[2];
  const TDoubles u = (s0 * p0 + s1 * p1 + s2 * p2) * inv;
  keep &= ~((u < zero) | (u > one));
  const TDoubles q0 = s1 * e12 - s2 * e11, q1 = s2 * e10 - s0 * e12, q2 = s0 * e11 - s1 * e10;
  const TDoubles v = (d0 * q0 + d1 * q1 + d2 * q2) * inv;
  keep &= ~((v < -small) | (u + v > one + small));
  const TDoubles hit = (e20 * q0 + e21 * q1 + e22 * q2) * inv;
  Keep = keep & (hit > zero);
  __builtin_memcpy(Hit, &hit, sizeof hit);
}

int BlockHitsPlain(const TMeshPickTree::TBlock& B, const double* Pos, const double* Dir, bool BackFaces, double* Hit)
{
  TMasks keep;
  BlockHitsOf(B, Pos, Dir, BackFaces, Hit, keep);
#if defined(__SSE2__)
  __m128d lo, hi;
  __builtin_memcpy(&lo, &keep, sizeof lo);
  __builtin_memcpy(&hi, reinterpret_cast<const char*>(&keep) + sizeof lo, sizeof hi);
  return _mm_movemask_pd(lo) | _mm_movemask_pd(hi) << 2;
#else
  return static_cast<int>((keep[0] & 1) | (keep[1] & 2) | (keep[2] & 4) | (keep[3] & 8));
#endif
}

using TBlockHits = int (*)(const TMeshPickTree::TBlock&, const double*, const double*, bool, double*);

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// Without fused multiplies, which would round otherwise than the scalar test.
__attribute__((target("avx2"))) int BlockHitsAvx2(const TMeshPickTree::TBlock& B, const double* Pos,
                                                  const double* Dir, bool BackFaces, double* Hit)
{
  TMasks keep;
  BlockHitsOf(B, Pos, Dir, BackFaces, Hit, keep);
  return _mm256_movemask_pd(reinterpret_cast<__m256d>(keep));
}

bool HasAvx2() { return __builtin_cpu_supports("avx2"); }

TBlockHits ChooseBlockHits() { return HasAvx2() ? BlockHitsAvx2 : BlockHitsPlain; }
#else
TBlockHits ChooseBlockHits() { return BlockHitsPlain; }
#endif

// Chosen once: the processor does not change.
TBlockHits BlockHits()
{
  static const TBlockHits hits = ChooseBlockHits();
  return hits;
}

#if defined(__SSE2__)
// The ray's origin as the float clipping takes it, axis by axis in lanes: On for the planes
// it enters by, Of for those it leaves by. The float differences and products err by a
// few units in the last place of the largest coordinate met (Big); planes moved outwards
// by many such units lose no ray. The margin takes the direction's sign: entering planes
// move ahead, leaving ones back.
inline __attribute__((always_inline)) void RayOrigins(const float (&Big)[3], const TVector3d& Pos,
                                                      const TVector3d& Dir, __m128& On, __m128& Of)
{
  const __m128d sign = _mm_set1_pd(-0.0);
  const __m128d posXY = _mm_loadu_pd(&Pos.x), posZ = _mm_set_sd(Pos.z);
  const __m128d dirXY = _mm_loadu_pd(&Dir.x), dirZ = _mm_set_sd(Dir.z);
  const __m128d bigXY = _mm_cvtps_pd(_mm_setr_ps(Big[0], Big[1], 0, 0)),
                bigZ = _mm_cvtss_sd(_mm_setzero_pd(), _mm_load_ss(&Big[2]));
  const __m128d scale = _mm_set1_pd(0x1p-19), tiny = _mm_set1_pd(1e-30);
  const __m128d mXY = _mm_or_pd(_mm_and_pd(dirXY, sign),
                                _mm_add_pd(_mm_mul_pd(_mm_add_pd(_mm_andnot_pd(sign, posXY), bigXY), scale), tiny));
  const __m128d mZ = _mm_or_pd(_mm_and_pd(dirZ, sign),
                               _mm_add_sd(_mm_mul_sd(_mm_add_sd(_mm_andnot_pd(sign, posZ), bigZ), scale), tiny));
  On = _mm_movelh_ps(_mm_cvtpd_ps(_mm_add_pd(posXY, mXY)), _mm_cvtpd_ps(_mm_add_sd(posZ, mZ)));
  Of = _mm_movelh_ps(_mm_cvtpd_ps(_mm_sub_pd(posXY, mXY)), _mm_cvtpd_ps(_mm_sub_sd(posZ, mZ)));
}
#endif

// A ray as the float clipping meets it: per axis, the rows of a node's boxes holding the
// planes it enters and leaves by, its origin moved for each, and its inverse direction.
template <int W>
struct TWideRay {
  // The bytes of one row of a node's boxes.
  static constexpr size_t Row = sizeof(TPickWideNodeOf<W>::Box[0]);
#if defined(__SSE2__)
  // Spread over four lanes, and the rows as byte offsets into a node, ready for each
  // node met.
  __m128 ON[3], OF[3], I[3];
  size_t Near[3], Far[3];

  __attribute__((always_inline)) TWideRay(const TPickTreeOf<W>& Tree, const TVector3d& Pos, const TVector3d& Dir)
  {
    // The inverse rounds twice, which the margin below covers; a zero component gives an
    // infinite inverse, and a product of it with a zero distance is not a number, which
    // the clipping passes over.
    const __m128 inv = _mm_div_ps(_mm_set1_ps(1), FloatsOf(Dir));
    I[0] = _mm_shuffle_ps(inv, inv, 0x00);
    I[1] = _mm_shuffle_ps(inv, inv, 0x55);
    I[2] = _mm_shuffle_ps(inv, inv, 0xAA);
    __m128 on, of;
    RayOrigins(Tree.Big, Pos, Dir, on, of);
    ON[0] = _mm_shuffle_ps(on, on, 0x00);
    ON[1] = _mm_shuffle_ps(on, on, 0x55);
    ON[2] = _mm_shuffle_ps(on, on, 0xAA);
    OF[0] = _mm_shuffle_ps(of, of, 0x00);
    OF[1] = _mm_shuffle_ps(of, of, 0x55);
    OF[2] = _mm_shuffle_ps(of, of, 0xAA);
    const int negative = _mm_movemask_pd(_mm_loadu_pd(&Dir.x)) | _mm_movemask_pd(_mm_set_sd(Dir.z)) << 2;
    for (int a = 0; a < 3; ++a) {
      const size_t lo = static_cast<size_t>(a) * Row, hi = lo + 3 * Row;
      const bool neg = negative >> a & 1;
      Near[a] = neg ? hi : lo;
      Far[a] = neg ? lo : hi;
    }
  }
#else
  float ON[3], OF[3], I[3];
  int Near[3], Far[3];

  TWideRay(const TPickTreeOf<W>& Tree, const TVector3d& Pos, const TVector3d& Dir)
  {
    for (int a = 0; a < 3; ++a) {
      const bool neg = std::signbit(Dir[a]);
      const double m = (std::fabs(Pos[a]) + Tree.Big[a]) * 0x1p-19 + 1e-30;
      I[a] = 1 / static_cast<float>(Dir[a]);
      ON[a] = static_cast<float>(neg ? Pos[a] - m : Pos[a] + m);
      OF[a] = static_cast<float>(neg ? Pos[a] + m : Pos[a] - m);
      Near[a] = neg ? 3 + a : a;
      Far[a] = neg ? a : 3 + a;
    }
  }
#endif
};

// A child still to visit: a node (Count 0) or a leaf, and where the ray enters its box.
struct TStackEntry {
  uint32_t First, Count;
  float Near;
};

// Which of the four children from byte Lane of each row the ray enters between 0 and
// Far (a bit each), and where.
template <int W>
inline __attribute__((always_inline)) int ClipFour(const TPickWideNodeOf<W>& N, const TWideRay<W>& R, size_t Lane,
                                                   float Far, float* Near)
{
#if defined(__SSE2__)
  __m128 tn = _mm_setzero_ps(), tf = _mm_set1_ps(Far);
  const char* box = reinterpret_cast<const char*>(N.Box) + Lane;
#pragma GCC unroll 3
  for (int a = 0; a < 3; ++a) {
    const __m128 t0 =
        _mm_mul_ps(_mm_sub_ps(_mm_load_ps(reinterpret_cast<const float*>(box + R.Near[a])), R.ON[a]), R.I[a]);
    const __m128 t1 =
        _mm_mul_ps(_mm_sub_ps(_mm_load_ps(reinterpret_cast<const float*>(box + R.Far[a])), R.OF[a]), R.I[a]);
    // With a value that is not a number first, these give the second.
    tn = _mm_max_ps(t0, tn);
    tf = _mm_min_ps(t1, tf);
  }
  _mm_storeu_ps(Near, tn);
  return _mm_movemask_ps(_mm_cmple_ps(tn, tf));
#else
  const int first = static_cast<int>(Lane / sizeof(float));
  int mask = 0;
  for (int c = 0; c < 4; ++c) {
    float tn = 0, tf = Far;
    for (int a = 0; a < 3; ++a) {
      const float t0 = (N.Box[R.Near[a]][first + c] - R.ON[a]) * R.I[a];
      const float t1 = (N.Box[R.Far[a]][first + c] - R.OF[a]) * R.I[a];
      tn = t0 > tn ? t0 : tn;
      tf = t1 < tf ? t1 : tf;
    }
    Near[c] = tn;
    mask |= (tn <= tf) << c;
  }
  return mask;
#endif
}

// Which of the node's children the ray enters between 0 and Far (a bit each), and where.
template <int W>
inline __attribute__((always_inline)) int ClipChildren(const TPickWideNodeOf<W>& N, const TWideRay<W>& R, float Far,
                                                       float* Near)
{
  int mask = 0;
  for (int q = 0; q < W / 4; ++q)
    mask |= ClipFour(N, R, static_cast<size_t>(q) * 4 * sizeof(float), Far, Near + 4 * q) << 4 * q;
  return mask;
}

#define PICK_TRAVERSE TraversePlain
#define PICK_TARGET
#define PICK_CLIP ClipChildren
#include "kernel3d/PickTraverse.inc"
#undef PICK_CLIP
#undef PICK_TARGET
#undef PICK_TRAVERSE

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// Eight children in one pass where the processor has AVX; four take one SSE pass anyway.
template <int W>
__attribute__((target("avx2"), always_inline)) inline int ClipChildrenAvx2(const TPickWideNodeOf<W>& N,
                                                                            const TWideRay<W>& R, float Far,
                                                                            float* Near)
{
  if constexpr (W != 8) {
    return ClipChildren(N, R, Far, Near);
  } else {
    __m256 tn = _mm256_setzero_ps(), tf = _mm256_set1_ps(Far);
    const char* box = reinterpret_cast<const char*>(N.Box);
#pragma GCC unroll 3
    for (int a = 0; a < 3; ++a) {
      const __m256 i = _mm256_broadcast_ps(&R.I[a]);
      const __m256 t0 =
          _mm256_mul_ps(_mm256_sub_ps(_mm256_load_ps(reinterpret_cast<const float*>(box + R.Near[a])),
                                      _mm256_broadcast_ps(&R.ON[a])),
                        i);
      const __m256 t1 =
          _mm256_mul_ps(_mm256_sub_ps(_mm256_load_ps(reinterpret_cast<const float*>(box + R.Far[a])),
                                      _mm256_broadcast_ps(&R.OF[a])),
                        i);
      // As with the SSE pass: a value that is not a number first gives the second.
      tn = _mm256_max_ps(t0, tn);
      tf = _mm256_min_ps(t1, tf);
    }
    _mm256_storeu_ps(Near, tn);
    return _mm256_movemask_ps(_mm256_cmp_ps(tn, tf, _CMP_LE_OQ));
  }
}

#define PICK_TRAVERSE TraverseAvx2
#define PICK_TARGET __attribute__((target("avx2")))
#define PICK_CLIP ClipChildrenAvx2
#include "kernel3d/PickTraverse.inc"
#undef PICK_CLIP
#undef PICK_TARGET
#undef PICK_TRAVERSE

#endif

// The walk for this processor (the processor does not change), or without Wide the
// plain one, which every processor runs.
template <int W, class TFar, class TLeaf, class TTouch>
void Traverse(const TPickTreeOf<W>& Tree, const TVector3d& Pos, const TVector3d& Dir, const TFar& Far,
              const TLeaf& Leaf, const TTouch& Touch, bool Wide = true)
{
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
  static const bool avx2 = HasAvx2();
  if (Wide && avx2) {
    TraverseAvx2(Tree, Pos, Dir, Far, Leaf, Touch);
    return;
  }
#endif
  TraversePlain(Tree, Pos, Dir, Far, Leaf, Touch);
}

// The binary tree made W-wide: each node takes the place of its children, and of their
// children while fewer than W, the largest first.
template <int W>
TPickTreeOf<W> Widen(const TPickNodes& Bin)
{
  TPickTreeOf<W> tree;
  if (Bin.empty())
    return tree;
  const TPickNode& root = Bin[0];
  for (int a = 0; a < 3; ++a) {
    tree.Lo[a] = root.Lo[a];
    tree.Hi[a] = root.Hi[a];
    tree.Big[a] = std::max(std::fabs(root.Lo[a]), std::fabs(root.Hi[a]));
  }
  auto area = [&](uint32_t B) {
    const TPickNode& n = Bin[B];
    const float x = n.Hi[0] - n.Lo[0], y = n.Hi[1] - n.Lo[1], z = n.Hi[2] - n.Lo[2];
    return x * y + y * z + z * x;
  };
  tree.Nodes.reserve(Bin.size() / 2 + 1);
  tree.Nodes.emplace_back();
  // Pairs of a new node and the binary node whose children it holds; a leaf at the root
  // becomes the root's one child.
  std::vector<std::pair<uint32_t, uint32_t>> work{{0, 0}};
  while (!work.empty()) {
    const auto [wide, bin] = work.back();
    work.pop_back();
    uint32_t child[W];
    int count = 0;
    if (Bin[bin].Count) {
      child[count++] = bin;
    } else {
      child[count++] = Bin[bin].First;
      child[count++] = Bin[bin].First + 1;
      while (count < W) {
        int open = -1;
        for (int c = 0; c < count; ++c)
          if (Bin[child[c]].Count == 0 && (open < 0 || area(child[c]) > area(child[open])))
            open = c;
        if (open < 0)
          break;
        const uint32_t b = child[open];
        child[open] = Bin[b].First;
        child[count++] = Bin[b].First + 1;
      }
    }
    for (int c = 0; c < W; ++c) {
      uint32_t first = 0, items = 0;
      float lo[3] = {HUGE_VALF, HUGE_VALF, HUGE_VALF}, hi[3] = {-HUGE_VALF, -HUGE_VALF, -HUGE_VALF};
      if (c < count) {
        const TPickNode& b = Bin[child[c]];
        for (int a = 0; a < 3; ++a) {
          lo[a] = b.Lo[a];
          hi[a] = b.Hi[a];
        }
        if (b.Count) {
          first = b.First;
          items = b.Count;
        } else {
          first = static_cast<uint32_t>(tree.Nodes.size());
          tree.Nodes.emplace_back();
          work.push_back({first, child[c]});
        }
      }
      TPickWideNodeOf<W>& n = tree.Nodes[wide];
      for (int a = 0; a < 3; ++a) {
        n.Box[a][c] = lo[a];
        n.Box[3 + a][c] = hi[a];
      }
      n.First[c] = first;
      n.Count[c] = items;
    }
  }
  return tree;
}

}  // namespace

namespace {

TPickNodes BuildBinaryTree(const std::vector<TPickBox>& Boxes, uint32_t LeafSize, std::vector<uint32_t>& Order)
{
  const uint32_t n = static_cast<uint32_t>(Boxes.size());
  Order.resize(n);
  std::iota(Order.begin(), Order.end(), 0u);
  TPickNodes nodes;
  if (n == 0)
    return nodes;
  struct TCentre {
    double P[3];
  };
  std::vector<TCentre> centre(n);
  for (uint32_t i = 0; i < n; ++i)
    for (int a = 0; a < 3; ++a)
      centre[i].P[a] = (Boxes[i].Lo[a] + Boxes[i].Hi[a]) / 2;
  nodes.reserve(2 * (n / std::max(1u, LeafSize)) + 4);
  // The root, and a node never reached that puts the sibling pairs on even indices.
  nodes.emplace_back();
  nodes.emplace_back(TPickNode{{0, 0, 0}, {0, 0, 0}, 0, 0});
  struct TTask {
    uint32_t Node, Begin, End;
    int Depth;
  };
  std::vector<TTask> tasks{{0, 0, n, 0}};
  while (!tasks.empty()) {
    const TTask task = tasks.back();
    tasks.pop_back();
    TPickBox box = EmptyBox(), cbox = EmptyBox();
    for (uint32_t i = task.Begin; i < task.End; ++i) {
      Grow(box, Boxes[Order[i]]);
      for (int a = 0; a < 3; ++a) {
        cbox.Lo[a] = std::min(cbox.Lo[a], centre[Order[i]].P[a]);
        cbox.Hi[a] = std::max(cbox.Hi[a], centre[Order[i]].P[a]);
      }
    }
    TPickNode& node = nodes[task.Node];
    for (int a = 0; a < 3; ++a) {
      node.Lo[a] = Below(box.Lo[a]);
      node.Hi[a] = Above(box.Hi[a]);
    }
    const uint32_t count = task.End - task.Begin;
    const double extent[3] = {cbox.Hi[0] - cbox.Lo[0], cbox.Hi[1] - cbox.Lo[1], cbox.Hi[2] - cbox.Lo[2]};
    const int axis = extent[0] >= extent[1] && extent[0] >= extent[2] ? 0 : (extent[1] >= extent[2] ? 1 : 2);
    if (count <= LeafSize || task.Depth >= MaxDepth || !(extent[axis] > 0)) {
      node.First = task.Begin;
      node.Count = count;
      continue;
    }
    // The cheapest of the bin boundaries by the surface areas of the two sides.
    int binCount[Bins] = {};
    TPickBox binBox[Bins];
    std::fill(std::begin(binBox), std::end(binBox), EmptyBox());
    const double scale = Bins / extent[axis] * (1 - 1e-9);
    auto binOf = [&](uint32_t Item) {
      return std::clamp(static_cast<int>((centre[Item].P[axis] - cbox.Lo[axis]) * scale), 0, Bins - 1);
    };
    for (uint32_t i = task.Begin; i < task.End; ++i) {
      const int b = binOf(Order[i]);
      ++binCount[b];
      Grow(binBox[b], Boxes[Order[i]]);
    }
    double rightCost[Bins] = {};
    TPickBox acc = EmptyBox();
    int accCount = 0;
    for (int b = Bins - 1; b > 0; --b) {
      Grow(acc, binBox[b]);
      accCount += binCount[b];
      rightCost[b] = accCount ? HalfArea(acc) * accCount : 0;
    }
    acc = EmptyBox();
    accCount = 0;
    double best = HugeValue;
    int split = -1;
    for (int b = 0; b < Bins - 1; ++b) {
      Grow(acc, binBox[b]);
      accCount += binCount[b];
      if (accCount == 0 || accCount == static_cast<int>(count))
        continue;
      const double cost = HalfArea(acc) * accCount + rightCost[b + 1];
      if (cost < best) {
        best = cost;
        split = b;
      }
    }
    uint32_t mid = 0;
    if (split >= 0) {
      mid = static_cast<uint32_t>(std::partition(Order.begin() + task.Begin, Order.begin() + task.End,
                                                 [&](uint32_t Item) { return binOf(Item) <= split; }) -
                                  Order.begin());
    }
    if (split < 0 || mid == task.Begin || mid == task.End) {
      mid = task.Begin + count / 2;
      std::nth_element(Order.begin() + task.Begin, Order.begin() + mid, Order.begin() + task.End,
                       [&](uint32_t A, uint32_t B) { return centre[A].P[axis] < centre[B].P[axis]; });
    }
    const uint32_t first = static_cast<uint32_t>(nodes.size());
    nodes[task.Node].First = first;
    nodes[task.Node].Count = 0;
    nodes.emplace_back();
    nodes.emplace_back();
    tasks.push_back({first + 1, mid, task.End, task.Depth + 1});
    tasks.push_back({first, task.Begin, mid, task.Depth + 1});
  }
  return nodes;
}

}  // namespace

template <int W>
TPickTreeOf<W> BuildPickTree(const std::vector<TPickBox>& Boxes, uint32_t LeafSize, std::vector<uint32_t>& Order)
{
  return Widen<W>(BuildBinaryTree(Boxes, LeafSize, Order));
}

template TPickTreeOf<4> BuildPickTree<4>(const std::vector<TPickBox>&, uint32_t, std::vector<uint32_t>&);
template TPickTreeOf<8> BuildPickTree<8>(const std::vector<TPickBox>&, uint32_t, std::vector<uint32_t>&);

int PickBlockHits(const TMeshPickTree::TBlock& Block, const TVector3d& Pos, const TVector3d& Dir, bool BackFaces,
                  double Hit[4], bool Wide)
{
  const double pos[3] = {Pos.x, Pos.y, Pos.z}, dir[3] = {Dir.x, Dir.y, Dir.z};
  return (Wide ? BlockHits() : BlockHitsPlain)(Block, pos, dir, BackFaces, Hit);
}

namespace {

constexpr size_t HugePage = size_t{2} << 20;

// Large pages pay only for storage that fills several.
bool OnHugePages(size_t Bytes) { return Bytes >= 2 * HugePage; }

}  // namespace

void* AllocatePickStorage(size_t Bytes)
{
  if (!OnHugePages(Bytes))
    return ::operator new(Bytes, std::align_val_t{64});
  void* p = ::operator new(Bytes, std::align_val_t{HugePage});
#if defined(MADV_HUGEPAGE)
  // Only advice: where the system has none to lend, the storage stays on small pages.
  madvise(p, Bytes / HugePage * HugePage, MADV_HUGEPAGE);
#endif
  return p;
}

void FreePickStorage(void* P, size_t Bytes) noexcept
{
  ::operator delete(P, std::align_val_t{OnHugePages(Bytes) ? HugePage : 64});
}

// ---- one mesh ----

TMeshPickTree::TMeshPickTree(TTriMesh& Mesh) : FStamp(Mesh.ShapeStamp()), FLists(Mesh.TriListsCount())
{
  struct TTri {
    TVector3d V0, E1, E2, N;
  };
  std::vector<TTri> tris;
  std::vector<T3DTriangle*> source;
  std::vector<TPickBox> boxes;
  const size_t total = static_cast<size_t>(Mesh.TriCount());
  tris.reserve(total);
  source.reserve(total);
  boxes.reserve(total);
  for (int l = 0; l < Mesh.TriListsCount(); ++l) {
    const TTriangleList* list = Mesh.GetTriList(l);
    for (int i = 0; i < list->Count(); ++i) {
      T3DTriangle* t = list->GetTriangle(i);
      const TTri r{t->Vertex1, t->Vertex2 - t->Vertex1, t->Vertex3 - t->Vertex1, t->Normal};
      TPickBox b = EmptyBox();
      GrowPoint(b, t->Vertex1);
      GrowPoint(b, t->Vertex2);
      GrowPoint(b, t->Vertex3);
      // The hit test lets points a little outside the edges in, and rounds.
      double big = 0;
      for (int a = 0; a < 3; ++a)
        big = std::max({big, std::fabs(b.Lo[a]), std::fabs(b.Hi[a])});
      const double pad = 4 * EpsSmall * (r.E1.Length() + r.E2.Length()) + 1e-7 * (1 + big);
      for (int a = 0; a < 3; ++a) {
        b.Lo[a] -= pad;
        b.Hi[a] += pad;
      }
      tris.push_back(r);
      source.push_back(t);
      boxes.push_back(b);
    }
  }
  FCount = static_cast<int>(tris.size());
  std::vector<uint32_t> order;
  FNodes = BuildPickTree<TPickTree::TNode::Width>(boxes, 4, order);
  // Each leaf's triangles from a block's start on: the leaf's first item becomes its first
  // lane.
  uint32_t lanes = 0;
  for (TPickTree::TNode& n : FNodes.Nodes)
    for (int c = 0; c < TPickTree::TNode::Width; ++c)
      if (n.Count[c])
        lanes += (n.Count[c] + 3) & ~3u;
  FBlocks.assign(lanes / 4, TBlock{});
  FLanes.assign(lanes, TLaneSource{std::numeric_limits<uint32_t>::max(), nullptr, nullptr});
  uint32_t next = 0;
  for (TPickTree::TNode& n : FNodes.Nodes)
    for (int c = 0; c < TPickTree::TNode::Width; ++c) {
      if (!n.Count[c])
        continue;
      for (uint32_t k = 0; k < n.Count[c]; ++k) {
        const uint32_t item = order[n.First[c] + k], lane = next + k;
        const TTri& t = tris[item];
        TBlock& block = FBlocks[lane / 4];
        for (int a = 0; a < 3; ++a) {
          block.V0[a][lane % 4] = t.V0[a];
          block.E1[a][lane % 4] = t.E1[a];
          block.E2[a][lane % 4] = t.E2[a];
          block.N[a][lane % 4] = t.N[a];
        }
        FLanes[lane] = {item, source[item], source[item]->Owner};
      }
      n.First[c] = next;
      next += (n.Count[c] + 3) & ~3u;
    }
}

bool TMeshPickTree::Fits(const TTriMesh& Mesh) const
{
  return FStamp == Mesh.ShapeStamp() && FLists == Mesh.TriListsCount() && Count() == Mesh.TriCount();
}

bool TMeshPickTree::Bounds(TPickBox& Box) const
{
  if (FNodes.Empty())
    return false;
  for (int a = 0; a < 3; ++a) {
    Box.Lo[a] = FNodes.Lo[a];
    Box.Hi[a] = FNodes.Hi[a];
  }
  return true;
}

std::vector<TMeshPickTree::TLeaf> TMeshPickTree::Leaves() const
{
  std::vector<TLeaf> leaves;
  for (const TPickTree::TNode& n : FNodes.Nodes)
    for (int c = 0; c < TPickTree::TNode::Width; ++c)
      if (n.Count[c]) {
        TLeaf leaf{};
        for (int a = 0; a < 3; ++a) {
          leaf.Box.Lo[a] = n.Box[a][c];
          leaf.Box.Hi[a] = n.Box[3 + a][c];
        }
        leaf.First = n.First[c];
        leaf.Count = n.Count[c];
        leaves.push_back(leaf);
      }
  return leaves;
}

inline __attribute__((always_inline)) bool TMeshPickTree::SearchLeaf(
    const TBlock* Blocks, const TLaneSource* Lanes, int64_t TreeCount, uint32_t First, uint32_t Count,
    const TVector3d& Pos, const TVector3d& Dir, bool BackFaces, int64_t Base, int64_t Lo, int64_t Hi,
    double& Distance, int64_t& Best, T3DTriangle*& Tri, TTriangleList*& List)
{
  const bool all = Lo <= Base && Hi >= Base + TreeCount;
  const TBlockHits blockHits = BlockHits();
  const double pos[3] = {Pos.x, Pos.y, Pos.z}, dir[3] = {Dir.x, Dir.y, Dir.z};
  bool found = false;
  // A hit as near as the best one wins when it comes first on the walk.
  bool ties = Best >= 0;
  for (uint32_t b = First / 4; b < (First + Count + 3) / 4; ++b) {
    double hit[4];
    int mask = blockHits(Blocks[b], pos, dir, BackFaces, hit);
    while (mask) {
      const int k = __builtin_ctz(static_cast<unsigned>(mask));
      mask &= mask - 1;
      if (!(hit[k] < Distance || (ties && hit[k] == Distance)))
        continue;
      const uint32_t i = 4 * b + static_cast<uint32_t>(k);
      // The place in walk order is read only when it matters, being apart.
      const TLaneSource& lane = Lanes[i];
      const int64_t seq = Base + lane.Order;
      if ((!all && (seq < Lo || seq >= Hi)) || !(hit[k] < Distance || seq < Best))
        continue;
      Distance = hit[k];
      Best = seq;
      Tri = lane.Tri;
      List = lane.List;
      found = true;
      ties = true;
    }
  }
  return found;
}

bool TMeshPickTree::Intersect(const TVector3d& Pos, const TVector3d& Dir, bool BackFaces, int64_t Base, int64_t Lo,
                              int64_t Hi, double& Distance, int64_t& Best, T3DTriangle*& Tri, TTriangleList*& List,
                              bool Wide) const
{
  if (FBlocks.empty() || Hi <= Base || Lo >= Base + Count())
    return false;
  bool found = false;
  Traverse(
      FNodes, Pos, Dir, [&] { return Reach(Distance); },
      [&](uint32_t First, uint32_t N) {
        found |= SearchLeaf(FBlocks.data(), FLanes.data(), FCount, First, N, Pos, Dir, BackFaces, Base, Lo, Hi,
                            Distance, Best, Tri, List);
      },
      [&](uint32_t First, uint32_t N) {
        // Every cache line of the leaf's blocks.
        const char* p = reinterpret_cast<const char*>(FBlocks.data() + First / 4);
        const char* end = reinterpret_cast<const char*>(FBlocks.data() + (First + N + 3) / 4);
        for (; p < end; p += 64)
          __builtin_prefetch(p);
      },
      Wide);
  return found;
}

// ---- the model ----

namespace {

// A mesh of up to so many triangles puts its leaves in the model's tree, which saves a
// search of its own tree for each ray that reaches it.
constexpr int SmallMesh = 64;

}  // namespace

TModelPickIndex::TModelPickIndex(TModel3D& Model, uint32_t Stamp) : FStamp(Stamp)
{
  FPaths.push_back({&Model, -1, -1});
  if (!Model.HasDefaultTransform()) {
    FPaths[0].Move = 0;
    FMoves.push_back({Model.GetInvLocalMatrix(), -1, 0, {}});
  }
  std::vector<TPickBox> boxes;
  for (int i = 0; i < Model.Count(); ++i)
    Collect(Model.GetObjectByIndex(i), 0, Model.GlobalMatrix(), boxes);
  FBox = EmptyBox();
  for (const TPickBox& b : boxes)
    Grow(FBox, b);
  std::vector<uint32_t> perm;
  FNodes = BuildPickTree<TPickTree::TNode::Width>(boxes, 1, perm);
  // The items in leaf order; where a leaf holds several leaves of one small mesh (as the
  // faces of a box, whose centres meet), those that follow each other in the mesh's lanes
  // become one, searched in one go.
  std::vector<TInstance> sorted;
  sorted.reserve(perm.size());
  for (TPickTree::TNode& n : FNodes.Nodes)
    for (int c = 0; c < TPickTree::TNode::Width; ++c) {
      if (!n.Count[c])
        continue;
      const auto first = sorted.size();
      for (uint32_t k = n.First[c]; k < n.First[c] + n.Count[c]; ++k)
        sorted.push_back(FInstances[perm[k]]);
      std::sort(sorted.begin() + static_cast<std::ptrdiff_t>(first), sorted.end(),
                [](const TInstance& A, const TInstance& B) {
                  return A.Mesh != B.Mesh ? std::less<>()(A.Mesh, B.Mesh) : A.First < B.First;
                });
      auto last = sorted.begin() + static_cast<std::ptrdiff_t>(first);
      for (auto i = last + 1; i != sorted.end(); ++i) {
        if (i->Mesh == last->Mesh && i->Lanes && last->Lanes && i->First == last->First + ((last->Lanes + 3) & ~3u))
          last->Lanes = i->First + i->Lanes - last->First;
        else
          *++last = *i;
      }
      sorted.erase(last + 1, sorted.end());
      n.First[c] = static_cast<uint32_t>(first);
      n.Count[c] = static_cast<uint32_t>(sorted.size() - first);
    }
  FInstances = std::move(sorted);
  FAsks.assign(FPaths.size(), TAsk{0, false});
}

void TModelPickIndex::Collect(TObject3D* Obj, int Parent, const TMatrix4& OwnerMt, std::vector<TPickBox>& Boxes)
{
  const std::type_info& kind = Obj->RayIntersectDeclarer();
  // The base ray test finds nothing.
  if (kind == typeid(TObject3D))
    return;
  const bool list = kind == typeid(T3DObjectList) && Obj->IsList();
  const bool mesh = kind == typeid(TTriMesh) && Obj->IsMesh();
  if (!list && !mesh) {
    FOwn.push_back({Obj, Parent, FSeq++});
    return;
  }
  const bool moves = !Obj->HasDefaultTransform();
  const TMatrix4 mt = moves ? MultiplyAffineMatrices(OwnerMt, Obj->GetLocalMatrix()) : OwnerMt;
  const int path = static_cast<int>(FPaths.size());
  FPaths.push_back({Obj, Parent, FPaths[static_cast<size_t>(Parent)].Move});
  if (moves) {
    FMoves.push_back({Obj->GetInvLocalMatrix(), FPaths.back().Move, 0, {}});
    FPaths.back().Move = static_cast<int>(FMoves.size()) - 1;
  }
  if (list) {
    T3DObjectList* l = Obj->AsList();
    for (int i = 0; i < l->Count(); ++i)
      Collect(l->GetObjectByIndex(i), path, mt, Boxes);
    return;
  }
  TTriMesh* m = Obj->AsMesh();
  const TMeshPickTree& tree = m->PickTree();
  // A box in the mesh's frame made one in the model's, with room for the rounding of the
  // frame changes.
  auto add = [&](const TPickBox& Local, uint32_t First, uint32_t Lanes) {
    TPickBox box = EmptyBox();
    for (int c = 0; c < 8; ++c) {
      const TVector3d p((c & 1) ? Local.Hi[0] : Local.Lo[0], (c & 2) ? Local.Hi[1] : Local.Lo[1],
                        (c & 4) ? Local.Hi[2] : Local.Lo[2]);
      GrowPoint(box, TransformPoint(p, mt));
    }
    double big = 0;
    for (int a = 0; a < 3; ++a)
      big = std::max({big, std::fabs(box.Lo[a]), std::fabs(box.Hi[a])});
    for (int a = 0; a < 3; ++a) {
      box.Lo[a] -= 1e-7 * (1 + big);
      box.Hi[a] += 1e-7 * (1 + big);
    }
    FInstances.push_back({m, &tree, tree.FBlocks.data(), tree.FLanes.data(), path, FSeq, tree.Count(), First, Lanes});
    Boxes.push_back(box);
  };
  TPickBox local;
  if (!tree.Bounds(local))
    return;
  if (tree.Count() <= SmallMesh) {
    for (const TMeshPickTree::TLeaf& leaf : tree.Leaves())
      add(leaf.Box, leaf.First, leaf.Count);
  } else {
    add(local, 0, 0);
  }
  FSeq += tree.Count();
}

const TModelPickIndex::TFrame& TModelPickIndex::MoveFrame(int Move)
{
  TMove& m = FMoves[static_cast<size_t>(Move)];
  if (m.Query != FQuery) {
    const TFrame& above = m.Prev < 0 ? FRay : MoveFrame(m.Prev);
    // The same frame changes as the walk's, one by one, so that the tests see the same numbers.
    m.Frame.Pos = TransformPoint(above.Pos, m.Inv);
    m.Frame.Dir = TransformDirection(above.Dir, m.Inv);
    m.Query = FQuery;
  }
  return m.Frame;
}

bool TModelPickIndex::Enters(int Path, TRayInfo& Ray)
{
  TAsk& ask = FAsks[static_cast<size_t>(Path)];
  if (ask.Query != FQuery) {
    const TPath& p = FPaths[static_cast<size_t>(Path)];
    ask.Query = FQuery;
    ask.Enters = false;
    if (p.Parent < 0 || Enters(p.Parent, Ray)) {
      // The ray keeps the frame it has when that is the path's (an object without a
      // placement of its own shares its owner's).
      if (p.Move != FRayMove) {
        const TFrame& frame = FrameOf(Path);
        Ray.SetPosition(frame.Pos);
        Ray.SetDirection(frame.Dir);
        FRayMove = p.Move;
      }
      ask.Enters = Ray.CanIntersect(p.Obj);
    }
  }
  return ask.Enters;
}

bool TModelPickIndex::SearchTriangles(TRayInfo& Ray, int64_t Lo, int64_t Hi, double& Distance, int64_t& Best,
                                      T3DTriangle*& Tri, TTriangleList*& List)
{
  bool found = false;
  const bool backFaces = Ray.IntersectBackFaces();
  Traverse(
      FNodes, FRay.Pos, FRay.Dir, [&] { return Reach(Distance); },
      [&](uint32_t First, uint32_t N) {
        for (uint32_t i = First; i < First + N; ++i) {
          const TInstance& inst = FInstances[i];
          if (inst.Seq + inst.Count <= Lo || inst.Seq >= Hi)
            continue;
          if (FAsks[static_cast<size_t>(inst.Path)].Query == FQuery && !FAsks[static_cast<size_t>(inst.Path)].Enters)
            continue;
          const TFrame& frame = FrameOf(inst.Path);
          // Any change of the tree also changes the model's stamp; asking is cheap all the same.
          const bool made = inst.Mesh->MadePickTree() == inst.Tree;
          const TMeshPickTree& tree = made ? *inst.Tree : inst.Mesh->PickTree();
          // Whether the ray may enter the mesh is asked only of a hit that would count, the
          // question being dearer than the search.
          double d = Distance;
          int64_t best = Best;
          T3DTriangle* tri = Tri;
          TTriangleList* list = List;
          const bool hit =
              made && inst.Lanes
                  ? TMeshPickTree::SearchLeaf(inst.Blocks, inst.Sources, inst.Count, inst.First, inst.Lanes,
                                              frame.Pos, frame.Dir, backFaces, inst.Seq, Lo, Hi, d, best, tri, list)
                  : tree.Intersect(frame.Pos, frame.Dir, backFaces, inst.Seq, Lo, Hi, d, best, tri, list);
          if (!hit || !Enters(inst.Path, Ray))
            continue;
          Distance = d;
          Best = best;
          Tri = tri;
          List = list;
          found = true;
        }
      },
      [&](uint32_t First, uint32_t) { __builtin_prefetch(&FInstances[First]); });
  return found;
}

bool TModelPickIndex::MayMeet(const TVector3d& Pos, const TVector3d& Dir, double Distance) const
{
  if (FNodes.Empty())
    return false;
#if defined(__SSE2__)
  // The walk's own clipping, of the box of everything: each child's box lies within it, and
  // the float steps only grow with the planes, so where this finds no way in, neither does
  // the walk at its root. Lanes are the axes.
  __m128 on, of;
  RayOrigins(FNodes.Big, Pos, Dir, on, of);
  const __m128 inv = _mm_div_ps(_mm_set1_ps(1), FloatsOf(Dir));
  const __m128 lo = _mm_setr_ps(FNodes.Lo[0], FNodes.Lo[1], FNodes.Lo[2], 0);
  const __m128 hi = _mm_setr_ps(FNodes.Hi[0], FNodes.Hi[1], FNodes.Hi[2], 0);
  // Per axis the plane entered by and the one left by.
  const __m128 sg = _mm_castsi128_ps(_mm_srai_epi32(_mm_castps_si128(FloatsOf(Dir)), 31));
  const __m128 enter = _mm_or_ps(_mm_and_ps(sg, hi), _mm_andnot_ps(sg, lo));
  const __m128 leave = _mm_or_ps(_mm_and_ps(sg, lo), _mm_andnot_ps(sg, hi));
  const float reach = FloatAbove(Reach(Distance));
  // As in the walk, a value that is not a number gives way to the bound; the fourth lane
  // is the bounds themselves.
  const __m128 keep = _mm_castsi128_ps(_mm_setr_epi32(-1, -1, -1, 0));
  const __m128 t0 = _mm_and_ps(_mm_max_ps(_mm_mul_ps(_mm_sub_ps(enter, on), inv), _mm_setzero_ps()), keep);
  const __m128 t1 = _mm_min_ps(_mm_mul_ps(_mm_sub_ps(leave, of), inv), _mm_set1_ps(reach));
  const __m128 t1b = _mm_or_ps(_mm_and_ps(keep, t1), _mm_andnot_ps(keep, _mm_set1_ps(reach)));
  __m128 tn = _mm_max_ps(t0, _mm_shuffle_ps(t0, t0, _MM_SHUFFLE(2, 3, 0, 1)));
  tn = _mm_max_ps(tn, _mm_shuffle_ps(tn, tn, _MM_SHUFFLE(1, 0, 3, 2)));
  __m128 tf = _mm_min_ps(t1b, _mm_shuffle_ps(t1b, t1b, _MM_SHUFFLE(2, 3, 0, 1)));
  tf = _mm_min_ps(tf, _mm_shuffle_ps(tf, tf, _MM_SHUFFLE(1, 0, 3, 2)));
  return _mm_cvtss_f32(tn) <= _mm_cvtss_f32(tf);
#else
  (void)Pos;
  (void)Dir;
  (void)Distance;
  return true;
#endif
}

void TModelPickIndex::Intersect(TRayInfo& Ray)
{
  // A ray that passes by the box of all meshes, in a model without objects of their own
  // test, finds nothing and leaves as it came.
  if (FOwn.empty() && !MayMeet(Ray.Position(), Ray.Direction(), Ray.Distance()))
    return;
  // The ray leaves in the frame it came in, also when a test throws.
  struct TRestore {
    TRayInfo& Ray;
    TVector3d Pos, Dir;
    bool& Busy;
    ~TRestore()
    {
      Ray.SetPosition(Pos);
      Ray.SetDirection(Dir);
      Busy = false;
    }
  } restore{Ray, Ray.Position(), Ray.Direction(), FBusy};
  FBusy = true;
  if (++FQuery == 0) {
    for (TMove& m : FMoves)
      m.Query = 0;
    for (TAsk& a : FAsks)
      a.Query = 0;
    FQuery = 1;
  }
  FRay = {Ray.Position(), Ray.Direction()};
  FRayMove = -1;
  auto triangles = [&](int64_t Lo, int64_t Hi) {
    double d = Ray.Distance();
    int64_t best = -1;
    T3DTriangle* tri = nullptr;
    TTriangleList* list = nullptr;
    if (SearchTriangles(Ray, Lo, Hi, d, best, tri, list))
      Ray.AcceptHit(tri, list, d);
  };
  if (!Enters(0, Ray)) {
    return;
  } else if (FOwn.empty()) {
    triangles(0, std::numeric_limits<int64_t>::max());
  } else {
    // Which objects with a test of their own find anything: asked from the ray's start,
    // the others leave the ray as it is whatever was found before them.
    const double distance = Ray.Distance();
    const bool intersected = Ray.Intersected();
    TObject3D* object = Ray.Object3D();
    T3DTriangle* triangle = Ray.Triangle();
    TMaterial* material = Ray.Material();
    std::vector<size_t> hitting;
    for (size_t k = 0; k < FOwn.size(); ++k) {
      if (!Enters(FOwn[k].Parent, Ray))
        continue;
      const TFrame& owner = FrameOf(FOwn[k].Parent);
      Ray.SetPosition(owner.Pos);
      Ray.SetDirection(owner.Dir);
      FOwn[k].Obj->RayIntersect(&Ray);
      FRayMove = OtherFrame;
      if (Ray.Distance() != distance || Ray.Intersected() != intersected || Ray.Object3D() != object ||
          Ray.Triangle() != triangle || Ray.Material() != material)
        hitting.push_back(k);
      Ray.SetDistance(distance);
      Ray.SetIntersected(intersected);
      Ray.SetObject3D(object);
      Ray.SetTriangle(triangle);
      Ray.SetMaterial(material);
    }
    // The walk's order: the triangles before each of them, then it on what was found.
    int64_t lo = 0;
    for (size_t k : hitting) {
      triangles(lo, FOwn[k].Seq);
      const TFrame& owner = FrameOf(FOwn[k].Parent);
      Ray.SetPosition(owner.Pos);
      Ray.SetDirection(owner.Dir);
      FOwn[k].Obj->RayIntersect(&Ray);
      FRayMove = OtherFrame;
      lo = FOwn[k].Seq + 1;
    }
    triangles(lo, std::numeric_limits<int64_t>::max());
  }
}
