// Numbers as text the way the run-time library writes and reads them: the
// process's format settings (decimal separator), the general float-to-text
// conversion, text-to-float and pattern formatting.
#pragma once

#include "platform/Exception.h"

#include <string>
#include <string_view>

// Conversion errors: a text that is no number under the current format settings,
// a format string that does not fit its arguments.
KD_DECLARE_EXCEPTION(EConvertError, Exception);

struct TFormatSettings {
  char DecimalSeparator = '.';
  char ThousandSeparator = ',';
};

// The format settings of the process, like the run-time library's: the program sets
// them from the user's locale at start-up, before any worker runs; everything else,
// workers included, only reads them.
const TFormatSettings& FormatSettings();
// Installs Settings and returns the ones they replace (tests put those back).
TFormatSettings SetFormatSettings(const TFormatSettings& Settings);

enum class TFloatFormat { ffGeneral, ffExponent, ffFixed, ffNumber };

// ffGeneral: shortest text of at most precision significant digits, fixed unless
// the value has more integer digits than precision or is below 0.00001 (then
// "1.5E-7"; digits is the minimum count of exponent digits).
// ffExponent: "d.ddd...E+ddd" with precision significant digits and at least digits
// exponent digits. ffFixed / ffNumber: digits decimals, ffNumber with thousands.
// Infinities and NaN give "INF", "-INF" and "NAN".
std::string FloatToStrF(double value, TFloatFormat format, int precision, int digits);

// The general float-to-text conversion under the current format settings, 15
// significant digits: 0.5 gives "0.5", 0 gives "0".
std::string FloatToText(double value);

// Reads an optional sign, digits with the current decimal separator and an
// optional exponent; surrounding blanks are allowed. False for anything else.
bool TryTextToFloat(std::string_view text, double& value);

// As TryTextToFloat for a number as a user types it: a point or a comma stands for
// the current decimal separator.
bool TryTypedTextToFloat(std::string_view text, double& value);

// As TryTextToFloat; raises EConvertError for a text that is no number.
double TextToFloat(std::string_view text);

// Pattern formatting: up to three sections separated by ";" (positive, negative,
// zero); "0" is a digit always shown, "#" a digit shown when significant, "." the
// decimal separator and "," in the integer part switches on thousands grouping.
// Other characters before the first and after the last digit symbol are copied.
std::string FormatFloat(std::string_view pattern, double value);
