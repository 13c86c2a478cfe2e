// Indexes over the elements of a contour for the contour algorithms on large inputs:
// a grid of element boxes (which elements may meet a box) and a deterministic
// point-in-contour test that visits only the elements at the height of the point.
#pragma once

#include "geometry/ElemList2D.h"
#include "geometry/SparseCells.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

// An axis-parallel box.
struct TElemBox {
  T2DPoint min, max;
};

// The box of an element grown by Pad on every side; an arc's box is its Gabarits' box
// within rounding.
TElemBox ElemBoxOf(const T2DElement& e, double pad);
// Inline: the crossing search asks this for every candidate pair.
inline bool ElemBoxesMeet(const TElemBox& a, const TElemBox& b)
{
  return RectsIntersect2D(a.min, a.max, b.min, b.max);
}

// Boxes filed in a uniform grid over their common extent, so that the boxes that may
// meet a given box are found without visiting them all. Boxes spanning too many cells,
// or not finite, are offered to every query.
class TElemBoxGrid {
public:
  explicit TElemBoxGrid(const std::vector<TElemBox>& boxes) : TElemBoxGrid(boxes, nullptr) {}
  // Files only the boxes meeting Within (and those not finite): every query is to lie
  // within it, so a box missing it meets none. Two outlines that meet along a short
  // stretch file a small share of their elements so.
  TElemBoxGrid(const std::vector<TElemBox>& boxes, const TElemBox* within);

  // Ascending indices of a superset of the boxes meeting Box; false when Box is not
  // finite (then every box has to be tried).
  bool Query(const TElemBox& box, std::vector<int>& found) const;
  // Query of the filed box I itself.
  bool QueryFiled(size_t i, const TElemBox& box, std::vector<int>& found) const;
  // The boxes that may hold the point (each once, in no particular order); false when
  // the point is not finite.
  bool QueryPoint(const T2DPoint& p, std::vector<int>& found) const;

private:
  static constexpr int64_t MaxCellsPerBox = 64;
  static constexpr size_t WideCellsFrom = 12000;

  int64_t CellOf(double v, double origin) const { return TSparseCells::CellNumber(v, origin, FPerCell); }
  bool CellRange(const TElemBox& b, int64_t& x0, int64_t& y0, int64_t& x1, int64_t& y1) const;
  void SizeBlocks(size_t boxes);
  void MarkBlocks(const TElemBox& b);
  // No filed box lies in a block the finite box B meets.
  bool BlocksEmpty(const TElemBox& b) const;

  T2DPoint FMin{0, 0}, FMax{0, 0};
  // False when the extent's width or height overflows: no cell number is then taken
  // without clamping.
  bool FFiniteExtent = true;
  double FCell = 1;
  double FPerCell = 1;  // 1 / FCell: a product is cheaper than a quotient
  // The boxes of every cell they cover.
  TSparseCells FCells;
  std::vector<int> FEverywhere;
  // The one cell of every box filed in one cell, else -1.
  std::vector<int> FOwnCell;
  // A coarse map of the extent, one bit a block of cells, set where a filed box lies.
  // The elements of one outline asked against another mostly meet no box, and the map,
  // a few bits an element, answers them without a miss in the hash of the cells.
  // Few boxes need no map: their hash stays in the first-level cache, and its lookups
  // cost less than making the map.
  static constexpr size_t BlockMapFrom = 512;
  bool FBlockMap = false;
  int FBlocksX = 1, FBlocksY = 1;
  double FPerBlockX = 0, FPerBlockY = 0;
  std::vector<uint64_t> FBlockBits;
  mutable std::vector<unsigned> FSeen;  // made at the first query over many cells
  mutable unsigned FStamp = 0;
};

// Whether points lie inside a contour (a list of lines, arcs and circles), answered by
// the crossings of a horizontal ray with a half-open rule at the ends, so the answer
// needs no random direction and is the same on every call. Elements count as in
// T2DElemList::IsPointInside: a circle counts when the point is strictly inside it,
// ellipses and nested lists are ignored, and a list of one element holds only what a
// lone circle or ellipse holds. The list must outlive the index and stay unchanged.
class TContourPointIndex {
public:
  explicit TContourPointIndex(const T2DElemList& contour) : TContourPointIndex(contour, nullptr) {}
  // Indexes only what points within Within need; a point off it is answered by a pass
  // over every element, the same answer more slowly. Boxes, when given, hold the
  // contour's elements by their places in it, grown by more than the rounding of the
  // turning points of arcs (as the boxes of the Boolean operations are), and outlive
  // the index: a pass then looks only at the elements whose boxes reach the point's
  // height.
  TContourPointIndex(const T2DElemList& contour, const TElemBox* within,
                     const std::vector<TElemBox>* boxes = nullptr);

  bool IsInside(const T2DPoint& p) const;
  // As IsInside; Clear, when given, becomes false when the ray passes within rounding
  // of an end of an element to the right of P. There elements meeting within the
  // tolerance rather than exactly may leave a gap the ray slips through (or an overlap
  // it crosses twice), so the answer may be wrong.
  bool IsInside(const T2DPoint& p, bool* clear) const;
  // Files the parts in their bands now, for a caller about to ask many points.
  void MakeBands() const;

private:
  // A line, or an arc that runs monotonously in y on one half of its circle.
  struct TPart {
    T2DPoint a, b;  // ends
    T2DPoint center;
    double radius = 0;
    double xMax = 0;
    int side = 0;  // 0 line; +1 right half of the circle, -1 left half
  };

  // Calls F with the parts of a line or an arc that a ray may cross (none level).
  template <class F>
  static void ForEachPart(const T2DElement& e, F&& f);
  static bool Crosses(const TPart& part, const T2DPoint& p);
  static bool NearAnEnd(const TPart& part, const T2DPoint& p, double tol);
  // The ray of one point: the parts it crosses, and whether it passes near an end.
  struct TRay;
  // The answer of a pass over every element, which the bands give as well.
  bool PassOver(const T2DPoint& p, bool* clear) const;

  // The parts by bands of heights.
  struct TBands {
    // Boxes, when given, are those of the point index.
    TBands(const T2DElemList& contour, const TElemBox* within, double lowest, double highest,
           const std::vector<TElemBox>* boxes);
    bool IsInside(const T2DPoint& p, bool* clear) const;
    int BandOf(double y) const;
    void SpreadParts(const std::vector<int>& first, const std::vector<int>& last, bool apart);
    bool InBand(int b, const T2DPoint& p) const;

    std::vector<TPart> FParts;
    std::vector<const T2DCircle*> FCircles;
    std::vector<int> FWide;  // parts not filed in bands (not finite)
    double FMinY = 0, FBandH = 1;
    double FPerBand = 1;  // 1 / FBandH
    int FBands = 1;
    // Parts by band: FBandParts[FBandStart[b] .. FBandStart[b + 1]).
    std::vector<int> FBandStart;
    std::vector<int> FBandParts;
    // The lines passing a band from well below it to well above, apart, by the least x
    // they may have there: a ray from a point of the band crosses all those beginning
    // to its right without working out where, so that many tall lines side by side
    // (the teeth of a fine star) cost a search rather than a pass. FBandParts keeps the
    // rest.
    struct TThrough {
      double xLo, xHi;  // bounds of the line's x at every height a point of the band has
      double reach;     // the greatest xHi of this and every entry before it
      int part;
    };
    std::vector<int> FThroughStart;
    std::vector<TThrough> FThrough;
    double FThroughMargin = 0;  // how far a line's ends keep off its bands' heights
  };

  const T2DElemList& FContour;
  const std::vector<TElemBox>* FBoxes = nullptr;
  bool FLimited = false;  // only the parts points within FWithin need
  TElemBox FWithin{};
  double FLowest = 0, FHighest = 0;  // the heights of FWithin, grown by a margin
  // Most operations ask a handful of points, for which passes over the elements cost
  // less than filing every part in bands: the bands are made at the first query after
  // these passes, or when asked for. The index answers one caller at a time.
  static constexpr int PassesFirst = 16;
  mutable int FPasses = 0;
  mutable std::optional<TBands> FIndexed;
};
