// Material strings of the furniture model: the name, a carriage return, the article.
#pragma once

#include <string>
#include <string_view>

// Name, a carriage return and Article; Name alone when Article is empty.
std::string MakeMaterialName(std::string_view Name, std::string_view Article);
// Display form "%s (%s %s)": name, translated "Артикул", article. Without an article just
// the name.
std::string MaterialDisplayName(std::string_view Material);
// The inverse of MaterialDisplayName: the name, a carriage return and the article
// (untrimmed; the closing parenthesis is dropped unchecked). Also understands the
// untranslated word; a text without either form comes back unchanged.
std::string ParseMaterialDisplayName(std::string_view Display);
// The text before the carriage return, trimmed; the whole string trimmed without one.
std::string ExtractMaterialName(std::string_view Material);
// The text after the carriage return, trimmed; empty without one.
std::string ExtractMaterialArticle(std::string_view Material);
