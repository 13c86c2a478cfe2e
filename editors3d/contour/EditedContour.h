// The working copy of a contour under edit, with its undo history. Every recorded step
// keeps a snapshot of the contour and one of the auxiliary construction lines, so undo
// and redo bring both back together. Steps are never thrown away: a change made while
// earlier steps are shown first appends a copy of the shown step, so every state the
// user has seen stays reachable by undo.
#pragma once

#include "geometry/ElemList2D.h"

#include <cstddef>
#include <memory>
#include <vector>

class TEditedContour : public T2DElemList {
public:
  // Aux: the editor's auxiliary contour, not owned.
  explicit TEditedContour(T2DElemList* Aux);
  ~TEditedContour() override;

  // Records the current state as a new step.
  virtual void Changed();
  // One step back or forward; nothing past either end.
  virtual void Undo();
  virtual void Redo();
  bool CanUndo() const { return FHistoryIndex > 0; }
  bool CanRedo() const { return FHistoryIndex < HistoryCount() - 1; }

  int HistoryCount() const { return static_cast<int>(FHistory.size()); }
  int HistoryIndex() const { return FHistoryIndex; }
  T2DElemList* Aux() const { return FAux; }
  // Elements held by the snapshots, contour and auxiliary lines together.
  size_t HistoryElementCount() const;

private:
  void Show(int Index);

  std::vector<std::unique_ptr<T2DElemList>> FHistory;
  std::vector<std::unique_ptr<T2DElemList>> FAuxHistory;
  int FHistoryIndex = 0;
  T2DElemList* FAux;
};
