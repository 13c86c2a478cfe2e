#include "draft2d/files/RawRecords.h"

#include "draft2d/model/OblBufer.h"

namespace {

void WriteBytes(TMvrStreamWrapper& S, const std::vector<uint8_t>& B)
{
  if (!B.empty())
    S.WriteBlock(B.data(), static_cast<int64_t>(B.size()));
}

} // namespace

uint8_t RawStructureCode(uint16_t RecType)
{
  switch (RecType) {
  case 6:
  case 7:
  case 8:
  case 9:
  case 12:
  case 13:
  case 19:
  case 30:
    return static_cast<uint8_t>(RecType);
  case 29:
    return ElemDimension;
  default:
    return 0;
  }
}

TRawStructure::TRawStructure(uint16_t RecType, TPColor Col, std::vector<uint8_t> Fixed, std::vector<uint8_t> Tail)
    : TStructurs(RawStructureCode(RecType), Col), RecType(RecType), Fixed(std::move(Fixed)), Tail(std::move(Tail))
{
}

std::unique_ptr<TElement> TRawStructure::Copy() const
{
  auto p = std::make_unique<TRawStructure>(RecType, ColorEl, Fixed, Tail);
  CopyStructTo(*p);
  return p;
}

int32_t TRawStructure::InnerRecords() const
{
  int32_t n = 0;
  for (int i = 0; i < Structur->Count(); ++i)
    n += Structur->Items(i)->SavedRecordCount();
  return n;
}

int32_t TRawStructure::SavedRecordCount() const
{
  return nom == ElemAssembly && InnerRecords() == 0 ? 0 : 1;
}

void TRawStructure::SaveToFile(TMvrStreamWrapper& S, int AVersion)
{
  if (SavedRecordCount() == 0)
    return;
  WriteElHeader(S, RecType, InnerRecordCount());
  WriteBytes(S, Fixed);
  TStructurs::SaveToFile(S, AVersion);
  if (nom == ElemAssembly) {
    // Files from before the parameter lists carry none: an empty list is written.
    if (Tail.empty())
      S.WriteInteger(0);
    else
      WriteBytes(S, Tail);
  }
}

TRawRaster::TRawRaster(uint16_t RecType, std::vector<uint8_t> Fixed, std::vector<uint8_t> Picture)
    : TElement(ElemRaster, TPColor{}, 1, 0, 0, 0), RecType(RecType), Fixed(std::move(Fixed)),
      Picture(std::move(Picture))
{
}

std::unique_ptr<TElement> TRawRaster::Copy() const
{
  auto p = std::make_unique<TRawRaster>(RecType, Fixed, Picture);
  p->widim = widim;
  CopyBaseTo(*p);
  return p;
}

void TRawRaster::SaveToFile(TMvrStreamWrapper& S, int)
{
  WriteElHeader(S, RecType, 0);
  WriteBytes(S, Fixed);
  WriteBytes(S, Picture);
}
