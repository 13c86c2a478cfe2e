/*
 * Reads, copies and writes the estimate element, whose lists exist in one of two forms. With a
 * lists reader installed, ReadSmeta hands it the stream to fill the item lists; without one, it
 * walks the lists to check them and stores their bytes in Kept. SaveToFile and Copy carry on
 * whichever form is there, so the reader has to be installed before an estimate is read.
 */
#include "draft2d/model/Estimate.h"

#include "draft2d/base/Draft2DError.h"
#include "draft2d/model/DraftModel.h"
#include "draft2d/model/EstimateRecords.h"
#include "draft2d/model/OblOkn.h"

#include <algorithm>
#include <climits>

namespace {

const char* const CurrentTag = "Вариант601";

void SaveList(TMvrStreamWrapper& S, const std::vector<std::unique_ptr<TSmetaItem>>& L)
{
  S.WriteInteger(static_cast<int32_t>(L.size()));
  for (const auto& i : L)
    i->SaveTo(S);
}

void CopyList(const std::vector<std::unique_ptr<TSmetaItem>>& From, std::vector<std::unique_ptr<TSmetaItem>>& To)
{
  for (const auto& i : From)
    To.push_back(i->Copy());
}

// Written at start-up only, read-only while documents live.
TSmetaListsReader& InstalledReader()
{
  static TSmetaListsReader r;
  return r;
}

// Walks the lists by their layout, so that damage is found, and answers how many items
// they hold.
int32_t WalkLists(TMvrStreamWrapper& S, int Layout)
{
  // For the old layout, 2 materials plus groups of 3 and 4 records give 9. In either layout the
  // stream ends up just past the last list, which ReadSmeta relies on to measure the bytes.
  if (Layout == 0) {
    TOldEstimateLists old;
    old.LoadFrom(S);
    int64_t n = int64_t(old.Materials.size());
    for (const auto* groups : {&old.Groups, &old.Groups2})
      for (const TOldOperationGroup& g : *groups)
        n += int64_t(g.Records.size());
    return static_cast<int32_t>(std::min<int64_t>(n, INT32_MAX));
  }
  TEstimateLists lists;
  lists.LoadFrom(S, Layout);
  return static_cast<int32_t>(lists.Material.size() + lists.Operacij.size() + lists.DopZatrat.size());
}

} // namespace

void InstallSmetaListsReader(TSmetaListsReader Reader)
{
  InstalledReader() = std::move(Reader);
}

const TSmetaListsReader& SmetaListsReader()
{
  return InstalledReader();
}

TSmeta::TSmeta() : TElement(ElemEstimate, TPColor{}, 1, 0, 0, 0) {}

void TSmeta::AllClear()
{
  KolZak = 1;
  Kf = 1.0;
  Material.clear();
  Operacij.clear();
  DopZatrat.clear();
  Kept.reset();
}

std::unique_ptr<TElement> TSmeta::Copy() const
{
  auto p = std::make_unique<TSmeta>();
  p->widim = widim;
  p->KolZak = KolZak;
  p->ImjZak = ImjZak;
  p->ImjIzd = ImjIzd;
  p->Kf = Kf;
  CopyList(Material, p->Material);
  CopyList(Operacij, p->Operacij);
  CopyList(DopZatrat, p->DopZatrat);
  p->Kept = Kept;
  CopyBaseTo(*p);
  return p;
}

void TSmeta::SaveToFile(TMvrStreamWrapper& Stream, int)
{
  // Saving overwrites the two names from the current model when it has an OknTek; otherwise the
  // stored ones are written.
  if (const TDraftModel* m = CurrentModel(); m && m->OknTek) {
    ImjIzd = m->OknTek->SaveNameIzdelie;
    ImjZak = m->OknTek->SaveNameZakaz;
  }
  WriteElHeader(Stream, ElemEstimate, 0);
  // Kept bytes go out under the variant field they came with, since SmetaLayout derives their
  // layout from that text; CurrentTag would have them read as layout 61.
  if (Kept)
    Stream.WriteBlock(Kept->VariantField.data(), int64_t(Kept->VariantField.size()));
  else
    Stream.WriteShortString(CurrentTag);
  Stream.WriteInteger(KolZak);
  Stream.WriteShortString(ImjZak);
  Stream.WriteShortString(ImjIzd);
  Stream.WriteDouble(Kf);
  if (Kept) {
    Stream.WriteBlock(Kept->Lists.data(), int64_t(Kept->Lists.size()));
    return;
  }
  SaveList(Stream, Material);
  SaveList(Stream, Operacij);
  SaveList(Stream, DopZatrat);
}

int SmetaLayout(const std::string& Tag)
{
  const size_t at = Tag.find("60");
  // A tag without "60", or starting with it, means the old layout; "Вариант60" gives 60, and
  // another such as "Вариант601" gives 61.
  if (at == std::string::npos || at < 1)
    return 0;
  return Tag == "Вариант60" ? 60 : 61;
}

void ReadSmeta(TMvrStreamWrapper& Stream, TSmeta& Estimate)
{
  std::array<uint8_t, 256> field;
  Stream.ReadBlock(field.data(), int64_t(field.size()));
  // The text as the stream layer decodes it: the field is read again from its bytes.
  TMemoryStream fieldStream(std::vector<uint8_t>(field.begin(), field.end()));
  TMvrStreamWrapper fieldReader(&fieldStream);
  const int layout = SmetaLayout(fieldReader.ReadShortString());
  // Clearing also resets Kept; a leftover from an earlier read would make SaveToFile write old
  // bytes in place of the lists the reader fills.
  Estimate.AllClear();
  Estimate.KolZak = Stream.ReadInteger();
  Estimate.ImjZak = Stream.ReadShortString();
  Estimate.ImjIzd = Stream.ReadShortString();
  Estimate.Kf = Stream.ReadDouble();
  if (const TSmetaListsReader& reader = InstalledReader()) {
    reader(Stream, Estimate, layout);
    return;
  }
  const int64_t start = Stream.Stream()->GetPosition();
  TSmetaKeptLists kept;
  kept.VariantField = field;
  kept.Layout = layout;
  kept.Items = WalkLists(Stream, layout);
  const int64_t end = Stream.Stream()->GetPosition();
  kept.Lists.resize(size_t(end - start));
  // The walk only decodes, so go back for the raw bytes; reading them leaves the stream at the end
  // of the lists again.
  Stream.Seek(start);
  Stream.ReadBlock(kept.Lists.data(), end - start);
  Estimate.Kept = std::move(kept);
}
