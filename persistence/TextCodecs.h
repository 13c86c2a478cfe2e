// Text conversions at the edge of the stored formats. In memory all text is UTF-8; the
// stored forms use UTF-16LE (XBS, tagged streams) or the system's single-byte code page
// (older binary files, documents carried inside strings).
#pragma once

#include <string>
#include <string_view>

// UTF-16 code units of a UTF-8 text. Bytes that are no valid UTF-8 become U+FFFD;
// an encoded lone surrogate (as Utf16ToUtf8 makes it) gives that code unit back.
std::u16string Utf8ToUtf16(std::string_view Text);
// UTF-8 of UTF-16 code units. A lone surrogate is kept as its three-byte form, so that
// text read from a file is written back unchanged.
std::string Utf16ToUtf8(std::u16string_view Text);
// Number of UTF-16 code units Utf8ToUtf16 gives, without building them.
size_t Utf16Length(std::string_view Text);

// The system's single-byte code page: Windows code page 1251 (Cyrillic). Every one of
// the 256 bytes maps to one character (the one unassigned byte, $98, to U+0098), so a
// byte string survives a trip through text unchanged.
std::string AnsiToUtf8(std::string_view Bytes);
// Characters without a byte in the code page become "?".
std::string Utf8ToAnsi(std::string_view Text);
