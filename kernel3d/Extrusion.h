// Extrusion bodies: a flat contour of the body's XY plane swept straight along its Z axis
// by a thickness. The side strips and faces are public classes because the furniture
// panel builds its own sides and faces from them.
#pragma once

#include "geometry/ElemList2D.h"
#include "geometry/FastList.h"
#include "kernel3d/GLUTriangulator.h"
#include "kernel3d/SolidBody.h"

#include <functional>
#include <string>

class TNestedContour;
struct IC3DContour;
struct IC3DContourSet;

// The side strip of one contour element.
class TExtrusionSide : public TTriangleList {
public:
  using TTriangleList::TTriangleList;

  void UpdateTextureMatrix() override;

  // Appends the strip of Elem between LowZ and HighZ, adds its edges to the owner mesh's
  // edges, appends the element's points but its end at LowZ to Vertices (when given) and
  // advances TexCoord by the element's length. Lines, arcs, circles and ellipses only.
  void Build(const T2DElement& Elem, double LowZ, double HighZ, double& TexCoord, TVectorList* Vertices);

private:
  void BuildLine(const T2DLine& Line, double LowZ, double HighZ, double& TexCoord, TVectorList* Vertices);
  void BuildCurve(const T2DElement& Elem, double LowZ, double HighZ, double& TexCoord, TVectorList* Vertices);
};

// A flat face (bottom or top) filled by the tessellator.
class TExtrusionFace : public TGLUTriangulator {
public:
  using TGLUTriangulator::TGLUTriangulator;

  void UpdateTextureMatrix() override;
};

// The contour, the thickness and the own mesh build; not stored by itself.
class TCustomExtrusionBody : public TSolidBuilder {
  KD_OBJECT3D_CLASS(TCustomExtrusionBody)
public:
  explicit TCustomExtrusionBody(const TObject3DInit& Init);
  explicit TCustomExtrusionBody(TDesigner3D* DS) : TCustomExtrusionBody(TObject3DInit{DS}) {}

  void Draw(TRenderer* RD) override;
  // A failure (such as a contour or thickness beyond the model's limits) leaves the body
  // empty, stays readable through BuildError and goes to the designer's C3DBuildError
  // event: a model build has no caller to hand it to.
  void Build() override;
  const std::string& BuildError() const { return FBuildError; }

  // Loose elements in any order and direction; the build chains them.
  T2DElemList& Contour() { return FContour; }
  const T2DElemList& Contour() const { return FContour; }
  // Its sign chooses the side of z = 0 the body lies on; writing does not rebuild.
  double Thickness() const { return FThickness; }
  void SetThickness(double Value) { FThickness = Value; }
  bool HasArcsOrCircles() const { return FHasArcsOrCircles; }
  double LowZ() const { return std::min(0.0, FThickness); }
  double HighZ() const { return std::max(0.0, FThickness); }

  void GetContourSize(double& SizeX, double& SizeY) const;
  // Vertical guide lines where the line of sight touches the curved sides of Contour,
  // added to Obj's edges as dynamic edges.
  static void DrawGuides(TRenderer* RD, const T2DElemList& Contour, TObject3D* Obj, double LowZ, double HighZ);

protected:
  // Steps run with the contour and thickness checked first and a failure handled as
  // Build says.
  void GuardedBuild(const std::function<void()>& Steps);
  // The sides and faces through the tessellator.
  void BuildMesh();

  T2DElemList FContour;
  double FThickness = 1.0;
  bool FHasArcsOrCircles = false;
  std::string FBuildError;
};

// The stored extrusion with clip planes and the build through the external kernel.
class TExtrusionBody : public TCustomExtrusionBody {
  KD_OBJECT3D_CLASS(TExtrusionBody)
public:
  explicit TExtrusionBody(const TObject3DInit& Init);
  explicit TExtrusionBody(TDesigner3D* DS) : TExtrusionBody(TObject3DInit{DS}) {}

  void SaveToXml(pugi::xml_node& Node) override;
  void LoadFromXml(const pugi::xml_node& Node) override;
  void SaveToXBS(TXBSNode* Node) override;
  void LoadFromXBS(TXBSNode* Node) override;
  void Build() override;

  // Each plane keeps the half-space N.p + d >= 0, in the body's coordinates.
  TPlaneList& ClipPlanes() { return FClipPlanes; }
  const TPlaneList& ClipPlanes() const { return FClipPlanes; }

  // Moves along Z the planes that cut the face at z = Thickness (nothing is rebuilt).
  void TransformClipPlanes(double dz);
  void CalcZLimits(double& ZMin, double& ZMax) const;
  double CalcRealHeight() const;
  // The list the kernel triangulation fills for each face.
  TTriangleList* CreateSideList();

private:
  void BuildC3D();
  void ApplyClipPlanes();
  // The closed prism over the contour's box on the removed side of Plane.
  void MakeClipBody(TTriMesh& Body, const TPlane& Plane) const;

  TPlaneList FClipPlanes;
};

// Hands a list's lines, arcs and circles to a kernel contour builder in order.
void WriteElemListToC3D(const T2DElemList& List, IC3DContour* Contour);
// The outer contours of a nested contour and their holes (deeper levels are not passed).
void WriteNestedContourToC3D(const TNestedContour& Contour, IC3DContourSet* Builder);
