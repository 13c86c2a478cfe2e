#include "draftcmds/tests/EngineTestSupport.h"

#include "draft2d/furniture2d/Relinking.h"
#include "draft2d/view/QImageCanvas.h"

#include <stdexcept>

void THeadlessViewTest::EditorMade()
{
  Editor->UpdateSelectedPanels = [](bool DeleteJoined) { ::UpdateSelectedPanels(DeleteJoined); };
}

std::unique_ptr<THeadlessView2D> THeadlessViewTest::NewWindow()
{
  auto v = std::make_unique<THeadlessView2D>(*Editor, *WindowEngine, Host);
  v->SetCanvas(std::make_unique<TQImageCanvas>(400, 300));
  v->Activate();
  // A view made current starts its editor afresh, as an activated window does.
  TEditorScope scope(Editor->Context);
  Editor->Commands().PostCommand(CmdClass::Default);
  return v;
}

void THeadlessViewTest::RunLater()
{
  // What runs may put off more; it runs in the same turn, as a message loop's does.
  while (!FLater.empty()) {
    std::function<void()> f = std::move(FLater.front());
    FLater.pop_front();
    f();
  }
}

QImage THeadlessViewTest::Screen() const
{
  auto* canvas = dynamic_cast<TQImageCanvas*>(Window->Canvas());
  if (!canvas)
    throw std::logic_error("the view has no raster canvas");
  return canvas->Image().copy();
}
