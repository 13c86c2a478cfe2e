// Joint blocks are furniture blocks in datum mode fdmJoint holding the fasteners of one
// joint plus a length marker; they also store, as text, the joint's length vector and a
// copy of its installation scheme. That is enough to remount the block without the
// panels, e.g. after a stretch, after the scheme changed, or to produce the 300 mm sample
// block shown for a scheme. Local frame: the joint goes from the origin along +Z, panel
// one is the y = 0 plane facing +Y and panel two the x = 0 plane facing -X.
#pragma once

#include "geometry/Vector3D.h"

#include <cstdint>
#include <memory>
#include <string>

class TDesigner3D;
class TFurnBlock;
class TInstallationScheme;
class TTriangleList;
class TXBSNode;

// Joint data longer than this, as text, are not read: a joint block's data are a few
// kilobytes at most.
inline constexpr size_t MaxJointDataText = 4u << 20;

class TBaseFurnJointData {
public:
  // Size (0, 0, +-L): the sign tells whether the points run along Direction.
  TBaseFurnJointData(const TVector3d& PointStart, const TVector3d& PointEnd, const TVector3d& Direction,
                     const TInstallationScheme& NewScheme);
  // Size = PointEnd - PointStart.
  TBaseFurnJointData(const TVector3d& PointStart, const TVector3d& PointEnd, const TInstallationScheme& NewScheme);
  // An empty scheme in Ds, zero size.
  explicit TBaseFurnJointData(TDesigner3D* Ds);
  // The same, then the stored text; damaged text reads as empty joint data.
  TBaseFurnJointData(TDesigner3D* Ds, const std::string& JointData);
  ~TBaseFurnJointData();
  TBaseFurnJointData(const TBaseFurnJointData&) = delete;
  TBaseFurnJointData& operator=(const TBaseFurnJointData&) = delete;

  const TVector3d& Size() const { return FSize; }
  void SetSize(const TVector3d& Value) { FSize = Value; }
  TInstallationScheme& Scheme() const { return *FScheme; }
  // Keeps a copy of Value.
  void SetScheme(const TInstallationScheme& Value);

  // A compressed XBS document with "x", "y", "z" and a child "Scheme", as a string.
  std::string DataString() const;
  // Nothing for empty text. Text too long, damaged or nested too deep leaves zero size
  // and an empty scheme: joint data come from files.
  void LoadFromString(const std::string& Data);
  void SaveToXBS(TXBSNode* Node) const;
  void LoadFromXbs(TXBSNode* Node);

private:
  void Reset();

  TVector3d FSize;
  std::unique_ptr<TInstallationScheme> FScheme;
};

struct TPlaneJointMountData {
  TVector3d PointStart, PointEnd, Dir;
  TInstallationScheme* Scheme = nullptr;
  TFurnBlock* Block = nullptr;
  TPlane Plane1, Plane2;
};

// A joint given by two planes instead of two panels.
class TFurnPlaneJoint {
public:
  TFurnPlaneJoint(const TTriangleList& Plane1, const TTriangleList& Plane2, double P1ZThick, double P2ZThick,
                  double HingeOffset);
  TFurnPlaneJoint(const TPlane& Plane1, const TPlane& Plane2, const TVector3d& PtEnd, double P1ZThick,
                  double P2ZThick, double HingeOffset);
  ~TFurnPlaneJoint();
  TFurnPlaneJoint(const TFurnPlaneJoint&) = delete;
  TFurnPlaneJoint& operator=(const TFurnPlaneJoint&) = delete;

  // The parameter interval of the line JPos + JDir*t over the vertices of a triangle set,
  // or the overlap of the intervals over two sets.
  static bool FindIntervals(const TVector3d& JPos, const TVector3d& JDir, const TTriangleList& Plane, double& t1,
                            double& t2);
  static bool FindIntervals(const TVector3d& JPos, const TVector3d& JDir, const TTriangleList& Plane1,
                            const TTriangleList& Plane2, double& t1, double& t2);

  // Mounts the block anew by JointData's scheme; without remounting the block is
  // cleared first. A scheme that is not valid leaves the block as it was.
  void Remount(TFurnBlock* Block, TBaseFurnJointData& JointData);

  // Remounts a joint block from its own joint data with new panel thicknesses (0 keeps
  // the stored one); nothing for a block without joint data.
  static void RemountFurnBlock(TFurnBlock* Block, double Thickness1, double Thickness2);
  static void RemountFurnBlock(TFurnBlock* Block, TBaseFurnJointData& NewData);
  // To a new end point; raises for a block without joint data.
  static void RemountFurnBlock(TFurnBlock* Block, const TVector3d& PEnd, bool Remounting);
  static void RemountFurnBlock(TFurnBlock* Block, const TInstallationScheme& NewScheme);

  // Turns the block so that its +Z becomes NewZ (block coordinates).
  static void RotateBlock(TFurnBlock* Block, const TVector3d& NewZ);
  // Turns the block so that its +Z becomes NewZ (global) and, with MoveStart, moves its
  // origin to NewValue (block coordinates, taken before the turn).
  static void RotateAndResizeBlock(TFurnBlock* Block, const TVector3d& NewZ, const TVector3d& NewValue,
                                   bool MoveStart);

  int32_t UniqueID() const { return FUniqueID; }
  bool Created() const { return FCreated; }
  double Length() const { return FLength; }
  const TVector3d& Dir() const { return FDir; }
  const TVector3d& PointStart() const { return FPointStart; }
  const TVector3d& PointEnd() const { return FPointEnd; }
  bool Remounting() const { return FRemounting; }
  void SetRemounting(bool Value) { FRemounting = Value; }

private:
  void StoreSizes(double P1ZThick, double P2ZThick, double HingeOffset);
  // The block's objects go to a cache the scheme's records reuse; the layouts of the
  // joint's scheme type set the fasteners against the two planes; a new marker and the
  // new joint data follow. What is not reused is freed.
  void MountPlaneJoint(TPlaneJointMountData& Data);

  int32_t FUniqueID = 0;
  bool FCreated = false;
  TPlane FPlane1, FPlane2;
  TVector3d FDir;
  TInstallationScheme* FScheme = nullptr;
  bool FSchemeLoaded = false;
  TVector3d FPointStart, FPointEnd;
  double FLength = 0;
  double FP1Thick = 0, FP2Thick = 0;
  double FHingeOffset = 0;
  bool FRemounting = false;
};
