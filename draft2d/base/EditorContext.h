// The working state of a 2D drafting editor: tolerance, view transform, current layer
// and colour, the drafting options taken from the settings, the points and picked
// elements of the running command and its busy flags.
//
// Each editor (the drawing windows of the user-interface thread, or a worker that
// reads fragments) owns one TEditorContext. Drafting code reaches the context of its
// thread through Editor(); only a TEditorScope makes a context current, for the
// lifetime of the scope. Temporary changes go through the guards below, which restore
// the old value on every way out of their scope.
#pragma once

#include "draft2d/base/DraftRecords.h"
#include "draft2d/model/LegacyTables.h"
#include "settings/DraftingState.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include <utility>

class IDialogUI;
class IDraftCanvas;
class IDraftPointer;
struct TDraftServices;
class ITextRenderer;
class TDraftModel;
struct T2DMatrix;

// Receives each text run a drawn text is made of: the placement of the run (its width
// factor, then its angle, then its start point), the run and its height.
using TTextRunHook = std::function<void(const T2DMatrix& Placement, const std::string& Run, double Height)>;

// The colours, widths and grid of the settings that drawing reads, taken as a copy
// when the editor starts; drawing never writes them.
struct TDrawSettings {
  TColor SysColor = 0xC0C0C0;  // rubber bands
  TColor jrk_color = 0xFF00FF; // highlight and markers
  TColor wid_color = 0xC0C0C0; // inactive elements
  TColor ColorFon = 0xFFFFFF;  // the paint box
  TColor LskColor = 0xFF00FF;
  TColor GabaritsColor = 0x00FF00; // the sheet frame (the furniture gabarits colour)
  int LskSize = 3;
  uint16_t WidthTolst = 2;
  uint16_t WidthTonk = 1;
  double WidthCustom = 2.0; // width of line type 8, millimetres of paper
  uint16_t WidthAllTonk = 1;
  bool AllTonk = false;
  double GridStep = 10.0;
  bool ShowGrid = false;
};

// The per-window copy of the view transform.
struct TParCanvas {
  void* PaintBox = nullptr; // the window's paint box; not owned
  double XoknoF = 0;
  double YoknoF = 0;
  double KFoknoF = 1.0;
  double mstbF = 1.0;
  Mtip_okn mas_oknoF{tip_okno{}, tip_okno{1.0, 0, 0}};
  int nom_oknoF = 1;

  // Copies every field but the paint box.
  void Assign(const TParCanvas& Source);
};

// The dimension builder's state: the element operations load a dimension's geometry
// into it and the builder of the annotation commands lays out texts and arrows from
// it. Zero, empty or False until a command or an operation sets it.
struct TDimBuilderState {
  uint8_t DimKind = 0;    // 1 linear, 2 angular, 3 radius, 4 radius with a jog, 5 diameter
  uint8_t DimSubtype = 0; // podtip
  int16_t DimPlacement = 0; // gde_nadp: 1 on the line, 2 on a shelf, 3 along the line
  bool DimFramed = false;
  bool DimParallel = false;
  bool DimOnShelf = false;
  bool DimTextAlong = false;
  bool DimLeaderToCentre = false;
  bool DimValueKept = false;
  bool PointEntered = false;
  // PrimitivTek: L the dimension line (first segment), pl the base point (leader
  // start), MIN the measured value, adres the index of the dimension line.
  // PrimitivEdit: O the measured circle. PrimitivExt2: L the second segment, D the arc.
  // PrimitivText1/2: the two texts.
  Primitiv PrimitivTek;
  Primitiv PrimitivEdit;
  Primitiv PrimitivExt1;
  Primitiv PrimitivExt2;
  Primitiv PrimitivText1;
  Primitiv PrimitivText2;
  Primitiv PrimitivAux;
  bool SecondSegment = false; // PrimitivExt2.L holds a segment
  double DimAngle = 0;
  double DimTextExtent = 0;
  double DimTextGap = 2.0; // 2 mm of paper at the current scale
  // The construction flag of the dimension commands; every command start and every
  // transform of the selection clears it.
  bool DimConstruction = false;
  // The current text parameters of the sign builders.
  double TextHeight = 5.0;
  std::string TextFont;
  bool TextItalic = false;
};

// What a library above this one keeps per editor (the wire-frame scene of the
// furniture, its matrix stack): the context owns it without knowing its type.
class TEditorSlot {
public:
  virtual ~TEditorSlot() = default;
};

class TEditorContext {
public:
  // A context with its drafting services, the defaults and a copy of Drafting, the
  // state the settings loaded. Worker: the context belongs to a worker thread, which
  // shows no dialogs. A null table raises EDraft2DError: whoever makes an editor says
  // which services it works with.
  explicit TEditorContext(std::shared_ptr<const TDraftServices> Services, const TDraftingState& Drafting = {},
                          bool Worker = false);

  bool IsWorker() const { return FWorker; }

  // The drafting services of this editor; never null.
  const TDraftServices& Services() const { return *FServices; }
  const std::shared_ptr<const TDraftServices>& SharedServices() const { return FServices; }
  // Another table for this editor (a test's fakes); null raises EDraft2DError.
  void SetServices(std::shared_ptr<const TDraftServices> Services);

  // Where the editor's message dialogs go; null: the program's dialogs. A workbench
  // without a window answers them itself.
  std::shared_ptr<IDialogUI> Dialogs;

  // Tolerance and the zero point.
  static constexpr double DefaultEps2D = 0.001;
  double Eps2D = DefaultEps2D;
  static constexpr Pnt PntNull{};

  // Paint target and screen metrics.
  void* PaintBoxTek = nullptr;        // not owned
  IDraftCanvas* CanvasTek = nullptr;  // not owned; nothing is drawn without one
  IDraftPointer* PointerTek = nullptr; // the paint box's mouse pointer; not owned
  ITextRenderer* Texts = nullptr;     // not owned; measures and draws the texts
  TTextRunHook TextRunHook;           // set while texts are turned into geometry
  TDrawSettings DrawSettings;
  TDraftModel* Model = nullptr; // the documents and layers of this editor; not owned
  int PaintBottom = 0;
  double PixPerMmX = 96 / 25.4;
  double PixPerMmY = 96 / 25.4;
  double ScreenMmX1 = 0;
  double ScreenMmY1 = 0;
  double ScreenMmX2 = 0;
  double ScreenMmY2 = 0;

  // View transform of the active window.
  double Xokno = 0;
  double Yokno = 0;
  double KFokno = 1.0;
  Mtip_okn MasOkno{tip_okno{}, tip_okno{1.0, 0, 0}};
  int NomOkno = 1;
  Pnt WinMin;
  Pnt WinMax;

  // The drafting state of the settings: MstbTek, ZoomFactor, the line-type colours,
  // LinStr, the hatch and dimension parameters, the mirrored options.
  TDraftingState Drafting;
  Tparraz80 ParRaz80;
  TDimBuilderState Dim;

  // Current drawing state.
  uint16_t SloyTek = 0;
  TPColor ColorTek;
  double XLsk = 0;
  double YLsk = 0;
  Pnt CursorPnt;
  std::array<Pnt, 11> KomPnt{};
  std::array<Primitiv, 7> PrmMas{};
  double Mm2Tek = 2.0;
  int32_t NomPanelTek = 0;

  // Flags of the command engine and the window.
  bool NotDraw = false;
  bool StepClick = false;
  bool DialogActive = false;
  bool AffinBusy = false;
  bool KeepNomerPanel = false; // transforms keep the numbers of panels and fasteners
  // An erased panel unlinks its shared fasteners from the other panels (the delete,
  // cut, move and rotate commands set it).
  bool DelMode = false;
  // Elements are rebuilt in bulk: a cleared panel keeps its shared-fastener links.
  bool Rebuilding = false;
  // The running command draws auxiliary construction lines: the searches across the
  // views then also search layers without access.
  bool AuxConstructionCommand = false;
  uint8_t PickMode = 0;
  // The orientation a new title block starts with: the title-block editor keeps the
  // one it applied last.
  int StampOrientation = 0;
  std::string PendingMessage;
  bool OrthoSnapped = false;
  Pnt OrthoP1;
  Pnt OrthoP2;

  // The last pen positions of the drawing steps: world point and pixel.
  Pnt PenWorld;
  int PenPx = 0;
  int PenPy = 0;

  // A change of scale also changes the heights of texts (the user's answer to the
  // scale change's question, for the length of the rescale).
  bool ScaleTextHeights = false;

  // The legacy material tables and groove settings of the drafting commands. The
  // decimal separator is the one the legacy tables read and write their numbers with.
  char DecimalSeparator = '.';
  double TekTlMaterial = 0; // the thickness of the current material
  LegacyPrice::TTabMaterial* TabMaterialTek = nullptr; // the current table; not owned
  std::unique_ptr<LegacyPrice::TTabMaterial> TabMaterialDef; // the default table
  LegacyPrice::TParamPaz ParamPaz;
  // The text typed for the running command and not taken yet.
  std::string PendingInput;

  // The polyline the spline drawing traced last: a rubber band is erased by drawing
  // it once more. The working copy of the points of the spline being edited.
  std::vector<Pnt> SplinePoints;
  Mas_PointSplain SplineEditX{};
  Mas_PointSplain SplineEditY{};

  // Temporary flags, set for the duration of one operation.
  bool KeepOnDelete = false;
  bool FindInAllLayers = false;
  bool SelectWhole = false;

  // Whether line type T (0..127) is in LinStr.
  bool LinStrContains(int T) const;

  // Draws on PaintBox of Width by Height pixels from now on (the world window is not
  // recomputed).
  void SetPaint(void* PaintBox, int Width, int Height);
  // WinMin and WinMax from the origin, pixel factor, scale and paint box size.
  void UpdateWorldWindow();
  // The transform of this context into Canvas, and back (with UpdateWorldWindow).
  void SaveParamCanvas(TParCanvas& Canvas) const;
  void LoadParamCanvas(const TParCanvas& Canvas);

  // The furniture's wire-frame state of this editor; made by its first user.
  std::unique_ptr<TEditorSlot> WireFrame;
  // The furniture's drafting settings of this editor (the groove settings).
  std::unique_ptr<TEditorSlot> Furniture;

private:
  std::shared_ptr<const TDraftServices> FServices;
  bool FWorker;
};

// The context of the calling thread; raises EDraft2DError when no scope set one.
TEditorContext& Editor();
// The same, or null.
TEditorContext* CurrentEditor();

// Makes Context the current one of this thread until the scope ends, then puts back
// the one that was current before (scopes nest).
class TEditorScope {
public:
  explicit TEditorScope(TEditorContext& Context);
  ~TEditorScope();
  TEditorScope(const TEditorScope&) = delete;
  TEditorScope& operator=(const TEditorScope&) = delete;

private:
  TEditorContext* FPrevious;
};

// Sets a field of the current context for the guard's lifetime and restores the
// value it had, also when an exception leaves the scope.
template <class T>
class TEditorGuard {
public:
  TEditorGuard(T TEditorContext::*Field, T Value) : FField(Field), FContext(Editor()), FSaved(FContext.*Field)
  {
    FContext.*FField = std::move(Value);
  }
  ~TEditorGuard() { FContext.*FField = std::move(FSaved); }
  TEditorGuard(const TEditorGuard&) = delete;
  TEditorGuard& operator=(const TEditorGuard&) = delete;

private:
  T TEditorContext::*FField;
  TEditorContext& FContext;
  T FSaved;
};

class TEps2DGuard : public TEditorGuard<double> {
public:
  explicit TEps2DGuard(double Value) : TEditorGuard(&TEditorContext::Eps2D, Value) {}
};

class TNotDrawGuard : public TEditorGuard<bool> {
public:
  explicit TNotDrawGuard(bool Value = true) : TEditorGuard(&TEditorContext::NotDraw, Value) {}
};

class TAffinBusyGuard : public TEditorGuard<bool> {
public:
  explicit TAffinBusyGuard(bool Value = true) : TEditorGuard(&TEditorContext::AffinBusy, Value) {}
};

class TSelectWholeGuard : public TEditorGuard<bool> {
public:
  explicit TSelectWholeGuard(bool Value) : TEditorGuard(&TEditorContext::SelectWhole, Value) {}
};

class TDelModeGuard : public TEditorGuard<bool> {
public:
  explicit TDelModeGuard(bool Value = true) : TEditorGuard(&TEditorContext::DelMode, Value) {}
};

class TRebuildingGuard : public TEditorGuard<bool> {
public:
  explicit TRebuildingGuard(bool Value = true) : TEditorGuard(&TEditorContext::Rebuilding, Value) {}
};

class TKeepOnDeleteGuard : public TEditorGuard<bool> {
public:
  explicit TKeepOnDeleteGuard(bool Value = true) : TEditorGuard(&TEditorContext::KeepOnDelete, Value) {}
};

class TFindInAllLayersGuard : public TEditorGuard<bool> {
public:
  explicit TFindInAllLayersGuard(bool Value = true) : TEditorGuard(&TEditorContext::FindInAllLayers, Value) {}
};

class TDecimalSeparatorGuard : public TEditorGuard<char> {
public:
  explicit TDecimalSeparatorGuard(char Value) : TEditorGuard(&TEditorContext::DecimalSeparator, Value) {}
};

class TDialogActiveGuard : public TEditorGuard<bool> {
public:
  explicit TDialogActiveGuard(bool Value = true) : TEditorGuard(&TEditorContext::DialogActive, Value) {}
};

// The drafting scale of one named context for the guard's lifetime; drawing code that
// works on a workbench's editor switches that editor's scale, whichever is current.
class TMstbTekGuard {
public:
  TMstbTekGuard(TEditorContext& Context, double Value) : FContext(Context), FSaved(Context.Drafting.MstbTek)
  {
    FContext.Drafting.MstbTek = Value;
  }
  ~TMstbTekGuard() { FContext.Drafting.MstbTek = FSaved; }
  TMstbTekGuard(const TMstbTekGuard&) = delete;
  TMstbTekGuard& operator=(const TMstbTekGuard&) = delete;

private:
  TEditorContext& FContext;
  double FSaved;
};

// The dimension arrow and text parameters of one named context, likewise.
class TParRaz80Guard {
public:
  TParRaz80Guard(TEditorContext& Context, Tparraz80 Value) : FContext(Context), FSaved(Context.ParRaz80)
  {
    FContext.ParRaz80 = std::move(Value);
  }
  ~TParRaz80Guard() { FContext.ParRaz80 = std::move(FSaved); }
  TParRaz80Guard(const TParRaz80Guard&) = delete;
  TParRaz80Guard& operator=(const TParRaz80Guard&) = delete;

private:
  TEditorContext& FContext;
  Tparraz80 FSaved;
};

// True when |B - A| < Eps2D of the current context.
bool IsEqualEps2D(double A, double B);
