// The parametric fastener group editor: one row per fastener of a group, one column per
// size of the group's kind, a colour swatch, the fastener's name and its component
// parts, with the kind's picture and a live 3D preview of the current row. The kinds
// differ only in their columns, picture and two flags (ParamFastColumns.h); the
// L-corner's hole-group cells are edited in a nested editor of the same form.
#pragma once

#include "fastenerlib/ParamFastColumns.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QLabel;
class QMenu;
class QPushButton;
class QTableWidgetItem;
class TControl3D;
class TGLControlGroup;
class TGridCellObject;
class TParamFastGroup;
class TParamFastener;
class TParamStringGrid;

// What the editors take from their host.
struct TFastEditorServices {
  // The preview's controls; without one the editor shows no preview.
  TGLControlGroup* GLGroup = nullptr;
  // Edits a list of component parts (material strings); true on OK. Without it the
  // parts cannot be edited.
  std::function<bool(std::vector<std::string>& List)> EditFurnList;
};

class TFormParamFastEditor : public QDialog {
  Q_OBJECT

public:
  TFormParamFastEditor(const TFastKindEditorInfo& Kind, TFastEditorServices Services, QWidget* Parent = nullptr);
  ~TFormParamFastEditor() override;

  // The editor of the kind (the L-corner's has its own cells).
  static std::unique_ptr<TFormParamFastEditor> Create(const TFastKindEditorInfo& Kind, TFastEditorServices Services,
                                                      QWidget* Parent = nullptr);
  // Edits a copy of AGroup; on OK the copy goes back into AGroup and the answer is true.
  static bool EditGroup(const TFastKindEditorInfo& Kind, TParamFastGroup& AGroup, const TFastEditorServices& Services,
                        QWidget* Parent = nullptr);
  // The same, placed at X, Y when both are above 0.
  static bool EditGroupPos(const TFastKindEditorInfo& Kind, TParamFastGroup& AGroup, int X, int Y,
                           const TFastEditorServices& Services, QWidget* Parent = nullptr);

  // Copies Group in and shows it.
  void LoadGroup(const TParamFastGroup& Group);
  // The rows read into the working copy; false (rows marked, message shown) when one
  // is wrong.
  bool Validate();
  TParamFastGroup& Group() const { return *FGroup; }
  TParamStringGrid* Grid() const { return FGrid; }
  const std::vector<TFastParamColumn>& Columns() const { return FColumns; }
  int NameColumn() const { return static_cast<int>(FColumns.size()) - 2; }
  int PartsColumn() const { return static_cast<int>(FColumns.size()) - 1; }
  QPushButton* EditButton(int Col) const;
  QString HintText() const;
  QLabel* Picture() const { return FPicture; }
  TControl3D* Preview() const { return FPreview; }
  bool PreviewShown() const;
  // The fastener last put into the preview; nullptr before.
  const TParamFastener* PreviewFastener() const { return FPreviewFastener.get(); }

  void AddRowCmd();
  void DeleteRowCmd();
  // The "..." of a column, on the current row.
  void EditButtonClick(int Col);
  // A click on a header cell.
  void SortColumn(int Col);
  void ChangeColor();
  void ClearColor();
  void ClearName();
  // Whether a typed character goes into the cell.
  bool KeyAllowed(int Col, int Row, QChar Key) const;
  bool CellEditable(int Col, int Row) const;
  void UpdatePreview();
  void CellClicked(int Row, int Col);

  void done(int Result) override;

protected:
  // Cells of kind columns without a property, Index from 0 over the kind's columns.
  virtual void GetCellValue(const TParamFastener& Fastener, int Index, std::unique_ptr<TGridCellObject>& Obj,
                            std::string& Text);
  // Obj is the cell's object or null; a new object for the cell goes into NewObj.
  virtual bool EditCellValue(int Index, TGridCellObject* Obj, std::unique_ptr<TGridCellObject>& NewObj);
  virtual void SetCellValue(int Index, TGridCellObject* Obj, TParamFastener& Fastener);
  const TFastEditorServices& Services() const { return FServices; }

private:
  void CreateLayout();
  void FillGrid();
  // Appends the row's fastener to the working copy and returns it.
  TParamFastener* RowToFastener(int Row);
  bool RowBlank(int Row) const;
  void Renumber();
  void FitWidth();
  void RepositionButtons();
  void ShowGridMenu(const QPoint& Pos);

  TFastKindEditorInfo FKind;
  TFastEditorServices FServices;
  std::unique_ptr<TParamFastGroup> FGroup;
  std::vector<TFastParamColumn> FColumns;
  TControl3D* FPreview = nullptr;
  bool FLoading = true;
  int FLastSortedRow = 0;
  std::vector<QPushButton*> FEditButtons;
  std::unique_ptr<TParamFastener> FPreviewFastener;
  uint32_t FGridLinesColor = 0xCBC7B8;

  QWidget* FTopPanel = nullptr;
  QLabel* FPicture = nullptr;
  QWidget* FPreviewPanel = nullptr;
  QLabel* FPreviewCaption = nullptr;
  TParamStringGrid* FGrid = nullptr;
  QLabel* FHint = nullptr;
  QMenu* FGridMenu = nullptr;
};

// The editor of the L-corner: its two cells hold the hole groups of the two faces.
class TLCornerParamEditor : public TFormParamFastEditor {
public:
  TLCornerParamEditor(TFastEditorServices Services, QWidget* Parent = nullptr);

protected:
  void GetCellValue(const TParamFastener& Fastener, int Index, std::unique_ptr<TGridCellObject>& Obj,
                    std::string& Text) override;
  bool EditCellValue(int Index, TGridCellObject* Obj, std::unique_ptr<TGridCellObject>& NewObj) override;
  void SetCellValue(int Index, TGridCellObject* Obj, TParamFastener& Fastener) override;
};

// Opens the editor of the group's kind; false for kinds without one and on cancel.
bool EditParamFastGroup(TParamFastGroup& Group, const TFastEditorServices& Services, QWidget* Parent = nullptr);
