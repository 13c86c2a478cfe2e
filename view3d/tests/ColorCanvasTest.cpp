/*
 * Checks the colour conversions and the line-drawing canvas without a real OpenGL context. Free
 * functions with the signatures of GL entry points write what they receive into a recording
 * reached through the global Rec, and the fixture fills an entry point table with them. A canvas
 * built on that table therefore leaves its primitives, colour and widths in FRec, where a test
 * reads them after the drawing calls. The two helper tests need neither the table nor the
 * recording.
 */
#include "kernel3d/ColorConvert.h"
#include "view3d/GLCanvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// A recording stand-in for the context: what the canvas drew, as primitives.
struct TPrimitive {
  GLenum Mode;
  std::vector<TVector2d> Vertices;
};
struct TRecording {
  std::vector<TPrimitive> Primitives;
  GLfloat Color[4] = {0, 0, 0, 1};
  GLfloat LineWidth = 1;
  GLfloat PointSize = 1;
};
// GL entry points carry no user pointer, so the fakes find their recording through this global.
// They dereference it unchecked and may run only between SetUp and TearDown.
TRecording* Rec = nullptr;

void GLAPIENTRY FakeBegin(GLenum Mode) { Rec->Primitives.push_back({Mode, {}}); }
void GLAPIENTRY FakeEnd() {}
// Vertices join the primitive pushed last, so a FakeBegin must come first: back() on an empty
// vector is undefined.
void GLAPIENTRY FakeVertex2fv(const GLfloat* v) { Rec->Primitives.back().Vertices.push_back({v[0], v[1]}); }
void GLAPIENTRY FakeVertex2d(GLdouble x, GLdouble y) { Rec->Primitives.back().Vertices.push_back({x, y}); }
void GLAPIENTRY FakeColor4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a)
{
  Rec->Color[0] = r;
  Rec->Color[1] = g;
  Rec->Color[2] = b;
  Rec->Color[3] = a;
}
void GLAPIENTRY FakeLineWidth(GLfloat w) { Rec->LineWidth = w; }
void GLAPIENTRY FakePointSize(GLfloat s) { Rec->PointSize = s; }
// Four floats go out for the colour and one for the line width. For another name Out stays
// untouched, so a new query needs its own branch here.
void GLAPIENTRY FakeGetFloatv(GLenum Name, GLfloat* Out)
{
  if (Name == GL_CURRENT_COLOR)
    for (int i = 0; i < 4; ++i)
      Out[i] = Rec->Color[i];
  else if (Name == GL_LINE_WIDTH)
    *Out = Rec->LineWidth;
}

class CanvasTest : public ::testing::Test {
protected:
  // Just these eight entries get a fake; canvas code that starts calling another entry point needs
  // one added here.
  void SetUp() override
  {
    Rec = &FRec;
    FGL.glBegin = FakeBegin;
    FGL.glEnd = FakeEnd;
    FGL.glVertex2fv = FakeVertex2fv;
    FGL.glVertex2d = FakeVertex2d;
    FGL.glColor4f = FakeColor4f;
    FGL.glLineWidth = FakeLineWidth;
    FGL.glPointSize = FakePointSize;
    FGL.glGetFloatv = FakeGetFloatv;
  }
  void TearDown() override { Rec = nullptr; }
  // Counts glBegin calls of one mode, not segments: two segments in a single GL_LINES block would
  // count as one.
  int CountOf(GLenum Mode) const
  {
    int n = 0;
    for (const auto& p : FRec.Primitives)
      n += p.Mode == Mode;
    return n;
  }

  TRecording FRec;
  TGLEntryPoints FGL;
};

TEST(ColorHelpers, ConvertColoursToFloats)
{
  // Red sits in the lowest byte, so 0x0000FF gives (1, 0, 0), and the second argument becomes the
  // alpha.
  const TGLColor4 red = ColorToGLColor4(0x0000FF, 0.5);
  EXPECT_FLOAT_EQ(red[0], 1.0f);
  EXPECT_FLOAT_EQ(red[1], 0.0f);
  EXPECT_FLOAT_EQ(red[2], 0.0f);
  EXPECT_FLOAT_EQ(red[3], 0.5f);
  // A system colour's low bytes are used as they stand.
  const TGLColor4 sys = ColorToGLColor4(static_cast<TColor>(0xFF00000F), 1);
  EXPECT_FLOAT_EQ(sys[0], 15 / 255.0f);
  EXPECT_FLOAT_EQ(sys[1], 0.0f);
  const TVector3d v = ColorToVector(RgbColor(255, 51, 0));
  EXPECT_DOUBLE_EQ(v.x, 1.0);
  EXPECT_DOUBLE_EQ(v.y, 0.2);
  EXPECT_DOUBLE_EQ(v.z, 0.0);
}

TEST(ColorHelpers, ConvertFloatsToColours)
{
  struct TCase {
    float R, G, B;
    TColor Color;
  };
  const TCase cases[] = {
      {1, 0.5f, 0, 0x0080FF},         // 127.5 rounds to even 128
      {1.001f, 0, 0, 0x0000FF},        // 255.255 rounds to 255
      {0, 0, 1, 0xFF0000},
      {0.2f, 0.4f, 0.6f, 0x996633},
      {-0.001f, 0, 0, 0},              // -0.255 rounds to 0
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GLColor4ToColor(c.R, c.G, c.B, 0.3f), c.Color) << c.R << " " << c.G << " " << c.B;
    EXPECT_EQ(VectorToColor({c.R, c.G, c.B}), c.Color);
  }
  // The range applies to the rounded byte: 1.002 * 255 = 255.51 becomes 256 and raises, while
  // 1.001 above still passes.
  EXPECT_THROW(GLColor4ToColor(1.002f, 0, 0, 1), ERangeError);
  EXPECT_THROW(GLColor4ToColor(0, -0.01f, 0, 1), ERangeError);
  EXPECT_THROW(VectorToColor({0, 0, NAN}), ERangeError);
  for (TColor c : {0x000000, 0x123456, 0xFFFFFF, 0x80FF01})
    EXPECT_EQ(VectorToColor(ColorToVector(c)), c);
}

TEST_F(CanvasTest, SetGLColorAndThePenGoThroughTheContext)
{
  SetGLColor(FGL, 0x0000FF, 0.5);
  EXPECT_FLOAT_EQ(FRec.Color[0], 1.0f);
  EXPECT_FLOAT_EQ(FRec.Color[3], 0.5f);
  TGLCanvas canvas(&FGL);
  canvas.SetPenColor(0x336699);
  EXPECT_EQ(canvas.PenColor(), 0x336699);
  // Setting the pen colour makes it opaque again, replacing the 0.5 left by SetGLColor.
  EXPECT_FLOAT_EQ(FRec.Color[3], 1.0f);
  canvas.SetPenWidth(2.5);
  EXPECT_DOUBLE_EQ(canvas.PenWidth(), 2.5);
  TGLPen other(&FGL);
  other.Assign(*canvas.Pen());
  EXPECT_EQ(other.Color(), 0x336699);
}

TEST_F(CanvasTest, MoveToStoresSinglePrecision)
{
  TGLCanvas canvas(&FGL);
  canvas.MoveTo(1.1, 2.2);
  // The float literals matter: 1.1f widened to double differs from 1.1, so comparing with 1.1
  // would fail.
  EXPECT_EQ(canvas.CurPos().x, 1.1f);
  EXPECT_EQ(canvas.CurPos().y, 2.2f);
  EXPECT_TRUE(FRec.Primitives.empty());
}

TEST_F(CanvasTest, RectDrawsFourSegmentsAndEndsAtItsStart)
{
  TGLCanvas canvas(&FGL);
  canvas.Rect(1, 2, 11, 22);
  ASSERT_EQ(CountOf(GL_LINES), 4);
  EXPECT_EQ(FRec.Primitives[1].Vertices[0].x, 11);
  EXPECT_EQ(FRec.Primitives[1].Vertices[1].y, 22);
  EXPECT_EQ(canvas.CurPos().x, 1.0f);
  EXPECT_EQ(canvas.CurPos().y, 2.0f);
}

TEST_F(CanvasTest, CircleChordsKeepHalfAUnit)
{
  // The counts fit pi / acos(1 - 0.5 / radius), rounded: radius 10 gives 9.89 and so 10 chords,
  // radius 100 gives 31.4 and so 31.
  const std::pair<double, int> cases[] = {{1, 3}, {10, 10}, {100, 31}, {0.25, 1}};
  for (const auto& [rad, n] : cases)
    EXPECT_EQ(TGLCanvas::CircleChordCount(rad), n) << rad;
  TGLCanvas canvas(&FGL);
  canvas.MoveTo(7, 8);
  canvas.Circle(50, 60, 10);
  ASSERT_EQ(FRec.Primitives.size(), 1u);
  EXPECT_EQ(FRec.Primitives[0].Mode, static_cast<GLenum>(GL_LINE_LOOP));
  ASSERT_EQ(FRec.Primitives[0].Vertices.size(), 11u);
  for (const auto& v : FRec.Primitives[0].Vertices)
    EXPECT_NEAR(std::hypot(v.x - 50, v.y - 60), 10, 1e-9);
  EXPECT_NEAR(FRec.Primitives[0].Vertices.back().x, 60, 1e-9);
  EXPECT_EQ(canvas.CurPos().x, 7.0f);
}

TEST_F(CanvasTest, CircleBelowAQuarterRaisesBeforeDrawing)
{
  TGLCanvas canvas(&FGL);
  // Under 0.25 the term 1 - 0.5 / radius drops below -1 and has no arc cosine; 0.2 gives -1.5.
  for (double rad : {0.2, 0.0, -5.0, double(NAN)})
    EXPECT_THROW(canvas.Circle(0, 0, rad), ERangeError) << rad;
  EXPECT_TRUE(FRec.Primitives.empty());
}

TEST_F(CanvasTest, CaptureRectDrawsTheSquareAndTheCentreMark)
{
  TGLCanvas canvas(&FGL);
  canvas.DrawCaptureRect(100, 100, 3, 2, bptCenter, 0x00FF00, 2);
  EXPECT_EQ(FRec.LineWidth, 2.0f);
  EXPECT_EQ(canvas.PenColor(), 0x00FF00);
  ASSERT_EQ(CountOf(GL_LINES), 4);
  const auto& first = FRec.Primitives[0].Vertices;
  EXPECT_EQ(first[0].x, 94);
  EXPECT_EQ(first[0].y, 94);
  EXPECT_EQ(first[1].x, 107); // 106 lengthened by half the width
  ASSERT_EQ(CountOf(GL_LINE_LOOP), 1);
  // Indices 4 and 5 rely on the drawing order: four sides, then the loop, then the point.
  for (const auto& v : FRec.Primitives[4].Vertices)
    EXPECT_NEAR(std::hypot(v.x - 112, v.y - 112), 5.4, 1e-9);
  ASSERT_EQ(CountOf(GL_POINTS), 1);
  EXPECT_EQ(FRec.PointSize, 1.5f);
  EXPECT_EQ(FRec.Primitives[5].Vertices[0].x, 112);
}

TEST_F(CanvasTest, CaptureRectMarksByPointKind)
{
  const std::pair<TBindPointType, int> cases[] = {
      {bptEnd, 4}, {bptGrid, 4}, {bptCorner, 4}, {bptMiddle, 6}, {bptIntersection, 6}, {bptCenter, 6}};
  for (const auto& [kind, primitives] : cases) {
    // FRec outlives each pass of the loop, so the previous kind's primitives must go before
    // counting.
    FRec.Primitives.clear();
    TGLCanvas canvas(&FGL);
    canvas.DrawCaptureRect(0, 0, 1, 10, kind, 0, 1);
    EXPECT_EQ(static_cast<int>(FRec.Primitives.size()), primitives) << int(kind);
  }
}

} // namespace
