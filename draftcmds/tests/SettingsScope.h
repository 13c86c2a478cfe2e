// The program's settings object of a test: made with its defaults, current for the
// test's lifetime, the previous one put back afterwards.
#pragma once

#include "settings/MvrParams.h"

class TSettingsScope {
public:
  TSettingsScope() : FSaved(SetMvrParams(&FParams)) {}
  ~TSettingsScope() { SetMvrParams(FSaved); }
  TSettingsScope(const TSettingsScope&) = delete;
  TSettingsScope& operator=(const TSettingsScope&) = delete;
  TMvrParamsText& Text() { return FParams.Text(); }

private:
  TMvrParams FParams{"", false};
  TMvrParams* FSaved;
};
