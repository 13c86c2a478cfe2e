// The edge-band replacement dialog "Замена облицовки": a table of the materials in use,
// a new material chosen for any row from the edge-band base, and on OK the two
// parallel lists of old and new materials handed to the caller, which replaces.
#pragma once

#include "settings/MaterialRecords.h"
#include "widgets/Form.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QGroupBox;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QWidget;

using TGetMaterialsEvent = std::function<std::shared_ptr<IButtMaterialBase>(bool Selected)>;
using TReplaceMaterialEvent =
    std::function<void(const IButtMaterialBase& Old, const IButtMaterialBase& New, bool Selected)>;
using TReplaceMaterialHandEvent = std::function<void()>;

// How a material is shown: edging ones with "[кант]", plain ones with their thickness.
std::string ButtMaterialText(const IButtMaterial& M);

class TFrmButtReplacement : public TFrame {
  Q_OBJECT

public:
  // Base: the edge-band base whose chooser offers the new materials (the settings'
  // one when null).
  TFrmButtReplacement(QWidget* Parent, std::shared_ptr<IButtMaterialBase> Base);
  ~TFrmButtReplacement() override;

  void Replace(TGetMaterialsEvent Get, TReplaceMaterialEvent Replace, bool Selected,
               TReplaceMaterialHandEvent ReplaceHand);
  void ReplaceContourEditor(TGetMaterialsEvent Get, TReplaceMaterialEvent Replace);
  void ReplaceForFiles(TGetMaterialsEvent Get, TReplaceMaterialEvent Replace);
  // Hands the chosen rows to the replace event (or starts the replacement by hand).
  void ReplaceOk();
  void UpdateList();
  void UpdateEditor();
  // Chooses a new material for data row Row (1 on).
  void ChooseFor(int Row);
  // Drops the choice of data row Row.
  void CancelFor(int Row);

  QTableWidget* MtTable() const { return FTable; }
  QWidget* PanelEditor() const { return FPanelEditor; }
  QPushButton* BtnChoose() const { return FBtnChoose; }
  QPushButton* BtnCancelMaterial() const { return FBtnCancel; }
  QGroupBox* PanelOptions() const { return FOptions; }
  QRadioButton* RbSelected() const { return FRbSelected; }
  QRadioButton* RbAll() const { return FRbAll; }
  QRadioButton* RbBySelect() const { return FRbBySelect; }
  double WidthColumn() const { return FWidthColumn; }
  // The node that keeps the column width; the frame reads it now and writes it when it goes.
  void SetSettingsNode(pugi::xml_node Node);

protected:
  void resizeEvent(QResizeEvent* Event) override;

private:
  std::shared_ptr<IButtMaterialBase> FBase;
  std::shared_ptr<IButtMaterialBase> FMaterials;
  std::vector<IButtMaterialPtr> FNewMaterials;
  double FWidthColumn = 0.5;
  TGetMaterialsEvent FGetEvent;
  TReplaceMaterialEvent FReplaceEvent;
  TReplaceMaterialHandEvent FReplaceHandEvent;
  pugi::xml_node FNode;
  QTableWidget* FTable;
  QWidget* FPanelEditor;
  QPushButton* FBtnChoose;
  QPushButton* FBtnCancel;
  QGroupBox* FOptions;
  QRadioButton *FRbSelected, *FRbAll, *FRbBySelect;
};

class TFormButtReplacement : public TForm {
  Q_OBJECT

public:
  TFormButtReplacement(QWidget* Parent, std::shared_ptr<IButtMaterialBase> Base);
  ~TFormButtReplacement() override;
  TFrmButtReplacement* Frame() const { return FFrame; }

  // Each shows the dialog modally; true when it was closed with OK.
  static bool Replace(TGetMaterialsEvent Get, TReplaceMaterialEvent Replace, bool Selected,
                      TReplaceMaterialHandEvent ReplaceHand, std::shared_ptr<IButtMaterialBase> Base = nullptr);
  static bool ReplaceContourEditor(TGetMaterialsEvent Get, TReplaceMaterialEvent Replace,
                                   std::shared_ptr<IButtMaterialBase> Base = nullptr);
  static bool ReplaceForFiles(TGetMaterialsEvent Get, TReplaceMaterialEvent Replace,
                              std::shared_ptr<IButtMaterialBase> Base = nullptr);

private:
  TFrmButtReplacement* FFrame;
};
