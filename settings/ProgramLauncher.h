// Starting other programs. A program gets its file and its parameters as separate
// arguments, never as one command text, so a name with blanks or quotes cannot
// change what is run. The launcher is a seam: tests install one that records.
#pragma once

#include <string>
#include <vector>

class TMvrParams;

// Result codes as the callers report them: above 32 is success.
inline constexpr int LaunchOk = 33;
inline constexpr int LaunchOutOfResources = 8;
inline constexpr int LaunchFileNotFound = 2;
inline constexpr int LaunchPathNotFound = 3;
inline constexpr int LaunchAccessDenied = 5;
inline constexpr int LaunchBadFormat = 11;

struct TLaunchRequest {
  std::string Program;                // full path of the program
  std::vector<std::string> Arguments; // without the program
  std::string WorkingFolder;
};

class IProgramLauncher {
public:
  virtual ~IProgramLauncher() = default;
  // Starts the program without waiting for it; one of the codes above (or another
  // code of 32 and below for other failures).
  virtual int Launch(const TLaunchRequest& Request) = 0;
};

IProgramLauncher& ProgramLauncher();
// Installs Launcher (nullptr: the system one) and returns the one installed before.
IProgramLauncher* SetProgramLauncher(IProgramLauncher* Launcher);

// Params split into arguments as a command line is: blanks separate, double quotes
// group (a doubled quote inside quotes is one quote).
std::vector<std::string> SplitParameters(const std::string& Params);

// A program name without a folder is taken from the program folder; a non-empty
// FileName is the first argument, the parameters follow. A failure is shown in an
// error box and gives false.
bool RunApplication(TMvrParams& Params, const std::string& ExeName, const std::string& FileName,
                    const std::string& Parameters);
