/*
 * Applies two settings, the number of decimals and whether material names carry their article, to
 * text shown and read. Without a settings object it uses 3 decimals and names with article.
 * Reading and printing both round through RoundToDigits.
 */
#include "settings/DigitsText.h"

#include "services/Localization.h"
#include "services/NumberText.h"
#include "settings/MaterialName.h"
#include "settings/MvrParams.h"

#include <algorithm>
#include <cmath>

namespace {

int DigitsCount()
{
  return MvrParams() ? MvrParams()->Main().DigitsCount : 3;
}

} // namespace

double RoundToDigits(double Value, int Digits)
{
  // The rounding is defined for 0 to 20 decimals; more decimals round as 20 do.
  const int n = std::clamp(Digits, 0, 20);
  // The value is counted in units of the last decimal kept. With Digits 0 the factor is 1: 2.5
  // gives 2 and 3.5 gives 4 in the default rounding mode, which nearbyint follows.
  const double factor = std::pow(10.0, -n);
  return std::nearbyint(Value / factor) * factor;
}

std::string FloatToStrDigits(double Value)
{
  return FloatToText(RoundToDigits(Value, DigitsCount()));
}

bool TryStrToFloatDigits(std::string_view S, double& Value)
{
  std::string text(S);
  const char separator = FormatSettings().DecimalSeparator;
  for (char& c : text)
    if (c == '.' || c == ',')
      c = separator;
  double value = 0;
  // Value is written on success alone; on failure the caller's number stays.
  if (!TryTextToFloat(text, value))
    return false;
  Value = RoundToDigits(value, DigitsCount());
  return true;
}

double StrToFloatDigitsDef(std::string_view S, double Default)
{
  double value = 0;
  return TryStrToFloatDigits(S, value) ? value : Default;
}

std::string VariantToStrDigits(const TVariant& V)
{
  switch (V.VarType()) {
  case varNull:
    return {};
  case varSingle:
  case varDouble:
    return FloatToStrDigits(V.AsFloat());
  case varBoolean:
    return TranslateText(V.AsBool() ? "Да" : "Нет");
  default:
    return V.AsString();
  }
}

std::string FormatMaterialName(std::string_view Material)
{
  const bool withArticle = MvrParams() ? MvrParams()->Main().MaterialNameWithArticul : true;
  return withArticle ? MaterialDisplayName(Material) : ExtractMaterialName(Material);
}
