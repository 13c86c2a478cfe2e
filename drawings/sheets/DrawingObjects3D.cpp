/*
 * Turns one body into a part drawing, either a sphere's dimensioned circle or three projected
 * views, and fills a set's title page from a user's fragment. CalcMstb takes a scale from the
 * body's largest extent; DrawContent fills the drawers and copies their buffers into the document.
 * Pieces that follow the views are placed against what the document already holds, so the order of
 * the calls decides where they land. Drawers are created and freed under the drawing's own editor
 * context.
 */
#include "drawings/sheets/DrawingObjects3D.h"

#include "draft2d/base/EditorContext.h"
#include "draft2d/model/OblBufer.h"
#include "draft2d/model/OblOkn.h"
#include "drawings/settings/CreateDrawingsParams.h"
#include "drawings/drawers/DrawingCalc.h"
#include "drawings/sheets/DrawingObjects.h"
#include "furniture/FurnitureModel.h"
#include "furniture/Holes.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Extrusion.h"
#include "kernel3d/List3D.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/Trajectory.h"
#include "kernel3d/Trajectory2D.h"
#include "services/Localization.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {


// The space between views and tables, in drawing units.
double Gap(const TEditorContext& C) { return 4 * C.ParRaz80.htxtrn / C.Drafting.MstbTek; }

// The scale of a body whose largest extent is M.
double BodyScale(TCustomDrawing& D, double M)
{
  // On a format the largest extent is set against the shorter side of the area: 2000 on an area of
  // 400 by 280 gives 280 / 2000 = 0.14. Small bodies are not enlarged past 1, and an extent of 0
  // gives 1 instead of a division by zero.
  if (ActiveSet().Shtamp.NeedWriteToFormat()) {
    const TBoundRect2P& a = D.DrawingArea();
    const double side = std::min(a.Width(), a.Height());
    return M > 0 ? std::min(1.0, side / M) : 1.0;
  }
  return ActiveSet().Drawing.Scopes.GetMstbDrawing(M);
}

// The content's extents in drawing units.
TBoundRect2P ContentInUnits(const TCustomDrawing& D, const TEditorContext& C)
{
  return D.GetContentGabarits() / C.Drafting.MstbTek;
}

// Moves B so that its top lies a gap below the content and copies it into the document.
// Centred or right-aligned across.
void PlaceBelow(TCustomDrawing& D, TOblBufer& B, bool Centred)
{
  TEditorContext& c = D.EditorContext();
  Pnt p1, p2;
  B.Gabarit(p1, p2);
  const TBoundRect2P own = TBoundRect2P{{p1.xp, p1.yp}, {p2.xp, p2.yp}} / c.Drafting.MstbTek;
  const TBoundRect2P all = ContentInUnits(D, c);
  const double dx = Centred ? all.Center().x - own.Center().x : all.TopRight.x - own.TopRight.x;
  // With the content's bottom at -100, a gap of 20 and B's top at 50, dy is -100 - 20 - 50 = -170,
  // which puts B's top at -120. The content is measured before B is copied in, so B does not count
  // towards it.
  const double dy = all.BottomLeft.y - Gap(c) - own.TopRight.y;
  B.MoveElements(dx, dy, false);
  D.OblOkn().TekBufer()->AddList(B, true);
}

// Has to follow the copying of the views into the document, because PlaceBelow measures what is
// there.
void PlaceTableOper(TCustomDrawing& D)
{
  if (!D.HasTableOper())
    return;
  D.DrawTableOper();
  PlaceBelow(D, D.TableOperSheetDrawer().DrBufer(), true);
}

// The hole fasteners live in the user's model only while the views are drawn: they are
// taken out again however the drawing ends.
class TTempFasteners {
public:
  TTempFasteners() = default;
  TTempFasteners(const TTempFasteners&) = delete;
  TTempFasteners& operator=(const TTempFasteners&) = delete;
  ~TTempFasteners()
  {
    // Detach hands over the ownership and reset frees the fastener at once, the last added first.
    for (auto it = FItems.rbegin(); it != FItems.rend(); ++it)
      (*it)->Detach().reset();
  }
  void Add(TFastener* F) { FItems.push_back(F); }
  const std::vector<TFastener*>& Items() const { return FItems; }

private:
  std::vector<TFastener*> FItems;
};

} // namespace

TDrawingSphere::TDrawingSphere(TDrawingObj* DrawingObj, TEditorContext& Editor, TDraftModel& Model)
    : TCustomDrawing(DrawingObj, Editor, Model)
{
  TEditorScope scope(EditorContext());
  FCircleDrawer = std::make_unique<TCircleWithSizeDrawer>();
}

TDrawingSphere::~TDrawingSphere()
{
  // The drawer is freed by hand because members are destroyed only after the destructor's body,
  // when the editor scope has already ended.
  TEditorScope scope(EditorContext());
  FCircleDrawer.reset();
}

namespace {

TSphere3D* SphereOf(const TDrawingObj* D) { return D ? dynamic_cast<TSphere3D*>(D->Obj()) : nullptr; }

} // namespace

TBoundRect2P TDrawingSphere::GetObjectGabarits()
{
  // Both corners carry a size, not a position: radius 50 gives 100 by 100 twice.
  const TSphere3D* s = SphereOf(DrawingObj());
  const double d = s ? 2 * s->Radius() : 0;
  return TBoundRect2P{{d, d}, {d, d}};
}

double TDrawingSphere::CalcMstb()
{
  const TSphere3D* s = SphereOf(DrawingObj());
  return BodyScale(*this, s ? 2 * s->Radius() : 0);
}

void TDrawingSphere::DrawContent()
{
  TCustomDrawing::DrawContent();
  TSphere3D* s = SphereOf(DrawingObj());
  FCircleDrawer->Clear();
  if (s)
    FCircleDrawer->Draw(*s);
  OblOkn().TekBufer()->AddList(FCircleDrawer->DrBufer(), true);
  // Table first, shtamp second: each goes below all that the document holds by then, so the shtamp
  // ends up under the table.
  PlaceTableOper(*this);
  if (IsShtampInLayout()) {
    DrawShtampInLayout();
    PlaceBelow(*this, ShtampDrawer().DrBufer(), false);
  }
}

TDrawingCustomObj::TDrawingCustomObj(TDrawingObj* DrawingObj, TEditorContext& Editor, TDraftModel& Model)
    : TCustomDrawing(DrawingObj, Editor, Model)
{
  TEditorScope scope(EditorContext());
  FFrontViewDrawer = std::make_unique<TObjViewDrawer>(avFront);
  FLeftViewDrawer = std::make_unique<TObjViewDrawer>(avLeft);
  FTopViewDrawer = std::make_unique<TObjViewDrawer>(avTop);
  FContourViewDrawer = std::make_unique<TContourViewDrawer>();
  FViewsContainer = std::make_unique<TCustomItemDrawer>();
}

TDrawingCustomObj::~TDrawingCustomObj()
{
  TEditorScope scope(EditorContext());
  FViewsContainer.reset();
  FContourViewDrawer.reset();
  FTopViewDrawer.reset();
  FLeftViewDrawer.reset();
  FFrontViewDrawer.reset();
}

double TDrawingCustomObj::CalcMstb()
{
  TObject3D* obj = DrawingObj() ? DrawingObj()->Obj() : nullptr;
  double m = 0;
  if (obj) {
    TVector3d lo, hi;
    obj->GetGlobalGabarits(lo, hi);
    m = std::max({hi.x - lo.x, hi.y - lo.y, hi.z - lo.z});
  }
  return BodyScale(*this, m);
}

void TDrawingCustomObj::DrawViews()
{
  FViewsContainer->Clear();
  TObjViewDrawer* views[] = {FFrontViewDrawer.get(), FLeftViewDrawer.get(), FTopViewDrawer.get()};
  for (TObjViewDrawer* v : views)
    v->Clear();
  TDrawingObj* d = DrawingObj();
  TObject3D* body = d ? d->Obj() : nullptr;
  if (!body)
    return;
  TDesigner3D* ds = body->DS();
  const TMvrModelViewParams& assembly = ActiveSet().Assembly.ModelViewParams;
  for (TObjViewDrawer* v : views) {
    TMvrModelViewParams& p = v->Params();
    p.ViewStyle = 1;
    p.HideLinesColor = assembly.HideLinesColor;
    p.HideLinesStyle = assembly.HideLinesStyle;
    p.ShowGabaritSizes = true;
    p.MakeObjectsBlocks = false;
  }
  {
    // The block ends the fasteners' stay in the model once the views are drawn; the placing
    // further down works on the drawers' buffers alone.
    TTempFasteners temp;
    TDrillHoleList& holes = d->HoleList();
    for (int i = 0; i < holes.Count(); ++i) {
      TDrilledHole* h = holes[i];
      if (!ds || !ds->Model())
        break;
      TFastener* f = TObject3D::CreateOwned<TFastener>(ds->Model());
      // Registered before it is named or built, so that an exception there still takes it out of
      // the model.
      temp.Add(f);
      const std::string name = h->Fastener() ? h->Fastener()->Name() : std::string();
      std::string caption = TranslateText("Отверстие от %s");
      // A translation without the placeholder is used as it stands; replacing at npos would throw.
      if (const size_t at = caption.find("%s"); at != std::string::npos)
        caption.replace(at, 2, name);
      f->SetName(caption);
      if (h->Fastener())
        f->SetColor(h->Fastener()->Color());
      f->Holes().NewHole()->Assign(*h);
      f->Build();
    }
    TList3D list;
    list.Add(body);
    for (TFastener* f : temp.Items())
      list.Add(f);
    for (TObjViewDrawer* v : views) {
      v->Draw(ds, list, body);
      v->DrawGabaritSizes(v->DrBufer());
    }
  }
  const double g = Gap(EditorContext());
  const TBoundRect2P front = FFrontViewDrawer->Gabarits();
  const TBoundRect2P left = FLeftViewDrawer->Gabarits();
  // The left view goes right of the front view: with the front's right edge at 300, the left
  // view's left edge at -200 and a gap of 20, the shift is 520 and the edge lands at 320. The top
  // view is put below the front one in the same way.
  FLeftViewDrawer->DrBufer().MoveElements(front.TopRight.x - left.BottomLeft.x + g, 0, false);
  const TBoundRect2P top0 = FTopViewDrawer->Gabarits();
  FTopViewDrawer->DrBufer().MoveElements(0, front.BottomLeft.y - top0.TopRight.y - g, false);

  // Stays null for bodies of other kinds, which get no contour view.
  const T2DElemList* contour = nullptr;
  std::string caption;
  if (auto* t = dynamic_cast<T2DTrajectoryBody*>(body)) {
    contour = &t->Contour2D();
    caption = TranslateText("Контур траектории");
  } else if (auto* e = dynamic_cast<TExtrusionBody*>(body)) {
    contour = &e->Contour();
    caption = TranslateText("Контур выдавливания");
  }
  FContourViewDrawer->Clear();
  if (contour) {
    FContourViewDrawer->Draw(*contour, caption, TDrawingObjHelper::ObjColor(*body));
    // Measured again because the top view has moved since top0. The contour goes right of it with
    // the top edges level.
    const TBoundRect2P top = FTopViewDrawer->Gabarits();
    const TBoundRect2P c = FContourViewDrawer->Gabarits();
    FContourViewDrawer->DrBufer().MoveElements(top.TopRight.x - c.BottomLeft.x + g, top.TopRight.y - c.TopRight.y,
                                               false);
    FContourViewDrawer->DrawTo(FViewsContainer->DrBufer());
  }
  for (TObjViewDrawer* v : views)
    v->DrawTo(FViewsContainer->DrBufer());
}

void TDrawingCustomObj::DrawContent()
{
  TCustomDrawing::DrawContent();
  DrawViews();
  OblOkn().TekBufer()->AddList(FViewsContainer->DrBufer(), true);
  const bool table = HasTableOper();
  PlaceTableOper(*this);
  if (!IsShtampInLayout())
    return;
  DrawShtampInLayout();
  TEditorContext& c = EditorContext();
  const double g = Gap(c);
  TOblBufer& b = ShtampDrawer().DrBufer();
  const TBoundRect2P s = ShtampDrawer().Gabarits();
  const TBoundRect2P cv = FContourViewDrawer->Gabarits();
  const TBoundRect2P lv = FLeftViewDrawer->Gabarits();
  const TBoundRect2P tv = FTopViewDrawer->Gabarits();
  // The contour and the left view may leave a free corner at the bottom right. With widths 200 and
  // 300 and a gap of 20 the shtamp may be 515 wide; with a top view 400 high and a contour 150
  // high it may be 250 high.
  const bool corner =
      s.Width() <= cv.Width() + lv.Width() + 0.75 * g && s.Height() <= tv.Height() - cv.Height();
  // A table already lies under the views and has moved the content's bottom down, so the corner is
  // used only without one; otherwise the shtamp goes below everything.
  if (corner && !table) {
    const TBoundRect2P all = ContentInUnits(*this, c);
    b.MoveElements(all.TopRight.x - s.TopRight.x, all.BottomLeft.y - s.BottomLeft.y, false);
    OblOkn().TekBufer()->AddList(b, true);
  } else {
    PlaceBelow(*this, b, false);
  }
}

// Replaces the whole build without calling the inherited one, so no scale is chosen and no view is
// drawn. The drawing object may be null, and the page is then made without its FurnInfo.
void TDrawingTitlePage::BuildDrawing()
{
  TOblOkn& doc = OblOkn();
  doc.TekBufer()->AllClear();
  doc.SetNewMstb(1);
  TShtampDrawer& d = ShtampDrawer();
  d.Clear();
  d.ListIndex = 1;
  d.ListCount = 1;
  d.DrawingObj = DrawingObj();
  d.FurnInfo = DrawingObj() ? DrawingObj()->FurnInfo : nullptr;
  d.CountInZakaz = CreateDrawingsParams().OrderCount();
  d.ObjGabs = {};
  d.WriteToGabarits = false;
  d.IsAssembly = false;
  d.ShtampFile = ActiveSet().TitlePage.FragmentFileName;
  // A fragment that cannot be read leaves the page empty.
  if (!d.ShtampFile.empty() && d.DrawShtampUser())
    doc.TekBufer()->AddList(d.DrBufer(), true);
  doc.MoveAllToNilPoint();
}
