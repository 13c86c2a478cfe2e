/*
 * Fills in the view fixture's hooks with a real window: a new window shares the fixture's host,
 * editor and engine and becomes current at once, and posted work waits in Qt's event queue until
 * it is run or dropped.
 */
#include "draft2d/widgets/tests/WindowTestSupport.h"

#include "draft2d/furniture2d/Relinking.h"
#include "draft2d/view/QImageCanvas.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMetaObject>

void TWindowTest::SetUp()
{
  // What an earlier case left on the clipboard.
  QGuiApplication::clipboard()->clear();
  TViewTest<TChild2D>::SetUp();
}

void TWindowTest::EditorMade()
{
  Editor->UpdateSelectedPanels = [](bool DeleteJoined) { ::UpdateSelectedPanels(DeleteJoined); };
}

std::unique_ptr<TChild2D> TWindowTest::NewWindow()
{
  auto w = std::make_unique<TChild2D>(Host, *Editor, *WindowEngine);
  w->resize(400, 300);
  w->ResizeCanvas(400, 300);
  w->ActivateChild();
  return w;
}

void TWindowTest::Later(std::function<void()> F)
{
  QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(F), Qt::QueuedConnection);
}

void TWindowTest::RunLater()
{
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
}

void TWindowTest::DropLater()
{
  // With no receiver named, waiting events of any object are dropped.
  QCoreApplication::removePostedEvents(nullptr);
}

QImage TWindowTest::Screen() const
{
  return Window->Canvas().Image().copy();
}
