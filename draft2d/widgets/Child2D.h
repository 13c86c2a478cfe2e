// The 2D drawing window: one drawing document shown on a paint box and edited through
// the current drafting command. The view's side below the toolkit (binding the editor's
// state, the cursor point, binding and command steps from pointer and keys) is its
// base; the window adds the paint box and its canvas, hands Qt's events on, builds its
// pop-up items on the host's panel, and loads, saves and autosaves sheet files.
#pragma once

#include "draft2d/base/EditorContext.h"
#include "draft2d/editor/Editor2D.h"
#include "draft2d/editor/ViewInput.h"
#include "draft2d/model/Element.h"
#include "draft2d/view/DraftCanvas.h"
#include "widgets/ChildForm.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <string>

class TChild2D;
class TOblOkn;
class TQImageCanvas;

// The drawing surface: shows the window's raster canvas and hands its events on.
class T2DPaintBox : public QWidget {
public:
  explicit T2DPaintBox(TChild2D& Owner);

  // The next paint redraws the whole document first.
  void InvalidateAll();

protected:
  void paintEvent(QPaintEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void mouseDoubleClickEvent(QMouseEvent* Event) override;
  void wheelEvent(QWheelEvent* Event) override;

private:
  TChild2D& FOwner;
  bool FNeedsFull = true;
};

class TChild2D : public TCustomChild, public T2DViewInput {
  Q_OBJECT

public:
  // The cached element counts of the document and of its current layer.
  struct TDrawingState {
    bool Valid = false;
    TCountElems Document{};
    TCountElems Layer{};
    void Update(TOblOkn& Root);
  };

  // Engine is the one the host made for Editor (its installed engine); the window runs
  // its commands on it. An engine of another editor, or none, raises EDraft2DError.
  TChild2D(std::shared_ptr<IMainForm> AForm, T2DEditor& Editor, I2DCommandEngine& Engine, QWidget* Parent = nullptr);
  ~TChild2D() override;

  // I2DView.
  uint32_t UID() const override { return TCustomChild::UID(); }
  IMainForm& MainForm() const override { return TCustomChild::MainForm(); }
  const std::shared_ptr<IDynParameters>& Params() const override { return TCustomChild::Params(); }
  T2DPaintBox& PaintBox() const;
  TQImageCanvas& Canvas() const { return *FCanvas; }
  const TDrawingState& DrawingState();
  bool DrawingStateValid() const { return FDrawingState.Valid; }
  const std::string& AutoSaveFile() const { return FAutoSaveFile; }
  bool NeedAutoSave() const { return FNeedAutoSave; }

  // TCustomChild.
  void MakePopupItems() override;
  bool GetContentChanged() override;
  void DoActivate() override;
  void DoDeactivate() override;
  void MakeAutosave() override;
  void PositionChanged() override;
  void UpdateSettings() override;
  void UpdateHint() override;
  void UpdatePopupItems() override;
  bool LoadFromFile(const std::string& AFileName) override;
  bool SaveToFile(bool SaveAs, const std::string& NewFile) override;
  void InsertFragment() override;
  void InsertSheet() override;
  bool InsertFile(const std::string& FileName) override;

  bool LoadFrom(const std::string& AFileName);
  bool LoadFromObl(const TOblOkn& AOblOkn);
  void SaveTo(const std::string& FileName, bool ASaveHide);
  void SaveToV9(const std::string& FileName, bool ASaveHide);
  static std::string GetFragmentExt() { return "frw"; }

  void ActivateChild() { DoActivate(); }
  void ShowAll();
  void ChangeView(int Index);
  void SelectLayer(int Index);
  void ShowGrid(bool Param);
  void ShowHidden();
  void HideSelection(bool Selected);
  void CommandSelect(TSelectType SelectType);
  void UnSelectAll();

  int OblBufer_Count() const;
  bool CanCopyToClipboard() const { return OblBufer_Count() > 0; }
  bool GetHiddenObjects() const;
  bool ExistsHiddenObjects() const;
  bool IsExistsVspomObl(int LayerIndex) const;
  bool ShtampInObl();

  // The pop-up items, once built.
  struct TItems {
    std::shared_ptr<IDynButton> BtnSelectAll, BtnUnSelectAll, ContextUnSelectAll, ContextSelectAll, ContextCopy,
        ContextCut, ContextPaste, ContextShowHidden, ContextSdvig, ContextSymmetr, ContextCopyT, ContextCopyLine,
        ContextCopyOnCircle, ContextCopyGrid, ContextPovorot, ContextChangeLineType, ContextDeleteSelected,
        ContextHideSelected, ContextHideUnSelected, ContextOrto, ContextLSK, ContextGrid, ContextProperty;
    std::shared_ptr<IDynSeparator> Sep[10];
  };
  const TItems& Items() const { return FItems; }

  // Repaints the paint box from the canvas (after direct drawing).
  void UpdateScreen() override;
  IDraftCanvas* ViewCanvas() const override;
  // The canvas follows the paint box's size.
  void ResizeCanvas(int Width, int Height);

protected:
  void keyPressEvent(QKeyEvent* Event) override;
  void keyReleaseEvent(QKeyEvent* Event) override;
  void FilesDropped(const QStringList& Files) override;

private:
  friend class T2DPaintBox;

  // T2DViewInput.
  IDraftPointer* ViewPointer() const override { return FPointer.get(); }
  void* PaintHandle() const override { return FPaintBox; }
  void ActivateView() override { DoActivate(); }
  void InvalidatePaint() override;
  void PointerCaptured(bool Captured) override;
  void InvalidateState() override { FDrawingState.Valid = false; }
  bool AskOffsetPolar(double& Dist, double& Angle) override;
  bool AskOffsetDxDy(double& Dx, double& Dy) override;
  void ShowCursorKind(int Kind) override;

  bool FCreated = false;
  bool FNeedAutoSave = false;
  std::string FAutoSaveFile;
  TItems FItems;
  bool FItemsBuilt = false;
  std::unique_ptr<TQImageCanvas> FCanvas;
  T2DPaintBox* FPaintBox = nullptr; // a child widget
  TDrawingState FDrawingState;
  std::unique_ptr<IDraftPointer> FPointer;
};
