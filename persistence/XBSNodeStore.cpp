#include "persistence/XBSNodeStore.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <new>

namespace {

constexpr size_t MapFrom = 256u << 10;
constexpr size_t HugePage = 2u << 20;
constexpr size_t LargestNodeBlock = 64u << 20;

size_t PageSize()
{
  const long p = sysconf(_SC_PAGESIZE);
  return p > 0 ? static_cast<size_t>(p) : 4096;
}

} // namespace

TXBSBlock::TXBSBlock(size_t Size) : FSize(Size)
{
  if (Size < MapFrom) {
    FData = static_cast<uint8_t*>(std::malloc(std::max<size_t>(Size, 1)));
    if (!FData)
      throw std::bad_alloc();
    return;
  }
  // Huge pages need 2 MB alignment: map that much more and give back the edges.
  const bool huge = Size >= 2 * HugePage;
  const size_t page = PageSize();
  const size_t want = (Size + page - 1) / page * page;
  const size_t mapped = huge ? want + HugePage : want;
  void* p = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED)
    throw std::bad_alloc();
  auto* base = static_cast<uint8_t*>(p);
  if (huge) {
    const auto at = reinterpret_cast<uintptr_t>(base);
    const size_t head = ((at + HugePage - 1) & ~(HugePage - 1)) - at;
    if (head)
      munmap(base, head);
    const size_t tail = mapped - head - want;
    if (tail)
      munmap(base + head + want, tail);
    base += head;
#ifdef MADV_HUGEPAGE
    // Fewer and cheaper page faults while the block fills, and fewer pages to unmap.
    madvise(base, want, MADV_HUGEPAGE);
#endif
  }
  FData = base;
  FMapped = want;
}

TXBSBlock::TXBSBlock(TXBSBlock&& Other) noexcept : FData(Other.FData), FSize(Other.FSize), FMapped(Other.FMapped)
{
  Other.FData = nullptr;
  Other.FSize = Other.FMapped = 0;
}

TXBSBlock& TXBSBlock::operator=(TXBSBlock&& Other) noexcept
{
  if (this != &Other) {
    Release();
    FData = Other.FData;
    FSize = Other.FSize;
    FMapped = Other.FMapped;
    Other.FData = nullptr;
    Other.FSize = Other.FMapped = 0;
  }
  return *this;
}

void TXBSBlock::Shrink(size_t NewSize)
{
  if (NewSize >= FSize)
    return;
  FSize = NewSize;
  if (FMapped) {
    const size_t page = PageSize();
    const size_t keep = std::max<size_t>(page, (NewSize + page - 1) / page * page);
    if (keep < FMapped) {
      munmap(FData + keep, FMapped - keep);
      FMapped = keep;
    }
  } else if (void* p = std::realloc(FData, std::max<size_t>(NewSize, 1))) {
    FData = static_cast<uint8_t*>(p);
  }
}

void TXBSBlock::Release()
{
  if (FMapped)
    munmap(FData, FMapped);
  else
    std::free(FData);
  FData = nullptr;
  FSize = FMapped = 0;
}

TXBSNodeStore::TXBSNodeStore(size_t ExpectedBytes)
    : FNextBlockSize(std::clamp<size_t>(ExpectedBytes * 4, 4096, MapFrom))
{
}

void TXBSNodeStore::NewBlock(size_t AtLeast)
{
  const size_t size = std::max(FNextBlockSize, AtLeast);
  FNextBlockSize = std::min(FNextBlockSize * 2, LargestNodeBlock);
  FBlocks.emplace_back(size);
  FNext = FBlocks.back().Data();
  FEnd = FNext + size;
}
