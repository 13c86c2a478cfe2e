#include "draft2d/model/Estimate.h"

#include "draft2d/base/Draft2DError.h"
#include "draft2d/model/DraftModel.h"
#include "draft2d/model/OblOkn.h"

namespace {

const char* const CurrentTag = "Вариант601";

void SaveList(TMvrStreamWrapper& S, const std::vector<std::unique_ptr<TSmetaItem>>& L)
{
  S.WriteInteger(static_cast<int32_t>(L.size()));
  for (const auto& i : L)
    i->SaveTo(S);
}

void ReadList(TMvrStreamWrapper& S, std::vector<std::unique_ptr<TSmetaItem>>& L, int List, int Layout,
              const TSmetaItemReader& Reader)
{
  const int32_t n = S.ReadInteger();
  if (n < 0)
    throw EDraft2DError("Estimate list " + std::to_string(List) + " has a negative count");
  if (n > 0 && !Reader)
    throw EDraft2DError("Estimate list " + std::to_string(List) + " holds items that cannot be read here");
  for (int32_t i = 0; i < n; ++i)
    L.push_back(Reader(S, List, Layout));
}

void CopyList(const std::vector<std::unique_ptr<TSmetaItem>>& From, std::vector<std::unique_ptr<TSmetaItem>>& To)
{
  for (const auto& i : From)
    To.push_back(i->Copy());
}

} // namespace

TSmeta::TSmeta() : TElement(ElemEstimate, TPColor{}, 1, 0, 0, 0) {}

void TSmeta::AllClear()
{
  Material.clear();
  Operacij.clear();
  DopZatrat.clear();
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
  CopyBaseTo(*p);
  return p;
}

void TSmeta::SaveToFile(TMvrStreamWrapper& Stream, int)
{
  if (const TDraftModel* m = CurrentModel(); m && m->OknTek) {
    ImjIzd = m->OknTek->SaveNameIzdelie;
    ImjZak = m->OknTek->SaveNameZakaz;
  }
  WriteElHeader(Stream, ElemEstimate, 0);
  Stream.WriteShortString(CurrentTag);
  Stream.WriteInteger(KolZak);
  Stream.WriteShortString(ImjZak);
  Stream.WriteShortString(ImjIzd);
  Stream.WriteDouble(Kf);
  SaveList(Stream, Material);
  SaveList(Stream, Operacij);
  SaveList(Stream, DopZatrat);
}

int SmetaLayout(const std::string& Tag)
{
  const size_t at = Tag.find("60");
  if (at == std::string::npos || at < 1)
    return 0;
  return Tag == "Вариант60" ? 60 : 61;
}

void ReadSmeta(TMvrStreamWrapper& Stream, TSmeta& Estimate, const TSmetaItemReader& Reader)
{
  const int layout = SmetaLayout(Stream.ReadShortString());
  Estimate.AllClear();
  Estimate.KolZak = Stream.ReadInteger();
  Estimate.ImjZak = Stream.ReadShortString();
  Estimate.ImjIzd = Stream.ReadShortString();
  Estimate.Kf = Stream.ReadDouble();
  ReadList(Stream, Estimate.Material, 1, layout, Reader);
  ReadList(Stream, Estimate.Operacij, 2, layout, Reader);
  ReadList(Stream, Estimate.DopZatrat, 3, layout, Reader);
}
