#include "services/XmlValues.h"

#include "services/TextUtils.h"

#include <charconv>
#include <cstdint>
#include <limits>

int ReadXmlInteger(const pugi::xml_node& node, const char* name, int def)
{
  const pugi::xml_node child = node.child(name);
  if (!child)
    return def;
  const std::string text = Trim(child.text().get());
  if (text.empty())
    return def;
  const char* first = text.data();
  const char* last = first + text.size();
  if (*first == '$') {
    uint32_t value = 0;
    const auto [end, error] = std::from_chars(first + 1, last, value, 16);
    if (error != std::errc() || end != last || first + 1 == last)
      return def;
    return static_cast<int>(value);
  }
  int64_t value = 0;
  const auto [end, error] = std::from_chars(first, last, value, 10);
  if (error != std::errc() || end != last || value < std::numeric_limits<int>::min() ||
      value > std::numeric_limits<int>::max())
    return def;
  return static_cast<int>(value);
}

std::string ReadXmlString(const pugi::xml_node& node, const char* name, const std::string& def)
{
  const pugi::xml_node child = node.child(name);
  return child ? std::string(child.text().get()) : def;
}

void WriteXmlInteger(pugi::xml_node& node, const char* name, int value)
{
  pugi::xml_node child = node.child(name);
  if (!child)
    child = node.append_child(name);
  child.text().set(value);
}

void WriteXmlString(pugi::xml_node& node, const char* name, std::string_view value)
{
  pugi::xml_node child = node.child(name);
  if (!child)
    child = node.append_child(name);
  child.text().set(std::string(value).c_str());
}
