/*
 * Holds the price base: trees of groups with material and operation records, plus the formula
 * arithmetic that prices an operation. A TBaza owns its top groups, groups own subgroups and
 * records, and most TBaza methods run the same-named TGruppa method over the top groups, which
 * then recurses. Records and groups also carry lists of accompanying materials and operations;
 * UstanowkaPointerM or UstanowkaPointerO links those entries to base records by name, and
 * ProwerkaSoput afterwards refreshes linked entries and deletes unlinked ones, so linking must
 * come first. The shared TPriceBaseContext keeps the counters, the group of the last successful
 * search and the sources of formula values.
 */
#include "pricebase/PriceBase.h"

#include "draft2d/base/EditorContext.h"
#include "draft2d/base/NumberTexts.h"
#include "services/FieldCalc.h"
#include "services/Localization.h"
#include "services/NumberText.h"
#include "services/TextCase.h"
#include "services/TextUtils.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace {

// The text without leading and trailing blanks and control characters, as Trim
// leaves it, without a copy: lookups compare every record's name.
std::string_view TrimmedView(std::string_view S)
{
  size_t b = 0;
  size_t e = S.size();
  // The cast matters for UTF-8: where char is signed, the bytes of Cyrillic letters are negative
  // and would count as blanks.
  while (b < e && static_cast<unsigned char>(S[b]) <= 32)
    ++b;
  while (e > b && static_cast<unsigned char>(S[e - 1]) <= 32)
    --e;
  // The view points into the caller's text and must not outlive it. For an all-blank text b has
  // reached e, so the view is empty.
  return S.substr(b, e - b);
}

// Rounds to six decimals, halves away from zero: 0.12345678 becomes 0.123457.
double Round6(double V) { return std::round(V * 1e6) / 1e6; }

// Appends deep copies and leaves what To already holds; SoberiZapisiOO relies on this to join two
// lists.
template <class T>
void CopyList(const TOwnList<T>& From, TOwnList<T>& To)
{
  for (int i = 0; i < From.Count(); ++i)
    To.Add(From.Items(i).Copy());
}

// The first entry named OldI takes NewI and NewK.
template <class T>
void RenameFirst(TOwnList<T>& List, const std::string& OldI, const std::string& NewI, const std::string& NewK)
{
  for (int i = 0; i < List.Count(); ++i)
    if (List.Items(i).imj == OldI) {
      List.Items(i).imj = NewI;
      List.Items(i).kod = NewK;
      return;
    }
}

// The first record of each name among the collected ones.
template <class T>
std::unordered_map<std::string, T*> ByName(const TZapisiList& List)
{
  std::unordered_map<std::string, T*> m;
  // The collected list may mix kinds; the cast skips records of the other kind, and emplace
  // ignores a name already in the map.
  for (TElGruppa* e : List)
    if (T* r = dynamic_cast<T*>(e))
      m.emplace(r->imj, r);
  return m;
}

// Sets the link member of each entry by exact name, without trimming. An entry whose name is not
// in the map gets null, which replaces any earlier link and marks it for deletion by RefreshLists.
template <class T, class L>
void LinkList(L& List, const std::unordered_map<std::string, T*>& Map, T* T::*Link)
{
  for (int i = 0; i < List.Count(); ++i) {
    const auto it = Map.find(List.Items(i).imj);
    List.Items(i).*Link = it == Map.end() ? nullptr : it->second;
  }
}

void LinkLists(TKomplektMaterial& M, TKomplektOperacij& O, const TZapisiList& SpisokM, const TZapisiList& SpisokO)
{
  LinkList(M, ByName<TZapisMaterial>(SpisokM), &TZapisMaterial::InBM);
  LinkList(O, ByName<TZapisOperacij>(SpisokO), &TZapisOperacij::InBO);
}

// Entries take the fields of the base records they link to; unlinked ones go.
void RefreshLists(TKomplektMaterial& M, TKomplektOperacij& O)
{
  // Runs from the end because Delete moves the later entries down; a forward loop would skip the
  // one after a deleted entry.
  for (int i = M.Count() - 1; i >= 0; --i) {
    TZapisMaterial& e = M.Items(i);
    // After Delete the reference e must not be used, so the remaining cases hang on else. An entry
    // linked to itself has nothing to take over.
    if (!e.InBM)
      M.Delete(i);
    else if (e.InBM != &e)
      e.SetParamBaza(*e.InBM);
  }
  for (int i = O.Count() - 1; i >= 0; --i) {
    TZapisOperacij& e = O.Items(i);
    if (!e.InBO)
      O.Delete(i);
    else if (e.InBO != &e)
      e.SetParamBaza(*e.InBO);
  }
}

// One substitution step: the first occurrence of Name, when an operator, a bracket
// or the end follows it, becomes Value.
void ZameniImj(std::string& Text, const std::string& Name, const std::string& Value)
{
  // find reports an empty name at position 0, so Value would be inserted into the text instead of
  // replacing a name.
  if (Name.empty())
    return;
  const size_t at = Text.find(Name);
  if (at == std::string::npos)
    return;
  const size_t after = at + Name.size();
  // Keeps a short name from cutting into a longer one: for M1 in "M12+M1" the first hit is
  // followed by 2, so this step changes nothing. Once M12 has become a number, a later step
  // reaches the real M1.
  if (after < Text.size() && std::string_view("()*+-/").find(Text[after]) == std::string_view::npos)
    return;
  Text.replace(at, Name.size(), Value);
}

// Changes ASCII letters only, so multi-byte UTF-8 characters stay intact.
std::string UpperAscii(std::string S)
{
  for (char& c : S)
    if (c >= 'a' && c <= 'z')
      c = char(c - 'a' + 'A');
  return S;
}

// The first letter of the name picks the source of the value. An unknown letter, an absent source
// or a negative value gives 0; because of the last, "3-M1" can't turn into "3--5".
double NameValue(const TPriceBaseContext& C, const std::string& Name)
{
  double v = 0;
  switch (Name.empty() ? '\0' : Name[0]) {
  case 'M': v = C.FormulaM ? C.FormulaM->Summa(Name) : 0; break;
  case 'O': v = C.FormulaO ? C.FormulaO->Summa(Name) : 0; break;
  case 'S': v = C.FormulaS ? C.FormulaS->Summa(Name) : 0; break;
  case 'T':
    // The loop runs to the end, so among entries of the same name the last one counts.
    for (const TNamedValue& n : C.NamedValues)
      if (n.imj == Name)
        v = n.zna;
    break;
  default: break;
  }
  return v < 0 ? 0 : v;
}

// The formula with the known names replaced by their values. A pass that leaves the
// text as it was ends the passes, also when it replaced a name by its own text (a name
// "0" in "0"); a number has no letters, so the passes settle, and the bound only
// guards against a set that answers otherwise.
bool WychislitFormulu(const TPriceBaseContext& C, const std::string& Formula, std::string& Text)
{
  // Only the formula is converted, not the names, so a name with lower-case ASCII letters never
  // matches.
  Text = UpperAscii(Formula);
  // Ten names in all give a limit of 224; a pass counter above it makes the function fail.
  const size_t limit = 64 + 16 * (C.NamedValues.size() + C.FormulaNames.size());
  for (size_t pass = 0;; ++pass) {
    if (pass > limit)
      return false;
    // A name is replaced at most once per list entry and pass. With T1 = 5 listed once, "T1+T1"
    // becomes "5+T1", then "5+5", and the third pass finds no change and ends the loop.
    const std::string before = Text;
    for (const TNamedValue& n : C.NamedValues)
      ZameniImj(Text, n.imj, FloatToStrNoZeros(NameValue(C, n.imj)));
    for (const std::string& n : C.FormulaNames)
      ZameniImj(Text, n, FloatToStrNoZeros(NameValue(C, n)));
    if (Text == before)
      break;
  }
  // A blank formula counts as zero rather than as an error.
  if (Trim(Text).empty())
    Text = "0";
  return true;
}

} // namespace

// Records --------------------------------------------------------------------------

void TZapis::SoberiZapisi(TZapisiList& S, bool) { S.push_back(this); }

// Compares trimmed names and, as a side effect, stores the record's own name trimmed even when it
// doesn't match. K is written only on a match.
bool TZapis::Dai_KodT(const std::string& S, std::string& K)
{
  imj = Trim(imj);
  if (imj != Trim(S))
    return false;
  K = kod;
  return true;
}

// Renames inside the record's accompanying lists only; the record's own name is changed by the
// group that holds it. Ind 1 means materials, any other value operations.
void TZapis::ZameniImjElementa(int32_t Ind, const std::string& OldI, const std::string&, const std::string& NewI,
                               const std::string& NewK)
{
  if (Ind == 1)
    RenameFirst(SoputM, OldI, NewI, NewK);
  else
    RenameFirst(SoputO, OldI, NewI, NewK);
}

// Looks for a name that occurs twice on the way up the Parend chain. Returns an empty text if
// there is none, otherwise the path of the loop. Names are compared, not addresses, and the walk
// stops at the first repeat, so a circular chain ends too.
std::string TZapis::Prowerka() const
{
  std::vector<std::string> names{imj};
  const TElGruppa* cur = this;
  bool repeat = false;
  // The kind is tested before the cast because a group has no Parend; reaching one ends the walk.
  while (cur->tip != tipGruppa && static_cast<const TZapis*>(cur)->Parend) {
    cur = static_cast<const TZapis*>(cur)->Parend;
    repeat = std::find(names.begin(), names.end(), cur->imj) != names.end();
    names.push_back(cur->imj);
    if (repeat)
      break;
  }
  if (!repeat)
    return {};
  // The names were collected from this record upwards and are written in reverse, outermost first.
  // For A under B under A, with the last A in group G, the result is G, two backslashes, then
  // /A/B/A.
  std::string r = (cur->MainG ? cur->MainG->fullimj : std::string()) + "\\\\";
  for (auto it = names.rbegin(); it != names.rend(); ++it)
    r += "/" + *it;
  return r;
}

// Copies the fields common to both kinds. The lists are appended, so To should be newly made.
// MainG and Parend are not carried over; AddZapis sets MainG when a copy enters a group.
void TZapis::CopyTo(TZapis& To) const
{
  To.imj = imj;
  To.kod = kod;
  To.kodG = kodG;
  To.EdIz = EdIz;
  To.FF = FF;
  To.Cena = Cena;
  To.Kol = Kol;
  To.KolHand = KolHand;
  CopyList(SoputM, To.SoputM);
  CopyList(SoputO, To.SoputO);
}

TZapisMaterial::TZapisMaterial(TPriceBaseContext& Context) : TZapis(tipMaterial, Context)
{
  // The constructor creates these four parameters in this order, so the target in Copy already has
  // them when CopyP runs.
  ParamM.AddParamR(0);
  ParamM.AddParamS("");
  ParamM.AddParamR(0);
  ParamM.AddParamR(0);
}

std::unique_ptr<TZapisMaterial> TZapisMaterial::Copy() const
{
  auto m = std::make_unique<TZapisMaterial>(Context());
  CopyTo(*m);
  m->Kf = Kf;
  ParamM.CopyP(m->ParamM);
  return m;
}

// Takes over what describes the material in the base. The quantities Kol and KolHand, the
// parameters and the accompanying lists remain the entry's own.
void TZapisMaterial::SetParamBaza(const TZapisMaterial& M)
{
  imj = M.imj;
  kod = M.kod;
  kodG = M.kodG;
  EdIz = M.EdIz;
  Cena = M.Cena;
  FF = M.FF;
  Kf = M.Kf;
}

void TZapisMaterial::SoberiZapisiCopy(TZapisiCopies& S) const { S.push_back(Copy()); }

// Adds a copy whose operations are those of KO followed by the record's own: KO with A and a
// record with B give A, B. The copy has no accompanying materials, and the record itself is
// unchanged.
void TZapisMaterial::SoberiZapisiOO(TZapisiCopies& S, const TKomplektOperacij& KO) const
{
  auto c = Copy();
  // Copy brought the record's lists along; without clearing them its own operations would appear
  // twice.
  c->SoputM.AllClear();
  c->SoputO.AllClear();
  CopyList(KO, c->SoputO);
  CopyList(SoputO, c->SoputO);
  S.push_back(std::move(c));
}

TZapisOperacij::TZapisOperacij(TPriceBaseContext& Context) : TZapis(tipOperacij, Context) {}

std::unique_ptr<TZapisOperacij> TZapisOperacij::Copy() const
{
  auto o = std::make_unique<TZapisOperacij>(Context());
  CopyTo(*o);
  o->InBO = InBO;
  o->ParamPanel = ParamPanel;
  return o;
}

// Cena is not taken over: GetZnaFormula works it out from the formula FF that is copied here.
void TZapisOperacij::SetParamBaza(const TZapisOperacij& O)
{
  imj = O.imj;
  kod = O.kod;
  kodG = O.kodG;
  EdIz = O.EdIz;
  FF = O.FF;
  ParamPanel = O.ParamPanel;
}

void TZapisOperacij::SoberiZapisiCopy(TZapisiCopies& S) const { S.push_back(Copy()); }

// Computes Cena from the formula in FF: names are replaced by values first, then the arithmetic is
// evaluated. On failure Cena keeps its old value, the current editor's pending input is dropped
// and the result is false.
bool TZapisOperacij::GetZnaFormula()
{
  std::string text;
  double value = 0;
  bool ok = WychislitFormulu(Context(), FF, text);
  if (ok) {
    try {
      ok = CalcExpression(text, value);
    } catch (const Exception&) {
      ok = false; // a division by zero or a number the format does not take
    }
  }
  if (!ok) {
    // There may be no current editor; the calculation then just reports failure.
    if (TEditorContext* e = CurrentEditor())
      e->PendingInput.clear();
    return false;
  }
  Cena = value;
  return true;
}

// Groups ---------------------------------------------------------------------------

TGruppa::TGruppa(const std::string& S, TPriceBaseContext& Context)
    : TElGruppa(tipGruppa, Context), fullimj(S), SoputM(Context), SoputO(Context)
{
  // For a top group name and path are the same; AddGruppaInGruppa replaces the path of a subgroup
  // afterwards.
  imj = S;
}

void TGruppa::AllClear()
{
  SoputM.AllClear();
  SoputO.AllClear();
  Structur.AllClear();
}

// Creates a subgroup whose path extends this one: B in group "A" gets "A/B". It goes to the front
// while AddZapis appends, so searches meet a new subgroup before the records already here. The
// group list owns it; the reference is only borrowed.
TGruppa& TGruppa::AddGruppaInGruppa(const std::string& S)
{
  auto g = std::make_unique<TGruppa>(S, Context());
  g->MainBZ = MainBZ;
  g->MainG = this;
  g->fullimj = fullimj + "/" + S;
  g->kodG = ++Context().CountGrupp;
  return static_cast<TGruppa&>(Structur.Insert(0, std::move(g)));
}

// Takes ownership of the element. Only materials are counted in the context, and the kind has to
// be read before Z is moved away.
TElGruppa& TGruppa::AddZapis(std::unique_ptr<TElGruppa> Z)
{
  Z->MainG = this;
  if (Z->tip == tipMaterial)
    ++Context().CountZapisMat;
  return Structur.Add(std::move(Z));
}

// Finds the element by address, first among the direct children, then in the subgroups. After a
// true result T points to a deleted object.
bool TGruppa::DeleteGr(const TElGruppa* T)
{
  const int i = Structur.IndexOf(T);
  if (i >= 0) {
    Structur.Delete(i);
    return true;
  }
  for (int k = 0; k < Structur.Count(); ++k)
    if (Structur.Items(k).tip == tipGruppa && static_cast<TGruppa&>(Structur.Items(k)).DeleteGr(T))
      return true;
  return false;
}

// Gives this group the path S and rebuilds those below from their own names: with S = "C" a
// subgroup B becomes "C/B". The group's own imj is not changed.
void TGruppa::ZameniPath(const std::string& S)
{
  fullimj = S;
  for (int k = 0; k < Structur.Count(); ++k)
    if (Structur.Items(k).tip == tipGruppa) {
      TGruppa& g = static_cast<TGruppa&>(Structur.Items(k));
      g.ZameniPath(S + "/" + g.imj);
    }
}

// Searches this group and its subgroups by full path, not by short name. G is written only on a
// match, so the caller's preset value survives a failed search.
bool TGruppa::FindGruppa(const std::string& S, TGruppa*& G)
{
  if (SameTextUtf8(fullimj, S)) {
    G = this;
    return true;
  }
  for (int k = 0; k < Structur.Count(); ++k)
    if (Structur.Items(k).tip == tipGruppa && static_cast<TGruppa&>(Structur.Items(k)).FindGruppa(S, G))
      return true;
  return false;
}

// Returns the group that directly holds a subgroup with G's path. Comparing paths instead of
// addresses lets a group be looked up in another base with the same structure, as SoberiZapisiO
// may do.
TGruppa* TGruppa::FindParendGruppa(const TGruppa& G)
{
  for (int k = 0; k < Structur.Count(); ++k) {
    if (Structur.Items(k).tip != tipGruppa)
      continue;
    TGruppa& sub = static_cast<TGruppa&>(Structur.Items(k));
    if (SameTextUtf8(sub.fullimj, G.fullimj))
      return this;
    if (TGruppa* p = sub.FindParendGruppa(G))
      return p;
  }
  return nullptr;
}

namespace {

// Depth-first in list order: the first record of kind T that Match accepts; it and
// the unit's found group get the group that holds it.
template <class T, class F>
T* FindRecord(TGruppa& G, const F& Match)
{
  for (int k = 0; k < G.Structur.Count(); ++k) {
    TElGruppa& e = G.Structur.Items(k);
    if (e.tip == tipGruppa) {
      if (T* r = FindRecord<T>(static_cast<TGruppa&>(e), Match))
        return r;
    } else if (e.tip == T::Kind && Match(static_cast<T&>(e))) {
      // Written only on success: after a failed search the context still names the group of an
      // earlier one, so the returned pointer must be checked first.
      G.Context().FindGruppa = &G;
      e.MainG = &G;
      return static_cast<T*>(&e);
    }
  }
  return nullptr;
}

} // namespace

// Trims the wanted name once and compares trimmed views; upper and lower case differ.
TZapisMaterial* TGruppa::Find_TowarImj(const std::string& S)
{
  const std::string s = Trim(S);
  return FindRecord<TZapisMaterial>(*this, [&](const TZapisMaterial& r) { return TrimmedView(r.imj) == s; });
}

// Blanks around the name are ignored, but the code must match exactly.
TZapisMaterial* TGruppa::Find_Towar(const std::string& S, const std::string& K)
{
  const std::string s = Trim(S);
  return FindRecord<TZapisMaterial>(*this,
                                    [&](const TZapisMaterial& r) { return TrimmedView(r.imj) == s && r.kod == K; });
}

// A blank code is searched for like any other here; TBaza turns such requests away before they
// reach the groups.
TZapisMaterial* TGruppa::Find_TowarKod(const std::string& Kod)
{
  return FindRecord<TZapisMaterial>(*this, [&](const TZapisMaterial& r) { return r.kod == Kod; });
}

TZapisOperacij* TGruppa::Find_OperacijImj(const std::string& S)
{
  const std::string s = Trim(S);
  return FindRecord<TZapisOperacij>(*this, [&](const TZapisOperacij& r) { return TrimmedView(r.imj) == s; });
}

TZapisOperacij* TGruppa::Find_OperacijKod(const std::string& Kod)
{
  return FindRecord<TZapisOperacij>(*this, [&](const TZapisOperacij& r) { return r.kod == Kod; });
}

// Does nothing if this group or one below already has an operation of that name; the caller isn't
// told. The search also changes the context's found group when it hits.
void TGruppa::AddNOp(const std::string& Imjk, const std::string& ImjO, const std::string& Ed, int32_t N, double K,
                     double K1, double C)
{
  if (Find_OperacijImj(ImjO))
    return;
  auto o = std::make_unique<TZapisOperacij>(Context());
  o->imjM = Imjk;
  o->imj = Trim(ImjO);
  o->Cena = C;
  o->Kol = Round6(K);
  o->KolHand = Round6(K1);
  o->EdIz = Ed;
  o->ParamPanel = N;
  AddZapis(std::move(o));
}

// Unlike AddNOp, adds the operation without looking for one of the same name.
TZapisOperacij& TGruppa::AddNOperacij(const std::string& S, const std::string& Sk)
{
  auto o = std::make_unique<TZapisOperacij>(Context());
  o->imj = Trim(S);
  o->kod = Sk;
  return static_cast<TZapisOperacij&>(AddZapis(std::move(o)));
}

// Refuses a negative quantity K and a name already present in this group or below it. The numbers
// come as F, C, K, the reverse of AddGRNMat.
bool TGruppa::AddNMat(const std::string& S, const std::string& Ed, const std::string& Kod, double F, double C,
                      double K)
{
  if (K < 0 || Find_TowarImj(S))
    return false;
  auto m = std::make_unique<TZapisMaterial>(Context());
  m->imj = Trim(S);
  m->EdIz = Ed;
  m->Kol = K;
  m->Cena = C;
  m->Kf = F;
  // A code of eight zeros is stored as no code, so such materials don't all answer to one code in
  // a search.
  m->kod = Kod == "00000000" ? std::string() : Kod;
  AddZapis(std::move(m));
  return true;
}

// Removes a direct child only; records in subgroups are not searched.
bool TGruppa::DelZapis(const TElGruppa* Z)
{
  const int i = Structur.IndexOf(Z);
  if (i < 0)
    return false;
  // Must come before Delete, after which Z can't be read.
  if (Z->tip == tipMaterial)
    --Context().CountZapisMat;
  Structur.Delete(i);
  return true;
}

// Sets the code on records only; groups keep their own number. The cast relies on everything in
// Structur that is not a group being a TZapis.
void TGruppa::SetKodG(const std::string& K)
{
  for (int k = 0; k < Structur.Count(); ++k) {
    TElGruppa& e = Structur.Items(k);
    if (e.tip == tipGruppa)
      static_cast<TGruppa&>(e).SetKodG(K);
    else
      static_cast<TZapis&>(e).kodG = K;
  }
}

void TGruppa::ClearSop()
{
  SoputM.AllClear();
  SoputO.AllClear();
  for (int k = 0; k < Structur.Count(); ++k) {
    TElGruppa& e = Structur.Items(k);
    if (e.tip == tipGruppa) {
      static_cast<TGruppa&>(e).ClearSop();
    } else {
      static_cast<TZapis&>(e).SoputM.AllClear();
      static_cast<TZapis&>(e).SoputO.AllClear();
    }
  }
}

// Clears the codes of records; the groups' own kod is left alone.
void TGruppa::ClearKod()
{
  for (int k = 0; k < Structur.Count(); ++k) {
    TElGruppa& e = Structur.Items(k);
    if (e.tip == tipGruppa)
      static_cast<TGruppa&>(e).ClearKod();
    else
      e.kod.clear();
  }
}

// Matches by name alone; OldK is merely passed on. Among the direct children every record of the
// right kind with that name is renamed, whereas in an accompanying list only the first entry is.
void TGruppa::ZameniImjElementa(int32_t Ind, const std::string& OldI, const std::string& OldK,
                                const std::string& NewI, const std::string& NewK)
{
  if (Ind == 1)
    RenameFirst(SoputM, OldI, NewI, NewK);
  else
    RenameFirst(SoputO, OldI, NewI, NewK);
  const int32_t kind = Ind == 1 ? tipMaterial : tipOperacij;
  for (int k = 0; k < Structur.Count(); ++k) {
    TElGruppa& e = Structur.Items(k);
    if (e.tip == kind && e.imj == OldI) {
      e.imj = NewI;
      e.kod = NewK;
    }
    // Called for each child, renamed or not: a record updates its accompanying lists, a subgroup
    // repeats the whole work.
    e.ZameniImjElementa(Ind, OldI, OldK, NewI, NewK);
  }
}

// With All set, collects the records of the whole subtree; otherwise only the direct ones, whose
// MainG is set on the way. The list borrows the pointers, which become invalid when records are
// deleted.
void TGruppa::SoberiZapisi(TZapisiList& S, bool All)
{
  for (int k = 0; k < Structur.Count(); ++k) {
    TElGruppa& e = Structur.Items(k);
    if (All) {
      e.SoberiZapisi(S, true);
    } else if (e.tip != tipGruppa) {
      e.MainG = this;
      S.push_back(&e);
    }
  }
}

// For each material adds one copy per group level, from its own group up to the top. A material in
// "A/B" yields two: one with the operations of "A/B" before its own, one with those of "A".
void TGruppa::SoberiZapisiO(TZapisiCopies& S)
{
  TBaza* base = Context().BazaM ? Context().BazaM : MainBZ;
  for (int k = 0; k < Structur.Count(); ++k) {
    TElGruppa& e = Structur.Items(k);
    if (e.tip == tipGruppa) {
      static_cast<TGruppa&>(e).SoberiZapisiO(S);
      continue;
    }
    if (e.tip != tipMaterial)
      continue;
    const TZapisMaterial& m = static_cast<const TZapisMaterial&>(e);
    // The climb goes through the base by path and ends when FindParendGruppa gives null, as it
    // does for a top group. Without a base only the material's own group counts.
    for (TGruppa* level = this; level; level = base ? base->FindParendGruppa(*level) : nullptr)
      m.SoberiZapisiOO(S, level->SoputO);
  }
}

void TGruppa::SoberiZapisiCopy(TZapisiCopies& S) const
{
  for (int k = 0; k < Structur.Count(); ++k)
    Structur.Items(k).SoberiZapisiCopy(S);
}

bool TGruppa::Dai_KodT(const std::string& S, std::string& K)
{
  for (int k = 0; k < Structur.Count(); ++k)
    if (Structur.Items(k).Dai_KodT(S, K))
      return true;
  return false;
}

// True means that no record in this subtree carries the code G.
bool TGruppa::ProwerkaGrupp(const std::string& G) const
{
  for (int k = 0; k < Structur.Count(); ++k) {
    const TElGruppa& e = Structur.Items(k);
    if (e.tip == tipGruppa) {
      if (!static_cast<const TGruppa&>(e).ProwerkaGrupp(G))
        return false;
    } else if (static_cast<const TZapis&>(e).kodG == G) {
      return false;
    }
  }
  return true;
}

// Covers the lists of the groups only; TBaza::ProwerkaSoput handles those of the records.
void TGruppa::ProwerkaSoputForMO()
{
  RefreshLists(SoputM, SoputO);
  for (int k = 0; k < Structur.Count(); ++k)
    if (Structur.Items(k).tip == tipGruppa)
      static_cast<TGruppa&>(Structur.Items(k)).ProwerkaSoputForMO();
}

// Links the group's own lists and restores MainG of each subgroup on the way down. Entries of
// records are linked by TBaza::UstanowkaPointer.
void TGruppa::UstanowkaPointer(const TZapisiList& SpisokM, const TZapisiList& SpisokO)
{
  LinkLists(SoputM, SoputO, SpisokM, SpisokO);
  for (int k = 0; k < Structur.Count(); ++k)
    if (Structur.Items(k).tip == tipGruppa) {
      TGruppa& g = static_cast<TGruppa&>(Structur.Items(k));
      g.MainG = this;
      g.UstanowkaPointer(SpisokM, SpisokO);
    }
}

// Bases ----------------------------------------------------------------------------

TBaza::TBaza(int32_t Nom, TPriceBaseContext& Context)
    : Index(Nom), NilGruppa(std::make_unique<TGruppa>("", Context)), TekGrupp(NilGruppa.get()), FContext(Context)
{
  if (Nom == 1)
    ImjSklada = TranslateText("База материалов");
  else if (Nom == 2)
    ImjSklada = "База операций";
  else if (Nom == 3)
    ImjSklada = "База расходов";
  // This group stands for "none": it is not in FGroups, so searches don't visit it, and it keeps
  // TekGrupp valid while the base is empty.
  NilGruppa->MainBZ = this;
  // The counter belongs to the context, so creating any base on it restarts the group numbers.
  FContext.CountGrupp = 0;
}

void TBaza::ClearBaza()
{
  FGroups.AllClear();
  // The current group may have been one of those just deleted.
  TekGrupp = NilGruppa.get();
  CountZapis = 0;
  NewBaza = true;
}

TGruppa& TBaza::NewTopGroup(const std::string& S)
{
  auto g = std::make_unique<TGruppa>(S, FContext);
  g->MainBZ = this;
  g->kodG = ++FContext.CountGrupp;
  return FGroups.Add(std::move(g));
}

// The search covers nested groups too, so a text equal to the full path of a subgroup is refused
// as well.
bool TBaza::AddNewGruppa(const std::string& S)
{
  TGruppa* g = nullptr;
  if (FindGruppa(S, g))
    return false;
  NewTopGroup(S);
  return true;
}

// Deletes a group or record at any depth. Afterwards at least one group exists, "Noname" if need
// be, and the first group becomes current because the old current one may be gone.
void TBaza::DeleteGr(const TElGruppa* T)
{
  const int i = T->tip == tipGruppa ? FGroups.IndexOf(static_cast<const TGruppa*>(T)) : -1;
  if (i >= 0) {
    FGroups.Delete(i);
  } else {
    for (int k = 0; k < FGroups.Count(); ++k)
      if (FGroups.Items(k).DeleteGr(T))
        break;
  }
  if (FGroups.Count() == 0)
    NewTopGroup("Noname");
  TekGrupp = &FGroups.Items(0);
}

// Counts the record only if the group exists and AddNMat accepted it.
bool TBaza::AddGRNMat(const std::string& Imjg, const std::string& S, const std::string& E, double K, double C,
                      double F, const std::string& Kodt)
{
  TGruppa* g = nullptr;
  if (!FindGruppa(Imjg, g) || !g->AddNMat(S, E, Kodt, F, C, K))
    return false;
  ++CountZapis;
  return true;
}

// The record must lie directly in the named group; otherwise nothing changes and the result is
// false.
bool TBaza::DelGRZapis(const std::string& ImjG, const TElGruppa* Z)
{
  TGruppa* g = nullptr;
  if (!FindGruppa(ImjG, g) || !g->DelZapis(Z))
    return false;
  --CountZapis;
  return true;
}

bool TBaza::FindGruppa(const std::string& S, TGruppa*& G)
{
  G = NilGruppa.get();
  for (int k = 0; k < FGroups.Count(); ++k)
    if (FGroups.Items(k).FindGruppa(S, G))
      return true;
  return false;
}

TGruppa* TBaza::FindParendGruppa(const TGruppa& G)
{
  for (int k = 0; k < FGroups.Count(); ++k)
    if (TGruppa* p = FGroups.Items(k).FindParendGruppa(G))
      return p;
  return nullptr;
}

namespace {

template <class T, class F>
T* FindInGroups(const TOwnList<TGruppa>& Groups, const F& Find)
{
  for (int k = 0; k < Groups.Count(); ++k)
    if (T* r = Find(Groups.Items(k)))
      return r;
  return nullptr;
}

} // namespace

// A blank name is refused, since it would match the first record whose name is blank.
TZapisMaterial* TBaza::Find_TowarImj(const std::string& S)
{
  if (Trim(S).empty())
    return nullptr;
  return FindInGroups<TZapisMaterial>(FGroups, [&](TGruppa& g) { return g.Find_TowarImj(S); });
}

TZapisMaterial* TBaza::Find_Towar(const std::string& S, const std::string& K)
{
  // One of the two may be blank; the search then wants a record in which that part is blank too.
  if (Trim(S).empty() && Trim(K).empty())
    return nullptr;
  return FindInGroups<TZapisMaterial>(FGroups, [&](TGruppa& g) { return g.Find_Towar(S, K); });
}

TZapisMaterial* TBaza::Find_TowarKod(const std::string& Kod)
{
  if (Trim(Kod).empty())
    return nullptr;
  return FindInGroups<TZapisMaterial>(FGroups, [&](TGruppa& g) { return g.Find_TowarKod(Kod); });
}

TZapisOperacij* TBaza::Find_OperacijImj(const std::string& S)
{
  if (Trim(S).empty())
    return nullptr;
  return FindInGroups<TZapisOperacij>(FGroups, [&](TGruppa& g) { return g.Find_OperacijImj(S); });
}

TZapisOperacij* TBaza::Find_OperacijKod(const std::string& Kod)
{
  if (Trim(Kod).empty())
    return nullptr;
  return FindInGroups<TZapisOperacij>(FGroups, [&](TGruppa& g) { return g.Find_OperacijKod(Kod); });
}

bool TBaza::Dai_KodT(const std::string& S, std::string& K)
{
  for (int k = 0; k < FGroups.Count(); ++k)
    if (FGroups.Items(k).Dai_KodT(S, K))
      return true;
  return false;
}

// The code has priority, and the name is tried only if the code is blank or unknown. Just the
// first matching record gets the new price.
bool TBaza::ObnowiCenaMat(const std::string& Kod, const std::string& Name, double Cena)
{
  TZapisMaterial* m = Find_TowarKod(Kod);
  if (!m)
    m = Find_TowarImj(Name);
  if (!m)
    return false;
  m->Cena = Cena;
  return true;
}

void TBaza::SetKodG(const std::string& K)
{
  for (int k = 0; k < FGroups.Count(); ++k)
    FGroups.Items(k).SetKodG(K);
}

void TBaza::ClearKod()
{
  for (int k = 0; k < FGroups.Count(); ++k)
    FGroups.Items(k).ClearKod();
}

void TBaza::ClearSop()
{
  for (int k = 0; k < FGroups.Count(); ++k)
    FGroups.Items(k).ClearSop();
}

bool TBaza::ProwerkaGrupp(const std::string& G) const
{
  for (int k = 0; k < FGroups.Count(); ++k)
    if (!FGroups.Items(k).ProwerkaGrupp(G))
      return false;
  return true;
}

// The base's own number selects the kind: base 1 renames materials, any other base operations, in
// its records and accompanying lists.
void TBaza::ZameniImjElementa(const std::string& OldI, const std::string& OldK, const std::string& NewI,
                              const std::string& NewK)
{
  for (int k = 0; k < FGroups.Count(); ++k)
    FGroups.Items(k).ZameniImjElementa(Index, OldI, OldK, NewI, NewK);
}

void TBaza::SoberiZapisi(TZapisiList& S)
{
  for (int k = 0; k < FGroups.Count(); ++k)
    FGroups.Items(k).SoberiZapisi(S, true);
}

void TBaza::SoberiZapisiO(TZapisiCopies& S)
{
  for (int k = 0; k < FGroups.Count(); ++k)
    FGroups.Items(k).SoberiZapisiO(S);
}

void TBaza::SoberiZapisiCopy(TZapisiCopies& S) const
{
  for (int k = 0; k < FGroups.Count(); ++k)
    FGroups.Items(k).SoberiZapisiCopy(S);
}

// Needs links set by UstanowkaPointerM or UstanowkaPointerO beforehand: an entry without a link is
// deleted. Records are handled first, then the groups' lists.
void TBaza::ProwerkaSoput()
{
  TZapisiList all;
  SoberiZapisi(all);
  for (TElGruppa* e : all)
    RefreshLists(static_cast<TZapis*>(e)->SoputM, static_cast<TZapis*>(e)->SoputO);
  for (int k = 0; k < FGroups.Count(); ++k)
    FGroups.Items(k).ProwerkaSoputForMO();
}

// The argument is ignored; the links already point to the records of the other base.
void TBaza::ProwerkaSoputForM(TBaza*) { ProwerkaSoput(); }

void TBaza::ProwerkaSoputForO(TBaza*) { ProwerkaSoput(); }

void TBaza::UstanowkaPointer(const TZapisiList& M, const TZapisiList& O, const TZapisiList& Own)
{
  // Built once for all records, since building them per record would walk both lists each time.
  const auto mats = ByName<TZapisMaterial>(M);
  const auto ops = ByName<TZapisOperacij>(O);
  for (TElGruppa* e : Own) {
    // A base record is its own source, so it links to itself.
    if (e->tip == tipMaterial)
      static_cast<TZapisMaterial*>(e)->InBM = static_cast<TZapisMaterial*>(e);
    else if (e->tip == tipOperacij)
      static_cast<TZapisOperacij*>(e)->InBO = static_cast<TZapisOperacij*>(e);
    TZapis& r = *static_cast<TZapis*>(e);
    LinkList(r.SoputM, mats, &TZapisMaterial::InBM);
    LinkList(r.SoputO, ops, &TZapisOperacij::InBO);
  }
  for (int k = 0; k < FGroups.Count(); ++k) {
    // A top group has no group above it.
    FGroups.Items(k).MainG = nullptr;
    FGroups.Items(k).UstanowkaPointer(M, O);
  }
}

// Links a material base: materials are looked up in this base, operations in BO. With BO null the
// operation links all become null.
void TBaza::UstanowkaPointerM(TBaza* BO)
{
  TZapisiList m;
  TZapisiList o;
  SoberiZapisi(m);
  if (BO)
    BO->SoberiZapisi(o);
  UstanowkaPointer(m, o, m);
}

// The mirror case for an operation base, with materials looked up in BM. The links hold plain
// addresses, so they need renewing after records of either base are deleted.
void TBaza::UstanowkaPointerO(TBaza* BM)
{
  TZapisiList m;
  TZapisiList o;
  SoberiZapisi(o);
  if (BM)
    BM->SoberiZapisi(m);
  UstanowkaPointer(m, o, o);
}

// Units list -----------------------------------------------------------------------

TSpisokParam::TSpisokParam()
{
  // The table's columns read down, one after the other.
  const std::pair<int32_t, const char*> units[] = {
      {0, "кв.м"}, {27, "м.п."}, {23, "м.п."}, {28, "шт"}, {29, "шт"}, {1, "м.п."}, {2, "м.п."},
      {3, "м.п."}, {12, "м.п."}, {13, "м.п."}, {22, "шт"}, {4, "м.п."}, {5, "шт"}, {6, "шт"}, {31, "шт"},
      {25, "шт"}, {30, "шт"}, {8, "шт"}, {15, "шт"}, {16, "шт"}, {17, "шт"}, {18, "шт"}, {19, "шт"},
      {20, "шт"}, {21, "шт"}, {9, "шт"}, {10, "шт"}, {24, "м.п."}, {11, "шт"}};
  for (const auto& [n, e] : units)
    Add("", e, n);
}

// Doesn't check for duplicates; the lookups return the first match, so a later entry with the same
// number stays hidden.
void TSpisokParam::Add(const std::string& S, const std::string& E, int32_t N) { FItems.push_back({S, E, N}); }

// Returns -1 for an unknown name because 0 is a valid number in the table.
int32_t TSpisokParam::DaiParam(const std::string& S) const
{
  for (const TElSpisokParam& e : FItems)
    if (e.imj == S)
      return e.nom;
  return -1;
}

std::string TSpisokParam::DaiStr(int32_t N) const
{
  for (const TElSpisokParam& e : FItems)
    if (e.nom == N)
      return e.imj;
  return {};
}

// Gives the unit for a number, for example "м.п." for 27 and "кв.м" for 0, and an empty text for
// an unknown one.
std::string TSpisokParam::DaiEdIz(int32_t N) const
{
  for (const TElSpisokParam& e : FItems)
    if (e.nom == N)
      return e.ed;
  return {};
}
