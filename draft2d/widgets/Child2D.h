// The 2D drawing window: one drawing document shown on a paint box and edited through
// the current drafting command. It binds its editor's state (current document, view,
// paint box and view transform) to itself whenever it draws or becomes active, turns
// pointer and key events into the cursor point and command steps, builds its pop-up
// items on the host's panel, and loads, saves and autosaves sheet files.
#pragma once

#include "draft2d/base/EditorContext.h"
#include "draft2d/editor/Editor2D.h"
#include "draft2d/editor/SnapPoints.h"
#include "draft2d/editor/View2D.h"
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

// Mouse buttons of the handlers.
enum TMouseButton2D { mbLeft2D = 0, mbRight2D = 1, mbMiddle2D = 2 };

// Key codes the window acts on (the values of the classic virtual keys).
namespace Key2D {
inline constexpr int Enter = 13, Space = 32, Left = 37, Up = 38, Right = 39, Down = 40, Alt = 18;
inline constexpr int Multiply = 106, Add = 107, Subtract = 109;
} // namespace Key2D

// Asks the user for a typed offset of the cursor; tests replace it.
struct TCursorOffsetInput {
  // Distance and angle in radians.
  std::function<bool(double& Dist, double& Angle)> Polar;
  std::function<bool(double& Dx, double& Dy)> DxDy;
};

class TChild2D : public TCustomChild, public I2DView {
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

  T2DEditor& Editor2D() const { return FEditor; }
  I2DCommandEngine& Engine() const { return *FEngine; }
  // The host's new engine for the editor, once it replaced the one it gave before; the
  // same checks as at the window's making.
  void SetEngine(I2DCommandEngine& Engine);
  // I2DView.
  uint32_t UID() const override { return TCustomChild::UID(); }
  IMainForm& MainForm() const override { return TCustomChild::MainForm(); }
  const std::shared_ptr<IDynParameters>& Params() const override { return TCustomChild::Params(); }
  TOblOkn& OknObl() const override { return *FOknObl; }
  TParCanvas& ParamCanvas() const override { return *FParamCanvas; }
  TMaspntRastr& Snaps() override { return FMaspntZaxwat; }
  T2DPaintBox& PaintBox() const;
  TQImageCanvas& Canvas() const { return *FCanvas; }
  const TDrawingState& DrawingState();
  bool DrawingStateValid() const { return FDrawingState.Valid; }
  int TekCursor() const { return FTekCursor; }
  void SetTekCursor(int Kind) override;
  TSelect& Select() const { return FEditor.Select2D; }
  const std::string& AutoSaveFile() const { return FAutoSaveFile; }
  bool NeedAutoSave() const { return FNeedAutoSave; }
  // The pixel the cursor was last put at.
  TCanvasPoint MouseMoveCoord() const override { return FMouseMoveCoord; }
  bool ScreenMove() const { return FScreenMove; }
  TCursorOffsetInput CursorOffset;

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

  virtual void DoLeftClick();
  virtual void DoMiddleClick();
  virtual void DoDblClick();

  bool LoadFrom(const std::string& AFileName);
  bool LoadFromObl(const TOblOkn& AOblOkn);
  void SaveTo(const std::string& FileName, bool ASaveHide);
  void SaveToV9(const std::string& FileName, bool ASaveHide);
  static std::string GetFragmentExt() { return "frw"; }

  void ActivateChild() { DoActivate(); }
  void ShowAll();
  void ShowAllForce();
  void RepaintAll() override;
  void Zoom(bool Param);
  void ZoomAtCursor(bool ZoomIn);
  void MstbChange(double Value);
  void ChangeView(int Index);
  void SelectLayer(int Index);
  void ShowGrid(bool Param);
  void ShowHidden();
  void HideSelection(bool Selected);
  void CommandSelect(TSelectType SelectType);
  void ChangeLSKPosition();
  void UnSelectAll();

  int OblBufer_Count() const;
  bool CanCopyToClipboard() const { return OblBufer_Count() > 0; }
  bool GetHiddenObjects() const;
  bool ExistsHiddenObjects() const;
  bool IsExistsVspomObl(int LayerIndex) const;
  bool ShtampInObl();

  // Point binding.
  void KewDownBind(int Param);
  void gdwmrk(Pnt p, bool ChangeCursorPos) override;
  void AutoBinding(bool Param);
  bool NadoFintT() const;

  // Input, in paint-box pixels.
  void PaintBoxMouseDown(int Button, TShiftState Shift, int X, int Y);
  void PaintBoxMouseMove(TShiftState Shift, int X, int Y) override;
  void PaintBoxMouseUp(int Button, TShiftState Shift, int X, int Y);
  void PaintBoxDblClick();
  void PaintBoxPaint();
  // True when handled.
  bool DoMouseWheel(TShiftState Shift, int WheelDelta);
  // Key is set to 0 when the window took it.
  void KeyDown2D(int& Key, TShiftState Shift);
  void KeyUp2D(int& Key, TShiftState Shift);
  bool PickElementAtCursor(bool Toggle);
  void AutoScrollTo(const Pnt& p);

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
  void UpdateScreen();
  // The canvas follows the paint box's size.
  void ResizeCanvas(int Width, int Height);

protected:
  void keyPressEvent(QKeyEvent* Event) override;
  void keyReleaseEvent(QKeyEvent* Event) override;
  void FilesDropped(const QStringList& Files) override;

private:
  friend class T2DPaintBox;
  // Makes this window's document and view state current for the scope's lifetime.
  class TBind;

  I2DCommandEngine& Cmd() const;
  bool IsCurrent() const { return FEditor.Child2DTek == this; }
  void BindPaint();
  void FinishAuto();
  void InvalidateState() { FDrawingState.Valid = false; }
  void StepOffOn();
  void ClearSelection();
  void SaveView();
  void BandStep(bool& Flag, TSelectType Type, const Pnt& p);

  T2DEditor& FEditor;
  I2DCommandEngine* FEngine;
  bool FDblCliced = false;
  bool FCreated = false;
  TCanvasPoint FMouseDownCoord{};
  TCanvasPoint FLastMoveCoord{};
  Pnt FMouseDownCoordMM;
  TShiftState FMouseDownShift = 0;
  bool FScreenMove = false;
  TCanvasPoint FMouseMoveCoord{};
  bool SelectRect = false;
  bool UnSelectRect = false;
  int FOldCursor = 1;
  bool FNeedAutoSave = false;
  std::string FAutoSaveFile;
  TItems FItems;
  bool FItemsBuilt = false;
  int FTekCursor = 1;
  std::unique_ptr<TParCanvas> FParamCanvas;
  std::unique_ptr<TOblOkn> FOknObl;
  std::unique_ptr<TQImageCanvas> FCanvas;
  T2DPaintBox* FPaintBox = nullptr; // a child widget
  TDrawingState FDrawingState;
  TMaspntRastr FMaspntZaxwat;
  std::unique_ptr<IDraftPointer> FPointer;
};
