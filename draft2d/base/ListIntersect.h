// Intersections of one line, circle or arc with the lines, circles and arcs of
// element lists (blocks and splines entered), and what the drafting code derives
// from them: the pieces of a line between its crossings, the inside test of a point
// against a closed contour, and the piece that the trim command removes.
#pragma once

#include "draft2d/base/DraftElemList.h"
#include "draft2d/base/DraftRecords.h"

#include <span>
#include <vector>

// One collected point: tp, its sort key along the curve fi, and main.
struct Pmas {
  Pnt tp;
  double fi = 0;
  bool main = false;
};

// The points collected by one operation; each operation has its own.
class Tmas {
public:
  void Add(const Pnt& P) { FItems.push_back({P, 0, false}); }
  void Delete(int I) { FItems.erase(FItems.begin() + I); }
  int Count() const { return static_cast<int>(FItems.size()); }
  Pmas& operator[](int I) { return FItems[size_t(I)]; }
  const Pmas& operator[](int I) const { return FItems[size_t(I)]; }
  void Clear() { FItems.clear(); }
  // Exchanges the points (not fi) of items I and I + 1.
  void SwapPntItems(int I);

private:
  std::vector<Pmas> FItems;
};

// Adds to Points the intersections of the primitive of Prm (npr 1 line, 2 circle,
// 3 arc) with the elements of List; sets Touch when P lies on one of them. Keep
// False drops points off the list's arcs and segments; Mode is the intersection
// mode.
void IntersectPrmWithList(const IDraftElemList& List, const Primitiv& Prm, const Pnt& P, bool& Touch, bool Keep,
                          uint8_t Mode, Tmas& Points);

// Splits L at its crossings with Buffer: True when it crosses; L becomes the part
// after the first crossing up to the next point, Rest the part before the last.
bool PeresLinObl(LIN& L, LIN& Rest, const IDraftElemList& Buffer);

// True when P lies inside the closed contour formed by the lines, circles and arcs
// of List, or on it. The ray to the right counts crossings half-open (an end on the
// ray counts for the element that runs above it), so a ray through a vertex or a
// peak counts right whatever the size of the contour.
bool PntInObl(const Pnt& P, const IDraftElemList* List);

// The piece of a line, circle or arc between the two intersections with the Lists
// (the trimming layers: layer 0 and the current layer) that enclose the pick point P.
bool UrezLin(const LIN& L, LIN& Piece, const Pnt& P, std::span<const IDraftElemList* const> Lists);
bool UrezOkr(const OKR& O, DUGA& Piece, const Pnt& P, std::span<const IDraftElemList* const> Lists);
bool UrezDug(const DUGA& D, DUGA& Piece, const Pnt& P, std::span<const IDraftElemList* const> Lists);
