// The wizard's main window: one box library from a ".bbb" file, its drawer types in a
// drop-down list, the selected type in the parameter host, the commands that add, copy,
// delete and edit types, saving, the recent files and the window's own settings
// ("Kandrivel.xml" in the settings folder, an XBS document despite its name).
#pragma once

#include "app/frames/BoxParamsHost.h"
#include "app/frames/CutParamsForm.h"
#include "app/Skins.h"
#include "persistence/XBSDoc.h"
#include "settings/SettingsValues.h"
#include "settings/MainForm.h"
#include "widgets/Form.h"

#include <QMainWindow>
#include <QRect>

#include <memory>
#include <string>
#include <vector>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;
class IParamFastenerChooser;
class TBoxesLibrary;
class TBoxParamsCustom;
class TActionDataStorage;
class TClassInfo;
class TDynParamPanel;
class TFastenerSelectorContext;
class TGLControlGroup;
class QScrollArea;
class QTranslator;
class TMvrParams;
class TFormPreviewBox;
class TProgramComposition;
class T2DEditor;
class IDrawingMakerUI;

inline constexpr const char* FormSettingsFileName = "Kandrivel.xml";
inline constexpr int RecentFilesMaxCount = 10;

// The window's inner geometry that puts its frame (inner plus title bar and borders)
// inside Area: moved down and right to Area's edges first, then made smaller where it
// still sticks out. Unchanged when the frame fits.
QRect FitFrameIntoArea(const QRect& Frame, const QRect& Inner, const QRect& Area);
// The frame of the preview on a single screen: beside the main window's frame
// (MainFrame), from Area's top to its bottom and on to its right edge (at least 200
// wide).
QRect PreviewFrameBeside(const QRect& MainFrame, const QRect& Area);
// The inner geometry (what Qt's geometry sets) of a window whose frame should be
// Frame, its title bar and borders taking Margins.
QRect InnerOfFrame(const QRect& Frame, const QMargins& Margins);
// The title bar and borders of a window as its window manager framed it (none before).
QMargins FrameMargins(const QWidget& Window);

// The program's main form is also the host of its document windows: while it lives it
// is MainFormInterface(), and its window list holds the windows that registered.
class TFrmKandrivel : public QMainWindow, public TTranslatable, public IMainForm {
  Q_OBJECT
public:
  // FastContext: the fastener browser's state of the program's composition; without one
  // the form keeps one of its own. Composition makes the engine of the program's 2D
  // editor; without one the form makes no 2D drawing windows.
  explicit TFrmKandrivel(QWidget* parent = nullptr, TFastenerSelectorContext* FastContext = nullptr,
                         const TProgramComposition* Composition = nullptr);
  ~TFrmKandrivel() override;

  // IMainForm (MainFormHost.cpp).
  std::shared_ptr<IDynParameters> GetParams() override;
  TActionDataStorage* GetDataStorage() override;
  void UpdateState() override {}
  void AddChild(TCustomChild* Child) override;
  void RemoveChild(TCustomChild* Child) override;
  void ChildActivated(TCustomChild* Child) override;
  void ChildCaptionChanged(TCustomChild*) override {}
  int Progress(int Value) override { return Value; }
  void UpdateContent() override;
  // A 2D drawing window on the program's 2D editor (made with the first window), shown
  // in front of the form.
  TCustomChild* CreateChild2D(const std::string& Caption) override;
  std::vector<TCustomChild*> DocumentChildren() override { return FChildren; }
  // The editor the 2D drawing windows share; null before the first.
  T2DEditor* Editor2D() const;
  // Runs the settings' print program with the file.
  bool PrintSheetFile(const std::string& FileName) override;
  // A drawing set is made: the form waits with a busy cursor and its own controls take
  // no input (the run's dialogs and windows do), then it refreshes its commands; a saved
  // library of drawings is named on the status line.
  void BeginDrawingSet() override;
  void SetMainWindowEnabled(bool Enabled) override;
  void EndDrawingSet() override;
  void AfterDrawingSet() override;
  void DrawingLibrarySaved(const std::string& FileName, bool Show) override;
  std::shared_ptr<IEstimateServices> EstimateServices() override;
  // The library of drawings the last set was saved into; empty before.
  const std::string& LastDrawingLibrary() const { return FLastDrawingLibrary; }
  // The parts-list dialog of the program's 2D editor on a ".spc" file; the sheet windows
  // it made are appended. False when cancelled.
  bool RunSpecificationDialog(const std::string& FileName, std::vector<TCustomChild*>& Windows);
  // The document windows in the order they registered, and the one last activated.
  const std::vector<TCustomChild*>& DocumentWindows() const { return FChildren; }
  TCustomChild* ActiveDocumentWindow() const { return FActiveChild; }

  // Reads the library (the list then shows it); false when nothing could be read: the
  // library is then empty and named by no file. The name goes first in the recent list.
  bool LoadLibrary(const std::string& FileName);
  // Enters the editing of the selected type; NewBox: cancelling removes it.
  void BeginEditBox(bool NewBox);

  // A later start of the program reached this one: come to the front (restored when
  // minimised). Its arguments are kept but not acted on.
  void Wake(const std::vector<std::string>& Files);
  const std::vector<std::string>& ForwardedFiles() const { return FForwarded; }

  // Asks whether unsaved changes are to be saved first; false when the user stays
  // (also when a save was asked for and did not happen).
  bool CloseQuery();

  // A group of the fastener library was renamed: the fittings of the library's types,
  // of the type being edited and of the frames' working copies follow it. A library
  // whose records changed is marked changed.
  void FastenerGroupRenamed(const std::string& OldPath, const std::string& NewPath);

  TBoxesLibrary& Library() const { return *FBoxLibrary; }
  const std::string& LibraryFileName() const { return FBoxLibFileName; }
  const TStringList& RecentFiles() const { return FListOpenBoxLibs; }
  TFrmBoxParams* FrameHost() const { return FFrameBoxesParams; }
  // What the drawer-type frames are given: the fastener choice through the library
  // browser and the groove preset chooser.
  TBoxFrameContext FrameContext();
  TBoxParamsCustom* ActiveParams() const { return FActiveParams.get(); }
  bool IsEditing() const { return FEditing; }
  TSkinManager& Skins() { return FSkins; }
  bool NeedShowPreview() const { return FNeedShowPreview; }
  // The file of the window settings: the settings folder + "Kandrivel.xml".
  static std::string FormSettingsFile();

  // The open preview window, nullptr when none.
  TFormPreviewBox* PreviewForm() const { return FFormPreviewBox; }
  // Adds the drawer type of a box setup file (".box", ".boxx", ".xml") as a new last
  // type; nothing when the file holds none.
  void AddBoxFromFile(const std::string& FileName);

  void LoadFormSettingsFile(const std::string& FileName);
  void LoadFormSettings(TXBSNode& Doc);
  void SaveFormSettingsFile(const std::string& FileName);
  void SaveFormSettings(TXBSNode& Doc);

protected:
  void closeEvent(QCloseEvent* Event) override;
  void showEvent(QShowEvent* Event) override;

private:
  QAction* MakeAction(const char* Name, const char* Caption, const QKeySequence& Shortcut);
  void BuildActions();
  void BuildMenus();
  void BuildPanels();
  void PlaceOnScreen();
  // After the window manager has framed the window: its title bar stays on the screen.
  void KeepFrameOnScreen();
  // Sets the preview's geometry so that its frame, not only its inside, lies where
  // it belongs on the screen.
  void PlacePreview();

  bool ApplyEditBox();
  void EndEditBox();
  void FillBoxList();
  // The combo in the library's order, the active record selected, and its position;
  // nothing else touched.
  void RefillComboOnly();
  // "n / count" of the combo's selection, "0 / 0" for an empty list.
  void ShowListPosition();
  void UpdateActions();
  void UpdateRecentMenus();
  void UpdateCaption();
  void SaveLibrary();
  void SaveLibraryToFile(const std::string& FileName);
  void AddBox(const TClassInfo& Kind);

  void ComboBoxListChange();
  void ButtonApplyClick();
  void ButtonSaveClick();
  void ButtonCancelEditClick();
  void aNewLibExecute();
  void aOpenLibExecute();
  void aSaveLibExecute();
  void aSaveAsLibExecute();
  void aMakeCopyExecute();
  void aDeleteExecute();
  void aEditExecute();
  void aChangeFastDirExecute();
  void aChangeBoxDirExecute();
  void aChangeMtBasePathExecute();
  void aAddFileExecute();
  void aPreviewExecute();
  void UpdatePreview();
  void PreviewClosed();
  void mRecentFilesPopup(QMenu* Menu);
  void RecentFileItemClick(const std::string& FileName);
  void SkinListPopup();
  void ItemLanguagesInitPopup();

  std::unique_ptr<TXBSDoc> FXBSDoc;
  TFrmBoxParams* FFrameBoxesParams = nullptr;
  // The previews of the fastener browser and its editors; it outlives their controls.
  std::unique_ptr<TGLControlGroup> FFastGLGroup;
  std::unique_ptr<TFastenerSelectorContext> FFastContext;
  // The browsers' state in use (FFastContext or the composition's); it tells of renames.
  TFastenerSelectorContext* FFastContextUsed = nullptr;
  std::unique_ptr<IParamFastenerChooser> FFastChooser;
  TCutChooserState FCutChooserState;
  std::string FBoxLibFileName;
  std::unique_ptr<TBoxesLibrary> FBoxLibrary;
  bool FNeedShowPreview = true;
  std::unique_ptr<TBoxParamsCustom> FActiveParams;
  // The library's record the frames show a copy of (only compared, never followed).
  const TBoxParamsCustom* FShownRecord = nullptr;
  bool FFirstActivate = true;
  std::unique_ptr<TMvrParams> FOwnParams; // the settings object when this window made it
  std::unique_ptr<QTranslator> FQtTranslator; // Qt's own texts in the interface language
  TStringList FListOpenBoxLibs;
  bool FNewBox = false;
  // Whether the library had changes when the new type being edited came.
  bool FChangedBeforeNewBox = false;
  bool FEditing = false;
  std::string FApplTitle;
  // The window settings could not be read: they are not written over at the end.
  bool FFormSettingsUnreadable = false;
  bool FSettingsSaved = false;
  TSkinManager FSkins;
  std::vector<std::string> FForwarded;
  TFormPreviewBox* FFormPreviewBox = nullptr; // a child window, hidden when closed

  // The host side (MainFormHost.cpp): registered as MainFormInterface() at the end of the
  // constructor, its windows closed first in the destructor.
  void RegisterAsHost();
  void CloseDocumentWindows();
  std::shared_ptr<IMainForm> FPreviousHost;
  std::vector<TCustomChild*> FChildren;
  TCustomChild* FActiveChild = nullptr;
  std::shared_ptr<TDynParamPanel> FDynParams;
  // "ActionData.xml" of the settings folder, read when a window first asks for it.
  std::unique_ptr<TActionDataStorage> FDataStorage;
  const TProgramComposition* FComposition = nullptr;
  // The program's 2D editor with its engine, made and freed where the drafting headers
  // may be included (not beside the 3D view's).
  struct TEditor2DHolder;
  struct TEditor2DDeleter {
    void operator()(TEditor2DHolder* Holder) const;
  };
  std::unique_ptr<TEditor2DHolder, TEditor2DDeleter> FEditor2D;
  // Made with the first 2D window or sheet; null without a composition.
  TEditor2DHolder* Editor2DHolder();
  // The drawing-set maker's window side, installed while the form is the host.
  struct TMakerWindowsDeleter {
    void operator()(IDrawingMakerUI* UI) const;
  };
  std::unique_ptr<IDrawingMakerUI, TMakerWindowsDeleter> FMakerWindows;
  IDrawingMakerUI* FPreviousMakerUI = nullptr;
  std::shared_ptr<IEstimateServices> FEstimateServices;
  std::string FLastDrawingLibrary;

  QComboBox* ComboBoxList = nullptr;
  QLabel* LabelBoxIsBox = nullptr;
  QWidget* PanelList = nullptr;
  QWidget* PanelEditing = nullptr;
  QWidget* Panel22 = nullptr;
  QScrollArea* ScrollParams = nullptr;
  QLineEdit* EditBoxName = nullptr;
  QPushButton* ButtonApply = nullptr;
  QPushButton* ButtonSave = nullptr;
  QPushButton* ButtonCancelEdit = nullptr;
  QMenu* mRecentFilesMenu = nullptr;
  QMenu* mRecentFiles = nullptr;
  QAction* FOpenPlain = nullptr; // aOpenLib on the file menu while the recent list is empty
  QMenu* mSkinList = nullptr;
  QMenu* ItemLanguages = nullptr;
  QMenu* FAddMenu = nullptr;

  QAction *aNewLib, *aOpenLib, *aSaveLib, *aSaveAsLib, *aExit, *aAddNewBox, *aAddSys, *aAddStandart, *aAddBoard,
      *aAddFile, *aMakeCopy, *aDelete, *aEdit, *aCopy, *aPaste, *aGetHelp, *aAbout, *aChangeFastDir, *aChangeBoxDir,
      *aChangeMtBasePath, *aPreview;
};
