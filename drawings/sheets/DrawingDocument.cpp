/*
 * Builds one drawing on its 2D document: content, title block and the table of a part's
 * operations. BuildDrawing fixes the free area and the scale first, lets the derived drawing add
 * its content, then shrinks and centres that content or moves it to the origin, and draws the
 * on-format title block last, so fitting never measures or scales it. The drawing area, the view
 * scales and the editor's current scale are the state these steps share. Views and layers are
 * counted from 1 here, index 0 being skipped. The title block and the operations table are first
 * drawn into drawers of their own, which are emptied before each use.
 */
#include "drawings/sheets/DrawingDocument.h"

#include "draft2d/base/EditorContext.h"
#include "draft2d/base/NumberTexts.h"
#include "draft2d/base/PlaneGeometry.h"
#include "draft2d/elements/Annotation.h"
#include "draft2d/elements/Primitives.h"
#include "draft2d/model/OblBufer.h"
#include "draft2d/model/OblOkn.h"
#include "drawings/settings/CreateDrawingsParams.h"
#include "drawings/DrawingError.h"
#include "drawings/sheets/DrawingObjects.h"
#include "services/Localization.h"
#include "settings/PartsListSheets.h"

#include <algorithm>
#include <filesystem>
#include <limits>

namespace {

const TCrDrawingShtamp& ShtampOptions() { return ActiveSet().Shtamp; }

// Text heights and dimension text sizes of B and of the composites in it, times K.
void ScaleTextSizes(TOblBufer& B, double K)
{
  // Dimensions and other composites hold elements of their own, so the walk descends into every
  // inner buffer; a text nested two levels deep is still scaled exactly once.
  for (int i = 0; i < B.Count(); ++i) {
    TElement* e = B.Items(i);
    if (auto* t = dynamic_cast<TText*>(e))
      t->Tte.hsim *= K;
    else if (auto* r = dynamic_cast<TRazmer*>(e))
      r->strmm *= K;
    if (TOblBufer* inner = e->Inner())
      ScaleTextSizes(*inner, K);
  }
}

// The layers that take part in fitting and moving: views and layers from 1.
template <class F>
void ForEachContentLayer(const TOblOkn& Doc, F&& Action)
{
  for (int v = 1; v < Doc.Count(); ++v) {
    TOblWid& view = *Doc.Items(v);
    for (int l = 1; l < view.Count(); ++l)
      Action(view, *view.Items(l));
  }
}

// The column format handed to a sheet is taken back however the step ends.
class TColumnAdapterLoan {
public:
  // The sheet keeps only a pointer to Format, so Format must outlive this object; the destructor
  // sets the pointer back to null even when drawing throws.
  TColumnAdapterLoan(ITableOperSheet& Sheet, const TOutInfoFormat& Format) : FSheet(Sheet)
  {
    Sheet.SetColumnAdapter(&Format);
  }
  ~TColumnAdapterLoan() { FSheet.SetColumnAdapter(nullptr); }
  TColumnAdapterLoan(const TColumnAdapterLoan&) = delete;
  TColumnAdapterLoan& operator=(const TColumnAdapterLoan&) = delete;

private:
  ITableOperSheet& FSheet;
};

} // namespace

void TOutInfoFormatTablesOper::Init()
{
  TOutInfoFormat::Init();
  struct TColumn {
    const char* Caption;
    double Width; // below 0: none set
  };
  static constexpr TColumn Columns[] = {
      {"№", -1},      {"Наименование операции", 77.5}, {"Ед. изм.", 13}, {"Объем", 17},
      {"Трудоемкость", 24}, {"Фамилия", 21},                {"Подпись", 17},
  };
  for (const TColumn& c : Columns) {
    // A negative width marks the number column: it gets the number type and keeps the width AddNew
    // gave it. The others are description columns with a converted width, such as 77.5 for the
    // operation name.
    TOutInfoFormatItem& item = AddNew();
    item.CaptionOrig = TranslateText(c.Caption);
    item.Column = c.Width < 0 ? ctNumber : ctDescription;
    item.ColFormat = cfString;
    if (c.Width >= 0)
      item.SetWidth(GetAutoWidth(c.Width));
  }
}

TCustomDrawing::TCustomDrawing(TDrawingObj* DrawingObj, TEditorContext& Editor, TDraftModel& Model,
                               IDrawingWindows* Windows)
    : TCustomDrawing2DForm(DrawingObj, Editor, Model, Windows)
{
  // The drawers are made while this drawing's editor is the current one, and the destructor makes
  // it current again to release them.
  TEditorScope scope(EditorContext());
  FShtampDrawer = std::make_unique<TShtampDrawer>();
  FTableOperSheetDrawer = std::make_unique<TSpecificSheetDrawer>();
}

TCustomDrawing::~TCustomDrawing()
{
  TEditorScope scope(EditorContext());
  // Released by hand inside the scope: left to the members' own destructors, they would go only
  // after the scope had ended.
  FShtampDrawer.reset();
  FTableOperSheetDrawer.reset();
  FTableOperSheetInterface.reset();
}

void TCustomDrawing::SetTableOperSheetInterface(std::shared_ptr<ISpecificSheet> Value)
{
  // Null is accepted and removes the sheet: the cast below then gives null and HasTableOper turns
  // false.
  FTableOperSheetInterface = std::move(Value);
  if (auto* sheet = dynamic_cast<TCustomDrawingForm*>(FTableOperSheetInterface.get()))
    sheet->SetDrawingObj(DrawingObj());
}

double TCustomDrawing::GetMstbDrawing()
{
  const TCreateDrawingsParamsDrawing& d = ActiveSet().Drawing;
  return d.AutoMstbDraw ? 1.0 : d.MstbDrawing;
}

TBoundRect2P TCustomDrawing::GetDrawingArea()
{
  TBoundRect2P r;
  FShtampDrawer->GetGabarits(r);
  return r;
}

bool TCustomDrawing::IsShtampOnFormat() { return ShtampOptions().NeedWriteToFormat(); }

bool TCustomDrawing::IsShtampInLayout()
{
  const TCrDrawingShtamp& o = ShtampOptions();
  // A user format written to the sheet's extents is no part of the layout; only the furniture
  // title block and the other user formats are.
  return o.ShtampType == shtMebShtamp || (o.ShtampType == shtUser && !o.WriteToGabarits);
}

bool TCustomDrawing::IsAssemblyDrawing() const
{
  const TDrawingObj* d = DrawingObj();
  if (!d)
    return false;
  switch (d->DrawingObjType) {
  case dotAssembly:
  case dotAssemblyOnDoor:
  case dotAssemblyOnBox:
  case dotAssemblyOnBlock:
    return true;
  default:
    return false;
  }
}

void TCustomDrawing::BuildDrawing()
{
  TOblOkn& doc = OblOkn();
  // Must come before the fitting and moving steps, which read the stored area instead of asking
  // for it again.
  FDrawingArea = GetDrawingArea();
  double scale = RoundDigits(3, CalcMstb());
  // A drawing that names no scale of its own is drawn full size: a zero scale would
  // divide every paper length by zero.
  if (!(scale > 0))
    scale = 1;
  doc.TekBufer()->AllClear();
  doc.SetNewMstb(scale);
  DrawContent();
  if (IsShtampOnFormat()) {
    // Fitting comes first because it changes the view scales; the move measures the content anew
    // and divides by those new scales.
    FitToDrawingArea();
    MoveToDrawingArea();
  } else if (CreateDrawingsParams().Mode() == TDrawingMode::dmDefault) {
    doc.MoveAllToNilPoint();
  }
  AfterDraw();
  // Fitting may have lowered the view scales, so the editor's current scale is taken again from
  // the first view before the title block is drawn.
  EditorContext().Drafting.MstbTek = doc.Items(1)->MstbW;
  DrawShtampOnFormat();
}

void TCustomDrawing::DrawShtamp(int ListIndex, int ListCount)
{
  const TCreateDrawingsParams& params = CreateDrawingsParams();
  const TCrDrawingShtamp& o = ShtampOptions();
  if (!NeedShtamp() || o.ShtampType == shtNone)
    return;
  TShtampDrawer& d = *FShtampDrawer;
  d.Clear();
  d.ListIndex = ListIndex;
  d.ListCount = ListCount;
  d.DrawingObj = DrawingObj();
  d.FurnInfo = DrawingObj() ? DrawingObj()->FurnInfo : nullptr;
  d.CountInZakaz = params.OrderCount();
  d.ObjGabs = GetObjectGabarits();
  // Off unless a branch below turns it on: the sheet format's own title block always sets it, a
  // user format takes it from the options.
  d.WriteToGabarits = false;
  d.IsAssembly = IsAssemblyDrawing();

  TShtampType type = o.ShtampType;
  // A title-block file that cannot be used is said once per run (the messages of a run
  // are gathered without repeats) and the next kind is drawn instead: the user's format
  // gives way to the furniture title block, that to the sheet format's own.
  const auto fault = [this, &d](const char* Text, const std::string& File) {
    if (OnStampFault)
      OnStampFault(TranslateFmt(Text, TFormatArgs{StampFilePath(File), d.FileFault()}));
  };
  const auto standard = [this, &d] {
    d.WriteToGabarits = true;
    d.DrawShtampA4(OblOkn());
  };
  // A missing user file is caught before the drawer is tried, and the type is changed so that the
  // switch goes straight to the furniture title block.
  if (type == shtUser && !std::filesystem::is_regular_file(StampFilePath(o.UserFileName))) {
    if (OnStampFault)
      OnStampFault(TranslateFmt("Пользовательский формат %s не нарисован: %s. Нарисован мебельный штамп",
                                TFormatArgs{StampFilePath(o.UserFileName), TranslateText("нет такого файла")}));
    type = shtMebShtamp;
  }
  // The drawer may also decline without a file fault; then nothing is reported and no other title
  // block replaces it. Only a real file fault falls back to the sheet format's own.
  const auto furniture = [&d, &fault, &standard] {
    d.ShtampFile = FurnitureStampFile;
    const bool drawn = d.IsAssembly ? d.DrawShtampMebelAssembly() : d.DrawShtampMebel();
    if (drawn || d.FileFault().empty())
      return;
    fault("Мебельный штамп %s не нарисован: %s. Нарисован штамп формата листа", d.ShtampFile);
    standard();
  };
  switch (type) {
  case shtMebShtamp:
    furniture();
    break;
  case shtA4:
    standard();
    break;
  case shtUser: {
    d.WriteToGabarits = o.WriteToGabarits;
    d.ShtampFile = o.UserFileName;
    if (!d.DrawShtampUser()) {
      if (!d.FileFault().empty())
        fault("Пользовательский формат %s не нарисован: %s. Нарисован мебельный штамп", d.ShtampFile);
      furniture();
      break;
    }
    // Without this flag the finished title block stays in the drawer's buffer and the document
    // gets no view for it.
    if (!d.WriteToGabarits)
      break;
    // The user's format gets a view of its own at scale 1, its lower left corner at
    // the origin.
    TOblOkn& doc = OblOkn();
    TEditorContext& c = EditorContext();
    // Adding the view must not disturb the caller: the guard brings the editor's scale back, and
    // the current view is set back by its remembered index below.
    TMstbTekGuard keep(c, c.Drafting.MstbTek);
    const int previous = doc.Vtekwid;
    TOblWid* view = doc.AddWid(1.0);
    view->ImjW = TranslateText("Штамп");
    doc.SetTekwid(doc.Count() - 1);
    Pnt p1, p2;
    d.DrBufer().GabaritM(p1, p2);
    // Moving by the negated lower left corner brings it to the origin: a corner at (20, 5) is
    // moved by (-20, -5).
    d.DrBufer().MoveElements(-p1.xp, -p1.yp, false);
    doc.TekBufer()->AddList(d.DrBufer(), true);
    doc.SetTekwid(previous);
    break;
  }
  case shtNone:
    break;
  }
}

void TCustomDrawing::DrawShtampOnFormat()
{
  // Cleared even when nothing is drawn after it, so a title block from an earlier build cannot
  // stay in the drawer.
  FShtampDrawer->Clear();
  if (IsShtampOnFormat())
    DrawShtamp(1, 1);
}

void TCustomDrawing::DrawShtampInLayout()
{
  FShtampDrawer->Clear();
  if (IsShtampInLayout())
    DrawShtamp(1, 1);
}

void TCustomDrawing::DrawTableOper()
{
  FTableOperSheetDrawer->Clear();
  if (!FTableOperSheetInterface)
    return;
  // The stored interface has to be an operations sheet and a 2D drawing at once: the first takes
  // the columns and scale, the second does the building and owns the document copied from.
  auto* sheet = dynamic_cast<ITableOperSheet*>(FTableOperSheetInterface.get());
  auto* drawing = dynamic_cast<TCustomDrawing2DForm*>(FTableOperSheetInterface.get());
  if (!sheet || !drawing)
    throw EDrawingError("The operations table is not a specification sheet");
  TOblOkn& doc = OblOkn();
  TEditorContext& c = EditorContext();
  {
    // The order of these locals matters, as they are undone in reverse: first this document's view
    // becomes current again, then the scale comes back, then the sheet gives up the column format,
    // and only then is the format destroyed.
    TOutInfoFormatTablesOper format;
    format.Init();
    TColumnAdapterLoan loan(*sheet, format);
    FTableOperSheetInterface->SetTablesInBlocks(ActiveSet().Specif.TablesInBlocks);
    sheet->SetScalling(c.Drafting.MstbTek);
    // The sheet's building makes its own document current; this one comes back after.
    TMstbTekGuard keep(c, c.Drafting.MstbTek);
    struct TBack {
      TOblOkn& Doc;
      ~TBack() { Doc.SetTekwid(Doc.Vtekwid); }
    } back{doc};
    drawing->DrawAction();
  }
  // The sheet's elements belong to its own editor, which may differ from this drawing's, so that
  // editor is current while they are copied.
  TEditorScope scope(drawing->EditorContext());
  FTableOperSheetDrawer->DrBufer().AddList(*drawing->OblOkn().TekBufer(), true);
}

// Each view is measured with the editor's scale set to its own, which brings views of different
// scales into common sheet units. Views without a positive scale, empty layers and layers whose
// extent is a single point are left out.
bool TCustomDrawing::ContentGabarits(TBoundRect2P& Rect) const
{
  TEditorContext& c = EditorContext();
  TMstbTekGuard keep(c, c.Drafting.MstbTek);
  bool any = false;
  Rect = {};
  const TOblOkn& doc = OblOkn();
  for (int v = 1; v < doc.Count(); ++v) {
    const TOblWid& view = *doc.Items(v);
    if (!(view.MstbW > 0))
      continue;
    c.Drafting.MstbTek = view.MstbW;
    for (int l = 1; l < view.Count(); ++l) {
      const TOblBufer& layer = *view.Items(l);
      if (layer.Count() == 0)
        continue;
      Pnt p1, p2;
      layer.Gabarit(p1, p2);
      if (PntEqual(p1, p2))
        continue;
      const TBoundRect2P r{{p1.xp, p1.yp}, {p2.xp, p2.yp}};
      // The first extent is taken as it is; joining it to the zeroed rectangle would pull the
      // origin into the result even when nothing is drawn there.
      Rect = any ? Rect + r : r;
      any = true;
    }
  }
  return any;
}

TBoundRect2P TCustomDrawing::GetContentGabarits() const
{
  TBoundRect2P r;
  ContentGabarits(r);
  return r;
}

void TCustomDrawing::FitToDrawingArea()
{
  TBoundRect2P content;
  if (!ContentGabarits(content))
    return;
  const double cw = content.Width(), ch = content.Height();
  const double aw = FDrawingArea.Width(), ah = FDrawingArea.Height();
  // Content that already fits keeps its scale; it is never enlarged to fill the area.
  if (cw <= aw && ch <= ah)
    return;
  constexpr double None = std::numeric_limits<double>::infinity();
  // The tighter side decides: content of 400 by 200 in an area of 200 by 150 gives min(0.5, 0.75)
  // = 0.5, and a view at 0.1 ends at 0.05. A side of zero length gives infinity and so leaves the
  // choice to the other.
  const double k = std::min(cw > 0 ? aw / cw : None, ch > 0 ? ah / ch : None);
  const TOblOkn& doc = OblOkn();
  for (int v = 1; v < doc.Count(); ++v)
    doc.Items(v)->MstbW *= k;
  ForEachContentLayer(doc, [k](TOblWid&, TOblBufer& Layer) { ScaleTextSizes(Layer, k); });
}

void TCustomDrawing::MoveToDrawingArea()
{
  TBoundRect2P content;
  if (!ContentGabarits(content))
    return;
  const T2DPoint a = FDrawingArea.Center(), b = content.Center();
  ForEachContentLayer(OblOkn(), [&](TOblWid& View, TOblBufer& Layer) {
    // The offset is in sheet units and elements are moved in their view's units: 50 on the sheet
    // is 500 in a view at scale 0.1. Every view thus shifts equally on the sheet and their
    // arrangement holds.
    if (View.MstbW > 0)
      Layer.MoveElements((a.x - b.x) / View.MstbW, (a.y - b.y) / View.MstbW, false);
  });
}
