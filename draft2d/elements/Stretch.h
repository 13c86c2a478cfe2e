// Stretching (the rubber thread): what lies inside the stretch window moves, what lies
// outside stays, and new connecting pieces join the two. The window is entries 1
// (lower left) and 2 (upper right) of the editor's command points KomPnt; a point on
// its edge counts as inside. Commits create the resulting pieces in OblWrite and leave
// the stretched element as it is; previews draw rubber bands.
#pragma once

#include "draft2d/base/DraftRecords.h"

#include <array>
#include <cstddef>

class TEditorContext;

// Half the side of the window that makes every point count as inside.
inline constexpr double WideStretchWindow = 1e10;

// The stretch window widened to (-1e10, -1e10)-(1e10, 1e10) for the guard's lifetime:
// a composite moves as a whole. The old corners come back on every way out.
class TWideStretchWindowGuard {
public:
  TWideStretchWindowGuard();
  ~TWideStretchWindowGuard();
  TWideStretchWindowGuard(const TWideStretchWindowGuard&) = delete;
  TWideStretchWindowGuard& operator=(const TWideStretchWindowGuard&) = delete;

private:
  TEditorContext& FContext;
  Pnt FC1, FC2;
};

// Entries First..Last of KomPnt as they were when the guard was made, put back on
// every way out: a stretch that borrows them as scratch leaves the command's points
// untouched.
class TKomPntGuard {
public:
  TKomPntGuard(size_t First, size_t Last);
  ~TKomPntGuard();
  TKomPntGuard(const TKomPntGuard&) = delete;
  TKomPntGuard& operator=(const TKomPntGuard&) = delete;

private:
  TEditorContext& FContext;
  size_t FFirst, FLast;
  std::array<Pnt, 11> FSaved;
};

// The point moves of the stretch kinds.
Pnt StretchShifted(const Pnt& P, double dx, double dy);
// Turned about Pc by Fi (radians, counter-clockwise).
Pnt StretchTurned(const Pnt& P, const Pnt& Pc, double Fi);
// Moved away from Pc by Dr along the ray from Pc.
Pnt StretchPushed(const Pnt& P, const Pnt& Pc, double Dr);
// Whether P lies in the current stretch window, edges included.
bool InStretchWindow(const Pnt& P);
