// The view of one viewport onto its designer's model: view angles, pan, zoom, the choice
// of perspective or parallel projection, the walk-through mode and a free trackball
// rotation. The matrices are built on demand and cached until the next change; window
// pixels have their origin top left, y downwards and pixel centres on integers.
#pragma once

#include "geometry/Geometry2D.h"
#include "geometry/Vector3D.h"

#include <functional>
#include <memory>

namespace pugi {
class xml_node;
}

class TDesigner3D;
class TViewport3D;
class TCamera3D;
class TMatrix3D;
class TXBSNode;
struct TPoint;

enum TProjection3d : uint8_t {
  p3dNone,
  p3dFront,
  p3dBack,
  p3dLeft,
  p3dRight,
  p3dTop,
  p3dBottom,
  p3dIsometric,
  p3dPerspective,
  p3dAutoStandart,
  p3dAutoLeft,
  p3dAutoRight,
  p3dAutoTop,
  p3dAutoBottom,
  p3dAllowRotate,
};

using TCameraNotifyEvent = std::function<void(TCamera3D* Sender)>;

class TCamera3D {
public:
  static constexpr double MinScale = 1e-6;
  static constexpr double MaxScale = 10000000;
  static constexpr double MinPerspAspect = 2;
  static constexpr double MinNavigationAngle = 15;
  static constexpr double MaxNavigationAngle = 120;
  // The field of view of the perspective projection: 30 degrees as a single.
  static constexpr double PerspectiveFovy = static_cast<double>(static_cast<float>(30 * 3.14159265358979323846 / 180));

  explicit TCamera3D(TDesigner3D* DS);
  explicit TCamera3D(TViewport3D* AView);
  TCamera3D(const TCamera3D&) = delete;
  TCamera3D& operator=(const TCamera3D&) = delete;
  virtual ~TCamera3D();

  // What a kind of camera overrides: its projection, its view and the reaction to a change.
  virtual void ApplyProjection(TMatrix3D& M);
  virtual void ApplyModelView(TMatrix3D& M);
  virtual void ApplyTransform(TMatrix3D& M);
  virtual void Changed();
  // One degree per pixel; TopViewOnly keeps AngleX in [-5, 90].
  virtual void RotateCamera(const TPoint& OldPos, const TPoint& NewPos, bool TopViewOnly);

  // Navigation.
  void SetProjection(TProjection3d Value);
  void RotateTo(const TVector3d& NewViewDir);
  void RotateLeft(const TQuaternion& Quaternion);
  void RotateRight(const TQuaternion& Quaternion);
  void Zoom(double Factor);
  // Keeps the pixel under the mouse in place.
  void SetScaleFromPoint(double NewScale, const TPoint& MousePos);
  // Keeps the window position of a model point.
  void SetScaleFromPoint(double NewScale, const TVector3d& Pos3);
  bool IsAnglesEqualTo(double FiX, double FiY) const;
  void AnimateTo(TCamera3D* Dest);
  void AnimateTo(const TQuaternion& ARotation);
  void AnimateTo(double NewAngleX, double NewAngleY);
  // Changes between the outermost pair play as one animation.
  void BeginAnimate();
  void EndAnimate();

  // The rotation centre and sphere follow the model's bounds.
  void Update();
  void UpdateRotCenter();
  void Assign(TCamera3D* Src);
  T2DPoint ToScreen(const TVector3d& Pos);

  void SaveToXBS(TXBSNode* Node) const;
  void LoadFromXBS(TXBSNode* Node);
  void SaveToXml(pugi::xml_node Node) const;
  void LoadFromXml(pugi::xml_node Node);

  // Walking is done by the designer; the camera itself does not move.
  void TranslatePosition(double /*Val*/) {}
  void TranslateSide(double /*Val*/) {}
  void TranslateHeight(double /*Val*/) {}

  TDesigner3D* DS() const { return FDesigner; }
  TViewport3D* View() const { return FView; }
  TCameraNotifyEvent OnChange;

  bool Animated() const { return FAnimated; }
  void SetAnimated(bool Value);

  const TMatrix4& ProjectionMatrix();
  const TMatrix4& ModelViewMatrix();
  const TMatrix4& TransformMatrix();
  const TMatrix4& WindowTransformMatrix();
  const TMatrix4& InvProjectionMatrix();
  const TMatrix4& InvModelViewMatrix();
  const TMatrix4& InvTransformMatrix();
  const TMatrix4& InvWindowTransformMatrix();
  const TVector3d& ViewPosition();
  const TVector3d& ViewDirection();
  const TVector3d& UpDirection();
  const TVector3d& RightDirection();

  double AngleX() const { return FAngleX; }
  void SetAngleX(double Value);
  double AngleY() const { return FAngleY; }
  void SetAngleY(double Value);
  double IsoAngleX() const { return FIsoAngleX; }
  double IsoAngleY() const { return FIsoAngleY; }
  double MoveX() const { return FMoveX; }
  void SetMoveX(double Value);
  double MoveY() const { return FMoveY; }
  void SetMoveY(double Value);
  double Scale() const { return FScale; }
  void SetScale(double Value);
  bool FixedProjection() const { return FFixedProjection; }
  void SetFixedProjection(bool Value) { FFixedProjection = Value; }
  const TVector3d& FixedProjectionPos() const { return FFixedProjectionPos; }
  void SetFixedProjectionPos(const TVector3d& Value) { FFixedProjectionPos = Value; }
  bool Perspective() const { return FPerspective; }
  void SetPerspective(bool Value);
  double PerspAspect() const { return FPerspAspect; }
  void SetPerspAspect(double Value);
  bool Navigation() const { return FNavigation; }
  void SetNavigation(bool Value);
  const TVector3d& NavigationPosition() const { return FNavigPos; }
  void SetNavigationPosition(const TVector3d& Value);
  double NavigationAngleOfView() const { return FNavigationAngleOfView; }
  void SetNavigationAngleOfView(double Value);
  TProjection3d Projection() const;
  bool TrackBall() const { return FTrackBall; }
  void SetTrackBall(bool Value);
  const TQuaternion& Rotation() const { return FRotation; }
  void SetRotation(const TQuaternion& Value);
  const TVector3d& RotCenter() const { return FRotCenter; }
  double RotSphereRad() const { return FRotSphereRad; }

  // For the animation of the navigation.
  TCamera3D* SrcAnimateCamera() const { return FSrcAnimateCamera.get(); }
  int AnimateCount() const { return FAnimateCount; }
  bool IsAnimating() const { return FIsAnimating || FAnimateCount > 0; }

private:
  enum TCache : uint8_t {
    cProjection,
    cModelView,
    cTransform,
    cWindowTransform,
    cInvProjection,
    cInvModelView,
    cInvTransform,
    cInvWindowTransform,
    cViewPosition,
    cViewDirection,
    cUpDirection,
    cRightDirection,
    cCount
  };

  void UpdateRotation();
  void BuildModelViewMatrix(TMatrix4& M);
  void ViewAllOfDesigner();
  bool Cached(TCache C) const { return FAvailable[C]; }
  void SetCached(TCache C) { FAvailable[C] = true; }
  double ModelSphereRad() const;
  std::unique_ptr<TCamera3D> NewCopy();
  // The viewport's window rectangle; the whole window for a camera without viewport.
  void WindowRect(double& WLeft, double& WWidth, double& WBottom, double& WHeight) const;

  TDesigner3D* FDesigner = nullptr;
  TViewport3D* FView = nullptr;
  bool FAnimated = false;
  bool FNavigation = false;
  bool FPerspective = true;
  TQuaternion FRotation = IdentityQuaternion;
  double FMoveY = 0, FMoveX = 0;
  double FAngleX = 0, FAngleY = 0;
  double FIsoAngleX = 0, FIsoAngleY = 0;
  double FScale = 1.0;
  double FPerspAspect = 5.0;
  double FNavigationAngleOfView = 60;
  TVector3d FNavigPos;
  bool FFixedProjection = false;
  TVector3d FFixedProjectionPos;
  TMatrix4 FCurProjectionMatrix = IdentityMatrix, FCurModelViewMatrix = IdentityMatrix,
           FCurTransformMatrix = IdentityMatrix, FCurWindowTransformMatrix = IdentityMatrix,
           FCurInvProjectionMatrix = IdentityMatrix, FCurInvModelViewMatrix = IdentityMatrix,
           FCurInvTransformMatrix = IdentityMatrix, FCurInvWindowTransformMatrix = IdentityMatrix;
  TVector3d FCurViewPosition, FCurViewDirection, FCurUpDirection, FCurRightDirection;
  bool FAvailable[cCount] = {};
  bool FTrackBall = false;
  TVector3d FRotCenter;
  double FRotSphereRad = 1.0;
  std::unique_ptr<TCamera3D> FSrcAnimateCamera;
  int FAnimateCount = 0;
  bool FIsAnimating = false;
};
