/*
 * Writes back an assembly record whose contents are held as raw bytes around a real inner list.
 * Saving emits header, fixed bytes, inner records and tail in that order, and the counting methods
 * decide beforehand whether there is a record at all.
 */
#include "draft2d/files/RawRecords.h"

#include "draft2d/model/OblBufer.h"

namespace {

void WriteBytes(TMvrStreamWrapper& S, const std::vector<uint8_t>& B)
{
  if (!B.empty())
    S.WriteBlock(B.data(), static_cast<int64_t>(B.size()));
}

} // namespace

TRawStructure::TRawStructure(uint16_t RecType, TPColor Col, std::vector<uint8_t> Fixed, std::vector<uint8_t> Tail)
    : TStructurs(ElemAssembly, Col), RecType(RecType), Fixed(std::move(Fixed)), Tail(std::move(Tail))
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

// Must agree with SaveToFile, which uses it as its test: two inner elements that each save nothing
// sum to 0, so neither counts nor writes.
int32_t TRawStructure::SavedRecordCount() const
{
  return InnerRecords() == 0 ? 0 : 1;
}

void TRawStructure::SaveToFile(TMvrStreamWrapper& S, int AVersion)
{
  if (SavedRecordCount() == 0)
    return;
  WriteElHeader(S, RecType, InnerRecordCount());
  WriteBytes(S, Fixed);
  TStructurs::SaveToFile(S, AVersion);
  // Files from before the parameter lists carry none: an empty list is written.
  if (Tail.empty())
    S.WriteInteger(0);
  else
    WriteBytes(S, Tail);
}
