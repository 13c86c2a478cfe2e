/*
 * Connects a scene mesh to a solid of the external kernel. A solid is first built or stored, then
 * Triangulate meshes it and TriangulateSolid copies its faces into triangle lists and its edges
 * into the static edge list. Silhouette curves depend on the view, so PrepareView and UpdateEdges
 * only raise FWrongEdges, and the next GetEdges replaces the dynamic edges. Without the kernel,
 * drawing and the box fall back to the plain mesh.
 */
#include "kernel3d/SolidBody.h"

#include "geometry/Routines3D.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Edge3D.h"
#include "kernel3d/Material.h"
#include "kernel3d/MeshFilling.h"
#include "kernel3d/SolidKernel.h"
#include "kernel3d/SolidKernelLoader.h"
#include "persistence/XBSNode.h"
#include "services/XmlValues.h"

#include <algorithm>
#include <vector>

KD_OBJECT3D_CLASS_IMPL(TSolidBody, TTriMesh);
KD_OBJECT3D_CLASS_IMPL(TSolidBuilder, TSolidBody);

namespace {

// Room for the points of one edge handed over by the kernel.
constexpr int32_t EdgeBufferPoints = 2000;
// First room for a curve's polyline; a curve that fills it is asked again with more.
constexpr int32_t CurveBufferPoints = 1024;
// Ends the doubling in AddCurveEdge: 1024 doubled ten times is 1048576, so a curve is asked for at
// most eleven times.
constexpr int32_t MaxCurveBufferPoints = 1 << 20;

// Data must be exactly the TTriangleList* that TriangulateSolid hands to GetFace, since the cast
// from void* checks nothing.
void MakeTri(void* Data, const TVector3f* P1, const TVector3f* P2, const TVector3f* P3, const TVector3f* N1,
             const TVector3f* N2, const TVector3f* N3, const TVector2d* T1, const TVector2d* T2, const TVector2d* T3)
{
  AddSolidTriangle(static_cast<TTriangleList*>(Data), *P1, *P2, *P3, *N1, *N2, *N3, *T1, *T2, *T3);
}

} // namespace

TSolidBody::TSolidBody(const TObject3DInit& Init) : TTriMesh(Init) {}

TSolidBody::~TSolidBody() { AssignSolid(FC3D, nullptr); }

bool TSolidBody::UsesKernel() const { return DS() && DS()->C3D(); }

bool TSolidBody::BuildSolid(ISolid* Solid)
{
  AssignSolid(FC3D, Solid);
  // Reset before the null test, so that taking a null solid leaves "none" and 0 rather than the
  // outcome of the previous solid.
  FBuildState = c3dbNone;
  FBuildResult = 0;
  if (!FC3D) {
    return false;
  }
  FBuildResult = FC3D->Build(UID());
  FBuildState = FBuildResult == 0 ? c3dbBuilt : c3dbFailed;
  // Fired after both fields are set, so a handler can already read the state and the result from
  // the body.
  if (FBuildState == c3dbFailed && DS() && DS()->C3DBuildError) {
    DS()->C3DBuildError(this);
  }
  return FBuildState == c3dbBuilt;
}

void TSolidBody::StoreSolid(ISolid* Solid)
{
  AssignSolid(FC3D, Solid);
  FBuildState = c3dbNone;
  FBuildResult = 0;
}

// The old lists go first, so a body without a solid, or with the kernel off, ends up with no
// triangles.
void TSolidBody::Triangulate()
{
  ClearTriLists();
  if (UsesKernel() && FC3D) {
    FC3D->Triangulate(ObjectAccuracy());
    TriangulateSolid(FC3D, this);
  }
}

void TSolidBody::WriteMaterialToC3D()
{
  // Face i is matched to list i by position alone. A list factory may merge or skip faces, and
  // then the counts can differ and nothing is written.
  if (!UsesKernel() || !FC3D || static_cast<int>(FC3D->FaceCount()) != TriListsCount()) {
    return;
  }
  for (int i = 0; i < TriListsCount(); ++i) {
    FC3D->SetFaceMaterial(i, GetTriList(i)->Material());
  }
}

T3DEdgeList* TSolidBody::GetEdges()
{
  const bool hadEdges = GetEdgesCount() > 0;
  T3DEdgeList* edges = TObject3D::GetEdges();
  if (FWrongEdges && UsesKernel()) {
    if (FC3D && FC3D->HasNonPlanarFaces() && hadEdges) {
      const TVector3d view = DS()->CurViewDirection().Negate();
      // GlobalToObject maps points, so the image of the origin is subtracted to cancel the
      // translation and leave a pure direction.
      TVector3d eye = GlobalToObject(view) - GlobalToObject(TVector3d());
      const int32_t n = FC3D->GenSilhouette(eye, DS()->Perspective() ? 1 : 0);
      edges->ClearDynamicEdges();
      IC3DAPI* api = DS()->C3DAPI();
      for (int32_t i = 0; api && i < n; ++i) {
        IC3DCurve* curve = api->CurveObject(FC3D->SilhEdge(i));
        if (!curve) {
          continue;
        }
        if (T3DEdge* e = AddCurveEdge(curve, this)) {
          // The mark lets the next rebuild remove this edge while the static edges from
          // TriangulateSolid stay.
          e->SetDynamicEdge(true);
        }
        // The curve object is ours to free; the edge already holds its own copy of the points.
        curve->Delete();
      }
    }
  }
  FWrongEdges = false;
  return edges;
}

void TSolidBody::PrepareView(const TMatrix4& Matrix)
{
  TTriMesh::PrepareView(Matrix);
  FWrongEdges = true;
}

void TSolidBody::UpdateEdges()
{
  TTriMesh::UpdateEdges();
  if (UsesKernel()) {
    FWrongEdges = true;
  }
}

void TSolidBody::Draw(TRenderer* RD)
{
  TTriMesh::Draw(RD);
  if (UsesKernel() && RD->Mode() == rmLines && GetEdgesCount() > 0) {
    // The base GetEdges is named explicitly, so drawing the static lines does not trigger a
    // silhouette rebuild.
    TObject3D::GetEdges()->DrawStaticLines(RD);
  }
}

bool TSolidBody::CalculateGabarits(TVector3d& Min, TVector3d& Max, const TMatrix4& Mt)
{
  if (!UsesKernel()) {
    return TTriMesh::CalculateGabarits(Min, Max, Mt);
  }
  // A body without a solid has no box, which is reported as false, the same as a kernel failure.
  if (!FC3D || FC3D->CalculateGabarit(Min, Max) != 0) {
    return false;
  }
  TransformGabaritsPerspective(Min, Max, Mt);
  return true;
}

void TSolidBody::LoadMaterial(const std::string& Name)
{
  if (DS()) {
    SetMaterial(DS()->MtList()->AddMaterial(Name));
  }
}

void TSolidBody::SaveToXBS(TXBSNode* Node)
{
  // Calls TObject3D directly, bypassing TTriMesh; loading does the same, so the two stay in step.
  TObject3D::SaveToXBS(Node);
  Node->WriteString("Mat", GetMaterialName());
  // A negligible width is left out, and loading reads the missing value as 0.
  if (FMaterialWidth > EpsSmall) {
    Node->WriteFloat("MtWidth", FMaterialWidth);
  }
}

void TSolidBody::LoadFromXBS(TXBSNode* Node)
{
  TObject3D::LoadFromXBS(Node);
  LoadMaterial(Node->ReadString("Mat"));
  FMaterialWidth = Node->ReadFloat("MtWidth", 0);
}

void TSolidBody::SaveToXml(pugi::xml_node& Node)
{
  TObject3D::SaveToXml(Node);
  XmlWrite(Node, "Mat", GetMaterialName(), std::string());
  if (FMaterialWidth > EpsSmall) {
    XmlWriteFloat(Node, "MtWidth", FMaterialWidth);
  }
}

void TSolidBody::LoadFromXml(const pugi::xml_node& Node)
{
  TObject3D::LoadFromXml(Node);
  LoadMaterial(XmlRead(Node, "Mat"));
  FMaterialWidth = XmlReadFloat(Node, "MtWidth", 0);
}

void TriangulateSolid(ISolid* Solid, TSolidBody* Body, TTriListFactory Factory, void* Builder)
{
  // Stays empty without a designer, so every face then gets the body's own material.
  std::vector<TMaterial*> known;
  if (Body->DS()) {
    known = Body->DS()->MtList()->Materials();
  }
  const int32_t faces = static_cast<int32_t>(Solid->FaceCount());
  for (int32_t i = 0; i < faces; ++i) {
    int32_t triCount = 0;
    void* material = nullptr;
    Solid->GetFaceInfo(i, triCount, material);
    TTriangleList* list = nullptr;
    if (Factory) {
      list = Factory(Builder, material);
    } else {
      // Only a pointer the designer's own list holds is taken for a material.
      auto* mt = static_cast<TMaterial*>(material);
      const bool isMaterial = mt && std::find(known.begin(), known.end(), mt) != known.end();
      list = Body->AddTriList(isMaterial ? mt : Body->Material());
    }
    if (list) {
      // A factory may return a list that already holds triangles, so room is added to its count:
      // 100 present and 20 coming reserve 120.
      list->SetCapacity(list->Count() + std::max(triCount, 0));
      Solid->GetFace(i, list, &MakeTri);
    }
  }

  // The base list, made when missing, without rebuilding the silhouette.
  T3DEdgeList* edges = Body->TObject3D::GetEdges();
  std::vector<TVector3f> points(EdgeBufferPoints);
  const int32_t count = static_cast<int32_t>(Solid->EdgeCount());
  for (int32_t i = 0; i < count; ++i) {
    // Both room and result, so it is reset for each edge; otherwise an edge of 12 points would
    // leave room for only 12 in the next.
    int32_t vertCount = EdgeBufferPoints;
    TVector3d center[2];
    double rad = 0;
    const int32_t kind = Solid->GetEdge(i, vertCount, points.data(), center, rad);
    vertCount = std::clamp(vertCount, 0, EdgeBufferPoints);
    if (kind == c3dEdgeLine) {
      if (vertCount >= 2) {
        edges->AddLine(TVector3d(points[0]), TVector3d(points[1]));
      }
      continue;
    }
    T3DEdge* edge = nullptr;
    if (kind == c3dEdgeCircle || kind == c3dEdgeArc) {
      T3DCircleEdge* c = kind == c3dEdgeCircle ? edges->AddCircle() : edges->AddArc();
      c->SetRadius(rad);
      c->SetCenter(center[0]);
      c->SetNormal(center[1]);
      edge = c;
    } else {
      edge = edges->AddSpline();
    }
    for (int32_t k = 0; k < vertCount; ++k) {
      edge->AddVertex(TVector3d(points[static_cast<size_t>(k)]));
    }
  }
}

T3DEdge* AddCurveEdge(IC3DCurve* Curve, TSolidBody* Body)
{
  // Must not be the virtual GetEdges: that one calls this function while FWrongEdges is still set
  // and would enter itself again.
  T3DEdgeList* edges = Body->TObject3D::GetEdges();
  const int32_t kind = Curve->CurveKind();
  if (kind == c3dCurveLine) {
    return edges->AddLine(Curve->StartPoint(), Curve->EndPoint());
  }
  T3DEdge* edge = nullptr;
  // Kind 2 is an arc here but a circle in TriangulateSolid, so the constants of the two sets
  // cannot be interchanged.
  if (kind == c3dCurveCircle || kind == c3dCurveArc) {
    T3DCircleEdge* c = kind == c3dCurveCircle ? edges->AddCircle() : edges->AddArc();
    TVector3d center, normal;
    Curve->CenterNormal(center, normal);
    c->SetRadius(Curve->Radius());
    c->SetCenter(center);
    c->SetNormal(normal);
    edge = c;
  } else {
    edge = edges->AddSpline();
  }
  // Each call has its own buffer, sized up until the whole polyline fits.
  std::vector<TVector3f> points;
  int32_t written = 0;
  for (int32_t room = CurveBufferPoints;; room *= 2) {
    points.assign(static_cast<size_t>(room), TVector3f{});
    written = std::clamp(Curve->Polyline(points.data(), room, Body->ObjectAccuracy()), 0, room);
    // A full buffer may mean a cut-off polyline, so only a partly filled one is accepted below the
    // cap. A curve of 3000 points fills 1024 and 2048, then fits in 4096.
    if (written < room || room >= MaxCurveBufferPoints) {
      break;
    }
  }
  TVectorList& list = edge->VertList();
  // Emptied first so that the edge holds nothing but the kernel's polyline.
  list.SetCount(0);
  for (int32_t k = 0; k < written; ++k) {
    list.Add(TVector3d(points[static_cast<size_t>(k)]));
  }
  return edge;
}
