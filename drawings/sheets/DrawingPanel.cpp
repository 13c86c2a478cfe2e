/*
 * Makes a cropped panel's drawing on one sheet, or on two when the second layout has something to
 * show. The constructor prepares a master contour and ties the drawers to the visible elements of
 * both layouts. CalcMstb compares trial pages for the allowed turns and second view positions and
 * applies the best one to the master. BuildPage fills and aligns the drawers, and DrawContent
 * writes the result into the document. FPanelAlignViewsActive tells which sheet is being asked
 * about or drawn, FContoursInUse which group of views; scope classes switch them and put them
 * back.
 */
#include "drawings/sheets/DrawingPanel.h"

#include "draft2d/base/EditorContext.h"
#include "draft2d/elements/Structures.h"
#include "draft2d/model/DraftModel.h"
#include "draft2d/model/OblBufer.h"
#include "draft2d/model/OblOkn.h"
#include "drawings/drawers/BandMarks.h"
#include "drawings/drawers/ContourDrawers.h"
#include "drawings/settings/CreateDrawingsParams.h"
#include "drawings/DrawingError.h"
#include "drawings/sheets/DrawingObjects.h"
#include "drawings/drawers/GrooveSections.h"
#include "drawings/sheets/PanelPreparation.h"
#include "drawings/drawers/PanelTables.h"
#include "furniture/FurnPanel.h"
#include "services/Localization.h"

#include <cmath>
#include <limits>
#include <numbers>
#include <utility>

namespace {

const TCreateDrawingsParamsDrawingAdvanced& Adv() { return ActiveSet().Drawing.Advanced; }

TFurnPanelCrop* PanelOf(TDrawingObj* Obj)
{
  auto* crop = Obj ? dynamic_cast<TFurnPanelCrop*>(Obj->Obj()) : nullptr;
  if (!crop)
    throw EDrawingError("A panel drawing is made of a cropped panel only");
  return crop;
}

// A copy of a layout the settings hold: the drawing's models refer to their
// parameters, which must outlive a change of the settings' mode.
std::unique_ptr<TAlignViewsModelsParams> CopyLayout(const TAlignViewsModelsParams* Source, int Sheet)
{
  if (!Source || !Source->Params)
    throw EDrawingError("The settings hold no layout of sheet " + std::to_string(Sheet));
  return std::make_unique<TAlignViewsModelsParams>(*Source);
}

double Ratio(double W, double H) { return H > 0 ? W / H : std::numeric_limits<double>::infinity(); }

} // namespace

// The layout shows Group in place of the drawing's own views for the scope.
class TDrawingPanel::TContoursInUse {
public:
  // FSaved is read before Use overwrites the pointer, so nested scopes unwind in turn. Group must
  // be declared before the guard, because the layouts point at it until the destructor brings the
  // saved group back.
  TContoursInUse(TDrawingPanel& Drawing, TContourDrawers& Group) : FDrawing(Drawing), FSaved(Drawing.FContoursInUse)
  {
    Use(&Group);
  }
  ~TContoursInUse() { Use(FSaved); }
  TContoursInUse(const TContoursInUse&) = delete;
  TContoursInUse& operator=(const TContoursInUse&) = delete;

private:
  void Use(TContourDrawers* Group)
  {
    // The pointer and the layouts' drawer change together; otherwise one group would be drawn
    // while the page was aligned by another.
    FDrawing.FContoursInUse = Group;
    FDrawing.BindDrawer(oTContourDrawers, *Group);
  }
  TDrawingPanel& FDrawing;
  TContourDrawers* FSaved;
};

// Sheet 2 is the drawing's document for the scope, with its layout active.
class TDrawingPanel::TSheetDocument {
public:
  // FChildOblOkn must hold a document on entry: it becomes the current one, while sheet 1's
  // document waits in FSheet1 for the destructor to exchange them back.
  explicit TSheetDocument(TDrawingPanel& Drawing)
      : FDrawing(Drawing), FSheet1(Drawing.ExchangeOblOkn(std::move(Drawing.FChildOblOkn)))
  {
    Drawing.FPanelAlignViewsActive = Drawing.FAlignModelPage2.get();
  }
  ~TSheetDocument()
  {
    FDrawing.FChildOblOkn = FDrawing.ExchangeOblOkn(std::move(FSheet1));
    FDrawing.FPanelAlignViewsActive = FDrawing.FAlignModelPage1.get();
  }
  TSheetDocument(const TSheetDocument&) = delete;
  TSheetDocument& operator=(const TSheetDocument&) = delete;

private:
  TDrawingPanel& FDrawing;
  std::unique_ptr<TOblOkn> FSheet1;
};

TDrawingPanel::TDrawingPanel(TDrawingObj* DrawingObj, TEditorContext& Editor, TDraftModel& Model,
                             IDrawingWindows* Windows, TCachedFragments* Fragments)
    : TCustomDrawing(DrawingObj, Editor, Model, Windows), FPanel(PanelOf(DrawingObj)), FFragments(Fragments)
{
  TEditorScope scope(EditorContext());
  const TCreateDrawingsParamsDrawing& d = ActiveSet().Drawing;
  FDrawContourCount = 1;
  FParamsPage1 = CopyLayout(d.AlignViews.GetPage1(), 1);
  FParamsPage2 = CopyLayout(d.AlignViews.GetPage2(), 2);
  FAlignModelPage1 = std::make_unique<TAlignViewsModel>(*FParamsPage1->Params);
  // Visibility is settled before the first BindDrawer call, which passes over hidden elements. The
  // last argument is false for sheet 1 and true for sheet 2.
  FAlignModelPage1->SetVisible(d.ElemsPage, false);
  FAlignModelPage2 = std::make_unique<TAlignViewsModel>(*FParamsPage2->Params);
  FAlignModelPage2->SetVisible(d.ElemsPage, true);
  FPanelAlignViewsActive = FAlignModelPage1.get();

  FOrigContourDrawer = std::make_unique<TContourDrawer>(Fragments);
  FContourDrawers = std::make_unique<TContourDrawers>(true, Fragments);
  FContoursInUse = FContourDrawers.get();
  BindDrawer(oTContourDrawers, *FContourDrawers);
  FBentViewDrawer = std::make_unique<TPanelBentViewDrawer>();
  BindDrawer(oTPanelBentViewDrawer, *FBentViewDrawer);
  FTableFGR = std::make_unique<TTableFGRDrawer>();
  BindDrawer(oTTableFGRDrawer, *FTableFGR);
  FTableHolesCoord = std::make_unique<TTableHolesCoordTwoDrawer>();
  BindDrawer(oTTableHolesCoordDrawer, *FTableHolesCoord);
  FTableButtsList = std::make_unique<TTableButtsListDrawer>();
  BindDrawer(oTTableButtsListDrawer, *FTableButtsList);
  FTablePlasticsList = std::make_unique<TTablePlasticsListDrawer>();
  BindDrawer(oTTablePlasticsListDrawer, *FTablePlasticsList);
  FCutsViewDrawer = std::make_unique<TCutsViewDrawer>();
  BindDrawer(oTCutsViewDrawer, *FCutsViewDrawer);
  BindDrawer(oTSpecificSheetDrawer, TableOperSheetDrawer());
  BindDrawer(oTShtampDrawer, ShtampDrawer());
  // A derived drawing's own preparation cannot run from here: it calls this one.
  TDrawingPanel::AfterCreate();
}

TDrawingPanel::~TDrawingPanel()
{
  TEditorScope scope(EditorContext());
  // The master is only referred to by the group while one view is drawn; the group
  // lets go of it before either is freed.
  if (FContourDrawers && FContourDrawers->LeftDrawer() == FOrigContourDrawer.get())
    FContourDrawers->SetLeftDrawerRef(nullptr);
  if (FChildOblOkn) {
    FChildOblOkn->AllClear();
    // The model must not keep pointing at a document that is about to be freed.
    if (DraftModel().OknTek == FChildOblOkn.get())
      DraftModel().OknTek = nullptr;
    FChildOblOkn.reset();
  }
}

// Binds in both layouts, since a drawer may be shown on either sheet. A hidden element keeps
// whatever drawer it had.
void TDrawingPanel::BindDrawer(TAlignObjectType AType, TCustomItemDrawer& Drawer)
{
  for (TAlignViewsModel* m : {FAlignModelPage1.get(), FAlignModelPage2.get()})
    if (TAlignObject* e = m->FindItem(AType); e && e->Visible)
      e->Drawer = &Drawer;
}

void TDrawingPanel::AfterCreate()
{
  FDrawContourCount = PreparePanelDrawing(*DrawingObj(), *FOrigContourDrawer, *FContourDrawers, FBentViewDrawer.get(),
                                          FTableFGR.get(), ActiveSet().Drawing, CreateDrawingsParams().Mode());
}

void TDrawingPanel::FillViews(TContourDrawer& Master, TContourDrawers& Views) const
{
  FillContourDrawers(Master, Views, ActiveSet().Drawing.BaseCloneForPanelSecondView, FDrawContourCount);
}

// Falls back to the master when the group in use has no left view. During a trial the left view is
// the trial's own, so the tables are judged by the candidate's contour.
TContourDrawer& TDrawingPanel::MainView() const
{
  TContourDrawer* left = Contours().LeftDrawer();
  return left ? *left : *FOrigContourDrawer;
}

// Turns the master and the bent view but not the group's copies: with two views FillViews has to
// follow, as it does in CalcMstb.
void TDrawingPanel::TransformData(TSortAxis Axis, double Angle)
{
  TransformPreparedPanel(*FOrigContourDrawer, FBentViewDrawer.get(), ActiveSet().Drawing.CurrentBase, Axis, Angle);
}

// ---------------------------------------------------------------------------------
// What the active sheet shows

bool TDrawingPanel::ElementNeeded(TAlignObjectType AType) const
{
  // Answers for the active layout only, so the same question can have different answers on sheet 1
  // and sheet 2.
  const TAlignObject* e = FPanelAlignViewsActive->FindItem(AType);
  return e && e->Visible;
}

bool TDrawingPanel::NeedBentView() const
{
  return ElementNeeded(oTPanelBentViewDrawer) && Adv().PanelBentAddTopView && FPanel->Bent();
}

bool TDrawingPanel::NeedButtsTable() const
{
  if (!ElementNeeded(oTTableButtsListDrawer) || Adv().ButtsDrawType != bdShort)
    return false;
  const TFurnButtList& butts = FPanel->Butts();
  // Outside the maker's own run no band is unmarked.
  if (CreateDrawingsParams().Mode() != TDrawingMode::dmDefault)
    return butts.Count() > 0;
  for (int i = 0; i < butts.Count(); ++i)
    if (butts.Butts(i)->Checked)
      return true;
  return false;
}

bool TDrawingPanel::NeedHolesCoordTable() const
{
  if (!ElementNeeded(oTTableHolesCoordDrawer) || !Adv().TableHolesCoordDraw)
    return false;
  const TDrillHoleList& holes = MainView().FAllHoles;
  // One hole is enough that has no source hole or whose source carries tag 0. When every hole has
  // a source with another tag, there is no table.
  for (int i = 0; i < holes.Count(); ++i)
    if (const THole* source = holes[i]->OldHole(); !source || source->Tag() == 0)
      return true;
  return false;
}

void TDrawingPanel::CollectFRGItems()
{
  MainView().GetFRGItems(*FTableFGR, false);
  if (FDrawContourCount == 2) {
    // Through holes are the same in both views: the back view adds its blind ones.
    if (TContourDrawer* second = Contours().RightDrawer() ? Contours().RightDrawer() : Contours().BottomDrawer())
      second->GetFRGItems(*FTableFGR, true);
  }
}

// Not const: the table is filled as a test and emptied again, so a caller that goes on to draw it
// has to collect the items anew.
bool TDrawingPanel::NeedFRGTable()
{
  if (!ElementNeeded(oTTableFGRDrawer) || !Adv().HolesFRGTableDraw)
    return false;
  FTableFGR->Clear();
  CollectFRGItems();
  const bool any = FTableFGR->ItemsCount() > 0;
  FTableFGR->Clear();
  return any;
}

bool TDrawingPanel::NeedPlasticsTable() const
{
  return ElementNeeded(oTTablePlasticsListDrawer) && Adv().PlasticsTableDraw && MainView().FPlasticList.Count() > 0;
}

bool TDrawingPanel::NeedCutsView() const
{
  return ElementNeeded(oTCutsViewDrawer) && Adv().CutsViewDraw && MainView().FCutList.Count() > 0;
}

// ---------------------------------------------------------------------------------
// Sheets

void TDrawingPanel::DrawAction()
{
  // The questions are asked with sheet 2's layout active, and before sheet 1 is drawn, because
  // DrawShtamp takes the count of sheets from FSecondPageExist on sheet 1 already.
  FPanelAlignViewsActive = FAlignModelPage2.get();
  FSecondPageExist = NeedButtsTable() || NeedPlasticsTable() || NeedFRGTable() || NeedHolesCoordTable() ||
                     NeedCutsView() || NeedBentView() || (HasTableOper() && ElementNeeded(oTSpecificSheetDrawer));
  FPanelAlignViewsActive = FAlignModelPage1.get();
  TCustomDrawing::DrawAction();
  if (!FSecondPageExist)
    return;
  {
    TEditorScope scope(EditorContext());
    if (FChildOblOkn)
      FChildOblOkn->AllClear();
    FChildOblOkn = std::make_unique<TOblOkn>("", 1.0);
  }
  TSheetDocument sheet2(*this);
  TCustomDrawing::DrawAction();
}

void TDrawingPanel::CreateWindow(const std::string& AName)
{
  if (!FSecondPageExist || !FChildOblOkn) {
    TCustomDrawing::CreateWindow(AName);
    return;
  }
  const std::string sheet = AName + " " + TranslateText("Лист");
  // Untranslated, the name Shelf gives the windows "Shelf Лист1" and "Shelf Лист2". Sheet 1 is
  // handled first, while its document is still the current one.
  TCustomDrawing::CreateWindow(sheet + "1");
  TSheetDocument sheet2(*this);
  TCustomDrawing::CreateWindow(sheet + "2");
}

void TDrawingPanel::SaveToLibrary(ILibrary& ALibrary, const std::string& AName)
{
  if (!FSecondPageExist || !FChildOblOkn) {
    TCustomDrawing::SaveToLibrary(ALibrary, AName);
    return;
  }
  const std::string sheet = AName + " " + TranslateText("Лист");
  TCustomDrawing::SaveToLibrary(ALibrary, sheet + "1");
  TSheetDocument sheet2(*this);
  TCustomDrawing::SaveToLibrary(ALibrary, sheet + "2");
}

// The passed index is ignored, as the active sheet decides it; the passed count is used only when
// there is no second sheet.
void TDrawingPanel::DrawShtamp(int /*ListIndex*/, int ListCount)
{
  ShtampDrawer().TextureOrient = MainView().FTextureOrientation;
  TCustomDrawing::DrawShtamp(IsSheet1() ? 1 : 2, FSecondPageExist ? 2 : ListCount);
}

TBoundRect2P TDrawingPanel::GetDrawingArea()
{
  ShtampDrawer().ListIndex = IsSheet1() ? 1 : 2;
  // On paper, so that the scales of the candidates compare with it.
  TMstbTekGuard paper(EditorContext(), 1.0);
  return TCustomDrawing::GetDrawingArea();
}

// Returns two sizes, not two corners: BottomLeft holds the crop contour's width and height,
// TopRight the full contour's. A crop of 600 by 400 in a full contour of 604 by 404 gives {{600,
// 400}, {604, 404}}.
TBoundRect2P TDrawingPanel::GetObjectGabarits()
{
  TBoundRect2P crop, full;
  MainView().ContourCropGabarits(crop);
  MainView().ContourGabarits(full);
  return {{crop.Width(), crop.Height()}, {full.Width(), full.Height()}};
}

// ---------------------------------------------------------------------------------
// Scale and orientation

double TDrawingPanel::EstimateScale(double Width, double Height) const
{
  const double w = std::max(Width, Height);
  if (IsShtampOnFormat()) {
    const TBoundRect2P& area = DrawingArea();
    // Starting at 1 keeps small panels from being enlarged, and a zero extent sets no limit. For
    // 1200 by 600 on an area of 380 by 200 the limits are 380 / 1200 = 0.317 and 200 / 600 =
    // 0.333, so 0.317 is taken.
    double s = 1;
    if (w > 0)
      s = std::min(s, area.Width() / w);
    if (Height > 0)
      s = std::min(s, area.Height() / Height);
    return s;
  }
  return ActiveSet().Drawing.Scopes.GetMstbDrawing(std::max(w, Height));
}

TContoursAlingItem TDrawingPanel::TryOneView(double Angle, bool LayOut)
{
  TContoursAlingItem c;
  c.Angle = Angle;
  std::unique_ptr<TContourDrawer> turned;
  TContourDrawer* view = FOrigContourDrawer.get();
  // The trial turns a copy, since the master must stay as prepared until a candidate has been
  // chosen.
  if (std::abs(Angle) >= Eps) {
    turned = std::make_unique<TContourDrawer>(FFragments);
    turned->Assign(*FOrigContourDrawer);
    turned->TransformData(sNone, Angle);
    view = turned.get();
  }
  TBoundRect2P g;
  view->ContourGabarits(g);
  c.NewMstb = EstimateScale(g.Width(), g.Height());
  TBoundRect2P extents;
  if (LayOut && turned) {
    TContourDrawers group(false, FFragments);
    group.SetLeftDrawerRef(view);
    TContoursInUse use(*this, group);
    // The gaps between views are fixed on paper, so the page's extents depend on the scale and
    // have to come from a build at the candidate's own.
    BuildPage(c.NewMstb);
    extents = FPanelAlignViewsActive->GabsMax();
  } else if (LayOut) {
    BuildPage(c.NewMstb);
    extents = FPanelAlignViewsActive->GabsMax();
  } else if (view->FTextureOrientation != ftoNone) {
    // CalcMstb asks for no layout only when the panel may not be turned; this is then the sole
    // candidate, and its extents do not affect the choice.
    extents = g;
  } else {
    extents = FPanelAlignViewsActive->GabsMax();
  }
  c.GabaritsMin = extents.BottomLeft;
  c.GabaritsMax = extents.TopRight;
  return c;
}

TContoursAlingItem TDrawingPanel::TryTwoViews(double Angle, TSortAxis Kept)
{
  TContoursAlingItem c;
  c.Angle = Angle;
  c.Mirror = Kept;
  TContourDrawer master(FFragments);
  master.Assign(*FOrigContourDrawer);
  if (std::abs(Angle) >= Eps)
    master.TransformData(sNone, Angle);
  TContourDrawers group(true, FFragments);
  // Kept names the second view that stays: sAxisX the right one, sAxisY the bottom one. The other
  // is dropped before FillViews, so only the kept view is laid out.
  if (Kept == sAxisX)
    group.ClearBottomDrawer();
  else
    group.ClearRightDrawer();
  FillViews(master, group);
  TBoundRect2P g;
  master.ContourGabarits(g);
  // The second view doubles one side: a contour of 800 by 300 is estimated as 1600 by 300 with the
  // view on the right and as 800 by 600 with it below.
  c.NewMstb = Kept == sAxisX ? EstimateScale(2 * g.Width(), g.Height()) : EstimateScale(g.Width(), 2 * g.Height());
  TContoursInUse use(*this, group);
  BuildPage(c.NewMstb);
  const TBoundRect2P extents = FPanelAlignViewsActive->GabsMax();
  c.GabaritsMin = extents.BottomLeft;
  c.GabaritsMax = extents.TopRight;
  return c;
}

int TDrawingPanel::ChooseCandidate() const
{
  const TBoundRect2P& area = DrawingArea();
  const double aw = area.Width(), ah = area.Height();
  // A candidate's extents are main-view lengths at its own scale: compared on paper.
  const auto paper = [](const TContoursAlingItem& c, bool Height) {
    return (Height ? c.GabaritsMax.y - c.GabaritsMin.y : c.GabaritsMax.x - c.GabaritsMin.x) * c.NewMstb;
  };
  std::vector<int> taking;
  for (int i = 0; i < int(FCandidates.size()); ++i) {
    const TContoursAlingItem& c = FCandidates[size_t(i)];
    if (paper(c, false) <= aw + Eps && paper(c, true) <= ah + Eps)
      taking.push_back(i);
  }
  // When no candidate fits the area, all of them compete, so a list that is not empty yields a
  // choice.
  if (taking.empty())
    for (int i = 0; i < int(FCandidates.size()); ++i)
      taking.push_back(i);
  const double a = Ratio(aw, ah);
  int best = -1;
  double bestDeviation = 0;
  for (int i : taking) {
    const TContoursAlingItem& c = FCandidates[size_t(i)];
    const double r = Ratio(paper(c, false), paper(c, true));
    // The difference is taken relative to the candidate's own ratio. For an area of 400 by 200, a
    // is 2: a ratio of 1.6 deviates by 0.4 / 1.6 = 0.25 and one of 2.5 by 0.5 / 2.5 = 0.2, so the
    // latter wins.
    double deviation = std::abs(r - a) / r;
    // A zero width or height makes the result infinite or not a number; the largest double keeps
    // the comparison valid and ranks such a candidate last.
    if (!std::isfinite(deviation))
      deviation = std::numeric_limits<double>::max();
    // Strictly less, so on a tie the earlier candidate stays: unturned before turned, and right
    // before below at the same angle.
    if (best < 0 || deviation < bestDeviation) {
      best = i;
      bestDeviation = deviation;
    }
  }
  return best;
}

double TDrawingPanel::CalcMstb()
{
  FCandidates.clear();
  FChosen = -1;
  if (!IsSheet1())
    return 1;
  // A turn by 90 or by 270 degrees, as FIsRotated decides; both swap width and height.
  const double base = FOrigContourDrawer->FIsRotated ? std::numbers::pi / 2 : 3 * std::numbers::pi / 2;
  const bool autoTurn = Adv().RotatePanel == rpAuto;
  if (FDrawContourCount == 2) {
    const TSecondViewPosition where = Adv().SecondViewPosition;
    const bool beside = where == svpAuto || where == svpRight;
    const bool below = where == svpAuto || where == svpBottom;
    // With turn and position both free there are four candidates: unturned right, unturned below,
    // turned right, turned below. With the turn fixed the loop ends after the first angle.
    for (double angle : {0.0, base}) {
      if (angle != 0 && !autoTurn)
        break;
      if (beside)
        FCandidates.push_back(TryTwoViews(angle, sAxisX));
      if (below)
        FCandidates.push_back(TryTwoViews(angle, sAxisY));
    }
  } else {
    FCandidates.push_back(TryOneView(0, autoTurn));
    if (autoTurn)
      FCandidates.push_back(TryOneView(base, true));
  }
  FChosen = ChooseCandidate();
  if (FChosen < 0)
    return 1;
  const TContoursAlingItem& c = FCandidates[size_t(FChosen)];
  if (std::abs(c.Angle) >= Eps)
    TransformData(sNone, c.Angle);
  if (FDrawContourCount == 2) {
    if (c.Mirror == sAxisX)
      FContourDrawers->ClearBottomDrawer();
    else if (c.Mirror == sAxisY)
      FContourDrawers->ClearRightDrawer();
    // TransformData has turned only the master, so the views of the group are filled from it
    // again.
    FillViews(*FOrigContourDrawer, *FContourDrawers);
  }
  return c.NewMstb;
}

// ---------------------------------------------------------------------------------
// Building one sheet

void TDrawingPanel::DrawContent()
{
  // The trials use this drawing's own tables and leave them as the last candidate had them, so the
  // page is built again at the scale now in force.
  BuildPage(EditorContext().Drafting.MstbTek);
  FPanelAlignViewsActive->DrawToObl(OblOkn());
}

void TDrawingPanel::BuildPage(double Mstb)
{
  TEditorContext& c = EditorContext();
  TMstbTekGuard scale(c, Mstb);
  // The views must have their hole numbers before DrawContours draws them.
  BindHoleTables();
  if (IsSheet1())
    DrawContours();
  DrawBentView();
  DrawButtsTable();
  DrawPlasticsTable();
  DrawFRGTable();
  DrawHolesCoordTable();
  DrawCutsView();
  DrawShtampInLayout();
  if (ElementNeeded(oTSpecificSheetDrawer))
    DrawTableOper();
  // Shifts left by an earlier build, such as a trial, are dropped before the drawers are aligned
  // anew.
  FPanelAlignViewsActive->ResetTransform();
  FPanelAlignViewsActive->AlignDrawers();
}

void TDrawingPanel::BindHoleTables()
{
  const auto bind = [](TContourDrawer* View, TTableHolesCoordDrawer& Table) {
    if (!View)
      return;
    // The table is given its holes before it is asked for their numbers. Entry i of numbers
    // belongs to entry i of FAllHoles, so the loop must not skip a hole.
    Table.SetAllHoles(View->FAllHoles);
    View->FAdditionalData.TableCoord = &Table;
    TDrilledHoles numbers;
    numbers.reserve(size_t(View->FAllHoles.Count()));
    for (int i = 0; i < View->FAllHoles.Count(); ++i)
      numbers.push_back(Table.GetHoleAddr(*View->FAllHoles[i]));
    View->SetAllHolesNumbers(numbers);
  };
  TContourDrawers& views = Contours();
  bind(views.LeftDrawer(), FTableHolesCoord->Item1());
  bind(views.RightDrawer(), FTableHolesCoord->Item2());
  bind(views.BottomDrawer(), FTableHolesCoord->Item2());
}

void TDrawingPanel::DrawContours()
{
  TContourDrawers& views = Contours();
  TContourDrawer* left = views.LeftDrawer();
  if (!left)
    return;
  left->FMainView = true;
  left->Draw();
  // Dividing by the scale holds the gap constant on paper: htxtrn 5 at scale 0.1 gives 100 units,
  // which is 10 on paper.
  const double gap = 2 * EditorContext().ParRaz80.htxtrn / EditorContext().Drafting.MstbTek;
  const auto place = [&](TContourDrawer* View, TAlign Side) {
    if (!View)
      return;
    View->Draw();
    T2DPoint shift{};
    TDrawersAligner::MoveItemOffset(*left, *View, shift, true, 0, gap, Side);
    View->DrBufer().MoveElements(shift.x, shift.y, false);
  };
  place(views.RightDrawer(), alLeft);
  place(views.BottomDrawer(), alTop);
  views.Draw();
}

void TDrawingPanel::DrawBentView()
{
  // Cleared even when the view is not needed: the drawer serves both sheets and the trials, and
  // old contents would otherwise stay in it. The table methods below do the same.
  FBentViewDrawer->Clear();
  if (NeedBentView())
    FBentViewDrawer->Draw(*FPanel);
}

void TDrawingPanel::DrawButtsTable()
{
  FTableButtsList->Clear();
  if (NeedButtsTable())
    FTableButtsList->Draw(*FPanel);
}

void TDrawingPanel::DrawPlasticsTable()
{
  FTablePlasticsList->Clear();
  if (NeedPlasticsTable())
    FTablePlasticsList->Draw(MainView().FPlasticList, *FPanel);
}

void TDrawingPanel::DrawFRGTable()
{
  FTableFGR->Clear();
  if (!NeedFRGTable())
    return;
  CollectFRGItems();
  FTableFGR->Draw();
}

void TDrawingPanel::DrawHolesCoordTable()
{
  FTableHolesCoord->Clear();
  if (!NeedHolesCoordTable())
    return;
  const bool full = ActiveSet().Drawing.DrawFastOtKromki;
  const auto data = [full](const TContourDrawer& View) {
    TTableHolesCoordDrawerData d;
    TBoundRect2P& r = d;
    if (full)
      View.ContourGabarits(r);
    else
      View.ContourCropGabarits(r);
    d.Base = View.FSizedBase;
    d.PanelHighZ = View.FPanelHighZ;
    d.PanelLowZ = View.FPanelLowZ;
    return d;
  };
  TContourDrawers& views = Contours();
  const TTableHolesCoordDrawerData d1 = data(MainView());
  const TContourDrawer* second = views.RightDrawer() ? views.RightDrawer() : views.BottomDrawer();
  const TTableHolesCoordDrawerData d2 = second ? data(*second) : d1;
  FTableHolesCoord->Draw(d1, d2);
}

void TDrawingPanel::DrawCutsView()
{
  FCutsViewDrawer->Clear();
  if (!NeedCutsView())
    return;
  // Not null here, because NeedCutsView has just found this element in the same layout.
  TAlignObject* element = FPanelAlignViewsActive->FindItem(oTCutsViewDrawer);
  TOblOkn& doc = OblOkn();
  const std::string name = TranslateText("Сечения пазов");
  // A redraw finds the view by its name and uses it again, which is why its layer is cleared
  // below. A new view is appended, so its index is the last one.
  int index = doc.FindView(name);
  if (index < 1) {
    // An element without a scale of its own is drawn at the sheet's.
    TOblWid* view = doc.AddWid(element->OwnScale() ? element->ObjParams().MstbItem : EditorContext().Drafting.MstbTek);
    view->ImjW = name;
    index = doc.Count() - 1;
  }
  struct TBack {
    TOblOkn& Doc;
    ~TBack() { Doc.SetTekwid(1); }
  } back{doc};
  // The guard already stands, so view 1 becomes current again even if the drawing throws.
  doc.SetTekwid(index);
  TOblBufer* layer = doc.TekBufer();
  layer->AllClear();
  element->DrawObl = layer;
  FCutsViewDrawer->Draw(MainView().FCutList);
}

void TDrawingPanel::AfterDraw()
{
  TOblOkn& doc = OblOkn();
  TOblBufer& current = *doc.TekBufer();
  if (Adv().ContourBlankType == cbtDraw2Layer) {
    const std::string name = TranslateText("Контур заготовки");
    TOblWid& view = *doc.TekView();
    TOblBufer* blank = view.FindLayerObj(name);
    if (!blank)
      blank = view.AddS(view.Count(), name, true);
    blank->AllClear();
    // Backwards, because Extract shortens the list and would shift the items still to be visited.
    for (int i = current.Count() - 1; i >= 0; --i) {
      auto* block = dynamic_cast<TBlock*>(current.Items(i));
      if (!block || block->zagolowok != name || !block->Inner())
        continue;
      std::unique_ptr<TElement> taken = current.Extract(i);
      TOblBufer& inner = *taken->Inner();
      // Taking the parts from the front keeps their order on the new layer. The emptied block is
      // freed with taken at the end of the pass.
      while (inner.Count() > 0)
        blank->Add(inner.Extract(0));
    }
  }
  if (CreateDrawingsParams().Mode() == TDrawingMode::dmContourEditor && !IsShtampOnFormat())
    if (const TAlignObject* contours = FPanelAlignViewsActive->FindItem(oTContourDrawers)) {
      // The views back at the panel's own coordinates, where the editor shows them.
      const T2DPoint t = contours->Transform();
      // A layout shift of (120, 40) is undone by a move of (-120, -40).
      current.MoveElements(-t.x, -t.y, false);
    }
}
