// The column dialog of an output table: the order of the columns, their headers and
// widths, which ones show and which hide when empty. It works on copies: the format is
// rewritten only by OK, so that cancelling also undoes "Сбросить все".
#pragma once

#include "drawings/settings/ColumnFormats.h"
#include "widgets/Form.h"

#include <vector>

class QCheckBox;
class QDialogButtonBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

class TFormColumnsOrder : public TForm {
  Q_OBJECT

public:
  explicit TFormColumnsOrder(TOutInfoFormat& Format, QWidget* Parent = nullptr);
  ~TFormColumnsOrder() override;

  // The entries in their present order, each with its check mark as Visible.
  std::vector<TOutInfoFormatItem> Entries() const;

  // The user's steps.
  void SelectEntry(int Row);
  void MoveUp();
  void MoveDown();
  void ResetAll();

  QListWidget* CheckListColumns = nullptr;
  QLabel* LabelKind = nullptr; // "Название" or "Свойство"
  QLabel* LabelColumnName = nullptr;
  QLineEdit* EditCaption = nullptr;
  QGroupBox* GroupWidth = nullptr;
  QRadioButton* RadioAuto = nullptr;
  QRadioButton* RadioValue = nullptr;
  QLineEdit* EditWidth = nullptr;
  QCheckBox* CheckHideEmpty = nullptr;
  QPushButton* ButtonUp = nullptr;
  QPushButton* ButtonDown = nullptr;
  QPushButton* ButtonReset = nullptr;
  QDialogButtonBox* Buttons = nullptr;

  void done(int Result) override;
  void GTTranslate() override;

private:
  void Fill(const TOutInfoFormat& Format);
  void EditorsChanged();
  void ShowNoSelection();
  void Exchange(int A, int B);

  TOutInfoFormat& FLink;
  // The kind's defaults are taken from this copy, never from the caller's format.
  TOutInfoFormat FWork;
  std::vector<TOutInfoFormatItem> FItems; // one per row
  bool FShowing = false;
};

// Modal; true when closed with OK, the format then rewritten in the dialog's order.
bool EditColumnsOrder(TOutInfoFormat& OutInfoFormat, QWidget* Parent = nullptr);
