// The table of drawing scales by the largest overall size of a part: rows added,
// deleted, reset to the defaults and recalculated from a coefficient. The dialog
// edits its own copy and writes the list back only when it closes with OK.
#pragma once

#include "drawings/settings/DrawingScales.h"
#include "drawings/widgets/SettingsPresenters.h"
#include "widgets/Form.h"

class QLineEdit;
class QPushButton;
class QTableWidget;

class TFormListMSTB : public TForm {
  Q_OBJECT

public:
  TFormListMSTB(TMstbList& List, QWidget* Parent = nullptr);
  // OK stays open, the list untouched, while a cell or the coefficient is no number.
  void done(int Result) override;
  void GTTranslate() override;

  void AddRow();
  void DeleteRow();
  void Reset();
  void Recalculate();
  // The text of a cell of the data rows (0-based).
  QString Cell(int Row, int Column) const;
  void SetCell(int Row, int Column, const QString& Text);
  int RowCount() const;

  QTableWidget* Grid = nullptr;
  QLineEdit* EditKoef = nullptr;
  QPushButton* ButtonAdd = nullptr;
  QPushButton* ButtonDelete = nullptr;
  QPushButton* ButtonReset = nullptr;
  QPushButton* ButtonRecalculate = nullptr;

private:
  // The presenter's rows into the grid, and the grid's texts back.
  void Fill();
  void Pull();

  TMstbList& FList;
  // "Сброс" works on this copy, never on the caller's list.
  TMstbListPresenter FEdit;
};

// True when closed with OK: List then holds the rows, sorted, and the coefficient.
bool ShowListMSTB(QWidget* Parent, TMstbList& List);
// On the scale list of the active set of the process's drawing settings.
bool ShowListMSTB(QWidget* Parent);
