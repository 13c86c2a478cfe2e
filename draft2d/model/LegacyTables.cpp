#include "draft2d/model/LegacyTables.h"

#include "services/TextUtils.h"


#include <cmath>
#include <cstdio>

namespace LegacyPrice {

namespace {

// "0" for zero, six decimals below 1, otherwise three; trailing zeros dropped.
std::string ThicknessText(double V)
{
  if (V == 0)
    return "0";
  char buf[64];
  std::snprintf(buf, sizeof buf, std::fabs(V) < 1 ? "%.6f" : "%.3f", V);
  std::string s = buf;
  while (!s.empty() && s.back() == '0')
    s.pop_back();
  if (!s.empty() && s.back() == '.')
    s.pop_back();
  return s;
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
      p.znas = ThicknessText(*d);
    else
      p.znas = std::get<bool>(Z) ? "True" : "False";
  }
}

void TSPM::CopyP(TSPM& S) const
{
  S.FItems.clear();
  for (const auto& p : FItems)
    S.FItems.push_back(std::make_unique<TPM>(*p));
}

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
  Stream.CheckCount(n, ItemBytes);
  for (int32_t i = 0; i < n; ++i) {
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
  FullImj = imjM + "[" + ThicknessText(tlM) + "мм]";
}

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

TpntOtw& TmaspntOtw::AddOK(const Pnt& P, double D, double G, double U, double Dx, bool Sk, bool Tor, bool Per,
                           const std::string& Imj, int32_t Ind, int32_t Tip)
{
  auto h = std::make_unique<TpntOtw>();
  h->tp2 = P;
  h->diam = D;
  h->Gl = G;
  h->Ugolk = U;
  h->dx = Dx;
  h->skw = Sk && !Tor;
  h->torec = Tor;
  h->speredi = Per;
  h->imjk = Imj;
  h->indk = Ind;
  h->tipk = Tip;
  FItems.push_back(std::move(h));
  return *FItems.back();
}

void TmaspntOtw::Copy(const TmaspntOtw& Mas)
{
  // By index: Mas may be this list.
  const int n = Mas.Count();
  for (int i = 0; i < n; ++i) {
    const TpntOtw h = Mas.Items(i);
    AddOK(h.tp2, h.diam, h.Gl, h.Ugolk, h.dx, h.skw, h.torec, h.speredi, h.imjk, h.indk, h.tipk);
  }
}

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
