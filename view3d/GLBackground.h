// The background of every viewport of an OpenGL view: a plain colour, a vertical
// two-colour gradient or a picture, drawn first in each viewport paint.
#pragma once

#include "platform/Color.h"

#include <cstdint>
#include <memory>
#include <string>

class TGLRenderer;
class TMaterial;
class TViewport3D;

enum TGLBackgroundMode : uint8_t { bmFillColor, bmInterpolateColor, bmPicture };

class TGLBackground {
public:
  // ARender is asked to repaint on mode changes and binds the picture; it must outlive
  // the background (null: no repaints, no drawing).
  explicit TGLBackground(TGLRenderer* ARender);
  ~TGLBackground();
  TGLBackground(const TGLBackground&) = delete;
  TGLBackground& operator=(const TGLBackground&) = delete;

  // Mode, Color, TopColor and Image of this background into Dest, in that order; the
  // picture's tile size stays.
  void AssignTo(TGLBackground& Dest) const;
  void Assign(const TGLBackground& Source) { Source.AssignTo(*this); }

  // Clears or paints the viewport's rectangle of the window and its depth; the context
  // of the renderer's entry points must be current.
  void Draw(TViewport3D* Viewport);

  TGLBackgroundMode Mode() const { return FMode; }
  // In picture mode the material takes the picture file; in the others it drops it.
  void SetMode(TGLBackgroundMode Value);
  // A gradient of one colour is drawn, and judged, as a fill.
  TGLBackgroundMode ModeInEffect() const;
  // The fill colour, and the bottom colour of the gradient.
  TColor Color() const { return FColor; }
  void SetColor(TColor Value) { FColor = Value; }
  TColor TopColor() const { return FTopColor; }
  void SetTopColor(TColor Value) { FTopColor = Value; }
  const std::string& Image() const { return FImage; }
  void SetImage(const std::string& Value);
  // The picture's tile in pixels: below 0 the picture stretches over the viewport, 0
  // takes the size of the loaded texture.
  int ImageWidth() const { return FImageWidth; }
  void SetImageWidth(int Value) { FImageWidth = Value; }
  int ImageHeight() const { return FImageHeight; }
  void SetImageHeight(int Value) { FImageHeight = Value; }
  // Carries the picture as its texture.
  TMaterial* Mt() const { return FMt.get(); }

private:
  void DrawInterpolated(TViewport3D* Viewport);
  void DrawPicture(TViewport3D* Viewport);

  TGLRenderer* FRender;
  TGLBackgroundMode FMode = bmInterpolateColor;
  TColor FColor = 0xFFFFFF;
  TColor FTopColor = 0xFF0000;
  std::string FImage;
  int FImageWidth = -1, FImageHeight = -1;
  std::unique_ptr<TMaterial> FMt;
};
