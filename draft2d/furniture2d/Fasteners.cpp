/*
 * Implements the owning lists for a panel's fasteners, grooves and edge plastics, and the way
 * their records are built, copied and destroyed. Each list holds its records through unique_ptr,
 * so the reference that Add returns stays valid while other entries come and go, until that record
 * itself is removed. Copies get drawing buffers of their own, whereas the panel pointers in MasP
 * are copied as plain, non-owning pointers.
 */
#include "draft2d/furniture2d/Fasteners.h"

#include "draft2d/base/EditorContext.h"
#include "draft2d/furniture2d/PanelBlock.h"

namespace {

std::unique_ptr<TOblBufer> NewScratch() { return std::make_unique<TOblBufer>(ScratchLayerNumber); }

// The upward loop relies on an element's Delete leaving it in the buffer; emptying the buffer is a
// separate step, done by AllClear.
void EraseBuffer(TOblBufer& Obl)
{
  for (int i = 0; i < Obl.Count(); ++i)
    Obl.Items(i)->Delete();
}

std::unique_ptr<TOblBufer> CopyOf(const TOblBufer& Obl)
{
  auto c = NewScratch();
  c->CopyObl(Obl);
  return c;
}

} // namespace

TKrepeg::TKrepeg(int32_t n, int32_t t, const TKrepegParams* PK) : Fnom(n), TipIz(t), OB(NewScratch())
{
  if (PK) {
    Tipkr = PK->TipKr;
    // The stated count is kept even when fewer values come: a count of 12 with 5 values leaves
    // MasCount 12 and MasParamKr 5 long, so go by the vector's size.
    MasCount = PK->MasCount;
    // The count says how many values the set holds; a shorter array gives only those.
    const size_t m = std::min(PK->MasParam.size(), size_t(std::max(PK->MasCount, 0)));
    MasParamKr.assign(PK->MasParam.begin(), PK->MasParam.begin() + std::ptrdiff_t(m));
  }
}

TKrepeg::~TKrepeg()
{
  // The hole bodies belong to the fastener's panel code.
  for (int i = 0; i < MasOtw.Count(); ++i) {
    delete MasOtw.Items(i).B01;
    delete MasOtw.Items(i).B02;
  }
}

std::unique_ptr<TKrepeg> TKrepeg::Copy() const
{
  // jrk, AdrBlockKR, EdtK and TmpCnt are not carried over, so the copy starts with their defaults
  // and points at no element of a panel's drawing.
  auto k = std::make_unique<TKrepeg>(Fnom, TipIz);
  k->Tipkr = Tipkr;
  k->Speredi = Speredi;
  k->tp = tp;
  k->tp2 = tp2;
  k->Dlina = Dlina;
  k->Diam = Diam;
  k->txt = txt;
  k->Param1 = Param1;
  k->Param2 = Param2;
  k->ugol = ugol;
  k->tp22 = tp22;
  k->hsum = hsum;
  k->Uslimj = Uslimj;
  k->OB->CopyObl(*OB);
  k->MasOtw.Copy(MasOtw);
  k->MasP = MasP;
  k->MasCount = MasCount;
  k->MasParamKr = MasParamKr;
  k->NotOtw = NotOtw;
  return k;
}

void TKrepeg::Delete() { EraseBuffer(*OB); }

void TKrepeg::Draw() { OB->Draw(); }

TKrepeg& TOblKrep::Add(std::unique_ptr<TKrepeg> K)
{
  FItems.push_back(std::move(K));
  return *FItems.back();
}

TKrepeg& TOblKrep::CopyK(const TKrepeg& p1, TBlockM& /*MB*/)
{
  // The copy's holes have no bodies yet; they are built against the panel when the
  // fastener is transformed or drawn.
  return Add(p1.Copy());
}

std::unique_ptr<TKrepeg> TOblKrep::Delete(int Index)
{
  // at() throws on a bad index, a negative one included, before the list is changed.
  std::unique_ptr<TKrepeg> k = std::move(FItems.at(size_t(Index)));
  FItems.erase(FItems.begin() + Index);
  if (!Editor().NotDraw)
    k->Delete();
  if (Editor().KeepOnDelete)
    return k;
  return nullptr;
}

int TOblKrep::FindNom(int32_t n) const
{
  for (size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i]->Fnom == n)
      return static_cast<int>(i);
  return -1;
}

void TOblKrep::AllClear()
{
  // Going from the end keeps the remaining indexes valid. The returned pointer is discarded, so
  // fasteners are freed here even with KeepOnDelete set.
  for (int i = Count() - 1; i >= 0; --i)
    Delete(i);
  FItems.clear();
}

void TOblKrep::ClearObl()
{
  for (auto& k : FItems)
    k->OB->AllClear();
}

TPazPanel::TPazPanel() : OB(NewScratch()), OBSL(NewScratch()), OBLFR(NewScratch()) {}

void TPazPanel::Delete() { EraseBuffer(*OB); }

TPazPanel& TOblPaz::Add(std::unique_ptr<TPazPanel> P)
{
  FItems.push_back(std::move(P));
  return *FItems.back();
}

TPazPanel& TOblPaz::Copy(const TPazPanel& p1)
{
  auto c = std::make_unique<TPazPanel>();
  c->Param = p1.Param;
  c->imjO = p1.imjO;
  c->OB = CopyOf(*p1.OB);
  c->OBSL = CopyOf(*p1.OBSL);
  c->OBLFR = CopyOf(*p1.OBLFR);
  return Add(std::move(c));
}

void TOblPaz::Delete(int Index)
{
  // Unlike the fastener list, this erases the drawing whatever NotDraw says.
  FItems.at(size_t(Index))->Delete();
  FItems.erase(FItems.begin() + Index);
}

void TOblPaz::AllClear()
{
  for (int i = Count() - 1; i >= 0; --i)
    Delete(i);
}

void TOblPaz::ClearObl()
{
  for (auto& g : FItems) {
    g->OB->AllClear();
    g->OBSL->AllClear();
    g->OBLFR->AllClear();
  }
}

TPlastik::TPlastik(bool gde) : Speredi(gde), OB(NewScratch()) {}

// Defined here because the header only forward-declares TBlockM, and destroying MBP needs the
// complete type.
TPlastik::~TPlastik() = default;

TOblPlastik::TOblPlastik() = default;
TOblPlastik::~TOblPlastik() = default;

TPlastik& TOblPlastik::Add(std::unique_ptr<TPlastik> P)
{
  FItems.push_back(std::move(P));
  return *FItems.back();
}

TPlastik& TOblPlastik::Copy(const TPlastik& p1)
{
  auto c = std::make_unique<TPlastik>(p1.Speredi);
  if (p1.Mpl)
    c->Mpl = std::make_unique<LegacyPrice::TMaterial>(p1.Mpl->imjM, p1.Mpl->kodM, p1.Mpl->tlM, p1.Mpl->whM,
                                                      p1.Mpl->tipM);
  c->tp = p1.tp;
  c->OB = CopyOf(*p1.OB);
  if (p1.MBP) {
    std::unique_ptr<TElement> e = p1.MBP->Copy();
    // The cast relies on a panel's Copy yielding a TBlockM; release hands its ownership to MBP.
    c->MBP.reset(static_cast<TBlockM*>(e.release()));
  }
  return Add(std::move(c));
}

// Index must be valid, as nothing checks it; the outline is not erased from the screen.
void TOblPlastik::Delete(int Index) { FItems.erase(FItems.begin() + Index); }

void TOblPlastik::AllClear()
{
  for (int i = Count() - 1; i >= 0; --i)
    Delete(i);
}

void TOblPlastik::ClearTmpUkaz()
{
  for (auto& p : FItems)
    p->AdrBlock = nullptr;
}
