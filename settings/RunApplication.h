// Starting the system's helper programs with a file and parameters from the settings,
// through the launcher of the platform layer.
#pragma once

#include "platform/ProgramLauncher.h"

#include <string>
#include <vector>

class TMvrParams;

// A program name without a folder is taken from the program folder; a non-empty
// FileName is the first argument, the parameters follow. A failure is shown in an
// error box and gives false.
bool RunApplication(TMvrParams& Params, const std::string& ExeName, const std::string& FileName,
                    const std::string& Parameters);
