#include "drawings/sheets/PanelPreparation.h"

#include "draft2d/base/EditorContext.h"
#include "drawings/DrawingError.h"
#include "drawings/sheets/DrawingObjects.h"
#include "furniture/FurnPanel.h"
#include "furniture/FurnitureModel.h"
#include "geometry/ElemList2D.h"
#include "services/Localization.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <unordered_map>
#include <vector>

namespace {

bool Near(const TVector3d& A, const TVector3d& B)
{
  return std::abs(A.x - B.x) < Eps && std::abs(A.y - B.y) < Eps && std::abs(A.z - B.z) < Eps;
}

// A shaped hole or one the user hid is drawn as it is.
bool Mergeable(const TDrilledHole& H) { return !H.Contour() && IsCheckedHole(H); }

// Sizes within the tolerance count as equal.
bool NotWider(const THole& A, const THole& B) { return A.Diameter() - B.Diameter() < Eps; }
bool NotDeeper(const THole& A, const THole& B) { return A.Depth() - B.Depth() < Eps; }

// Two halves drilled from opposite sides, each starting where the other ends. True when
// Later is to go; Earlier keeps the wider of the two.
bool MergeOpposed(TDrilledHole& Earlier, const TDrilledHole& Later)
{
  if (!Near(Later.Position(), Earlier.EndPosition()) || !Near(Earlier.Position(), Later.EndPosition()))
    return false;
  if (Earlier.Radius() < Later.Radius())
    Earlier.Assign(Later);
  return true;
}

// Holes at one place and in one direction. True when Q is to go; S may take Q's data.
bool MergeDuplicate(TDrilledHole& S, const TDrilledHole& Q)
{
  if (THoleType::CompareHoles(S, Q))
    return true;
  if (!Near(S.Position(), Q.Position()) || !Near(S.Direction(), Q.Direction()))
    return false;
  if (S.DrillMode() != Q.DrillMode()) {
    // A blind hole no wider and no deeper than a through one is inside it.
    if (S.DrillMode() == hdmBlind && Q.DrillMode() == hdmThrough && NotWider(S, Q) && NotDeeper(S, Q)) {
      S.Assign(Q);
      return true;
    }
    return Q.DrillMode() == hdmBlind && S.DrillMode() == hdmThrough && NotWider(Q, S) && NotDeeper(Q, S);
  }
  if (S.DrillMode() == hdmThrough) {
    if (Q.Radius() > S.Radius())
      S.SetRadius(Q.Radius());
    return true;
  }
  if (NotWider(S, Q) && NotDeeper(S, Q)) {
    S.Assign(Q);
    return true;
  }
  return NotWider(Q, S) && NotDeeper(Q, S);
}

// The mergeable holes by position in cells of 1 mm, so that the holes within the
// tolerance of a point are found among a few cells. Points the cells cannot number
// (not finite, or too far out) are kept aside and offered to every search.
class THoleGrid {
public:
  static constexpr double Cell = 1.0;
  static constexpr double Range = 1e12;

  explicit THoleGrid(int Count) : FAt(static_cast<size_t>(Count)) {}

  void Add(int Index, const TVector3d& P)
  {
    TKey k;
    std::vector<int>& bucket = KeyOf(P, k) ? FCells[k] : FLoose;
    bucket.push_back(Index);
    FAt[static_cast<size_t>(Index)] = P;
  }

  void Remove(int Index)
  {
    TKey k;
    const TVector3d& p = FAt[static_cast<size_t>(Index)];
    std::vector<int>* bucket = &FLoose;
    if (KeyOf(p, k)) {
      auto it = FCells.find(k);
      if (it == FCells.end())
        return;
      bucket = &it->second;
    }
    bucket->erase(std::remove(bucket->begin(), bucket->end(), Index), bucket->end());
  }

  // The hole's position may have changed with the data it took.
  void Update(int Index, const TVector3d& P)
  {
    if (FAt[static_cast<size_t>(Index)].x == P.x && FAt[static_cast<size_t>(Index)].y == P.y &&
        FAt[static_cast<size_t>(Index)].z == P.z)
      return;
    Remove(Index);
    Add(Index, P);
  }

  // The holes below Limit that may lie within the tolerance of P, ascending. False when
  // P itself cannot be placed: the caller then has to try every hole.
  bool Candidates(const TVector3d& P, int Limit, std::vector<int>& Out) const
  {
    Out.clear();
    int64_t lo[3], hi[3];
    const double v[3] = {P.x, P.y, P.z};
    for (int a = 0; a < 3; ++a) {
      if (!Placeable(v[a]))
        return false;
      lo[a] = static_cast<int64_t>(std::floor((v[a] - Eps) / Cell));
      hi[a] = static_cast<int64_t>(std::floor((v[a] + Eps) / Cell));
    }
    for (int64_t x = lo[0]; x <= hi[0]; ++x)
      for (int64_t y = lo[1]; y <= hi[1]; ++y)
        for (int64_t z = lo[2]; z <= hi[2]; ++z) {
          auto it = FCells.find(TKey{x, y, z});
          if (it != FCells.end())
            Collect(it->second, Limit, Out);
        }
    Collect(FLoose, Limit, Out);
    std::sort(Out.begin(), Out.end());
    return true;
  }

private:
  struct TKey {
    int64_t X, Y, Z;
    bool operator==(const TKey&) const = default;
  };
  struct THash {
    size_t operator()(const TKey& K) const
    {
      uint64_t h = static_cast<uint64_t>(K.X) * 0x9E3779B97F4A7C15ull;
      h ^= static_cast<uint64_t>(K.Y) * 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2);
      h ^= static_cast<uint64_t>(K.Z) * 0x165667B19E3779F9ull + (h << 6) + (h >> 2);
      return static_cast<size_t>(h);
    }
  };

  static bool Placeable(double V) { return std::isfinite(V) && std::abs(V) < Range; }

  static bool KeyOf(const TVector3d& P, TKey& K)
  {
    if (!Placeable(P.x) || !Placeable(P.y) || !Placeable(P.z))
      return false;
    K = {static_cast<int64_t>(std::floor(P.x / Cell)), static_cast<int64_t>(std::floor(P.y / Cell)),
         static_cast<int64_t>(std::floor(P.z / Cell))};
    return true;
  }

  static void Collect(const std::vector<int>& Bucket, int Limit, std::vector<int>& Out)
  {
    for (int i : Bucket)
      if (i < Limit)
        Out.push_back(i);
  }

  std::unordered_map<TKey, std::vector<int>, THash> FCells;
  std::vector<int> FLoose;
  std::vector<TVector3d> FAt;
};

using TPairMerge = bool (*)(TDrilledHole&, const TDrilledHole&);

// One pass over the holes: each hole from the last to the first is offered to the
// earlier ones, first to last, until one takes it in; that hole is then gone. Where
// tells where an earlier hole must be for the later one to reach it.
void MergePass(const TDrillHoleList& Holes, std::vector<char>& Gone, THolePairSearch Search, TPairMerge Merge,
               TVector3d (*Where)(const TDrilledHole&))
{
  const int n = Holes.Count();
  auto live = [&](int i) { return !Gone[static_cast<size_t>(i)] && Mergeable(*Holes[i]); };
  auto tryPair = [&](int s, int q) {
    if (!Merge(*Holes[s], *Holes[q]))
      return false;
    Gone[static_cast<size_t>(q)] = 1;
    return true;
  };
  if (Search == THolePairSearch::hpsAllPairs) {
    for (int q = n - 1; q >= 0; --q) {
      if (!live(q))
        continue;
      for (int s = 0; s < q; ++s)
        if (live(s) && tryPair(s, q))
          break;
    }
    return;
  }
  THoleGrid grid(n);
  for (int i = 0; i < n; ++i)
    if (live(i))
      grid.Add(i, Holes[i]->Position());
  std::vector<int> near;
  for (int q = n - 1; q >= 0; --q) {
    if (!live(q))
      continue;
    grid.Remove(q);
    if (!grid.Candidates(Where(*Holes[q]), q, near)) {
      near.clear();
      for (int s = 0; s < q; ++s)
        if (live(s))
          near.push_back(s);
    }
    for (int s : near)
      if (tryPair(s, q)) {
        grid.Update(s, Holes[s]->Position());
        break;
      }
  }
}

TVector3d EndOf(const TDrilledHole& H) { return H.EndPosition(); }
TVector3d PositionOf(const TDrilledHole& H) { return H.Position(); }

// Rebuilds the list without the holes marked gone, keeping the others' order.
void DropGone(TDrillHoleList& Holes, const std::vector<char>& Gone)
{
  if (std::none_of(Gone.begin(), Gone.end(), [](char g) { return g != 0; }))
    return;
  TDrillHoleList kept;
  for (int i = 0; i < Holes.Count(); ++i) {
    if (Gone[static_cast<size_t>(i)])
      continue;
    const TDrilledHole& h = *Holes[i];
    auto copy = h.MakeCopy();
    copy->SetTag(h.Tag());
    copy->SetOptional(h.Optional());
    kept.Add(std::move(copy));
  }
  Holes = std::move(kept);
}

} // namespace

void MergeHoles(TDrillHoleList& Holes, bool DeleteDuplicates, THolePairSearch Search)
{
  std::vector<char> gone(static_cast<size_t>(Holes.Count()), 0);
  MergePass(Holes, gone, Search, MergeOpposed, EndOf);
  if (DeleteDuplicates)
    MergePass(Holes, gone, Search, MergeDuplicate, PositionOf);
  DropGone(Holes, gone);
}

void HolesToPanelCoordinates(TDrillHoleList& Holes, TFurnPanel& Panel)
{
  const TDrilledHoles holes = HolesOf(Holes);
  TransformHolesToPanel(holes, Panel);
  for (TDrilledHole* h : holes)
    if (std::abs(h->Direction().z) < Eps)
      h->SetDrillMode(hdmBlind);
}

void HoleContoursToPanel(TDrillHoleList& Holes, T2DElemList& ContWithOutButts, T2DElemList& ContWithButts,
                         const THoleGrooveSink& AddGroove)
{
  std::vector<char> gone(static_cast<size_t>(Holes.Count()), 0);
  for (int i = Holes.Count() - 1; i >= 0; --i) {
    const TDrilledHole& h = *Holes[i];
    if (!h.Contour() || std::abs(h.Direction().z) < Eps)
      continue;
    T2DElemList moved;
    moved.Assign(*h.Contour());
    moved.Move({h.Position().x, h.Position().y});
    if (h.DrillMode() == hdmThrough) {
      ContWithOutButts.AddList(moved, true);
      ContWithButts.AddList(moved, true);
    } else {
      TFurnCut cut(nullptr);
      cut.CutType = fctExtrusion;
      cut.Contour().Assign(moved);
      // Drilled from the front the hole runs along -z: the groove's negative depth says front.
      cut.Thickness = h.Depth() * h.Direction().z;
      cut.Name = h.Fastener() ? h.Fastener()->Name() : std::string();
      cut.Sign = cut.Name;
      if (AddGroove)
        AddGroove(cut);
    }
    gone[static_cast<size_t>(i)] = 1;
  }
  DropGone(Holes, gone);
}

void GetHolesForView(const TDrilledHoles& AllHoles, TDrilledHoles& Out, bool BackView, int ContourCount)
{
  if (ContourCount < 2) {
    THoleType::GetHolesType(AllHoles, Out, THoleType::IsAnyHole);
    return;
  }
  THoleType::GetHolesType(AllHoles, Out, BackView ? THoleType::IsBackHole : THoleType::IsFrontHole);
  THoleType::GetHolesType(AllHoles, Out, THoleType::IsTorecHole);
  THoleType::GetHolesType(AllHoles, Out, THoleType::IsSkvoznHole);
}

bool IsFlatBase(TBaseType Base) { return Base >= bt2DLeftTop && Base <= bt2DRightBottom; }

TSizedBase FixedSizedBase(TBaseType Base)
{
  switch (Base) {
  case bt2DLeftTop:
    return SizedBit(sLeft) | SizedBit(sTop);
  case bt2DLeftBottom:
    return SizedBit(sLeft) | SizedBit(sBottom);
  case bt2DRightTop:
    return SizedBit(sRight) | SizedBit(sTop);
  case bt2DRightBottom:
    return SizedBit(sRight) | SizedBit(sBottom);
  default:
    return 0;
  }
}

void TransformPreparedPanel(TContourDrawer& Master, TPanelBentViewDrawer* BentView, TBaseType Base,
                            TSortAxis Axis, double AngR)
{
  Master.TransformData(Axis, AngR);
  if (BentView)
    BentView->Transform(Axis, AngR);
  if (IsFlatBase(Base))
    Master.FSizedBase = FixedSizedBase(Base);
}

void FillContourDrawers(const TContourDrawer& Master, TContourDrawers& Views, bool BaseClone, int ContourCount)
{
  const TDrilledHoles all = HolesOf(Master.FAllHoles);
  auto fill = [&](TContourDrawer* View, bool Back, TSortAxis Mirror) {
    if (!View)
      return;
    View->Assign(Master);
    TDrilledHoles shown;
    GetHolesForView(all, shown, Back, ContourCount);
    View->SetAllHoles(shown);
    if (Mirror != sNone)
      View->TransformData(Mirror, 0);
  };
  fill(Views.LeftDrawer(), false, sNone);
  fill(Views.RightDrawer(), true, sAxisX);
  fill(Views.BottomDrawer(), true, sAxisY);
  if (!BaseClone)
    return;
  for (TContourDrawer* view : {Views.RightDrawer(), Views.BottomDrawer()})
    if (view)
      view->FSizedBase = Master.FSizedBase;
}

namespace {

// The outline of the panel built in one contour mode; Butts, when given, receives the
// bands of its elements numbered by their place in the outline.
void OutlineIn(TFurnPanel& Panel, TFurnContourMode Mode, T2DElemList& Outline, TFurnButtList* Butts)
{
  Panel.SetForDrawing(Mode);
  Panel.Build();
  Outline.Clear();
  Panel.FindOrderedContour(Outline, Butts);
}

} // namespace

int PreparePanelDrawing(TDrawingObj& DrawingObj, TContourDrawer& Master, TContourDrawers& Views,
                        TPanelBentViewDrawer* BentView, ITableFGR* TableFGR,
                        const TCreateDrawingsParamsDrawing& Options, TDrawingMode Mode)
{
  auto* panel = dynamic_cast<TFurnPanelCrop*>(DrawingObj.Obj());
  if (!panel)
    throw EDrawingError(TranslateFmt("Объект \"%s\" не подготовлен к чертежу детали",
                                     DrawingObj.Obj() ? DrawingObj.Obj()->Name() : std::string()));
  const TCreateDrawingsParamsDrawingAdvanced& adv = Options.Advanced;
  const TBaseType base = Options.CurrentBase;
  auto transform = [&](TSortAxis Axis, double AngR) { TransformPreparedPanel(Master, BentView, base, Axis, AngR); };

  // Outlines: the drawing's blank, then the part with its bands.
  OutlineIn(*panel, fcmDrawing, Master.FContWithOutButts, nullptr);
  TFurnButtList butts;
  OutlineIn(*panel, fcmPartContour, Master.FContWithButts, &butts);
  Master.FButtList.Clear();
  for (int i = 0; i < butts.Count(); ++i) {
    const TFurnButt& b = *butts.Butts(i);
    const T2DElement* e =
        b.ElemIndex >= 0 && b.ElemIndex < Master.FContWithButts.Count() ? Master.FContWithButts[b.ElemIndex] : nullptr;
    if (e)
      Master.FButtList.AddNew(b, e);
  }
  panel->SetForDrawing(fcmPart);
  panel->Build();

  // Holes, merged in the model, then in the panel's coordinates.
  Master.SetAllHoles(HolesOf(DrawingObj.HoleList()));
  Master.FPanelHighZ = panel->HighZ();
  Master.FPanelLowZ = panel->LowZ();
  MergeHoles(Master.FAllHoles, adv.HoleDeleteDuplicates);
  HolesToPanelCoordinates(Master.FAllHoles, *panel);

  // Grooves: the panel's cuts, shaped blind holes, profiled bands.
  Master.FCutList.Clear();
  for (int i = 0; i < panel->Cuts().Count(); ++i)
    Master.FCutList.AddNew(*panel->Cuts().Cuts(i), *panel, &Master.FContWithButts);
  HoleContoursToPanel(Master.FAllHoles, Master.FContWithOutButts, Master.FContWithButts,
                      [&](TFurnCut& Cut) { Master.FCutList.AddNew(Cut, *panel, &Master.FContWithButts); });
  Master.FCutList.AddButts(*panel, &Master.FContWithOutButts);
  Master.SetPlasticList(panel->Plastics());
  Master.FTextureOrientation = panel->TextureOrientation();
  Master.FAdditionalData.TableFGR = TableFGR;
  Master.FAdditionalData.DrawingObj = &DrawingObj;

  // The face shown and the way the panel stands in the model.
  const TFurnPanelFaceType face = panel->FrontFace();
  Master.FIsFrontSide = face != fpfBack;
  if (Mode == TDrawingMode::dmDefault || Mode == TDrawingMode::dmPreview || Mode == TDrawingMode::dmCuttingBirka) {
    OrientPanelView(*panel, transform);
    if (face == fpfDefault)
      Master.FIsFrontSide = true;
    else if (!Master.FIsFrontSide)
      transform(sAxisX, 0);
  }
  Master.FSizedBase = IsFlatBase(base) ? FixedSizedBase(base) : GetPanelSizedBase(*panel);
  Master.FPanelLinesColor = TDrawingObjHelper::ObjColorTP(*panel, 1, Editor().Drafting.LineColors);

  if (BentView && panel->Bent() && panel->BentContour()) {
    BentView->SetBentContour(*panel->BentContour());
    BentView->Transform(sAxisY, 0);
  }

  if (face == fpfDefault &&
      DrawingRules::TDrawingCalc::NeedMirrorPanel(adv.FirstViewMirror, HolesOf(Master.FAllHoles),
                                                  Master.FCutList.Sides()))
    transform(DominantAxis(panel->NObjectToGlobal({0, 0, 1})) == 1 ? sAxisY : sAxisX, 0);

  TBoundRect2P extents;
  Master.ContourGabarits(extents);
  if (DrawingRules::TDrawingCalc::NeedRotatePanel(adv.RotatePanel, extents.Width(), extents.Height(),
                                                  Master.FTextureOrientation))
    transform(sNone, Master.FIsRotated ? std::numbers::pi / 2 : 3 * std::numbers::pi / 2);

  for (int i = 0; i < Master.FCutList.Count(); ++i)
    Master.FCutList[i].FDrawSPC = true;

  const int count = adv.SecondViewDraw == svdHolesFrontAndBack &&
                            DrawingRules::TDrawingCalc::BlindHolesOnBothSides(HolesOf(Master.FAllHoles))
                        ? 2
                        : 1;
  if (count == 1) {
    Views.ClearLeftDrawer();
    Views.ClearRightDrawer();
    Views.ClearBottomDrawer();
    Views.SetLeftDrawerRef(&Master);
  } else {
    // A group left holding the master alone (or nothing) gets drawers of its own again.
    auto own = [&](TContourDrawer* Have, void (TContourDrawers::*Set)(std::unique_ptr<TContourDrawer>)) {
      if (!Have || Have == &Master)
        (Views.*Set)(std::make_unique<TContourDrawer>(Master.Fragments()));
    };
    own(Views.LeftDrawer(), &TContourDrawers::SetLeftDrawer);
    own(Views.RightDrawer(), &TContourDrawers::SetRightDrawer);
    own(Views.BottomDrawer(), &TContourDrawers::SetBottomDrawer);
    FillContourDrawers(Master, Views, Options.BaseCloneForPanelSecondView, count);
  }
  return count;
}
