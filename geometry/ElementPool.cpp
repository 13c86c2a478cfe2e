// Blocks of pooled elements and their counts.
#include "geometry/ElementPool.h"

#include <algorithm>

// Carves elements out of growing blocks and frees each block through an atomic count shared by the
// pool and whoever deletes elements. NewBlock first parts with the old block through LeaveBlock,
// which swaps the pool's hold for the number of elements really made. Release counts down, and
// whichever of the two brings the count to zero frees the block.
bool TElementPool::NewBlock()
{
  LeaveBlock();
  const size_t size = FNextSize;
  if (size > FCapacity) {
    // With no capacity left every later call fails here too, so Make keeps using the heap.
    FCapacity = 0;
    return false;
  }
  FCapacity -= size;
  FNextSize = std::min(2 * FNextSize, LastBlockSize);
  void* raw = ::operator new(size);
  FBlock = ::new (raw) TBlock();
  FNext = static_cast<char*>(raw) + sizeof(TBlock);
  FEnd = static_cast<char*>(raw) + size;
  FMade = 0;
  return true;
}

void TElementPool::LeaveBlock() noexcept
{
  if (FBlock == nullptr) {
    return;
  }
  // What is left is the elements made less those freed already.
  if (FBlock->Live.fetch_add(FMade - Held, std::memory_order_acq_rel) + (FMade - Held) == 0) {
    // With 5 made and 2 freed the count was Held - 2, and adding 5 - Held leaves 3. Zero means all
    // were freed before the pool let go.
    FreeBlock(FBlock);
  }
  FBlock = nullptr;
  FNext = FEnd = nullptr;
  FMade = 0;
}

void TElementPool::Release(void* p, uint16_t slot) noexcept
{
  auto* block = reinterpret_cast<TBlock*>(static_cast<char*>(p) - size_t{slot} * Unit);
  if (block->Live.fetch_sub(1, std::memory_order_acq_rel) == 1) {
    FreeBlock(block);
  }
}

void TElementPool::FreeBlock(TBlock* block) noexcept
{
  block->~TBlock();
  ::operator delete(static_cast<void*>(block));
}

T2DLine* AddLineMadeBy(TElementPool* pool, T2DElemList& list, const T2DPoint& p1, const T2DPoint& p2)
{
  if (pool == nullptr) {
    return list.AddLine(p1, p2);
  }
  T2DLine* line = pool->Make<T2DLine>(p1, p2);
  list.Add(line);
  return line;
}

T2DArc* AddArcMadeBy(TElementPool* pool, T2DElemList& list, const T2DPoint& p1, const T2DPoint& p2,
                     const T2DPoint& center, bool dir)
{
  if (pool == nullptr) {
    return list.AddArc(p1, p2, center, dir);
  }
  T2DArc* arc = pool->Make<T2DArc>();
  arc->Pos1 = p1;
  arc->Pos2 = p2;
  arc->Center = center;
  arc->ArcDir = dir;
  list.Add(arc);
  return arc;
}
