// The contour search of the contour commands: a closed outline found around a point
// clicked inside an area, or gathered from picked pieces. The pieces become new,
// highlighted lines, arcs, circles and texts of the selection buffer, from where the
// hatching reads them. The geometry works on a flat list of the boundary elements
// (lines, circles and arcs of the contour line types in the accessible layers of the
// view), so that it is tested and measured without a window.
#pragma once

#include "draft2d/base/DraftRecords.h"
#include "geometry/ContourIndex.h"

#include <initializer_list>
#include <memory>
#include <vector>

class TOblBufer;
class TOblWid;
class TcmOperSelectKontur;

// The boundary elements with a grid of their extents, so that a walk round a small face
// of a large drawing looks only at the elements near it. The grid is made at the first
// question after a change; one thread asks at a time.
class TContourBoundary {
public:
  TContourBoundary() = default;
  TContourBoundary(std::initializer_list<Primitiv> Items) : FItems(Items) {}
  // A copy makes its own grid when asked.
  TContourBoundary(const TContourBoundary& B) : FItems(B.FItems) {}
  TContourBoundary& operator=(const TContourBoundary& B)
  {
    FItems = B.FItems;
    FGrid.reset();
    return *this;
  }
  TContourBoundary(TContourBoundary&&) = default;
  TContourBoundary& operator=(TContourBoundary&&) = default;

  void push_back(const Primitiv& P)
  {
    FItems.push_back(P);
    FGrid.reset();
  }
  void clear()
  {
    FItems.clear();
    FGrid.reset();
  }
  size_t size() const { return FItems.size(); }
  bool empty() const { return FItems.empty(); }
  const Primitiv& operator[](size_t I) const { return FItems[I]; }
  std::vector<Primitiv>::const_iterator begin() const { return FItems.begin(); }
  std::vector<Primitiv>::const_iterator end() const { return FItems.end(); }

  // Ascending places of the elements whose extents (an arc's is its circle's) may come
  // within Margin of P's: a superset, all of them for an extent that is not finite.
  void Near(const Primitiv& P, double Margin, std::vector<int>& Out) const;

private:
  std::vector<Primitiv> FItems;
  mutable std::unique_ptr<TElemBoxGrid> FGrid;
};

// Lines, circles and arcs whose line type is in the contour set, from the accessible
// layers of View but layer 0; blocks (but the sheet frame), splines and assemblies
// are entered, temporarily hidden elements skipped.
TContourBoundary CollectContourBoundary(const TOblWid& View);

// RO times the sweep; 0 for an arc whose ends coincide.
double DugaLength(const DUGA& D);
// How many chords of at most 0.1 sagitta the arc's end distance asks for.
int DugaChordCount(const DUGA& D);
// True when Click is on the right-hand side of the line through (X0, Y0) pointing along
// Angle.
bool ClickOnRightSide(const Pnt& Click, double Angle, double Y0, double X0);

// P (npr 1, 2 or 3, pl on it) becomes the piece between the nearest crossings with
// Boundary on either side of pl; a circle with two crossings or more becomes an arc.
void TrimAtIntersections(Primitiv& P, const TContourBoundary& Boundary);
// Adds P to Select as a new highlighted element, or toggles the highlight of an equal
// piece already there.
void AddPieceToSelection(const Primitiv& P, TOblBufer& Select);

struct TContourSearch {
  const TContourBoundary* Boundary = nullptr;
  TOblBufer* Select = nullptr;
  // False when the current layer is empty: pieces are then added as they come.
  bool Trim = true;
  // Where an open walk stopped.
  Pnt OpenEnd;
  int Steps = 0;

  // pl to the middle of P, trimmed, added.
  void AddElementPiece(Primitiv P);
  // The automatic search from Found, the primitive nearest to Click; Mode 4 on entry
  // (side not decided), 1 keeps the area on the right of the walk, 2 on the left.
  // True when the outline closed.
  bool FindContourByPoint(int& Mode, const Primitiv& Found, const Pnt& Click);
};

// The pick-mode step of the contour commands (pick mode 3).
void SelectKonturProc(TcmOperSelectKontur& C, bool Log);
void InstallContourPick(TcmOperSelectKontur& C);
