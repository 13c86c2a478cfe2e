/*
 * Keeps the settings tree in memory and moves it between its file and other instances.
 * Construction adds the message hook before the first load; Flush saves and broadcasts, and an
 * instance receiving the broadcast loads the file again and invokes its events. A single holder
 * guarded by a mutex owns the global environment, and an exit handler frees it and stops
 * GetAppEnvironment from making another.
 */
#include "persistence/AppEnvironment.h"

#include <cstdlib>
#include <mutex>
#include <random>

namespace {

struct TGlobalEnvironment {
  std::mutex Lock;
  std::unique_ptr<TAppEnvironment> Environment;
  bool Finalized = false;
  bool ExitHandler = false;
};

TGlobalEnvironment& Global()
{
  static TGlobalEnvironment* global = new TGlobalEnvironment; // outlives every user
  return *global;
}

void FreeGlobalEnvironment()
{
  TGlobalEnvironment& g = Global();
  // Declared outside the locked block, so the environment is destroyed, with its final flush,
  // after the mutex is released.
  std::unique_ptr<TAppEnvironment> env;
  {
    std::lock_guard<std::mutex> lock(g.Lock);
    env = std::move(g.Environment);
    g.Finalized = true;
  }
}

// The caller must hold g.Lock. The exit handler is registered once, however often the environment
// is replaced.
TAppEnvironment* CreateLocked(TGlobalEnvironment& g, const std::string& FileName, bool AutoUpdate)
{
  if (!g.ExitHandler) {
    std::atexit(FreeGlobalEnvironment);
    g.ExitHandler = true;
  }
  g.Environment = std::make_unique<TAppEnvironment>(FileName, AutoUpdate);
  return g.Environment.get();
}

uint32_t RandomInstanceNumber()
{
  std::random_device device;
  std::uniform_int_distribution<uint32_t> dist(0, 2147483646u);
  return dist(device);
}

} // namespace

TAppEnvironment::TAppEnvironment(std::string FileName, bool AutoUpdate)
    : FHandler(RandomInstanceNumber()), FData(std::make_unique<TXBSDoc>()), FFileName(std::move(FileName)),
      FAutoUpdate(AutoUpdate)
{
  if (FAutoUpdate) {
    FEvents = AddMessageHook([this](TMessage& m) { AppMessage(m); });
    if (!FFileName.empty())
      FSettingsNotificationMessage = RegisterWindowMessage("Mavor10Environment");
  }
  Load();
}

TAppEnvironment::~TAppEnvironment()
{
  if (FEvents)
    RemoveMessageHook(FEvents);
  try {
    Flush();
  } catch (...) {
  }
}

TXBSNode* TAppEnvironment::Section(std::string_view Name, bool Create)
{
  return Create ? FData->FindOrCreate(Name) : FData->FindNode(Name);
}

void TAppEnvironment::Load()
{
  if (FFileName.empty())
    return;
  try {
    FData->LoadFromFile(FFileName);
    // Reached only when the load did not throw, so a missing or damaged file raises no OnUpdate
    // here.
    FOnUpdate.Invoke(this);
  } catch (const EStreamError&) {
  }
}

void TAppEnvironment::Flush()
{
  // Without this check, handlers that flush on update would answer a broadcast with another, and
  // two instances could keep reloading each other.
  if (FOnUpdate.Invoking() || FOnExternalUpdate.Invoking() || FFileName.empty())
    return;
  FData->SaveToFile(FFileName);
  if (FAutoUpdate && FSettingsNotificationMessage)
    BroadcastMessage(FSettingsNotificationMessage, FHandler, 0);
}

void TAppEnvironment::AppMessage(TMessage& Message)
{
  // A message with this instance's own number is ignored, so a flush does not make its sender
  // reload.
  if (FSettingsNotificationMessage == 0 || Message.Msg != FSettingsNotificationMessage || Message.WParam == FHandler)
    return;
  Load();
  FOnExternalUpdate.Invoke(this);
  FOnUpdate.Invoke(this);
  Message.Handled = true;
}

void TAppEnvironment::LoadUserSettings(TUserSettings& Settings)
{
  TXBSNode* section = Section("UserSettings", true);
  Settings.LoadFrom(section->FindNode(Settings.ClassName()));
}

void TAppEnvironment::SaveUserSettings(const TUserSettings& Settings)
{
  TXBSNode* node = Section("UserSettings", true)->FindOrCreate(Settings.ClassName());
  // Drops entries of earlier saves that the settings no longer write.
  node->Clear();
  Settings.SaveTo(node);
}

TAppEnvironment* CreateAppEnvironment(const std::string& FileName, bool AutoUpdate)
{
  TGlobalEnvironment& g = Global();
  // Declared before the lock, so it is destroyed after the unlock and the replaced environment
  // flushes with the mutex free.
  std::unique_ptr<TAppEnvironment> previous;
  std::lock_guard<std::mutex> lock(g.Lock);
  previous = std::move(g.Environment);
  return CreateLocked(g, FileName, AutoUpdate);
}

TAppEnvironment* GetAppEnvironment()
{
  TGlobalEnvironment& g = Global();
  std::lock_guard<std::mutex> lock(g.Lock);
  if (!g.Environment && !g.Finalized)
    CreateLocked(g, std::string(), false);
  return g.Environment.get();
}
