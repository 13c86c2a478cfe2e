#include "drawings/widgets/PanelPictures.h"

#include "draft2d/base/EditorContext.h"
#include "draft2d/base/NumberTexts.h"
#include "draft2d/model/OblBufer.h"
#include "draft2d/model/OblOkn.h"
#include "draftcmds/engine/Workbench.h"
#include "drawings/drawers/BandMarks.h"
#include "drawings/settings/CreateDrawingsParams.h"
#include "drawings/sheets/DrawingObjects.h"
#include "drawings/drawers/DrawingCalc.h"
#include "drawings/sheets/DrawingPanel.h"
#include "editors3d/panel/OblConvert.h"
#include "furniture/FurnPanel.h"
#include "furniture/Holes.h"
#include "geometry/ElemList2D.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Font3D.h"
#include "kernel3d/Model3D.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The numbering switch of the contour-editor set for the scope.
class TButtsShowNumberGuard {
public:
  TButtsShowNumberGuard(TCreateDrawingsParamsSet& Set, bool Value)
      : FFlag(Set.Drawing.Advanced.ButtsShowNumber), FSaved(FFlag)
  {
    FFlag = Value;
  }
  ~TButtsShowNumberGuard() { FFlag = FSaved; }
  TButtsShowNumberGuard(const TButtsShowNumberGuard&) = delete;
  TButtsShowNumberGuard& operator=(const TButtsShowNumberGuard&) = delete;

private:
  bool& FFlag;
  bool FSaved;
};

// The texts are drawn at the height the stroke font is converted at, without a font of
// their own, so that the strokes of the editor's font take their place.
class TStrokeTextsGuard {
public:
  explicit TStrokeTextsGuard(TEditorContext& C)
      : FContext(C), FParRaz(C, C.ParRaz80), FDimFont(C.Drafting.DimFontName), FTextFont(C.Dim.TextFont)
  {
    C.ParRaz80.htxtrn = 5.0;
    C.ParRaz80.FontName.clear();
    C.Drafting.DimFontName.clear();
    C.Dim.TextFont.clear();
  }
  ~TStrokeTextsGuard()
  {
    FContext.Drafting.DimFontName = FDimFont;
    FContext.Dim.TextFont = FTextFont;
  }
  TStrokeTextsGuard(const TStrokeTextsGuard&) = delete;
  TStrokeTextsGuard& operator=(const TStrokeTextsGuard&) = delete;

private:
  TEditorContext& FContext;
  TParRaz80Guard FParRaz;
  std::string FDimFont, FTextFont;
};

// The panel rebuilt with its contour of Mode (the host draws on copies only).
void RebuildIn(TFurnPanel& Panel, TFurnContourMode Mode)
{
  Panel.SetForDrawing(Mode);
  Panel.Build();
}

// Every element of From taken over by To, in order.
void MoveElements(T2DElemList& From, T2DElemList& To)
{
  // Taken from the end, where taking one costs nothing.
  std::vector<T2DElement*> taken;
  taken.reserve(static_cast<size_t>(From.Count()));
  while (From.Count() > 0)
    taken.push_back(From.Extract(From.Count() - 1));
  for (auto e = taken.rbegin(); e != taken.rend(); ++e)
    To.Add(*e);
}

// A working copy of the drawing object's panel for the scope.
class TDrawingCopy {
public:
  explicit TDrawingCopy(TDrawingObj& Obj) : FObj(Obj) { Obj.MakeCopy(); }
  ~TDrawingCopy() { FObj.DeleteCopy(); }
  TDrawingCopy(const TDrawingCopy&) = delete;
  TDrawingCopy& operator=(const TDrawingCopy&) = delete;

private:
  TDrawingObj& FObj;
};

// Crop itself when it is a crop, else a crop copy of it kept in Keep.
TFurnPanelCrop& AsCrop(TFurnPanel& Panel, std::unique_ptr<TFurnPanelCrop>& Keep)
{
  if (auto* crop = dynamic_cast<TFurnPanelCrop*>(&Panel))
    return *crop;
  Keep = std::make_unique<TFurnPanelCrop>(Panel.DS());
  Keep->Assign(&Panel);
  Keep->SetLocalMatrix(Panel.GetLocalMatrix());
  return *Keep;
}

// The holes the fittings of Crop's model drill into Crop, which stands at the panel's
// place.
void DrillCrop(TFurnPanelCrop& Crop, TDrillHoleList& Holes)
{
  TDesigner3D* ds = Crop.DS();
  if (!ds || !ds->Model())
    return;
  THoleDrilling drilling;
  drilling.AddBody(&Crop);
  drilling.AddFasteners(ds->Model());
  if (drilling.FastenerCount() == 0)
    return;
  drilling.DrillHoles();
  if (TBodyDrillInfo* info = drilling.Bodies().FindBodyInfo(&Crop))
    Holes.AddList(info->Holes());
}

// A mirror (of x) and a turn that take panel coordinates where Plane takes them, its
// shift apart; false when Plane also scales or shears.
bool SplitTurn(const T2DMatrix& Plane, TSortAxis& Mirror, double& Angle)
{
  const T2DPoint o = TransformPoint2D({0, 0}, Plane);
  const T2DPoint ex = TransformPoint2D({1, 0}, Plane) - o;
  const T2DPoint ey = TransformPoint2D({0, 1}, Plane) - o;
  Mirror = ex.x * ey.y - ex.y * ey.x < 0 ? sAxisX : sNone;
  const T2DMatrix flip = Mirror == sAxisX ? MakeScaleMatrix2D(-1, 1) : IdentityMatrix2D;
  // The turn takes the mirrored x axis onto the plane's; both turn directions are
  // tried against both axes, so that no convention of the angle is assumed.
  const T2DPoint fx = TransformPoint2D({1, 0}, flip);
  const double base = std::atan2(ex.y, ex.x) - std::atan2(fx.y, fx.x);
  for (double a : {base, -base}) {
    // The drawing is mirrored first, then turned.
    const T2DMatrix turn = MakeRotateMatrix2D(a);
    const T2DPoint mx = TransformPoint2D(TransformPoint2D({1, 0}, flip), turn);
    const T2DPoint my = TransformPoint2D(TransformPoint2D({0, 1}, flip), turn);
    if ((mx - ex).Length() < 1e-9 && (my - ey).Length() < 1e-9) {
      Angle = a;
      return true;
    }
  }
  return false;
}

} // namespace

TPanelPictures::TPanelPictures() = default;

TPanelPictures::~TPanelPictures() = default;

TDraftWorkbench& TPanelPictures::Workbench()
{
  if (!FWorkbench)
    FWorkbench = MakeDraftWorkbench();
  return *FWorkbench;
}

TFont3D& TPanelPictures::Font()
{
  if (!FFont) {
    auto font = std::make_unique<TFont3D>();
    font->LoadFromRes("Font3D");
    FFont = std::move(font);
  }
  return *FFont;
}

bool TPanelPictures::DrawButtSigns(TFurnPanel& Crop, bool ShowNumbers, T2DElemList& Signs)
{
  if (Crop.Butts().Count() == 0)
    return false;
  TCreateDrawingsParams& params = CreateDrawingsParams();
  TDrawingModeGuard mode(params, TDrawingMode::dmContourEditor);
  TButtsShowNumberGuard numbers(*params.ActiveSet(), ShowNumbers);
  RebuildIn(Crop, fcmEditor);
  TFont3D& font = Font();

  TEditorContext& c = Workbench().Editor().Context;
  TEditorScope scope(c);
  TFurnPanelButtsDrawer drawer;
  drawer.SetPanel(&Crop);
  const double scale = drawer.GetDrawMstb();
  TOblBufer marks(1);
  TStrokeTextsGuard texts(c);
  {
    TMstbTekGuard mstb(c, scale);
    TNotDrawGuard quiet;
    drawer.DrawButtsSpecznaks(marks);
  }
  T2DElemList converted;
  {
    TMstbTekGuard mstb(c, 1.0);
    ConvertOblBufer(marks, converted, scale, font);
  }
  marks.AllClear();
  // The editor finds a band by the place of its mark: anything but one mark per band
  // leaves the marks to the editor.
  if (converted.Count() != drawer.ButtList().Count())
    return false;
  MoveElements(converted, Signs);
  return true;
}

void TPanelPictures::DrawPanelDrawing(TFurnPanel& Panel, bool ShowNumbers, const T2DMatrix& Plane, T2DElemList& Info)
{
  std::unique_ptr<TFurnPanelCrop> keep;
  TFurnPanelCrop& crop = AsCrop(Panel, keep);
  RebuildIn(crop, fcmPart);
  TCreateDrawingsParams& params = CreateDrawingsParams();
  TDrawingModeGuard mode(params, TDrawingMode::dmContourEditor);
  TCreateDrawingsParamsSet& set = *params.ActiveSet();
  TButtsShowNumberGuard numbers(set, ShowNumbers);
  TFont3D& font = Font();

  TDrawingObj obj(&crop);
  DrillCrop(crop, obj.HoleList());
  TDrawingCopy copy(obj);

  TDraftWorkbench& w = Workbench();
  TEditorContext& c = w.Editor().Context;
  TEditorScope scope(c);
  TStrokeTextsGuard texts(c);
  TMstbTekGuard keepScale(c, c.Drafting.MstbTek);
  // The editor's picture is drawn at the scale a part of its size gets on paper.
  double& drawingScale = set.Drawing.MstbDrawing;
  const double savedScale = drawingScale;
  struct TBack {
    double& Value;
    double Saved;
    ~TBack() { Value = Saved; }
  } back{drawingScale, savedScale};
  T2DPoint mn, mx;
  crop.Contour().Gabarits(mn, mx);
  const double extent = std::max(mx.x - mn.x, mx.y - mn.y);
  drawingScale = extent > 0 ? RoundDigits(3, TMstbList::CalcMstbDrawing(extent, 300)) : 1.0;

  TDrawingPanel drawing(&obj, c, w.Editor().Model);
  TSortAxis mirror = sNone;
  double angle = 0;
  const bool turn = SplitTurn(Plane, mirror, angle);
  if (turn) {
    if (mirror != sNone)
      drawing.TransformData(mirror, 0);
    if (std::abs(angle) >= 0.001)
      drawing.TransformData(sNone, angle);
  }
  drawing.DrawAction();
  // What the turn left: the plane's shift, or the whole matrix when it was no turn.
  const T2DMatrix rest = turn ? MakeTranslateMatrix2D(Plane.m31, Plane.m32) : Plane;

  c.Drafting.MstbTek = 1;
  const TOblOkn& doc = drawing.OblOkn();
  for (int v = 1; v < doc.Count(); ++v) {
    const TOblWid& view = *doc.Items(v);
    // A view of its own scale (the groove sections) keeps its size against the main one.
    const double k = view.MstbW / drawingScale;
    for (int l = 1; l < view.Count(); ++l) {
      T2DElemList part;
      ConvertOblBufer(*view.Items(l), part, view.MstbW, font);
      if (std::abs(k - 1) > 1e-12)
        part.Transform(MakeScaleMatrix2D(k, k));
      if (!(rest == IdentityMatrix2D))
        part.Transform(rest);
      MoveElements(part, Info);
    }
  }
}
