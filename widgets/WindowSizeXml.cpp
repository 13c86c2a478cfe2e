/*
 * Moves a window's state and geometry between a live QWidget and its settings node, with
 * TWindowPlacement as the common form. Loading starts from the current placement, lets
 * LoadWindowPlacement work on it and applies the outcome.
 */
#include "widgets/WindowSizeXml.h"

#include "services/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {

TWindowPlacement Placement(const QWidget* form)
{
  TWindowPlacement p;
  // Minimized is tested first, so a window that carries both flags counts as minimized.
  if (form->windowState() & Qt::WindowMinimized)
    p.State = wsMinimized;
  else if (form->windowState() & Qt::WindowMaximized)
    p.State = wsMaximized;
  // x() and y() include the window frame, width() and height() do not. move() and resize() use the
  // same conventions, so a saved placement loads back without drifting.
  p.Left = form->x();
  p.Top = form->y();
  p.Width = form->width();
  p.Height = form->height();
  return p;
}

} // namespace

void LoadWindowSizeFromXml(QWidget* form, const pugi::xml_node& node)
{
  if (!node)
    return;
  QScreen* screen = form->screen() != nullptr ? form->screen() : QGuiApplication::primaryScreen();
  // With no screen at all, a desktop of 1048576 pixels each way stands in, large enough not to
  // constrain ordinary placements.
  const QSize desktop = screen != nullptr ? screen->geometry().size() : QSize(1 << 20, 1 << 20);
  TWindowPlacement p = Placement(form);
  LoadWindowPlacement(node, p, desktop.width(), desktop.height());
  switch (p.State) {
  case wsMinimized:
    form->setWindowState(Qt::WindowMinimized);
    return;
  case wsMaximized:
    form->setWindowState(Qt::WindowMaximized);
    return;
  case wsNormal:
    break;
  }
  // Back to the normal state before moving and resizing, so the geometry is given to a normal
  // window and not to a maximized or minimized one.
  form->setWindowState(Qt::WindowNoState);
  form->move(p.Left, p.Top);
  form->resize(p.Width, p.Height);
}

void SaveWindowSizeToXml(const QWidget* form, pugi::xml_node node)
{
  SaveWindowPlacement(node, Placement(form));
}
