// What both position numberings share: the order of a group, the reading of a number
// and the undo step around a run.
//
// A merge sort for the position numbering. Its orderings compare volumes within a
// tolerance, which is no strict weak order: std::sort may then read past the range.
// This one only ever reads the two runs it merges, and takes from the right run only
// when its item is strictly before, so equal items keep their order.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

template <class T, class Before>
void PositionMergeSort(std::vector<T>& Items, Before IsBefore) {
  const size_t N = Items.size();
  if (N < 2)
    return;
  std::vector<T> Buffer(N);
  for (size_t Width = 1; Width < N; Width *= 2) {
    for (size_t Lo = 0; Lo < N; Lo += 2 * Width) {
      const size_t Mid = std::min(Lo + Width, N);
      const size_t Hi = std::min(Lo + 2 * Width, N);
      size_t L = Lo, R = Mid, Out = Lo;
      while (L < Mid && R < Hi)
        Buffer[Out++] = IsBefore(Items[R], Items[L]) ? Items[R++] : Items[L++];
      while (L < Mid)
        Buffer[Out++] = Items[L++];
      while (R < Hi)
        Buffer[Out++] = Items[R++];
    }
    Items.swap(Buffer);
  }
}

class TObject3D;
class TUndo3D;

// The order in which a group of objects is numbered: solid bodies by the largest
// overall volume among the group's bodies of their material (largest first), then by
// material name; then every object by its own overall volume, largest first.
void SortPositionGroup(std::vector<TObject3D*>& Group);

// A position that reads as a whole number of at least 1, or 0.
int IntegerPosition(const std::string& Pos);

// A compound undo step for the life of the object; nothing without a history.
class TPositionUndoStep {
public:
  TPositionUndoStep(TUndo3D* Undo, const std::string& Name);
  ~TPositionUndoStep();
  TPositionUndoStep(const TPositionUndoStep&) = delete;
  TPositionUndoStep& operator=(const TPositionUndoStep&) = delete;

private:
  TUndo3D* FUndo;
};
