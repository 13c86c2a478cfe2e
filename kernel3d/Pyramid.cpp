/*
 * Turns three sizes into a pyramid's edges and triangles, either directly or through the solid
 * kernel when the designer has it switched on. The setters and loaders here only store the sizes,
 * so Build has to run before a change shows in the geometry. It clears the old lists first,
 * whichever way it goes on. Both file formats share the same three keys, so saving and loading
 * must change together.
 */
#include "kernel3d/Pyramid.h"

#include "kernel3d/Designer3D.h"
#include "kernel3d/Edge3D.h"
#include "kernel3d/SolidKernel.h"
#include "services/XmlValues.h"
#include "persistence/XBSNode.h"

#include <utility>

KD_OBJECT3D_CLASS_IMPL(TPyramid3D, TSolidBody);

// The stored keys do not follow the field names: "Length" is the width along X, "Width"
// the height along Y and "Height" the apex depth.

void TPyramid3D::Build()
{
  ClearTriLists();
  ClearBindings();
  if (DS() && DS()->C3D()) {
    BuildC3D();
    return;
  }
  const double a = FWidth / 2, b = FHeight / 2;
  TVector3d p1(-a, -b, 0), p2(a, -b, 0), p3(a, b, 0), p4(-a, b, 0);
  // A negative depth puts the apex below the base, which would turn every face inside out.
  // Swapping the corners across the X axis reverses the winding, so the normals still point
  // outwards.
  if (FDepth < 0) {
    std::swap(p1, p4);
    std::swap(p2, p3);
  }
  const TVector3d t(0, 0, FDepth);
  T3DEdgeList* edges = TObject3D::GetEdges();
  edges->AddLine(p1, p2);
  edges->AddLine(p2, p3);
  edges->AddLine(p3, p4);
  edges->AddLine(p1, p4);
  for (const TVector3d* p : {&p1, &p2, &p3, &p4}) {
    edges->AddLine(*p, t);
  }
  auto add = [this](const TVector3d& v1, const TVector3d& v2, const TVector3d& v3, bool e12, bool e23, bool e31) {
    T3DTriangle* tri = AddTriangle();
    tri->SetVertices(v1, v2, v3);
    tri->CalcNormal();
    tri->ApplyNormal(tri->Normal);
    tri->Edge12 = e12;
    tri->Edge23 = e23;
    tri->Edge31 = e31;
  };
  // The base is split along p1 to p3; the false flags mark that diagonal as no real edge.
  add(p1, p4, p3, true, true, false);
  add(p1, p3, p2, false, true, true);
  add(p1, p2, t, true, true, true);
  add(p2, p3, t, true, true, true);
  add(p3, p4, t, true, true, true);
  add(p4, p1, t, true, true, true);
  SizeChanged();
  TSolidBody::Build();
}

void TPyramid3D::BuildC3D()
{
  IC3DAPI* api = DS()->C3DAPI();
  IPyramidSolid* solid = api ? api->NewPyramidSolid() : nullptr;
  // Without a kernel or solid the body stays empty, yet the update calls below still run.
  if (solid) {
    solid->SetPyramidSize(FWidth, FHeight, FDepth);
    // The pyramid takes whatever the kernel built; its answer is not looked at.
    solid->Build(UID());
    solid->Triangulate(ObjectAccuracy());
    TriangulateSolid(solid, this);
    StoreSolid(solid);
  }
  TextureCoordsChanged();
  SizeChanged();
}

void TPyramid3D::SaveToXBS(TXBSNode* Node)
{
  TSolidBody::SaveToXBS(Node);
  Node->WriteFloat("Length", FWidth, 0);
  Node->WriteFloat("Width", FHeight, 0);
  Node->WriteFloat("Height", FDepth, 0);
}

void TPyramid3D::LoadFromXBS(TXBSNode* Node)
{
  TSolidBody::LoadFromXBS(Node);
  FWidth = Node->ReadFloat("Length", 0);
  FHeight = Node->ReadFloat("Width", 0);
  FDepth = Node->ReadFloat("Height", 0);
}

void TPyramid3D::SaveToXml(pugi::xml_node& Node)
{
  TSolidBody::SaveToXml(Node);
  XmlWriteFloat(Node, "Length", FWidth, 0);
  XmlWriteFloat(Node, "Width", FHeight, 0);
  XmlWriteFloat(Node, "Height", FDepth, 0);
}

void TPyramid3D::LoadFromXml(const pugi::xml_node& Node)
{
  TSolidBody::LoadFromXml(Node);
  FWidth = XmlReadFloat(Node, "Length", 0);
  FHeight = XmlReadFloat(Node, "Width", 0);
  FDepth = XmlReadFloat(Node, "Height", 0);
}
