// The numbering order of a group, position numbers and the undo step of a run.
#include "drawings/numbering/PositionCommon.h"

#include "furniture/FurnitureModel.h"
#include "kernel3d/SolidBody.h"
#include "kernel3d/Undo3D.h"

#include <charconv>
#include <cmath>
#include <string>
#include <unordered_map>

namespace {

constexpr double VolumeEps = 0.001;

double OverallVolume(TObject3D* Obj) {
  const TVector3d S = Obj->GetGSize();
  return S.x * S.y * S.z;
}

} // namespace

// Keys are gathered before sorting, in two passes, since a material's largest volume is known only
// after the whole group is seen. With oak bodies of 5 and 1 and a pine body of 3, oak leads with
// 5, so the order is oak 5, oak 1, pine 3.
void SortPositionGroup(std::vector<TObject3D*>& Group) {
  struct TKey {
    double MaterialVolume = 0;
    std::string Material;
    double Volume = 0;
    bool Body = false;
  };
  std::unordered_map<TObject3D*, TKey> Keys;
  std::unordered_map<std::string, double> MaterialVolumes;
  for (TObject3D* Obj : Group) {
    TKey& K = Keys[Obj];
    K.Volume = OverallVolume(Obj);
    K.Body = Obj->Is<TSolidBody>() && !Obj->Is<TModelLimits>();
    if (K.Body) {
      K.Material = static_cast<TSolidBody*>(Obj)->GetMaterialName();
      double& Largest = MaterialVolumes.try_emplace(K.Material, K.Volume).first->second;
      Largest = std::max(Largest, K.Volume);
    }
  }
  for (auto& [Obj, K] : Keys)
    if (K.Body)
      K.MaterialVolume = MaterialVolumes[K.Material];
  PositionMergeSort(Group, [&](TObject3D* A, TObject3D* B) {
    const TKey& KA = Keys[A];
    const TKey& KB = Keys[B];
    if (KA.Body && KB.Body) {
      if (std::abs(KA.MaterialVolume - KB.MaterialVolume) > VolumeEps)
        return KA.MaterialVolume > KB.MaterialVolume;
      if (KA.Material != KB.Material)
        return KA.Material < KB.Material;
    }
    // Reached for bodies of one material and for pairs where at least one is no body. Volumes
    // within the tolerance count as equal, and the merge sort then keeps their order.
    if (std::abs(KA.Volume - KB.Volume) > VolumeEps)
      return KA.Volume > KB.Volume;
    return false;
  });
}

// The whole text must be digits: "12" gives 12, while "12a", an empty text, "0", "-3" and a number
// too large for int give 0.
int IntegerPosition(const std::string& Pos) {
  int Value = 0;
  const char* End = Pos.data() + Pos.size();
  auto [Ptr, Err] = std::from_chars(Pos.data(), End, Value);
  return (Err == std::errc() && Ptr == End && Value >= 1) ? Value : 0;
}

TPositionUndoStep::TPositionUndoStep(TUndo3D* Undo, const std::string& Name) : FUndo(Undo) {
  if (FUndo)
    FUndo->BeginOper(Name);
}

TPositionUndoStep::~TPositionUndoStep() {
  if (FUndo)
    FUndo->EndOper();
}
