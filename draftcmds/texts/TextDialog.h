// What the text entry dialog does, without its widgets: it works on the text records
// the calling step prepared (one per text line), shows the parameters common to all of
// them and leaves the mixed ones empty, and on OK writes the typed lines and the
// parameters that are common or were changed back into the records. The form in
// draftcmds/widgets/TextForms.h shows this state and hands every action to it.
#pragma once

#include "draft2d/base/DraftRecords.h"

#include <string>
#include <vector>

// The italic box: the grey third state stands for a mix that is kept.
enum class TCheckState { Unchecked, Checked, Grey };

class TTextDialogPresenter {
public:
  // Records: the picked texts; their text line records hold the parameters.
  explicit TTextDialogPresenter(std::vector<Primitiv> Records);

  // The opening: lines, the common parameters and their flags.
  void Open();

  // The number of lines may change: the first record belongs to a text block.
  bool CountStr = false;
  std::vector<std::string> Lines;
  int Align = -1; // 0 left, 1 centre, 2 right; -1 none pressed
  std::string HeightText, WidthFactorText, AngleText, StepText;
  // The chosen font; FontChosen false shows none selected. Empty: the first item (the
  // drafting font).
  bool FontChosen = false;
  std::string FontName;
  TCheckState Italic = TCheckState::Unchecked;

  bool Es_Naprstr = false, Es_Hsim = false, Es_FontName = false, Es_Italic = false, Es_Sug = false,
       Es_NakStr = false;

  // The text changed (Lines hold it): the view state follows.
  void TextChanged(std::vector<std::string> NewLines);
  bool StepVisible() const;
  bool OkEnabled() const;

  void SetHeight(const std::string& Text);
  // Leaving the height field: the settings take the height at once; with the step
  // field hidden the step becomes twice the height.
  void LeaveHeight();
  void SetWidthFactor(const std::string& Text);
  void SetAngle(const std::string& Text);
  void ChooseFont(const std::string& Name);
  // A click moves unchecked and grey to checked, checked to unchecked.
  void ClickItalic();
  void ChooseAlign(int Value);

  // OK: the records take the lines and the parameters; the block's line step goes into
  // the settings.
  const std::vector<Primitiv>& Accept();
  const std::vector<Primitiv>& Records() const { return FRecords; }

private:
  std::vector<Primitiv> FRecords;
};

// The number in a field, or Fallback when the field holds none.
double FieldNumber(const std::string& Text, double Fallback);
// A number for a field: at most 4 decimals, no trailing zeros.
std::string FieldText(double Value);
