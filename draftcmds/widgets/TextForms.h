// The text dialogs on Qt widgets: the text entry dialog of drafting texts and the
// stored-text list of a text field. Each shows the state of its presenter
// (draftcmds/texts/TextDialog.h, draftcmds/titleblock/StoredTexts.h) and hands every
// action to it.
#pragma once

#include "draftcmds/texts/TextDialog.h"
#include "draftcmds/titleblock/StoredTexts.h"
#include "widgets/Form.h"

#include <functional>
#include <string>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTextEdit;
class QToolButton;
class TCommandEngine;
class TcmOformTextCustom;

// The family of the drafting font, loaded from the program's resources on first use.
QString DraftingFontQtFamily();
// The symbol pages: the drafting signs in the given order, the Greek letters and the
// Roman numerals; a button hands its caption to Insert.
QTabWidget* MakeSymbolPages(QWidget* Parent, const std::u32string& Signs, std::function<void(const QString&)> Insert);

class TFormText : public TForm {
  Q_OBJECT

public:
  TFormText(std::vector<Primitiv> Records, QWidget* Parent = nullptr);

  TTextDialogPresenter& Presenter() { return FP; }
  QTextEdit* Text() const { return FText; }
  QLineEdit* HeightEdit() const { return FHeight; }
  QLineEdit* WidthFactorEdit() const { return FFactor; }
  QLineEdit* AngleEdit() const { return FAngle; }
  QLineEdit* StepEdit() const { return FStep; }
  QLabel* StepLabel() const { return FStepLabel; }
  QComboBox* Font() const { return FFont; }
  QCheckBox* Italic() const { return FItalic; }
  QToolButton* AlignButton(int N) const { return FAlign[N]; }
  QTabWidget* Symbols() const { return FPages; }
  QPushButton* ButtonOk() const { return FOk; }
  QPushButton* OpenFileButton() const { return FOpen; }
  QPushButton* SaveFileButton() const { return FSave; }
  QPushButton* TemplateButton() const { return FTemplate; }

  // Inserts Text into the current line at the caret, the caret behind it.
  void InsertAtCaret(const QString& Text);
  // Shows the whole text of Edit in FontName (the drafting font when empty) at font
  // height 18, with Italic, the drafting signs always in the drafting font.
  static void RichEditTextChange(QTextEdit* Edit, const std::string& FontName, bool Italic);
  // The lines of the edit, one per paragraph.
  static std::vector<std::string> EditLines(const QTextEdit* Edit);

private:
  void Refresh();
  void LoadFile();
  void SaveFile();
  void ChooseTemplate();
  void Accept();
  TTextDialogPresenter FP;
  bool FRefreshing = false;
  QTextEdit* FText = nullptr;
  QLineEdit* FHeight = nullptr;
  QLineEdit* FFactor = nullptr;
  QLineEdit* FAngle = nullptr;
  QLineEdit* FStep = nullptr;
  QLabel* FStepLabel = nullptr;
  QComboBox* FFont = nullptr;
  QCheckBox* FItalic = nullptr;
  QButtonGroup* FAlignGroup = nullptr;
  QToolButton* FAlign[3]{};
  QTabWidget* FPages = nullptr;
  QPushButton* FOpen = nullptr;
  QPushButton* FSave = nullptr;
  QPushButton* FTemplate = nullptr;
  QPushButton* FOk = nullptr;
};

// The text dialog on the records of the current model's OblPrimitiv2D: true on OK,
// the records then hold the result. The dialog's size is the command's.
bool ShowTextDialog(TcmOformTextCustom& Command, const std::string& Caption);
// Makes the engine's text commands open the text dialog.
void InstallTextDialog(TCommandEngine& Engine);

class TFormGetMaterial : public TForm {
  Q_OBJECT

public:
  TFormGetMaterial(TStoredTextList& List, const std::string& Filter, bool ShowHint, QWidget* Parent = nullptr);

  QListWidget* List() const { return FList; }
  QLineEdit* Editor() const { return FEdit; }
  QPushButton* Button(const std::string& Caption) const;
  QLabel* Hint() const { return FHint; }
  // The editor closes: its text goes back into the selected entry.
  void FinishEdit();
  void StartEdit();

private:
  void Refresh();
  void Take();
  TStoredTextList& FL;
  std::string FFilter;
  QListWidget* FList = nullptr;
  QLineEdit* FEdit = nullptr;
  QLabel* FHint = nullptr;
  std::vector<QPushButton*> FButtons;
};

// The stored-text list of a field: the chosen entry's three lines and True on OK, three
// empty texts and False on Cancel.
TStoredTextChoice ChooseStoredText(const std::string& Caption, const std::string& Extension,
                                   const std::string& Filter, bool ShowHint);
