/*
 * Keeps the lines and arcs joined to an edited element attached to it. Collect searches the
 * current layer and stores for each touching element its buffer, its index and a turned copy;
 * Preview draws from the copies, and Commit rebuilds the real elements in place. The stored
 * indices hold only while the buffers keep their order, so an edit made between the two must put
 * its new element back at the old index.
 */
#include "draftcmds/edit/Neighbours.h"

#include "draft2d/base/DraftElemList.h"
#include "draft2d/base/PlaneGeometry.h"
#include "draft2d/editor/Editor2D.h"
#include "draft2d/elements/Primitives.h"
#include "draft2d/model/DraftModel.h"
#include "draft2d/model/OblBufer.h"
#include "draft2d/model/OblOkn.h"
#include "draft2d/view/ViewDraw.h"

#include <utility>

namespace {

// Swaps an element's ends without changing its shape; the end styles go with the ends, and an arc
// also flips ORN, since it now runs the other way round.
void Turn(TElement& E)
{
  if (auto* l = dynamic_cast<TLin*>(&E)) {
    std::swap(l->Tli.pl1, l->Tli.pl2);
    std::swap(l->tipns, l->tipks);
  } else if (auto* d = dynamic_cast<TDug*>(&E)) {
    std::swap(d->Tdu.pl1, d->Tdu.pl2);
    d->Tdu.ORN = !d->Tdu.ORN;
    std::swap(d->tipns, d->tipks);
  }
}

// The value tells EditPnt which end to move. A line touching at both ends gets None here, so
// Preview and Commit handle its second end separately.
TDragEnds Marker(bool Arc, bool AtMoving, bool AtFixed)
{
  if (!Arc)
    return AtMoving ? TDragEnds::None : TDragEnds::LineSecond;
  if (AtMoving && AtFixed)
    return TDragEnds::ArcBoth;
  return AtMoving ? TDragEnds::None : TDragEnds::ArcSecond;
}

} // namespace

TNeighbours::TNeighbours() = default;
TNeighbours::~TNeighbours() = default;

void TNeighbours::Clear()
{
  FItems.clear();
}

void TNeighbours::Walk(TOblBufer& Buffer, const Pnt& OwnStart, const Pnt& OwnEnd, const Pnt& Moving, const Pnt& Fixed,
                       const DUGA* OwnArc)
{
  for (int i = 0; i < Buffer.Count(); ++i) {
    TElement* e = Buffer.Items(i);
    // Elements inside a block are recorded with the block's inner buffer, so their index counts
    // there and not in the layer.
    if (e->nom == ElemBlock) {
      if (TOblBufer* inner = e->Inner())
        Walk(*inner, OwnStart, OwnEnd, Moving, Fixed, OwnArc);
      continue;
    }
    Pnt a, b;
    bool arc = false;
    if (const auto* l = dynamic_cast<const TLin*>(e); l && e->nom == ElemLine) {
      a = l->Tli.pl1;
      b = l->Tli.pl2;
      // The edited line is known by its ends alone, so another line with the same ends in the same
      // order is skipped too.
      if (!OwnArc && PntEqual(a, OwnStart) && PntEqual(b, OwnEnd))
        continue;
    } else if (const auto* d = dynamic_cast<const TDug*>(e); d && e->nom == ElemArc) {
      a = d->Tdu.pl1;
      b = d->Tdu.pl2;
      arc = true;
      if (OwnArc && PntEqual(a, OwnArc->pl1) && PntEqual(b, OwnArc->pl2) && PntEqual(d->Tdu.pl3, OwnArc->pl3))
        continue;
    } else {
      continue;
    }
    TItem it;
    it.Buffer = &Buffer;
    it.Index = i;
    it.AtMoving = PntEqual(a, Moving) || PntEqual(b, Moving);
    it.AtFixed = PntEqual(a, Fixed) || PntEqual(b, Fixed);
    if (!it.AtMoving && !it.AtFixed)
      continue;
    // Start at the moving end, end at the fixed one.
    it.Reverse = it.AtMoving ? !PntEqual(a, Moving) : !PntEqual(b, Fixed);
    // With the moving end at (10,0), a line from (10,10) to (10,0) is turned; one that starts at
    // (10,0) is not.
    it.Copy = e->Copy();
    if (it.Reverse)
      Turn(*it.Copy);
    it.Copy->DragEnds = Marker(arc, it.AtMoving, it.AtFixed);
    FItems.push_back(std::move(it));
  }
}

void TNeighbours::Collect(T2DEditor& Editor, const Pnt& OwnStart, const Pnt& OwnEnd, const Pnt& Moving,
                          const Pnt& Fixed, const DUGA* OwnArc)
{
  FItems.clear();
  TOblBufer* layer = Editor.Model.OblSloi[Editor.Context.SloyTek];
  // The layer table is filled on demand; the current view's layer is the same one.
  if (!layer && Editor.Model.OknTek)
    layer = Editor.Model.OknTek->TekBufer();
  if (layer)
    Walk(*layer, OwnStart, OwnEnd, Moving, Fixed, OwnArc);
}

void TNeighbours::Preview(const Pnt& Moving, const Pnt& Fixed) const
{
  for (const TItem& it : FItems) {
    // One EditPnt call moves one end of such a line, so it is drawn straight between the two new
    // ends.
    if (const auto* l = dynamic_cast<const TLin*>(it.Copy.get()); l && it.AtMoving && it.AtFixed)
      DrawRubberLine(Moving, Fixed);
    else
      it.Copy->EditPnt(false, Moving, Fixed);
  }
}

void TNeighbours::Commit(T2DEditor& Editor, const Pnt& Moving, const Pnt& Fixed)
{
  (void)Editor;
  TOtkat* undo = TekOtkat();
  for (TItem& it : FItems) {
    TOblBufer& buf = *it.Buffer;
    if (it.Index >= buf.Count())
      continue;
    TElement* e = buf.Items(it.Index);
    // Read now, because e is not to be used after the Delete below.
    const bool arc = e->nom == ElemArc;
    if (undo)
      undo->Open();
    std::unique_ptr<TElement> rebuilt = e->Copy();
    if (it.Reverse)
      Turn(*rebuilt);
    bool inserted = false;
    if (const auto* l = dynamic_cast<const TLin*>(rebuilt.get())) {
      // Deleting and inserting at the same index keeps the indices of the later items right.
      buf.Delete(it.Index);
      inserted = InsertLin(buf, it.Index, {l->ColorEl, l->tipl, l->Tli, l->tolst, l->tipks, l->tipns});
    } else if (const auto* d = dynamic_cast<const TDug*>(rebuilt.get())) {
      buf.Delete(it.Index);
      inserted = InsertDug(buf, it.Index, {d->ColorEl, d->tipl, d->tipns, d->tipks, d->tolst, d->Tdu});
    }
    if (inserted && undo)
      undo->SetAdres(it.Index, it.Index, &buf);
    if (undo) {
      undo->AddCount();
      undo->es = false;
    }
    if (!inserted)
      continue;
    TElement* n = buf.Items(it.Index);
    n->DragEnds = Marker(arc, it.AtMoving, it.AtFixed);
    n->EditPnt(true, Moving, Fixed);
    // A line held at both ends gets its second end too.
    if (!arc && it.AtMoving && it.AtFixed) {
      n->DragEnds = TDragEnds::LineSecond;
      n->EditPnt(true, Moving, Fixed);
    }
    // Reset so that the marker does not outlast this edit.
    n->DragEnds = TDragEnds::None;
  }
  FItems.clear();
}
