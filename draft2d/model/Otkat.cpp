/*
 * Keeps a document's edits as a stack of steps and reverses them from the newest back. Undo
 * deletes the range a step appended, then reinserts the elements it recorded, while the opposite
 * list collects the steps that reverse this in turn. The flag es marks the last step as open to
 * take deleted elements, so Open comes before the deletions and SetAdres or Add ends the
 * recording. CountOtkat is the group number that AddCount stamps on a step. The selection
 * transforms at the end move elements, and a committed one adds its own steps.
 */
#include "draft2d/model/Otkat.h"

#include "draft2d/base/Draft2DError.h"
#include "draft2d/base/EditorContext.h"
#include "draft2d/model/DraftModel.h"
#include "draft2d/model/DraftServices.h"
#include "draft2d/model/OblBufer.h"
#include "draft2d/model/OblOkn.h"
#include "geometry/ListError.h"

#include <algorithm>

namespace {

// Sets the current scale for a scope and puts the old one back.
class TScaleGuard {
public:
  // Remembers the context as well as the scale, so the destructor restores the same editor even if
  // another became current, and also when an exception leaves the scope.
  explicit TScaleGuard(double Scale) : FContext(CurrentEditor())
  {
    if (FContext) {
      FSaved = FContext->Drafting.MstbTek;
      FContext->Drafting.MstbTek = Scale;
    }
  }
  ~TScaleGuard()
  {
    if (FContext)
      FContext->Drafting.MstbTek = FSaved;
  }
  TScaleGuard(const TScaleGuard&) = delete;
  TScaleGuard& operator=(const TScaleGuard&) = delete;

private:
  TEditorContext* FContext;
  double FSaved = 1.0;
};

double CurrentScale()
{
  const TEditorContext* e = CurrentEditor();
  return e ? e->Drafting.MstbTek : 1.0;
}

} // namespace

void TElOtkat::DeleteElems()
{
  // The records stay in the list with a null Elem, so Names still matches their buffers.
  for (TElOblOtkat& r : OblOtkat)
    r.Elem.reset();
}

bool TElOtkat::Names(const TOblBufer* Buffer) const
{
  if (OblA == Buffer)
    return true;
  return std::any_of(OblOtkat.begin(), OblOtkat.end(), [&](const TElOblOtkat& r) { return r.OblP == Buffer; });
}

TOtkat::TOtkat(TOblOkn* Owner, bool tip) : Nazad(tip), FOwner(Owner) {}

TOtkat::~TOtkat() = default;

TElOtkat& TOtkat::Items(int Index) const
{
  if (Index < 0 || Index >= Count())
    RaiseListIndexError(Index);
  return *FSteps[size_t(Index)];
}

TOtkat& TOtkat::Other() const
{
  if (!FOwner)
    throw EDraft2DError("The undo list belongs to no document");
  return Nazad ? *FOwner->OblVozwrat : *FOwner->OblOtkat;
}

void TOtkat::NewStep(std::unique_ptr<TElOtkat> Step)
{
  // Under Undo the scale guard is active, so a reverse step inherits the scale of the step being
  // undone.
  Step->nmstb = CurrentScale();
  if (Nazad && !NoV && FOwner) {
    // A new edit makes the redo steps meaningless; their elements go with them.
    Other().ClearO(nullptr, true);
  }
  FSteps.push_back(std::move(Step));
}

void TOtkat::Open()
{
  NewStep(std::make_unique<TElOtkat>());
  es = true;
}

void TOtkat::Add(int a1, int a2, TOblBufer* Obl)
{
  auto s = std::make_unique<TElOtkat>();
  s->adr1 = a1;
  s->adr2 = a2;
  s->OblA = Obl;
  NewStep(std::move(s));
  es = false;
}

void TOtkat::SetAdres(int a1, int a2, TOblBufer* Obl)
{
  if (TElOtkat* s = Last()) {
    s->adr1 = a1;
    s->adr2 = a2;
    s->OblA = Obl;
  }
  es = false;
}

void TOtkat::AddCount()
{
  // The step takes the number current at this moment; 0 leaves it ungrouped.
  if (TElOtkat* s = Last())
    s->New = CountOtkat;
}

void TOtkat::AddElObl(TOblBufer* Obl, int adr, std::unique_ptr<TElement> P)
{
  TElOtkat* s = Last();
  if (!s)
    throw EDraft2DError("No undo step is open to take a deleted element");
  // The step now owns the element; zameni is false, so undo inserts it without deleting anything
  // at that position.
  s->OblOtkat.push_back(TElOblOtkat{Obl, adr, std::move(P), false});
}

void TOtkat::AddElOblC(TOblBufer* Obl, int adr, const TElement& P, bool zam)
{
  TElOtkat* s = Last();
  if (!s)
    throw EDraft2DError("No undo step is open to record a change");
  // The first record for a position wins: if element 5 changes twice within a step, undo must
  // bring back its state before the first change.
  for (const TElOblOtkat& r : s->OblOtkat)
    if (r.OblP == Obl && r.AdrP == adr)
      return;
  std::unique_ptr<TElement> c = P.Copy();
  if (c)
    s->OblOtkat.push_back(TElOblOtkat{Obl, adr, std::move(c), zam});
}

void TOtkat::DelElOblC()
{
  TElOtkat* s = Last();
  if (!s || s->OblOtkat.empty())
    return;
  TElOblOtkat r = std::move(s->OblOtkat.back());
  s->OblOtkat.pop_back();
  {
    const bool wasOpen = es;
    es = false;
    struct Reopen {
      TOtkat& L;
      bool v;
      ~Reopen() { L.es = v; }
    } reopen{*this, wasOpen};
    // The changed element goes; unrecorded, it is freed here.
    r.OblP->Delete(r.AdrP);
  }
  es = true;
  r.OblP->Insert(r.AdrP, std::move(r.Elem));
}

void TOtkat::ZaswetEl(int a1, int a2)
{
  // Both ends are clamped: with 3 steps, -2..9 visits steps 0..2.
  for (int i = std::max(a1, 0); i <= a2 && i < Count(); ++i) {
    const TElOtkat& s = *FSteps[size_t(i)];
    if (!s.HasRange() || !s.OblA)
      continue;
    for (int k = s.adr1; k <= s.adr2; ++k) {
      TElement* e = s.OblA->Items(k);
      e->Zaswet(true);
      const TEditorContext* c = CurrentEditor();
      if (c && !c->NotDraw)
        e->Draw();
    }
  }
}

void TOtkat::Undo(TOtkat* Reverse)
{
  while (!FSteps.empty()) {
    TElOtkat& s = *FSteps.back();
    // A step whose buffers changed outside the protocol is refused before anything
    // moves.
    if (s.HasRange() && (!s.OblA || s.adr2 >= s.OblA->Count()))
      RaiseListIndexError(s.adr2);
    // Deletions below go to the reverse step, never to this list's own step.
    es = false;
    {
      TScaleGuard scale(s.nmstb);
      if (s.HasRange()) {
        if (Reverse)
          Reverse->Open();
        // The index stays at adr1 because later elements shift down: for range 4..6, position 4 is
        // deleted three times.
        for (int i = s.adr1; i <= s.adr2; ++i)
          s.OblA->Delete(s.adr1); // without a reverse step the element is freed here
        if (Reverse) {
          Reverse->AddCount();
          Reverse->es = false;
        }
      }
      // Records are undone in the opposite order to their capture. If A and then B were both taken
      // from position 2, B goes back to 2 first, then A at 2 pushes it to 3.
      for (auto r = s.OblOtkat.rbegin(); r != s.OblOtkat.rend(); ++r) {
        if (Reverse)
          Reverse->Open();
        if (r->zameni)
          r->OblP->Delete(r->AdrP);
        // Computed after the replaced element is gone; a position past the end becomes an append,
        // so 7 in a buffer of 5 turns into 5.
        const int at = std::min(r->AdrP, r->OblP->Count());
        r->OblP->Insert(at, std::move(r->Elem));
        if (Reverse) {
          Reverse->SetAdres(at, at, r->OblP);
          Reverse->AddCount();
        }
      }
    }
    // Read before the pop, which destroys the step s refers to.
    const int32_t g = s.New;
    FSteps.pop_back();
    if (FSteps.empty())
      CountOtkat = 0;
    // Steps with the same nonzero number are undone together: with 2, 3, 3 on the stack, both 3s
    // go and the 2 stays. A step numbered 0 is undone alone.
    if (FSteps.empty() || g == 0 || FSteps.back()->New != g)
      break;
  }
  es = false;
}

void TOtkat::Get()
{
  Undo(&Other());
}

void TOtkat::GetOO()
{
  Undo(nullptr);
}

void TOtkat::Verni()
{
  TOtkat& undo = Other();
  const bool saved = undo.NoV;
  // Without this, the first step opened on the undo list would clear the redo list, destroying the
  // step Undo is still reading.
  undo.NoV = true;
  struct Restore {
    TOtkat& L;
    bool v;
    ~Restore() { L.NoV = v; }
  } restore{undo, saved};
  Undo(&undo);
}

void TOtkat::Delete(int Index, bool DeleteElems)
{
  if (Index < 0 || Index >= Count())
    return;
  // A step owns what it recorded: whatever DeleteElems says, nothing else holds the
  // elements any more.
  (void)DeleteElems;
  FSteps.erase(FSteps.begin() + Index);
  if (FSteps.empty())
    CountOtkat = 0;
}

void TOtkat::ClearO(TOtkat* V, bool DeleteElems)
{
  while (!FSteps.empty())
    Delete(Count() - 1, DeleteElems);
  // The null argument ends the recursion after one level.
  if (V && V != this)
    V->ClearO(nullptr, DeleteElems);
  CountOtkat = 0;
  if (V)
    V->CountOtkat = 0;
}

void TOtkat::DropStepsNaming(const std::vector<const TOblBufer*>& Buffers)
{
  // Walks backwards so an erase doesn't shift the indices still to be visited. A step goes as a
  // whole even if only one of its records names a buffer.
  for (int i = Count() - 1; i >= 0; --i) {
    const TElOtkat& s = *FSteps[size_t(i)];
    if (std::any_of(Buffers.begin(), Buffers.end(), [&](const TOblBufer* b) { return s.Names(b); }))
      Delete(i, true);
  }
  if (es && FSteps.empty())
    es = false;
}

void AffinSelectedToObl(const Pnt& d, const Pnt& tpov, bool gde, TOblBufer* Obl, bool ris, double ms, double fi)
{
  TDraftModel& m = Model();
  if (m.OblSelect.Count() == 0)
    return;
  TEditorContext& c = m.Context();
  TOblBufer* target = Obl ? Obl : m.OblSloi[c.SloyTek];
  {
    TAffinBusyGuard busy;
    for (int i = 0; i < m.OblSelect.Count(); ++i) {
      TElement* e = m.OblSelect.Items(i);
      // Each element is reassigned to the target before its transform; no undo step is added here.
      e->AdresObl = target;
      e->Affin(gde, fi, d.xp, d.yp, ms, tpov, ris);
    }
  }
  c.AffinBusy = false;
  c.Dim.DimConstruction = false;
}

void AffinSelected(const Pnt& d, const Pnt& tpov, bool commit, double ms, double fi)
{
  TDraftModel& m = Model();
  if (m.OblSelect.Count() == 0)
    return;
  TEditorContext& c = m.Context();
  if (commit && !c.KeepNomerPanel && DraftServices().RenumberFastenersInList)
    DraftServices().RenumberFastenersInList(m.OblSelect);
  {
    TAffinBusyGuard busy;
    for (int i = 0; i < m.OblSelect.Count(); ++i) {
      TElement* e = m.OblSelect.Items(i);
      TOblBufer* b = e->AdresObl;
      e->Affin(true, fi, d.xp, d.yp, ms, tpov, commit);
      if (commit && b && m.OknTek) {
        // Relies on the transform having appended one element to b: if b grew from 10 to 11, the
        // step covers 10..10. Adding the step also empties the redo list.
        m.OknTek->OblOtkat->Add(b->Count() - 1, b->Count() - 1, b);
        m.OknTek->OblOtkat->AddCount();
      }
    }
  }
  c.AffinBusy = false;
  c.Dim.DimConstruction = false;
}
