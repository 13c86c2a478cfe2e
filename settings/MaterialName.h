// Material strings of the furniture model: the name, a carriage return, the article.
#pragma once

#include <string>
#include <string_view>

// "%s (%s %s)" of the name, the translation of "Артикул" and the article; the name
// alone when there is no article.
std::string MaterialDisplayName(std::string_view Material);
// The text before the carriage return, trimmed; the whole string trimmed without one.
std::string ExtractMaterialName(std::string_view Material);
