/*
 * Turns the characters of a string into solid letter shapes and draws them by replaying display
 * lists. Text is converted to single-byte codes, and GetGlyph looks each code up in a table of 256
 * entries, building the entry through BuildGlyph when its list is still 0. Each list ends by
 * moving the matrix one advance to the right, so calling lists one after another lays out a line.
 * Drawing and measuring both need a bound context, because the metrics are filled in by the same
 * build that records the shape.
 */
#include "view3d/GLTextManager.h"

#include "persistence/CodePage.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainterPath>

#include <GL/glu.h>

#include <deque>
#include <vector>

namespace {

using TGLUCallback = void (*)();
// The character height of the font request, in pixels; outlines are divided by it.
constexpr int GlyphPixelHeight = 28;

// Reaches the tessellator callbacks as their Data pointer. Extra is a deque because push_back
// leaves earlier elements in place, and GLU goes on holding pointers to them until the polygon
// ends.
struct TTessState {
  const TGLEntryPoints* GL;
  double Z;
  std::deque<std::array<double, 3>> Extra;
};

void GLAPIENTRY TessBegin(GLenum Type, void* Data) { static_cast<TTessState*>(Data)->GL->glBegin(Type); }
void GLAPIENTRY TessVertex(void* Vertex, void* Data)
{
  const double* v = static_cast<const double*>(Vertex);
  static_cast<TTessState*>(Data)->GL->glVertex3d(v[0], v[1], v[2]);
}
void GLAPIENTRY TessEnd(void* Data) { static_cast<TTessState*>(Data)->GL->glEnd(); }
void GLAPIENTRY TessCombine(GLdouble Coords[3], void* /*Vertex*/[4], GLfloat /*Weight*/[4], void** Out, void* Data)
{
  // GLU calls this where contours cross or points coincide and a new vertex is needed. The
  // coordinates are copied, since the vertex handed back must outlive this call.
  auto* s = static_cast<TTessState*>(Data);
  s->Extra.push_back({Coords[0], Coords[1], Coords[2]});
  *Out = s->Extra.back().data();
}

// One face of the glyph at depth Z, facing +z or -z.
void FillFace(const std::vector<std::vector<std::array<double, 3>>>& Loops, const TGLEntryPoints& GL, double Z,
              bool Front)
{
  GLUtesselator* tess = gluNewTess();
  if (!tess)
    throw EText3DError("Can not create font polygons");
  TTessState state{&GL, Z, {}};
  // With the odd rule an area inside two nested contours is left empty, so the inside of a
  // ring-shaped letter stays open whichever way its contours run.
  gluTessProperty(tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_ODD);
  gluTessNormal(tess, 0, 0, Front ? 1 : -1);
  gluTessCallback(tess, GLU_TESS_BEGIN_DATA, reinterpret_cast<TGLUCallback>(&TessBegin));
  gluTessCallback(tess, GLU_TESS_VERTEX_DATA, reinterpret_cast<TGLUCallback>(&TessVertex));
  gluTessCallback(tess, GLU_TESS_END_DATA, reinterpret_cast<TGLUCallback>(&TessEnd));
  gluTessCallback(tess, GLU_TESS_COMBINE_DATA, reinterpret_cast<TGLUCallback>(&TessCombine));
  // A private copy, because Z is written into the points and GLU keeps their addresses until
  // gluTessEndPolygon; it must not be resized in between.
  std::vector<std::vector<std::array<double, 3>>> pts = Loops;
  GL.glNormal3d(0, 0, Front ? 1 : -1);
  gluTessBeginPolygon(tess, &state);
  for (auto& loop : pts) {
    gluTessBeginContour(tess);
    for (auto& p : loop) {
      p[2] = Z;
      gluTessVertex(tess, p.data(), p.data());
    }
    gluTessEndContour(tess);
  }
  gluTessEndPolygon(tess);
  gluDeleteTess(tess);
}

} // namespace

TGLTextManager::~TGLTextManager()
{
  try {
    DeleteRC();
  } catch (...) {
  }
}

void TGLTextManager::CreateRC(const TGLEntryPoints* GL)
{
  // The old lists are deleted through the old entry points before FGL changes, so their context
  // still has to be current here.
  DeleteRC();
  FGL = GL;
}

void TGLTextManager::DeleteRC()
{
  if (FGL && FGL->glDeleteLists)
    for (TGlyphEntry& e : FSymbols)
      if (e.List != 0) {
        FGL->glDeleteLists(e.List, 1);
        e.List = 0;
      }
  FGL = nullptr;
}

void TGLTextManager::SetFontName(const std::string& Value)
{
  FFontName = Value;
  // FGL goes in by value, so the manager is bound again although DeleteRC clears the member. New
  // glyphs are built on next use.
  if (FGL)
    CreateRC(FGL);
}

TGlyphEntry TGLTextManager::GetGlyph(int Code)
{
  if (!FGL)
    throw EText3DError("Rendering context not available");
  if (Code < 0 || Code > 255)
    throw EText3DError("Char index out of bounds");
  TGlyphEntry& e = FSymbols[static_cast<size_t>(Code)];
  if (e.List == 0) {
    e.List = FGL->glGenLists(1);
    if (e.List == 0)
      throw EText3DError("Can not create font polygons");
    ++FGlyphsBuilt;
    // A failed build keeps its (empty) list: the code is not tried again.
    BuildGlyph(Code, e);
  }
  // The caller gets a copy, whose list number goes stale once the font or context changes.
  return e;
}

void TGLTextManager::BuildGlyph(int Code, TGlyphEntry& Entry)
{
  const std::string byte(1, static_cast<char>(Code));
  const QString ch = QString::fromStdString(CodePageToUtf8(byte, CodePageAnsi));
  QFont font(QString::fromStdString(FFontName));
  font.setPixelSize(GlyphPixelHeight);
  font.setWeight(QFont::Normal);
  const QFontMetricsF fm(font);
  QPainterPath path;
  path.addText(QPointF(0, 0), font, ch);
  // Scales pixels to units of the character height and, with the sign change below, turns Qt's
  // downward y upwards: the point (14, -21) becomes (0.5, 0.75).
  const double k = 1.0 / GlyphPixelHeight;
  std::vector<std::vector<std::array<double, 3>>> loops;
  for (const QPolygonF& poly : path.toSubpathPolygons()) {
    std::vector<std::array<double, 3>> loop;
    for (const QPointF& p : poly)
      loop.push_back({p.x() * k, -p.y() * k, 0});
    // The first point is dropped where it is repeated at the end, because GLU and the side strip
    // close the loop themselves. Loops under three points enclose nothing.
    if (loop.size() >= 2 && loop.front() == loop.back())
      loop.pop_back();
    if (loop.size() >= 3)
      loops.push_back(std::move(loop));
  }
  const QRectF box = path.boundingRect();
  Entry.Metrics.BlackBoxX = static_cast<float>(box.width() * k);
  Entry.Metrics.BlackBoxY = static_cast<float>(box.height() * k);
  Entry.Metrics.OriginX = static_cast<float>(box.left() * k);
  Entry.Metrics.OriginY = static_cast<float>(-box.top() * k);
  Entry.Metrics.CellIncX = static_cast<float>(fm.horizontalAdvance(ch) * k);
  Entry.Metrics.CellIncY = 0;

  const TGLEntryPoints& gl = *FGL;
  gl.glNewList(Entry.List, GL_COMPILE);
  try {
    // Front face at z = 0, back face at z = -1 and the sides between them.
    FillFace(loops, gl, 0, true);
    FillFace(loops, gl, -1, false);
    for (const auto& loop : loops) {
      gl.glBegin(GL_QUAD_STRIP);
      // Running to i == size repeats the first point pair and closes the strip. The normal is the
      // edge turned by a right angle and is as long as the edge, not unit length.
      for (size_t i = 0; i <= loop.size(); ++i) {
        const auto& p = loop[i % loop.size()];
        const auto& q = loop[(i + 1) % loop.size()];
        gl.glNormal3d(q[1] - p[1], p[0] - q[0], 0);
        gl.glVertex3d(p[0], p[1], 0);
        gl.glVertex3d(p[0], p[1], -1);
      }
      gl.glEnd();
    }
    // Recorded for blank characters too: a space has no loops but still advances the text.
    gl.glTranslatef(Entry.Metrics.CellIncX, Entry.Metrics.CellIncY, 0);
  } catch (...) {
    // The list has to be closed before throwing, or later OpenGL calls would go on being recorded
    // into it.
    gl.glEndList();
    throw EText3DError("Can not create font polygons");
  }
  gl.glEndList();
}

void TGLTextManager::TextOut(const std::string& Text)
{
  if (Text.empty())
    return;
  if (!FGL)
    throw EText3DError("Rendering context not available");
  const std::string bytes = Utf8ToCodePage(Text, CodePageAnsi);
  FGL->glPushAttrib(0xFFFFF);
  // The advances recorded in the glyph lists add up on this matrix, so it is restored after the
  // text and also when a glyph fails.
  FGL->glPushMatrix();
  FGL->glScalef(static_cast<float>(FFontSize), static_cast<float>(FFontSize), static_cast<float>(FFontExtrusion));
  try {
    for (const char c : bytes)
      FGL->glCallList(GetGlyph(static_cast<unsigned char>(c)).List);
  } catch (...) {
    FGL->glPopAttrib();
    FGL->glPopMatrix();
    throw;
  }
  FGL->glPopAttrib();
  FGL->glPopMatrix();
}

void TGLTextManager::TextOut(const std::string& Text, double X, double Y, double Size, double Angle)
{
  if (!FGL) {
    if (Text.empty())
      return;
    throw EText3DError("Rendering context not available");
  }
  FGL->glPushMatrix();
  FGL->glTranslatef(static_cast<float>(X), static_cast<float>(Y - Size), 0);
  // The negative y scale keeps letters upright where y runs downwards. Size multiplies the font
  // size that the inner TextOut applies: Size 10 with a font size of 2 gives 20.
  FGL->glScalef(static_cast<float>(Size), static_cast<float>(-Size), 1);
  FGL->glRotatef(static_cast<float>(Angle), 0, 0, 1);
  try {
    TextOut(Text);
  } catch (...) {
    FGL->glPopMatrix();
    throw;
  }
  FGL->glPopMatrix();
}

TVector2f TGLTextManager::TextSize(const std::string& Text)
{
  TVector2f r;
  // The width is in character heights, without FFontSize. Glyphs not yet built are built here, so
  // measuring throws when unbound unless the text is empty.
  const std::string bytes = Utf8ToCodePage(Text, CodePageAnsi);
  for (const char c : bytes) {
    const TGlyphEntry e = GetGlyph(static_cast<unsigned char>(c));
    r.x += e.Metrics.CellIncX;
    if (e.Metrics.CellIncY > r.y)
      r.y = e.Metrics.CellIncY;
  }
  return r;
}
