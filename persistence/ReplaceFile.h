// Saving a file so that an interrupted save never damages it: the contents go into a
// new file in the same folder, which is flushed to disk and then renamed over the old
// file. The new file takes the permissions of the old one; a link is followed, so the
// link stays a link. The new file's name starts with "." and the old file's name, so
// that a save killed before its rename leaves a file the next save of that file knows
// and removes.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

// Writer fills the new file and answers whether it succeeded. The result is 0, or the
// errno of the failure (EIO when the writer failed without one); the old file is then
// unchanged and no new file is left behind. An old file that may not be written (no
// write bit in its mode, even for root, or none for this user) is refused with EACCES
// before Writer is called.
int WriteFileReplacing(const std::string& FileName, const std::function<bool(std::FILE* File)>& Writer);

// A file that failed to load is copied beside itself as "<name>.damaged" (over an older
// copy) before the program writes its own defaults over it, so that what the file held
// is not lost. True when the copy was made.
bool KeepDamagedCopy(const std::string& FileName);

// Copies Source over Target through WriteFileReplacing, so that a copy cut short leaves
// no half file; false when Source cannot be read or Target not replaced.
bool CopyFileReplacing(const std::string& Source, const std::string& Target);
