// Line type and colour changes of drawing elements: of the whole selection, or of the
// elements picked one by one. Type 0 is the type of construction lines, which live in
// layer 0: giving an element type 0 moves it there, and giving a construction line a
// real type draws a real element over its piece between the nearest intersections.
// Every run of a command is one undo group.
#pragma once

#include "draft2d/base/DraftRecords.h"
#include "settings/DraftingState.h"

#include <array>

class TcmEditChangeLineType;
class TElement;
class TLineTypeParams;

// The colour an element gets: the fixed one when ColorNew is set, its own when the
// colour is kept (PoSloyNew -1), otherwise the colour of its layer, by layer.
TPColor LineTypeNewColor(const TLineTypeParams& Params, const TElement& E, TColor LayerColor);

// Changes the element Prm designates (its list and index; ins the kind of structure
// it belongs to) in the view's layer Layer: true when something changed. Parts of
// dimensions and signs always get line type 2.
bool ChangeElementLineType(TcmEditChangeLineType& C, const Primitiv& Prm, int Layer);
// Every highlighted element of the current view, the blocks walked inside; then the
// selection is emptied and the command finishes.
void ChangeLineTypeOfSelection(TcmEditChangeLineType& C);
// One event of the pick variant: a click changes the element under the cursor; a
// cancel takes back every change of the run.
void ChangeLineTypeByPick(TcmEditChangeLineType& C, bool Log);

// The choices of the line type and colour dialog, without its widgets: ten rows (row r
// is line type r + 1, row 9 the construction type 0), four colour buttons and the
// switch that keeps the line types.
class TLineTypeChoice {
public:
  // Colour buttons by tag.
  static constexpr int ColourOfType = 1, ColourChosen = 2, ColourOfLayer = 3, ColourKept = 4;

  TLineTypeChoice(const std::array<TPColor, LineColorTableSize>& Colors, TColor LayerColor);

  // The line type of a row: 1..9, 0 for row 9, -1 for no row.
  static int RowLineType(int Row);

  int Row() const { return FRow; }
  int IndexC() const { return FIndexC; }
  bool KeepType() const { return FKeepType; }
  // The colour of the sample.
  const TPColor& Sample() const { return FCTl; }
  // The group of colour buttons; the construction type has its own colour.
  bool ColoursEnabled() const { return RowLineType(FRow) != 0; }
  bool CurrentEnabled() const { return !FKeepType; }

  void SelectRow(int Row);
  // Presses a colour button. "Выбрать цвет" first runs the shared colour dialog: false
  // when that was cancelled, and the previous choice stays.
  bool PressColour(int Tag);
  // "Не изменять тип линий": the list loses its row and the colours are kept; released,
  // row 0 comes back.
  void SetKeepType(bool Down);
  // What OK writes into the command's parameters.
  void Apply(TLineTypeParams& P) const;

private:
  void InitTl();

  std::array<TPColor, LineColorTableSize> FColors;
  TColor FLayerColor;
  TColor FChosen = 0;
  int FRow = 0;
  int FIndexC = ColourOfType;
  bool FKeepType = false;
  TPColor FCTl;
};
