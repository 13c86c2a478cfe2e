// The layout of multi-line drafting texts: lines typed as paragraph pieces are reflowed
// to the width available on the drawing, long Russian words are split at syllable
// boundaries with a hyphen, and every resulting line becomes one text element, either
// inside a text block spanning two points or in the columns of the sheet above its
// title block. Widths come from the drafting font renderer of the given editor and
// the text settings of the program (font, width factor, italic, alignment).
#pragma once

#include "draft2d/base/DraftRecords.h"

#include <string>
#include <vector>

class TBlokTxt;
class TEditorContext;
class TOblBufer;

// The syllable pieces of a word: lengths in characters, their sum the word's length.
struct THyphenation {
  std::vector<int> Pieces;
  int Count() const { return static_cast<int>(Pieces.size()); }
};

// Splits a word of lower-case Russian letters at its syllable boundaries; a word with
// any other character, or of 3 characters or fewer, stays one piece. A soft or hard
// sign (or a double quote) never begins a piece.
THyphenation HyphenateWord(const std::string& Word);

// Reflows Lines in place to Width (sheet millimetres) for texts of Height: an input
// line continues the paragraph of the line before it, an empty line is a paragraph
// break, three leading blanks start a new line, a run between two "*" stays whole
// (without the asterisks). A width of 0 or below leaves the lines as they are.
void WrapText(TEditorContext& C, std::vector<std::string>& Lines, double Height, double Width);

// What a text block is built of: its lines and the text parameters of all of them.
struct TTextBlockParams {
  std::vector<std::string> Lines;
  bool Italic = false;
  double WidthFactor = 1;
  double Angle = 0; // radians
  double Height = 3.5;
  double Step = 0; // line step in sheet millimetres; 0 or below goes upward
  Pnt EndPoint;
  Pnt StartPoint;
};

// The lines as texts of Block (its inner list is to be empty), or of a new text block
// appended to Target when Block is null. False, with nothing built, when the two points
// are closer than the text height: no line would fit between them. Lines receive the
// reflowed lines.
bool BuildTextBlock(TEditorContext& C, TBlokTxt* Block, TOblBufer* Target, TTextBlockParams& P);

// The reason BuildTextBlock gives no block, for the user.
std::string TextBlockTooNarrowMessage();

// Places the lines in columns at the right of the sheet above its title block, as one
// framed text structure on layer of the sheet view recorded for undo. A failure leaves
// its reason in Error and places nothing; false then.
bool PlaceSheetText(TEditorContext& C, std::vector<std::string> Lines, double Height, std::string& Error);
