// What the three dimension dialogs do, without their widgets: the dimension
// parameters (arrows, text, tolerance mode, accuracies) with their checks and their
// way into the settings, the fields of the dimension text dialog with the handlers of
// its toggle buttons, star and tolerance code, and the tolerance and fit table for a
// value. The forms in draftcmds/widgets show these states and call these handlers.
#pragma once

#include "draftcmds/dimensions/ToleranceTable.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class TOblBufer;
class TRazmer;

// x times 10 N times, its integer part plus 1 when the next digit (rounded) is 5 or
// more, divided back; negative values are cut toward zero.
double RoundHalfUpDigits(int N, double X);

// The dimension parameters dialog's fields.
struct TDimensionParamsFields {
  int ArrowItem = 0; // strraz - 1
  std::string ArrowSize;
  std::string TextHeight;
  std::string FontName; // empty: the default drafting font
  bool Italic = true;
  int ToleranceMode = 0;
  int LinearDigits = 1;
  int AngularAccuracy = 1;
  bool ApplyToAll = false;
};

TDimensionParamsFields LoadDimensionParams();
// Checks the arrow size in [1, 10], then the text height in [0.1, 1000] (the user is
// told what is wrong); FailedField is 1 or 2 then and nothing is stored. Otherwise the
// editor's parameters and the settings' "Sizes" take the fields; in edit mode a
// checked ApplyToAll applies them to every dimension of the current view.
bool StoreDimensionParams(const TDimensionParamsFields& F, bool EditMode, int& FailedField);

// The arrow size and the ends, the text font and height of every dimension of List
// (blocks included) from the current parameters.
void ApplyDimensionParams(TOblBufer& List);
// The same on every layer of the current view but its first; the view is marked changed.
void ApplyDimensionParamsToAll();

// One number field of the text dialog.
struct TDimNumberField {
  bool Visible = false;
  bool ReadOnly = false;
  std::string Caption;
  double Value = 0;
};

// The three fields of an angle.
struct TDimAngleFields {
  bool Visible = false;
  bool MinutesVisible = false;
  bool SecondsVisible = false;
  double Degrees = 0, Minutes = 0, Seconds = 0;
};

struct TDimToggle {
  bool Down = false;
  bool Enabled = true;
};

// The dimension text dialog on the editor's dimension parameters (DimParams) and the
// builder state (DimKind, DimSubtype, PrimitivTek.MIN, the text records).
class TDimensionTextPresenter {
public:
  // Editing: the dimension edit command opened it (the deviations are kept).
  explicit TDimensionTextPresenter(bool Editing);

  // The opening of the dialog.
  void Activate();
  void SetDiameter(bool Down);
  void SetThread(bool Down);
  void SetChamfer(bool Down);
  void SetPositional(bool Down);
  // The code field left: the deviations from the table, or editable ones.
  void UpdateToleranceFields();
  // The star field left: false (with the message shown) for a number above 9.
  bool LeaveStar();
  void SetLinearDigits(int Digits);
  void SetAngularAccuracy(int Accuracy);
  void SetAuto(bool Checked);
  void SetShelf(bool Checked);
  // The dialog closes, with OK or not: the fields go into DimParams.
  void Close();
  // OK: composes the text into PrimitivText1 and 2 and stores the attributes into Dim.
  void Accept(TRazmer& Dim);

  bool Angular() const { return FKind == 2; }

  // Field states.
  bool ValueVisible = false;
  double Value = 0;
  int LinearDigits = 1;
  bool AccuracyVisible = false;
  int AngularAccuracy = 1;
  TDimAngleFields AngleValue;
  bool QualityVisible = false;
  bool ChooseVisible = false;
  bool ChooseEnabled = false;
  std::string Code;
  TDimNumberField Upper, Lower;
  TDimAngleFields AngularUpper, AngularLower;
  TDimToggle Diameter, Thread, Positional, Chamfer;
  bool AutoChecked = true, AutoEnabled = true;
  bool ShelfChecked = false;
  std::string Before, After, Under, Star;
  // The message the star check showed.
  std::string StarError;

private:
  void ShowQuality(bool Visible, bool Button, const std::string& Text);
  void ShowUpper(bool Visible, const std::string& Caption, double X);
  void ShowLower(bool Visible, const std::string& Caption, double X);
  void ShowAngleValue(bool Visible, double Angle);
  void ShowAngular(TDimAngleFields& F, bool Visible, double Angle);
  void StandardTolerances();
  bool FEditing;
  int FKind = 0;
  int FSubtype = 0;
  std::string FLastError;
};

// The tolerance and fit table for a value: the columns of the shaft system (codes as
// stored) and of the hole system (upper case, mirrored pairs), codes whose pair is
// "0 0" left out. Empty with Message set when no range holds the value.
struct TToleranceChoice {
  std::string Title;
  std::string Corner;
  std::string RangeText;
  std::vector<std::string> ShaftCodes, ShaftPairs, HoleCodes, HolePairs;
  std::string Message;
};
// Raises the table's read error (and EDraftCommandError for a missing table).
TToleranceChoice BuildToleranceChoice(const std::string& ValueText, double Value);
