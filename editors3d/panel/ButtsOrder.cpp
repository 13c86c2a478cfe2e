/*
 * Groups the bands of the edited panel by tag into positions and reorders these by exchanging
 * tags, without moving a band to another element. The list holds raw pointers to the editor's
 * bands, so it must not be used after those bands are deleted. After a move or a restore the bands
 * of each element are sorted again by tag, and the editor's signs are updated to match.
 */
#include "editors3d/panel/ButtsOrder.h"

#include "editors3d/panel/PanelEditor.h"
#include "kernel3d/Designer3D.h"
#include "settings/DigitsText.h"

#include <algorithm>

TButtsOrderList::TButtsOrderList(TFurnPanelCustomEditor& Editor) : FEditor(Editor)
{
  std::vector<TFurnButt*> all = FEditor.AllButts();
  // Stable sorting keeps bands with equal tags in the order AllButts gave them. Tags 2, 1, 1 give
  // two positions, the first holding both bands tagged 1.
  std::stable_sort(all.begin(), all.end(), [](const TFurnButt* a, const TFurnButt* b) { return a->Tag < b->Tag; });
  for (TFurnButt* b : all) {
    auto it = std::find_if(FList.begin(), FList.end(), [&](const auto& p) { return p->OldTag == b->Tag; });
    if (it == FList.end()) {
      auto item = std::make_unique<TButtsOrderItem>();
      item->OldTag = b->Tag;
      item->OldCutIndex = b->CutIndex;
      FList.push_back(std::move(item));
      it = FList.end() - 1;
    }
    (*it)->Butts.push_back(b);
  }
}

std::string TButtsOrderList::Line(int Index) const
{
  const TFurnButt* b = Item(Index).Butts.front();
  return std::to_string(Index + 1) + ". " + b->Sign + " (" + FormatMaterialName(b->Material) + ")";
}

void TButtsOrderList::Resort()
{
  TEditedContour* contour = FEditor.EditContour();
  for (int i = 0; i < contour->Count(); ++i)
    if (TContourEditorElemData* d = ElemData((*contour)[i]))
      d->Butts().SortByTag();
  FEditor.ClearSelection();
  FEditor.UpdateButtsSpecznaks();
  FEditor.DS()->Repaint();
}

// The two positions trade tags, so gaps in the numbering stay. With tags 1, 2, 5, moving index 2
// up gives its bands tag 2 and the neighbour's bands tag 5, and returns 1. A move past either end
// changes nothing.
int TButtsOrderList::Move(int Index, bool Up)
{
  if (Up ? !CanMoveUp(Index) : !CanMoveDown(Index))
    return Index;
  const int other = Up ? Index - 1 : Index + 1;
  TButtsOrderItem& P = *FList[static_cast<size_t>(Index)];
  TButtsOrderItem& Q = *FList[static_cast<size_t>(other)];
  const int pTag = P.Butts.front()->Tag, qTag = Q.Butts.front()->Tag;
  for (TFurnButt* b : P.Butts)
    b->Tag = qTag;
  for (TFurnButt* b : Q.Butts)
    b->Tag = pTag;
  const int c = P.Butts.front()->CutIndex;
  if (c >= 0) {
    // A continuous band takes the cut index of the nearest continuous band it passes.
    TButtsOrderItem* R = nullptr;
    for (const auto& item : FList) {
      const int ci = item->Butts.front()->CutIndex;
      if (ci >= 0 && (Up ? ci < c : ci > c))
        R = item.get();
    }
    if (R && R != &P) {
      const int rc = R->Butts.front()->CutIndex;
      for (TFurnButt* b : P.Butts)
        b->CutIndex = rc;
      for (TFurnButt* b : R->Butts)
        b->CutIndex = c;
    }
  }
  Resort();
  // Swapping the entries too keeps FList in ascending order of the current tags.
  std::swap(FList[static_cast<size_t>(Index)], FList[static_cast<size_t>(other)]);
  return other;
}

void TButtsOrderList::SelectPosition(int Index)
{
  if (Index < 0 || Index >= Count())
    return;
  FEditor.ClearSelection();
  // The current tag is compared, since a move makes it differ from OldTag.
  const int tag = Item(Index).Butts.front()->Tag;
  const std::vector<TFurnButt*> all = FEditor.AllButts();
  for (size_t k = 0; k < all.size(); ++k)
    if (all[k]->Tag == tag && FEditor.ButtData().Count() > 0)
      FEditor.SelectSign(static_cast<int>(k));
}

void TButtsOrderList::Restore()
{
  FEditor.ClearSelection();
  for (const auto& item : FList)
    for (TFurnButt* b : item->Butts) {
      b->Tag = item->OldTag;
      b->CutIndex = item->OldCutIndex;
    }
  Resort();
}
