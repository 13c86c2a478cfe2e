// Conversion between the UTF-8 text of the core and the single-byte code pages of
// older files: tables and binary files of the system keep their text in the Windows
// code page (1251) or in the DOS code page (866) of a Russian installation.
#pragma once

#include <string>
#include <string_view>

inline constexpr int CodePageAnsi = 1251; // the system's ANSI code page
inline constexpr int CodePageOem = 866;   // the system's OEM (DOS) code page

// Decodes single-byte text of the code page into UTF-8. A byte the code page leaves
// undefined (0x98 of 1251) becomes the control character of its value (U+0098), so
// that any byte string survives a trip through text.
std::string CodePageToUtf8(std::string_view Text, int CodePage);

// Encodes UTF-8 text into the code page, one byte a character. A character the code
// page cannot hold, and every byte of malformed UTF-8, becomes "?"; the control
// characters that stand for undefined bytes become those bytes again.
std::string Utf8ToCodePage(std::string_view Text, int CodePage);
