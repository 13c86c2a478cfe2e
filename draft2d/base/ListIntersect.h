// Crossings of a single line, circle or arc with the lines, circles and arcs in element
// lists (going into blocks and splines), and uses of them in drafting: splitting a line
// at its crossings, testing whether a point lies within a closed contour, and finding the
// piece the trim command cuts away.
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

// Point-in-contour test for the closed outline made by List's lines, circles and arcs; a
// point on the outline counts as inside. Crossings of a rightward ray are counted
// half-open (an end lying on the ray belongs to the element that goes above it), which
// keeps rays through vertices and peaks correct at any contour size.
bool PntInObl(const Pnt& P, const IDraftElemList* List);

// The piece of a line, circle or arc between the two intersections with the Lists
// (the trimming layers: layer 0 and the current layer) that enclose the pick point P.
bool UrezLin(const LIN& L, LIN& Piece, const Pnt& P, std::span<const IDraftElemList* const> Lists);
bool UrezOkr(const OKR& O, DUGA& Piece, const Pnt& P, std::span<const IDraftElemList* const> Lists);
bool UrezDug(const DUGA& D, DUGA& Piece, const Pnt& P, std::span<const IDraftElemList* const> Lists);
