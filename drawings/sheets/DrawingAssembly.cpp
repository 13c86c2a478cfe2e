/*
 * Draws the assembly sheet of a whole model or of one block, and picks the blocks of a model that
 * get such a sheet. DrawContent runs the shared DrawViews, which fills one drawer per requested
 * view, lets the callouts find their places, adds sizes, arranges the views around the front one
 * and adds them to the sheet's current buffer. The subclasses supply the options, the objects and
 * the sizes through virtual methods. Tables and then the title block follow, each placed against
 * the content already on the sheet, so their order matters. A cancelled DrawViews returns false
 * before anything reaches the sheet, and the later steps are skipped.
 */
#include "drawings/sheets/DrawingAssembly.h"

#include "draft2d/base/EditorContext.h"
#include "draft2d/model/OblBufer.h"
#include "draft2d/model/OblOkn.h"
#include "drawings/settings/CreateDrawingsParams.h"
#include "drawings/sheets/DrawingObjects.h"
#include "drawings/drawers/EdgeBands.h"
#include "drawings/partslists/PartsListObjects.h"
#include "drawings/partslists/PartsListTables.h"
#include "drawings/drawers/PositionCallouts.h"
#include "furniture/FurnPanel.h"
#include "furniture/FurnitureModel.h"
#include "furniture/Holes.h"
#include "furniture/ImportedMesh.h"
#include "kernel3d/Extrusion.h"
#include "kernel3d/List3D.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/ObjectList3D.h"
#include "services/Localization.h"

#include <initializer_list>
#include <vector>

namespace {


// Draft blocks are read as assemblies unless the maker was told otherwise.
bool DraftBlockIsAsm() { return TCreateDrawingsParamsDrawing::DraftBlockIsAsm(); }

// Lists the walks of a block do not enter: assemblies are listed whole.
bool IsAssembly(const TObject3D* O)
{
  // A draft block counts only while the setting reads it as an assembly, so the answer can change
  // with the settings. A null object gives false.
  return dynamic_cast<const TFurnAsm*>(O) || (dynamic_cast<const TDraftBlock*>(O) && DraftBlockIsAsm());
}

// The object must not be null. With AddHiddenObjects set, hidden objects pass as well.
bool Shown(const TObject3D* O) { return O->Visible() || ActiveSet().AddHiddenObjects; }

// The callout list is the order the views are decorated, placed and copied in.
constexpr TAssemblyViewType ListOrder[] = {avFront, avLeft, avRight, avBack, avTop, avBottom, avStandart};

// The progress window of one drawing, when there is one.
class TProgress {
public:
  // An empty factory, or one that returns no window, is allowed: the methods then do nothing and
  // Cancel stays false.
  TProgress(const TFormProgressFactory& Factory, const std::string& Text, int Steps)
  {
    if (Factory)
      FWindow = Factory(Text, Steps);
  }
  // The handler holds a bare pointer to the window, so whoever stores it must drop it before this
  // object dies. Without a window it is empty.
  TFormProgressEvent Handler()
  {
    if (!FWindow)
      return {};
    return [w = FWindow.get()](double Percent, bool& Cancel, const std::string& Info) {
      w->OnProgress(Percent, Cancel, Info);
    };
  }
  void Report(double Percent, const std::string& Info)
  {
    // The flag set by the window is dropped here; callers learn of a cancel through Cancel().
    bool cancel = false;
    if (FWindow)
      FWindow->OnProgress(Percent, cancel, Info);
  }
  void Next()
  {
    if (FWindow)
      FWindow->NextProgress();
  }
  bool Cancel() const { return FWindow && FWindow->Cancel(); }

private:
  std::unique_ptr<IFormProgress> FWindow;
};

} // namespace

// --- both drawings ------------------------------------------------------------------------

TCustomAssemblyDrawing::TCustomAssemblyDrawing(TDrawingObj* DrawingObj, TEditorContext& Editor, TDraftModel& Model)
    : TCustomDrawing(DrawingObj, Editor, Model)
{
  // The scope covers the making of the drawers, one per view type, with the array index serving as
  // the enum value.
  TEditorScope scope(EditorContext());
  for (size_t i = 0; i < FViews.size(); ++i)
    FViews[i] = std::make_unique<TObjViewDrawer>(TAssemblyViewType(i));
}

TCustomAssemblyDrawing::~TCustomAssemblyDrawing()
{
  // The drawers are released by hand because members are otherwise destroyed after this body, when
  // the scope has already ended.
  TEditorScope scope(EditorContext());
  for (auto& v : FViews)
    v.reset();
}

double TCustomAssemblyDrawing::CalcMstb() { return ViewOptions().ModelViewParams.DrawMstb; }

double TCustomAssemblyDrawing::ViewGap() const
{
  // Example: an offset of 10 at a scale of 0.1 gives 100 units in the views.
  return ActiveSet().Assembly.ViewOffset / EditorContext().Drafting.MstbTek;
}

void TCustomAssemblyDrawing::DrawViewSizes(TObjViewDrawer& View)
{
  // The avStandart view gets no overall sizes, whatever the option says.
  if (View.Params().ShowGabaritSizes && View.ViewType() != avStandart)
    View.DrawGabaritSizes(View.DrBufer());
}

bool TCustomAssemblyDrawing::DrawViews()
{
  FCancel = false;
  // All views are cleared, not just the requested ones, so that a view switched off since the last
  // run keeps no old content.
  for (auto& v : FViews)
    v->Clear();
  const TCrDrawingParAssembly& options = ViewOptions();
  TDrawerListPositions positions;
  for (TAssemblyViewType t : ListOrder)
    if (options.HasView(t))
      positions.Add(View(t));

  TEditorContext& c = EditorContext();
  // One step per view, plus one for the search for callout positions after them.
  TProgress progress(ProgressWindow, TranslateText("Создание сборочного чертежа"), positions.Count() + 1);
  // The views report to the window only while it lives.
  struct TUnhook {
    TDrawerListPositions& List;
    // Declared after the progress object, so it is destroyed first: the handlers are gone from the
    // list and the views before the window they point to. This holds on the early return too.
    ~TUnhook()
    {
      List.OnProgress = {};
      for (int i = 0; i < List.Count(); ++i)
        List.Item(i).OnProgress = {};
    }
  } unhook{positions};
  {
    // Showing the window may redraw other documents, which sets their scale.
    TMstbTekGuard keep(c, c.Drafting.MstbTek);
    progress.Report(0, TranslateText("Загрузка..."));
  }
  for (int i = 0; i < positions.Count(); ++i) {
    TObjViewDrawer& v = positions.Item(i);
    v.SetParams(options.ModelViewParams);
    v.OnProgress = progress.Handler();
    DrawViewObjects(v);
    progress.Next();
    // A cancel can come from the window or be noted by the view while it draws; either ends the
    // loop.
    FCancel = progress.Cancel() || v.Cancelled();
    if (FCancel)
      break;
  }
  if (!FCancel) {
    positions.OnProgress = progress.Handler();
    positions.SetParams(options.ModelViewParams);
    // A false result from the position search is treated as a cancel, just like the window's
    // button.
    FCancel = !positions.CheckNeededPositions() || progress.Cancel();
  }
  if (FCancel)
    return false;

  const double g = ViewGap();
  for (int i = 0; i < positions.Count(); ++i) {
    // Callouts and sizes go in before PlaceViews, since that shifts a view's whole buffer and so
    // carries them along.
    TObjViewDrawer& v = positions.Item(i);
    v.AlignAndDrawSPC();
    DrawViewSizes(v);
  }
  PlaceViews(positions, g);
  for (int i = 0; i < positions.Count(); ++i)
    OblOkn().TekBufer()->AddList(positions.Item(i).DrBufer(), true);
  return true;
}

// The front view stays put and the others move around it: left view to its right, right view to
// its left, top view below, bottom view above. The list must keep the order of ListOrder, because
// the back view is measured from the left one and avStandart from the top one, which have to be in
// place by then.
void TCustomAssemblyDrawing::PlaceViews(const TDrawerListPositions& Views, double Gap)
{
  const auto shown = [&](TAssemblyViewType T) { return ViewOptions().HasView(T); };
  const double g = Gap;
  for (int i = 0; i < Views.Count(); ++i) {
    TObjViewDrawer& v = Views.Item(i);
    const TBoundRect2P own = v.Gabarits();
    const TBoundRect2P front = FrontViewDrawer().Gabarits();
    // The back view stands beyond the left view when there is one, else directly beside the front.
    const auto rightOfLeftOrFront = [&] {
      return (shown(avLeft) ? LeftViewDrawer() : FrontViewDrawer()).Gabarits().TopRight.x - own.BottomLeft.x + g;
    };
    double dx = 0, dy = 0;
    switch (v.ViewType()) {
    case avBack: dx = rightOfLeftOrFront(); break;
    // Example: front spans 0 to 600, this view -100 to 300, gap 100. The shift is 600 + 100 + 100
    // = 800, so the view starts at 700.
    case avLeft: dx = front.TopRight.x - own.BottomLeft.x + g; break;
    case avRight: dx = front.BottomLeft.x - own.TopRight.x - g; break;
    case avTop: dy = front.BottomLeft.y - own.TopRight.y - g; break;
    case avBottom: dy = front.TopRight.y - own.BottomLeft.y + g; break;
    case avStandart:
      // On a block sheet without a back view, avStandart takes that free place, centred on the
      // front's height. Otherwise it goes below the front, to the right of the top view if that is
      // shown.
      if (IsBlockDrawing() && !shown(avBack)) {
        dx = rightOfLeftOrFront();
        dy = front.Center().y - own.Center().y;
        break;
      }
      if (shown(avTop))
        dx = TopViewDrawer().Gabarits().TopRight.x - own.BottomLeft.x + g;
      else if (IsBlockDrawing())
        dx = front.Center().x - own.Center().x + g;
      else
        dx = front.BottomLeft.x - own.BottomLeft.x + (front.Width() - own.Width()) / 2;
      dy = front.BottomLeft.y - own.TopRight.y - g;
      break;
    default: break;
    }
    if (dx != 0 || dy != 0)
      v.DrBufer().MoveElements(dx, dy, false);
  }
}

// Puts the buffer's left edge on the content's left edge and its top one gap under the content.
// Both boxes are divided by the scale first, as the move is in unscaled units. Example: content
// bottom -500, gap 100, buffer top 20 at scale 0.1, so 200: the shift is -800 and the top lands at
// -600. Adding the buffer enlarges the content, so the next call stacks beneath it.
void TCustomAssemblyDrawing::PlaceBelowLeft(TOblBufer& B, double Gap)
{
  TEditorContext& c = EditorContext();
  Pnt p1, p2;
  B.Gabarit(p1, p2);
  const double k = c.Drafting.MstbTek;
  const TBoundRect2P all = GetContentGabarits() / k;
  B.MoveElements(all.BottomLeft.x - p1.xp / k, all.BottomLeft.y - Gap - p2.yp / k, false);
  OblOkn().TekBufer()->AddList(B, true);
}

// Aligns the title block with the content's right edge, below everything placed so far. It has to
// run last, or later tables would not be counted in the box it is measured against.
void TCustomAssemblyDrawing::PlaceShtamp()
{
  if (!IsShtampInLayout())
    return;
  // The block is drawn before its box is taken, as the shift depends on its size.
  DrawShtampInLayout();
  TEditorContext& c = EditorContext();
  const double k = c.Drafting.MstbTek;
  TOblBufer& b = ShtampDrawer().DrBufer();
  Pnt p1, p2;
  b.Gabarit(p1, p2);
  const TBoundRect2P all = GetContentGabarits() / k;
  const double g = 4 * c.ParRaz80.htxtrn / k;
  b.MoveElements(all.TopRight.x - p2.xp / k, all.BottomLeft.y - g - p2.yp / k, false);
  OblOkn().TekBufer()->AddList(b, true);
}

// --- the whole model ----------------------------------------------------------------------

TDrawingAssembly::TDrawingAssembly(TDrawingObj* DrawingObj, TEditorContext& Editor, TDraftModel& Model)
    : TCustomAssemblyDrawing(DrawingObj, Editor, Model),
      FModel(DrawingObj ? dynamic_cast<TModel3D*>(DrawingObj->Obj()) : nullptr)
{
}

const TCrDrawingParAssembly& TDrawingAssembly::ViewOptions() const { return ActiveSet().Assembly; }

void TDrawingAssembly::DrawViewObjects(TObjViewDrawer& View)
{
  // FModel is null when the drawing's object is not a model; the views then stay empty.
  if (!FModel)
    return;
  TList3D objects;
  // The selection is used only if the run is limited to it and the assembly option does not ask
  // for all objects.
  if (CreateDrawingsParams().MakeForSelected && !ActiveSet().Assembly.AssemblyForAllObjects)
    FModel->GetSelectedObjects(&objects);
  else
    objects.AddList(FModel);
  View.Draw(FModel->DS(), objects, FModel);
}

void TDrawingAssembly::DrawContent()
{
  TCustomDrawing::DrawContent();
  if (!DrawViews())
    return;
  PlaceShtamp();
}

// --- one block ----------------------------------------------------------------------------

TDrawingAssemblyOnBlock::TDrawingAssemblyOnBlock(TDrawingObj* DrawingObj, TEditorContext& Editor, TDraftModel& Model)
    : TCustomAssemblyDrawing(DrawingObj, Editor, Model),
      FBlock(DrawingObj ? dynamic_cast<T3DObjectList*>(DrawingObj->Obj()) : nullptr)
{
  TEditorScope scope(EditorContext());
  FSpecificTablePanels = std::make_unique<TSpecificTable>();
  FSpecificTableProfiles = std::make_unique<TSpecificTable>();
  FSpecificTableAsmFast = std::make_unique<TSpecificTable>();
}

TDrawingAssemblyOnBlock::~TDrawingAssemblyOnBlock()
{
  // The tables are released inside the scope; the base destructor then opens its own for the
  // views.
  TEditorScope scope(EditorContext());
  FSpecificTableAsmFast.reset();
  FSpecificTableProfiles.reset();
  FSpecificTablePanels.reset();
}

bool TDrawingAssemblyOnBlock::IsDoor() const
{
  return DrawingObj() && DrawingObj()->DrawingObjType == dotAssemblyOnDoor;
}

bool TDrawingAssemblyOnBlock::IsBox() const
{
  return DrawingObj() && DrawingObj()->DrawingObjType == dotAssemblyOnBox;
}

// FParams, when set, overrides the active set. Otherwise the drawing's type decides, with plain
// blocks as the fallback. ViewOptions returns the same object, so views and tables follow one set
// of options.
TCrDrawingParAssemblyOnBlock& TDrawingAssemblyOnBlock::Options() const
{
  if (FParams)
    return *FParams;
  TCreateDrawingsParamsSet& s = ActiveSet();
  return IsDoor() ? s.AssemblyOnDoors : IsBox() ? s.AssemblyOnBoxes : s.AssemblyOnBlocks;
}

const TCrDrawingParAssembly& TDrawingAssemblyOnBlock::ViewOptions() const { return Options(); }

void TDrawingAssemblyOnBlock::DrawViewObjects(TObjViewDrawer& View)
{
  if (!FBlock)
    return;
  // Door and box sizes are worked out right after the view is drawn, and DrawViewSizes puts them
  // on paper later, once the callouts are placed.
  View.Draw(FBlock);
  if (IsDoor())
    View.CalcDoorsSizes();
  else if (IsBox())
    View.CalcBoxesSizes();
}

void TDrawingAssemblyOnBlock::DrawViewSizes(TObjViewDrawer& View)
{
  if (IsDoor() && View.ViewType() == avFront)
    View.DrawDoorsSizes();
  // The base checks on ShowGabaritSizes and avStandart apply only to blocks that are neither doors
  // nor boxes.
  if (IsDoor() || IsBox())
    View.DrawCustomGabaritSizes();
  else
    TCustomAssemblyDrawing::DrawViewSizes(View);
}

void TDrawingAssemblyOnBlock::DrawContent()
{
  TCustomDrawing::DrawContent();
  if (!DrawViews())
    return;
  DrawTables();
  PlaceShtamp();
}

namespace {

// The contents of a block that enter its fittings table, one kind per walk.
template <class Match>
void CollectFittings(const TObject3D* O, TList3D& Out, Match&& Matches)
{
  // The starting object is entered without being tested itself, so a block that is an assembly
  // still has its contents listed. A null or non-list object ends the walk.
  const auto* list = dynamic_cast<const T3DObjectList*>(O);
  if (!list)
    return;
  for (int i = 0; i < list->Count(); ++i) {
    TObject3D* item = (*list)[i];
    // A hidden item is skipped together with everything inside it.
    if (!Shown(item))
      continue;
    // The match comes before the assembly test, or the walk that looks for assemblies would never
    // add one. A matched item is not entered: a fastener inside a listed assembly gets no row of
    // its own.
    if (Matches(item))
      Out.Add(item);
    else if (!IsAssembly(item))
      CollectFittings(item, Out, Matches);
  }
}

// The working copies stand in for the block's parts only while the tables are filled.
class TWorkingCopies {
public:
  explicit TWorkingCopies(TDrawingObjects& Objects) : FObjects(Objects) { FObjects.MakeObjsCopy(); }
  ~TWorkingCopies() { FObjects.DeleteObjsCopy(); }
  // A copied guard would delete the working copies twice.
  TWorkingCopies(const TWorkingCopies&) = delete;
  TWorkingCopies& operator=(const TWorkingCopies&) = delete;

private:
  TDrawingObjects& FObjects;
};

} // namespace

void TDrawingAssemblyOnBlock::DrawTables()
{
  TCrDrawingParAssemblyOnBlock& o = Options();
  const TCrDrawingParSpecif& specif = ActiveSet().Specif;
  const bool draftIsBlock = !DraftBlockIsAsm();
  TDrawingObjects objects;
  if (FBlock)
    objects.AddObjects(FBlock, draftIsBlock);
  {
    TWorkingCopies copies(objects);
    // The entries are made by the lists, so the lists keep them; they go before the
    // copies they were read from.
    TSpecifObjList panels, profiles, fittings;
    // The lists must read draft blocks the same way as AddObjects did above.
    for (TSpecifObjList* l : {&panels, &profiles, &fittings})
      l->DraftBlockIsBlock = draftIsBlock;
    TButtList butts;
    butts.SetButtFilter(&specif.ButtFilter);
    for (int i = 0; i < objects.Count(); ++i) {
      TDrawingObj& d = *objects.Items(i);
      TObject3D* copy = d.Obj();
      // Objects that are neither panels nor profiles are left out here; fittings are gathered by
      // the separate walks below.
      TSpecifObjList* target = dynamic_cast<TFurnPanel*>(copy)       ? &panels
                               : dynamic_cast<TExtrusionBody*>(copy) ? &profiles
                                                                      : nullptr;
      if (!target)
        continue;
      // Lives for one pass only, so the pointer put into data is good no longer than that. Without
      // drilling data, or with no entry for this UID, it stays empty.
      TDrilledHoles holes;
      if (FHoleDrilling)
        if (TBodyDrillInfo* info = FHoleDrilling->Bodies().FindBodyInfoByUID(d.ObjUID()))
          for (int h = 0; h < info->Holes().Count(); ++h)
            holes.push_back(info->Holes()[h]);
      if (target == &panels)
        butts.AddObjAndUnCheck(*copy);
      TSpecifObjData data;
      data.Obj = copy;
      data.ByArtPos = !copy->ArtPos().empty();
      data.Count = d.Count();
      // Only panels carry holes into their list.
      data.Holes = target == &panels ? &holes : nullptr;
      target->AddObject(data);
    }
    if (FBlock) {
      TList3D found;
      // Fasteners count only when marked for the estimate.
      CollectFittings(FBlock, found, [](TObject3D* O) {
        auto* f = dynamic_cast<TFastener*>(O);
        return f && f->ForEstimate();
      });
      CollectFittings(FBlock, found, IsAssembly);
      CollectFittings(FBlock, found, [](TObject3D* O) { return dynamic_cast<TImportedMesh*>(O) != nullptr; });
      for (int i = 0; i < found.Count(); ++i) {
        TObject3D* obj = found[i];
        TSpecifObjData data;
        data.Obj = obj;
        data.ByArtPos = !obj->ArtPos().empty();
        fittings.AddObject(data);
        butts.AddObjAndUnCheck(*obj);
      }
    }
    // Sorting comes after all entries are in and before the tables are filled from the lists.
    for (TSpecifObjList* l : {&panels, &profiles, &fittings})
      l->SortList(specif.SortType);

    struct TTable {
      TSpecificTable& Table;
      bool On;
      TSpecifObjList& List;
      const char* Caption;
      TOutInfoFormat& Format;
      bool Assembly;
    };
    TTable tables[] = {
        {*FSpecificTablePanels, o.SpecificOnPanels, panels, "Спецификация на панели", o.SpecifFormatPanels, false},
        {*FSpecificTableProfiles, o.SpecificOnProfiles, profiles, "Спецификация на профили", o.SpecifFormatProfiles,
         false},
        {*FSpecificTableAsmFast, o.SpecificOnAsmFast, fittings, "Спецификация на крепеж, фурнитуру, сборки",
         o.SpecifFormatFurnAsm, true},
    };
    for (TTable& t : tables) {
      // Emptied even if the table is switched off or has no entries, so rows from an earlier
      // drawing do not pass the RowCount test below.
      t.Table.Clear();
      t.Table.Caption.clear();
      if (!t.On || t.List.Count() == 0)
        continue;
      t.Table.AddCaptionLine(TranslateText(t.Caption));
      if (t.Assembly)
        TTableSpecifExport::FillTableAssembly(t.Table, t.List, t.Format);
      else
        TTableSpecifExport::FillTable(t.Table, t.List, ffLDW, t.Format, false);
      t.Table.Draw();
    }
  }
  const double g = ViewGap();
  // Each table is placed under the one before it, so this order is the order down the sheet.
  for (TSpecificTable* t : {FSpecificTablePanels.get(), FSpecificTableProfiles.get(), FSpecificTableAsmFast.get()})
    if (t->RowCount() > 0)
      PlaceBelowLeft(t->DrBufer(), g);
}

void TDrawingAssemblyOnBlock::GetBlockList(TModel3D& AModel, TList3D& ADoorList, TList3D& ABoxList,
                                          TList3D& ABlockList)
{
  TCreateDrawingsParamsSet& set = ActiveSet();
  struct TKind {
    const TCrDrawingParAssemblyOnBlock& Options;
    std::initializer_list<TVirdoAnimType> Types;
    TList3D& List;
  };
  const TKind kinds[] = {
      {set.AssemblyOnDoors,
       {satDoorLeft, satDoorRight, satDoorFlap, satDoorLift, satSDoorLeft, satSDoorRight},
       ADoorList},
      {set.AssemblyOnBoxes, {satBox}, ABoxList},
      {set.AssemblyOnBlocks, {satNone, satCustom, satFacade}, ABlockList},
  };
  const bool draftIsBlock = !DraftBlockIsAsm();
  for (const TKind& k : kinds) {
    // A kind whose drawings are switched off leaves its list untouched.
    if (!k.Options.AssemblyCreate)
      continue;
    // A std::function, so that the lambda can call itself for nested objects.
    const std::function<void(TObject3D*)> walk = [&](TObject3D* O) {
      const auto* furn = dynamic_cast<const TFurnBlock*>(O);
      // Blocks in fdmJoint mode are never listed, but their contents are still walked.
      const bool candidate =
          (furn && furn->DatumMode() != fdmJoint) || (dynamic_cast<const TDraftBlock*>(O) && draftIsBlock);
      if (candidate && Shown(O)) {
        const TVirdoAnimType type = static_cast<const TAnimBlock3D*>(O)->VirdoType();
        // No type appears under two kinds, so a block can enter only one of the three lists.
        for (TVirdoAnimType t : k.Types)
          if (t == type) {
            k.List.Add(O);
            break;
          }
      }
      auto* list = dynamic_cast<T3DObjectList*>(O);
      // A listed block is still entered, so a door inside a listed block is found too. Assemblies
      // are not entered, nor are draft blocks read as such.
      if (!list || dynamic_cast<const TFurnAsm*>(O) || (dynamic_cast<const TDraftBlock*>(O) && !draftIsBlock))
        return;
      for (int i = 0; i < list->Count(); ++i)
        walk((*list)[i]);
    };
    // Decided per kind: doors may come from the selection while boxes come from the whole model.
    if (CreateDrawingsParams().MakeForSelected && !k.Options.AssemblyForAllObjects) {
      for (int i = 0; i < AModel.GetSelectionCount(); ++i)
        walk(AModel.GetSelections(i));
    } else {
      walk(&AModel);
    }
  }
}
