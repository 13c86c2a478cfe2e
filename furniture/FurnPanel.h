// The furniture panel: a board cut from sheet material, its outline in its own XY plane
// and its thickness along Z, with edge bands on outline elements, facing layers on its
// faces and cuts (grooves, pockets, plank-end profiles). Drawers, cabinets, fittings and
// drawings read its fields and call its geometry queries, so both are a contract.
#pragma once

#include "geometry/ContourOrder.h"
#include "geometry/ElemList2D.h"
#include "kernel3d/Extrusion.h"
#include "persistence/Variant.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TFurnPanel;
class TFurnButtList;
class TFurnCut;
class TMaterial;
class TXBSNode;

enum TFurnTextureOrientation : uint8_t { ftoNone, ftoHorizontal, ftoVertical, ftoCustom };
// The front face lies at HighZ (normal +Z in panel coordinates), the back one at LowZ.
enum TFurnPanelFaceType : uint8_t { fpfFront, fpfBack, fpfDefault };
enum TFurnPanelKind : uint8_t { fpkNone, fpkDoor, fpkTable };
// Which outline the preparation makes: the part with its bands, the drawing outline
// (clipping bands and allowances), the workpiece (clipping bands only), the part contour
// (profile depths) or the editor's plain outline.
enum TFurnContourMode : uint8_t { fcmPart, fcmDrawing, fcmWorkpiece, fcmPartContour, fcmEditor };
enum TFurnButtType : uint8_t { fbtTape, fbtSheet };
enum TFurnCutMode : uint8_t { fcmRemove, fcmAdd };
enum TFurnCutType : uint8_t { fctFreeForm, fctPlankEnd, fctExtrusion };

// pi/2 as the single-precision constant the stored texture angles use.
inline constexpr double FurnHalfPi = 1.5707963705062866;

// ---- cuts -------------------------------------------------------------------------------

class TFurnCut {
public:
  // Registers itself in APanel's cut list unless it is temporary or APanel is nil.
  explicit TFurnCut(TFurnPanel* APanel);
  static TFurnCut* CreateTemp(TFurnPanel* APanel);
  ~TFurnCut();
  TFurnCut(const TFurnCut&) = delete;
  TFurnCut& operator=(const TFurnCut&) = delete;

  void Assign(const TFurnCut& Src);
  void SaveToXBS(TXBSNode* Node) const;
  void LoadFromXBS(TXBSNode* Node);
  void SaveToXml(pugi::xml_node& Node) const;
  void LoadFromXml(const pugi::xml_node& Node);

  // The cut's solid in panel coordinates; empty (no triangles) when it cannot be built.
  std::unique_ptr<TSolidBody> CreateBody(TFurnPanel& Panel);
  bool FrontSide() const;
  bool ContourSide() const;

  TFurnPanel* Panel() const { return FPanel; }
  bool Temp() const { return FTemp; }
  std::string Name, Sign, Material;
  TFurnCutMode CutMode = fcmRemove;
  TFurnCutType CutType = fctFreeForm;
  int IndexOfPanelElem = -1;
  double Thickness = 0;
  TVariant Data;
  T2DElemList& Contour() { return FContour; }
  const T2DElemList& Contour() const { return FContour; }
  T2DElemList& Trajectory() { return FTrajectory; }
  const T2DElemList& Trajectory() const { return FTrajectory; }

private:
  struct TTempTag {};
  TFurnCut(TFurnPanel* APanel, TTempTag);

  TFurnPanel* FPanel = nullptr;
  bool FTemp = false;
  T2DElemList FContour;
  T2DElemList FTrajectory;
};

class TFurnCutList {
public:
  explicit TFurnCutList(TFurnPanel* APanel);
  ~TFurnCutList();
  TFurnCutList(const TFurnCutList&) = delete;
  TFurnCutList& operator=(const TFurnCutList&) = delete;

  int Count() const { return static_cast<int>(FList.size()); }
  // Checked: an index outside the list raises EListError.
  TFurnCut* Cuts(int Index) const;
  TFurnPanel* Panel() const { return FPanel; }
  TFurnCut* Add();
  void AddReference(TFurnCut* Cut) { FList.push_back(Cut); }
  void Delete(int Index);
  // First occurrence only.
  void Remove(TFurnCut* Cut);
  void Clear();
  void SaveToXBS(TXBSNode* Node) const;
  void LoadFromXBS(TXBSNode* Node);
  void SaveToXml(pugi::xml_node& Node) const;
  void LoadFromXml(const pugi::xml_node& Node);
  void Assign(const TFurnCutList& Src);

private:
  TFurnPanel* FPanel;
  std::vector<TFurnCut*> FList;
};

// ---- facings ----------------------------------------------------------------------------

class TFurnPlasticList;

class TFurnPlastic {
public:
  explicit TFurnPlastic(TFurnPlasticList* AList) : FOwnerList(AList) {}
  ~TFurnPlastic();
  TFurnPlastic(const TFurnPlastic&) = delete;
  TFurnPlastic& operator=(const TFurnPlastic&) = delete;

  void Assign(const TFurnPlastic& Src);
  void SaveToXBS(TXBSNode* Node) const;
  void LoadFromXBS(TXBSNode* Node);
  void SaveToXml(pugi::xml_node& Node) const;
  void LoadFromXml(const pugi::xml_node& Node);

  // The panel of the owning list; a facing that no list holds has none.
  TObject3D* Panel() const;
  double GetTextureAngle() const;
  double TextureAngle() const { return GetTextureAngle(); }
  void SetTextureAngle(double Value) { FTextureAngle = Value; }
  TFurnPlasticList* OwnerList() const { return FOwnerList; }

  std::string Material;
  double Thickness = 0;
  double MaterialWidth = -1;
  TFurnPanelFaceType Side = fpfFront;
  TFurnTextureOrientation TextureOrientation = ftoNone;

private:
  friend class TFurnPlasticList;
  TFurnPlasticList* FOwnerList;
  double FTextureAngle = 0;
};

class TFurnPlasticList {
public:
  explicit TFurnPlasticList(TObject3D* APanel) : FPanel(APanel) {}
  ~TFurnPlasticList();
  TFurnPlasticList(const TFurnPlasticList&) = delete;
  TFurnPlasticList& operator=(const TFurnPlasticList&) = delete;

  int Count() const { return static_cast<int>(FList.size()); }
  TFurnPlastic* Plastics(int Index) const;
  TObject3D* Panel() const { return FPanel; }
  TFurnPlastic* Add();
  // Both leave the facing alive and detached.
  void Delete(int Index);
  void Remove(TFurnPlastic* Plastic);
  void Clear();
  void ReverseList();
  TFurnPlastic* FindLastPlastic(TFurnPanelFaceType Side) const;
  void SaveToXBS(TXBSNode* Node) const;
  void LoadFromXBS(TXBSNode* Node);
  void SaveToXml(pugi::xml_node& Node) const;
  void LoadFromXml(const pugi::xml_node& Node);
  // Through the XML form: a custom texture angle is not carried.
  void Assign(const TFurnPlasticList& Src);

private:
  TObject3D* FPanel;
  std::vector<TFurnPlastic*> FList;
};

// ---- edge bands -------------------------------------------------------------------------

class TFurnButt {
public:
  // Remembers AList without joining it.
  explicit TFurnButt(TFurnButtList* AList) : FButtList(AList) {}
  virtual ~TFurnButt();
  TFurnButt(const TFurnButt&) = delete;
  TFurnButt& operator=(const TFurnButt&) = delete;

  virtual void Assign(const TFurnButt& Src);
  bool CompareButt(const TFurnButt& Butt) const;
  double CalcProfileThickness() const;
  // The offset of the outline this band contributes in a contour mode.
  double ContourOffset(TFurnContourMode Mode) const;
  // Appends a copy of the band's prepared element to Traj; false when it has none.
  bool MakeTrajectory(const TFurnPanel& APanel, T2DElemList& Traj) const;
  void SaveToXBS(TXBSNode* Node) const;
  void LoadFromXBS(TXBSNode* Node);
  void SaveToXml(pugi::xml_node& Node) const;
  void LoadFromXml(const pugi::xml_node& Node);

  // Created on first use as a cut of no panel.
  TFurnCut* GetCut();
  TFurnCut* Cut() { return GetCut(); }
  void SetCut(TFurnCut* Value);
  bool CutAssigned() const;
  T2DElemList* Profile() const { return FProfile.get(); }
  void SetProfile(T2DElemList* Value) { FProfile.reset(Value); }
  TFurnButtList* ButtList() const { return FButtList; }

  double Thickness = 0;
  double Width = -1;
  int ElemIndex = -1;
  std::string Material;
  std::string Sign;
  TFurnButtType ButtType = fbtTape;
  double Overhung = 0;
  double Allowance = 0;
  int CutIndex = -1;
  bool ClipPanel = false;
  bool FrontFace = false;
  int Tag = -1;
  bool Checked = true;

private:
  friend class TFurnButtList;
  friend class TFurnButts;
  std::unique_ptr<T2DElemList> FProfile;
  std::unique_ptr<TFurnCut> FCut;
  TFurnButtList* FButtList;
};

// A plain list of bands that does not own them.
class TFurnButts {
public:
  int Count() const { return static_cast<int>(FList.size()); }
  TFurnButt* Items(int Index) const;
  int IndexOf(const TFurnButt* Butt) const;
  void Append(TFurnButt* Butt) { FList.push_back(Butt); }
  void Erase(int Index);
  void RemoveItem(const TFurnButt* Butt);
  void ClearItems() { FList.clear(); }
  // A new band without owning list, appended; ClearAndFreeButts frees it.
  TFurnButt* Add();
  void ClearAndFreeButts(const std::string& Material);
  static bool IsSmoothConnected(const T2DElement& Elem1, const T2DElement& Elem2);
  void AdjustCutIndexes(const T2DElemList& Contour, int StartIndex);
  void SetTags();
  void SortByTag();
  template <class C>
  void Sort(C Comparer)
  {
    std::stable_sort(FList.begin(), FList.end(), Comparer);
  }

private:
  std::vector<TFurnButt*> FList;
};

class TFurnButtList {
public:
  TFurnButtList() = default;
  ~TFurnButtList();
  TFurnButtList(const TFurnButtList&) = delete;
  TFurnButtList& operator=(const TFurnButtList&) = delete;

  int Count() const { return FList.Count(); }
  TFurnButt* Butts(int Index) const { return FList.Items(Index); }
  TFurnButts& List() { return FList; }
  TFurnButt* Add();
  void Delete(int Index);
  void Remove(TFurnButt* Butt);
  void Clear();
  TFurnButt* FindButt(int ElemIndex) const;
  int FindButt(const TFurnButt& Butt) const;
  void FixAfterElemDelete(int DeletedElemIndex);
  void FindUniqueMaterials(std::vector<std::string>& List) const;
  int NewCutIndex() const;
  int IndexOf(const TFurnButt* Butt) const { return FList.IndexOf(Butt); }
  void SetTags() { FList.SetTags(); }
  void SortByTag() { FList.SortByTag(); }
  template <class C>
  void Sort(C Comparer)
  {
    FList.Sort(Comparer);
  }
  void SaveToXBS(TXBSNode* Node) const;
  void LoadFromXBS(TXBSNode* Node);
  void SaveToXml(pugi::xml_node& Node) const;
  void LoadFromXml(const pugi::xml_node& Node);
  void Assign(const TFurnButtList& Src);

private:
  friend class TFurnButt;
  TFurnButts FList;
};

// ---- the prepared contour and the mesh lists ---------------------------------------------

// One record per prepared element: what ties a built element back to the stored outline.
struct TElemButtInfo {
  int ElemIndex = -1;
  int Plastic = 0;
  int Cut = 0;
  TMaterial* Material = nullptr;
  double Thickness = 0;
  T2DElement* OrderedElem = nullptr;
  TFurnButt* Butt = nullptr;
};

// The side strip of one prepared element of one layer.
class TFurnPanelSide : public TExtrusionSide {
public:
  using TExtrusionSide::TExtrusionSide;
  void UpdateTextureMatrix() override;

  int ElemIndex = -1;
  int OrderedIndex = -1;
  TFurnButt* Butt = nullptr;
};

class TFurnPanelFace : public TExtrusionFace {
public:
  using TExtrusionFace::TExtrusionFace;
  void UpdateTextureMatrix() override;

  TFurnPanelFaceType Side = fpfFront;
  TFurnPlastic* Plastic = nullptr;
};

// ---- the panel --------------------------------------------------------------------------

class TFurnPanel : public TSolidBody {
  KD_OBJECT3D_CLASS(TFurnPanel)
public:
  explicit TFurnPanel(const TObject3DInit& Init);
  explicit TFurnPanel(TDesigner3D* DS) : TFurnPanel(TObject3DInit{DS}) {}
  ~TFurnPanel() override;

  void SaveToXml(pugi::xml_node& Node) override;
  void LoadFromXml(const pugi::xml_node& Node) override;
  void SaveToXBS(TXBSNode* Node) override;
  void LoadFromXBS(TXBSNode* Node) override;
  // A failure has no caller to go to: it stays readable through BuildError and is
  // reported through the designer's C3DBuildError event.
  void Build() override;
  void TextureCoordsChanged() override;
  void Triangulate() override;

  // The build itself; raises what the preparation and the boolean steps raise. With the
  // designer's solid kernel on, the panel is described to the kernel instead (BuildC3D).
  void BuildMesh();
  void BuildC3D();
  // The triangle list for a kernel face of that tag (a record of ButtInfos, a material or
  // anything else).
  TTriangleList* CreateFaceList(void* Tag);
  // Bends the built mesh and its edges along the bend line (the own build's last step).
  void BendMesh();
  // Extends Line (a copy of the bend line) by straight pieces over the prepared contour's
  // x range.
  void ExtendBentContour(T2DElemList& Line);
  const std::string& BuildError() const { return FBuildError; }

  T2DElemList& Contour() { return FContour; }
  const T2DElemList& Contour() const { return FContour; }
  const TNestedContour* Contours() const { return FContourList.get(); }
  TFurnButtList& Butts() { return FButts; }
  const TFurnButtList& Butts() const { return FButts; }
  TFurnPlasticList& Plastics() { return FPlastics; }
  const TFurnPlasticList& Plastics() const { return FPlastics; }
  TFurnCutList& Cuts() { return FCuts; }
  const TFurnCutList& Cuts() const { return FCuts; }
  const std::vector<std::unique_ptr<TElemButtInfo>>& ButtInfos() const { return FTempButtList; }

  double Thickness() const { return FThickness; }
  void SetThickness(double Value) { FThickness = Value; }
  double LowZ() const { return FLowZ; }
  double HighZ() const { return FHighZ; }
  double GetMiddleZ() const { return (FLowZ + FHighZ) / 2; }
  double GetZThickness() const { return FHighZ - FLowZ; }
  TFurnTextureOrientation TextureOrientation() const { return FTextureOrientation; }
  void SetTextureOrientation(TFurnTextureOrientation Value);
  double GetTextureAngle() const;
  void SetTextureAngle(double Value) { FTextureAngle = Value; }
  TFurnPanelFaceType FrontFace() const { return FFrontFace; }
  void SetFrontFace(TFurnPanelFaceType Value) { FFrontFace = Value; }
  double InterlayerThickness() const { return FInterlayerThickness; }
  void SetInterlayerThickness(double Value) { FInterlayerThickness = Value; }
  TFurnPanelFaceType BentDirection() const { return FBentDirection; }
  void SetBentDirection(TFurnPanelFaceType Value) { FBentDirection = Value; }
  TFurnPanelKind Kind() const { return FKind; }
  void SetKind(TFurnPanelKind Value) { FKind = Value; }
  bool Bent() const { return FBent; }
  void SetBent(bool Value);
  const T2DElemList* BentContour() const { return FBentContour.get(); }
  void SetBentContour(const T2DElemList* Value);
  TFurnContourMode ForDrawing() const { return FForDrawing; }
  void SetForDrawing(TFurnContourMode Value) { FForDrawing = Value; }
  bool HasArcsOrCircles() const { return FHasArcsOrCircles; }
  bool HasEdging() const { return FHasEdging; }
  double BuildAccuracy() const { return FBuildAccuracy; }
  const T2DPoint& ContourSizeMin() const { return FContourSizeMin; }
  const T2DPoint& ContourSizeMax() const { return FContourSizeMax; }

  // Queries.
  TPlane CalcPanelPlane(TFurnPanelFaceType Side, bool Global);
  bool GetIsContourRectangle();
  bool IsContourRectangle() { return GetIsContourRectangle(); }
  double GetContourWidth();
  double GetContourHeight();
  TFurnPanelFace* FindFace(TFurnPanelFaceType FaceType) const;
  TFurnPanelSide* FindSideFacesByElem(int ElemIndex, std::vector<TFurnPanelSide*>* Faces) const;
  TFurnPanelSide* FindSideFaceByElem(int ElemIndex) const { return FindSideFacesByElem(ElemIndex, nullptr); }
  TFurnPanelSide* FindSideFaceByOrder(int OrderedIndex) const;
  // The texture direction as the model shows it: on a panel whose x axis rises in the
  // model and whose y axis lies level, horizontal and vertical change places.
  TFurnTextureOrientation CalcOrientation(TFurnTextureOrientation Orient);
  // The face the active camera looks at; raises E3DError without a camera.
  TFurnPanelFaceType FindVisibleFace();
  // Whether the edge of a stored element is free: with MaxDistance > 0 no object lies
  // within that distance in front of it, otherwise the camera sees it. False for an
  // element without prepared element.
  bool IsButtVisible(int ElemIndex, double MaxDistance);

  // Coordinates. A bent panel unrolls global points along its bend line; the way back
  // does not bend (callers bend with BentVNTransform first).
  TVector3d V3DGlobalToObject(const TVector3d& V);
  T2DPoint P2DGlobalToObject(const TVector3d& V);
  TVector3d V3DObjectToGlobal(const TVector3d& V);
  TVector3d P2DObjectToGlobal(const T2DPoint& P, double ZPos);
  TVector3d N3DGlobalToObject(const TVector3d& N) { return NGlobalToObject(N); }
  TVector3d N3DObjectToGlobal(const TVector3d& N) { return NObjectToGlobal(N); }
  TVector3d BendVertex(const TVector3d& V) const { return V; }
  TVector3d UnbendVertex(const TVector3d& V) const { return V; }
  // Bends a flat point (and with CalcNormal its normal) onto the bend line; nothing
  // without a bend line.
  void BentVNTransform(TVector3d& P, TVector3d& N, bool CalcNormal);

  // The prepared element of a stored element, nil when it closed no contour.
  T2DElement* FindOrderedElem(int ElemIndex) const;
  void FindOrderedContour(T2DElemList& OutList, TFurnButtList* NewButts) const;

  // Edits; none of them builds unless said.
  void SetContour(const T2DElemList& NewContour);
  void MakeRectangleContour(double Width, double Height);
  void MakeRectangleContour(const T2DPoint& Min, const T2DPoint& Max);
  // On a rectangle only; rebuilds.
  void SetContourWidth(double Value);
  void SetContourHeight(double Value);
  void DeleteContourElem(int Index);
  bool Merge(TFurnPanel& Panel);
  // Mirrors across the panel's y axis (x -> -x).
  void SymmetryOY();
  // Mirrors about the plane at height z parallel to the faces.
  void SymmetryXY(double z);

  // The preparation: ordered contours with band offsets and element records.
  void CalcContourList();
  void FreeContourList();
  // The texture matrix of one of the panel's lists.
  void UpdateListTextureMatrix(TTriangleList& List);

protected:
  // The own build's pieces.
  void BuildSides(const TNestedContour& Contours, TMaterial* Mat, TFurnPlastic* Facing,
                  std::vector<TVectorList>* PointLists, double TopZ, double BottomZ, int& OrderCounter);
  void ApplyCuts();
  // The sweep bodies of band grooves and of band profiles, appended to List.
  void AddButtCutBodies(std::vector<std::unique_ptr<TSolidBody>>& List);
  void AddButtProfileBodies(std::vector<std::unique_ptr<TSolidBody>>& List);
  virtual bool SkipsCuts() const { return false; }
  TMaterial* ButtMaterial(const TFurnButt& Butt) const;

  TFurnContourMode FForDrawing = fcmPart;

private:
  // Both builds' start: accuracy, empty lists and edges, the board's z range.
  void StartBuild();
  void RollButts();
  void JoinCorners(T2DElemList& Contour);
  void JoinElements(T2DElemList& Contour, int Index1, int Index2, int InsertAt);
  void InvalidateRectCache() { FRectDataCalculated = false; }
  void CalcRectData();
  void LoadBentFromXBS(TXBSNode* Node);

  T2DElemList FContour;
  std::unique_ptr<TNestedContour> FContourList;
  TFurnButtList FButts;
  TFurnPlasticList FPlastics;
  TFurnCutList FCuts;
  double FThickness = 1.0;
  T2DPoint FContourSizeMin, FContourSizeMax;
  TFurnTextureOrientation FTextureOrientation = ftoNone;
  double FTextureAngle = 0;
  double FLowZ = 0, FHighZ = 0;
  double FBuildAccuracy = 0;
  std::vector<std::unique_ptr<TElemButtInfo>> FTempButtList;
  bool FRectDataCalculated = false;
  bool FRectContour = false;
  T2DPoint FRectPos, FRectSize;
  bool FBent = false;
  std::unique_ptr<T2DElemList> FBentContour;
  TFurnPanelKind FKind = fpkNone;
  double FInterlayerThickness = 0;
  TFurnPanelFaceType FBentDirection = fpfFront;
  bool FHasArcsOrCircles = false;
  bool FHasEdging = false;
  TFurnPanelFaceType FFrontFace = fpfDefault;
  std::string FBuildError;
};

// The bend line of the older radius form of a bend: one arc Width long about (Pos, 0) of
// radius |R| - Thickness, running counter-clockwise for R > 0. False, with Line
// untouched, when that radius or the width is 0.001 or less.
bool MakeRadiusBendLine(double R, double Pos, double Thickness, double Width, T2DElemList& Line);

// The temporary panel of drawing generation: drawing outline by default, no cuts.
class TFurnPanelCrop : public TFurnPanel {
  KD_OBJECT3D_CLASS(TFurnPanelCrop)
public:
  explicit TFurnPanelCrop(const TObject3DInit& Init);
  explicit TFurnPanelCrop(TDesigner3D* DS) : TFurnPanelCrop(TObject3DInit{DS}) {}

protected:
  bool SkipsCuts() const override { return true; }
};
