// The command engine on the workbench's view without a window: the settings and the
// dialog answers of a test, and the scripted events at world points of its plain view
// (one drawing unit a pixel).
#pragma once

#include "draft2d/elements/Primitives.h"
#include "draft2d/model/OblBufer.h"
#include "draft2d/model/OblOkn.h"
#include "draftcmds/engine/Workbench.h"
#include "services/DialogAnswerer.h"
#include "settings/MvrParams.h"
#include "settings/DraftingState.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

class THeadlessEngineTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    Params = std::make_unique<TMvrParams>("", false);
    Params->Drafting().ZoomFactor = 1.4;
    SetMvrParams(Params.get());
    Answers = std::make_unique<TDialogAnswerer>();
    W = MakeDraftWorkbench();
    Editor = &W->Editor();
    Cmd = &W->Engine();
    EHost = &W->Host();
    Scope = std::make_unique<TEditorScope>(Editor->Context);
  }
  void TearDown() override
  {
    Scope.reset();
    W.reset();
    Answers.reset();
    SetMvrParams(nullptr);
    Params.reset();
  }

  void Move(const Pnt& P) { W->View().Move(P); }
  void Click(const Pnt& P) { W->View().Click(P); }
  void Key(int Code) { W->View().Key(Code); }
  void Idle() { W->View().Idle(); }
  TcmCommand& Current() { return *Cmd->GetCurrentCommand(); }
  TOblBufer& Layer() const { return *W->View().OknObl().TekBufer(); }
  // A line of line type 1 in the current layer.
  TElement* AddLine(const Pnt& A, const Pnt& B)
  {
    TNotDrawGuard quiet;
    AddLin(Layer(), TLinSpec{.Seg = {A, B}});
    return Layer().Items(Layer().Count() - 1);
  }
  // A new layer of the current view holding one line.
  TOblBufer* AddLayerWithLine(const std::string& Name)
  {
    TOblWid& view = *W->View().OknObl().TekView();
    TOblBufer* layer = view.AddS(view.Count(), Name, true);
    view.FillOblSloi();
    TNotDrawGuard quiet;
    AddLin(*layer, TLinSpec{.Seg = {{0, 0}, {5, 5}}});
    return layer;
  }

  std::unique_ptr<TMvrParams> Params;
  std::unique_ptr<TDialogAnswerer> Answers;
  std::unique_ptr<TDraftWorkbench> W;
  T2DEditor* Editor = nullptr;
  TCommandEngine* Cmd = nullptr;
  THeadlessHost* EHost = nullptr;
  std::unique_ptr<TEditorScope> Scope;
};
