/*
 * Arranges the views and tables of a drawing sheet by docking them to the sides of nested boxes. A
 * tree of parameters, stored as XML or filled by a preset, is mirrored by a run-time tree whose
 * leaves hold the drawers. AlignDrawers makes three passes over that tree: sizes are gathered from
 * the leaves up, spare width and height are handed down, and then the drawers' elements are
 * shifted into place; DrawToObl copies the result to the document. The passes and the final
 * drawing all read the editor's current drafting scale, so it has to stay the same from the first
 * measurement to the last drawing.
 */
#include "drawings/sheets/AlignViews.h"

#include "draft2d/base/EditorContext.h"
#include "draft2d/elements/Structures.h"
#include "draft2d/model/OblBufer.h"
#include "draft2d/model/OblOkn.h"
#include "drawings/DrawingError.h"
#include "drawings/settings/PartDrawingParams.h"
#include "settings/SettingsValues.h"

#include <algorithm>
#include <cmath>

namespace {

// A size or a scale smaller than this counts as none: such an item gets no place in the layout,
// and such a scale means the sheet's own.
constexpr double Eps = 0.001;
bool Zero(double V) { return std::abs(V) < Eps; }

// One bit per side, so that SelectItems can take several sides in one mask.
unsigned Side(TAlign A) { return 1u << unsigned(A); }
constexpr unsigned TopBottom = (1u << alTop) | (1u << alBottom);
// These sides share the band between the top and bottom stacks, so they are measured together as
// one row.
constexpr unsigned Centre = (1u << alLeft) | (1u << alRight) | (1u << alClient);

// Sets the drafting scale for a scope and puts the old one back on every way out.
class TMstbScope {
public:
  // The initialiser runs before the body, so FOld gets the scale that was in force before the new
  // one is written.
  explicit TMstbScope(double Value) : FOld(Editor().Drafting.MstbTek) { Editor().Drafting.MstbTek = Value; }
  ~TMstbScope() { Editor().Drafting.MstbTek = FOld; }
  TMstbScope(const TMstbScope&) = delete;
  TMstbScope& operator=(const TMstbScope&) = delete;

private:
  double FOld;
};

// Puts the corners in order. The minimum and maximum tests and the widths used below rely on
// BottomLeft being the smaller corner on both axes.
TBoundRect2P Normal(const TBoundRect2P& R)
{
  return {{std::min(R.BottomLeft.x, R.TopRight.x), std::min(R.BottomLeft.y, R.TopRight.y)},
          {std::max(R.BottomLeft.x, R.TopRight.x), std::max(R.BottomLeft.y, R.TopRight.y)}};
}

// Extents of a drawer in main-view units, measured at its own scale when it has one.
TBoundRect2P Extents(const TCustomItemDrawer& D, double OwnMstb)
{
  if (Zero(OwnMstb))
    return Normal(D.Gabarits());
  // Read before the scope below replaces the drafting scale, because the division needs the
  // sheet's value. With a sheet scale of 0.1, a width of 50 measured at the drawer's own scale
  // becomes 500.
  const double sheet = CurrentMstbTek();
  TBoundRect2P r{};
  {
    TMstbScope scope(OwnMstb);
    r = D.Gabarits();
  }
  return Normal(r / sheet);
}

// Any tells whether A holds a box yet. Without it the zero box the callers start from would pull
// the origin into the result: a first box from 100 to 200 has to give 100 to 200, not 0 to 200.
TBoundRect2P Union(const TBoundRect2P& A, const TBoundRect2P& B, bool& Any)
{
  if (!Any) {
    Any = true;
    return Normal(B);
  }
  const TBoundRect2P b = Normal(B);
  return {{std::min(A.BottomLeft.x, b.BottomLeft.x), std::min(A.BottomLeft.y, b.BottomLeft.y)},
          {std::max(A.TopRight.x, b.TopRight.x), std::max(A.TopRight.y, b.TopRight.y)}};
}

// The source's rectangles bucketed on a uniform grid, so that a moved rectangle meets only
// the few that lie near it; touching counts as meeting.
class TRectGrid {
public:
  explicit TRectGrid(std::vector<TBoundRect2P> Rects) : FRects(std::move(Rects))
  {
    if (FRects.empty())
      return;
    bool any = false;
    for (const auto& r : FRects)
      FBox = Union(FBox, r, any);
    // About as many cells as rectangles: 100 of them give a 10 by 10 grid. The upper limit keeps
    // the cell table at 65536 entries however many there are.
    const int side = std::clamp(int(std::sqrt(double(FRects.size()))), 1, 256);
    FNx = FNy = side;
    // The lower bound keeps Range from dividing by zero when the rectangles all lie on one
    // vertical or horizontal line.
    FCw = std::max(FBox.Width() / side, 1e-9);
    FCh = std::max(FBox.Height() / side, 1e-9);
    FCells.resize(size_t(FNx) * size_t(FNy));
    // A rectangle is entered in each cell it spans, so a query needs to look at no cells but its
    // own.
    for (size_t i = 0; i < FRects.size(); ++i) {
      int x1, y1, x2, y2;
      Range(FRects[i], x1, y1, x2, y2);
      for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
          FCells[size_t(y) * size_t(FNx) + size_t(x)].push_back(i);
    }
  }

  bool Hits(const TBoundRect2P& R) const
  {
    // The empty test comes first because a grid without rectangles has no cells and Range could
    // not clamp to it. The comparisons are strict, so a rectangle that just touches the box still
    // goes on to the exact test.
    if (FRects.empty() || R.TopRight.x < FBox.BottomLeft.x || R.BottomLeft.x > FBox.TopRight.x ||
        R.TopRight.y < FBox.BottomLeft.y || R.BottomLeft.y > FBox.TopRight.y)
      return false;
    int x1, y1, x2, y2;
    Range(R, x1, y1, x2, y2);
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x)
        for (size_t i : FCells[size_t(y) * size_t(FNx) + size_t(x)])
          if (FRects[i].Intersect(R))
            return true;
    return false;
  }

private:
  void Range(const TBoundRect2P& R, int& x1, int& y1, int& x2, int& y2) const
  {
    // The far edge of the box falls one past the last cell and is clamped back: with 10 cells of
    // width 5, a point 50 from the left edge gives index 10 and becomes 9.
    const auto cx = [&](double v) { return std::clamp(int(std::floor((v - FBox.BottomLeft.x) / FCw)), 0, FNx - 1); };
    const auto cy = [&](double v) { return std::clamp(int(std::floor((v - FBox.BottomLeft.y) / FCh)), 0, FNy - 1); };
    x1 = cx(R.BottomLeft.x);
    x2 = cx(R.TopRight.x);
    y1 = cy(R.BottomLeft.y);
    y2 = cy(R.TopRight.y);
  }

  // The cells refer to these by index, so the vector must keep its order once the constructor has
  // filled the grid.
  std::vector<TBoundRect2P> FRects;
  TBoundRect2P FBox{};
  int FNx = 0, FNy = 0;
  double FCw = 1, FCh = 1;
  // Row by row: the cell in column x of row y is at y * FNx + x.
  std::vector<std::vector<size_t>> FCells;
};

// The rectangles of a drawer's single objects, recalculated on each call because the drawer may
// have moved since the last one. Factor brings them to the units in which the two drawers are
// compared.
std::vector<TBoundRect2P> ObjectRects(TCustomItemDrawer& D, double Factor)
{
  D.CalcObjectsRects();
  std::vector<TBoundRect2P> out;
  out.reserve(D.ObjectsRects().size());
  for (const auto& r : D.ObjectsRects())
    out.push_back(Normal(r / Factor));
  return out;
}

} // namespace

// ---------------------------------------------------------------------------------

void TCustomAlignObjectParams::SetAlign(TAlign Value)
{
  // Choosing a side also resets the justification along that side's axis, and alClient resets
  // both. A caller that wants another justification must set it after this call, as the presets
  // do.
  FAlign = Value;
  switch (Value) {
  case alTop: VertAlign = taAlignTop; break;
  case alBottom: VertAlign = taAlignBottom; break;
  case alLeft: HorizAlign = taLeftJustify; break;
  case alRight: HorizAlign = taRightJustify; break;
  case alClient:
    HorizAlign = taCenter;
    VertAlign = taVerticalCenter;
    break;
  default: break;
  }
}

TAlignObjectListParams& TCustomAlignObjectParams::AsList()
{
  // The check makes the static_cast below valid; a wrong kind ends in an exception, not in a
  // misread object.
  if (!List())
    throw EDrawingError("the layout item is an element, not a group");
  return static_cast<TAlignObjectListParams&>(*this);
}

TAlignObjectParams& TCustomAlignObjectParams::AsObject()
{
  if (List())
    throw EDrawingError("the layout item is a group, not an element");
  return static_cast<TAlignObjectParams&>(*this);
}

void TCustomAlignObjectParams::SaveTo(pugi::xml_node Node) const
{
  WriteSettingInt(Node, "Align", FAlign);
  WriteSettingInt(Node, "HorizAlign", HorizAlign);
  WriteSettingInt(Node, "VertAlign", VertAlign);
}

void TCustomAlignObjectParams::LoadFrom(const pugi::xml_node& Node)
{
  // The current value is the default, so a missing entry changes nothing.
  const int align = ReadSettingInt32(Node, "Align", FAlign);
  if (align >= alTop && align <= alClient)
    SetAlign(TAlign(align));
  // Read after SetAlign, which would otherwise overwrite the stored justification. Values out of
  // range are ignored.
  const int h = ReadSettingInt32(Node, "HorizAlign", HorizAlign);
  if (h >= taLeftJustify && h <= taCenter)
    HorizAlign = TAlignment(h);
  const int v = ReadSettingInt32(Node, "VertAlign", VertAlign);
  if (v >= taAlignTop && v <= taVerticalCenter)
    VertAlign = TVerticalAlignment(v);
  // A side the layout cannot use falls back to the top one.
  if (align < alTop || align > alClient)
    SetAlign(alTop);
}

void TAlignObjectParams::SaveTo(pugi::xml_node Node) const
{
  TCustomAlignObjectParams::SaveTo(Node);
  WriteSettingInt(Node, "ObjectType", ObjectType);
  WriteSettingFloat(Node, "MstbItem", MstbItem);
}

void TAlignObjectParams::LoadFrom(const pugi::xml_node& Node)
{
  TCustomAlignObjectParams::LoadFrom(Node);
  // A number outside the known types leaves the item with the type it was created with.
  const int t = ReadSettingInt32(Node, "ObjectType", ObjectType);
  if (t >= otNone && t <= oTTablePlasticsListDrawer)
    ObjectType = TAlignObjectType(t);
  MstbItem = ReadSettingFloat(Node, "MstbItem", MstbItem);
}

TAlignObjectListParams& TAlignObjectListParams::AddGroup()
{
  // The vector holds pointers, so the returned reference stays good while further items are added.
  // It ends when the item is removed or the list is cleared or loaded again.
  FItems.push_back(std::make_unique<TAlignObjectListParams>());
  return static_cast<TAlignObjectListParams&>(*FItems.back());
}

TAlignObjectParams& TAlignObjectListParams::AddObject(TAlignObjectType AType)
{
  FItems.push_back(std::make_unique<TAlignObjectParams>(AType));
  return static_cast<TAlignObjectParams&>(*FItems.back());
}

int TAlignObjectListParams::IndexOf(const TCustomAlignObjectParams& Item) const
{
  for (size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i].get() == &Item)
      return int(i);
  return -1;
}

void TAlignObjectListParams::Remove(const TCustomAlignObjectParams& Item)
{
  // Items are matched by address, not by content, and one that is not a direct child of this group
  // is ignored. A match is destroyed here, so Item must not be used afterwards.
  const int i = IndexOf(Item);
  if (i >= 0)
    FItems.erase(FItems.begin() + i);
}

void TAlignObjectListParams::Exchange(int I, int J)
{
  // An index out of range, negative ones included, makes at() throw std::out_of_range.
  std::swap(FItems.at(size_t(I)), FItems.at(size_t(J)));
}

void TAlignObjectListParams::SaveTo(pugi::xml_node Node) const
{
  TCustomAlignObjectParams::SaveTo(Node);
  // The order of the nodes is the order of the items, and that decides which item of a side is
  // placed nearest to the edge.
  pugi::xml_node items = Node.append_child("Items");
  for (const auto& item : FItems)
    item->SaveTo(items.append_child(item->List() ? "GroupItem" : "Item"));
}

void TAlignObjectListParams::LoadFrom(const pugi::xml_node& Node)
{
  TCustomAlignObjectParams::LoadFrom(Node);
  // Loading replaces the items; references to the earlier ones end here.
  FItems.clear();
  for (pugi::xml_node child : Node.child("Items").children()) {
    // The node name alone tells a group from an element. Nodes with other names are skipped.
    const std::string name = child.name();
    if (name == "GroupItem")
      AddGroup().LoadFrom(child);
    else if (name == "Item")
      AddObject(otNone).LoadFrom(child);
  }
}

// Depends on PagesCount, which must therefore be set first: page 2 is accepted when there are two
// pages and becomes 1 when there is one.
void TAlignViewsModelParams::SetPageIndex(int Value) { FPageIndex = (Value >= 1 && Value <= PagesCount) ? Value : 1; }

TAlignObjectParams* TAlignViewsModelParams::FindItem(TAlignObjectType AType) const
{
  // Depth first in item order, so the first match wins. The lambda receives itself as a parameter
  // because it cannot refer to itself by name.
  const auto walk = [AType](const TAlignObjectListParams& L, const auto& self) -> TAlignObjectParams* {
    for (int i = 0; i < L.Count(); ++i) {
      TCustomAlignObjectParams& item = L.Items(i);
      if (item.List()) {
        if (auto* found = self(item.AsList(), self))
          return found;
      } else if (item.AsObject().ObjectType == AType)
        return &item.AsObject();
    }
    return nullptr;
  };
  return walk(*this, walk);
}

void TAlignViewsModelParams::Assign(const TAlignViewsModelParams& Source)
{
  // The tree is copied by writing it to a temporary document and reading it back, which gives this
  // model items of its own. The document is complete before the old items are cleared.
  pugi::xml_document doc;
  pugi::xml_node node = doc.append_child("Model");
  Source.SaveTo(node);
  LoadFrom(node);
  ViewsOffset = Source.ViewsOffset;
  // The page count is not part of the XML, and it has to be in place before SetPageIndex checks
  // the index against it.
  PagesCount = Source.PagesCount;
  SetPageIndex(Source.PageIndex());
}

void TAlignViewsModelParams::SaveTo(pugi::xml_node Node) const
{
  // Whatever the node held before is dropped, so saving twice to one node does not leave two sets
  // of items.
  while (Node.first_child())
    Node.remove_child(Node.first_child());
  WriteSettingFloat(Node, "ViewsOffset", ViewsOffset);
  TAlignObjectListParams::SaveTo(Node);
}

void TAlignViewsModelParams::LoadFrom(const pugi::xml_node& Node)
{
  // A missing offset becomes 10 and does not keep the current value, unlike the settings of the
  // items.
  ViewsOffset = ReadSettingFloat(Node, "ViewsOffset", 10);
  TAlignObjectListParams::LoadFrom(Node);
}

namespace {

// HorizAlign is set last, in line with the rule that SetAlign comes before the justification.
void CentredTop(TAlignObjectListParams& G, std::initializer_list<TAlignObjectType> Types)
{
  for (TAlignObjectType t : Types) {
    TAlignObjectParams& o = G.AddObject(t);
    o.SetAlign(alTop);
    o.HorizAlign = taCenter;
  }
}

} // namespace

void TAlignViewsPage1::Init()
{
  Clear();
  PagesCount = 2;
  SetPageIndex(1);
  SetAlign(alClient);
  // Both groups of this page are docked to the right. The one added first takes the right edge and
  // the second stands to the left of it, so the order of the two AddGroup calls matters.
  TAlignObjectListParams& right = AddGroup();
  right.SetAlign(alRight);
  right.VertAlign = taAlignBottom;
  TAlignObjectListParams& tables = right.AddGroup();
  tables.SetAlign(alTop);
  tables.HorizAlign = taRightJustify;
  CentredTop(tables, {oTTableFGRDrawer, oTTableHolesCoordDrawer, oTCutsViewDrawer});
  // Index 2 is the cuts view, the third type in the list above; the index has to follow if that
  // list is reordered.
  tables.Items(2).AsObject().MstbItem = 1;
  TAlignObjectParams& stamp = right.AddObject(oTShtampDrawer);
  stamp.SetAlign(alBottom);
  stamp.HorizAlign = taRightJustify;

  TAlignObjectListParams& left = AddGroup();
  left.SetAlign(alRight);
  left.VertAlign = taAlignTop;
  CentredTop(left, {oTContourDrawers});
  TAlignObjectListParams& below = left.AddGroup();
  below.SetAlign(alTop);
  below.HorizAlign = taCenter;
  CentredTop(below, {oTPanelBentViewDrawer, oTTableButtsListDrawer, oTTablePlasticsListDrawer, oTSpecificSheetDrawer});
}

void TAlignViewsPage2::Init()
{
  Clear();
  PagesCount = 2;
  SetPageIndex(2);
  SetAlign(alClient);
  CentredTop(*this, {oTSpecificSheetDrawer, oTTableButtsListDrawer, oTTablePlasticsListDrawer});
  // The three hole and cut items form a group so that they take one place in the page's stack.
  // Inside it they stand in a row from right to left.
  TAlignObjectListParams& holes = AddGroup();
  holes.SetAlign(alTop);
  for (TAlignObjectType t : {oTTableFGRDrawer, oTTableHolesCoordDrawer, oTCutsViewDrawer}) {
    TAlignObjectParams& o = holes.AddObject(t);
    o.SetAlign(alRight);
    o.VertAlign = taAlignTop;
    if (t == oTCutsViewDrawer)
      o.MstbItem = 1;
  }
  CentredTop(*this, {oTPanelBentViewDrawer});
  TAlignObjectParams& stamp = AddObject(oTShtampDrawer);
  stamp.SetAlign(alBottom);
  stamp.HorizAlign = taRightJustify;
}

// The names are matched exactly, and both templates share the same two layouts. An unknown name
// gives null, which the caller has to check.
std::unique_ptr<TAlignViewsModelParams> MakeAlignViewsPreset(const std::string& Name)
{
  std::unique_ptr<TAlignViewsModelParams> p;
  if (Name == "TAlignViewsTemplate1.TPage1" || Name == "TAlignViewsTemplate2.TPage1")
    p = std::make_unique<TAlignViewsPage1>();
  else if (Name == "TAlignViewsTemplate1.TPage2" || Name == "TAlignViewsTemplate2.TPage2")
    p = std::make_unique<TAlignViewsPage2>();
  if (p)
    p->Init();
  return p;
}

// ---------------------------------------------------------------------------------

void TCustomAlignObject::DrawRect(TOblBufer& Layer, TColor Color)
{
  GabsReal().Draw(Layer, Color);
  GabsMax().Draw(Layer, Color);
}

bool TAlignObject::OwnScale() const { return !Zero(ObjParams().MstbItem); }

void TAlignObject::DrawTo(TOblBufer& Buffer) const
{
  if (Drawer)
    Drawer->DrawTo(Buffer);
}

// An element without a drawer has an empty box, which SelectItems leaves out of the layout.
TBoundRect2P TAlignObject::GabsReal() const
{
  if (!Drawer)
    return {};
  return Extents(*Drawer, OwnScale() ? ObjParams().MstbItem : 0);
}

TBoundRect2P TAlignObject::GabsMax()
{
  // A single element has no spare room around it, so its largest box is its real one.
  FGabsMax = GabsReal();
  return FGabsMax;
}

void TAlignObject::MoveElements(const T2DPoint& Shift)
{
  T2DPoint s = Shift;
  // The shift comes in the layout's units, while an element with its own scale is moved in smaller
  // steps: at a sheet scale of 0.1 a shift of 100 moves its contents by 10. FTransform sums the
  // shifts as they were applied.
  if (OwnScale())
    s = {s.x * CurrentMstbTek(), s.y * CurrentMstbTek()};
  FTransform = {FTransform.x + s.x, FTransform.y + s.y};
  if (Drawer)
    Drawer->DrBufer().MoveElements(s.x, s.y, false);
}

// An element whose drawer is empty counts as hidden, so it takes neither room nor a gap.
bool TAlignObject::Show() const { return Drawer && Drawer->DrBufer().Count() > 0 && Visible; }

TAlignObjectList::TAlignObjectList(const TAlignObjectListParams& AParams) : TCustomAlignObject(AParams)
{
  // The run-time items follow the order of the parameters. FModel cannot be set yet, as the tree
  // is still being built; the model's constructor does it afterwards.
  for (int i = 0; i < AParams.Count(); ++i) {
    TCustomAlignObjectParams& p = AParams.Items(i);
    if (p.List())
      FItems.push_back(std::make_unique<TAlignObjectList>(p.AsList()));
    else
      FItems.push_back(std::make_unique<TAlignObject>(p.AsObject()));
  }
}

void TAlignObjectList::DrawTo(TOblBufer& Buffer) const
{
  for (const auto& item : FItems) {
    if (!item->Show())
      continue;
    auto* obj = dynamic_cast<TAlignObject*>(item.get());
    if (!obj || !obj->OwnScale()) {
      item->DrawTo(Buffer);
      continue;
    }
    // Drawn at its own scale: brought to the sheet's about the origin.
    TOblBufer scratch(ScratchLayerNumber);
    obj->DrawTo(scratch);
    // With an item scale of 1 on a sheet of 0.1 the contents are enlarged 10 times.
    const double k = obj->ObjParams().MstbItem / CurrentMstbTek();
    TOblWriteGuard guard(&Buffer);
    for (int i = 0; i < scratch.Count(); ++i)
      scratch.Items(i)->Affin(false, 0, 0, 0, k, Pnt{0, 0}, true);
  }
}

TBoundRect2P TAlignObjectList::GabsReal() const
{
  TBoundRect2P r{};
  bool any = false;
  for (const auto& item : FItems)
    if (item->Show())
      r = Union(r, item->GabsReal(), any);
  return r;
}

// Grows the real box to the sizes found by CalcMaxSizes and Spread, holding the justified edge
// still. A box from 10 to 70 with a largest width of 100 becomes 10 to 110 when left justified,
// -30 to 70 when right justified and -10 to 90 when centred. DoAlign takes the result as the room
// to fill.
TBoundRect2P TAlignObjectList::GabsMax()
{
  TBoundRect2P r{};
  bool any = false;
  for (const auto& item : FItems)
    if (item->Show())
      r = Union(r, item->GabsMax(), any);
  if (!any) {
    FGabsMax = {};
    return FGabsMax;
  }
  const double w = r.Width(), h = r.Height();
  const double W = std::max(w, FMaxWidth), H = std::max(h, FMaxHeight);
  const TCustomAlignObjectParams& p = *FParams;
  switch (p.HorizAlign) {
  case taLeftJustify: r.TopRight.x = r.BottomLeft.x + W; break;
  case taRightJustify: r.BottomLeft.x = r.TopRight.x - W; break;
  case taCenter:
    r.BottomLeft.x -= (FMaxWidth - w) / 2;
    r.TopRight.x += (FMaxWidth - w) / 2;
    break;
  }
  switch (p.VertAlign) {
  // Y grows upwards here: the top edge stays and the bottom one moves down.
  case taAlignTop: r.BottomLeft.y = r.TopRight.y - H; break;
  case taAlignBottom: r.TopRight.y = r.BottomLeft.y + H; break;
  case taVerticalCenter:
    r.TopRight.y += (FMaxHeight - h) / 2;
    r.BottomLeft.y -= (FMaxHeight - h) / 2;
    break;
  }
  FGabsMax = r;
  return FGabsMax;
}

void TAlignObjectList::MoveElements(const T2DPoint& Shift)
{
  for (const auto& item : FItems)
    if (item->Show())
      item->MoveElements(Shift);
}

void TAlignObjectList::ResetTransform()
{
  for (const auto& item : FItems)
    item->ResetTransform();
}

bool TAlignObjectList::Show() const
{
  // A group without items counts as shown, which any_of alone would deny. It still gets no place,
  // since SelectItems drops boxes of zero size.
  return FItems.empty() || std::any_of(FItems.begin(), FItems.end(), [](const auto& i) { return i->Show(); });
}

// Collects either the elements or the groups, never both, through all levels. Inner groups come
// before the group that holds them, and the list it is called on is not included.
void TAlignObjectList::GetAllItems(std::vector<TCustomAlignObject*>& Out, bool Groups) const
{
  for (const auto& item : FItems) {
    if (auto* g = dynamic_cast<TAlignObjectList*>(item.get())) {
      g->GetAllItems(Out, Groups);
      if (Groups)
        Out.push_back(g);
    } else if (!Groups)
      Out.push_back(item.get());
  }
}

TAlignObjectList* TAlignObjectList::FindItemOwner(const TCustomAlignObject& Item)
{
  for (const auto& item : FItems)
    if (item.get() == &Item)
      return this;
  for (const auto& item : FItems)
    if (auto* g = dynamic_cast<TAlignObjectList*>(item.get()))
      if (auto* owner = g->FindItemOwner(Item))
        return owner;
  return nullptr;
}

void TAlignObjectList::MoveItem(TCustomAlignObject& Item)
{
  // The search starts at the root, so an item can be taken out of a group anywhere in the tree.
  TAlignObjectList* root = FModel ? static_cast<TAlignObjectList*>(FModel) : this;
  TAlignObjectList* owner = root->FindItemOwner(Item);
  if (!owner)
    return;
  auto it = std::find_if(owner->FItems.begin(), owner->FItems.end(), [&](const auto& p) { return p.get() == &Item; });
  // Ownership is taken out before the slot is erased; erasing first would destroy the item. It
  // goes to the end of this list and is therefore the last to be placed on its side.
  std::unique_ptr<TCustomAlignObject> held = std::move(*it);
  owner->FItems.erase(it);
  FItems.push_back(std::move(held));
}

std::vector<TCustomAlignObject*> TAlignObjectList::SelectItems(unsigned SideMask) const
{
  std::vector<TCustomAlignObject*> out;
  for (const auto& item : FItems) {
    // The result keeps the order of FItems. Hidden items and those with no width or no height are
    // left out, so they cause no gaps either.
    if (!item->Show() || !(SideMask & Side(item->Params().Align())))
      continue;
    const TBoundRect2P r = item->GabsReal();
    if (!Zero(r.Width()) && !Zero(r.Height()))
      out.push_back(item.get());
  }
  return out;
}

namespace {

void ItemSize(TCustomAlignObject& Item, double& W, double& H)
{
  // For a group this is the size stored by CalcMaxSizes, which must already have run on it.
  if (auto* g = dynamic_cast<TAlignObjectList*>(&Item)) {
    W = g->MaxWidth();
    H = g->MaxHeight();
  } else {
    const TBoundRect2P r = Item.GabsMax();
    W = r.Width();
    H = r.Height();
  }
}

// A stack of items: the largest size across it and the sum along it, with a gap between
// the items that have a size along it.
void Measure(const std::vector<TCustomAlignObject*>& Items, bool Vertical, double Gap, double& Across, double& Along)
{
  int n = 0;
  for (auto* item : Items) {
    double w, h;
    ItemSize(*item, w, h);
    const double along = Vertical ? h : w;
    // Both results are added to what the caller passes in, so they have to start at zero.
    Across = std::max(Across, Vertical ? w : h);
    Along += along;
    n += Zero(along) ? 0 : 1;
  }
  // Three items of 40, 30 and 30 with a gap of 5 give 110. The lower bound keeps an empty stack
  // from losing a gap.
  Along += Gap * std::max(n - 1, 0);
}

} // namespace

void TAlignObjectList::CalcMaxSizes()
{
  // Inner groups first, because ItemSize reads their stored sizes below.
  for (const auto& item : FItems)
    if (auto* g = dynamic_cast<TAlignObjectList*>(item.get()))
      g->CalcMaxSizes();
  const double gap = FModel ? FModel->Gap() : 0;
  // Cleared on each run, since Measure adds to these fields and Spread may have enlarged them.
  FMaxWidth = FMaxHeight = FCenterMaxHeight = 0;
  double row = 0;
  Measure(SelectItems(TopBottom), true, gap, FMaxWidth, FMaxHeight);
  // For a row, the size across is its height and the size along is its width.
  Measure(SelectItems(Centre), false, gap, FCenterMaxHeight, row);
  FMaxWidth = std::max(FMaxWidth, row);
  // The middle band is added to the height along with the gap that parts it from a stack: a top
  // stack of 40 over a band of 100 with a gap of 10 gives 150.
  if (!Zero(FCenterMaxHeight)) {
    FMaxHeight += FCenterMaxHeight;
    if (!SelectItems(Side(alTop)).empty())
      FMaxHeight += gap;
    if (!SelectItems(Side(alBottom)).empty())
      FMaxHeight += gap;
  }
}

// Hands the group's size down: groups in the top and bottom stacks get its full width, those in
// the middle band the band's height. Sizes only grow here.
void TAlignObjectList::Spread()
{
  for (auto* item : SelectItems(TopBottom))
    if (auto* g = dynamic_cast<TAlignObjectList*>(item))
      g->FMaxWidth = std::max(g->FMaxWidth, FMaxWidth);
  for (auto* item : SelectItems(Centre))
    if (auto* g = dynamic_cast<TAlignObjectList*>(item))
      g->FMaxHeight = std::max(g->FMaxHeight, FCenterMaxHeight);
  // The children are enlarged before the recursion, so that each passes on its new size and not
  // the one it measured for itself.
  for (const auto& item : FItems)
    if (auto* g = dynamic_cast<TAlignObjectList*>(item.get()))
      g->Spread();
}

void TAlignObjectList::DoAlign()
{
  // Inner groups are arranged first, so that from here on each moves as one settled block.
  for (const auto& item : FItems)
    if (auto* g = dynamic_cast<TAlignObjectList*>(item.get()); g && g->Show())
      g->DoAlign();
  // The part of the group's box not yet taken. It shrinks as items are placed.
  TBoundRect2P free = Normal(GabsMax());
  if (free.TopRight.x - free.BottomLeft.x <= 0 || free.TopRight.y - free.BottomLeft.y <= 0)
    return;
  const double gap = FModel ? FModel->Gap() : 0;
  // The order sets who gets the room: top and bottom take the full width, left and right share
  // what remains between them, and alClient comes last.
  for (TAlign side : {alTop, alBottom, alLeft, alRight, alClient}) {
    const auto items = SelectItems(Side(side));
    // Holds what has already been placed on this side, for the next item to be set off from. Each
    // side starts with an empty one.
    TCustomItemDrawer placed;
    for (size_t k = 0; k < items.size(); ++k) {
      TCustomAlignObject& item = *items[k];
      T2DPoint s{};
      // First the position across the direction of stacking; the position along it follows in a
      // second move.
      TDrawersAligner::MoveItemAlignment(free, Normal(item.GabsReal()), s, item.Params());
      item.MoveElements(s);
      TBoundRect2P r = Normal(item.GabsReal());
      // The first shift has already been carried out, so it must not be applied again with the
      // second.
      s = {};
      // The first item of a side goes right against the edge of the free box, without a gap; later
      // ones keep the gap to those before them.
      if (k == 0) {
        switch (side) {
        case alTop: s.y = free.TopRight.y - r.TopRight.y; break;
        case alBottom: s.y = free.BottomLeft.y - r.BottomLeft.y; break;
        case alLeft: s.x = free.BottomLeft.x - r.BottomLeft.x; break;
        case alRight: s.x = free.TopRight.x - r.TopRight.x; break;
        default: s = {free.Center().x - r.Center().x, free.Center().y - r.Center().y}; break;
        }
      } else if (auto* obj = dynamic_cast<TAlignObject*>(&item)) {
        TDrawersAligner::MoveItemOffset(placed, *obj->Drawer, s, false,
                                        obj->OwnScale() ? obj->ObjParams().MstbItem : 0, gap, side);
      } else {
        // A group has no drawer of its own, so its contents are drawn into a temporary one. DrawTo
        // has already brought them to the sheet's scale, hence the 0 passed as scale.
        TCustomItemDrawer group;
        item.DrawTo(group.DrBufer());
        TDrawersAligner::MoveItemOffset(placed, group, s, false, 0, gap, side);
      }
      item.MoveElements(s);
      if (k + 1 < items.size())
        item.DrawTo(placed.DrBufer());
      // The free box loses the item and, for later items, the gap before it.
      r = Normal(item.GabsReal());
      switch (side) {
      // With the free top at 200, a first item 40 high leaves 160 by either term. A second one 30
      // high behind a gap of 10 ends at 120, while the subtraction alone gives 130; the minimum
      // takes 120 and so counts the gap.
      case alTop: free.TopRight.y = std::min(free.TopRight.y - r.Height(), r.BottomLeft.y); break;
      case alBottom: free.BottomLeft.y = std::max(free.BottomLeft.y + r.Height(), r.TopRight.y); break;
      case alLeft: free.BottomLeft.x = std::max(free.BottomLeft.x + r.Width(), r.TopRight.x); break;
      case alRight: free.TopRight.x = std::min(free.TopRight.x - r.Width(), r.BottomLeft.x); break;
      default: free = {}; break;
      }
    }
  }
}

TAlignViewsModel::TAlignViewsModel(const TAlignViewsModelParams& AParams) : TAlignObjectList(AParams)
{
  std::vector<TCustomAlignObject*> all;
  GetAllItems(all, false);
  GetAllItems(all, true);
  // Done once the whole tree exists, so that each group can reach the gap and the root.
  for (auto* o : all)
    o->FModel = this;
  // GetAllItems does not return the list it is called on, so the model has to be set separately.
  FModel = this;
}

double TAlignViewsModel::Gap() const { return ModelParams().ViewsOffset / CurrentMstbTek(); }

TAlignObject* TAlignViewsModel::FindItem(TAlignObjectType AType) const
{
  std::vector<TCustomAlignObject*> all;
  GetAllItems(all, false);
  for (auto* o : all)
    if (auto* e = static_cast<TAlignObject*>(o); e->ObjParams().ObjectType == AType)
      return e;
  return nullptr;
}

// A flag sends an element to the next sheet. Without Invert the unflagged elements are shown, with
// it the flagged ones, so two pages given the same flags share them out with none shown twice.
// Types not listed here, such as the contours and the stamp, keep their visibility.
void TAlignViewsModel::SetVisible(const TCreateDrawingsParamsDrawingElemsPage& F, bool Invert)
{
  const std::pair<TAlignObjectType, bool> flags[] = {
      {oTPanelBentViewDrawer, F.PanelBentNextList}, {oTTableHolesCoordDrawer, F.TableHolesCoordNextList},
      {oTTableFGRDrawer, F.HolesFRGTableNextList},  {oTCutsViewDrawer, F.CutsNextList},
      {oTTableButtsListDrawer, F.ButtsNextList},    {oTSpecificSheetDrawer, F.TableOperNextList},
      {oTTablePlasticsListDrawer, F.PlasticsTableNextList}};
  for (const auto& [type, flag] : flags) {
    TAlignObject* e = FindItem(type);
    // The layout must contain each listed type, even one that will be hidden.
    if (!e)
      throw EDrawingError("the sheet layout lacks an element of type " + std::to_string(int(type)));
    e->Visible = Invert ? flag : !flag;
  }
}

void TAlignViewsModel::AlignDrawers()
{
  // The order is fixed: Spread enlarges the sizes CalcMaxSizes has found, and DoAlign takes its
  // room from both.
  CalcMaxSizes();
  Spread();
  DoAlign();
}

void TAlignViewsModel::DrawToObl(TOblOkn& Doc)
{
  std::vector<TCustomAlignObject*> all;
  GetAllItems(all, false);
  for (auto* o : all) {
    auto* e = static_cast<TAlignObject*>(o);
    if (!e->Show())
      continue;
    // An element may have a target of its own; the others go to the document's current buffer, and
    // without one they are not drawn.
    TOblBufer* target = e->DrawObl ? e->DrawObl : Doc.TekBufer();
    if (target)
      e->DrawTo(*target);
  }
  if (!DrawGabarits || !Doc.TekBufer())
    return;
  DrawRect(*Doc.TekBufer(), 0x00FFFF);
  std::vector<TCustomAlignObject*> groups;
  GetAllItems(groups, true);
  for (auto* g : groups)
    if (g->Show())
      g->DrawRect(*Doc.TekBufer(), 0xFFFF00);
}

// ---------------------------------------------------------------------------------

void TDrawersAligner::MoveItemAlignment(const TBoundRect2P& Box, const TBoundRect2P& Moved, T2DPoint& Shift,
                                        const TCustomAlignObjectParams& Obj)
{
  const TBoundRect2P b = Normal(Box), m = Normal(Moved);
  Shift = {};
  switch (Obj.Align()) {
  case alTop:
  case alBottom:
    Shift.x = Obj.HorizAlign == taLeftJustify    ? b.BottomLeft.x - m.BottomLeft.x
              : Obj.HorizAlign == taRightJustify ? b.TopRight.x - m.TopRight.x
                                                 : b.Center().x - m.Center().x;
    break;
  case alLeft:
  case alRight:
    Shift.y = Obj.VertAlign == taAlignTop      ? b.TopRight.y - m.TopRight.y
              : Obj.VertAlign == taAlignBottom ? b.BottomLeft.y - m.BottomLeft.y
                                               : b.Center().y - m.Center().y;
    break;
  case alClient: Shift = {b.Center().x - m.Center().x, b.Center().y - m.Center().y}; break;
  default: break;
  }
}

// Sets Moved beside everything in Source, on the side away from the edge they are docked to. One
// component of Shift is written, the one along the travel; the other is kept and counts in the
// collision test. With Approach, Moved is then slid back towards Source until their single objects
// meet, so it can use hollows in Source's outline.
void TDrawersAligner::MoveItemOffset(TCustomItemDrawer& Source, TCustomItemDrawer& Moved, T2DPoint& Shift,
                                     bool Approach, double MovedMstb, double Gap, TAlign Side)
{
  const TBoundRect2P s = Normal(Source.Gabarits());
  const TBoundRect2P m = Extents(Moved, MovedMstb);
  const bool vertical = Side == alTop || Side == alBottom;
  double base = 0;
  switch (Side) {
  // With Source's bottom at 100, Moved's top at 150 and a gap of 10 the shift is -60, which puts
  // the top at 90.
  case alTop: base = s.BottomLeft.y - m.TopRight.y - Gap; break;
  case alBottom: base = Gap + s.TopRight.y - m.BottomLeft.y; break;
  case alLeft: base = Gap + s.TopRight.x - m.BottomLeft.x; break;
  case alRight: base = s.BottomLeft.x - m.TopRight.x - Gap; break;
  default: return;
  }
  (vertical ? Shift.y : Shift.x) = base;
  if (!Approach)
    return;
  const double extent = vertical ? m.Height() : m.Width();
  // Nothing to step by: a drawing flat along the travel keeps the plain offset.
  if (Zero(extent))
    return;
  // How far Moved may slide from the plain offset: until its leading edge is level with the far
  // edge of Source. The sign gives the direction, upwards for alTop.
  double travel = 0;
  switch (Side) {
  case alTop: travel = s.TopRight.y - (m.TopRight.y + base); break;
  case alBottom: travel = s.BottomLeft.y - (m.BottomLeft.y + base); break;
  case alLeft: travel = s.BottomLeft.x - (m.BottomLeft.x + base); break;
  default: travel = s.TopRight.x - (m.TopRight.x + base); break;
  }
  // Each step is at most a third of Moved's own extent, so that it does not leap over objects on
  // its way. A travel of 210 with an extent of 50 gives 13 steps of about 16.
  const int steps = int(std::ceil(std::abs(travel) / extent * 3));
  const double sheet = CurrentMstbTek();
  const TRectGrid source(ObjectRects(Source, sheet));
  const std::vector<TBoundRect2P> moved = ObjectRects(Moved, Zero(MovedMstb) ? sheet : MovedMstb * sheet);
  const T2DPoint fixed = vertical ? T2DPoint{Shift.x, 0} : T2DPoint{0, Shift.y};
  // t is counted from the plain offset, so 0 is the position without any approach.
  const auto collides = [&](double t) {
    const double d = base + t;
    const T2DPoint o = vertical ? T2DPoint{fixed.x, d} : T2DPoint{d, fixed.y};
    for (const auto& r : moved)
      if (source.Hits({{r.BottomLeft.x + o.x, r.BottomLeft.y + o.y}, {r.TopRight.x + o.x, r.TopRight.y + o.y}}))
        return true;
    return false;
  };
  // lo is the last position found free and hi the first that collides, or the full travel if none
  // does.
  double lo = 0, hi = travel;
  for (int k = 0; k <= steps; ++k) {
    // With no travel there are no steps, and the test avoids dividing by zero.
    const double t = steps == 0 ? 0 : travel / steps * k;
    if (collides(t)) {
      hi = t;
      break;
    }
    lo = t;
  }
  double mid = lo;
  // Eleven halvings narrow the last step about 2000 times: a step of 16 is settled to within
  // 0.008.
  for (int i = 0; i < 11; ++i) {
    mid = (lo + hi) / 2;
    (collides(mid) ? hi : lo) = mid;
  }
  double result = base + mid;
  // mid is practically the point of contact, so the gap is put back in the direction away from
  // Source.
  switch (Side) {
  case alTop: result -= Gap; break;
  case alBottom: result += Gap; break;
  case alLeft: result += Gap; break;
  default: result -= Gap; break;
  }
  (vertical ? Shift.y : Shift.x) = result;
}
