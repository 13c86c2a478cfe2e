/*
 * Builds the helper mesh that shows the space a model is designed for, either as a box with
 * gridded faces or as one or two sample panels placed as the datum mode demands. Size,
 * thicknesses, corner angle and distance are plain fields; Rebuild throws the old mesh away and
 * derives a new one from them, and both loaders end with it. The panels are temporary extrusions
 * whose triangles are copied into this object, so nothing of them needs to outlive the build.
 * Drawing and ray hits are filtered, so that the helper stays out of the way of the real parts.
 */
#include "furniture/FurnitureModel.h"

#include "kernel3d/Designer3D.h"
#include "kernel3d/Edge3D.h"
#include "kernel3d/Extrusion.h"
#include "kernel3d/Material.h"
#include "kernel3d/RayInfo.h"
#include "kernel3d/Renderer.h"
#include "persistence/XBSNode.h"
#include "services/XmlValues.h"

#include <cmath>
#include <numbers>

KD_OBJECT3D_CLASS_IMPL(TModelLimits, TTriMesh);

namespace {

constexpr double HalfPi = std::numbers::pi / 2;
constexpr const char* LimitsMaterialName = "~$$$ModelLimits";
// What a stored limits object without its own values reads back as; a new one is
// larger (see the members' defaults).
constexpr double StoredWidth = 200;
constexpr double StoredHeight = 300;
constexpr double StoredDepth = 100;
constexpr double StoredDistance = 100;

// The number is checked before the cast: a value below zero or above fdmJoint becomes fdmNone, for
// which Rebuild draws the box.
TFastenerDatumMode DatumModeOf(int32_t Value)
{
  return Value >= 0 && Value <= fdmJoint ? static_cast<TFastenerDatumMode>(Value) : fdmNone;
}

} // namespace

TModelLimits::TModelLimits(const TObject3DInit& Init) : TTriMesh(Init), FLCornerAngle(HalfPi)
{
  SetName("Size");
  SetColor(0x00FF00);
  SetFlag(o3fLimits, true);
}

void TModelLimits::Build() { Rebuild(); }

// The material name is set before the builders run because they pass Material() on to the new
// triangle lists. A changed size, angle or mode shows in the mesh after the next call of this
// method.
void TModelLimits::Rebuild()
{
  ClearTriLists();
  ClearBindings();
  SetMaterialName(LimitsMaterialName);
  switch (FDatumMode) {
  case fdmFace:
  case fdmFaceFace:
  case fdmJoint:
  case fdmFaceButt:
  case fdmFaceEdge:
  case fdmParallelFaces:
    BuildPanels();
    break;
  default:
    BuildBox();
    break;
  }
  SizeChanged();
  NotifyChanges();
}

// V1 and V2 are whole sides, not unit vectors. A grid size of zero, which the loaders take when
// none is stored, gives no grid.
void TModelLimits::AddGrid(const TVector3d& Origin, const TVector3d& V1, const TVector3d& V2, bool TwoSided)
{
  if (FGridSize <= Eps)
    return;
  T3DGridEdge* grid = GetEdges()->AddGrid(Origin, V1, V2, FGridSize, FGridSize);
  grid->SetTwoSided(TwoSided);
}

void TModelLimits::BuildBox()
{
  const double w = Width(), h = Height(), d = Depth();
  // Corners 0 to 3 go round the rectangle at z = 0 and 4 to 7 repeat them at z = d, so corner i
  // and corner 4 + i differ in z alone.
  const TVector3d c[8] = {{0, 0, 0}, {w, 0, 0}, {w, h, 0}, {0, h, 0}, {0, 0, d}, {w, 0, d}, {w, h, d}, {0, h, d}};
  T3DEdgeList* edges = GetEdges();
  for (int i = 0; i < 4; ++i) {
    // The remainder closes the ring: for i = 3 the line runs from corner 3 back to corner 0. Four
    // passes give the twelve edges.
    edges->AddLine(c[i], c[(i + 1) % 4]);
    edges->AddLine(c[4 + i], c[4 + (i + 1) % 4]);
    edges->AddLine(c[i], c[4 + i]);
  }
  TTriangleList* list = AddTriList(Material());
  if (TMaterial* mt = Material()) {
    mt->SetColorUse(true);
    mt->SetDiffuseColor(Color());
    mt->SetTransparentValue(0.75f);
  }
  // Each face as four corners around its border and the normal into the box; the
  // diagonal of the two triangles is no edge.
  struct TFace {
    int A, B, C, D;
    TVector3d N;
  };
  const TFace faces[6] = {
      {0, 1, 2, 3, {0, 0, 1}},  {4, 5, 6, 7, {0, 0, -1}}, {0, 3, 7, 4, {1, 0, 0}},
      {1, 2, 6, 5, {-1, 0, 0}}, {0, 1, 5, 4, {0, 1, 0}},  {3, 2, 6, 7, {0, -1, 0}},
  };
  for (const TFace& f : faces) {
    // The diagonal is side 31 in the triangle A, B, C and side 12 in A, C, D, so those two flags
    // are left unset.
    T3DTriangle* t1 = list->Add(c[f.A], c[f.B], c[f.C]);
    t1->ApplyNormal(f.N);
    t1->Edge12 = true;
    t1->Edge23 = true;
    T3DTriangle* t2 = list->Add(c[f.A], c[f.C], c[f.D]);
    t2->ApplyNormal(f.N);
    t2->Edge23 = true;
    t2->Edge31 = true;
  }
  // On each face the cross product of the two vectors points into the box, for example Y x X = -Z
  // at z = d. Swapping a pair would turn that one-sided grid round.
  AddGrid({0, 0, 0}, XAxis * w, YAxis * h, false);
  AddGrid({0, 0, d}, YAxis * h, XAxis * w, false);
  AddGrid({0, 0, 0}, ZAxis * d, XAxis * w, false);
  AddGrid({0, h, 0}, XAxis * w, ZAxis * d, false);
  AddGrid({0, 0, 0}, YAxis * h, ZAxis * d, false);
  AddGrid({w, 0, 0}, ZAxis * d, YAxis * h, false);
}

// The panel must already be placed, since its global matrix is applied while the triangles are
// copied. The cast is unchecked, so Panel has to be a TTriMesh.
void TModelLimits::TakePanel(TObject3D* Panel)
{
  Panel->Build();
  auto* body = static_cast<TTriMesh*>(Panel);
  // One list per panel, in the panel's global placement.
  TTriangleList* list = AddTriList(Material());
  const TMatrix4 placement = body->GlobalMatrix();
  for (int i = 0; i < body->TriListsCount(); ++i)
    list->AddTriangles(*body->GetTriList(i), placement);
  AddBindings(Panel, true);
}

// Holder owns the body and the returned pointer is only a view of it, valid until Holder is reset
// or reassigned.
TObject3D* TModelLimits::AddPanel(std::unique_ptr<TObject3D>& Holder, const T2DPoint& Lo, const T2DPoint& Hi,
                                  double Thickness)
{
  auto body = TObject3D::CreateTemp<TExtrusionBody>(DS());
  body->Contour().AddRectangle(Lo, Hi);
  body->SetThickness(Thickness);
  TObject3D* result = body.get();
  Holder = std::move(body);
  return result;
}

void TModelLimits::BuildPanels()
{
  const double w = Width(), h = Height(), d = Depth();
  // For these two types the upright panel reaches to both sides of the first one: with h = 300 it
  // runs from -300 to 300 instead of from 0 to 300.
  const double base = (FParamType == pftMiniFix || FParamType == pftShelfPin) ? -h : 0;
  std::unique_ptr<TObject3D> first, second;
  switch (FDatumMode) {
  case fdmFace: {
    TObject3D* p = AddPanel(first, {-w / 2, -h / 2}, {w / 2, h / 2}, FThickness1);
    // Lowering the panel by its thickness brings its upper face to z = 0, where the grid lies; 16
    // thick, it fills z from -16 to 0.
    p->SetPositionZ(-FThickness1);
    TakePanel(p);
    AddGrid({-w / 2, -h / 2, 0}, XAxis * w, YAxis * h, true);
    break;
  }
  case fdmFaceFace:
  case fdmJoint: {
    const bool joint = FDatumMode == fdmJoint;
    TObject3D* p1 = joint ? AddPanel(first, {0, 0}, {w, d}, FThickness1)
                          : AddPanel(first, {0, -d / 2}, {w, d / 2}, FThickness1);
    p1->Rotate(XAxis, HalfPi);
    TakePanel(p1);
    TObject3D* p2 = joint ? AddPanel(second, {0, base}, {d, h}, FThickness2)
                          : AddPanel(second, {-d / 2, base}, {d / 2, h}, FThickness2);
    p2->SetDefaultTransform();
    p2->Rotate(YAxis, -HalfPi);
    // Only the difference from a right angle is turned: a corner of pi/2 adds nothing, one of 2
    // pi/3 adds pi/6.
    p2->Rotate(ZAxis, FLCornerAngle - HalfPi);
    TakePanel(p2);
    // The joint's grids stay where the angle modes have them.
    AddGrid({0, 0, -d / 2}, XAxis * w, ZAxis * d, true);
    // This grid follows the second panel's own y axis, so it leans with the corner angle.
    AddGrid({0, 0, -d / 2}, ZAxis * d, p2->NObjectToGlobal(YAxis) * h, true);
    break;
  }
  case fdmFaceButt: {
    TObject3D* p1 = AddPanel(first, {0, -d / 2}, {w, d / 2}, FThickness1);
    // Half the thickness centres the panel on y = 0 once the quarter turn has laid its thickness
    // along y. The shift in x leaves room for the second panel, whose thickness lies along x.
    p1->SetPositionY(FThickness1 / 2);
    p1->SetPositionX(FThickness2);
    p1->Rotate(XAxis, HalfPi);
    TakePanel(p1);
    TObject3D* p2 = AddPanel(second, {-d / 2, -h / 2}, {d / 2, h / 2}, FThickness2);
    p2->SetDefaultTransform();
    p2->Rotate(YAxis, HalfPi);
    TakePanel(p2);
    AddGrid({0, -h / 2, -d / 2}, ZAxis * d, YAxis * h, true);
    break;
  }
  case fdmFaceEdge: {
    // The two panels meet at x = 0 and both have their upper face at z = 0, even with different
    // thicknesses, so one grid covers them.
    TObject3D* p1 = AddPanel(first, {-w / 2, -h / 2}, {0, h / 2}, FThickness1);
    p1->SetPositionZ(-FThickness1);
    TakePanel(p1);
    TObject3D* p2 = AddPanel(second, {0, -h / 2}, {w / 2, h / 2}, FThickness2);
    p2->SetPositionZ(-FThickness2);
    TakePanel(p2);
    AddGrid({-w / 2, -h / 2, 0}, XAxis * w, YAxis * h, true);
    break;
  }
  case fdmParallelFaces: {
    TObject3D* p1 = AddPanel(first, {0, -h / 2}, {w, h / 2}, FThickness1);
    p1->SetPositionZ(-FThickness1);
    TakePanel(p1);
    TObject3D* p2 = AddPanel(second, {0, -h / 2}, {w, h / 2}, FThickness2);
    // FLDistance is the clear gap between the facing sides: the first panel ends at z = 0 and the
    // second begins at z = FLDistance.
    p2->SetPositionZ(FLDistance);
    TakePanel(p2);
    break;
  }
  default:
    break;
  }
}

void TModelLimits::PrepareView(const TMatrix4& Matrix)
{
  TTriMesh::PrepareView(Matrix);
  // Set after the inherited call so that this order stands: the lowest in line mode, otherwise the
  // highest, also without a designer.
  SetZOrder(DS() && DS()->DrawMode() == dmLines ? -HugeValue : HugeValue);
}

void TModelLimits::Draw(TRenderer* RD)
{
  if (!RD->Rendering())
    return;
  // FForceDraw skips both the mode test and the visibility test. Without it, limits switched off
  // in the designer still show while they are picked.
  if (!FForceDraw) {
    if (RD->Mode() == rmFill && RD->DrawMode() == dmVisibleLine)
      return;
    if (DS() && !DS()->DrawLimits() && !GetPicked())
      return;
  }
  switch (RD->Mode()) {
  case rmFill:
    RD->SetColor(IsHighlighted() && DS() ? DS()->HighlightedColor() : Color(), 0.75);
    for (int i = 0; i < TriListsCount(); ++i)
      RD->DrawTriangles(GetTriList(i));
    break;
  case rmLines: {
    // The renderer goes on to other objects, so its line width is put back afterwards.
    const double old = RD->LineWidth();
    RD->SetLineWidth(FLineWidth);
    if (GetEdgesCount() > 0)
      GetEdges()->DrawLines(RD);
    TTriMesh::Draw(RD);
    RD->SetLineWidth(old);
    break;
  }
  case rmLinesFill:
    break;
  }
}

void TModelLimits::RayIntersect(TRayInfo* Ray)
{
  // Rays with another tag pass through the limits and can reach what lies behind.
  if (Ray->Tag() == 1)
    TTriMesh::RayIntersect(Ray);
}

void TModelLimits::SaveToXBS(TXBSNode* Node)
{
  TTriMesh::SaveToXBS(Node);
  Node->WriteFloat("Width", Width());
  Node->WriteFloat("Height", Height());
  Node->WriteFloat("Depth", Depth());
  Node->WriteFloat("GridSize", FGridSize);
  // The defaults for angle and distance must stay equal to those in LoadFromXBS, or a value left
  // out of the node would read back changed.
  Node->WriteFloat("LAngle", FLCornerAngle, HalfPi);
  Node->WriteFloat("LDistance", FLDistance, StoredDistance);
  Node->WriteInteger("DatumMode", FDatumMode);
}

void TModelLimits::LoadFromXBS(TXBSNode* Node)
{
  TTriMesh::LoadFromXBS(Node);
  FSize.x = Node->ReadFloat("Width", StoredWidth);
  FSize.y = Node->ReadFloat("Height", StoredHeight);
  FSize.z = Node->ReadFloat("Depth", StoredDepth);
  FGridSize = Node->ReadFloat("GridSize", 0);
  FLCornerAngle = Node->ReadFloat("LAngle", HalfPi);
  FLDistance = Node->ReadFloat("LDistance", StoredDistance);
  FDatumMode = DatumModeOf(Node->ReadInteger("DatumMode", 0));
  Rebuild();
}

void TModelLimits::SaveToXml(pugi::xml_node& Node)
{
  TTriMesh::SaveToXml(Node);
  XmlWriteFloat(Node, "Width", Width());
  XmlWriteFloat(Node, "Height", Height());
  XmlWriteFloat(Node, "Depth", Depth());
  XmlWriteFloat(Node, "GridSize", FGridSize, 0);
  XmlWriteFloat(Node, "LAngle", FLCornerAngle, HalfPi);
  XmlWriteFloat(Node, "LDistance", FLDistance, StoredDistance);
  XmlWriteInt(Node, "DatumMode", FDatumMode, 0);
}

void TModelLimits::LoadFromXml(const pugi::xml_node& Node)
{
  TTriMesh::LoadFromXml(Node);
  FSize.x = XmlReadFloat(Node, "Width", StoredWidth);
  FSize.y = XmlReadFloat(Node, "Height", StoredHeight);
  FSize.z = XmlReadFloat(Node, "Depth", StoredDepth);
  FGridSize = XmlReadFloat(Node, "GridSize", 0);
  FLCornerAngle = XmlReadFloat(Node, "LAngle", HalfPi);
  FLDistance = XmlReadFloat(Node, "LDistance", StoredDistance);
  FDatumMode = DatumModeOf(XmlReadInt(Node, "DatumMode", 0));
  // The article found in the designer overrides the mode stored in the node. This has to come
  // before Rebuild, which picks the geometry by the mode.
  if (DS())
    if (auto* article = dynamic_cast<TFurnArticle*>(DS()->FindObject(&TFurnArticle::ClassInfo)))
      FDatumMode = article->DatumMode;
  Rebuild();
}
