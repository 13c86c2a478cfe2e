// Furniture joints: the strip where two panels meet, typically the end face of one
// pressed against a face of the other, seen as two parallel lines. A joint is found
// from the two panels alone; it describes the strip and chooses the line along which an
// installation scheme sets the fasteners. A joint list also rebuilds the joints that
// older elastic blocks keep as records in their parameter sections.
#pragma once

#include "geometry/Vector3D.h"
#include "kernel3d/List3D.h"
#include "platform/Color.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class TDesigner3D;
class TFurnBlock;
class TFurnPanel;
class TInstallationScheme;
class TObject3D;
class TRenderer;
class T3DObjectList;
class TXBSNode;

namespace FurnInstall {
class TFastenerCache;
}

// Where on the panel the joint is: front face, back face or edge.
enum TJointType : uint8_t { jtFront, jtBack, jtSideBar };
// Picks which of the joint's two lines carries the fasteners.
enum TFurnPosition : uint8_t { fpInside, fpOutside, fpUp, fpDown, fpFront, fpBack };

class TFurnitureJoint {
public:
  // Finds the joint of two panels; a pair without one keeps zero points.
  TFurnitureJoint(TFurnPanel* Pan1, TFurnPanel* Pan2);
  // A joint rebuilt around fasteners mounted earlier: the first one tells which line
  // they follow.
  TFurnitureJoint(TFurnPanel* Pan1, TFurnPanel* Pan2, const TList3D& FurnList);
  virtual ~TFurnitureJoint();
  TFurnitureJoint(const TFurnitureJoint&) = delete;
  TFurnitureJoint& operator=(const TFurnitureJoint&) = delete;

  // Recomputes the lines after the panels moved; a pair that no longer meets leaves the
  // joint as it was.
  void Refresh();

  // The parameter interval of the line JPos + JDir*t on one panel: with Mode along one
  // of its straight edges within MinDist, otherwise across its outline.
  static bool FindInterval(const TVector3d& JPos, const TVector3d& JDir, TFurnPanel* Panel, bool Mode, double& t1,
                           double& t2, double MinDist);
  // Along an edge of one panel and across the face of the other, overlapping.
  static bool FindInterval(const TVector3d& JPos, const TVector3d& JDir, TFurnPanel* Panel1, TFurnPanel* Panel2,
                           double& t1, double& t2, double MinDist);
  // The second line when only one was found: the first moved to the depth of a corner
  // of the other panel; the first line itself when no corner lies inside.
  static void FindSecondLine(TFurnPanel* Panel1, TFurnPanel* Panel2, const TVector3d& FstLine1,
                             const TVector3d& FstLine2, TVector3d& ScdLine1, TVector3d& ScdLine2);

  void SwapPanels();
  void InvertDirection();
  // The joint then starts at the line end nearer to Value.
  void SetBasisPoint(const TVector3d& Value);
  void InvertJointPos();
  void SetJointPosition(TFurnPosition Position) { FFurnPosition = Position; }
  // Chooses the fasteners' line by the rule.
  void SetIndent();
  // Reads one stored joint record; the joint then owns a scheme made in DS.
  bool LoadInfo(TDesigner3D* DS, TXBSNode* Node);
  // Gives the scheme's main and additional fasteners the ready items of CacheList to
  // reuse while mounting; nullptr withdraws it. The list is borrowed, so withdraw it
  // before freeing it. Without a scheme there is nothing to hand it to.
  void SetSourceCache(FurnInstall::TFastenerCache* CacheList);
  void DrawBorders(TRenderer* RD, TColor Color, double Transparency);
  static void UnSetHighlited(const TList3D& List);

  // Both panels, a valid scheme of the joint's own and two lines that are not points.
  bool CanMount();
  // Sets the fasteners of the scheme along the chosen line into a new joint block in
  // FurnOwner, after freeing the block mounted before. Scheme (may be nullptr) stands
  // for the joint's own scheme when it is valid; the row then takes that scheme's
  // fasteners and steps throughout.
  void Mount(T3DObjectList* FurnOwner, TInstallationScheme* Scheme);
  // Mount when the joint is selected, else RemoveFasteners.
  void MountSelected(T3DObjectList* FurnOwner, TInstallationScheme* Scheme);
  // Frees the joint block with everything in it.
  void RemoveFasteners();
  // Puts the fasteners of the joint just rebuilt into a fresh joint block.
  void MakeBlock();
  int GetFurnCount(const TInstallationScheme* Scheme) const;
  double CalcStep(const TInstallationScheme* Scheme, int Count, double Length) const;
  TObject3D* FirstFurn() const { return FFirstFurn; }

  TFurnPanel* Panel1() const { return FPanel1; }
  void SetPanel1(TFurnPanel* Value) { FPanel1 = Value; }
  TFurnPanel* Panel2() const { return FPanel2; }
  void SetPanel2(TFurnPanel* Value) { FPanel2 = Value; }
  bool SwappedPanels() const { return FSwappedPanels; }
  TJointType Plane1Type() const { return FPlane1Type; }
  TJointType Plane2Type() const { return FPlane2Type; }
  double Width() const { return FWidth; }
  const TVector3d& WidthDir() const { return FWidthDir; }
  const TVector3d& Dir() const { return FDir; }
  bool Selected() const { return FSelected; }
  void SetSelected(bool Value) { FSelected = Value; }
  TFurnPosition FurnPosition() const { return FFurnPosition; }
  void SetFurnPosition(TFurnPosition Value) { FFurnPosition = Value; }
  TList3D& FurnitureList() { return FFurnitureList; }
  TList3D& AdditionalFurnList() { return FAdditionalFurnList; }
  const std::string& SchemeName() const { return FSchemeName; }
  // Creates an empty scheme of its own in the first panel's designer when none is set.
  TInstallationScheme* GetScheme();
  TInstallationScheme* Scheme() { return GetScheme(); }
  // Lends the joint a scheme (not owned).
  void SetScheme(TInstallationScheme* Value);
  bool SchemeLoaded() const { return FSchemeLoaded; }
  bool FirstPoints() const { return FFirstPoints; }
  TVector3d FrontDir() const;
  void SetFrontDir(const TVector3d& Value);
  const TVector3d& InsideVect() const { return FInsideVect; }
  const TVector3d& BasisPoint() const { return FBasisPoint; }
  TFurnBlock* FurnBlock() const { return FFurnBlock; }
  void SetFurnBlock(TFurnBlock* Value) { FFurnBlock = Value; }
  bool DirInverted() const { return FDirInverted; }
  bool UpdatingOldJoints() const { return FUpdatingOldJoints; }
  bool CheckFurnIntersection() const { return FCheckFurnIntersection; }
  void SetCheckFurnIntersection(bool Value) { FCheckFurnIntersection = Value; }
  bool InvertPanelsMounting() const { return FInvertPanelsMounting; }
  void SetInvertPanelsMounting(bool Value) { FInvertPanelsMounting = Value; }
  const TVector3d& PointStart1() const { return FPointStart1; }
  const TVector3d& PointEnd1() const { return FPointEnd1; }
  const TVector3d& PointStart2() const { return FPointStart2; }
  const TVector3d& PointEnd2() const { return FPointEnd2; }
  // The ends of the line the fasteners follow.
  const TVector3d& PointStart() const { return FFirstPoints ? FPointStart1 : FPointStart2; }
  const TVector3d& PointEnd() const { return FFirstPoints ? FPointEnd1 : FPointEnd2; }
  double Length() const;

private:
  struct TJointLines {
    TVector3d Start1, End1, Start2, End2;
  };
  // The two lines of Pan1 and Pan2 in this order; false when they do not meet. With
  // Refreshing, four segments are cut to the first two instead of refused.
  static bool CalcLines(TFurnPanel* Pan1, TFurnPanel* Pan2, bool Refreshing, TJointLines& Lines);
  static TJointType CalcJointType(TFurnPanel* Panel, const TJointLines& Lines);
  void SetLines(const TJointLines& Lines);
  void CalcWidth();
  void FreeScheme();

  TFurnPanel* FPanel1;
  TFurnPanel* FPanel2;
  bool FSwappedPanels = false;
  TJointType FPlane1Type = jtFront;
  TJointType FPlane2Type = jtFront;
  double FWidth = 0;
  TVector3d FWidthDir;
  bool FSelected = true;
  TVector3d FDir;
  TFurnPosition FFurnPosition = fpInside;
  TList3D FFurnitureList;
  TList3D FAdditionalFurnList;
  std::string FSchemeName;
  TInstallationScheme* FScheme = nullptr;
  bool FFirstPoints = false;
  TVector3d FFrontDir;
  bool FSchemeLoaded = false;
  TVector3d FInsideVect;
  TVector3d FBasisPoint;
  TFurnBlock* FFurnBlock = nullptr;
  TObject3D* FFirstFurn = nullptr;
  bool FDirInverted = false;
  bool FUpdatingOldJoints = false;
  bool FCheckFurnIntersection = true;
  bool FInvertPanelsMounting = false;
  TVector3d FPointStart1, FPointStart2, FPointEnd1, FPointEnd2;
};

// The objects a stored joint ID gathers below an elastic block (not owned).
struct TJointObjects {
  TList3D Panels;
  TList3D Fasteners;
};

class TJointObjectsMap {
public:
  // The entry of ID, made when missing.
  TJointObjects& GetJoint(int ID);
  int Count() const { return static_cast<int>(FItems.size()); }

private:
  std::map<int, std::unique_ptr<TJointObjects>> FItems;
};

// The joints of one furniture block; owns them.
class TFurnitureJointsList {
public:
  int Count() const { return static_cast<int>(FItems.size()); }
  // Checked: an index out of range raises EListError.
  TFurnitureJoint* Items(int Index) const;
  TFurnitureJoint* operator[](int Index) const { return Items(Index); }
  TFurnitureJoint* Add(std::unique_ptr<TFurnitureJoint> Joint);
  void Clear() { FItems.clear(); }

  // Rebuilds the joints an elastic block keeps in its "Joints" records: those with two
  // panels and at least one fastener, of the scheme SchemeName when one is given, and
  // with Selected only those with a selected panel.
  void AddFromElasticBlock(T3DObjectList* Obj, const std::string& SchemeName, bool Selected);
  // Mounts every joint again inside one update of Block, reusing the fasteners each
  // joint held; the update ends and the unused fasteners are freed however it ends.
  void MountAll(T3DObjectList* Block);

private:
  std::vector<std::unique_ptr<TFurnitureJoint>> FItems;
};

// Removes the fasteners of a joint block that intersect, when the scheme asks for it: of
// each colliding pair the one belonging to the scheme's main fastener stays (the last
// one when neither does); parts of one fastener that meet free that fastener only with
// CheckIntersectionInsideFurn.
void RemoveIntersectingFasteners(T3DObjectList* Block, const TInstallationScheme* Scheme);
