// The sets of an estimate: materials and operations entered by name or code, merged,
// summed by group code, and expanded with the accompanying items the price base
// gives them.
#include "pricebase/PriceBase.h"

#include "services/TextUtils.h"

#include <algorithm>
#include <cmath>

namespace {

// Two quantities are equal within 1e-4; a quantity is zero in that sense.
bool IsZero(double Q) { return std::fabs(Q) < 1e-4; }
// A merged total that is zero or negative.
bool NotPositive(double Q) { return Q < 1e-4; }
double ClampLow(double Q) { return Q < 1e-10 ? 0 : Q; }
double ClampSmall(double Q) { return std::fabs(Q) < 1e-10 ? 0 : Q; }
double Round6(double V) { return std::round(V * 1e6) / 1e6; }

double OrderValue(const TPriceBaseContext& C, int32_t Code)
{
  const auto it = C.OrderValues.find(Code);
  return it == C.OrderValues.end() ? 0 : it->second;
}

// Codes whose quantity is an order value.
bool CountedByOrder(int32_t Code) { return (Code >= 9 && Code <= 11) || (Code >= 15 && Code <= 21); }

std::unique_ptr<TZapisMaterial> CopyWithLinks(const TZapisMaterial& M)
{
  auto c = M.Copy();
  c->InBM = M.InBM;
  c->NomPaket = M.NomPaket;
  return c;
}

// The base records being expanded, outermost first: an accompanying item whose base
// record is on the chain already closes a loop of the base and is not expanded again.
using TChain = std::vector<const TZapis*>;

// Deeper than this an item is not expanded either: a long chain of a base without a
// loop would otherwise take the stack.
constexpr size_t MaxChain = 1000;

bool OnChain(const TChain& Chain, const TZapis* B)
{
  return Chain.size() >= MaxChain || std::find(Chain.begin(), Chain.end(), B) != Chain.end();
}

class TChainLink {
public:
  TChainLink(TChain& Chain, const TZapis* B) : FChain(Chain) { FChain.push_back(B); }
  ~TChainLink() { FChain.pop_back(); }
  TChainLink(const TChainLink&) = delete;
  TChainLink& operator=(const TChainLink&) = delete;

private:
  TChain& FChain;
};

// The material base record named S: a record on the chain of that name is the one the
// lookup finds (the chain's records were found by their names), and saves the walk.
TZapisMaterial* FindMaterial(TPriceBaseContext& C, const TChain& Chain, const std::string& S)
{
  if (!C.BazaM)
    return nullptr;
  const std::string name = Trim(S);
  for (const TZapis* z : Chain)
    if (z->tip == tipMaterial && Trim(z->imj) == name)
      return const_cast<TZapisMaterial*>(static_cast<const TZapisMaterial*>(z));
  return C.BazaM->Find_TowarImj(S);
}

// The parent of G in Base: none for a top group; the group's own link when the parent
// holds it, else the search by path.
TGruppa* ParentOf(TBaza& Base, TGruppa& G)
{
  for (int i = 0; i < Base.Count(); ++i)
    if (&Base.Items(i) == &G)
      return nullptr;
  if (G.MainG && G.MainG->Structur.IndexOf(&G) >= 0)
    return G.MainG;
  return Base.FindParendGruppa(G);
}

// Visits the accompanying lists of the group G and its parents in Base, then those of
// the base record Own, with the owner name of each level.
template <class F>
void WalkLevels(TBaza& Base, TGruppa* G, const TZapis& Own, const std::string& OwnName, const F& Visit)
{
  for (TGruppa* level = G; level; level = ParentOf(Base, *level))
    Visit(level->SoputM, level->SoputO, level->imj);
  Visit(Own.SoputM, Own.SoputO, OwnName);
}

void ExpandOperation(TZapisOperacij& R, TZapisMaterial& M, TChain& Chain);

// Known: R's base record when the caller has just found it by R's name.
void ExpandMaterial(TZapisMaterial& R, TZapisMaterial& M, TChain& Chain, TZapisMaterial* Known = nullptr);

// AddInIzo with Add for P, whose base record B was found by P's name. Unless the base
// takes names by code, the lookup AddInIzo makes finds B again, so B's code is taken
// at once; Found tells whether the entry's base record is B.
TZapisMaterial* AddKnown(TKomplektMaterial& Set, const TZapisMaterial& P, const TZapisMaterial& B, double Kol,
                         bool& Found)
{
  const TBaza* base = Set.Context().BazaM;
  Found = !(base && base->PriorKod && !Trim(P.kod).empty());
  if (!Found)
    return Set.AddInIzo(true, P.imj, P.kod, Kol);
  return &Set.AddPoPanel(Trim(P.imj), B.kod, 0, Kol);
}

// The accompanying lists of one level collected into M for an entry of quantity
// A; ParamName and ParamKol feed the quantities by parameter code.
void CollectLevel(TZapis& R, TZapisMaterial& M, TChain& Chain, const TKomplektMaterial& SM,
                  const TKomplektOperacij& SO, const std::string& Owner, const std::string& ParamName,
                  double ParamKol, bool NameFromBase)
{
  TPriceBaseContext& c = R.Context();
  const double a = R.Kol + R.KolHand;
  for (int i = 0; i < SM.Count(); ++i) {
    const TZapisMaterial& p = SM.Items(i);
    TZapisMaterial* pb = IsZero(a) ? nullptr : FindMaterial(c, Chain, p.imj);
    if (!pb)
      continue;
    bool known = false;
    TZapisMaterial* e = AddKnown(M.SoputM, p, *pb, a * p.Kol, known);
    if (!e)
      continue;
    e->InBM = pb;
    if (!OnChain(Chain, pb))
      ExpandMaterial(*e, M, Chain, known ? pb : nullptr);
  }
  for (int i = 0; i < SO.Count(); ++i) {
    const TZapisOperacij& p = SO.Items(i);
    TZapisOperacij* o = c.BazaO ? c.BazaO->Find_OperacijImj(p.imj) : nullptr;
    if (!o)
      continue;
    const double q = o->ParamPanel < 0 ? a : Dai_KolParam(c, ParamName, o->ParamPanel, c.MasDlM, c.MasDlR, ParamKol);
    if (IsZero(q))
      continue;
    auto e = std::make_unique<TZapisOperacij>(c);
    e->imj = NameFromBase ? o->imj : p.imj;
    e->kod = NameFromBase ? o->kod : p.kod;
    e->Kol = q;
    e->EdIz = o->ParamPanel < 0 ? R.EdIz : c.SpisokParam.DaiEdIz(o->ParamPanel);
    e->Cena = p.Cena;
    e->imjM = Owner;
    e->InBO = o;
    TZapisOperacij& added = M.SoputO.Add(std::move(e));
    if (!OnChain(Chain, o))
      ExpandOperation(added, M, Chain);
  }
}

// R's record in the material base (Known when the caller has just found it) and G,
// the group that holds it; R takes its group code, unit, price, formula and factor.
TZapisMaterial* TakeMaterialBase(TZapisMaterial& R, TZapisMaterial* Known, TGruppa*& G)
{
  TPriceBaseContext& c = R.Context();
  TZapisMaterial* b = Known ? Known : c.BazaM ? c.BazaM->Find_TowarImj(R.imj) : nullptr;
  if (!b)
    return nullptr;
  // A lookup leaves the holding group in the record and in the context.
  G = Known ? Known->MainG : c.FindGruppa;
  R.kodG = b->kodG;
  R.EdIz = b->EdIz;
  R.Cena = b->Cena;
  R.FF = b->FF;
  R.Kf = b->Kf;
  return b;
}

// R's record in the operation base; R takes its group code and formula.
TZapisOperacij* TakeOperationBase(TZapisOperacij& R, TGruppa*& G)
{
  TPriceBaseContext& c = R.Context();
  TZapisOperacij* b = c.BazaO ? c.BazaO->Find_OperacijImj(R.imj) : nullptr;
  if (!b)
    return nullptr;
  G = c.FindGruppa;
  R.kodG = b->kodG;
  R.FF = b->FF;
  return b;
}

void ExpandMaterial(TZapisMaterial& R, TZapisMaterial& M, TChain& Chain, TZapisMaterial* Known)
{
  TGruppa* g = nullptr;
  TZapisMaterial* b = TakeMaterialBase(R, Known, g);
  if (!b)
    return;
  const TChainLink link(Chain, b);
  WalkLevels(*R.Context().BazaM, g, *b, R.imj,
             [&](const TKomplektMaterial& SM, const TKomplektOperacij& SO, const std::string& Owner) {
               CollectLevel(R, M, Chain, SM, SO, Owner, R.imj, R.Kol, false);
             });
}

void ExpandOperation(TZapisOperacij& R, TZapisMaterial& M, TChain& Chain)
{
  TGruppa* g = nullptr;
  TZapisOperacij* b = TakeOperationBase(R, g);
  if (!b)
    return;
  const TChainLink link(Chain, b);
  WalkLevels(*R.Context().BazaO, g, *b, R.imj,
             [&](const TKomplektMaterial& SM, const TKomplektOperacij& SO, const std::string& Owner) {
               CollectLevel(R, M, Chain, SM, SO, Owner, M.imj, M.Kol, true);
             });
}

void MergeMaterial(TZapisMaterial& R, double K, TKomplektMaterial& KM, TKomplektOperacij& KO, TChain& Chain);
void MergeOperation(TZapisOperacij& R, double K, TKomplektMaterial& KM, TKomplektOperacij& KO, TChain& Chain);

// One level's accompanying items merged into KM and KO for a change of K.
void MergeLevel(TZapis& R, double K, TKomplektMaterial& KM, TKomplektOperacij& KO, TChain& Chain,
                const TKomplektMaterial& SM, const TKomplektOperacij& SO, double ParamKol)
{
  TPriceBaseContext& c = R.Context();
  for (int i = 0; i < SM.Count(); ++i) {
    const TZapisMaterial& p = SM.Items(i);
    TZapisMaterial* pb = c.BazaM ? c.BazaM->Find_TowarImj(p.imj) : nullptr;
    if (!pb || IsZero(K))
      continue;
    const double d = K * p.Kol;
    TZapisMaterial* e = KM.AddInIzo(false, p.imj, p.kod, d);
    if (!e)
      continue;
    // Found again by name afterwards: the expansion may merge into the set.
    const std::string name = e->imj;
    const std::string code = e->kod;
    if (!OnChain(Chain, pb))
      MergeMaterial(*e, d, KM, KO, Chain);
    const int at = KM.FindInd(name, code);
    if (at >= 0 && NotPositive(KM.Items(at).Kol + KM.Items(at).KolHand))
      KM.Delete(at);
  }
  for (int i = 0; i < SO.Count(); ++i) {
    const TZapisOperacij& p = SO.Items(i);
    TZapisOperacij* o = c.BazaO ? c.BazaO->Find_OperacijImj(p.imj) : nullptr;
    if (!o)
      continue;
    const double q =
        o->ParamPanel < 0 ? K : -Dai_KolParam(c, R.imj, o->ParamPanel, c.MasDlM, c.MasDlR, ParamKol);
    if (IsZero(q))
      continue;
    TZapisOperacij* e = KO.AddInIzo(false, p.imj, p.kod, q);
    if (!e)
      continue;
    const std::string name = e->imj;
    if (!OnChain(Chain, o))
      MergeOperation(*e, q, KM, KO, Chain);
    const int at = KO.FindInd(name, "");
    if (at >= 0 && NotPositive(KO.Items(at).Kol + KO.Items(at).KolHand))
      KO.Delete(at);
  }
}

void MergeMaterial(TZapisMaterial& R, double K, TKomplektMaterial& KM, TKomplektOperacij& KO, TChain& Chain)
{
  TGruppa* g = nullptr;
  TZapisMaterial* b = TakeMaterialBase(R, nullptr, g);
  if (!b)
    return;
  const TChainLink link(Chain, b);
  WalkLevels(*R.Context().BazaM, g, *b, R.imj,
             [&](const TKomplektMaterial& SM, const TKomplektOperacij& SO, const std::string&) {
               MergeLevel(R, K, KM, KO, Chain, SM, SO, R.Kol);
             });
}

void MergeOperation(TZapisOperacij& R, double K, TKomplektMaterial& KM, TKomplektOperacij& KO, TChain& Chain)
{
  TGruppa* g = nullptr;
  TZapisOperacij* b = TakeOperationBase(R, g);
  if (!b)
    return;
  const TChainLink link(Chain, b);
  WalkLevels(*R.Context().BazaO, g, *b, R.imj,
             [&](const TKomplektMaterial& SM, const TKomplektOperacij& SO, const std::string&) {
               MergeLevel(R, K, KM, KO, Chain, SM, SO, -1);
             });
}

} // namespace

double Dai_KolParam(const TPriceBaseContext& C, const std::string& S, int32_t N, const LegacyPrice::TMasDl& MM,
                    const LegacyPrice::TMasDl& MR, double X)
{
  switch (N) {
  case 0: case 1: case 2: case 3: case 5: case 8: return MM.Dai_Kol(S, N) + MR.Dai_Kol(S, N);
  case 4: case 6: case 12: case 13: case 22: return MR.Dai_Kol(S, N);
  case 23: case 25: case 27: case 28: case 30: case 31: return MM.Dai_Kol(S, N);
  case 29: return MM.Count();
  case 24: case 26: return OrderValue(C, N);
  default: break;
  }
  if (CountedByOrder(N))
    return X >= 0 ? X : OrderValue(C, N);
  return 0;
}

// Expansion of entries --------------------------------------------------------------

void TZapisMaterial::SetParam(TZapisMaterial& M)
{
  TChain chain;
  ExpandMaterial(*this, M, chain);
}

void TZapisMaterial::SetSoputstwie(double K, TKomplektMaterial& KM, TKomplektOperacij& KO)
{
  TChain chain;
  MergeMaterial(*this, K, KM, KO, chain);
}

std::unique_ptr<TZapisOperacij> TZapisOperacij::CopyFull() const
{
  auto o = Copy();
  o->imjM = imjM;
  return o;
}

void TZapisOperacij::SetParam(TZapisMaterial& M)
{
  TChain chain;
  ExpandOperation(*this, M, chain);
}

void TZapisOperacij::SetSoputstwie(double K, TKomplektMaterial& KM, TKomplektOperacij& KO)
{
  TChain chain;
  MergeOperation(*this, K, KM, KO, chain);
}

// Material sets -------------------------------------------------------------------

int TKomplektMaterial::FindInd(const std::string& S, const std::string& Kod)
{
  const bool byCode = !Trim(Kod).empty();
  for (int i = 0; i < Count(); ++i) {
    TZapisMaterial& e = Items(i);
    e.imj = Trim(e.imj);
    if (byCode ? e.kod == Kod : e.imj == S)
      return i;
  }
  return -1;
}

TZapisMaterial* TKomplektMaterial::FindObj(const std::string& S, const std::string&) const
{
  for (int i = 0; i < Count(); ++i)
    if (Items(i).imj == S)
      return &Items(i);
  return nullptr;
}

TZapisMaterial* TKomplektMaterial::AddInIzo(bool Add, const std::string& S, const std::string& Kodt, double Kol)
{
  std::string name = Trim(S);
  if (name.empty())
    return nullptr;
  std::string code = Kodt;
  TBaza* base = Context().BazaM;
  int mode = (base && base->priorImj ? 1 : 0) + (!Trim(Kodt).empty() && base && base->PriorKod ? 2 : 0);
  if (mode == 0)
    mode = 1;
  if (mode == 1 && base) {
    if (const TZapisMaterial* r = base->Find_TowarImj(name))
      code = r->kod;
  } else if (mode == 2) {
    if (const TZapisMaterial* r = base->Find_TowarKod(Kodt))
      name = r->imj;
  }
  const int found = Add ? -1 : FindInd(name, code);
  if (found < 0) {
    auto m = std::make_unique<TZapisMaterial>(Context());
    m->imj = name;
    m->kod = code;
    m->Kol = Kol;
    return &TOwnList::Add(std::move(m));
  }
  TZapisMaterial& e = Items(found);
  e.Kol = ClampLow(e.Kol + Kol);
  return &e;
}

TZapisMaterial& TKomplektMaterial::AddPoPanel(const std::string& S, const std::string& Kodt, int32_t Np, double Kol)
{
  auto m = std::make_unique<TZapisMaterial>(Context());
  m->imj = S;
  m->kod = Kodt;
  m->Kol = Kol;
  m->NomPaket = Np;
  return Add(std::move(m));
}

void TKomplektMaterial::AddM(const TZapisMaterial& M)
{
  if (TZapisMaterial* e = FindObj(M.imj, M.kod)) {
    e->Kol = ClampLow(e->Kol + M.Kol);
    e->KolHand = ClampSmall(e->KolHand + M.KolHand);
    return;
  }
  Add(CopyWithLinks(M));
}

namespace {

// The hand quantity of M added to (or put in place of) that of the entry of its name;
// without one, M enters with no quantity of its own.
template <class Set, class T, class Copy>
void MergeHand(Set& S, T& M, bool Replace, const Copy& MakeCopy)
{
  if (T* e = S.FindObj(M.imj, M.kod)) {
    e->KolHand = ClampSmall(Replace ? M.KolHand : e->KolHand + M.KolHand);
    return;
  }
  M.Kol = 0;
  S.Add(MakeCopy(M));
}

} // namespace

void TKomplektMaterial::AddSMH(TZapisMaterial& M) { MergeHand(*this, M, false, CopyWithLinks); }

void TKomplektMaterial::SetHand(TZapisMaterial& M) { MergeHand(*this, M, true, CopyWithLinks); }

void TKomplektMaterial::AddNM(const std::string& S, const std::string& Kodt, const std::string& E, double K,
                              double Kh, double C, double F)
{
  const int found = FindInd(S, Kodt);
  if (found < 0) {
    if (K < 0)
      return;
    auto m = std::make_unique<TZapisMaterial>(Context());
    m->imj = S;
    m->kod = Kodt;
    if (Kodt.empty() && Context().BazaM)
      if (const TZapisMaterial* r = Context().BazaM->Find_TowarImj(S))
        m->kod = r->kod;
    m->EdIz = E;
    m->Kol = K;
    m->KolHand = Kh;
    m->Cena = C;
    m->Kf = F;
    Add(std::move(m));
    return;
  }
  TZapisMaterial& e = Items(found);
  e.Kol += K;
  e.KolHand += Kh;
  if (e.Kol < 1e-10) {
    e.Kol = 0;
    if (std::fabs(e.KolHand) < 1e-10)
      Delete(found);
  }
}

void TKomplektMaterial::CopyM(const TZapisMaterial& M) { Add(CopyWithLinks(M)); }

void TKomplektMaterial::CopyK(TKomplektMaterial& K) const
{
  for (int i = 0; i < Count(); ++i)
    K.CopyM(Items(i));
}

void TKomplektMaterial::DeleteObject(const TZapisMaterial* M)
{
  const int i = IndexOf(M);
  if (i >= 0)
    Delete(i);
}

void TKomplektMaterial::DeletFull(const TKomplektMaterial& KM)
{
  for (int i = Count() - 1; i >= 0; --i)
    if (!KM.FindObj(Items(i).imj, Items(i).kod))
      Delete(i);
}

double TKomplektMaterial::GetZnaSumma(const std::string& S) const
{
  double sum = 0;
  for (int i = 0; i < Count(); ++i) {
    const TZapisMaterial& e = Items(i);
    if (S == "M0" || (!e.kodG.empty() && e.kodG == S))
      sum += (e.Kol + e.KolHand) * e.Kf * e.Cena;
  }
  return sum;
}

void TKomplektMaterial::SoberiSmeta(TKomplektMaterial& KM, TKomplektOperacij& KO)
{
  for (int i = 0; i < Count(); ++i) {
    TZapisMaterial& e = Items(i);
    e.SoputM.AllClear();
    e.SoputO.AllClear();
    e.SetParam(e);
    e.NotSoput = true;
  }
  for (int i = 0; i < Count(); ++i) {
    TZapisMaterial& e = Items(i);
    KM.AddM(e);
    for (int k = 0; k < e.SoputM.Count(); ++k) {
      TZapisMaterial& a = e.SoputM.Items(k);
      a.NomPaket = e.NomPaket;
      if (!IsZero(a.Kol + a.KolHand))
        KM.AddM(a);
    }
    for (int k = 0; k < e.SoputO.Count(); ++k) {
      const TZapisOperacij& o = e.SoputO.Items(k);
      if (!IsZero(o.Kol + o.KolHand))
        KO.AddSO(o);
    }
  }
  TBaza* ops = Context().BazaO;
  for (int i = 0; ops && i < KO.Count(); ++i) {
    TZapisOperacij& o = KO.Items(i);
    if (const TZapisOperacij* b = ops->Find_OperacijImj(o.imj); b && CountedByOrder(b->ParamPanel))
      o.Kol = OrderValue(Context(), b->ParamPanel);
  }
}

// Operation sets ------------------------------------------------------------------

int TKomplektOperacij::FindInd(const std::string& S, const std::string&) const
{
  for (int i = 0; i < Count(); ++i)
    if (Items(i).imj == S)
      return i;
  return -1;
}

TZapisOperacij* TKomplektOperacij::FindObj(const std::string& S, const std::string& Kod) const
{
  const int i = FindInd(S, Kod);
  return i < 0 ? nullptr : &Items(i);
}

int TKomplektOperacij::FindO_M(const std::string& S, const std::string&, const std::string& M) const
{
  for (int i = 0; i < Count(); ++i)
    if (Items(i).imj == S && Items(i).imjM == M)
      return i;
  return -1;
}

TZapisOperacij* TKomplektOperacij::AddInIzo(bool Add, const std::string& S, const std::string&, double Kol)
{
  TBaza* base = Context().BazaO;
  const TZapisOperacij* b = base ? base->Find_OperacijImj(S) : nullptr;
  if (!b)
    return nullptr;
  const std::string name = Trim(S);
  const int found = Add ? -1 : FindInd(name, b->kod);
  if (found < 0) {
    auto o = std::make_unique<TZapisOperacij>(Context());
    o->imj = name;
    o->kod = b->kod;
    o->Kol = Kol;
    o->Cena = b->Cena;
    return &TOwnList::Add(std::move(o));
  }
  TZapisOperacij& e = Items(found);
  e.Kol = ClampSmall(e.Kol + Kol);
  return &e;
}

namespace {

std::unique_ptr<TZapisOperacij> CopyOperation(const TZapisOperacij& O) { return O.CopyFull(); }

// Merges O by name and owner name, adding the quantities and, with AddPrice, the price.
void MergeSO(TKomplektOperacij& S, const TZapisOperacij& O, bool AddPrice)
{
  const int i = S.FindO_M(O.imj, O.kod, O.imjM);
  if (i < 0) {
    S.Add(O.CopyFull());
    return;
  }
  TZapisOperacij& e = S.Items(i);
  e.Kol = ClampLow(e.Kol + O.Kol);
  e.KolHand = ClampSmall(e.KolHand + O.KolHand);
  if (AddPrice)
    e.Cena += O.Cena;
}

} // namespace

void TKomplektOperacij::AddSO(const TZapisOperacij& O) { MergeSO(*this, O, false); }

void TKomplektOperacij::AddSODop(const TZapisOperacij& O) { MergeSO(*this, O, true); }

void TKomplektOperacij::AddSOH(TZapisOperacij& O) { MergeHand(*this, O, false, CopyOperation); }

void TKomplektOperacij::SetHand(TZapisOperacij& O) { MergeHand(*this, O, true, CopyOperation); }

void TKomplektOperacij::AddN(const std::string& Imj, int32_t I)
{
  if (FindInd(Imj, "") >= 0)
    return;
  auto o = std::make_unique<TZapisOperacij>(Context());
  o->imj = Imj;
  o->EdIz = Context().SpisokParam.DaiEdIz(I);
  o->ParamPanel = I;
  Add(std::move(o));
}

void TKomplektOperacij::AddM(const std::string& Imj)
{
  for (int i = 0; i < Count(); ++i)
    if (Items(i).imjM == Imj)
      return;
  auto o = std::make_unique<TZapisOperacij>(Context());
  o->imjM = Imj;
  Add(std::move(o));
}

void TKomplektOperacij::AddNO(const std::string& Imjk, const std::string& ImjO, const std::string& Ed, int32_t N,
                              double K, double K1, double C)
{
  if (TZapisOperacij* e = FindObj(ImjO, "")) {
    e->Kol = Round6(e->Kol + K);
    e->KolHand = Round6(e->KolHand + K1);
    return;
  }
  auto o = std::make_unique<TZapisOperacij>(Context());
  o->imjM = Imjk;
  o->imj = ImjO;
  o->Cena = C;
  o->Kol = Round6(K);
  o->KolHand = Round6(K1);
  o->EdIz = Ed;
  o->ParamPanel = N;
  Add(std::move(o));
}

void TKomplektOperacij::CopyO(const TZapisOperacij& O) { Add(O.CopyFull()); }

void TKomplektOperacij::CopyK(TKomplektOperacij& K) const
{
  for (int i = 0; i < Count(); ++i)
    K.CopyO(Items(i));
}

void TKomplektOperacij::AllClear1()
{
  for (int i = Count() - 1; i >= 0; --i) {
    if (IsZero(Items(i).KolHand))
      Delete(i);
    else
      Items(i).Kol = 0;
  }
}

void TKomplektOperacij::Zapolni(const TKomplektMaterial& SP, const LegacyPrice::TMasDl& MM,
                                const LegacyPrice::TMasDl& MR)
{
  if (Count() == 0)
    return;
  TPriceBaseContext& c = Context();
  TKomplektOperacij fresh(c);
  for (int i = 0; i < Count(); ++i) {
    const std::string& header = Items(i).imjM;
    for (int k = 0; k < SP.Count(); ++k) {
      TZapisMaterial& q = SP.Items(k);
      if (header.compare(0, q.imj.size(), q.imj) != 0)
        continue;
      for (int j = 0; j < q.SoputO.Count(); ++j) {
        TZapisOperacij& p = q.SoputO.Items(j);
        const double kol = Dai_KolParam(c, q.imj, p.ParamPanel, MM, MR, q.Kol);
        if (IsZero(kol))
          continue;
        p.EdIz = p.ParamPanel < 0 ? q.EdIz : c.SpisokParam.DaiEdIz(p.ParamPanel);
        fresh.AddNO(header, p.imj, p.EdIz, p.ParamPanel, kol, 0, p.Cena);
      }
    }
  }
  AllClear();
  for (int i = 0; i < fresh.Count(); ++i)
    Add(fresh.Items(i).CopyFull());
}

double TKomplektOperacij::GetZnaSumma(const std::string& S) const
{
  const TPriceBaseContext& c = Context();
  double sum = 0;
  for (int i = 0; i < Count(); ++i) {
    const TZapisOperacij& e = Items(i);
    if (S == "S0" || S == "O0" || (!e.kodG.empty() && e.kodG == S))
      sum += (e.Kol + e.KolHand) * e.Cena * c.KfOperacij * c.StawkaOperacij;
  }
  return sum;
}

void TKomplektOperacij::SoberiSmeta(TKomplektMaterial& KM, TKomplektOperacij& KO)
{
  TZapisMaterial collect(Context());
  for (int i = 0; i < Count(); ++i) {
    TZapisOperacij& e = Items(i);
    e.SoputM.AllClear();
    e.SoputO.AllClear();
    e.SetParam(collect);
    e.NotSoput = true;
  }
  for (int i = 0; i < Count(); ++i)
    KO.AddSO(Items(i));
  for (int i = 0; i < collect.SoputM.Count(); ++i)
    if (const TZapisMaterial& a = collect.SoputM.Items(i); !IsZero(a.Kol + a.KolHand))
      KM.AddM(a);
  for (int i = 0; i < collect.SoputO.Count(); ++i)
    if (const TZapisOperacij& o = collect.SoputO.Items(i); !IsZero(o.Kol + o.KolHand))
      KO.AddSO(o);
}
