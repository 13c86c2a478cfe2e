/*
 * Implements polyline edges with circle, arc and grid variants, and the list that owns them for
 * one scene object. Vertices stay in the owner's coordinates; the global getters convert through
 * FOwner, which the list sets on every edge it takes in, and return local values without an owner.
 * Static edges are expected first and dynamic ones last, an order that clearing, separate drawing
 * and the binary stream depend on. The XBS and XML readers rebuild edges through one shared
 * routine, which the stream reader also uses for lines, arcs and circles.
 */
#include "kernel3d/Edge3D.h"

#include "geometry/ElemList2D.h"
#include "geometry/Element2D.h"
#include "geometry/Matrix3D.h"
#include "geometry/Routines3D.h"
#include "kernel3d/Renderer.h"
#include "persistence/GeometryStore.h"
#include "persistence/Stream.h"
#include "persistence/XBSNode.h"

#include <pugixml.hpp>

#include <cmath>

namespace {

// A zero vector comes back unchanged, which avoids a division by zero.
TVector3d Unit(const TVector3d& v)
{
  const double len = v.Length();
  return len > 0 ? v / len : v;
}

// The polyline's consecutive points as segment pairs.
void StripToPairs(const TVectorList& Strip, TVectorList& Pairs)
{
  // Inner points are written twice, as an end and as a start: 4 points give 6 entries.
  for (int i = 0; i + 1 < Strip.Count(); ++i) {
    Pairs.Add(Strip.GetItem(i));
    Pairs.Add(Strip.GetItem(i + 1));
  }
}

bool IsCircleKind(T3DEdge::TEdgeType t) { return t == T3DEdge::e3tArc || t == T3DEdge::e3tCircle; }

}  // namespace

// --- T3DEdge ------------------------------------------------------------------------

void T3DEdge::Assign(const T3DEdge* Src)
{
  FVertices = Src->FVertices;
  FEdgeType = Src->FEdgeType;
}

void T3DEdge::DrawLines(TRenderer* RD)
{
  if (FVertices.Count() < 2) {
    return;
  }
  TVectorList pairs;
  StripToPairs(FVertices, pairs);
  RD->DrawLines(&pairs);
}

// The virtual NewOfSameClass picks the class and the virtual Assign fills it, so an edge class
// with fields of its own has to override both.
T3DEdge* T3DEdge::Clone(TObject3D* AOwner) const
{
  std::unique_ptr<T3DEdge> copy = NewOfSameClass();
  copy->Assign(this);
  if (!AOwner) {
    return copy.release();
  }
  return AOwner->Edges()->Add(std::move(copy));
}

std::unique_ptr<T3DEdge> T3DEdge::CloneWOOwner() const
{
  std::unique_ptr<T3DEdge> copy(Clone(nullptr));
  // The copy has no owner, so the matrix is baked into its coordinates and its global getters then
  // return them unchanged.
  if (FOwner) {
    copy->Transform(FOwner->GlobalMatrix());
  }
  return copy;
}

TVector3d T3DEdge::GetGVertices(int Index) const
{
  const TVector3d v = GetVertices(Index);
  return FOwner ? FOwner->ObjectToGlobal(v) : v;
}

TVector3d T3DEdge::Dir() const
{
  if (Count() < 1) {
    return ZAxis;
  }
  const TVector3d d = GetLast() - GetFirst();
  return d.Length() > Eps ? Unit(d) : ZAxis;
}

TVector3d T3DEdge::GDir() const { return FOwner ? FOwner->NObjectToGlobal(Dir()) : Dir(); }

double T3DEdge::Length() const
{
  double len = 0;
  for (int i = 0; i + 1 < Count(); ++i) {
    len += (GetVertices(i + 1) - GetVertices(i)).Length();
  }
  return len;
}

// Walks the segments until the running sum passes L, drops the later vertices and pulls the end of
// that segment back. With points at x = 0, 4 and 10 and L = 6, the second segment brings the sum
// to 10, so its end goes to 4 + 6 * (2 / 6) = 6. An L at or beyond the present length changes
// nothing.
void T3DEdge::SetLength(double L)
{
  double sum = 0;
  for (int i = 0; i + 1 < Count(); ++i) {
    const TVector3d a = GetVertices(i), b = GetVertices(i + 1);
    const double d = (b - a).Length();
    sum += d;
    if (sum > L + Eps) {
      SetCount(i + 2);
      SetVertices(i + 1, a + (b - a) * ((L - (sum - d)) / d));
      return;
    }
  }
}

// --- T3DCircleEdge / T3DArcEdge -----------------------------------------------------

void T3DCircleEdge::Assign(const T3DEdge* Src)
{
  T3DEdge::Assign(Src);
  if (const auto* c = dynamic_cast<const T3DCircleEdge*>(Src)) {
    FCenter = c->FCenter;
    FNormal = c->FNormal;
    FRadius = c->FRadius;
  }
}

void T3DCircleEdge::InvertDirection()
{
  T3DEdge::InvertDirection();
  // Reversed vertices run the other way round the centre, so the normal flips with them to keep
  // their sense of rotation about it.
  FNormal = TVector3d() - FNormal;
}

void T3DCircleEdge::Transform(const TMatrix4& Matrix)
{
  T3DEdge::Transform(Matrix);
  FCenter = TransformPoint(FCenter, Matrix);
  FNormal = TransformDirection(FNormal, Matrix);
}

// Builds the circle around the origin, then places it by centre and normal, which must be set
// before. The tolerance is a quarter of the owner's accuracy, or 0.25 without an owner. A radius
// of Eps or less adds no vertices.
void T3DCircleEdge::Approximate()
{
  if (FRadius <= Eps) {
    return;
  }
  const double accuracy = (Owner() ? Owner()->ObjectAccuracy() : 1.0) / 4;
  // Vertices already present are in place, so only those appended from this index on are moved.
  const int first = Count();
  auto circle = T2DCircle::CreatePar(FRadius);
  circle->Approximate(accuracy, VertList(), 0);
  // Turned first, then moved to the centre.
  const TMatrix4 m = MultiplyMatrices(CreateTranslationMatrix(FCenter.x, FCenter.y, FCenter.z),
                                      CreateRotationMatrixFromTo(ZAxis, FNormal));
  for (int i = first; i < Count(); ++i) {
    SetVertices(i, TransformPoint(GetVertices(i), m));
  }
}

TVector3d T3DCircleEdge::GCenter() const { return Owner() ? Owner()->ObjectToGlobal(FCenter) : FCenter; }

TVector3d T3DCircleEdge::GNormal() const { return Owner() ? Owner()->NObjectToGlobal(FNormal) : FNormal; }

// Measures to the first vertex only, so centre and vertices must be set before.
void T3DCircleEdge::RecomputeRadius() { FRadius = Count() > 0 ? (GetFirst() - FCenter).Length() : 0; }

// Takes the middle by vertex index, which fits evenly spaced vertices. Five vertices give vertex
// 2. With four, the midpoint of vertices 1 and 2 lies on a chord inside the circle, so it is
// pushed out to the radius. Without vertices the circle centre is returned.
TVector3d T3DArcEdge::GetArcCenter() const
{
  const int n = Count();
  if (n == 0) {
    return Center();
  }
  if (n % 2 == 1) {
    return GetVertices(n / 2);
  }
  const TVector3d m = (GetVertices(n / 2 - 1) + GetVertices(n / 2)) * 0.5;
  return Center() + Unit(m - Center()) * Radius();
}

TVector3d T3DArcEdge::GArcCenter() const
{
  const TVector3d c = GetArcCenter();
  return Owner() ? Owner()->ObjectToGlobal(c) : c;
}

// --- T3DGridEdge --------------------------------------------------------------------

void T3DGridEdge::Assign(const T3DEdge* Src)
{
  T3DEdge::Assign(Src);
  if (const auto* g = dynamic_cast<const T3DGridEdge*>(Src)) {
    FDir1 = g->FDir1;
    FCount2 = g->FCount2;
    FCount1 = g->FCount1;
    FPos = g->FPos;
    FDir2 = g->FDir2;
    FStep2 = g->FStep2;
    FStep1 = g->FStep1;
    FTwoSided = g->FTwoSided;
  }
}

void T3DGridEdge::Transform(const TMatrix4& Matrix)
{
  T3DEdge::Transform(Matrix);
  FPos = TransformPoint(FPos, Matrix);
  FDir1 = TransformDirection(FDir1, Matrix);
  FDir2 = TransformDirection(FDir2, Matrix);
}

void T3DGridEdge::DrawLines(TRenderer* RD)
{
  if (!FTwoSided && Owner()) {
    // A one-sided grid facing away from the eye is not drawn.
    if (Owner()->NObjectToGlobal(Normal()) * RD->ViewDir() > Eps) {
      return;
    }
  }
  TVectorList lines;
  // These lines start every FStep1 along FDir1 and run FCount2 * FStep2 along FDir2: count 3 and
  // step 10 put them at 0, 10 and 20. The second loop swaps the roles.
  for (int i = 0; i < FCount1; ++i) {
    const TVector3d a = FPos + FDir1 * (i * FStep1);
    lines.Add(a);
    lines.Add(a + FDir2 * (FCount2 * FStep2));
  }
  for (int j = 0; j < FCount2; ++j) {
    const TVector3d a = FPos + FDir2 * (j * FStep2);
    lines.Add(a);
    lines.Add(a + FDir1 * (FCount1 * FStep1));
  }
  if (lines.Count() > 0) {
    RD->DrawLines(&lines);
  }
}

// --- T3DEdgeList --------------------------------------------------------------------

bool T3DEdgeList::TEdgePointsEnumerator::MoveNext()
{
  if (FEdgeIndex >= FEdgeList->Count()) {
    return false;
  }
  ++FPointIndex;
  // A loop, not a single test, because edges may be empty: with 2, 0 and 1 vertices the walk gives
  // edge 0 twice, then edge 2 once.
  while (FPointIndex >= FEdgeList->GetEdge(FEdgeIndex)->Count()) {
    ++FEdgeIndex;
    FPointIndex = 0;
    if (FEdgeIndex >= FEdgeList->Count()) {
      return false;
    }
  }
  return true;
}

TVector3d T3DEdgeList::TEdgePointsEnumerator::Current() const
{
  return FEdgeList->GetEdge(FEdgeIndex)->GetVertices(FPointIndex);
}

int T3DEdgeList::IndexOf(const T3DEdge* Edge) const
{
  for (size_t i = 0; i < FEdges.size(); ++i) {
    if (FEdges[i].get() == Edge) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

// The list takes ownership; the returned pointer stays valid while the list grows, because the
// vector holds pointers. A static edge does not belong behind dynamic ones, where
// ClearDynamicEdges would stop at it; Insert can place it before them.
T3DEdge* T3DEdgeList::Add(std::unique_ptr<T3DEdge> Edge)
{
  Edge->FOwner = FOwner;
  FEdges.push_back(std::move(Edge));
  return FEdges.back().get();
}

T3DEdge* T3DEdgeList::Insert(int Index, std::unique_ptr<T3DEdge> Edge)
{
  if (Index < 0 || Index > Count()) {
    throw E3DError("Edge index out of bounds (" + std::to_string(Index) + ")");
  }
  Edge->FOwner = FOwner;
  return FEdges.insert(FEdges.begin() + Index, std::move(Edge))->get();
}

T3DEdge* T3DEdgeList::AddPoint(const TVector3d& Pos)
{
  auto e = std::make_unique<T3DEdge>(T3DEdge::e3tPoint);
  e->AddVertex(Pos);
  return Add(std::move(e));
}

T3DEdge* T3DEdgeList::AddLine(const TVector3d& P1, const TVector3d& P2)
{
  auto e = std::make_unique<T3DEdge>(T3DEdge::e3tLine);
  e->AddVertex(P1);
  e->AddVertex(P2);
  return Add(std::move(e));
}

T3DCircleEdge* T3DEdgeList::AddCircle() { return static_cast<T3DCircleEdge*>(Add(std::make_unique<T3DCircleEdge>())); }

T3DArcEdge* T3DEdgeList::AddArc() { return static_cast<T3DArcEdge*>(Add(std::make_unique<T3DArcEdge>())); }

T3DEdge* T3DEdgeList::AddSpline() { return Add(std::make_unique<T3DEdge>(T3DEdge::e3tSpline)); }

// The lengths of Dir1 and Dir2 give the extent, and whole steps are counted: length 25 with step
// 10 gives 2. Both steps are divisors and must not be zero.
T3DGridEdge* T3DEdgeList::AddGrid(const TVector3d& Pos, const TVector3d& Dir1, const TVector3d& Dir2, double Step1,
                                  double Step2)
{
  auto g = std::make_unique<T3DGridEdge>();
  g->AddVertex(Pos);
  g->SetPos(Pos);
  g->SetDir1(Unit(Dir1));
  g->SetDir2(Unit(Dir2));
  g->SetStep1(Step1);
  g->SetStep2(Step2);
  g->SetCount1(static_cast<int>(std::trunc(Dir1.Length() / Step1)));
  g->SetCount2(static_cast<int>(std::trunc(Dir2.Length() / Step2)));
  return static_cast<T3DGridEdge*>(Add(std::move(g)));
}

void T3DEdgeList::Delete(int Index)
{
  if (Index < 0 || Index >= Count()) {
    throw E3DError("Edge index out of bounds (" + std::to_string(Index) + ")");
  }
  FEdges.erase(FEdges.begin() + Index);
}

void T3DEdgeList::ClearDynamicEdges()
{
  // Stops at the first static edge from the end, so only the dynamic tail is removed.
  while (!FEdges.empty() && FEdges.back()->DynamicEdge()) {
    FEdges.pop_back();
  }
}

// Gives Count() when no edge is dynamic, so the result can serve as the end of the static range.
int T3DEdgeList::FirstDynamic() const
{
  for (size_t i = 0; i < FEdges.size(); ++i) {
    if (FEdges[i]->DynamicEdge()) {
      return static_cast<int>(i);
    }
  }
  return Count();
}

void T3DEdgeList::Transform(const TMatrix4& Matrix)
{
  for (auto& e : FEdges) {
    e->Transform(Matrix);
  }
}

// A chain runs backwards only with both steps: A-B, B-C becomes B-A, C-B edge by edge, then C-B,
// B-A by the reversed order.
void T3DEdgeList::InvertDirection()
{
  for (auto& e : FEdges) {
    e->InvertDirection();
  }
  std::reverse(FEdges.begin(), FEdges.end());
}

void T3DEdgeList::DrawEdge(TRenderer* RD, T3DEdge* Edge)
{
  const bool own = Edge->Color() != ColorNotSet && RD->State() == rosNormal && !RD->ForceGreyLinesColor();
  if (own) {
    RD->PushObjectColor(Edge->Color());
  }
  try {
    Edge->DrawLines(RD);
  } catch (...) {
    // The pushed colour has to come off on failure too, or it would stay on the renderer for later
    // drawing.
    if (own) {
      RD->PopObjectColor();
    }
    throw;
  }
  if (own) {
    RD->PopObjectColor();
  }
}

void T3DEdgeList::DrawLines(TRenderer* RD)
{
  for (auto& e : FEdges) {
    DrawEdge(RD, e.get());
  }
}

void T3DEdgeList::DrawStaticLines(TRenderer* RD)
{
  const int n = FirstDynamic();
  for (int i = 0; i < n; ++i) {
    DrawEdge(RD, FEdges[static_cast<size_t>(i)].get());
  }
}

void T3DEdgeList::DrawDynamicLines(TRenderer* RD)
{
  for (int i = Count() - 1; i >= 0 && FEdges[static_cast<size_t>(i)]->DynamicEdge(); --i) {
    DrawEdge(RD, FEdges[static_cast<size_t>(i)].get());
  }
}

// Projects onto the xy plane by dropping z. Arcs and circles stay curves only when their normal is
// parallel to the z axis; tilted ones become straight segments between their vertices.
void T3DEdgeList::ConvertToContour(T2DElemList* Dest) const
{
  for (const auto& e : FEdges) {
    const auto* c = dynamic_cast<const T3DCircleEdge*>(e.get());
    if (c && VectorsParallel(c->Normal(), ZAxis) && e->EdgeType() == T3DEdge::e3tArc && e->Count() > 0) {
      const auto* arc = static_cast<const T3DArcEdge*>(c);
      const TVector3d a = arc->GetFirst(), b = arc->GetLast(), m = arc->GetArcCenter();
      Dest->AddArc3(T2DPoint{a.x, a.y}, T2DPoint{m.x, m.y}, T2DPoint{b.x, b.y});
      continue;
    }
    if (c && VectorsParallel(c->Normal(), ZAxis) && e->EdgeType() == T3DEdge::e3tCircle) {
      Dest->AddCircle(c->Center().x, c->Center().y, c->Radius());
      continue;
    }
    for (int i = 0; i + 1 < e->Count(); ++i) {
      const TVector3d a = e->GetVertices(i), b = e->GetVertices(i + 1);
      // Segments parallel to the z axis shrink to a point in the projection and are left out.
      if (std::fabs(a.x - b.x) < Eps && std::fabs(a.y - b.y) < Eps) {
        continue;
      }
      Dest->AddLine(a.x, a.y, b.x, b.y);
    }
  }
}

// Cuts edges into pieces of about MaxLength along the polyline. A line from 0 to 25 with MaxLength
// 10 yields 0-10 at its index, while the remainder 10-25 moves to the next index, where the outer
// loop meets it again and makes 10-20 and 20-25. MaxLength has to be positive, or the remainder
// never gets shorter.
void T3DEdgeList::SubdivideEdges(double MaxLength)
{
  for (size_t idx = 0; idx < FEdges.size(); ++idx) {
    T3DEdge* e = FEdges[idx].get();
    double sum = 0;
    for (int k = 1; k < e->Count(); ++k) {
      const TVector3d a = e->GetVertices(k - 1), b = e->GetVertices(k);
      const double d = (b - a).Length();
      if (sum + d > MaxLength + Eps) {
        TVector3d cut = a + (b - a) * ((MaxLength - sum) / d);
        // A cut on the chord lies inside the arc, so it is moved out to the radius.
        if (auto* arc = dynamic_cast<T3DCircleEdge*>(e); arc && e->EdgeType() == T3DEdge::e3tArc) {
          cut = arc->Center() + Unit(cut - arc->Center()) * arc->Radius();
        }
        // Cloned while the edge still has all its vertices. The piece ends at the cut and the edge
        // then starts there, so both share that point.
        std::unique_ptr<T3DEdge> piece(e->Clone(nullptr));
        piece->SetCount(k + 1);
        piece->SetVertices(k, cut);
        TVectorList rest;
        rest.Add(cut);
        for (int i = k; i < e->Count(); ++i) {
          rest.Add(e->GetVertices(i));
        }
        e->VertList() = rest;
        // Inserting moves only the vector's pointers, so e stays valid and now sits at idx + 1.
        Insert(static_cast<int>(idx), std::move(piece));
        break;
      }
      sum += d;
    }
  }
}

// Finds a circle through the first, middle and last vertex and makes the edge an arc if the
// vertices between are within Eps of its radius. Otherwise the edge stays as it is.
void T3DEdgeList::TransformToArc(int Index)
{
  T3DEdge* e = GetEdge(Index);
  const int n = e->Count();
  if (n < 3) {
    return;
  }
  TVector3d center, normal;
  if (!CircleBy3Points3D(e->GetVertices(0), e->GetVertices(n / 2), e->GetVertices(n - 1), center, normal)) {
    return;
  }
  const double r = (e->GetVertices(0) - center).Length();
  for (int i = 1; i <= n - 2; ++i) {
    if (std::fabs((e->GetVertices(i) - center).Length() - r) >= Eps) {
      return;
    }
  }
  auto arc = std::make_unique<T3DArcEdge>();
  arc->FOwner = FOwner;
  arc->SetCenter(center);
  arc->SetNormal(normal);
  arc->SetRadius(r);
  arc->VertList() = e->VertList();
  // The old edge is destroyed here, so pointers to it become invalid, while its index now leads to
  // the arc.
  FEdges[static_cast<size_t>(Index)] = std::move(arc);
}

// --- stored forms -------------------------------------------------------------------

void T3DEdgeList::SaveTo(TXBSNode* Node) const
{
  for (const auto& e : FEdges) {
    TXBSNode* n = Node->NodeNew("Edge");
    n->WriteInteger("Type", e->EdgeType());
    if (const auto* c = dynamic_cast<const T3DCircleEdge*>(e.get())) {
      WriteVectorToXBSChild(*n, "Center", c->Center());
      WriteVectorToXBSChild(*n, "Normal", c->Normal());
    }
    TXBSNode* pts = n->NodeNew("Points");
    for (int i = 0; i < e->Count(); ++i) {
      WriteVectorToXBSChild(*pts, "P", e->GetVertices(i));
    }
  }
}

namespace {

// One stored edge, whatever its carrier, rebuilt by the shared reading rules.
void AddStoredEdge(T3DEdgeList& List, int Kind, const TVector3d& Center, const TVector3d& Normal,
                   const std::vector<TVector3d>& Points)
{
  // Missing points read as the default vector, so a record with too few does not index past the
  // end.
  auto point = [&](size_t i) { return i < Points.size() ? Points[i] : TVector3d(); };
  switch (Kind) {
  case T3DEdge::e3tPoint:
    List.AddPoint(point(0));
    break;
  case T3DEdge::e3tLine:
    List.AddLine(point(0), point(1));
    break;
  case T3DEdge::e3tArc:
  case T3DEdge::e3tCircle: {
    T3DCircleEdge* c = Kind == T3DEdge::e3tArc ? List.AddArc() : List.AddCircle();
    c->SetCenter(Center);
    c->SetNormal(Normal);
    for (const TVector3d& p : Points) {
      c->AddVertex(p);
    }
    // The radius is not stored: the distance of the first vertex from the centre.
    c->RecomputeRadius();
    break;
  }
  default:
    break;
  }
}

}  // namespace

// Appends to what the list already holds; call Clear first for a plain reload.
void T3DEdgeList::LoadFrom(const TXBSNode* Node)
{
  for (int i = 0; i < Node->Count(); ++i) {
    const TXBSNode* n = Node->GetNode(i);
    const int kind = n->ReadInteger("Type", 0);
    std::vector<TVector3d> pts;
    if (const TXBSNode* p = n->FindNode("Points")) {
      for (int k = 0; k < p->Count(); ++k) {
        pts.push_back(ReadVectorFromXBS(p->GetNode(k)));
      }
    }
    TVector3d center, normal;
    if (IsCircleKind(static_cast<T3DEdge::TEdgeType>(kind))) {
      center = ReadVectorFromXBSChild(n, "Center");
      normal = ReadVectorFromXBSChild(n, "Normal");
    }
    AddStoredEdge(*this, kind, center, normal, pts);
  }
}

void T3DEdgeList::SaveToXml(pugi::xml_node& Node) const
{
  for (const auto& e : FEdges) {
    pugi::xml_node n = Node.append_child("Edge");
    n.append_child("Type").text().set(static_cast<int>(e->EdgeType()));
    if (const auto* c = dynamic_cast<const T3DCircleEdge*>(e.get())) {
      WriteVectorToXmlChild(n, "Center", c->Center());
      WriteVectorToXmlChild(n, "Normal", c->Normal());
    }
    pugi::xml_node pts = n.append_child("Points");
    for (int i = 0; i < e->Count(); ++i) {
      WriteVectorToXmlChild(pts, "P", e->GetVertices(i));
    }
  }
}

void T3DEdgeList::LoadFromXml(const pugi::xml_node& Node)
{
  for (pugi::xml_node n = Node.first_child(); n; n = n.next_sibling()) {
    if (n.type() != pugi::node_element) {
      continue;
    }
    const pugi::xml_node t = n.child("Type");
    const int kind = t ? t.text().as_int(0) : 0;
    std::vector<TVector3d> pts;
    for (pugi::xml_node p = n.child("Points").first_child(); p; p = p.next_sibling()) {
      if (p.type() == pugi::node_element) {
        pts.push_back(ReadVectorFromXml(p));
      }
    }
    AddStoredEdge(*this, kind, ReadVectorFromXmlChild(n, "Center"), ReadVectorFromXmlChild(n, "Normal"), pts);
  }
}

void T3DEdgeList::SaveToStream(TStream& S) const
{
  // Only static edges are written. A record is the kind, centre and normal for arcs and circles,
  // the vertex count and the raw vertices, in the order LoadFromStream reads.
  const int n = FirstDynamic();
  WriteStreamInteger(S, n);
  for (int i = 0; i < n; ++i) {
    const T3DEdge* e = FEdges[static_cast<size_t>(i)].get();
    WriteStreamInteger(S, e->EdgeType());
    if (const auto* c = dynamic_cast<const T3DCircleEdge*>(e)) {
      WriteStreamVector(S, c->Center());
      WriteStreamVector(S, c->Normal());
    }
    WriteStreamInteger(S, e->Count());
    if (e->Count() > 0) {
      // A vertex takes 24 bytes, three doubles, so a line writes 48. Writing one block needs the
      // vertices contiguous and without padding.
      S.WriteBuffer(e->VertList().PFirst(), static_cast<int64_t>(e->Count()) * 24);
    }
  }
}

void T3DEdgeList::LoadFromStream(TStream& S)
{
  // Replaces the content, unlike the XBS and XML readers. If a record fails, the edges read before
  // it stay.
  Clear();
  const int32_t count = ReadStreamInteger(S);
  for (int32_t r = 0; r < count; ++r) {
    const int32_t kind = ReadStreamInteger(S);
    if (kind < T3DEdge::e3tPoint || kind > T3DEdge::e3tSpline) {
      return;
    }
    TVector3d center, normal;
    if (IsCircleKind(static_cast<T3DEdge::TEdgeType>(kind))) {
      ReadStreamVector(S, center);
      ReadStreamVector(S, normal);
    }
    const int32_t n = ReadStreamInteger(S);
    const int64_t left = S.GetSize() - S.GetPosition();
    // Checked before the vector is sized, so a damaged count cannot cause a huge allocation; the
    // product is formed in 64 bits. 100 vertices need 2400 bytes left.
    if (n < 0 || static_cast<int64_t>(n) * 24 > left) {
      throw EReadError("Invalid edge vertex count " + std::to_string(n));
    }
    std::vector<TVector3d> pts(static_cast<size_t>(n));
    if (n > 0) {
      S.ReadBuffer(pts.data(), static_cast<int64_t>(n) * 24);
    }
    switch (kind) {
    case T3DEdge::e3tPoint:
      if (pts.empty()) {
        throw EReadError("Point edge without a vertex");
      }
      // A point record may hold several vertices; each becomes an edge of its own.
      for (const TVector3d& p : pts) {
        AddPoint(p);
      }
      break;
    case T3DEdge::e3tLine:
      AddStoredEdge(*this, kind, center, normal, pts);
      break;
    case T3DEdge::e3tSpline: {
      T3DEdge* e = AddSpline();
      for (const TVector3d& p : pts) {
        e->AddVertex(p);
      }
      break;
    }
    default:
      AddStoredEdge(*this, kind, center, normal, pts);
      break;
    }
  }
}

void T3DEdgeList::PrintToFile(const std::string& FileName) const
{
  pugi::xml_document doc;
  pugi::xml_node root = doc.append_child("Edges");
  SaveToXml(root);
  if (!doc.save_file(FileName.c_str(), "  ", pugi::format_indent, pugi::encoding_utf8)) {
    throw EFCreateError("Cannot create file \"" + FileName + "\"");
  }
}
