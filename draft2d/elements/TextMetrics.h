// How texts are measured and drawn: the drafting font renderer implements it, and the
// editor context holds the one its texts use (a worker has its own).
#pragma once

#include "draft2d/base/DraftRecords.h"
#include "platform/Color.h"

#include <string>

class TOblBufer;

// The placement of one text line as the renderer needs it. Height is in paper units,
// as text records keep it: the drafting font renderer divides it by the view scale.
struct TTextPlacement {
  std::string Text;
  std::string FontName;
  Pnt Start;
  double Height = 5;
  double WidthFactor = 1;
  double Angle = 0;
  bool Italic = false;
};

class ITextRenderer {
public:
  virtual ~ITextRenderer() = default;
  // The width of the text along its base line.
  virtual double TextWidth(const TTextPlacement& T) const = 0;
  // Two opposite corners of the unrotated box of the text placed at T.Start, grown by
  // Margin (in the units of the height) on every side.
  virtual void TextBox(const TTextPlacement& T, double Margin, Pnt& P1, Pnt& P2) const = 0;
  // Draws the text on the current canvas; with Strokes the markup strokes go into
  // that buffer as elements instead.
  // Mode 1 draws, 2 erases, 3 highlights.
  virtual void DrawText(const TTextPlacement& T, TColor Color, int Mode, TOblBufer* Strokes) = 0;
};

// The renderer of the current editor context; raises EDraft2DError when none is bound.
ITextRenderer& TextRenderer();
