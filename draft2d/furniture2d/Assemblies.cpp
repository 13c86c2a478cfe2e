/*
 * Implements the furniture assembly, a structure with an inner element list and an indexed
 * parameter list, and the furniture item that ties two panels together by number. Position text,
 * visible count and window-selection mode live in the parameter list, so they are saved and copied
 * with it. Geometric operations on an assembly work through its inner list, while an item has no
 * geometry and is merely added again. Because items refer to panels by number alone, renumbering a
 * panel has to visit the nested lists too.
 */
#include "draft2d/furniture2d/Assemblies.h"

#include "draft2d/elements/Primitives.h"
#include "draft2d/elements/Structures.h"
#include "draft2d/furniture2d/PanelBlock.h"
#include "draft2d/model/DraftModel.h"
#include "draft2d/model/OblBufer.h"
#include "services/TextUtils.h"

#include <cmath>

namespace {

// Indexes into DopParamSborka, counted from 0 in the order the TSborkaM constructor adds the
// entries; inserting one earlier would shift all three.
constexpr int ParPosition = 2;
constexpr int ParVisible = 3;
constexpr int ParWindow = 4;
constexpr uint16_t RecAssembly = 30;
constexpr uint16_t RecFurnitureItem = 22;

double NumberOf(const LegacyPrice::TZna& Z)
{
  if (const double* d = std::get_if<double>(&Z))
    return *d;
  return 0;
}

// Visits only panels standing directly in the list; those inside a nested assembly are not
// reached.
template <class F>
void ForInnerPanels(const TOblBufer& L, F&& Fn)
{
  for (int i = 0; i < L.Count(); ++i)
    if (auto* b = dynamic_cast<TBlockM*>(L.Items(i)))
      Fn(*b);
}

// Each of the two slots is tested once, so an item joining panel 5 to itself changes in both.
// Numbers are not checked for collisions: turning 3 into 4 while 4 is in use leaves the two
// panels' items indistinguishable, so a swap needs a spare number in between.
void RenumberIn(TOblBufer& L, int32_t Old, int32_t New)
{
  for (int i = 0; i < L.Count(); ++i) {
    TElement* e = L.Items(i);
    if (auto* f = dynamic_cast<TMvrFurniture*>(e)) {
      for (int k = 0; k < 2; ++k)
        if (static_cast<int32_t>(f->MasParam[size_t(k)]) == Old)
          f->MasParam[size_t(k)] = New;
    } else if ((e->nom == ElemBlock || e->nom == ElemAssembly) && e->Inner()) {
      RenumberIn(*e->Inner(), Old, New);
    }
  }
}

} // namespace

// ---- TSborkaM

TSborkaM::TSborkaM(TPColor Col) : TStructurs(ElemAssembly, Col)
{
  // The order fixes the indexes: 2 is the position text, 3 the visible count starting at -1, and 4
  // the window mode, whose 0 selects the assembly as a whole.
  DopParamSborka.AddParamR(0);
  DopParamSborka.AddParamS("");
  DopParamSborka.AddParamS("");
  DopParamSborka.AddParamR(-1);
  for (int i = 4; i <= 7; ++i)
    DopParamSborka.AddParamR(0);
}

std::string TSborkaM::GetPozicij() const
{
  const LegacyPrice::TZna z = DopParamSborka.GetZna(ParPosition);
  if (const std::string* s = std::get_if<std::string>(&z))
    return *s;
  return {};
}

// "0" and blank text both mean no position, and then the number returns to 0 and the visible count
// to 1. A real position such as " 12 " is stored as "12" and leaves number and count alone.
void TSborkaM::SetPozicij(const std::string& S)
{
  const std::string t = Trim(S == "0" ? std::string() : S);
  DopParamSborka.SetZna(ParPosition, t);
  if (t.empty()) {
    NomerPozicij = 0;
    CountVidim = 1;
    DopParamSborka.SetZna(ParVisible, 1.0);
  }
}

// Unlike SetPozicij with empty text, which leaves a count of 1, this puts the count back to the
// constructor's -1.
void TSborkaM::SbrosPozicij()
{
  DopParamSborka.SetZna(ParPosition, std::string());
  NomerPozicij = 0;
  CountVidim = -1;
  DopParamSborka.SetZna(ParVisible, -1.0);
}

int TSborkaM::GetCountVidim() const
{
  return static_cast<int>(std::lround(NumberOf(DopParamSborka.GetZna(ParVisible))));
}

void TSborkaM::SetCountVidim(int N)
{
  DopParamSborka.SetZna(ParVisible, double(N));
  CountVidim = N;
}

std::optional<double> TSborkaM::ExtraParam(int I) const
{
  const LegacyPrice::TZna z = DopParamSborka.GetZna(I);
  if (const double* d = std::get_if<double>(&z))
    return *d;
  return std::nullopt;
}

std::unique_ptr<TElement> TSborkaM::Copy() const
{
  auto p = std::make_unique<TSborkaM>(ColorEl);
  p->widim = widim;
  p->vers = vers;
  p->imj = imj;
  p->NomerPozicij = NomerPozicij;
  p->kod = kod;
  p->s = s;
  p->dl = dl;
  p->kolS = kolS;
  p->fix = fix;
  p->fiy = fiy;
  p->fiz = fiz;
  p->t2 = t2;
  p->t3 = t3;
  p->Structur->ImjS = Structur->ImjS;
  DopParamSborka.CopyP(p->DopParamSborka);
  CopyStructTo(*p);
  return p;
}

void TSborkaM::Draw()
{
  if (!TmpNotWidim)
    TStructurs::Draw();
}

bool TSborkaM::NewTL_Color(int tl, TPColor Cl)
{
  bool changed = false;
  // The panel call stands left of the || so that it runs for every panel; the other way round, the
  // first change would stop the rest from being recoloured.
  ForInnerPanels(*Structur, [&](TBlockM& b) { changed = b.NewTL_Color(tl, Cl) || changed; });
  return changed;
}

void TSborkaM::LinRN(bool gde, double dx, double dy)
{
  if (gde)
    TStructurs::LinRN(gde, dx, dy);
}

// Does nothing when a direct inner panel reports EsPoworot. With ris, the copy supplies the
// assembly's own fields and parameters, its list is emptied, and the mirrored elements are then
// written into it.
void TSborkaM::Summet(bool gde, const LIN& l, bool ris)
{
  bool turned = false;
  ForInnerPanels(*Structur, [&](TBlockM& b) { turned = turned || b.EsPoworot(); });
  if (turned)
    return;
  if (!ris) {
    TStructurs::Summet(gde, l, false);
    return;
  }
  TOblBufer& dest = CommitTarget(*this, gde);
  TElement* copy = dest.Add(Copy());
  if (!copy)
    return;
  TOblBufer& inner = *copy->Inner();
  inner.AllClear();
  {
    // OblWrite comes back to what it was: the elements made after the mirror must not
    // land in the copy.
    TOblWriteGuard write(&inner);
    for (int i = 0; i < Structur->Count(); ++i)
      Structur->Items(i)->Summet(false, l, true);
  }
  // No inner element produced a mirror image, so the empty assembly is taken out of the
  // destination again.
  if (inner.Count() == 0)
    dest.Extract(dest.IndexOf(copy));
}

// Mode 0 passes peres as 1 under the whole-selection guard, whatever the caller asked for; mode 1
// passes the caller's value on. In other modes the inner elements are not consulted, so us stays
// as it came in unless peres is 2, 4 or 5, which clear it.
void TSborkaM::Inokno(const Pnt& p1, const Pnt& p2, uint8_t peres, bool& us)
{
  if (tipl == LineTypeHidden) {
    us = false;
    return;
  }
  if (peres == 2 || peres == 4 || peres == 5)
    us = false;
  const double mode = ExtraParam(ParWindow).value_or(0);
  if (mode == 0) {
    TSelectWholeGuard whole(true);
    TStructurs::Inokno(p1, p2, 1, us);
  } else if (mode == 1) {
    TStructurs::Inokno(p1, p2, peres, us);
  }
}

int32_t TSborkaM::SavedRecordCount() const
{
  return Structur->Count() == 0 ? 0 : 1;
}

void TSborkaM::SaveToFile(TMvrStreamWrapper& S, int AVersion)
{
  if (Structur->Count() == 0)
    return;
  WriteElHeader(S, RecAssembly, InnerRecordCount());
  S.WriteInteger(vers);
  S.WriteShortString(imj);
  S.WriteShortString(kod);
  S.WriteDouble(this->s);
  S.WriteDouble(dl);
  S.WriteInteger(kolS);
  SaveTo(S, t3);
  SaveTo(S, t2);
  S.WriteDouble(fix);
  S.WriteDouble(fiy);
  S.WriteDouble(fiz);
  TStructurs::SaveToFile(S, AVersion);
  DopParamSborka.SaveFile(S);
}

// The returned guard directs new elements into the assembly's inner list for as long as the caller
// holds it. Buf owns the assembly, so it must not be removed from there while the guard lives.
TNewStructure<TSborkaM> NewSborkaM(TOblBufer& Buf, const std::string& imj, const std::string& kod, int32_t,
                                   double dl, double s)
{
  auto a = std::make_unique<TSborkaM>(TPColor{Buf.Color, true});
  a->vers = 1;
  a->imj = imj;
  a->kod = kod;
  a->s = s;
  a->dl = dl;
  a->kolS = 1;
  a->Structur->ImjS = imj;
  auto* made = static_cast<TSborkaM*>(Buf.Add(std::move(a)));
  return TNewStructure<TSborkaM>(made, TOblWriteGuard(made->Structur.get()));
}

// ---- TMvrFurniture

TMvrFurniture::TMvrFurniture(int32_t NP1, int32_t NP2, uint16_t Tip)
    : TElement(ElemFurnitureItem, TPColor{}, 1, 0, 0, 0), tipfur(Tip), MasParam{double(NP1), double(NP2)}
{
}

std::unique_ptr<TElement> TMvrFurniture::Copy() const
{
  auto p = std::make_unique<TMvrFurniture>(Panel1(), Panel2(), tipfur);
  p->imjf = imjf;
  p->kodf = kodf;
  p->kolf = kolf;
  p->MasParam = MasParam;
  CopyBaseTo(*p);
  return p;
}

// The transformation values are ignored because an item stores only panel numbers; with ris it is
// added again with the same two, otherwise nothing happens.
void TMvrFurniture::Affin(bool gde, double, double, double, double, const Pnt&, bool ris)
{
  if (ris)
    AddMvrFurniture(Panel1(), Panel2(), gde ? OwnBuffer(*this) : WriteTarget(), kolf, kodf, imjf, tipfur);
}

void TMvrFurniture::LinRN(bool gde, double, double)
{
  if (gde)
    AddMvrFurniture(Panel1(), Panel2(), WriteTarget(), kolf, kodf, imjf, tipfur);
}

void TMvrFurniture::Inokno(const Pnt&, const Pnt&, uint8_t, bool& us)
{
  us = true;
}

void TMvrFurniture::SaveToFile(TMvrStreamWrapper& S, int)
{
  // The count goes out ahead of the values, so a list longer than the two panel numbers is written
  // whole.
  const int32_t n = static_cast<int32_t>(MasParam.size());
  WriteElHeader(S, RecFurnitureItem, 8 * n + 18);
  S.WriteWord(tipfur);
  S.WriteShortString(imjf);
  S.WriteShortString(kodf);
  S.WriteDouble(kolf);
  S.WriteInteger(n);
  for (double v : MasParam)
    S.WriteDouble(v);
}

TMvrFurniture& AddMvrFurniture(int32_t NP1, int32_t NP2, TOblBufer& Buf, double kolf, const std::string& kodf,
                               const std::string& imjf, uint16_t tipfur)
{
  auto f = std::make_unique<TMvrFurniture>(NP1, NP2, tipfur);
  f->kolf = kolf;
  f->kodf = kodf;
  f->imjf = imjf;
  auto* made = static_cast<TMvrFurniture*>(Buf.Add(std::move(f)));
  if (!Editor().NotDraw)
    made->Draw();
  return *made;
}

void RenumberFurniturePanels(int32_t Old, int32_t New)
{
  if (TDraftModel* m = CurrentModel())
    RenumberIn(m->OblSelect, Old, New);
}
