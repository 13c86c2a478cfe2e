// The real command engine on the workbench's view without a window, drawing on a
// raster canvas of 400 × 300 pixels as a window's paint box does, and what the host
// posted run after each event.
#pragma once

#include "draftcmds/engine/Workbench.h"
#include "draftcmds/tests/EngineFixture.h"

#include <deque>

class THeadlessViewTest : public TViewTest<THeadlessView2D> {
protected:
  void EditorMade() override;
  std::unique_ptr<THeadlessView2D> NewWindow() override;
  void Later(std::function<void()> F) override { FLater.push_back(std::move(F)); }
  void RunLater() override;
  void DropLater() override { FLater.clear(); }
  QImage Screen() const override;

private:
  std::deque<std::function<void()>> FLater;
};

using TEngineTest = TEngineTestOn<THeadlessViewTest>;
using TPanelEngineTest = TPanelEngineTestOn<THeadlessViewTest>;
