// Drawing aids and notes without volume: infinite helper lines, segments, axes, circles,
// flat contours and 3D dimensions (arrow or tick ends plus a value). Each is a set of
// edges in local coordinates, put into the model by the object's placement.
#pragma once

#include "geometry/ElemList2D.h"
#include "geometry/FastList.h"
#include "kernel3d/Object3D.h"

// An endless line along the local Z axis; it never counts in bounding boxes.
class TAuxLine3D : public TObject3D {
  KD_OBJECT3D_CLASS(TAuxLine3D)
public:
  explicit TAuxLine3D(const TObject3DInit& Init);
  explicit TAuxLine3D(TDesigner3D* DS) : TAuxLine3D(TObject3DInit{DS}) {}

  void PrepareView(const TMatrix4& ModelView) override;
  void Draw(TRenderer* RD) override;
  bool CalculateGabarits(TVector3d& Min, TVector3d& Max, const TMatrix4& Mt) override;
  void RayIntersect(TRayInfo* Ray) override;

  // The global direction of the local Z axis; writing turns Z onto the value.
  TVector3d Direction();
  void SetDirection(const TVector3d& Value);
  // The segments drawn last.
  const TVectorList& Lines() const { return FLines; }

private:
  TVectorList FLines;
};

// Objects drawn as the lines of their edges.
class TPlane3DObject : public TObject3D {
  KD_OBJECT3D_CLASS(TPlane3DObject)
public:
  explicit TPlane3DObject(const TObject3DInit& Init) : TObject3D(Init) {}
  explicit TPlane3DObject(TDesigner3D* DS) : TPlane3DObject(TObject3DInit{DS}) {}

  void Draw(TRenderer* RD) override;

protected:
  // The inherited build step and an empty edge list.
  void StartBuild();
};

class TLine3D : public TPlane3DObject {
  KD_OBJECT3D_CLASS(TLine3D)
public:
  explicit TLine3D(const TObject3DInit& Init) : TPlane3DObject(Init) {}
  explicit TLine3D(TDesigner3D* DS) : TLine3D(TObject3DInit{DS}) {}

  void SaveToXml(pugi::xml_node& Node) override;
  void LoadFromXml(const pugi::xml_node& Node) override;
  void SaveToXBS(TXBSNode* Node) override;
  void LoadFromXBS(TXBSNode* Node) override;
  void Build() override;
  bool CalculateGabarits(TVector3d& Min, TVector3d& Max, const TMatrix4& Mt) override;

  const TVector3d& Pos1() const { return FPos1; }
  void SetPos1(const TVector3d& Value) { FPos1 = Value; }
  const TVector3d& Pos2() const { return FPos2; }
  void SetPos2(const TVector3d& Value) { FPos2 = Value; }
  // The unit vector from Pos1 to Pos2; (0, 0, 1) for coinciding ends.
  TVector3d Direction() const;

protected:
  TVector3d FPos1, FPos2;
};

class TAxis3D : public TLine3D {
  KD_OBJECT3D_CLASS(TAxis3D)
public:
  explicit TAxis3D(const TObject3DInit& Init) : TLine3D(Init) {}
  explicit TAxis3D(TDesigner3D* DS) : TAxis3D(TObject3DInit{DS}) {}

  void Build() override;

  // A plain flag, neither drawn nor stored.
  bool AxisDir() const { return FAxisDir; }
  void SetAxisDir(bool Value) { FAxisDir = Value; }

private:
  bool FAxisDir = false;
};

// A circle in the XY plane around the origin.
class TCircle3D : public TPlane3DObject {
  KD_OBJECT3D_CLASS(TCircle3D)
public:
  explicit TCircle3D(const TObject3DInit& Init) : TPlane3DObject(Init) {}
  explicit TCircle3D(TDesigner3D* DS) : TCircle3D(TObject3DInit{DS}) {}

  void SaveToXml(pugi::xml_node& Node) override;
  void LoadFromXml(const pugi::xml_node& Node) override;
  void SaveToXBS(TXBSNode* Node) override;
  void LoadFromXBS(TXBSNode* Node) override;
  void Build() override;
  bool CalculateGabarits(TVector3d& Min, TVector3d& Max, const TMatrix4& Mt) override;

  double Radius() const { return FRadius; }
  void SetRadius(double Value) { FRadius = Value; }

private:
  double FRadius = 0;
};

// A flat contour of lines, arcs and circles in the XY plane.
class TContour3D : public TPlane3DObject {
  KD_OBJECT3D_CLASS(TContour3D)
public:
  explicit TContour3D(const TObject3DInit& Init) : TPlane3DObject(Init) {}
  explicit TContour3D(TDesigner3D* DS) : TContour3D(TObject3DInit{DS}) {}

  void SaveToXml(pugi::xml_node& Node) override;
  void LoadFromXml(const pugi::xml_node& Node) override;
  void SaveToXBS(TXBSNode* Node) override;
  void LoadFromXBS(TXBSNode* Node) override;
  void Build() override;
  bool CalculateGabarits(TVector3d& Min, TVector3d& Max, const TMatrix4& Mt) override;

  T2DElemList& Contour() { return FContour; }
  const T2DElemList& Contour() const { return FContour; }

private:
  void AddElementEdges(const T2DElemList& List);

  T2DElemList FContour;
};

// A dimension measuring Size along the local X axis, its line Length along local Y.
class TSize3D : public TPlane3DObject {
  KD_OBJECT3D_CLASS(TSize3D)
public:
  explicit TSize3D(const TObject3DInit& Init);
  explicit TSize3D(TDesigner3D* DS) : TSize3D(TObject3DInit{DS}) {}

  void Draw(TRenderer* RD) override;
  void SaveToXml(pugi::xml_node& Node) override;
  void LoadFromXml(const pugi::xml_node& Node) override;
  void SaveToXBS(TXBSNode* Node) override;
  void LoadFromXBS(TXBSNode* Node) override;
  void Build() override;
  bool CalculateGabarits(TVector3d& Min, TVector3d& Max, const TMatrix4& Mt) override;
  void RayIntersect(TRayInfo* Ray) override;

  // Lays the dimension out from two measured points, its line passing TopPos (in the
  // owner's coordinates). Coinciding points give false and leave the dimension as it was.
  bool MakeOnPoints(const TVector3d& Pos1, const TVector3d& Pos2, const TVector3d& TopPos);

  // Negative means automatic: 2.5 % of the model's bounding-sphere radius.
  double TextSize() const { return FTextSize; }
  void SetTextSize(double Value);
  double EffectiveTextSize() const;
  double Value() const { return FValue; }
  void SetValue(double Value) { FValue = Value; }
  double Size() const { return FSize; }
  // Sets the value shown as well.
  void SetSize(double Value);
  double Length() const { return FLength; }
  void SetLength(double Value) { FLength = Value; }
  bool Ticks() const { return FTicks; }
  void SetTicks(bool Value) { FTicks = Value; }
  bool AutoRotation() const { return FAutoRotation; }
  void SetAutoRotation(bool Value) { FAutoRotation = Value; }
  double TextOffset() const { return FTextOffset; }
  void SetTextOffset(double Value) { FTextOffset = Value; }
  double SignOffset() const { return FSignOffset; }
  void SetSignOffset(double Value) { FSignOffset = Value; }
  // Not empty: shown instead of the value, and the dimension becomes a bare label.
  const std::string& TextString() const { return FTextString; }
  void SetTextString(const std::string& Value) { FTextString = Value; }
  // The arrow or tick strokes drawn last, pairs of points on the dimension line.
  const TVector2fList& Lines() const { return FLines; }

private:
  double FTextSize = -1;
  double FValue = 0;
  double FSize = 0;
  double FLength = 0;
  TVector2fList FLines;
  bool FTicks = false;
  bool FAutoRotation = true;
  double FTextOffset = 0;
  double FSignOffset = 1;
  std::string FTextString;
};
