/*
 * Sweeps a 2D contour along a row of section frames into side triangles, end plugs and edges, and
 * builds bodies of revolution and spheres on that sweep. A derived Build fills the contour and
 * trajectory arrays first, then TTrajectoryBody::Build joins neighbouring sections, which works
 * only when the arrays match in length. When DS()->C3D() is set, T2DRotationBody and TSphere3D go
 * through BuildC3D instead, which makes a kernel solid and takes the triangles from it.
 * CopyElements and ExtractChain bring loose 2D pieces into an ordered chain while the stored
 * contour stays untouched.
 */
#include "kernel3d/Trajectory.h"

#include "geometry/ContourOrder.h"
#include "geometry/Matrix3D.h"
#include "geometry/Routines3D.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Edge3D.h"
#include "kernel3d/Extrusion.h"
#include "kernel3d/Material.h"
#include "kernel3d/SolidKernel.h"
#include "services/XmlValues.h"
#include "persistence/ContourStore.h"
#include "persistence/XBSNode.h"

#include <algorithm>
#include <cmath>
#include <numbers>

KD_OBJECT3D_CLASS_IMPL(TTrajectoryBody, TSolidBuilder);
KD_OBJECT3D_CLASS_IMPL(TRotationBody, TTrajectoryBody);
KD_OBJECT3D_CLASS_IMPL(T2DRotationBody, TRotationBody);
KD_OBJECT3D_CLASS_IMPL(TSphere3D, TRotationBody);

namespace {

constexpr double Pi = std::numbers::pi;

// Gives nullptr for a list without an owner or with an owner of another class; the stretch frames
// then fall back to their base class.
TTrajectoryBody* TrajectoryOwner(const TTriangleList& List)
{
  TTriMesh* owner = List.Owner();
  return owner && owner->Is<TTrajectoryBody>() ? static_cast<TTrajectoryBody*>(owner) : nullptr;
}

// The tolerance applies to each coordinate separately, so two points may lie up to Eps apart in x
// and in y at once and still count as joined.
bool SamePoint(const T2DPoint& A, const T2DPoint& B) { return std::fabs(A.x - B.x) <= Eps && std::fabs(A.y - B.y) <= Eps; }

T2DPoint EndOf(const T2DElement& E, bool AtStart)
{
  // The origin is the answer if GetElemEndPoint writes nothing, so ExtractChain asks only for the
  // ends of lines and arcs.
  T2DPoint p{0, 0};
  GetElemEndPoint(E, AtStart, p);
  return p;
}

TTriangleList* C3DFaceFactory(void* Builder, void* Material)
{
  // The cast from void* adjusts nothing, so whoever passes the builder must pass a TTrajectoryBody
  // pointer, as Triangulate does.
  return static_cast<TTrajectoryBody*>(Builder)->CreateC3DFaceList(Material);
}

// An edge that is finished: two points make a line, fewer make no edge at all.
void CloseEdge(T3DEdgeList* Edges, T3DEdge*& Edge)
{
  if (!Edge) {
    return;
  }
  // The position is taken before the edge is deleted, so that a replacement line can go back to
  // the same place in the list.
  const int index = Edges->IndexOf(Edge);
  if (Edge->Count() < 2) {
    Edges->Delete(index);
  } else if (Edge->Count() == 2 && Edge->EdgeType() != T3DEdge::e3tLine) {
    // Both vertices are read into the new line before Delete removes the edge they come from.
    auto line = std::make_unique<T3DEdge>(T3DEdge::e3tLine);
    line->AddVertex(Edge->GetVertices(0));
    line->AddVertex(Edge->GetVertices(1));
    Edges->Delete(index);
    Edges->Insert(index, std::move(line));
  }
  // The caller's pointer is cleared because the edge may be gone by now; a second call with it
  // then does nothing, which Build relies on for its last outline.
  Edge = nullptr;
}

// The rotation part of the section frame for a direction and an up vector.
TMatrix4 SectionRotation(const TVector3d& Direction, const TVector3d& Up)
{
  // A look-at matrix turns world axes into view axes, so its inverse turns the section's own axes
  // into the world. The eye is at the origin, which leaves a rotation without a shift.
  return MatrixInverse(CreateLookAtMatrix(TVector3d(), Direction, Up));
}

TVector3d TurnNormal(const TVector2f& N, const TMatrix4& Rotation)
{
  return TransformDirection(TVector3d(N.x, N.y, 0), Rotation);
}

} // namespace

// ---- triangle lists --------------------------------------------------------------------------

void TTrajectoryPlug::GetStretchFrame(double& DX, double& DY, double& SX, double& SY)
{
  const TTrajectoryBody* body = TrajectoryOwner(*this);
  if (!body) {
    TGLUTriangulator::GetStretchFrame(DX, DY, SX, SY);
    return;
  }
  // The two plugs face opposite ways, so the begin plug gets a negative width and its texture runs
  // the other way in x.
  if (FType == tplEnd) {
    DX = -body->ContourPosX();
    DY = -body->ContourPosY();
    SX = body->ContourSizeX();
    SY = body->ContourSizeY();
  } else {
    DX = body->ContourSizeX() - body->ContourPosX();
    DY = -body->ContourPosY();
    SX = -body->ContourSizeX();
    SY = body->ContourSizeY();
  }
}

void TTrajectorySide::GetStretchFrame(double& DX, double& DY, double& SX, double& SY)
{
  const TTrajectoryBody* body = TrajectoryOwner(*this);
  if (!body) {
    TTriangleList::GetStretchFrame(DX, DY, SX, SY);
    return;
  }
  // The units are those of the texture coordinates written by Build: lengths along the contour and
  // along the trajectory.
  DX = DY = 0;
  SX = body->ContourLength();
  SY = body->TrajectoryLength();
}

void TTrajectoryC3DFace::GetStretchFrame(double& DX, double& DY, double& SX, double& SY)
{
  const TTrajectoryBody* body = TrajectoryOwner(*this);
  if (!body) {
    TTriangleList::GetStretchFrame(DX, DY, SX, SY);
    return;
  }
  DX = DY = 0;
  const TVector3d size = body->GetGSize();
  SX = size.x;
  SY = size.y;
}

// ---- the sweep engine ------------------------------------------------------------------------

TTrajectoryBody::TTrajectoryBody(const TObject3DInit& Init) : TSolidBuilder(Init) {}

// The three arrays are indexed by the same point number, with two normals for each point, so they
// are emptied together.
void TTrajectoryBody::ClearContour()
{
  FContour.Clear();
  FContourNormals.Clear();
  FContourEdge.clear();
}

// Each station of the trajectory has one entry in every one of these lists. Build gives up when a
// count differs, except for the edge flags, which it pads.
void TTrajectoryBody::ClearTrajectory()
{
  FTrajectory.Clear();
  FTrajectoryDirections.Clear();
  FTrajectoryUp.Clear();
  FTrajectoryEdge.clear();
  FTrajectoryScale.Clear();
  FTrajectoryNormalsPrev.Clear();
  FTrajectoryNormalsNext.Clear();
}

// Point i keeps its incoming normal at 2 * i and its outgoing one at 2 * i + 1. Equal normals
// shade smoothly across the point, different ones show a crease.
void TTrajectoryBody::AddContourPoint(const TVector2f& P, const TVector2f& NormalIn, const TVector2f& NormalOut, bool Edge)
{
  FContour.Add(P);
  FContourNormals.Add(NormalIn);
  FContourNormals.Add(NormalOut);
  FContourEdge.push_back(Edge);
}

TTriangleList* TTrajectoryBody::CreateC3DFaceList(void* FaceMaterial)
{
  // FaceMaterial is only compared with the known materials, never dereferenced. A null or unknown
  // pointer leaves the face with the material of the body.
  TMaterial* mt = Material();
  if (FaceMaterial && DS()) {
    for (TMaterial* known : DS()->MtList()->Materials()) {
      if (known == FaceMaterial) {
        mt = known;
        break;
      }
    }
  }
  return new TTrajectoryC3DFace(this, mt);
}

void TTrajectoryBody::SetContourFrame(const T2DElemList& List)
{
  T2DPoint min{HugeValue, HugeValue}, max{-HugeValue, -HugeValue};
  if (List.Count() > 0) {
    List.Gabarits(min, max);
  } else {
    // Without this an empty list would keep the inverted start values and give a size of -2 *
    // HugeValue.
    min = max = T2DPoint{0, 0};
  }
  FContourPosX = min.x;
  FContourPosY = min.y;
  FContourSizeX = max.x - min.x;
  FContourSizeY = max.y - min.y;
}

// Every segment adds the outgoing normal of its start and the incoming normal of its end, while
// its start point is already there from the element before. Elements must therefore be joined end
// to end in list order. The normals point to the left of the direction of travel, which is
// outwards on a clockwise contour.
void TTrajectoryBody::PrepareContour(const T2DElemList& List)
{
  ClearContour();
  const double tol = ObjectAccuracy();
  SetContourFrame(List);
  auto point = [&](const T2DPoint& p, bool edge) {
    FContour.Add(TVector2f{static_cast<float>(p.x), static_cast<float>(p.y)});
    FContourEdge.push_back(edge);
  };
  auto normal = [&](double x, double y) { FContourNormals.Add(TVector2f{static_cast<float>(x), static_cast<float>(y)}); };
  // Fills the incoming slot of the first point, which has no segment before it. Build never reads
  // this slot, but it keeps the count at two normals a point: one line gives 2 points and 1 + 2 +
  // 1 = 4 normals.
  normal(0, 0);
  for (int index = 0; index < List.Count(); ++index) {
    const T2DElement* e = List[index];
    if (!e) {
      continue;
    }
    const bool first = index == 0;
    if (e->IsLine()) {
      const T2DLine& line = e->AsLine();
      if (first) {
        point(line.Pos1, true);
      }
      point(line.Pos2, true);
      const int n = FContour.Count();
      const TVector2f last = FContour[n - 1];
      const TVector2f before = n >= 2 ? FContour[n - 2] : last;
      const double dx = last.x - before.x, dy = last.y - before.y;
      const double len = std::hypot(dx, dy);
      // The direction turned a quarter to the left: a line going straight up, (0, 1), gets (-1,
      // 0). A line shorter than Eps has no usable direction and gets (1, 0), which avoids a
      // division by zero.
      const double nx = len < Eps ? 1 : -dy / len, ny = len < Eps ? 0 : dx / len;
      normal(nx, ny);
      normal(nx, ny);
    } else if (e->IsArc()) {
      const T2DArc& arc = e->AsArc();
      const double r = arc.ArcRadius(), alpha = arc.ArcAngle();
      const int n = ArcSegmentCount(3, 100, tol, r, static_cast<float>(alpha));
      const double step = arc.ArcDir ? alpha / n : -alpha / n;
      // Counterclockwise travel has the centre on its left, so the radial direction is negated
      // there to agree with the normals of lines.
      const double sign = arc.ArcDir ? -1 : 1;
      for (int i = 0; i <= n; ++i) {
        const double a = arc.Pos1Angle() + i * step;
        const double c = std::cos(a), s = std::sin(a);
        if (i > 0 || first) {
          // Only the ends of the arc are marked as edges; the points between them are facets of
          // one smooth surface. The start is left out when an earlier element has already added
          // it.
          point(T2DPoint{arc.Center.x + r * c, arc.Center.y + r * s}, (i == 0 && first) || i == n);
        }
        if (i > 0) {
          normal(sign * c, sign * s);
        }
        if (i < n) {
          normal(sign * c, sign * s);
        }
      }
    } else if (e->IsCircle()) {
      const T2DCircle& circle = e->AsCircle();
      const double r = circle.CirRadius;
      const int n = ArcSegmentCount(3, 100, tol, r, 2 * Pi);
      for (int i = 0; i <= n; ++i) {
        // The negative angle makes the circle run clockwise, so the plain radial direction is
        // already the left-hand normal. The loop includes i == n and so repeats the start point,
        // which closes the ring without wrapping indices.
        const double a = -i * 2 * Pi / n;
        const double c = std::cos(a), s = std::sin(a);
        point(T2DPoint{circle.Center.x + r * c, circle.Center.y + r * s}, i % 6 == 0);
        if (i > 0) {
          normal(c, s);
        }
        if (i < n) {
          normal(c, s);
        }
      }
    }
  }
  // The matching outgoing slot of the last point, also never read by Build.
  normal(0, 0);
}

// Adds to the triangle lists without emptying them, so TRotationBody::Build clears them
// beforehand. On mismatched arrays it returns before anything is added and before the base Build
// runs.
void TTrajectoryBody::Build()
{
  const int nt = FTrajectory.Count();
  const int nc = FContour.Count();
  if (nt < 2 || FTrajectoryDirections.Count() != nt || FTrajectoryScale.Count() != nt || FTrajectoryUp.Count() != nt ||
      FTrajectoryNormalsPrev.Count() != nt || FTrajectoryNormalsNext.Count() != nt ||
      FContourNormals.Count() != 2 * nc) {
    return;
  }
  // Missing flags count as no edge.
  FTrajectoryEdge.resize(static_cast<size_t>(nt), false);
  FContourEdge.resize(static_cast<size_t>(nc), false);

  std::vector<double> dc(static_cast<size_t>(nc), 0), dt(static_cast<size_t>(nt), 0);
  // Contour distances are measured back from the last point: (0,0), (3,0), (3,4) gives 7, 4, 0.
  // The first entry is therefore the whole length. Trajectory distances below grow from the first
  // station instead.
  for (int i = nc - 2; i >= 0; --i) {
    const TVector2f a = FContour[i], b = FContour[i + 1];
    dc[static_cast<size_t>(i)] = dc[static_cast<size_t>(i + 1)] + std::hypot(b.x - a.x, b.y - a.y);
  }
  FContourLength = nc > 0 ? dc[0] : 0;
  for (int k = 1; k < nt; ++k) {
    dt[static_cast<size_t>(k)] = dt[static_cast<size_t>(k - 1)] + (FTrajectory[k] - FTrajectory[k - 1]).Length();
  }
  FTrajectoryLength = dt[static_cast<size_t>(nt - 1)];

  auto* side = new TTrajectorySide(this, Material());
  side->SetAdvBoundary(true);
  T3DEdgeList* edges = TObject3D::GetEdges();
  // Holds the edge currently being drawn along the sweep for each marked contour point, and null
  // for the others.
  std::vector<T3DEdge*> longitudinal(static_cast<size_t>(nc), nullptr);
  for (int i = 0; i < nc; ++i) {
    if (FContourEdge[static_cast<size_t>(i)]) {
      longitudinal[static_cast<size_t>(i)] = edges->AddSpline();
    }
  }

  TVectorList previous, current;
  TMatrix3D m;
  for (int k = 0; k < nt; ++k) {
    const TVector3d up = FTrajectoryUp[k];
    const TVector2f scale = FTrajectoryScale[k];
    m.LoadIdentity();
    m.Translate(FTrajectory[k]);
    m.Multiply(SectionRotation(FTrajectoryDirections[k], up));
    m.Scale(scale.x, scale.y, 1);

    // A closed trajectory has no open ends, so only an open one gets plugs, at its first and last
    // station.
    if (!FTrajectoryClosed && (k == 0 || k == nt - 1)) {
      TVectorList profile;
      for (int i = 0; i < nc; ++i) {
        profile.Add(FContour[i].x, FContour[i].y, 0);
      }
      auto* plug = new TTrajectoryPlug(this, Material(), k == 0 ? tplBegin : tplEnd);
      // The profile is triangulated flat, with its normal facing away from the sweep, and only
      // then moved to its station.
      plug->Triangulate(profile, TVector3d(0, 0, k == 0 ? -1 : 1));
      plug->Transform(m.Matrix, true);
    }

    current.Clear();
    for (int i = 0; i < nc; ++i) {
      current.Add(m.TransformVector(TVector3d(FContour[i].x, FContour[i].y, 0)));
    }
    // Point 0 is left out, so its edge stays without vertices and CloseEdge removes it. On a
    // closed contour the last point lies in the same place, and a second line there would be a
    // duplicate.
    for (int i = 1; i < nc; ++i) {
      if (T3DEdge* e = longitudinal[static_cast<size_t>(i)]) {
        e->AddVertex(current[i]);
      }
    }
    // A marked station ends the running longitudinal edges and starts new ones from the same
    // points. With stations 0 and 6 marked, the first piece holds the seven points 0 to 6 and the
    // next begins again at 6. At station 0 the running edges hold at most one vertex, so CloseEdge
    // drops them.
    if (FTrajectoryEdge[static_cast<size_t>(k)]) {
      for (int i = 0; i < nc; ++i) {
        CloseEdge(edges, longitudinal[static_cast<size_t>(i)]);
        if (FContourEdge[static_cast<size_t>(i)]) {
          T3DEdge* e = edges->AddSpline();
          if (i >= 1) {
            e->AddVertex(current[i]);
          }
          longitudinal[static_cast<size_t>(i)] = e;
        }
      }
      if (nc > 0) {
        // The section outline is cut at every marked contour point, so each smooth stretch becomes
        // an edge of its own and each cut also gets a point.
        T3DEdge* outline = edges->AddSpline();
        outline->AddVertex(current[0]);
        for (int i = 1; i < nc; ++i) {
          outline->AddVertex(current[i]);
          if (FContourEdge[static_cast<size_t>(i)]) {
            CloseEdge(edges, outline);
            edges->AddPoint(current[i]);
            // After the last point nothing is left to draw; outline stays null and the closing
            // call below has no effect.
            if (i < nc - 1) {
              outline = edges->AddSpline();
              outline->AddVertex(current[i]);
            }
          }
        }
        CloseEdge(edges, outline);
      }
    }

    if (k > 0) {
      // The strip between two stations uses the normals leaving the earlier one and those reaching
      // the later one. Where these differ at a station, the path has a visible bend; where they
      // agree, shading runs on smoothly.
      const TMatrix4 rotPrev = SectionRotation(FTrajectoryNormalsNext[k - 1], FTrajectoryUp[k - 1]);
      const TMatrix4 rotCur = SectionRotation(FTrajectoryNormalsPrev[k], up);
      const bool edgePrev = FTrajectoryEdge[static_cast<size_t>(k - 1)];
      const bool edgeCur = FTrajectoryEdge[static_cast<size_t>(k)];
      const float tPrev = static_cast<float>(dt[static_cast<size_t>(k - 1)]);
      const float tCur = static_cast<float>(dt[static_cast<size_t>(k)]);
      for (int i = 0; i + 1 < nc; ++i) {
        // The strip from point i to i + 1 takes the outgoing normal of i and the incoming normal
        // of i + 1, so the two sides of a corner are shaded independently.
        const TVector2f outN = FContourNormals[2 * i + 1], inN = FContourNormals[2 * (i + 1)];
        const TVector3d noPrev = TurnNormal(outN, rotPrev), noCur = TurnNormal(outN, rotCur);
        const TVector3d niPrev = TurnNormal(inN, rotPrev), niCur = TurnNormal(inN, rotCur);
        const float ci = static_cast<float>(dc[static_cast<size_t>(i)]);
        const float cn = static_cast<float>(dc[static_cast<size_t>(i + 1)]);
        // The four-sided patch is split along the diagonal from previous[i] to current[i + 1]. If
        // point i hardly moves between the stations, as on the axis of a revolution, this half has
        // no area and is skipped.
        if ((current[i] - previous[i]).Length() > Eps) {
          T3DTriangle* t = side->Add();
          t->SetVertices(previous[i], current[i], current[i + 1]);
          t->CalcNormal();
          t->Normal1 = noPrev;
          t->Normal2 = noCur;
          t->Normal3 = niCur;
          t->TexCoord1 = TVector2f{ci, tPrev};
          t->TexCoord2 = TVector2f{ci, tCur};
          t->TexCoord3 = TVector2f{cn, tCur};
          // Only sides on the patch border can be edges. The diagonal is side 3-1 here and side
          // 1-2 in the other triangle, and neither gets a flag.
          t->Edge12 = FContourEdge[static_cast<size_t>(i)];
          t->Edge23 = edgeCur;
        }
        if ((current[i + 1] - previous[i + 1]).Length() > Eps) {
          T3DTriangle* t = side->Add();
          t->SetVertices(previous[i], current[i + 1], previous[i + 1]);
          t->CalcNormal();
          t->Normal1 = noPrev;
          t->Normal2 = niCur;
          t->Normal3 = niPrev;
          t->TexCoord1 = TVector2f{ci, tPrev};
          t->TexCoord2 = TVector2f{cn, tCur};
          t->TexCoord3 = TVector2f{cn, tPrev};
          t->Edge23 = FContourEdge[static_cast<size_t>(i + 1)];
          t->Edge31 = edgePrev;
        }
      }
    }
    // The finished section becomes the previous one without copying; the old one is cleared at the
    // start of the next round.
    std::swap(previous, current);
  }
  for (T3DEdge*& e : longitudinal) {
    CloseEdge(edges, e);
  }
  TextureCoordsChanged();
  SizeChanged();
  TSolidBuilder::Build();
}

void TTrajectoryBody::Triangulate()
{
  // The lists are refilled only from a kernel solid that already exists; otherwise they stay
  // empty.
  ClearTriLists();
  if (DS() && DS()->C3D() && C3DSolid()) {
    C3DSolid()->Triangulate(ObjectAccuracy());
    TriangulateSolid(C3DSolid(), this, &C3DFaceFactory, this);
  }
}

// ---- revolution ------------------------------------------------------------------------------

TRotationBody::TRotationBody(const TObject3DInit& Init) : TTrajectoryBody(Init), FEndAngle(2 * Pi) {}

bool TRotationBody::FullAngle() const
{
  const double turns = (FStartAngle - FEndAngle) / Pi;
  return std::fabs(turns - std::nearbyint(turns)) < 0.001;
}

void TRotationBody::Build()
{
  ClearTriLists();
  ClearTrajectory();
  FTrajectoryClosed = FullAngle();
  // This comes to 36 steps of 10 degrees and so 37 stations, the last one falling on the first.
  const int n = std::max(5, static_cast<int>(std::nearbyint(2 * Pi / (Pi / 18))));
  const double step = 2 * Pi / n;
  for (int i = 0; i <= n; ++i) {
    const double a = i * step;
    const TVector3d d(-std::sin(a), std::cos(a), 0);
    // All stations sit at the origin and only the direction turns. With Z as the up vector,
    // contour x runs along the radius and contour y along the axis.
    FTrajectory.Add(TVector3d());
    FTrajectoryScale.Add(TVector2f{1, 1});
    FTrajectoryNormalsPrev.Add(d);
    FTrajectoryNormalsNext.Add(d);
    FTrajectoryDirections.Add(d);
    // Marks a section every 60 degrees.
    FTrajectoryEdge.push_back(i % 6 == 0);
    FTrajectoryUp.Add(ZAxis);
  }
  TTrajectoryBody::Build();
  TObject3D::GetEdges()->AddPoint(TVector3d());
}

T2DRotationBody::T2DRotationBody(const TObject3DInit& Init) : TRotationBody(Init) {}

void T2DRotationBody::Build()
{
  // With the kernel switched on there is no return to the mesh below: if BuildC3D gets no chain or
  // solid, the body stays without triangles.
  if (DS() && DS()->C3D()) {
    BuildC3D();
    return;
  }
  T2DElemList copy, found;
  // The search and the reversal below change their lists, so they work on a copy and FContour2D
  // stays as it was entered.
  CopyElements(FContour2D, copy);
  if (copy.Count() == 0 || !copy.FindContour(found, true)) {
    ClearTriLists();
    SizeChanged();
    return;
  }
  // The direction must be settled before PrepareContour, because the side its normals point to
  // depends on it.
  TurnClockwise(found);
  PrepareContour(found);
  TRotationBody::Build();
}

void T2DRotationBody::BuildC3D()
{
  // Clearing comes first, so every early exit leaves an empty body rather than the triangles of an
  // earlier contour, and still reports the size change.
  ClearTriLists();
  if (FContour2D.Count() == 0) {
    SizeChanged();
    return;
  }
  T2DElemList copy;
  CopyElements(FContour2D, copy);
  std::unique_ptr<T2DElemList> chain = ExtractChain(copy, true);
  IC3DAPI* api = DS()->C3DAPI();
  if (!chain || !api) {
    SizeChanged();
    return;
  }
  // A solid is requested only once a closed chain exists, so no exit above leaves one behind.
  ISweepSolid* solid = api->NewSweepSolid();
  if (!solid) {
    SizeChanged();
    return;
  }
  TurnClockwise(*chain);
  WriteElemListToC3D(*chain, solid->ProfileContour());
  SetContourFrame(*chain);
  BuildSolid(solid);
  // The solid is still used after BuildSolid, which must therefore leave it alive.
  solid->Triangulate(ObjectAccuracy());
  TriangulateSolid(solid, this);
  TextureCoordsChanged();
  SizeChanged();
}

void T2DRotationBody::SaveToXBS(TXBSNode* Node)
{
  TRotationBody::SaveToXBS(Node);
  if (FContour2D.Count() > 0) {
    SaveElemListToXBS(*Node->NodeNew("Contour"), FContour2D);
  }
}

void T2DRotationBody::LoadFromXBS(TXBSNode* Node)
{
  TRotationBody::LoadFromXBS(Node);
  LoadElemListFromXBS(Node->FindNode("Contour"), FContour2D, true);
}

void T2DRotationBody::SaveToXml(pugi::xml_node& Node)
{
  TRotationBody::SaveToXml(Node);
  if (FContour2D.Count() > 0) {
    pugi::xml_node contour = Node.append_child("Contour");
    SaveElemListToXml(contour, FContour2D);
  }
}

void T2DRotationBody::LoadFromXml(const pugi::xml_node& Node)
{
  TRotationBody::LoadFromXml(Node);
  LoadElemListFromXml(Node.child("Contour"), FContour2D, true);
}

// ---- sphere ----------------------------------------------------------------------------------

void TSphere3D::Build()
{
  if (DS() && DS()->C3D()) {
    BuildC3D();
    return;
  }
  ClearContour();
  const int n = std::max(5, static_cast<int>(std::nearbyint(Pi / (Pi / 18))));
  for (int i = 0; i <= n; ++i) {
    // The half circle runs from the bottom, (0, -R), through (-R, 0) at i = 9 to the top, (0, R).
    // Both ends lie on the axis, where Build skips the collapsed triangles.
    const double a = -Pi / 2 - i * Pi / 18;
    const TVector2f normal{static_cast<float>(std::cos(a)), static_cast<float>(std::sin(a))};
    const TVector2f p{static_cast<float>(FRadius * normal.x), static_cast<float>(FRadius * normal.y)};
    // The radial direction serves as both incoming and outgoing normal, which makes the surface
    // look round across the facets.
    AddContourPoint(p, normal, normal, i % (n / 4) == 0);
  }
  TRotationBody::Build();
}

void TSphere3D::BuildC3D()
{
  ClearTriLists();
  IC3DAPI* api = DS()->C3DAPI();
  // A radius up to Eps or a missing kernel interface leaves the sphere empty; the size change is
  // reported all the same.
  if (FRadius > Eps && api) {
    if (ISphereSolid* solid = api->NewSphereSolid()) {
      solid->SetRadius(FRadius);
      BuildSolid(solid);
      solid->Triangulate(ObjectAccuracy());
      TriangulateSolid(solid, this);
      TextureCoordsChanged();
    }
  }
  SizeChanged();
}

void TSphere3D::SaveToXBS(TXBSNode* Node)
{
  TRotationBody::SaveToXBS(Node);
  // Reading uses the same name and the same final 0, so the two calls have to change together.
  Node->WriteFloat("Radius", FRadius, 0);
}

void TSphere3D::LoadFromXBS(TXBSNode* Node)
{
  TRotationBody::LoadFromXBS(Node);
  FRadius = Node->ReadFloat("Radius", 0);
}

void TSphere3D::SaveToXml(pugi::xml_node& Node)
{
  TRotationBody::SaveToXml(Node);
  XmlWriteFloat(Node, "Radius", FRadius, 0);
}

void TSphere3D::LoadFromXml(const pugi::xml_node& Node)
{
  TRotationBody::LoadFromXml(Node);
  FRadius = XmlReadFloat(Node, "Radius", 0);
}

// ---- chains ----------------------------------------------------------------------------------

void CopyElements(const T2DElemList& List, T2DElemList& Dest)
{
  // Nested lists are flattened in order and null entries skipped. Dest is added to, not cleared,
  // which the recursion needs. Each copy is released to Dest.
  for (int i = 0; i < List.Count(); ++i) {
    if (const T2DElement* e = List[i]) {
      if (e->IsList()) {
        CopyElements(e->AsList(), Dest);
      } else {
        Dest.Add(e->MakeCopy().release());
      }
    }
  }
}

void TurnClockwise(T2DElemList& List)
{
  // Reverses the list in place, so callers hand in their working lists and not the stored contour.
  if (!List.IsClockOtherWise()) {
    List.InvertDirection();
  }
}

// Uses up List: pieces move from it into the chain, and with ClosedOnly a chain that does not
// close is dropped and the next one started. Null means that nothing suitable was left.
std::unique_ptr<T2DElemList> ExtractChain(T2DElemList& List, bool ClosedOnly)
{
  auto chainable = [](const T2DElement* e) { return e && (e->IsLine() || e->IsArc()); };
  while (List.Count() > 0) {
    auto chain = std::make_unique<T2DElemList>();
    T2DElement* first = List.Extract(0);
    if (!first) {
      continue;
    }
    chain->Add(first);
    // A circle is closed by itself and has no ends to join, so it forms a chain alone, even with
    // ClosedOnly.
    if (first->IsCircle()) {
      return chain;
    }
    if (chainable(first)) {
      // Forwards from the free end.
      for (bool found = true; found;) {
        found = false;
        const T2DPoint end = EndOf(*chain->Last(), false);
        for (int i = 0; i < List.Count(); ++i) {
          T2DElement* e = List[i];
          if (!chainable(e)) {
            continue;
          }
          const bool atStart = SamePoint(EndOf(*e, true), end);
          if (atStart || SamePoint(EndOf(*e, false), end)) {
            List.Extract(i);
            // A piece that touches with its far end is reversed before it is added. From
            // (0,0)-(1,0), the piece (1,1)-(1,0) is turned to start at (1,0), and (1,1)-(0,0) then
            // closes the chain as it is.
            if (!atStart) {
              e->InvertDirection();
            }
            chain->Add(e);
            found = true;
            // Extract has shifted the indices and the free end has moved, so the scan starts again
            // from the front.
            break;
          }
        }
      }
      const bool closed = SamePoint(EndOf(*chain->First(), true), EndOf(*chain->Last(), false));
      // Growing at the front cannot close a chain: a piece reaching the free far end would have
      // been taken by the loop above. With ClosedOnly it would be wasted work.
      if (!ClosedOnly && !closed) {
        for (bool found = true; found;) {
          found = false;
          const T2DPoint start = EndOf(*chain->First(), true);
          for (int i = 0; i < List.Count(); ++i) {
            T2DElement* e = List[i];
            if (!chainable(e)) {
              continue;
            }
            const bool atEnd = SamePoint(EndOf(*e, false), start);
            if (atEnd || SamePoint(EndOf(*e, true), start)) {
              List.Extract(i);
              if (!atEnd) {
                e->InvertDirection();
              }
              chain->Insert(0, e);
              found = true;
              break;
            }
          }
        }
      }
    }
    if (!ClosedOnly) {
      return chain;
    }
    // One element alone is never accepted here, even when its ends meet. The count is tested
    // first, so elements without usable ends never reach EndOf.
    if (chain->Count() > 1 && SamePoint(EndOf(*chain->First(), true), EndOf(*chain->Last(), false))) {
      return chain;
    }
  }
  return nullptr;
}
