// The input box of TDialogs::InputQuery: a prompt, an edit field (or an editable
// drop-down list) and OK / Cancel, laid out in dialog units of the window font.
// A plain window: its texts come translated (the caller's, and the two buttons').
#pragma once

#include <QDialog>

#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TInputQueryForm : public QDialog {
  Q_OBJECT

public:
  // valueList, when given, fills a drop-down list instead of the edit field.
  TInputQueryForm(const std::string& caption, const std::string& prompt, const std::vector<std::string>* valueList,
                  const std::string& value, QWidget* parent = nullptr);

  // The text as typed (the caller trims it).
  std::string Value() const;

  QLabel* Prompt = nullptr;
  QLineEdit* Edit = nullptr;  // the edit field, or the drop-down list's editor
  QComboBox* Combo = nullptr; // only with a value list
  QWidget* ButtonPanel = nullptr;
  QPushButton* ButtonOK = nullptr;
  QPushButton* ButtonCancel = nullptr;

  // Dialog units of the window font: average letter width and letter height.
  int DialogUnitX() const { return FUnitX; }
  int DialogUnitY() const { return FUnitY; }

private:
  void UpdateOK();

  int FUnitX = 0;
  int FUnitY = 0;
};
