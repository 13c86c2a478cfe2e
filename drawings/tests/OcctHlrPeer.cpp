/*
 * Turns boxes and cylinders into one meshed OpenCASCADE compound, projects it and reads the
 * visible and hidden edges back as flat segments. The constructor builds and meshes the shape
 * once, since the polyhedral algorithm works on triangles and not on exact surfaces. A run
 * replaces the four result shapes held in TImpl, and Segments runs the algorithm before it
 * collects from them.
 */
#include "drawings/tests/OcctHlrPeer.h"

#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <HLRAlgo_Projector.hxx>
#include <HLRBRep_PolyAlgo.hxx>
#include <HLRBRep_PolyHLRToShape.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Ax2.hxx>

#include <cmath>

// In both pairs the first shape holds the sharp edges and the second the outlines; they are null
// until Run fills them.
struct THlrPeer::TImpl {
  TopoDS_Compound Shape;
  TopoDS_Shape Visible[2], Hidden[2];
};

THlrPeer::THlrPeer(const std::vector<THlrBody>& Bodies, int Sides) : FImpl(std::make_unique<TImpl>())
{
  BRep_Builder builder;
  builder.MakeCompound(FImpl->Shape);
  for (const THlrBody& b : Bodies) {
    if (b.Cylinder) {
      const gp_Ax2 ax(gp_Pnt(b.Base[0], b.Base[1], b.Base[2]), gp_Dir(b.Axis[0], b.Axis[1], b.Axis[2]),
                      gp_Dir(b.XDir[0], b.XDir[1], b.XDir[2]));
      // Meshed alone, as the deflection depends on the radius: radius 10 and 24 sides give 10 * (1
      // - cos 7.5°), about 0.086.
      TopoDS_Shape c = BRepPrimAPI_MakeCylinder(ax, b.Radius, b.Height).Shape();
      // The chord height of a rim of Sides chords: no finer, and no coarser.
      BRepMesh_IncrementalMesh(c, b.Radius * (1 - std::cos(M_PI / Sides)) * 1.0001, false, 0.5, false);
      builder.Add(FImpl->Shape, c);
    } else {
      builder.Add(FImpl->Shape, BRepPrimAPI_MakeBox(gp_Pnt(b.Min[0], b.Min[1], b.Min[2]),
                                                    gp_Pnt(b.Max[0], b.Max[1], b.Max[2]))
                                    .Shape());
    }
  }
  // The boxes' faces: two triangles each, whatever the deflection.
  BRepMesh_IncrementalMesh(FImpl->Shape, 1, false, 0.5, false);
}

// Defined where TImpl is complete, which unique_ptr needs to delete it.
THlrPeer::~THlrPeer() = default;

void THlrPeer::Run(const double X[3], const double ToViewer[3])
{
  Handle(HLRBRep_PolyAlgo) algo = new HLRBRep_PolyAlgo();
  algo->Load(FImpl->Shape);
  // ToViewer becomes the main axis of the view; X must not be parallel to it, or gp_Ax2 throws.
  const gp_Ax2 ax(gp_Pnt(0, 0, 0), gp_Dir(ToViewer[0], ToViewer[1], ToViewer[2]), gp_Dir(X[0], X[1], X[2]));
  algo->Projector(HLRAlgo_Projector(ax));
  algo->Update();
  HLRBRep_PolyHLRToShape out;
  out.Update(algo);
  FImpl->Visible[0] = out.VCompound();
  FImpl->Visible[1] = out.OutLineVCompound();
  FImpl->Hidden[0] = out.HCompound();
  FImpl->Hidden[1] = out.OutLineHCompound();
}

namespace {

// Appends to Dest without clearing it. A null shape adds nothing, and an edge lacking an end
// vertex is passed over.
void Collect(const TopoDS_Shape& Shape, std::vector<THlrSegment>& Dest)
{
  if (Shape.IsNull()) {
    return;
  }
  for (TopExp_Explorer e(Shape, TopAbs_EDGE); e.More(); e.Next()) {
    TopoDS_Vertex a, b;
    TopExp::Vertices(TopoDS::Edge(e.Current()), a, b);
    if (a.IsNull() || b.IsNull()) {
      continue;
    }
    const gp_Pnt p = BRep_Tool::Pnt(a), q = BRep_Tool::Pnt(b);
    Dest.push_back({p.X(), p.Y(), q.X(), q.Y()});
  }
}

} // namespace

void THlrPeer::Segments(const double X[3], const double ToViewer[3], std::vector<THlrSegment>& Visible,
                        std::vector<THlrSegment>& Hidden)
{
  Run(X, ToViewer);
  for (int k = 0; k < 2; ++k) {
    Collect(FImpl->Visible[k], Visible);
    Collect(FImpl->Hidden[k], Hidden);
  }
}
