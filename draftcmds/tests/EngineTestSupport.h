// A real 2D window driven by the real command engine, offscreen: a host that keeps
// the hint line, counts its refreshes and starts a posted command after the event
// (queued, as a host's message loop does), the command settings in memory, and the
// scripted events of the window's protocol.
#pragma once

#include "draft2d/widgets/tests/WindowTestSupport.h"
#include "draftcmds/engine/Engine.h"
#include "view3d/ActionDataStorage.h"
#include "services/DynControlHolders.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

// A panel whose number fields exist, found by caption (the last one of a caption).
class TFieldPanel : public TFakeParams {
public:
  std::map<std::string, std::shared_ptr<IDynNumEdit>> Fields;
  std::shared_ptr<IDynFloat> AddFloat(const std::string& Caption, double Value) override
  {
    auto f = std::make_shared<TDynNumberHolder<IDynFloat>>();
    f->SetHint(Caption);
    f->SetValue(Value);
    Fields[Caption] = f;
    return f;
  }
  std::shared_ptr<IDynInteger> AddInteger(const std::string& Caption, int Value) override
  {
    auto f = std::make_shared<TDynNumberHolder<IDynInteger>>();
    f->SetHint(Caption);
    f->SetValue(Value);
    Fields[Caption] = f;
    return f;
  }
};

class TEngineHost : public TFakeHost {
public:
  TActionDataStorage Storage;
  TCommandEngine* Engine = nullptr;
  std::vector<std::pair<std::string, TInfoMessageKind>> Hints;
  int ControlUpdates = 0;
  int StateChanges = 0;

  TActionDataStorage* GetDataStorage() override { return &Storage; }
  void ShowHint(const std::string& Text, TInfoMessageKind Kind) override { Hints.emplace_back(Text, Kind); }
  std::string GetHintText() override { return Hints.empty() ? std::string() : Hints.back().first; }
  void UpdateControls() override { ++ControlUpdates; }
  void StateChanged() override;
  const std::string& Hint() const;
  TInfoMessageKind HintKind() const { return Hints.empty() ? imkInfo : Hints.back().second; }
};

class TEngineTest : public TWindowTest {
protected:
  void SetUp() override;
  void TearDown() override;

  // The events, at world points of the plain view.
  void Click(const Pnt& P);
  void Move(const Pnt& P);
  void DoubleClick(const Pnt& P);
  void Key(int Code);
  // Runs what the host queued after the event.
  void Idle();
  TcmCommand& Current() { return *Cmd->GetCurrentCommand(); }
  std::shared_ptr<IDynButton> PanelItem(const std::string& Caption) const { return Host->Params->Item(Caption); }
  TElement* AddCircle(const Pnt& Centre, double R);
  QImage Screen() const;

  std::shared_ptr<TEngineHost> EHost;
  std::unique_ptr<TCommandEngine> Cmd;
};
