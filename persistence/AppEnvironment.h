// The application environment: a process-wide tree of small shared settings (sections
// such as "ParamFurn", one per interactive command, "UserSettings"), held in an XBS
// document. With a file name it is loaded from and flushed to that file; in auto-update
// mode a flush broadcasts the registered message "Mavor10Environment" carrying this
// instance's number, and the other instances reload the file when it is dispatched to
// them (platform/WindowMessages.h).
#pragma once

#include "persistence/MulticastEvent.h"
#include "persistence/XBSObject.h"
#include "platform/WindowMessages.h"

#include <memory>
#include <string>

// Settings objects kept by the environment: their stored properties and public fields
// are saved. Nested settings are members of the owner, made and freed with it.
class TUserSettings : public TXBSObject {
  KD_PERSISTENT(TUserSettings, TXBSObject);

public:
  TUserSettings() { FUsePublic = true; }
};

class TAppEnvironment {
public:
  TAppEnvironment(std::string FileName, bool AutoUpdate);
  // Flushes; errors of that last save are lost.
  ~TAppEnvironment();
  TAppEnvironment(const TAppEnvironment&) = delete;
  TAppEnvironment& operator=(const TAppEnvironment&) = delete;

  // The root's child of that name: made when missing with Create, else nullptr.
  TXBSNode* Section(std::string_view Name, bool Create);
  // With a file name: loads it and invokes OnUpdate. Stream errors (missing, damaged
  // file) are ignored and leave the tree as the failed load left it.
  void Load();
  // With a file name and while no update notification runs: saves the file and, in
  // auto-update mode, broadcasts the update message.
  void Flush();
  void NotifyUpdate(void* Sender) { FOnUpdate.Invoke(Sender); }

  // From "UserSettings"/<class name>; a missing entry only sets the defaults.
  void LoadUserSettings(TUserSettings& Settings);
  // Into "UserSettings"/<class name>, replacing what was there; does not flush.
  void SaveUserSettings(const TUserSettings& Settings);

  TXBSDoc& Data() { return *FData; }
  const std::string& FileName() const { return FFileName; }
  bool AutoUpdate() const { return FAutoUpdate; }
  // The registered message; 0 unless in auto-update mode with a file name.
  uint32_t UpdateMessage() const { return FSettingsNotificationMessage; }
  // This instance's number, carried by its broadcasts.
  uint32_t Handler() const { return FHandler; }
  TMulticastEvent& OnUpdate() { return FOnUpdate; }
  TMulticastEvent& OnExternalUpdate() { return FOnExternalUpdate; }

private:
  void AppMessage(TMessage& Message);

  int FEvents = 0; // message hook, in auto-update mode
  uint32_t FHandler;
  std::unique_ptr<TXBSDoc> FData;
  std::string FFileName;
  uint32_t FSettingsNotificationMessage = 0;
  bool FAutoUpdate;
  TMulticastEvent FOnUpdate;
  TMulticastEvent FOnExternalUpdate;
};

// Makes a new environment the global one (the previous one is freed).
TAppEnvironment* CreateAppEnvironment(const std::string& FileName, bool AutoUpdate);
// The global environment, made without a file on first use; nullptr once the program
// has ended and freed it.
TAppEnvironment* GetAppEnvironment();
