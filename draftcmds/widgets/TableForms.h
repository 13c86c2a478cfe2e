// The table dialogs on Qt widgets: the table grid, the separator of delimited files
// and the text parameters of the table. The grid's logic is TTableGrid's
// (draftcmds/texts/Tables.h); the forms show it and hand every action to it.
#pragma once

#include "draftcmds/texts/Tables.h"
#include "widgets/Form.h"

class QCheckBox;
class QComboBox;
class QFontComboBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTableWidget;
class TCommandEngine;

class TFormSetRazdel : public TForm {
  Q_OBJECT

public:
  explicit TFormSetRazdel(QWidget* Parent = nullptr);
  QRadioButton* Choice(int N) const { return FChoices[N]; }
  QLineEdit* Other() const { return FOther; }
  QPushButton* ButtonOk() const { return FOk; }
  // The separator chosen, however the dialog was closed.
  char Separator() const;

protected:
  void done(int Result) override;

private:
  TSeparatorChoice Choice() const;
  QRadioButton* FChoices[5]{};
  QLineEdit* FOther = nullptr;
  QPushButton* FOk = nullptr;
};

class TFormTextParam : public TForm {
  Q_OBJECT

public:
  explicit TFormTextParam(QWidget* Parent = nullptr);
  QFontComboBox* Font() const { return FFont; }
  QLineEdit* HeightEdit() const { return FHeight; }
  QLineEdit* WidthFactorEdit() const { return FFactor; }
  QLineEdit* AngleEdit() const { return FAngle; }
  QCheckBox* Italic() const { return FItalic; }
  QPushButton* ButtonOk() const { return FOk; }

private:
  QFontComboBox* FFont = nullptr;
  QLineEdit* FHeight = nullptr;
  QLineEdit* FFactor = nullptr;
  QLineEdit* FAngle = nullptr;
  QCheckBox* FItalic = nullptr;
  QPushButton* FOk = nullptr;
};

class TFormTablica : public TForm {
  Q_OBJECT

public:
  TFormTablica(TTableGrid& Grid, QWidget* Parent = nullptr);

  QTableWidget* Grid() const { return FGrid; }
  QLineEdit* ColumnsEdit() const { return FColumns; }
  QLineEdit* RowsEdit() const { return FRows; }
  QLineEdit* TitleEdit() const { return FTitle; }
  QPushButton* Button(const std::string& Caption) const;
  QMenu* Popup() const { return FPopup; }
  // The popup's commands on the selected range and the current cell.
  void CopySelection(bool Cut);
  void PasteAtCurrent();
  // The separator dialog; tests replace it.
  std::function<char()> AskSeparator;
  // Loads a delimited file; nothing when it does not exist.
  void LoadFile(const std::string& FileName);

private:
  void Refresh();
  void Pull();
  void TakeCounts();
  TTableGrid& FG;
  bool FRefreshing = false;
  QTableWidget* FGrid = nullptr;
  QLineEdit* FColumns = nullptr;
  QLineEdit* FRows = nullptr;
  QLineEdit* FTitle = nullptr;
  QMenu* FPopup = nullptr;
  std::vector<QPushButton*> FButtons;
};

// True on OK: the grid holds the table and its title.
bool ShowTableDialog(TTableGrid& Grid);
char ShowSeparatorDialog();
void ShowTextParamsDialog();
// Makes the table command open the table dialog.
void InstallTableDialog(TCommandEngine& Engine);
