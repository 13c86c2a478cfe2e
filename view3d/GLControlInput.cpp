// The control's mouse and key input, handed to its input handlers in device pixels and
// virtual key codes.
#include "view3d/GLControl.h"

#include "kernel3d/Designer3D.h"
#include "services/Dialogs.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QWheelEvent>

#include <cmath>

// Qt's codes for 0 to 9 and A to Z are the character codes, which the virtual key codes share, so
// they pass through unchanged; function keys keep their distance from F1. Key_F3 gives vk::F1 + 2,
// and Key_5 gives vk::Numpad0 + 5 with the keypad flag but stays 0x35 without it. The result 0
// means that the key has no code here, and KeyEvent then leaves the event to Qt.
uint16_t VirtualKeyOfQtKey(int QtKey, bool Keypad)
{
  if (QtKey >= Qt::Key_0 && QtKey <= Qt::Key_9)
    return static_cast<uint16_t>(Keypad ? vk::Numpad0 + (QtKey - Qt::Key_0) : QtKey);
  if (QtKey >= Qt::Key_A && QtKey <= Qt::Key_Z)
    return static_cast<uint16_t>(QtKey);
  if (QtKey >= Qt::Key_F1 && QtKey <= Qt::Key_F24)
    return static_cast<uint16_t>(vk::F1 + (QtKey - Qt::Key_F1));
  switch (QtKey) {
  case Qt::Key_Backspace: return vk::Back;
  case Qt::Key_Tab:
  case Qt::Key_Backtab: return vk::Tab;
  case Qt::Key_Return:
  case Qt::Key_Enter: return vk::Return;
  case Qt::Key_Shift: return vk::Shift;
  case Qt::Key_Control: return vk::Control;
  case Qt::Key_Alt: return vk::Menu;
  case Qt::Key_Escape: return vk::Escape;
  case Qt::Key_Space: return vk::Space;
  case Qt::Key_PageUp: return vk::Prior;
  case Qt::Key_PageDown: return vk::Next;
  case Qt::Key_End: return vk::End;
  case Qt::Key_Home: return vk::Home;
  case Qt::Key_Left: return vk::Left;
  case Qt::Key_Up: return vk::Up;
  case Qt::Key_Right: return vk::Right;
  case Qt::Key_Down: return vk::Down;
  case Qt::Key_Insert: return vk::Insert;
  case Qt::Key_Delete: return vk::Delete;
  case Qt::Key_Cancel: return vk::Cancel;
  case Qt::Key_Comma: return vk::Comma;
  case Qt::Key_Asterisk: return vk::Multiply;
  case Qt::Key_Plus: return Keypad ? vk::Add : 0;
  case Qt::Key_Minus: return Keypad ? vk::Subtract : vk::OemMinus;
  case Qt::Key_Period: return Keypad ? vk::Decimal : vk::OemPeriod;
  case Qt::Key_Slash: return Keypad ? vk::Divide : 0;
  default: return 0;
  }
}

// Buttons is the set of buttons held down, so KeyEvent, whose events carry none, passes 0.
TShiftState ShiftStateOfQt(int Modifiers, int Buttons)
{
  TShiftState s = 0;
  if (Modifiers & Qt::ShiftModifier)
    s |= ssShift;
  if (Modifiers & Qt::AltModifier)
    s |= ssAlt;
  if (Modifiers & Qt::ControlModifier)
    s |= ssCtrl;
  if (Buttons & Qt::LeftButton)
    s |= ssLeft;
  if (Buttons & Qt::RightButton)
    s |= ssRight;
  if (Buttons & Qt::MiddleButton)
    s |= ssMiddle;
  return s;
}

namespace {

// The parameter named Qt does not hide the namespace, since a name before :: is looked up among
// namespaces and types only. On false, Button is left unset and must not be read.
bool ButtonOfQt(Qt::MouseButton Qt, TMouseButton& Button)
{
  switch (Qt) {
  case Qt::LeftButton: Button = mbLeft; return true;
  case Qt::RightButton: Button = mbRight; return true;
  case Qt::MiddleButton: Button = mbMiddle; return true;
  default: return false;
  }
}

} // namespace

// Qt reports positions in logical pixels; the ratio turns them into device pixels. 10.4 at a ratio
// of 1.5 is 15.6 and becomes 16. Positions turn negative when a drag leaves the control at the
// left or top, and lround takes these to the nearest pixel too.
TPoint TGLControl::DevicePoint(double X, double Y) const
{
  const double r = devicePixelRatioF();
  return {static_cast<int>(std::lround(X * r)), static_cast<int>(std::lround(Y * r))};
}

void TGLControl::ReportInputError(const std::exception& Error)
{
  WriteGLLog(std::string("Input handler failed: ") + Error.what());
  TDialogs::ErrBox(Error.what());
}

// False tells the calling Qt override to use the base class: no handler is set, or the button is
// not left, right or middle. True comes back even when the handler threw, because the error has
// been shown by then and the exception must not travel on through Qt's event loop.
bool TGLControl::MouseButtonEvent(QMouseEvent* Event, const TGLMouseEvent& Handler)
{
  TMouseButton button;
  if (!Handler || !ButtonOfQt(Event->button(), button))
    return false;
  const TPoint p = DevicePoint(Event->position().x(), Event->position().y());
  try {
    // On a release Qt no longer counts the released button in buttons(), so it arrives in the
    // button argument but not in the shift state.
    Handler(this, button, ShiftStateOfQt(Event->modifiers(), Event->buttons()), p.X, p.Y);
  } catch (const std::exception& e) {
    ReportInputError(e);
  }
  return true;
}

bool TGLControl::KeyEvent(QKeyEvent* Event, const TGLKeyEvent& Handler)
{
  if (!Handler)
    return false;
  uint16_t key = VirtualKeyOfQtKey(Event->key(), Event->modifiers() & Qt::KeypadModifier);
  if (key == 0)
    return false;
  TShiftState shift = ShiftStateOfQt(Event->modifiers(), 0);
  // Qt names Shift+Tab a key of its own.
  if (Event->key() == Qt::Key_Backtab)
    shift |= ssShift;
  try {
    Handler(this, key, shift);
  } catch (const std::exception& e) {
    ReportInputError(e);
  }
  // A handler consumes the key by setting it to 0; with any other value the base class gets the
  // event as well. Codes of 0 were turned away above, so a 0 here comes from the handler.
  return key == 0;
}

// QWidget::event would try to move the focus with Tab before keyPressEvent saw the key, so the key
// is passed on directly here.
bool TGLControl::event(QEvent* Event)
{
  // Tab belongs to the commands while they listen to keys, not to the focus chain.
  if (Event->type() == QEvent::KeyPress && (OnKeyDown || OnKeyUp)) {
    auto* key = static_cast<QKeyEvent*>(Event);
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
      keyPressEvent(key);
      return true;
    }
  }
  return QOpenGLWidget::event(Event);
}

void TGLControl::mousePressEvent(QMouseEvent* Event)
{
  if (!MouseButtonEvent(Event, OnMouseDown))
    QOpenGLWidget::mousePressEvent(Event);
}

// Qt sends a double click in place of the second press. Without this the handlers would get two
// releases for one press.
void TGLControl::mouseDoubleClickEvent(QMouseEvent* Event)
{
  // The commands tell double clicks themselves.
  if (!MouseButtonEvent(Event, OnMouseDown))
    QOpenGLWidget::mouseDoubleClickEvent(Event);
}

void TGLControl::mouseReleaseEvent(QMouseEvent* Event)
{
  if (!MouseButtonEvent(Event, OnMouseUp))
    QOpenGLWidget::mouseReleaseEvent(Event);
}

void TGLControl::mouseMoveEvent(QMouseEvent* Event)
{
  if (!OnMouseMove) {
    QOpenGLWidget::mouseMoveEvent(Event);
    return;
  }
  const TPoint p = DevicePoint(Event->position().x(), Event->position().y());
  try {
    OnMouseMove(this, ShiftStateOfQt(Event->modifiers(), Event->buttons()), p.X, p.Y);
  } catch (const std::exception& e) {
    ReportInputError(e);
  }
}

void TGLControl::wheelEvent(QWheelEvent* Event)
{
  if (!OnMouseWheel) {
    QOpenGLWidget::wheelEvent(Event);
    return;
  }
  const TPoint p = DevicePoint(Event->position().x(), Event->position().y());
  bool handled = false;
  try {
    OnMouseWheel(this, ShiftStateOfQt(Event->modifiers(), Event->buttons()), Event->angleDelta().y(), p, handled);
  } catch (const std::exception& e) {
    ReportInputError(e);
    // A failed handler counts as handled, so that the same wheel turn does not also scroll a
    // parent widget.
    handled = true;
  }
  Event->setAccepted(handled);
}

void TGLControl::keyPressEvent(QKeyEvent* Event)
{
  if (!KeyEvent(Event, OnKeyDown))
    QOpenGLWidget::keyPressEvent(Event);
}

void TGLControl::keyReleaseEvent(QKeyEvent* Event)
{
  if (!KeyEvent(Event, OnKeyUp))
    QOpenGLWidget::keyReleaseEvent(Event);
}

// ---- the view of the commands ----

void TGLControl::SetCursorShape(Qt::CursorShape Shape) { setCursor(Shape); }

void TGLControl::TakeFocus()
{
  if (parentWidget() && isEnabled() && focusPolicy() != Qt::NoFocus)
    setFocus();
}

TPoint TGLControl::PointerPos() const
{
  const QPointF local = mapFromGlobal(QCursor::pos());
  const double r = devicePixelRatioF();
  return {static_cast<int>(local.x() * r), static_cast<int>(local.y() * r)};
}

// Position and size are both in logical pixels here, so no ratio is applied. The far edges lie
// outside: a width of 100 accepts x from 0 to 99.
bool TGLControl::PointerInView() const
{
  const QPoint local = mapFromGlobal(QCursor::pos());
  return local.x() >= 0 && local.y() >= 0 && local.x() < width() && local.y() < height();
}

bool TGLControl::SetPointerPos(int x, int y)
{
  const double r = devicePixelRatioF();
  const QPoint p =
    mapToGlobal(QPoint(static_cast<int>(std::lround(x / r)), static_cast<int>(std::lround(y / r))));
  // Qt reports no failure of its own: the pointer is read back instead.
  QCursor::setPos(p);
  return QCursor::pos() == p;
}

int TGLControl::ScreenWidth() const
{
  const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
  if (!s)
    return width();
  return static_cast<int>(s->size().width() * s->devicePixelRatio());
}

// Sleeps while no event is pending, so a caller can loop on it without using the processor.
// Handlers run inside the call, so the caller must expect changed state afterwards.
bool TGLControl::ModalWait()
{
  QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  return !QCoreApplication::closingDown();
}
