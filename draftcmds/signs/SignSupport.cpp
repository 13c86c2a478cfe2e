#include "draftcmds/signs/SignSupport.h"

#include "draft2d/base/EditorContext.h"
#include "draft2d/base/PlaneGeometry.h"
#include "draft2d/elements/FontRenderer.h"
#include "draft2d/elements/Primitives.h"
#include "draft2d/view/ViewDraw.h"

#include <cmath>

namespace SignSupport {

Pnt operator*(double K, const Pnt& P)
{
  return {P.xp * K, P.yp * K};
}

Pnt U(double A)
{
  return {std::cos(A), std::sin(A)};
}

double Mm(double X)
{
  return X / Editor().Drafting.MstbTek;
}

double H()
{
  return Editor().ParRaz80.htxtrn;
}

double Gap()
{
  return Mm(2);
}

double Width(const std::string& Text, double Height, double WidthFactor)
{
  if (Text.empty())
    return 0;
  const Tparraz80& p = Editor().ParRaz80;
  return GetTextWidth(p.FontName, p.Italic, Text, Height < 0 ? p.htxtrn : Height, WidthFactor);
}

namespace {

TPColor ColourOf(int LineType)
{
  return Editor().Drafting.LineColors[LineType];
}

} // namespace

bool Line(bool Build, const Pnt& A, const Pnt& B, int LineType, uint16_t StartStyle, uint16_t EndStyle)
{
  if (!Build) {
    DrawRubberLine(A, B);
    return false;
  }
  return AddLin(WriteTarget(), TLinSpec{.Color = ColourOf(LineType),
                                 .LineType = LineType,
                                 .Seg = {A, B},
                                 .Thickness = LineType == SectionLine ? 1.5 : -1,
                                 .EndStyle = EndStyle,
                                 .StartStyle = StartStyle});
}

bool Circle(bool Build, const Pnt& C, double R, int LineType)
{
  if (!Build) {
    DrawRubberCircle(C, C + Pnt{R, 0});
    return false;
  }
  return AddOkr(WriteTarget(), TOkrSpec{.Color = ColourOf(LineType), .LineType = LineType, .Circle = {C, R}});
}

void Arc(bool Build, const DUGA& D, int LineType)
{
  if (!Build) {
    // No rubber arc on the canvas: a fine polyline shows it.
    const double r = PntDistance(D.pl3, D.pl1);
    const double a0 = PntAngle(D.pl3, D.pl1);
    const double sweep = (D.ORN ? 1 : -1) * DugaSweepAngle(D);
    constexpr int Pieces = 24;
    Pnt prev = D.pl1;
    for (int i = 1; i <= Pieces; ++i) {
      const Pnt next = D.pl3 + r * U(a0 + sweep * i / Pieces);
      DrawRubberLine(prev, next);
      prev = next;
    }
    return;
  }
  AddDug(WriteTarget(), TDugSpec{.Color = ColourOf(LineType), .LineType = LineType, .Arc = D});
}

void Text(const std::string& S, const Pnt& At, double Angle, double Height, double WidthFactor)
{
  const Tparraz80& p = Editor().ParRaz80;
  AddText(WriteTarget(), TTextSpec{.Color = ColourOf(ThinLine),
                                   .FontName = p.FontName,
                                   .Text = S,
                                   .Start = At,
                                   .gde_tp = 1,
                                   .WidthFactor = WidthFactor,
                                   .Height = Height < 0 ? p.htxtrn : Height,
                                   .Angle = Angle,
                                   .Italic = p.Italic});
}

void TextBox(const std::string& S, const Pnt& At, double Angle, double Height)
{
  if (S.empty())
    return;
  const Tparraz80& p = Editor().ParRaz80;
  Pnt c[4];
  GetTextGabarit(p.FontName, p.Italic, S, Angle, Height < 0 ? p.htxtrn : Height, 1.0, At.xp, At.yp, 0, c);
  DrawRubberLine(c[0], c[1]);
  DrawRubberLine(c[1], c[3]);
  DrawRubberLine(c[3], c[2]);
  DrawRubberLine(c[2], c[0]);
}

} // namespace SignSupport
