/*
 * Moves an estimate's material, operation and extra cost entries between sheet streams, the
 * estimate's item lists and the price base sets. Reading fills a temporary TSmetaSets, either from
 * counted blocks or from the old variant's flat records, and PutInto then wraps each entry as an
 * item of the estimate. TakeFrom goes the other way, first decoding lists still kept as bytes.
 * Entries change owner on these moves and are not copied, so the source list gives them up.
 */
#include "pricebase/PriceEstimate.h"

#include "persistence/Stream.h"

namespace {

template <class T>
void LoadBlocks(TMvrStreamWrapper& S, TOwnList<T>& To, TPriceBaseContext& C, int64_t LeastSize, int Version)
{
  const int32_t n = S.ReadInteger();
  S.CheckCount(n, LeastSize);
  for (int32_t i = 0; i < n; ++i) {
    S.ReadInteger(); // the block's kind, not checked
    auto e = std::make_unique<T>(C);
    // If this read throws, just the unfinished entry is lost; those added before stay in To.
    e->LoadBody(S, Version);
    To.Add(std::move(e));
  }
}

// The operation groups of the old variant: a name, a count and the records.
void LoadOldGroups(TMvrStreamWrapper& S, int32_t Count, TKomplektOperacij* To)
{
  for (int32_t i = 0; i < Count; ++i) {
    const std::string name = S.ReadShortString();
    const int32_t n = S.ReadInteger();
    S.CheckCount(n, TOperacijFilNew::StoredSize);
    for (int32_t k = 0; k < n; ++k) {
      // Records are read even when To is null, so that the stream moves past them. A stored 0.25
      // enters as price 4, and a stored 0 stays 0.
      TOperacijFilNew r;
      r.LoadFrom(S);
      // The old variant stores the reciprocal of the price.
      if (To)
        To->AddNO(name, r.imj, r.EdIz, r.ParamPanel, r.Kol, r.KolHand, r.Cena == 0 ? 0 : 1 / r.Cena);
    }
  }
}

template <class Item, class T>
void MoveOut(std::vector<std::unique_ptr<TSmetaItem>>& From, TOwnList<T>& To)
{
  std::vector<std::unique_ptr<TSmetaItem>> others;
  for (auto& i : From) {
    // Items of another type, or with no record, stay in From in their old order.
    if (auto* ours = dynamic_cast<Item*>(i.get()); ours && ours->Zapis)
      To.Add(std::move(ours->Zapis));
    else
      others.push_back(std::move(i));
  }
  From = std::move(others);
}

template <class Item, class T>
void MoveIn(TOwnList<T>& From, std::vector<std::unique_ptr<TSmetaItem>>& To)
{
  // Taking the front entry each time keeps the order.
  while (From.Count() > 0)
    To.push_back(std::make_unique<Item>(From.Extract(0)));
}

} // namespace

std::unique_ptr<TSmetaItem> TSmetaMaterialItem::Copy() const
{
  auto c = Zapis->Copy();
  c->InBM = Zapis->InBM;
  c->NomPaket = Zapis->NomPaket;
  return std::make_unique<TSmetaMaterialItem>(std::move(c));
}

std::unique_ptr<TSmetaItem> TSmetaOperationItem::Copy() const
{
  return std::make_unique<TSmetaOperationItem>(Zapis->CopyFull());
}

void TSmetaSets::TakeFrom(TSmeta& E)
{
  if (E.Kept) {
    // Read aside first: lists that do not read stay kept as they were.
    TSmetaSets read(Material.Context());
    TMemoryStream bytes(E.Kept->Lists);
    TMvrStreamWrapper s(&bytes);
    if (E.Kept->Layout == 0)
      LoadSmetaFileOld(s, read);
    else
      LoadSmetaFile(s, read, E.Kept->Layout);
    // The bytes go once they are decoded; otherwise a second call would add the same entries
    // again.
    E.Kept.reset();
    read.PutInto(E);
  }
  MoveOut<TSmetaMaterialItem>(E.Material, Material);
  MoveOut<TSmetaOperationItem>(E.Operacij, Operacij);
  MoveOut<TSmetaOperationItem>(E.DopZatrat, DopZatrat);
}

void TSmetaSets::PutInto(TSmeta& E)
{
  MoveIn<TSmetaMaterialItem>(Material, E.Material);
  MoveIn<TSmetaOperationItem>(Operacij, E.Operacij);
  MoveIn<TSmetaOperationItem>(DopZatrat, E.DopZatrat);
}

void LoadSmetaFile(TMvrStreamWrapper& S, TSmetaSets& Sets, int RecordVersion)
{
  TPriceBaseContext& c = Sets.Material.Context();
  // Any version other than 60 is read as 61.
  const int v = RecordVersion == EstimateRecordVersion60 ? EstimateRecordVersion60 : EstimateRecordVersion61;
  LoadBlocks(S, Sets.Material, c, TMaterialBlock::LeastSize(v), v);
  LoadBlocks(S, Sets.Operacij, c, TOperationBlock::LeastSize(v), v);
  LoadBlocks(S, Sets.DopZatrat, c, TOperationBlock::LeastSize(v), v);
}

void LoadSmetaFileOld(TMvrStreamWrapper& S, TSmetaSets& Sets)
{
  int32_t n[6];
  // All six counts come before the first record.
  for (int32_t& k : n)
    k = S.ReadInteger();
  const int64_t least[6] = {TKomplektMFilNew::StoredSize,   TOldOperationGroup::LeastSize,
                            TOldOperationGroup::LeastSize,  TKomplektMFilNew::StoredSize,
                            TOldOperationGroup::LeastSize,  TOldOperationGroup::LeastSize};
  for (int i = 0; i < 6; ++i)
    S.CheckCount(n[i], least[i]);
  for (int32_t i = 0; i < n[0]; ++i) {
    TKomplektMFilNew r;
    r.LoadFrom(S);
    // With no code given, entries merge by name: quantities 5 and then -5, with no hand quantity,
    // leave no entry.
    Sets.Material.AddNM(r.imj, "", r.EdIz, r.Kol, r.KolHand, r.Cena, r.Kf);
  }
  // Both groups fill one set, where AddNO merges by operation name: the quantities add up, while
  // the first record's price and group name stay. DopZatrat gets nothing from this variant.
  LoadOldGroups(S, n[1], &Sets.Operacij);
  LoadOldGroups(S, n[2], &Sets.Operacij);
  // The last three lists are read and dropped.
  for (int32_t i = 0; i < n[3]; ++i) {
    TKomplektMFilNew r;
    r.LoadFrom(S);
  }
  LoadOldGroups(S, n[4], nullptr);
  LoadOldGroups(S, n[5], nullptr);
}

void ReadSmetaLists(TPriceBaseContext& C, TMvrStreamWrapper& S, TSmeta& E, int Layout)
{
  TSmetaSets sets(C);
  try {
    if (Layout == 0)
      LoadSmetaFileOld(S, sets);
    else
      LoadSmetaFile(S, sets, Layout);
  } catch (...) {
    // Entries read before the failure still reach the estimate.
    sets.PutInto(E);
    throw;
  }
  sets.PutInto(E);
}

void InstallSmetaReaders(TPriceBaseContext& C)
{
  InstallSmetaListsReader([&C](TMvrStreamWrapper& S, TSmeta& E, int Layout) { ReadSmetaLists(C, S, E, Layout); });
}

void WriteSmetaHeader(TMvrStreamWrapper& Writer, const std::string& Text, int AVersion)
{
  TSmeta e;
  e.ImjZak.clear();
  e.ImjIzd = Text;
  e.SaveToFile(Writer, AVersion);
}
