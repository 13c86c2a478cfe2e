// Installs a table of drafting services for one test and puts the previous one back.
#pragma once

#include "draft2d/model/DraftServices.h"

class TDraftServicesScope {
public:
  explicit TDraftServicesScope(TDraftServices Services) : FSaved(DraftServices())
  {
    InstallDraftServices(std::move(Services));
  }
  ~TDraftServicesScope() { InstallDraftServices(std::move(FSaved)); }
  TDraftServicesScope(const TDraftServicesScope&) = delete;
  TDraftServicesScope& operator=(const TDraftServicesScope&) = delete;

private:
  TDraftServices FSaved;
};
