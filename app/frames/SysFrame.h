// Parameter frame (with its adapter) for drawers built on a metal drawer system: front
// (the facade or an inner false front), back, sides, bottom with its length shortened by
// the panel materials, the three hole lists and the rail lengths.
#pragma once

#include "app/frames/BoxParamsHost.h"
#include "app/frames/KindFrameParts.h"
#include "widgets/Form.h"

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTabWidget;
class QTableWidget;
class TBoxParamsSys;
class TBoxesFrameAdapterSys;
class TFrmHoleList;

class TFrmBoxParamsSys : public TFrame {
  Q_OBJECT

public:
  explicit TFrmBoxParamsSys(QWidget* Parent = nullptr);

  TBoxesFrameAdapterSys* FAdapter = nullptr;

  // The radio groups, the row caption and the hole frames' datum choices run it.
  void UpdateControlsClick();

  QTabWidget* PageControlSys;
  QWidget* TabSheetSysKonstr;
  QWidget* TabSheetSysHoles;
  QWidget* TabSheetSysRails;
  QGroupBox* RadioGroupFasFalsh;
  QRadioButton* RadioButtonFacade;
  QRadioButton* RadioButtonFalsity;
  QGroupBox* GroupBoxFalsh; // "Передняя панель"
  QLineEdit* EditVisotaFalsh;
  QLineEdit* EditShirinaFalsh;
  QLineEdit* EditVisotaZad;
  QLineEdit* EditShirinaZad;
  QGroupBox* RadioGroupZad;
  QRadioButton* RadioButtonBackBehind;
  QRadioButton* RadioButtonBackTop;
  QLabel* LabelBackBottomThickness; // "с учетом толщины дна"
  QLineEdit* EditSideHeight;
  QLineEdit* EditShirinaDno;
  QTableWidget* StringGridBottom;
  QLabel* LabelFrontPanel; // the table's row caption "Передняя панель"
  QLabel* ImageInsert;
  QLabel* LabelInsertFront;
  QLineEdit* EditBottomInsertFrontPanel;
  QLabel* LabelInsertBack;
  QLineEdit* EditBottomInsertBackPanel;
  QLineEdit* EditY1;
  QLineEdit* EditY2;
  QLineEdit* EditY3;
  QLabel* ImageNeo;
  QLineEdit* EditKorpusB;
  QLabel* LabelKorpusB;
  QLabel* ImageKorpus;
  QLabel* ImageKonstr;
  TPictureGroup Picture; // EditRisBox, ImageRisBox
  TFrmHoleList* FrmHolesFacade;
  TFrmHoleList* FrmHolesBack;
  TFrmHoleList* FrmHolesBottom;
};

class TBoxesFrameAdapterSys : public TBoxesFrameAdapterOf<TFrmBoxParamsSys, TBoxParamsSys> {
public:
  std::string TabName() const override { return "Система Box"; }
  void SetEnabledBox(bool Value) override;
  void UpdateControls() override;

  bool Busy() const { return FBusy; }

protected:
  QWidget* CreateFrame(QWidget* Owner) override;
  void BindFrame() override;
  void LoadImages() override;
  QWidget* GetGuideRailsParent() const override;
  void LoadFrame() override;
  bool SaveFrame(TErrorList& ErrorList) override;

private:
  void WriteTableHeaders(bool Inner);
  bool FBusy = false;
};
