#include "services/NumEditRules.h"

#include "services/Localization.h"
#include "services/NumberText.h"

#include <algorithm>

std::optional<char32_t> TNumEditRules::KeyPress(char32_t ch, char decimalSeparator)
{
  if (ch == '.' || ch == ',')
    return static_cast<char32_t>(static_cast<unsigned char>(decimalSeparator));
  if (ch == 8 || ch == 13 || ch == '-' || (ch >= '0' && ch <= '9') ||
      ch == static_cast<char32_t>(static_cast<unsigned char>(decimalSeparator)))
    return ch;
  return std::nullopt;
}

bool TNumEditRules::RangeError(std::string_view text, double min, double max)
{
  double value = 0;
  if (!TryTextToFloat(text, value))
    return false;
  return value < min || value > max;
}

std::string TNumEditRules::RangeMessage(double min, double max)
{
  return TranslateFmt("Значение должено быть в интервале от %s до %s",
                      {FormatFloat("0.###;-0.###;0", min), FormatFloat("0.###;-0.###;0", max)});
}

bool TNumEditRules::EmptyBecomesZero(std::string_view text, double min, double max)
{
  return text.empty() && min <= 0 && max >= 0;
}

int TNumEditRules::Decimals(double value)
{
  const std::string text = FormatFloat("0.###", value);
  const size_t sep = text.find(FormatSettings().DecimalSeparator);
  if (sep == std::string::npos)
    return 0;
  return static_cast<int>(std::min<size_t>(3, text.size() - sep - 1));
}
