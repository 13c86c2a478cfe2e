// Preview settings dialog "Параметры предпросмотра ящиков": box count in the niche,
// guide-rail length (i.e. box depth), how box height is specified and the facade heights
// (gaps instead, for shelves and false-panel drawers). Both edited objects belong to the
// caller and change only once every control accepts its value, on OK or on "Применить"
// (which also asks for a rebuild of the preview); cancelling or a rejected value leaves
// them untouched.
#pragma once

#include "widgets/Form.h"

#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class TBoxParamsCustom;
class TBoxesSetupParams;
class TBoxesSetupParamsFacadeHeights;

struct TBoxesPreviewParamsData {
  TBoxesSetupParams* SetupParams = nullptr;
  TBoxParamsCustom* BoxParams = nullptr;
  std::function<void()> OnUpdateViewProc; // set: "Применить" shows and asks for a build
};

class TFrmBoxPreviewParams : public TForm {
  Q_OBJECT

public:
  explicit TFrmBoxPreviewParams(TBoxesPreviewParamsData& Data, QWidget* Parent = nullptr);
  ~TFrmBoxPreviewParams() override;

  // Shows the dialog modally; true when it closed with OK.
  static bool GetParams(TBoxesPreviewParamsData& Data);

  // Reads every control; writes them into the data's objects only when all of them
  // read, and returns whether they did.
  bool ApplyControls();

  // The controls, for the tests.
  QTableWidget* LengthsGrid() const { return StringGridDlinsBox; }
  QTableWidget* HeightsGrid() const { return StringGridHfas; }
  QLineEdit* DepthEdit() const { return EditGBok; }
  QLineEdit* HeightEdit() const { return EditHBok; }
  QLineEdit* OffsetEdit() const { return EditSmHBok; }
  QComboBox* CountBox() const { return ComboBoxKol; }
  QCheckBox* EqualCheck() const { return CheckBoxRavni; }
  QRadioButton* ExplicitRadio() const { return RadioButtonHBok; }
  QRadioButton* OffsetRadio() const { return RadioButtonSmHBok; }
  QGroupBox* HeightGroup() const { return GroupBoxKakBok; }
  QGroupBox* DepthGroup() const { return GroupBoxBoxDepth; }
  QGroupBox* CountGroup() const { return GroupBoxKol; }
  QGroupBox* HeightsGroup() const { return GroupBoxHFas; }
  QLabel* HeightPicture() const { return ImageKakBok; }
  QPushButton* ApplyButton() const { return ButtonApply; }
  // Enter in the heights grid (also when the grid loses the focus).
  void HeightsGridEnter();
  // A cell's text after editing: 0 or no number shows "Авто".
  void HeightsCellEdited(int Row);

  void accept() override;

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void LoadControls();
  void RefreshControls();
  void FillLengthsGrid();
  void FillHeightsGrid();
  void LengthSelected();
  void ButtonApplyClick();
  bool IsShelf() const;
  bool IsFalsity() const;
  bool IsStandart() const;
  double DepthMinus() const;
  TBoxesSetupParamsFacadeHeights& ActiveHeights() const;

  TBoxesPreviewParamsData& FDataAdr;
  // The heights shown, grown from the active list without touching it.
  std::vector<double> FHeights;
  int FActiveLength = 0;
  bool FLoading = false;

  QTableWidget* StringGridDlinsBox = nullptr;
  QGroupBox* GroupBoxBoxDepth = nullptr;
  QLineEdit* EditGBok = nullptr;
  QGroupBox* GroupBoxKol = nullptr;
  QComboBox* ComboBoxKol = nullptr;
  QGroupBox* GroupBoxKakBok = nullptr;
  QRadioButton* RadioButtonHBok = nullptr;
  QRadioButton* RadioButtonSmHBok = nullptr;
  QLabel* LabelHBok = nullptr;
  QLabel* LabelSmHBok = nullptr;
  QLineEdit* EditHBok = nullptr;
  QLineEdit* EditSmHBok = nullptr;
  QLabel* ImageKakBok = nullptr;
  QGroupBox* GroupBoxHFas = nullptr;
  QCheckBox* CheckBoxRavni = nullptr;
  QTableWidget* StringGridHfas = nullptr;
  QPushButton* ButtonApply = nullptr;
};
