/*
 * Holds triangles in lists, groups the lists into meshes, and serves them to drawing, outlines,
 * picking, measuring and storage. A mesh owns the lists in its FTriLists, and a list joins or
 * leaves that vector itself through its constructor, SetOwner() and destructor. Two caches depend
 * on the triangles: a list's silhouette data and the mesh's pick tree. Edits made through the
 * list's methods end in Changed(), which drops both, and they are built again on the next request.
 * DrawBoundary() draws nothing until PrepareView() has made the outlines for the current view
 * direction.
 */
#include "kernel3d/TriMesh.h"

#include "geometry/Routines3D.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Edge3D.h"
#include "kernel3d/Material.h"
#include "kernel3d/PickIndex.h"
#include "kernel3d/RayInfo.h"
#include "kernel3d/Renderer.h"
#include "kernel3d/Silhouette.h"
#include "persistence/ExStream.h"
#include "persistence/GeometryStore.h"
#include "persistence/Stream.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

KD_OBJECT3D_CLASS_IMPL(TTriMesh, TObject3D);

namespace {

TVector3d Normalized(const TVector3d& v)
{
  const double len = v.Length();
  return len > 0 ? v / len : v;
}

double Axis(const TVector3d& v, int k) { return k == 0 ? v.x : (k == 1 ? v.y : v.z); }

// The 27 singles of a triangle in stored order.
void PackSingles(const T3DTriangle& t, float* f)
{
  // Seven vectors fill singles 0 to 20, then three texture coordinates fill 21 to 26.
  // UnpackSingles() and both stream forms rely on this order. Vertices and normals are narrowed to
  // single precision, so a reloaded triangle can differ slightly from the saved one.
  const TVector3d* v[7] = {&t.Vertex1, &t.Vertex2, &t.Vertex3, &t.Normal1, &t.Normal2, &t.Normal3, &t.Normal};
  for (int i = 0; i < 7; ++i) {
    f[3 * i] = static_cast<float>(v[i]->x);
    f[3 * i + 1] = static_cast<float>(v[i]->y);
    f[3 * i + 2] = static_cast<float>(v[i]->z);
  }
  const TVector2f* tc[3] = {&t.TexCoord1, &t.TexCoord2, &t.TexCoord3};
  for (int i = 0; i < 3; ++i) {
    f[21 + 2 * i] = tc[i]->x;
    f[22 + 2 * i] = tc[i]->y;
  }
}

void UnpackSingles(T3DTriangle& t, const float* f)
{
  TVector3d* v[7] = {&t.Vertex1, &t.Vertex2, &t.Vertex3, &t.Normal1, &t.Normal2, &t.Normal3, &t.Normal};
  for (int i = 0; i < 7; ++i) {
    *v[i] = TVector3d(f[3 * i], f[3 * i + 1], f[3 * i + 2]);
  }
  TVector2f* tc[3] = {&t.TexCoord1, &t.TexCoord2, &t.TexCoord3};
  for (int i = 0; i < 3; ++i) {
    *tc[i] = TVector2f{f[21 + 2 * i], f[22 + 2 * i]};
  }
}

TDesigner3D* ModelDesigner(const TTriMesh* Mesh) { return Mesh && Mesh->Model() ? Mesh->DS() : nullptr; }

}  // namespace

// --- T3DTriangle --------------------------------------------------------------------

TTriMesh* T3DTriangle::Mesh() const { return Owner ? Owner->Owner() : nullptr; }

void T3DTriangle::SetVertices(const TVector3d& P1, const TVector3d& P2, const TVector3d& P3)
{
  Vertex1 = P1;
  Vertex2 = P2;
  Vertex3 = P3;
}

void T3DTriangle::ApplyNormal(const TVector3d& Vector) { Normal = Normal1 = Normal2 = Normal3 = Vector; }

void T3DTriangle::CalcNormal() { Normal = TriangleNormal(Vertex1, Vertex2, Vertex3); }

void T3DTriangle::CalcAllNormals() { ApplyNormal(TriangleNormal(Vertex1, Vertex2, Vertex3)); }

// Uses the stored Normal, so the plane is only as current as the last normal update.
TPlane T3DTriangle::Plane() const { return PlaneByNormalAndPoint(Normal, Vertex1); }

void T3DTriangle::Assign(const T3DTriangle& Source)
{
  // The copy below overwrites Owner with the source's list, so the own list is saved and put back.
  TTriangleList* owner = Owner;
  *this = Source;
  Owner = owner;
}

void T3DTriangle::SwapVertices()
{
  std::swap(Vertex1, Vertex2);
  std::swap(Normal1, Normal2);
  std::swap(TexCoord1, TexCoord2);
  // Edge12 joins the two swapped corners and stays; edge 2-3 becomes 3-1 and the other way round.
  std::swap(Edge23, Edge31);
}

void T3DTriangle::Invert()
{
  SwapVertices();
  const TVector3d zero;
  Normal = zero - Normal;
  Normal1 = zero - Normal1;
  Normal2 = zero - Normal2;
  Normal3 = zero - Normal3;
}

void T3DTriangle::Transform(const TMatrix4& Matrix, bool Normals)
{
  Vertex1 = TransformPoint(Vertex1, Matrix);
  Vertex2 = TransformPoint(Vertex2, Matrix);
  Vertex3 = TransformPoint(Vertex3, Matrix);
  if (!Normals) {
    return;
  }
  Normal = TransformDirection(Normal, Matrix);
  Normal1 = TransformDirection(Normal1, Matrix);
  Normal2 = TransformDirection(Normal2, Matrix);
  Normal3 = TransformDirection(Normal3, Matrix);
  // A mirroring matrix reverses the winding but not the turned normal. Mirroring x on a triangle
  // in the XY plane leaves its stored normal along z as it was, while the normal computed from the
  // moved corners flips; the product is negative and the swap brings the two into agreement.
  if (TriangleNormal(Vertex1, Vertex2, Vertex3) * Normal < 0) {
    SwapVertices();
  }
}

void T3DTriangle::GetGabarits(TVector3d& Min, TVector3d& Max) const
{
  Min = VectorMinComponents(VectorMinComponents(Vertex1, Vertex2), Vertex3);
  Max = VectorMaxComponents(VectorMaxComponents(Vertex1, Vertex2), Vertex3);
}

// Works outwards from Vertex1: s is the share of the height from Vertex1 to the opposite edge, t
// the position on that edge from Vertex2 to Vertex3. For corners (0,0), (4,0), (0,4) and the point
// (1,1), s is 0.5, the line from Vertex1 through the point meets the edge at (2,2) and t is 0.5,
// so the corners weigh 0.5, 0.25 and 0.25. Degenerate triangles and points at Vertex1 get the
// values of Vertex1.
void T3DTriangle::InterpolateNormalAndTexture(const TVector3d& Intersect, TVector3d& ANormal, TVector2f& TexCoord) const
{
  auto fallback = [&] {
    ANormal = Normal1;
    TexCoord = TexCoord1;
  };
  TVector3d e = Vertex2 - Vertex3;
  if (e.Length() < Eps) {
    return fallback();
  }
  e = Normalized(e);
  const TVector3d w = Vertex1 - Vertex3;
  // Vector from Vertex1 to the foot of its perpendicular on the line through Vertex2 and Vertex3;
  // near zero means the three corners lie on one line.
  TVector3d h = e * (w * e) - w;
  if (h.Length() < Eps) {
    return fallback();
  }
  h = Normalized(h);
  const double d = w * h;
  if (std::fabs(d) < EpsSmall) {
    return fallback();
  }
  // d is minus the height, so h now has length 1 / height and the dot product below gives a
  // fraction of the height.
  h = h * (-1 / d);
  const double s = (Intersect - Vertex1) * h;
  if (s < EpsSmall) {
    return fallback();
  }
  const TVector3d span = Vertex3 - Vertex2;
  const double ax = std::fabs(span.x), ay = std::fabs(span.y), az = std::fabs(span.z);
  // The longest extent of the edge is used for t, which keeps the divisor away from zero; when x
  // and y tie for longest, y is taken.
  const int k = (ax > ay && ax > az) ? 0 : (ay > az ? 1 : 2);
  const TVector3d onEdge = Vertex1 + (Intersect - Vertex1) / s;
  const double t = (Axis(onEdge, k) - Axis(Vertex2, k)) / (Axis(Vertex3, k) - Axis(Vertex2, k));
  ANormal = Normalized(Normal1 + ((Normal2 - Normal1) + (Normal3 - Normal2) * t) * s);
  TexCoord.x = static_cast<float>(TexCoord1.x + s * ((TexCoord2.x - TexCoord1.x) + (TexCoord3.x - TexCoord2.x) * t));
  TexCoord.y = static_cast<float>(TexCoord1.y + s * ((TexCoord2.y - TexCoord1.y) + (TexCoord3.y - TexCoord2.y) * t));
}

// --- TTriangleList ------------------------------------------------------------------

TTriangleList::TTriangleList(TTriMesh* AOwner, TMaterial* AMaterial) : FMaterial(AMaterial)
{
  FTextureMatrix.SetAffine(true);
  SetOwner(AOwner);
}

TTriangleList::TTriangleList(TTriMesh* AOwner, const std::string& MaterialName) : TTriangleList(AOwner, nullptr)
{
  TDesigner3D* ds = ModelDesigner(AOwner);
  if (ds) {
    FMaterial = ds->MtList()->AddMaterial(MaterialName);
  }
}

TTriangleList::~TTriangleList()
{
  Clear();
  // A mesh that deletes its own lists sets FOwner to null first, so this part runs only when the
  // list is deleted from outside the mesh.
  if (FOwner) {
    FOwner->DropPickTree();
    auto& lists = FOwner->FTriLists;
    lists.erase(std::remove(lists.begin(), lists.end(), this), lists.end());
  }
}

// Ownership moves with the entry in FTriLists; after a null Value no mesh owns the list and the
// caller must delete it. Both meshes lose their pick trees, since both now hold other triangles.
void TTriangleList::SetOwner(TTriMesh* Value)
{
  if (Value == FOwner) {
    return;
  }
  if (FOwner) {
    FOwner->DropPickTree();
    auto& lists = FOwner->FTriLists;
    lists.erase(std::remove(lists.begin(), lists.end(), this), lists.end());
  }
  FOwner = Value;
  if (FOwner) {
    FOwner->DropPickTree();
    FOwner->FTriLists.push_back(this);
  }
}

// Default frame for stretched materials: no shift and unit size. UpdateTextureMatrix() calls it
// virtually, so a derived list can supply its own frame.
void TTriangleList::GetStretchFrame(double& DX, double& DY, double& SX, double& SY)
{
  DX = DY = 0;
  SX = SY = 1;
}

void TTriangleList::UpdateTextureMatrix()
{
  FTextureMatrix.LoadIdentity();
  if (!FMaterial) {
    return;
  }
  double a = FMaterial->Angle() * std::numbers::pi / 180;
  double dx, dy, sx, sy;
  if (FMaterial->Stretch()) {
    GetStretchFrame(dx, dy, sx, sy);
    // A stretched texture turns in quarter steps only. An angle of 80 degrees rounds to 90, which
    // is 0.5 half turns and not whole, so the two sizes swap; 170 rounds to 180, a whole half
    // turn, and they stay.
    a = std::nearbyint(a / (std::numbers::pi / 2)) * (std::numbers::pi / 2);
    const double turns = a / std::numbers::pi;
    if (std::fabs(turns - std::nearbyint(turns)) > 0.01) {
      std::swap(sx, sy);
    }
  } else {
    // A mesh moved together with its texture has its own offset, which takes precedence over the
    // shared material's.
    const TVector2f offset = FOwner && FOwner->HasOwnTexOffset() ? FOwner->TexOffset()
                                                                  : TVector2f{FMaterial->TexDX(), FMaterial->TexDY()};
    dx = offset.x;
    dy = offset.y;
    sx = FMaterial->TexSX();
    sy = FMaterial->TexSY();
  }
  // Sizes become factors: a size of 200 gives 1 / 200. A size near zero gives factor 1 to avoid
  // the division.
  sx = std::fabs(sx) < Eps ? 1 : 1 / sx;
  sy = std::fabs(sy) < Eps ? 1 : 1 / sy;
  if (FMaterial->Retry()) {
    sx /= 2;
    sy /= 2;
  }
  FTextureMatrix.Scale(sx, -sy, 1);
  FTextureMatrix.Translate(dx, dy, 0);
  FTextureMatrix.RotateZ(a);
}

// Triangles are held by pointer, so the returned address stays valid while the list grows, until
// that triangle is deleted. Writing its fields later does not call Changed().
T3DTriangle* TTriangleList::Add()
{
  Changed();
  FList.push_back(std::make_unique<T3DTriangle>(this));
  return FList.back().get();
}

T3DTriangle* TTriangleList::Add(const TVector3d& V1, const TVector3d& V2, const TVector3d& V3)
{
  T3DTriangle* t = Add();
  t->SetVertices(V1, V2, V3);
  t->CalcAllNormals();
  return t;
}

void TTriangleList::Delete(int Index)
{
  if (Index < 0 || Index >= Count()) {
    throw E3DError("Triangle index out of bounds (" + std::to_string(Index) + ")");
  }
  Changed();
  FList.erase(FList.begin() + Index);
}

void TTriangleList::Clear()
{
  // The silhouette data was built from raw triangle pointers, so it goes before the triangles do.
  Changed();
  while (!FList.empty()) {
    FList.pop_back();
  }
}

// Replaces the triangles. Src must be another list, because Clear() runs before the copy. The
// material is taken over only within one designer; otherwise the list keeps its own.
void TTriangleList::Assign(const TTriangleList& Src)
{
  if (FOwner && Src.FOwner && FOwner->DS() == Src.FOwner->DS()) {
    FMaterial = Src.FMaterial;
  }
  FTextureMatrix = Src.FTextureMatrix;
  Clear();
  FList.reserve(Src.FList.size());
  for (const auto& t : Src.FList) {
    Add()->Assign(*t);
  }
}

void TTriangleList::AddTriangles(const TTriangleList& Src, const TMatrix4& Transform)
{
  for (const auto& t : Src.FList) {
    T3DTriangle* c = Add();
    c->Assign(*t);
    c->Transform(Transform, true);
  }
}

void TTriangleList::AddTriangles(const TTriangleList& Src, const TMatrix4& Transform, const TMatrix4& Texture)
{
  for (const auto& t : Src.FList) {
    T3DTriangle* c = Add();
    c->Assign(*t);
    c->Transform(Transform, true);
    c->TexCoord1 = TransformVector2f(c->TexCoord1, Texture);
    c->TexCoord2 = TransformVector2f(c->TexCoord2, Texture);
    c->TexCoord3 = TransformVector2f(c->TexCoord3, Texture);
  }
}

TTriangleList* TTriangleList::AddRect(const TVector3d& Pos, const TVector3d& Dir1, const TVector3d& Dir2, bool TwoSided,
                                      bool Edges)
{
  const TVector3d p1 = Pos, p2 = Pos + Dir1, p3 = p2 + Dir2, p4 = Pos + Dir2;
  const TVector3d n = Normalized(Dir1 / Dir2);
  auto add = [&](const TVector3d& a, const TVector3d& b, const TVector3d& c, const TVector3d& normal) {
    T3DTriangle* t = Add();
    t->SetVertices(a, b, c);
    t->ApplyNormal(normal);
    if (Edges) {
      // Edge31 is the shared diagonal in both pairs of triangles, so it stays unflagged and only
      // the border of the rectangle is marked.
      t->Edge12 = t->Edge23 = true;
    }
  };
  add(p1, p2, p3, n);
  add(p3, p4, p1, n);
  if (TwoSided) {
    const TVector3d back = TVector3d() - n;
    add(p2, p1, p4, back);
    add(p4, p3, p2, back);
  }
  return this;
}

void TTriangleList::Transform(const TMatrix4& Matrix, bool Normals)
{
  for (auto& t : FList) {
    t->Transform(Matrix, Normals);
  }
  Changed();
}

void TTriangleList::Invert()
{
  for (auto& t : FList) {
    t->Invert();
  }
  Changed();
}

void TTriangleList::Changed()
{
  // Has to follow a change of geometry: the silhouette data and the owner's pick tree both
  // describe the old triangles.
  FSilh.reset();
  if (FOwner) {
    FOwner->DropPickTree();
  }
}

double TTriangleList::SurfaceArea() const
{
  double s = 0;
  for (const auto& t : FList) {
    s += TriangleArea3D(t->Vertex1, t->Vertex2, t->Vertex3);
  }
  return s;
}

bool TTriangleList::CalculateGabarits(TVector3d& Min, TVector3d& Max, const TMatrix4& Mt) const
{
  Min = TVector3d(HugeValue, HugeValue, HugeValue);
  Max = TVector3d(-HugeValue, -HugeValue, -HugeValue);
  for (const auto& t : FList) {
    for (const TVector3d* v : {&t->Vertex1, &t->Vertex2, &t->Vertex3}) {
      const TVector3d p = TransformPointPerspective(*v, Mt);
      Min = VectorMinComponents(Min, p);
      Max = VectorMaxComponents(Max, p);
    }
  }
  // An empty list reports a placeholder cube from -1 to 1; the false result tells the caller not
  // to merge it.
  if (FList.empty()) {
    Min = TVector3d(-1, -1, -1);
    Max = TVector3d(1, 1, 1);
    return false;
  }
  return true;
}

void TTriangleList::RayIntersect(TRayInfo* Ray)
{
  for (auto& t : FList) {
    Ray->Intersect(t.get());
  }
}

void TTriangleList::PrepareBoundary(const TVector3d& Dir)
{
  // The triangle data is gathered once and kept until Changed(); MakeEdges() runs anew for each
  // direction.
  if (!FSilh) {
    FSilh = std::make_unique<TSilhouetteData>();
    for (auto& t : FList) {
      FSilh->AddTri(t.get());
    }
  }
  FSilh->MakeEdges(Dir);
}

void TTriangleList::DrawBoundary(TRenderer* Render)
{
  if (FSilh && FSilh->Edges().Count() > 0) {
    Render->DrawLines(const_cast<TVectorList*>(&FSilh->Edges()));
  }
}

void TTriangleList::SetEdgeFlags(bool CheckNormals, bool Bindings, double Eps)
{
  T3DEdgeList* dest = Bindings && FOwner ? FOwner->Edges() : nullptr;
  TTriangleEdges::SetEdges(this, CheckNormals, dest, Eps);
}

std::string TTriangleList::StoredMaterialName() const { return FMaterial ? FMaterial->MaterialName() : std::string(); }

void TTriangleList::LookUpMaterial(const std::string& Name)
{
  if (TDesigner3D* ds = ModelDesigner(FOwner)) {
    FMaterial = ds->MtList()->AddMaterial(Name);
  }
}

// Tagged form: material name, matrix, boundary flag, count, then 27 singles and three edge flags
// for each triangle. LoadFrom() has to read in exactly this order.
void TTriangleList::SaveTo(TExStream& S) const
{
  S.WriteString(StoredMaterialName());
  S.WriteMatrix(FTextureMatrix.Matrix);
  S.WriteBool(FAdvBoundary);
  S.WriteInteger(Count());
  TVector3f v[9];
  for (const auto& t : FList) {
    PackSingles(*t, &v[0].x);
    S.WriteVector3fArray(v);
    S.WriteBool(t->Edge12);
    S.WriteBool(t->Edge23);
    S.WriteBool(t->Edge31);
  }
}

void TTriangleList::LoadFrom(TExStream& S)
{
  LookUpMaterial(S.ReadString());
  FTextureMatrix.Matrix = S.ReadMatrix();
  FAdvBoundary = S.ReadBool();
  const int32_t count = S.ReadInteger();
  if (count < 0) {
    throw ERWError("Invalid triangle count " + std::to_string(count));
  }
  Clear();
  // No reservation from the stored count: the list grows only by what is really read.
  TVector3f v[9];
  for (int32_t i = 0; i < count; ++i) {
    S.ReadVector3fArray(v);
    T3DTriangle* t = Add();
    UnpackSingles(*t, &v[0].x);
    t->Edge12 = S.ReadBool();
    t->Edge23 = S.ReadBool();
    t->Edge31 = S.ReadBool();
  }
}

void TTriangleList::SaveToStream(TStream& S) const
{
  WriteStreamString(S, StoredMaterialName());
  S.WriteBuffer(&FTextureMatrix.Matrix, sizeof(TMatrix4));
  WriteStreamByte(S, FAdvBoundary ? 1 : 0);
  WriteStreamInteger(S, Count());
  // Written in blocks: one call per triangle costs more than the copying.
  constexpr size_t Block = 1024;
  std::vector<uint8_t> buf;
  buf.reserve(Block * TriangleStreamSize);
  float f[27];
  for (size_t i = 0; i < FList.size(); ++i) {
    const T3DTriangle& t = *FList[i];
    PackSingles(t, f);
    // One bit per edge: edges 1-2 and 3-1 give 1 + 4 = 5. LoadFromStream() tests the same bits.
    const int32_t flags = (t.Edge12 ? 1 : 0) | (t.Edge23 ? 2 : 0) | (t.Edge31 ? 4 : 0);
    const size_t at = buf.size();
    buf.resize(at + TriangleStreamSize);
    std::memcpy(buf.data() + at, f, sizeof f);
    std::memcpy(buf.data() + at + sizeof f, &flags, 4);
    // Written when the block is full or the last triangle is in: 1500 triangles go out as 1024 and
    // then 476.
    if (buf.size() == Block * TriangleStreamSize || i + 1 == FList.size()) {
      S.WriteBuffer(buf.data(), static_cast<int64_t>(buf.size()));
      buf.clear();
    }
  }
}

void TTriangleList::LoadFromStream(TStream& S)
{
  LookUpMaterial(ReadStreamString(S));
  TMatrix4 m;
  S.ReadBuffer(&m, sizeof m);
  FTextureMatrix.Matrix = m;
  FAdvBoundary = ReadStreamByte(S) != 0;
  const int32_t count = ReadStreamInteger(S);
  if (count < 0) {
    throw EReadError("Invalid triangle count " + std::to_string(count));
  }
  Clear();
  constexpr int32_t Block = 1024;
  std::vector<uint8_t> buf;
  float f[27];
  for (int32_t done = 0; done < count;) {
    // The blocks here only limit the buffer; the stream carries no block marks, so this size may
    // differ from the one used for writing.
    const int32_t n = std::min(Block, count - done);
    buf.resize(static_cast<size_t>(n) * TriangleStreamSize);
    S.ReadBuffer(buf.data(), static_cast<int64_t>(buf.size()));
    // Reserves for the first block only, and after its data has been read, so a large stored count
    // alone does not claim memory for the list.
    if (done == 0) {
      FList.reserve(static_cast<size_t>(n));
    }
    for (int32_t i = 0; i < n; ++i) {
      const uint8_t* p = buf.data() + static_cast<size_t>(i) * TriangleStreamSize;
      std::memcpy(f, p, sizeof f);
      int32_t flags;
      std::memcpy(&flags, p + sizeof f, 4);
      T3DTriangle* t = Add();
      UnpackSingles(*t, f);
      t->Edge12 = (flags & 1) != 0;
      t->Edge23 = (flags & 2) != 0;
      t->Edge31 = (flags & 4) != 0;
    }
    done += n;
  }
}

// --- TTriMesh -----------------------------------------------------------------------

TTriMesh::TTriMesh(const TObject3DInit& Init) : TObject3D(Init) { FObjFlags.Include(o3fMesh); }

TTriMesh::~TTriMesh()
{
  // Each list is taken out of the vector and loses its FOwner before deletion; otherwise its
  // destructor would reach back into this mesh and erase from FTriLists.
  while (!FTriLists.empty()) {
    TTriangleList* l = FTriLists.back();
    FTriLists.pop_back();
    l->FOwner = nullptr;
    delete l;
  }
}

std::string TTriMesh::GetMaterialName() const { return FMaterial ? FMaterial->MaterialName() : std::string(); }

void TTriMesh::SetMaterialName(const std::string& Value)
{
  if (DS()) {
    FMaterial = DS()->MtList()->AddMaterial(Value);
  }
}

TVector2f TTriMesh::TexOffset() const
{
  if (FHasOwnTexOffset) {
    return FOwnTexOffset;
  }
  return FMaterial ? TVector2f{FMaterial->TexDX(), FMaterial->TexDY()} : TVector2f{};
}

T3DTriangle* TTriMesh::AddTriangle()
{
  if (FTriLists.empty()) {
    AddTriList(FMaterial);
  }
  return FTriLists.back()->Add();
}

TTriangleList* TTriMesh::AddTriList(const TTriangleList* Src, bool ToGlobal)
{
  if (!Src) {
    return nullptr;
  }
  auto* list = new TTriangleList(this, std::string());
  list->Assign(*Src);
  if (ToGlobal && Src->Owner()) {
    list->Transform(Src->Owner()->GlobalMatrix(), true);
  }
  return list;
}

// Appends copies of Src's lists to those already here. Src must be another mesh, as its FTriLists
// is walked while this one's grows.
void TTriMesh::AssignTriangles(TTriMesh* Src, bool Transform)
{
  const TMatrix4 m = Transform ? Src->GlobalMatrix() : IdentityMatrix;
  for (TTriangleList* s : Src->FTriLists) {
    TMaterial* mt = nullptr;
    if (DS()) {
      if (DS() == Src->DS()) {
        mt = s->Material();
      } else {
        TMaterial* named = s->Material() ? s->Material() : Src->Material();
        // Another designer has its own material list, so the material is matched by name, falling
        // back to the source mesh's material when the list has none.
        mt = DS()->MtList()->AddMaterial(named ? named->MaterialName() : std::string());
      }
    }
    auto* list = new TTriangleList(this, mt);
    list->FTextureMatrix = s->FTextureMatrix;
    list->FAdvBoundary = s->FAdvBoundary;
    list->FList.reserve(s->FList.size());
    for (const auto& t : s->FList) {
      list->Add()->Assign(*t);
    }
    if (Transform) {
      list->Transform(m, true);
    }
  }
}

// Detaches each list before deleting it, as the destructor does. The detached lists no longer
// reach the mesh, so the pick tree is dropped here, once for all of them.
void TTriMesh::ClearTriLists()
{
  DropPickTree();
  while (!FTriLists.empty()) {
    TTriangleList* l = FTriLists.back();
    FTriLists.pop_back();
    l->FOwner = nullptr;
    delete l;
  }
  ClearBindings();
}

int TTriMesh::IndexOfTriList(const TTriangleList* TriList) const
{
  auto it = std::find(FTriLists.begin(), FTriLists.end(), TriList);
  return it == FTriLists.end() ? -1 : static_cast<int>(it - FTriLists.begin());
}

int TTriMesh::TriCount() const
{
  int n = 0;
  for (const TTriangleList* l : FTriLists) {
    n += l->Count();
  }
  return n;
}

void TTriMesh::Transform(const TMatrix4& Matrix, bool Normals, bool Textures)
{
  for (TTriangleList* l : FTriLists) {
    l->Transform(Matrix, Normals);
  }
  if (GetEdgesCount() > 0) {
    Edges()->Transform(Matrix);
  }
  if (Textures && FMaterial) {
    // The offset moves with this mesh only; other meshes of the material stay put.
    FOwnTexOffset = TransformVector2f(TexOffset(), Matrix);
    // Set only after the offset is computed: with the flag already on, TexOffset() would return
    // the own offset before it has a value instead of the material's. It must be on before the
    // loop, where UpdateTextureMatrix() asks for it.
    FHasOwnTexOffset = true;
    for (TTriangleList* l : FTriLists) {
      l->UpdateTextureMatrix();
    }
  }
}

void TTriMesh::SetEdgeFlags()
{
  for (TTriangleList* l : FTriLists) {
    l->SetEdgeFlags(false, false, 1.0);
  }
}

void TTriMesh::DrawBoundary(TRenderer* Render)
{
  for (TTriangleList* l : FTriLists) {
    l->DrawBoundary(Render);
  }
}

void TTriMesh::SaveTriData(TExStream& S) const
{
  S.WriteInteger(static_cast<int32_t>(FTriLists.size()));
  for (const TTriangleList* l : FTriLists) {
    l->SaveTo(S);
  }
}

void TTriMesh::LoadTriData(TExStream& S)
{
  ClearTriLists();
  const int32_t count = S.ReadInteger();
  if (count < 0) {
    throw ERWError("Invalid triangle list count " + std::to_string(count));
  }
  for (int32_t i = 0; i < count; ++i) {
    // The list joins the mesh before it loads, so that LookUpMaterial() can reach the designer
    // through its owner.
    AddTriList(nullptr)->LoadFrom(S);
  }
}

void TTriMesh::SaveTriData(TStream& S) const
{
  WriteStreamInteger(S, static_cast<int32_t>(FTriLists.size()));
  for (const TTriangleList* l : FTriLists) {
    l->SaveToStream(S);
  }
}

void TTriMesh::LoadTriData(TStream& S)
{
  ClearTriLists();
  const int32_t count = ReadStreamInteger(S);
  if (count < 0) {
    throw EReadError("Invalid triangle list count " + std::to_string(count));
  }
  for (int32_t i = 0; i < count; ++i) {
    AddTriList(nullptr)->LoadFromStream(S);
  }
}

void TTriMesh::PrepareView(const TMatrix4& Matrix)
{
  TObject3D::PrepareView(Matrix);
  if (FTriLists.empty()) {
    return;
  }
  TRenderer* rd = DS() ? DS()->Render() : nullptr;
  const TVector3d viewDir = rd ? rd->ViewDir() : TVector3d(0, 0, -1);
  // Points back towards the viewer, converted to the object's own space, in which the triangles
  // are stored.
  const TVector3d dir = NGlobalToObject(TVector3d() - viewDir);
  for (TTriangleList* l : FTriLists) {
    l->PrepareBoundary(dir);
  }
}

void TTriMesh::Draw(TRenderer* RD) { RD->DrawMesh(this); }

void TTriMesh::TextureCoordsChanged()
{
  TObject3D::TextureCoordsChanged();
  for (TTriangleList* l : FTriLists) {
    l->UpdateTextureMatrix();
  }
}

bool TTriMesh::CalculateGabarits(TVector3d& Min, TVector3d& Max, const TMatrix4& Mt)
{
  Min = TVector3d(HugeValue, HugeValue, HugeValue);
  Max = TVector3d(-HugeValue, -HugeValue, -HugeValue);
  bool any = false;
  for (const TTriangleList* l : FTriLists) {
    TVector3d mn, mx;
    // Empty lists are left out: their placeholder cube would stretch a box from 5 to 6 down to -1.
    if (l->CalculateGabarits(mn, mx, Mt)) {
      Min = VectorMinComponents(Min, mn);
      Max = VectorMaxComponents(Max, mx);
      any = true;
    }
  }
  if (!any) {
    Min = TVector3d(-1, -1, -1);
    Max = TVector3d(1, 1, 1);
  }
  return any;
}

bool TTriMesh::IsMaterialUse(TMaterial* Mt)
{
  for (const TTriangleList* l : FTriLists) {
    // A list without a material counts as using the mesh's own.
    if (l->Material() == Mt || (!l->Material() && Mt == FMaterial)) {
      return true;
    }
  }
  return false;
}

double TTriMesh::MaterialSurfaceArea(TMaterial* Mt)
{
  double s = 0;
  for (const TTriangleList* l : FTriLists) {
    // Counts only lists that carry Mt themselves, without falling back to the mesh's material;
    // areas are measured on the stored vertices, with no matrix applied.
    if (l->Material() && l->Material() == Mt) {
      s += l->SurfaceArea();
    }
  }
  return s;
}

void TTriMesh::DropPickTree()
{
  FPickTree.reset();
  StalePickIndex();
}

const TMeshPickTree& TTriMesh::PickTree()
{
  // The reference returned lasts until the next DropPickTree(), so callers must not keep it across
  // edits.
  if (!FPickTree || !FPickTree->Fits(*this)) {
    FPickTree = std::make_unique<TMeshPickTree>(*this);
  }
  return *FPickTree;
}

void TTriMesh::RayIntersect(TRayInfo* Ray)
{
  // Push and Pop must pair up, so an exception from a triangle test pops the mesh before it
  // travels on.
  Ray->Push(this);
  try {
    if (Ray->CanIntersect(this)) {
      for (TTriangleList* l : FTriLists) {
        l->RayIntersect(Ray);
      }
    }
  } catch (...) {
    Ray->Pop();
    throw;
  }
  Ray->Pop();
}
