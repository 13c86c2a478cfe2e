// Edges of a scene object: polylines in the owner's coordinates with a kind (points,
// lines, arcs, circles, splines, grids) that the view draws and that snapping and
// anchors refer to by index. Silhouette edges of solids are dynamic and form the tail
// of a list. Stored in XBS, XML and a plain binary form.
#pragma once

#include "geometry/FastList.h"
#include "kernel3d/Object3D.h"

#include <memory>
#include <vector>

class T3DEdgeList;
class T2DElemList;
class TStream;

class T3DEdge {
public:
  enum TEdgeType : uint8_t { e3tPoint, e3tLine, e3tArc, e3tCircle, e3tSpline, e3tGrid };

  explicit T3DEdge(TEdgeType AType = e3tLine) : FEdgeType(AType) {}
  virtual ~T3DEdge() = default;
  T3DEdge(const T3DEdge&) = delete;
  T3DEdge& operator=(const T3DEdge&) = delete;

  // What a kind of edge overrides. Assign copies the kind and the vertices (not colour, owner or the
  // dynamic flag).
  virtual void Assign(const T3DEdge* Src);
  virtual void InvertDirection() { FVertices.Reverse(); }
  virtual void Transform(const TMatrix4& Matrix) { FVertices.Transform(Matrix); }
  virtual void DrawLines(TRenderer* RD);

  // A copy of the same class, appended to AOwner's edges when AOwner is given; without
  // AOwner the caller owns it.
  T3DEdge* Clone(TObject3D* AOwner) const;
  // A free copy in global coordinates.
  std::unique_ptr<T3DEdge> CloneWOOwner() const;
  void AddVertex(const TVector3d& P) { FVertices.Add(P); }
  TVector3d GetVertices(int Index) const { return FVertices.GetItem(Index); }
  void SetVertices(int Index, const TVector3d& Value) { FVertices.SetItem(Index, Value); }
  TVector3d GetGVertices(int Index) const;
  int GetCount() const { return FVertices.Count(); }
  int Count() const { return GetCount(); }
  void SetCount(int Value) { FVertices.SetCount(Value); }
  TVector3d GetFirst() const { return FVertices.First(); }
  TVector3d GetLast() const { return FVertices.Last(); }
  TVector3d First() const { return GetFirst(); }
  TVector3d Last() const { return GetLast(); }
  TVector3d GFirst() const { return GetGVertices(0); }
  TVector3d GLast() const { return GetGVertices(Count() - 1); }
  // Unit vector from the first to the last vertex; the z axis when they coincide.
  TVector3d Dir() const;
  TVector3d GDir() const;
  double Length() const;
  // Shortens the polyline to length L.
  void SetLength(double L);
  TEdgeType EdgeType() const { return FEdgeType; }
  TObject3D* Owner() const { return FOwner; }
  TColor Color() const { return FColor; }
  void SetColor(TColor Value) { FColor = Value; }
  bool DynamicEdge() const { return FDynamic; }
  void SetDynamicEdge(bool Value) { FDynamic = Value; }
  const TVectorList& VertList() const { return FVertices; }
  TVectorList& VertList() { return FVertices; }

protected:
  virtual std::unique_ptr<T3DEdge> NewOfSameClass() const { return std::make_unique<T3DEdge>(FEdgeType); }
  void SetEdgeType(TEdgeType Value) { FEdgeType = Value; }

private:
  friend class T3DEdgeList;
  TObject3D* FOwner = nullptr;
  TVectorList FVertices;
  TEdgeType FEdgeType;
  bool FDynamic = false;
  TColor FColor = ColorNotSet;
};

class T3DCircleEdge : public T3DEdge {
public:
  T3DCircleEdge() : T3DEdge(e3tCircle) {}

  void Assign(const T3DEdge* Src) override;
  void InvertDirection() override;
  void Transform(const TMatrix4& Matrix) override;
  // Appends the polyline of the circle (a new circle edge has no vertices).
  void Approximate();

  const TVector3d& Center() const { return FCenter; }
  void SetCenter(const TVector3d& Value) { FCenter = Value; }
  double Radius() const { return FRadius; }
  void SetRadius(double Value) { FRadius = Value; }
  const TVector3d& Normal() const { return FNormal; }
  void SetNormal(const TVector3d& Value) { FNormal = Value; }
  TVector3d GCenter() const;
  TVector3d GNormal() const;
  // The radius from the centre and the vertices (the stored forms keep no radius).
  void RecomputeRadius();

protected:
  explicit T3DCircleEdge(TEdgeType AType) : T3DEdge(AType) {}
  std::unique_ptr<T3DEdge> NewOfSameClass() const override { return std::make_unique<T3DCircleEdge>(); }

private:
  TVector3d FCenter;
  double FRadius = 0;
  TVector3d FNormal;
};

class T3DArcEdge : public T3DCircleEdge {
public:
  T3DArcEdge() : T3DCircleEdge(e3tArc) {}

  // The middle point of the arc.
  TVector3d GetArcCenter() const;
  TVector3d ArcCenter() const { return GetArcCenter(); }
  TVector3d GArcCenter() const;

protected:
  std::unique_ptr<T3DEdge> NewOfSameClass() const override { return std::make_unique<T3DArcEdge>(); }
};

class T3DGridEdge : public T3DEdge {
public:
  T3DGridEdge() : T3DEdge(e3tGrid) {}

  void Assign(const T3DEdge* Src) override;
  void Transform(const TMatrix4& Matrix) override;
  void DrawLines(TRenderer* RD) override;
  TVector3d Normal() const { return FDir1 / FDir2; }

  const TVector3d& Pos() const { return FPos; }
  void SetPos(const TVector3d& Value) { FPos = Value; }
  const TVector3d& Dir1() const { return FDir1; }
  void SetDir1(const TVector3d& Value) { FDir1 = Value; }
  const TVector3d& Dir2() const { return FDir2; }
  void SetDir2(const TVector3d& Value) { FDir2 = Value; }
  double Step1() const { return FStep1; }
  void SetStep1(double Value) { FStep1 = Value; }
  double Step2() const { return FStep2; }
  void SetStep2(double Value) { FStep2 = Value; }
  int Count1() const { return FCount1; }
  void SetCount1(int Value) { FCount1 = Value; }
  int Count2() const { return FCount2; }
  void SetCount2(int Value) { FCount2 = Value; }
  bool TwoSided() const { return FTwoSided; }
  void SetTwoSided(bool Value) { FTwoSided = Value; }

protected:
  std::unique_ptr<T3DEdge> NewOfSameClass() const override { return std::make_unique<T3DGridEdge>(); }

private:
  TVector3d FDir1;
  int FCount2 = 0, FCount1 = 0;
  TVector3d FPos;
  TVector3d FDir2;
  double FStep2 = 0, FStep1 = 0;
  bool FTwoSided = false;
};

// Largest vertex count of one edge in the plain stream.
inline constexpr int32_t MaxStreamEdgeVertices = 2000;

class T3DEdgeList {
public:
  explicit T3DEdgeList(TObject3D* AOwner) : FOwner(AOwner) {}
  T3DEdgeList(const T3DEdgeList&) = delete;
  T3DEdgeList& operator=(const T3DEdgeList&) = delete;

  // Walks every vertex of every edge.
  class TEdgePointsEnumerator {
  public:
    explicit TEdgePointsEnumerator(const T3DEdgeList* AEdgeList) : FEdgeList(AEdgeList) {}
    bool MoveNext();
    TVector3d Current() const;

  private:
    const T3DEdgeList* FEdgeList;
    int FEdgeIndex = 0;
    int FPointIndex = -1;
  };

  TObject3D* Owner() const { return FOwner; }
  int GetCount() const { return static_cast<int>(FEdges.size()); }
  int Count() const { return GetCount(); }
  int Capacity() const { return static_cast<int>(FEdges.capacity()); }
  void SetCapacity(int Value) { FEdges.reserve(static_cast<size_t>(Value)); }
  T3DEdge* GetEdge(int Index) const { return FEdges.at(static_cast<size_t>(Index)).get(); }
  T3DEdge* GetEdges(int Index) const { return GetEdge(Index); }
  T3DEdge* operator[](int Index) const { return GetEdge(Index); }
  T3DEdge* Last() const { return FEdges.empty() ? nullptr : FEdges.back().get(); }
  int IndexOf(const T3DEdge* Edge) const;
  // The edge's owner becomes the list's owner.
  T3DEdge* Add(std::unique_ptr<T3DEdge> Edge);
  T3DEdge* Insert(int Index, std::unique_ptr<T3DEdge> Edge);
  T3DEdge* AddPoint(const TVector3d& Pos);
  T3DEdge* AddPoint(double x, double y, double z) { return AddPoint(TVector3d(x, y, z)); }
  T3DEdge* AddLine(const TVector3d& P1, const TVector3d& P2);
  T3DCircleEdge* AddCircle();
  T3DArcEdge* AddArc();
  T3DEdge* AddSpline();
  T3DGridEdge* AddGrid(const TVector3d& Pos, const TVector3d& Dir1, const TVector3d& Dir2, double Step1, double Step2);
  void Delete(int Index);
  void Clear() { FEdges.clear(); }
  void ClearDynamicEdges();
  void Transform(const TMatrix4& Matrix);
  void InvertDirection();
  void DrawLines(TRenderer* RD);
  void DrawStaticLines(TRenderer* RD);
  void DrawDynamicLines(TRenderer* RD);
  TEdgePointsEnumerator GetEnumerator() const { return TEdgePointsEnumerator(this); }
  void ConvertToContour(T2DElemList* Dest) const;
  void SubdivideEdges(double MaxLength);
  void TransformToArc(int Index);

  void SaveTo(TXBSNode* Node) const;
  void LoadFrom(const TXBSNode* Node);
  void SaveToXml(pugi::xml_node& Node) const;
  void LoadFromXml(const pugi::xml_node& Node);
  void SaveToStream(TStream& S) const;
  // Every vertex a record announces is read; a negative count or one that the bytes
  // left cannot hold raises EReadError. An unknown kind ends the list there.
  void LoadFromStream(TStream& S);
  void PrintToFile(const std::string& FileName) const;

private:
  void DrawEdge(TRenderer* RD, T3DEdge* Edge);
  int FirstDynamic() const;

  TObject3D* FOwner;
  std::vector<std::unique_ptr<T3DEdge>> FEdges;
};
