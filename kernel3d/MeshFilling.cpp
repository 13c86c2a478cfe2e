/*
 * Builds triangles from tessellator callbacks and from ready-made corners, and keeps a small text
 * log. GLU reports an edge flag and then vertices one at a time; the state between calls lives in
 * the triangulator passed as polygon data, which gathers three vertices into each triangle. Points
 * that GLU invents at crossings are kept in the triangulator's store. The log is on while LogPath
 * is not empty, and LogLock guards both the path and the writing. A static object opens the log
 * during static initialisation and closes it at exit.
 */
#include "kernel3d/MeshFilling.h"

#include "kernel3d/GLUTriangulator.h"

#include <GL/glu.h>
#include <unistd.h>

#include <ctime>
#include <fstream>
#include <mutex>

namespace {

using TGLUCallback = void (*)();

} // namespace

GLUtesselator* NewMeshTesselator()
{
  GLUtesselator* tess = gluNewTess();
  if (!tess) {
    return nullptr;
  }
  // The edge-flag callback alone makes the tessellator report plain triangles.
  gluTessCallback(tess, GLU_TESS_VERTEX_DATA, reinterpret_cast<TGLUCallback>(&TessVertexCallback));
  // The _DATA variants hand each callback the pointer given to gluTessBeginPolygon, which has to
  // be a TGLUTriangulator.
  gluTessCallback(tess, GLU_TESS_EDGE_FLAG_DATA, reinterpret_cast<TGLUCallback>(&TessEdgeFlagCallback));
  gluTessCallback(tess, GLU_TESS_COMBINE_DATA, reinterpret_cast<TGLUCallback>(&TessCombineCallback));
  return tess;
}

void DeleteMeshTesselator(GLUtesselator* Tess)
{
  if (Tess) {
    gluDeleteTess(Tess);
  }
}

void TessVertexCallback(void* VertexData, void* PolygonData)
{
  auto* tr = static_cast<TGLUTriangulator*>(PolygonData);
  // After a failure the rest of the polygon is ignored. This also keeps the null that the combine
  // callback may hand out from being dereferenced below.
  if (tr->FError) {
    return;
  }
  try {
    if (!tr->FTessTriangle) {
      tr->FTessTriangle = tr->Add();
      tr->FTessTriangle->ApplyNormal(tr->FNormal);
    }
    const TVector3d& v = *static_cast<const TVector3d*>(VertexData);
    T3DTriangle* t = tr->FTessTriangle;
    // The x and y of the vertex serve as its texture coordinates, so points added by the combine
    // callback need no interpolation.
    const TVector2f tex{static_cast<float>(v.x), static_cast<float>(v.y)};
    // The flag in force at a vertex belongs to the edge starting there. Flag 1, A, flag 0, B, C
    // gives Edge12 true, Edge23 and Edge31 false, as GLU repeats the flag only when it changes.
    switch (tr->FTessPoint) {
    case 0:
      t->Vertex1 = v;
      t->Edge12 = tr->FTessEdgeFlag;
      t->TexCoord1 = tex;
      break;
    case 1:
      t->Vertex2 = v;
      t->Edge23 = tr->FTessEdgeFlag;
      t->TexCoord2 = tex;
      break;
    default:
      t->Vertex3 = v;
      t->Edge31 = tr->FTessEdgeFlag;
      t->TexCoord3 = tex;
      break;
    }
    if (tr->FTessPoint < 2) {
      ++tr->FTessPoint;
    } else {
      tr->FTessTriangle = nullptr;
      tr->FTessPoint = 0;
    }
  } catch (...) {
    tr->Fail(std::current_exception());
  }
}

void TessEdgeFlagCallback(unsigned char Flag, void* PolygonData)
{
  static_cast<TGLUTriangulator*>(PolygonData)->FTessEdgeFlag = Flag != 0;
}

void TessCombineCallback(double Coords[3], void* /*VertexData*/[4], float /*Weights*/[4], void** OutData,
                         void* PolygonData)
{
  auto* tr = static_cast<TGLUTriangulator*>(PolygonData);
  // After a failure the vertex callback ignores whatever it is given.
  *OutData = nullptr;
  if (tr->FError || !tr->FStore) {
    return;
  }
  try {
    // GLU holds on to this address until the polygon is finished, so NewVertices must not move its
    // elements when it grows.
    tr->FStore->NewVertices.emplace_back(Coords[0], Coords[1], Coords[2]);
    *OutData = &tr->FStore->NewVertices.back();
  } catch (...) {
    tr->Fail(std::current_exception());
  }
}

void AddSolidTriangle(TTriangleList* List, const TVector3f& V1, const TVector3f& V2, const TVector3f& V3,
                      const TVector3f& N1, const TVector3f& N2, const TVector3f& N3, const TVector2d& T1,
                      const TVector2d& T2, const TVector2d& T3)
{
  T3DTriangle* t = List->Add();
  t->Vertex1 = TVector3d(V1);
  t->Vertex2 = TVector3d(V2);
  t->Vertex3 = TVector3d(V3);
  t->Normal1 = TVector3d(N1);
  t->Normal2 = TVector3d(N2);
  t->Normal3 = TVector3d(N3);
  // The triangle's own normal is that of the first corner, not an average.
  t->Normal = t->Normal1;
  t->TexCoord1 = {static_cast<float>(T1.x), static_cast<float>(T1.y)};
  t->TexCoord2 = {static_cast<float>(T2.x), static_cast<float>(T2.y)};
  t->TexCoord3 = {static_cast<float>(T3.x), static_cast<float>(T3.y)};
}

// ---- kernel log ----

namespace {

std::mutex LogLock;
std::string LogPath;

std::string DateTimeNow()
{
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char buf[64];
  if (std::strftime(buf, sizeof(buf), "%x %X", &tm) == 0) {
    return {};
  }
  return buf;
}

// Called with LogLock held.
void AppendLine(const std::string& Text)
{
  if (LogPath.empty() || Text.empty()) {
    return;
  }
  // Opened anew for each line, so no handle is kept between calls.
  std::ofstream f(LogPath, std::ios::binary | std::ios::app);
  if (f) {
    f << Text << "\r\n";
    f.flush();
  }
  // Covers a failed open as well as a failed write; later calls then stop at the check above.
  if (!f) {
    LogPath.clear();
  }
}

std::string ExecutableLogPath()
{
  std::string exe(4096, '\0');
  const ssize_t n = readlink("/proc/self/exe", exe.data(), exe.size() - 1);
  if (n <= 0) {
    return {};
  }
  // readlink adds no terminator, so its result sets the length.
  exe.resize(static_cast<size_t>(n));
  const size_t slash = exe.rfind('/');
  const size_t dot = exe.rfind('.');
  // Only a dot in the file name is cut: "/opt/prog.bin" gives "/opt/progDS.log", while
  // "/opt/a.b/prog" gives "/opt/a.b/progDS.log".
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) {
    exe.resize(dot);
  }
  return exe + "DS.log";
}

} // namespace

void OpenDSLog()
{
  const std::string path = ExecutableLogPath();
  if (!path.empty()) {
    OpenDSLog(path);
  }
}

void OpenDSLog(const std::string& FileName)
{
  std::lock_guard<std::mutex> lock(LogLock);
  LogPath.clear();
  if (access(FileName.c_str(), F_OK) != 0) {
    return;
  }
  std::ofstream f(FileName, std::ios::binary | std::ios::trunc);
  if (!f) {
    return;
  }
  f.close();
  LogPath = FileName;
  // Calls AppendLine, not WriteDSLog, because the mutex is already held and cannot be locked
  // twice.
  AppendLine("Start: " + DateTimeNow());
}

void WriteDSLog(const std::string& Text)
{
  std::lock_guard<std::mutex> lock(LogLock);
  AppendLine(Text);
}

void CloseDSLog()
{
  std::lock_guard<std::mutex> lock(LogLock);
  // Writes nothing if the log is off, so a second close has no effect.
  AppendLine("Finish: " + DateTimeNow());
  LogPath.clear();
}

namespace {

// The log opens with the kernel and writes its closing line at shutdown.
struct TDSLogSession {
  // The session has to stay below LogLock and LogPath: it is then constructed after them and
  // destroyed before them.
  TDSLogSession() { OpenDSLog(); }
  ~TDSLogSession() { CloseDSLog(); }
  TDSLogSession(const TDSLogSession&) = delete;
  TDSLogSession& operator=(const TDSLogSession&) = delete;
} DSLogSession;

} // namespace

bool DSLogActive()
{
  std::lock_guard<std::mutex> lock(LogLock);
  return !LogPath.empty();
}
