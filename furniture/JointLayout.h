// Installation scheme layouts along a joint line: fastener count, start and end of the
// row, pitch, and additional fasteners next to the main ones. Used both by two-panel
// joints and by joint blocks mounted against two planes, each of which tells how to
// create a fastener at a point and move it into its block.
#pragma once

#include "geometry/Vector3D.h"

class TInstallationScheme;
class TObject3D;

class TJointLayout {
public:
  // Start and End are the ends of the line the fasteners follow, Dir its direction.
  // PlaneForm: the twin layouts of joint blocks (few additional fasteners, the rear-wall
  // count over the indented stretch, the additional fastener projected on the line).
  TJointLayout(const TInstallationScheme& Scheme, const TVector3d& Start, const TVector3d& End, const TVector3d& Dir,
               bool PlaneForm);
  virtual ~TJointLayout() = default;
  TJointLayout(const TJointLayout&) = delete;
  TJointLayout& operator=(const TJointLayout&) = delete;

  // The layouts by the scheme's type; nothing without a main fastener.
  void MountFix();
  void MountSymmetric();
  void MountRearWall();
  void Mount();

  // The first main fastener made.
  TObject3D* FirstFurn() const { return FFirstFurn; }

protected:
  // Where a fastener for the line point P is placed (in the block's coordinates while the
  // block still lies at its owner's origin).
  virtual TVector3d Placement(const TVector3d& P) { return P; }
  // A main or additional fastener placed at a placement point, not yet in the block;
  // nullptr when none is made.
  virtual TObject3D* MakeMain(const TVector3d& P) = 0;
  virtual TObject3D* MakeAdditional(const TVector3d& P) = 0;
  virtual void MoveIntoBlock(TObject3D* Obj) = 0;

  const TInstallationScheme& FScheme;
  TVector3d FStart, FEnd, FDir;

private:
  double Length() const;
  // N fasteners from P, Step apart; StepUnbounded: a single fastener whose additional
  // fastener may stand at any distance.
  void MountRow(TVector3d P, bool AdditionalAllowed, int N, const TVector3d& Step, bool StepUnbounded);
  void MountRowFew(TVector3d P, bool AdditionalAllowed, int N, const TVector3d& Step, bool StepUnbounded);
  void MountMain(const TVector3d& P);
  // One additional step from P along D, towards the middle of the joint when D is zero;
  // nothing beyond the joint's ends.
  void MountAdditional(const TVector3d& P, TVector3d D);
  bool AdditionalFits(int N, const TVector3d& Step, bool StepUnbounded, bool AdditionalAllowed) const;

  bool FPlaneForm;
  TObject3D* FFirstFurn = nullptr;
};
