// The table of drawing scales by the largest overall size of a part: rows added,
// deleted, reset to the defaults and recalculated from a coefficient. The dialog
// edits its own copy and writes the list back only when it closes with OK.
#pragma once

#include "drawings/DrawingScales.h"
#include "widgets/Form.h"

class QLineEdit;
class QPushButton;
class QTableWidget;

class TFormListMSTB : public TForm {
  Q_OBJECT

public:
  TFormListMSTB(TMstbList& List, QWidget* Parent = nullptr);
  // OK stays open while a cell or the coefficient is no number.
  void done(int Result) override;

  void AddRow();
  void DeleteRow();
  void Reset();
  void Recalculate();
  // The text of a cell of the data rows (0-based).
  QString Cell(int Row, int Column) const;
  void SetCell(int Row, int Column, const QString& Text);
  int RowCount() const;
  // The dialog's working list; "Сброс" works on it, not on the caller's.
  const TMstbList& WorkingList() const { return FWork; }

  QTableWidget* Grid = nullptr;
  QLineEdit* EditKoef = nullptr;
  QPushButton* ButtonAdd = nullptr;
  QPushButton* ButtonDelete = nullptr;
  QPushButton* ButtonReset = nullptr;
  QPushButton* ButtonRecalculate = nullptr;

private:
  void Fill();

  TMstbList& FList;
  TMstbList FWork;
};

// True when closed with OK: List then holds the rows, sorted, and the coefficient.
bool ShowListMSTB(QWidget* Parent, TMstbList& List);
