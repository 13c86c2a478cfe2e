/*
 * Turns the camera's angles, pan, zoom and rotation sphere into matrices and view vectors, and
 * stores the settings as XBS or XML. Changed joins the two sides: a setter stores its value and
 * calls it, the cache flags fall, and the next getter rebuilds what it needs. Getters pull one
 * another in: inverses come from their forward matrices, view vectors from the inverse model-view,
 * and outside navigation the projection reads the model-view for its depth range. Update only
 * refreshes the rotation centre and radius, so Changed has to follow it before the matrices show
 * them.
 */
#include "kernel3d/Camera3D.h"

#include "geometry/Matrix3D.h"
#include "geometry/Routines3D.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/Viewport3D.h"
#include "persistence/GeometryStore.h"
#include "persistence/XBSDoc.h"
#include "services/XmlValues.h"

#include <algorithm>
#include <numbers>

namespace {

constexpr double DegToRad = std::numbers::pi / 180;

}  // namespace

TCamera3D::TCamera3D(TDesigner3D* DS) : FDesigner(DS) {}

// AView is dereferenced to find the designer, so it must not be null.
TCamera3D::TCamera3D(TViewport3D* AView) : TCamera3D(AView->DS()) { FView = AView; }

TCamera3D::~TCamera3D() = default;

void TCamera3D::Changed()
{
  // The flags fall before the handlers run, since a handler may ask for a matrix at once and must
  // get one built from the new state.
  std::fill(std::begin(FAvailable), std::end(FAvailable), false);
  if (OnChange) {
    OnChange(this);
  }
  if (FDesigner) {
    if (FDesigner->OnCameraChange) {
      FDesigner->OnCameraChange(this);
    }
    FDesigner->Repaint();
  }
}

void TCamera3D::Update() { UpdateRotCenter(); }

void TCamera3D::UpdateRotCenter()
{
  if (!FDesigner) {
    return;
  }
  TModel3D* model = FDesigner->Model();
  FRotCenter = model->GCenter();
  // The floor keeps the eye off the rotation centre for an empty or point-like model: with
  // FPerspAspect 5 it still stands 0.05 away.
  FRotSphereRad = std::max(model->SphereRad(), 0.01);
}

double TCamera3D::ModelSphereRad() const { return FDesigner ? FDesigner->Model()->SphereRad() : 0.0; }

void TCamera3D::Assign(TCamera3D* Src)
{
  // The copy goes through the stored form, so a setting that SaveToXBS leaves out is not carried
  // over.
  TXBSDoc doc;
  Src->SaveToXBS(&doc);
  LoadFromXBS(&doc);
  // Radius and centre are not part of the stored form and are copied by hand.
  FRotSphereRad = Src->FRotSphereRad;
  FRotCenter = Src->FRotCenter;
}

T2DPoint TCamera3D::ToScreen(const TVector3d& Pos)
{
  return T2DPoint(TransformPointPerspective(Pos, WindowTransformMatrix()));
}

void TCamera3D::SetAnimated(bool Value)
{
  FAnimated = Value;
  Changed();
}

// ---- matrices ----

void TCamera3D::ApplyModelView(TMatrix3D& M)
{
  if (FNavigation) {
    // The look direction is tilted by FAngleX first and turned by FAngleY second; the other way
    // round, the tilt axis would no longer lie sideways to the look.
    TVector3d d = ZAxis;
    RotateVectorAroundAxis(d, XAxis, -FAngleX * DegToRad);
    RotateVectorAroundAxis(d, YAxis, -FAngleY * DegToRad);
    M.LookAt(FNavigPos, FNavigPos + d, YAxis);
    return;
  }
  // Each step is multiplied on the right, so a point meets them bottom up: moved to the rotation
  // centre, turned, then pushed away from the eye. With radius 10 and FPerspAspect 5 the centre
  // ends at z = -50.
  M.Translate(0, 0, -FRotSphereRad * FPerspAspect);
  if (FTrackBall) {
    M.Multiply(QuaternionToMatrix(FRotation));
  } else {
    M.RotateX(FAngleX * DegToRad);
    M.RotateY(FAngleY * DegToRad);
  }
  M.Translate(-FRotCenter);
}

void TCamera3D::ApplyProjection(TMatrix3D& M)
{
  const double r = ModelSphereRad();
  const double aspect = FDesigner ? FDesigner->Aspect() : 1.0;
  if (FNavigation) {
    M.Perspective(FNavigationAngleOfView * DegToRad, aspect, r * 0.001, r * 6);
    return;
  }
  if (FDesigner && FDesigner->Width() > 0 && FDesigner->Height() > 0) {
    // Clip space is two units wide, which makes the pan a count of pixels: 80 in a window 800 wide
    // gives 0.2, again 80 pixels. Standing before the zoom, it is not multiplied by it.
    M.Translate(2 * FMoveX / FDesigner->Width(), 2 * FMoveY / FDesigner->Height(), 0);
  }
  // Zoom stretches the projected picture in x and y only; the eye and the depth range stay put.
  M.Scale(FScale, FScale, 1);
  const double e = FRotSphereRad * FPerspAspect;
  const TVector3d center = FDesigner ? FDesigner->Model()->GCenter() : ZeroVector;
  // The model sphere spans the depths e - d - r to e - d + r, where d is the offset of the
  // rotation centre from the model centre along the view. With e = 50, r = 10 and d = 0 that is 40
  // to 60.
  const double d = PointPlaneDistance(FRotCenter, center, ViewDirection());
  double zNear = -d - r + e;
  double zFar = e + r - d;
  // A perspective needs its near plane in front of the eye, so the near side of the rotation
  // sphere is tried next, then 1. A parallel view may keep a negative value.
  if (FPerspective && zNear < 1) {
    zNear = e - FRotSphereRad;
    if (zNear < 1) {
      zNear = 1;
    }
  }
  if (FDesigner) {
    double nearD = 0, farD = 0;
    // An ApplyModelView that asked for the projection would recurse without end through this call.
    // The designer's range can only widen the one found so far.
    FDesigner->GetDepthRange(ModelViewMatrix(), nearD, farD);
    zNear = std::min(zNear, nearD);
    zFar = std::max(zFar, farD);
  }
  // Keeps the far plane beyond the near one, as the projection divides by their difference: 1 and
  // 0.6 become 1 and 2.
  if (zFar < zNear + Eps) {
    zFar = zNear + 1;
  }
  if (FPerspective) {
    M.Perspective(PerspectiveFovy, aspect, zNear, zFar);
  } else {
    // At zoom 1 the view is two model units high; FScale 0.1 shows 20.
    M.Ortho(-aspect, aspect, -1, 1, zNear, zFar);
  }
}

void TCamera3D::ApplyTransform(TMatrix3D& M)
{
  ApplyProjection(M);
  ApplyModelView(M);
}

void TCamera3D::BuildModelViewMatrix(TMatrix4& Result)
{
  TMatrix3D m;
  m.SetAffine(true);
  ApplyModelView(m);
  Result = m.Matrix;
}

const TMatrix4& TCamera3D::ModelViewMatrix()
{
  // The flag is set only after the build has finished. The result is a reference to a member, so a
  // caller that holds on to it sees the values change at a later rebuild.
  if (!Cached(cModelView)) {
    BuildModelViewMatrix(FCurModelViewMatrix);
    SetCached(cModelView);
  }
  return FCurModelViewMatrix;
}

const TMatrix4& TCamera3D::ProjectionMatrix()
{
  if (!Cached(cProjection)) {
    TMatrix3D m;
    ApplyProjection(m);
    FCurProjectionMatrix = m.Matrix;
    SetCached(cProjection);
  }
  return FCurProjectionMatrix;
}

const TMatrix4& TCamera3D::TransformMatrix()
{
  if (!Cached(cTransform)) {
    TMatrix3D m;
    // Built whole through the virtual ApplyTransform, not from the two cached matrices, so that an
    // override takes effect here.
    ApplyTransform(m);
    FCurTransformMatrix = m.Matrix;
    SetCached(cTransform);
  }
  return FCurTransformMatrix;
}

const TMatrix4& TCamera3D::WindowTransformMatrix()
{
  if (!Cached(cWindowTransform)) {
    const double w = FDesigner ? FDesigner->Width() : 0;
    const double h = FDesigner ? FDesigner->Height() : 0;
    TMatrix3D m;
    // Read bottom up: clip coordinates are shifted to start at the top left corner, scaled to
    // pixels with y flipped, then moved half a pixel. For a width of 800, x = -1 gives -0.5 and x
    // = 1 gives 799.5.
    m.Translate(-0.5, -0.5, 0);
    m.Scale(w / 2, -h / 2, 1);
    m.Translate(1, -1, 0);
    m.Multiply(TransformMatrix());
    FCurWindowTransformMatrix = m.Matrix;
    SetCached(cWindowTransform);
  }
  return FCurWindowTransformMatrix;
}

namespace {

const TMatrix4& Inverse(const TMatrix4& Forward, TMatrix4& Cache)
{
  // Forward is itself a cached matrix, so the inversion works on a copy.
  Cache = Forward;
  InvertMatrixInPlace(Cache);
  return Cache;
}

}  // namespace

const TMatrix4& TCamera3D::InvProjectionMatrix()
{
  if (!Cached(cInvProjection)) {
    Inverse(ProjectionMatrix(), FCurInvProjectionMatrix);
    SetCached(cInvProjection);
  }
  return FCurInvProjectionMatrix;
}

const TMatrix4& TCamera3D::InvModelViewMatrix()
{
  if (!Cached(cInvModelView)) {
    Inverse(ModelViewMatrix(), FCurInvModelViewMatrix);
    SetCached(cInvModelView);
  }
  return FCurInvModelViewMatrix;
}

const TMatrix4& TCamera3D::InvTransformMatrix()
{
  if (!Cached(cInvTransform)) {
    Inverse(TransformMatrix(), FCurInvTransformMatrix);
    SetCached(cInvTransform);
  }
  return FCurInvTransformMatrix;
}

const TMatrix4& TCamera3D::InvWindowTransformMatrix()
{
  if (!Cached(cInvWindowTransform)) {
    Inverse(WindowTransformMatrix(), FCurInvWindowTransformMatrix);
    SetCached(cInvWindowTransform);
  }
  return FCurInvWindowTransformMatrix;
}

const TVector3d& TCamera3D::ViewPosition()
{
  if (!Cached(cViewPosition)) {
    // In eye space the eye is the origin. A parallel view has no such point, so one ten sphere
    // radii behind the origin stands in for it.
    const TVector3d p = FPerspective ? ZeroVector : TVector3d(0, 0, 10 * FRotSphereRad);
    FCurViewPosition = TransformPoint(p, InvModelViewMatrix());
    SetCached(cViewPosition);
  }
  return FCurViewPosition;
}

const TVector3d& TCamera3D::ViewDirection()
{
  if (!Cached(cViewDirection)) {
    // The eye looks along its own -Z, which the inverse model-view carries into model space; the
    // up and right vectors are its Y and X axes taken the same way.
    FCurViewDirection = TransformDirection({0, 0, -1}, InvModelViewMatrix());
    SetCached(cViewDirection);
  }
  return FCurViewDirection;
}

const TVector3d& TCamera3D::UpDirection()
{
  if (!Cached(cUpDirection)) {
    FCurUpDirection = TransformDirection(YAxis, InvModelViewMatrix());
    SetCached(cUpDirection);
  }
  return FCurUpDirection;
}

const TVector3d& TCamera3D::RightDirection()
{
  if (!Cached(cRightDirection)) {
    FCurRightDirection = TransformDirection(XAxis, InvModelViewMatrix());
    SetCached(cRightDirection);
  }
  return FCurRightDirection;
}

// ---- setters ----

void TCamera3D::UpdateRotation()
{
  // A temporary object combines the two turns into a quaternion, so FRotation follows the angles.
  // In trackball mode this replaces the free rotation as well.
  auto probe = TObject3D::CreateTemp<TObject3D>(nullptr);
  probe->RotateX(FAngleX * DegToRad);
  probe->RotateInCurSys(YAxis, FAngleY * DegToRad);
  FRotation = probe->Rotation();
  // The helper is released before Changed calls any handler.
  probe.reset();
  Update();
  Changed();
}

void TCamera3D::SetAngleX(double Value)
{
  if (FNavigation) {
    // Keeps the walking view away from the vertical, where the look direction would be parallel to
    // the up vector given to LookAt.
    Value = std::clamp(Value, -75.0, 75.0);
  }
  FAngleX = NormalizeAngle180(Value);
  // The iso angles keep the last free view, so FFixedProjection has to be set before the angles of
  // a standard view are.
  if (!FFixedProjection) {
    FIsoAngleX = FAngleX;
  }
  UpdateRotation();
}

void TCamera3D::SetAngleY(double Value)
{
  FAngleY = NormalizeAngle180(Value);
  if (!FFixedProjection) {
    FIsoAngleY = FAngleY;
  }
  UpdateRotation();
}

void TCamera3D::SetMoveX(double Value)
{
  FMoveX = Value;
  Changed();
}

void TCamera3D::SetMoveY(double Value)
{
  FMoveY = Value;
  Changed();
}

void TCamera3D::SetScale(double Value)
{
  // The lower limit also keeps the zoom above zero, so that the projection can be inverted.
  FScale = std::clamp(Value, MinScale, MaxScale);
  Update();
  Changed();
}

void TCamera3D::ViewAllOfDesigner()
{
  if (FDesigner) {
    FDesigner->ViewAll(-1, false);
  }
}

void TCamera3D::SetPerspective(bool Value)
{
  if (FPerspective == Value) {
    return;
  }
  FPerspective = Value;
  Update();
  Changed();
  // Only a camera that belongs to a viewport has the model fitted again.
  if (FView) {
    ViewAllOfDesigner();
  }
}

void TCamera3D::SetPerspAspect(double Value)
{
  // With at least two radii between eye and rotation centre, the near side of the sphere stays one
  // radius or more in front of the eye.
  FPerspAspect = std::max(Value, MinPerspAspect);
  Update();
  // The new eye distance changes every matrix even when no fitting follows.
  Changed();
  ViewAllOfDesigner();
}

void TCamera3D::SetNavigation(bool Value)
{
  if (FNavigation == Value) {
    return;
  }
  FNavigation = Value;
  // Setting the same angle again applies the navigation limit, so a top view at 90 becomes 75, and
  // it also calls Changed. Leaving navigation does not bring the old angle back.
  SetAngleX(FAngleX);
  ViewAllOfDesigner();
}

void TCamera3D::SetNavigationPosition(const TVector3d& Value)
{
  // For a model centred on the origin, an eye within five radii keeps the whole sphere inside the
  // far plane of six. Other positions are ignored, and without a designer the radius is 0 and none
  // is accepted.
  if (Value.Length() < 5 * ModelSphereRad()) {
    FNavigPos = Value;
    Changed();
  }
}

void TCamera3D::SetNavigationAngleOfView(double Value)
{
  FNavigationAngleOfView = std::clamp(Value, MinNavigationAngle, MaxNavigationAngle);
  Changed();
}

TProjection3d TCamera3D::Projection() const
{
  if (!FFixedProjection) {
    return FPerspective ? p3dPerspective : p3dIsometric;
  }
  struct TStandardView {
    double X, Y;
    TProjection3d P;
  };
  static constexpr TStandardView Views[] = {{0, 0, p3dFront},   {0, 180, p3dBack}, {0, 90, p3dLeft},
                                            {0, -90, p3dRight}, {90, 0, p3dTop},   {-90, 0, p3dBottom}};
  // Both angles must match within Eps: 0 and 90 give p3dLeft, while a fixed view at 0 and 45
  // matches no row and counts as isometric.
  for (const TStandardView& v : Views) {
    if (std::fabs(FAngleX - v.X) < Eps && std::fabs(FAngleY - v.Y) < Eps) {
      return v.P;
    }
  }
  return p3dIsometric;
}

void TCamera3D::SetTrackBall(bool Value)
{
  if (FTrackBall == Value) {
    return;
  }
  FTrackBall = Value;
  // Switching off drops the free rotation and returns to the view of the stored angles.
  if (!FTrackBall) {
    UpdateRotation();
  }
}

void TCamera3D::SetRotation(const TQuaternion& Value)
{
  // Outside trackball mode FRotation is derived from the angles, and the next angle change would
  // overwrite a value set here.
  if (!FTrackBall) {
    throw E3DError("Camera is not in trackball mode");
  }
  FRotation = Value;
  Changed();
}

// ---- storage ----

void TCamera3D::SaveToXBS(TXBSNode* Node) const
{
  // The names are the contract with LoadFromXBS. The iso angles and the rotation sphere are not
  // written.
  Node->WriteBool("Navigation", FNavigation);
  Node->WriteBool("Trackball", FTrackBall);
  Node->WriteFloat("AngleX", FAngleX);
  Node->WriteFloat("AngleY", FAngleY);
  Node->WriteFloat("MoveX", FMoveX);
  Node->WriteFloat("MoveY", FMoveY);
  Node->WriteFloat("Scale", FScale);
  Node->WriteBool("Fixed", FFixedProjection);
  WriteVectorToXBSChild(*Node, "FixedPos", FFixedProjectionPos);
  Node->WriteBool("Perspective", FPerspective);
  Node->WriteFloat("PerspAspect", FPerspAspect);
  WriteVectorToXBSChild(*Node, "NavPos", FNavigPos);
  Node->WriteFloat("NavAngleOfView", FNavigationAngleOfView);
  WriteQuaternionToXBS(*Node, "NavRot", FRotation);
}

// Stored values are taken as they are, without the setters' limits. A missing zoom or eye
// distance keeps its default: zero would make the projection degenerate.
void TCamera3D::LoadFromXBS(TXBSNode* Node)
{
  if (!Node) {
    return;
  }
  // Fields are assigned directly, as a setter would call Changed with the camera half loaded. The
  // rotation sphere stays as it was until Update.
  FNavigation = Node->ReadBool("Navigation");
  FTrackBall = Node->ReadBool("Trackball");
  FAngleX = Node->ReadFloat("AngleX");
  FAngleY = Node->ReadFloat("AngleY");
  FMoveX = Node->ReadFloat("MoveX");
  FMoveY = Node->ReadFloat("MoveY");
  FScale = Node->ReadFloat("Scale", 1.0);
  FFixedProjection = Node->ReadBool("Fixed");
  FFixedProjectionPos = ReadVectorFromXBSChild(Node, "FixedPos");
  FPerspective = Node->ReadBool("Perspective");
  FPerspAspect = Node->ReadFloat("PerspAspect", 5.0);
  FNavigPos = ReadVectorFromXBSChild(Node, "NavPos");
  FNavigationAngleOfView = Node->ReadFloat("NavAngleOfView");
  FRotation = ReadQuaternionFromXBS(Node, "NavRot");
  Changed();
}

void TCamera3D::SaveToXml(pugi::xml_node Node) const
{
  // The false passed with a flag equals the default LoadFromXml uses for it; the two have to
  // agree.
  XmlWriteBool(Node, "Navigation", FNavigation, false);
  XmlWriteBool(Node, "Trackball", FTrackBall, false);
  XmlWriteFloat(Node, "AngleX", FAngleX);
  XmlWriteFloat(Node, "AngleY", FAngleY);
  XmlWriteFloat(Node, "MoveX", FMoveX);
  XmlWriteFloat(Node, "MoveY", FMoveY);
  XmlWriteFloat(Node, "Scale", FScale);
  XmlWriteBool(Node, "Fixed", FFixedProjection, false);
  pugi::xml_node fixedPos = Node.append_child("FixedPos");
  XmlWriteFloat(fixedPos, "x", FFixedProjectionPos.x);
  XmlWriteFloat(fixedPos, "y", FFixedProjectionPos.y);
  XmlWriteFloat(fixedPos, "z", FFixedProjectionPos.z);
  XmlWriteBool(Node, "Perspective", FPerspective, false);
  XmlWriteFloat(Node, "PerspAspect", FPerspAspect);
  XmlWriteFloat(Node, "NavX", FNavigPos.x);
  XmlWriteFloat(Node, "NavY", FNavigPos.y);
  XmlWriteFloat(Node, "NavZ", FNavigPos.z);
  XmlWriteFloat(Node, "NavAngleOfView", FNavigationAngleOfView);
  XmlWriteFloat(Node, "Navqx", FRotation.ImagPart.x);
  XmlWriteFloat(Node, "Navqy", FRotation.ImagPart.y);
  XmlWriteFloat(Node, "Navqz", FRotation.ImagPart.z);
  XmlWriteFloat(Node, "Navqw", FRotation.RealPart);
}

void TCamera3D::LoadFromXml(pugi::xml_node Node)
{
  FNavigation = XmlReadBool(Node, "Navigation", false);
  FTrackBall = XmlReadBool(Node, "Trackball", false);
  FAngleX = XmlReadFloat(Node, "AngleX", 0);
  FAngleY = XmlReadFloat(Node, "AngleY", 0);
  FMoveX = XmlReadFloat(Node, "MoveX", 0);
  FMoveY = XmlReadFloat(Node, "MoveY", 0);
  FScale = XmlReadFloat(Node, "Scale", 1.0);
  FFixedProjection = XmlReadBool(Node, "Fixed", false);
  const pugi::xml_node fixedPos = Node.child("FixedPos");
  FFixedProjectionPos = {XmlReadFloat(fixedPos, "x", 0), XmlReadFloat(fixedPos, "y", 0),
                         XmlReadFloat(fixedPos, "z", 0)};
  // A missing entry gives a parallel view, although a new camera starts in perspective.
  FPerspective = XmlReadBool(Node, "Perspective", false);
  FPerspAspect = XmlReadFloat(Node, "PerspAspect", 5.0);
  FNavigPos = {XmlReadFloat(Node, "NavX", 0), XmlReadFloat(Node, "NavY", 0), XmlReadFloat(Node, "NavZ", 0)};
  FNavigationAngleOfView = XmlReadFloat(Node, "NavAngleOfView", 0);
  FRotation = {{XmlReadFloat(Node, "Navqx", 0), XmlReadFloat(Node, "Navqy", 0), XmlReadFloat(Node, "Navqz", 0)},
               XmlReadFloat(Node, "Navqw", 0)};
  // One call after the last field, so handlers see the complete state.
  Changed();
}
