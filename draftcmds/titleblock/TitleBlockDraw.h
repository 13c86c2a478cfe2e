// The title block of a drawing sheet turned into drawing elements: the sheet frame,
// the grid of the stamp form, the left strips, the designation box, the cell texts and
// the format line, and the surface-roughness sign of the sheet's upper right corner.
// Everything goes into the current target buffer (OblWrite), which the callers point
// at a new title-block structure.
#pragma once

#include "settings/DraftingState.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TEditorContext;
class TListStamp;
class TOblBufer;
struct TMasStamp;

// The font of the program's text settings; empty without settings.
std::string DraftTextFont();
// An italic text of the title block or the tables drawn with it.
void AddDraftText(TOblBufer& Target, TPColor Colour, const std::string& Text, double X, double Y, double Height,
                  double Factor, uint8_t Anchor, double Angle = 0);

// A text of a cell, in block millimetres (origin: the block's lower left corner).
struct TStampTextPlace {
  std::string Text;
  double X = 0;
  double Y = 0;
  double Height = 0;
  double Factor = 1;
  uint8_t Anchor = 0;
};

// The texts of one cell and, for a split cell, its fraction line.
struct TStampCellLayout {
  std::vector<TStampTextPlace> Texts;
  bool Fraction = false;
  double FractionX1 = 0;
  double FractionX2 = 0;
  double FractionY = 0;
};

// The margins of a cell layout: the drawing uses 2 mm and narrows the width factors
// by 4 mm; the editor's preview uses 1.2 mm and 2 (split cells 3).
struct TStampMargins {
  double Left = 2;
  double Narrow = 4;
  double SplitNarrow = 4;
};

using TStampMeasure = std::function<double(const std::string& Text, double Height)>;

// The width of an italic text of the program's text font at width factor 1.
double StampTextWidth(const std::string& Text, double Height);

// How a cell's texts are laid out: fixed cells their caption, entry cells their lines
// as the filled lines select (only line 1; lines 1 and 2; all three), split cells as a
// fraction. Other combinations of filled lines give nothing.
TStampCellLayout LayoutStampCell(const TMasStamp& Cell, const TStampMargins& Margins, const TStampMeasure& Measure);

// Draws the title block of List for a sheet of Height by Width mm into the write
// buffer of C's model.
void DrawShtamp(TEditorContext& C, const TListStamp& List, double Height, double Width);

// The sign kinds of the surface-roughness symbols: the sheet's sign of kind k (1..6) is
// numbered RoughnessSignBase + k, so that the sign builders know it as a roughness sign.
constexpr int RoughnessSignBase = 40;

// The roughness sign of Kind (1..6) with Text, for a sheet of Height by Width mm, as a
// sign structure (type 7) in OblWrite.
void DrawRoughnessSign(TEditorContext& C, int Kind, const std::string& Text, double Height, double Width);
