// Wrappers for objects of the optional external solid kernel, used for booleans, sweeps,
// per-face materials and outlines of curved faces.
//
// The kernel lives in a separate library that the program does not contain, so its objects
// are reached through tables of operations in a fixed slot order: an object begins with a
// pointer to its table, and every operation receives the object as its first argument.
// The tables are written out by hand instead of relying on C++ virtual functions, so that
// the slot numbers are part of this header (checked below) and not of a compiler's layout.
// The system never frees a kernel object itself; it calls its Delete slot.
#pragma once

#include "geometry/Geometry2D.h"
#include "geometry/Vector3D.h"

#include <cstddef>
#include <cstdint>

struct IC3DObject;
struct ISolid;
struct IC3DCurve;
struct IC3DAPI;
struct IExtrusionSolid;
struct IPanelSolid;
struct IPyramidSolid;
struct ISphereSolid;
struct ISweepSolid;

// Opaque handle of a kernel curve; only the kernel's curve object (factory slot 7) looks
// inside it.
struct TMbCurve3DData;
using MbCurve3D = TMbCurve3DData*;

// Called by the kernel once per triangle of a face: Data is what the caller passed to
// GetFace, P are the corners, N their normals, T their texture coordinates.
using TMakeTriCallBack = void (*)(void* Data, const TVector3f* P1, const TVector3f* P2,
                                  const TVector3f* P3, const TVector3f* N1, const TVector3f* N2,
                                  const TVector3f* N3, const TVector2d* T1, const TVector2d* T2,
                                  const TVector2d* T3);

// Kinds returned by ISolid::GetEdge.
constexpr int32_t c3dEdgeLine = 1;
constexpr int32_t c3dEdgeCircle = 2;
constexpr int32_t c3dEdgeArc = 3;
// Kinds returned by IC3DCurve::CurveKind (note: arc and circle swap their numbers here).
constexpr int32_t c3dCurveLine = 1;
constexpr int32_t c3dCurveArc = 2;
constexpr int32_t c3dCurveCircle = 3;

// Slot that the system never calls; present so that the following slots keep their numbers.
using TC3DUnusedSlot = void (*)();

// Slots 0-2, shared by every kernel object.
struct TC3DObjectTable {
  void (*Destructor)(IC3DObject* Self);
  void (*Delete)(IC3DObject* Self);
  int32_t (*TestFun)(IC3DObject* Self);
};

struct IC3DObject {
  const TC3DObjectTable* Table;

  // Frees the kernel object; the pointer is invalid afterwards.
  void Delete() { Table->Delete(this); }
  int32_t TestFun() { return Table->TestFun(this); }
};

// Slots 3-17 of a solid body.
struct TSolidTable {
  TC3DObjectTable Object;
  uint32_t (*ShellCount)(ISolid* Self);
  int32_t (*Build)(ISolid* Self, int32_t UID);
  int32_t (*Triangulate)(ISolid* Self, double Sag);
  int32_t (*CalculateGabarit)(ISolid* Self, TVector3d* Min, TVector3d* Max);
  uint32_t (*FaceCount)(ISolid* Self);
  void (*GetFaceInfo)(ISolid* Self, int32_t Index, int32_t* TriCount, void** Material);
  void (*GetFace)(ISolid* Self, int32_t Index, void* Data, TMakeTriCallBack MakeTri);
  void (*SetFaceMaterial)(ISolid* Self, int32_t Index, void* Material);
  uint32_t (*EdgeCount)(ISolid* Self);
  int32_t (*GetEdge)(ISolid* Self, int32_t Index, int32_t* VertCount, TVector3f* Vertices,
                     TVector3d* Center, double* Rad);
  bool (*HasNonPlanarFaces)(ISolid* Self);
  int32_t (*GenSilhouette)(ISolid* Self, TVector3d* Eye, int32_t Perspective);
  int32_t (*SilhEdgeCount)(ISolid* Self);
  MbCurve3D (*SilhEdge)(ISolid* Self, int32_t Index);
  void (*GetMatrix)(ISolid* Self, TMatrix4* Matrix);
};

// A solid body. The objects that the factory creates (extrusions, panels, pyramids,
// spheres, sweeps) begin with these slots; their own parameter slots follow slot 17 and are
// declared by the bodies that use them, as interfaces derived from this one.
struct ISolid : IC3DObject {
  const TSolidTable& SolidTable() const { return *reinterpret_cast<const TSolidTable*>(Table); }

  // 0 means an empty solid.
  uint32_t ShellCount() { return SolidTable().ShellCount(this); }
  // Builds the solid for the scene object with that UID; 0 means success.
  int32_t Build(int32_t UID) { return SolidTable().Build(this, UID); }
  // Prepares the faces with the chord tolerance Sag.
  int32_t Triangulate(double Sag) { return SolidTable().Triangulate(this, Sag); }
  // Fills the bounding box; 0 means success.
  int32_t CalculateGabarit(TVector3d& Min, TVector3d& Max)
  {
    return SolidTable().CalculateGabarit(this, &Min, &Max);
  }
  uint32_t FaceCount() { return SolidTable().FaceCount(this); }
  // The face's triangle count and the material last given with SetFaceMaterial.
  void GetFaceInfo(int32_t Index, int32_t& TriCount, void*& Material)
  {
    SolidTable().GetFaceInfo(this, Index, &TriCount, &Material);
  }
  // MakeTri is called once per triangle of the face, with Data as its first argument.
  void GetFace(int32_t Index, void* Data, TMakeTriCallBack MakeTri)
  {
    SolidTable().GetFace(this, Index, Data, MakeTri);
  }
  // Tags a face with a material; the tag survives later operations on the solid.
  void SetFaceMaterial(int32_t Index, void* Material)
  {
    SolidTable().SetFaceMaterial(this, Index, Material);
  }
  uint32_t EdgeCount() { return SolidTable().EdgeCount(this); }
  // Returns the edge kind (c3dEdgeLine, c3dEdgeCircle, c3dEdgeArc, other: spline).
  // VertCount holds the room of Vertices on the call and the number of points written on
  // return; Center receives two vectors, the centre and the normal.
  int32_t GetEdge(int32_t Index, int32_t& VertCount, TVector3f* Vertices, TVector3d* Center,
                  double& Rad)
  {
    return SolidTable().GetEdge(this, Index, &VertCount, Vertices, Center, &Rad);
  }
  bool HasNonPlanarFaces() { return SolidTable().HasNonPlanarFaces(this); }
  // Silhouette for the eye direction in object coordinates; returns the number of curves.
  int32_t GenSilhouette(TVector3d& Eye, int32_t Perspective)
  {
    return SolidTable().GenSilhouette(this, &Eye, Perspective);
  }
  int32_t SilhEdgeCount() { return SolidTable().SilhEdgeCount(this); }
  MbCurve3D SilhEdge(int32_t Index) { return SolidTable().SilhEdge(this, Index); }
  void GetMatrix(TMatrix4& Matrix) { SolidTable().GetMatrix(this, &Matrix); }
};

// Slots 3-8 of the curve object made for an MbCurve3D.
struct TC3DCurveTable {
  TC3DObjectTable Object;
  int32_t (*CurveKind)(IC3DCurve* Self);
  void (*StartPoint)(IC3DCurve* Self, TVector3d* P);
  void (*EndPoint)(IC3DCurve* Self, TVector3d* P);
  double (*Radius)(IC3DCurve* Self);
  void (*CenterNormal)(IC3DCurve* Self, TVector3d* CenterAndNormal);
  int32_t (*Polyline)(IC3DCurve* Self, TVector3f* Buffer, int32_t MaxCount, double Tolerance);
};

// A kernel curve seen through its operations; freed with Delete after use.
struct IC3DCurve : IC3DObject {
  const TC3DCurveTable& CurveTable() const
  {
    return *reinterpret_cast<const TC3DCurveTable*>(Table);
  }

  // c3dCurveLine, c3dCurveArc, c3dCurveCircle, other: spline.
  int32_t CurveKind() { return CurveTable().CurveKind(this); }
  TVector3d StartPoint()
  {
    TVector3d p;
    CurveTable().StartPoint(this, &p);
    return p;
  }
  TVector3d EndPoint()
  {
    TVector3d p;
    CurveTable().EndPoint(this, &p);
    return p;
  }
  double Radius() { return CurveTable().Radius(this); }
  void CenterNormal(TVector3d& Center, TVector3d& Normal)
  {
    TVector3d both[2];
    CurveTable().CenterNormal(this, both);
    Center = both[0];
    Normal = both[1];
  }
  // Writes at most MaxCount points of the approximating polyline; returns how many.
  int32_t Polyline(TVector3f* Buffer, int32_t MaxCount, double Tolerance)
  {
    return CurveTable().Polyline(this, Buffer, MaxCount, Tolerance);
  }
};

// Slots 3-14 of the kernel's factory object, the one that InitC3DAPI returns.
struct TC3DAPITable {
  TC3DObjectTable Object;
  int32_t (*BooleanOperation)(IC3DAPI* Self, ISolid* Solid1, const TMatrix4* Matrix1,
                              ISolid* Solid2, const TMatrix4* Matrix2, int32_t Operation,
                              int32_t UID);
  TC3DUnusedSlot Unused4;
  TC3DUnusedSlot Unused5;
  TC3DUnusedSlot Unused6;
  IC3DCurve* (*CurveObject)(IC3DAPI* Self, MbCurve3D Curve);
  TC3DUnusedSlot Unused8;
  ISolid* (*CreateExtrusionSolid)(IC3DAPI* Self);
  TC3DUnusedSlot Unused10;
  ISolid* (*CreatePanelSolid)(IC3DAPI* Self);
  ISolid* (*CreatePyramidSolid)(IC3DAPI* Self);
  ISolid* (*CreateSphereSolid)(IC3DAPI* Self);
  ISolid* (*CreateSweepSolid)(IC3DAPI* Self);
};

struct IC3DAPI : IC3DObject {
  const TC3DAPITable& APITable() const { return *reinterpret_cast<const TC3DAPITable*>(Table); }

  // Solid1 is replaced in place by Operation (0 subtraction, 1 union, 2 intersection)
  // between Solid1 placed by Matrix1 and Solid2 placed by Matrix2.
  int32_t BooleanOperation(ISolid* Solid1, const TMatrix4& Matrix1, ISolid* Solid2,
                           const TMatrix4& Matrix2, int32_t Operation, int32_t UID)
  {
    return APITable().BooleanOperation(this, Solid1, &Matrix1, Solid2, &Matrix2, Operation, UID);
  }
  IC3DCurve* CurveObject(MbCurve3D Curve) { return APITable().CurveObject(this, Curve); }
  ISolid* CreateExtrusionSolid() { return APITable().CreateExtrusionSolid(this); }
  ISolid* CreatePanelSolid() { return APITable().CreatePanelSolid(this); }
  ISolid* CreatePyramidSolid() { return APITable().CreatePyramidSolid(this); }
  ISolid* CreateSphereSolid() { return APITable().CreateSphereSolid(this); }
  // Builder of bodies of rotation and of bodies along trajectories.
  ISolid* CreateSweepSolid() { return APITable().CreateSweepSolid(this); }
  // The same solids seen with their own parameter slots.
  IExtrusionSolid* NewExtrusionSolid();
  IPanelSolid* NewPanelSolid();
  IPyramidSolid* NewPyramidSolid();
  ISphereSolid* NewSphereSolid();
  ISweepSolid* NewSweepSolid();
};

// ---- contour builders ----------------------------------------------------------------------
// Builders handed out by a solid that accepts contours belong to it: they die with the
// solid and the system never deletes them. Data is passed through as is and returns as
// the tag on the faces that element produced.

struct IC3DContour;

// Slots 3-5 of a contour builder.
struct TC3DContourTable {
  TC3DObjectTable Object;
  void (*AddContourLine)(IC3DContour* Self, const T2DPoint* P1, const T2DPoint* P2, void* Data);
  void (*AddContourArc)(IC3DContour* Self, const T2DPoint* Center, const T2DPoint* P1, const T2DPoint* P2,
                        bool ArcDir, void* Data);
  void (*AddContourCircle)(IC3DContour* Self, double X, double Y, double Radius, bool Dir, void* Data);
};

struct IC3DContour : IC3DObject {
  const TC3DContourTable& ContourTable() const
  {
    return *reinterpret_cast<const TC3DContourTable*>(Table);
  }
  void AddContourLine(const T2DPoint& P1, const T2DPoint& P2, void* Data)
  {
    ContourTable().AddContourLine(this, &P1, &P2, Data);
  }
  void AddContourArc(const T2DPoint& Center, const T2DPoint& P1, const T2DPoint& P2, bool ArcDir, void* Data)
  {
    ContourTable().AddContourArc(this, &Center, &P1, &P2, ArcDir, Data);
  }
  void AddContourCircle(double X, double Y, double Radius, bool Dir, void* Data)
  {
    ContourTable().AddContourCircle(this, X, Y, Radius, Dir, Data);
  }
};

struct IC3DContourSet;

// Slots 3-4 of a contour-set builder: each contour is opened, filled and closed in turn.
struct TC3DContourSetTable {
  TC3DObjectTable Object;
  IC3DContour* (*BeginContour)(IC3DContourSet* Self, bool Outer);
  void (*EndContour)(IC3DContourSet* Self);
};

struct IC3DContourSet : IC3DObject {
  const TC3DContourSetTable& ContourSetTable() const
  {
    return *reinterpret_cast<const TC3DContourSetTable*>(Table);
  }
  // Outer false opens a hole of the outer contour last closed.
  IC3DContour* BeginContour(bool Outer) { return ContourSetTable().BeginContour(this, Outer); }
  void EndContour() { ContourSetTable().EndContour(this); }
};

// ---- the parametric solids' own slots, after slot 17 ------------------------------------

struct IExtrusionSolid;
struct TExtrusionSolidTable {
  TSolidTable Solid;
  void (*SetThickness)(IExtrusionSolid* Self, double Thickness);
  IC3DContourSet* (*Contours)(IExtrusionSolid* Self);
  // A point of the plane and the plane, normal first; the part on the negative side goes.
  void (*AddClipPlane)(IExtrusionSolid* Self, const TVector3d* Point, const TPlane* Plane);
};

struct IExtrusionSolid : ISolid {
  const TExtrusionSolidTable& ExtrusionTable() const
  {
    return *reinterpret_cast<const TExtrusionSolidTable*>(Table);
  }
  void SetThickness(double Thickness) { ExtrusionTable().SetThickness(this, Thickness); }
  IC3DContourSet* Contours() { return ExtrusionTable().Contours(this); }
  void AddClipPlane(const TVector3d& Point, const TPlane& Plane) { ExtrusionTable().AddClipPlane(this, &Point, &Plane); }
};

struct IPyramidSolid;
struct TPyramidSolidTable {
  TSolidTable Solid;
  void (*SetPyramidSize)(IPyramidSolid* Self, double Width, double Height, double Depth);
};

struct IPyramidSolid : ISolid {
  const TPyramidSolidTable& PyramidTable() const { return *reinterpret_cast<const TPyramidSolidTable*>(Table); }
  void SetPyramidSize(double Width, double Height, double Depth) { PyramidTable().SetPyramidSize(this, Width, Height, Depth); }
};

struct ISphereSolid;
struct TSphereSolidTable {
  TSolidTable Solid;
  void (*SetRadius)(ISphereSolid* Self, double Radius);
};

struct ISphereSolid : ISolid {
  const TSphereSolidTable& SphereTable() const { return *reinterpret_cast<const TSphereSolidTable*>(Table); }
  void SetRadius(double Radius) { SphereTable().SetRadius(this, Radius); }
};

// Without a trajectory the profile turns about the Z axis.
struct ISweepSolid;
struct TSweepSolidTable {
  TSolidTable Solid;
  IC3DContour* (*ProfileContour)(ISweepSolid* Self);
  IC3DContour* (*TrajectoryContour)(ISweepSolid* Self);
};

struct ISweepSolid : ISolid {
  const TSweepSolidTable& SweepTable() const { return *reinterpret_cast<const TSweepSolidTable*>(Table); }
  IC3DContour* ProfileContour() { return SweepTable().ProfileContour(this); }
  IC3DContour* TrajectoryContour() { return SweepTable().TrajectoryContour(this); }
};

// A cut of a panel solid: a section swept along a path, or a section extruded by a depth
// when no path is given. Owned by its panel solid.
struct IC3DCut;
struct TC3DCutTable {
  TC3DObjectTable Object;
  IC3DContour* (*Trajectory)(IC3DCut* Self);
  IC3DContour* (*Profile)(IC3DCut* Self);
  void (*SetDepth)(IC3DCut* Self, double Depth);
};

struct IC3DCut : IC3DObject {
  const TC3DCutTable& CutTable() const { return *reinterpret_cast<const TC3DCutTable*>(Table); }
  IC3DContour* Trajectory() { return CutTable().Trajectory(this); }
  IC3DContour* Profile() { return CutTable().Profile(this); }
  void SetDepth(double Depth) { CutTable().SetDepth(this, Depth); }
};

// A furniture panel: the board and its facing layers over one outline, optionally bent
// along a bend line, with cuts. Data are the tags its faces come back with.
struct IPanelSolid;
struct TPanelSolidTable {
  TSolidTable Solid;
  // Up: the layer goes on the upper face, else under the lower one.
  void (*AddLayer)(IPanelSolid* Self, double Thickness, void* Data, bool Up);
  IC3DContourSet* (*Contours)(IPanelSolid* Self);
  IC3DContour* (*BendLine)(IPanelSolid* Self);
  void (*SetBendSide)(IPanelSolid* Self, bool Front);
  // Add: the cut adds material instead of removing it.
  IC3DCut* (*AddCut)(IPanelSolid* Self, void* Data, bool Add);
  void (*SetFaceData)(IPanelSolid* Self, void* LowerData, void* UpperData);
};

struct IPanelSolid : ISolid {
  const TPanelSolidTable& PanelTable() const { return *reinterpret_cast<const TPanelSolidTable*>(Table); }
  void AddLayer(double Thickness, void* Data, bool Up) { PanelTable().AddLayer(this, Thickness, Data, Up); }
  IC3DContourSet* Contours() { return PanelTable().Contours(this); }
  IC3DContour* BendLine() { return PanelTable().BendLine(this); }
  void SetBendSide(bool Front) { PanelTable().SetBendSide(this, Front); }
  IC3DCut* AddCut(void* Data, bool Add) { return PanelTable().AddCut(this, Data, Add); }
  void SetFaceData(void* LowerData, void* UpperData) { PanelTable().SetFaceData(this, LowerData, UpperData); }
};

inline IExtrusionSolid* IC3DAPI::NewExtrusionSolid() { return static_cast<IExtrusionSolid*>(CreateExtrusionSolid()); }
inline IPanelSolid* IC3DAPI::NewPanelSolid() { return static_cast<IPanelSolid*>(CreatePanelSolid()); }
inline IPyramidSolid* IC3DAPI::NewPyramidSolid() { return static_cast<IPyramidSolid*>(CreatePyramidSolid()); }
inline ISphereSolid* IC3DAPI::NewSphereSolid() { return static_cast<ISphereSolid*>(CreateSphereSolid()); }
inline ISweepSolid* IC3DAPI::NewSweepSolid() { return static_cast<ISweepSolid*>(CreateSweepSolid()); }

// The slot numbers are the contract with the kernel library.
constexpr size_t C3DSlot(size_t Offset) { return Offset / sizeof(void*); }
static_assert(C3DSlot(offsetof(TC3DObjectTable, TestFun)) == 2);
static_assert(C3DSlot(offsetof(TSolidTable, ShellCount)) == 3);
static_assert(C3DSlot(offsetof(TSolidTable, GetFace)) == 9);
static_assert(C3DSlot(offsetof(TSolidTable, GetEdge)) == 12);
static_assert(C3DSlot(offsetof(TSolidTable, SilhEdge)) == 16);
static_assert(C3DSlot(offsetof(TSolidTable, GetMatrix)) == 17 && sizeof(TSolidTable) == 18 * sizeof(void*));
static_assert(C3DSlot(offsetof(TC3DCurveTable, CurveKind)) == 3);
static_assert(C3DSlot(offsetof(TC3DCurveTable, Polyline)) == 8 && sizeof(TC3DCurveTable) == 9 * sizeof(void*));
static_assert(C3DSlot(offsetof(TC3DAPITable, BooleanOperation)) == 3);
static_assert(C3DSlot(offsetof(TC3DAPITable, CurveObject)) == 7);
static_assert(C3DSlot(offsetof(TC3DAPITable, CreateExtrusionSolid)) == 9);
static_assert(C3DSlot(offsetof(TC3DAPITable, CreatePanelSolid)) == 11);
static_assert(C3DSlot(offsetof(TC3DAPITable, CreatePyramidSolid)) == 12);
static_assert(C3DSlot(offsetof(TC3DAPITable, CreateSphereSolid)) == 13);
static_assert(C3DSlot(offsetof(TC3DAPITable, CreateSweepSolid)) == 14 && sizeof(TC3DAPITable) == 15 * sizeof(void*));
static_assert(offsetof(IC3DObject, Table) == 0);
static_assert(C3DSlot(offsetof(TC3DContourTable, AddContourLine)) == 3);
static_assert(C3DSlot(offsetof(TC3DContourTable, AddContourCircle)) == 5 && sizeof(TC3DContourTable) == 6 * sizeof(void*));
static_assert(C3DSlot(offsetof(TC3DContourSetTable, BeginContour)) == 3);
static_assert(C3DSlot(offsetof(TC3DContourSetTable, EndContour)) == 4 && sizeof(TC3DContourSetTable) == 5 * sizeof(void*));
static_assert(C3DSlot(offsetof(TExtrusionSolidTable, SetThickness)) == 18);
static_assert(C3DSlot(offsetof(TExtrusionSolidTable, Contours)) == 19);
static_assert(C3DSlot(offsetof(TExtrusionSolidTable, AddClipPlane)) == 20 && sizeof(TExtrusionSolidTable) == 21 * sizeof(void*));
static_assert(C3DSlot(offsetof(TPyramidSolidTable, SetPyramidSize)) == 18 && sizeof(TPyramidSolidTable) == 19 * sizeof(void*));
static_assert(C3DSlot(offsetof(TSphereSolidTable, SetRadius)) == 18 && sizeof(TSphereSolidTable) == 19 * sizeof(void*));
static_assert(C3DSlot(offsetof(TSweepSolidTable, ProfileContour)) == 18);
static_assert(C3DSlot(offsetof(TSweepSolidTable, TrajectoryContour)) == 19 && sizeof(TSweepSolidTable) == 20 * sizeof(void*));
static_assert(C3DSlot(offsetof(TPanelSolidTable, AddLayer)) == 18);
static_assert(C3DSlot(offsetof(TPanelSolidTable, Contours)) == 19);
static_assert(C3DSlot(offsetof(TPanelSolidTable, BendLine)) == 20);
static_assert(C3DSlot(offsetof(TPanelSolidTable, SetBendSide)) == 21);
static_assert(C3DSlot(offsetof(TPanelSolidTable, AddCut)) == 22);
static_assert(C3DSlot(offsetof(TPanelSolidTable, SetFaceData)) == 23 && sizeof(TPanelSolidTable) == 24 * sizeof(void*));
static_assert(C3DSlot(offsetof(TC3DCutTable, Trajectory)) == 3);
static_assert(C3DSlot(offsetof(TC3DCutTable, Profile)) == 4);
static_assert(C3DSlot(offsetof(TC3DCutTable, SetDepth)) == 5 && sizeof(TC3DCutTable) == 6 * sizeof(void*));
static_assert(offsetof(TPlane, N) == 0 && offsetof(TPlane, d) == 3 * sizeof(double));
