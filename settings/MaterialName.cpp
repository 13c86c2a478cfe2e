#include "settings/MaterialName.h"

#include "services/Localization.h"
#include "services/TextUtils.h"

#include <algorithm>

namespace {

constexpr std::string_view ArticleWord = "Артикул";

} // namespace

std::string MakeMaterialName(std::string_view Name, std::string_view Article)
{
  std::string result(Name);
  if (!Article.empty()) {
    result += '\r';
    result += Article;
  }
  return result;
}

std::string MaterialDisplayName(std::string_view Material)
{
  const std::string name = ExtractMaterialName(Material);
  const std::string article = ExtractMaterialArticle(Material);
  if (article.empty())
    return name;
  return Format("%s (%s %s)", {name, TranslateText(ArticleWord), article});
}

std::string ParseMaterialDisplayName(std::string_view Display)
{
  std::string marker = " (" + TranslateText(ArticleWord) + " ";
  size_t p = Display.find(marker);
  if (p == std::string_view::npos) {
    marker = " (" + std::string(ArticleWord) + " ";
    p = Display.find(marker);
  }
  if (p == std::string_view::npos)
    return std::string(Display);
  const size_t from = p + marker.size();
  // The last character is the closing parenthesis; a text that ends right at the
  // marker has no article.
  const size_t to = Display.size() > from ? Display.size() - 1 : from;
  std::string result(Display.substr(0, p));
  result += '\r';
  result += Display.substr(from, to - from);
  return result;
}

std::string ExtractMaterialName(std::string_view Material)
{
  return Trim(Material.substr(0, std::min(Material.find('\r'), Material.size())));
}

std::string ExtractMaterialArticle(std::string_view Material)
{
  const size_t cr = Material.find('\r');
  if (cr == std::string_view::npos)
    return {};
  return Trim(Material.substr(cr + 1));
}
