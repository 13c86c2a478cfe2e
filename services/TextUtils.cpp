#include "services/TextUtils.h"

namespace {

bool IsBlank(char c)
{
  return static_cast<unsigned char>(c) <= ' ';
}

} // namespace

std::string Trim(std::string_view text)
{
  size_t first = 0;
  size_t last = text.size();
  while (first < last && IsBlank(text[first]))
    ++first;
  while (last > first && IsBlank(text[last - 1]))
    --last;
  return std::string(text.substr(first, last - first));
}

std::string ReplaceAll(std::string_view text, std::string_view what, std::string_view with)
{
  std::string result;
  if (what.empty())
    return std::string(text);
  size_t pos = 0;
  while (true) {
    const size_t found = text.find(what, pos);
    if (found == std::string_view::npos)
      break;
    result.append(text.substr(pos, found - pos));
    result.append(with);
    pos = found + what.size();
  }
  result.append(text.substr(pos));
  return result;
}
