// A four-sided pyramid on a rectangular base centred on the origin in z = 0, its apex at
// (0, 0, Depth).
#pragma once

#include "kernel3d/SolidBody.h"

class TPyramid3D : public TSolidBody {
  KD_OBJECT3D_CLASS(TPyramid3D)
public:
  explicit TPyramid3D(const TObject3DInit& Init) : TSolidBody(Init) {}
  explicit TPyramid3D(TDesigner3D* DS) : TPyramid3D(TObject3DInit{DS}) {}

  void SaveToXml(pugi::xml_node& Node) override;
  void LoadFromXml(const pugi::xml_node& Node) override;
  void SaveToXBS(TXBSNode* Node) override;
  void LoadFromXBS(TXBSNode* Node) override;
  void Build() override;

  // Base size along X and Y; the apex height along Z (negative: below the base).
  double Width() const { return FWidth; }
  void SetWidth(double Value) { FWidth = Value; }
  double Height() const { return FHeight; }
  void SetHeight(double Value) { FHeight = Value; }
  double Depth() const { return FDepth; }
  void SetDepth(double Value) { FDepth = Value; }

private:
  void BuildC3D();

  double FWidth = 0, FHeight = 0, FDepth = 0;
};
