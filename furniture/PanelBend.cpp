// Bending a built panel along its bend line: the flat mesh is split finely enough in x
// to follow the bend's curves, every vertex and normal is bent, and the edges are
// refined and bent too. Also the bend line of the older radius form of a bend, and the
// bent panel class of older files.
#include "furniture/ObsoleteBentPanel.h"

#include "geometry/Geometry2D.h"
#include "kernel3d/Edge3D.h"
#include "persistence/XBSNode.h"

#include <algorithm>
#include <cmath>
#include <numbers>

KD_OBJECT3D_CLASS_IMPL(TObsoleteBentPanel, TExtrusionBody);

namespace {

// Halves the edge of T with the largest x extent while it exceeds H, the second half
// going into a copy appended to the list. True when T was split.
bool SplitAlongX(TTriangleList& List, T3DTriangle& T, double H)
{
  const double dx12 = std::fabs(T.Vertex2.x - T.Vertex1.x);
  const double dx23 = std::fabs(T.Vertex3.x - T.Vertex2.x);
  const double dx13 = std::fabs(T.Vertex3.x - T.Vertex1.x);
  if (std::max({dx12, dx23, dx13}) <= H) {
    return false;
  }
  T3DTriangle* copy = List.Add();
  copy->Assign(T);
  TVector3d m, n;
  TVector2f tex;
  auto middle = [&](const TVector3d& A, const TVector3d& B) {
    m = (A + B) * 0.5;
    T.InterpolateNormalAndTexture(m, n, tex);
  };
  if (dx12 >= dx23 && dx12 >= dx13) {
    middle(T.Vertex1, T.Vertex2);
    T.Vertex2 = m, T.Normal2 = n, T.TexCoord2 = tex;
    copy->Vertex1 = m, copy->Normal1 = n, copy->TexCoord1 = tex;
    T.Edge23 = false;
    copy->Edge31 = false;
  } else if (dx13 >= dx23) {
    middle(T.Vertex1, T.Vertex3);
    T.Vertex3 = m, T.Normal3 = n, T.TexCoord3 = tex;
    copy->Vertex1 = m, copy->Normal1 = n, copy->TexCoord1 = tex;
    T.Edge23 = false;
    copy->Edge12 = false;
  } else {
    middle(T.Vertex2, T.Vertex3);
    T.Vertex3 = m, T.Normal3 = n, T.TexCoord3 = tex;
    copy->Vertex2 = m, copy->Normal2 = n, copy->TexCoord2 = tex;
    T.Edge31 = false;
    copy->Edge12 = false;
  }
  return true;
}

} // namespace

void TFurnPanel::BendMesh()
{
  if (!FBentContour || FBentContour->Count() == 0) {
    FBent = false;
    return;
  }
  const double h = std::min(GetContourWidth() / 10, std::sqrt(ObjectAccuracy() * 10000));
  TVector3d unused;
  for (int l = 0; l < TriListsCount(); ++l) {
    TTriangleList& list = *GetTriList(l);
    // A split triangle is examined again; its second half when the loop reaches it.
    for (int i = 0; i < list.Count();) {
      if (h <= 0 || !SplitAlongX(list, *list.GetTriangle(i), h)) {
        ++i;
      }
    }
    for (int i = 0; i < list.Count(); ++i) {
      T3DTriangle& t = *list.GetTriangle(i);
      BentVNTransform(t.Vertex1, t.Normal1, true);
      BentVNTransform(t.Vertex2, t.Normal2, true);
      BentVNTransform(t.Vertex3, t.Normal3, true);
      t.CalcNormal();
    }
  }

  T3DEdgeList& edges = *TObject3D::GetEdges();
  const int count = edges.Count();
  for (int k = 0; k < count; ++k) {
    T3DEdge* edge = edges.GetEdge(k);
    TVectorList& v = edge->VertList();
    std::vector<TVector3d> points;
    points.reserve(static_cast<size_t>(v.Count()));
    for (int i = 0; i < v.Count(); ++i) {
      points.push_back(v.GetItem(i));
    }
    bool spline = edge->EdgeType() == T3DEdge::e3tSpline;
    std::vector<TVector3d> marks;
    for (int i = static_cast<int>(points.size()) - 1; i >= 1 && h > 0;) {
      if (std::fabs(points[static_cast<size_t>(i)].x - points[static_cast<size_t>(i - 1)].x) <= h) {
        --i;
        continue;
      }
      if (!spline) {
        // The edge's own points, bent, stay as marks of what it was.
        const TVector3d first = points.front();
        const TVector3d last = points.back();
        if (edge->EdgeType() == T3DEdge::e3tLine) {
          marks.push_back((first + last) * 0.5);
        } else if (auto* arc = dynamic_cast<T3DArcEdge*>(edge)) {
          marks.push_back(arc->Center());
          marks.push_back(arc->ArcCenter());
        } else if (auto* circle = dynamic_cast<T3DCircleEdge*>(edge)) {
          marks.push_back(circle->Center());
        }
        spline = true;
      }
      const TVector3d mid = (points[static_cast<size_t>(i - 1)] + points[static_cast<size_t>(i)]) * 0.5;
      points.insert(points.begin() + i, mid);
      ++i;
    }
    for (TVector3d& p : points) {
      BentVNTransform(p, unused, false);
    }
    if (spline && edge->EdgeType() != T3DEdge::e3tSpline) {
      auto replacement = std::make_unique<T3DEdge>(T3DEdge::e3tSpline);
      replacement->SetColor(edge->Color());
      edges.Delete(k);
      edge = edges.Insert(k, std::move(replacement));
    }
    TVectorList& out = edge->VertList();
    out.Clear();
    for (const TVector3d& p : points) {
      out.Add(p);
    }
    for (TVector3d& p : marks) {
      BentVNTransform(p, unused, false);
      edges.AddPoint(p);
    }
  }
  for (int k = 0; k < edges.Count(); ++k) {
    edges.TransformToArc(k);
  }
  for (int i = 0; i < FBentContour->Count(); ++i) {
    const T2DElement& e = *(*FBentContour)[i];
    if (e.IsArc()) {
      edges.AddPoint(e.AsArc().Center.x, 0, e.AsArc().Center.y);
    }
  }
}

// The older form stores a bend as a radius and a position: one arc as long as the panel
// is wide about (Pos, 0), inside the board by its thickness. A radius the thickness
// uses up leaves the panel flat.
bool MakeRadiusBendLine(double R, double Pos, double Thickness, double Width, T2DElemList& Line)
{
  const double r = std::fabs(R) - Thickness;
  // A panel without width would make an arc whose ends meet: a full circle.
  if (std::fabs(R) < 0.001 || r <= 0.001 || Width <= 0.001) {
    return false;
  }
  const T2DPoint c(Pos, 0);
  const double phi = Width / r;
  const double base = R <= 0 ? std::numbers::pi / 2 : -std::numbers::pi / 2;
  const double half = R <= 0 ? phi / 2 : -phi / 2;
  Line.Clear();
  Line.AddArc(c + VectorFromAngle2D(r, base + half), c + VectorFromAngle2D(r, base - half), c, R > 0);
  return true;
}

// ---- the bent panel of older files ----------------------------------------------------

TObsoleteBentPanel::TObsoleteBentPanel(const TObject3DInit& Init) : TExtrusionBody(Init), FBentMaterials(this) {}

void TObsoleteBentPanel::SaveToXBS(TXBSNode* Node)
{
  TExtrusionBody::SaveToXBS(Node);
  Node->WriteFloat("MatThick", FMaterialThickness);
  if (FBentMaterials.Count() > 0) {
    FBentMaterials.SaveToXBS(Node->NodeNew("BentMaterials"));
  }
}

void TObsoleteBentPanel::LoadFromXBS(TXBSNode* Node)
{
  TExtrusionBody::LoadFromXBS(Node);
  FMaterialThickness = Node->ReadFloat("MatThick", 0);
  FBentMaterials.Clear();
  if (TXBSNode* materials = Node->FindNode("BentMaterials")) {
    FBentMaterials.LoadFromXBS(materials);
  }
}

void TObsoleteBentPanel::SaveToXml(pugi::xml_node& Node)
{
  TExtrusionBody::SaveToXml(Node);
  if (FBentMaterials.Count() > 0) {
    pugi::xml_node materials = Node.append_child("BentMaterials");
    FBentMaterials.SaveToXml(materials);
  }
}

void TObsoleteBentPanel::LoadFromXml(const pugi::xml_node& Node)
{
  TExtrusionBody::LoadFromXml(Node);
  FBentMaterials.Clear();
  if (pugi::xml_node materials = Node.child("BentMaterials")) {
    FBentMaterials.LoadFromXml(materials);
  }
}
