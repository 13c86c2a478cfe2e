// The base file: groups, records and their accompanying lists in the fixed-field
// layouts of the older binary files. Nothing marks a base file: no magic, version or
// name; the reader's record version says which layout the records hold.
#include "pricebase/PriceBase.h"

#include "services/TextUtils.h"

namespace {

// The fewest bytes a top group can take: kind, name and three zero counts.
constexpr int64_t MinGroupBytes = 4 + 256 + 3 * 4;
// The fewest bytes of an element: a kind of no content.
constexpr int64_t MinElementBytes = 4;

template <int W>
int64_t MaterialBlockBytes()
{
  return 4 + TZapisMaterialRec<W>::RecordBytes + 3 * 4;
}

template <int W>
int64_t OperationBlockBytes()
{
  return 4 + TZapisOperacijRec<W>::RecordBytes + 2 * 4;
}

bool Current61(const TPriceBaseContext& C) { return C.VersionZapis != 60; }

// The accompanying records of a record: a count, then bare records.
template <int W>
void SaveSoput(TMvrStreamWrapper& S, const TZapis& Z)
{
  S.WriteInteger(Z.SoputM.Count());
  for (int i = 0; i < Z.SoputM.Count(); ++i)
    Z.SoputM.Items(i).ToRecord<W>().SaveTo(S);
  S.WriteInteger(Z.SoputO.Count());
  for (int i = 0; i < Z.SoputO.Count(); ++i)
    Z.SoputO.Items(i).ToRecord<W>().SaveTo(S);
}

template <int W>
void LoadSoput(TMvrStreamWrapper& S, TZapis& Z, bool TrimMaterialNames)
{
  int32_t n = S.ReadInteger();
  S.CheckCount(n, TZapisMaterialRec<W>::RecordBytes);
  for (int32_t i = 0; i < n; ++i) {
    TZapisMaterialRec<W> r;
    r.LoadFrom(S);
    if (TrimMaterialNames)
      r.imj = Trim(r.imj);
    auto m = std::make_unique<TZapisMaterial>(Z.Context());
    m->FromRecord(r);
    Z.SoputM.Add(std::move(m));
  }
  n = S.ReadInteger();
  S.CheckCount(n, TZapisOperacijRec<W>::RecordBytes);
  for (int32_t i = 0; i < n; ++i) {
    TZapisOperacijRec<W> r;
    r.LoadFrom(S);
    auto o = std::make_unique<TZapisOperacij>(Z.Context());
    o->FromRecord(r);
    Z.SoputO.Add(std::move(o));
  }
}

template <int W>
void LoadMaterialBody(TMvrStreamWrapper& S, TZapisMaterial& M)
{
  TZapisMaterialRec<W> r;
  r.LoadFrom(S);
  r.imj = Trim(r.imj);
  M.FromRecord(r);
  LoadSoput<W>(S, M, false);
  M.ParamM.LoadFile(S);
}

template <int W>
void LoadOperationBody(TMvrStreamWrapper& S, TZapisOperacij& O)
{
  TZapisOperacijRec<W> r;
  r.LoadFrom(S);
  r.imj = Trim(r.imj);
  O.FromRecord(r);
  LoadSoput<W>(S, O, W == 255);
}

} // namespace

// Records --------------------------------------------------------------------------

template <int W>
void TZapisMaterialRec<W>::LoadFrom(TMvrStreamWrapper& S)
{
  imj = S.ReadString(W);
  kod = S.ReadString(W);
  kodG = S.ReadString10();
  EdIz = S.ReadString10();
  FF = S.ReadShortString();
  Cena = S.ReadDouble();
  Kol = S.ReadDouble();
  KolHand = S.ReadDouble();
  Kf = S.ReadDouble();
}

template <int W>
void TZapisMaterialRec<W>::SaveTo(TMvrStreamWrapper& S) const
{
  S.WriteString(imj, W);
  S.WriteString(kod, W);
  S.WriteString10(kodG);
  S.WriteString10(EdIz);
  S.WriteShortString(FF);
  S.WriteDouble(Cena);
  S.WriteDouble(Kol);
  S.WriteDouble(KolHand);
  S.WriteDouble(Kf);
}

template <int W>
void TZapisOperacijRec<W>::LoadFrom(TMvrStreamWrapper& S)
{
  imjM = S.ReadString(W);
  imj = S.ReadString(W);
  kod = S.ReadString(W);
  kodG = S.ReadString10();
  EdIz = S.ReadString10();
  FF = S.ReadShortString();
  Cena = S.ReadDouble();
  Kol = S.ReadDouble();
  KolHand = S.ReadDouble();
  ParamPanel = S.ReadInteger();
}

template <int W>
void TZapisOperacijRec<W>::SaveTo(TMvrStreamWrapper& S) const
{
  S.WriteString(imjM, W);
  S.WriteString(imj, W);
  S.WriteString(kod, W);
  S.WriteString10(kodG);
  S.WriteString10(EdIz);
  S.WriteShortString(FF);
  S.WriteDouble(Cena);
  S.WriteDouble(Kol);
  S.WriteDouble(KolHand);
  S.WriteInteger(ParamPanel);
}

template struct TZapisMaterialRec<255>;
template struct TZapisMaterialRec<40>;
template struct TZapisOperacijRec<255>;
template struct TZapisOperacijRec<40>;

template <int W>
TZapisMaterialRec<W> TZapisMaterial::ToRecord() const
{
  return {imj, kod, kodG, EdIz, FF, Cena, Kol, KolHand, Kf};
}

template <int W>
void TZapisMaterial::FromRecord(const TZapisMaterialRec<W>& R)
{
  imj = R.imj;
  kod = R.kod;
  kodG = R.kodG;
  EdIz = R.EdIz;
  FF = R.FF;
  Cena = R.Cena;
  Kol = R.Kol;
  KolHand = R.KolHand;
  Kf = R.Kf;
}

template <int W>
TZapisOperacijRec<W> TZapisOperacij::ToRecord() const
{
  return {imjM, imj, kod, kodG, EdIz, FF, Cena, Kol, KolHand, ParamPanel};
}

template <int W>
void TZapisOperacij::FromRecord(const TZapisOperacijRec<W>& R)
{
  imjM = R.imjM;
  imj = R.imj;
  kod = R.kod;
  kodG = R.kodG;
  EdIz = R.EdIz;
  FF = R.FF;
  Cena = R.Cena;
  Kol = R.Kol;
  KolHand = R.KolHand;
  ParamPanel = R.ParamPanel;
}

template TZapisMaterialRec<255> TZapisMaterial::ToRecord<255>() const;
template TZapisMaterialRec<40> TZapisMaterial::ToRecord<40>() const;
template void TZapisMaterial::FromRecord<255>(const TZapisMaterialRec<255>&);
template void TZapisMaterial::FromRecord<40>(const TZapisMaterialRec<40>&);
template TZapisOperacijRec<255> TZapisOperacij::ToRecord<255>() const;
template TZapisOperacijRec<40> TZapisOperacij::ToRecord<40>() const;
template void TZapisOperacij::FromRecord<255>(const TZapisOperacijRec<255>&);
template void TZapisOperacij::FromRecord<40>(const TZapisOperacijRec<40>&);

void TZapisMaterial::SaveFile(TMvrStreamWrapper& Stream) const
{
  Stream.WriteInteger(tipMaterial);
  ToRecord<255>().SaveTo(Stream);
  SaveSoput<255>(Stream, *this);
  ParamM.SaveFile(Stream);
}

void TZapisMaterial::LoadFile(TMvrStreamWrapper& Stream) { LoadMaterialBody<40>(Stream, *this); }
void TZapisMaterial::LoadFile61(TMvrStreamWrapper& Stream) { LoadMaterialBody<255>(Stream, *this); }

void TZapisMaterial::LoadBody(TMvrStreamWrapper& Stream)
{
  if (Current61(Context()))
    LoadFile61(Stream);
  else
    LoadFile(Stream);
}

void TZapisOperacij::SaveFile(TMvrStreamWrapper& Stream) const
{
  Stream.WriteInteger(tipOperacij);
  ToRecord<255>().SaveTo(Stream);
  SaveSoput<255>(Stream, *this);
}

void TZapisOperacij::LoadFile(TMvrStreamWrapper& Stream) { LoadOperationBody<40>(Stream, *this); }
void TZapisOperacij::LoadFile61(TMvrStreamWrapper& Stream) { LoadOperationBody<255>(Stream, *this); }

void TZapisOperacij::LoadBody(TMvrStreamWrapper& Stream)
{
  if (Current61(Context()))
    LoadFile61(Stream);
  else
    LoadFile(Stream);
}

// Groups and bases -----------------------------------------------------------------

void TGruppa::SaveFile(TMvrStreamWrapper& Stream) const
{
  Stream.WriteInteger(tipGruppa);
  Stream.WriteShortString(imj);
  Stream.WriteInteger(SoputM.Count());
  for (int i = 0; i < SoputM.Count(); ++i)
    SoputM.Items(i).SaveFile(Stream);
  Stream.WriteInteger(SoputO.Count());
  for (int i = 0; i < SoputO.Count(); ++i)
    SoputO.Items(i).SaveFile(Stream);
  Stream.WriteInteger(Structur.Count());
  for (int i = 0; i < Structur.Count(); ++i) {
    const TElGruppa& e = Structur.Items(i);
    if (e.tip == tipGruppa)
      static_cast<const TGruppa&>(e).SaveFile(Stream);
    else if (e.tip == tipMaterial)
      static_cast<const TZapisMaterial&>(e).SaveFile(Stream);
    else
      static_cast<const TZapisOperacij&>(e).SaveFile(Stream);
  }
}

void TGruppa::LoadFile(TMvrStreamWrapper& Stream)
{
  const bool v61 = Current61(Context());
  int32_t n = Stream.ReadInteger();
  Stream.CheckCount(n, v61 ? MaterialBlockBytes<255>() : MaterialBlockBytes<40>());
  for (int32_t i = 0; i < n; ++i) {
    Stream.ReadInteger();
    auto m = std::make_unique<TZapisMaterial>(Context());
    m->LoadBody(Stream);
    SoputM.Add(std::move(m));
  }
  n = Stream.ReadInteger();
  Stream.CheckCount(n, v61 ? OperationBlockBytes<255>() : OperationBlockBytes<40>());
  for (int32_t i = 0; i < n; ++i) {
    Stream.ReadInteger();
    auto o = std::make_unique<TZapisOperacij>(Context());
    o->LoadBody(Stream);
    SoputO.Add(std::move(o));
  }
  n = Stream.ReadInteger();
  if (Stream.Eof())
    return;
  Stream.CheckCount(n, MinElementBytes);
  for (int32_t i = 0; i < n; ++i) {
    const int32_t kind = Stream.ReadInteger();
    if (kind == tipGruppa) {
      const std::string name = Stream.ReadShortString();
      AddGruppaInGruppa(name).LoadFile(Stream);
    } else if (kind == tipMaterial) {
      auto m = std::make_unique<TZapisMaterial>(Context());
      m->LoadBody(Stream);
      AddZapis(std::move(m));
    } else if (kind == tipOperacij) {
      auto o = std::make_unique<TZapisOperacij>(Context());
      o->LoadBody(Stream);
      AddZapis(std::move(o));
    }
  }
}

void TBaza::SaveFile(TMvrStreamWrapper& Stream) const
{
  Stream.WriteInteger(FGroups.Count());
  for (int i = 0; i < FGroups.Count(); ++i)
    FGroups.Items(i).SaveFile(Stream);
}

void TBaza::LoadFile(TMvrStreamWrapper& Stream)
{
  const int32_t n = Stream.ReadInteger();
  Stream.CheckCount(n, MinGroupBytes);
  for (int32_t i = 0; i < n; ++i) {
    Stream.ReadInteger();
    const std::string name = Stream.ReadShortString();
    if (Stream.Eof())
      return;
    // A name met before reads into the group of that name, not into the last one.
    TGruppa* g = nullptr;
    if (AddNewGruppa(name))
      g = &FGroups.Items(FGroups.Count() - 1);
    else
      FindGruppa(name, g);
    g->LoadFile(Stream);
    if (Stream.Eof())
      return;
  }
}
