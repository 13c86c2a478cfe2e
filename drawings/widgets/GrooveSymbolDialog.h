// The dialog that assigns a fragment file to each groove kind of the model, drawn in
// place of the groove's section. The rows hold copies of the symbols; OK writes them
// back in order. A table without grooves shows one inert row.
#pragma once

#include "drawings/settings/SymbolTables.h"
#include "widgets/Form.h"

#include <vector>

class QDialogButtonBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QWidget;

class TFormCutsFRG : public TForm {
  Q_OBJECT

public:
  explicit TFormCutsFRG(TMvrCutSymbols& CutSymbols, QWidget* Parent = nullptr);
  ~TFormCutsFRG() override;

  enum { ColNumber = 0, ColName = 1, ColFragment = 2 };

  // The copies, one per data row.
  const std::vector<TMvrCutSymbol>& Rows() const { return FRows; }
  bool NilList() const { return FNilList; }

  // The user's steps on the current row.
  void ChooseFile();
  void ClearFragment();

  QTableWidget* StringGrid = nullptr;
  QWidget* PanelEditor = nullptr;
  QLineEdit* EditFile = nullptr;
  QPushButton* ButtonChoose = nullptr;
  QPushButton* ButtonClear = nullptr;
  QDialogButtonBox* Buttons = nullptr;

  void done(int Result) override;
  void GTTranslate() override;

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void FillHeader();
  void CellSelected(int Row, int Column);
  void ShowEditor(int Row);
  void ShowFragment(int Row);
  bool DataRow(int Row) const { return !FNilList && Row >= 0 && Row < int(FRows.size()); }

  TMvrCutSymbols& FCutSymbols;
  std::vector<TMvrCutSymbol> FRows;
  bool FNilList = false;
};

// Modal; true when closed with OK, the symbols then holding the rows' fragments.
bool EditCutSymbols(TMvrCutSymbols& CutSymbols, QWidget* Parent = nullptr);
