// Text conversions at the edge of the stored formats. In memory all text is UTF-8; the
// stored forms use UTF-16LE (XBS, tagged streams) or the system's single-byte code page
// (older binary files, documents carried inside strings). The UTF-16 forms are those of
// services/Utf8.h.
#pragma once

#include "services/Utf8.h"

#include <string>
#include <string_view>

// The system's single-byte code page: Windows code page 1251 (Cyrillic). Every one of
// the 256 bytes maps to one character (the one unassigned byte, $98, to U+0098), so a
// byte string survives a trip through text unchanged.
std::string AnsiToUtf8(std::string_view Bytes);
// Characters without a byte in the code page become "?".
std::string Utf8ToAnsi(std::string_view Text);
