// Position numbering by identity hash.
#include "drawings/numbering/PositionNumbering.h"

#include "drawings/numbering/PositionCommon.h"
#include "furniture/FurnitureModel.h"
#include "furniture/Holes.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/ObjectList3D.h"
#include "kernel3d/SolidBody.h"
#include "kernel3d/Undo3D.h"
#include "services/Localization.h"

#include <cmath>
#include <cstdio>
#include <unordered_set>

namespace HashNumbering {

namespace {

// Model limits are kept out here, so Run does not number them among the bodies.
bool IsBody(TObject3D* Obj) { return Obj->Is<TSolidBody>() && !Obj->Is<TModelLimits>(); }

// Looks only at the direct children of the same owner. Obj itself is skipped, so the position it
// already holds counts as free for it.
bool SiblingHolds(TObject3D* Obj, const std::string& Pos) {
  T3DObjectList* Owner = Obj->Owner();
  if (!Owner)
    return false;
  for (int I = 0; I < Owner->Count(); ++I) {
    TObject3D* Sibling = (*Owner)[I];
    if (Sibling != Obj && Sibling->ArtPos() == Pos)
      return true;
  }
  return false;
}

// The precision pads with zeros but does not cut: with Width 2, 7 becomes "07" and 123 stays
// "123".
std::string Digits(int Value, int Width) {
  char Buf[32];
  std::snprintf(Buf, sizeof Buf, "%.*d", Width, Value);
  return Buf;
}

// The first numbered text of Width digits, after Prefix, that no sibling holds.
std::string FirstFreeAmongSiblings(TObject3D* Obj, const std::string& Prefix, int Width) {
  // Ends because an owner has finitely many children: with "01" and "02" held by siblings, the
  // third try returns "03".
  for (int N = 1;; ++N) {
    std::string Pos = Prefix + Digits(N, Width);
    if (!SiblingHolds(Obj, Pos))
      return Pos;
  }
}

} // namespace

void TArrangeMessageList::Msg(const std::string& AMsg, TObject3D* Object1, TObject3D* Object2) {
  // Each message has its own allocation, so the pointer handed to Changed stays valid while the
  // vector grows, until Clear.
  FItems.push_back(std::make_unique<TArrangeMessage>(TArrangeMessage{AMsg, Object1, Object2}));
  Changed(FItems.back().get());
}

void TArrangeMessageList::Clear() {
  // Emptied before the hook runs, so a follower that asks for Count gets 0.
  FItems.clear();
  Changed(nullptr);
}

TAutoPositionMaker::TAutoPositionMaker(THoleDrilling* Drilling)
    : FHasher(std::make_unique<THashCalculator>(nullptr)) {
  FHasher->Drilling = Drilling;
  FHasher->Settings().Assign(FOptions);
}

TAutoPositionMaker::~TAutoPositionMaker() = default;

// The hasher keeps its own copy of the settings, so both are set together. Hashes already cached
// are not recomputed, so options belong before Arrange.
void TAutoPositionMaker::SetOptions(const TFurnPositionOptions& Options) {
  FOptions = Options;
  FHasher->Settings().Assign(Options);
}

// Hashes are computed once per object and cached. The returned reference stays valid when later
// calls add entries, since unordered_map does not move its elements; callers hold two such
// references at once.
const TObjectHash& TAutoPositionMaker::HashOf(TObject3D* Obj) {
  auto It = FObjectHashes.find(Obj);
  if (It == FObjectHashes.end()) {
    try {
      It = FObjectHashes.emplace(Obj, FHasher->Hash(Obj)).first;
    } catch (const ERangeError& E) {
      // Sizes or places no model holds (a damaged file): the user must learn which object.
      throw EDrawingError(
          TranslateFmt("Объект %s (поз.%s) не сравнить с другими: %s", TFormatArgs{Obj->Name(), Obj->ArtPos(), E.Message()}));
    }
  }
  return It->second;
}

bool TAutoPositionMaker::Arrange(const TObjectVector& List, TUndo3D* Undo) {
  // Leaves before an undo step is opened and before List.front() is read.
  if (List.empty())
    return true;
  FUndo = Undo;
  TPositionUndoStep Step(Undo, TranslateText("Расстановка позиций"));
  // Renumbering touches nearly everything: one record of the whole model is cheaper
  // than one per object.
  if (FArrangeMode == apmAll) {
    FUndo = nullptr;
    if (Undo)
      Undo->RecursiveChanging(List.front()->Model());
  }
  // Clears the history pointer on every way out, including an exception that passes through, so it
  // does not outlast the run.
  struct TForget {
    TUndo3D*& Undo;
    ~TForget() { Undo = nullptr; }
  } Forget{FUndo};
  try {
    // Numbers given before a failure stay in place and belong to the undo step, which closes when
    // Step is destroyed. Only EArrangePositionError becomes false; the EDrawingError from HashOf
    // goes on to the caller.
    Run(List);
  } catch (const EArrangePositionError&) {
    return false;
  }
  return true;
}

void TAutoPositionMaker::Run(const TObjectVector& List) {
  FArrangedObjs.clear();
  FObjects.clear();
  FStartNumber = 1;
  FArrangedCount = 0;
  FObjectsCount = static_cast<int>(List.size());
  if (FArrangeMode == apmAll)
    for (TObject3D* Obj : List)
      SetPosition(Obj, {});
  if (FOptions.FRecursivePositions)
    for (TObject3D* Obj : List)
      if (Obj->IsList())
        Obj->SetArtPos(FirstFreeAmongSiblings(Obj, {}, 3));

  // Bodies that keep their numbers must be registered before any group is arranged, so that an
  // equal new body finds their number.
  for (TObject3D* Obj : List)
    if (IsBody(Obj))
      Classify(Obj, true);
  Register(FArrangedObjs);

  // These objects join the arranged ones after the bodies were registered, so they reserve their
  // numbers and can raise the start, but this pass does not offer their hashes for matching.
  if (FOptions.FContinueNumeration) {
    TObjectVector Whole;
    FillArrangeListFromObjectList(List.front()->Model(), Whole);
    for (TObject3D* Obj : Whole)
      Classify(Obj, false);
  }

  TObjectVector Bodies, Assemblies, Fittings;
  // The swap also leaves FObjects empty for the next kind.
  Bodies.swap(FObjects);
  // Assemblies and fittings that keep their numbers are registered as bodies are, so
  // that a new copy of one takes its number instead of a fresh one.
  auto ClassifyKind = [&](auto IsKind, bool Take, TObjectVector& Group) {
    // Marks where this kind's objects begin, so that only those appended by the loop below are
    // registered.
    const size_t Before = FArrangedObjs.size();
    for (TObject3D* Obj : List)
      if (IsKind(Obj))
        Classify(Obj, true);
    Register(TObjectVector(FArrangedObjs.begin() + static_cast<std::ptrdiff_t>(Before), FArrangedObjs.end()));
    if (Take)
      Group.swap(FObjects);
    FObjects.clear();
  };
  ClassifyKind([](TObject3D* O) { return O->Is<TFurnAsm>(); }, FOptions.FArrangeAssemblies, Assemblies);
  ClassifyKind([](TObject3D* O) { return O->Is<TFastener>(); }, FOptions.FArrangeFasteners, Fittings);

  // Counting starts at the configured number or the highest whole number kept by a body, whichever
  // is larger. With start 1 and bodies at 4 and 7 it becomes 7; NewPosition finds 7 taken and
  // gives 8. Numbers of fittings and assemblies do not raise the start, but NewPosition still
  // steps over them.
  FStartNumber = static_cast<int>(FOptions.FStartArtPos);
  for (TObject3D* Obj : FArrangedObjs)
    if (!Obj->Is<TFastener>() && !Obj->Is<TFurnAsm>())
      FStartNumber = std::max(FStartNumber, IntegerPosition(Obj->ArtPos()));

  TObjectVector& First = FOptions.FArrangeObjsFirst ? Bodies : Assemblies;
  TObjectVector& Second = FOptions.FArrangeObjsFirst ? Assemblies : Bodies;
  for (TObjectVector* Group : {&First, &Second}) {
    ArrangeGroup(*Group);
    // An empty group adds no gap. If the first group ends with 8, the counter stands at 9, and a
    // gap of 10 lets the next group begin at 19.
    if (!Group->empty())
      FStartNumber += FOptions.FArtPosGap;
  }
  ArrangeGroup(Fittings);
}

// Sorts an object into those to number (FObjects) or those whose number stands (FArrangedObjs). A
// non-candidate never enters FObjects; it only counts if it has a position.
void TAutoPositionMaker::Classify(TObject3D* Obj, bool Candidate) {
  const bool HasPos = !Obj->ArtPos().empty();
  // The check comes before the object is stored, so it is compared with those classified earlier.
  if (Candidate && FArrangeMode != apmAll && FCheckForWrongArtPos && HasPos && FOutput)
    CheckAgainstArranged(Obj);
  switch (FArrangeMode) {
  case apmAll:
    if (Candidate)
      FObjects.push_back(Obj);
    else if (HasPos)
      FArrangedObjs.push_back(Obj);
    break;
  case apmNew:
    if (HasPos)
      FArrangedObjs.push_back(Obj);
    else if (Candidate)
      FObjects.push_back(Obj);
    break;
  // Nothing goes into FObjects in this mode, so ArrangeGroup later gets empty groups.
  case apmCheck:
    if (HasPos)
      FArrangedObjs.push_back(Obj);
    break;
  }
}

void TAutoPositionMaker::CheckAgainstArranged(TObject3D* Obj) {
  // The list may hold an object twice (as a candidate and as part of the model).
  std::unordered_set<TObject3D*> Seen;
  for (TObject3D* A : FArrangedObjs) {
    if (A == Obj || !Seen.insert(A).second)
      continue;
    // Position and hash should agree. Equal objects at 5 and 7 give the first message, different
    // objects both at 5 give the second; the other two cases are in order.
    const bool SamePos = A->ArtPos() == Obj->ArtPos();
    const bool SameHash = SameObjectHash(HashOf(Obj), HashOf(A));
    const char* Fmt = nullptr;
    if (!SamePos && SameHash)
      Fmt = "%s (поз.%s) и %s (поз.%s) [одинаковые]";
    else if (SamePos && !SameHash)
      Fmt = "%s (поз.%s) и %s (поз.%s) [разные]";
    if (Fmt)
      FOutput->Msg(TranslateFmt(Fmt, TFormatArgs{Obj->Name(), Obj->ArtPos(), A->Name(), A->ArtPos()}), Obj, A);
  }
}

// emplace does not overwrite, so the first object registered wins: if equal objects hold 4 and 9
// in that order, a new copy gets 4.
void TAutoPositionMaker::Register(const TObjectVector& Objects) {
  for (TObject3D* Obj : Objects)
    for (int64_t Value : HashOf(Obj))
      FPositions.emplace(Value, Obj->ArtPos());
}

// Sorting first makes the numbers follow the group order. Each object then takes the position of
// the first of its hash values that is already known, or a new one.
void TAutoPositionMaker::ArrangeGroup(TObjectVector& Group) {
  SortPositionGroup(Group);
  bool Cancel = false;
  for (TObject3D* Obj : Group) {
    const TObjectHash& Hash = HashOf(Obj);
    const std::string* Found = nullptr;
    for (int64_t Value : Hash) {
      auto It = FPositions.find(Value);
      if (It != FPositions.end()) {
        Found = &It->second;
        break;
      }
    }
    if (Found) {
      SetPosition(Obj, *Found);
    } else {
      SetPosition(Obj, NewPosition(Obj));
      // All values are stored, so a later object that shares just one of them gets this position.
      for (int64_t Value : Hash)
        FPositions.emplace(Value, Obj->ArtPos());
    }
    // Must follow each assignment, because NewPosition looks for taken numbers in this list.
    FArrangedObjs.push_back(Obj);
    if (FOnProgress) {
      // The count is raised after the call, so four objects to number report 0, 25, 50 and 75.
      FOnProgress(static_cast<int>(std::lround(FArrangedCount * 100.0 / FObjectsCount)), Cancel);
      ++FArrangedCount;
      if (Cancel)
        break;
    }
  }
}

// Compares text, so a position "12a" does not block "12".
bool TAutoPositionMaker::IsArrangedPosition(const std::string& Pos) const {
  for (TObject3D* Obj : FArrangedObjs)
    if (Obj->ArtPos() == Pos)
      return true;
  return false;
}

std::string TAutoPositionMaker::NewPosition(TObject3D* Obj) {
  if (FOptions.FRecursivePositions) {
    // The owners' positions from the outermost below the model inwards.
    std::vector<const std::string*> Owners;
    // Walks from the inside out and the loop below reverses it: an inner owner "002" within an
    // outer "001" gives the prefix "001.002.", and the first free position is "001.002.01". Owners
    // without a position are left out.
    for (T3DObjectList* O = Obj->Owner(); O && !O->Is<TModel3D>(); O = O->Owner())
      if (!O->ArtPos().empty())
        Owners.push_back(&O->ArtPos());
    std::string Prefix;
    for (auto It = Owners.rbegin(); It != Owners.rend(); ++It)
      Prefix += **It + ".";
    return FirstFreeAmongSiblings(Obj, Prefix, 2);
  }
  // The counter moves past the number returned, so it goes on through the groups of a run.
  while (IsArrangedPosition(std::to_string(FStartNumber)))
    ++FStartNumber;
  return std::to_string(FStartNumber++);
}

// An unchanged position leaves no undo record. Otherwise the history is told while the object
// still has its old position.
void TAutoPositionMaker::SetPosition(TObject3D* Obj, const std::string& Pos) {
  if (Obj->ArtPos() == Pos)
    return;
  if (FUndo)
    FUndo->Changing(Obj);
  Obj->SetArtPos(Pos);
}

void TAutoPositionMaker::FillArrangeListFromObjectList(T3DObjectList* SourceList, TObjectVector& DestList) {
  // An assembly met as an item is listed by the caller's loop, but the recursion into it stops
  // here. A null list adds nothing.
  if (!SourceList || SourceList->Is<TFurnAsm>())
    return;
  for (int I = 0; I < SourceList->Count(); ++I) {
    TObject3D* Obj = (*SourceList)[I];
    DestList.push_back(Obj);
    if (Obj->IsList())
      FillArrangeListFromObjectList(Obj->AsList(), DestList);
  }
}

bool TAutoPositionMaker::ArrangePositions(T3DObjectList* Model, const TFurnPositionOptions& Options,
                                          TArrangePositionMode ArrangeMode, TUndo3D* Undo,
                                          TArrangeMessageList* Output) {
  TObjectVector List;
  FillArrangeListFromObjectList(Model, List);
  return ArrangePositions(List, Options, ArrangeMode, Undo, Output);
}

bool TAutoPositionMaker::ArrangePositions(const TObjectVector& List, const TFurnPositionOptions& Options,
                                          TArrangePositionMode ArrangeMode, TUndo3D* Undo,
                                          TArrangeMessageList* Output) {
  if (List.empty())
    return true;
  // Declared before Maker, which only points to it, so it is destroyed after it. If the first
  // object has no model, nothing is drilled.
  THoleDrilling Drilling;
  if (TModel3D* Model = List.front()->Model()) {
    Drilling.AddBodies(Model);
    Drilling.AddFasteners(Model);
    Drilling.DrillHoles();
  }
  TAutoPositionMaker Maker(&Drilling);
  Maker.SetArrangeMode(ArrangeMode);
  Maker.SetOptions(Options);
  Maker.SetOutput(Output);
  Maker.SetCheckForWrongArtPos(true);
  return Maker.Arrange(List, Undo);
}

bool TAutoPositionMaker::ArrangePositions(const TObjectVector& List, const TFurnPositionOptions& Options,
                                          TArrangePositionMode ArrangeMode, IActionNotificationWindow* NotifyWnd,
                                          TUndo3D* Undo) {
  TArrangeMessageList Messages;
  const bool Result = ArrangePositions(List, Options, ArrangeMode, Undo, &Messages);
  // Without findings the window is left as it was, including its earlier notices.
  if (NotifyWnd && Messages.Count() > 0) {
    NotifyWnd->Clear();
    TObjectVector ErrObjects;
    for (int I = 0; I < Messages.Count(); ++I) {
      auto Notice = std::make_unique<TActionNotify>(Messages[I].Text);
      for (TObject3D* Obj : {Messages[I].Obj1, Messages[I].Obj2})
        if (Obj) {
          // An object named in several messages is added several times; Click clears it once, as
          // its position is empty after that.
          ErrObjects.push_back(Obj);
          Notice->AddObject(Obj->UID());
        }
      NotifyWnd->Add(std::move(Notice));
    }
    for (bool Correct : {true, false})
      NotifyWnd->AddButton(std::make_unique<TArtPosNotifyButton>(Undo, List, Options, Correct, ErrObjects));
  }
  return Result;
}

// The history is held as a plain pointer and must live as long as the button can be clicked.
TArtPosNotifyButton::TArtPosNotifyButton(TUndo3D* Undo, const TObjectVector& CheckList,
                                         const TFurnPositionOptions& Options, bool Correct,
                                         const TObjectVector& ErrObjects)
    : TNotifyWindowButton(TranslateText(Correct ? "Исправить" : "Расставить заново")), FUndo(Undo),
      FOptions(Options), FCorrect(Correct) {
  for (TObject3D* Obj : CheckList)
    FCheckList.Add(Obj);
  for (TObject3D* Obj : ErrObjects)
    FErrObjects.Add(Obj);
}

void TArtPosNotifyButton::Click() {
  TObjectVector List;
  for (int I = 0; I < FCheckList.Count(); ++I)
    if (TObject3D* Obj = FCheckList.GetObject(I))
      List.push_back(Obj);
  // The cleared positions belong to the same undo step as the renumbering.
  TPositionUndoStep Step(FUndo, TranslateText("Расстановка позиций"));
  // Cleared objects become candidates for apmNew, while the others keep their numbers. Two equal
  // panels reported at 5 and 7 both lose them; the first numbered gets a position and the second
  // finds it by hash.
  if (FCorrect)
    for (int I = 0; I < FErrObjects.Count(); ++I)
      if (TObject3D* Obj = FErrObjects.GetObject(I); Obj && !Obj->ArtPos().empty()) {
        if (FUndo)
          FUndo->Changing(Obj);
        Obj->SetArtPos({});
      }
  // The step opened inside this call nests in the one above. With no output list, Classify skips
  // the check, so a click reports nothing new.
  TAutoPositionMaker::ArrangePositions(List, FOptions, FCorrect ? apmNew : apmAll, FUndo,
                                       static_cast<TArrangeMessageList*>(nullptr));
}

} // namespace HashNumbering
