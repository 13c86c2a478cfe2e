/*
 * Keeps the editor state that drafting code reaches through a thread-local pointer, and converts
 * between the paint box, the per-window transform and the visible world rectangle. TEditorScope
 * installs a context, after which Editor and IsEqualEps2D work on that thread. SetPaint supplies
 * the screen size in millimetres, and UpdateWorldWindow combines it with origin, zoom and scale.
 */
#include "draft2d/base/EditorContext.h"

#include "draft2d/base/Draft2DError.h"

#include <cmath>

namespace {

// The one pointer to the context of this thread; only TEditorScope writes it.
TEditorContext*& ThreadContext()
{
  // Returned by reference so that the scope can replace the pointer; every thread starts with
  // null.
  thread_local TEditorContext* current = nullptr;
  return current;
}

} // namespace

void TParCanvas::Assign(const TParCanvas& Source)
{
  XoknoF = Source.XoknoF;
  YoknoF = Source.YoknoF;
  KFoknoF = Source.KFoknoF;
  mstbF = Source.mstbF;
  mas_oknoF = Source.mas_oknoF;
  nom_oknoF = Source.nom_oknoF;
}

TEditorContext::TEditorContext(std::shared_ptr<const TDraftServices> Services, const TDraftingState& DraftingState,
                               bool Worker)
    : Drafting(DraftingState), FWorker(Worker)
{
  SetServices(std::move(Services));
  ColorTek = Drafting.CurrentLineColor;
  ParRaz80.strraz = Drafting.DimArrowType;
  ParRaz80.strrazmm = Drafting.DimArrowSize;
  ParRaz80.htxtrn = Drafting.DimTextHeight;
  ParRaz80.FontName = Drafting.DimFontName;
  ParRaz80.Italic = Drafting.DimItalic;
  ParRaz80.KakKw = Drafting.DimAdditionalTextMethod;
  // Two millimetres of paper in drawing units: a scale of 0.1 gives 20. A zero scale keeps the
  // default of 2.
  if (Drafting.MstbTek != 0)
    Mm2Tek = 2 / Drafting.MstbTek;
  Dim.DimTextGap = Mm2Tek;
}

void TEditorContext::SetServices(std::shared_ptr<const TDraftServices> Services)
{
  // Checked before the assignment, so a refused null leaves the former table in place.
  if (!Services)
    throw EDraft2DError("a 2D editor context needs its table of drafting services");
  FServices = std::move(Services);
}

bool TEditorContext::LinStrContains(int T) const
{
  // One bit per type, lowest bit first: type 10 is bit 2 of byte 1. The range test comes first
  // because it protects the index.
  return T >= 0 && T < 128 && (Drafting.LineStyleBuffer[size_t(T / 8)] >> (T % 8) & 1) != 0;
}

void TEditorContext::SetPaint(void* PaintBox, int Width, int Height)
{
  PaintBoxTek = PaintBox;
  PaintBottom = Height - 1;
  ScreenMmX1 = 0;
  ScreenMmY1 = 0;
  ScreenMmX2 = Width / PixPerMmX;
  ScreenMmY2 = PaintBottom / PixPerMmY;
}

void TEditorContext::UpdateWorldWindow()
{
  // World units per screen millimetre; zoom and scale must be non-zero. With zoom 2, scale 0.1 and
  // origin 10, e is 5 and a 100 mm wide box ends at 510.
  const double e = 1 / KFokno / Drafting.MstbTek;
  WinMin = {ScreenMmX1 * e + Xokno, ScreenMmY1 * e + Yokno};
  WinMax = {Xokno + e * ScreenMmX2, Yokno + e * ScreenMmY2};
}

void TEditorContext::SaveParamCanvas(TParCanvas& Canvas) const
{
  Canvas.XoknoF = Xokno;
  Canvas.YoknoF = Yokno;
  Canvas.KFoknoF = KFokno;
  Canvas.mstbF = Drafting.MstbTek;
  Canvas.mas_oknoF = MasOkno;
  Canvas.nom_oknoF = NomOkno;
}

void TEditorContext::LoadParamCanvas(const TParCanvas& Canvas)
{
  // A window without a paint box only swaps the transform.
  if (Canvas.PaintBox)
    PaintBoxTek = Canvas.PaintBox;
  Xokno = Canvas.XoknoF;
  Yokno = Canvas.YoknoF;
  KFokno = Canvas.KFoknoF;
  Drafting.MstbTek = Canvas.mstbF;
  MasOkno = Canvas.mas_oknoF;
  NomOkno = Canvas.nom_oknoF;
  // Must come last, as it reads the values just set; the screen size is still that of the latest
  // SetPaint.
  UpdateWorldWindow();
}

TEditorContext& Editor()
{
  TEditorContext* context = ThreadContext();
  if (!context)
    throw EDraft2DError("No 2D editor context is current on this thread");
  return *context;
}

TEditorContext* CurrentEditor()
{
  return ThreadContext();
}

// The old pointer is saved before the body replaces it. Context must outlive the scope, and nested
// scopes must end in reverse order.
TEditorScope::TEditorScope(TEditorContext& Context) : FPrevious(ThreadContext())
{
  ThreadContext() = &Context;
}

TEditorScope::~TEditorScope()
{
  ThreadContext() = FPrevious;
}

// The comparison is strict: a difference equal to the tolerance counts as unequal. Raises
// EDraft2DError when the thread has no current context.
bool IsEqualEps2D(double A, double B)
{
  return std::abs(B - A) < Editor().Eps2D;
}
