#include "settings/MaterialName.h"

#include "services/Localization.h"
#include "services/TextUtils.h"

#include <algorithm>

std::string MaterialDisplayName(std::string_view Material)
{
  const size_t cr = Material.find('\r');
  if (cr == std::string_view::npos)
    return Trim(Material);
  const std::string name = Trim(Material.substr(0, cr));
  const std::string article = Trim(Material.substr(cr + 1));
  if (article.empty())
    return name;
  return Format("%s (%s %s)", {name, TranslateText("Артикул"), article});
}

std::string ExtractMaterialName(std::string_view Material)
{
  return Trim(Material.substr(0, std::min(Material.find('\r'), Material.size())));
}
