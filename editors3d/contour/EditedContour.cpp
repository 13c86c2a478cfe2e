/*
 * Keeps the undo history as copies in two lists of equal length, one for the contour and one for
 * the auxiliary lines, both read at FHistoryIndex. Changed appends to both, while Undo and Redo
 * only move the index and refill the live lists.
 */
#include "editors3d/contour/EditedContour.h"

namespace {

// A null list gives an empty snapshot, so the two histories stay in step without an auxiliary
// contour.
std::unique_ptr<T2DElemList> Snapshot(const T2DElemList* List)
{
  auto copy = std::make_unique<T2DElemList>();
  if (List)
    copy->AddList(*List, true);
  return copy;
}

size_t ElementsIn(const T2DElemList& List)
{
  size_t n = 0;
  for (int i = 0; i < List.Count(); ++i) {
    const T2DElement* e = List[i];
    n += e && e->IsList() ? ElementsIn(e->AsList()) : 1;
  }
  return n;
}

} // namespace

TEditedContour::TEditedContour(T2DElemList* Aux) : FAux(Aux) {}

TEditedContour::~TEditedContour() = default;

void TEditedContour::Changed()
{
  // With steps A, B, C and A shown, a change to D gives A, B, C, A, D, so undo from D returns to
  // A.
  if (CanRedo()) {
    // The shown step goes to the end first, so that the undone steps stay behind it.
    FHistory.push_back(Snapshot(FHistory[static_cast<size_t>(FHistoryIndex)].get()));
    FAuxHistory.push_back(Snapshot(FAuxHistory[static_cast<size_t>(FHistoryIndex)].get()));
  }
  FHistory.push_back(Snapshot(this));
  FAuxHistory.push_back(Snapshot(FAux));
  FHistoryIndex = HistoryCount() - 1;
}

void TEditedContour::Undo()
{
  if (CanUndo())
    Show(FHistoryIndex - 1);
}

void TEditedContour::Redo()
{
  if (CanRedo())
    Show(FHistoryIndex + 1);
}

void TEditedContour::Show(int Index)
{
  FHistoryIndex = Index;
  Clear();
  AddList(*FHistory[static_cast<size_t>(Index)], true);
  if (FAux) {
    FAux->Clear();
    FAux->AddList(*FAuxHistory[static_cast<size_t>(Index)], true);
  }
}

size_t TEditedContour::HistoryElementCount() const
{
  size_t n = 0;
  for (const auto& s : FHistory)
    n += ElementsIn(*s);
  for (const auto& s : FAuxHistory)
    n += ElementsIn(*s);
  return n;
}
