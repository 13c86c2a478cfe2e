// Storage for the many small elements one contour operation makes at once: they are
// placed one after the other in blocks instead of costing a heap allocation each. An
// element made here is freed by delete like any other, on any thread, and may outlive
// the pool; a block goes back to the heap when its last element has gone and the pool
// has moved on.
#pragma once

#include "geometry/ElemList2D.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>

class TElementPool {
public:
  // Blocks of Capacity bytes in all at most; past them elements come from the heap.
  explicit TElementPool(size_t capacity = SIZE_MAX) : FCapacity(capacity) {}
  ~TElementPool() { LeaveBlock(); }
  TElementPool(const TElementPool&) = delete;
  TElementPool& operator=(const TElementPool&) = delete;

  // A new element of class T (a T2DElement) built from Args, owned by nobody; from the
  // heap once the blocks are used up.
  template <class T, class... Args>
  T* Make(Args&&... args)
  {
    static_assert(sizeof(T) <= MaxElementSize && alignof(T) <= Unit);
    uint16_t slot;
    void* at = Allocate(sizeof(T), slot);
    if (at == nullptr) {
      return new T(std::forward<Args>(args)...);
    }
    T* e;
    try {
      e = ::new (at) T(std::forward<Args>(args)...);
    } catch (...) {
      Release(at, slot);
      throw;
    }
    e->FPoolSlot = slot;
    return e;
  }

  // The storage at Slot of its block, of an element whose destructor has run.
  static void Release(void* p, uint16_t slot) noexcept;

private:
  // Elements lie on multiples of Unit from the start of their block.
  static constexpr size_t Unit = alignof(std::max_align_t);
  // Blocks grow from the first size to the last, so that a small operation takes
  // little and a large one few blocks; the last stays below the size the heap would
  // map afresh for every block.
  static constexpr size_t FirstBlockSize = size_t{1} << 12;
  static constexpr size_t LastBlockSize = size_t{1} << 16;
  static constexpr size_t MaxElementSize = 1024;
  static_assert(LastBlockSize / Unit <= UINT16_MAX);
  // While the pool fills a block it holds this much of the block's count: the count
  // cannot reach zero before the pool hands over the number of elements it made.
  static constexpr int64_t Held = int64_t{1} << 40;

  struct alignas(Unit) TBlock {
    std::atomic<int64_t> Live{Held};
  };

  void* Allocate(size_t size, uint16_t& slot)
  {
    size = (size + Unit - 1) & ~(Unit - 1);
    if (static_cast<size_t>(FEnd - FNext) < size && !NewBlock()) {
      return nullptr;
    }
    void* at = FNext;
    slot = static_cast<uint16_t>((FNext - reinterpret_cast<char*>(FBlock)) / Unit);
    FNext += size;
    ++FMade;
    return at;
  }
  // False, and no block, past the capacity.
  bool NewBlock();
  void LeaveBlock() noexcept;
  static void FreeBlock(TBlock* block) noexcept;

  TBlock* FBlock = nullptr;
  char* FNext = nullptr;
  char* FEnd = nullptr;
  size_t FCapacity;  // bytes of blocks still to take
  size_t FNextSize = FirstBlockSize;
  int64_t FMade = 0;  // elements made in the current block
};

// A line, or an arc, appended to List (which owns it as any other), made by Pool when
// given, else as List makes its elements.
T2DLine* AddLineMadeBy(TElementPool* pool, T2DElemList& list, const T2DPoint& p1, const T2DPoint& p2);
T2DArc* AddArcMadeBy(TElementPool* pool, T2DElemList& list, const T2DPoint& p1, const T2DPoint& p2,
                     const T2DPoint& center, bool dir);
