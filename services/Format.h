// The standard formatting routine: a format string with "%" specifiers filled from
// an argument array, as the run-time library's Format does it.
#pragma once

#include "services/NumberText.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// One argument: an integer, a floating value or a text.
class TFormatArg {
public:
  enum class TKind { Integer, Float, String };

  template <class T, std::enable_if_t<std::is_integral_v<T>, int> = 0>
  TFormatArg(T value) : FKind(TKind::Integer), FInteger(static_cast<int64_t>(value))
  {
  }
  template <class T, std::enable_if_t<std::is_floating_point_v<T>, int> = 0>
  TFormatArg(T value) : FKind(TKind::Float), FFloat(static_cast<double>(value))
  {
  }
  TFormatArg(const char* value) : FKind(TKind::String), FString(value) {}
  TFormatArg(std::string value) : FKind(TKind::String), FString(std::move(value)) {}
  TFormatArg(std::string_view value) : FKind(TKind::String), FString(value) {}

  TKind Kind() const { return FKind; }
  int64_t Integer() const { return FInteger; }
  double Float() const { return FFloat; }
  const std::string& String() const { return FString; }

private:
  TKind FKind;
  int64_t FInteger = 0;
  double FFloat = 0;
  std::string FString;
};

using TFormatArgs = std::vector<TFormatArg>;

// Specifiers: "%" [index ":"] ["-"] [width] ["." precision] type, where index, width
// and precision may be "*" (taken from the next argument) and type is one of
// d (integer; precision = minimum digits), u (unsigned), x (upper-case hex),
// e, f, g, n (floating: exponent, fixed, general, fixed with thousands), s (text;
// precision = maximum characters); "%%" is a percent sign. An index makes the
// following specifiers continue from that argument. A specifier that does not fit
// its argument, or has none, raises EConvertError.
std::string Format(std::string_view fmt, const TFormatArgs& args);
