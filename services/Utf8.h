// UTF-8 code points: the core keeps texts as UTF-8, while several rules of the
// services (key hashing, the expression lexer) are stated per character.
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
