/*
 * Replaces the content of a parametric block with a row of newly made items that suits a given
 * size. Remount moves the old children into a local cache offered to the primary item, lets
 * LayoutElements pick one of three placing strategies by the scheme's size parameter, and then
 * adjusts the size box. Each strategy returns the point where its run ended, which decides whether
 * an additional item or a centring shift follows. Positions are distances along one axis; a
 * negative sense starts at the far end and works down.
 */
#include "editors3d/elastic/ParametricBox.h"

#include "editors3d/elastic/ElasticBlock.h"
#include "editors3d/elastic/ParametricScheme.h"
#include "furniture/FurnitureInfo.h"
#include "furniture/FurnitureModel.h"
#include "furniture/InstallationScheme.h"
#include "kernel3d/ObjectList3D.h"
#include "persistence/XBSNode.h"
#include "services/ExprEval.h"

#include <cmath>
#include <vector>

namespace {

double Sign(double V)
{
  return V > 0 ? 1 : (V < 0 ? -1 : 0);
}

// Unlike Sign, treats values within Eps of zero as zero, so rounding noise has no direction.
double SignEps(double V)
{
  return V > Eps ? 1 : (V < -Eps ? -1 : 0);
}

double ItemLength(TObject3D* Item, int Axis)
{
  return TElasticBlockTransformer::CalcBlockArea(Item)[Axis];
}

// The section must already exist, whereas the "Scheme" key in it is made on demand, for reading as
// well as for saving.
TXBSNode* SchemeNode(T3DObjectList* Box)
{
  TXBSNode* section = Box->ParamSectionNode("Elastic", false);
  if (!section)
    throw E3DError("The parametric block \"" + Box->Name() + "\" has no elastic section");
  return section->FindOrCreate("Scheme");
}

} // namespace

// What one layout works with: the size, the axis, its direction and sense.
struct TParametricBox::TLayout {
  TVector3d Size;
  int Axis = 1;
  TVector3d Dir;
  double Sgn = 1;
};

TParametricBox::TParametricBox(T3DObjectList* Box)
  : FDS(Box->DS()), FBox(Box), FOwnedScheme(std::make_unique<TParametricScheme>()), FScheme(FOwnedScheme.get())
{
  FScheme->SetDS(FDS);
  FScheme->SetAsString(SchemeNode(Box)->GetAsString());
}

TParametricBox::TParametricBox(T3DObjectList* Box, TParametricScheme* Scheme)
  : FDS(Box->DS()), FBox(Box), FScheme(Scheme)
{
}

TParametricBox::~TParametricBox() = default;

void TParametricBox::Save()
{
  SchemeNode(FBox)->SetAsString(FScheme->GetAsString());
}

void TParametricBox::Remount()
{
  Remount(TElasticBlockTransformer::CalcBlockArea(FBox));
}

// Nothing is detached until the scheme has proved valid, so a block whose scheme has no primary
// item keeps its present content.
void TParametricBox::Remount(const TVector3d& NewSize)
{
  FurnInstall::TFastenerCache cache;
  TFurnitureInfo* primary = FScheme->PrimaryObject();
  // The old items that were not reused go, and the cache is never reached through the
  // reference afterwards, however the layout ends.
  struct TCleanup {
    // Declared after the cache and so destroyed before it. The leftovers are copied out first,
    // which lets the cache be emptied before the objects it listed are freed.
    FurnInstall::TFastenerCache& Cache;
    TFurnitureInfo* Primary;
    ~TCleanup()
    {
      Primary->SetCacheFurnitureList(nullptr);
      std::vector<TObject3D*> left(Cache.begin(), Cache.end());
      Cache.Clear();
      for (TObject3D* o : left)
        o->Free();
    }
  } cleanup{cache, primary};
  if (!FScheme->IsValid())
    return;
  TModelLimits* limits = nullptr;
  // Runs backwards because freeing or detaching a child shortens the list. The size box stays in
  // the block and is only resized at the end.
  for (int i = FBox->Count() - 1; i >= 0; --i) {
    TObject3D* o = FBox->GetObjectByIndex(i);
    if (auto* l = dynamic_cast<TModelLimits*>(o)) {
      limits = l;
    } else if (FDisableCache) {
      o->Free();
    } else {
      cache.Add(o->Detach().release());
    }
  }
  primary->SetCacheFurnitureList(&cache);
  TLayout layout;
  layout.Size = NewSize;
  layout.Axis = FScheme->MountAxis();
  layout.Dir[layout.Axis] = 1;
  layout.Sgn = FScheme->MountsAlongPositiveAxis() ? 1 : -1;
  LayoutElements(layout);
  TVector3d size = NewSize;
  if (auto* inner = static_cast<T3DObjectList*>(FBox->FindChild(&T3DObjectList::ClassInfo, true))) {
    const TVector3d area = TElasticBlockTransformer::CalcBlockArea(inner);
    // The two axes across the mount direction: for axis 1 they are 2 and 0. A nested list found in
    // the block sets the size box there, while the mount axis keeps the requested length.
    const int a1 = (layout.Axis + 1) % 3, a2 = (layout.Axis + 2) % 3;
    size[a1] = area[a1];
    size[a2] = area[a2];
  }
  if (limits) {
    limits->SetLimitSize(size);
    limits->Build();
  }
}

// With rows 300 -> 2 and 600 -> 3, a length of 500 or 600 gives 3 by the 600 row, and 700 gives 3
// as well because no row is long enough and the longest one serves.
int TParametricBox::CountForLength(const TFurnInstallRelations& Relations, double L)
{
  if (Relations.Count() == 0 || L < Eps)
    return 0;
  // The shortest row that is long enough (the last of rows tied with it) ...
  int best = -1;
  for (int i = 0; i < Relations.Count(); ++i) {
    const double len = Relations[i].Length;
    if (len <= L - Eps)
      continue;
    if (best < 0 || len < Relations[best].Length - Eps || std::fabs(len - Relations[best].Length) < Eps)
      best = i;
  }
  if (best >= 0)
    return Relations[best].Count;
  // ... else the longest row (the first of equal ones).
  int largest = 0;
  for (int i = 1; i < Relations.Count(); ++i)
    if (Relations[i].Length > Relations[largest].Length + Eps)
      largest = i;
  return Relations[largest].Count;
}

// The item has no owner yet: the caller hands it to the block once it has been sized.
TObject3D* TParametricBox::MakeItem(const TVector3d& P)
{
  TObject3D* item = FScheme->PrimaryObject()->Make(16, 16, 0);
  if (!item)
    return nullptr;
  item->SetPosition(P);
  item->Build();
  return item;
}

// Only lists can be resized; a plain object keeps its own size. Across the mount axis the item
// takes the full size of the layout.
void TParametricBox::ResizeToBox(TLayout& L, TObject3D* Item, double Length)
{
  if (!Item->GetList())
    return;
  TVector3d s = L.Size;
  s[L.Axis] = Length;
  TElasticBlockTransformer::ResizeBlock(Item->AsList(), s, nullptr, false);
}

void TParametricBox::LayoutElements(TLayout& L)
{
  const int a = L.Axis;
  const bool addit = FScheme->AdditionalObject()->Exists();
  // The step is also kept free before the first and after the last item here, except for mode 1,
  // where PlaceSpread works out its own outer spacing, and with an additional item, which takes
  // the end.
  const double gap = FScheme->StepAround() && FScheme->SizeParamIndex() != 1 && !addit ? FScheme->PrimStep() : 0;
  if (!FScheme->PrimaryObject()->Exists())
    return;
  const double len = L.Size[a];
  const int n = CountForLength(*FScheme->Relations(), len);
  // For length 1000, indents 50 and 30 and a gap of 32, free is 856 and the run goes from 82 to
  // 938. In the negative sense it goes from 918 down to 62 and free becomes -856, its sign telling
  // the direction.
  double free = len - FScheme->StartIndent() - FScheme->EndIndent() - 2 * gap;
  TVector3d start, end;
  if (L.Sgn > 0) {
    start = L.Dir * (FScheme->StartIndent() + gap);
    end = L.Dir * (len - FScheme->EndIndent() - gap);
  } else {
    start = L.Dir * (len - FScheme->StartIndent() - gap);
    end = L.Dir * (FScheme->EndIndent() + gap);
    free = -free;
  }
  try {
    TVector3d last = start;
    switch (FScheme->SizeParamIndex()) {
    case 0:
      last = PlaceByCount(L, start, end, n);
      break;
    case 1:
      last = PlaceSpread(L, start, n, free);
      break;
    case 2:
      last = PlaceWhileFits(L, start, end);
      break;
    default:
      break;
    }
    if (addit) {
      if ((L.Sgn > 0 && end[a] - Eps > last[a]) || (L.Sgn < 0 && end[a] + Eps < last[a]))
        PlaceAdditionalObject(L, last, end);
    } else if (FScheme->Symmetrize()) {
      TVector3d r = end - last;
      // What is left past the run is halved: an end at 938 and a last point at 900 move the items
      // by 19. A run that overshot the end gives the opposite sign and stays where it is. The old
      // items are out of the block by now, so only new ones move.
      if (SignEps(r[a]) == SignEps(free)) {
        r[a] /= 2;
        for (int i = 0; i < FBox->Count(); ++i)
          if (!FBox->GetObjectByIndex(i)->Is<TModelLimits>())
            FBox->GetObjectByIndex(i)->Translate(r);
      }
    }
  } catch (const EExprEvalError&) {
    // An item's formulas failed: the items made so far stay.
  } catch (const EDivByZero&) {
  }
}

TVector3d TParametricBox::PlaceByCount(TLayout& L, const TVector3d& Start, const TVector3d& End, int N)
{
  const int a = L.Axis;
  const double step = FScheme->PrimStep();
  const double o = End[a] - Start[a];
  const double s = Sign(o);
  // The items share what the inner steps leave: a run of 1000 with three items and a step of 32
  // gives (1000 - 64) / 3 = 312 each, at 0, 344 and 688.
  const double w = N > 0 ? (std::fabs(o) - (N - 1) * step) / N : 0;
  TVector3d p = Start;
  bool first = true;
  double len = 0;
  for (int i = 0; i < N; ++i) {
    TObject3D* item = MakeItem(p);
    if (!item)
      continue;
    len = TElasticBlockTransformer::GetCorrectSize(item, L.Dir * std::fabs(w))[a];
    ResizeToBox(L, item, len);
    // Measured again after the resize, since the item may not have taken the requested length and
    // the next position depends on the real one.
    len = ItemLength(item, a);
    if (first) {
      // Items are placed by their lower edge. Going down, the first one is therefore pulled back
      // by its length, and p with it, so that the later ones need no shift.
      if (s < 0) {
        item->Translate(L.Dir * -len);
        p = p - L.Dir * len;
      }
      first = false;
    }
    item->SetOwner(FBox);
    p = p + L.Dir * (s * (step + len));
  }
  // Takes back the step added after the last item. Going down, p marks lower edges, so one length
  // is added to reach the last item's lower edge.
  TVector3d last = p - L.Dir * (s * step);
  if (s < 0)
    last = last + L.Dir * len;
  return last;
}

TVector3d TParametricBox::PlaceSpread(TLayout& L, const TVector3d& Start, int N, double Free)
{
  const int a = L.Axis;
  const double step = FScheme->PrimStep();
  const bool around = FScheme->StepAround() && !FScheme->AdditionalObject()->Exists();
  TVector3d p = Start;
  double offset = 0, spacing = 0, len = 0;
  bool first = true;
  for (int i = 0; i < N; ++i) {
    TObject3D* item = MakeItem(p);
    if (!item)
      continue;
    len = ItemLength(item, a);
    ResizeToBox(L, item, len);
    item->SetOwner(FBox);
    // Assumes that all N items are as long as this one. With 1000 free and three items of 100, 700
    // remains: 350 between them, or 175 each when both ends get a space too.
    const double rest = std::fabs(Free) - N * len;
    if (around)
      spacing = rest / (N + 1);
    else
      spacing = N < 2 ? rest : rest / (N - 1);
    // Rounds down to a multiple of the step, so with a step of 32 the 350 becomes 320. Eps keeps
    // an exact multiple from dropping a whole step.
    if (std::fabs(step) >= Eps)
      spacing = std::trunc((spacing + Eps) / step) * step;
    if (around)
      offset = spacing;
    if (first) {
      if (Free >= Eps) {
        item->Translate(L.Dir * offset);
        p = p + L.Dir * offset;
      } else {
        item->Translate(L.Dir * -(len + offset));
        p = p - L.Dir * (len + offset);
      }
      first = false;
    }
    p = p + L.Dir * (Sign(Free) * (spacing + len));
  }
  // With spaces around, offset equals spacing and the space after the last item counts as part of
  // the run, which keeps the centring in LayoutElements even on both sides.
  TVector3d last = p - L.Dir * (Sign(Free) * (spacing - offset));
  if (Free < Eps)
    last = last + L.Dir * len;
  return last;
}

TVector3d TParametricBox::PlaceWhileFits(TLayout& L, const TVector3d& Start, const TVector3d& End)
{
  const int a = L.Axis;
  const double step = FScheme->PrimStep();
  const double sgn = L.Sgn;
  TVector3d p = Start;
  double len = 0;
  // Tests whether another item as long as the previous one still fits. From 0 to 1000 with length
  // 300 and step 32, items go to 0, 332 and 664; 996 would overrun. The length is still 0 at the
  // first test, so that only asks whether the start lies before the end.
  while (sgn * p[a] < sgn * (End[a] - sgn * (len - Eps))) {
    TObject3D* item = MakeItem(p);
    // p does not advance without an item, so going on would repeat the same attempt forever.
    if (!item)
      break;
    ResizeToBox(L, item, ItemLength(item, a));
    item->SetOwner(FBox);
    len = ItemLength(item, a);
    if (sgn < 0)
      item->Translate(L.Dir * -len);
    // A zero-length item would never end the run.
    if (std::fabs(step + len) < Eps)
      break;
    p = p + L.Dir * (sgn * (step + len));
  }
  return p - L.Dir * (sgn * step);
}

void TParametricBox::PlaceAdditionalObject(TLayout& L, const TVector3d& Last, const TVector3d& End)
{
  const int a = L.Axis;
  TObject3D* item = FScheme->AdditionalObject()->Make(16, 16, 0);
  if (!item)
    return;
  item->Build();
  item->SetPosition(Last);
  item->Translate(TElasticBlockTransformer::CalcBlockCorner(item) - item->GMin());
  item->SetOwner(FBox);
  TVector3d room = TElasticBlockTransformer::CalcBlockArea(FBox);
  // Across the axis the item gets the block's area, along it just the stretch between the end of
  // the run and the end indent.
  room[a] = L.Sgn > 0 ? End[a] - Last[a] : Last[a] - End[a];
  if (item->GetList())
    TElasticBlockTransformer::ResizeBlock(item->AsList(), room, nullptr, false);
  if (L.Sgn < 0)
    item->Translate(L.Dir * -ItemLength(item, a));
  // It does not fit the room: it goes again.
  if (room[a] + Eps < ItemLength(item, a))
    item->Free();
}

void TParametricBox::RemountBox(T3DObjectList* Block, const TVector3d& NewSize)
{
  // Made first, so that a block without an elastic section throws before a size box is added to
  // it. The box then has its new size while the items are laid.
  TParametricBox box(Block);
  auto* limits = static_cast<TModelLimits*>(Block->FindChild(&TModelLimits::ClassInfo, true));
  if (!limits)
    limits = TObject3D::CreateOwned<TModelLimits>(Block);
  limits->SetLimitSize(NewSize);
  limits->Build();
  box.Remount(NewSize);
}

void TParametricBox::RemountBox(T3DObjectList* Block)
{
  TParametricBox box(Block);
  box.Remount(TElasticBlockTransformer::CalcBlockArea(Block));
}
