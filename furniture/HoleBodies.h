// A hole standing in a model as a body of its own (the pieces the fitting editor builds
// fittings from), the temporary extrusion that draws shaped holes, and the silhouette
// lines of a round hole as the camera sees it.
#pragma once

#include "furniture/Holes.h"
#include "kernel3d/Extrusion.h"

#include <array>

class TFastenerHole : public TCustomExtrusionBody {
  KD_OBJECT3D_CLASS(TFastenerHole)
public:
  explicit TFastenerHole(const TObject3DInit& Init);
  explicit TFastenerHole(TDesigner3D* DS) : TFastenerHole(TObject3DInit{DS}) {}

  void Draw(TRenderer* RD) override;
  void SaveToXml(pugi::xml_node& Node) override;
  void LoadFromXml(const pugi::xml_node& Node) override;
  void SaveToXBS(TXBSNode* Node) override;
  void LoadFromXBS(TXBSNode* Node) override;
  void Build() override;
  bool CalculateGabarits(TVector3d& Min, TVector3d& Max, const TMatrix4& Mt) override;
  bool CalculateSurroundGabarits(TVector3d& Min, TVector3d& Max, const TMatrix4& Mt) override;
  void RayIntersect(TRayInfo* Ray) override;

  THole& Hole() { return FHole; }
  const THole& Hole() const { return FHole; }

private:
  THole FHole;
};

// An extrusion with an accuracy of its own.
class THoleExtrusion : public TCustomExtrusionBody {
  KD_OBJECT3D_CLASS(THoleExtrusion)
public:
  explicit THoleExtrusion(const TObject3DInit& Init) : TCustomExtrusionBody(Init) {}
  explicit THoleExtrusion(TDesigner3D* DS) : THoleExtrusion(TObject3DInit{DS}) {}
  double ObjectAccuracy() override { return Accuracy; }

  double Accuracy = 1.0;
};

using THoleSilhouette = std::array<TVector3d, 4>;

// The two lines outlining Hole (given in Obj's coordinates) for RD's camera, in hole
// coordinates: Count 0 or 4, lines Points[0]-Points[1] and Points[2]-Points[3].
void CalcHoleSilhouette(TRenderer* RD, const THole& Hole, TObject3D* Obj, int& Count, THoleSilhouette& Points);
// The same for a camera given by its kind, eye point and view direction (global).
void CalcHoleSilhouette(bool Perspective, const TVector3d& ViewPos, const TVector3d& ViewDir, const THole& Hole,
                        TObject3D* Obj, int& Count, THoleSilhouette& Points);
