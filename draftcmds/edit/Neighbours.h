// The lines and arcs of the current layer whose ends touch an edited element's old
// ends: they follow the moved ends, in preview and on commit, each rebuilt under its
// own undo step of the edit's group.
#pragma once

#include "draft2d/base/DraftRecords.h"

#include <memory>
#include <vector>

class T2DEditor;
class TElement;
class TOblBufer;

class TNeighbours {
public:
  TNeighbours();
  ~TNeighbours();
  TNeighbours(const TNeighbours&) = delete;
  TNeighbours& operator=(const TNeighbours&) = delete;

  // Collects the neighbours touching Moving or Fixed; the element whose ends are
  // OwnStart and OwnEnd (and, for an arc, whose centre is OwnArc's) is skipped.
  void Collect(T2DEditor& Editor, const Pnt& OwnStart, const Pnt& OwnEnd, const Pnt& Moving, const Pnt& Fixed,
               const DUGA* OwnArc);
  // Draws (not-xor: a second call erases) the neighbours with their ends moved.
  void Preview(const Pnt& Moving, const Pnt& Fixed) const;
  void Commit(T2DEditor& Editor, const Pnt& Moving, const Pnt& Fixed);
  int Count() const { return static_cast<int>(FItems.size()); }
  void Clear();

private:
  struct TItem {
    TOblBufer* Buffer = nullptr;
    int Index = 0;
    bool AtMoving = false, AtFixed = false;
    // Turned so that its start is at the moving end and its end at the fixed one.
    bool Reverse = false;
    std::unique_ptr<TElement> Copy;
  };
  void Walk(TOblBufer& Buffer, const Pnt& OwnStart, const Pnt& OwnEnd, const Pnt& Moving, const Pnt& Fixed,
            const DUGA* OwnArc);
  std::vector<TItem> FItems;
};
