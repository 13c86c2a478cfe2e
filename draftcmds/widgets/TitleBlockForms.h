// The title-block dialogs on Qt widgets: the title-block editor with its scaled
// preview, the technical requirements and the parts list with its numbering dialog.
// Each shows the state of its presenter (draftcmds/titleblock/) and hands every
// action to it.
#pragma once

#include "draft2d/base/EditorContext.h"
#include "draftcmds/titleblock/PartsListTable.h"
#include "draftcmds/titleblock/StoredTexts.h"
#include "draftcmds/titleblock/TechRequirements.h"
#include "draftcmds/titleblock/TitleBlockEditor.h"
#include "widgets/Form.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QToolButton;

// Asks for the stored texts of a field; the stored-text list dialog by default.
using TChooseTexts = std::function<TStoredTextChoice(const std::string& Caption, const std::string& Extension,
                                                     const std::string& Filter, bool ShowHint)>;

class TStampPreview;

class TFormShtamp : public TForm {
  Q_OBJECT

public:
  // On Context, the editor whose current document the title block belongs to.
  TFormShtamp(TEditorContext& Context, bool Parts, bool FromTechRequirements = false, QWidget* Parent = nullptr);
  ~TFormShtamp() override;

  TTitleBlockEditor& Presenter() { return FP; }
  TChooseTexts ChooseTexts;

  QComboBox* FormList() const { return FForm; }
  QComboBox* FormatList() const { return FFormat; }
  QSpinBox* MultiplicityBox() const { return FKratn; }
  QToolButton* Horizontal() const { return FHorizontal; }
  QToolButton* VerticalButton() const { return FVertical; }
  QToolButton* RoughnessButton(int Tag) const { return FRough[Tag - 1]; }
  QComboBox* RoughnessEdit() const { return FRoughText; }
  QCheckBox* AuxiliaryColumns() const { return FAux; }
  QLineEdit* Line(int N) const { return FLines[N]; }
  QLabel* FieldLabel() const { return FField; }
  QPushButton* EnterButton() const { return FEnter; }
  QPushButton* ListButton() const { return FList; }
  QPushButton* DeleteButton() const { return FDelete; }
  QPushButton* OkButton() const { return FOk; }
  QWidget* Preview() const;

  // A click at block millimetres (X, Y) of the preview.
  void ClickAt(double X, double Y);
  void ChooseFromList();
  void Enter();

protected:
  void showEvent(QShowEvent* Event) override;
  void done(int Result) override;

private:
  void Refresh();
  void ShowEdits();
  void FromControls();
  TEditorContext& FContext;
  TTitleBlockEditor FP;
  bool FActivated = false;
  bool FRefreshing = false;
  TParCanvas FSavedView;
  TParCanvas FOwnView;
  QComboBox* FForm = nullptr;
  QComboBox* FFormat = nullptr;
  QSpinBox* FKratn = nullptr;
  QToolButton* FHorizontal = nullptr;
  QToolButton* FVertical = nullptr;
  QToolButton* FRough[6]{};
  QComboBox* FRoughText = nullptr;
  QCheckBox* FAux = nullptr;
  QLabel* FField = nullptr;
  QLineEdit* FLines[3]{};
  QPushButton* FEnter = nullptr;
  QPushButton* FList = nullptr;
  QPushButton* FDelete = nullptr;
  QPushButton* FOk = nullptr;
  TStampPreview* FPreview = nullptr;
  std::vector<QWidget*> FSheetControls;
};

// The title-block editor on the current document of Context: the modal result
// (Accepted, Rejected or, for "Удалить", the abort code 3) after its close handler ran.
int ShowTitleBlockEditor(TEditorContext& Context, bool Parts, bool FromTechRequirements = false);

class TFormTT : public TForm {
  Q_OBJECT

public:
  explicit TFormTT(TEditorContext& Context, QWidget* Parent = nullptr);

  TTechRequirements& Presenter() { return FP; }
  QPlainTextEdit* Memo() const { return FMemo; }
  QComboBox* HeightBox() const { return FHeight; }
  QLabel* StatusField() const { return FStatus; }
  QToolButton* Button(const std::string& Caption) const;

  void Place();
  // The height box against 1..1000; the focus goes back to it when it is wrong.
  bool CheckHeight();

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void Pull();
  void Push();
  void UpdateStatus();
  void LoadFile();
  void SaveFile();
  TTechRequirements FP;
  bool FPushing = false;
  QPlainTextEdit* FMemo = nullptr;
  QComboBox* FHeight = nullptr;
  QLabel* FStatus = nullptr;
  std::vector<QToolButton*> FButtons;
};

// The technical-requirements dialog on the current document of Context: true when it
// closed with OK after placing.
bool ShowTTDialog(TEditorContext& Context);

class TFormSetPos : public TForm {
  Q_OBJECT

public:
  TFormSetPos(int Start, QWidget* Parent = nullptr);
  QDoubleSpinBox* StartBox() const { return FStart; }
  QDoubleSpinBox* StepBox() const { return FStep; }

private:
  QDoubleSpinBox* FStart = nullptr;
  QDoubleSpinBox* FStep = nullptr;
};

class TFormSpecif : public TForm {
  Q_OBJECT

public:
  explicit TFormSpecif(QWidget* Parent = nullptr);
  ~TFormSpecif() override;

  TPartsListGrid& Grid() { return FGrid; }
  QTableWidget* Table() const { return FTable; }
  QDoubleSpinBox* HeightBox() const { return FHeight; }
  QToolButton* Button(const std::string& Hint) const;
  QMenu* SectionMenu() const { return FSections; }
  int VersTabl = 60;
  // The column last under the mouse.
  int MouseColumn = 4;
  TChooseTexts ChooseTexts;
  // The numbering dialog: false when cancelled; start and step as typed.
  std::function<bool(int Proposed, double& Start, double& Step)> AskPositions;

  void OpenNewFile(const std::string& FileName);
  void SaveToFile(const std::string& FileName);
  // The grid row of the current table row (1-based).
  int CurrentRow() const;
  void SetCurrentRow(int Row);
  void AddRow();
  void DeleteRow();
  void InsertSection(int Section);
  void InsertText();
  void SetPositions();
  // Pulls the table into the grid and pushes it back after an action.
  void Pull();
  void Push();

protected:
  void done(int Result) override;

private:
  void ToggleEditing();
  void Act(const std::function<int(int)>& Action);
  TPartsListGrid FGrid;
  bool FEditing = false;
  // Dropped before the children go: their destruction moves the focus.
  QMetaObject::Connection FFocusWatch;
  QTableWidget* FTable = nullptr;
  QDoubleSpinBox* FHeight = nullptr;
  QMenu* FSections = nullptr;
  std::vector<QToolButton*> FButtons;
};

class I2DCommandEngine;
class IMainForm;
class T2DEditor;

// Sheets as new 2D drawing windows of Main on Editor and its engine Engine, shown at
// once; a window frees itself when it is closed.
TPartsListSheetHooks Child2DSheetHooks(std::shared_ptr<IMainForm> Main, T2DEditor& Editor, I2DCommandEngine& Engine,
                                       QWidget* Parent = nullptr);

// The parts-list dialog on FileName (loaded when it exists); on OK the table is drawn
// in Context with Hooks (the title-block editor is the dialog's own when Hooks has
// none), the created sheets' documents appended to Windows when given. True on OK.
bool ShowSpecificationDialog(TEditorContext& Context, const std::string& FileName, std::vector<TOblOkn*>* Windows,
                             TPartsListSheetHooks Hooks);
