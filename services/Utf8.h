// UTF-8 code points and the UTF-16 form of texts: the core keeps texts as UTF-8,
// several rules of the services (key hashing, the expression lexer) are stated per
// character, and the stored formats hold UTF-16LE.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The code point that starts at pos; pos moves past it. A malformed sequence, an
// encoded surrogate or a truncated tail reads as U+FFFD and moves one byte on.
char32_t NextCodePoint(std::string_view text, size_t& pos);

// Appends the UTF-8 form of cp (U+FFFD for values that are no scalar value).
void AppendUtf8(std::string& out, char32_t cp);

// Number of code points of text, read as NextCodePoint reads them.
size_t CodePointCount(std::string_view text);

// UTF-16 code units of a UTF-8 text. Bytes that are no valid UTF-8 become U+FFFD;
// an encoded lone surrogate (as Utf16ToUtf8 makes it) gives that code unit back.
std::u16string Utf8ToUtf16(std::string_view Text);
// UTF-8 of UTF-16 code units. A lone surrogate is kept as its three-byte form, so that
// text read from a file is written back unchanged.
std::string Utf16ToUtf8(std::u16string_view Text);
// Number of UTF-16 code units Utf8ToUtf16 gives, without building them.
size_t Utf16Length(std::string_view Text);
