// Comparison of texts without regard to case. SameText folds the ASCII letters only (key
// words of formulas, option names); the UTF-8 forms fold ASCII, Latin-1 and Cyrillic
// letters, for names users type (library entries, file names). Every other character
// compares as it is; bytes that are no valid UTF-8 count as U+FFFD.
#pragma once

#include <string>
#include <string_view>

bool SameText(std::string_view A, std::string_view B);

std::string LowerCaseUtf8(std::string_view Text);
bool SameTextUtf8(std::string_view A, std::string_view B);
