// A recording stand-in for the external solid kernel library, loaded by the tests from a
// temporary kernel folder. It deliberately does not include the system's interface header:
// its operation tables are laid out by slot number, so a slot the system numbers wrongly
// lands on the wrong operation here and shows up in the log.
//
// Variants are built from this one file:
//   FAKE_C3D_VERSION        the number GetC3DVersion answers
//   FAKE_C3D_NIL_FACTORY    InitC3DAPI returns no factory
//   FAKE_C3D_NO_VERSION     GetC3DVersion is not exported
//   FAKE_C3D_THROWS         InitC3DAPI throws
#include "geometry/Vector3D.h"

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <stdexcept>
#include <memory>
#include <string>
#include <vector>

namespace {

using Slot = void (*)();

template <class F>
Slot S(F f)
{
  return reinterpret_cast<Slot>(f);
}

std::string& Log()
{
  static std::string log;
  return log;
}

int& LiveObjects()
{
  static int live = 0;
  return live;
}

template <class... A>
void Record(const A&... args)
{
  std::ostringstream line;
  ((line << args << ' '), ...);
  std::string text = line.str();
  text.back() = '\n';
  Log() += text;
}

struct FakeObject {
  const Slot* Table;
  int Id;
};

struct FakeSolid;

struct FakeBuilder : FakeObject {
  int Solid;
  // Set for the builders of a panel solid, which collects the elements' tags.
  FakeSolid* Owner = nullptr;
};

struct FakeCut : FakeObject {
  FakeSolid* Owner;
  int Index;
};

struct FakeSolid : FakeObject {
  const char* Kind;
  uint32_t Shells = 0;
  void* Materials[2] = {nullptr, nullptr};
  // A panel solid makes one face per distinct tag it was given, in the order of first
  // sight, and hands the tag back as the face's material; its builders live with it.
  bool Panel = false;
  std::vector<void*> Tags;
  std::vector<std::unique_ptr<FakeBuilder>> Builders;
  std::vector<std::unique_ptr<FakeCut>> Cuts;
  void Tag(void* data)
  {
    if (data && std::find(Tags.begin(), Tags.end(), data) == Tags.end())
      Tags.push_back(data);
  }
};

// A tag as the log shows it: its address, or "nil".
std::string TagText(const void* data)
{
  if (!data)
    return "nil";
  std::ostringstream text;
  text << data;
  return text.str();
}

struct FakeCurve : FakeObject {
  int Kind;
};

int NextId = 1;

// Curve handles handed out as silhouette edges: the pointed-to value is the curve kind.
int CurveKinds[4] = {1, 2, 3, 4};

// Edge 1 of every solid would like this many points, more than any caller gives room for.
constexpr int WantedEdgePoints = 5000;

// ---- slots 0-2 --------------------------------------------------------------------------

void Destructor(FakeObject* self)
{
  Record("Destructor", self->Id);
}

int32_t TestFun(FakeObject* self)
{
  Record("TestFun", self->Id);
  return 7;
}

void DeleteSolid(FakeSolid* self)
{
  Record("Delete", self->Id);
  --LiveObjects();
  delete self;
}

void DeleteCurve(FakeCurve* self)
{
  Record("DeleteCurve", self->Id);
  --LiveObjects();
  delete self;
}

void DeleteFactory(FakeObject* self)
{
  Record("DeleteFactory", self->Id);
}

// ---- solid, slots 3-17 -------------------------------------------------------------------

uint32_t ShellCount(FakeSolid* self)
{
  Record("ShellCount", self->Id);
  return self->Shells;
}

int32_t Build(FakeSolid* self, int32_t uid)
{
  Record("Build", self->Id, uid);
  if (uid < 0)
    return 1;
  self->Shells = 1;
  return 0;
}

int32_t Triangulate(FakeSolid* self, double sag)
{
  Record("Triangulate", self->Id, sag);
  return 0;
}

int32_t CalculateGabarit(FakeSolid* self, TVector3d* min, TVector3d* max)
{
  Record("CalculateGabarit", self->Id);
  *min = {-1, -2, -3};
  *max = {1, 2, 3};
  return 0;
}

uint32_t FaceCount(FakeSolid* self)
{
  Record("FaceCount", self->Id);
  return self->Panel ? static_cast<uint32_t>(self->Tags.size()) : 2;
}

void GetFaceInfo(FakeSolid* self, int32_t index, int32_t* triCount, void** material)
{
  Record("GetFaceInfo", self->Id, index);
  *triCount = index + 1;
  *material = self->Panel ? self->Tags.at(static_cast<size_t>(index)) : self->Materials[index];
}

using MakeTri = void (*)(void*, const TVector3f*, const TVector3f*, const TVector3f*,
                         const TVector3f*, const TVector3f*, const TVector3f*, const TVector2d*,
                         const TVector2d*, const TVector2d*);

// Face i has i + 1 triangles; triangle t of face i starts at x = 10 i + t.
void GetFace(FakeSolid* self, int32_t index, void* data, MakeTri makeTri)
{
  Record("GetFace", self->Id, index);
  for (int t = 0; t <= index; ++t) {
    const float x = static_cast<float>(10 * index + t);
    const TVector3f p1{x, 0, 0}, p2{x + 1, 0, 0}, p3{x, 1, 0};
    const TVector3f n1{0, 0, 1}, n2{0, 1, 0}, n3{1, 0, 0};
    const TVector2d t1{0.125, 0.25}, t2{0.5, 0.75}, t3{1, 2};
    makeTri(data, &p1, &p2, &p3, &n1, &n2, &n3, &t1, &t2, &t3);
  }
}

void SetFaceMaterial(FakeSolid* self, int32_t index, void* material)
{
  Record("SetFaceMaterial", self->Id, index);
  if (self->Panel)
    self->Tags.at(static_cast<size_t>(index)) = material;
  else
    self->Materials[index] = material;
}

uint32_t EdgeCount(FakeSolid* self)
{
  Record("EdgeCount", self->Id);
  return 3;
}

// Edge 0 is a line of two points, edge 1 a circle that would like WantedEdgePoints points,
// edge 2 a spline of three; *vertCount is the room on the call and the number written on
// return.
int32_t GetEdge(FakeSolid* self, int32_t index, int32_t* vertCount, TVector3f* vertices,
                TVector3d* center, double* rad)
{
  Record("GetEdge", self->Id, index, *vertCount);
  if (index == 0) {
    vertices[0] = {0, 0, 0};
    vertices[1] = {4, 0, 0};
    *vertCount = 2;
    return 1;
  }
  if (index == 2) {
    for (int i = 0; i < 3; ++i)
      vertices[i] = {0, static_cast<float>(i), 0};
    *vertCount = 3;
    return 4;
  }
  const int count = std::min(*vertCount, WantedEdgePoints);
  for (int i = 0; i < count; ++i)
    vertices[i] = {static_cast<float>(i), 1, 0};
  *vertCount = count;
  center[0] = {1, 2, 3};
  center[1] = {0, 0, 1};
  *rad = 2.5;
  return 2;
}

bool HasNonPlanarFaces(FakeSolid* self)
{
  Record("HasNonPlanarFaces", self->Id);
  return std::string(self->Kind) == "sphere";
}

int32_t GenSilhouette(FakeSolid* self, TVector3d* eye, int32_t perspective)
{
  Record("GenSilhouette", self->Id, eye->x, eye->y, eye->z, perspective);
  return 4;
}

int32_t SilhEdgeCount(FakeSolid* self)
{
  Record("SilhEdgeCount", self->Id);
  return 4;
}

void* SilhEdge(FakeSolid* self, int32_t index)
{
  Record("SilhEdge", self->Id, index);
  return &CurveKinds[index % 4];
}

void GetMatrix(FakeSolid* self, TMatrix4* m)
{
  Record("GetMatrix", self->Id);
  *m = TMatrix4{};
  for (int i = 0; i < 4; ++i)
    m->M[i][i] = 1;
}

#define FAKE_SOLID_SLOTS                                                                        \
  S(Destructor), S(DeleteSolid), S(TestFun), S(ShellCount), S(Build), S(Triangulate),           \
      S(CalculateGabarit), S(FaceCount), S(GetFaceInfo), S(GetFace), S(SetFaceMaterial),        \
      S(EdgeCount), S(GetEdge), S(HasNonPlanarFaces), S(GenSilhouette), S(SilhEdgeCount),       \
      S(SilhEdge), S(GetMatrix)

const Slot SolidTable[18] = {FAKE_SOLID_SLOTS};

// ---- contour builders, owned by their solid ----------------------------------------------



void NoDelete(FakeBuilder* self)
{
  Record("DeleteBuilder", self->Id);
}

struct P2 {
  double x, y;
};

void AddContourLine(FakeBuilder* self, const P2* p1, const P2* p2, void* data)
{
  Record("Line", self->Solid, p1->x, p1->y, p2->x, p2->y, data != nullptr);
  if (self->Owner)
    self->Owner->Tag(data);
}

void AddContourArc(FakeBuilder* self, const P2* c, const P2* p1, const P2* p2, bool dir, void* data)
{
  Record("Arc", self->Solid, c->x, c->y, p1->x, p1->y, p2->x, p2->y, dir, data != nullptr);
  if (self->Owner)
    self->Owner->Tag(data);
}

void AddContourCircle(FakeBuilder* self, double x, double y, double r, bool dir, void* data)
{
  Record("Circle", self->Solid, x, y, r, dir, data != nullptr);
  if (self->Owner)
    self->Owner->Tag(data);
}

const Slot ContourTable[6] = {S(Destructor), S(NoDelete), S(TestFun),
                              S(AddContourLine), S(AddContourArc), S(AddContourCircle)};

FakeBuilder* NewContour(int solid)
{
  auto* b = new FakeBuilder;
  b->Table = ContourTable;
  b->Id = NextId++;
  b->Solid = solid;
  return b;
}

FakeBuilder* BeginContour(FakeBuilder* self, bool outer)
{
  Record("BeginContour", self->Solid, outer);
  static FakeBuilder* contours[64] = {};
  FakeBuilder*& slot = contours[self->Solid % 64];
  delete slot;
  slot = NewContour(self->Solid);
  return slot;
}

void EndContour(FakeBuilder* self)
{
  Record("EndContour", self->Solid);
}

const Slot ContourSetTable[5] = {S(Destructor), S(NoDelete), S(TestFun), S(BeginContour), S(EndContour)};

// ---- the parametric solids' own slots ----------------------------------------------------

void SetThickness(FakeSolid* self, double t)
{
  Record("SetThickness", self->Id, t);
}

FakeBuilder* Contours(FakeSolid* self)
{
  Record("Contours", self->Id);
  static FakeBuilder sets[64] = {};
  FakeBuilder& set = sets[self->Id % 64];
  set.Table = ContourSetTable;
  set.Id = self->Id;
  set.Solid = self->Id;
  return &set;
}

void AddClipPlane(FakeSolid* self, const TVector3d* point, const double* plane)
{
  Record("AddClipPlane", self->Id, point->x, point->y, point->z, plane[0], plane[1], plane[2], plane[3]);
}

void SetPyramidSize(FakeSolid* self, double w, double h, double d)
{
  Record("SetPyramidSize", self->Id, w, h, d);
}

void SetRadius(FakeSolid* self, double r)
{
  Record("SetRadius", self->Id, r);
}

FakeBuilder* SweepContour(FakeSolid* self, const char* which)
{
  Record(which, self->Id);
  static FakeBuilder* contours[128] = {};
  FakeBuilder*& slot = contours[(self->Id * 2 + (which[0] == 'T')) % 128];
  delete slot;
  slot = NewContour(self->Id);
  return slot;
}

FakeBuilder* ProfileContour(FakeSolid* self) { return SweepContour(self, "ProfileContour"); }
FakeBuilder* TrajectoryContour(FakeSolid* self) { return SweepContour(self, "TrajectoryContour"); }

// ---- panel solid and its cuts ------------------------------------------------------------


FakeBuilder* PanelBuilder(FakeSolid* self, const Slot* table)
{
  auto b = std::make_unique<FakeBuilder>();
  b->Table = table;
  b->Id = NextId++;
  b->Solid = self->Id;
  b->Owner = self;
  self->Builders.push_back(std::move(b));
  return self->Builders.back().get();
}

void AddLayer(FakeSolid* self, double t, void* data, bool up)
{
  Record("AddLayer", self->Id, t, TagText(data), up);
  self->Tag(data);
}

FakeBuilder* PanelBeginContour(FakeBuilder* self, bool outer)
{
  Record("BeginContour", self->Solid, outer);
  return PanelBuilder(self->Owner, ContourTable);
}

const Slot PanelContourSetTable[5] = {S(Destructor), S(NoDelete), S(TestFun), S(PanelBeginContour), S(EndContour)};

FakeBuilder* PanelContours(FakeSolid* self)
{
  Record("Contours", self->Id);
  return PanelBuilder(self, PanelContourSetTable);
}

FakeBuilder* BendLine(FakeSolid* self)
{
  Record("BendLine", self->Id);
  return PanelBuilder(self, ContourTable);
}

void SetBendSide(FakeSolid* self, bool front)
{
  Record("SetBendSide", self->Id, front);
}

FakeBuilder* CutTrajectory(FakeCut* self)
{
  Record("Trajectory", self->Owner->Id, self->Index);
  return PanelBuilder(self->Owner, ContourTable);
}

FakeBuilder* CutProfile(FakeCut* self)
{
  Record("Profile", self->Owner->Id, self->Index);
  return PanelBuilder(self->Owner, ContourTable);
}

void SetDepth(FakeCut* self, double depth)
{
  Record("SetDepth", self->Owner->Id, self->Index, depth);
}

void NoDeleteCut(FakeCut* self)
{
  Record("DeleteCut", self->Id);
}

const Slot CutTable[6] = {S(Destructor), S(NoDeleteCut), S(TestFun), S(CutTrajectory), S(CutProfile), S(SetDepth)};

FakeCut* AddCut(FakeSolid* self, void* data, bool add)
{
  auto cut = std::make_unique<FakeCut>();
  cut->Table = CutTable;
  cut->Id = NextId++;
  cut->Owner = self;
  cut->Index = static_cast<int>(self->Cuts.size());
  Record("AddCut", self->Id, cut->Index, TagText(data), add);
  self->Tag(data);
  self->Cuts.push_back(std::move(cut));
  return self->Cuts.back().get();
}

void SetFaceData(FakeSolid* self, void* lower, void* upper)
{
  Record("SetFaceData", self->Id, TagText(lower), TagText(upper));
  self->Tag(lower);
  self->Tag(upper);
}

const Slot PanelTable[24] = {FAKE_SOLID_SLOTS, S(AddLayer), S(PanelContours), S(BendLine),
                             S(SetBendSide), S(AddCut), S(SetFaceData)};

const Slot ExtrusionTable[21] = {FAKE_SOLID_SLOTS, S(SetThickness), S(Contours), S(AddClipPlane)};
const Slot PyramidTable[19] = {FAKE_SOLID_SLOTS, S(SetPyramidSize)};
const Slot SphereTable[19] = {FAKE_SOLID_SLOTS, S(SetRadius)};
const Slot SweepTable[20] = {FAKE_SOLID_SLOTS, S(ProfileContour), S(TrajectoryContour)};

// ---- curve object, slots 3-8 -------------------------------------------------------------

int32_t CurveKind(FakeCurve* self)
{
  Record("CurveKind", self->Id);
  return self->Kind;
}

void StartPoint(FakeCurve* self, TVector3d* p)
{
  Record("StartPoint", self->Id);
  *p = {-1, 0, 0};
}

void EndPoint(FakeCurve* self, TVector3d* p)
{
  Record("EndPoint", self->Id);
  *p = {1, 0, 0};
}

double Radius(FakeCurve* self)
{
  Record("Radius", self->Id);
  return 2.5;
}

void CenterNormal(FakeCurve* self, TVector3d* both)
{
  Record("CenterNormal", self->Id);
  both[0] = {1, 2, 3};
  both[1] = {0, 1, 0};
}

int32_t Polyline(FakeCurve* self, TVector3f* buffer, int32_t maxCount, double tolerance)
{
  Record("Polyline", self->Id, maxCount, tolerance);
  const int count = std::min(maxCount, 10);
  for (int i = 0; i < count; ++i)
    buffer[i] = {static_cast<float>(i), 0, 0};
  return count;
}

const Slot CurveTable[9] = {S(Destructor), S(DeleteCurve), S(TestFun),
                            S(CurveKind),  S(StartPoint),  S(EndPoint),
                            S(Radius),     S(CenterNormal), S(Polyline)};

// ---- factory, slots 3-14 -----------------------------------------------------------------

FakeSolid* NewSolid(const char* kind, const Slot* table = SolidTable)
{
  auto* solid = new FakeSolid;
  solid->Table = table;
  solid->Id = NextId++;
  solid->Kind = kind;
  ++LiveObjects();
  Record("Create", kind, solid->Id);
  return solid;
}

int32_t BooleanOperation(FakeObject*, FakeSolid* s1, const TMatrix4* m1, FakeSolid* s2,
                         const TMatrix4* m2, int32_t operation, int32_t uid)
{
  Record("Boolean", s1->Id, m1->M[3][0], s2->Id, m2->M[3][0], m2->M[3][1], m2->M[3][2],
         operation, uid);
  s1->Shells += s2->Shells;
  return 0;
}

void Unused(FakeObject* self)
{
  Record("Unused", self->Id);
}

FakeCurve* CurveObject(FakeObject*, int* handle)
{
  auto* curve = new FakeCurve;
  curve->Table = CurveTable;
  curve->Id = NextId++;
  curve->Kind = *handle;
  ++LiveObjects();
  Record("CurveObject", curve->Id, *handle);
  return curve;
}

FakeSolid* CreateExtrusion(FakeObject*) { return NewSolid("extrusion", ExtrusionTable); }
FakeSolid* CreatePanel(FakeObject*)
{
  FakeSolid* solid = NewSolid("panel", PanelTable);
  solid->Panel = true;
  return solid;
}
FakeSolid* CreatePyramid(FakeObject*) { return NewSolid("pyramid", PyramidTable); }
FakeSolid* CreateSphere(FakeObject*) { return NewSolid("sphere", SphereTable); }
FakeSolid* CreateSweep(FakeObject*) { return NewSolid("sweep", SweepTable); }

const Slot FactoryTable[15] = {
    S(Destructor),    S(DeleteFactory),   S(TestFun),       S(BooleanOperation), S(Unused),
    S(Unused),        S(Unused),          S(CurveObject),   S(Unused),           S(CreateExtrusion),
    S(Unused),        S(CreatePanel),     S(CreatePyramid), S(CreateSphere),     S(CreateSweep)};

[[maybe_unused]] FakeObject Factory{FactoryTable, 0};

} // namespace

extern "C" {

void* InitC3DAPI()
{
  Record("InitC3DAPI");
#if defined(FAKE_C3D_THROWS)
  throw std::runtime_error("kernel start failed");
#elif defined(FAKE_C3D_NIL_FACTORY)
  return nullptr;
#else
  return &Factory;
#endif
}

#if !defined(FAKE_C3D_NO_VERSION)
int32_t GetC3DVersion()
{
  Record("GetC3DVersion");
  return FAKE_C3D_VERSION;
}
#endif

// Test access to what the fake saw.
const char* FakeC3DLog()
{
  return Log().c_str();
}

void FakeC3DClearLog()
{
  Log().clear();
}

int FakeC3DLiveObjects()
{
  return LiveObjects();
}

} // extern "C"
