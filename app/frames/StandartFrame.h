// Parameter frame (with its adapter) for the panel-built standard drawer: construction,
// bottom, rail type, grooves, how box, facade and bottom are fastened, additional dowels,
// back-panel holes and cut-outs; the third page has the guide-rail lengths.
#pragma once

#include "app/frames/BoxParamsHost.h"
#include "app/frames/CutParamsForm.h"
#include "app/frames/KindFrameParts.h"
#include "settings/CutEdgeDocument.h"
#include "widgets/Form.h"

#include <array>
#include <memory>
#include <vector>

class QButtonGroup;
class TPropList;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;
class QToolButton;
class TBoxParamsStandart;
class TBoxSetupFastener;
class TBoxesFrameAdapterStandart;
class TFrmHoleList;

// One fastening group: "Крепить", the offset, the interval boundary and the step, the
// counts of main and additional fasteners up to and above the boundary, and the grid
// of its fastener.
struct TFastSetupGroup {
  QGroupBox* Group = nullptr;
  QCheckBox* Setup = nullptr;
  QLabel* OffsetLabel = nullptr;
  QLineEdit* Offset = nullptr;
  QLabel* InterLabel = nullptr;
  QLineEdit* Inter = nullptr;
  QLabel* StepLabel = nullptr;
  QLineEdit* Step = nullptr;
  QGroupBox* MainGroup = nullptr;
  QGroupBox* AdditionalGroup = nullptr; // none horizontally on the facade
  QComboBox* MainBefore = nullptr;
  QComboBox* MainAfter = nullptr;
  QComboBox* AdditionalBefore = nullptr;
  QComboBox* AdditionalAfter = nullptr;
  std::vector<QLabel*> IntervalLabels; // "До …" and "Свыше …" above the lists

  void Load(const TBoxSetupFastener& Setup);
  // The interval labels follow the boundary's text.
  void InterChanged();
};

class TFrmBoxParamsStandart : public TFrame {
  Q_OBJECT

public:
  explicit TFrmBoxParamsStandart(QWidget* Parent = nullptr);
  ~TFrmBoxParamsStandart() override;

  TBoxesFrameAdapterStandart* FAdapter = nullptr;
  // The rows of StringGridPaz.
  std::unique_ptr<TPropList> FPropList;

  // The handlers of the frame's controls.
  void UpdateControlsStand();
  void RadioGroupFacadeCutTypeClick();
  // Group 1: the box and facade groove, 2: the guide-rail groove.
  void ButtonCutChooseClick(int Group);
  void ButtonBoxCutDeleteClick();
  void ButtonRailsCutDeleteClick();
  // The fastener grids by their tag: 1 box, 2 facade, 3 bottom, 4 extra dowels.
  void FastGridDblClick(int Tag);
  void MenuItemDelFastClick(int Tag);

  QTabWidget* PageControlStandart;
  QWidget* TabSheetStandKonstr;
  QWidget* TabSheetStandFast;
  QWidget* TabSheetStandRails;

  QGroupBox* GroupBoxKon;
  // In construction order: Kon1, Kon3, Kon5, Kon7, Kon2, Kon4, Kon6.
  std::array<QToolButton*, 7> ConstructionButtons{};
  QButtonGroup* ConstructionGroup;
  QCheckBox* CheckBoxFrezFas;
  std::array<QRadioButton*, 5> RBBottomType{};
  QButtonGroup* BottomTypeGroup;
  QLineEdit* EditDlBoxMinus;
  QLineEdit* EditKorpusN;
  QLineEdit* EditZazorNakl;
  QLabel* ImageAdv1;
  QLabel* ImageAdv2;
  QLabel* ImageAdv3;
  QLineEdit* EditY1Min;
  QLineEdit* EditY2Min;
  QLabel* ImageYMin;
  QLabel* ImageDno;
  QLabel* LabelCutFacade;
  QTableWidget* StringGridPaz;
  QGroupBox* RadioGroupNapr;
  QButtonGroup* RailsTypeGroup;
  QGroupBox* GroupBoxCutBox;
  QLabel* LabelBoxCutName;
  QLineEdit* EditBoxCutH;
  QLineEdit* EditBoxCutG;
  QLineEdit* EditBoxCutDX;
  QPushButton* ButtonBoxCutChoose;
  QToolButton* ButtonBoxCutDelete;
  QGroupBox* GroupBoxCutRails;
  QLabel* LabelRailsCutName;
  QLineEdit* EditRailsCutH;
  QLineEdit* EditRailsCutG;
  QPushButton* ButtonRailsCutChoose;
  QToolButton* ButtonRailsCutDelete;
  QGroupBox* GroupBoxFacadeCut;
  QRadioButton* RadioButtonFacadeCutType0;
  QRadioButton* RadioButtonFacadeCutType1;
  QLabel* ImageFacadeCutType;
  QLineEdit* EditCutFacadeAdd;
  TPictureGroup Picture; // EditRisNapr, ImageRisNapr
  QGroupBox* GroupBoxBackAndFalsityPos;
  QCheckBox* CheckBoxBackPanelPos;
  QCheckBox* CheckBoxFalsityPanelPos;
  QCheckBox* CheckBoxBackPanelYEqalsTopPanelY;
  QCheckBox* CheckBoxFalsityPanelYEqalsTopPanelY;

  QTableWidget* StringGridShkantKrep;
  QTabWidget* PageControlFast;
  QWidget* TabSheetFastBox;
  QWidget* TabSheetFastFacade;
  QWidget* TabSheetFastSides;
  TFastSetupGroup FastBox;
  QTableWidget* StringGridKorobKrep;
  TFastSetupGroup FastBottom;
  QTableWidget* StringGridDnoKrep;
  QCheckBox* CheckBox2; // "Крепить" of the facade
  TFastSetupGroup FastFacadeHor;
  TFastSetupGroup FastFacadeVert;
  QTableWidget* StringGridFFKrep;
  TFrmHoleList* FrmHolesBack;
  QGroupBox* GroupBoxCutBack;
  QLineEdit* EditCutBackWidth;
  QLabel* ImageCutBack;
  QGroupBox* GroupBoxCutFalsity;
  QLineEdit* EditCutFalsityWidth;
  QLabel* ImageCutFalsity;
  QMenu* PopupMenuFast;

private:
  QWidget* BuildConstructionPage();
  QWidget* BuildFastPage();
  QTableWidget* NewFastGrid(QWidget* Parent, const char* Name, int Tag);

  int FMenuTag = 0;
};

class TBoxesFrameAdapterStandart : public TBoxesFrameAdapterOf<TFrmBoxParamsStandart, TBoxParamsStandart> {
public:
  std::string TabName() const override { return "Направляющие"; }
  void LoadBoxParams(TBoxParamsCustom* Params, bool AEnabledBox) override;
  void SetEnabledBox(bool Value) override;
  void UpdateControls() override;


  // Construction, bottom and guide-rail type as the controls show them.
  int Construction() const;
  int BottomType() const;
  int RailsType() const;
  // Selects the guide-rail type; "Под дно" takes the laid-on bottoms away.
  void SetRailsType(int Rails);
  // The kinds the chooser of a fastener grid offers; 0 for no chooser.
  TFastKindSet FastFilter(int Tag) const;
  // Shows both grooves and the four fastener grids.
  void ShowCutsAndFasts();
  // Whether the box and facade groove must be set (its "Выбор" is enabled).
  bool CutBoxNeeded() const { return FCutBoxNeeded; }
  bool Busy() const { return FBusy; }
  const TBoxFrameContext& FrameContext() const { return Context(); }
  // The groove preset chooser of the context, or the program's own.
  TCutParams* ChooseCut(TCutDocument& Cuts);

protected:
  QWidget* CreateFrame(QWidget* Owner) override;
  void BindFrame() override;
  void LoadImages() override;
  bool IsControlSkipped(QWidget* Control) const override;
  QWidget* GetGuideRailsParent() const override;
  void LoadFrame() override;
  bool SaveFrame(TErrorList& ErrorList) override;

private:
  bool FBusy = false;
  bool FCutBoxNeeded = false;
  TCutChooserState FCutState;
};
