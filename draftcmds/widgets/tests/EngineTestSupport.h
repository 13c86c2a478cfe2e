// A real 2D window driven by the real command engine, offscreen: a host that keeps
// the hint line, counts its refreshes and starts a posted command after the event
// (queued, as a host's message loop does), the command settings in memory, and the
// scripted events of the window's protocol.
#pragma once

#include "draft2d/widgets/tests/WindowTestSupport.h"
#include "draftcmds/engine/Engine.h"
#include "services/DynControlHolders.h"
#include "settings/ActionDataStorage.h"

#include <map>
#include <stdexcept>
#include <memory>
#include <string>
#include <vector>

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

// A panel whose number fields exist, found by caption (the last one of a caption).
class TFieldPanel : public TFakeParams {
public:
  std::map<std::string, std::shared_ptr<IDynNumEdit>> Fields;
  std::shared_ptr<IDynFloat> AddFloat(const std::string& Caption, double Value) override;
  std::shared_ptr<IDynInteger> AddInteger(const std::string& Caption, int Value) override;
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

// The engine on a window whose panel has number fields, at one pixel a millimetre,
// with the helpers the command tests share.
class TPanelEngineTest : public TEngineTest {
protected:
  void SetUp() override;

  template <class C>
  C& Start(const std::string& Name)
  {
    Cmd->StartCommand(Name);
    Idle();
    auto* c = dynamic_cast<C*>(Cmd->CurrentCommand());
    if (!c)
      throw std::runtime_error("not started: " + Name);
    return *c;
  }
  // What the panel does on a press: a check button flips, a group button goes down.
  void Press(const std::shared_ptr<IDynButton>& B);
  // A value typed into the field.
  void Type(const std::shared_ptr<IDynNumEdit>& F, double V);
  pugi::xml_node Settings(const std::string& Class) { return EHost->Storage.NodeByName(Class, true); }
  // The saved sub-command the class opens in.
  void SetMode(const std::string& Class, int Mode);

  std::shared_ptr<TFieldPanel> Panel;
};

