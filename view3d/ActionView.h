// What an interactive command needs of the view it works in: the scene controller, the
// OpenGL state it draws its overlays with, the stored picture shown instead of rendering,
// the system pointer, the cursor shape, the keyboard focus and the turns of a modal
// wait. The OpenGL control is the view of the program; a view without a window lets a
// command run as a script of points and keys, without a display. Positions are view
// pixels from the top left.
#pragma once

#include "platform/Point.h"

#include <QtCore/qnamespace.h>

class TDesigner3D;
struct TGLEntryPoints;

class IActionView {
public:
  virtual ~IActionView() = default;

  // The scene controller the commands work on; it outlives the commands of the view.
  virtual TDesigner3D* DS() const = 0;

  // A rendering context is current while the view paints; only then may GL be called.
  virtual bool RCAvailable() const = 0;
  virtual const TGLEntryPoints& GL() const = 0;
  // Samples per pixel of the view's surface (above 1: multisampled).
  virtual int Samples() const = 0;

  // The stored picture is shown instead of rendering.
  virtual bool DrawFromBitmap() const = 0;
  virtual void SetDrawFromBitmap(bool Value) = 0;
  // A picture is being traced into the view; AbortRendering stops it.
  virtual bool Rendering() const = 0;
  virtual void AbortRendering() = 0;

  virtual void SetCursorShape(Qt::CursorShape Shape) = 0;
  // Takes the keyboard focus when the view can hold it.
  virtual void TakeFocus() = 0;

  // The view is on the screen: the pointer's position over it means something.
  virtual bool ViewVisible() const = 0;
  // The system pointer in view pixels, and whether it lies over the view.
  virtual TPoint PointerPos() const = 0;
  virtual bool PointerInView() const = 0;
  // Puts the system pointer on (x, y); true when it is there afterwards.
  virtual bool SetPointerPos(int x, int y) = 0;
  // The width of the screen the view is on, in pixels.
  virtual int ScreenWidth() const = 0;

  // One turn of a modal wait: what is due for the program is handled (waiting for it
  // when nothing is). False when no turn can end the wait any more (the program is
  // closing).
  virtual bool ModalWait() = 0;
};
