#include "settings/SettingKeys.h"

namespace SettingKeysDetail {

bool ReadTextBool(const pugi::xml_node& Node, const char* Name, bool Default)
{
  const char* text = XmlChildText(Node, Name);
  if (!text)
    return Default;
  switch (*text) {
  case '0': case 'F': case 'f': case 'N': case 'n':
    return false;
  case '1': case 'T': case 't': case 'Y': case 'y':
    return true;
  default:
    return Default;
  }
}

void WriteTextBool(pugi::xml_node Node, const char* Name, bool Value)
{
  WriteSettingString(Node, Name, Value ? "true" : "false");
}

} // namespace SettingKeysDetail
