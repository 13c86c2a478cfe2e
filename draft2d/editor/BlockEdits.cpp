/*
 * Turns the highlighted elements of the current layer into one block and breaks blocks back into
 * their elements. Both directions work on copies: elements are copied into the new block before
 * the highlighted ones are deleted, and a block is copied before it is deleted, so its contents
 * outlive it. The index range of the resulting elements goes to the undo record through SetAdres.
 */
#include "draft2d/editor/BlockEdits.h"

#include "draft2d/editor/Editor2D.h"
#include "draft2d/elements/EditHelpers.h"
#include "draft2d/elements/Structures.h"
#include "draft2d/model/OblOkn.h"
#include "services/Dialogs.h"
#include "services/Localization.h"

namespace {

TOblBufer* CurrentLayer()
{
  TDraftModel& m = Model();
  return m.OblSloi[m.Context().SloyTek];
}

} // namespace

void MakeBlockFromSelection(T2DEditor& Editor)
{
  // Model() and TekOtkat() take no editor, so its context has to be current before either is
  // called.
  TEditorScope scope(Editor.Context);
  TDraftModel& m = Model();
  TOblBufer* layer = CurrentLayer();
  if (!layer || !m.OknTek)
    return;
  int blocks = 0;
  for (int i = 0; i < layer->Count(); ++i)
    if (layer->Items(i)->nom == ElemBlock)
      ++blocks;
  const std::string def = std::to_string(blocks + 1);
  std::string name = def;
  if (!TDialogs::InputQuery(TranslateText("Создание блока"), TranslateText("Введите имя блока"), name))
    return;
  if (name.empty())
    name = def;
  TOtkat* undo = TekOtkat();
  undo->Open();
  {
    TOblWriteGuard target = NewBlock(*layer, name, false);
    // The new block is the last item and must not be copied into itself: after 5 elements it sits
    // at index 5 and the loop covers 0 to 4.
    const int last = layer->Count() - 1;
    for (int i = 0; i < last; ++i)
      if (const TElement* e = layer->Items(i); e->jrk) {
        if (std::unique_ptr<TElement> copy = e->Copy()) {
          copy->jrk = false;
          target.Target().Add(std::move(copy));
        }
      }
  }
  // The new block is kept out while the highlighted elements go: an empty one would be
  // taken for a block left empty.
  std::unique_ptr<TElement> made = layer->Extract(layer->Count() - 1);
  made->jrk = false;
  DeleteSelected(*layer);
  TElement* block = layer->Add(std::move(made));
  const int at = layer->IndexOf(block);
  undo->SetAdres(at, at, layer);
  block->Draw();
  m.OblSelect.AllClear();
}

void DestroyBlock(TOblBufer& Buffer, int Index)
{
  std::unique_ptr<TElement> copy = Buffer.Items(Index)->Copy();
  if (!copy || !copy->Inner() || copy->Inner()->Count() == 0)
    return;
  TOtkat* undo = TekOtkat();
  undo->Open();
  {
    TNotDrawGuard quiet;
    Buffer.Delete(Index);
  }
  // With 10 elements and a block of 3, before is 9 and the undo range 9 to 11.
  const int before = Buffer.Count();
  Buffer.CopyObl(*copy->Inner());
  for (int i = before; i < Buffer.Count(); ++i) {
    Buffer.Items(i)->jrk = false;
    Buffer.Items(i)->Draw();
  }
  undo->SetAdres(before, Buffer.Count() - 1, &Buffer);
  undo->AddCount();
}

void DestroyMarkedBlocks(TOblBufer& List)
{
  const int end = List.Count();
  for (int i = 0; i < end && i < List.Count();) {
    TElement& e = *List.Items(i);
    if (e.nom == ElemBlock && e.jrk && e.Inner() && e.Inner()->Count() > 0) {
      DestroyBlock(List, i);
      // i stays, since the deletion has moved the next element into this index.
      continue;
    }
    if (e.nom == ElemBlock && !e.jrk && e.Inner())
      DestroyMarkedBlocks(*e.Inner());
    ++i;
  }
}
