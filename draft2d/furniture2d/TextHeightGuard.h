// The settings' text height for the life of the guard. The sign builders take their
// heights from the sign settings (htxtrn), so it only reaches what reads the settings.
#pragma once

#include "settings/MvrParams.h"

class THSimStrGuard {
public:
  explicit THSimStrGuard(double H) : FParams(MvrParams())
  {
    if (FParams) {
      FSaved = FParams->Text().HSimStr;
      FParams->Text().HSimStr = H;
    }
  }
  ~THSimStrGuard()
  {
    if (FParams)
      FParams->Text().HSimStr = FSaved;
  }
  THSimStrGuard(const THSimStrGuard&) = delete;
  THSimStrGuard& operator=(const THSimStrGuard&) = delete;

private:
  TMvrParams* FParams;
  double FSaved = 0;
};
