#include "services/NumberText.h"

#include "services/TextUtils.h"

#include <locale.h>
#include <stdlib.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

namespace {

struct TDecimal {
  std::string Digits; // significant digits, the first one non-zero
  int Exponent = 0;   // decimal exponent of the first digit
};

// The value (taken positive) rounded to count significant digits. The conversions
// here are independent of the C locale, which the window toolkit sets from the
// environment.
TDecimal Decompose(double value, int count)
{
  char buffer[64];
  const auto result =
    std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific, count - 1);
  TDecimal decimal;
  const char* p = buffer;
  for (; p != result.ptr && *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9')
      decimal.Digits += *p;
  if (p != result.ptr)
    decimal.Exponent = std::atoi(std::string(p + 1, static_cast<const char*>(result.ptr)).c_str());
  return decimal;
}

std::string SpecialValue(double value)
{
  if (std::isnan(value))
    return "NAN";
  return value < 0 ? "-INF" : "INF";
}

std::string ExponentText(int exponent, int minDigits, bool plusSign)
{
  std::string text = std::to_string(std::abs(exponent));
  if (static_cast<int>(text.size()) < minDigits)
    text.insert(0, static_cast<size_t>(minDigits) - text.size(), '0');
  if (exponent < 0)
    text.insert(0, "-");
  else if (plusSign)
    text.insert(0, "+");
  return "E" + text;
}

std::string GeneralText(double value, int precision, int expDigits)
{
  if (value == 0)
    return "0";
  const char sep = FormatSettings().DecimalSeparator;
  TDecimal d = Decompose(value, precision);
  while (d.Digits.size() > 1 && d.Digits.back() == '0')
    d.Digits.pop_back();
  std::string text = value < 0 ? "-" : "";
  const int intDigits = d.Exponent + 1;
  if (intDigits > precision || std::fabs(value) < 0.00001) {
    text += d.Digits[0];
    if (d.Digits.size() > 1) {
      text += sep;
      text += d.Digits.substr(1);
    }
    return text + ExponentText(d.Exponent, expDigits, false);
  }
  if (d.Exponent >= 0) {
    const auto intCount = static_cast<size_t>(intDigits);
    std::string digits = d.Digits;
    if (digits.size() < intCount)
      digits.append(intCount - digits.size(), '0');
    text += digits.substr(0, intCount);
    if (digits.size() > intCount) {
      text += sep;
      text += digits.substr(intCount);
    }
  } else {
    text += '0';
    text += sep;
    text.append(static_cast<size_t>(-d.Exponent - 1), '0');
    text += d.Digits;
  }
  return text;
}

std::string ExponentFormText(double value, int precision, int expDigits)
{
  const char sep = FormatSettings().DecimalSeparator;
  const TDecimal d = Decompose(value, precision);
  std::string text = std::signbit(value) && value != 0 ? "-" : "";
  text += d.Digits[0];
  if (d.Digits.size() > 1) {
    text += sep;
    text += d.Digits.substr(1);
  }
  return text + ExponentText(value == 0 ? 0 : d.Exponent, std::clamp(expDigits, 0, 4), true);
}

std::string Group(const std::string& intDigits, char thousand)
{
  std::string grouped;
  const size_t n = intDigits.size();
  for (size_t i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0)
      grouped += thousand;
    grouped += intDigits[i];
  }
  return grouped;
}

bool AllZero(const std::string& text)
{
  return std::all_of(text.begin(), text.end(), [](char c) { return c == '0'; });
}

// Splits the value (taken positive) with the given decimals into integer and fraction digits.
void FixedDigits(double value, int decimals, std::string& intPart, std::string& fracPart)
{
  // Beyond 40 decimals a double has no digits left to show.
  std::vector<char> buffer(512);
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::fabs(value),
                                    std::chars_format::fixed, std::clamp(decimals, 0, 40));
  const std::string text(buffer.data(), result.ptr);
  const size_t point = text.find('.');
  intPart = text.substr(0, point);
  fracPart = point == std::string::npos ? std::string() : text.substr(point + 1);
}

std::string FixedText(double value, int decimals, bool thousands)
{
  const TFormatSettings& fs = FormatSettings();
  std::string intPart, fracPart;
  FixedDigits(value, std::clamp(decimals, 0, 18), intPart, fracPart);
  std::string text;
  if (value < 0 && !(AllZero(intPart) && AllZero(fracPart)))
    text = "-";
  text += thousands ? Group(intPart, fs.ThousandSeparator) : intPart;
  if (!fracPart.empty()) {
    text += fs.DecimalSeparator;
    text += fracPart;
  }
  return text;
}

locale_t CLocale()
{
  static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return locale;
}

bool IsDigit(char c)
{
  return c >= '0' && c <= '9';
}

// One section of a FormatFloat pattern, parsed.
struct TPatternSection {
  std::string Prefix, Suffix;
  int MinInt = 0;
  int MinFrac = 0;
  int MaxFrac = 0;
  bool Thousands = false;
};

TPatternSection ParseSection(std::string_view section)
{
  TPatternSection s;
  size_t first = section.find_first_of("0#.,");
  size_t last = section.find_last_of("0#.,");
  if (first == std::string_view::npos) {
    s.Prefix = std::string(section);
    return s;
  }
  s.Prefix = std::string(section.substr(0, first));
  s.Suffix = std::string(section.substr(last + 1));
  bool fraction = false;
  for (size_t i = first; i <= last; ++i) {
    const char c = section[i];
    if (c == '.') {
      fraction = true;
    } else if (c == ',') {
      if (!fraction)
        s.Thousands = true;
    } else if (c == '0') {
      if (fraction) {
        ++s.MinFrac;
        ++s.MaxFrac;
      } else {
        ++s.MinInt;
      }
    } else if (c == '#') {
      if (fraction)
        ++s.MaxFrac;
    }
  }
  // Quote marks around literal text are not shown.
  for (std::string* literal : {&s.Prefix, &s.Suffix})
    literal->erase(std::remove_if(literal->begin(), literal->end(), [](char c) { return c == '"' || c == '\''; }),
                   literal->end());
  return s;
}

std::string ApplySection(const TPatternSection& s, double value)
{
  const TFormatSettings& fs = FormatSettings();
  std::string intPart, fracPart;
  FixedDigits(value, s.MaxFrac, intPart, fracPart);
  while (static_cast<int>(fracPart.size()) > s.MinFrac && !fracPart.empty() && fracPart.back() == '0')
    fracPart.pop_back();
  if (intPart == "0" && s.MinInt == 0)
    intPart.clear();
  if (static_cast<int>(intPart.size()) < s.MinInt)
    intPart.insert(0, static_cast<size_t>(s.MinInt) - intPart.size(), '0');
  std::string text = s.Prefix;
  text += s.Thousands ? Group(intPart, fs.ThousandSeparator) : intPart;
  if (!fracPart.empty()) {
    text += fs.DecimalSeparator;
    text += fracPart;
  }
  return text + s.Suffix;
}

bool RoundsToZero(const TPatternSection& s, double value)
{
  std::string intPart, fracPart;
  FixedDigits(value, s.MaxFrac, intPart, fracPart);
  return AllZero(intPart) && AllZero(fracPart);
}

} // namespace

namespace {

TFormatSettings& ProcessFormatSettings()
{
  static TFormatSettings settings;
  return settings;
}

} // namespace

const TFormatSettings& FormatSettings()
{
  return ProcessFormatSettings();
}

TFormatSettings SetFormatSettings(const TFormatSettings& Settings)
{
  const TFormatSettings previous = ProcessFormatSettings();
  ProcessFormatSettings() = Settings;
  return previous;
}

std::string FloatToStrF(double value, TFloatFormat format, int precision, int digits)
{
  if (!std::isfinite(value))
    return SpecialValue(value);
  precision = std::clamp(precision, 1, 17);
  switch (format) {
  case TFloatFormat::ffGeneral:
    return GeneralText(value, precision, digits);
  case TFloatFormat::ffExponent:
    return ExponentFormText(value, precision, digits);
  case TFloatFormat::ffFixed:
    return FixedText(value, digits, false);
  case TFloatFormat::ffNumber:
    return FixedText(value, digits, true);
  }
  return {};
}

std::string FloatToText(double value)
{
  return FloatToStrF(value, TFloatFormat::ffGeneral, 15, 0);
}

bool TryTextToFloat(std::string_view text, double& value)
{
  const std::string trimmed = Trim(text);
  const char sep = FormatSettings().DecimalSeparator;
  std::string normal;
  size_t i = 0;
  const size_t n = trimmed.size();
  if (i < n && (trimmed[i] == '+' || trimmed[i] == '-'))
    normal += trimmed[i++];
  size_t mantissaDigits = 0;
  while (i < n && IsDigit(trimmed[i])) {
    normal += trimmed[i++];
    ++mantissaDigits;
  }
  if (i < n && trimmed[i] == sep) {
    normal += '.';
    ++i;
    while (i < n && IsDigit(trimmed[i])) {
      normal += trimmed[i++];
      ++mantissaDigits;
    }
  }
  if (mantissaDigits == 0)
    return false;
  if (i < n && (trimmed[i] == 'e' || trimmed[i] == 'E')) {
    normal += 'e';
    ++i;
    if (i < n && (trimmed[i] == '+' || trimmed[i] == '-'))
      normal += trimmed[i++];
    size_t expDigits = 0;
    while (i < n && IsDigit(trimmed[i])) {
      normal += trimmed[i++];
      ++expDigits;
    }
    if (expDigits == 0)
      return false;
  }
  if (i != n)
    return false;
  char* end = nullptr;
  const double result = strtod_l(normal.c_str(), &end, CLocale());
  if (end == nullptr || *end != '\0' || std::isinf(result))
    return false;
  value = result;
  return true;
}

bool TryTypedTextToFloat(std::string_view text, double& value)
{
  std::string own(text);
  for (char& c : own)
    if (c == '.' || c == ',')
      c = FormatSettings().DecimalSeparator;
  return TryTextToFloat(own, value);
}

double TextToFloat(std::string_view text)
{
  double value = 0;
  if (!TryTextToFloat(text, value))
    throw EConvertError("'" + std::string(text) + "' is not a valid floating point value");
  return value;
}

std::string FormatFloat(std::string_view pattern, double value)
{
  if (!std::isfinite(value))
    return SpecialValue(value);
  std::vector<std::string_view> sections;
  size_t start = 0;
  while (sections.size() < 3) {
    const size_t semicolon = pattern.find(';', start);
    sections.push_back(pattern.substr(start, semicolon == std::string_view::npos ? std::string_view::npos
                                                                                 : semicolon - start));
    if (semicolon == std::string_view::npos)
      break;
    start = semicolon + 1;
  }
  const TPatternSection positive = ParseSection(sections[0]);
  const bool hasNegative = sections.size() > 1 && !sections[1].empty();
  const TPatternSection negative = hasNegative ? ParseSection(sections[1]) : positive;
  const bool hasZero = sections.size() > 2 && !sections[2].empty();
  const TPatternSection& chosen = value < 0 ? negative : positive;
  if (hasZero && (value == 0 || RoundsToZero(chosen, value)))
    return ApplySection(ParseSection(sections[2]), 0);
  if (value < 0) {
    const std::string text = ApplySection(negative, -value);
    return hasNegative || RoundsToZero(negative, value) ? text : "-" + text;
  }
  return ApplySection(positive, value);
}
