// Small scenes of the hidden-line tests and benches: boxes and triangles as meshes of a
// designer's model, the four standard views of a drawing, and the lengths of segments.
#pragma once

#include "drawings/hiddenlines/HiddenLineFusion.h"
#include "drawings/hiddenlines/HiddenLines.h"
#include "drawings/tests/OcctHlrPeer.h"
#include "geometry/Matrix3D.h"
#include "geometry/Routines3D.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/ObjectList3D.h"
#include "kernel3d/TriMesh.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <string>
#include <vector>

namespace hl_test {

// Drawing x, drawing y and depth of a world point, for a viewer in front (looking along
// +y), on the left (along +x), above (along -z), an axonometric one, and the mirror images
// of the first three: behind (along -y), on the right (along -x) and below (along +z).
// World z is up.
enum TView { vFront, vLeft, vTop, vAxonometric, vBack, vRight, vBottom };

inline const char* ViewName(TView V)
{
  switch (V) {
    case vFront: return "front";
    case vLeft: return "left";
    case vTop: return "top";
    case vBack: return "back";
    case vRight: return "right";
    case vBottom: return "bottom";
    default: return "axonometric";
  }
}

inline TMatrix4 RowsMatrix(const TVector3d& X, const TVector3d& Y, const TVector3d& Z)
{
  // Row vectors: the columns are the images of the drawing axes.
  TMatrix4 m = IdentityMatrix;
  for (int r = 0; r < 3; ++r) {
    m[r][0] = X[r];
    m[r][1] = Y[r];
    m[r][2] = Z[r];
  }
  return m;
}

inline TMatrix4 ViewMatrix(TView V)
{
  switch (V) {
    case vFront: return RowsMatrix({1, 0, 0}, {0, 0, 1}, {0, 1, 0});
    case vLeft: return RowsMatrix({0, -1, 0}, {0, 0, 1}, {1, 0, 0});
    case vTop: return RowsMatrix({1, 0, 0}, {0, 1, 0}, {0, 0, -1});
    case vBack: return RowsMatrix({-1, 0, 0}, {0, 0, 1}, {0, -1, 0});
    case vRight: return RowsMatrix({0, 1, 0}, {0, 0, 1}, {-1, 0, 0});
    case vBottom: return RowsMatrix({1, 0, 0}, {0, -1, 0}, {0, 0, 1});
    default: {
      // Turned 30 degrees about the vertical, then tilted 35 degrees down.
      const TMatrix4 turn = CreateRotationMatrixZ(-30 * 3.14159265358979323846 / 180);
      const TMatrix4 tilt = CreateRotationMatrixX(-35 * 3.14159265358979323846 / 180);
      return MultiplyMatrices(ViewMatrix(vFront), MultiplyMatrices(tilt, turn));
    }
  }
}

// The model's matrix and the normal rule that makes faces towards the viewer occlude.
inline void SetView(THLModel& HL, const TMatrix4& M)
{
  HL.TransformationMatrix = M;
  HL.InvertedMatrix = Matrix4Determinant(M) > 0;
}

// A quad of two triangles a-b-c and a-c-d, its outline flagged and its diagonal not;
// counter-clockwise seen from the side its normal points to.
inline void AddQuad(TTriangleList* List, const TVector3d& A, const TVector3d& B, const TVector3d& C,
                    const TVector3d& D)
{
  T3DTriangle* t1 = List->Add(A, B, C);
  t1->Edge12 = t1->Edge23 = true;
  T3DTriangle* t2 = List->Add(A, C, D);
  t2->Edge23 = t2->Edge31 = true;
}

// An axis-aligned box with outward faces.
inline TTriMesh* AddBox(TDesigner3D& DS, const TVector3d& Min, const TVector3d& Max, TMaterial* Material = nullptr)
{
  auto* mesh = TObject3D::CreateOwned<TTriMesh>(DS.Model());
  TTriangleList* list = mesh->AddTriList(Material);
  const double x0 = Min.x, y0 = Min.y, z0 = Min.z, x1 = Max.x, y1 = Max.y, z1 = Max.z;
  AddQuad(list, {x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1});  // y0, normal -y
  AddQuad(list, {x1, y1, z0}, {x0, y1, z0}, {x0, y1, z1}, {x1, y1, z1});  // y1, normal +y
  AddQuad(list, {x0, y1, z0}, {x0, y0, z0}, {x0, y0, z1}, {x0, y1, z1});  // x0, normal -x
  AddQuad(list, {x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, {x1, y0, z1});  // x1, normal +x
  AddQuad(list, {x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1});  // z1, normal +z
  AddQuad(list, {x0, y1, z0}, {x1, y1, z0}, {x1, y0, z0}, {x0, y0, z0});  // z0, normal -z
  return mesh;
}

// Where the rims of a cylinder along Axis start: across the axis, from z or x.
inline TVector3d CylinderXDir(const TVector3d& Axis)
{
  const TVector3d a = Axis.NormalizeVec();
  return (std::fabs(a.z) < 0.9 ? (a / ZAxis) : (a / XAxis)).NormalizeVec();
}

// A cylinder of Sides sides: its two rims flagged on both their faces, the sides and the
// cap fans not (the sides give outlines).
inline void AddCylinderMesh(TTriangleList* List, const TVector3d& Base, const TVector3d& Axis, double R, double H,
                            int Sides)
{
  constexpr double pi = 3.14159265358979323846;
  const TVector3d a = Axis.NormalizeVec();
  const TVector3d u = CylinderXDir(a);
  const TVector3d v = a / u;
  const TVector3d top = Base + a * H;
  auto rim = [&](const TVector3d& C, int i) {
    const double t = 2 * pi * i / Sides;
    return C + u * (R * std::cos(t)) + v * (R * std::sin(t));
  };
  for (int i = 0; i < Sides; ++i) {
    const TVector3d b0 = rim(Base, i), b1 = rim(Base, i + 1), t0 = rim(top, i), t1 = rim(top, i + 1);
    T3DTriangle* s1 = List->Add(b0, b1, t1);
    s1->Edge12 = true;
    T3DTriangle* s2 = List->Add(b0, t1, t0);
    s2->Edge23 = true;
    List->Add(Base, b1, b0)->Edge23 = true;
    List->Add(top, t0, t1)->Edge23 = true;
  }
}

// The same bodies as the peer's plain records.
inline THlrBody BoxBody(const TVector3d& Min, const TVector3d& Max)
{
  THlrBody b;
  for (int k = 0; k < 3; ++k) {
    b.Min[k] = Min[k];
    b.Max[k] = Max[k];
  }
  return b;
}

inline THlrBody CylinderBody(const TVector3d& Base, const TVector3d& Axis, double R, double H)
{
  THlrBody b;
  b.Cylinder = true;
  const TVector3d x = CylinderXDir(Axis);
  for (int k = 0; k < 3; ++k) {
    b.Base[k] = Base[k];
    b.Axis[k] = Axis[k];
    b.XDir[k] = x[k];
  }
  b.Radius = R;
  b.Height = H;
  return b;
}

// Every triangle list's outline for the view direction, as the 3D view makes it.
inline void PrepareOutlines(T3DObjectList* Model, const TMatrix4& View)
{
  const TVector3d toViewer = TVector3d(View[0][2], View[1][2], View[2][2]).Negate();
  for (int i = 0; i < Model->GetCount(); ++i) {
    TObject3D* o = Model->GetObjectByIndex(i);
    if (!o->IsMesh()) {
      continue;
    }
    TTriMesh* mesh = o->AsMesh();
    const TVector3d d = mesh->NGlobalToObject(toViewer);
    for (int k = 0; k < mesh->TriListsCount(); ++k) {
      mesh->GetTriList(k)->PrepareBoundary(d);
    }
  }
}

inline double Length2D(const THLLine& L) { return std::hypot(L.Pos2.x - L.Pos1.x, L.Pos2.y - L.Pos1.y); }

inline double TotalLength(const std::vector<THLLine*>& Lines)
{
  double s = 0;
  for (const THLLine* l : Lines) {
    s += Length2D(*l);
  }
  return s;
}

// The length of the hidden pieces that no visible piece covers: a hidden piece partly
// under a visible one is kept whole by the cleaning, and a peer that never doubles an
// edge as hidden has no such piece, so lengths are compared without them.
inline double HiddenBeyondVisible(const THLLines& Hidden, const THLLines& Visible)
{
  double total = 0;
  THLLine merged;
  for (const THLLine* h : Hidden.Items()) {
    const double len = Length2D(*h);
    if (len < EpsSmall) {
      continue;
    }
    const double ux = (h->Pos2.x - h->Pos1.x) / len, uy = (h->Pos2.y - h->Pos1.y) / len;
    std::vector<std::pair<double, double>> cover;
    for (const THLLine* v : Visible.Items()) {
      if (v->Min.x > h->Max.x + Eps || v->Max.x < h->Min.x - Eps || v->Min.y > h->Max.y + Eps ||
          v->Max.y < h->Min.y - Eps || !HLTrees::TryMergeLines(*h, *v, merged)) {
        continue;
      }
      double a = (v->Pos1.x - h->Pos1.x) * ux + (v->Pos1.y - h->Pos1.y) * uy;
      double b = (v->Pos2.x - h->Pos1.x) * ux + (v->Pos2.y - h->Pos1.y) * uy;
      if (a > b) {
        std::swap(a, b);
      }
      cover.emplace_back(std::max(a, 0.0), std::min(b, len));
    }
    std::sort(cover.begin(), cover.end());
    double covered = 0, reach = 0;
    for (const auto& [a, b] : cover) {
      if (b > std::max(a, reach)) {
        covered += b - std::max(a, reach);
        reach = b;
      }
    }
    total += len - covered;
  }
  return total;
}

// The pieces after the cleaning a view drawer gives them: the joins of each list, then
// the hidden pieces under visible ones removed.
struct TCleaned {
  THLLines Visible, Hidden;
};

inline TCleaned Clean(const std::vector<THLLine*>& Visible, const std::vector<THLLine*>& Hidden)
{
  TCleaned c{THLLines(Visible), THLLines(Hidden)};
  for (THLLines* l : {&c.Visible, &c.Hidden}) {
    l->FuseByPointKD();
    l->FuseByLinesKD();
  }
  c.Visible.RemoveInvisibleUnderVisible(c.Hidden);
  return c;
}

} // namespace hl_test
