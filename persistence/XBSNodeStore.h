// Memory of a loaded XBS document: the bytes it was read from and the nodes built from
// them, in a few large blocks that go back to the system together. Nodes of the store
// are never freed one by one; what a node of the store holds outside it (a long text, a
// child list or raw data given after loading) is listed, so that freeing the document
// visits only those nodes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <thread>
#include <vector>

class TXBSNode;

// A block of memory from the system: large blocks are mapped directly (and backed by
// huge pages where the system offers them), small ones come from the heap.
class TXBSBlock {
public:
  TXBSBlock() = default;
  explicit TXBSBlock(size_t Size);
  ~TXBSBlock() { Release(); }
  TXBSBlock(TXBSBlock&& Other) noexcept;
  TXBSBlock& operator=(TXBSBlock&& Other) noexcept;
  TXBSBlock(const TXBSBlock&) = delete;
  TXBSBlock& operator=(const TXBSBlock&) = delete;

  uint8_t* Data() const { return FData; }
  bool Mapped() const { return FMapped != 0; }
  size_t Size() const { return FSize; }
  // Gives back the memory past NewSize where it can (whole pages of a mapped block).
  void Shrink(size_t NewSize);
  void Release();
  // Has the first Length bytes of a mapped block made present on another thread, front
  // to back, so that whoever fills the block meets few page faults; the contents are not
  // touched.
  void PrefaultAhead(size_t Length);
  void StopPrefault();

private:
  std::jthread FPrefault;
  uint8_t* FData = nullptr;
  size_t FSize = 0;
  size_t FMapped = 0; // bytes mapped from FData on; 0 for a heap block
};

class TXBSNodeStore {
public:
  // ExpectedBytes: size of the data the nodes come from, which sizes the blocks; Exact:
  // the document takes all of them (else it may end much earlier).
  TXBSNodeStore(size_t ExpectedBytes, bool Exact);
  ~TXBSNodeStore();
  TXBSNodeStore(const TXBSNodeStore&) = delete;
  TXBSNodeStore& operator=(const TXBSNodeStore&) = delete;

  // Size bytes aligned for any node field; lives as long as the store.
  void* Allocate(size_t Size)
  {
    Size = (Size + 15) & ~size_t(15);
    if (Size > static_cast<size_t>(FEnd - FNext))
      NewBlock(Size);
    void* p = FNext;
    FNext += Size;
    return p;
  }
  // The bytes the document was loaded from; values may point into them.
  void AdoptBytes(TXBSBlock Bytes) { FBytes.push_back(std::move(Bytes)); }
  // The load is over: memory made ready beyond what it took goes back.
  void FinishLoad();

  // Nodes of the store that hold memory outside it.
  std::vector<TXBSNode*> Held;

private:
  void NewBlock(size_t AtLeast, bool Prefault = false);

  std::vector<TXBSBlock> FBlocks;
  std::vector<TXBSBlock> FBytes;
  uint8_t* FNext = nullptr;
  uint8_t* FEnd = nullptr;
  size_t FExpectedBytes;
  size_t FNextBlockSize;
  size_t FAllocated = 0;
  bool FPrefaulted = false;
};
