// Frame for a drawer type's guide-rail lengths: the list itself and, for the selected
// length, cabinet-side and box-side drilling, face and edge holes of the box sides,
// components and rail material, together with the box's two drawer-system fasteners.
// Editing touches the frame's copies only; SaveParams puts them into the record they came
// from.
#pragma once

#include "app/frames/FrameKernel.h"
#include "widgets/Form.h"

#include <memory>
#include <string>
#include <vector>

class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QTabWidget;
class QTableWidget;
class QTableWidgetItem;
class QToolButton;
class QPushButton;
class QWidget;
class TBoxGuideRail;
class TBoxGuideRailHoleList;
class TBoxParamsCustom;
class TFrmBoxParts;
class TFrmHoleList;
class TFrmMaterialDBFurnSelector;
class TParamFastener;

class TFrmBoxGuideRails : public TFrame {
  Q_OBJECT

public:
  explicit TFrmBoxGuideRails(QWidget* Parent = nullptr);
  ~TFrmBoxGuideRails() override;

  // Takes copies of the record's lengths and rail fasteners (Params is not owned).
  void LoadParams(TBoxParamsCustom* Params, bool AEnabledBox);
  // Writes the lengths, sorted by length, and the fasteners into the loaded record;
  // every failed check adds its line to ErrorList. The lengths and the fasteners reach
  // the record only when every length is set.
  bool SaveParams(TErrorList& ErrorList);

  bool ReadOnlyControls() const { return FReadOnlyControls; }
  void SetReadOnlyControls(bool Value);

  // The fastener chooser of the rail fasteners and of the side holes.
  void SetSelectFast(TSelectFastFunc Value);
  // A group of the fastener library was renamed: the frame's copies of the lengths, the
  // rail fasteners and the copied length follow it.
  void FollowFastenerGroupRename(const std::string& OldPath, const std::string& NewPath);

  // The working lengths and the one shown (nullptr: none).
  int RailCount() const { return static_cast<int>(FRails.size()); }
  TBoxGuideRail& Rail(int Index) const { return *FRails.at(static_cast<size_t>(Index)); }
  TBoxGuideRail* CurRail() const { return FCurRail; }
  const TParamFastener* FastGuideRailsNiche() const { return FFastGuideRailsNiche.get(); }
  const TParamFastener* FastGuideRailsBox() const { return FFastGuideRailsBox.get(); }

  // The user's commands on the lengths (the buttons and the menu).
  void AddRail();
  void InsertRail();
  void DeleteRail();
  void MoveRailUp();
  void MoveRailDown();
  void CopyRailParams();
  void PasteRailParams();
  // The rail fasteners: Tag 1 the cabinet side's, 2 the box side's.
  void ChooseRailFastener(int Tag);
  void DeleteRailFastener(int Tag);
  // Reads a size grid back into the shown length's list.
  void SizeGridExit(QTableWidget* Grid);
  // The pictures of the datum choices of the side holes.
  void UpdateSideHoleImages();

  QTableWidget* StringGridSizesList;
  QToolButton* ButtonAdd;
  QToolButton* ButtonInsert;
  QToolButton* ButtonDelete;
  QToolButton* ButtonUp;
  QToolButton* ButtonDown;
  QMenu* PopupMenuRails;
  QTabWidget* PageControlGuidRailsHoles;
  QWidget* TabSheetHolesNiche;
  QWidget* TabSheetHolesBox;
  QWidget* TabSheetHolesSidePlast;
  QWidget* TabSheetParts;
  QTableWidget* StringGridHolesNiche;
  QTableWidget* StringGridHolesBox;
  QTableWidget* StringGridRailNicheFast;
  QTableWidget* StringGridRailBoxFast;
  QLabel* ImageSec;
  QLabel* Label2;
  QLabel* Image1;
  QCheckBox* CheckBoxBokBazaFas;
  TFrmHoleList* FrmHolesSidePlast;
  TFrmHoleList* FrmHolesSideTorec;
  TFrmBoxParts* FrmBoxParts;
  TFrmMaterialDBFurnSelector* FrmMaterialDBFurnSelector;
  QPushButton* ButtonCopyParams;
  QPushButton* ButtonPasteParams;
  QMenu* PopupMenuFastDelete;

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  // Row: the data row to select (0 is the first length).
  void FillSizes(int Row);
  void ShowRail(TBoxGuideRail* Rail);
  void ShowSizes(QTableWidget* Grid, const TBoxGuideRailHoleList* List, const char* Letter);
  void SizesCellChanged(int Row, int Col);
  void SizesItemChanged(QTableWidgetItem* Item);
  void UpdateFacadeImage();
  TBoxGuideRailHoleList* SizeListOf(QTableWidget* Grid) const;
  int SelectedRow() const;

  TBoxParamsCustom* FParamsAdr = nullptr;
  std::vector<std::unique_ptr<TBoxGuideRail>> FRails;
  std::unique_ptr<TParamFastener> FFastGuideRailsNiche;
  std::unique_ptr<TParamFastener> FFastGuideRailsBox;
  bool FReadOnlyControls = false;
  TBoxGuideRail* FCurRail = nullptr;
  std::unique_ptr<TBoxGuideRail> FBoxGuideRail;
  TSelectFastFunc FSelectFast;
  int FFastMenuTag = 0;
  bool FFilling = false;
};
