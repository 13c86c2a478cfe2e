// One rectangle of the designer's window, given as fractions of the window (bottom and
// top measured from the bottom), with its own camera and draw mode. A viewport can fill
// the whole window for a while (maximised), with an animated change of its rectangle.
#pragma once

#include "geometry/Geometry2D.h"
#include "kernel3d/Renderer.h"

#include <memory>

class TCamera3D;
class TDesigner3D;
class TXBSNode;

// Margins in pixels.
struct TRect {
  int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
  friend bool operator==(const TRect&, const TRect&) = default;
};

class TViewport3D {
public:
  // Joins the designer's viewport list (the designer frees it) and becomes the active
  // viewport when the designer has none.
  explicit TViewport3D(TDesigner3D* ADS);
  TViewport3D(const TViewport3D&) = delete;
  TViewport3D& operator=(const TViewport3D&) = delete;
  // Leaves the designer's list; an active viewport hands over to the last remaining one.
  ~TViewport3D();

  TDesigner3D* DS() const { return FDS; }
  TCamera3D* Camera() const { return FCamera.get(); }
  TModelDrawMode DrawMode() const { return FDrawMode; }
  void SetDrawMode(TModelDrawMode Value);

  // While maximised the readers report the whole window; the stored edges stay.
  double Left() const { return FMaximized ? 0 : FLeft; }
  double Top() const { return FMaximized ? 1 : FTop; }
  double Right() const { return FMaximized ? 1 : FRight; }
  double Bottom() const { return FMaximized ? 0 : FBottom; }
  void SetLeft(double Value) { FLeft = Value; }
  void SetTop(double Value) { FTop = Value; }
  void SetRight(double Value) { FRight = Value; }
  void SetBottom(double Value) { FBottom = Value; }
  double Width() const { return Right() - Left(); }
  double Height() const { return Top() - Bottom(); }
  // Window pixels, rounded half to even.
  int WLeft() const;
  int WRight() const;
  int WTop() const;
  int WBottom() const;
  int WWidth() const;
  int WHeight() const;
  double Aspect() const { return static_cast<double>(WWidth()) / WHeight(); }

  bool Maximized() const { return FMaximized; }
  void SetMaximized(bool Value);
  bool Maximizing() const { return FMaximizing; }
  const TRect& ViewOffset() const { return FViewOffset; }
  void SetViewOffset(const TRect& Value) { FViewOffset = Value; }

  T2DPoint ModelToScreen(const TVector3d& Pos) const;

  void SaveTo(TXBSNode* Node) const;
  void LoadFrom(TXBSNode* Node);

private:
  int WindowWidth() const;
  int WindowHeight() const;

  TDesigner3D* FDS;
  double FRight = 1;
  double FBottom = 0;
  double FTop = 1;
  double FLeft = 0;
  std::unique_ptr<TCamera3D> FCamera;
  TModelDrawMode FDrawMode = dmShade;
  bool FMaximized = false;
  bool FMaximizing = false;
  TRect FViewOffset{10, 10, 10, 10};
};
