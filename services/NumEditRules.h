// The input rules of the numeric edit box, apart from the widget.
#pragma once

#include <optional>
#include <string>
#include <string_view>

struct TNumEditRules {
  // What a typed character becomes: backspace, Enter, "-", digits and the decimal
  // separator pass; "." and "," become the decimal separator; anything else
  // (characters above code 255 too) is dropped.
  static std::optional<char32_t> KeyPress(char32_t ch, char decimalSeparator);
  // True when the text is a number (current format settings) outside [min, max];
  // a text that is no number passes.
  static bool RangeError(std::string_view text, double min, double max);
  // The translated range message filled with min and max as "0.###;-0.###;0".
  static std::string RangeMessage(double min, double max);
  // An empty text becomes 0 when the range holds 0.
  static bool EmptyBecomesZero(std::string_view text, double min, double max);
  // Decimals shown for a value: the digits after the separator in "0.###" (0 to 3).
  static int Decimals(double value);
};
