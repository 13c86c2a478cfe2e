// Bodies swept along a path of sections: at every path point the flat profile is placed
// across the path, neighbouring sections are joined by strips and open paths get end caps.
// The same engine turns profiles about the Z axis (solids of revolution, spheres); the
// sweep along a 2D path lives in Trajectory2D.h.
#pragma once

#include "geometry/ElemList2D.h"
#include "geometry/FastList.h"
#include "kernel3d/GLUTriangulator.h"
#include "kernel3d/SolidBody.h"

#include <memory>
#include <vector>

enum TTrajectoryPlugType : uint8_t { tplBegin, tplEnd };

// An end cap; its stretched texture spans the profile's box (mirrored at the begin cap,
// which is seen from the other side).
class TTrajectoryPlug : public TGLUTriangulator {
public:
  TTrajectoryPlug(TTriMesh* AOwner, TMaterial* AMaterial, TTrajectoryPlugType AType)
      : TGLUTriangulator(AOwner, AMaterial), FType(AType)
  {
  }
  void GetStretchFrame(double& DX, double& DY, double& SX, double& SY) override;
  TTrajectoryPlugType PlugType() const { return FType; }

private:
  TTrajectoryPlugType FType;
};

// All side triangles of one sweep; a stretched texture covers the whole side once.
class TTrajectorySide : public TTriangleList {
public:
  using TTriangleList::TTriangleList;
  void GetStretchFrame(double& DX, double& DY, double& SX, double& SY) override;
};

// A face list made by the kernel's triangulation; stretched over the body's box.
class TTrajectoryC3DFace : public TTriangleList {
public:
  using TTriangleList::TTriangleList;
  void GetStretchFrame(double& DX, double& DY, double& SX, double& SY) override;
};

// The sweep engine: the profile and the path are prepared data that descendants fill
// before calling Build.
class TTrajectoryBody : public TSolidBuilder {
  KD_OBJECT3D_CLASS(TTrajectoryBody)
public:
  explicit TTrajectoryBody(const TObject3DInit& Init);
  explicit TTrajectoryBody(TDesigner3D* DS) : TTrajectoryBody(TObject3DInit{DS}) {}

  // Adds the sweep of the prepared data to the mesh without clearing it first; does
  // nothing at all when the data are inconsistent.
  void Build() override;
  void Triangulate() override;

  TTriangleList* CreateC3DFaceList(void* Material);
  void AddContourPoint(const TVector2f& P, const TVector2f& NormalIn, const TVector2f& NormalOut, bool Edge);
  void ClearContour();
  void ClearTrajectory();
  // The profile from one ordered chain whose material lies right of its travel.
  void PrepareContour(const T2DElemList& List);
  // The path from one chain of 2D elements (lines, arcs, or one circle).
  void PrepareTrajectory(const T2DElemList& List, double ProfileMaxX);

  // Prepared data, per path point and per profile point.
  TVectorList& Trajectory() { return FTrajectory; }
  TVectorList& TrajectoryDirections() { return FTrajectoryDirections; }
  TVectorList& TrajectoryUp() { return FTrajectoryUp; }
  std::vector<bool>& TrajectoryEdge() { return FTrajectoryEdge; }
  TVector2fList& TrajectoryScale() { return FTrajectoryScale; }
  TVectorList& TrajectoryNormalsPrev() { return FTrajectoryNormalsPrev; }
  TVectorList& TrajectoryNormalsNext() { return FTrajectoryNormalsNext; }
  bool TrajectoryClosed() const { return FTrajectoryClosed; }
  void SetTrajectoryClosed(bool Value) { FTrajectoryClosed = Value; }
  const TVector2fList& ContourPoints() const { return FContour; }
  const TVector2fList& ContourNormals() const { return FContourNormals; }
  const std::vector<bool>& ContourEdge() const { return FContourEdge; }
  double TrajectoryLength() const { return FTrajectoryLength; }
  double ContourLength() const { return FContourLength; }
  double ContourPosX() const { return FContourPosX; }
  double ContourPosY() const { return FContourPosY; }
  double ContourSizeX() const { return FContourSizeX; }
  double ContourSizeY() const { return FContourSizeY; }

protected:
  void SetContourFrame(const T2DElemList& List);

  TVectorList FTrajectory;
  TVectorList FTrajectoryDirections;
  TVectorList FTrajectoryUp;
  std::vector<bool> FTrajectoryEdge;
  TVector2fList FTrajectoryScale;
  TVectorList FTrajectoryNormalsPrev;
  TVectorList FTrajectoryNormalsNext;
  bool FTrajectoryClosed = false;
  TVector2fList FContour;
  TVector2fList FContourNormals;
  std::vector<bool> FContourEdge;
  double FTrajectoryLength = 0;
  double FContourLength = 0;
  double FContourPosX = 0, FContourPosY = 0, FContourSizeX = 0, FContourSizeY = 0;
};

// A revolution about the Z axis in 36 sections; profiles lie at x <= 0. The angles only
// decide whether end caps are made.
class TRotationBody : public TTrajectoryBody {
  KD_OBJECT3D_CLASS(TRotationBody)
public:
  explicit TRotationBody(const TObject3DInit& Init);
  explicit TRotationBody(TDesigner3D* DS) : TRotationBody(TObject3DInit{DS}) {}

  void Build() override;

  double StartAngle() const { return FStartAngle; }
  void SetStartAngle(double Value) { FStartAngle = Value; }
  double EndAngle() const { return FEndAngle; }
  void SetEndAngle(double Value) { FEndAngle = Value; }
  // True when the angles differ by a whole number of half turns.
  bool FullAngle() const;

protected:
  double FStartAngle = 0;
  double FEndAngle;
};

// The stored solid of revolution of a 2D contour.
class T2DRotationBody : public TRotationBody {
  KD_OBJECT3D_CLASS(T2DRotationBody)
public:
  explicit T2DRotationBody(const TObject3DInit& Init);
  explicit T2DRotationBody(TDesigner3D* DS) : T2DRotationBody(TObject3DInit{DS}) {}

  void SaveToXml(pugi::xml_node& Node) override;
  void LoadFromXml(const pugi::xml_node& Node) override;
  void SaveToXBS(TXBSNode* Node) override;
  void LoadFromXBS(TXBSNode* Node) override;
  void Build() override;

  T2DElemList& Contour2D() { return FContour2D; }
  const T2DElemList& Contour2D() const { return FContour2D; }

private:
  void BuildC3D();

  T2DElemList FContour2D;
};

// The stored sphere about the origin.
class TSphere3D : public TRotationBody {
  KD_OBJECT3D_CLASS(TSphere3D)
public:
  explicit TSphere3D(const TObject3DInit& Init) : TRotationBody(Init) {}
  explicit TSphere3D(TDesigner3D* DS) : TSphere3D(TObject3DInit{DS}) {}

  void SaveToXml(pugi::xml_node& Node) override;
  void LoadFromXml(const pugi::xml_node& Node) override;
  void SaveToXBS(TXBSNode* Node) override;
  void LoadFromXBS(TXBSNode* Node) override;
  void Build() override;

  double Radius() const { return FRadius; }
  void SetRadius(double Value) { FRadius = Value; }

private:
  void BuildC3D();

  double FRadius = 0;
};

// Takes one chain of connected elements out of List (nil when List is exhausted); with
// ClosedOnly only closed chains of several elements are returned.
std::unique_ptr<T2DElemList> ExtractChain(T2DElemList& List, bool ClosedOnly);
// Copies of the elements of List, flat.
void CopyElements(const T2DElemList& List, T2DElemList& Dest);
// The list turned clockwise when it runs counter-clockwise.
void TurnClockwise(T2DElemList& List);
