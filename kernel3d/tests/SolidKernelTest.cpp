// The solid kernel loader against recording stand-in libraries installed into temporary
// kernel folders, and the kernel objects called through their operation tables.
#include "kernel3d/SolidKernelLoader.h"
#include "kernel3d/tests/FakeKernelFolder.h"

#include <gtest/gtest.h>

#include <sstream>

#include <dlfcn.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// ---- the kernel is absent ------------------------------------------------------------------

struct TAbsentCase {
  const char* Name;
  // Fills the temporary folder before a loader is made for it. A plain function pointer, so the
  // lambdas in the cases can't capture.
  void (*Prepare)(const TKernelFolder& Folder);
  friend void PrintTo(const TAbsentCase& c, std::ostream* os) { *os << c.Name; }
};

class SolidKernelAbsentTest : public ::testing::TestWithParam<TAbsentCase> {};

TEST_P(SolidKernelAbsentTest, ReportsNoKernelAndKeepsThatAnswer)
{
  TKernelFolder folder;
  GetParam().Prepare(folder);
  TSolidKernelLoader loader(folder.Folder());
  EXPECT_FALSE(loader.Init());
  EXPECT_EQ(loader.API(), nullptr);
  // Asked again to show that the first answer stands.
  EXPECT_FALSE(loader.Init());
  // Looks at the process itself: nothing may have been left loaded from that path.
  EXPECT_FALSE(IsLoaded(folder.LibraryFile()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SolidKernelAbsentTest,
    ::testing::Values(
        TAbsentCase{"NoFolder", [](const TKernelFolder&) {}},
        TAbsentCase{"EmptyFolder", [](const TKernelFolder& f) { f.MakeFolder(); }},
        TAbsentCase{"NotALibrary",
                    [](const TKernelFolder& f) { f.WriteText(f.LibraryFile(), "not a library\n"); }},
        TAbsentCase{"EmptyFile", [](const TKernelFolder& f) { f.WriteText(f.LibraryFile(), ""); }},
        // The right library under another name is not looked for.
        TAbsentCase{"OtherName",
                    [](const TKernelFolder& f) {
                      // A working library in the right folder, so only its file name can be the
                      // reason it is not found.
                      f.InstallAs(FAKE_C3D_GOOD, f.Root() / "C3D" / "C3DIntf.dll");
                    }},
        // A kernel beside the folder, not in it.
        TAbsentCase{"LibraryBesideFolder",
                    [](const TKernelFolder& f) {
                      // The folder exists but stays empty; the working library is put one level
                      // above it.
                      f.MakeFolder();
                      f.InstallAs(FAKE_C3D_GOOD, f.Root() / C3DLibraryName);
                    }}),
    [](const auto& info) { return std::string(info.param.Name); });

// Relative names give an empty library path and so nothing to load. For absolute ones the trailing
// slash is optional: both spellings lead to the same file.
TEST(SolidKernelLoaderTest, UnusableFolderNamesLoadNothing)
{
  EXPECT_EQ(TSolidKernelLoader("").LibraryPath(), "");
  EXPECT_EQ(TSolidKernelLoader("C3D/").LibraryPath(), "");
  EXPECT_EQ(TSolidKernelLoader("./C3D").LibraryPath(), "");
  EXPECT_EQ(TSolidKernelLoader("/opt/app/C3D/").LibraryPath(), "/opt/app/C3D/libC3DIntf.so");
  EXPECT_EQ(TSolidKernelLoader("/opt/app/C3D").LibraryPath(), "/opt/app/C3D/libC3DIntf.so");
  TSolidKernelLoader empty("");
  EXPECT_FALSE(empty.Init());
}

// ---- libraries that are found but refused --------------------------------------------------

struct TRefusedCase {
  const char* Name;
  // The library to install; each one fails the acceptance check at a different point.
  const char* Module;
  // What the library is asked before it is refused, once for all later calls.
  const char* Asked;
  friend void PrintTo(const TRefusedCase& c, std::ostream* os) { *os << c.Name; }
};

class SolidKernelRefusedTest : public ::testing::TestWithParam<TRefusedCase> {};

// Init is called three times and API once, yet the log must hold the questions of a single check.
// A refused library is not unloaded, so its log can still be read afterwards.
TEST_P(SolidKernelRefusedTest, IsRefusedOnceAndStaysLoaded)
{
  TKernelFolder folder;
  const fs::path file = folder.Install(GetParam().Module);
  TSolidKernelLoader loader(folder.Folder());
  EXPECT_FALSE(loader.Init());
  EXPECT_FALSE(loader.Init());
  EXPECT_EQ(loader.API(), nullptr);
  EXPECT_FALSE(loader.Init());
  ASSERT_TRUE(IsLoaded(file));
  EXPECT_EQ(TFakeKernel(file).Log(), GetParam().Asked);
}

// The logs show where the check stops. A null factory or an exception from InitC3DAPI ends it
// before the version is asked, and the exception does not leave Init. Version 1001 is refused only
// after both calls.
INSTANTIATE_TEST_SUITE_P(
    Cases, SolidKernelRefusedTest,
    ::testing::Values(TRefusedCase{"Version1001", FAKE_C3D_OLDVERSION, "InitC3DAPI\nGetC3DVersion\n"},
                      TRefusedCase{"NilFactory", FAKE_C3D_NILFACTORY, "InitC3DAPI\n"},
                      TRefusedCase{"NoVersionEntry", FAKE_C3D_NOVERSION, ""},
                      TRefusedCase{"ThrowingStart", FAKE_C3D_THROWS, "InitC3DAPI\n"}),
    [](const auto& info) { return std::string(info.param.Name); });

// ---- the accepted kernel -------------------------------------------------------------------

TEST(SolidKernelAcceptedTest, AcceptsVersion1002AndChecksOnlyOnce)
{
  TKernelFolder folder;
  const fs::path file = folder.Install(FAKE_C3D_GOOD);
  TSolidKernelLoader loader(folder.Folder());
  EXPECT_TRUE(loader.Init());
  IC3DAPI* api = loader.API();
  ASSERT_NE(api, nullptr);
  EXPECT_TRUE(loader.Init());
  EXPECT_EQ(loader.API(), api);
  // One pair of entries for two Init and two API calls: the accepted answer and the API pointer
  // are kept.
  EXPECT_EQ(TFakeKernel(file).Log(), "InitC3DAPI\nGetC3DVersion\n");
}

TEST(SolidKernelAcceptedTest, FolderWithoutTrailingSlashIsAccepted)
{
  TKernelFolder folder;
  folder.Install(FAKE_C3D_GOOD);
  // Path joining adds no slash at the end, so the loader has to supply it.
  TSolidKernelLoader loader((folder.Root() / "C3D").string());
  EXPECT_TRUE(loader.Init());
}

// A loaded stand-in with its log cleared after the acceptance check.
class SolidKernelCallsTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    FFile = FFolder.Install(FAKE_C3D_GOOD);
    // API() runs the acceptance check itself, so no Init call is needed before it.
    API = FLoader.API();
    ASSERT_NE(API, nullptr);
    Fake = std::make_unique<TFakeKernel>(FFile);
    // Drops the entries of the acceptance check, so a test sees only its own calls.
    Fake->ClearLog();
  }
  // Solids and curves a test creates must be deleted by it, or the count here is not 0. Fake is
  // null when SetUp stopped at its assertion, hence the check.
  void TearDown() override
  {
    if (Fake) {
      EXPECT_EQ(Fake->LiveObjects(), 0) << "kernel objects left undeleted";
    }
  }

  // A new solid from a creation slot, with the kernel's number for it in the log.
  ISolid* Make(ISolid* (IC3DAPI::*Create)(), std::string& Id)
  {
    ISolid* solid = (API->*Create)();
    const std::string created = Fake->Take();
    // The log line ends in the number and a newline, as in "Create panel 3\n". Cutting after the
    // last space leaves "3\n", and pop_back removes the newline. Take also empties the log, so
    // later checks start clean.
    Id = created.substr(created.rfind(' ') + 1);
    Id.pop_back();
    return solid;
  }

  TKernelFolder FFolder;
  fs::path FFile;
  // Made from the folder's path, so it must follow FFolder. The library is installed only later,
  // in SetUp, which works because the loader does not look for it until asked.
  TSolidKernelLoader FLoader{FFolder.Folder()};
  IC3DAPI* API = nullptr;
  std::unique_ptr<TFakeKernel> Fake;
};

struct TCreateCase {
  const char* Name;
  // A pointer to the creating method, so one test body can go through all the factory slots listed
  // below.
  ISolid* (IC3DAPI::*Create)();
  const char* Kind;
  friend void PrintTo(const TCreateCase& c, std::ostream* os) { *os << c.Name; }
};

class SolidKernelCreateTest : public SolidKernelCallsTest,
                              public ::testing::WithParamInterface<TCreateCase> {};

TEST_P(SolidKernelCreateTest, FactorySlotMakesItsKindOfSolid)
{
  const TCreateCase& c = GetParam();
  IC3DAPI* api = API;
  ISolid* solid = (api->*c.Create)();
  ASSERT_NE(solid, nullptr);
  const std::string prefix = std::string("Create ") + GetParam().Kind + " ";
  const std::string created = Fake->Take();
  // rfind with start 0 matches only at the beginning, so this is a starts-with test. What follows
  // the prefix, less the newline, is the solid's number.
  ASSERT_EQ(created.rfind(prefix, 0), 0u) << created;
  const std::string id = created.substr(prefix.size(), created.size() - prefix.size() - 1);
  // No shells before the first Build.
  EXPECT_EQ(solid->ShellCount(), 0u);
  solid->Delete();
  EXPECT_EQ(Fake->Take(), "ShellCount " + id + "\nDelete " + id + "\n");
}

// The kind is read from the library's log, so two swapped entries in the operation table would
// show up as the wrong kind.
INSTANTIATE_TEST_SUITE_P(
    Slots, SolidKernelCreateTest,
    ::testing::Values(TCreateCase{"Extrusion", &IC3DAPI::CreateExtrusionSolid, "extrusion"},
                      TCreateCase{"Panel", &IC3DAPI::CreatePanelSolid, "panel"},
                      TCreateCase{"Pyramid", &IC3DAPI::CreatePyramidSolid, "pyramid"},
                      TCreateCase{"Sphere", &IC3DAPI::CreateSphereSolid, "sphere"},
                      TCreateCase{"Sweep", &IC3DAPI::CreateSweepSolid, "sweep"}),
    [](const auto& info) { return std::string(info.param.Name); });

// One inner vector per triangle with 24 floats: three points and three normals make 18, three
// texture pairs the other 6.
struct TCollected {
  std::vector<std::vector<float>> Triangles;
};

// Data is the pointer given to GetFace, handed back untouched. The values are copied during the
// call, so nothing depends on how long the kernel keeps its vertices.
void CollectTriangle(void* Data, const TVector3f* P1, const TVector3f* P2, const TVector3f* P3,
                     const TVector3f* N1, const TVector3f* N2, const TVector3f* N3,
                     const TVector2d* T1, const TVector2d* T2, const TVector2d* T3)
{
  auto& out = static_cast<TCollected*>(Data)->Triangles.emplace_back();
  for (const TVector3f* v : {P1, P2, P3, N1, N2, N3})
    out.insert(out.end(), {v->x, v->y, v->z});
  for (const TVector2d* t : {T1, T2, T3})
    out.insert(out.end(), {static_cast<float>(t->x), static_cast<float>(t->y)});
}

TEST_F(SolidKernelCallsTest, BuildReportsSuccessAndFailureWithTheObjectsUID)
{
  std::string id;
  ISolid* solid = Make(&IC3DAPI::CreatePanelSolid, id);
  // 0 means success and leaves one shell. The UID -3 makes the build fail, and the log shows that
  // its sign arrives intact.
  EXPECT_EQ(solid->Build(17), 0);
  EXPECT_EQ(solid->ShellCount(), 1u);
  EXPECT_NE(solid->Build(-3), 0);
  EXPECT_EQ(solid->Triangulate(0.25), 0);
  EXPECT_EQ(solid->TestFun(), 7);
  EXPECT_EQ(Fake->Take(), "Build " + id + " 17\nShellCount " + id + "\nBuild " + id + " -3\nTriangulate " +
                              id + " 0.25\nTestFun " + id + "\n");
  solid->Delete();
}

TEST_F(SolidKernelCallsTest, BoxAndMatrixAreFilledThroughTheirPointers)
{
  std::string id;
  ISolid* solid = Make(&IC3DAPI::CreatePyramidSolid, id);
  TVector3d min, max;
  EXPECT_EQ(solid->CalculateGabarit(min, max), 0);
  // The extents differ from axis to axis, so mixed-up components or swapped min and max pointers
  // would be noticed.
  EXPECT_EQ(min.x, -1);
  EXPECT_EQ(min.z, -3);
  EXPECT_EQ(max.y, 2);
  TMatrix4 m;
  // Spoils an entry beforehand; finding 0 there afterwards proves that the matrix was written.
  m.M[0][1] = 9;
  solid->GetMatrix(m);
  EXPECT_EQ(m.M[0][1], 0);
  EXPECT_EQ(m.M[3][3], 1);
  EXPECT_EQ(Fake->Take(), "CalculateGabarit " + id + "\nGetMatrix " + id + "\n");
  solid->Delete();
}

TEST_F(SolidKernelCallsTest, FacesKeepTheirMaterialsAndHandOverTriangles)
{
  std::string id;
  ISolid* solid = Make(&IC3DAPI::CreateExtrusionSolid, id);
  // Only the addresses matter: the kernel stores a face's material as an opaque pointer and
  // returns the same one.
  int tagA = 0, tagB = 0;
  ASSERT_EQ(solid->FaceCount(), 2u);
  solid->SetFaceMaterial(0, &tagA);
  solid->SetFaceMaterial(1, &tagB);
  int32_t triCount = -1;
  void* material = nullptr;
  // Face 1 is asked before face 0, so the answers must follow the index and not the order of
  // calls.
  solid->GetFaceInfo(1, triCount, material);
  EXPECT_EQ(triCount, 2);
  EXPECT_EQ(material, &tagB);
  solid->GetFaceInfo(0, triCount, material);
  EXPECT_EQ(triCount, 1);
  EXPECT_EQ(material, &tagA);

  TCollected collected;
  solid->GetFace(1, &collected, CollectTriangle);
  ASSERT_EQ(collected.Triangles.size(), 2u);
  // Points (11, 0, 0), (12, 0, 0), (11, 1, 0), then three different normals, then the texture
  // pairs. Differing values reveal arguments passed in the wrong order, and the fractions are
  // exact in float, so plain equality works.
  const std::vector<float> second{11, 0, 0, 12, 0, 0, 11, 1, 0, 0, 0, 1, 0, 1, 0, 1, 0, 0,
                                  0.125f, 0.25f, 0.5f, 0.75f, 1, 2};
  EXPECT_EQ(collected.Triangles[1], second);
  solid->Delete();
}

TEST_F(SolidKernelCallsTest, EdgesRespectTheCallersRoom)
{
  std::string id;
  ISolid* solid = Make(&IC3DAPI::CreateSphereSolid, id);
  ASSERT_EQ(solid->EdgeCount(), 3u);
  constexpr int room = 2000;
  // One element more than the room offered, filled with -7 as a guard that must still be there
  // after the calls.
  std::vector<TVector3f> buffer(room + 1, TVector3f{-7, -7, -7});
  TVector3d center[2];
  double rad = 0;

  // Goes in as the room available and comes back as the number of points written, so it has to be
  // set again before each call.
  int32_t count = room;
  EXPECT_EQ(solid->GetEdge(0, count, buffer.data(), center, rad), c3dEdgeLine);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(buffer[1].x, 4);

  count = room;
  EXPECT_EQ(solid->GetEdge(1, count, buffer.data(), center, rad), c3dEdgeCircle);
  // The circle fills the room exactly: its last point, at index 1999, has x = 1999, and the guard
  // behind it is unchanged.
  EXPECT_EQ(count, room);
  EXPECT_EQ(buffer[room - 1].x, room - 1);
  EXPECT_EQ(buffer[room].x, -7) << "written past the room given";
  EXPECT_EQ(rad, 2.5);
  EXPECT_EQ(center[0].z, 3);
  EXPECT_EQ(center[1].z, 1);

  count = room;
  EXPECT_EQ(solid->GetEdge(2, count, buffer.data(), center, rad), 4);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(buffer[2].y, 2);
  solid->Delete();
}

TEST_F(SolidKernelCallsTest, SilhouetteCurvesAreReadThroughCurveObjects)
{
  std::string id;
  ISolid* sphere = Make(&IC3DAPI::CreateSphereSolid, id);
  std::string panelId;
  ISolid* panel = Make(&IC3DAPI::CreatePanelSolid, panelId);
  EXPECT_FALSE(panel->HasNonPlanarFaces());
  ASSERT_TRUE(sphere->HasNonPlanarFaces());
  TVector3d eye{0, 0.5, -1};
  // Returns the number of curves, the same 4 that SilhEdgeCount reports next.
  ASSERT_EQ(sphere->GenSilhouette(eye, 1), 4);
  EXPECT_EQ(sphere->SilhEdgeCount(), 4);
  Fake->ClearLog();

  const int kinds[4] = {c3dCurveLine, c3dCurveArc, c3dCurveCircle, 4};
  for (int i = 0; i < 4; ++i) {
    // Each curve object belongs to the caller and is deleted inside the loop; the solid's own
    // silhouette edges remain.
    IC3DCurve* curve = API->CurveObject(sphere->SilhEdge(i));
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(curve->CurveKind(), kinds[i]);
    curve->Delete();
  }
  EXPECT_NE(Fake->Log().find("SilhEdge " + id + " 3\n"), std::string::npos);

  // Fetched a second time after the loop deleted the first object for this edge, so the edge can
  // be wrapped again.
  IC3DCurve* circle = API->CurveObject(sphere->SilhEdge(2));
  EXPECT_EQ(circle->StartPoint().x, -1);
  EXPECT_EQ(circle->EndPoint().x, 1);
  EXPECT_EQ(circle->Radius(), 2.5);
  TVector3d c, n;
  circle->CenterNormal(c, n);
  EXPECT_EQ(c.y, 2);
  EXPECT_EQ(n.y, 1);
  std::vector<TVector3f> points(1024);
  Fake->ClearLog();
  // 1024 is the room in the buffer and 0.5 the last argument; the return value is the number of
  // points written, here 10, so points[9] is the last.
  EXPECT_EQ(circle->Polyline(points.data(), 1024, 0.5), 10);
  EXPECT_EQ(points[9].x, 9);
  EXPECT_NE(Fake->Log().find(" 1024 0.5\n"), std::string::npos) << Fake->Log();
  circle->Delete();
  sphere->Delete();
  panel->Delete();
}

TEST_F(SolidKernelCallsTest, GenSilhouettePassesTheEyeAndPerspective)
{
  std::string id;
  ISolid* solid = Make(&IC3DAPI::CreateSweepSolid, id);
  TVector3d eye{0.5, -2, 4};
  solid->GenSilhouette(eye, 0);
  // Three different components, one negative, followed by the perspective flag 0, show that each
  // argument arrives in its place.
  EXPECT_EQ(Fake->Take(), "GenSilhouette " + id + " 0.5 -2 4 0\n");
  solid->Delete();
}

TEST_F(SolidKernelCallsTest, BooleanOperationChangesTheFirstSolidInPlace)
{
  std::string targetId, toolId;
  ISolid* target = Make(&IC3DAPI::CreatePanelSolid, targetId);
  ISolid* tool = Make(&IC3DAPI::CreateExtrusionSolid, toolId);
  target->Build(1);
  tool->Build(2);
  Fake->ClearLog();
  TMatrix4 identity;
  for (int i = 0; i < 4; ++i)
    identity.M[i][i] = 1;
  TMatrix4 placed = identity;
  // Row 3 of the matrix holds the translation, which the log prints as 5 6 7.
  placed.M[3][0] = 5;
  placed.M[3][1] = 6;
  placed.M[3][2] = 7;
  API->BooleanOperation(target, identity, tool, placed, 2, 42);
  EXPECT_EQ(Fake->Take(), "Boolean " + targetId + " 0 " + toolId + " 5 6 7 2 42\n");
  // The result goes into the target, which rises from one shell to two. The tool keeps its one
  // shell and remains the caller's to delete.
  EXPECT_EQ(target->ShellCount(), 2u);
  EXPECT_EQ(tool->ShellCount(), 1u);
  target->Delete();
  tool->Delete();
}

TEST_F(SolidKernelCallsTest, AssignSolidDeletesOnlyTheReplacedSolid)
{
  std::string idA, idB;
  ISolid* a = Make(&IC3DAPI::CreatePanelSolid, idA);
  ISolid* b = Make(&IC3DAPI::CreatePanelSolid, idB);
  ISolid* held = nullptr;
  // The holder was null, so there is nothing to delete and the log stays empty.
  AssignSolid(held, a);
  EXPECT_EQ(held, a);
  EXPECT_EQ(Fake->Take(), "");
  AssignSolid(held, b);
  EXPECT_EQ(held, b);
  EXPECT_EQ(Fake->Take(), "Delete " + idA + "\n");
  // Storing the solid already held must not free it; the ShellCount call below still uses it.
  AssignSolid(held, b);
  EXPECT_EQ(held, b);
  EXPECT_EQ(Fake->Take(), "") << "the held solid was freed by storing it again";
  EXPECT_EQ(held->ShellCount(), 0u);
  Fake->ClearLog();
  // Deletes what is held. Solid a went when b replaced it, so neither needs a Delete of its own
  // here.
  AssignSolid(held, nullptr);
  EXPECT_EQ(held, nullptr);
  EXPECT_EQ(Fake->Take(), "Delete " + idB + "\n");
}

TEST_F(SolidKernelCallsTest, PanelSlotsReachTheirOperationsAndFacesComeBackTagged)
{
  std::string id;
  // The panel slot yields a solid with the panel operations, which makes this cast valid.
  auto* panel = static_cast<IPanelSolid*>(Make(&IC3DAPI::CreatePanelSolid, id));
  int layer = 0, element = 0, cutTag = 0, lower = 0, upper = 0;
  // Prints an address through a stream, the form in which tags appear in the log. A null tag is
  // logged as nil.
  auto text = [](const void* p) {
    std::ostringstream s;
    s << p;
    return s.str();
  };
  panel->AddLayer(16, nullptr, true);
  panel->AddLayer(0.5, &layer, false);
  IC3DContour* outer = panel->Contours()->BeginContour(true);
  // In the log a contour element with a tag ends in 1, and one with a null tag ends in 0.
  outer->AddContourLine(T2DPoint(0, 0), T2DPoint(10, 0), &element);
  panel->BendLine()->AddContourArc(T2DPoint(0, 0), T2DPoint(1, 0), T2DPoint(0, 1), true, nullptr);
  panel->SetBendSide(false);
  // The log numbers this first cut 0, and its Trajectory, Profile and SetDepth lines carry that
  // number after the panel's. The cut and the contours are not deleted separately; deleting the
  // panel is enough for the live count to reach 0.
  IC3DCut* cut = panel->AddCut(&cutTag, true);
  cut->Trajectory()->AddContourLine(T2DPoint(0, 0), T2DPoint(5, 0), nullptr);
  cut->Profile()->AddContourCircle(1, 2, 3, false, nullptr);
  cut->SetDepth(4.5);
  panel->SetFaceData(&lower, &upper);
  EXPECT_EQ(Fake->Take(), "AddLayer " + id + " 16 nil 1\nAddLayer " + id + " 0.5 " + text(&layer) +
                              " 0\nContours " + id + "\nBeginContour " + id + " 1\nLine " + id +
                              " 0 0 10 0 1\nBendLine " + id + "\nArc " + id + " 0 0 1 0 0 1 1 0\nSetBendSide " +
                              id + " 0\nAddCut " + id + " 0 " + text(&cutTag) + " 1\nTrajectory " + id +
                              " 0\nLine " + id + " 0 0 5 0 0\nProfile " + id + " 0\nCircle " + id +
                              " 1 2 3 0 0\nSetDepth " + id + " 0 4.5\nSetFaceData " + id + " " + text(&lower) +
                              " " + text(&upper) + "\n");
  // One face per tag, in the order the kernel first saw them.
  ASSERT_EQ(panel->FaceCount(), 5u);
  // The first layer has a null tag and adds no face, which leaves these five.
  const void* expected[] = {&layer, &element, &cutTag, &lower, &upper};
  for (int i = 0; i < 5; ++i) {
    int32_t count = 0;
    void* tag = nullptr;
    panel->GetFaceInfo(i, count, tag);
    EXPECT_EQ(tag, expected[i]) << i;
  }
  panel->Delete();
}

// ---- where the loader looks ----------------------------------------------------------------

// Runs in a kernel folder's root, with working kernels in the current directory and in its
// "C3D" subfolder, and goes back afterwards.
class SolidKernelCurrentDirectoryTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    FInCurrent = FFolder.InstallAs(FAKE_C3D_GOOD, FFolder.Root() / C3DLibraryName);
    FInSubfolder = FFolder.Install(FAKE_C3D_GOOD);
    // Saved before the switch. The current directory belongs to the whole process, so without
    // TearDown restoring it later tests would run inside a temporary folder.
    FSaved = fs::current_path();
    fs::current_path(FFolder.Root());
  }
  void TearDown() override { fs::current_path(FSaved); }

  // Both copies would load if found, so neither being loaded means the current directory was not
  // searched.
  void ExpectNothingLoaded() const
  {
    EXPECT_FALSE(IsLoaded(FInCurrent));
    EXPECT_FALSE(IsLoaded(FInSubfolder));
  }

  TKernelFolder FFolder;
  fs::path FInCurrent, FInSubfolder, FSaved;
};

TEST_F(SolidKernelCurrentDirectoryTest, RelativeFolderIsNotResolvedAgainstIt)
{
  // "." would reach the copy in the current directory and the other names the one in the
  // subfolder, if relative names were resolved.
  for (const char* name : {"C3D/", "C3D", "./C3D/", "."}) {
    TSolidKernelLoader loader(name);
    EXPECT_FALSE(loader.Init()) << name;
  }
  ExpectNothingLoaded();
}

TEST_F(SolidKernelCurrentDirectoryTest, ProgramKernelIsLookedForBesideTheExecutableOnly)
{
  const fs::path exe = fs::read_symlink("/proc/self/exe");
  EXPECT_EQ(ProgramC3DFolder(), (exe.parent_path() / "C3D").string() + "/");
  // A precondition: with a kernel beside the test program, the checks below would say nothing
  // about the current directory.
  ASSERT_FALSE(fs::exists(exe.parent_path() / "C3D" / C3DLibraryName));
  EXPECT_FALSE(InitC3D());
  EXPECT_EQ(GetC3DAPI(), nullptr);
  // The program-wide answer is kept too, and asking again still loads neither copy.
  EXPECT_FALSE(InitC3D());
  ExpectNothingLoaded();
}

} // namespace
