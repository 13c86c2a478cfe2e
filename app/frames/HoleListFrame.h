// The reusable frame of a hole list: the holes of a box panel as a grid (number, the
// two position columns, diameter and depth of the hole's fitting), adding and deleting
// holes, typing their positions and choosing each hole's fitting, with a datum choice
// for the owner frame.
#pragma once

#include "app/frames/FrameKernel.h"
#include "widgets/Form.h"

#include <functional>
#include <string>
#include <vector>

class QAction;
class QButtonGroup;
class QGroupBox;
class QLabel;
class QMenu;
class QTableWidget;
class QTableWidgetItem;
class TBoxPanelHole;
class TBoxPanelHoleList;

// Fills the grid the list points at (its Grid): the header "N", XCaption (or "X"),
// YCaption (or "Y"), "D", "H"; one row per hole carrying the hole, or one empty row
// for an empty list. D and H are shown only when both are at least 0.001.
void ShowHoleGrid(TBoxPanelHoleList& List, const std::string& XCaption, const std::string& YCaption);
// Reads the positions back from the list's grid. Stops at the first hole without a
// diameter or depth ("Не выбрано крепежное отверстие"); a cell that is no number adds
// "Некорректный ввод параметров в таблице" and reads as 0. False on any error.
bool ReadHoleGrid(TBoxPanelHoleList& List, TErrorList& ErrorList);
// The hole a grid row carries; nullptr for an empty row.
TBoxPanelHole* HoleOfRow(const QTableWidget* Grid, int Row);

class TFrmHoleList : public TFrame {
  Q_OBJECT

public:
  explicit TFrmHoleList(QWidget* Parent = nullptr);

  // The captions of the position columns at the next filling; empty: "X" and "Y".
  void SetXY(const std::string& X, const std::string& Y);
  TBoxPanelHoleList* HoleList() const { return FHoleList; }
  // Shows List (nullptr: no list; the grid then takes no edits).
  void SetHoleList(TBoxPanelHoleList* List);
  // Every hole needs a fitting: one "Не выбран крепеж" per hole without one.
  bool SaveParams(TErrorList& ErrorList);

  // The kinds the fitting chooser offers; blind holes after creation.
  TFastKindSet Filter = FastKind(pftBlindHole);
  TSelectFastFunc SelectFast;
  // Called when the datum choice changes.
  std::function<void()> OnUpdateControls;

  // The datum choice; owners may replace its items.
  void SetBaseItems(const std::vector<std::string>& Items);
  int BaseIndex() const;
  void SetBaseIndex(int Index);

  // The user's commands, as the grid, the menu and the keys run them.
  void AddHole();
  void DeleteHole();
  // A text typed into a position cell (columns 1 and 2) of a row.
  void CellTyped(int Row, int Col, const std::string& Text);
  // The fitting chooser for the hole of a row (the D and H cells' double-click).
  void ChooseFastener(int Row);
  // Enter in a cell: from X to Y, from any other column to X of the next row.
  void EnterPressed();
  // Enables the menu's commands for the current list.
  void UpdateMenu();

  QGroupBox* GroupBoxHoles;
  QTableWidget* StringGridHoleList;
  QLabel* ImageFast;
  QGroupBox* RadioGroupHolesBase;
  QAction* ActionAdd;
  QAction* ActionDelete;
  QMenu* PopupMenu;

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void Refill();
  void ItemChanged(QTableWidgetItem* Item);

  TBoxPanelHoleList* FHoleList = nullptr;
  std::string FX, FY;
  QButtonGroup* FBaseButtons;
  bool FFilling = false;
};
