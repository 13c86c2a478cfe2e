// The dialog "Создание чертежей и таблиц" the drawing-set maker shows before a set:
// the order and product, every option of the active setting set on its pages, and the
// setting sets themselves (choose, add, rename, delete, save and load a set file). It
// edits the settings object in place; what it decides apart from its widgets is the
// presenter's.
#pragma once

#include "drawings/widgets/DrawingSetSettingsPresenter.h"
#include "widgets/Form.h"

#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QVBoxLayout;
class QWidget;
class TDrawingMaker;
class TFrameAssemblyOnBlockParams;
class TFrameAssemblyParams;
class TFrameBlockSpecific;
class TFrameButtsVisible;
class TFrameFastHolesVisible;

class TFormDrawingsMain : public TForm, public IDrawingSetSettingsView {
  Q_OBJECT

public:
  explicit TFormDrawingsMain(TDrawingMaker& Maker, QWidget* Parent = nullptr);
  ~TFormDrawingsMain() override;

  TDrawingSetSettingsPresenter& Presenter() { return FPresenter; }

  void LoadControls() override;
  bool SaveControls() override;
  void SetListChanged() override;
  // OK runs the checks and writes the controls; it may keep the dialog open.
  void done(int Result) override;
  void GTTranslate() override;

  // The five page controls, their remembered pages kept in the program settings.
  QTabWidget* PageControlMain = nullptr;
  QTabWidget* PageControlDrawing = nullptr;
  QTabWidget* PageControlAdv = nullptr;
  QTabWidget* PageControlAssembly = nullptr;
  QTabWidget* PageControlSpecif = nullptr;
  // The side lists that stand for the tabs of the drawing and specification pages.
  QListWidget* ListDrawing = nullptr;
  QListWidget* ListSpecif = nullptr;

  // Controls the set commands and the checks work with, as a user sees them; every
  // other option control is named after its setting (findChild by that name).
  QRadioButton* RadioAllPanels = nullptr;
  QRadioButton* RadioSelectedPanels = nullptr;
  QComboBox* ComboSaveTo = nullptr;
  QLineEdit* EditOrder = nullptr;
  QLineEdit* EditProduct = nullptr;
  QSpinBox* SpinCount = nullptr;
  QLineEdit* EditArticle = nullptr;
  QCheckBox* CheckTxtToDisk = nullptr;
  QCheckBox* CheckTxtToLibrary = nullptr;
  QComboBox* ComboSets = nullptr;
  QPushButton* ButtonRename = nullptr;
  QPushButton* ButtonSave = nullptr;
  QPushButton* ButtonLoad = nullptr;
  QPushButton* ButtonAdd = nullptr;
  QPushButton* ButtonDelete = nullptr;
  QPushButton* ButtonOK = nullptr;
  QPushButton* ButtonCancel = nullptr;
  // The labels under the six format edits: the name each format yields.
  std::vector<QLabel*> FormatSamples;

  // The embedded frames: the four assembly drawings, the fastener and the two
  // edge-band visibility trees, the blocks of the block-wise parts lists.
  TFrameAssemblyParams* FrameAssembly = nullptr;
  TFrameAssemblyOnBlockParams* FrameAssemblyOnDoors = nullptr;
  TFrameAssemblyOnBlockParams* FrameAssemblyOnBoxes = nullptr;
  TFrameAssemblyOnBlockParams* FrameAssemblyOnBlocks = nullptr;
  TFrameFastHolesVisible* FrameFastVisible = nullptr;
  TFrameButtsVisible* FrameButtsDrawing = nullptr;
  TFrameButtsVisible* FrameButtsSpecif = nullptr;
  TFrameBlockSpecific* FrameBlocks = nullptr;
  // The buttons that open the other settings dialogs.
  QPushButton* ButtonScales = nullptr;
  QPushButton* ButtonDimensionParams = nullptr;
  QPushButton* ButtonBase = nullptr;
  QLabel* ImageBase = nullptr;
  QPushButton* ButtonHoleSymbols = nullptr;
  QPushButton* ButtonCutSymbols = nullptr;
  QPushButton* ButtonButtsColumns = nullptr;
  QPushButton* ButtonPlasticsColumns = nullptr;
  QPushButton* ButtonSpecifColumns = nullptr;
  QPushButton* ButtonAssemblyColumns = nullptr;
  QPushButton* ButtonSpecifButtsColumns = nullptr;
  QPushButton* ButtonStampSetup = nullptr;
  QPushButton* ButtonPreviewPage1 = nullptr;
  QPushButton* ButtonPreviewPage2 = nullptr;

  // Whether the controls were loaded once; immediate writes wait for it.
  bool IsLoadParams() const { return FIsLoadParams; }

private:
  using TSet = TCreateDrawingsParamsSet;
  struct TBinding {
    std::function<void(TSet&)> Load;
    std::function<void(TSet&)> Save;
  };
  struct TFormatEdit {
    QLineEdit* Edit = nullptr;
    QLabel* Sample = nullptr;
    std::string Position; // the sample position; empty for the library
    std::string Name;     // the sample name, untranslated
  };

  QWidget* MakeMainPage();
  QWidget* MakeDrawingPages();
  QWidget* MakeAssemblyPages();
  QWidget* MakeSpecifPages();
  QWidget* MakeTitlePage();
  QWidget* MakeStampPage();
  QWidget* MakeBottomBar();
  // A scrolled page of a page control with a form layout.
  QFormLayout* AddPage(QTabWidget* Tabs, const char* Caption);

  QCheckBox* Check(QFormLayout* Layout, const char* Name, const char* Caption, std::function<bool&(TSet&)> Field);
  QComboBox* Combo(QFormLayout* Layout, const char* Name, const char* Caption, std::vector<const char*> Items,
                   std::function<int(TSet&)> Get, std::function<void(TSet&, int)> Set);
  template <class TEnum>
  QComboBox* EnumCombo(QFormLayout* Layout, const char* Name, const char* Caption, std::vector<const char*> Items,
                       std::function<TEnum&(TSet&)> Field);
  QLineEdit* Number(QFormLayout* Layout, const char* Name, const char* Caption, double Default,
                    std::function<double&(TSet&)> Field);
  QSpinBox* Integer(QFormLayout* Layout, const char* Name, const char* Caption, int Min, int Max,
                    std::function<int&(TSet&)> Field);
  QLineEdit* Text(QFormLayout* Layout, const char* Name, const char* Caption, std::function<std::string&(TSet&)> Field,
                  bool Trim = false);
  void AddFormatEdit(QFormLayout* Layout, const char* Name, const char* Caption,
                     std::function<std::string&(TSet&)> Field, std::string Position, std::string SampleName);

  void LoadMainPage();
  void SaveMainPage();
  void UpdateEnabled();
  void UpdateFormatSamples();
  // The format options written at once: the samples read the active set.
  void FormatOptionChanged();
  void TxtBoxToggled(QCheckBox* Box);
  void ForSelectedChanged();
  void SetChosen(int Index);
  // The side list of a page control: one item per page, the tabs hidden.
  static void TabsToListBox(QTabWidget* Tabs, QListWidget* List);
  void RememberPages() const;
  void UpdateBasePicture();
  // The layout designer on the chosen layout of a sheet.
  void PreviewLayout(bool Second);
  void LoadFrames();
  void SaveFrames();
  // A button on Layout that opens another dialog; an error it raises is shown.
  QPushButton* DialogButton(QFormLayout* Layout, const char* Caption, std::function<void()> Open);

  TDrawingMaker& FMaker;
  TDrawingSetSettingsPresenter FPresenter;
  std::vector<TBinding> FBindings;
  std::vector<TFormatEdit> FFormats;
  bool FIsLoadParams = false;
  bool FBuilt = false;
  bool FFillingSets = false;
  QCheckBox* FUseLength = nullptr;
  std::vector<QSpinBox*> FLengths;
  QCheckBox* FTransLiter = nullptr;
  QLineEdit* FSpaceSymbol = nullptr;
  QLineEdit* FRazrab = nullptr;
  QWidget* FProductGroup = nullptr;
  QWidget* FStampGroup = nullptr;
  std::vector<QRadioButton*> FStampTypes;
  QLineEdit* FFragmentFile = nullptr;
  QWidget* FDeliveryGroup = nullptr;
};

// Shows the dialog for the maker unless the settings say not to ask; true when the
// maker goes on (OK, or nothing shown).
bool ShowFormDrawingsMain(TDrawingMaker& Maker);
