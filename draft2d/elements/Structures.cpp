/*
 * Carries out operations on structures, the elements that hold an inner list, by passing them on
 * to the inner elements. An operation that yields a changed structure goes through Rebuild: a copy
 * is appended to the destination and emptied, and the inner elements write their changed versions
 * into it through OblWrite, the pointer these steps share. If an inner element throws, the
 * half-built copy is taken out again. Previews and in-place changes run over the inner list
 * directly. TBlock puts its checks for the sheet frame in front of this.
 */
#include "draft2d/elements/Structures.h"

#include "draft2d/base/Draft2DError.h"
#include "draft2d/base/EditorContext.h"
#include "draft2d/base/PlaneGeometry.h"
#include "draft2d/elements/Primitives.h"
#include "draft2d/elements/Stretch.h"
#include "draft2d/model/DraftModel.h"
#include "draft2d/model/OblBufer.h"

#include <optional>

TOblWriteGuard::TOblWriteGuard(TOblBufer* Target) : FModel(&Model()), FSaved(FModel->OblWrite), FTarget(Target)
{
  FModel->OblWrite = Target;
}

TOblWriteGuard::TOblWriteGuard(TOblWriteGuard&& Other) noexcept
    : FModel(Other.FModel), FSaved(Other.FSaved), FTarget(Other.FTarget)
{
  // Without its model the moved-from guard restores nothing when it ends; otherwise OblWrite would
  // come back while the new guard still needs it.
  Other.FModel = nullptr;
}

TOblWriteGuard::~TOblWriteGuard()
{
  if (FModel)
    FModel->OblWrite = FSaved;
}

namespace {

// One rebuild: a copy of Source appended to Dest with its inner list emptied and made
// OblWrite. Unless Commit is called, the end of the rebuild removes the half-built
// copy again; OblWrite comes back either way.
class TRebuild {
public:
  TRebuild(const TStructurs& Source, TOblBufer& Dest) : FDest(Dest)
  {
    FCopy = Dest.Add(Source.Copy());
    if (!FCopy)
      return;
    TOblBufer* inner = FCopy->Inner();
    if (!inner) {
      // A constructor that throws gets no destructor call, so the copy has to be taken out here.
      Dest.Extract(Dest.IndexOf(FCopy));
      FCopy = nullptr;
      throw EDraft2DError("the copy of a structure has no inner list");
    }
    inner->AllClear();
    FWrite.emplace(inner);
  }
  ~TRebuild()
  {
    // OblWrite must leave the inner list before the copy that owns that list is taken out.
    FWrite.reset();
    if (FCopy && !FDone)
      if (const int i = FDest.IndexOf(FCopy); i >= 0)
        FDest.Extract(i);
  }
  TRebuild(const TRebuild&) = delete;
  TRebuild& operator=(const TRebuild&) = delete;

  bool Active() const { return FCopy != nullptr; }
  void Commit()
  {
    // OblWrite comes back before the copy is drawn, and FDone is set first too: if Draw throws,
    // the finished copy stays in Dest.
    FWrite.reset();
    FDone = true;
    // A hatch computes its pattern while it is drawn.
    if (FCopy && FCopy->nom == ElemHatch && !Editor().NotDraw)
      FCopy->Draw();
  }

private:
  TOblBufer& FDest;
  TElement* FCopy = nullptr;
  std::optional<TOblWriteGuard> FWrite;
  bool FDone = false;
};

template <class F>
void ForInner(const TStructurs& S, F&& Op)
{
  TOblBufer& inner = *S.Structur;
  // Inner elements write into OblWrite, never into this list: its count stays.
  for (int i = 0; i < inner.Count(); ++i)
    Op(*inner.Items(i));
}

template <class F>
void Rebuild(const TStructurs& S, TOblBufer& Dest, F&& Op)
{
  TRebuild r(S, Dest);
  if (!r.Active())
    return;
  ForInner(S, Op);
  r.Commit();
}

// True when structures of type Nom move as a whole. The listed types keep the real window, so
// their inner elements are stretched one by one: in LinRN a block can change shape, while a type
// outside the list is shifted complete.
bool Widens(uint8_t Nom, std::initializer_list<uint8_t> RealWindow)
{
  for (uint8_t n : RealWindow)
    if (n == Nom)
      return false;
  return true;
}

} // namespace

TOblBufer& OwnBuffer(const TElement& E)
{
  if (!E.AdresObl)
    throw EDraft2DError("the element belongs to no buffer");
  return *E.AdresObl;
}

TOblBufer& CommitTarget(const TElement& E, bool gde)
{
  return gde ? OwnBuffer(E) : WriteTarget();
}

// ---- TStructurs

void TStructurs::Gabarit(Pnt& p1, Pnt& p2)
{
  // An empty structure leaves p1 and p2 as the caller set them; one whose elements are all skipped
  // below gives two zero points.
  if (Structur->Count() == 0)
    return;
  // The box starts inside out, so the first corner sets both ends: inner boxes (0,0)-(2,1) and
  // (5,3)-(6,4) give (0,0)-(6,4).
  p1 = {MaxDraftCoord, MaxDraftCoord};
  p2 = {-MaxDraftCoord, -MaxDraftCoord};
  bool any = false;
  for (int i = 0; i < Structur->Count(); ++i) {
    TElement* e = Structur->Items(i);
    if (e->tipl == LineTypeHidden && nom != ElemHatch)
      continue;
    // Both corners start equal, so an element that sets neither, such as an empty nested
    // structure, is recognised below and does not pull the box towards PntNull.
    Pnt a = TEditorContext::PntNull, b = TEditorContext::PntNull;
    e->Gabarit(a, b);
    if (PntEqual(a, b))
      continue;
    ExpandBoundsPnt(a, p1, p2);
    ExpandBoundsPnt(b, p1, p2);
    any = true;
  }
  if (!any) {
    p1 = {};
    p2 = {};
  }
}

void TStructurs::Affin(bool gde, double fi, double dx, double dy, double ms, const Pnt& tpov, bool ris)
{
  if (!ris) {
    ForInner(*this, [&](TElement& e) { e.Affin(gde, fi, dx, dy, ms, tpov, false); });
    return;
  }
  // Here gde only chooses where the copy goes. The inner elements get false, because true would
  // send a nested structure's result to the source's list instead of the copy's.
  Rebuild(*this, gde ? OwnBuffer(*this) : WriteTarget(),
          [&](TElement& e) { e.Affin(false, fi, dx, dy, ms, tpov, true); });
}

void TStructurs::Summet(bool gde, const LIN& l, bool ris)
{
  // Title blocks and framed texts stay readable: they are never mirrored.
  if (nom == ElemStamp || nom == ElemFramedText)
    return;
  if (ris) {
    Rebuild(*this, gde ? OwnBuffer(*this) : WriteTarget(), [&](TElement& e) { e.Summet(false, l, true); });
    return;
  }
  TOblWriteGuard write(Structur.get());
  ForInner(*this, [&](TElement& e) { e.Summet(gde, l, false); });
}

// In the stretches gde tells a commit (true) from a preview, so unlike in Affin it is handed on to
// the inner elements unchanged. A hatch has no preview.
void TStructurs::LinRN(bool gde, double dx, double dy)
{
  if (!gde && nom == ElemHatch)
    return;
  std::optional<TWideStretchWindowGuard> wide;
  if (Widens(nom, {ElemHatch, ElemBlock, ElemAssembly}))
    wide.emplace();
  // An inner element that leaves OblWrite elsewhere does not misdirect the next one.
  auto each = [&](TElement& e) {
    TOblWriteGuard keep(Model().OblWrite);
    e.LinRN(gde, dx, dy);
  };
  if (gde)
    Rebuild(*this, WriteTarget(), each);
  else
    ForInner(*this, each);
}

void TStructurs::PntRN(bool gde, double dx, double dy)
{
  if (!gde && nom == ElemHatch)
    return;
  std::optional<TWideStretchWindowGuard> wide;
  if (Widens(nom, {ElemHatch, ElemBlock}))
    wide.emplace();
  auto each = [&](TElement& e) { e.PntRN(gde, dx, dy); };
  if (gde)
    Rebuild(*this, WriteTarget(), each);
  else
    ForInner(*this, each);
}

void TStructurs::UglRN(const Pnt& pc, double fi, bool vs_lin)
{
  std::optional<TWideStretchWindowGuard> wide;
  if (Widens(nom, {ElemHatch, 11}))
    wide.emplace();
  Rebuild(*this, WriteTarget(), [&](TElement& e) { e.UglRN(pc, fi, vs_lin); });
}

void TStructurs::RadRN(const Pnt& pc, double dr)
{
  // No type keeps the real window here: even hatches and blocks are pushed with every point
  // counted as inside.
  TWideStretchWindowGuard wide;
  Rebuild(*this, WriteTarget(), [&](TElement& e) { e.RadRN(pc, dr); });
}

void TStructurs::SaveToFile(TMvrStreamWrapper& S, int AVersion)
{
  // Whoever wrote the header before this call announced InnerRecordCount() records, which is never
  // 0. With two points inside, n is 0 but 1 was announced, so one empty record fills the place.
  int32_t n = 0;
  ForInner(*this, [&](TElement& e) { n += e.SavedRecordCount(); });
  if (n == 0)
    WriteElHeader(S, 0, 0);
  ForInner(*this, [&](TElement& e) { e.SaveToFile(S, AVersion); });
}

int32_t TStructurs::InnerRecordCount() const
{
  int32_t n = 0;
  // Points, lights and the sheet frame write no record, other elements may write more
  // than one: each says how many it writes.
  ForInner(*this, [&](TElement& e) { n += e.SavedRecordCount(); });
  return n == 0 ? 1 : n; // the empty record
}

// ---- TBlock

TBlock::TBlock(TPColor Col, std::string Caption, bool Fix)
    : TStructurs(ElemBlock, Col), zagolowok(std::move(Caption)), fix(Fix)
{
}

bool TBlock::NewTL_Color(int tl, TPColor Cl)
{
  if (IsRamka())
    return false;
  bool any = false;
  // The call stands left of the || so that it runs for every element, also once any is true.
  ForInner(*this, [&](TElement& e) { any = e.NewTL_Color(tl, Cl) || any; });
  return any;
}

std::unique_ptr<TElement> TBlock::Copy() const
{
  if (IsRamka())
    return nullptr;
  // The copy never takes over fix; it starts with false.
  auto p = std::make_unique<TBlock>(ColorEl, zagolowok, false);
  CopyStructTo(*p);
  return p;
}

void TBlock::Draw()
{
  if (IsRamka()) {
    const TColor c = Editor().DrawSettings.GabaritsColor;
    // The colour is stored in the elements at each draw, so a changed setting shows the next time
    // the frame is drawn.
    ForInner(*this, [&](TElement& e) { e.ColorEl.Color = c; });
  }
  TStructurs::Draw();
}

void TBlock::Zaswet(bool es)
{
  // This check is wider than the others: all captions starting with "$$$" are left out, not just
  // the frame.
  if (!IsSystem())
    TStructurs::Zaswet(es);
}

void TBlock::Gabarit(Pnt& p1, Pnt& p2)
{
  // A frame that is not widim leaves both corners untouched, which an enclosing Gabarit takes as
  // no extent.
  if (!IsRamka() || widim)
    TStructurs::Gabarit(p1, p2);
}

void TBlock::Sdwig(double dx, double dy)
{
  if (!IsRamka())
    TStructurs::Sdwig(dx, dy);
}

void TBlock::Affin(bool gde, double fi, double dx, double dy, double ms, const Pnt& tpov, bool ris)
{
  if (!IsRamka())
    TStructurs::Affin(gde, fi, dx, dy, ms, tpov, ris);
}

void TBlock::Summet(bool gde, const LIN& l, bool ris)
{
  if (!IsRamka())
    TStructurs::Summet(gde, l, ris);
}

void TBlock::LinRN(bool gde, double dx, double dy)
{
  if (!IsRamka())
    TStructurs::LinRN(gde, dx, dy);
}

void TBlock::PntRN(bool gde, double dx, double dy)
{
  if (!IsRamka())
    TStructurs::PntRN(gde, dx, dy);
}

void TBlock::UglRN(const Pnt& pc, double fi, bool vs_lin)
{
  if (!IsRamka())
    TStructurs::UglRN(pc, fi, vs_lin);
}

void TBlock::RadRN(const Pnt& pc, double dr)
{
  if (!IsRamka())
    TStructurs::RadRN(pc, dr);
}

void TBlock::SaveToFile(TMvrStreamWrapper& S, int AVersion)
{
  if (IsRamka())
    return;
  // The count must match the records that TStructurs::SaveToFile writes after the caption; both
  // sum SavedRecordCount over the same list.
  WriteElHeader(S, 115, InnerRecordCount());
  S.WriteShortString(zagolowok);
  TStructurs::SaveToFile(S, AVersion);
}

TOblWriteGuard NewBlock(TOblBufer& Obl, const std::string& Caption, bool Fix)
{
  auto b = std::make_unique<TBlock>(TPColor{Obl.Color, true}, Caption, Fix);
  // Fetched before the move, which leaves b null; the block itself stays where it is in memory, so
  // the pointer remains good.
  TOblBufer* inner = b->Structur.get();
  Obl.Add(std::move(b));
  return TOblWriteGuard(inner);
}
