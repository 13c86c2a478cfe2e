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
constexpr size_t PrefaultFrom = 4u << 20;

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

TXBSBlock::TXBSBlock(TXBSBlock&& Other) noexcept
    : FPrefault(std::move(Other.FPrefault)), FData(Other.FData), FSize(Other.FSize), FMapped(Other.FMapped)
{
  Other.FData = nullptr;
  Other.FSize = Other.FMapped = 0;
}

TXBSBlock& TXBSBlock::operator=(TXBSBlock&& Other) noexcept
{
  if (this != &Other) {
    Release();
    FPrefault = std::move(Other.FPrefault);
    FData = Other.FData;
    FSize = Other.FSize;
    FMapped = Other.FMapped;
    Other.FData = nullptr;
    Other.FSize = Other.FMapped = 0;
  }
  return *this;
}

void TXBSBlock::PrefaultAhead(size_t Length)
{
#ifdef MADV_POPULATE_WRITE
  if (!FMapped || FPrefault.joinable())
    return;
  uint8_t* base = FData;
  const size_t size = std::min(Length, FMapped);
  FPrefault = std::jthread([base, size](std::stop_token Stop) {
    for (size_t at = 0; at < size && !Stop.stop_requested(); at += HugePage)
      if (madvise(base + at, std::min(HugePage, size - at), MADV_POPULATE_WRITE) != 0)
        return;
  });
#else
  (void)Length;
#endif
}

void TXBSBlock::StopPrefault()
{
  if (FPrefault.joinable()) {
    FPrefault.request_stop();
    FPrefault.join();
  }
}

void TXBSBlock::Shrink(size_t NewSize)
{
  if (NewSize >= FSize)
    return;
  StopPrefault();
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
  StopPrefault();
  if (FMapped)
    munmap(FData, FMapped);
  else
    std::free(FData);
  FData = nullptr;
  FSize = FMapped = 0;
}

TXBSNodeStore::TXBSNodeStore(size_t ExpectedBytes, bool Exact)
    : FExpectedBytes(ExpectedBytes), FNextBlockSize(std::clamp<size_t>(ExpectedBytes * 4, 4096, MapFrom))
{
  if (Exact && ExpectedBytes * 4 >= PrefaultFrom)
    NewBlock(ExpectedBytes * 4, true);
}

TXBSNodeStore::~TXBSNodeStore() = default;

void TXBSNodeStore::FinishLoad()
{
  if (FBlocks.empty())
    return;
  TXBSBlock& last = FBlocks.back();
  const auto used = static_cast<size_t>(FNext - last.Data());
  // A heap block could move when it shrinks; the nodes in it must stay.
  if (last.Mapped() && FNext < last.Data() + last.Size() && FEnd == last.Data() + last.Size()) {
    last.Shrink(used);
    FEnd = FNext;
  }
}

void TXBSNodeStore::NewBlock(size_t AtLeast, bool Prefault)
{
  size_t size = std::max(FNextBlockSize, AtLeast);
  FNextBlockSize = std::min(FNextBlockSize * 2, LargestNodeBlock);
  // The room the nodes of a large document will take (about four times its bytes) is
  // made ready on another thread while the loader fills it: at once when the document
  // takes all the data, else once it proves large (it may be a header at the start of a
  // long file).
  bool prefault = Prefault;
  if (!FPrefaulted && FAllocated >= PrefaultFrom && FExpectedBytes * 4 > FAllocated * 2) {
    size = std::max(size, FExpectedBytes * 4 - FAllocated);
    prefault = true;
  }
  FPrefaulted = FPrefaulted || prefault;
  FBlocks.emplace_back(size);
  if (prefault)
    FBlocks.back().PrefaultAhead(size);
  FAllocated += size;
  FNext = FBlocks.back().Data();
  FEnd = FNext + size;
}
