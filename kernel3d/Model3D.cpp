/*
 * Acts as the root list of the scene and keeps what concerns all its objects: selection,
 * highlighting, animation, pending rebuilds and ray picking. Objects report changes of their flags
 * here, and the model updates its lists before telling the handlers. A rebuild request queues the
 * object's identity and those of its dependants; ProcessBuildRequests later sorts the queue and
 * builds from it until nothing waits. Picking goes through an index that is recreated on demand
 * once its stamp no longer matches the model's. Both ray methods that return a result share one
 * ray object.
 */
#include "kernel3d/Model3D.h"

#include "kernel3d/Designer3D.h"
#include "kernel3d/PickIndex.h"

#include <algorithm>
#include <chrono>
#include <charconv>
#include <unordered_map>

KD_OBJECT3D_CLASS_IMPL(TModel3D, T3DObjectList);
KD_OBJECT3D_CLASS_IMPL(TModel3D::TTempArea, T3DObjectList);

void TModel3D::TTempArea::SizeChanged()
{
  T3DObjectList::SizeChanged();
  if (DS()) {
    DS()->UpdateCameras();
  }
}

TModel3D::TModel3D(const TObject3DInit& Init) : T3DObjectList(Init)
{
  if (DS()) {
    FAnimatedObjects.SetGenerator(DS()->UIDGen());
  }
  SetDesignerModel(this);
  FTempRay = std::make_unique<TRayInfo>();
  FTemp = std::make_unique<TTempArea>(TObject3DInit{DS()});
  FTemp->SetDesignerModel(this);
}

TModel3D::~TModel3D()
{
  // Set before Clear, so that size and selection reports arriving while the objects go do not
  // reach the cameras or the handlers.
  FDestroying = true;
  Clear();
  FSelectedFeatures.reset();
  FTemp.reset();
  FTempRay.reset();
}

void TModel3D::SizeChanged()
{
  // Done even during an update or destruction, whereas accuracy and cameras wait until neither is
  // going on.
  InvalidatePickIndex();
  T3DObjectList::SizeChanged();
  if (!IsUpdating() && !FDestroying) {
    UpdateBuildAccuracy();
    if (DS()) {
      DS()->UpdateCameras();
    }
  }
}

void TModel3D::Changed()
{
  if (DS()) {
    DS()->Render()->SetModelChanged(true);
  }
}

void TModel3D::GeometryChanged()
{
  if (DS()) {
    DS()->Repaint();
  }
}

void TModel3D::UpdateBuildAccuracy()
{
  const double accuracy = DS() ? DS()->ModelAccuracy() : 0.25;
  // Scales with the model: size 1000 and accuracy 0.25 give 1000 * (0.001249975 + 0.0000001) =
  // 1.250075. The small addend keeps the result above zero for accuracy 0 as long as the model has
  // a size.
  FModelBuildAccuracy = MaxSize() * (accuracy * 0.0049999 + 1e-7);
}

// ---- selection and highlight ----

void TModel3D::SelectionChanged(TObject3D* Obj)
{
  // The list follows the object's own flag, so a repeated report neither adds it twice nor removes
  // another. The feature object is dropped when the list really changes; the handlers run either
  // way.
  const int i = FSelectionList.IndexOf(Obj);
  if (Obj->Selected() && i < 0) {
    FSelectionList.Add(Obj);
    FSelectedFeatures.reset();
  } else if (!Obj->Selected() && i >= 0) {
    FSelectionList.Delete(i);
    FSelectedFeatures.reset();
  }
  if (FDestroying) {
    return;
  }
  if (OnSelectionChange) {
    OnSelectionChange(Obj);
  }
  if (OnSelectionChangeForAction) {
    OnSelectionChangeForAction(Obj);
  }
  Changed();
}

void TModel3D::HighlightChanged(TObject3D* Obj)
{
  if (Obj->Highlighted()) {
    if (!FHighList.Contains(Obj)) {
      FHighList.Add(Obj);
    }
  } else {
    FHighList.Remove(Obj);
  }
}

TObject3D* TModel3D::GetSelectedObj() const { return FSelectionList.Empty() ? nullptr : FSelectionList.First(); }

void TModel3D::SetSelectedObj(TObject3D* Value)
{
  // Value is spared here, so an object already selected is not deselected and selected again. Null
  // just clears the selection.
  UnSelectAll(Value);
  if (Value) {
    Value->SetSelected(true);
  }
}

TObject3D* TModel3D::GetHighlightedObj() const { return FHighList.Empty() ? nullptr : FHighList.First(); }

void TModel3D::SetHighlightedObj(TObject3D* Value)
{
  UnHighlightAll();
  if (Value) {
    Value->SetHighlighted(true);
  }
}

void TModel3D::UnSelectAll(TObject3D* ExceptObj)
{
  for (int i = FSelectionList.Count() - 1; i >= 0; --i) {
    // Deselecting can shrink the list by more than one entry, for instance through a handler. If
    // four are selected and the first step leaves one, indexes 2 and 1 are skipped and 0 is still
    // handled.
    if (i >= FSelectionList.Count()) {
      continue;
    }
    TObject3D* o = FSelectionList[i];
    if (o != ExceptObj) {
      o->SetSelected(false);
    }
  }
}

void TModel3D::UnHighlightAll()
{
  for (int i = FHighList.Count() - 1; i >= 0; --i) {
    if (i < FHighList.Count()) {
      FHighList[i]->SetHighlighted(false);
    }
  }
}

void TModel3D::UnPickAll()
{
  UnHighlightAll();
  UnSelectAll(nullptr);
}

void TModel3D::GetSelectedObjects(TList3D* List) const
{
  for (TObject3D* o : FSelectionList) {
    List->Add(o);
  }
}

void TModel3D::SaveSelection(TUIDList* List) const
{
  List->Clear();
  for (TObject3D* o : FSelectionList) {
    List->Add(o);
  }
}

void TModel3D::RestoreSelection(TUIDList* List)
{
  UnSelectAll(nullptr);
  for (int i = 0; i < List->Count(); ++i) {
    // An identity that no longer leads to an object is skipped.
    if (TObject3D* o = List->GetObject(i)) {
      o->SetSelected(true);
    }
  }
}

void TModel3D::SaveHiddenList(TUIDList* List) const
{
  // Adds to List without clearing it, unlike SaveSelection.
  for (TObject3D* o : Enumerate()) {
    if (!o->Visible()) {
      List->Add(o);
    }
  }
}

T3DEnumerable TModel3D::Selection(T3DObjectClass Filter)
{
  return T3DEnumerable(std::make_shared<T3DSelectionEnumerator>(this, Filter, false));
}

T3DEnumerable TModel3D::PickedObjects(T3DObjectClass Filter)
{
  return T3DEnumerable(std::make_shared<T3DSelectionEnumerator>(this, Filter, true));
}

bool TModel3D::CalculateSelectionGabarit(TVector3d& Min, TVector3d& Max, const TMatrix4& Matrix) const
{
  return FSelectionList.CalcGabarit(Min, Max, Matrix);
}

void TModel3D::RotateSelection(const TVector3d& Axis, double Angle)
{
  TVector3d mn, mx;
  FSelectionList.CalcGabarit(mn, mx, IdentityMatrix);
  // Turns about the middle of the selection's bounding box: corners (0,0,0) and (10,4,2) give the
  // centre (5,2,1).
  RotateSelection((mn + mx) / 2.0, Axis, Angle);
}

void TModel3D::RotateSelection(const TVector3d& Center, const TVector3d& Axis, double Angle)
{
  // Walks a copy, since FSelectionList may change while objects are being turned.
  const TList3D selection = FSelectionList;
  for (TObject3D* o : selection) {
    // An object whose owner is selected moves along with the owner; turning it as well would apply
    // the angle twice. TranslateSelection leaves such objects out for the same reason.
    if (!o->Owner() || !o->Owner()->IsSelected()) {
      o->Rotate(Center, Axis, Angle);
    }
  }
}

void TModel3D::TranslateSelection(const TVector3d& Dir)
{
  const TList3D selection = FSelectionList;
  for (TObject3D* o : selection) {
    if (!o->Owner() || !o->Owner()->IsSelected()) {
      o->TranslateGCS(Dir);
    }
  }
}

void TModel3D::SetMoveVectorSelectionFix(TVector3d& Dir)
{
  for (TObject3D* o : FSelectionList) {
    // Dir is passed on by reference, so each object limits the vector as the ones before it left
    // it.
    o->ApplyObjectLimits(Dir);
  }
}

void TModel3D::SetSelectedFeatures(std::unique_ptr<TObject3D> Value)
{
  FSelectedFeatures = std::move(Value);
  if (DS()) {
    DS()->Repaint();
  }
}

void TModel3D::SendObjectTransform()
{
  if (!FNeedTransform) {
    return;
  }
  // Cleared before the handlers run, so a transform they cause is kept for the next call.
  FNeedTransform = false;
  if (OnObjectTransform) {
    OnObjectTransform(this);
  }
  if (OnObjectTransformForAction) {
    OnObjectTransformForAction(this);
  }
}

// Finds the highest number used after Prefix and adds IndexDiff. With "Box1", "Box+7", "Boxer" and
// "Box", prefix "Box" and IndexDiff 1 give "Box8". If no name matches, counting starts from 0.
std::string TModel3D::GenObjectName(const std::string& Prefix, int IndexDiff) const
{
  int n = 0;
  for (TObject3D* o : Enumerate()) {
    const std::string& name = o->Name();
    if (name.size() <= Prefix.size() || name.compare(0, Prefix.size(), Prefix) != 0) {
      continue;
    }
    const char* first = name.data() + Prefix.size();
    const char* last = name.data() + name.size();
    // from_chars does not accept a leading plus, so it is stepped over.
    if (*first == '+') {
      ++first;
    }
    int value = 0;
    const auto [ptr, ec] = std::from_chars(first, last, value);
    if (ec == std::errc() && ptr == last && value > n) {
      n = value;
    }
  }
  return Prefix + std::to_string(n + IndexDiff);
}

bool TModel3D::AnimatedModel()
{
  FAnimatedObjects.Pack();
  // One tick in milliseconds serves all objects of the pass; the steady clock does not jump when
  // the system time is set.
  const auto tick = static_cast<int>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count());
  bool any = false;
  for (int i = FAnimatedObjects.Count() - 1; i >= 0; --i) {
    TObject3D* o = FAnimatedObjects.GetObject(i);
    if (o && o->IsVisible()) {
      o->Animate(tick);
      any = true;
    }
  }
  return any;
}

// ---- build requests ----

void TModel3D::BuildRequest(TObject3D* Obj)
{
  // The identity enters the set before the request spreads, so a circle of dependants ends here
  // instead of recursing forever.
  if (!Obj || !FBuildSet.insert(Obj->UID()).second) {
    return;
  }
  // During a pass the waiting part must stay sorted for lower_bound: with 5 and 9 waiting, 7 goes
  // between them. Outside a pass the order does not matter, as ProcessBuildRequests sorts first.
  if (FParamBuilding) {
    // Kept in order among the requests still waiting.
    const auto pos = std::lower_bound(FBuildList.begin() + static_cast<std::ptrdiff_t>(FBuildHead), FBuildList.end(),
                                      Obj->UID());
    FBuildList.insert(pos, Obj->UID());
  } else {
    FBuildList.push_back(Obj->UID());
  }
  SpreadRequest(Obj);
  if (DS()) {
    DS()->Repaint();
  }
}

void TModel3D::SpreadRequest(TObject3D* Obj)
{
  const TList3D* deps = Obj->Notifications();
  if (!deps) {
    return;
  }
  // Entries of one dependant are adjacent: one request per run.
  for (int i = 0; i < deps->Count(); ++i) {
    TObject3D* d = (*deps)[i];
    if (i == 0 || d != (*deps)[i - 1]) {
      BuildRequest(d);
    }
  }
}

void TModel3D::ProcessBuildRequests()
{
  // A call made from within a build returns at once; the running pass picks up the new requests.
  if (FParamBuilding || FBuildList.empty()) {
    return;
  }
  FParamBuilding = true;
  std::sort(FBuildList.begin(), FBuildList.end());
  FBuildHead = 0;
  std::unordered_map<int32_t, int> builds;
  // Removes just the entries already taken. After an exception the rest stay queued and remain in
  // FBuildSet, so they are still not queued twice.
  auto finish = [this] {
    FBuildList.erase(FBuildList.begin(), FBuildList.begin() + static_cast<std::ptrdiff_t>(FBuildHead));
    FBuildHead = 0;
    FParamBuilding = false;
  };
  try {
    // Requests filed while building join the queue in identity order and are built
    // in this same pass; an object requested again after its build is built again.
    while (FBuildHead < FBuildList.size()) {
      // Uses an index and a copy of the identity, because a build may insert into the vector and
      // invalidate iterators and references.
      const int32_t uid = FBuildList[FBuildHead++];
      // Must happen before Build, or a request for the same object made during its build would be
      // dropped as a duplicate.
      FBuildSet.erase(uid);
      // Stops objects that keep requesting each other; without the limit this loop would never
      // end.
      if (++builds[uid] > MaxBuildsPerObject) {
        throw E3DError("Build requests of object " + std::to_string(uid) + " do not settle");
      }
      // Null if the object has gone since its request, which is then simply dropped.
      TObject3D* obj = DS() ? DS()->UIDGen()->GetObjectByID(uid) : nullptr;
      if (obj) {
        obj->Build();
      }
    }
  } catch (...) {
    // The object that failed is out of the queue; the others wait for the next pass.
    finish();
    throw;
  }
  finish();
}

void TModel3D::RayIntersect(TRayInfo* Ray)
{
  // The first hit of the walk's order has no use for the index; a search that an object's
  // own test starts inside one walks too.
  if (Ray->FindFirstIntersection() || (FPickIndex && FPickIndex->Busy())) {
    T3DObjectList::RayIntersect(Ray);
    return;
  }
  if (!FPickIndex || FPickIndex->Stamp() != FPickStamp) {
    // Frees the old index before the new one is built, so a failing constructor leaves no outdated
    // index behind.
    FPickIndex.reset();
    FPickIndex = std::make_unique<TModelPickIndex>(*this, FPickStamp);
  }
  FPickIndex->Intersect(*Ray);
}

TRayInfo* TModel3D::RayModelIntersect(const TVector3d& Pos, const TVector3d& Dir, double Distance, bool FindFirst)
{
  // The ray returned belongs to the model and is refilled by the next call of either overload:
  // callers read it at once and do not delete it.
  FTempRay->SetPosition(Pos);
  FTempRay->SetDirection(Dir);
  FTempRay->SetDistance(Distance);
  FTempRay->SetFindFirstIntersection(FindFirst);
  FTempRay->Start();
  RayIntersect(FTempRay.get());
  return FTempRay.get();
}

TRayInfo* TModel3D::RayModelIntersect(int RayX, int RayY)
{
  DS()->GetRayFromPoint(RayX, RayY, FTempRay.get());
  // Set explicitly because the shared ray may still carry true from the other overload. This
  // variant needs a designer, which turns the point into a ray.
  FTempRay->SetFindFirstIntersection(false);
  FTempRay->Start();
  RayIntersect(FTempRay.get());
  return FTempRay.get();
}
