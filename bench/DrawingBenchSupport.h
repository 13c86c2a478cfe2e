// What the benches of drawers need around them: Qt's font system, which the drafting
// font measures texts in, and a windowless drafting workbench that is the current
// editor, with program and drawing settings of the bench's own.
#pragma once

#include "bench/FontSystemSupport.h"
#include "draft2d/base/EditorContext.h"
#include "draftcmds/engine/Workbench.h"
#include "drawings/settings/CreateDrawingsParams.h"
#include "settings/MvrParams.h"

#include <cstdlib>
#include <memory>

namespace bench_support {

// The workbench at the drafting scale Mstb, drawing nothing on screen.
struct TDrawingBench {
  explicit TDrawingBench(double Mstb = 0.1)
  {
    StartFontSystem();
    SetMvrParams(&Params);
    PreviousStore = SetCreateDrawingsParamsStore(&Store);
    W = MakeDraftWorkbench();
    Scope = std::make_unique<TEditorScope>(W->Editor().Context);
    W->Editor().Context.NotDraw = true;
    W->Editor().Context.Drafting.MstbTek = Mstb;
  }
  ~TDrawingBench()
  {
    Scope.reset();
    W.reset();
    SetCreateDrawingsParamsStore(PreviousStore);
    SetMvrParams(nullptr);
  }
  TDrawingBench(const TDrawingBench&) = delete;
  TDrawingBench& operator=(const TDrawingBench&) = delete;

  TMvrParams Params{"", false};
  TCreateDrawingsParamsStore Store;
  TCreateDrawingsParamsStore* PreviousStore = nullptr;
  std::unique_ptr<TDraftWorkbench> W;
  std::unique_ptr<TEditorScope> Scope;
};

} // namespace bench_support
