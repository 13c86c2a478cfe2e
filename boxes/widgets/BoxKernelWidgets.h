// The widget half of the drawer-type frames' helpers: pictures of the drawer kinds and
// parameters, reaching, focusing and enabling controls, the two-column grid of numeric
// properties bound through a TPropList, and a fastener's name and article in a grid.
#pragma once

#include "boxes/BoxKernel.h"

#include <QPixmap>

#include <string>
#include <vector>

class QLabel;
class QTableWidget;
class QWidget;

class TBoxKernelUI {
public:
  TBoxKernelUI() = delete;

  // Shows the picture ResName of the wizard's pictures, centred, proportions kept; a
  // name without a picture leaves the label empty.
  static void LoadImageR(QLabel* Image, const std::string& ResName);
  // Shows picture Index of ImageList (nothing for an index outside it).
  static void LoadImage(QLabel* Image, const std::vector<QPixmap>& ImageList, int Index);
  // Makes the control reachable (its tab pages current, outermost first) and focuses it
  // when it can take the focus.
  static void SetFocusControl(QWidget* Ctrl);
  // Every child control, deepest first; the control itself keeps its state.
  static void EnableComponents(QWidget* Control, bool Value);
  static void EnableComponentsSelf(QWidget* Control, bool Value);
  // The control and every parent up to its window.
  static void EnableControlAndParent(QWidget* Control);

  // Takes the rows' bindings off the grid and empties it.
  static void ClearStringGrid(QTableWidget* Grid);
  // One row per binding: its caption and its value (at most 2 decimals); the grid is
  // enabled only with rows.
  static void SaveToStringGrid(const TPropList& List, QTableWidget* Grid);
  // Writes every row that reads as a number into its binding. A bad row adds
  // "Некорректный ввод параметров в таблице" to ErrorList (when given), focuses the
  // grid and makes the answer false; the other rows are still read.
  static bool LoadFromStringGrid(QTableWidget* Grid, std::vector<std::string>* ErrorList);
  // Row 0 the headers "Наименование" and "Артикул", row 1 the fastener's name and
  // article (empty for nil).
  static void ShowFastInGrid(QTableWidget* Grid, const TParamFastener* Fast);
};

// The picture of that name from the wizard's pictures; null when there is none.
QPixmap BoxPicture(const std::string& ResName);
