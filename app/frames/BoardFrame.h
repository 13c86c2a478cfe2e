// The pull-out shelf's parameter frame and its adapter: a few sizes, the property
// grid, the picture, and the guide-rail lengths on its second page.
#pragma once

#include "app/frames/BoxParamsHost.h"
#include "app/frames/KindFrameParts.h"
#include "widgets/Form.h"

#include <memory>

class QButtonGroup;
class TPropList;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class QTableWidget;
class TBoxParamsBoard;
class TBoxesFrameAdapterBoard;

// Holds the widgets and the grid's rows but no record; loading, saving and enabling are done by
// the adapter, which is why the members are public.
class TFrmBoxParamsBoard : public TFrame {
  Q_OBJECT

public:
  explicit TFrmBoxParamsBoard(QWidget* Parent = nullptr);
  // Defined in the source file, where TPropList is a complete type, as the unique_ptr needs for
  // deleting it.
  ~TFrmBoxParamsBoard() override;

  // Not owned; null until the adapter's BindFrame.
  TBoxesFrameAdapterBoard* FAdapter = nullptr;
  // The rows of StringGridPaz.
  std::unique_ptr<TPropList> FPropList;

  // The widgets are made in the constructor and freed by their Qt parents.
  QTabWidget* PageControlStandart;
  QWidget* TabSheetStandKonstr;
  QWidget* TabSheetStandRails;
  QLineEdit* EditY1Min;
  QLineEdit* EditY2Min;
  QLabel* ImageYMin;
  QLineEdit* EditRailsX1;
  QLineEdit* EditRailsX2;
  QLabel* ImageAdv1;
  QLabel* ImageDno;
  QTableWidget* StringGridPaz;
  // Built but kept hidden, so the user cannot change it.
  QGroupBox* RadioGroupNapr;
  QButtonGroup* RailsTypeGroup;
  TPictureGroup Picture; // EditRisNapr, ImageRisNapr
};

// Each override that extends a base step must still call the base, which handles the guide-rail
// frame.
class TBoxesFrameAdapterBoard : public TBoxesFrameAdapterOf<TFrmBoxParamsBoard, TBoxParamsBoard> {
public:
  std::string TabName() const override { return "Выдвижная полка"; }
  void LoadBoxParams(TBoxParamsCustom* Params, bool AEnabledBox) override;
  void SetEnabledBox(bool Value) override;
  void UpdateControls() override;


protected:
  QWidget* CreateFrame(QWidget* Owner) override;
  void BindFrame() override;
  void LoadImages() override;
  QWidget* GetGuideRailsParent() const override;
  void LoadFrame() override;
  bool SaveFrame(TErrorList& ErrorList) override;
};
