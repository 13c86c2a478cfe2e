/*
 * Paints what lies behind a 3D scene: Draw chooses a plain clear, a gradient quad or a textured
 * quad by ModeInEffect. SetMode and SetImage keep the material's path in step with the stored
 * picture name, so painting just binds the material. Both quad painters leave the matrices at
 * identity and depth test, lighting and culling off, so drawing that follows must set the state it
 * needs.
 */
#include "view3d/GLBackground.h"

#include "kernel3d/ColorConvert.h"
#include "kernel3d/Material.h"
#include "kernel3d/Viewport3D.h"
#include "view3d/GLRenderer.h"

namespace {

// A fraction of the window (0..1) in normalised device coordinates.
double ToDevice(double Fraction) { return Fraction * 2 - 1; }

// How often the picture repeats along a side of Pixels: stretched once without a tile
// size, Pixels / Tile with one, Pixels / the texture's side when the tile is 0.
double RepeatFactor(int Tile, int Pixels, int TextureSide)
{
  if (Tile < 0)
    return 1;
  // Over 800 pixels a tile of 200 gives 4 repeats; a tile of 0 with a 320-pixel texture gives 2.5.
  if (Tile > 0)
    return static_cast<double>(Pixels) / Tile;
  return TextureSide > 0 ? static_cast<double>(Pixels) / TextureSide : 1;
}

}  // namespace

TGLBackground::TGLBackground(TGLRenderer* ARender) : FRender(ARender), FMt(std::make_unique<TMaterial>(std::string()))
{
}

// Defined here because unique_ptr needs the complete TMaterial to delete it, and the header just
// declares that class.
TGLBackground::~TGLBackground() = default;

void TGLBackground::AssignTo(TGLBackground& Dest) const
{
  Dest.SetMode(FMode);
  Dest.SetColor(FColor);
  Dest.SetTopColor(FTopColor);
  // In picture mode this runs SetMode again, replacing the old path of Dest that the first SetMode
  // handed to its material.
  Dest.SetImage(FImage);
}

void TGLBackground::SetMode(TGLBackgroundMode Value)
{
  FMode = Value;
  // A new path drops the material's old texture; the next bind loads the new file.
  if (FMode == bmPicture) {
    // Setting an unchanged path again would drop a texture that is still good.
    if (FMt->Path() != FImage)
      FMt->SetPath(FImage);
  } else {
    // FImage survives, so a return to picture mode restores the picture.
    FMt->SetPath({});
  }
  if (FRender)
    FRender->Repaint();
}

TGLBackgroundMode TGLBackground::ModeInEffect() const
{
  return FMode == bmInterpolateColor && FColor == FTopColor ? bmFillColor : FMode;
}

void TGLBackground::SetImage(const std::string& Value)
{
  FImage = Value;
  // In other modes the name is just stored until SetMode selects the picture.
  if (FMode == bmPicture)
    SetMode(FMode);
}

void TGLBackground::Draw(TViewport3D* Viewport)
{
  if (!FRender || !Viewport)
    return;
  const TGLEntryPoints& gl = *FRender->GL();
  // glClear obeys the depth mask: with writes off, the depth clears below would do nothing.
  gl.glDepthMask(GL_TRUE);
  switch (ModeInEffect()) {
  case bmFillColor: {
    const TGLColor4 c = ColorToGLColor4(FColor, 0);
    gl.glClearColor(c[0], c[1], c[2], c[3]);
    // Wire frames draw without depth: their background keeps it.
    gl.glClear(Viewport->DrawMode() == dmLines ? GL_COLOR_BUFFER_BIT : GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    break;
  }
  case bmInterpolateColor:
    DrawInterpolated(Viewport);
    break;
  case bmPicture:
    DrawPicture(Viewport);
    break;
  }
}

void TGLBackground::DrawInterpolated(TViewport3D* Viewport)
{
  const TGLEntryPoints& gl = *FRender->GL();
  gl.glClear(GL_DEPTH_BUFFER_BIT);
  // With the test off the quad also writes no depth, so the scene drawn later covers it.
  gl.glDisable(GL_DEPTH_TEST);
  gl.glDisable(GL_LIGHTING);
  gl.glDisable(GL_CULL_FACE);
  gl.glMatrixMode(GL_PROJECTION);
  gl.glLoadIdentity();
  gl.glMatrixMode(GL_MODELVIEW);
  gl.glLoadIdentity();
  gl.glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  // With identity matrices these are device coordinates: fractions 0 to 0.5 become -1 to 0.
  const double l = ToDevice(Viewport->Left()), r = ToDevice(Viewport->Right());
  const double t = ToDevice(Viewport->Top()), b = ToDevice(Viewport->Bottom());
  const TGLColor4 top = ColorToGLColor4(FTopColor, 1), bottom = ColorToGLColor4(FColor, 1);
  gl.glBegin(GL_QUADS);
  gl.glColor3f(top[0], top[1], top[2]);
  gl.glVertex2d(l, t);
  gl.glVertex2d(r, t);
  gl.glColor3f(bottom[0], bottom[1], bottom[2]);
  gl.glVertex2d(r, b);
  gl.glVertex2d(l, b);
  gl.glEnd();
}

void TGLBackground::DrawPicture(TViewport3D* Viewport)
{
  const TGLEntryPoints& gl = *FRender->GL();
  gl.glClear(GL_DEPTH_BUFFER_BIT);
  gl.glDisable(GL_DEPTH_TEST);
  gl.glDisable(GL_LIGHTING);
  gl.glDepthMask(GL_FALSE);
  gl.glDisable(GL_CULL_FACE);
  gl.glMatrixMode(GL_TEXTURE);
  gl.glLoadIdentity();
  gl.glMatrixMode(GL_PROJECTION);
  gl.glLoadIdentity();
  gl.glMatrixMode(GL_MODELVIEW);
  gl.glLoadIdentity();
  gl.glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  // A textured material switches texturing on and binds the picture.
  FRender->SetMaterial(FMt.get());
  gl.glColor4f(1, 1, 1, 1);
  int textureWidth = 0, textureHeight = 0;
  // Read after SetMaterial, as the bind loads a new file. Without such an adapter both sizes stay
  // 0 and a tile of 0 stretches the picture once.
  if (auto* adapter = dynamic_cast<TGLTextureAdapter*>(FMt->TextureObject())) {
    textureWidth = adapter->Texture()->ImageWidth();
    textureHeight = adapter->Texture()->ImageHeight();
  }
  const double sx = RepeatFactor(FImageWidth, Viewport->WWidth(), textureWidth);
  const double sy = RepeatFactor(FImageHeight, Viewport->WHeight(), textureHeight);
  const auto fx = static_cast<GLfloat>(sx), fy = static_cast<GLfloat>(sy);
  gl.glBegin(GL_QUADS);
  // Coordinate (0, 0) sits at the top left corner, so a factor of 2.5 cuts the last tile at the
  // right or bottom edge.
  gl.glTexCoord2f(0, 0);
  gl.glVertex2d(-1, 1);
  gl.glTexCoord2f(fx, 0);
  gl.glVertex2d(1, 1);
  gl.glTexCoord2f(fx, fy);
  gl.glVertex2d(1, -1);
  gl.glTexCoord2f(0, fy);
  gl.glVertex2d(-1, -1);
  gl.glEnd();
  // Left off, the mask would keep the scene that follows from writing depth.
  gl.glDepthMask(GL_TRUE);
}
