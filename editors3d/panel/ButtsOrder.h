// The banding positions of the panel under edit in banding order, as the order dialog
// lists and moves them. Every move is applied at once to the editor's bands; Restore
// brings back the tags and cut indexes of the opening.
#pragma once

#include <memory>
#include <string>
#include <vector>

class TFurnButt;
class TFurnPanelCustomEditor;

// One position: every band of it in element order (the pieces of a continuous band
// share one tag and so one position), and what its first band carried at the opening.
struct TButtsOrderItem {
  std::vector<TFurnButt*> Butts;
  int OldTag = 0;
  int OldCutIndex = -1;
};

class TButtsOrderList {
public:
  explicit TButtsOrderList(TFurnPanelCustomEditor& Editor);

  int Count() const { return static_cast<int>(FList.size()); }
  const TButtsOrderItem& Item(int Index) const { return *FList[static_cast<size_t>(Index)]; }
  // "1. sign (material)" for position Index.
  std::string Line(int Index) const;
  bool CanMoveUp(int Index) const { return Index > 0 && Index < Count(); }
  bool CanMoveDown(int Index) const { return Index >= 0 && Index < Count() - 1; }
  // Moves position Index one place (Up towards the start) and answers its new index;
  // the editor's bands, signs and selection follow.
  int Move(int Index, bool Up);
  // Selects the signs of position Index in the editor.
  void SelectPosition(int Index);
  // Every band back to the tag and cut index of the opening.
  void Restore();

private:
  void Resort();

  TFurnPanelCustomEditor& FEditor;
  std::vector<std::unique_ptr<TButtsOrderItem>> FList;
};
