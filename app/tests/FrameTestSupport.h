// Stand-ins for the frames' tests: the furniture-materials library answering from a
// queue, and a fastener chooser that hands out prepared fasteners.
#pragma once

#include "app/ClosedLibraries.h"
#include "app/frames/FrameKernel.h"

#include <deque>
#include <memory>
#include <string>

class TQueuedPluvet : public IPluvetDll {
public:
  void GetFurnitureMaterialBase(std::shared_ptr<IFurnMaterialBase>& Base) override { Base.reset(); }
  void GetButtMaterialBase(std::shared_ptr<IButtMaterialBase>& Base) override { Base.reset(); }
  // The next queued answer; empty (cancelled) when none is left.
  std::string ChooseFurnitureItem() override
  {
    ++Asked;
    if (Answers.empty())
      return {};
    std::string answer = Answers.front();
    Answers.pop_front();
    return answer;
  }

  std::deque<std::string> Answers;
  int Asked = 0;
};

// Installed while it lives.
class TFakeFrameLibraries : public TPlatformMakerLibraries {
public:
  TFakeFrameLibraries() : Pluvet(std::make_shared<TQueuedPluvet>()) { FPrevious = SetMakerLibraries(this); }
  ~TFakeFrameLibraries() override { SetMakerLibraries(FPrevious); }
  TFakeFrameLibraries(const TFakeFrameLibraries&) = delete;
  TFakeFrameLibraries& operator=(const TFakeFrameLibraries&) = delete;

  void InitPluvetDll(std::shared_ptr<IPluvetDll>& Intf, const TMakerCallContext&) override { Intf = Pluvet; }
  void GetCutName(std::string& Name, const TMakerCallContext&) override { Name = CutName; }
  void GetPocketName(std::string& Name, const TMakerCallContext&) override { Name = PocketName; }

  std::shared_ptr<TQueuedPluvet> Pluvet;
  std::string CutName;
  std::string PocketName;

private:
  IMakerLibraries* FPrevious;
};

// The platform's libraries reading the catalogue of Folder whatever the settings say;
// installed while they live.
class TCatalogueLibraries : public TPlatformMakerLibraries {
public:
  explicit TCatalogueLibraries(std::string Folder) : FFolder(std::move(Folder)) { FPrevious = SetMakerLibraries(this); }
  ~TCatalogueLibraries() override { SetMakerLibraries(FPrevious); }
  TCatalogueLibraries(const TCatalogueLibraries&) = delete;
  TCatalogueLibraries& operator=(const TCatalogueLibraries&) = delete;

  void InitPluvetDll(std::shared_ptr<IPluvetDll>& Intf, const TMakerCallContext& Context) override
  {
    TPlatformMakerLibraries::InitPluvetDll(Intf, Here(Context));
  }
  void GetCutName(std::string& Name, const TMakerCallContext& Context) override
  {
    TPlatformMakerLibraries::GetCutName(Name, Here(Context));
  }
  void GetPocketName(std::string& Name, const TMakerCallContext& Context) override
  {
    TPlatformMakerLibraries::GetPocketName(Name, Here(Context));
  }

private:
  TMakerCallContext Here(TMakerCallContext Context) const
  {
    Context.SettingsFolder = FFolder;
    return Context;
  }
  std::string FFolder;
  IMakerLibraries* FPrevious;
};

// Hands out copies of Next (nothing chosen while it is empty) and records the calls.
struct TFakeFastChooser {
  std::unique_ptr<TParamFastener> Next;
  int Calls = 0;
  TFastKindSet LastFilter = 0;
  const TParamFastener* LastCurrent = nullptr;

  TSelectFastFunc Func();
};
