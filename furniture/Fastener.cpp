// The fitting: build, turning of the moving part, mirroring, box, making from a model,
// drilling entry points and identities.
#include "furniture/FurnitureModel.h"

#include "furniture/HoleBodies.h"
#include "geometry/Matrix3D.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Edge3D.h"
#include "kernel3d/List3D.h"
#include "kernel3d/Material.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/Renderer.h"
#include "persistence/XBSNode.h"

#include <algorithm>
#include <climits>
#include <cmath>

KD_OBJECT3D_CLASS_IMPL(TFastener, TTriMesh);

namespace {

constexpr double HalfPi = 1.5707963267948966;
// A design and its mirror image have the identities id and MaxInt - id, so mirroring twice gives
// the first one back.
constexpr int32_t MaxInt = INT32_MAX;

// A counts only for the lower corner and B only for the upper one; a single point is passed as
// both.
void Widen(TVector3d& Min, TVector3d& Max, const TVector3d& A, const TVector3d& B)
{
  Min = VectorMinComponents(Min, A);
  Max = VectorMaxComponents(Max, B);
}

} // namespace

TFastener::TFastener(const TObject3DInit& Init) : TTriMesh(Init), FLAngle(HalfPi), FRotAngle(HalfPi)
{
  // Equal ends of the range leave the angle no room until the range is set wider.
  FLAngleRange.Min = HalfPi;
  FLAngleRange.Max = HalfPi;
}

TFastener::~TFastener() = default;

TXBSNode* TFastener::AdvParamData() const { return FAdvParamData.get(); }

void TFastener::SetAdvParamData(const TXBSNode* Value)
{
  // Null drops the data, and passing the node already held changes nothing. Otherwise the content
  // goes into the fitting's own document, whose root is named again afterwards because the source
  // node may have had another name.
  if (!Value) {
    FAdvParamData.reset();
    return;
  }
  if (Value == FAdvParamData.get()) {
    return;
  }
  if (!FAdvParamData) {
    FAdvParamData = std::make_unique<TXBSDoc>("ParData");
  }
  FAdvParamData->Assign(*Value);
  FAdvParamData->SetName("ParData");
}

TXBSNode* TFastener::GetParams()
{
  // Creates the document on first use, so unlike AdvParamData this does not return null.
  if (!FAdvParamData) {
    FAdvParamData = std::make_unique<TXBSDoc>("ParData");
  }
  return FAdvParamData.get();
}

bool TFastener::FillElements(std::vector<std::string>* List) const
{
  // The names are those CollectPass stored for fittings merged into this one. A null List only
  // asks whether there are some; otherwise the names are appended to what List already holds.
  TXBSNode* elements = FAdvParamData ? FAdvParamData->FindNode("Elements") : nullptr;
  if (!elements || elements->Count() == 0) {
    return false;
  }
  if (List) {
    for (int i = 0; i < elements->Count(); ++i) {
      List->push_back(elements->GetNode(i)->GetAsString());
    }
  }
  return true;
}

void TFastener::SetLAngle(double Value)
{
  // Declares the angle at which the geometry already stands, so no turn is queued, unlike in
  // SetRotationAngle.
  FLAngle = Value;
  FRotAngle = Value;
}

void TFastener::SetRotationAngle(double Value)
{
  // FRotAngle - FNeedRotAngle is the angle the geometry has now, since the queued part is not yet
  // applied. From 1.5, setting 2.0 queues 0.5; setting 1.8 before a build then queues 1.8 - (2.0 -
  // 0.5) = 0.3, not a sum of both steps.
  FNeedRotAngle = Value - (FRotAngle - FNeedRotAngle);
  FRotAngle = Value;
}

bool TFastener::CalculateGabarits(TVector3d& Min, TVector3d& Max, const TMatrix4& Mt)
{
  // Answers from the stored box, so code that changes triangles or holes has to refresh it through
  // ReCalcGabarits.
  Min = FSizeMin;
  Max = FSizeMax;
  TransformGabaritsPerspective(Min, Max, Mt);
  return true;
}

void TFastener::WidenByHole(const THole& Hole)
{
  // The box is taken in the hole's own axes, from the entry at z = 0 to the depth, then carried
  // over by its matrix. Radius 4 and depth 12 give (-4, -4, 0) to (4, 4, 12).
  const double r = Hole.Radius();
  TVector3d mn(-r, -r, 0), mx(r, r, Hole.Depth());
  TransformGabarits(mn, mx, Hole.TransformMatrix());
  Widen(FSizeMin, FSizeMax, mn, mx);
}

void TFastener::ReCalcGabarits()
{
  TVector3d mn, mx;
  // The base method is named explicitly because the override would only return the stored box that
  // is being computed here.
  const bool mesh = TriCount() > 0 && TTriMesh::CalculateGabarits(mn, mx, IdentityMatrix);
  if (FHoles.Count() == 0) {
    if (mesh) {
      FSizeMin = mn;
      FSizeMax = mx;
    } else {
      // A fitting with neither triangles nor holes gets a cube of side 2, so its box is never
      // empty.
      FSizeMin = TVector3d(-1, -1, -1);
      FSizeMax = TVector3d(1, 1, 1);
    }
    return;
  }
  if (mesh) {
    FSizeMin = mn;
    FSizeMax = mx;
  } else {
    // With holes but no mesh the box starts inside out, so the first hole sets both corners.
    FSizeMin = TVector3d(HugeValue, HugeValue, HugeValue);
    FSizeMax = TVector3d() - FSizeMin;
  }
  for (int i = 0; i < FHoles.Count(); ++i) {
    WidenByHole(*FHoles[i]);
  }
}

int32_t NewFastenerID(TDesigner3D* DS, const TFastener* Except)
{
  // Sorted once, the identities in use can be searched quickly for both an id and its mirror.
  // Except is left out, so the fitting being renumbered does not block its own number.
  std::vector<int32_t> used;
  if (DS && DS->Model()) {
    for (TObject3D* o : DS->Model()->Enumerate(&TFastener::ClassInfo)) {
      if (o != Except) {
        used.push_back(static_cast<TFastener*>(o)->FastID());
      }
    }
  }
  std::sort(used.begin(), used.end());
  auto taken = [&](int32_t id) { return std::binary_search(used.begin(), used.end(), id); };
  TRandomGenerator own;
  if (!DS) {
    own.Randomize();
  }
  TRandomGenerator& rnd = DS ? DS->Random() : own;
  for (;;) {
    // MaxInt itself is left out: its mirror would be 0, the identity of no design.
    const int32_t id = rnd.Random(MaxInt - 1) + 1;
    // The mirror has to be free too, since Transform switches to it on a reflection. If 1000 is in
    // use, 2147482647 is refused as well.
    if (!taken(id) && !taken(MaxInt - id)) {
      return id;
    }
  }
}

void TFastener::MakeFromHoles()
{
  ReCalcGabarits();
  SizeChanged();
  FFastID = NewFastenerID(DS(), this);
}

void TFastener::GenerateNewId() { FFastID = NewFastenerID(DS(), this); }

TRange3d TFastener::CalcHolesPlacement(const TMatrix4& Matrix) const
{
  // Only the entry positions count, not radius or depth. Without holes the range shrinks to the
  // fitting's transformed origin.
  if (FHoles.Count() == 0) {
    const TVector3d p = TransformPoint(ZeroVector, Matrix);
    return TRange3d::Create(p, p);
  }
  TVector3d mn = TransformPoint(FHoles[0]->Position(), Matrix), mx = mn;
  for (int i = 1; i < FHoles.Count(); ++i) {
    const TVector3d p = TransformPoint(FHoles[i]->Position(), Matrix);
    Widen(mn, mx, p, p);
  }
  return TRange3d::Create(mn, mx);
}

void TFastener::TurnRotatedPart(double Amount)
{
  if ((FDatumMode != fdmFaceFace && FDatumMode != fdmParallelFaces) || std::fabs(Amount) <= 1e-12) {
    return;
  }
  // In fdmFaceFace the amount is an angle about z, in fdmParallelFaces a distance along z. Other
  // modes have returned above with nothing moved.
  const TMatrix4 m = FDatumMode == fdmFaceFace ? CreateRotationMatrixZ(Amount) : CreateTranslationMatrix(0, 0, Amount);
  // The moving part is the tail of each list, from its start index to the end; a negative index
  // means that the list has none.
  if (FFirstRotTriList >= 0) {
    for (int i = FFirstRotTriList; i < TriListsCount(); ++i) {
      GetTriList(i)->Transform(m, true);
    }
  }
  if (FFirstRotHole >= 0) {
    for (int i = FFirstRotHole; i < FHoles.Count(); ++i) {
      FHoles[i]->Transform(m);
    }
  }
  // Edges made from holes stand at the end of this list and move along, but Build makes them anew
  // from the holes right afterwards.
  if (FFirstRotEdge >= 0 && GetEdgesCount() > 0) {
    T3DEdgeList* edges = GetEdges();
    for (int i = FFirstRotEdge; i < edges->Count(); ++i) {
      edges->GetEdge(i)->Transform(m);
    }
  }
  ReCalcGabarits();
}

int TFastener::DesignEdgeCount() const
{
  // Edges from FHoleEdgeStart on belong to the holes. The smaller number is taken in case the list
  // has become shorter than the mark.
  const int count = GetEdgesCount();
  return FHoleEdgeStart >= 0 ? std::min(FHoleEdgeStart, count) : count;
}

void TFastener::DropHoleEdges()
{
  if (FHoleEdgeStart < 0) {
    return;
  }
  if (GetEdgesCount() > 0) {
    T3DEdgeList* edges = GetEdges();
    // Deleting from the end keeps the design's own edges at their places.
    while (edges->Count() > FHoleEdgeStart) {
      edges->Delete(edges->Count() - 1);
    }
  }
  FHoleEdgeStart = -1;
}

void TFastener::ResetBindings()
{
  ClearBindings();
  // The mark must go with the edges. A stale one would make the next DropHoleEdges treat design
  // edges added since as hole edges.
  FHoleEdgeStart = -1;
}

void TFastener::BuildHoleEdges()
{
  // The edges of the previous build are dropped by their place, so the ordinary edges
  // copied from shaped holes never pile up.
  DropHoleEdges();
  T3DEdgeList* edges = GetEdges();
  // The mark is taken before anything is added, so the next build removes the whole block. The
  // block holds a point, then the rims or outlines of the holes, and last the silhouette lines, an
  // order Draw depends on.
  FHoleEdgeStart = edges->Count();
  edges->AddPoint(ZeroVector)->SetDynamicEdge(true);
  for (int i = 0; i < FHoles.Count(); ++i) {
    const THole& h = *FHoles[i];
    const TMatrix4 m = h.TransformMatrix();
    if (h.Contour()) {
      // A shaped hole is built as a temporary body in the hole's axes and then placed by its
      // matrix. Its edges are taken over, and it gets no silhouette lines.
      auto ext = TObject3D::CreateTemp<THoleExtrusion>(DS());
      ext->Accuracy = ObjectAccuracy();
      ext->Contour().Assign(*h.Contour());
      ext->SetThickness(h.Depth());
      ext->Build();
      ext->SetLocalMatrix(m);
      AddBindings(ext.get(), true);
      continue;
    }
    T3DCircleEdge* c1 = edges->AddCircle();
    c1->SetRadius(h.Radius());
    c1->SetNormal(ZAxis);
    c1->Approximate();
    c1->Transform(m);
    c1->SetDynamicEdge(true);
    T3DCircleEdge* c2 = edges->AddCircle();
    c2->SetRadius(h.Radius());
    c2->SetNormal(c1->Normal());
    // After the transform the first rim's normal points along the hole. The second rim reuses the
    // first one's points shifted by the depth, so the two match point for point.
    const TVector3d shift = c1->Normal() * h.Depth();
    c2->SetCenter(c1->Center() + shift);
    for (int k = 0; k < c1->Count(); ++k) {
      c2->AddVertex(c1->GetVertices(k) + shift);
    }
    c2->SetDynamicEdge(true);
  }
  // Two empty lines per round hole are reserved behind all the rims. Draw fills them for the
  // current view and finds them by counting back from the end.
  for (int i = 0; i < FHoles.Count(); ++i) {
    if (!FHoles[i]->Contour()) {
      edges->AddLine(ZeroVector, ZeroVector)->SetDynamicEdge(true);
      edges->AddLine(ZeroVector, ZeroVector)->SetDynamicEdge(true);
    }
  }
}

void TFastener::Build()
{
  FBuildError.clear();
  try {
    // The queued turn is applied once and then cleared, so building again does not turn the part
    // further. It comes before the hole edges, which are drawn from the turned holes.
    if (std::fabs(FNeedRotAngle) >= Eps) {
      TurnRotatedPart(FNeedRotAngle);
      FNeedRotAngle = 0;
      ReCalcGabarits();
      SizeChanged();
    }
    BuildHoleEdges();
  } catch (const std::exception& e) {
    // A build has no caller to report to: the failure stays on the fitting.
    FBuildError = e.what();
    // An exception without text still leaves a message, so an empty FBuildError means that the
    // last build succeeded.
    if (FBuildError.empty()) {
      FBuildError = "Fitting build failed";
    }
    if (DS() && DS()->C3DBuildError) {
      DS()->C3DBuildError(this);
    }
  }
  // The base build runs after a failure too.
  TObject3D::Build();
}

void TFastener::Draw(TRenderer* RD)
{
  TTriMesh::Draw(RD);
  if (RD->Mode() == rmFill || GetEdgesCount() == 0) {
    return;
  }
  T3DEdgeList* edges = GetEdges();
  // Lines and holes are both walked from the end, so they pair up without an index being stored.
  // With 20 edges and two round holes, the last hole owns 18 and 19 and the first one 16 and 17.
  // Shaped holes are skipped because they reserved no lines.
  int cursor = edges->Count();
  for (int i = FHoles.Count() - 1; i >= 0; --i) {
    const THole& h = *FHoles[i];
    if (h.Contour()) {
      continue;
    }
    int count = 0;
    THoleSilhouette pts;
    CalcHoleSilhouette(RD, h, this, count, pts);
    const TMatrix4 m = h.TransformMatrix();
    for (TVector3d& p : pts) {
      // With fewer than four silhouette points both lines shrink to the hole's position and so
      // disappear. Otherwise the points are carried from the hole's axes into the fitting's.
      p = count < 4 ? h.Position() : TransformPoint(p, m);
    }
    cursor -= 2;
    // Reaching the start or an ordinary edge means that the reserved lines do not match the holes,
    // so the loop stops before overwriting a design edge.
    if (cursor <= 0 || !edges->GetEdge(cursor)->DynamicEdge()) {
      break;
    }
    T3DEdge* a = edges->GetEdge(cursor);
    T3DEdge* b = edges->GetEdge(cursor + 1);
    a->SetVertices(0, pts[0]);
    a->SetVertices(1, pts[1]);
    b->SetVertices(0, pts[2]);
    b->SetVertices(1, pts[3]);
  }
  if (RD->Rendering()) {
    if (RD->Mode() == rmLines) {
      edges->DrawLines(RD);
    } else {
      edges->DrawDynamicLines(RD);
    }
  }
}

void TFastener::RayIntersect(TRayInfo* Ray)
{
  TTriMesh::RayIntersect(Ray);
  if (FHoles.Count() == 0 || Ray->Tag() == 2) {
    return;
  }
  // A hit on a hole is reported as a hit on the fitting. Pop has to follow Push whether or not
  // something was hit.
  Ray->Push(this);
  if (Ray->CanIntersect(this) && FHoles.RayIntersect(Ray)) {
    Ray->SetIntersected(true);
    Ray->SetObject3D(this);
  }
  Ray->Pop();
}

void TFastener::Transform(const TMatrix4& Matrix)
{
  TTriMesh::Transform(Matrix, true, true);
  for (int i = 0; i < FHoles.Count(); ++i) {
    FHoles[i]->Transform(Matrix);
  }
  const TVector3d x = TransformDirection(XAxis, Matrix);
  const TVector3d y = TransformDirection(YAxis, Matrix);
  const TVector3d z = TransformDirection(ZAxis, Matrix);
  // A negative triple product of the transformed axes means a reflection: scaling x by -1 gives
  // -1. The mirrored fitting is a different design and takes the mirror identity, while turns and
  // shifts keep the number.
  if (VectorCross(x, y) * z < 0) {
    FFastID = MaxInt - FFastID;
  }
}

void TFastener::Symmetry()
{
  if (!FSymmetrizable) {
    return;
  }
  // Fittings placed on a face or on a face and edge are mirrored in x, the rest in z. Transform
  // changes the identity along with the geometry.
  const bool yz = FDatumMode == fdmFace || FDatumMode == fdmFaceEdge;
  Transform(yz ? CreateScaleMatrix(-1, 1, 1) : CreateScaleMatrix(1, 1, -1));
  ReCalcGabarits();
  SizeChanged();
  FSymmetrized = !FSymmetrized;
}

bool TFastener::DrillHoles(TObject3D* Body)
{
  for (int i = 0; i < FHoles.Count(); ++i) {
    if (FHoles[i]->Optional()) {
      continue;
    }
    // The first hole that cannot be drilled ends the run: holes drilled before it stay, and the
    // fitting is not rebuilt.
    if (!DrillHole(Body, this, FHoles[i], true)) {
      return false;
    }
  }
  Build();
  return true;
}

bool TFastener::DrillHoles() { return Model() && DrillHoles(Model()); }

void TFastener::RemoveOptionalHoles()
{
  bool removed = false;
  // Each optional hole is tried on the model and kept if drilling works; without a model all of
  // them go. Walking backwards keeps the remaining indices valid after a deletion.
  for (int i = FHoles.Count() - 1; i >= 0; --i) {
    if (!FHoles[i]->Optional()) {
      continue;
    }
    if (!Model() || !DrillHole(Model(), this, FHoles[i], true)) {
      FHoles.Delete(i);
      removed = true;
    }
  }
  if (removed) {
    Build();
    ReCalcGabarits();
    SizeChanged();
  }
}

bool DrillObjectHoles(TObject3D* Obj, TObject3D* Body)
{
  // Lists are searched to any depth. An object that is neither a fitting nor a list has nothing to
  // drill and counts as a success.
  if (Obj->Is<TFastener>()) {
    return static_cast<TFastener*>(Obj)->DrillHoles(Body);
  }
  if (Obj->IsList()) {
    T3DObjectList* list = static_cast<T3DObjectList*>(Obj);
    for (int i = 0; i < list->Count(); ++i) {
      if (!DrillObjectHoles(list->GetObjectByIndex(i), Body)) {
        return false;
      }
    }
  }
  return true;
}

// Making from a model

void TFastener::MergeMesh(TTriMesh* Mesh)
{
  const TMatrix4 g = Mesh->GlobalMatrix();
  for (int i = 0; i < Mesh->TriListsCount(); ++i) {
    TTriangleList* src = Mesh->GetTriList(i);
    TMaterial* mt = src->Material() ? src->Material() : Mesh->Material();
    TTriangleList* dest = nullptr;
    if (!src->AdvBoundary()) {
      // Triangles of one material share a list, but the search begins at the moving part's first
      // list, so moving triangles never end up in a fixed one. Lists with an advanced boundary
      // stay separate.
      for (int k = std::max(FFirstRotTriList, 0); k < TriListsCount() && !dest; ++k) {
        TTriangleList* l = GetTriList(k);
        if (!l->AdvBoundary() && l->Material() == mt) {
          dest = l;
        }
      }
    }
    if (!dest) {
      dest = AddTriList(mt);
      dest->SetAdvBoundary(src->AdvBoundary());
    }
    dest->AddTriangles(*src, g);
  }
  if (DS() && DS()->C3D() && Mesh->GetEdgesCount() > 0) {
    T3DEdgeList* edges = Mesh->GetEdges();
    for (int i = 0; i < edges->Count(); ++i) {
      std::unique_ptr<T3DEdge> e = edges->GetEdge(i)->CloneWOOwner();
      GetEdges()->Add(std::move(e));
    }
  }
}

void TFastener::CollectPass(T3DObjectList* List, const TList3D* RotatedList, bool Rotated)
{
  for (int i = 0; i < List->Count(); ++i) {
    TObject3D* obj = List->GetObjectByIndex(i);
    // The size frame is a mesh too, but never part of the design.
    if (!obj->Visible() || obj->HasFlag(o3fLimits)) {
      continue;
    }
    if (obj->IsList()) {
      CollectPass(static_cast<T3DObjectList*>(obj), RotatedList, Rotated);
      continue;
    }
    bool moving = false;
    // An object moves when it or one of its owners is in RotatedList. With a null list nothing
    // moves, and the second pass collects nothing.
    for (const TObject3D* o = obj; o && RotatedList && !moving; o = o->Owner()) {
      moving = RotatedList->Contains(o);
    }
    if (moving != Rotated) {
      continue;
    }
    if (obj->Is<TFastenerHole>()) {
      TFastenerHole* body = static_cast<TFastenerHole*>(obj);
      auto h = std::make_unique<THole>();
      h->Assign(body->Hole());
      // Position and direction are brought into global coordinates first, because the contour's
      // matrix below is derived from the hole's new axes.
      h->SetPosition(body->ObjectToGlobal(body->Hole().Position()));
      h->SetDirection(body->NObjectToGlobal(body->Hole().Direction()));
      if (h->Contour()) {
        const TMatrix4 m = MultiplyMatrices(AffineMatrixInverse(h->TransformMatrix()), body->GlobalMatrix());
        h->Contour()->Transform(Matrix4ToMatrix2D(m));
      }
      WidenByHole(*h);
      FHoles.Add(std::move(h));
    } else if (obj->IsMesh()) {
      TTriMesh* mesh = static_cast<TTriMesh*>(obj);
      MergeMesh(mesh);
      if (obj->Is<TFastener>()) {
        // A nested fitting's triangles have already been merged above; its name is noted for
        // FillElements and its holes are copied, so the result no longer needs the source object.
        TFastener* f = static_cast<TFastener*>(obj);
        GetParams()->FindOrCreate("Elements")->NodeNew("Elem")->SetAsString(f->Name());
        const TMatrix4 g = f->GlobalMatrix();
        for (int k = 0; k < f->Holes().Count(); ++k) {
          auto h = std::make_unique<THole>();
          h->Assign(*f->Holes()[k]);
          // Transform keeps a contour's outline in place while the hole moves.
          h->Transform(g);
          WidenByHole(*h);
          FHoles.Add(std::move(h));
        }
      }
    }
  }
}

void TFastener::MakeFromModel(T3DObjectList* Model, const TList3D* RotatedList)
{
  FHoles.Clear();
  ClearTriLists();
  ClearBindings();
  FHoleEdgeStart = -1;
  FSizeMax = TVector3d(-HugeValue, -HugeValue, -HugeValue);
  FSizeMin = TVector3d(HugeValue, HugeValue, HugeValue);
  // During the first pass a start of 0 lets MergeMesh search all the lists made so far.
  FFirstRotTriList = 0;
  CollectPass(Model, RotatedList, false);
  // The fixed part is collected first, so the counts at this point are where the moving part
  // begins. TurnRotatedPart relies on this split, so the two passes cannot change places.
  FFirstRotTriList = TriListsCount();
  FFirstRotHole = FHoles.Count();
  FFirstRotEdge = GetEdgesCount();
  CollectPass(Model, RotatedList, true);
  SetEdgeFlags();
  TVector3d mn, mx;
  // Holes have widened the box while they were collected; the triangles are added here in one
  // step.
  if (TriCount() > 0 && TTriMesh::CalculateGabarits(mn, mx, IdentityMatrix)) {
    Widen(FSizeMin, FSizeMax, mn, mx);
  }
  if (FSizeMin.x > FSizeMax.x) {
    FSizeMin = TVector3d(1, 1, 1);
    FSizeMax = TVector3d(-1, -1, -1);
  }
  FFastID = NewFastenerID(DS(), this);
}

// Identities of loaded fittings

void TFastenerIDSettler::Settle(TFastener* Fastener)
{
  const int32_t id = Fastener->FastID();
  // Noted even when the identity is 0, so that the later scan of the model does not take this
  // fitting for one that was there before.
  FLoaded.push_back(Fastener);
  if (id == 0) {
    return;
  }
  // An identity settled earlier gets the same answer again, so copies of one design stay together
  // without another comparison.
  for (const auto& [from, to] : FMap) {
    if (from == id) {
      Fastener->SetFastID(to);
      return;
    }
  }
  // The model is scanned once, at the first identity that needs it, leaving out the fittings
  // passed in up to then.
  if (!FScanned) {
    FScanned = true;
    if (FDS && FDS->Model()) {
      for (TObject3D* o : FDS->Model()->Enumerate(&TFastener::ClassInfo)) {
        if (std::find(FLoaded.begin(), FLoaded.end(), o) == FLoaded.end()) {
          FExisting.emplace_back(static_cast<TFastener*>(o)->FastID(), static_cast<TFastener*>(o));
        }
      }
    }
  }
  TFastener* holder = nullptr;
  for (const auto& [eid, f] : FExisting) {
    if (eid == id) {
      holder = f;
      break;
    }
  }
  int32_t result = id;
  if (holder) {
    TXBSDoc a("D"), b("D");
    holder->SaveDescriptionXBS(&a);
    Fastener->SaveDescriptionXBS(&b);
    // Name and colour belong to each copy, not to the design.
    for (TXBSDoc* d : {&a, &b}) {
      d->DeleteNode("Name");
      d->DeleteNode("Color");
    }
    // The same number with a different description is a clash of two designs, and the loaded one
    // gets a new number. Equal descriptions mean the same design, so the number stays.
    if (TXBSNode::Compare(&a, &b) != 0) {
      result = NewFastenerID(FDS, Fastener);
      Fastener->SetFastID(result);
    }
  }
  // Unchanged identities are recorded too. If 500 clashes and becomes 7312, the next loaded
  // fitting with 500 also becomes 7312.
  FMap.emplace_back(id, result);
}
