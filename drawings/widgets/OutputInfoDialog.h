// Which materials get part drawings and parts-list lines, and which assemblies get
// assembly drawings. The dialog edits a working copy of the maker's material list; the
// maker takes that copy over however the dialog is closed, so a reordering by drag
// stays even on cancel, while the maker's settings are saved on OK only.
#pragma once

#include "drawings/sheets/DrawingObjects.h"
#include "drawings/widgets/SettingsPresenters.h"
#include "widgets/Form.h"

#include <QImage>

class QCheckBox;
class QListWidget;
class QTabWidget;
class QTableWidget;
class TDrawingMaker;

class TFormOutputInfo : public TForm {
  Q_OBJECT

public:
  TFormOutputInfo(TMaterials& AMaterials, TDrawingObjects& AAsms, QWidget* Parent = nullptr);
  ~TFormOutputInfo() override;
  void done(int Result) override;
  void GTTranslate() override;

  // The grid's sort state: 0 the maker's order, 1 ascending, 2 descending by name.
  int SortState() const { return FModel.Sort(); }
  void AdvanceSort();
  // Toggles the mark of a data cell (column 1 "Чертеж", 2 "Специф.").
  void ToggleCell(int Row, int Column);
  // A "Все" box set by the user: the mark of its column for every material.
  void SetAll(int Column, bool Checked);
  // A row dragged to another place.
  void MoveRow(int From, int To);
  void CheckAllAssemblies(bool Checked);
  const TMaterials& WorkingList() const { return FModel.Working(); }
  // The assembly object of each item of the check list.
  TDrawingObj* AssemblyOfItem(int Item) const { return FAsmItems.at(static_cast<size_t>(Item)); }
  // The item text of an assembly drawing object.
  static QString AssemblyText(const TDrawingObj& Obj);

  QTabWidget* PageControl = nullptr;
  QTableWidget* SGMaterials = nullptr;
  QCheckBox* CheckAllDrawing = nullptr;
  QCheckBox* CheckAllSpecific = nullptr;
  QListWidget* CheckListBox1 = nullptr;
  QImage Marked;
  QImage Unmarked;

protected:
  void resizeEvent(QResizeEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void SetHeaders();
  void ShowRows();
  void PlaceColumns();

  TMaterials& FMaterials;
  TDrawingObjects& FAsms;
  TOutputInfoPresenter FModel;
  std::vector<TDrawingObj*> FAsmItems;
  QWidget* FAllPanel = nullptr;
  int FDragRow = -1;
};

// On Materials and Asms; true when closed with OK.
bool ShowOutputInfo(QWidget* Parent, TMaterials& Materials, TDrawingObjects& Asms);
// On the maker's current material list and assembly objects, after the maker read its
// stored choice; OK has the maker store it again.
bool ShowOutputInfo(QWidget* Parent, TDrawingMaker& Maker);
