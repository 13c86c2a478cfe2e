// Three small dialogs of the drawing-set settings: the sheet format of the title
// block, the user's own title block fragment with its image zone, and the base corner
// the hole dimensions of part drawings start from. Each works on the part of a setting
// set it is given and changes it only when closed with OK.
#pragma once

#include "widgets/Form.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QToolButton;
class TCrDrawingShtamp;
class TCreateDrawingsParamsDrawing;

class TFormShtampOptions : public TForm {
  Q_OBJECT

public:
  TFormShtampOptions(TCrDrawingShtamp& Shtamp, QWidget* Parent = nullptr);
  void done(int Result) override;

  QComboBox* ComboFormat = nullptr;
  QSpinBox* SpinKratn = nullptr;
  QToolButton* ButtonHoriz = nullptr;
  QToolButton* ButtonVert = nullptr;

private:
  TCrDrawingShtamp& FShtamp;
};

class TFormUserShtamp : public TForm {
  Q_OBJECT

public:
  TFormUserShtamp(TCrDrawingShtamp& Shtamp, QWidget* Parent = nullptr);
  void done(int Result) override;
  // "...": the fragment file dialog.
  void ChooseFile();

  QLineEdit* EditFileName = nullptr;
  QToolButton* ButtonFile = nullptr;
  QLineEdit* EditX1 = nullptr;
  QLineEdit* EditY1 = nullptr;
  QLineEdit* EditX2 = nullptr;
  QLineEdit* EditY2 = nullptr;
  QCheckBox* CheckWriteToGabarits = nullptr;

private:
  TCrDrawingShtamp& FShtamp;
};

class TFormSelectBase : public TForm {
  Q_OBJECT

public:
  TFormSelectBase(TCreateDrawingsParamsDrawing& Drawing, QWidget* Parent = nullptr);
  void done(int Result) override;

  // The base buttons in the order of their tags, 0 to 11.
  QToolButton* BaseButtons[12] = {};
  QRadioButton* RadioBase[3] = {}; // "общая база", "симметричное", "от центра"
  QLabel* LabelValue = nullptr;
  QLineEdit* EditValue = nullptr;
  int RememberedBase() const { return FBase; }

private:
  void UpdateValue();

  TCreateDrawingsParamsDrawing& FDrawing;
  int FBase = 0;
};

// True when closed with OK; only then is the title block changed.
bool ShowShtampOptions(QWidget* Parent, TCrDrawingShtamp& Shtamp);
bool ShowUserShtamp(QWidget* Parent, TCrDrawingShtamp& Shtamp);
bool ShowSelectBase(QWidget* Parent, TCreateDrawingsParamsDrawing& Drawing);
