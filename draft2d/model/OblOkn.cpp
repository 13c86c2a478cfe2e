/*
 * Manages a tree in which a document owns views, a view owns layers, and each layer is an element
 * buffer. The document's undo and redo steps name those buffers, so steps are dropped before the
 * buffers they name are cleared or freed. SetTekwid publishes a view to the shared model and
 * editor context: current view, layer table, current layer, origin and scale. Drawing and
 * measuring then switch that shared scale from view to view and put it back. The functions at the
 * end convert the window between scales, keep the zoom stack and fit a document to the screen.
 */
#include "draft2d/model/OblOkn.h"

#include "draft2d/base/Draft2DError.h"
#include "draft2d/base/EditorContext.h"
#include "draft2d/base/PlaneGeometry.h"
#include "draft2d/model/DraftModel.h"
#include "draft2d/view/ViewDraw.h"
#include "geometry/ListError.h"
#include "services/Localization.h"

#include <optional>

namespace {

// AppendLayer enforces this limit, which also keeps layer indexes written to the model's OblSloi
// table at 255 or below.
constexpr int MaxLayers = 256;

std::string ViewName(int Index)
{
  return TranslateText("Вид") + std::to_string(Index);
}

std::string LayerName(int Index)
{
  return TranslateText("Слой") + std::to_string(Index);
}

// Lists a buffer and, depth first, every buffer nested in it, since a step may name an inner
// buffer as well as the layer.
void CollectBuffers(const TOblBufer& B, std::vector<const TOblBufer*>& Out)
{
  Out.push_back(&B);
  for (int i = 0; i < B.Count(); ++i)
    if (const TOblBufer* inner = B.Items(i)->Inner())
      CollectBuffers(*inner, Out);
}

// Descends into the same two composite codes as AnyEditIn; the two must agree, or a mark could be
// set where the other never looks.
void SetEditIn(TOblBufer& B, bool es)
{
  for (int i = 0; i < B.Count(); ++i) {
    TElement* e = B.Items(i);
    e->EditEl = es;
    if (e->nom == ElemBlock || e->nom == ElemAssembly)
      if (TOblBufer* inner = e->Inner())
        SetEditIn(*inner, es);
  }
}

bool AnyEditIn(const TOblBufer& B)
{
  for (int i = 0; i < B.Count(); ++i) {
    const TElement* e = B.Items(i);
    if (e->EditEl)
      return true;
    if (e->nom == ElemBlock || e->nom == ElemAssembly)
      if (const TOblBufer* inner = e->Inner(); inner && AnyEditIn(*inner))
        return true;
  }
  return false;
}

} // namespace

// Title-block cells.

void TMasStamp::LoadFrom(TMvrStreamWrapper& S)
{
  // The record has no tags, so fields are read purely by position: order, types and the string
  // limit of 20 must match SaveTo exactly.
  GLeft = S.ReadSmallInt();
  GTop = S.ReadSmallInt();
  GRight = S.ReadSmallInt();
  GBottom = S.ReadSmallInt();
  fics = S.ReadBoolean();
  centr = S.ReadBoolean();
  lin = S.ReadBoolean();
  kol_str = S.ReadWord();
  h1 = S.ReadDouble();
  h2 = S.ReadDouble();
  h3 = S.ReadDouble();
  fics_txt = S.ReadString(20);
  for (std::string& t : s)
    t = S.ReadString40();
}

// Writes in the order LoadFrom reads; a field added to just one of them shifts everything after
// it.
void TMasStamp::SaveTo(TMvrStreamWrapper& S) const
{
  S.WriteSmallInt(GLeft);
  S.WriteSmallInt(GTop);
  S.WriteSmallInt(GRight);
  S.WriteSmallInt(GBottom);
  S.WriteBoolean(fics);
  S.WriteBoolean(centr);
  S.WriteBoolean(lin);
  S.WriteWord(kol_str);
  S.WriteDouble(h1);
  S.WriteDouble(h2);
  S.WriteDouble(h3);
  S.WriteString(fics_txt, 20);
  for (const std::string& t : s)
    S.WriteString40(t);
}

// Views.

TOblWid::TOblWid(TOblOkn* Owner, const std::string& imj, double ms) : ImjW(imj), MstbW(ms), FOwner(Owner)
{
  // Each view starts with layer 0 and a current layer 1. Other code counts on this pair: TekBufer
  // and SetTekwid fall back to layer 1, and ClrOblW keeps both.
  const TEditorContext* e = CurrentEditor();
  auto l0 = std::make_unique<TOblBufer>(0);
  l0->ImjS = "0";
  l0->SostS = 2;
  if (e)
    l0->Color = e->Drafting.LineColors[0].Color;
  auto l1 = std::make_unique<TOblBufer>(1);
  l1->ImjS = LayerName(1);
  l1->SostS = 1;
  if (e)
    l1->Color = e->Drafting.DefaultLayerColor;
  FLayers.push_back(std::move(l0));
  FLayers.push_back(std::move(l1));
}

TOblWid::~TOblWid()
{
  AllClear();
  if (TDraftModel* m = CurrentModel())
    m->Forget(this);
}

TOblBufer* TOblWid::Items(int Index) const
{
  if (Index < 0 || Index >= Count())
    RaiseListIndexError(Index);
  return FLayers[size_t(Index)].get();
}

// The limit is tested before the push, so a refused 257th layer leaves the view as it was.
TOblBufer* TOblWid::AppendLayer(std::unique_ptr<TOblBufer> Layer)
{
  if (Count() >= MaxLayers)
    throw ERangeError("A view holds at most 256 layers");
  FLayers.push_back(std::move(Layer));
  return FLayers.back().get();
}

// The caller has already taken the layer out of FLayers. Steps are dropped before the contents go,
// because finding the nested buffers means walking the elements.
void TOblWid::FreeLayer(std::unique_ptr<TOblBufer> Layer)
{
  if (!Layer)
    return;
  if (FOwner)
    FOwner->DropStepsNaming(*Layer);
  Layer->AllClear();
  Layer.reset();
}

// The first call removes the two default layers as well, so the result has exactly the source's
// layers. State 2 is set rather than copied, so a copy is not marked current.
void TOblWid::CopyOut(const TOblWid& OldW)
{
  AllClear();
  ImjW = OldW.ImjW;
  MstbW = OldW.MstbW;
  XskW = OldW.XskW;
  YskW = OldW.YskW;
  SostW = 2;
  NewWid = OldW.NewWid;
  WidimV = true;
  for (const auto& l : OldW.FLayers) {
    auto n = std::make_unique<TOblBufer>(l->Nomsl);
    n->CopyOut(*l);
    AppendLayer(std::move(n));
  }
}

void TOblWid::SetParamWid(double M, double X, double Y, const std::string& k, uint8_t sw)
{
  MstbW = M;
  XskW = X;
  YskW = Y;
  // An empty name means keep the present one.
  if (!k.empty())
    ImjW = k;
  SostW = sw;
}

// The layer number and table slot come from Count, so a third layer gets 2 whatever ns is; ns only
// builds the fallback name.
TOblBufer* TOblWid::AddS(int ns, const std::string& s, bool AActive)
{
  const int index = Count();
  auto l = std::make_unique<TOblBufer>(static_cast<uint16_t>(index));
  l->Color = 0;
  l->ImjS = s.empty() ? LayerName(ns) : s;
  l->Dostup = AActive;
  // Appending first lets the layer limit throw before the table is written.
  TOblBufer* layer = AppendLayer(std::move(l));
  Model().OblSloi[size_t(index)] = layer;
  return layer;
}

TOblBufer* TOblWid::AddActiveLayer(int ns, const std::string& s)
{
  TOblBufer* l = AddS(ns, s, true);
  l->SostS = 1;
  Model().Context().SloyTek = static_cast<uint16_t>(ns);
  return l;
}

// Unlike AddS, falls back to the bare number as a name and leaves the model's layer table alone.
TOblBufer* TOblWid::AddNS(int ns, const std::string& s)
{
  auto l = std::make_unique<TOblBufer>(static_cast<uint16_t>(Count()));
  l->Color = 0;
  l->ImjS = s.empty() ? std::to_string(ns) : s;
  return AppendLayer(std::move(l));
}

void TOblWid::DelS(int Index)
{
  if (Index < 0 || Index >= Count())
    RaiseListIndexError(Index);
  std::unique_ptr<TOblBufer> l = std::move(FLayers[size_t(Index)]);
  FLayers.erase(FLayers.begin() + Index);
  FreeLayer(std::move(l));
  if (TDraftModel* m = CurrentModel()) {
    // Later layers have moved down, so the table is rebuilt: deleting 2 of 5 puts the old 3 and 4
    // in slots 2 and 3 and leaves slot 4 null.
    m->OblSloi.fill(nullptr);
    for (int i = 0; i < Count(); ++i)
      m->OblSloi[size_t(i)] = FLayers[size_t(i)].get();
  }
}

void TOblWid::AllClear()
{
  while (!FLayers.empty()) {
    std::unique_ptr<TOblBufer> l = std::move(FLayers.back());
    FLayers.pop_back();
    FreeLayer(std::move(l));
  }
}

// Empties the view but keeps layers 0 and 1 as objects, so pointers to those two stay valid. Steps
// go first, as they name the layers and their nested buffers.
void TOblWid::ClrOblW()
{
  for (const auto& l : FLayers) {
    if (FOwner)
      FOwner->DropStepsNaming(*l);
    l->AllClear();
  }
  while (Count() > 2) {
    std::unique_ptr<TOblBufer> l = std::move(FLayers.back());
    FLayers.pop_back();
    FreeLayer(std::move(l));
  }
}

// Layer 0 is not examined, and a layer holding only the frame counts as empty.
bool TOblWid::PustoW() const
{
  for (int i = 1; i < Count(); ++i)
    if (!FLayers[size_t(i)]->PustoS())
      return false;
  return true;
}

bool TOblWid::EsNotWidim() const
{
  for (const auto& l : FLayers)
    if (l->EsNotWidim())
      return true;
  return false;
}

void TOblWid::GetCountElems(TCountElems& Counts) const
{
  for (const auto& l : FLayers)
    l->GetCountElems(Counts);
}

void TOblWid::MoveElements(const Pnt& P)
{
  // Divides by this view's own scale, not the current one, and passes false so the buffer does not
  // divide again. With MstbW 10, a shift of 50 moves elements by 5. Layer 0 stays in place.
  for (int i = 1; i < Count(); ++i)
    FLayers[size_t(i)]->MoveElements(P.xp / MstbW, P.yp / MstbW, false);
}

bool TOblWid::ReplaceText(TReplaceTextData& Data, bool Replace)
{
  bool any = false;
  for (int i = 1; i < Count(); ++i)
    any = FLayers[size_t(i)]->ReplaceText(Data, Replace) || any;
  return any;
}

// The search starts at 1, so layer 0 is never found by name; with duplicate names the lowest index
// wins.
int TOblWid::FindLayer(const std::string& LayerName) const
{
  for (int i = 1; i < Count(); ++i)
    if (FLayers[size_t(i)]->ImjS == LayerName)
      return i;
  return -1;
}

TOblBufer* TOblWid::FindLayerObj(const std::string& ALayerName) const
{
  const int i = FindLayer(ALayerName);
  return i < 0 ? nullptr : FLayers[size_t(i)].get();
}

void TOblWid::FillOblSloi() const
{
  TDraftModel& m = Model();
  // Clearing first removes pointers to the layers of the view shown before, which may have had
  // more of them.
  m.OblSloi.fill(nullptr);
  for (int i = 0; i < Count() && i < MaxLayers; ++i)
    m.OblSloi[size_t(i)] = FLayers[size_t(i)].get();
}

// Documents.

TOblOkn::TOblOkn(const std::string& Name, double Mstb)
    : SaveNameIzdelie(Name), ListStampOkn(std::make_unique<TListStamp>(1)),
      OblOtkat(std::make_unique<TOtkat>(this, true)), OblVozwrat(std::make_unique<TOtkat>(this, false))
{
  // A document starts with view 0 at scale 1 and view 1 at the requested scale; AllClear keeps
  // these two.
  AddWid(1.0);
  AddWid(Mstb);
  Vtekwid = 1;
}

TOblOkn::~TOblOkn()
{
  // The steps name buffers inside the views, so they are cleared first. The views are then freed
  // here, while both lists still exist, because each layer calls back into DropStepsNaming.
  OblOtkat->ClearO(OblVozwrat.get(), true);
  FreeViews();
  if (TDraftModel* m = CurrentModel())
    m->Forget(this);
}

void TOblOkn::FreeViews()
{
  while (!FViews.empty()) {
    std::unique_ptr<TOblWid> v = std::move(FViews.back());
    FViews.pop_back();
    v.reset();
  }
}

TOblWid* TOblOkn::Items(int Index) const
{
  if (Index < 0 || Index >= Count())
    RaiseListIndexError(Index);
  return FViews[size_t(Index)].get();
}

void TOblOkn::DropStepsNaming(const TOblBufer& Layer)
{
  std::vector<const TOblBufer*> buffers;
  CollectBuffers(Layer, buffers);
  OblOtkat->DropStepsNaming(buffers);
  OblVozwrat->DropStepsNaming(buffers);
}

void TOblOkn::Assign(const TOblOkn& Source)
{
  // Assigning to itself would free the views about to be copied.
  if (&Source == this)
    return;
  SaveNameIzdelie = Source.SaveNameIzdelie;
  SaveNameZakaz = Source.SaveNameZakaz;
  SaveKodIsdelie = Source.SaveKodIsdelie;
  CountPaket = Source.CountPaket;
  GabX = Source.GabX;
  GabY = Source.GabY;
  GabZ = Source.GabZ;
  GabS = Source.GabS;
  NomPa = Source.NomPa;
  EsRamka = Source.EsRamka;
  // Editing modes and the old values below belong to a session, so they are reset instead of
  // copied. The source's undo and redo steps are not carried over either.
  EditP = GnutP = NakatP = PazP = PazKP = OtTorecP = PoTr = false;
  ModelPlan = false;
  Oldkf = oldxo = oldyo = 0;
  CopyListStamp(*Source.ListStampOkn, *ListStampOkn);
  Vtekwid = 1;
  // The steps name the buffers that go now.
  OblOtkat->ClearO(OblVozwrat.get(), true);
  FreeViews();
  for (const auto& v : Source.FViews) {
    // The name and scale given here are placeholders that CopyOut replaces.
    auto n = std::make_unique<TOblWid>(this, std::string(), 1.0);
    n->CopyOut(*v);
    FViews.push_back(std::move(n));
  }
}

// The two views made by the constructor are discarded when Assign frees the target's views.
std::unique_ptr<TOblOkn> TOblOkn::CreateCopy() const
{
  auto c = std::make_unique<TOblOkn>(std::string(), 1.0);
  c->Assign(*this);
  return c;
}

void TOblOkn::AllClear()
{
  while (Count() > 2) {
    std::unique_ptr<TOblWid> v = std::move(FViews.back());
    FViews.pop_back();
    v.reset();
  }
  for (const auto& v : FViews)
    v->ClrOblW();
  Vtekwid = 1;
  // SetTekwid writes to the shared model, so a document that is not current only resets its own
  // index.
  if (TDraftModel* m = CurrentModel(); m && m->OknTek == this)
    SetTekwid(1);
}

TOblWid* TOblOkn::AddWid(double mm)
{
  const int index = Count();
  FViews.push_back(std::make_unique<TOblWid>(this, ViewName(index), mm));
  return FViews.back().get();
}

TOblBufer* TOblOkn::TekBufer() const
{
  const TOblWid* v = TekView();
  // Searches from the last layer down, so if several are marked current the highest index wins, as
  // in SetTekwid. Without any, layer 1 serves.
  for (int i = v->Count() - 1; i >= 1; --i)
    if (v->Items(i)->SostS == 1)
      return v->Items(i);
  return v->Items(1);
}

TOblBufer* TOblOkn::GetBufer(int n) const
{
  const TOblWid* v = TekView();
  return n < 0 || n >= v->Count() ? nullptr : v->Items(n);
}

void TOblOkn::SetTekwid(int w)
{
  TDraftModel& m = Model();
  TEditorContext& c = m.Context();
  // Looks the view up first, so a bad index raises before shared state changes.
  TOblWid* view = Items(w);
  Vtekwid = static_cast<uint16_t>(w);
  m.WidTek = view;
  view->SostW = 1;
  c.SloyTek = 0;
  // Only another view marked current is lowered to visible; a hidden one keeps state 3.
  for (const auto& v : FViews)
    if (v.get() != view && v->SostW == 1)
      v->SostW = 2;
  if (view->Count() > MaxLayers)
    throw ERangeError("A view holds at most 256 layers");
  view->FillOblSloi();
  bool found = false;
  for (int i = 0; i < view->Count(); ++i)
    if (view->Items(i)->SostS == 1) {
      c.SloyTek = static_cast<uint16_t>(i);
      found = true;
    }
  // There must be a current layer, so layer 1 is promoted when none is marked, even if it was
  // hidden.
  if (!found) {
    c.SloyTek = 1;
    view->Items(1)->SostS = 1;
  }
  TOblBufer* current = view->Items(c.SloyTek);
  m.OblSelect.Color = current->Color;
  c.XLsk = view->XskW;
  c.YLsk = view->YskW;
  // Restarting makes this window the only zoom level. The canvas parameters are saved afterwards
  // so that they include the new scale.
  SetViewMstb(true, view->MstbW);
  if (AdrParamCanvas)
    c.SaveParamCanvas(*AdrParamCanvas);
  if (m.Hooks.UpdateContent)
    m.Hooks.UpdateContent();
  // Line colours that follow the layer take the current layer's colour.
  for (int i = 1; i <= 10 && i < LineColorTableSize; ++i)
    if (c.Drafting.LineColors[size_t(i)].PoSloy)
      c.Drafting.LineColors[size_t(i)].Color = current->Color;
  // View 0 is published like any other, but choosing it neither repaints nor changes which
  // elements are active.
  if (w == 0)
    return;
  if (!c.NotDraw)
    DrawBackground();
  for (int i = 1; i < Count(); ++i) {
    TOblWid* v = FViews[size_t(i)].get();
    // Elements of view w become active and those of views 1 and up other than w inactive; view 0
    // is not touched.
    for (int k = 0; k < v->Count(); ++k)
      if (v->Items(k)->Count() > 0)
        v->Items(k)->SetActiv(i == w);
  }
  // Painting order decides what lies on top: the other views, then view 0, then the chosen view.
  for (int i = 1; i < Count(); ++i)
    if (i != w && FViews[size_t(i)]->SostW != 3)
      Draw(i);
  Draw(0);
  Draw(w);
  if (!c.NotDraw)
    DrawLsk(c.XLsk, c.YLsk);
}

void TOblOkn::Draw(int n)
{
  TDraftModel& m = Model();
  TEditorContext& c = m.Context();
  TOblWid* view = Items(n);
  if (c.NotDraw || view->SostW == 3)
    return;
  SetViewMstb(false, view->MstbW);
  if (view->WidimV)
    view->Items(0)->Draw();
  const bool current = view == m.WidTek;
  TOblBufer* last = nullptr;
  for (int i = 1; i < view->Count(); ++i) {
    TOblBufer* l = view->Items(i);
    // The current layer is held back so it is painted after, and so above, the other layers of its
    // view.
    if (current && !last && l->SostS == 1 && l->ActivSl) {
      last = l;
      continue;
    }
    if (l->Count() > 0 && l->SostS != 3) {
      // With WidimV off, elements are made active just for this paint, then set by whether the
      // view is current.
      if (!view->WidimV) {
        l->SetActiv(true);
        l->Draw();
        l->SetActiv(current);
      } else {
        l->Draw();
      }
    } else if (i == 1 && l->SostS == 3 && l->Count() > 0 && IsRamkaBlock(l->Items(0))) {
      // A frame at the start of layer 1 is shown even when that layer is hidden.
      l->Items(0)->Draw();
    }
  }
  if (current) {
    if (!last && view->Count() > 1)
      last = view->Items(1);
    if (last && last->Count() > 0)
      last->Draw();
  }
}

void TOblOkn::DrawAll(bool ShowLsk)
{
  TEditorContext& c = Model().Context();
  // Each Draw switches the shared scale to its own view, so the scale found here is put back
  // before the axes are drawn.
  const double saved = c.Drafting.MstbTek;
  DrawBackground();
  for (int i = 1; i < Count(); ++i)
    Draw(i);
  Draw(0);
  SetViewMstb(false, saved);
  if (ShowLsk && !c.NotDraw)
    DrawLsk(c.XLsk, c.YLsk);
}

void TOblOkn::Draw_NotVsp(bool esv)
{
  auto one = [&](int i) {
    TOblWid* v = FViews[size_t(i)].get();
    if (v->SostW == 3)
      return;
    // With esv false, Draw leaves out layer 0 and paints all elements as active. The flag is true
    // afterwards, whatever it was before.
    if (!esv)
      v->WidimV = false;
    Draw(i);
    if (!esv)
      v->WidimV = true;
  };
  for (int i = 0; i < Count(); ++i)
    if (i != Vtekwid)
      one(i);
  one(Vtekwid);
}

void TOblOkn::Activate()
{
  TDraftModel& m = Model();
  TEditorContext& c = m.Context();
  SaveParamOkn();
  m.OknTek = this;
  LoadParamOkn();
  // Read before the guard turns drawing off. SetTekwid then only publishes state, and DrawAll
  // paints once, unless the caller already had drawing disabled.
  const bool wasNotDraw = c.NotDraw;
  {
    TNotDrawGuard quiet;
    SetTekwid(Vtekwid);
  }
  if (!wasNotDraw)
    DrawAll(true);
}

void TOblOkn::SetNewMstb(double Value)
{
  TEditorContext& c = Model().Context();
  TekView()->MstbW = Value;
  SetViewMstb(true, Value);
  if (AdrParamCanvas)
    c.SaveParamCanvas(*AdrParamCanvas);
}

void TOblOkn::SetNewLsk()
{
  const TEditorContext& c = Model().Context();
  TekView()->XskW = c.XLsk;
  TekView()->YskW = c.YLsk;
}

// The hook's panel number is preferred to the context's; without a model NomPa keeps its value.
void TOblOkn::SaveParamOkn()
{
  const TDraftModel* m = CurrentModel();
  if (m && m->Hooks.PanelNumber)
    NomPa = m->Hooks.PanelNumber();
  else if (m)
    NomPa = m->Context().NomPanelTek;
}

void TOblOkn::SetEditOkn(bool es)
{
  for (const auto& v : FViews) {
    v->NewWid = false;
    for (int i = 0; i < v->Count(); ++i) {
      v->Items(i)->NewSl = false;
      SetEditIn(*v->Items(i), es);
    }
  }
  // Elements held by undo steps are marked true whatever es is, because GetEditOkn reads their
  // mark the other way round. After SetEditOkn(false) the document therefore reports no changes.
  for (int i = 0; i < OblOtkat->Count(); ++i)
    for (TElOblOtkat& r : OblOtkat->Items(i).OblOtkat)
      if (r.Elem)
        r.Elem->EditEl = true;
}

bool TOblOkn::GetEditOkn() const
{
  for (const auto& v : FViews) {
    if (v->NewWid)
      return true;
    for (int i = 0; i < v->Count(); ++i)
      if (v->Items(i)->NewSl || AnyEditIn(*v->Items(i)))
        return true;
  }
  // An unmarked element in an undo step was there at the last SetEditOkn(false) and has been
  // removed since, which is a change. A marked one adds nothing.
  for (int i = 0; i < OblOtkat->Count(); ++i)
    for (const TElOblOtkat& r : OblOtkat->Items(i).OblOtkat)
      if (r.Elem && !r.Elem->EditEl)
        return true;
  return false;
}

void TOblOkn::Gabarit(bool& es, Pnt& p1, Pnt& p2) const
{
  TEditorContext& c = Model().Context();
  const double saved = c.Drafting.MstbTek;
  es = false;
  Pnt lo{1e11, 1e11};
  Pnt hi{-1e11, -1e11};
  for (const auto& v : FViews) {
    if (v->SostW == 3)
      continue;
    // The layer's Gabarit multiplies by the shared scale, so each view's scale is set in turn. A
    // view at scale 10 with a box up to (3, 3) contributes (30, 30).
    c.Drafting.MstbTek = v->MstbW;
    for (int i = 1; i < v->Count(); ++i) {
      const TOblBufer* l = v->Items(i);
      if (l->NotWork())
        continue;
      l->Gabarit(p1, p2);
      if (!PntEqual(p1, p2)) {
        es = true;
        ExpandBoundsPnt(p1, lo, hi);
        ExpandBoundsPnt(p2, lo, hi);
      }
    }
  }
  // When es is false, p1 and p2 hold no usable box, so callers must test es first.
  if (es) {
    p1 = lo;
    p2 = hi;
  }
  c.Drafting.MstbTek = saved;
}

// Covers view 0 and layer 0 too, unlike the views' own MoveElements; with WithMstb the shared
// current scale applies to all views.
void TOblOkn::MoveElements(const Pnt& P, bool WithMstb)
{
  for (const auto& v : FViews)
    if (v->SostW != 3)
      for (int i = 0; i < v->Count(); ++i)
        if (v->Items(i)->Count() > 0)
          v->Items(i)->MoveElements(P, WithMstb);
}

void TOblOkn::MoveAllToNilPoint()
{
  bool es = false;
  Pnt p1, p2;
  Gabarit(es, p1, p2);
  if (!es)
    return;
  // Brings the lower corner of the bounds to the origin. With p1 at (20, 30), a view at scale 10
  // shifts its elements by (-2, -3). View 0 is not moved.
  for (int i = 1; i < Count(); ++i)
    FViews[size_t(i)]->MoveElements(Pnt{-p1.xp, -p1.yp});
}

void TOblOkn::DeleteMebelElems()
{
  for (const auto& v : FViews)
    if (v->SostW != 3)
      for (int i = 0; i < v->Count(); ++i)
        if (v->Items(i)->Count() > 0)
          v->Items(i)->DeleteMebelElems();
}

TCountElems TOblOkn::CountElems() const
{
  TCountElems c{};
  GetCountElems(c);
  return c;
}

void TOblOkn::GetCountElems(TCountElems& Counts) const
{
  for (const auto& v : FViews)
    v->GetCountElems(Counts);
}

namespace {

template <class F>
bool AnyLayer(const std::vector<std::unique_ptr<TOblWid>>& Views, bool NonEmptyOnly, F&& Test)
{
  // Hidden views are skipped, and the walk ends at the first layer that passes the test.
  for (const auto& v : Views) {
    if (v->SostW == 3)
      continue;
    for (int i = 0; i < v->Count(); ++i) {
      const TOblBufer* l = v->Items(i);
      if ((!NonEmptyOnly || l->Count() > 0) && Test(*l))
        return true;
    }
  }
  return false;
}

} // namespace

bool TOblOkn::IsDrawing() const
{
  return AnyLayer(FViews, true, [](const TOblBufer& l) { return l.IsDrawing(); });
}

bool TOblOkn::IsModel() const
{
  return AnyLayer(FViews, true, [](const TOblBufer& l) { return l.IsModel(); });
}

bool TOblOkn::EsNotWidim() const
{
  return AnyLayer(FViews, false, [](const TOblBufer& l) { return l.EsNotWidim(); });
}

bool TOblOkn::EsOblSelect() const
{
  const TOblWid* v = Model().WidTek;
  if (!v)
    return false;
  // Selected elements count only on layers with Dostup set; layer 0 is not searched.
  for (int i = 1; i < v->Count(); ++i)
    if (v->Items(i)->Dostup && v->Items(i)->EsOblSelect())
      return true;
  return false;
}

// Checks everything, hidden views and layer 0 included, but a layer with only the frame still
// counts as empty.
bool TOblOkn::Pusto() const
{
  for (const auto& v : FViews)
    for (int i = 0; i < v->Count(); ++i)
      if (!v->Items(i)->PustoS())
        return false;
  return true;
}

bool TOblOkn::ReplaceText(TReplaceTextData& Data, bool Replace)
{
  bool any = false;
  for (const auto& v : FViews)
    any = v->ReplaceText(Data, Replace) || any;
  return any;
}

void TOblOkn::SoberiPnt()
{
  TDraftModel& m = Model();
  ISnapWindow* w = m.SnapWindow;
  if (!w)
    return;
  // Old points are cleared before the capture setting is tested, so none remain once capture is
  // off. The origin is then added as the first point.
  w->ClearSnapPoints();
  if (!w->AutoCapture())
    return;
  w->AddSnapPoint(Pnt{});
  const double mstb = m.Context().Drafting.MstbTek;
  for (const auto& v : FViews) {
    if (v->SostW == 3)
      continue;
    for (int i = 1; i < v->Count(); ++i)
      if (!v->Items(i)->NotWork())
        v->Items(i)->SoberiPnt(v->SostW == 1 ? 1.0 : mstb);
  }
}

int TOblOkn::FindView(const std::string& ViewName) const
{
  for (int i = 1; i < Count(); ++i)
    if (FViews[size_t(i)]->ImjW == ViewName)
      return i;
  return -1;
}

// Current-document helpers.

std::unique_ptr<TOblOkn> CreateOblOkn()
{
  // Switching off both lists of the current document means TOblBufer::Delete no longer hands them
  // elements while the new one is being built.
  if (TDraftModel* m = CurrentModel(); m && m->OknTek) {
    m->OknTek->OblOtkat->es = false;
    m->OknTek->OblVozwrat->es = false;
  }
  return std::make_unique<TOblOkn>(std::string(), 1.0);
}

TOtkat* TekOtkat()
{
  const TDraftModel* m = CurrentModel();
  return m && m->OknTek ? m->OknTek->OblOtkat.get() : nullptr;
}

TOtkat* TekVozwrat()
{
  const TDraftModel* m = CurrentModel();
  return m && m->OknTek ? m->OknTek->OblVozwrat.get() : nullptr;
}

bool PustoSloy(int n)
{
  const TDraftModel* m = CurrentModel();
  if (!m || !m->OknTek)
    return true;
  const TOblBufer* l = m->OknTek->GetBufer(n);
  return l && l->PustoS();
}

bool TekModelPlan()
{
  const TDraftModel* m = CurrentModel();
  return m && m->OknTek && m->OknTek->ModelPlan;
}

// Scale and zoom.

void SetViewMstb(bool restart, double x)
{
  // A zero scale is ignored, as it would be a divisor below.
  if (x == 0)
    return;
  TEditorContext& c = Editor();
  // The window origin is converted while the old scale is still stored. Going from scale 2 to 10
  // turns 50 into 10, and 50 * 2 equals 10 * 10, so the same place stays in view.
  c.Xokno *= c.Drafting.MstbTek / x;
  c.Yokno *= c.Drafting.MstbTek / x;
  c.Drafting.MstbTek = x;
  c.Mm2Tek = 2 / x;
  c.Dim.DimTextGap = c.Mm2Tek;
  if (restart)
    ZoomStack(0);
  else
    c.UpdateWorldWindow();
}

void ZoomStack(int a)
{
  TEditorContext& c = Editor();
  // Zero restarts the stack with the present window in slot 1. A value of 1 pushes a new level,
  // and other positive values overwrite the current one.
  if (a == 0) {
    c.MasOkno[1] = tip_okno{c.KFokno, c.Xokno, c.Yokno};
    c.NomOkno = 1;
  } else if (a > 0) {
    // At level 10 the index stops growing, so a further push replaces slot 10.
    if (a == 1 && c.NomOkno < 10)
      ++c.NomOkno;
    c.MasOkno[size_t(c.NomOkno)] = tip_okno{c.KFokno, c.Xokno, c.Yokno};
  } else {
    // -1 goes back one level but not below 1, and -11 jumps to the first; any other negative value
    // reloads the current level.
    if (a == -1 && c.NomOkno > 1)
      --c.NomOkno;
    else if (a == -11)
      c.NomOkno = 1;
    const tip_okno& t = c.MasOkno[size_t(c.NomOkno)];
    c.KFokno = t.kf_okn;
    c.Xokno = t.x_okn;
    c.Yokno = t.y_okn;
  }
  c.UpdateWorldWindow();
}

namespace {

bool FitOkn(TOblOkn& Okn)
{
  TEditorContext& c = Editor();
  bool es = false;
  Pnt p1, p2;
  Okn.Gabarit(es, p1, p2);
  if (!es)
    return false;
  const double w = p2.xp - p1.xp;
  const double h = p2.yp - p1.yp;
  const double k = FitScale(w, h);
  c.KFokno = k;
  // Centres the drawing: with p1.xp 20, width 100 and a visible width of 120, the left edge is 20
  // - 10 = 10, which at scale 2 is stored as 5.
  c.Xokno = (p1.xp - (c.ScreenMmX2 / k - w) / 2) / c.Drafting.MstbTek;
  c.Yokno = (p1.yp - (c.ScreenMmY2 / k - h) / 2) / c.Drafting.MstbTek;
  return true;
}

} // namespace

void ShowAllOkn(TOblOkn* Okn)
{
  if (!Okn || !FitOkn(*Okn))
    return;
  // The fitted window becomes the base zoom level, discarding earlier ones.
  ZoomStack(0);
  if (Okn->AdrParamCanvas)
    Editor().SaveParamCanvas(*Okn->AdrParamCanvas);
}

void ShowAllOknDraw(TOblOkn* Okn)
{
  if (!Okn)
    return;
  // Here the zoom stack and saved canvas parameters are left alone, and the document is drawn even
  // when there was nothing to fit.
  if (FitOkn(*Okn))
    Editor().UpdateWorldWindow();
  Okn->DrawAll(false);
}
