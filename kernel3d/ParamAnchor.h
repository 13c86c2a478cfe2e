// Ties a dependent object to a vertex or an edge midpoint of another object (seen
// directly or through a clone) and keeps the dependent registered with what it
// depends on, so that a change of the anchored object rebuilds the dependent.
#pragma once

#include "kernel3d/UIDGenerator.h"

class T3DEdge;

class TParamAnchor {
public:
  explicit TParamAnchor(TObject3D* AOwner);
  TParamAnchor(const TParamAnchor&) = delete;
  TParamAnchor& operator=(const TParamAnchor&) = delete;
  ~TParamAnchor();

  TObject3D* GetObj() const { return FObj.GetObj(); }
  void SetObj(TObject3D* Value) { SetRef(FObj, FObjRegistered, Value); }
  TObject3D* GetClone() const { return FClone.GetObj(); }
  void SetClone(TObject3D* Value) { SetRef(FClone, FCloneRegistered, Value); }
  int EdgeIndex() const { return FEdgeIndex; }
  void SetEdgeIndex(int Value) { FEdgeIndex = Value; }
  int PointIndex() const { return FPointIndex; }
  void SetPointIndex(int Value) { FPointIndex = Value; }
  const TVector3d& Move() const { return FMove; }
  void SetMove(const TVector3d& Value) { FMove = Value; }
  TObject3D* Owner() const { return FOwner; }
  int32_t ObjUID() const { return FObj.FUID; }
  int32_t CloneUID() const { return FClone.FUID; }

  void Clear();
  void Assign(const TParamAnchor* Src);
  // Assign(Src), then Move such that Value is Pos.
  void Assign(const TParamAnchor* Src, const TVector3d& Pos);
  T3DEdge* Edge() const;
  bool Valid() const;
  TVector3d Value() const;

  void SaveToXBS(TXBSNode* Node) const;
  void LoadFromXBS(TXBSNode* Node);
  void SaveToXml(pugi::xml_node& Node) const;
  void LoadFromXml(const pugi::xml_node& Node);

  // Point, -2 = midpoint of the first two vertices of the edge.
  static constexpr int MidPoint = -2;

private:
  // Removes only the entry this anchor added: a loaded reference has none yet.
  void SetRef(TObject3DID& Ref, bool& Registered, TObject3D* Value);

  TObject3D* FOwner;
  TObject3DID FObj;
  TObject3DID FClone;
  int FEdgeIndex = -1;
  int FPointIndex = -1;
  TVector3d FMove;
  bool FObjRegistered = false;
  bool FCloneRegistered = false;
};
