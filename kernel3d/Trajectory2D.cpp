/*
 * Turns a flat 2D path into the sections that the sweep engine joins, and keeps a stored body made
 * of such a path and a 2D profile. Building takes a closed profile chain, turns it clockwise, and
 * then prepares and sweeps one path chain after another into the same mesh; when the solid kernel
 * is switched on, the kernel gets the two contours instead. The prepared path arrays live in the
 * base class and are refilled for each chain, so every preparation must be followed by its build
 * before the next one starts. The body can also be split into separate pieces, straight ones as
 * clipped extrusions and the rest as one-element sweeps.
 */
#include "kernel3d/Trajectory2D.h"

#include "geometry/ContourOffset.h"
#include "geometry/Routines3D.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Extrusion.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/ObjectList3D.h"
#include "kernel3d/SolidKernel.h"
#include "persistence/ContourStore.h"
#include "persistence/XBSNode.h"

#include <algorithm>
#include <cmath>
#include <numbers>

KD_OBJECT3D_CLASS_IMPL(T2DTrajectoryBody, TTrajectoryBody);

namespace {

constexpr double Pi = std::numbers::pi;

// The box starts inverted so that the first element measured sets both corners. An empty profile
// gives a zero box and false; the callers here ignore the result and work with the zeros.
bool ProfileBounds(const T2DElemList& Profile, T2DPoint& Min, T2DPoint& Max)
{
  Min = T2DPoint{HugeValue, HugeValue};
  Max = T2DPoint{-HugeValue, -HugeValue};
  if (Profile.Count() == 0) {
    Min = Max = T2DPoint{0, 0};
    return false;
  }
  Profile.Gabarits(Min, Max);
  return true;
}

// Vectors shorter than Eps have no usable direction, so the fallback replaces them and no division
// by a near-zero length takes place.
TVector3d UnitOr(const TVector3d& V, const TVector3d& Fallback)
{
  const double len = V.Length();
  return len < Eps ? Fallback : V / len;
}

// The direction of travel of an arc at angle A.
TVector3d ArcTangent(const T2DArc& Arc, double A)
{
  // The radius direction turned a quarter: at A = 0 a counter-clockwise arc (ArcDir set) travels
  // along (0, 1), a clockwise one along (0, -1).
  return Arc.ArcDir ? TVector3d(-std::sin(A), std::cos(A), 0) : TVector3d(std::sin(A), -std::cos(A), 0);
}

T2DPoint LineUnit(const T2DLine& Line)
{
  T2DPoint d = Line.Pos2 - Line.Pos1;
  const double len = std::hypot(d.x, d.y);
  return len < EpsSmall ? T2DPoint{1, 0} : T2DPoint{d.x / len, d.y / len};
}

// Where the pieces at a joint of the path meet: between two lines the mitre line, at an
// arc the arc's normal, at a free end the line's right-hand normal.
T2DPoint JointDirection(const T2DElement* A, const T2DElement* B)
{
  T2DPoint n{0, 0};
  // An arc decides the joint even when the other piece is a line; the arriving arc is asked at
  // parameter 1, the leaving one at 0, and the arriving one wins if both answer.
  if (A && A->IsArc() && A->NormalOn(1, n)) {
    return n;
  }
  if (B && B->IsArc() && B->NormalOn(0, n)) {
    return n;
  }
  T2DPoint sum{0, 0};
  for (const T2DElement* e : {A, B}) {
    if (e && e->IsLine()) {
      sum = sum + LineUnit(e->AsLine());
    }
  }
  const double len = std::hypot(sum.x, sum.y);
  if (len > EpsSmall) {
    sum = T2DPoint{sum.x / len, sum.y / len};
  }
  // The summed direction turned a quarter to the right. Lines along (1, 0) and (0, 1) sum to
  // (0.707, 0.707) and give (0.707, -0.707); a lone line along (1, 0) gives (0, -1).
  return T2DPoint{sum.y, -sum.x};
}

double Cross2D(const T2DPoint& A, const T2DPoint& B) { return A.x * B.y - A.y * B.x; }
double Dot2D(const T2DPoint& A, const T2DPoint& B) { return A.x * B.x + A.y * B.y; }

} // namespace

// ---- the path of the engine ------------------------------------------------------------------

void TTrajectoryBody::PrepareTrajectory(const T2DElemList& List, double ProfileMaxX)
{
  ClearTrajectory();
  if (List.Count() == 0) {
    return;
  }
  const double tol = ObjectAccuracy();
  const T2DElement* first = List.First();
  const T2DElement* last = List.Last();
  bool closed = false;
  if (List.Count() > 1) {
    auto lineOrArc = [](const T2DElement* e) { return e && (e->IsLine() || e->IsArc()); };
    if (!lineOrArc(first) || !lineOrArc(last)) {
      throw E3DError("Incorrect contour");
    }
    const T2DPoint start = first->IsLine() ? first->AsLine().Pos1 : first->AsArc().Pos1;
    const T2DPoint end = last->IsLine() ? last->AsLine().Pos2 : last->AsArc().Pos2;
    // Closure is judged by the outer end points alone. A single element never gets here and stays
    // open, except a circle, which sets the flag itself below.
    closed = std::fabs(start.x - end.x) <= Eps && std::fabs(start.y - end.y) <= Eps;
  }
  FTrajectoryClosed = closed;

  // Per path point, the travel direction on the way in and on the way out. Each point starts with
  // X axis placeholders; its own piece then fills the arriving side and the following piece the
  // leaving side.
  std::vector<TVector3d> arriving, leaving;
  auto addPoint = [&](const T2DPoint& p, bool edge) {
    FTrajectory.Add(p.x, p.y, 0);
    FTrajectoryEdge.push_back(edge);
    arriving.push_back(XAxis);
    leaving.push_back(XAxis);
  };

  if (first && first->IsCircle()) {
    const T2DCircle& circle = first->AsCircle();
    FTrajectoryClosed = true;
    // The profile's largest x is added to the radius, so the division depends on the swept profile
    // and not only on the path's own circle.
    const int n = ArcSegmentCount(3, 100, tol, ProfileMaxX + circle.CirRadius, 2 * Pi);
    const double step = circle.Dir ? -2 * Pi / n : 2 * Pi / n;
    // Runs to n inclusive, so the start point is stored again as the last one: with n = 4 there
    // are five sections, at 0, 90, 180, 270 and 360 degrees.
    for (int i = 0; i <= n; ++i) {
      const double a = i * step;
      const TVector3d tangent = circle.Dir ? TVector3d(std::sin(a), -std::cos(a), 0) : TVector3d(-std::sin(a), std::cos(a), 0);
      FTrajectory.Add(circle.Center.x + circle.CirRadius * std::cos(a), circle.Center.y + circle.CirRadius * std::sin(a), 0);
      FTrajectoryEdge.push_back(false);
      FTrajectoryScale.Add(TVector2f{1, 1});
      FTrajectoryNormalsPrev.Add(tangent);
      FTrajectoryNormalsNext.Add(tangent);
      FTrajectoryDirections.Add(tangent);
    }
  } else {
    for (int index = 0; index < List.Count(); ++index) {
      const T2DElement* e = List[index];
      if (!e) {
        continue;
      }
      const bool isFirst = index == 0;
      if (e->IsLine()) {
        const T2DLine& line = e->AsLine();
        if (isFirst) {
          addPoint(line.Pos1, true);
        }
        // Must be read before the new point is added. The direction is measured from the last
        // stored point, not from Pos1, so it matches the strip that is really built.
        const TVector3d before = FTrajectory.Count() > 0 ? FTrajectory[FTrajectory.Count() - 1] : TVector3d();
        addPoint(line.Pos2, true);
        const size_t k = arriving.size() - 1;
        const TVector3d d = UnitOr(TVector3d(line.Pos2.x, line.Pos2.y, 0) - before, XAxis);
        // The same direction closes the joint behind: it is how the path leaves the previous
        // point.
        if (k > 0) {
          leaving[k - 1] = d;
        }
        arriving[k] = d;
      } else if (e->IsArc()) {
        const T2DArc& arc = e->AsArc();
        const double r = arc.ArcRadius(), alpha = arc.ArcAngle();
        const int n = ArcSegmentCount(3, 100, tol, ProfileMaxX + r, static_cast<float>(alpha));
        const double step = arc.ArcDir ? alpha / n : -alpha / n;
        for (int i = 0; i <= n; ++i) {
          const double a = arc.Pos1Angle() + i * step;
          // The start of a later arc is skipped because the previous element's end already stands
          // there. Only the arc's ends are marked as edges; the points between them belong to one
          // smooth curve.
          if (i > 0 || isFirst) {
            addPoint(T2DPoint{arc.Center.x + r * std::cos(a), arc.Center.y + r * std::sin(a)}, (i == 0 && isFirst) || i == n);
          }
          if (arriving.empty()) {
            continue;
          }
          const TVector3d tangent = ArcTangent(arc, a);
          if (i > 0) {
            arriving.back() = tangent;
          }
          // At i = 0 of a later arc this fills the leaving side of the previous element's last
          // point. At i = n the side is left for the next element.
          if (i < n) {
            leaving.back() = tangent;
          }
        }
      }
    }
    // Happens when the list holds nothing that is a line or an arc.
    if (arriving.empty()) {
      ClearTrajectory();
      return;
    }
    arriving.front() = XAxis;
    leaving.back() = XAxis;
    const size_t count = arriving.size();
    for (size_t k = 0; k < count; ++k) {
      TVector3d normal;
      double sx = 1;
      if (k == 0) {
        normal = leaving[k];
      } else if (k == count - 1) {
        normal = arriving[k];
      } else {
        // The half sum points along the bisector and its length is the cosine of half the turn, so
        // 1 / len widens the section's x just enough to keep the sweep's width through the mitre.
        // A right-angle turn from (1, 0) to (0, 1) gives (0.5, 0.5), length 0.707 and scale 1.414.
        TVector3d m = (arriving[k] + leaving[k]) / 2.0;
        double len = m.Length();
        // The path folds straight back, so there is no bisector; the section stays square to the
        // arriving piece, unscaled.
        if (len < Eps) {
          m = arriving[k];
          len = 1;
        }
        normal = m / len;
        sx = 1 / len;
      }
      FTrajectoryNormalsPrev.Add(arriving[k]);
      FTrajectoryNormalsNext.Add(leaving[k]);
      FTrajectoryDirections.Add(normal);
      FTrajectoryScale.Add(TVector2f{static_cast<float>(sx), 1});
    }
    // The first and last points of a closed path coincide, so both get one shared mitre from the
    // last arriving and the first leaving direction; otherwise the ends would not meet. If the
    // path folds back exactly here, the whole path is dropped.
    if (FTrajectoryClosed && count >= 2) {
      const TVector3d m = (arriving[count - 1] + leaving[0]) / 2.0;
      const double len = m.Length();
      if (len < Eps) {
        ClearTrajectory();
        return;
      }
      for (size_t k : {size_t{0}, count - 1}) {
        FTrajectoryDirections.SetItem(static_cast<int>(k), m / len);
        FTrajectoryScale.SetItem(static_cast<int>(k), TVector2f{static_cast<float>(1 / len), 1});
      }
    }
  }
  // The path lies in the XY plane, so Z is up at each point; the list must be as long as the path.
  for (int k = 0; k < FTrajectory.Count(); ++k) {
    FTrajectoryUp.Add(ZAxis);
  }
}

// ---- T2DTrajectoryBody -----------------------------------------------------------------------

T2DTrajectoryBody::T2DTrajectoryBody(const TObject3DInit& Init) : TTrajectoryBody(Init) {}

// The mesh is cleared once, up front, because the engine's build only adds: this is what lets
// several path chains pile up in one body. Early exits still report the size change, since the old
// triangles are already gone.
void T2DTrajectoryBody::Build()
{
  if (DS() && DS()->C3D()) {
    BuildC3D();
    return;
  }
  ClearTriLists();
  if (FTrajectory2D.Count() == 0 || FContour2D.Count() == 0) {
    SizeChanged();
    return;
  }
  T2DElemList profileCopy;
  CopyElements(FContour2D, profileCopy);
  std::unique_ptr<T2DElemList> profile = ExtractChain(profileCopy, true);
  if (!profile) {
    SizeChanged();
    return;
  }
  // Clockwise travel keeps the interior on the right, as PrepareContour requires.
  TurnClockwise(*profile);
  T2DPoint min, max;
  ProfileBounds(*profile, min, max);
  PrepareContour(*profile);
  T2DElemList pathCopy;
  CopyElements(FTrajectory2D, pathCopy);
  while (std::unique_ptr<T2DElemList> chain = ExtractChain(pathCopy, false)) {
    PrepareTrajectory(*chain, max.x);
    TTrajectoryBody::Build();
  }
  SizeChanged();
}

// Unlike the triangle route, this sweeps only the first chain of the path. Without a closed
// profile, an API or a solid the body is left empty.
void T2DTrajectoryBody::BuildC3D()
{
  ClearTriLists();
  if (FTrajectory2D.Count() == 0 || FContour2D.Count() == 0) {
    SizeChanged();
    return;
  }
  T2DElemList profileCopy;
  CopyElements(FContour2D, profileCopy);
  std::unique_ptr<T2DElemList> profile = ExtractChain(profileCopy, true);
  IC3DAPI* api = DS()->C3DAPI();
  ISweepSolid* solid = profile && api ? api->NewSweepSolid() : nullptr;
  if (!solid) {
    SizeChanged();
    return;
  }
  TurnClockwise(*profile);
  WriteElemListToC3D(*profile, solid->ProfileContour());
  T2DElemList pathCopy;
  CopyElements(FTrajectory2D, pathCopy);
  if (std::unique_ptr<T2DElemList> chain = ExtractChain(pathCopy, false)) {
    WriteElemListToC3D(*chain, solid->TrajectoryContour());
  }
  // Both contours have to be written before the solid is built, and it is triangulated before its
  // result is passed on to this body.
  BuildSolid(solid);
  solid->Triangulate(ObjectAccuracy());
  TriangulateSolid(solid, this);
  TextureCoordsChanged();
  SizeChanged();
}

// Measures the path shifted to the profile's left and right limits and returns the longer result.
// For a profile from -10 to 30 these are the path offset by 10 on one side and by 30 on the other.
double T2DTrajectoryBody::GetRealLength() const
{
  T2DPoint min, max;
  ProfileBounds(FContour2D, min, max);
  double result = 0;
  for (double v : {min.x, max.x}) {
    T2DElemList path;
    CopyElements(FTrajectory2D, path);
    path.OrderContours(false);
    // The offset distance is passed as an absolute value, so the side is chosen by reversing the
    // path.
    if (v < 0) {
      path.InvertDirection();
    }
    T2DElemList offset;
    OffsetContour(path, offset, T2DPoint{0, 0}, 0, true, std::fabs(v));
    result = std::max(result, offset.ObjLength());
  }
  return result;
}

// Works on a copy of the path, so this body stays as it is while the pieces are created in Dest.
// False is returned only for an empty path.
bool T2DTrajectoryBody::Split(T3DObjectList* Dest)
{
  if (FTrajectory2D.Count() == 0) {
    return false;
  }
  T2DPoint min, max;
  ProfileBounds(FContour2D, min, max);
  T2DElemList pathCopy;
  CopyElements(FTrajectory2D, pathCopy);
  while (std::unique_ptr<T2DElemList> chain = ExtractChain(pathCopy, false)) {
    const bool closed = chain->IsClosedContour();
    const int n = chain->Count();
    for (int i = 0; i < n; ++i) {
      const T2DElement* e = chain->GetObjects(i);
      // On a closed chain the neighbours wrap round: with four elements, element 0 has element 3
      // before it. On an open chain the outer ends have none.
      const T2DElement* prev = i > 0 ? chain->GetObjects(i - 1) : (closed ? chain->GetObjects(n - 1) : nullptr);
      const T2DElement* next = i < n - 1 ? chain->GetObjects(i + 1) : (closed ? chain->GetObjects(0) : nullptr);
      if (e->IsLine()) {
        LineToExtrusion(prev, e->AsLine(), next, Dest, min.x, max.x);
        continue;
      }
      auto* piece = TObject3D::CreateOwned<T2DTrajectoryBody>(Dest);
      piece->SetName(Name());
      piece->SetMaterialName(GetMaterialName());
      piece->SetMaterialWidth(MaterialWidth());
      piece->AssignTransform(this);
      // Acts on the transform copied just above, which is relative to this body's owner, so the
      // two calls cannot be swapped.
      piece->ReTransform(Owner(), Dest);
      CopyElements(FContour2D, piece->Contour2D());
      // The list takes over the raw pointer, so the copy must be released from its smart pointer.
      piece->Trajectory2D().Add(e->MakeCopy().release());
      piece->Build();
    }
  }
  return true;
}

// Makes one straight piece long enough to reach the joint lines at both limits of the profile,
// then lets clip planes cut the mitres. The line must not run parallel to a joint direction, as
// the shifts divide by their cross product.
void T2DTrajectoryBody::LineToExtrusion(const T2DElement* Prev, const T2DLine& Line, const T2DElement* Next,
                                        T3DObjectList* Dest, double MinX, double MaxX)
{
  const T2DPoint d = LineUnit(Line);
  const T2DPoint startJoint = JointDirection(Prev, &Line);
  const T2DPoint endJoint = JointDirection(&Line, Next);
  double startShift = HugeValue, endShift = -HugeValue;
  for (double v : {MinX, MaxX}) {
    const double ks = -v / std::fabs(Cross2D(startJoint, d));
    const double ke = -v / std::fabs(Cross2D(endJoint, d));
    // How far along the line the joint is met at side offset v; the smallest start and the largest
    // end cover the full width. With d = (1, 0), a joint (0.707, -0.707) and v from -10 to 30, the
    // shifts are 10 and -30, so the piece starts 30 before Pos1. At a free end both are 0.
    startShift = std::min(startShift, Dot2D(T2DPoint{startJoint.x * ks, startJoint.y * ks}, d));
    endShift = std::max(endShift, Dot2D(T2DPoint{endJoint.x * ke, endJoint.y * ke}, d));
  }
  const TVector3d s(Line.Pos1.x + d.x * startShift, Line.Pos1.y + d.y * startShift, 0);
  const TVector3d f(Line.Pos2.x + d.x * endShift, Line.Pos2.y + d.y * endShift, 0);
  const double length = (f - s).Length();

  auto* ext = TObject3D::CreateOwned<TExtrusionBody>(Dest);
  ext->SetName(Name());
  ext->SetMaterialName(GetMaterialName());
  ext->SetMaterialWidth(MaterialWidth());
  ext->SetPosition(ObjectToGlobal(s));
  ext->Orient(NObjectToGlobal(UnitOr(f - s, XAxis)), NObjectToGlobal(ZAxis));
  // Position and axes were given in global terms, hence the conversion from the model and not from
  // the owner.
  ext->ReTransform(Model(), Dest);
  ext->SetThickness(length);
  CopyElements(FContour2D, ext->Contour());
  // The points and normals are converted into the extrusion's own coordinates, so it has to be
  // placed before any plane is added.
  auto addPlane = [&](const T2DPoint& P, const T2DPoint& J) {
    const TVector3d p = ext->ObjectToObject(this, TVector3d(P.x, P.y, 0));
    const TVector3d n = ext->NObjectToObject(this, TVector3d(-J.y, J.x, 0));
    ext->ClipPlanes().Add(PlaneByNormalAndPoint(n, p));
  };
  // Only joints between two lines are cut; next to an arc or at a free end no plane is added.
  if (Prev && Prev->IsLine()) {
    addPlane(Line.Pos1, startJoint);
  }
  if (Next && Next->IsLine()) {
    // The joint is negated so that this normal points back into the piece, as the start normal
    // points forward into it.
    addPlane(Line.Pos2, T2DPoint{-endJoint.x, -endJoint.y});
  }
  ext->Build();
}

// ---- stored form -----------------------------------------------------------------------------

void T2DTrajectoryBody::SaveToXBS(TXBSNode* Node)
{
  TTrajectoryBody::SaveToXBS(Node);
  // Empty lists leave no node, so a stored body may lack either one. The XML form uses the same
  // two names.
  if (FTrajectory2D.Count() > 0) {
    SaveElemListToXBS(*Node->NodeNew("Trajectory"), FTrajectory2D);
  }
  if (FContour2D.Count() > 0) {
    SaveElemListToXBS(*Node->NodeNew("Contour"), FContour2D);
  }
}

void T2DTrajectoryBody::LoadFromXBS(TXBSNode* Node)
{
  TTrajectoryBody::LoadFromXBS(Node);
  // The lookup result is passed on unchecked, so the list loader is what meets an absent node.
  LoadElemListFromXBS(Node->FindNode("Trajectory"), FTrajectory2D, true);
  LoadElemListFromXBS(Node->FindNode("Contour"), FContour2D, true);
}

void T2DTrajectoryBody::SaveToXml(pugi::xml_node& Node)
{
  TTrajectoryBody::SaveToXml(Node);
  if (FTrajectory2D.Count() > 0) {
    pugi::xml_node path = Node.append_child("Trajectory");
    SaveElemListToXml(path, FTrajectory2D);
  }
  if (FContour2D.Count() > 0) {
    pugi::xml_node contour = Node.append_child("Contour");
    SaveElemListToXml(contour, FContour2D);
  }
}

void T2DTrajectoryBody::LoadFromXml(const pugi::xml_node& Node)
{
  TTrajectoryBody::LoadFromXml(Node);
  LoadElemListFromXml(Node.child("Trajectory"), FTrajectory2D, true);
  LoadElemListFromXml(Node.child("Contour"), FContour2D, true);
}
