// The keyboard input of the 2D window, its pointer capture and its typed cursor
// offsets; what the input does lies in the view's model side.
#include "draft2d/widgets/Child2D.h"

#include "draft2d/widgets/Child2DBind.h"
#include "services/Dialogs.h"
#include "widgets/CursorOffsetForm.h"

#include <QKeyEvent>

bool TChild2D::AskOffsetPolar(double& Dist, double& Angle)
{
  return InputOffsetPolar(Dist, Angle, this);
}

bool TChild2D::AskOffsetDxDy(double& Dx, double& Dy)
{
  return InputOffsetDxDy(Dx, Dy, this);
}

void TChild2D::PointerCaptured(bool Captured)
{
  if (!Captured) {
    FPaintBox->releaseMouse();
    return;
  }
  // Focus is taken only where the policy allows it; the grab then keeps moves and the release
  // coming to the paint box even outside its bounds.
  if (focusPolicy() != Qt::NoFocus)
    setFocus();
  FPaintBox->grabMouse();
}

namespace {

int KeyCodeOf(const QKeyEvent& E)
{
  // Qt reports the same key value for both plus keys, so the keypad modifier alone separates
  // Key2D::Add from '+'.
  const bool pad = E.modifiers() & Qt::KeypadModifier;
  switch (E.key()) {
  case Qt::Key_Return:
  case Qt::Key_Enter:
    return Key2D::Enter;
  case Qt::Key_Space:
    return Key2D::Space;
  case Qt::Key_Left:
    return Key2D::Left;
  case Qt::Key_Up:
    return Key2D::Up;
  case Qt::Key_Right:
    return Key2D::Right;
  case Qt::Key_Down:
    return Key2D::Down;
  case Qt::Key_Alt:
    return Key2D::Alt;
  case Qt::Key_Asterisk:
    return pad ? Key2D::Multiply : '*';
  case Qt::Key_Plus:
    return pad ? Key2D::Add : '+';
  case Qt::Key_Minus:
    return pad ? Key2D::Subtract : '-';
  default:
    // Codes below 0x100 pass unchanged, so the A key gives 0x41; F1, 0x01000030 in Qt, gives 0.
    return E.key() < 0x100 ? E.key() : 0;
  }
}

TShiftState KeyShift(const QKeyEvent& E)
{
  return ShiftOf(E.modifiers(), Qt::NoButton);
}

} // namespace

void TChild2D::keyPressEvent(QKeyEvent* Event)
{
  int key = KeyCodeOf(*Event);
  const TShiftState shift = KeyShift(*Event);
  // With Alt held, other keys stop here, before both the view and the base class; Alt itself goes
  // on.
  if ((shift & ssAlt) && key != Key2D::Alt)
    return;
  try {
    KeyDown2D(key, shift);
  } catch (const std::exception& e) {
    // Exceptions must not escape into Qt's event loop; the zeroed key also keeps the base class
    // from handling the failed press.
    TDialogs::ErrBox(e.what());
    key = 0;
  }
  if (key != 0)
    TCustomChild::keyPressEvent(Event);
}

void TChild2D::keyReleaseEvent(QKeyEvent* Event)
{
  // Unlike a press, a release reaches the base class first and unconditionally, with no Alt
  // filter.
  TCustomChild::keyReleaseEvent(Event);
  int key = KeyCodeOf(*Event);
  try {
    KeyUp2D(key, KeyShift(*Event));
  } catch (const std::exception& e) {
    TDialogs::ErrBox(e.what());
  }
}
