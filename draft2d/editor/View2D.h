// What the drafting commands need of the drawing view they run in: the 2D window
// implements it, and a view without a window (a workbench, a test script of points
// and keys) does too, so that no command depends on a window toolkit.
#pragma once

#include "draft2d/base/DraftRecords.h"
#include "draft2d/editor/CommandEngine.h"
#include "draft2d/view/DraftCanvas.h"

#include <cstdint>
#include <memory>

class IDynParameters;
class IMainForm;
class TMaspntRastr;
class TOblOkn;
struct TParCanvas;

class I2DView {
public:
  virtual ~I2DView() = default;

  // The view's number, unique in the process.
  virtual uint32_t UID() const = 0;
  // The host the view is shown in, and its parameter panel.
  virtual IMainForm& MainForm() const = 0;
  virtual const std::shared_ptr<IDynParameters>& Params() const = 0;
  // The view's document and its own copy of the view transform.
  virtual TOblOkn& OknObl() const = 0;
  virtual TParCanvas& ParamCanvas() const = 0;
  // The snap points collected from the view's elements.
  virtual TMaspntRastr& Snaps() = 0;
  // The mouse pointer's shape (1 the default cross).
  virtual void SetTekCursor(int Kind) = 0;
  // The pixel the cursor was last put at, and a pointer move to a pixel.
  virtual TCanvasPoint MouseMoveCoord() const = 0;
  virtual void PaintBoxMouseMove(TShiftState Shift, int X, int Y) = 0;
  // Draws the whole document anew.
  virtual void RepaintAll() = 0;
  // The state of the view's pop-up items follows the current command.
  virtual void UpdatePopupItems() = 0;
  // Puts the cursor on p (moving the pointer there when ChangeCursorPos).
  virtual void gdwmrk(Pnt p, bool ChangeCursorPos) = 0;
};
