// The installation scheme editor: the modal dialog in which the schemes of one scheme
// group of the parametric library are kept: their type, indents, step, the length ->
// count table and the main and additional fasteners, chosen through the browser that
// opened the editor.
#pragma once

#include <QDialog>

#include <memory>
#include <string>

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;
class IFrmFastenerSelector;
class TFurnitureInfo;
class TInstallSchemes;
class TInstallationScheme;
class TParamFastGroup;

class TFrmSchemeEditor : public QDialog {
  Q_OBJECT

public:
  TFrmSchemeEditor(TInstallSchemes& Schemes, IFrmFastenerSelector& Selector, TInstallationScheme* SelectedScheme,
                   QWidget* Parent = nullptr);
  ~TFrmSchemeEditor() override;

  // Sorts the schemes and edits them in place. Schemes marked deleted are removed only
  // when the editor closes with OK; true on OK.
  static bool Edit(TInstallSchemes& Schemes, IFrmFastenerSelector& Selector, TInstallationScheme* SelectedScheme,
                   QWidget* Parent = nullptr);
  // Edits copies of the group's schemes; on OK the group gets copies of the result.
  static bool Edit(TParamFastGroup& Schemes, IFrmFastenerSelector& Selector, QWidget* Parent = nullptr);

  TInstallationScheme* SelectedScheme() const { return FSelectedScheme; }
  bool IncorrectSchemes() const { return FIncorrectSchemes; }
  // The scheme's node and its text.
  QTreeWidgetItem* NodeOf(const TInstallationScheme* Scheme) const;
  QTreeWidget* Tree() const { return FTree; }
  void SelectScheme(TInstallationScheme* Scheme);

  // The fields, for the field rules.
  QLineEdit* NameEdit() const { return FName; }
  QComboBox* TypeCombo() const { return FType; }
  QLineEdit* StartIndentEdit() const { return FStartIndent; }
  QLineEdit* EndIndentEdit() const { return FEndIndent; }
  QLineEdit* StepEdit() const { return FStep; }
  QLineEdit* OffsetEdit() const { return FOffset; }
  QLineEdit* MainFastEdit() const { return FMainFast; }
  QLineEdit* SecondFastEdit() const { return FSecondFast; }
  QCheckBox* FixCheck() const { return FFix; }
  QCheckBox* PercentCheck() const { return FPercent; }
  QCheckBox* FewAdditionalCheck() const { return FFewAdditional; }
  QTableWidget* Table() const { return FTable; }
  QLabel* StartIndentLabel() const { return FStartLabel; }
  QLabel* StepLabel() const { return FStepLabel; }
  QAction* DeleteAction() const { return FDeleteAction; }
  QAction* CopyAction() const { return FCopyAction; }

  // The rules run when a field is left.
  void NameDone();
  void StartIndentDone();
  void EndIndentDone();
  void StepDone();
  void OffsetDone();
  void PercentClicked();
  void FixClicked();
  void FewAdditionalClicked();
  void TypeChanged();
  // Reads the table into the scheme; Leaving writes "0" into empty cells first.
  void ReadTable(bool Leaving);
  void ChooseMainFastener();
  void ChooseSecondFastener();
  void RemoveSecondFastener();
  void AddScheme();
  void CopyScheme();
  void DeleteScheme();
  // The OK rule; true when the editor may close.
  bool CheckOk();

  void done(int Result) override;

protected:
  void showEvent(QShowEvent* Event) override;

private:
  // Asks the fastener chooser, starting at Current's file, for a fastener of the
  // scheme; nullptr on cancel. A file whose name cannot be read is named after the
  // file with FileNameOnReadError, otherwise the read error goes on.
  std::unique_ptr<TFurnitureInfo> SelectSchemeFastener(const TInstallationScheme& Scheme,
                                                       const TFurnitureInfo* Current, bool FileNameOnReadError);
  void CreateLayout();
  void FillTree();
  void NodeSelected();
  void ShowScheme();
  void ClearFields();
  void EnableFields(bool Value);
  void ApplyLayout();
  void RefreshNodeText(const TInstallationScheme* Scheme);
  void RefreshErrorMarks();
  QString NodeText(const TInstallationScheme* Scheme) const;
  void SetDeleteActionFor(bool Restore);
  // Asks for a new scheme name; empty when cancelled.
  std::string AskName(const std::string& Caption, const std::string& Prompt, const std::string& Again,
                      std::string Proposal);

  TInstallSchemes* FSchemes;
  TInstallationScheme* FSelectedScheme = nullptr;
  bool FIncorrectSchemes = false;
  IFrmFastenerSelector* FIFastenerSelector;
  bool FShowing = false;

  QTreeWidget* FTree = nullptr;
  QAction* FAddAction = nullptr;
  QAction* FDeleteAction = nullptr;
  QAction* FCopyAction = nullptr;
  QLineEdit* FName = nullptr;
  QComboBox* FType = nullptr;
  QLabel* FStartLabel = nullptr;
  QLineEdit* FStartIndent = nullptr;
  QLabel* FEndLabel = nullptr;
  QLineEdit* FEndIndent = nullptr;
  QCheckBox* FFix = nullptr;
  QCheckBox* FPercent = nullptr;
  QLabel* FStepLabel = nullptr;
  QLineEdit* FStep = nullptr;
  QLabel* FMainLabel = nullptr;
  QLineEdit* FMainFast = nullptr;
  QPushButton* FMainButton = nullptr;
  QLabel* FSecondLabel = nullptr;
  QLineEdit* FSecondFast = nullptr;
  QPushButton* FSecondButton = nullptr;
  QPushButton* FSecondRemove = nullptr;
  QLabel* FOffsetLabel = nullptr;
  QLineEdit* FOffset = nullptr;
  QCheckBox* FFewAdditional = nullptr;
  QLabel* FTableLabel = nullptr;
  QFrame* FTableFrame = nullptr;
  QTableWidget* FTable = nullptr;
};
