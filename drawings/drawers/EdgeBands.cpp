/*
 * Gathers the edge bands of panels and readies them for the drawings. TButtList refers to bands by
 * pointer and sets their Checked marks through the material-name filter, while TDrButtList works
 * on copies paired with the elements they cover. The collectors at the end fill such a list from a
 * panel or a cropped panel. SetButtsTags then numbers it, and this has to come before
 * GetElemButts, which orders its result by those numbers.
 */
#include "drawings/drawers/EdgeBands.h"

#include "drawings/settings/PartDrawingParams.h"
#include "furniture/FurnPanel.h"
#include "geometry/ElemList2D.h"
#include "kernel3d/Model3D.h"
#include "services/TextCase.h"
#include "settings/DigitsText.h"
#include "settings/ParamsDrawing.h"

#include <algorithm>

namespace {

TFurnPanel* AsPanel(TObject3D& Obj) { return dynamic_cast<TFurnPanel*>(&Obj); }

} // namespace

// ---- TButtList

TButtList::TButtList(bool AOwnsObjects) : FOwnsObjects(AOwnsObjects) {}

TButtList::~TButtList()
{
  for (TFurnButt* b : FItems)
    Release(b);
}

void TButtList::Release(TFurnButt* Butt)
{
  if (FOwnsObjects)
    delete Butt;
}

int TButtList::IndexOf(const TFurnButt* Butt) const
{
  const auto it = std::find(FItems.begin(), FItems.end(), Butt);
  return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
}

void TButtList::AddButt(TFurnButt& Butt)
{
  FItems.push_back(&Butt);
  Butt.Checked = true;
}

void TButtList::AddButts(const TModel3D& Model)
{
  for (TObject3D* o : Model.Enumerate(&TFurnPanel::ClassInfo))
    AddObj(*o);
  // Stable, so bands of one material keep the order in which they were added.
  std::stable_sort(FItems.begin(), FItems.end(),
                   [](const TFurnButt* A, const TFurnButt* B) { return A->Material < B->Material; });
}

void TButtList::AddObj(TObject3D& AObj)
{
  TFurnPanel* panel = AsPanel(AObj);
  if (!panel)
    return;
  for (int i = 0; i < panel->Butts().Count(); ++i)
    AddButt(*panel->Butts().Butts(i));
}

void TButtList::AddObjAndUnCheck(TObject3D& AObj)
{
  TFurnPanel* panel = AsPanel(AObj);
  if (!panel)
    return;
  for (int i = 0; i < panel->Butts().Count(); ++i) {
    TFurnButt& b = *panel->Butts().Butts(i);
    AddButt(b);
    // AddButt has just set Checked to true, so the filter's answer has to be written after it.
    b.Checked = !UnChecked(FormatMaterialName(b.Material));
  }
}

void TButtList::RemoveObj(TObject3D& AObj)
{
  TFurnPanel* panel = AsPanel(AObj);
  if (!panel)
    return;
  for (int i = 0; i < panel->Butts().Count(); ++i) {
    TFurnButt* b = panel->Butts().Butts(i);
    const auto it = std::find(FItems.begin(), FItems.end(), b);
    // A band that was never listed is skipped and stays on its panel, even with an owning list.
    if (it == FItems.end())
      continue;
    FItems.erase(it);
    // An owned band leaves its panel too when it goes.
    if (FOwnsObjects) {
      Release(b);
      // With the band gone from the panel, the next one now stands at index i, so the step back
      // keeps it from being skipped.
      --i;
    }
  }
}

void TButtList::CheckAll()
{
  for (TFurnButt* b : FItems)
    b->Checked = true;
}

void TButtList::UnCheckAllButts()
{
  for (TFurnButt* b : FItems)
    b->Checked = !UnChecked(FormatMaterialName(b->Material));
}

bool TButtList::UnChecked(const std::string& AButtName) const
{
  // Two opposite defaults follow. A name that matches a mask in Exceptions is hidden unless
  // UserChecked lists it; a name that matches no mask is shown unless UserUnChecked lists it.
  if (!FButtFilter)
    return false;
  const std::string name = LowerCaseUtf8(AButtName);
  const bool masked = std::any_of(FButtFilter->Exceptions.begin(), FButtFilter->Exceptions.end(),
                                  [&](const std::string& Mask) { return MatchesMask(name, LowerCaseUtf8(Mask)); });
  if (masked)
    return std::none_of(FButtFilter->UserChecked.begin(), FButtFilter->UserChecked.end(),
                        [&](const std::string& N) { return SameTextUtf8(N, AButtName); });
  return std::find(FButtFilter->UserUnChecked.begin(), FButtFilter->UserUnChecked.end(), AButtName) !=
         FButtFilter->UserUnChecked.end();
}

const TStringList& TButtList::ButtNames()
{
  // The result is a member, so a reference from an earlier call shows the new content after this
  // one.
  FButtNames.clear();
  for (const TFurnButt* b : FItems)
    FButtNames.push_back(FormatMaterialName(b->Material));
  // std::unique drops only neighbouring duplicates, hence the sort before it.
  std::sort(FButtNames.begin(), FButtNames.end());
  FButtNames.erase(std::unique(FButtNames.begin(), FButtNames.end()), FButtNames.end());
  return FButtNames;
}

// ---- TDrButt

TDrButt::TDrButt() : FButt(std::make_unique<TFurnButt>(nullptr)) {}

TDrButt::~TDrButt()
{
  FElem.reset();
  FButt.reset();
}

void TDrButt::SetElem(const T2DElement* Source) { FElem = Source ? Source->MakeCopy() : nullptr; }

void TDrButt::Assign(const TDrButt& Src)
{
  FButt->Assign(*Src.FButt);
  SetElem(Src.FElem.get());
}

void TDrButt::Transform(const T2DMatrix& Mt, TSortAxis MirrorAxis)
{
  if (!FElem)
    return;
  FElem->Transform(Mt);
  // Mt already holds the mirroring; MirrorAxis only tells whether the direction has to be turned
  // back.
  if (MirrorAxis != sNone)
    FElem->InvertDirection();
}

// ---- TDrButtList

TDrButt& TDrButtList::AddNew(const TFurnButt& Butt, const T2DElement* AElem)
{
  auto item = std::make_unique<TDrButt>();
  item->Butt().Assign(Butt);
  item->SetElem(AElem);
  FItems.push_back(std::move(item));
  return *FItems.back();
}

void TDrButtList::AddList(const TDrButtList& Source)
{
  // Clear would destroy the items before they could be copied.
  if (&Source == this)
    return;
  Clear();
  for (const auto& s : Source.FItems) {
    auto item = std::make_unique<TDrButt>();
    item->Assign(*s);
    FItems.push_back(std::move(item));
  }
}

void TDrButtList::Transform(const T2DMatrix& Mt, TSortAxis MirrorAxis)
{
  for (const auto& item : FItems)
    item->Transform(Mt, MirrorAxis);
}

void TDrButtList::GetElemButts(TDrButtList& OutButts, int ElemIndex, bool WithInvisible) const
{
  // OutButts must be a different list, since it is emptied before the items are read.
  OutButts.Clear();
  for (const auto& item : FItems) {
    const TFurnButt& b = item->Butt();
    if (b.ElemIndex != ElemIndex || !(b.Checked || WithInvisible))
      continue;
    auto copy = std::make_unique<TDrButt>();
    copy->Assign(*item);
    OutButts.FItems.push_back(std::move(copy));
  }
  OutButts.SortByTag();
}

// Example without WithInvisible: bands A (CutIndex -1), B (CutIndex 5), C (hidden, CutIndex -1), D
// (CutIndex 5) and E (CutIndex -1), the others shown, get the tags 0, 1, -1, 1 and 2. D takes its
// number while B is handled and is passed over later.
void TDrButtList::SetButtsTags(bool WithInvisible)
{
  // The loop below reads a Tag of 0 or more as already numbered, so tags of an earlier run have to
  // go first.
  for (const auto& item : FItems)
    item->Butt().Tag = -1;
  int number = 0;
  for (size_t i = 0; i < FItems.size(); ++i) {
    TFurnButt& b = FItems[i]->Butt();
    if (!(b.Checked || WithInvisible) || b.Tag >= 0)
      continue;
    b.Tag = number;
    // The pieces of one band share its number, whether shown or not.
    if (b.CutIndex >= 0)
      for (size_t j = i + 1; j < FItems.size(); ++j)
        if (FItems[j]->Butt().CutIndex == b.CutIndex)
          FItems[j]->Butt().Tag = number;
    ++number;
  }
}

// Bands left without a number have Tag -1 and so come before number 0.
void TDrButtList::SortByTag()
{
  std::stable_sort(FItems.begin(), FItems.end(), [](const std::unique_ptr<TDrButt>& A, const std::unique_ptr<TDrButt>& B) {
    return A->Butt().Tag < B->Butt().Tag;
  });
}

// ---- collectors

void AddPanelButts(const TFurnPanel& Panel, TDrButtList& List)
{
  const TFurnButtList& butts = Panel.Butts();
  for (int i = 0; i < butts.Count(); ++i) {
    const TFurnButt& b = *butts.Butts(i);
    const T2DElement* e = Panel.FindOrderedElem(b.ElemIndex);
    if (!e && b.ElemIndex >= 0 && b.ElemIndex < Panel.Contour().Count())
      e = Panel.Contour().GetObjects(b.ElemIndex);
    // A band for which neither lookup gives an element is still listed, with a null element.
    List.AddNew(b, e);
  }
}

void AddCropButts(const TFurnPanelCrop& Crop, TDrButtList& List)
{
  const TFurnButtList& butts = Crop.Butts();
  for (int i = 0; i < butts.Count(); ++i) {
    const TFurnButt& b = *butts.Butts(i);
    // There is no fallback to a stored contour here, as that would bring back elements the crop
    // took away.
    if (const T2DElement* e = Crop.FindOrderedElem(b.ElemIndex))
      List.AddNew(b, e);
  }
}

void GetPanelElemButts(const TFurnPanel& Panel, TFurnButtList& Butts, int ElemIndex, bool WithInvisible)
{
  Butts.Clear();
  const TFurnButtList& own = Panel.Butts();
  for (int i = 0; i < own.Count(); ++i) {
    const TFurnButt& b = *own.Butts(i);
    // Checked is read from the panel's own bands, so marks set through a TButtList decide what is
    // copied.
    if (b.ElemIndex == ElemIndex && (b.Checked || WithInvisible))
      Butts.Add()->Assign(b);
  }
}
