// The text line of a dimension: the measured value rounded to the current accuracy,
// its sign (radius, diameter, thread, chamfer), the tolerance code, the deviations as
// raised and lowered indices or with the plus-minus sign, angles in degrees, minutes
// and seconds, the star mark and the free texts before and after. The result is a
// drafting text with the escapes already turned into the drafting font's glyphs.
//
// The accuracies come from the current editor's dimension parameters (toslraz,
// tosuraz), the way tolerances are written from ParRaz80.KakKw (0 code and deviations,
// 1 code, 2 deviations, 3 nothing), the subtype of the dimension being built from
// Dim.DimSubtype.
#pragma once

#include <string>

// Kind 1 linear, 2 angular, 3 and 4 radius, 5 diameter. Attr 1 diameter sign, 2
// thread (Upper is the pitch), 3 chamfer (Upper is the angle in degrees). Star -1
// none, below 1 the mark alone, 1 to 9 the mark with its number. PosTol writes
// neither code nor deviations. Under is taken and not used: the text under the line
// is a text of its own.
std::string ComposeDimensionText(int Kind, const std::string& Code, int Attr, double Value, double Upper,
                                 double Lower, int Star, bool PosTol, const std::string& Prefix,
                                 const std::string& Suffix, const std::string& Under);

// "M" value, the pitch after a cross when it is not 0, "-" and the code when given.
std::string ComposeThreadText(double Value, double Pitch, const std::string& Code);
// The deviations of a linear, radial or diameter value: both with the same decimals,
// "\31" for a symmetric pair, otherwise raised and lowered indices; Bracketed puts
// them in brackets (a code stands in front).
std::string FormatDeviations(double Upper, double Lower, bool Bracketed);

// Degrees, minutes and seconds of |Angle| (degrees), always to the second.
std::string FormatAngleDMS(double Angle);
// |Angle| to the accuracy tosuraz; empty when it rounds to zero.
std::string FormatAngleValue(double Angle);
// The three numbers of the angle's input fields: Full splits to the second, otherwise
// to the accuracy tosuraz; the sign goes on the first part that is not zero.
void SplitAngle(bool Full, double& Degrees, double& Minutes, double& Seconds, double Angle);
