// Helpers shared by the tests of the services.
#pragma once

#include "services/NumberText.h"

#include <cctype>
#include <string>

// Sets the decimal separator of the format settings for one test and puts the old one back.
class TDecimalSeparatorScope {
public:
  explicit TDecimalSeparatorScope(char separator) : FOld(FormatSettings())
  {
    TFormatSettings settings = FOld;
    settings.DecimalSeparator = separator;
    SetFormatSettings(settings);
  }
  ~TDecimalSeparatorScope() { SetFormatSettings(FOld); }
  TDecimalSeparatorScope(const TDecimalSeparatorScope&) = delete;
  TDecimalSeparatorScope& operator=(const TDecimalSeparatorScope&) = delete;

private:
  TFormatSettings FOld;
};

// A readable test name from any text: letters and digits kept, the rest "_".
inline std::string CaseName(const std::string& text)
{
  std::string name;
  for (unsigned char c : text)
    name += (c < 128 && std::isalnum(c)) ? static_cast<char>(c) : '_';
  return name.empty() ? "empty" : name;
}
