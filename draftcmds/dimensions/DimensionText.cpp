/*
 * Composes a dimension's text as a string with escapes, which ComposeDimensionText turns into font
 * glyphs at its end. Angles pass through Split, which rounds and carries, and then DmsText, which
 * leaves out empty parts; lengths are rounded first and may then look up their deviations by
 * tolerance code. Accuracies, tolerance mode and subtype are read from the current editor at each
 * call, so the right context must be current.
 */
#include "draftcmds/dimensions/DimensionText.h"

#include "draft2d/base/EditorContext.h"
#include "draft2d/base/NumberTexts.h"
#include "draft2d/elements/FontRenderer.h"
#include "draftcmds/dimensions/ToleranceTable.h"
#include "services/NumberText.h"

#include <cmath>
#include <cstdlib>

namespace {

// Ties go to the even neighbour, as the run-time library's Round does.
double RoundEven(double X)
{
  // nearbyint follows the floating-point rounding mode, so this holds under the default mode: 2.5
  // gives 2 and 3.5 gives 4.
  return std::nearbyint(X);
}

std::string IntText(double X)
{
  return std::to_string(static_cast<long long>(X));
}

struct TDms {
  double D = 0, M = 0, S = 0;
};

// Accuracy 0 degrees, 1 minutes, 2 seconds; the last part kept is rounded, 60 of a
// part carry into the one above (so 29.99999 degrees is 30 degrees, never 59'60").
TDms Split(double A, int Accuracy)
{
  // Expects A not negative. For 29.99999 to the second: 29 degrees, m = 59.9994, so 59 minutes and
  // 59.964 rounded to 60 seconds; the seconds carry first and make 60 minutes, which then carry to
  // 30 degrees.
  TDms r;
  if (Accuracy <= 0) {
    r.D = RoundEven(A);
  } else if (Accuracy == 1) {
    r.D = std::trunc(A);
    r.M = RoundEven((A - r.D) * 60);
  } else {
    r.D = std::trunc(A);
    const double m = (A - r.D) * 60;
    r.M = std::trunc(m);
    r.S = RoundEven((m - r.M) * 60);
  }
  if (r.S >= 60) {
    r.S -= 60;
    r.M += 1;
  }
  if (r.M >= 60) {
    r.M -= 60;
    r.D += 1;
  }
  return r;
}

std::string DmsText(const TDms& V)
{
  // A part is written when it or a smaller one is above zero, so 0.5 degrees keeps its leading 0
  // while trailing zeros vanish. Zero gives an empty text.
  std::string t;
  if (V.D > 0 || V.M > 0 || V.S > 0)
    t += IntText(V.D) + "\\34";
  if (V.M > 0 || V.S > 0)
    t += IntText(V.M) + "\\52";
  if (V.S > 0)
    t += IntText(V.S) + "\"";
  return t;
}

const Tparraz& DimParams()
{
  return Editor().Drafting.ParRaz;
}

int ToleranceMode()
{
  return Editor().ParRaz80.KakKw;
}

// Zero would get a minus, so callers test for it first.
std::string Sign(double X)
{
  return X > 0 ? "+" : "-";
}

// FormatAngleDMS drops the sign, so it is written separately. A zero deviation is left out, and
// two zeros give an empty text.
std::string AngularDeviations(double Upper, double Lower)
{
  if (std::abs(Upper) == std::abs(Lower) && Upper != 0)
    return "\\31" + FormatAngleDMS(Upper);
  if (Upper != 0 && Lower != 0)
    return "#" + Sign(Upper) + FormatAngleDMS(Upper) + "$" + Sign(Lower) + FormatAngleDMS(Lower) + "$";
  std::string t;
  if (Upper != 0)
    t += "#" + Sign(Upper) + FormatAngleDMS(Upper) + "#";
  if (Lower != 0)
    t += "$" + Sign(Lower) + FormatAngleDMS(Lower) + "$";
  return t;
}

} // namespace

std::string FormatAngleDMS(double Angle)
{
  return DmsText(Split(std::abs(Angle), 2));
}

std::string FormatAngleValue(double Angle)
{
  return DmsText(Split(std::abs(Angle), DimParams().tosuraz));
}

void SplitAngle(bool Full, double& Degrees, double& Minutes, double& Seconds, double Angle)
{
  const TDms v = Split(std::abs(Angle), Full ? 2 : DimParams().tosuraz);
  Degrees = v.D;
  Minutes = v.M;
  Seconds = v.S;
  if (Angle >= 0)
    return;
  // The sign is placed after rounding: -0.5 degrees split to the second gives 0, -30, 0, so the
  // sign survives zero degrees.
  if (Degrees != 0)
    Degrees = -Degrees;
  else if (Minutes != 0)
    Minutes = -Minutes;
  else
    Seconds = -Seconds;
}

std::string ComposeThreadText(double Value, double Pitch, const std::string& Code)
{
  std::string t = "M" + FloatToStrTrimDigits(DimParams().toslraz, Value);
  if (Pitch != 0)
    t += "\\32" + FloatToStrTrimDigits(4, Pitch);
  if (!Code.empty())
    t += "-" + Code;
  return t;
}

std::string FormatDeviations(double Upper, double Lower, bool Bracketed)
{
  if (Upper == 0 && Lower == 0)
    return {};
  // Both start with four decimals and lose zeros in pairs: 0.025 and -0.01 become 0.025 and
  // -0.010.
  std::string a = FloatToStrF(Upper, TFloatFormat::ffFixed, 15, 4);
  std::string b = FloatToStrF(Lower, TFloatFormat::ffFixed, 15, 4);
  // Both keep the same number of decimals.
  while (!a.empty() && !b.empty() && a.back() == '0' && b.back() == '0') {
    a.pop_back();
    b.pop_back();
  }
  const char sep = FormatSettings().DecimalSeparator;
  // The separator is last in both once all four decimals have gone, so 1 and -2 end without it.
  if (!a.empty() && !b.empty() && a.back() == sep && b.back() == sep) {
    a.pop_back();
    b.pop_back();
  }
  if (std::abs(Upper) == std::abs(Lower)) {
    if (!a.empty() && a.front() == '-')
      a.erase(0, 1);
    return Bracketed ? "(\\31" + a + ")" : "\\31" + a;
  }
  // A minus is already in the formatted number; just the plus has to be added.
  if (Upper > 0)
    a = "+" + a;
  if (Lower > 0)
    b = "+" + b;
  if (Lower == 0)
    return Bracketed ? "#(" + a + ")#" : "#" + a + "#";
  if (Upper == 0)
    return Bracketed ? "$(" + b + ")$" : "$" + b + "$";
  return Bracketed ? "\\43#" + a + "$" + b + "$\\44" : "#" + a + "$" + b + "$";
}

std::string ComposeDimensionText(int Kind, const std::string& Code, int Attr, double Value, double Upper,
                                 double Lower, int Star, bool PosTol, const std::string& Prefix,
                                 const std::string& Suffix, const std::string& /*Under*/)
{
  // With value 0 the prefix replaces the whole text and returns at once, without suffix, star mark
  // or glyph conversion.
  if (!Prefix.empty() && Value == 0)
    return Prefix;
  const int digits = DimParams().toslraz;
  const int mode = ToleranceMode();
  std::string s = Prefix;
  if (Kind == 2) {
    std::string t = FormatAngleValue(Value);
    // An angle that rounds to zero has no text; after a prefix it is written as 0 degrees so that
    // the prefix doesn't stand alone.
    if (t.empty() && !Prefix.empty())
      t = "0\\34";
    s += t;
    if (!PosTol && (mode == 0 || mode == 2))
      s += AngularDeviations(Upper, Lower);
  } else {
    // Rounding comes before the tolerance lookup, so the size range follows the number that is
    // shown.
    Value = RoundDigits(digits, Value);
    const int subtype = Editor().Dim.DimSubtype;
    // Thread and chamfer texts carry no code or deviations of their own beyond the
    // thread's code.
    bool done = false;
    if (Kind == 1 && subtype <= 1) {
      if (Attr == 1) {
        s += "\\29";
      } else if (Attr == 2) {
        s += ComposeThreadText(Value, Upper, Code);
        done = true;
      } else if (Attr == 3) {
        s += FloatToStrTrimDigits(digits, Value) + "\\32" + FloatToStrTrimDigits(4, Upper) + "\\34";
        done = true;
      }
    } else if (Kind == 3 || Kind == 4 || Kind == 5) {
      if (Attr == 2) {
        s += ComposeThreadText(Value, Upper, Code);
        done = true;
      } else {
        s += Kind == 5 ? "\\29" : "R";
      }
    }
    if (!done) {
      s += FloatToStrTrimDigits(digits, Value);
      if (!PosTol) {
        if (mode == 0 || mode == 1)
          s += Code;
        if (mode == 0 || mode == 2) {
          // A code overrides the deviations passed in. If the lookup fails, both are 0 and nothing
          // is written for them, as its error text is not used here.
          if (!Code.empty())
            LookupTolerance(Code, Upper, Lower, Value);
          s += FormatDeviations(Upper, Lower, mode != 2 && !Code.empty());
        }
      }
    }
  }
  if (Star == -1) {
  } else if (Star < 1) {
    s += "\\49";
  } else {
    s += "\\49#" + std::to_string(Star) + "#";
  }
  // Escapes in the prefix are converted with the rest; the suffix is added afterwards as it
  // stands.
  return TFontRenderer::ConvertText(s) + Suffix;
}
