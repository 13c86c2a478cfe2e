/*
 * Implements the measuring command: a parent action that runs one mode at a time as its child, for
 * distance, angle between faces, angle between straight edges, or radius. The modes show their
 * results in parameter fields and take their snapping from the action above them. The face angle
 * mode in turn runs a plane pick as its own child, twice in a row, and carries the first plane
 * over in temporary objects. Picked edges are kept as global copies, so they do not depend on the
 * edge under the cursor. Canceling travels upwards and ends the whole command.
 */
#include "editors3d/measure/Measure3D.h"

#include "geometry/Matrix3D.h"
#include "geometry/Routines3D.h"
#include "kernel3d/Camera3D.h"
#include "kernel3d/Canvas2D.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Edge3D.h"
#include "kernel3d/Material.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/RayInfo.h"
#include "kernel3d/Renderer.h"
#include "services/DynParameters.h"
#include "services/Format.h"
#include "services/Localization.h"
#include "view3d/ActionView.h"

#include <algorithm>
#include <cmath>
#include <numbers>

KD_OBJECT3D_CLASS_IMPL(TSelectedPlaneObject, TTriMesh);

namespace {

constexpr double RadToDeg = 180 / std::numbers::pi;
// Faces within this distance of the picked plane belong to it (millimetres).
constexpr double PlaneTolerance = 10 * Eps;

// Gives null when the action has no parameters. SetField and ShowField accept that, so the modes
// need not ask whether a field exists.
std::shared_ptr<IDynFloat> AddField(TBaseAction* Action, const std::string& Caption, bool ReadOnly)
{
  if (!Action->Params())
    return nullptr;
  std::shared_ptr<IDynFloat> field = Action->Params()->AddFloat(Caption);
  if (field && ReadOnly)
    field->SetReadOnly(true);
  return field;
}

void SetField(const std::shared_ptr<IDynFloat>& Field, double Value)
{
  if (Field)
    Field->SetValue(Value);
}

void ShowField(const std::shared_ptr<IDynFloat>& Field, bool Visible)
{
  if (Field)
    Field->SetVisible(Visible);
}

} // namespace

// ---- the face highlight ----

TSelectedPlaneObject::TSelectedPlaneObject(const TObject3DInit& Init) : TTriMesh(Init) {}

// Point and normal come in the mesh's own coordinates, the ones its triangles use. The lists are
// cleared before the null test, so a null mesh leaves an empty highlight.
void TSelectedPlaneObject::Make(const TVector3d& PlanePoint, const TVector3d& PlaneNormal, TTriMesh* Mesh)
{
  FObject3D = Mesh;
  ClearTriLists();
  if (!Mesh)
    return;
  const TVector3d normal = PlaneNormal.NormalizeVec();
  FPlanePoint = Mesh->ObjectToGlobal(PlanePoint);
  FPlaneNormal = Mesh->NObjectToGlobal(normal).NormalizeVec();
  // Just above the face, so that the highlight is never hidden by it.
  const double lift = DS() && DS()->Model() ? DS()->Model()->SphereRad() / 10000 : 0;
  SetLocalMatrix(MultiplyMatrices(CreateTranslationMatrixV(FPlaneNormal * lift), Mesh->GlobalMatrix()));
  TMaterial* material = DS() ? DS()->MtList()->Find("~$$$SelectedPlane$$$") : nullptr;
  TTriangleList* out = AddTriList(material);
  // Plane equation normal * V = d. With normal (0, 0, 1) and a point at z = 16, d is 16, and a
  // triangle is taken when all three of its vertices lie at z = 16. Separate faces of the mesh in
  // the same plane are therefore highlighted together.
  const double d = normal * PlanePoint;
  auto inPlane = [&](const TVector3d& V) { return std::fabs(normal * V - d) <= PlaneTolerance; };
  for (int l = 0; l < Mesh->TriListsCount(); ++l) {
    const TTriangleList* list = Mesh->GetTriList(l);
    for (int i = 0; i < list->Count(); ++i) {
      const T3DTriangle* t = list->GetTriangle(i);
      if (inPlane(t->Vertex1) && inPlane(t->Vertex2) && inPlane(t->Vertex3))
        out->Add()->Assign(*t);
    }
  }
  SetEdgeFlags();
  Build();
}

void TSelectedPlaneObject::AdvDraw(TRenderer* RD)
{
  if (!RD || TriCount() == 0)
    return;
  const TColor color = RD->SelectionColor();
  // Two passes over the same triangles, first filled and then as lines of width 3. Line width and
  // fill mode are put back at the end for whatever is drawn next.
  RD->SetPolygonFill(true);
  RD->SetColor(color, 0.25);
  RD->PushObjectMatrix(GlobalMatrix());
  RD->DrawMesh(this);
  RD->SetColor(color, 0);
  RD->SetLineWidth(3);
  RD->SetPolygonFill(false);
  RD->DrawMesh(this);
  RD->PopObjectMatrix();
  RD->SetLineWidth(1);
  RD->SetPolygonFill(true);
}

// Builds axes with z along the normal; the operator / serves as the cross product. For N = (0, 0,
// 1) this gives x = (1, 0, 0) and y = (0, 1, 0). A zero normal has no direction and throws.
TMatrix4 FaceOrientation(const TVector3d& N)
{
  if (N.Length() < Eps)
    throw E3DError("Invalid normal");
  const TVector3d z = N.NormalizeVec();
  TVector3d h(0, 1, 0);
  // When the normal is mostly vertical, the helper (0, 1, 0) would be nearly parallel to it and
  // the cross product would vanish, so a helper along z replaces it.
  if (std::fabs(z.y) >= std::fabs(z.x) && std::fabs(z.y) > std::fabs(z.z))
    h = z.y > 0 ? TVector3d(0, 0, -1) : TVector3d(0, 0, 1);
  const TVector3d x = h / z;
  const TVector3d y = z / x;
  return CreateOrientMatrix(z, y);
}

// ---- the face under the cursor ----

TSelectPlaneAction::~TSelectPlaneAction()
{
  if (FPlaneObj)
    FPlaneObj->Free();
}

void TSelectPlaneAction::Start()
{
  TBaseAction::Start();
  FTransform = TObject3D::CreateTemp<TObject3D>(DS());
  // Owned by the model's temporary list, hence a plain pointer that is freed by hand. Stop sets it
  // to null, which keeps the destructor from freeing it again.
  FPlaneObj = TObject3D::CreateOwned<TSelectedPlaneObject>(Model()->Temp());
  FRay = std::make_unique<TRayInfo>();
}

void TSelectPlaneAction::Stop()
{
  FTransform.reset();
  if (FPlaneObj)
    FPlaneObj->Free();
  FPlaneObj = nullptr;
  FRay.reset();
  TBaseAction::Stop();
}

void TSelectPlaneAction::MouseMove(TShiftState Shift, int x, int y)
{
  TBaseAction::MouseMove(Shift, x, y);
  if (!FRay || !FPlaneObj)
    return;
  auto cast = [&] {
    DS()->GetRayFromPoint(x, y, FRay.get());
    FRay->SetFindFirstIntersection(false);
    // The highlight lies just above the face and would otherwise be hit in place of the model.
    FRay->SetExcludedObject(FPlaneObj);
    FRay->Start();
    Model()->RayIntersect(FRay.get());
  };
  // The ray object is reused from move to move, so a tag of 1 left by the last one has to be taken
  // back.
  FRay->SetTag(0);
  cast();
  if (!FRay->Intersected()) {
    // The overall-size frame answers only rays tagged 1.
    FRay->SetTag(1);
    cast();
  }
  if (FRay->Intersected() && FRay->Triangle()) {
    const TVector3d p = FRay->InterPos();
    const TVector3d n = FRay->InterNormal();
    // Z of this transform is the face normal and its origin the hit point; the angle mode reads
    // the normal back from it.
    FTransform->SetRotMatrix(FaceOrientation(n));
    FTransform->SetPosition(p);
    if (auto* mesh = dynamic_cast<TTriMesh*>(FRay->Object3D()))
      FPlaneObj->Make(mesh->GlobalToObject(p), mesh->NGlobalToObject(n), mesh);
    FPlaneFound = true;
    if (OnPlaneChange)
      OnPlaneChange(this);
  } else if (!Options()->ClickOnMouseUp()) {
    // Reached only when clicks do not come on mouse up. In the other case a miss keeps the last
    // plane found, and a click can still accept it.
    FPlaneFound = false;
    FPlaneObj->ClearTriLists();
  }
  DS()->Repaint();
}

void TSelectPlaneAction::Click()
{
  TBaseAction::Click();
  // A click beside the model is ignored and the pick goes on.
  if (FPlaneFound)
    Finish();
}

void TSelectPlaneAction::AfterDrawModel(TRenderer* Renderer)
{
  TBaseAction::AfterDrawModel(Renderer);
  if (FPlaneObj)
    FPlaneObj->AdvDraw(Renderer);
}

// ---- the modes' snapping ----

TBaseAction* TMeasureSubAction::SnapSource() const
{
  // Prefers the action the measuring command itself was started from, two levels up, and falls
  // back on the direct owner. With no owner at all it gives null, and the callers then use their
  // own snapping.
  TBaseAction* owner = OwnerAction();
  if (owner && owner->OwnerAction())
    return owner->OwnerAction();
  return owner;
}

// This and the next three searches are passed to the snap source in the same way. The fallback
// names TBaseAction explicitly, because a virtual call would come straight back here.
bool TMeasureSubAction::FindBindingPoint(const TPoint& Cur, double Distance, TVector3d& Pos,
                                         TBindPointType& PointType, TParamAnchor* Anchor)
{
  if (TBaseAction* source = SnapSource())
    return source->FindBindingPoint(Cur, Distance, Pos, PointType, Anchor);
  return TBaseAction::FindBindingPoint(Cur, Distance, Pos, PointType, Anchor);
}

bool TMeasureSubAction::FindPointOnEdge(const TVector3d& Src, TVector3d& Pos)
{
  if (TBaseAction* source = SnapSource())
    return source->FindPointOnEdge(Src, Pos);
  return TBaseAction::FindPointOnEdge(Src, Pos);
}

bool TMeasureSubAction::FindEdgeMiddle(const TPoint& Cur, TVector3d& Pos, TParamAnchor* Anchor)
{
  if (TBaseAction* source = SnapSource())
    return source->FindEdgeMiddle(Cur, Pos, Anchor);
  return TBaseAction::FindEdgeMiddle(Cur, Pos, Anchor);
}

T3DEdge* TMeasureSubAction::FindEdge(const TPoint& CursorPos)
{
  if (TBaseAction* source = SnapSource())
    return source->FindEdge(CursorPos);
  return TBaseAction::FindEdge(CursorPos);
}

// ---- distance ----

void TMeasure3DDistance::Start()
{
  TMeasureSubAction::Start();
  SetShowPoints(true);
  FDistance = AddField(this, TranslateText("Расстояние"), true);
  FDx = AddField(this, "Dx", true);
  FDy = AddField(this, "Dy", true);
  FDz = AddField(this, "Dz", true);
  Reset();
  SetCursor(acPointer);
}

void TMeasure3DDistance::Stop()
{
  EndOrtho3();
  TMeasureSubAction::Stop();
}

// The snapped position counts first. With projections in use and no such point available, the
// model point under the cursor replaces it, if there is one.
TVector3d TMeasure3DDistance::CurrentPoint() const
{
  TVector3d p = Pos3();
  if (UseProjections && !PointAvailable()) {
    TVector3d hit;
    if (DS()->Get3DPoint(MouseX(), MouseY(), hit))
      p = hit;
  }
  return p;
}

// The fields are left alone, so the finished measurement stays readable until the next one begins.
void TMeasure3DDistance::Reset()
{
  FFirstPointSet = false;
  EndOrtho3();
  SetHint(TranslateText("Укажите первую точку"));
  DS()->Repaint();
}

void TMeasure3DDistance::Click()
{
  // The second click only ends the measurement: the values shown are those of the last hover, and
  // MouseHover does nothing once the first point is dropped.
  if (FFirstPointSet) {
    Reset();
    return;
  }
  FFirstPoint = CurrentPoint();
  BeginOrtho3(FFirstPoint);
  FFirstPointSet = true;
  SetHint(TranslateText("Укажите вторую точку"));
}

void TMeasure3DDistance::MouseHover()
{
  if (!FFirstPointSet)
    return;
  // Signed, from the first point to the current one: from (100, 0, 0) to (400, 400, 0) the fields
  // show 500, 300, 400 and 0.
  const TVector3d d = CurrentPoint() - FFirstPoint;
  FDistanceVal = d.Length();
  SetField(FDistance, FDistanceVal);
  SetField(FDx, d.x);
  SetField(FDy, d.y);
  SetField(FDz, d.z);
  DS()->Repaint();
}

std::string TMeasure3DDistance::LabelText() const
{
  return Format(TranslateText("Расстояние = %s"), {DS()->FloatToStr(FDistanceVal)});
}

T2DPoint TMeasure3DDistance::LabelPos() const
{
  const T2DPoint s1 = DS()->ModelToScreen(FFirstPoint);
  const T2DPoint s2 = DS()->ModelToScreen(CurrentPoint());
  TRenderer* render = DS()->Render();
  const double length = render ? render->TextLength(LabelText(), 15, 1.31) : 0;
  double x = MouseX() + 10;
  // Flips to the left of the cursor when the text would pass the right edge: in a window 800 wide,
  // a text of 100 at cursor 750 would reach 860 and starts at 640 instead.
  if (x + length > DS()->Width())
    x = MouseX() - length - 10;
  // Puts the text on the side of the current point that faces away from the first one, clear of
  // the line.
  const double y = s2.y < s1.y ? s2.y - 10 : s2.y + 25;
  return T2DPoint(x, y);
}

void TMeasure3DDistance::Paint2D()
{
  TMeasureSubAction::Paint2D();
  if (!FFirstPointSet || !NoneMouseBtnDown() || !View()->RCAvailable())
    return;
  TRenderer* render = DS()->Render();
  TCanvas2D* canvas = Canvas();
  if (!render || !canvas)
    return;
  const T2DPoint label = LabelPos();
  render->SetColor(0x000000);
  render->SetLineWidth(1);
  render->DrawText(label.x, label.y, LabelText(), -15, 1.31);
  // Projected anew at each paint, so the line follows the camera as well as the cursor.
  const T2DPoint s1 = DS()->ModelToScreen(FFirstPoint);
  const T2DPoint s2 = DS()->ModelToScreen(CurrentPoint());
  canvas->SetPenColor(0x00FF00);
  canvas->SetPenWidth(2);
  canvas->MoveTo(s1.x, s1.y);
  canvas->LineTo(s2.x, s2.y);
}

// ---- angle between faces ----

TMeasure3DAngle::~TMeasure3DAngle() = default;

void TMeasure3DAngle::Start()
{
  TMeasureSubAction::Start();
  FAngle1 = AddField(this, TranslateText("Угол1"), false);
  FAngle2 = AddField(this, TranslateText("Угол2"), false);
  SetHint(TranslateText("Укажите вторую плоскость"));
  Reset();
}

void TMeasure3DAngle::Stop()
{
  FFirstPlane.reset();
  FFirstObj.reset();
  TMeasureSubAction::Stop();
}

void TMeasure3DAngle::Reset()
{
  // The pick that is ended here starts nothing.
  FFirstNormalSet = true;
  // The first flag makes ChildFinishing skip taking the plane, the second keeps ChildFinished from
  // running another pick. Both must be set before FinishChild and cleared after it.
  FSecondNormalSet = true;
  FinishChild();
  FFirstNormalSet = false;
  FSecondNormalSet = false;
  FFirstPlane.reset();
  FFirstObj.reset();
  ShowField(FAngle1, false);
  ShowField(FAngle2, false);
  if (!ChildAction()) {
    TBaseAction* pick = RunSubAction<TSelectPlaneAction>();
    pick->SetHint(TranslateText("Укажите первую плоскость"));
  }
}

void TMeasure3DAngle::ChildFinishing()
{
  TMeasureSubAction::ChildFinishing();
  TBaseAction* child = ChildAction();
  if (!child)
    return;
  // A canceled pick cancels the mode too, which the command above then answers by finishing.
  if (child->Canceled()) {
    Cancel();
    return;
  }
  auto* pick = dynamic_cast<TSelectPlaneAction*>(child);
  if (FFirstNormalSet || !pick)
    return;
  if (!pick->PlaneFound()) {
    Finish();
    return;
  }
  // Copied now, while the pick still holds its transform and highlight: its Stop drops both. For
  // the second pick the first flag is already set, and this point is not reached.
  FFirstPlane = TObject3D::CreateTemp<TObject3D>(DS());
  FFirstPlane->SetLocalMatrix(pick->Transform()->GetLocalMatrix());
  FFirstObj = TObject3D::CreateTemp<TSelectedPlaneObject>(DS());
  FFirstObj->SetLocalMatrix(pick->PlaneObj()->GetLocalMatrix());
  FFirstObj->AssignTriangles(pick->PlaneObj(), false);
  FFirstObj->Build();
  FFirstNormalSet = true;
}

void TMeasure3DAngle::ChildFinished()
{
  TMeasureSubAction::ChildFinished();
  // The second pick starts only once the first is gone and the mode itself is not ending.
  // PlaneChanged sets the second flag during hovering, so the click that ends the second pick
  // starts no third one, and the result stays until a click in the mode resets it.
  if (FFirstNormalSet && !FSecondNormalSet && !ChildAction() && !Finishing()) {
    auto* pick = RunSubAction<TSelectPlaneAction>();
    pick->SetHint(TranslateText("Укажите вторую плоскость"));
    pick->OnPlaneChange = [this](TSelectPlaneAction* Sender) { PlaneChanged(Sender); };
  }
}

void TMeasure3DAngle::PlaneChanged(TSelectPlaneAction* Sender)
{
  if (!FFirstPlane)
    return;
  const TVector3d n1 = FFirstPlane->NObjectToGlobal(TVector3d(0, 0, 1)).NormalizeVec();
  const TVector3d n2 = Sender->Transform()->NObjectToGlobal(TVector3d(0, 0, 1)).NormalizeVec();
  // The absolute value makes the result independent of which way the faces look: normals 120
  // degrees apart give 0.5, so 60 is shown first and 120 second. The limit of 1 guards acos
  // against rounding.
  const double c = std::min(std::fabs(n1 * n2), 1.0);
  const double a = std::acos(c) * RadToDeg;
  SetField(FAngle1, a);
  ShowField(FAngle1, true);
  SetField(FAngle2, 180 - a);
  // The second angle is hidden for parallel faces, and for perpendicular ones, where it would
  // repeat the 90.
  ShowField(FAngle2, std::fabs(a) > Eps && std::fabs(a - 90) > Eps);
  FSecondNormalSet = true;
}

void TMeasure3DAngle::Click()
{
  TMeasureSubAction::Click();
  Reset();
}

void TMeasure3DAngle::AfterDrawModel(TRenderer* Renderer)
{
  TMeasureSubAction::AfterDrawModel(Renderer);
  if (FFirstObj)
    FFirstObj->AdvDraw(Renderer);
}

// ---- angle between edges ----

std::unique_ptr<T3DEdge> GlobalEdgeCopy(const T3DEdge* Edge)
{
  // The clone has no owner to place it, so the owner's global matrix is worked into its
  // coordinates. The copy then stays valid whatever becomes of the source edge.
  std::unique_ptr<T3DEdge> copy = Edge->CloneWOOwner();
  if (TObject3D* owner = Edge->Owner())
    copy->Transform(owner->GlobalMatrix());
  return copy;
}

TMeasure3DLineAngle::~TMeasure3DLineAngle() = default;

void TMeasure3DLineAngle::Start()
{
  TMeasureSubAction::Start();
  SetShowEdges(true);
  FAngle1 = AddField(this, TranslateText("Угол") + "1", false);
  FAngle2 = AddField(this, TranslateText("Угол") + "2", false);
}

void TMeasure3DLineAngle::Stop()
{
  TMeasureSubAction::Stop();
  FEdge1.reset();
  FEdge2.reset();
}

void TMeasure3DLineAngle::UpdateHint()
{
  // With both lines taken the next click starts a new pair, so the first line is asked for again.
  if (!FEdge1 || FEdge2)
    SetHint(TranslateText("Укажите первую линию"));
  else
    SetHint(TranslateText("Укажите вторую линию"));
}

// Accepts only edges of two vertices. On failure Angle is left untouched and ShowAngle keeps the
// fields as they were. The result lies between 0 and 180 and depends on the edges' vertex order,
// which is why the fields also show its supplement.
bool TMeasure3DLineAngle::EdgeAngle(const T3DEdge* E1, const T3DEdge* E2, double& Angle) const
{
  if (!E1 || !E2 || E1->GetCount() != 2 || E2->GetCount() != 2)
    return false;
  TVector3d d1 = E1->GetGVertices(1) - E1->GetGVertices(0);
  TVector3d d2 = E2->GetGVertices(1) - E2->GetGVertices(0);
  TCamera3D* camera = DS()->Camera();
  if (camera->FixedProjection()) {
    // What the screen shows: the parts across the view direction.
    const TVector3d view = camera->ViewDirection();
    // Seen along z, the directions (1, 0, 0) and (1, 0, 1) both become (1, 0, 0) and give 0 rather
    // than 45 degrees. An edge that points along the view shrinks to nothing and is refused below.
    d1 = PerpendicularComponent(d1, view);
    d2 = PerpendicularComponent(d2, view);
  }
  if (d1.Length() <= Eps || d2.Length() <= Eps)
    return false;
  Angle = std::acos(std::clamp(d1.NormalizeVec() * d2.NormalizeVec(), -1.0, 1.0)) * RadToDeg;
  return true;
}

void TMeasure3DLineAngle::ShowAngle(const T3DEdge* E1, const T3DEdge* E2)
{
  double a = 0;
  if (!EdgeAngle(E1, E2, a))
    return;
  SetField(FAngle1, a);
  SetField(FAngle2, 180 - a);
}

void TMeasure3DLineAngle::MouseHover()
{
  TMeasureSubAction::MouseHover();
  T3DEdge* edge = Edge();
  if (!edge)
    return;
  if (edge->GetCount() != 2) {
    HideEdge();
    return;
  }
  // A preview for the second line; once both are picked the fields stay with the picked pair.
  if (FEdge1 && !FEdge2) {
    std::unique_ptr<T3DEdge> copy = GlobalEdgeCopy(edge);
    ShowAngle(FEdge1.get(), copy.get());
  }
}

void TMeasure3DLineAngle::Click()
{
  TMeasureSubAction::Click();
  T3DEdge* edge = Edge();
  if (!edge || edge->GetCount() != 2)
    return;
  std::unique_ptr<T3DEdge> copy = GlobalEdgeCopy(edge);
  // First click sets the first line, second completes the pair, third drops both and begins again
  // with the new line.
  if (!FEdge1) {
    FEdge1 = std::move(copy);
  } else if (!FEdge2) {
    FEdge2 = std::move(copy);
    ShowAngle(FEdge1.get(), FEdge2.get());
  } else {
    FEdge2.reset();
    FEdge1 = std::move(copy);
  }
  // The highlighted edge is dropped only now, after its copy has been made.
  HideEdge();
  UpdateHint();
}

void TMeasure3DLineAngle::KeyDown(uint16_t& Key, TShiftState Shift)
{
  TMeasureSubAction::KeyDown(Key, Shift);
  if (Key == 'C' && (Shift & ssCtrl)) {
    SetField(FAngle1, 0);
    Key = 0;
  }
}

void TMeasure3DLineAngle::AfterDrawModel(TRenderer* Renderer)
{
  TMeasureSubAction::AfterDrawModel(Renderer);
  DrawEdgeHighlight(FEdge1.get(), ColorNotSet, 1.5);
  DrawEdgeHighlight(FEdge2.get(), ColorNotSet, 1.5);
}

// ---- radius ----

TMeasure3DRadius::~TMeasure3DRadius() = default;

void TMeasure3DRadius::Start()
{
  TMeasureSubAction::Start();
  FRadius = AddField(this, TranslateText("Радиус"), true);
  FDiameter = AddField(this, TranslateText("Диаметр"), true);
  SetHint(TranslateText("Укажите дугу или окружность"));
  SetShowEdges(true);
}

void TMeasure3DRadius::Stop()
{
  TMeasureSubAction::Stop();
  FEdge.reset();
}

void TMeasure3DRadius::ShowEdge(const T3DCircleEdge* Edge)
{
  SetField(FRadius, Edge->Radius());
  // Doubles what the radius field reads back, so that the two displayed values agree; without a
  // field the edge's own radius is used.
  SetField(FDiameter, 2 * (FRadius ? FRadius->GetValue() : Edge->Radius()));
}

void TMeasure3DRadius::MouseHover()
{
  TMeasureSubAction::MouseHover();
  // The picked circle is shown first and one under the cursor overrides it, so the values return
  // to the picked one when the cursor moves off. Other kinds of edge are not offered.
  if (FEdge)
    ShowEdge(FEdge.get());
  T3DEdge* edge = Edge();
  if (auto* circle = dynamic_cast<T3DCircleEdge*>(edge))
    ShowEdge(circle);
  else if (edge)
    HideEdge();
}

void TMeasure3DRadius::Click()
{
  TMeasureSubAction::Click();
  if (auto* circle = dynamic_cast<T3DCircleEdge*>(Edge())) {
    std::unique_ptr<T3DEdge> copy = GlobalEdgeCopy(circle);
    // GlobalEdgeCopy returns the base type; the cast relies on the clone having the type of its
    // source. A click that hits no circle keeps the earlier pick.
    FEdge.reset(static_cast<T3DCircleEdge*>(copy.release()));
  }
}

void TMeasure3DRadius::AfterDrawModel(TRenderer* Renderer)
{
  TMeasureSubAction::AfterDrawModel(Renderer);
  DrawEdgeHighlight(FEdge.get(), ColorNotSet, 1.5);
}

void TMeasure3DRadius::Paint2D()
{
  TMeasureSubAction::Paint2D();
  if (!FEdge)
    return;
  // The kept edge is a global copy, so its centre can be projected without the owner.
  const T2DPoint c = DS()->ModelToScreen(FEdge->GCenter());
  DrawBindingPoint(bptEnd, ColorNotSet, c.x, c.y, 1);
}

// ---- the command ----

void TMeasure3DAcion::Start()
{
  TBaseAction::Start();
  SetMode(m3dmDistance);
}

void TMeasure3DAcion::SetMode(TMeasure3DMode Value)
{
  // The old mode ends before the new one starts, as there is one child at a time. A value without
  // a case leaves the command with no mode running.
  FinishChild();
  FMode = Value;
  switch (Value) {
  case m3dmDistance: RunSubAction<TMeasure3DDistance>(); break;
  case m3dmAngle: RunSubAction<TMeasure3DAngle>(); break;
  case m3dmLineAngle: RunSubAction<TMeasure3DLineAngle>(); break;
  case m3dmRadius: RunSubAction<TMeasure3DRadius>(); break;
  default: break;
  }
}

// A mode that SetMode replaces is finished but not canceled, so the command goes on with the next
// one.
void TMeasure3DAcion::ChildFinishing()
{
  TBaseAction::ChildFinishing();
  // Escape in a mode ends the whole command.
  if (ChildAction() && ChildAction()->Canceled())
    Finish();
}
