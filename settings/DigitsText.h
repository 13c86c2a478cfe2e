// Numbers and material names shown the way the settings ask: rounded to the
// decimals of "DigitsCount", material names with or without their article.
#pragma once

#include "persistence/Variant.h"

#include <string>
#include <string_view>

// Value rounded to DigitsCount decimals (ties to even) and printed in general format: at
// most 15 significant digits, locale decimal separator.
std::string FloatToStrDigits(double Value);
// "." and "," both read as the decimal separator; on success Value is rounded to
// DigitsCount decimals.
bool TryStrToFloatDigits(std::string_view S, double& Value);
double StrToFloatDigitsDef(std::string_view S, double Default);
// Null gives "", integers their decimal text, floats FloatToStrDigits, Booleans the
// translation of "Да" or "Нет", anything else the variant's own text.
std::string VariantToStrDigits(const TVariant& V);
// The name with its article when "MaterialNameWithArticul" is on, otherwise the name.
std::string FormatMaterialName(std::string_view Material);

// Value rounded to Digits decimals, ties to even; Digits is taken as 0 to 20.
double RoundToDigits(double Value, int Digits);
