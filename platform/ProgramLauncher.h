// Starting other programs. A program gets its file and its parameters as separate
// arguments, never as one command text, so a name with blanks or quotes cannot change
// what is run, and no shell comes in between. The launcher is a seam: tests install
// one that records.
#pragma once

#include <string>
#include <vector>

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
  std::string WorkingFolder;          // empty: the current one
};

class IProgramLauncher {
public:
  virtual ~IProgramLauncher() = default;
  // Starts the program without waiting for it; one of the codes above (or another
  // code of 32 and below for other failures).
  virtual int Launch(const TLaunchRequest& Request) = 0;
};

// The installed launcher, or the system one (posix_spawn, the child reaped when it ends).
IProgramLauncher& ProgramLauncher();
// Installs Launcher (nullptr: the system one) and returns the one installed before.
IProgramLauncher* SetProgramLauncher(IProgramLauncher* Launcher);

// Params split into arguments as a command line is: blanks separate, double quotes
// group (a doubled quote inside quotes is one quote).
std::vector<std::string> SplitParameters(const std::string& Params);
