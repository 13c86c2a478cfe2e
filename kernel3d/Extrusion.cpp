/*
 * Sweeps a flat contour along Z into a triangle mesh: one strip per contour element plus a bottom
 * and a top face. The mesh build orders the loose elements into contours, lets each strip collect
 * its lower points, and fills the bottom from those points, so strips come before faces. The
 * stored body then subtracts a prism for each clip plane, or hands contour, thickness and planes
 * to the external kernel when the designer has it on. Both builds run inside one guard that checks
 * the input and empties the body on failure. The rest covers texture matrices, view-dependent
 * guide lines and storage.
 */
#include "kernel3d/Extrusion.h"

#include "geometry/ContourOrder.h"
#include "geometry/Routines3D.h"
#include "kernel3d/CSG.h"
#include "kernel3d/Camera3D.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Edge3D.h"
#include "kernel3d/Kernel3DError.h"
#include "kernel3d/Material.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/Renderer.h"
#include "kernel3d/SolidKernel.h"
#include "services/XmlValues.h"
#include "persistence/ContourStore.h"
#include "persistence/GeometryStore.h"
#include "persistence/XBSNode.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

KD_OBJECT3D_CLASS_IMPL(TCustomExtrusionBody, TSolidBuilder);
KD_OBJECT3D_CLASS_IMPL(TExtrusionBody, TCustomExtrusionBody);

namespace {

// A missing "Thickness" reads as the panel thickness of older files, not the constructor's 1.
constexpr double StoredThicknessDefault = 16;

// Closes an update bracket on every way out.
class TUpdateBracket {
public:
  // Obj must not be null and must outlive the bracket, which does not own it. The destructor also
  // runs while an exception unwinds, so BeginUpdate never stays without its EndUpdate.
  explicit TUpdateBracket(TObject3D* Obj) : FObj(Obj) { FObj->BeginUpdate(); }
  ~TUpdateBracket() { FObj->EndUpdate(true); }
  TUpdateBracket(const TUpdateBracket&) = delete;
  TUpdateBracket& operator=(const TUpdateBracket&) = delete;

private:
  TObject3D* FObj;
};

TVector2f TexCoord(double U, double V) { return TVector2f{static_cast<float>(U), static_cast<float>(V)}; }

// The returned triangle has its corners and normal set; texture coordinates and edge flags are
// left to the caller.
T3DTriangle* AddFlat(TTriangleList* List, const TVector3d& A, const TVector3d& B, const TVector3d& C, const TVector3d& N)
{
  T3DTriangle* t = List->Add();
  t->SetVertices(A, B, C);
  t->ApplyNormal(N);
  return t;
}

// Sums the lengths over nested lists as well, so the holes of a contour count along with its
// outline. Null entries add nothing.
double ContourElementsLength(const T2DElemList& List)
{
  double length = 0;
  for (int i = 0; i < List.Count(); ++i) {
    if (const T2DElement* e = List[i]) {
      length += e->IsList() ? ContourElementsLength(e->AsList()) : e->ObjLength();
    }
  }
  return length;
}

// The texture matrix of extrusion lists: only a list of an extrusion body with a material
// gets one; panels and holes derived from these lists keep the identity.
void ExtrusionTextureMatrix(TTriangleList& List, bool Side)
{
  TMatrix3D& m = List.TextureMatrix();
  m.LoadIdentity();
  TMaterial* mt = List.Material();
  auto* body = List.Owner() && List.Owner()->Is<TExtrusionBody>() ? static_cast<TExtrusionBody*>(List.Owner()) : nullptr;
  if (!mt || !body) {
    return;
  }
  double a = mt->Angle() * std::numbers::pi / 180;
  double sx, sy;
  const bool stretch = mt->Stretch();
  if (stretch) {
    // A stretched texture can only follow the sides of the box, so the angle snaps to the nearest
    // quarter turn: 80 degrees becomes 90, and 200 becomes 180.
    a = std::nearbyint(a / (std::numbers::pi / 2)) * (std::numbers::pi / 2);
    if (Side) {
      // Half the summed length of all elements is one texture width, so the strips together span
      // two widths.
      sx = 0.5 * ContourElementsLength(body->Contour());
      sy = body->Thickness();
    } else {
      body->GetContourSize(sx, sy);
    }
    // After snapping, turns is a multiple of 0.5. A quarter turn such as 90 degrees gives 0.5,
    // which is 0.5 away from a whole number, so width and height change places; 180 degrees gives
    // 1 and they stay.
    const double turns = a / std::numbers::pi;
    if (std::fabs(turns - std::nearbyint(turns)) > 0.01) {
      std::swap(sx, sy);
    }
  } else {
    sx = mt->TexSX();
    sy = mt->TexSY();
  }
  // Texture coordinates are stored in model units and the matrix scales them down to texture
  // units. A size of nearly zero takes the scale 1, which avoids a division by zero.
  sx = std::fabs(sx) < Eps ? 1 : 1 / sx;
  sy = std::fabs(sy) < Eps ? 1 : 1 / sy;
  // Half the scale makes one texture repeat cover twice the length: with a size of 600, the
  // coordinate 600 maps to 0.5 and no longer to 1.
  if (mt->Retry()) {
    sx /= 2;
    sy /= 2;
  }
  m.Scale(sx, -sy, 1);
  if (!stretch) {
    m.Translate(mt->TexDX(), mt->TexDY(), 0);
  }
  m.RotateZ(a);
}

// Builder comes back from a void pointer, so the caller must have passed a TExtrusionBody pointer
// and not one to a base class. The material argument is ignored because CreateSideList takes the
// body's own.
TTriangleList* SideListFactory(void* Builder, void* /*Material*/)
{
  return static_cast<TExtrusionBody*>(Builder)->CreateSideList();
}

std::string ValueText(double V)
{
  // With its six significant digits %g needs at most 13 characters, as in -1.23457e-308, so 32
  // hold every double.
  char text[32];
  std::snprintf(text, sizeof text, "%g", V);
  return text;
}

bool PointWithinModelLimits(const T2DPoint& P) { return WithinModelLimits(P.x) && WithinModelLimits(P.y); }

// Every point and radius of the elements, nested lists too, within the model's limits.
bool ElementsWithinModelLimits(const T2DElemList& List)
{
  for (int i = 0; i < List.Count(); ++i) {
    const T2DElement* e = List[i];
    if (!e) {
      continue;
    }
    // A kind of element not listed below passes unchecked.
    bool ok = true;
    if (e->IsLine()) {
      ok = PointWithinModelLimits(e->AsLine().Pos1) && PointWithinModelLimits(e->AsLine().Pos2);
    } else if (e->IsArc()) {
      const T2DArc& a = e->AsArc();
      ok = PointWithinModelLimits(a.Pos1) && PointWithinModelLimits(a.Pos2) && PointWithinModelLimits(a.Center);
    } else if (e->IsCircle()) {
      const T2DCircle& c = e->AsCircle();
      ok = PointWithinModelLimits(c.Center) && WithinModelLimits(c.CirRadius);
    } else if (e->IsEllipse()) {
      const T2DEllipse& el = static_cast<const T2DEllipse&>(*e);
      // The axis angle has no size limit, but it must be finite because BuildCurve takes its sine
      // and cosine.
      ok = PointWithinModelLimits(el.Center) && WithinModelLimits(el.MajorRadius) &&
           WithinModelLimits(el.MinorRadius) && std::isfinite(el.MajorAxisAngle);
    } else if (e->IsList()) {
      ok = ElementsWithinModelLimits(static_cast<const T2DElemList&>(*e));
    }
    if (!ok) {
      return false;
    }
  }
  return true;
}

} // namespace

// ---- sides and faces -----------------------------------------------------------------------

void TExtrusionSide::UpdateTextureMatrix() { ExtrusionTextureMatrix(*this, true); }

void TExtrusionFace::UpdateTextureMatrix() { ExtrusionTextureMatrix(*this, false); }

// LowZ must not exceed HighZ, or the triangles turn their backs outward. TexCoord goes in as the
// length already covered on this contour and comes out advanced, so the elements have to be built
// in contour order.
void TExtrusionSide::Build(const T2DElement& Elem, double LowZ, double HighZ, double& TexCoord, TVectorList* Vertices)
{
  switch (Elem.ElType()) {
    case etLine:
      BuildLine(Elem.AsLine(), LowZ, HighZ, TexCoord, Vertices);
      break;
    case etArc:
    case etCircle:
    case etEllipse:
      BuildCurve(Elem, LowZ, HighZ, TexCoord, Vertices);
      break;
    default:
      break;
  }
}

void TExtrusionSide::BuildLine(const T2DLine& Line, double LowZ, double HighZ, double& TexCoord, TVectorList* Vertices)
{
  const T2DPoint d = Line.Pos2 - Line.Pos1;
  const double length = std::hypot(d.x, d.y);
  // A line without length has no normal. Leaving early adds no point and no texture length, and
  // the next element starts at the same place, so the contour stays closed.
  if (length < Eps) {
    return;
  }
  // The normal points to the right of the direction of travel, so the material lies on the left: a
  // line going along +X gets (0, -1, 0). Outer contours must therefore run counter-clockwise and
  // holes clockwise.
  const TVector3d n(d.y / length, -d.x / length, 0);
  const TVector3d a(Line.Pos1.x, Line.Pos1.y, LowZ), b(Line.Pos2.x, Line.Pos2.y, LowZ);
  const TVector3d c(Line.Pos1.x, Line.Pos1.y, HighZ), dd(Line.Pos2.x, Line.Pos2.y, HighZ);
  const double t = TexCoord;
  SetCapacity(Count() + 2);
  T3DTriangle* t1 = AddFlat(this, a, dd, c, n);
  // The parameter TexCoord hides the function of that name, hence the leading colons.
  t1->TexCoord1 = ::TexCoord(t, LowZ);
  t1->TexCoord2 = ::TexCoord(t + length, HighZ);
  t1->TexCoord3 = ::TexCoord(t, HighZ);
  // The flags mark the rectangle's real borders. The diagonal from a to dd is Edge12 here and
  // Edge31 in the second triangle, and neither is set.
  t1->Edge23 = t1->Edge31 = true;
  T3DTriangle* t2 = AddFlat(this, a, b, dd, n);
  t2->TexCoord1 = ::TexCoord(t, LowZ);
  t2->TexCoord2 = ::TexCoord(t + length, LowZ);
  t2->TexCoord3 = ::TexCoord(t + length, HighZ);
  t2->Edge12 = t2->Edge23 = true;
  // Only the start point goes in, since the next element brings its own. A square of four lines
  // thus gives four points without a repeat.
  if (Vertices) {
    Vertices->Add(a);
  }
  TexCoord = t + length;
  if (TTriMesh* mesh = Owner()) {
    // The qualified call skips any override and reaches the object's own edge list.
    T3DEdgeList* edges = mesh->TObject3D::GetEdges();
    edges->AddLine(a, c);
    edges->AddLine(b, dd);
    edges->AddLine(a, b);
    edges->AddLine(c, dd);
  }
}

// All curves are walked in n equal steps of angle, or of the parameter for an ellipse. Step sign
// and normal direction change together: a clockwise walk has normals towards the centre, which
// keeps the material on the left as in BuildLine.
void TExtrusionSide::BuildCurve(const T2DElement& Elem, double LowZ, double HighZ, double& TexCoord,
                                TVectorList* Vertices)
{
  // A strip without an owner still gets its triangles, with a tolerance of 1 and no edges.
  const double tol = Owner() ? Owner()->ObjectAccuracy() : 1.0;
  T2DPoint center;
  double radius = 0, start = 0, step = 0, advance = 0;
  bool inward = false, endFlags = false;
  int n = 0;
  // The point and its outward-or-inward unit normal at angle (or parameter) A.
  double ea = 0, eb = 0, axis = 0;
  const bool ellipse = Elem.IsEllipse();
  T3DEdge* lower = nullptr;
  T3DEdge* upper = nullptr;
  T3DEdgeList* edges = Owner() ? Owner()->TObject3D::GetEdges() : nullptr;
  if (Elem.IsArc()) {
    const T2DArc& arc = Elem.AsArc();
    center = arc.Center;
    radius = arc.ArcRadius();
    n = ArcSegmentCount(5, 100, tol, radius, arc.ArcAngle());
    step = arc.ArcAngle() / n;
    // ArcDir set means counter-clockwise, while Dir set on a circle or an ellipse means clockwise,
    // so the tests below are opposite.
    if (!arc.ArcDir) {
      step = -step;
    }
    start = arc.Pos1Angle();
    inward = !arc.ArcDir;
    endFlags = true;
    if (edges) {
      // With zero thickness both passes have z equal to LowZ. The test for an empty lower is what
      // then sends the second edge to upper.
      for (double z : {LowZ, HighZ}) {
        T3DArcEdge* e = edges->AddArc();
        e->SetRadius(radius);
        e->SetCenter(TVector3d(center.x, center.y, z));
        e->SetNormal(TVector3d(0, 0, arc.ArcDir ? -1 : 1));
        (z == LowZ && !lower ? lower : upper) = e;
      }
    }
  } else if (Elem.IsCircle()) {
    const T2DCircle& circle = Elem.AsCircle();
    center = circle.Center;
    radius = circle.CirRadius;
    n = ArcSegmentCount(3, 100, tol, radius, 2 * std::numbers::pi);
    step = 2 * std::numbers::pi / n;
    if (circle.Dir) {
      step = -step;
    }
    inward = circle.Dir;
    if (edges) {
      for (double z : {LowZ, HighZ}) {
        T3DCircleEdge* e = edges->AddCircle();
        e->SetRadius(radius);
        e->SetCenter(TVector3d(center.x, center.y, z));
        e->SetNormal(ZAxis);
        (z == LowZ && !lower ? lower : upper) = e;
      }
    }
  } else {
    const T2DEllipse& el = Elem.AsEllipse();
    center = el.Center;
    ea = el.MajorRadius;
    eb = el.MinorRadius;
    axis = el.MajorAxisAngle;
    n = ArcSegmentCount(3, 100, tol, ea, 2 * std::numbers::pi);
    step = 2 * std::numbers::pi / n;
    if (el.Dir) {
      step = -step;
    }
    inward = el.Dir;
    if (edges) {
      lower = edges->AddSpline();
      upper = edges->AddSpline();
    }
  }
  // The ellipse uses the mean of its radii as an approximate arc length, the same for each step:
  // radii 30 and 10 with 36 steps give about 3.49 per step.
  advance = ellipse ? std::fabs((ea + eb) * step / 2) : std::fabs(step * radius);
  const double ca = std::cos(axis), sa = std::sin(axis);
  auto pointAt = [&](double a, TVector3d& normal) {
    if (!ellipse) {
      const double c = std::cos(a), s = std::sin(a);
      normal = inward ? TVector3d(-c, -s, 0) : TVector3d(c, s, 0);
      return T2DPoint{center.x + radius * c, center.y + radius * s};
    }
    const double c = std::cos(a), s = std::sin(a);
    const double px = ea * c, py = eb * s;
    // An ellipse's normal is not the direction from its centre. With radii 30 and 10 at parameter
    // 45 degrees the point is about (21.2, 7.1), but the normal is about (0.32, 0.95). Both are
    // then turned by the axis angle.
    double nx = eb * c, ny = ea * s;
    const double len = std::hypot(nx, ny);
    if (len > EpsSmall) {
      nx /= len;
      ny /= len;
    }
    TVector3d rn(nx * ca - ny * sa, nx * sa + ny * ca, 0);
    normal = inward ? -rn : rn;
    return T2DPoint{center.x + px * ca - py * sa, center.y + px * sa + py * ca};
  };

  SetCapacity(Count() + 2 * n + 2);
  double t = TexCoord;
  TVector3d prevNormal;
  T2DPoint prev = pointAt(start, prevNormal);
  auto addEdgePoint = [&](const T2DPoint& p) {
    if (lower) {
      lower->AddVertex(TVector3d(p.x, p.y, LowZ));
    }
    if (upper) {
      upper->AddVertex(TVector3d(p.x, p.y, HighZ));
    }
  };
  // The start point goes in here and the n others in the loop, so each edge gets n + 1 points and
  // a closed curve returns to its start.
  addEdgePoint(prev);
  if (Vertices) {
    Vertices->Add(TVector3d(prev.x, prev.y, LowZ));
  }
  for (int i = 1; i <= n; ++i) {
    TVector3d normal;
    const T2DPoint p = pointAt(start + i * step, normal);
    addEdgePoint(p);
    // The flat normal is the average of the two end normals, while the corners keep the exact ones
    // for smooth shading across the segments.
    TVector3d face = prevNormal + normal;
    face.Normalize();
    const TVector3d a0(prev.x, prev.y, LowZ), a1(prev.x, prev.y, HighZ);
    const TVector3d b0(p.x, p.y, LowZ), b1(p.x, p.y, HighZ);
    T3DTriangle* t1 = Add();
    t1->SetVertices(a0, b1, a1);
    t1->Normal = face;
    t1->Normal1 = prevNormal;
    t1->Normal2 = normal;
    t1->Normal3 = prevNormal;
    t1->TexCoord1 = ::TexCoord(t, LowZ);
    t1->TexCoord2 = ::TexCoord(t + advance, HighZ);
    t1->TexCoord3 = ::TexCoord(t, HighZ);
    t1->Edge23 = true;
    // Only an arc shows upright borders, at its first and last segment. A circle or ellipse closes
    // on itself, so its seam must stay unmarked.
    t1->Edge31 = i == 1 && endFlags;
    T3DTriangle* t2 = Add();
    t2->SetVertices(a0, b0, b1);
    t2->Normal = face;
    t2->Normal1 = prevNormal;
    t2->Normal2 = normal;
    t2->Normal3 = normal;
    t2->TexCoord1 = ::TexCoord(t, LowZ);
    t2->TexCoord2 = ::TexCoord(t + advance, LowZ);
    t2->TexCoord3 = ::TexCoord(t + advance, HighZ);
    t2->Edge12 = true;
    t2->Edge23 = i == n && endFlags;
    t += advance;
    // The last point is left out: on an arc it is the next element's start, on a closed curve it
    // repeats the first.
    if (Vertices && i < n) {
      Vertices->Add(b0);
    }
    prev = p;
    prevNormal = normal;
  }
  TexCoord = t;
  if (!edges) {
    return;
  }
  // An arc adds the upright line at its start only. In a closed chain the element that follows
  // adds the one at its end.
  if (Elem.IsArc()) {
    const T2DPoint& p1 = Elem.AsArc().Pos1;
    edges->AddLine(TVector3d(p1.x, p1.y, LowZ), TVector3d(p1.x, p1.y, HighZ));
  } else if (ellipse) {
    edges->AddPoint(TVector3d(center.x, center.y, LowZ));
    edges->AddPoint(TVector3d(center.x, center.y, HighZ));
  }
}

// ---- TCustomExtrusionBody --------------------------------------------------------------------

TCustomExtrusionBody::TCustomExtrusionBody(const TObject3DInit& Init) : TSolidBuilder(Init) {}

void TCustomExtrusionBody::GetContourSize(double& SizeX, double& SizeY) const
{
  // Without elements the inverted start box would give a hugely negative size, so an empty contour
  // reports zero.
  if (FContour.Count() == 0) {
    SizeX = SizeY = 0;
    return;
  }
  T2DPoint min{HugeValue, HugeValue}, max{-HugeValue, -HugeValue};
  FContour.Gabarits(min, max);
  SizeX = max.x - min.x;
  SizeY = max.y - min.y;
}

void TCustomExtrusionBody::Build()
{
  GuardedBuild([this] { BuildMesh(); });
}

// Steps may throw anything derived from std::exception; other exceptions pass through. The error
// text is cleared first, so an empty BuildError after the call means that no failure was caught.
void TCustomExtrusionBody::GuardedBuild(const std::function<void()>& Steps)
{
  FBuildError.clear();
  try {
    if (!WithinModelLimits(FThickness)) {
      throw E3DError("Extrusion thickness beyond the model's limits (" + ValueText(FThickness) + ")");
    }
    if (!ElementsWithinModelLimits(FContour)) {
      throw E3DError("Extrusion contour beyond the model's limits");
    }
    Steps();
  } catch (const std::exception& e) {
    // The lists may be half built at this point. They are emptied and the size updated before the
    // event is raised, so its handler sees an empty body.
    ClearTriLists();
    SizeChanged();
    FBuildError = e.what();
    // An exception with an empty text would otherwise look like a success to readers of
    // BuildError.
    if (FBuildError.empty()) {
      FBuildError = "Extrusion build failed";
    }
    if (DS() && DS()->C3DBuildError) {
      DS()->C3DBuildError(this);
    }
  }
}

void TCustomExtrusionBody::BuildMesh()
{
  {
    // The inner scope ends the update before the model is told of progress, and on an exception
    // before GuardedBuild clears the lists.
    TUpdateBracket bracket(this);
    ClearTriLists();
    TContoursList contours;
    contours.AddAndOrder(FContour);
    const double lowZ = LowZ(), highZ = HighZ();
    FHasArcsOrCircles = false;
    std::vector<TVectorList> vertices(static_cast<size_t>(contours.Count()));
    for (int c = 0; c < contours.Count(); ++c) {
      const TOrderedContour* contour = contours.GetContour(c);
      // The texture length starts again at zero on each contour and runs on over its elements, so
      // the pattern continues across corners.
      double texCoord = 0;
      for (int i = 0; i < contour->Count(); ++i) {
        const T2DElement* e = contour->GetObjects(i);
        if (!e) {
          continue;
        }
        auto* side = new TExtrusionSide(this, Material());
        // Ellipses do not count, because DrawGuides draws guides for arcs and circles only.
        FHasArcsOrCircles = FHasArcsOrCircles || e->IsArc() || e->IsCircle();
        side->Build(*e, lowZ, highZ, texCoord, &vertices[static_cast<size_t>(c)]);
      }
    }
    // The points were collected at lowZ by the strips above, one list per contour, so holes reach
    // the tessellator together with their outlines.
    auto* bottom = new TExtrusionFace(this, Material());
    bottom->Triangulate(vertices, TVector3d(0, 0, -1));
    auto* top = new TExtrusionFace(this, Material());
    top->Assign(*bottom);
    for (int i = 0; i < top->Count(); ++i) {
      T3DTriangle* t = top->GetTriangle(i);
      // The copy still faces down. Swapping reverses the winding so that it agrees with the upward
      // normal, and only z has to change because both faces share one outline.
      t->SwapVertices();
      t->Vertex1.z = t->Vertex2.z = t->Vertex3.z = highZ;
      t->ApplyNormal(ZAxis);
    }
    SizeChanged();
    TextureCoordsChanged();
  }
  if (Model()) {
    Model()->ProgressiveUpdate();
  }
}

void TCustomExtrusionBody::Draw(TRenderer* RD)
{
  TSolidBuilder::Draw(RD);
  const bool kernel = DS() && DS()->C3D();
  // Guides belong to the body's own mesh drawn as lines. An operand of a CSG operation gets none.
  if (kernel || RD->Mode() != rmLines || !RD->Rendering() || !FHasArcsOrCircles ||
      (Owner() && Owner()->Is<TCSGOperation>())) {
    return;
  }
  T3DEdgeList* edges = TObject3D::GetEdges();
  // The guides depend on the view, so those of the previous drawing must go before new ones are
  // added.
  edges->ClearDynamicEdges();
  DrawGuides(RD, FContour, this, LowZ(), HighZ());
  edges->DrawDynamicLines(RD);
}

void TCustomExtrusionBody::DrawGuides(TRenderer* RD, const T2DElemList& Contour, TObject3D* Obj, double LowZ,
                                      double HighZ)
{
  bool prepared = false, usable = false, perspective = false;
  T2DPoint eye{0, 0}, across{1, 0};
  T3DEdgeList* edges = Obj->TObject3D::GetEdges();
  auto addGuide = [&](const T2DPoint& p) {
    T3DEdge* e = edges->AddLine(TVector3d(p.x, p.y, LowZ), TVector3d(p.x, p.y, HighZ));
    e->SetDynamicEdge(true);
  };
  for (int i = 0; i < Contour.Count(); ++i) {
    const T2DElement* e = Contour[i];
    if (!e || !(e->IsArc() || e->IsCircle())) {
      continue;
    }
    // The view is converted once, at the first arc or circle, so a contour of straight lines never
    // needs it.
    if (!prepared) {
      prepared = true;
      perspective = RD->Camera() && RD->Camera()->Perspective();
      if (perspective) {
        const TVector3d v = Obj->GlobalToObject(RD->ViewPos());
        eye = T2DPoint{v.x, v.y};
        usable = true;
      } else {
        const TVector3d dir = Obj->NGlobalToObject(RD->ViewDir());
        across = T2DPoint{dir.y, -dir.x};
        // Looking straight along Z in a parallel view, the curved sides have no silhouette. This
        // holds for every element, so the loop below returns instead of going on to the next one.
        usable = !(dir.x == 0 && dir.y == 0);
        const double len = std::hypot(across.x, across.y);
        across = len > Eps ? T2DPoint{across.x / len, across.y / len} : T2DPoint{1, 0};
      }
    }
    if (!usable) {
      return;
    }
    const T2DPoint c = e->IsArc() ? e->AsArc().Center : e->AsCircle().Center;
    const double r = e->IsArc() ? e->AsArc().ArcRadius() : e->AsCircle().CirRadius;
    if (perspective) {
      const double l = std::hypot(eye.x - c.x, eye.y - c.y);
      // From inside the circle no line of sight can touch it. The test also keeps r / l within the
      // range of acos.
      if (l < r || l <= 0) {
        continue;
      }
      const double beta = std::atan2(eye.y - c.y, eye.x - c.x);
      // The touching points lie at the angle acos(r / l) on both sides of the direction from the
      // centre to the eye. With r = 3 and l = 6 that is 60 degrees each way.
      const double gamma = std::acos(r / l);
      for (double a : {beta + gamma, beta - gamma}) {
        if (e->IsCircle()) {
          addGuide(T2DPoint{c.x + r * std::cos(a), c.y + r * std::sin(a)});
        } else if (e->AsArc().AngleOnArc(a)) {
          addGuide(T2DPoint{c.x + (r + Eps) * std::cos(a), c.y + (r + Eps) * std::sin(a)});
        }
      }
    } else {
      // Parallel sight lines touch at the two ends of the diameter across the view: looking along
      // +Y with r = 5, these are 5 to the left and right of the centre.
      for (double s : {1.0, -1.0}) {
        const T2DPoint p{c.x + s * r * across.x, c.y + s * r * across.y};
        if (e->IsCircle() || e->AsArc().PointOnCircleOnArc(p)) {
          addGuide(p);
        }
      }
    }
  }
}

// ---- TExtrusionBody --------------------------------------------------------------------------

TExtrusionBody::TExtrusionBody(const TObject3DInit& Init) : TCustomExtrusionBody(Init) {}

TTriangleList* TExtrusionBody::CreateSideList() { return new TExtrusionSide(this, Material()); }

void TExtrusionBody::Build()
{
  // The plane checks sit inside the guarded steps, so a bad plane empties the body just as a bad
  // contour does. The message counts planes from 1.
  GuardedBuild([this] {
    for (int i = 0; i < FClipPlanes.Count(); ++i) {
      const TPlane& p = FClipPlanes[i];
      if (!std::isfinite(p.N.x) || !std::isfinite(p.N.y) || !std::isfinite(p.N.z) || !WithinModelLimits(p.d)) {
        throw E3DError("Extrusion clip plane " + std::to_string(i + 1) + " beyond the model's limits");
      }
    }
    if (DS() && DS()->C3D()) {
      BuildC3D();
      return;
    }
    BuildMesh();
    if (FClipPlanes.Count() > 0) {
      ApplyClipPlanes();
    }
  });
}

void TExtrusionBody::ApplyClipPlanes()
{
  for (int i = 0; i < TriListsCount(); ++i) {
    GetTriList(i)->SetAdvBoundary(true);
  }
  // Guides run the full height from LowZ to HighZ and would ignore the cuts, so they are switched
  // off for a clipped body.
  FHasArcsOrCircles = false;
  auto clip = TObject3D::CreateTemp<TSolidBody>(DS());
  clip->SetMaterial(Material());
  TCSGOperator op;
  // The prism is built from the contour's own coordinates, so both operands already share the
  // body's space.
  op.Operand1()->SetTransformToGCS(false);
  op.Operand2()->SetTransformToGCS(false);
  op.SetProcessEdges(true);
  for (int i = 0; i < FClipPlanes.Count(); ++i) {
    clip->ClearTriLists();
    MakeClipBody(*clip, FClipPlanes[i]);
    // MakeClipBody adds nothing for an empty contour or a plane whose normal has almost no Z part;
    // such a plane is skipped here.
    if (clip->TriCount() == 0) {
      continue;
    }
    op.Operand1()->Clear();
    op.Operand2()->Clear();
    op.Operand1()->AddObject(this);
    op.Operand2()->AddObject(clip.get());
    op.SetCSGFunction(csgfSubstraction);
    op.Apply();
    AssignTriangles(clip.get(), false);
  }
  SizeChanged();
}

void TExtrusionBody::MakeClipBody(TTriMesh& Body, const TPlane& Plane) const
{
  if (std::fabs(Plane.N.z) < Eps || FContour.Count() == 0) {
    return;
  }
  T2DPoint min{HugeValue, HugeValue}, max{-HugeValue, -HugeValue};
  FContour.Gabarits(min, max);
  const TVector3d corners[4] = {{min.x, min.y, 0}, {max.x, min.y, 0}, {max.x, max.y, 0}, {min.x, max.y, 0}};
  TVector3d projected[4];
  double lowest = HugeValue, highest = -HugeValue;
  for (int i = 0; i < 4; ++i) {
    // Each corner of the contour's box is moved along Z onto the plane, which gives the slanted
    // end of the prism.
    if (!IntersectLinePlane(corners[i], ZAxis, Plane, projected[i])) {
      return;
    }
    lowest = std::min(lowest, projected[i].z);
    highest = std::max(highest, projected[i].z);
  }
  TVector3d b[4], t[4];
  if (Plane.N.z > 0) {
    // With N.z > 0 the part below the plane is removed. For N = (0, 0, 1), d = -5 and thickness 16
    // the plane is z = 5, zLow is min(16, 0, 5) = 0, and the prism from 0 to 5 leaves 5 to 16.
    // Including lowest keeps the base from rising above a tilted plane.
    const double zLow = std::min({FThickness, 0.0, lowest});
    for (int i = 0; i < 4; ++i) {
      b[i] = TVector3d(corners[i].x, corners[i].y, zLow);
      t[i] = projected[i];
    }
  } else {
    const double zHigh = std::max({FThickness, 0.0, highest});
    for (int i = 0; i < 4; ++i) {
      b[i] = projected[i];
      t[i] = TVector3d(corners[i].x, corners[i].y, zHigh);
    }
  }
  TTriangleList* list = Body.AddTriList(Material());
  auto add = [&](const TVector3d& p1, const TVector3d& p2, const TVector3d& p3) {
    // Where the plane meets the flat end at a corner, the upper and lower points coincide, and
    // triangles with two equal corners are dropped.
    if (p1 == p2 || p2 == p3 || p1 == p3) {
      return;
    }
    T3DTriangle* tri = list->Add(p1, p2, p3);
    tri->TexCoord1 = TexCoord(p1.x, p1.y);
    tri->TexCoord2 = TexCoord(p2.x, p2.y);
    tri->TexCoord3 = TexCoord(p3.x, p3.y);
  };
  // The corners run counter-clockwise seen from above, so the lower end takes them in reverse and
  // all faces point outward.
  add(b[0], b[2], b[1]);
  add(b[0], b[3], b[2]);
  add(t[0], t[1], t[2]);
  add(t[0], t[2], t[3]);
  for (int i = 0; i < 4; ++i) {
    const int j = (i + 1) % 4;
    add(b[i], b[j], t[j]);
    add(b[i], t[j], t[i]);
  }
}

void TExtrusionBody::BuildC3D()
{
  ClearTriLists();
  ClearBindings();
  IC3DAPI* api = DS()->C3DAPI();
  // Without the kernel interface or a solid the body stays empty, and BuildError stays empty too,
  // since nothing is thrown.
  if (!api) {
    SizeChanged();
    return;
  }
  IExtrusionSolid* solid = api->NewExtrusionSolid();
  if (!solid) {
    SizeChanged();
    return;
  }
  TNestedContour nested;
  nested.OrderContours(FContour);
  solid->SetThickness(FThickness);
  WriteNestedContourToC3D(nested, solid->Contours());
  BuildSolid(solid);
  for (int i = 0; i < FClipPlanes.Count(); ++i) {
    // Normalizing works on a copy, so the stored plane stays as it was set.
    TPlane plane = FClipPlanes[i];
    plane.NormalizeForExtrusion();
    solid->AddClipPlane(plane.GetPoint(), plane);
  }
  solid->Triangulate(ObjectAccuracy());
  TriangulateSolid(solid, this, &SideListFactory, this);
  TextureCoordsChanged();
  SizeChanged();
}

void TExtrusionBody::TransformClipPlanes(double dz)
{
  const TMatrix4 move = CreateTranslationMatrix(0, 0, dz);
  for (int i = 0; i < FClipPlanes.Count(); ++i) {
    TPlane plane = FClipPlanes[i];
    // A plane cuts the far face when its normal points back towards z = 0. With thickness 16, N =
    // (0, 0, -1) and d = 10 keep what is below z = 10, and dz = 3 moves the cut to 13. The sign of
    // the current thickness decides, so set it before the call if it changes.
    if ((plane.N.z < 0) != (FThickness < 0)) {
      plane.Transform(move);
      FClipPlanes.SetItem(i, plane);
    }
  }
}

// Reads the triangles, not the thickness, so the result includes clip planes but is only as fresh
// as the last build. A body without triangles gives 0 and 0.
void TExtrusionBody::CalcZLimits(double& ZMin, double& ZMax) const
{
  ZMin = HugeValue;
  ZMax = -HugeValue;
  for (int i = 0; i < TriListsCount(); ++i) {
    const TTriangleList* list = GetTriList(i);
    for (int k = 0; k < list->Count(); ++k) {
      const T3DTriangle* t = list->GetTriangle(k);
      for (const TVector3d* v : {&t->Vertex1, &t->Vertex2, &t->Vertex3}) {
        ZMin = std::min(ZMin, v->z);
        ZMax = std::max(ZMax, v->z);
      }
    }
  }
  if (ZMax < ZMin) {
    ZMin = ZMax = 0;
  }
}

// A body of thickness 16 cut to the range 5 to 16 gives 11.
double TExtrusionBody::CalcRealHeight() const
{
  double zMin, zMax;
  CalcZLimits(zMin, zMax);
  return zMax - zMin;
}

void TExtrusionBody::SaveToXBS(TXBSNode* Node)
{
  TSolidBuilder::SaveToXBS(Node);
  // Writing and reading must use the same default, here and in the XML pair, or a thickness equal
  // to it could change on a round trip.
  Node->WriteFloat("Thickness", FThickness, StoredThicknessDefault);
  if (FContour.Count() > 0) {
    SaveElemListToXBS(*Node->NodeNew("Contour"), FContour);
  }
  if (FClipPlanes.Count() > 0) {
    ::SaveToXBS(FClipPlanes, Node->NodeNew("ClipPlanes"));
  }
}

void TExtrusionBody::LoadFromXBS(TXBSNode* Node)
{
  TSolidBuilder::LoadFromXBS(Node);
  FThickness = Node->ReadFloat("Thickness", StoredThicknessDefault);
  LoadElemListFromXBS(Node->FindNode("Contour"), FContour, true);
  // Old planes go first, so data without a ClipPlanes node leaves the body without any.
  FClipPlanes.Clear();
  if (const TXBSNode* planes = Node->FindNode("ClipPlanes")) {
    ::LoadFromXBS(FClipPlanes, planes);
  }
}

void TExtrusionBody::SaveToXml(pugi::xml_node& Node)
{
  TSolidBuilder::SaveToXml(Node);
  XmlWriteFloat(Node, "Thickness", FThickness, StoredThicknessDefault);
  if (FContour.Count() > 0) {
    pugi::xml_node contour = Node.append_child("Contour");
    SaveElemListToXml(contour, FContour);
  }
  if (FClipPlanes.Count() > 0) {
    ::SaveToXml(FClipPlanes, Node.append_child("ClipPlanes"));
  }
}

void TExtrusionBody::LoadFromXml(const pugi::xml_node& Node)
{
  TSolidBuilder::LoadFromXml(Node);
  FThickness = XmlReadFloat(Node, "Thickness", StoredThicknessDefault);
  LoadElemListFromXml(Node.child("Contour"), FContour, true);
  FClipPlanes.Clear();
  if (pugi::xml_node planes = Node.child("ClipPlanes")) {
    ::LoadFromXml(FClipPlanes, planes);
  }
}

// ---- the kernel's contour builders -----------------------------------------------------------

void WriteElemListToC3D(const T2DElemList& List, IC3DContour* Contour)
{
  if (!Contour) {
    return;
  }
  // The Data of each element travels with it to the builder. Ellipses and nested lists are passed
  // over.
  for (int i = 0; i < List.Count(); ++i) {
    const T2DElement* e = List[i];
    if (!e) {
      continue;
    }
    if (e->IsLine()) {
      Contour->AddContourLine(e->AsLine().Pos1, e->AsLine().Pos2, e->Data);
    } else if (e->IsArc()) {
      const T2DArc& a = e->AsArc();
      Contour->AddContourArc(a.Center, a.Pos1, a.Pos2, a.ArcDir, e->Data);
    } else if (e->IsCircle()) {
      const T2DCircle& c = e->AsCircle();
      Contour->AddContourCircle(c.Center.x, c.Center.y, c.CirRadius, c.Dir, e->Data);
    }
  }
}

void WriteNestedContourToC3D(const TNestedContour& Contour, IC3DContourSet* Builder)
{
  if (!Builder) {
    return;
  }
  // The elements of the top node itself are not written: its children are the outlines and their
  // children the holes. Each contour is ended before the next begins, so holes follow their own
  // outline.
  for (int i = 0; i < Contour.ChildCount(); ++i) {
    const TNestedContour* outer = Contour.GetChildren(i);
    WriteElemListToC3D(*outer, Builder->BeginContour(true));
    Builder->EndContour();
    for (int k = 0; k < outer->ChildCount(); ++k) {
      WriteElemListToC3D(*outer->GetChildren(k), Builder->BeginContour(false));
      Builder->EndContour();
    }
  }
}
