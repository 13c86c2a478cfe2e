// Fitting holes and drilling them into bodies: the hole record, the holes a fitting made
// in a body, and the calculator that drills a set of fittings into a set of bodies and
// reports which fitting connects which objects.
#pragma once

#include "geometry/ElemList2D.h"
#include "kernel3d/RayInfo.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TExStream;
class TExtrusionBody;
class TFastener;
class TList3D;
class TModel3D;
class T3DObjectList;
class TXBSNode;
namespace pugi {
class xml_node;
}

enum THoleDrillMode : uint8_t { hdmAutomatic, hdmThrough, hdmBlind };

// One hole. Its own system has the origin at Position (the entry) and +Z along
// Direction, into the material; a contour lies in its XY plane.
class THole {
public:
  THole() = default;
  THole(const THole&) = delete;
  THole& operator=(const THole&) = delete;
  virtual ~THole() = default;

  const TVector3d& Position() const { return FPosition; }
  void SetPosition(const TVector3d& V) { FPosition = V; }
  const TVector3d& Direction() const { return FDirection; }
  void SetDirection(const TVector3d& V) { FDirection = V; }
  double Radius() const { return FRadius; }
  void SetRadius(double V) { FRadius = V; }
  double Diameter() const { return 2 * FRadius; }
  void SetDiameter(double V) { FRadius = V / 2; }
  double Depth() const { return FDepth; }
  void SetDepth(double V) { FDepth = V; }
  THoleDrillMode DrillMode() const { return FDrillMode; }
  void SetDrillMode(THoleDrillMode V) { FDrillMode = V; }
  // Null for a round hole.
  const T2DElemList* Contour() const { return FContour.get(); }
  T2DElemList* Contour() { return FContour.get(); }
  // Keeps a copy; null leaves no contour.
  void SetContour(const T2DElemList* Value);
  bool Optional() const { return FOptional; }
  void SetOptional(bool V) { FOptional = V; }
  int32_t Tag() const { return FTag; }
  void SetTag(int32_t V) { FTag = V; }

  TMatrix4 TransformMatrix() const;
  TVector3d EndPosition() const { return FPosition + FDirection * FDepth; }
  void Transform(const TMatrix4& Matrix);
  // Position, direction, radius, depth, drill mode and contour; Tag and Optional stay.
  void Assign(const THole& Src);
  bool CompareHole(const THole& Hole) const;
  bool RayIntersect(TRayInfo* Ray) const;

  void SaveTo(TExStream& Stream) const;
  // A drill mode outside its range raises EReadError.
  void LoadFrom(TExStream& Stream);
  void SaveToXBS(TXBSNode* Node) const;
  void LoadFromXBS(TXBSNode* Node);
  void SaveToXml(pugi::xml_node& Node) const;
  void LoadFromXml(const pugi::xml_node& Node);

private:
  TVector3d FPosition;
  TVector3d FDirection;
  double FRadius = 0;
  double FDepth = 0;
  THoleDrillMode FDrillMode = hdmAutomatic;
  std::unique_ptr<T2DElemList> FContour;
  bool FOptional = false;
  int32_t FTag = 0;
};

// A stored drill mode; anything outside the enumeration is a read error naming Owner.
THoleDrillMode DrillModeOf(int32_t Value, const std::string& Owner);

class THoleList {
public:
  int Count() const { return static_cast<int>(FItems.size()); }
  THole* operator[](int Index) const { return FItems.at(static_cast<size_t>(Index)).get(); }
  THole* Items(int Index) const { return (*this)[Index]; }
  THole* NewHole();
  void Add(std::unique_ptr<THole> Hole) { FItems.push_back(std::move(Hole)); }
  // Index may be Count (append).
  void Insert(int Index, std::unique_ptr<THole> Hole) { FItems.insert(FItems.begin() + Index, std::move(Hole)); }
  void Delete(int Index) { FItems.erase(FItems.begin() + Index); }
  void Clear() { FItems.clear(); }
  int IndexOf(const THole* Hole) const;
  // Every hole is tested, so the ray keeps the nearest hit.
  bool RayIntersect(TRayInfo* Ray) const;

private:
  std::vector<std::unique_ptr<THole>> FItems;
};

// A hole as one fitting drilled it into one body, in global coordinates.
class TDrilledHole : public THole {
public:
  TDrilledHole(TObject3D* ABody, TFastener* AFastener) : FBody(ABody), FFastener(AFastener) {}

  TObject3D* Body() const { return FBody; }
  TFastener* Fastener() const { return FFastener; }
  THole* OldHole() const { return FOldHole; }
  void SetOldHole(THole* Hole) { FOldHole = Hole; }
  void Assign(const TDrilledHole& Src);
  std::unique_ptr<TDrilledHole> MakeCopy() const;
  // An extrusion of the hole, built, owned by AOwner.
  TExtrusionBody* MakeHoleBody(T3DObjectList* AOwner) const;

private:
  TObject3D* FBody;
  TFastener* FFastener;
  THole* FOldHole = nullptr;
};

class TDrillHoleList {
public:
  int Count() const { return static_cast<int>(FItems.size()); }
  TDrilledHole* operator[](int Index) const { return FItems.at(static_cast<size_t>(Index)).get(); }
  void Add(std::unique_ptr<TDrilledHole> Hole) { FItems.push_back(std::move(Hole)); }
  void Clear() { FItems.clear(); }
  // Copies of Source's holes (the list always owns what it holds).
  void AddList(const TDrillHoleList& Source);
  void SaveToXBS(TXBSNode* Node) const;
  void LoadFromXBS(TXBSNode* Node);
  void SaveToXml(pugi::xml_node& Node) const;
  void LoadFromXml(const pugi::xml_node& Node);

private:
  std::vector<std::unique_ptr<TDrilledHole>> FItems;
};

// Sees lists and solid bodies only.
class TDrillRay : public TRayInfo {
public:
  bool CanIntersect(TObject3D* Obj) override;
};

// Drills Hole (in Fastener's coordinates, or global without a fitting) into Body;
// null when the hole is not drilled there.
std::unique_ptr<TDrilledHole> DrillHole(TObject3D* Body, TFastener* Fastener, THole* Hole, bool UpdateDepth);

// The probe offset of the drilling rays and the search length of through holes.
inline constexpr double DrillProbe = 0.1;
inline constexpr double DrillThroughSearch = 158.75;

class TBodyDrillInfo {
public:
  explicit TBodyDrillInfo(TObject3D* ABody) : FBody(ABody) {}
  TObject3D* Body() const { return FBody; }
  TDrillHoleList& Holes() { return FHoles; }

private:
  TObject3D* FBody;
  TDrillHoleList FHoles;
};

class TFastenerDrillInfo {
public:
  explicit TFastenerDrillInfo(TFastener* AFastener) : FFastener(AFastener) {}
  TFastener* Fastener() const { return FFastener; }
  TDrillHoleList& Holes() { return FHoles; }
  bool IsAllHolesDrilled() const;

private:
  TFastener* FFastener;
  TDrillHoleList FHoles;
};

class TBodyDrillInfoList {
public:
  int Count() const { return static_cast<int>(FItems.size()); }
  TBodyDrillInfo* operator[](int Index) const { return FItems.at(static_cast<size_t>(Index)).get(); }
  TBodyDrillInfo* Add(TObject3D* Body);
  void Clear() { FItems.clear(); }
  TBodyDrillInfo* FindBodyInfo(const TObject3D* Body) const;
  TBodyDrillInfo* FindBodyInfoByUID(int32_t UID) const;

private:
  std::vector<std::unique_ptr<TBodyDrillInfo>> FItems;
};

using TDrillingProgressEvent = std::function<void(int Progress, bool& Cancel)>;

class THoleDrilling {
public:
  TBodyDrillInfoList& Bodies() { return FBodies; }
  int FastenerCount() const { return static_cast<int>(FFasteners.size()); }
  TFastenerDrillInfo* Fasteners(int Index) const { return FFasteners.at(static_cast<size_t>(Index)).get(); }
  TDrillingProgressEvent OnProgress;

  void Clear();
  void AddBody(TObject3D* Body) { FBodies.Add(Body); }
  void AddBodies(T3DObjectList* Root);
  void AddFastener(TFastener* Fastener);
  void AddFasteners(T3DObjectList* Root);
  void DrillHoles();

  static bool FindConnectedFasteners(TObject3D* Obj, TList3D* Fasteners);
  static bool FindConnectedFasteners(TObject3D* Obj1, TObject3D* Obj2, TList3D* Fasteners);
  static bool FindConnectedFasteners(const TList3D& ObjList, TList3D* Fasteners);
  static bool FindConnectedFastenersSelection(TModel3D* Model, TList3D* Fasteners);
  static bool IsConnected(TFastener* Fastener, TObject3D* Obj);
  static bool IsFullyConnected(TFastener* Fastener, TObject3D* Obj);
  static bool IsObjectsFastened(TObject3D* Obj1, TObject3D* Obj2);

private:
  TBodyDrillInfoList FBodies;
  std::vector<std::unique_ptr<TFastenerDrillInfo>> FFasteners;
};
