// The dimension dialogs on Qt widgets: the dimension parameters, the dimension text
// and the tolerance and fit table. Each shows the state of its presenter in
// draftcmds/dimensions/DimensionDialogs.h and hands every action to it.
#pragma once

#include "draftcmds/dimensions/DimensionDialogs.h"
#include "widgets/Form.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QFontComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QToolButton;
class TRazmer;
class TCommandEngine;

class TFormParRazm : public TForm {
  Q_OBJECT

public:
  explicit TFormParRazm(bool EditMode, QWidget* Parent = nullptr);

  QComboBox* ArrowType() const { return FArrowType; }
  QComboBox* ArrowSize() const { return FArrowSize; }
  QComboBox* TextHeight() const { return FTextHeight; }
  QFontComboBox* Font() const { return FFont; }
  QCheckBox* Italic() const { return FItalic; }
  QComboBox* ToleranceMode() const { return FTolerance; }
  QComboBox* LinearDigits() const { return FLinear; }
  QComboBox* AngularAccuracy() const { return FAngular; }
  QCheckBox* ApplyToAll() const { return FAll; }
  QPushButton* ButtonOk() const { return FOk; }

private:
  void TryAccept();
  bool FEditMode;
  QComboBox* FArrowType = nullptr;
  QComboBox* FArrowSize = nullptr;
  QComboBox* FTextHeight = nullptr;
  QFontComboBox* FFont = nullptr;
  QCheckBox* FItalic = nullptr;
  QComboBox* FTolerance = nullptr;
  QComboBox* FLinear = nullptr;
  QComboBox* FAngular = nullptr;
  QCheckBox* FAll = nullptr;
  QPushButton* FOk = nullptr;
};

class TForm811 : public TForm {
  Q_OBJECT

public:
  // Raises the table's read error when its counts lie.
  TForm811(const std::string& ValueText, double Value, QWidget* Parent = nullptr);

  QTableWidget* Shafts() const { return FGrids[0]; }
  QTableWidget* Holes() const { return FGrids[1]; }
  QRadioButton* ShaftSystem() const { return FSystems[0]; }
  QRadioButton* HoleSystem() const { return FSystems[1]; }
  QLabel* Message() const { return FMessage; }
  QPushButton* ButtonOk() const { return FOk; }
  // The chosen code after OK; empty when no range held the value.
  const std::string& Chosen() const { return FChosen; }

private:
  void Take();
  QTableWidget* FGrids[2]{};
  QRadioButton* FSystems[2]{};
  QLabel* FMessage = nullptr;
  QPushButton* FOk = nullptr;
  int FLastGrid = 0;
  std::string FChosen;
};

class TForm81 : public TForm {
  Q_OBJECT

public:
  TForm81(TRazmer& Dim, bool Editing, QWidget* Parent = nullptr);

  TDimensionTextPresenter& Presenter() { return FP; }
  QLineEdit* Value() const { return FValue; }
  QLineEdit* Code() const { return FCode; }
  QPushButton* Choose() const { return FChoose; }
  QLabel* UpperLabel() const { return FUpperLabel; }
  QLineEdit* Upper() const { return FUpper; }
  QLineEdit* Lower() const { return FLower; }
  QLineEdit* StarEdit() const { return FStar; }
  QToolButton* DiameterButton() const { return FDiameter; }
  QToolButton* ThreadButton() const { return FThread; }
  QToolButton* PositionalButton() const { return FPositional; }
  QToolButton* ChamferButton() const { return FChamfer; }
  QPushButton* ButtonOk() const { return FOk; }
  // The star field left.
  bool LeaveStar();

private:
  void Refresh();
  void ReadFields();
  TRazmer& FDim;
  TDimensionTextPresenter FP;
  bool FRefreshing = false;
  QLineEdit* FValue = nullptr;
  QComboBox* FDigits = nullptr;
  QLineEdit* FAngle[3]{};
  QComboBox* FAccuracy = nullptr;
  QLabel* FCodeLabel = nullptr;
  QLineEdit* FCode = nullptr;
  QPushButton* FChoose = nullptr;
  QLabel* FUpperLabel = nullptr;
  QLineEdit* FUpper = nullptr;
  QLabel* FLowerLabel = nullptr;
  QLineEdit* FLower = nullptr;
  QLabel* FAngularLabels[2]{};
  QLineEdit* FAngular[2][3]{};
  QLineEdit* FBefore = nullptr;
  QLineEdit* FAfter = nullptr;
  QLineEdit* FUnder = nullptr;
  QLineEdit* FStar = nullptr;
  QCheckBox* FAuto = nullptr;
  QCheckBox* FShelf = nullptr;
  QToolButton* FDiameter = nullptr;
  QToolButton* FThread = nullptr;
  QToolButton* FPositional = nullptr;
  QToolButton* FChamfer = nullptr;
  QPushButton* FOk = nullptr;
};

// The parameters dialog for one use; EditMode shows "apply to all".
void ShowDimensionParamsDialog(bool EditMode);
// True when closed with OK: the text composed and the attributes stored in Dim.
bool ShowDimensionTextDialog(TRazmer& Dim, bool Editing);
// Makes the engine's commands open the dimension text dialog modally.
void InstallDimensionTextDialog(TCommandEngine& Engine);
