// A part of the designer's window, held as fractions of it (bottom and top counted
// upwards), with a camera and draw mode of its own. It can be maximised over the whole
// window for a time, the change of rectangle being animated.
#pragma once

#include "geometry/Geometry2D.h"
#include "kernel3d/Renderer.h"
#include "platform/Point.h"

#include <memory>

class TCamera3D;
class TDesigner3D;
class TList3D;
class TObject3D;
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

  // Fits Objects (all visible objects when null or without a box) into the viewport;
  // an Offset of 0 or less keeps the ViewOffset margins.
  void ViewAll(int Offset, const TList3D* Objects);
  void ViewAll(int Offset, bool Selection);
  void ViewAll(TObject3D* Obj);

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
