/*
 * Ties one scene to its renderer, canvas, viewports, lights and materials, and passes view
 * questions on to the camera of the active viewport. Viewports enter and leave the list through
 * AddViewportToList and RemoveViewportFromList, which also keep the active one valid. Changes to
 * the model or window mark the cameras as changed, while changes to build settings rebuild the
 * model. Picking runs the other way, turning a window point into a ray in model space. Objects are
 * created and released in a set order, because the model's objects use the lists around it.
 */
#include "kernel3d/Designer3D.h"

#include "geometry/Matrix3D.h"
#include "kernel3d/Camera3D.h"
#include "kernel3d/ColorConvert.h"
#include "kernel3d/LightSource.h"
#include "kernel3d/Material.h"
#include "kernel3d/MeshFilling.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/RayInfo.h"
#include "kernel3d/SolidKernelLoader.h"
#include "kernel3d/Viewport3D.h"
#include "persistence/AppEnvironment.h"
#include "persistence/XBSNode.h"

#include <algorithm>
#include <charconv>
#include <cmath>


TDesigner3D::TDesigner3D(TRenderer* ARender)
{
  AddViewport();
  if (ARender) {
    // A renderer handed in is borrowed and must outlive the designer. Otherwise an own null
    // renderer takes its place, so FRender can be used without checks.
    FRender = ARender;
  } else {
    FOwnRender = std::make_unique<TNullRenderer>();
    FRender = FOwnRender.get();
  }
  FRender->SetDS(this);
  FCanvas = FRender->CreateCanvas();
  FIDGen = std::make_unique<TUIDGenerator>();
  FLayerList = std::make_unique<TList3D>();
  FLightList = std::make_unique<TLightSourceList>(this);
  FModel = std::make_unique<TModel3D>(this);
  FModel->SetName("Model");
  FActiveRoot = FModel.get();
  FMtList = std::make_unique<TMaterialList>(FRender);
  FGLUTesselator = NewMeshTesselator();
}

TDesigner3D::~TDesigner3D()
{
  // The layers leave the layer list and the lights the light list while the model frees
  // them.
  FModel.reset();
  FActiveRoot = nullptr;
  FLightList.reset();
  FLayerList.reset();
  FreeViewports();
  // The material list was built on the renderer and the canvas was created by it, so both go
  // before FOwnRender.
  FMtList.reset();
  DeleteMeshTesselator(FGLUTesselator);
  FIDGen.reset();
  FCanvas.reset();
  FOwnRender.reset();
  FOwnEnvironment.reset();
}

void TDesigner3D::SetModel(std::unique_ptr<TModel3D> Value)
{
  // Has to be read before the move replaces the old model. The root follows the new model only if
  // it was the old model itself or was not set.
  const bool rootWasModel = FActiveRoot == FModel.get();
  FModel = std::move(Value);
  if (rootWasModel || !FActiveRoot) {
    FActiveRoot = FModel.get();
  }
  UpdateCameras();
}

void TDesigner3D::Repaint() { FRender->Repaint(); }
void TDesigner3D::Update() { FRender->Update(); }

void TDesigner3D::EndUpdate()
{
  // Set before the repaint, so that the request finds drawing allowed again.
  FCanDraw = true;
  Repaint();
}

void TDesigner3D::UpdateTextureCoord()
{
  FModel->CalcTextureMatrix();
  Repaint();
}

// Covers the cameras of all viewports, not just the active one, since a new model or window size
// affects every view.
void TDesigner3D::UpdateCameras()
{
  ++FUpdateCamerasCount;
  for (TViewport3D* view : FViewPorts) {
    view->Camera()->Changed();
  }
}

// ---- viewports ----

TViewport3D* TDesigner3D::AddViewport() { return new TViewport3D(this); }

void TDesigner3D::DeleteViewport(TViewport3D* View)
{
  // Only the address is compared, so a null, foreign or already removed viewport is ignored.
  if (std::find(FViewPorts.begin(), FViewPorts.end(), View) != FViewPorts.end()) {
    delete View;
  }
}

// AddViewport stores nothing itself; LoadViewports counts on a new viewport being entered here by
// the time AddViewport returns. The first one to enter becomes active.
void TDesigner3D::AddViewportToList(TViewport3D* View)
{
  FViewPorts.push_back(View);
  if (!FActiveViewport) {
    SetActiveViewport(View);
  }
}

void TDesigner3D::RemoveViewportFromList(TViewport3D* View)
{
  const auto it = std::find(FViewPorts.begin(), FViewPorts.end(), View);
  if (it == FViewPorts.end()) {
    return;
  }
  FViewPorts.erase(it);
  if (FActiveViewport == View) {
    FActiveViewport = nullptr;
    // The last remaining viewport takes over and its camera is announced; with none left the
    // active one stays null.
    SetActiveViewport(FViewPorts.empty() ? nullptr : FViewPorts.back());
  }
}

void TDesigner3D::FreeViewports()
{
  // The loop ends only because a viewport leaves the list, through RemoveViewportFromList, while
  // it is deleted. OnCameraChange may fire on the way, as the viewports still left become active
  // in turn.
  while (!FViewPorts.empty()) {
    delete FViewPorts.back();
  }
}

TViewport3D* TDesigner3D::GetViewports(int Index) const
{
  if (Index < 0 || Index >= ViewportCount()) {
    RaiseListIndexError(Index);
  }
  return FViewPorts[static_cast<size_t>(Index)];
}

void TDesigner3D::SetActiveViewport(TViewport3D* Value)
{
  FActiveViewport = Value;
  // Clearing the active viewport is not announced, as there is no camera to pass.
  if (Value && OnCameraChange) {
    OnCameraChange(Value->Camera());
  }
}

TCamera3D* TDesigner3D::Camera() const { return FActiveViewport ? FActiveViewport->Camera() : nullptr; }

TViewport3D* TDesigner3D::ViewportAtPos(int x, int y) const
{
  // A maximized active viewport covers the window, so it takes every point.
  if (FActiveViewport && FActiveViewport->Maximized()) {
    return FActiveViewport;
  }
  const double u = static_cast<double>(x) / FWidth;
  // Window y runs downwards but viewport bounds run upwards as fractions: y = 100 in a height of
  // 400 gives v = 0.75.
  const double v = 1 - static_cast<double>(y) / FHeight;
  // Runs from the back, so where viewports overlap the one added last wins. The comparisons are
  // strict, so a point exactly on a border belongs to neither side.
  for (auto it = FViewPorts.rbegin(); it != FViewPorts.rend(); ++it) {
    const TViewport3D* view = *it;
    if (view->Left() < u && u < view->Right() && view->Bottom() < v && v < view->Top()) {
      return *it;
    }
  }
  return nullptr;
}

void TDesigner3D::SaveViewports(TXBSNode* Node) const
{
  const auto active = std::find(FViewPorts.begin(), FViewPorts.end(), FActiveViewport);
  // The active viewport is stored by its position in the list, with 0 when there is none.
  Node->WriteInteger("Active", active == FViewPorts.end() ? 0 : static_cast<int32_t>(active - FViewPorts.begin()));
  TXBSNode* list = Node->NodeNew("List");
  for (const TViewport3D* view : FViewPorts) {
    view->SaveTo(list->NodeNew("View"));
  }
}

void TDesigner3D::LoadViewports(TXBSNode* Node)
{
  FreeViewports();
  TXBSNode* list = Node->FindOrCreate("List");
  for (int i = 0; i < list->Count(); ++i) {
    AddViewport()->LoadFrom(list->GetNode(i));
  }
  // A document without views still gets one viewport, which the indexing below and the camera
  // calls need.
  if (FViewPorts.empty()) {
    AddViewport();
  }
  int active = Node->ReadInteger("Active");
  // An index that does not fit the loaded list falls back to the first viewport.
  if (active < 0 || active >= ViewportCount()) {
    active = 0;
  }
  SetActiveViewport(FViewPorts[static_cast<size_t>(active)]);
}

void TDesigner3D::SetWindowSize(int AWidth, int AHeight)
{
  const int oldWidth = FWidth;
  const int oldHeight = FHeight;
  FWidth = AWidth;
  FHeight = AHeight;
  for (TViewport3D* view : FViewPorts) {
    TCamera3D* camera = view->Camera();
    // Pan offsets are scaled with the window so that the picture keeps its relative place: going
    // from 800 to 1200 wide turns an offset of 100 into 150. An old size of zero gives no ratio,
    // so the offset is kept.
    if (oldWidth > 0) {
      camera->SetMoveX(AWidth * camera->MoveX() / oldWidth);
    }
    if (oldHeight > 0) {
      camera->SetMoveY(AHeight * camera->MoveY() / oldHeight);
    }
  }
  UpdateCameras();
}

// ---- window and depth ----

void TDesigner3D::GetDepthRange(const TMatrix4& ModelView, double& ZNear, double& ZFar) const
{
  // Finds the depth span of the model's bounding sphere in view coordinates, widens it to take in
  // the light positions and adds a margin of 0.2 of the model radius at both ends. The view looks
  // along negative z, hence the changed signs: a centre at z = -1000 with both radii 100 gives
  // ZNear = 880 and ZFar = 1120.
  const TModel3D::TTempArea* temp = FModel->Temp();
  const double z0 = TransformPoint(temp->GCenter(), ModelView).z;
  const double r0 = temp->SphereRad();
  double zMax = z0 + r0;
  double zMin = z0 - r0;
  for (int i = 0; i < FLightList->Count(); ++i) {
    const double z = TransformPoint(FLightList->GetLight(i)->GPosition(), ModelView).z;
    zMax = std::max(zMax, z);
    zMin = std::min(zMin, z);
  }
  const double r = FModel->SphereRad();
  ZNear = -zMax - 0.2 * r;
  ZFar = 0.2 * r - zMin;
  // When the scene reaches up to the eye or behind it, the near plane is held just in front, as a
  // perspective projection needs a positive distance.
  if (ZNear < Eps) {
    ZNear = Eps;
  }
}

void TDesigner3D::GetRayFromPoint(double xp, double yp, TVector3d& RayPos, TVector3d& RayDir) const
{
  const TMatrix4& wi = Camera()->InvWindowTransformMatrix();
  // Adding 0.5 aims at the middle of the pixel. Two window points at depths -1 and 0 are taken
  // back into model space, and the ray runs from the first through the second.
  RayPos = TransformPointPerspective({xp + 0.5, yp + 0.5, -1}, wi);
  const TVector3d q = TransformPointPerspective({xp + 0.5, yp + 0.5, 0}, wi);
  RayDir = q - RayPos;
  RayDir.Normalize();
}

void TDesigner3D::GetRayFromPoint(double xp, double yp, TRayInfo* Ray) const
{
  TVector3d pos, dir;
  GetRayFromPoint(xp, yp, pos, dir);
  Ray->SetPosition(pos);
  Ray->SetDirection(dir);
  // The starting distance is the farthest at which a hit counts, since objects compare against it.
  // An aspect of 2 and a radius of 500 give 1500.
  Ray->SetDistance((Camera()->PerspAspect() + 1) * FModel->SphereRad());
}

T2DPoint TDesigner3D::ModelToScreen(const TVector3d& Pos) const { return Camera()->ToScreen(Pos); }

// ---- objects and numbers ----

void TDesigner3D::SaveVisibility(TList3D* List) const
{
  // Adds to the list without clearing it, so pass an empty one to capture just the present state.
  for (TObject3D* obj : FModel->Enumerate()) {
    if (!obj->Visible()) {
      List->Add(obj);
    }
  }
}

void TDesigner3D::RestoreVisibility(TList3D* List) const
{
  // Everything is shown first and the listed objects are hidden afterwards, so objects hidden
  // since the save come back. The listed objects must still exist.
  for (TObject3D* obj : FModel->Enumerate()) {
    obj->SetVisible(true);
  }
  for (TObject3D* obj : *List) {
    obj->SetVisible(false);
  }
}

namespace {

std::string RoundedText(double Value, int Digits)
{
  // Only the low byte of the count counts.
  const int d = Digits & 0xFF;
  const double factor = std::pow(10.0, d);
  // Rounds half to even: 12.3456 with 2 digits becomes 1235 / 100 = 12.35, while 2.5 with 0 digits
  // becomes 2.
  const double rounded = std::nearbyint(Value * factor) / factor;
  char buf[40];
  // Negative zero equals 0 and is replaced, so -0.004 with 2 digits prints as 0 without a sign.
  // The shortest form is written, with no padding zeros and a point whatever the locale.
  const auto r = std::to_chars(buf, buf + sizeof buf, rounded == 0 ? 0.0 : rounded, std::chars_format::general);
  return std::string(buf, r.ptr);
}

}  // namespace

std::string TDesigner3D::FloatToStr(double Value) const { return RoundedText(Value, FPrecisionDigitsCount); }
std::string TDesigner3D::SizeFloatToStr(double Value) const { return RoundedText(Value, FSizeDigitsCount); }

void TDesigner3D::GetGabarits(double& MinX, double& MaxX, double& MinY, double& MaxY, double& MinZ,
                              double& MaxZ) const
{
  const TVector3d c = FModel->GCenter();
  // The box is a cube reaching two radii from the centre, rounded to whole units: centre x = 10.4
  // and radius 50 give -90 to 110.
  const double r = 2 * FModel->SphereRad();
  MinX = std::nearbyint(c.x - r);
  MaxX = std::nearbyint(c.x + r);
  MinY = std::nearbyint(c.y - r);
  MaxY = std::nearbyint(c.y + r);
  MinZ = std::nearbyint(c.z - r);
  MaxZ = std::nearbyint(c.z + r);
}

// ---- settings ----

TAppEnvironment* TDesigner3D::Environment()
{
  // Without an environment from outside, one is made on first use and owned here.
  if (!FEnvironment) {
    FOwnEnvironment = std::make_unique<TAppEnvironment>(std::string(), false);
    FEnvironment = FOwnEnvironment.get();
  }
  return FEnvironment;
}

void TDesigner3D::SetEnvironment(TAppEnvironment* Value)
{
  // Drops the own environment, so pointers to it obtained earlier end here. The new one is
  // borrowed; passing null makes the next Environment call create a fresh one.
  FOwnEnvironment.reset();
  FEnvironment = Value;
}

void TDesigner3D::SetModelAccuracy(double Value)
{
  FModelAccuracy = std::clamp(Value, Eps, 1.0);
  if (FModel) {
    // The new accuracy must reach the objects before Build, which works from it.
    FModel->UpdateBuildAccuracy();
    FModel->Build();
  }
  Repaint();
}

void TDesigner3D::SetQualityLighting(bool Value)
{
  FQualityLighting = Value;
  FModel->Build();
  Repaint();
}

void TDesigner3D::SetC3D(bool Value)
{
  if (FC3D == Value) {
    return;
  }
  // Switching on succeeds only if a loader is set and reports success; otherwise the flag stays
  // false. The model is rebuilt in both cases.
  FC3D = Value ? (FC3DLoader && FC3DLoader()) : false;
  FModel->Build();
}

// An interface set on this designer takes precedence over the shared one.
IC3DAPI* TDesigner3D::C3DAPI() const { return FC3DAPI ? FC3DAPI : GetC3DAPI(); }

void TDesigner3D::SetDrawInvisibleLines(bool Value)
{
  Repaint();
  FDrawInvisibleLines = Value;
}

TModelDrawMode TDesigner3D::DrawMode() const { return FActiveViewport->DrawMode(); }
void TDesigner3D::SetDrawMode(TModelDrawMode Value) { FActiveViewport->SetDrawMode(Value); }

// ---- the active camera ----

double TDesigner3D::AngleX() const { return Camera()->AngleX(); }
// The accessors in this group use the active camera directly, so they need an active viewport.
void TDesigner3D::SetAngleX(double Value) { Camera()->SetAngleX(Value); }
double TDesigner3D::AngleY() const { return Camera()->AngleY(); }
void TDesigner3D::SetAngleY(double Value) { Camera()->SetAngleY(Value); }
double TDesigner3D::MoveX() const { return Camera()->MoveX(); }
void TDesigner3D::SetMoveX(double Value) { Camera()->SetMoveX(Value); }
double TDesigner3D::MoveY() const { return Camera()->MoveY(); }
void TDesigner3D::SetMoveY(double Value) { Camera()->SetMoveY(Value); }
double TDesigner3D::Scale() const { return Camera()->Scale(); }
void TDesigner3D::SetScale(double Value) { Camera()->SetScale(Value); }
bool TDesigner3D::Perspective() const { return Camera()->Perspective(); }
void TDesigner3D::SetPerspective(bool Value) { Camera()->SetPerspective(Value); }
double TDesigner3D::PerspAspect() const { return Camera()->PerspAspect(); }
void TDesigner3D::SetPerspAspect(double Value) { Camera()->SetPerspAspect(Value); }
bool TDesigner3D::Navigation() const { return Camera()->Navigation(); }
void TDesigner3D::SetNavigation(bool Value) { Camera()->SetNavigation(Value); }
TVector3d TDesigner3D::NavigationPosition() const { return Camera()->NavigationPosition(); }
void TDesigner3D::SetNavigationPosition(const TVector3d& Value) { Camera()->SetNavigationPosition(Value); }
double TDesigner3D::NavigationAngleOfView() const { return Camera()->NavigationAngleOfView(); }
void TDesigner3D::SetNavigationAngleOfView(double Value) { Camera()->SetNavigationAngleOfView(Value); }
TMatrix4 TDesigner3D::CurProjectionMatrix() const { return Camera()->ProjectionMatrix(); }
TMatrix4 TDesigner3D::CurModelViewMatrix() const { return Camera()->ModelViewMatrix(); }
TMatrix4 TDesigner3D::CurTransformMatrix() const { return Camera()->TransformMatrix(); }
TMatrix4 TDesigner3D::CurInvProjectionMatrix() const { return Camera()->InvProjectionMatrix(); }
TMatrix4 TDesigner3D::CurInvModelViewMatrix() const { return Camera()->InvModelViewMatrix(); }
TMatrix4 TDesigner3D::CurInvTransformMatrix() const { return Camera()->InvTransformMatrix(); }
TVector3d TDesigner3D::CurViewPosition() const { return Camera()->ViewPosition(); }
TVector3d TDesigner3D::CurViewDirection() const { return Camera()->ViewDirection(); }

void TDesigner3D::DrawCoordinateSystem(const TMatrix4& Transform, double AxisSize, double AxisWidth)
{
  TCanvas2D* c = FCanvas.get();
  // A renderer may supply no canvas, and then nothing is drawn.
  if (!c)
    return;
  // AxisSize is in pixels; turning it into model units keeps the axes about the same size on
  // screen at any zoom.
  const double len = MillimetersInPixel() * AxisSize;
  const T2DPoint o = ModelToScreen(TransformPoint(TVector3d{0, 0, 0}, Transform));
  const T2DPoint ends[3] = {ModelToScreen(TransformPoint(TVector3d{len, 0, 0}, Transform)),
                            ModelToScreen(TransformPoint(TVector3d{0, len, 0}, Transform)),
                            ModelToScreen(TransformPoint(TVector3d{0, 0, len}, Transform))};
  const TColor colors[3] = {RgbColor(255, 0, 0), RgbColor(0, 255, 0), RgbColor(0, 0, 255)};
  c->SetPenWidth(AxisWidth);
  for (int i = 0; i < 3; ++i) {
    const double x = ends[i].x, y = ends[i].y;
    c->SetPenColor(colors[i]);
    c->MoveTo(o.x, o.y);
    c->LineTo(x, y);
    // Writes the axis letter beside the end of the axis with plain strokes, in a box 5 wide and 6
    // high. Canvas y grows downwards, so y - 7 is the top of the letter and y - 1 its foot.
    switch (i) {
    case 0: // X
      c->MoveTo(x + 1, y - 1);
      c->LineTo(x + 6, y - 7);
      c->MoveTo(x + 1, y - 7);
      c->LineTo(x + 6, y - 1);
      break;
    case 1: // Y
      c->MoveTo(x + 1, y - 1);
      c->LineTo(x + 6, y - 7);
      c->MoveTo(x + 1, y - 7);
      // The short arm of the Y stops at the middle of the long diagonal.
      c->LineTo(x + 3.5, y - 4);
      break;
    default: // Z
      c->MoveTo(x + 1, y - 7);
      c->LineTo(x + 6, y - 7);
      c->LineTo(x + 1, y - 1);
      c->LineTo(x + 6, y - 1);
      break;
    }
  }
}

void TDesigner3D::GLWriteLog(const std::string& Text) const
{
  // The object's address in front tells the entries of several designers apart.
  WriteDSLog(std::to_string(reinterpret_cast<uintptr_t>(this)) + ":" + Text);
}
