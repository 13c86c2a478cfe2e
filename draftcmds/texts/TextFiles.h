// Plain text files of drafting lines: read whole with byte-order-mark detection (a
// mark selects UTF-8 or UTF-16; without one, UTF-8 when the bytes are valid UTF-8,
// else the single-byte code page of the older files) and written whole, one line per
// line, in that single-byte code page so that the files stay readable by the older
// program.
#pragma once

#include "platform/Exception.h"

#include <string>
#include <vector>

// A text file could not be read or written; the message names the file and the reason.
KD_DECLARE_EXCEPTION(ETextFileError, Exception);

// The lines of the file (a final line break gives no empty last line).
std::vector<std::string> ReadTextLines(const std::string& FileName);
// Through WriteFileReplacing: an interrupted save leaves the old file whole.
void WriteTextLines(const std::string& FileName, const std::vector<std::string>& Lines);
// The same in UTF-8, for the program's own files that any text must survive.
void WriteUtf8Lines(const std::string& FileName, const std::vector<std::string>& Lines);
