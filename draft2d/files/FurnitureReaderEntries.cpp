#include "draft2d/files/FurnitureRecords.h"

namespace {

#define KD_READER_ENTRY(Member) KD_SEAM_ENTRY(TFurnitureReaders, Member)
const TSeamEntry<TFurnitureReaders> Entries[] = {
    KD_READER_ENTRY(Panel),
    KD_READER_ENTRY(Item),
    KD_READER_ENTRY(Assembly),
    KD_READER_ENTRY(AfterSheet),
    KD_READER_ENTRY(RenumberSheet),
    KD_READER_ENTRY(AfterList),
    KD_READER_ENTRY(RelinkPanels),
};
#undef KD_READER_ENTRY

// Every member is a std::function, all of one size: a new member changes the size, and
// the build stops here until it has its row above.
static_assert(sizeof(TFurnitureReaders) == std::size(Entries) * sizeof(std::function<void()>),
              "every entry of TFurnitureReaders needs its row in FurnitureReaderEntries");

} // namespace

std::span<const TSeamEntry<TFurnitureReaders>> FurnitureReaderEntries()
{
  return Entries;
}
