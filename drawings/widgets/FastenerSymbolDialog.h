// The dialog of fastener symbols: for each hole type of each fastener the short name
// and the fragment files drawn on the front, back and edge views, or (in the fastener
// table's mode) one picture file per fastener. It edits a copy of the caller's table;
// only OK hands the copy back, so deletions and imports are undone by cancelling.
#pragma once

#include "drawings/settings/SymbolTables.h"
#include "widgets/Form.h"

#include <array>
#include <functional>
#include <memory>
#include <string>

class QComboBox;
class QDialogButtonBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QAction;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class TPaintBoxWMF;

enum class THolesFRGMode { Holes, Fasteners };
enum TFragmentSide { fsFront, fsBack, fsTorec };

class TFormHolesFRG : public TForm {
  Q_OBJECT

public:
  TFormHolesFRG(TMvrFastSymbols& HoleSymbols, THolesFRGMode Mode, QWidget* Parent = nullptr);
  ~TFormHolesFRG() override;

  // Modal; true when closed with OK, the table then holding the dialog's copy.
  static bool GetHolesFRG(TMvrFastSymbols& HoleSymbols, QWidget* Parent = nullptr);
  static bool GetFastFRG(TMvrFastSymbols& HoleSymbols, QWidget* Parent = nullptr);

  const TMvrFastSymbols& FastSymbols() const { return FFastSymbols; }
  TMvrFastSymbol* CurFastSymbol() const { return FCurFastSymbol; }
  TMvrHoleSymbol* CurHoleSymbol() const { return FCurHoleSymbol; }
  bool HolesInAll() const { return FHolesInAll; }
  // The text of a hole in the hole list.
  static std::string HoleText(const TMvrHoleSymbol& Hole);
  // What "Считать с базы крепежа" reads: the fastener library of the program settings
  // unless replaced (the tests read a folder of their own).
  std::function<void(TMvrFastSymbols& Symbols)> ImportHoles;

  // The user's steps.
  void SelectModelPage(bool All);
  void SelectFastener(bool FromAll, int Row);
  void SelectHole(int Row);
  void ShortNameEdited(const std::string& Text);
  void SetSideFragment(TFragmentSide Side, const std::string& FileName);
  void ClearSide(TFragmentSide Side);
  void ChooseSide(TFragmentSide Side);
  void CopyParams();
  void PasteParams();
  void SetFastFragment(const std::string& FileName);
  void ClearFastFragment();
  void ChooseFastFragment();
  void DeleteSelected();
  void DeleteUnassigned();
  void ImportFromFastDB();

  struct TSidePanel {
    QGroupBox* Group = nullptr;
    QComboBox* Combo = nullptr;
    QLabel* Thumbnail = nullptr;
    QPushButton* ButtonClear = nullptr;
    QPushButton* ButtonChoose = nullptr;
  };

  QTabWidget* PageLists = nullptr;
  QListWidget* ListBoxModel = nullptr;
  QListWidget* ListBoxAll = nullptr;
  QMenu* PopupAll = nullptr;
  QAction* ActionDelete = nullptr;
  QAction* ActionDeleteUnassigned = nullptr;
  QAction* ActionImport = nullptr;
  QLabel* LabelFastCaption = nullptr;
  QLabel* LabelFast = nullptr;
  QStackedWidget* PagesMode = nullptr;
  // hole mode
  QListWidget* ListBoxHoles = nullptr;
  QLineEdit* EditShortName = nullptr;
  QLineEdit* EditDiam = nullptr;
  QLineEdit* EditDepth = nullptr;
  std::array<TSidePanel, 3> Sides;
  QPushButton* ButtonCopy = nullptr;
  QPushButton* ButtonPaste = nullptr;
  // fastener mode
  QComboBox* ComboFast = nullptr;
  QPushButton* ButtonFastClear = nullptr;
  QPushButton* ButtonFastChoose = nullptr;
  TPaintBoxWMF* FPreview = nullptr;
  QDialogButtonBox* Buttons = nullptr;

  void done(int Result) override;
  void GTTranslate() override;

private:
  QWidget* MakeHolePage();
  QWidget* MakeFastPage();
  TSidePanel MakeSide(QWidget* Parent, const char* Caption, TFragmentSide Side);
  void FillLists();
  void SelectFirst();
  void ClearEditors();
  void ShowHole();
  void ShowSide(TFragmentSide Side);
  void ShowFastFragment();
  void AllContextMenu(const QPoint& At);
  std::string& SideFragment(TMvrHoleSymbol& Hole, TFragmentSide Side) const;

  TMvrFastSymbols& FFastSymbolsAdr;
  TMvrFastSymbols FFastSymbols;
  THolesFRGMode FMode;
  TMvrFastSymbol* FCurFastSymbol = nullptr;
  TMvrHoleSymbol* FCurHoleSymbol = nullptr;
  std::unique_ptr<TMvrHoleSymbol> FClipHoleSymbol;
  bool FHolesInAll = false;
  bool FShowing = false;
};

// The two ways the drawing-set settings open the dialog.
inline bool ShowHoleSymbolsDialog(QWidget* Parent, TMvrFastSymbols& Symbols)
{
  return TFormHolesFRG::GetHolesFRG(Symbols, Parent);
}
inline bool ShowFastenerSymbolsDialog(QWidget* Parent, TMvrFastSymbols& Symbols)
{
  return TFormHolesFRG::GetFastFRG(Symbols, Parent);
}
