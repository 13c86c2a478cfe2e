// Small text routines of the run-time library that the services rely on.
#pragma once

#include <string>
#include <string_view>

// Removes leading and trailing blanks and control characters (codes up to 32).
std::string Trim(std::string_view text);

// Every occurrence of what replaced by with.
std::string ReplaceAll(std::string_view text, std::string_view what, std::string_view with);
