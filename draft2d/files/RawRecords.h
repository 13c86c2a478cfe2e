// Assembly records, whose element class the furniture builds above this library. They
// are kept as read, so that a file read and written again loses none of them: the
// fixed part as bytes, the inner records as a real inner list (its elements take part
// in the list operations).
#pragma once

#include "draft2d/model/Element.h"

#include <cstdint>
#include <memory>
#include <vector>

class TRawStructure : public TStructurs {
public:
  // Fixed: the bytes between the record header and the inner records. Tail: the
  // bytes after them (the extra parameters of an assembly, Integer count first).
  TRawStructure(uint16_t RecType, TPColor Col, std::vector<uint8_t> Fixed, std::vector<uint8_t> Tail = {});

  uint16_t RecType;
  std::vector<uint8_t> Fixed;
  std::vector<uint8_t> Tail;

  std::unique_ptr<TElement> Copy() const override;
  // An assembly whose inner list writes nothing writes no record at all.
  void SaveToFile(TMvrStreamWrapper& Stream, int AVersion) override;
  int32_t SavedRecordCount() const override;

private:
  int32_t InnerRecords() const;
};
