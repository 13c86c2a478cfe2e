// The frames that edit how a 3D model is drawn as 2D views and what the assembly
// drawings of a setting set show: the model-view frame (also the frame of the 2D
// editor's 3D paste), the assembly frame holding one, and the frame of the assembly
// drawings of doors, drawers and blocks with their on-sheet parts lists.
#pragma once

#include "draftcmds/widgets/PasteForms.h"
#include "widgets/Form.h"

#include <QColor>

#include <functional>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;
class TCrDrawingParAssembly;
class TCrDrawingParAssemblyOnBlock;
class TOutInfoFormat;
class TMvrModelViewParams;

class TFrameModelViewParams : public TFrame, public IModelViewParamsFrame {
  Q_OBJECT

public:
  explicit TFrameModelViewParams(QWidget* Parent = nullptr);

  QWidget* Widget() override { return this; }
  void LoadParams(const TMvrModelViewParams& Params) override;
  void SaveParams(TMvrModelViewParams& Params) override;

  // The mask list of the position filter, as its buttons and Enter work on it.
  void AddMask();
  void DeleteMask();
  void MaskClicked(int Row);
  void MaskEnter();
  bool EditedItem() const { return FEditedItem; }
  // Takes the chosen colour of the colour dialog into the swatch.
  void ChooseColor();
  QColor HideLinesColor() const { return FColor; }

  // The controls, as a user sees them.
  QTabWidget* PageControl = nullptr;
  QWidget* PageModel = nullptr;
  QWidget* PageFast = nullptr;
  QWidget* PagePositions = nullptr;
  QToolButton* ButtonNoHidden = nullptr;
  QToolButton* ButtonHiddenThin = nullptr;
  QToolButton* ButtonFrame = nullptr;
  QRadioButton* RadioSolid = nullptr;
  QRadioButton* RadioDotted = nullptr;
  QToolButton* Swatch = nullptr;
  QLabel* LabelColor = nullptr;
  QCheckBox* CheckGabarits = nullptr;
  QCheckBox* CheckBlocks = nullptr;
  QWidget* PanelMstb = nullptr;
  QLineEdit* EditMstb = nullptr;
  QCheckBox* CheckTexture = nullptr;
  QRadioButton* RadioBodyAndHoles = nullptr;
  QRadioButton* RadioOnlyBody = nullptr;
  QGroupBox* GroupFastMstb = nullptr;
  QLineEdit* EditFastMstb = nullptr;
  QCheckBox* CheckPositions = nullptr;
  QTabWidget* PositionPages = nullptr;
  QLabel* LabelPositionsType = nullptr;
  QComboBox* ComboPositionsType = nullptr;
  QGroupBox* GroupPositionsFor = nullptr;
  QCheckBox* CheckForFast = nullptr;
  QCheckBox* CheckForDetails = nullptr;
  QCheckBox* CheckForAsm = nullptr;
  QCheckBox* CheckDeleteDuplicates = nullptr;
  QListWidget* ListMasks = nullptr;
  QLineEdit* EditMask = nullptr;
  QPushButton* ButtonAddMask = nullptr;
  QPushButton* ButtonDeleteMask = nullptr;

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  QWidget* MakeModelPage();
  QWidget* MakeFastPage();
  QWidget* MakePositionsPage();
  void SetColor(const QColor& Color);
  void PositionsChanged();

  QButtonGroup* FViewStyles = nullptr;
  QColor FColor;
  bool FEditedItem = false;
  // Hidden once by the switches of a load: no later load shows it again.
  bool FFastMstbHidden = false;
};

// The frame of a new model-view parameter set, for the 3D paste of the 2D editor.
std::unique_ptr<IModelViewParamsFrame> MakeModelViewParamsFrame();

class TFrameAssemblyParams : public TFrame {
  Q_OBJECT

public:
  explicit TFrameAssemblyParams(QWidget* Parent = nullptr);

  // The model-view parameters of Params get the assembly's interface switches and a
  // fastener scale of 1 before they are shown.
  void LoadParams(TCrDrawingParAssembly& Params);
  void SaveParams(TCrDrawingParAssembly& Params);
  // The object choice is only open while drawings are made for the selected objects.
  void UpdateSelected(bool Selected);

  TFrameModelViewParams* FrameModelView = nullptr;
  QCheckBox* CheckCreate = nullptr;
  QRadioButton* RadioAllObjects = nullptr;
  QRadioButton* RadioSelectedObjects = nullptr;
  QGroupBox* GroupObjects = nullptr;
  QToolButton* ButtonLeft = nullptr;
  QToolButton* ButtonFront = nullptr;
  QToolButton* ButtonRight = nullptr;
  QToolButton* ButtonBack = nullptr;
  QToolButton* ButtonTop = nullptr;
  QToolButton* ButtonBottom = nullptr;
  QToolButton* ButtonAxonometric = nullptr;
  QLineEdit* EditViewOffset = nullptr;

private:
  void UpdateImages();
};

class TFrameAssemblyOnBlockParams : public TFrame {
  Q_OBJECT

public:
  explicit TFrameAssemblyOnBlockParams(QWidget* Parent = nullptr);

  void LoadParams(TCrDrawingParAssemblyOnBlock& Params);
  void SaveParams(TCrDrawingParAssemblyOnBlock& Params);
  void UpdateSelected(bool Selected);

  // Opens the column order dialog on a table format of the options last loaded; the
  // settings dialog puts it in (its answer: closed with OK).
  std::function<bool(QWidget* Parent, TOutInfoFormat& Format)> ColumnOrderDialog;

  TFrameAssemblyParams* FrameAssembly = nullptr;
  QTabWidget* PageControl = nullptr;
  QCheckBox* CheckOnPanels = nullptr;
  QCheckBox* CheckOnAsmFast = nullptr;
  QCheckBox* CheckOnProfiles = nullptr;
  QPushButton* ButtonFormatPanels = nullptr;
  QPushButton* ButtonFormatAsmFast = nullptr;
  QPushButton* ButtonFormatProfiles = nullptr;

private:
  void EditFormat(const std::function<TOutInfoFormat&(TCrDrawingParAssemblyOnBlock&)>& Format);

  TCrDrawingParAssemblyOnBlock* FParams = nullptr;
};
