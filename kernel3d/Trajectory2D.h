// The stored sweep of a 2D profile along a 2D path in the body's XY plane (a profiled
// item): one sweep per connected piece of the path, its real length for the parts lists,
// and its split into simple pieces (straight pieces as mitred extrusions).
#pragma once

#include "kernel3d/Trajectory.h"

class T3DObjectList;

class T2DTrajectoryBody : public TTrajectoryBody {
  KD_OBJECT3D_CLASS(T2DTrajectoryBody)
public:
  explicit T2DTrajectoryBody(const TObject3DInit& Init);
  explicit T2DTrajectoryBody(TDesigner3D* DS) : T2DTrajectoryBody(TObject3DInit{DS}) {}

  void SaveToXml(pugi::xml_node& Node) override;
  void LoadFromXml(const pugi::xml_node& Node) override;
  void SaveToXBS(TXBSNode* Node) override;
  void LoadFromXBS(TXBSNode* Node) override;
  void Build() override;

  // The path (lines, arcs, or one circle); a profile point (x, y) lies x to the left of
  // the path's travel and y above it.
  T2DElemList& Trajectory2D() { return FTrajectory2D; }
  const T2DElemList& Trajectory2D() const { return FTrajectory2D; }
  T2DElemList& Contour2D() { return FContour2D; }
  const T2DElemList& Contour2D() const { return FContour2D; }

  // Length along the path, taken on whichever edge of the profile (its smallest or
  // largest x) runs longer.
  double GetRealLength() const;
  // Adds to Dest one built body per path element; false when the path is empty.
  bool Split(T3DObjectList* Dest);
  void BuildC3D();

private:
  void LineToExtrusion(const T2DElement* Prev, const T2DLine& Line, const T2DElement* Next, T3DObjectList* Dest,
                       double MinX, double MaxX);

  T2DElemList FTrajectory2D;
  T2DElemList FContour2D;
};
