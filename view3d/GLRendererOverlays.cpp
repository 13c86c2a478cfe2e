// The overlays the renderer draws over a scene: outlines of bodies, the axes of the
// fittings' holes, the edges of the selected material, and the flash of one body.
#include "view3d/GLRenderer.h"

#include "furniture/FurnitureModel.h"
#include "furniture/Holes.h"
#include "geometry/Matrix3D.h"
#include "kernel3d/Camera3D.h"
#include "kernel3d/ColorConvert.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/ObjectList3D.h"
#include "kernel3d/TriMesh.h"

#include <chrono>
#include <cmath>
#include <unordered_set>

namespace {

void Vertex(const TGLEntryPoints& GL, const TVector3d& P) { GL.glVertex3d(P.x, P.y, P.z); }

// The matrix is passed as the address of its first element, so M has to stay 16 doubles in a row,
// in the element order OpenGL reads.
void LoadMatrix(const TGLEntryPoints& GL, const TMatrix4& M) { GL.glLoadMatrixd(&M.M[0][0]); }

// The flagged edges of a list as line vertices, inside a batch.
void EmitEdges(const TGLEntryPoints& GL, const TTriangleList* List)
{
  // Needs an open glBegin(GL_LINES): a flagged edge adds one vertex pair, so the pairing of the
  // batch holds. An edge flagged in two triangles is emitted twice.
  for (int i = 0; i < List->Count(); ++i) {
    const T3DTriangle* t = List->GetTriangle(i);
    if (t->Edge12) {
      Vertex(GL, t->Vertex1);
      Vertex(GL, t->Vertex2);
    }
    if (t->Edge23) {
      Vertex(GL, t->Vertex2);
      Vertex(GL, t->Vertex3);
    }
    if (t->Edge31) {
      Vertex(GL, t->Vertex3);
      Vertex(GL, t->Vertex1);
    }
  }
}

// Visits the visible objects of Obj's tree, going into object lists.
template <class F>
void WalkVisible(TObject3D* Obj, const F& Visit)
{
  // A hidden list ends the walk here, so its children are skipped even when they are visible
  // themselves.
  if (!Obj->Visible())
    return;
  Visit(Obj);
  if (Obj->IsList()) {
    T3DObjectList* list = Obj->AsList();
    for (int i = 0; i < list->Count(); ++i)
      WalkVisible((*list)[i], Visit);
  }
}

}  // namespace

uint32_t TGLRenderer::TickCount() const
{
  if (FDS)
    return FDS->TickCount();
  using namespace std::chrono;
  // The cast keeps the low 32 bits of the milliseconds, so the value wraps after about 49.7 days;
  // compare two readings by unsigned subtraction.
  return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// Body under the camera's projection with its pan moved by the list's shift, and under
// its owner's placement. The first draw records the body into List.
void TGLRenderer::DrawStencilBody(TTriangleList* Body, GLuint List, bool Compile)
{
  const TGLEntryPoints& gl = *FGL;
  const double w = FDS ? FDS->LinesWidth() : FLineWidth;
  // The camera pans in window pixels: 2 / width of normalised device space per pixel.
  TDesigner3D* ds = FCamera ? FCamera->DS() : FDS;
  // The size test keeps the divisions below from dividing by zero. When pans is false, the four
  // copies land on the same pixels.
  const bool pans = ds && ds->Width() > 0 && ds->Height() > 0 && !(FCamera && FCamera->Navigation());
  const TMatrix4 projection = FCamera ? FCamera->ProjectionMatrix() : FProjectionMatrix;
  const TMatrix4 placement = Body->Owner()->GlobalMatrix();
  const double shifts[4][2] = {{0, -w}, {0, w}, {-w, 0}, {w, 0}};
  for (int i = 0; i < 4; ++i) {
    TMatrix4 p = projection;
    // The translation is the left factor, so it acts after the projection: its offset is scaled by
    // the clip-space w and divided out again, which shifts near and far parts equally. With a line
    // width of 2 in a window 800 wide, the sideways offset is 2 * 2 / 800 = 0.005.
    if (pans)
      p = MultiplyMatrices(CreateTranslationMatrix(2 * shifts[i][0] / ds->Width(), 2 * shifts[i][1] / ds->Height(), 0), p);
    gl.glMatrixMode(GL_PROJECTION);
    gl.glPushMatrix();
    LoadMatrix(gl, p);
    gl.glMatrixMode(GL_MODELVIEW);
    gl.glPushMatrix();
    gl.glMultMatrixd(&placement.M[0][0]);
    // Only the triangles go into the list. The matrix calls stay outside, so a replay follows the
    // matrices then current, and the unshifted pass of DrawBoundariesStencil can use the same
    // list.
    if (Compile && i == 0) {
      gl.glNewList(List, GL_COMPILE_AND_EXECUTE);
      DrawTriangles(Body);
      gl.glEndList();
    } else {
      gl.glCallList(List);
    }
    gl.glPopMatrix();
    gl.glMatrixMode(GL_PROJECTION);
    gl.glPopMatrix();
    // DrawBoundariesStencil pushes a matrix after this call without choosing a mode, so modelview
    // has to be current on return.
    gl.glMatrixMode(GL_MODELVIEW);
  }
}

void TGLRenderer::DrawBoundariesStencil(TColor AColor, bool ADepthTest)
{
  const TGLEntryPoints& gl = *FGL;
  std::unordered_set<TTriangleList*> done;
  for (TTriangleList* body : FBoundaryList) {
    // The owner supplies placement and colour, so a body without one is skipped; a body listed
    // twice is outlined once.
    if (!body->Owner() || !done.insert(body).second)
      continue;
    // Stencil 1 wherever one of the four shifted copies covers.
    gl.glClear(GL_STENCIL_BUFFER_BIT);
    gl.glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    gl.glEnable(GL_STENCIL_TEST);
    gl.glStencilFunc(GL_ALWAYS, 1, 1);
    gl.glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    // With depth testing off, parts of the body behind other objects mark the stencil too;
    // visibility is decided later, in the coloured pass.
    if (ADepthTest)
      gl.glDisable(GL_DEPTH_TEST);
    gl.glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    const GLuint list = gl.glGenLists(1);
    DrawStencilBody(body, list, true);
    // The body's own area back to 0: a rim of the shift's width stays.
    gl.glStencilFunc(GL_ALWAYS, 0, 0);
    gl.glPushMatrix();
    const TMatrix4 placement = body->Owner()->GlobalMatrix();
    gl.glMultMatrixd(&placement.M[0][0]);
    gl.glCallList(list);
    gl.glPopMatrix();
    gl.glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // Colour now reaches only pixels still at 1. The replace operation stays in force but writes
    // the reference 1, so overlapping copies leave the mask as it is.
    gl.glStencilFunc(GL_EQUAL, 1, 1);
    if (AColor == ColorNotSet) {
      const TGLColor4 c = ColorToGLColor4(body->Owner()->DrawColor(), 1);
      gl.glColor4fv(c.data());
    }
    if (ADepthTest) {
      gl.glEnable(GL_DEPTH_TEST);
      DrawStencilBody(body, list, false);
    } else {
      // With both matrices at identity, the rectangle from -1 to 1 covers the whole viewport, and
      // the stencil cuts it down to the rim.
      gl.glMatrixMode(GL_PROJECTION);
      gl.glPushMatrix();
      gl.glLoadIdentity();
      gl.glMatrixMode(GL_MODELVIEW);
      gl.glPushMatrix();
      gl.glLoadIdentity();
      gl.glRectd(-1, -1, 1, 1);
      gl.glPopMatrix();
      gl.glMatrixMode(GL_PROJECTION);
      gl.glPopMatrix();
      gl.glMatrixMode(GL_MODELVIEW);
    }
    gl.glDeleteLists(list, 1);
    gl.glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    gl.glDisable(GL_STENCIL_TEST);
  }
}

void TGLRenderer::DrawBoundaries()
{
  const TGLEntryPoints& gl = *FGL;
  FBD->SetTransformMatrix(FTransformMatrix);
  // This push goes to the current stack, which has to be modelview, because the pops at the end
  // run projection first and modelview second.
  gl.glPushMatrix();
  gl.glLoadIdentity();
  gl.glMatrixMode(GL_PROJECTION);
  gl.glPushMatrix();
  LoadMatrix(gl, FBD->AdvTransform());
  if (FDS)
    gl.glLineWidth(static_cast<GLfloat>(FDS->LinesWidth()));
  for (TTriangleList* body : FBoundaryList) {
    if (!body->Owner())
      continue;
    const TBodyBoundaryContour* contour = FBD->GetBoundary(body);
    const TGLColor4 c = ColorToGLColor4(body->Owner()->DrawColor(), 1);
    gl.glColor4fv(c.data());
    gl.glBegin(GL_LINES);
    for (const TBDLine& l : contour->Lines) {
      Vertex(gl, l.V1);
      Vertex(gl, l.V2);
    }
    gl.glEnd();
  }
  gl.glPopMatrix();
  gl.glMatrixMode(GL_MODELVIEW);
  gl.glPopMatrix();
}

void TGLRenderer::DrawAxesForHoles(double Offset)
{
  if (!FDS)
    return;
  const TGLEntryPoints& gl = *FGL;
  gl.glEnable(GL_LINE_STIPPLE);
  gl.glLineStipple(2, 0x1C7F);
  const TVector3d v = FCamera ? FCamera->ViewDirection() : FViewDir;
  // The visitor runs inside one glBegin batch, where matrix calls are not allowed, so the points
  // are transformed here instead of by OpenGL.
  auto visit = [&](TObject3D* obj) {
    auto* fastener = dynamic_cast<TFastener*>(obj);
    if (!fastener)
      return;
    const TMatrix4 g = fastener->GlobalMatrix();
    for (int i = 0; i < fastener->Holes().Count(); ++i) {
      const THole* hole = fastener->Holes()[i];
      // The hole's own system first, then the fitting's placement.
      const TMatrix4 m = MultiplyMatrices(g, hole->TransformMatrix());
      auto at = [&](double x, double y, double z) { return TransformPoint(TVector3d(x, y, z), m); };
      const TVector3d a = TransformDirection(ZAxis, m), c = at(0, 0, 0);
      // The cross lies at right angles to the hole's axis. With the axis square to the view it
      // would be seen edge-on, so just the axis line is drawn.
      if (std::fabs(a.x * v.x + a.y * v.y + a.z * v.z) > 0.001) {
        // For a radius of 4, a depth of 12 and an Offset of 2, the arms reach 6 from the centre
        // and the axis line runs from z = -2 to z = 14.
        const double r = hole->Radius() + Offset;
        for (const TVector3d& end : {at(-r, 0, 0), at(r, 0, 0), at(0, r, 0), at(0, -r, 0)}) {
          Vertex(gl, c);
          Vertex(gl, end);
        }
      }
      Vertex(gl, at(0, 0, -Offset));
      Vertex(gl, at(0, 0, hole->Depth() + Offset));
    }
  };
  gl.glBegin(GL_LINES);
  try {
    WalkVisible(FDS->Model(), visit);
  } catch (...) {
    // The batch has to be closed before the exception leaves, since most OpenGL calls are errors
    // while it is open.
    gl.glEnd();
    gl.glDisable(GL_LINE_STIPPLE);
    throw;
  }
  gl.glEnd();
  gl.glDisable(GL_LINE_STIPPLE);
}

void TGLRenderer::DrawSelectedMaterialEdges()
{
  if (!FSelectedMaterial || !FDS)
    return;
  const TGLEntryPoints& gl = *FGL;
  WalkVisible(FDS->Model(), [&](TObject3D* obj) {
    if (!obj->IsMesh())
      return;
    TTriMesh* mesh = obj->AsMesh();
    for (int l = 0; l < mesh->TriListsCount(); ++l) {
      const TTriangleList* list = mesh->GetTriList(l);
      const TMaterial* mt = list->Material();
      // A list's own material takes precedence; the mesh's material counts only for a list that
      // has none.
      if (mt != FSelectedMaterial && (mt || mesh->Material() != FSelectedMaterial))
        continue;
      const TMatrix4 g = mesh->GlobalMatrix();
      gl.glPushMatrix();
      gl.glMultMatrixd(&g.M[0][0]);
      gl.glBegin(GL_LINES);
      EmitEdges(gl, list);
      gl.glEnd();
      gl.glPopMatrix();
    }
  });
}

void TGLRenderer::FlashBody(std::unique_ptr<TObject3D> Body, uint32_t Time)
{
  // Takes ownership and destroys a body that was still flashing. A null Body ends the flash, as
  // FlashAnimation then returns false.
  FFlashBody = std::move(Body);
  FFlashTime = Time;
  FFlashAnimation = 0;
  FFlashStartTime = TickCount();
  Repaint();
}

bool TGLRenderer::FlashAnimation()
{
  if (!FFlashBody)
    return false;
  // The tick count wraps; the difference stays right across the wrap.
  const uint32_t elapsed = TickCount() - FFlashStartTime;
  // With a time of 500, 125 ms gives 0.25. Exactly 500 ms gives 1 and still counts as running; 501
  // ms frees the body below.
  if (FFlashTime > 0) {
    FFlashAnimation = static_cast<double>(elapsed) / FFlashTime;
  } else {
    // Without an end: a two-second cycle.
    const double cycles = elapsed / 2000.0;
    // After 5000 ms this is 2.5 cycles, so 0.5. The fraction stays below 1, so the test below does
    // not end such a flash.
    FFlashAnimation = cycles - std::floor(cycles);
  }
  if (FFlashAnimation > 1 || FFlashAnimation < 0)
    FFlashBody.reset();
  return FFlashBody != nullptr;
}
