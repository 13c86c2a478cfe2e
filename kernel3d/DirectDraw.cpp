/*
 * Collects vertices between Begin and End and hands them to the renderer as one point or line
 * call, with strips and loops first expanded into separate segments. Colours, sizes, switches and
 * matrix steps are forwarded at once, so one given between Begin and End reaches the renderer
 * before any vertex of that primitive.
 */
#include "kernel3d/DirectDraw.h"

#include "geometry/Matrix3D.h"
#include "kernel3d/Kernel3DError.h"
#include "kernel3d/Renderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

// The renderer takes transparency, so an Alpha of 0.75 is passed as 0.25.
void SetGLColor(TRenderer* RD, TColor Color, double Alpha) { RD->SetColor(Color, 1 - Alpha); }

TDirectDraw::~TDirectDraw()
{
  // The open primitive is drawn before the pops, while the matrices pushed for it are still in
  // place.
  if (FOpen) {
    End();
  }
  while (FPushed > 0) {
    PopMatrix();
  }
}

void TDirectDraw::SetGLColor(TColor Color, double Alpha) { ::SetGLColor(FRender, Color, Alpha); }

void TDirectDraw::Color3f(float R, float G, float B)
{
  // Red lands in the low byte: (1, 0.5, 0) gives 0x0080FF.
  auto byte = [](float c) { return static_cast<TColor>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255)); };
  FRender->SetColor(byte(R) | (byte(G) << 8) | (byte(B) << 16), 0);
}

void TDirectDraw::PointSize(double Size) { FRender->SetPointSize(Size); }

void TDirectDraw::LineWidth(double Width) { FRender->SetLineWidth(Width); }

void TDirectDraw::SetDepthTest(bool Enabled) { FRender->SetDepthTest(Enabled); }

void TDirectDraw::SetLighting(bool Enabled) { FRender->SetLighting(Enabled); }

void TDirectDraw::Begin(TDirectPrimitive Kind)
{
  if (FOpen) {
    throw E3DError("Begin inside an open primitive");
  }
  FKind = Kind;
  FOpen = true;
  FVertices.SetCount(0);
}

void TDirectDraw::Vertex(const TVector3d& P)
{
  if (!FOpen) {
    throw E3DError("Vertex outside Begin and End");
  }
  FVertices.Add(P);
}

void TDirectDraw::End()
{
  if (!FOpen) {
    throw E3DError("End without Begin");
  }
  // Cleared before drawing, so that if the renderer throws, the destructor does not call End
  // again.
  FOpen = false;
  const int n = FVertices.Count();
  if (FKind == dpPoints) {
    if (n > 0) {
      FRender->DrawPoints(&FVertices);
    }
    return;
  }
  TVectorList pairs;
  if (FKind == dpLines) {
    // An odd last vertex is dropped: five vertices give the segments 0-1 and 2-3.
    for (int i = 0; i + 1 < n; i += 2) {
      pairs.Add(FVertices.GetItem(i));
      pairs.Add(FVertices.GetItem(i + 1));
    }
  } else {
    for (int i = 0; i + 1 < n; ++i) {
      pairs.Add(FVertices.GetItem(i));
      pairs.Add(FVertices.GetItem(i + 1));
    }
    // With two vertices the closing segment would only repeat the first one backwards.
    if (FKind == dpLineLoop && n > 2) {
      pairs.Add(FVertices.GetItem(n - 1));
      pairs.Add(FVertices.GetItem(0));
    }
  }
  if (pairs.Count() > 0) {
    FRender->DrawLines(&pairs);
  }
}

void TDirectDraw::PushMatrix()
{
  FRender->PushTextMatrix(IdentityMatrix);
  ++FPushed;
}

void TDirectDraw::Translated(double X, double Y, double Z) { FRender->MultTextMatrix(CreateTranslationMatrix(X, Y, Z)); }

void TDirectDraw::Rotated(double Angle, double X, double Y, double Z)
{
  FRender->MultTextMatrix(CreateRotationMatrix(TVector3d(X, Y, Z), Angle * std::numbers::pi / 180));
}

void TDirectDraw::Scalef(float X, float Y, float Z) { FRender->MultTextMatrix(CreateScaleMatrix(X, Y, Z)); }

void TDirectDraw::PopMatrix()
{
  if (FPushed == 0) {
    throw E3DError("PopMatrix without PushMatrix");
  }
  // Lowered before the renderer's pop, so a matrix is never popped twice if that call throws.
  --FPushed;
  FRender->PopTextMatrix();
}
