// The layer dialogs on Qt widgets: the layer table "Параметры слоев" and the layer
// separation "Расслоение изображения". The table shows the state of its presenter
// (draftcmds/contours/LayerDialogs.h) and hands every action to it.
#pragma once

#include "draftcmds/contours/LayerDialogs.h"
#include "widgets/Form.h"

class QCheckBox;
class QComboBox;
class QPushButton;
class QTableWidget;
class QToolButton;
class T2DEditor;
class TCommandEngine;

class TFormSloy2D : public TForm {
  Q_OBJECT

public:
  // The layers of the editor's current view.
  explicit TFormSloy2D(T2DEditor& Editor, QWidget* Parent = nullptr);
  // A table never closed is cancelled: its new layers do not stay behind.
  ~TFormSloy2D() override;

  TLayerTable& Table() { return FTable; }
  int NewTek() const { return FTable.NewTek(); }
  QTableWidget* StringGrid1() const { return FGrid; }
  QCheckBox* OnlyCurrentBox() const { return FOnlyCurrent; }
  QPushButton* ButtonNew() const { return FNew; }
  QPushButton* ButtonDelete() const { return FDelete; }
  QPushButton* ButtonInactiveVisible() const { return FInactiveVisible; }
  QPushButton* ButtonInactiveHidden() const { return FInactiveHidden; }
  QPushButton* ButtonOk() const { return FOk; }
  QPushButton* ButtonCancel() const { return FCancel; }
  // The grid row of a table row (1 up) and back.
  static int GridRow(int Row) { return Row - 1; }

  void done(int Result) override;

private:
  void CellPressed(int GridRow, int Column);
  void AddRow(int Row);
  void NewClicked();
  void DeleteClicked();
  void UpdateButtons();
  void SelectName(int Row);

  T2DEditor& FEditor;
  TLayerTable FTable;
  bool FFilling = false;
  bool FClosed = false;
  QTableWidget* FGrid = nullptr;
  QCheckBox* FOnlyCurrent = nullptr;
  QPushButton* FNew = nullptr;
  QPushButton* FDelete = nullptr;
  QPushButton* FInactiveVisible = nullptr;
  QPushButton* FInactiveHidden = nullptr;
  QPushButton* FOk = nullptr;
  QPushButton* FCancel = nullptr;
};

class TFormRassloenie : public TForm {
  Q_OBJECT

public:
  explicit TFormRassloenie(T2DEditor& Editor, QWidget* Parent = nullptr);

  QComboBox* ComboBoxSl() const { return FList; }
  QToolButton* SpeedButtonSloy() const { return FLayers; }
  QPushButton* ButtonOk() const { return FOk; }
  // The chosen layer's index in the view.
  int Layer() const;
  // What the layer-table button does once the table closed with OK.
  void LayerTableClosed(int NewTek);

private:
  void Fill();

  T2DEditor& FEditor;
  QComboBox* FList = nullptr;
  QToolButton* FLayers = nullptr;
  QPushButton* FOk = nullptr;
};

// The layer table modally; NewTek receives the row of the layer to become current.
// True when closed with OK.
bool ShowLayerDialog(T2DEditor& Editor, int& NewTek);
// The separation dialog modally; on OK Layer is the chosen layer's index in the view.
bool ShowLayerSeparationDialog(T2DEditor& Editor, int& Layer);
// Makes the engine's layer separation ask through the dialog.
void InstallLayerForms(TCommandEngine& Engine);
