// Immediate drawing on the matrix the renderer has set for an object: the 3D dimension,
// the diagnostic views and the hole drawings give colours, sizes, vertices between a
// begin and an end, and matrix steps as the graphics library takes them; this class
// hands them to the renderer's hooks, so that the kernel itself needs no graphics library
// and every back end (the OpenGL view, the recording renderer of the tests) sees them.
#pragma once

#include "geometry/FastList.h"
#include "platform/Color.h"

#include <cstdint>

class TRenderer;

enum TDirectPrimitive : uint8_t { dpPoints, dpLines, dpLineStrip, dpLineLoop };

// The colour with an opacity (Alpha 1 is opaque).
void SetGLColor(TRenderer* RD, TColor Color, double Alpha);

class TDirectDraw {
public:
  explicit TDirectDraw(TRenderer* ARender) : FRender(ARender) {}
  // Pops the matrices left pushed and ends an open primitive.
  ~TDirectDraw();
  TDirectDraw(const TDirectDraw&) = delete;
  TDirectDraw& operator=(const TDirectDraw&) = delete;

  void SetGLColor(TColor Color, double Alpha);
  // Components in [0, 1].
  void Color3f(float R, float G, float B);
  void PointSize(double Size);
  void LineWidth(double Width);
  void SetDepthTest(bool Enabled);
  void SetLighting(bool Enabled);

  // Vertices between Begin and End form the primitive; lines take consecutive pairs, a
  // strip joins each vertex to the next, a loop also the last to the first.
  void Begin(TDirectPrimitive Kind);
  void Vertex3d(double X, double Y, double Z) { Vertex(TVector3d(X, Y, Z)); }
  void Vertex3f(float X, float Y, float Z) { Vertex(TVector3d(X, Y, Z)); }
  void Vertex(const TVector3d& P);
  void End();

  // Each step acts on the vertices before the current matrix; angles in degrees.
  void PushMatrix();
  void Translated(double X, double Y, double Z);
  void Rotated(double Angle, double X, double Y, double Z);
  void Scalef(float X, float Y, float Z);
  void PopMatrix();

private:
  TRenderer* FRender;
  TVectorList FVertices;
  TDirectPrimitive FKind = dpPoints;
  bool FOpen = false;
  int FPushed = 0;
};
