// Case-insensitive comparison of UTF-8 text, for names users type (library entries,
// file names): ASCII, Latin-1 and Cyrillic letters fold to lower case, every other
// character compares as it is.
#pragma once

#include <string>
#include <string_view>

std::string LowerCaseUtf8(std::string_view Text);
bool SameTextUtf8(std::string_view A, std::string_view B);
