// Records of fragment and sheet files whose element classes this library does not
// build (hatches, signs, title blocks, dimensions, framed texts, splines, text blocks,
// assemblies, raster pictures). They are kept as read, so that a file read and
// written again loses none of them: the fixed part as bytes, the inner records of a
// structure as a real inner list (its elements take part in the list operations).
#pragma once

#include "draft2d/model/Element.h"

#include <cstdint>
#include <memory>
#include <vector>

// The element code a structure record type stands for (a dimension of either layout
// is a dimension); 0 for a type that is no kept structure.
uint8_t RawStructureCode(uint16_t RecType);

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

class TRawRaster : public TElement {
public:
  // Fixed: insertion point, size (and the factors of the current layout); Picture:
  // the BMP file that follows.
  TRawRaster(uint16_t RecType, std::vector<uint8_t> Fixed, std::vector<uint8_t> Picture);

  uint16_t RecType;
  std::vector<uint8_t> Fixed;
  std::vector<uint8_t> Picture;

  std::unique_ptr<TElement> Copy() const override;
  void SaveToFile(TMvrStreamWrapper& Stream, int AVersion) override;
  int32_t SavedRecordCount() const override { return 1; }
};
