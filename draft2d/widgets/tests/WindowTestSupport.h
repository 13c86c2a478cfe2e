// The fixture of the 2D window's tests: the view fixture's settings, dialogs, file
// dialogs and editor with one real window of 400 × 300 pixels, what was posted run by
// Qt's event loop, and the system's clipboard emptied of what an earlier case left.
#pragma once

#include "draft2d/tests/ViewTestSupport.h"
#include "draft2d/widgets/Child2D.h"

#include <memory>

class TWindowTest : public TViewTest<TChild2D> {
protected:
  void SetUp() override;

  void EditorMade() override;
  std::unique_ptr<TChild2D> NewWindow() override;
  void Later(std::function<void()> F) override;
  void RunLater() override;
  void DropLater() override;
  QImage Screen() const override;
};
