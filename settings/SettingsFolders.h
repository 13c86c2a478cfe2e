// The folders the settings live in, fixed once per process: the program's folder,
// the settings folder ("Settings/" beside the program when someone put it there,
// otherwise "Mavor10/" under the user's configuration folder), and the user's
// folders that the shell names by number on the system the settings come from.
#pragma once

#include "platform/Exception.h"

#include <string>

// "Can not find application data directory" and other failures of the folders.
KD_DECLARE_EXCEPTION(ESettingsFolderError, Exception);

inline constexpr char PathDelim = '/';
// The folder named for the program under the user's folders.
inline constexpr const char* ProgramSubFolder = "Mavor10";

// Special folder numbers the callers ask for.
inline constexpr int CSIDL_PERSONAL = 5; // the user's documents
inline constexpr int CSIDL_APPDATA = 26; // the user's application data (settings)

// The program's folder with a trailing delimiter.
std::string ProgramFolder();
// The settings folder with a trailing delimiter; worked out (and created under the
// configuration folder) on first use.
std::string SettingsFolder();

// The special folder with a trailing delimiter: the XDG configuration folder for
// CSIDL_APPDATA, the XDG documents folder for CSIDL_PERSONAL. Raises
// ESettingsFolderError ("Can not find application data directory") when the folder
// cannot be told.
std::string GetSpecialFolderPath(int CSIDL);

// Tests and hosts that run the program elsewhere: fixes the program folder, a special
// folder, or the settings folder itself. An empty value returns to the default rule;
// the settings folder is worked out again on its next use.
void SetProgramFolder(const std::string& Folder);
void SetSpecialFolderPath(int CSIDL, const std::string& Folder);
void SetSettingsFolder(const std::string& Folder);

// Appends the delimiter when Path is not empty and lacks it.
std::string IncludeTrailingPathDelimiter(const std::string& Path);
// True when Path names an existing folder (links followed).
bool DirectoryExists(const std::string& Path);
// Creates the folder and its missing parents; false when it cannot.
bool ForceDirectories(const std::string& Path);
