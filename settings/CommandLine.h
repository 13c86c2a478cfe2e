// The program's command-line arguments and its "/switch" arguments.
#pragma once

#include <string>
#include <vector>

// The arguments after the program name: those given to SetCommandLineArgs, or the
// process's own when none were given.
std::vector<std::string> CommandLineArgs();
void SetCommandLineArgs(std::vector<std::string> Args);
// From main(): the arguments after argv[0].
void SetCommandLineArgs(int argc, char** argv);

// True when an argument is "/" followed by Switch (without regard to case).
bool HasCmdLineSwitch(const std::string& Switch);
