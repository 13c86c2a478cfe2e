// Asked when a drawing set is made again while drawings of the model are still open:
// for each object with open drawing windows, whether its drawing is made anew and the
// window replaced or the window left as it is, and whether the title page is replaced.
// Part drawings and assembly drawings have a tab each, with a preview of the open
// drawing of the selected row.
#pragma once

#include "widgets/Form.h"

#include <QImage>

#include <cstdint>
#include <vector>

class IMainForm;
class QCheckBox;
class QDialogButtonBox;
class QTabWidget;
class QTableWidget;
class QWidget;
class TDrawingObj;
class TDrawingObjects;
class TPaintBoxWMF;

struct TReplaceWindowsData {
  TDrawingObjects* ObjectsDrawing = nullptr;
  TDrawingObjects* ObjectsAsm = nullptr;
  // The model whose drawing windows are meant.
  int32_t ModelId = 0;
  bool TitlePageExist = false;
  bool TitlePageReplace = false;
};

enum TSortStyle { ssNone, ssMinToMax, ssMaxToMin };

class TFormReplaceWindows : public TForm {
  Q_OBJECT

public:
  // Host gives the open windows the previews are drawn from; without one no preview shows.
  TFormReplaceWindows(const TReplaceWindowsData& Data, IMainForm* Host, QWidget* Parent = nullptr);
  ~TFormReplaceWindows() override;

  // Modal on the program's host. The choice per object is made on the drawing objects
  // at once, so it stays on cancel; only OK hands the title page answer back (true).
  static bool GetReplaceWindows(TReplaceWindowsData& Data);

  const TReplaceWindowsData& Data() const { return FData; }
  // The line of a drawing object in its grid.
  static QString RowText(const TDrawingObj& Obj);

  // For the tests, as a user sees them.
  QTabWidget* PageControl = nullptr;
  QTableWidget* StringGridDrawing = nullptr;
  QTableWidget* StringGridAsm = nullptr;
  TPaintBoxWMF* PreviewDrawing = nullptr;
  TPaintBoxWMF* PreviewAsm = nullptr;
  QWidget* PanelTitlePage = nullptr;
  QCheckBox* CheckBoxTitlePage = nullptr;
  QDialogButtonBox* Buttons = nullptr;
  TSortStyle SortStyle(bool Asm) const { return Tab(Asm).Sort; }
  // The objects in the rows of a grid.
  const std::vector<TDrawingObj*>& Shown(bool Asm) const { return Tab(Asm).Shown; }

  void done(int Result) override;
  void GTTranslate() override;

private:
  struct TTab {
    QTableWidget* Grid = nullptr;
    TPaintBoxWMF* Preview = nullptr;
    std::vector<TDrawingObj*> Collected; // the order of the drawing objects
    std::vector<TDrawingObj*> Shown;     // the rows, as sorted
    TSortStyle Sort = ssNone;
  };
  friend class TReplaceCellDelegate;

  const TTab& Tab(bool Asm) const { return Asm ? FAsm : FDrawing; }
  TTab& Tab(bool Asm) { return Asm ? FAsm : FDrawing; }
  QWidget* MakePage(TTab& T, QTableWidget*& Grid, TPaintBoxWMF*& Preview);
  void FillHeaders(TTab& T);
  void FillTab(TTab& T);
  void CellClicked(TTab& T, int Row, int Column);
  void HeaderClicked(TTab& T, int Column);
  void ShowPreview(TTab& T);

  TReplaceWindowsData FData;
  IMainForm* FHost;
  TTab FDrawing;
  TTab FAsm;
  QImage FMarked;
  QImage FUnmarked;
};
