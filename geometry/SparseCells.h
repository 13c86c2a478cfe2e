// Items filed under integer cell keys of a plane grid that is mostly empty (the
// elements of an outline lie along a curve): a hash of the occupied cells, each holding
// its items in the order they were filed. Built once, then looked up.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

class TSparseCells {
public:
  // The hash of a cell key: every bit of the key stirs the low bits a table uses.
  static uint64_t Mix(int64_t key)
  {
    uint64_t h = static_cast<uint64_t>(key) + 0x9e3779b97f4a7c15ULL;
    h = (h ^ (h >> 30)) * 0xbf58476d1ce4e5b9ULL;
    h = (h ^ (h >> 27)) * 0x94d049bb133111ebULL;
    return h ^ (h >> 31);
  }

  // The key of cell (x, y) for |x|, |y| below 2^31: x in the high half, y in the low
  // one, so that KeyX and KeyY give them back.
  static int64_t Key(int64_t x, int64_t y)
  {
    return static_cast<int64_t>((static_cast<uint64_t>(x) << 32) | static_cast<uint32_t>(y));
  }
  static int64_t KeyX(int64_t key) { return key >> 32; }
  static int64_t KeyY(int64_t key) { return static_cast<int32_t>(static_cast<uint32_t>(key)); }

  // The cell number of a finite coordinate over cells 1 / PerCell wide from Origin,
  // clamped to +-2e9: floor((V - Origin) * PerCell). Never decreasing in V, so a point
  // within a range lies in a cell of that range.
  static int64_t CellNumber(double v, double origin, double perCell)
  {
    double t = (v - origin) * perCell;
    t = t < -2e9 ? -2e9 : (t > 2e9 ? 2e9 : t);
    const auto i = static_cast<int64_t>(t);  // towards zero
    return static_cast<double>(i) > t ? i - 1 : i;
  }

  // Entries are (cell key, item); within a cell the items keep the order given.
  // BoundByEntries: the table is sized by the number of entries, without the counting
  // pass, for entries that mostly come one or two to a cell.
  void Build(const std::vector<std::pair<int64_t, int>>& entries, bool boundByEntries = false)
  {
    // Entries of neighbouring items mostly share their cells: a few cells last seen
    // answer them without the hash, and bound the number of cells there are (every
    // cell's first entry misses them), which sizes the table.
    TRecent recent;
    size_t misses = 0;
    if (boundByEntries) {
      misses = entries.size();
    } else {
      for (const auto& [key, item] : entries) {
        if (recent.Find(key) < 0) {
          recent.Put(key, 0);
          ++misses;
        }
      }
    }
    // At most two in three slots taken: short probes, and a table small enough to
    // stay in the cache.
    size_t size = 16;
    while (size < misses + misses / 2) {
      size *= 2;
    }
    FMask = size - 1;
    FSlots.assign(size, TSlot{0, -1});
    std::vector<int> cellOf(entries.size());
    std::vector<int> counts;
    counts.reserve(misses);
    recent = TRecent();
    for (size_t k = 0; k < entries.size(); ++k) {
      const int64_t key = entries[k].first;
      int cell = recent.Find(key);
      if (cell < 0) {
        TSlot& slot = FSlots[Find(key)];
        if (slot.cell < 0) {
          slot.key = key;
          slot.cell = static_cast<int>(counts.size());
          counts.push_back(0);
        }
        cell = slot.cell;
        recent.Put(key, cell);
      }
      cellOf[k] = cell;
      ++counts[static_cast<size_t>(cell)];
    }
    FStart.assign(counts.size() + 1, 0);
    for (size_t c = 0; c < counts.size(); ++c) {
      FStart[c + 1] = FStart[c] + counts[c];
    }
    FItems.resize(entries.size());
    std::vector<int> fill(FStart.begin(), FStart.end() - 1);
    for (size_t k = 0; k < entries.size(); ++k) {
      FItems[static_cast<size_t>(fill[static_cast<size_t>(cellOf[k])]++)] = entries[k].second;
    }
    FEntryCell = std::move(cellOf);
  }

  // The items of a cell, in filing order.
  std::pair<const int*, const int*> Cell(int64_t key) const
  {
    if (FSlots.empty()) {
      return {nullptr, nullptr};
    }
    const int c = FSlots[Find(key)].cell;
    if (c < 0) {
      return {nullptr, nullptr};
    }
    return Items(c);
  }

  // The cell of entry K of Build, for Items: a caller that knows an entry's key skips
  // the hash.
  int EntryCell(size_t k) const { return FEntryCell[k]; }
  // Forgets the cells of the entries (EntryCell) once they are no longer asked for.
  void DropEntryCells() { std::vector<int>().swap(FEntryCell); }
  // Calls F(key, first, last) for every occupied cell, in no particular order.
  template <class F>
  void ForEachCell(F&& f) const
  {
    for (const TSlot& slot : FSlots) {
      if (slot.cell >= 0) {
        const auto [first, last] = Items(slot.cell);
        f(slot.key, first, last);
      }
    }
  }
  std::pair<const int*, const int*> Items(int cell) const
  {
    const int* base = FItems.data();
    return {base + FStart[static_cast<size_t>(cell)], base + FStart[static_cast<size_t>(cell) + 1]};
  }

private:
  // The slot holding Key, or the empty slot where it belongs.
  size_t Find(int64_t key) const
  {
    size_t slot = static_cast<size_t>(Mix(key)) & FMask;
    while (FSlots[slot].cell >= 0 && FSlots[slot].key != key) {
      slot = (slot + 1) & FMask;
    }
    return slot;
  }

  // The last few cells filed and their keys, the oldest replaced first.
  struct TRecent {
    static constexpr int Size = 4;
    int64_t keys[Size] = {};
    int cells[Size] = {-1, -1, -1, -1};
    int next = 0;

    int Find(int64_t key) const
    {
      for (int i = 0; i < Size; ++i) {
        if (cells[i] >= 0 && keys[i] == key) {
          return cells[i];
        }
      }
      return -1;
    }
    void Put(int64_t key, int cell)
    {
      keys[next] = key;
      cells[next] = cell;
      next = (next + 1) % Size;
    }
  };

  // A key and its cell side by side: one probe, one cache line.
  struct TSlot {
    int64_t key;
    int cell;
  };

  size_t FMask = 0;
  std::vector<TSlot> FSlots;
  std::vector<int> FStart;
  std::vector<int> FItems;
  std::vector<int> FEntryCell;
};

// Items filed under cell keys one by one, each cell's items linked in the reverse order
// of filing: one small table and one link an item, nothing counted or copied, for an
// index that is built once and asked about a few times per item.
class TSparseChains {
public:
  // Room for Items items; forgets what was filed.
  void Reset(size_t items)
  {
    size_t size = 16;
    while (size < items + items / 2) {
      size *= 2;
    }
    FMask = size - 1;
    FHead.assign(size, -1);
    FKey.clear();
    FKey.reserve(items);
    FNext.clear();
    FNext.reserve(items);
    FItems.clear();
    FItems.reserve(items);
  }
  // Within the room Reset gave.
  void File(int64_t key, int item)
  {
    const size_t slot = Find(key);
    FNext.push_back(FHead[slot]);
    FHead[slot] = static_cast<int>(FItems.size());
    FKey.push_back(key);
    FItems.push_back(item);
  }
  // Calls F(item) for the items of a cell, the last filed first.
  template <class F>
  void ForEach(int64_t key, F&& f) const
  {
    if (FHead.empty()) {
      return;
    }
    for (int k = FHead[Find(key)]; k >= 0; k = FNext[static_cast<size_t>(k)]) {
      f(FItems[static_cast<size_t>(k)]);
    }
  }

private:
  // The slot of Key's cell, or the empty slot where it belongs; a slot holds the last
  // item filed in its cell, whose key tells the cell.
  size_t Find(int64_t key) const
  {
    size_t slot = static_cast<size_t>(TSparseCells::Mix(key)) & FMask;
    while (FHead[slot] >= 0 && FKey[static_cast<size_t>(FHead[slot])] != key) {
      slot = (slot + 1) & FMask;
    }
    return slot;
  }

  size_t FMask = 0;
  std::vector<int> FHead;
  std::vector<int64_t> FKey;  // of every item filed
  std::vector<int> FNext;
  std::vector<int> FItems;
};
