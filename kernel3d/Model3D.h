// Root list of a designer's scene. Next to its children it holds the selection and
// highlight lists, what is animated, builds still waiting, a build tolerance scaled to
// the model, an area for temporary objects and one picking ray that is reused.
#pragma once

#include "kernel3d/List3D.h"
#include "kernel3d/ObjectList3D.h"
#include "kernel3d/RayInfo.h"
#include "kernel3d/UIDGenerator.h"

#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

class TModel3D;
class TModelPickIndex;

using TObjectNotifyEvent = std::function<void(TObject3D* Sender)>;
using TModelEvent = std::function<void(TModel3D* Model)>;

class TModel3D : public T3DObjectList {
  KD_OBJECT3D_CLASS(TModel3D)
public:
  // Holds temporary objects: the model owns it, but it is not among the children.
  class TTempArea : public T3DObjectList {
    KD_OBJECT3D_CLASS(TTempArea)
  public:
    explicit TTempArea(const TObject3DInit& Init) : T3DObjectList(Init) {}
    void SizeChanged() override;
  };

  explicit TModel3D(const TObject3DInit& Init);
  explicit TModel3D(TDesigner3D* DS) : TModel3D(TObject3DInit{DS}) {}
  ~TModel3D() override;

  void SizeChanged() override;
  void SaveToXml(pugi::xml_node& Node) override;
  void LoadFromXml(const pugi::xml_node& Node) override;
  void SaveToXBS(TXBSNode* Node) override;
  void LoadFromXBS(TXBSNode* Node) override;

  void Changed();
  void GeometryChanged();
  void CalcTextureMatrix() { TextureCoordsChanged(); }

  // Selection and highlight.
  TObject3D* GetSelections(int Index) const { return FSelectionList.Items(Index); }
  int GetSelectionCount() const { return FSelectionList.Count(); }
  int SelectionCount() const { return GetSelectionCount(); }
  bool GetHasSelection() const { return !FSelectionList.Empty(); }
  TObject3D* GetHighlights(int Index) const { return FHighList.Items(Index); }
  int GetHighlightCount() const { return FHighList.Count(); }
  int HighlightCount() const { return GetHighlightCount(); }
  TObject3D* GetSelectedObj() const;
  void SetSelectedObj(TObject3D* Value);
  TObject3D* GetHighlightedObj() const;
  void SetHighlightedObj(TObject3D* Value);
  using T3DObjectList::UnSelectAll;
  void UnSelectAll(TObject3D* ExceptObj);
  void UnHighlightAll();
  void UnPickAll();
  void GetSelectedObjects(TList3D* List) const;
  void SaveSelection(TUIDList* List) const;
  void RestoreSelection(TUIDList* List);
  void SaveHiddenList(TUIDList* List) const;
  T3DEnumerable Selection(T3DObjectClass Filter = nullptr);
  T3DEnumerable PickedObjects(T3DObjectClass Filter = nullptr);
  bool CalculateSelectionGabarit(TVector3d& Min, TVector3d& Max, const TMatrix4& Matrix) const;
  void RotateSelection(const TVector3d& Axis, double Angle);
  void RotateSelection(const TVector3d& Center, const TVector3d& Axis, double Angle);
  void TranslateSelection(const TVector3d& Dir);
  void SetMoveVectorSelectionFix(TVector3d& Dir);
  TObject3D* SelectedFeatures() const { return FSelectedFeatures.get(); }
  void SetSelectedFeatures(std::unique_ptr<TObject3D> Value);

  void SendObjectTransform();
  bool NeedTransform() const { return FNeedTransform; }
  std::string GenObjectName(const std::string& Prefix, int IndexDiff) const;
  bool AnimatedModel();
  const TUIDList& AnimatedObjects() const { return FAnimatedObjects; }

  // Build requests: each object once, built in increasing identity order.
  void BuildRequest(TObject3D* Obj);
  void ProcessBuildRequests();
  bool ParamBuilding() const { return FParamBuilding; }
  int PendingBuildCount() const { return static_cast<int>(FBuildList.size() - FBuildHead); }
  virtual void ProgressiveUpdate() {}
  // Builds of one object within one processing before the requests count as a cycle.
  static constexpr int MaxBuildsPerObject = 64;

  // All hits through the pick index (made anew when the model has changed; one thread
  // at a time, as the model's ray is); the first hit of a list's walk as the lists find it.
  void RayIntersect(TRayInfo* Ray) override;
  // The pick index no longer fits the model.
  void InvalidatePickIndex() { ++FPickStamp; }
  TRayInfo* RayModelIntersect(const TVector3d& Pos, const TVector3d& Dir, double Distance, bool FindFirst);
  // The eye ray through a window pixel of the designer's active camera, all hits.
  TRayInfo* RayModelIntersect(int RayX, int RayY);

  void SelectionChanged(TObject3D* Obj);
  void HighlightChanged(TObject3D* Obj);
  void UpdateBuildAccuracy();

  TTempArea* Temp() const { return FTemp.get(); }
  int ProgressiveBuildTime() const { return FProgressiveBuildTime; }
  void SetProgressiveBuildTime(int Value) { FProgressiveBuildTime = Value; }
  double ModelBuildAccuracy() const { return FModelBuildAccuracy; }
  int GlobalUpdateLevel() const { return FGlobalUpdateLevel; }

  TObjectNotifyEvent OnSelectionChange;
  TObjectNotifyEvent OnSelectionChangeForAction;
  TModelEvent OnObjectTransform;
  TModelEvent OnObjectTransformForAction;

private:
  friend class TObject3D;
  void SpreadRequest(TObject3D* Obj);

  bool FNeedTransform = false;
  double FModelBuildAccuracy = 1.0;
  int FProgressiveBuildTime = 400;
  int FGlobalUpdateLevel = 0;
  std::unique_ptr<TTempArea> FTemp;
  TList3D FSelectionList;
  TList3D FHighList;
  TUIDList FAnimatedObjects;
  bool FParamBuilding = false;
  // Pending identities; kept ascending while requests are processed.
  std::vector<int32_t> FBuildList;
  std::unordered_set<int32_t> FBuildSet;
  size_t FBuildHead = 0;
  std::unique_ptr<TRayInfo> FTempRay;
  std::unique_ptr<TModelPickIndex> FPickIndex;
  uint32_t FPickStamp = 1;
  std::unique_ptr<TObject3D> FSelectedFeatures;
  bool FDestroying = false;
};
