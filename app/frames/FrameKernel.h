// Helpers the drawer-type frames share: the fastener choice they are given, the error
// colour of an edit, focusing a control behind tab pages, the fastener grids, the
// named pictures of the frames and the numeric key filter of their grids.
#pragma once

#include "furniture/FurnitureModel.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QTableWidget;
class QWidget;
class TParamFastener;

// Sets of parametric fastener kinds: bit n for kind n.
using TFastKindSet = uint32_t;
constexpr TFastKindSet FastKind(TParamFastType Kind)
{
  return TFastKindSet{1} << Kind;
}

// Opens the program's fastener chooser on Current (nullptr: none) offering the kinds
// of Filter; a copy of the chosen fastener for the caller, nullptr when nothing was
// chosen. The program installs the library browser; tests put a fake.
using TSelectFastFunc = std::function<std::unique_ptr<TParamFastener>(const TParamFastener* Current,
                                                                        TFastKindSet Filter)>;

// The input errors of one apply, a translated line each.
using TErrorList = std::vector<std::string>;

// Marks an edit as holding bad input (aqua) or clears the mark.
void SetEditError(QLineEdit* Edit, bool Failed);
// An edit that only shows a value: read-only, and drawn on the window's colour so that
// it does not look as if it took typing.
void ShowReadOnly(QLineEdit* Edit);
// The least width of an edit that holds a number of the frames ("-1234.55" whole).
int NumberEditWidth(const QWidget* Edit);
bool EditHasError(const QLineEdit* Edit);

// Activates, from the outermost inwards, every tab page that holds Control, then
// focuses it, so that the user sees the control an error is about.
void SetFocusControl(QWidget* Control);
// Enables Control and every parent up to its window.
void EnableControlAndParent(QWidget* Control);

// A two-column grid of one fastener: headers "Наименование" and "Артикул", one row
// with the fastener's name and article, or empty cells without one.
void ShowFastInGrid(QTableWidget* Grid, const TParamFastener* Fast);

// Selects the data cell under a point of the grid's viewport; nothing over no cell.
void SelectGridCellAt(QTableWidget* Grid, const QPoint& Pos);

// The text of a cell; empty for a cell without an item.
std::string GridCell(const QTableWidget* Grid, int Row, int Col);
// Sets the text of a cell, making its item when it has none.
void SetGridCell(QTableWidget* Grid, int Row, int Col, const std::string& Text);

// Shows the frames' picture of that name from the wizard's picture library;
// a missing picture leaves the label empty. The label remembers the name asked for.
void LoadBoxImage(QLabel* Image, const std::string& Name);
std::string BoxImageName(const QLabel* Image);

// Filters the keys typed into the cell editors of a grid: digits, control keys and the
// decimal separator (a typed point or comma becomes it), and the minus sign when
// admitted; every other character is swallowed.
class TNumKeyFilter : public QObject {
public:
  TNumKeyFilter(QObject* Parent, bool AllowMinus) : QObject(Parent), FAllowMinus(AllowMinus) {}
  // Installs the filter on the editors the grid opens from now on.
  static void Install(QTableWidget* Grid, bool AllowMinus);

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  bool FAllowMinus;
};
