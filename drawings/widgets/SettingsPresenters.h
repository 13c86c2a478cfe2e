// The logic of the settings frames and small dialogs, apart from their widgets: the
// exclusion masks of position callouts, the scale table being edited and the output
// choice of materials. The widgets show what these hold and pass the user's steps on.
#pragma once

#include "drawings/sheets/DrawingObjects.h"
#include "drawings/settings/DrawingScales.h"

#include <string>
#include <utility>
#include <vector>

// A scale or size typed into a field; false when the text is no number.
bool TypedNumber(const std::string& Text, double& Value);
// A scale field's value: no number, or a scale below 0.001, gives 0.1.
double TypedScale(const std::string& Text);

class TMaskListPresenter {
public:
  std::vector<std::string> Masks;
  // The field shows a listed mask being edited, not a new one.
  bool EditedItem = false;

  // "+": false when nothing was added (an empty text, or a mask already listed in any
  // letter case).
  bool Add(const std::string& Mask);
  // "-" on the selected row; the row selected afterwards (-1 for none). Without a
  // selected row nothing changes and Selected comes back.
  int Delete(int Selected);
  // A click on a row: its text goes into the field.
  std::string Click(int Row);
  // Enter in the field: replaces the selected mask while one is edited, else adds.
  // True when the field is to be cleared.
  bool Enter(const std::string& Text, int Selected);
};

class TMstbListPresenter {
public:
  using TRow = std::pair<std::string, std::string>; // size, scale as typed

  explicit TMstbListPresenter(const TMstbList& List);

  std::vector<TRow> Rows;
  std::string Koef;

  // The row added; the caller puts the cursor in its scale cell.
  int AddRow();
  // The current row afterwards; the only row is cleared instead of removed.
  int DeleteRow(int Current);
  // The default rows and coefficient, in this copy only.
  void Reset();
  // False when the coefficient is no number; rows without a usable size stay.
  bool Recalculate();

  enum TApply { apOk, apIncompleteRows, apNoKoef };
  // The rows, sorted, and the coefficient replace List's; nothing is written while a
  // cell or the coefficient is no number.
  TApply Apply(TMstbList& List) const;

private:
  void Show(const TMstbList& List);
};

class TOutputInfoPresenter {
public:
  enum { ColDrawing = 1, ColSpecific = 2 };

  explicit TOutputInfoPresenter(const TMaterials& Materials);

  const TMaterials& Working() const { return FWork; }
  int Sort() const { return FSort; }
  // 0 the maker's order with the current marks, 1 ascending, 2 descending by name.
  void AdvanceSort();
  void Toggle(int Row, int Column);
  void SetAll(int Column, bool Checked);
  bool AnyMarked(int Column) const;
  void Move(int From, int To);
  // The working list replaces Materials.
  void TakeOver(TMaterials& Materials) const;
  // The first column's header, translated.
  std::string NameHeader() const;

private:
  void Arrange();

  TMaterials FOriginal;
  TMaterials FWork;
  int FSort = 0;
};
