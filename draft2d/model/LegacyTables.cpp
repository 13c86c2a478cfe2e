/*
 * Keeps materials, parts, holes and positional parameters in owning lists and moves them between
 * memory, ini files and binary streams. Materials come from numbered ini keys and are found again
 * by name, or by name, thickness and kind. Parts are added first, then topped up with sizes and
 * hole counts, and finally summed by quantity code. Parameter and hole lists are stored as a count
 * and records of fixed size, so the reading and writing methods must keep the same field order.
 * Material searches and hole comparisons share the tolerance of the current editor.
 */
#include "draft2d/model/LegacyTables.h"

#include "draft2d/base/EditorContext.h"
#include "draft2d/base/NumberTexts.h"
#include "platform/Exception.h"
#include "services/NumberText.h"
#include "settings/IniFile.h"
#include "settings/SettingsFolders.h"
#include "services/TextUtils.h"

#include <cmath>

namespace LegacyPrice {

namespace {

// The drafting tolerance of the current editor, its default on a thread without one.
double Tolerance()
{
  // Asked anew for each comparison, so a change of the editor's Eps2D counts from the next call
  // on.
  const TEditorContext* e = CurrentEditor();
  return e ? e->Eps2D : 0.001;
}

// The bound is exclusive: with a tolerance of 0.5, the values 1 and 1.5 are not near. A tolerance
// of 0 would make even equal values differ.
bool Near(double A, double B) { return std::fabs(A - B) < Tolerance(); }

// Loading and saving both append the row number to these keys, as in "Толщина_0". They are part of
// the file format, so a changed letter would make existing tables unreadable.
const char* const KeyName = "Материал_";
const char* const KeyCode = "Код_";
const char* const KeyThickness = "Толщина_";
const char* const KeyWidth = "Ширина_";
// The space before the underscore belongs to the key.
const char* const KeyKind = "Тип _";

// The section and file of a table: the program's own lives in the settings folder.
std::pair<std::string, std::string> TableSection(bool Sav, const std::string& FileName)
{
  if (Sav)
    return {"Список материалаS", FileName};
  return {"Список материалаT", SettingsFolder() + "MavPar.ini"};
}

} // namespace

void TSPM::AddParamR(double R) { FItems.push_back(std::make_unique<TPM>(TPM{1, R, {}})); }

void TSPM::AddParamS(const std::string& S) { FItems.push_back(std::make_unique<TPM>(TPM{2, 0, S})); }

TZna TSPM::GetZna(int I) const
{
  if (I < 0 || I >= Count())
    return false;
  const TPM& p = *FItems[size_t(I)];
  if (p.tip == 1)
    return p.znar;
  return p.znas;
}

// The item's kind never changes here; the value is converted to it. A text given to a number item
// goes through strtod, so "12abc" stores 12 and "abc" stores 0.
void TSPM::SetZna(int I, const TZna& Z)
{
  if (I < 0 || I >= Count())
    return;
  TPM& p = *FItems[size_t(I)];
  if (p.tip == 1) {
    if (const double* d = std::get_if<double>(&Z))
      p.znar = *d;
    else if (const std::string* s = std::get_if<std::string>(&Z))
      p.znar = std::strtod(s->c_str(), nullptr);
    else
      p.znar = std::get<bool>(Z) ? -1 : 0; // a True variant reads as -1
  } else {
    if (const std::string* s = std::get_if<std::string>(&Z))
      p.znas = *s;
    else if (const double* d = std::get_if<double>(&Z))
      p.znas = FloatToStrNoZeros(*d);
    else
      p.znas = std::get<bool>(Z) ? "True" : "False";
  }
}

// Makes separate copies of the items, so later changes to one list do not reach the other. S must
// be a different list, because it is emptied before the items are read.
void TSPM::CopyP(TSPM& S) const
{
  S.FItems.clear();
  for (const auto& p : FItems)
    S.FItems.push_back(std::make_unique<TPM>(*p));
}

// Both value fields are written whatever the kind, which keeps each record at 53 bytes: 4 for the
// kind, 8 for the number and 41 for the text.
void TSPM::SaveFile(TMvrStreamWrapper& Stream) const
{
  Stream.WriteInteger(Count());
  for (const auto& p : FItems) {
    Stream.WriteInteger(p->tip);
    Stream.WriteDouble(p->znar);
    Stream.WriteString40(p->znas);
  }
}

void TSPM::LoadFile(TMvrStreamWrapper& Stream)
{
  const int32_t n = Stream.ReadInteger();
  // The count is checked against the record size before the loop relies on it.
  Stream.CheckCount(n, ItemBytes);
  for (int32_t i = 0; i < n; ++i) {
    // All three fields are read even when the entry is then dropped, otherwise the stream would
    // stand at the wrong place for the next one. With two items here and three entries stored, the
    // third is read and ignored.
    const int32_t tip = Stream.ReadInteger();
    const double r = Stream.ReadDouble();
    std::string s = Stream.ReadString40();
    if (i < Count() && FItems[size_t(i)]->tip == tip) {
      if (tip == 1)
        FItems[size_t(i)]->znar = r;
      else
        FItems[size_t(i)]->znas = std::move(s);
    }
  }
}

TMaterial::TMaterial(const std::string& S, const std::string& K, double R, double W, int32_t Tip)
    : imjM(Trim(S)), kodM(K), tipM(Tip), tlM(R), whM(W)
{
  // Built once from the trimmed name and the thickness; later changes to imjM or tlM do not update
  // it.
  FullImj = imjM + "[" + FloatToStrNoZeros(tlM) + "мм]";
}

// Uses a fixed limit of 0.001, not the editor's tolerance as FindM and FindP do. Code and width
// play no part.
bool TMaterial::SowpalM(const TMaterial& M) const
{
  return imjM == M.imjM && std::fabs(tlM - M.tlM) < 0.001 && tipM == M.tipM;
}

TMaterial& TTabMaterial::AddNew(const std::string& S, const std::string& K, double R, double W, int32_t Tip)
{
  return AddM(std::make_unique<TMaterial>(S, K, R, W, Tip));
}

TMaterial& TTabMaterial::AddM(std::unique_ptr<TMaterial> TM)
{
  FItems.push_back(std::move(TM));
  return *FItems.back();
}

TMaterial& TTabMaterial::AddM(const TMaterial& TM) { return AddNew(TM.imjM, TM.kodM, TM.tlM, TM.whM, TM.tipM); }

void TTabMaterial::AddNewVerify(const std::string& S, const std::string& K, double R, double W, int32_t Tip)
{
  if (!FindM(S, K, R, Tip))
    AddNew(S, K, R, W, Tip);
}

void TTabMaterial::AddNewVerifyP(const std::string& S, const std::string& K, double R, double W, int32_t Tip)
{
  if (!FindP(S, K, R, Tip))
    AddNew(S, K, R, W, Tip).plastik = true;
}

bool TTabMaterial::FindM(const std::string& S, const std::string&, double R, int32_t Tip) const
{
  for (const auto& m : FItems)
    if (!m->plastik && m->imjM == S && Near(m->tlM, R) && m->tipM == Tip)
      return true;
  return false;
}

bool TTabMaterial::FindP(const std::string& S, const std::string&, double R, int32_t Tip) const
{
  for (const auto& m : FItems)
    if (m->plastik && m->imjM == S && Near(m->tlM, R) && m->tipM == Tip)
      return true;
  return false;
}

// Unlike FindM and FindP, this looks at the name only, so plastic and other materials are found
// alike.
TMaterial* TTabMaterial::FindMat(const std::string& S) const
{
  for (const auto& m : FItems)
    if (m->imjM == S)
      return m.get();
  return nullptr;
}

TMaterial* TTabMaterial::GetTekMaterial()
{
  // -1 means that nothing is chosen yet. The choice made here is stored, so later calls skip the
  // search.
  if (TekNomMaterial == -1) {
    TekNomMaterial = 0;
    for (int i = 0; i < FCount(); ++i)
      if (FItems[size_t(i)]->tipM == 1) {
        TekNomMaterial = i;
        break;
      }
  }
  // Catches an empty table as well as an index left too high after the table has shrunk.
  if (TekNomMaterial < 0 || TekNomMaterial >= FCount())
    return nullptr;
  TMaterial* m = FItems[size_t(TekNomMaterial)].get();
  Editor().TekTlMaterial = m->tlM;
  return m;
}

void TTabMaterial::Copy(TTabMaterial& Tab) const
{
  // Without this test, copying a table to itself would empty it before the loop.
  if (&Tab == this)
    return;
  Tab.AllClear();
  for (const auto& m : FItems)
    Tab.AddNew(m->imjM, m->kodM, m->tlM, m->whM, m->tipM);
}

void TTabMaterial::LoadTabMaterial(bool Sav, const std::string& FileName)
{
  // Thicknesses and widths in the file use a point, so the separator is set for the length of this
  // call, whatever the user's settings are.
  TDecimalSeparatorGuard separator('.');
  AllClear();
  const auto [section, file] = TableSection(Sav, FileName);
  const TMvrIniFile ini(file);
  try {
    // The table has no stored count: the first missing or empty name ends it. With names 0, 1 and
    // 3 present, only 0 and 1 are loaded.
    for (int i = 0;; ++i) {
      const std::string n = std::to_string(i);
      const std::string name = ini.ReadString(section, KeyName + n, "");
      if (name.empty())
        break;
      AddNew(name, ini.ReadString(section, KeyCode + n, ""), ini.ReadFloat(section, KeyThickness + n, 16),
             ini.ReadFloat(section, KeyWidth + n, 0), ini.ReadInteger(section, KeyKind + n, 1));
    }
  } catch (const EConvertError& e) {
    // A bad number leaves an empty table, not a half-filled one, and the error is raised again
    // with the file name in front.
    AllClear();
    throw EConvertError(file + ": " + e.what());
  }
  if (!Sav && FItems.empty())
    AddNew("ДСП", "", 16, 0, 1);
}

void TTabMaterial::SaveTabMaterial(bool Sav, const std::string& FileName) const
{
  const auto [section, file] = TableSection(Sav, FileName);
  TMvrIniFile ini(file);
  // Old rows must go first. If a table of five shrank to three, the keys of rows 3 and 4 would
  // otherwise stay and be loaded again.
  ini.EraseSection(section);
  for (int i = 0; i < FCount(); ++i) {
    const TMaterial& m = *FItems[size_t(i)];
    const std::string n = std::to_string(i);
    ini.WriteString(section, KeyName + n, m.imjM);
    ini.WriteString(section, KeyCode + n, m.kodM);
    ini.WriteString(section, KeyThickness + n, FloatToStrSci(m.tlM));
    ini.WriteString(section, KeyWidth + n, FloatToStrSci(m.whM));
    ini.WriteInteger(section, KeyKind + n, m.tipM);
  }
  ini.UpdateFile();
}

void TParamM::LoadFrom(TMvrStreamWrapper& Stream)
{
  komment = Stream.ReadShortString();
  imj = Stream.ReadShortString();
  tl = Stream.ReadDouble();
}

void TParamM::SaveTo(TMvrStreamWrapper& Stream) const
{
  Stream.WriteShortString(komment);
  Stream.WriteShortString(imj);
  Stream.WriteDouble(tl);
}

// Leaves a, b, dl and the hole counts at zero; AddParAB and AddParOtw add to them later.
// CountPanel is 1, so that code 28 of Dai_Kol counts the parts.
TZapdl& TMasDl::AddPar(int32_t Tip, const std::string& Imj, double Tl, double S, double D1, double D2, double D3,
                       double Dk1, double Dk2, int32_t Kr)
{
  auto z = std::make_unique<TZapdl>();
  z->tipP = Tip;
  z->imj = Imj;
  z->tl = Tl;
  z->s = S;
  z->dl1 = D1;
  z->dl2 = D2;
  z->dl3 = D3;
  z->dlk1 = Dk1;
  z->dlk2 = Dk2;
  z->CountKromka = Kr;
  z->CountPanel = 1;
  FItems.push_back(std::move(z));
  return *FItems.back();
}

// AddParAB and AddParOtw collect their totals in the first part of a material. Dai_Kol still gets
// the right sum, as it goes over all the parts of that material.
static TZapdl* FirstOf(const std::vector<std::unique_ptr<TZapdl>>& Items, const std::string& Imj)
{
  for (const auto& z : Items)
    if (z->imj == Imj)
      return z.get();
  return nullptr;
}

void TMasDl::AddParAB(const std::string& Imj, double A, double B, double Dl)
{
  if (TZapdl* z = FirstOf(FItems, Imj)) {
    z->a += A;
    z->b += B;
    z->dl += Dl;
  }
}

void TMasDl::AddParOtw(const std::string& Imj, int32_t Os, int32_t Og, int32_t Ot)
{
  if (TZapdl* z = FirstOf(FItems, Imj)) {
    z->CountOtwSk += Os;
    z->CountOtwGl += Og;
    z->CountOtwTr += Ot;
  }
}

// Field by field, so whatever is not listed keeps its default: among others the code, the panel
// pointer and CountDwer.
TZapdl& TMasDl::Copy(const TZapdl& Z)
{
  auto z = std::make_unique<TZapdl>();
  z->tipP = Z.tipP;
  z->imj = Z.imj;
  z->tl = Z.tl;
  z->s = Z.s;
  z->a = Z.a;
  z->b = Z.b;
  z->dl = Z.dl;
  z->dl1 = Z.dl1;
  z->dl2 = Z.dl2;
  z->dl3 = Z.dl3;
  z->dlk1 = Z.dlk1;
  z->dlk2 = Z.dlk2;
  z->CountOtwSk = Z.CountOtwSk;
  z->CountOtwGl = Z.CountOtwGl;
  z->CountOtwTr = Z.CountOtwTr;
  z->CountKromka = Z.CountKromka;
  FItems.push_back(std::move(z));
  return *FItems.back();
}

// Areas are scaled by a millionth and lengths by a thousandth, while counts are added as they are.
// A part with s = 240000 adds 0.24 for code 0, and dl1 = 1500 adds 1.5 for code 1. An unknown code
// gives 0.
double TMasDl::Dai_Kol(const std::string& S, int32_t N) const
{
  double sum = 0;
  for (const auto& p : FItems) {
    const TZapdl& z = *p;
    // Must come before the name test, since code 6 counts the holes of all materials; code 5 is
    // the same sum for one material.
    if (N == 6) {
      sum += z.CountOtwSk + z.CountOtwGl + z.CountOtwTr;
      continue;
    }
    if (z.imj != S)
      continue;
    switch (N) {
    case 0: sum += z.s * 0.000001; break;
    case 1: sum += z.dl1 * 0.001; break;
    case 2: sum += z.dl2 * 0.001; break;
    case 3: sum += z.dl3 * 0.001; break;
    case 4: sum += (z.dlk1 + z.dlk2) * 0.001; break;
    case 5: sum += z.CountOtwSk + z.CountOtwGl + z.CountOtwTr; break;
    case 8: sum += z.CountDwer; break;
    case 12: sum += z.dlk1 * 0.001; break;
    case 13: sum += z.dlk2 * 0.001; break;
    case 22: sum += z.CountKromka; break;
    case 23: sum += z.a * 0.001; break;
    case 25: sum += z.CountOtwGl; break;
    case 27: sum += z.b * 0.001; break;
    case 28: sum += z.CountPanel; break;
    case 30: sum += z.CountOtwTr; break;
    case 31: sum += z.CountOtwSk; break;
    default: break;
    }
  }
  return sum;
}

double TMasDl::Dai_Tol(const std::string& S) const
{
  double t = 0;
  for (const auto& z : FItems)
    if (z->imj == S)
      t = z->tl;
  return t;
}

TpntOtw& TmaspntOtw::AddO(const Pnt& P, double D, double G, bool Sk, bool Tor, bool Per, const std::string& Imj,
                          int32_t Ind, int32_t Tip)
{
  return AddOK(P, D, G, 0, 0, Sk, Tor, Per, Imj, Ind, Tip);
}

bool TmaspntOtw::SrawniOtw(const TmaspntOtw& Mas, double Dx1, double Dy1, double Dx2, double Dy2,
                           bool NadoImj) const
{
  if (Count() != Mas.Count())
    return false;
  for (int i = 0; i < Count(); ++i) {
    const TpntOtw& a = Items(i);
    const TpntOtw& b = Mas.Items(i);
    // Positions are compared relative to each list's own origin: x = 110 with Dx1 = 100 matches x
    // = 60 with Dx2 = 50, both being 10. For a through hole the edge and side marks do not matter.
    const bool same = Near(a.tp2.xp - Dx1, b.tp2.xp - Dx2) && Near(a.tp2.yp - Dy1, b.tp2.yp - Dy2) &&
                      Near(a.diam, b.diam) && Near(a.Gl, b.Gl) && Near(a.Ugolk, b.Ugolk) && Near(a.dx, b.dx) &&
                      (a.skw || (a.torec == b.torec && a.speredi == b.speredi)) && (!NadoImj || a.imjk == b.imjk);
    if (!same)
      return false;
  }
  return true;
}

bool TmaspntOtw::FindP(const Pnt& P) const
{
  for (const auto& h : FItems)
    if (Near(h->tp2.xp, P.xp) && Near(h->tp2.yp, P.yp))
      return true;
  return false;
}

void TmaspntOtw::Delete(int Index)
{
  if (Index >= 0 && Index < Count())
    FItems.erase(FItems.begin() + Index);
}

// Edge holes are never marked through, so those on the side Pered are removed too.
void TmaspntOtw::DelOtw(bool Pered)
{
  std::erase_if(FItems, [Pered](const std::unique_ptr<TpntOtw>& h) { return !h->skw && h->speredi == Pered; });
}

TpntOtw& TmaspntOtw::AddOK(const Pnt& P, double D, double G, double U, double Dx, bool Sk, bool Tor, bool Per,
                           const std::string& Imj, int32_t Ind, int32_t Tip)
{
  auto h = std::make_unique<TpntOtw>();
  h->tp2 = P;
  h->diam = D;
  h->Gl = G;
  h->Ugolk = U;
  h->dx = Dx;
  // Every hole added by this class passes here, which keeps the rule that no edge hole is through,
  // even if both marks are given.
  h->skw = Sk && !Tor;
  h->torec = Tor;
  h->speredi = Per;
  h->imjk = Imj;
  h->indk = Ind;
  h->tipk = Tip;
  FItems.push_back(std::move(h));
  return *FItems.back();
}

// Appends to the holes already here. The remaining marks and the pointers are not carried over, so
// the new holes do not share the body blocks owned by the panel code.
void TmaspntOtw::Copy(const TmaspntOtw& Mas)
{
  // By index: Mas may be this list.
  const int n = Mas.Count();
  // The count is taken beforehand, so copying a list onto itself doubles it and ends, where a loop
  // up to the growing count would not.
  for (int i = 0; i < n; ++i) {
    const TpntOtw h = Mas.Items(i);
    AddOK(h.tp2, h.diam, h.Gl, h.Ugolk, h.dx, h.skw, h.torec, h.speredi, h.imjk, h.indk, h.tipk);
  }
}

// The fastener name imjk is not stored; LoadFile gets it from its caller.
void TmaspntOtw::SaveToFile(TMvrStreamWrapper& Stream) const
{
  Stream.WriteInteger(Count());
  for (const auto& h : FItems) {
    Stream.WriteInteger(h->tipk);
    Stream.WriteInteger(h->indk);
    Stream.WriteDouble(h->tp2.xp);
    Stream.WriteDouble(h->tp2.yp);
    Stream.WriteDouble(h->diam);
    Stream.WriteDouble(h->Gl);
    Stream.WriteDouble(h->Ugolk);
    Stream.WriteDouble(h->dx);
    Stream.WriteBoolean(h->skw);
    Stream.WriteBoolean(h->torec);
    Stream.WriteBoolean(h->speredi);
  }
}

void TmaspntOtw::LoadFile(TMvrStreamWrapper& Stream, const std::string& Imj)
{
  const int32_t n = Stream.ReadInteger();
  // RecordBytes must match the fields read below: two integers, six doubles and three booleans, 8
  // + 48 + 3 = 59.
  Stream.CheckCount(n, RecordBytes);
  for (int32_t i = 0; i < n; ++i) {
    const int32_t tipk = Stream.ReadInteger();
    const int32_t indk = Stream.ReadInteger();
    Pnt p;
    p.xp = Stream.ReadDouble();
    p.yp = Stream.ReadDouble();
    const double diam = Stream.ReadDouble();
    const double gl = Stream.ReadDouble();
    const double u = Stream.ReadDouble();
    const double dx = Stream.ReadDouble();
    const bool skw = Stream.ReadBoolean();
    const bool torec = Stream.ReadBoolean();
    const bool speredi = Stream.ReadBoolean();
    AddOK(p, diam, gl, u, dx, skw, torec, speredi, Imj, indk, tipk);
  }
}

} // namespace LegacyPrice
