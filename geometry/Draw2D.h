// The drawing target of the plane elements: separate lines or line strips of 2D
// vertices in the caller's current colour and transformation. The 3D view puts its
// OpenGL target in place while it draws; the geometry core itself links no graphics.
#pragma once

// The primitive codes are those of the immediate-mode lines and line strips.
enum TDrawPrimitive2D : int { dpLines = 1, dpLineStrip = 3 };

class IDraw2D {
public:
  virtual ~IDraw2D() = default;
  virtual void Begin(TDrawPrimitive2D mode) = 0;
  virtual void Vertex2d(double x, double y) = 0;
  virtual void End() = 0;
};

// The target of the calling thread, like a current rendering context; nil (the default)
// makes drawing do nothing.
IDraw2D* CurrentDraw2D();
void SetCurrentDraw2D(IDraw2D* target);

// Begin on creation, End on every way out, exceptions included.
class TDraw2DPrimitive {
public:
  TDraw2DPrimitive(IDraw2D& target, TDrawPrimitive2D mode) : FTarget(target) { FTarget.Begin(mode); }
  ~TDraw2DPrimitive() { FTarget.End(); }
  TDraw2DPrimitive(const TDraw2DPrimitive&) = delete;
  TDraw2DPrimitive& operator=(const TDraw2DPrimitive&) = delete;
  void Vertex(double x, double y) { FTarget.Vertex2d(x, y); }

private:
  IDraw2D& FTarget;
};
