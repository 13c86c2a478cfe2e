/*
 * Hands wheel events on value controls to the surrounding scroll area unless the control has the
 * focus. TakeWheelOnlyWithFocus finds or creates one guard object under the root and lets it cover
 * the root and the descendants that qualify. Covering marks the control, narrows its focus policy
 * and installs the guard as event filter, so the guard sees the wheel before the control does. The
 * filter then lets the event through, sends a re-aimed copy to the viewport, or leaves it ignored
 * for the parents.
 */
#include "widgets/WheelWithFocus.h"

#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

// Serves twice: as the guard's object name under its root and as the dynamic property that marks a
// covered control.
constexpr const char* GuardName = "WheelWithFocusGuard";

bool TakesWheelForValue(const QWidget* Widget)
{
  // A scroll bar is the scroll area's own: it should keep scrolling.
  if (qobject_cast<const QScrollBar*>(Widget))
    return false;
  // QScrollBar is itself a QAbstractSlider, so the test above has to come first.
  return qobject_cast<const QAbstractSpinBox*>(Widget) || qobject_cast<const QComboBox*>(Widget) ||
         qobject_cast<const QAbstractSlider*>(Widget);
}

QAbstractScrollArea* ScrollAreaAround(const QWidget* Widget)
{
  for (QWidget* w = Widget->parentWidget(); w; w = w->parentWidget()) {
    if (auto* area = qobject_cast<QAbstractScrollArea*>(w))
      return area;
    // The search ends at the control's own window: a dialog must not scroll an area in the window
    // behind it.
    if (w->isWindow())
      break;
  }
  return nullptr;
}

class TWheelGuard : public QObject {
public:
  explicit TWheelGuard(QObject* Parent) : QObject(Parent) { setObjectName(QLatin1String(GuardName)); }

  void Cover(QWidget* Control)
  {
    if (Control->property(GuardName).toBool())
      return;
    Control->setProperty(GuardName, true);
    // StrongFocus keeps focus by Tab and click and drops only the wheel. Other policies stay as
    // they are, so a control with NoFocus does not gain any.
    if (Control->focusPolicy() == Qt::WheelFocus)
      Control->setFocusPolicy(Qt::StrongFocus);
    Control->installEventFilter(this);
  }

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override
  {
    if (Event->type() != QEvent::Wheel)
      return false;
    // The cast holds because Cover, which installs this filter, accepts only widgets.
    auto* control = static_cast<QWidget*>(Watched);
    if (control->hasFocus())
      return false;
    auto* wheel = static_cast<QWheelEvent*>(Event);
    if (QAbstractScrollArea* area = ScrollAreaAround(control)) {
      QWidget* viewport = area->viewport();
      // The local position must be in the viewport's coordinates, not the control's; the global
      // position stays the same.
      const QPointF at = viewport->mapFromGlobal(wheel->globalPosition());
      QWheelEvent passed(at, wheel->globalPosition(), wheel->pixelDelta(), wheel->angleDelta(), wheel->buttons(),
                         wheel->modifiers(), wheel->phase(), wheel->inverted(), wheel->source());
      QCoreApplication::sendEvent(viewport, &passed);
      return true;
    }
    // Ignored, the application hands the wheel on to the parents.
    Event->ignore();
    return true;
  }
};

} // namespace

void TakeWheelOnlyWithFocus(QWidget* Root)
{
  if (!Root)
    return;
  // One guard per root, owned by it as a child. Only direct children are searched, so the guard of
  // a nested root is not taken for this one.
  auto* guard = Root->findChild<TWheelGuard*>(QLatin1String(GuardName), Qt::FindDirectChildrenOnly);
  if (!guard)
    guard = new TWheelGuard(Root);
  if (TakesWheelForValue(Root))
    guard->Cover(Root);
  for (QWidget* child : Root->findChildren<QWidget*>())
    if (TakesWheelForValue(child))
      guard->Cover(child);
}
