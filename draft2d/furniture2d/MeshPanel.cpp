/*
 * Collects panel contours and turns them into indexed triangles through GLU. BeginPolygon creates
 * a tessellator with the mesh as its polygon data, AddContourVertex stores a vertex and passes its
 * address on, and EndPolygon finishes the run, after which the callbacks have filled FTriangles.
 * Vertices go between BeginContour and EndContour. Vertices and triangles pile up over successive
 * polygons until ClearData, so earlier indices stay valid.
 */
#include "draft2d/furniture2d/MeshPanel.h"

#include "services/Dialogs.h"
#include "services/Localization.h"

#include <GL/glu.h>

#include <algorithm>

namespace Triangle3D {

namespace {

void ShowBadSize() { TDialogs::MsgBox(TranslateText("Неправильный размер списка")); }

} // namespace

int TVectorList::Add(const TSVector& Item)
{
  FItems.push_back(std::make_unique<TSVector>(Item));
  return Count() - 1;
}

// Compares addresses, not coordinates, so two vertices at the same place keep separate indices.
// The search is linear and runs three times per triangle.
int TVectorList::IndexOf(const TSVector* Item) const
{
  for (size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i].get() == Item)
      return static_cast<int>(i);
  return -1;
}

// From an empty list the capacity runs 0, 4, 8, 12, 28, 44, 60, 76, 95; above 64 the step is a
// quarter of the capacity (76 / 4 = 19).
void TTriangleList::Grow()
{
  int delta = 4;
  if (FCapacity > 64)
    delta = FCapacity / 4;
  else if (FCapacity > 8)
    delta = 16;
  SetCapacity(FCapacity + delta);
}

int TTriangleList::Add(const TSTriangle& Item)
{
  if (FCount == FCapacity) {
    Grow();
    if (FCount == FCapacity)
      return -1;
  }
  FList[size_t(FCount)] = Item;
  return FCount++;
}

void TTriangleList::Clear()
{
  FList.clear();
  FList.shrink_to_fit();
  FCount = 0;
  FCapacity = 0;
}

void TTriangleList::SetCapacity(int Value)
{
  if (Value < FCount || Value > MaxCapacity) {
    ShowBadSize();
    return;
  }
  // May move the triangles, so pointers from Get or Last do not outlive a change of capacity.
  FList.resize(size_t(Value));
  FCapacity = Value;
}

void TTriangleList::SetCount(int Value)
{
  if (Value < 0 || Value > MaxCount) {
    ShowBadSize();
    return;
  }
  if (Value > FCapacity) {
    // A count of 200000 passes the MaxCount test, yet SetCapacity refuses it; hence the second
    // look at FCapacity.
    SetCapacity(Value);
    if (Value > FCapacity)
      return;
  }
  // Slots past FCount may still hold triangles from an earlier, larger count.
  for (int i = FCount; i < Value; ++i)
    FList[size_t(i)] = TSTriangle{};
  FCount = Value;
}

void TMeshPanel::TTessDeleter::operator()(GLUtesselator* T) const { gluDeleteTess(T); }

// The tessellator's callbacks, with the mesh as polygon data.
struct TMeshCallbacks {
  static void GLAPIENTRY Begin(GLenum Type, void* Data)
  {
    auto* m = static_cast<TMeshPanel*>(Data);
    m->FPointList.clear();
    m->FMode = Type;
  }
  // GLU reports the flag when it changes, not per vertex, so the last value is kept for Vertex.
  // Having this callback also makes GLU deliver separate triangles instead of fans and strips.
  static void GLAPIENTRY EdgeFlag(GLboolean Flag, void* Data)
  {
    static_cast<TMeshPanel*>(Data)->FLastEdgeFlag = Flag != GL_FALSE;
  }
  static void GLAPIENTRY Vertex(void* VertexData, void* Data)
  {
    auto* m = static_cast<TMeshPanel*>(Data);
    m->FPointList.push_back(static_cast<TSVector*>(VertexData));
    m->FEdgeFlag.push_back(m->FLastEdgeFlag);
  }
  static void GLAPIENTRY Combine(GLdouble Coords[3], void* /*Neighbours*/[4], GLfloat /*Weights*/[4], void** Out,
                                 void* Data)
  {
    auto* m = static_cast<TMeshPanel*>(Data);
    // The crossing point joins FVertexList so that End can find its index like that of a given
    // vertex.
    const int i = m->FVertexList.Add({Coords[0], Coords[1], Coords[2]});
    *Out = m->FVertexList.Items(i);
  }
  static void GLAPIENTRY End(void* Data)
  {
    auto* m = static_cast<TMeshPanel*>(Data);
    if (m->FPointList.empty())
      return;
    if (m->FMode == GL_TRIANGLES) {
      for (size_t k = 0; k + 2 < m->FPointList.size(); k += 3) {
        TSTriangle t;
        t.V1 = m->FVertexList.IndexOf(m->FPointList[k]);
        t.V2 = m->FVertexList.IndexOf(m->FPointList[k + 1]);
        t.V3 = m->FVertexList.IndexOf(m->FPointList[k + 2]);
        // A corner's flag covers the edge starting there: true, false, true gives 1 + 0 + 4 = 5,
        // so V2-V3 is an inner edge.
        t.VState = (m->FEdgeFlag[k] ? 1 : 0) + (m->FEdgeFlag[k + 1] ? 2 : 0) + (m->FEdgeFlag[k + 2] ? 4 : 0);
        m->FTriangles.Add(t);
      }
    }
    m->FPointList.clear();
    m->FEdgeFlag.clear();
    m->FMode = 0;
  }
  static void GLAPIENTRY Error(GLenum Code)
  {
    TDialogs::MsgBox(reinterpret_cast<const char*>(gluErrorString(Code)));
  }
};

TMeshPanel::TMeshPanel() = default;

// The tessellator of a polygon that was never ended goes with the unique_ptr.
TMeshPanel::~TMeshPanel() = default;

void TMeshPanel::BeginPolygon()
{
  if (FProgress)
    return;
  Tess.reset(gluNewTess());
  if (!Tess)
    return;
  GLUtesselator* t = Tess.get();
  using Fn = void(GLAPIENTRY*)();
  gluTessCallback(t, GLU_TESS_BEGIN_DATA, reinterpret_cast<Fn>(&TMeshCallbacks::Begin));
  gluTessCallback(t, GLU_TESS_END_DATA, reinterpret_cast<Fn>(&TMeshCallbacks::End));
  gluTessCallback(t, GLU_TESS_VERTEX_DATA, reinterpret_cast<Fn>(&TMeshCallbacks::Vertex));
  gluTessCallback(t, GLU_TESS_EDGE_FLAG_DATA, reinterpret_cast<Fn>(&TMeshCallbacks::EdgeFlag));
  gluTessCallback(t, GLU_TESS_COMBINE_DATA, reinterpret_cast<Fn>(&TMeshCallbacks::Combine));
  gluTessCallback(t, GLU_TESS_ERROR, reinterpret_cast<Fn>(&TMeshCallbacks::Error));
  gluTessNormal(t, 0, 0, 1);
  gluTessBeginPolygon(t, this);
  FProgress = true;
}

void TMeshPanel::BeginContour()
{
  if (FProgress)
    gluTessBeginContour(Tess.get());
}

void TMeshPanel::EndContour()
{
  if (FProgress)
    gluTessEndContour(Tess.get());
}

void TMeshPanel::AddContourVertex(const TSVector& Vertex)
{
  if (!FProgress)
    return;
  // GLU gets the address of the stored copy, because End later looks the vertex up by that
  // address.
  TSVector* v = FVertexList.Items(FVertexList.Add(Vertex));
  GLdouble coords[3] = {v->x, v->y, v->z};
  gluTessVertex(Tess.get(), coords, v);
}

void TMeshPanel::EndPolygon()
{
  if (!FProgress)
    return;
  gluTessEndPolygon(Tess.get());
  // The tessellator is not reused: the next polygon makes its own.
  Tess.reset();
  FProgress = false;
}

// Meant for use between polygons: an open tessellator still holds the addresses of these vertices.
void TMeshPanel::ClearData()
{
  FVertexList.Clear();
  FTriangles.Clear();
}

} // namespace Triangle3D
