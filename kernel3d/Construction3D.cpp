/*
 * Turns a few stored numbers per object (end points, a radius, a 2D contour, a size and length)
 * into edges, boxes, strokes and pick results. Build empties and refills the edge list from those
 * fields, and the shared plane-object Draw shows that list in the line modes. The helper line and
 * the dimension also work out strokes while drawing, because these depend on the view. Most
 * setters only store, so a Build has to follow before edges show the new values. Saving and
 * loading put the inherited part first and then the object's own fields under matching names.
 */
#include "kernel3d/Construction3D.h"

#include "geometry/Matrix3D.h"
#include "geometry/Routines3D.h"
#include "kernel3d/Camera3D.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/DirectDraw.h"
#include "kernel3d/Edge3D.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/RayInfo.h"
#include "kernel3d/Renderer.h"
#include "services/XmlValues.h"
#include "persistence/ContourStore.h"
#include "persistence/GeometryStore.h"
#include "persistence/XBSNode.h"

#include <algorithm>
#include <cmath>
#include <numbers>

KD_OBJECT3D_CLASS_IMPL(TAuxLine3D, TObject3D);
KD_OBJECT3D_CLASS_IMPL(TPlane3DObject, TObject3D);
KD_OBJECT3D_CLASS_IMPL(TLine3D, TPlane3DObject);
KD_OBJECT3D_CLASS_IMPL(TAxis3D, TLine3D);
KD_OBJECT3D_CLASS_IMPL(TCircle3D, TPlane3DObject);
KD_OBJECT3D_CLASS_IMPL(TContour3D, TPlane3DObject);
KD_OBJECT3D_CLASS_IMPL(TSize3D, TPlane3DObject);

namespace {

// Stands in for infinity in local units: it bounds the stored edge and the cylinder used for
// picking, while Draw uses longer segments of its own.
constexpr double AuxHalfLength = 100000;
// The text's slant: 75 degrees.
constexpr double DimensionTextSlant = 1.3089969;
constexpr double RadToDeg = 180 / std::numbers::pi;

bool LinesMode(const TRenderer* RD) { return RD->Mode() == rmLines || RD->Mode() == rmLinesFill; }

// Pops the ray on every way out.
class TRayPush {
public:
  // The code after a push treats the ray's position and direction as local to the pushed object,
  // so the push has to come before they are read.
  TRayPush(TRayInfo* Ray, TObject3D* Obj) : FRay(Ray) { FRay->Push(Obj); }
  ~TRayPush() { FRay->Pop(); }
  TRayPush(const TRayPush&) = delete;
  TRayPush& operator=(const TRayPush&) = delete;

private:
  TRayInfo* FRay;
};

// Lo and Hi may be any two opposite corners, as they are sorted per axis first. A dimension with
// size -50 passes x = 0 and x = -50 and gets Min.x = -50, Max.x = 0. The sorted box is then
// transformed by Mt in place.
void BoxThrough(TVector3d& Min, TVector3d& Max, const TVector3d& Lo, const TVector3d& Hi, const TMatrix4& Mt)
{
  Min = TVector3d(std::min(Lo.x, Hi.x), std::min(Lo.y, Hi.y), std::min(Lo.z, Hi.z));
  Max = TVector3d(std::max(Lo.x, Hi.x), std::max(Lo.y, Hi.y), std::max(Lo.z, Hi.z));
  TransformGabaritsPerspective(Min, Max, Mt);
}

} // namespace

// ---- auxiliary line --------------------------------------------------------------------------

TAuxLine3D::TAuxLine3D(const TObject3DInit& Init) : TObject3D(Init)
{
  TObject3D::GetEdges()->AddLine(TVector3d(0, 0, -AuxHalfLength), TVector3d(0, 0, AuxHalfLength));
  // Ten pieces of 20000 cover the whole length: i = 0 runs from -100000 to -80000, i = 9 from
  // 80000 to 100000. Draw replaces them with pieces suited to the view.
  for (int i = 0; i < 10; ++i) {
    FLines.Add(0, 0, -AuxHalfLength + i * 20000.0);
    FLines.Add(0, 0, -AuxHalfLength + (i + 1) * 20000.0);
  }
}

TVector3d TAuxLine3D::Direction() { return NObjectToGlobal(ZAxis); }

void TAuxLine3D::SetDirection(const TVector3d& Value) { SetRotMatrix(CreateRotationMatrixFromTo(ZAxis, Value)); }

bool TAuxLine3D::CalculateGabarits(TVector3d& /*Min*/, TVector3d& /*Max*/, const TMatrix4& /*Mt*/) { return false; }

void TAuxLine3D::PrepareView(const TMatrix4& ModelView)
{
  TObject3D::PrepareView(ModelView);
  // Set after the inherited step so that this value is the one that stays. An endless line has no
  // meaningful depth of its own, so it takes one extreme or the other according to the draw mode.
  SetZOrder(DS() && DS()->DrawMode() == dmLines ? -HugeValue : HugeValue);
}

void TAuxLine3D::Draw(TRenderer* RD)
{
  if (!LinesMode(RD)) {
    return;
  }
  const bool perspective = RD->Camera() && RD->Camera()->Perspective();
  // The direction of sight at the local origin: towards the eye in perspective, the common view
  // direction otherwise.
  TVector3d v = perspective ? ToObject(RD->ViewPos()) : NToObject(RD->ViewDir());
  // Between vectors the slash is the cross product. The double product gives a vector in the plane
  // of the Z axis and the line of sight, at right angles to the sight, so the strokes cover the
  // axis on screen yet never run towards the eye. For v = (1, 0, 1) it gives (0, 1, 0) and then
  // (1, 0, -1).
  v = (ZAxis / v) / v;
  // Looking straight along the axis makes the product zero, which could not be normalized.
  if (v == TVector3d()) {
    v = ZAxis;
  }
  v.Normalize();
  FLines.Clear();
  // Ten joined pieces of 1e6 each, from -5e6 to 5e6 along v through the local origin.
  for (int i = -5; i <= 4; ++i) {
    FLines.Add(v * (i * 1e6));
    FLines.Add(v * ((i + 1) * 1e6));
  }
  const double width = RD->LineWidth();
  if (std::fabs(width - 1) <= Eps) {
    RD->DrawLines(&FLines);
  } else {
    // The helper line is drawn one unit wide whatever the current setting, which is put back for
    // the objects drawn next.
    RD->SetLineWidth(1);
    RD->DrawLines(&FLines);
    RD->SetLineWidth(width);
  }
}

void TAuxLine3D::RayIntersect(TRayInfo* Ray)
{
  // Leaves before the push, so there is nothing to pop.
  if (Ray->Tag() == 2) {
    return;
  }
  TRayPush push(Ray, this);
  // The pick radius is five pixels turned into model units, so the line is equally easy to hit at
  // any zoom. Without a designer it is 5 units.
  const double radius = 5 * (DS() ? DS()->MillimetersInPixel() : 1.0);
  double t = 0;
  // Takes the hit only when it is nearer than what the ray has found so far.
  if (RayCylinderIntersect(Ray->Position(), Ray->Direction(), t, radius, -AuxHalfLength, AuxHalfLength) &&
      t < Ray->Distance()) {
    Ray->SetDistance(t);
    Ray->SetObject3D(this);
  }
}

// ---- plane objects ---------------------------------------------------------------------------

void TPlane3DObject::Draw(TRenderer* RD)
{
  if (LinesMode(RD) && RD->Rendering() && GetEdgesCount() > 0) {
    TObject3D::GetEdges()->DrawLines(RD);
  }
}

void TPlane3DObject::StartBuild()
{
  // Each Build of a plane object starts here. Without the clearing, a second Build would add its
  // edges to those of the first.
  TObject3D::Build();
  TObject3D::GetEdges()->Clear();
}

TVector3d TLine3D::Direction() const
{
  const TVector3d d = FPos2 - FPos1;
  const double len = d.Length();
  return len <= Eps ? ZAxis : d / len;
}

void TLine3D::Build()
{
  StartBuild();
  TObject3D::GetEdges()->AddLine(FPos1, FPos2);
  SizeChanged();
}

bool TLine3D::CalculateGabarits(TVector3d& Min, TVector3d& Max, const TMatrix4& Mt)
{
  // The ends are transformed before the box is taken, which keeps it tight for a slanted segment.
  // The Eps padding gives a box of non-zero thickness even to a segment parallel to an axis.
  const TVector3d a = TransformPointPerspective(FPos1, Mt), b = TransformPointPerspective(FPos2, Mt);
  const TVector3d pad(Eps, Eps, Eps);
  Min = TVector3d(std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)) - pad;
  Max = TVector3d(std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)) + pad;
  return true;
}

void TLine3D::SaveToXBS(TXBSNode* Node)
{
  TPlane3DObject::SaveToXBS(Node);
  // The names have to stay the same as in LoadFromXBS.
  WriteVectorToXBSDef(*Node, "Pos1", FPos1, TVector3d());
  WriteVectorToXBSDef(*Node, "Pos2", FPos2, TVector3d());
}

void TLine3D::LoadFromXBS(TXBSNode* Node)
{
  TPlane3DObject::LoadFromXBS(Node);
  FPos1 = ReadVectorFromXBSChild(Node, "Pos1");
  FPos2 = ReadVectorFromXBSChild(Node, "Pos2");
}

void TLine3D::SaveToXml(pugi::xml_node& Node)
{
  TPlane3DObject::SaveToXml(Node);
  WriteVectorToXmlChild(Node, "Pos1", FPos1);
  WriteVectorToXmlChild(Node, "Pos2", FPos2);
}

void TLine3D::LoadFromXml(const pugi::xml_node& Node)
{
  TPlane3DObject::LoadFromXml(Node);
  FPos1 = ReadVectorFromXmlChild(Node, "Pos1");
  FPos2 = ReadVectorFromXmlChild(Node, "Pos2");
}

void TAxis3D::Build()
{
  // Has to come first, because it clears the edge list and would drop the circle.
  TLine3D::Build();
  T3DCircleEdge* circle = TObject3D::GetEdges()->AddCircle();
  // The mark sits halfway along the axis and at right angles to it, with 5 % of the length as
  // radius: an axis 200 long gets a circle of radius 10.
  circle->SetRadius(0.05 * (FPos2 - FPos1).Length());
  circle->SetCenter((FPos1 + FPos2) / 2.0);
  circle->SetNormal(Direction());
  // Comes last because the points follow from the radius, centre and normal set above.
  circle->Approximate();
}

// ---- circle ----------------------------------------------------------------------------------

void TCircle3D::Build()
{
  StartBuild();
  // A radius of zero, or a negative one, leaves the edge list empty, so Draw shows nothing.
  if (FRadius > Eps) {
    T3DCircleEdge* edge = TObject3D::GetEdges()->AddCircle();
    edge->SetRadius(FRadius);
    edge->SetNormal(ZAxis);
    edge->SetCenter(TVector3d());
    T2DCircle circle;
    circle.CirRadius = FRadius;
    TVectorList points;
    // A quarter of the object accuracy asks for a finer polygon than the arcs and circles of a
    // contour, which use the full value.
    circle.Approximate(ObjectAccuracy() / 4, points, 0);
    for (int i = 0; i < points.Count(); ++i) {
      edge->AddVertex(points[i]);
    }
  }
  SizeChanged();
}

bool TCircle3D::CalculateGabarits(TVector3d& Min, TVector3d& Max, const TMatrix4& Mt)
{
  // The 0.1 on either side gives the flat circle a box with some depth.
  BoxThrough(Min, Max, TVector3d(-FRadius, -FRadius, -0.1), TVector3d(FRadius, FRadius, 0.1), Mt);
  return true;
}

void TCircle3D::SaveToXBS(TXBSNode* Node)
{
  TPlane3DObject::SaveToXBS(Node);
  Node->WriteFloat("Radius", FRadius, 0);
}

void TCircle3D::LoadFromXBS(TXBSNode* Node)
{
  TPlane3DObject::LoadFromXBS(Node);
  FRadius = Node->ReadFloat("Radius", 0);
}

void TCircle3D::SaveToXml(pugi::xml_node& Node)
{
  TPlane3DObject::SaveToXml(Node);
  XmlWriteFloat(Node, "Radius", FRadius, 0);
}

void TCircle3D::LoadFromXml(const pugi::xml_node& Node)
{
  TPlane3DObject::LoadFromXml(Node);
  FRadius = XmlReadFloat(Node, "Radius", 0);
}

// ---- contour ---------------------------------------------------------------------------------

void TContour3D::Build()
{
  StartBuild();
  AddElementEdges(FContour);
  SizeChanged();
}

void TContour3D::AddElementEdges(const T2DElemList& List)
{
  T3DEdgeList* edges = TObject3D::GetEdges();
  const double accuracy = ObjectAccuracy();
  for (int i = 0; i < List.Count(); ++i) {
    const T2DElement* e = List[i];
    // Empty slots in the list are skipped.
    if (!e) {
      continue;
    }
    T3DEdge* edge = nullptr;
    if (e->IsList()) {
      // Nested lists are flattened into the same edge list, and their inner elements set their own
      // colours.
      AddElementEdges(e->AsList());
      continue;
    }
    if (e->IsLine()) {
      const T2DLine& l = e->AsLine();
      edge = edges->AddLine(TVector3d(l.Pos1.x, l.Pos1.y, 0), TVector3d(l.Pos2.x, l.Pos2.y, 0));
    } else if (e->IsArc() || e->IsCircle()) {
      T3DCircleEdge* c = nullptr;
      if (e->IsArc()) {
        const T2DArc& a = e->AsArc();
        c = edges->AddArc();
        c->SetCenter(TVector3d(a.Center.x, a.Center.y, 0));
        c->SetRadius(a.ArcRadius());
        // The direction of the arc is carried by the normal: -Z when ArcDir is set, +Z otherwise.
        c->SetNormal(TVector3d(0, 0, a.ArcDir ? -1 : 1));
      } else {
        const T2DCircle& ci = e->AsCircle();
        c = edges->AddCircle();
        c->SetCenter(TVector3d(ci.Center.x, ci.Center.y, 0));
        c->SetRadius(ci.CirRadius);
        c->SetNormal(ZAxis);
      }
      TVectorList points;
      // The edge's points come from the 2D element itself, so the 3D polygon follows the contour's
      // own start and direction.
      e->Approximate(accuracy, points, 0);
      for (int k = 0; k < points.Count(); ++k) {
        c->AddVertex(points[k]);
      }
      edge = c;
    }
    // An element that is neither a line, an arc, a circle nor a list adds no edge and has nothing
    // to colour.
    if (edge) {
      edge->SetColor(e->Color());
    }
  }
}

bool TContour3D::CalculateGabarits(TVector3d& Min, TVector3d& Max, const TMatrix4& Mt)
{
  // An empty contour has no extent, so it reports none and leaves Min and Max as they were.
  if (FContour.Count() == 0) {
    return false;
  }
  T2DPoint lo{HugeValue, HugeValue}, hi{-HugeValue, -HugeValue};
  FContour.Gabarits(lo, hi);
  BoxThrough(Min, Max, TVector3d(lo.x, lo.y, -0.1), TVector3d(hi.x, hi.y, 0.1), Mt);
  return true;
}

void TContour3D::SaveToXBS(TXBSNode* Node)
{
  TPlane3DObject::SaveToXBS(Node);
  // An empty contour writes no node, so the loader also has to accept documents in which it is
  // absent.
  if (FContour.Count() > 0) {
    SaveElemListToXBS(*Node->NodeNew("Contour"), FContour);
  }
}

void TContour3D::LoadFromXBS(TXBSNode* Node)
{
  TPlane3DObject::LoadFromXBS(Node);
  LoadElemListFromXBS(Node->FindNode("Contour"), FContour, true);
}

void TContour3D::SaveToXml(pugi::xml_node& Node)
{
  TPlane3DObject::SaveToXml(Node);
  if (FContour.Count() > 0) {
    pugi::xml_node contour = Node.append_child("Contour");
    SaveElemListToXml(contour, FContour);
  }
}

void TContour3D::LoadFromXml(const pugi::xml_node& Node)
{
  TPlane3DObject::LoadFromXml(Node);
  LoadElemListFromXml(Node.child("Contour"), FContour, true);
}

// ---- dimension -------------------------------------------------------------------------------

TSize3D::TSize3D(const TObject3DInit& Init) : TPlane3DObject(Init)
{
  // Draw replaces the points by index, so all eight (four strokes) must exist beforehand.
  for (int i = 0; i < 8; ++i) {
    FLines.Add(0.0f, 0.0f);
  }
}

void TSize3D::SetTextSize(double Value)
{
  FTextSize = Value;
  // The text size enters the bounding box, so unlike the plain setters this one rebuilds at once.
  Build();
}

double TSize3D::EffectiveTextSize() const
{
  // Zero counts as a size of its own; only negative values ask for the automatic one. A model
  // radius of 2000 then gives 50.
  if (FTextSize >= 0) {
    return FTextSize;
  }
  // Without a model there is nothing to measure the automatic size against.
  return Model() ? Model()->SphereRad() * 0.025 : 0;
}

void TSize3D::SetSize(double Value)
{
  FSize = Value;
  // To show a number other than the measured one, call SetValue after this.
  FValue = Value;
}

void TSize3D::Build()
{
  StartBuild();
  // A label with its own text keeps an empty edge list, so the inherited Draw adds no lines to it.
  if (!FTextString.empty()) {
    return;
  }
  T3DEdgeList* edges = TObject3D::GetEdges();
  // Two side lines rise from the measured points to the height FLength, and the third edge joins
  // them as the dimension line.
  edges->AddLine(TVector3d(0, 0, 0), TVector3d(0, FLength, 0));
  edges->AddLine(TVector3d(FSize, 0, 0), TVector3d(FSize, FLength, 0));
  edges->AddLine(TVector3d(0, FLength, 0), TVector3d(FSize, FLength, 0));
  SizeChanged();
}

bool TSize3D::CalculateGabarits(TVector3d& Min, TVector3d& Max, const TMatrix4& Mt)
{
  // The box reaches past the dimension line by 1.5 text heights, away from the measured points, to
  // take in the text. With text size 20, a length of 100 gives y up to 130 and a length of -100
  // gives y down to -130. RayIntersect picks within this box.
  const double side = FLength > 0 ? 1 : -1;
  BoxThrough(Min, Max, TVector3d(0, 0, -0.1), TVector3d(FSize, FLength + side * 1.5 * EffectiveTextSize(), 0.1), Mt);
  return true;
}

void TSize3D::Draw(TRenderer* RD)
{
  TPlane3DObject::Draw(RD);
  if (!LinesMode(RD)) {
    return;
  }
  const double size = EffectiveTextSize();
  const TVector3d v = NToObject(RD->ViewDir());
  // Without a camera u stays the Z axis and a stays zero, which makes the turn 90 degrees.
  TVector3d u = ZAxis, a;
  if (TCamera3D* camera = RD->Camera()) {
    u = NToObject(camera->UpDirection());
    a = NToObject(camera->RightDirection()).Negate();
  }
  // The text can only turn about the local X axis, so the x parts are dropped. Of the screen's up
  // and left directions the one with more left over is used, since the shorter could be close to
  // zero and give an unsteady angle.
  u.x = 0;
  a.x = 0;
  const TVector3d w = a.Length() >= u.Length() ? a : u;
  const double turn = std::atan2(w.z, w.y) * RadToDeg;
  const std::string text = !FTextString.empty() ? FTextString : (DS() ? DS()->SizeFloatToStr(FValue) : std::string());
  const double textLength = RD->TextLength(text, size, DimensionTextSlant);
  TDirectDraw gl(RD);
  if (FTextString.empty()) {
    gl.PushMatrix();
    // Lifts the strokes slightly off the dimension line before they turn about it.
    gl.Translated(0, FLength, 0.001);
    gl.Rotated(turn, 1, 0, 0);
    auto set = [this](int i, double x, double y) {
      FLines.SetItem(i, TVector2f{static_cast<float>(x), static_cast<float>(y)});
    };
    if (FTicks) {
      // Ticks are slanted at 45 degrees and reach 0.33 of the text size to either side of the end:
      // size 30 gives l and m of about 7.
      const double l = std::cos(std::numbers::pi / 4) * size * 0.33, m = std::sin(std::numbers::pi / 4) * size * 0.33;
      set(0, -l, -m);
      set(1, l, m);
      set(2, FSize - l, -m);
      // Two ticks need only four points. The remaining ones repeat the last, so the spare strokes
      // have no length.
      for (int i = 3; i < 8; ++i) {
        set(i, FSize + l, m);
      }
    } else {
      // Each arrow head has two strokes as long as the text size, 15 degrees to either side of the
      // line. Size 10 gives l = 9.66 and m = 2.59.
      const double l = std::cos(std::numbers::pi / 12) * size, m = std::sin(std::numbers::pi / 12) * size;
      set(0, 0, 0);
      set(1, l, m);
      set(2, 0, 0);
      set(3, l, -m);
      set(4, FSize, 0);
      set(5, FSize - l, m);
      set(6, FSize, 0);
      set(7, FSize - l, -m);
    }
    RD->DrawLines(&FLines);
    gl.PopMatrix();
  }
  gl.PushMatrix();
  // Seen from behind the text would read mirrored, so s = -1 flips it along X. An up direction
  // pointing to negative y reverses that choice.
  const double s = (v.z > 0) != (w.y < 0) ? -1 : 1;
  // Centres the text on the line in both cases. With size 100, text length 20 and no offset, s = 1
  // covers 40 to 60; with s = -1 the shift is -40, and the scaling and the -100 below bring the
  // text to 60 down to 40. A quarter of the text size keeps it off the line.
  gl.Translated((FSize - textLength) * s * 0.5 - FTextOffset, FLength + size * FSignOffset * 0.25, 0);
  // Only the text obeys this flag; the arrows and ticks turn towards the viewer regardless.
  if (FAutoRotation) {
    gl.Rotated(turn, 1, 0, 0);
  }
  gl.Scalef(static_cast<float>(s), 1, 1);
  if (s < 0) {
    gl.Translated(-FSize, 0, 0);
  }
  RD->DrawText(text, size, DimensionTextSlant);
  gl.PopMatrix();
}

void TSize3D::RayIntersect(TRayInfo* Ray)
{
  if (Ray->Tag() == 2) {
    return;
  }
  TRayPush push(Ray, this);
  double t = 0;
  // The dimension is picked as a flat area in its local plane z = 0, so a ray that yields no
  // crossing with that plane misses it.
  if (!Ray->CanIntersect(this) || !LinePlaneParameter(Ray->Position(), Ray->Direction(), TVector3d(), ZAxis, t)) {
    return;
  }
  const TVector3d p = Ray->Position() + Ray->Direction() * t;
  // Checking x and y is enough, as the point already lies in the plane.
  if (p.x > GMin().x && p.x < GMax().x && p.y > GMin().y && p.y < GMax().y) {
    Ray->SetIntersected(true);
    Ray->SetObject3D(this);
    Ray->SetDistance(t);
  }
}

bool TSize3D::MakeOnPoints(const TVector3d& Pos1, const TVector3d& Pos2, const TVector3d& TopPos)
{
  TVector3d d = Pos2 - Pos1, t = TopPos - Pos1;
  // Checked before any field changes, so a refusal leaves the dimension untouched.
  if (d == TVector3d() || t == TVector3d()) {
    return false;
  }
  // Chooses the side of the line for the text: by y when the measured points are level, by x
  // otherwise.
  if (std::fabs(Pos1.y - Pos2.y) <= Eps) {
    FSignOffset = TopPos.y >= Pos1.y ? 1 : -1;
  } else {
    FSignOffset = TopPos.x >= Pos1.x ? -1 : 1;
  }
  SetPosition(Pos1);
  // Both lengths must be read before the vectors are normalized below.
  FLength = t.Length();
  SetSize(d.Length());
  d.Normalize();
  t.Normalize();
  // With TopPos in line with the measured points the cross product would be zero and define no
  // plane, so the dimension line is laid towards the left of the current view instead.
  if (std::fabs(t * d) > 1 - Eps && DS()) {
    t = DS()->ObservedRightDir().Negate();
  }
  TVector3d n = d / t;
  n.Normalize();
  // The normal becomes the local Z axis and t the local Y axis, the direction in which FLength is
  // measured.
  SetRotMatrix(CreateOrientMatrix(n, t));
  Build();
  return true;
}

void TSize3D::SaveToXBS(TXBSNode* Node)
{
  TPlane3DObject::SaveToXBS(Node);
  Node->WriteFloat("Size", FSize, 0);
  Node->WriteFloat("Length", FLength, 0);
  Node->WriteFloat("Value", FValue, 0);
  Node->WriteBool("Ticks", FTicks, false);
  // The default here has to match the one used in LoadFromXBS. The text size is not stored, so
  // loading leaves it as it is.
  Node->WriteBool("AutoRotation", FAutoRotation, true);
  Node->WriteFloat("TextOffset", FTextOffset, 0);
  Node->WriteFloat("SignOffset", FSignOffset, 0);
  Node->WriteString("TextString", FTextString);
}

void TSize3D::LoadFromXBS(TXBSNode* Node)
{
  TPlane3DObject::LoadFromXBS(Node);
  FSize = Node->ReadFloat("Size", 0);
  FLength = Node->ReadFloat("Length", 0);
  FValue = Node->ReadFloat("Value", 0);
  FTicks = Node->ReadBool("Ticks", false);
  FAutoRotation = Node->ReadBool("AutoRotation", true);
  FTextOffset = Node->ReadFloat("TextOffset", 0);
  FSignOffset = Node->ReadFloat("SignOffset", 0);
  FTextString = Node->ReadString("TextString");
}

// The XML form keeps only the measured values.
void TSize3D::SaveToXml(pugi::xml_node& Node)
{
  TPlane3DObject::SaveToXml(Node);
  XmlWriteFloat(Node, "Size", FSize, 0);
  XmlWriteFloat(Node, "Length", FLength, 0);
  XmlWriteFloat(Node, "Value", FValue, 0);
}

void TSize3D::LoadFromXml(const pugi::xml_node& Node)
{
  TPlane3DObject::LoadFromXml(Node);
  // Ticks, offsets, rotation and text string keep their present values, as this form does not hold
  // them.
  FSize = XmlReadFloat(Node, "Size", 0);
  FLength = XmlReadFloat(Node, "Length", 0);
  FValue = XmlReadFloat(Node, "Value", 0);
}
