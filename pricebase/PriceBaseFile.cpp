// The base file: groups, records and their accompanying lists in the fixed-field
// layouts of the older binary files. Nothing marks a base file: no magic, version or
// name; the reader's record version says which layout the records hold.
#include "pricebase/PriceBase.h"

#include "services/Localization.h"
#include "services/TextUtils.h"

namespace {

// The fewest bytes a top group can take: kind, name and three zero counts.
constexpr int64_t MinGroupBytes = 4 + 256 + 3 * 4;
// The fewest bytes of an element: a kind of no content.
constexpr int64_t MinElementBytes = 4;
// Subgroups deeper than this are no base a user made: the file is damaged, and reading
// on would take the stack.
constexpr int MaxDepth = 256;

// The fewest bytes of a whole block of the layout.
int64_t MaterialBlockBytes(int V) { return TMaterialBlock::LeastSize(V); }
int64_t OperationBlockBytes(int V) { return TOperationBlock::LeastSize(V); }

// The accompanying records of a record: a count, then bare records.
void SaveSoput(TMvrStreamWrapper& S, const TZapis& Z)
{
  S.WriteInteger(Z.SoputM.Count());
  for (int i = 0; i < Z.SoputM.Count(); ++i)
    Z.SoputM.Items(i).ToRecord().SaveTo(S);
  S.WriteInteger(Z.SoputO.Count());
  for (int i = 0; i < Z.SoputO.Count(); ++i)
    Z.SoputO.Items(i).ToRecord().SaveTo(S);
}

void LoadSoput(TMvrStreamWrapper& S, TZapis& Z, int V, bool TrimMaterialNames)
{
  int32_t n = S.ReadInteger();
  S.CheckCount(n, TZapisMaterialRec::StoredSize(V));
  for (int32_t i = 0; i < n; ++i) {
    TZapisMaterialRec r;
    r.LoadFrom(S, V);
    if (TrimMaterialNames)
      r.imj = Trim(r.imj);
    auto m = std::make_unique<TZapisMaterial>(Z.Context());
    m->FromRecord(r);
    Z.SoputM.Add(std::move(m));
  }
  n = S.ReadInteger();
  S.CheckCount(n, TZapisOperacijRec::StoredSize(V));
  for (int32_t i = 0; i < n; ++i) {
    TZapisOperacijRec r;
    r.LoadFrom(S, V);
    auto o = std::make_unique<TZapisOperacij>(Z.Context());
    o->FromRecord(r);
    Z.SoputO.Add(std::move(o));
  }
}

// The layout of a record version: 60 the old one, any other the current one.
int Layout(int Version) { return Version == EstimateRecordVersion60 ? EstimateRecordVersion60 : EstimateRecordVersion61; }

} // namespace

// Records --------------------------------------------------------------------------

TZapisMaterialRec TZapisMaterial::ToRecord() const { return {imj, kod, kodG, EdIz, FF, Cena, Kol, KolHand, Kf}; }

void TZapisMaterial::FromRecord(const TZapisMaterialRec& R)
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

TZapisOperacijRec TZapisOperacij::ToRecord() const
{
  return {imjM, imj, kod, kodG, EdIz, FF, Cena, Kol, KolHand, ParamPanel};
}

void TZapisOperacij::FromRecord(const TZapisOperacijRec& R)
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

void TZapisMaterial::SaveFile(TMvrStreamWrapper& Stream) const
{
  Stream.WriteInteger(tipMaterial);
  ToRecord().SaveTo(Stream);
  SaveSoput(Stream, *this);
  ParamM.SaveFile(Stream);
}

void TZapisMaterial::LoadBody(TMvrStreamWrapper& Stream, int Version)
{
  const int v = Layout(Version);
  TZapisMaterialRec r;
  r.LoadFrom(Stream, v);
  r.imj = Trim(r.imj);
  FromRecord(r);
  LoadSoput(Stream, *this, v, false);
  ParamM.LoadFile(Stream);
}

void TZapisMaterial::LoadFile(TMvrStreamWrapper& Stream) { LoadBody(Stream, EstimateRecordVersion60); }
void TZapisMaterial::LoadFile61(TMvrStreamWrapper& Stream) { LoadBody(Stream, EstimateRecordVersion61); }
void TZapisMaterial::LoadBody(TMvrStreamWrapper& Stream) { LoadBody(Stream, Context().VersionZapis); }

void TZapisOperacij::SaveFile(TMvrStreamWrapper& Stream) const
{
  Stream.WriteInteger(tipOperacij);
  ToRecord().SaveTo(Stream);
  SaveSoput(Stream, *this);
}

void TZapisOperacij::LoadBody(TMvrStreamWrapper& Stream, int Version)
{
  const int v = Layout(Version);
  TZapisOperacijRec r;
  r.LoadFrom(Stream, v);
  r.imj = Trim(r.imj);
  FromRecord(r);
  // The current layout trims the names of the accompanying materials, the old one not.
  LoadSoput(Stream, *this, v, v == EstimateRecordVersion61);
}

void TZapisOperacij::LoadFile(TMvrStreamWrapper& Stream) { LoadBody(Stream, EstimateRecordVersion60); }
void TZapisOperacij::LoadFile61(TMvrStreamWrapper& Stream) { LoadBody(Stream, EstimateRecordVersion61); }
void TZapisOperacij::LoadBody(TMvrStreamWrapper& Stream) { LoadBody(Stream, Context().VersionZapis); }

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

void TGruppa::LoadFile(TMvrStreamWrapper& Stream) { LoadFile(Stream, Context().VersionZapis); }

void TGruppa::LoadFile(TMvrStreamWrapper& Stream, int Version)
{
  int depth = 0;
  for (const TGruppa* g = MainG; g; g = g->MainG)
    if (++depth > MaxDepth)
      throw EPriceBaseError(TranslateFmt("Группы вложены глубже %d уровней", TFormatArgs{MaxDepth}));
  const int v = Layout(Version);
  int32_t n = Stream.ReadInteger();
  Stream.CheckCount(n, MaterialBlockBytes(v));
  for (int32_t i = 0; i < n; ++i) {
    Stream.ReadInteger();
    auto m = std::make_unique<TZapisMaterial>(Context());
    m->LoadBody(Stream, v);
    SoputM.Add(std::move(m));
  }
  n = Stream.ReadInteger();
  Stream.CheckCount(n, OperationBlockBytes(v));
  for (int32_t i = 0; i < n; ++i) {
    Stream.ReadInteger();
    auto o = std::make_unique<TZapisOperacij>(Context());
    o->LoadBody(Stream, v);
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
      AddGruppaInGruppa(name).LoadFile(Stream, v);
    } else if (kind == tipMaterial) {
      auto m = std::make_unique<TZapisMaterial>(Context());
      m->LoadBody(Stream, v);
      AddZapis(std::move(m));
    } else if (kind == tipOperacij) {
      auto o = std::make_unique<TZapisOperacij>(Context());
      o->LoadBody(Stream, v);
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

void TBaza::LoadFile(TMvrStreamWrapper& Stream) { LoadFile(Stream, FContext.VersionZapis); }

void TBaza::LoadFile(TMvrStreamWrapper& Stream, int Version)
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
    g->LoadFile(Stream, Version);
    if (Stream.Eof())
      return;
  }
}
