// Shows another object's geometry at its own placement: boxes, drawing and rays go to
// the shown object, in the clone's frame.
#pragma once

#include "kernel3d/Object3D.h"
#include "kernel3d/UIDGenerator.h"

class T3DObjectClone : public TObject3D {
  KD_OBJECT3D_CLASS(T3DObjectClone)
public:
  explicit T3DObjectClone(const TObject3DInit& Init);
  explicit T3DObjectClone(TDesigner3D* DS) : T3DObjectClone(TObject3DInit{DS}) {}

  void Draw(TRenderer* RD) override;
  bool CalculateGabarits(TVector3d& Min, TVector3d& Max, const TMatrix4& Mt) override;
  void RayIntersect(TRayInfo* Ray) override;
  void SaveToXBS(TXBSNode* Node) override;
  void LoadFromXBS(TXBSNode* Node) override;
  void SaveToXml(pugi::xml_node& Node) override;
  void LoadFromXml(const pugi::xml_node& Node) override;

  TObject3D* GetOriginal() const { return FOriginal.GetObj(); }
  TObject3D* Original() const { return GetOriginal(); }
  void SetOriginal(TObject3D* Value);
  const TObject3DID& OriginalID() const { return FOriginal; }

private:
  // A loaded identity resolves at once in this designer.
  void SetOriginalUID(int32_t ID);

  TObject3DID FOriginal;
};
