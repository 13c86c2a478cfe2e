// The renderer of every drafting text. It lays out the texts' markup itself: "#upper#"
// and "$lower$" indices, "!numerator;denominator!" fractions, "&s first;second;third&"
// surface signs, a markup character written twice standing for itself. Each run of
// plain text is measured from the glyph advances of its font and drawn as glyph
// outlines on the editor's canvas; drafting signs, Greek letters and Roman numerals
// always come upright from the drafting font "GostMavor".
//
// One renderer serves one editor context (a worker has its own); the metrics cache
// behind it is shared by all. Positions and lengths of the world-unit operations are
// drawing units, angles radians counter-clockwise; the ITextRenderer operations take
// heights in paper units, as text records keep them, and divide them by the view scale.
#pragma once

#include "draft2d/elements/FontMetrics.h"
#include "draft2d/elements/TextMetrics.h"
#include "geometry/Geometry2D.h"

#include <string>

class TFontRenderer : public ITextRenderer {
public:
  explicit TFontRenderer(TFontMetricsCache& Cache = SharedFontMetricsCache());

  TFontMetricsCache& Cache() const { return FCache; }

  // The text at angle 0 with Height / MstbTek; the width in drawing units.
  double TextWidth(const TTextPlacement& T) const override;
  // The box at T.Start, angle 0, Height and Margin divided by MstbTek; an empty text
  // leaves P1 and P2 as they are.
  void TextBox(const TTextPlacement& T, double Margin, Pnt& P1, Pnt& P2) const override;
  // Mode 1 draws, 2 erases in the background colour, 3 highlights. Line type 1 for
  // heights of 7 and more, else 2; the height is rounded to tenths (halves to even).
  // With Strokes the fraction bars and sign strokes become elements of that buffer
  // and the text is laid out whether visible or not; without, only a visible text is.
  void DrawText(const TTextPlacement& T, TColor Color, int Mode, TOblBufer* Strokes) override;

  // World units. The width of the box of the text laid out at (0, 0).
  double TextWidth(bool AItalic, double AAngle, double AHeight, double AScaleX, const std::string& AText,
                   const std::string& AFontName) const;
  // The box of the text laid out at (APosX, APosY), angle 0; all zero when nothing is laid out.
  T2DRect TextGabarits(bool AItalic, double AHeight, double AScaleX, double APosX, double APosY,
                       const std::string& AText, const std::string& AFontName) const;
  // Lays the text out and draws it on the current canvas; the strokes go to AOblBufer
  // as lines and circles when it is given. Each run drawn goes to the context's
  // TextRunHook. Gives the box.
  T2DRect DrawText(bool AItalic, double AAngle, double AHeight, double AScaleX, double APosX, double APosY,
                   const std::string& AText, const std::string& AFontName, TOblBufer* AOblBufer);

  // The text with its old "@" escapes resolved.
  static std::string ConvertText(const std::string& AText);
  // Greek letters, Roman numerals and the drafting signs.
  static bool IsSpecialSymbol(char32_t ASym);
  // The number of a drafting sign in the stroke font's sign set; -1 for any other.
  static int GetSpecialSymbolCode(char32_t ASym);

private:
  TFontMetricsCache& FCache;
};

// The text tools of the drafting code, on the renderer of the current editor context;
// heights (and the margin) in paper units.
double GetTextWidth(const std::string& FontName, bool Italic, const std::string& Text, double Height,
                    double WidthFactor);
// The corners lower left, lower right, upper left, upper right of the text's box turned
// about (X, Y) by Angle (one below 1e-7 counts as 0) and grown by Margin when it is
// positive. An empty text leaves the corners as they are.
void GetTextGabarit(const std::string& FontName, bool Italic, const std::string& Text, double Angle, double Height,
                    double WidthFactor, double X, double Y, double Margin, Pnt Corners[4]);
void DrawText2D(int Mode, TColor Colour, const std::string& FontName, bool Italic, double Angle, double Height,
                double WidthFactor, const Pnt& Position, const std::string& Text, TOblBufer* Buffer);
// Turns (X, Y) counter-clockwise about Centre by Angle.
void RotatePnt(double& X, double& Y, const Pnt& Centre, double Angle);
