/*
 * Drives the command engine through a 2D window and Qt's event loop. Points of the drawing are
 * turned into pixels and handed to the window's own mouse handlers, and Idle then runs whatever
 * was posted. The host answers a state change by queuing the engine's posted command, so that
 * command starts in a later pass of the loop. Host, engine and window are connected in that order,
 * and the panel variant builds the window again once the host has its panel.
 */
#include "draftcmds/widgets/tests/EngineTestSupport.h"

#include "draft2d/view/QImageCanvas.h"

#include <QCoreApplication>
#include <QMetaObject>

void TEngineHost::StateChanged()
{
  ++StateChanges;
  TCommandEngine* e = Engine;
  // Queued, so the command starts after the present call has returned. The lambda holds a plain
  // pointer, so the engine must outlive the event.
  QMetaObject::invokeMethod(
      QCoreApplication::instance(), [e] { e->StartPostedCommand(); }, Qt::QueuedConnection);
}

const std::string& TEngineHost::Hint() const
{
  // Static, so the returned reference stays valid when there is no hint.
  static const std::string none;
  return Hints.empty() ? none : Hints.back().first;
}

std::shared_ptr<IDynFloat> TFieldPanel::AddFloat(const std::string& Caption, double Value)
{
  auto f = std::make_shared<TDynNumberHolder<IDynFloat>>();
  f->SetHint(Caption);
  f->SetValue(Value);
  // A field with the same caption replaces the earlier one.
  Fields[Caption] = f;
  return f;
}

std::shared_ptr<IDynInteger> TFieldPanel::AddInteger(const std::string& Caption, int Value)
{
  auto f = std::make_shared<TDynNumberHolder<IDynInteger>>();
  f->SetHint(Caption);
  f->SetValue(Value);
  Fields[Caption] = f;
  return f;
}

void TEngineTest::SetUp()
{
  TWindowTest::SetUp();
  // The base fixture's window was made without an engine, so it is replaced once WindowEngine is
  // set.
  Window.reset();
  EHost = std::make_shared<TEngineHost>();
  Host = EHost;
  Cmd = std::make_unique<TCommandEngine>(*Editor);
  EHost->Engine = Cmd.get();
  WindowEngine = Cmd.get();
  Window = NewWindow();
  PlainView();
  Idle();
}

void TEngineTest::TearDown()
{
  Window.reset();
  // A null receiver drops the events of all objects. This must come before the engine goes, as
  // queued calls still point to it.
  QCoreApplication::removePostedEvents(nullptr);
  Cmd.reset();
  TWindowTest::TearDown();
}

void TEngineTest::Idle()
{
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
}

void TEngineTest::Move(const Pnt& P)
{
  const TCanvasPoint p = Pixel(P);
  Window->PaintBoxMouseMove(0, p.x, p.y);
}

void TEngineTest::Click(const Pnt& P)
{
  Move(P);
  const TCanvasPoint p = Pixel(P);
  Window->PaintBoxMouseDown(mbLeft2D, ssLeft, p.x, p.y);
  Window->PaintBoxMouseUp(mbLeft2D, 0, p.x, p.y);
  Idle();
}

void TEngineTest::DoubleClick(const Pnt& P)
{
  // The double click carries no position, so the move supplies it.
  Move(P);
  Window->PaintBoxDblClick();
  Idle();
}

void TEngineTest::Key(int Code)
{
  int k = Code;
  Window->KeyDown2D(k, 0);
  Idle();
}

TElement* TEngineTest::AddCircle(const Pnt& Centre, double R)
{
  TOkrSpec s;
  s.Circle = {Centre, R};
  TNotDrawGuard quiet;
  AddOkr(Layer(), s);
  return Layer().Items(Layer().Count() - 1);
}

QImage TEngineTest::Screen() const
{
  return Window->Canvas().Image().copy();
}

void TPanelEngineTest::SetUp()
{
  TEngineTest::SetUp();
  Window.reset();
  Panel = std::make_shared<TFieldPanel>();
  EHost->Params = Panel;
  Window = NewWindow();
  PlainView();
  Idle();
}

void TPanelEngineTest::Press(const std::shared_ptr<IDynButton>& B)
{
  B->SetDown(B->GetToggle() ? !B->GetDown() : true);
  if (auto f = B->GetOnChange())
    f(B.get());
  Idle();
}

void TPanelEngineTest::Type(const std::shared_ptr<IDynNumEdit>& F, double V)
{
  F->SetValue(V);
  // Value and fixed state are both set before the handler runs, so it sees them together.
  F->SetFixed(true);
  if (auto f = F->GetOnChange())
    f(F.get());
  Idle();
}

void TPanelEngineTest::SetMode(const std::string& Class, int Mode)
{
  pugi::xml_node n = Settings(Class);
  // The old node is removed first, so the mode is not stored twice.
  n.remove_child("SubCommand");
  n.append_child("SubCommand").text().set(Mode);
}
