// The real command engine on a view of the view fixture (a window or a view without
// one): a host that keeps the hint line, counts its refreshes and has a posted command
// started after the event, the command settings in memory, the scripted events of a
// view's pixel protocol, and a panel whose number fields exist.
#pragma once

#include "draft2d/tests/ViewTestSupport.h"
#include "draftcmds/engine/Engine.h"
#include "services/DynControlHolders.h"
#include "settings/ActionDataStorage.h"

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

class TEngineHost : public TFakeHost {
public:
  TActionDataStorage Storage;
  TCommandEngine* Engine = nullptr;
  std::vector<std::pair<std::string, TInfoMessageKind>> Hints;
  int ControlUpdates = 0;
  int StateChanges = 0;
  // Puts the start of a posted command off until after the event.
  std::function<void(std::function<void()>)> Later;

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

template <class TFixture>
class TEngineTestOn : public TFixture {
protected:
  void SetUp() override
  {
    TFixture::SetUp();
    this->Window.reset();
    EHost = std::make_shared<TEngineHost>();
    EHost->Later = [this](std::function<void()> F) { this->Later(std::move(F)); };
    this->Host = EHost;
    Cmd = std::make_unique<TCommandEngine>(*this->Editor);
    EHost->Engine = Cmd.get();
    this->WindowEngine = Cmd.get();
    this->Window = this->NewWindow();
    this->PlainView();
    Idle();
  }
  void TearDown() override
  {
    this->Window.reset();
    this->DropLater();
    Cmd.reset();
    TFixture::TearDown();
  }

  // The events, at world points of the plain view.
  void Move(const Pnt& P)
  {
    const TCanvasPoint p = this->Pixel(P);
    this->Window->PaintBoxMouseMove(0, p.x, p.y);
  }
  void Click(const Pnt& P)
  {
    Move(P);
    const TCanvasPoint p = this->Pixel(P);
    this->Window->PaintBoxMouseDown(mbLeft2D, ssLeft, p.x, p.y);
    this->Window->PaintBoxMouseUp(mbLeft2D, 0, p.x, p.y);
    Idle();
  }
  void DoubleClick(const Pnt& P)
  {
    Move(P);
    this->Window->PaintBoxDblClick();
    Idle();
  }
  void Key(int Code)
  {
    int k = Code;
    this->Window->KeyDown2D(k, 0);
    Idle();
  }
  // Runs what the host put off after the event.
  void Idle() { this->RunLater(); }
  TcmCommand& Current() { return *Cmd->GetCurrentCommand(); }
  std::shared_ptr<IDynButton> PanelItem(const std::string& Caption) const { return this->Host->Params->Item(Caption); }
  TElement* AddCircle(const Pnt& Centre, double R)
  {
    TOkrSpec s;
    s.Circle = {Centre, R};
    TNotDrawGuard quiet;
    AddOkr(this->Layer(), s);
    return this->Layer().Items(this->Layer().Count() - 1);
  }

  std::shared_ptr<TEngineHost> EHost;
  std::unique_ptr<TCommandEngine> Cmd;
};

// The engine on a view whose panel has number fields, at one pixel a millimetre, with
// the helpers the command tests share.
template <class TFixture>
class TPanelEngineTestOn : public TEngineTestOn<TFixture> {
protected:
  void SetUp() override
  {
    TEngineTestOn<TFixture>::SetUp();
    this->Window.reset();
    Panel = std::make_shared<TFieldPanel>();
    this->EHost->Params = Panel;
    this->Window = this->NewWindow();
    this->PlainView();
    this->Idle();
  }

  template <class C>
  C& Start(const std::string& Name)
  {
    this->Cmd->StartCommand(Name);
    this->Idle();
    auto* c = dynamic_cast<C*>(this->Cmd->CurrentCommand());
    if (!c)
      throw std::runtime_error("not started: " + Name);
    return *c;
  }
  // What the panel does on a press: a check button flips, a group button goes down.
  void Press(const std::shared_ptr<IDynButton>& B)
  {
    B->SetDown(B->GetToggle() ? !B->GetDown() : true);
    if (auto f = B->GetOnChange())
      f(B.get());
    this->Idle();
  }
  // A value typed into the field.
  void Type(const std::shared_ptr<IDynNumEdit>& F, double V)
  {
    F->SetValue(V);
    F->SetFixed(true);
    if (auto f = F->GetOnChange())
      f(F.get());
    this->Idle();
  }
  pugi::xml_node Settings(const std::string& Class) { return this->EHost->Storage.NodeByName(Class, true); }
  // The saved sub-command the class opens in.
  void SetMode(const std::string& Class, int Mode)
  {
    pugi::xml_node n = Settings(Class);
    n.remove_child("SubCommand");
    n.append_child("SubCommand").text().set(Mode);
  }

  std::shared_ptr<TFieldPanel> Panel;
};
