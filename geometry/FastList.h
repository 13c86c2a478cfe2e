// Growable contiguous list of plain values (points, vectors, numbers, planes) with
// direct pointers into its storage. It exists so that point sets, polylines and index
// sets never allocate per item: values live in one block that grows geometrically.
#pragma once

#include "geometry/ListError.h"
#include "geometry/Vector3D.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

template <class T>
class TFastList {
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>,
                "a fast list holds plain values only");

public:
  // Walks the values in use by index; each iteration gets a fresh one.
  class TValueEnumerator {
  public:
    explicit TValueEnumerator(const TFastList* list) : FList(list) {}
    bool MoveNext() { return ++FIndex < FList->Count(); }
    T GetCurrent() const { return FList->GetItem(FIndex); }

  private:
    const TFastList* FList;
    int FIndex = -1;
  };

  // Range-for over the values, built on the enumerator above.
  class TIterator {
  public:
    explicit TIterator(const TFastList* list, bool atEnd) : FEnum(list), FAtEnd(atEnd)
    {
      if (!FAtEnd) {
        FAtEnd = !FEnum.MoveNext();
      }
    }
    T operator*() const { return FEnum.GetCurrent(); }
    TIterator& operator++()
    {
      FAtEnd = !FEnum.MoveNext();
      return *this;
    }
    bool operator!=(const TIterator& other) const { return FAtEnd != other.FAtEnd; }

  private:
    TValueEnumerator FEnum;
    bool FAtEnd;
  };

  TFastList() = default;
  TFastList(const TFastList& src) { AddList(src); }
  TFastList(TFastList&& src) noexcept
      : FItems(std::exchange(src.FItems, nullptr)),
        FCapacity(std::exchange(src.FCapacity, 0)),
        FCount(std::exchange(src.FCount, 0))
  {
  }
  TFastList& operator=(const TFastList& src)
  {
    if (this != &src) {
      SetCount(0);
      AddList(src);
    }
    return *this;
  }
  TFastList& operator=(TFastList&& src) noexcept
  {
    if (this != &src) {
      std::free(FItems);
      FItems = std::exchange(src.FItems, nullptr);
      FCapacity = std::exchange(src.FCapacity, 0);
      FCount = std::exchange(src.FCount, 0);
    }
    return *this;
  }
  ~TFastList() { std::free(FItems); }

  int Count() const { return FCount; }
  int Capacity() const { return FCapacity; }

  void SetCapacity(int value)
  {
    if (value < FCount) {
      SetCount(value);
    }
    if (value != FCapacity) {
      Reallocate(value);
    }
  }

  // New values in use are not initialised: the caller writes them before reading.
  void SetCount(int value)
  {
    if (value < 0) {
      RaiseListArgumentError();
    }
    if (value > FCapacity) {
      SetCapacity(value);
    }
    FCount = value;
  }

  T GetItem(int index) const
  {
    CheckIndex(index);
    return FItems[index];
  }
  void SetItem(int index, const T& value)
  {
    CheckIndex(index);
    FItems[index] = value;
  }
  T operator[](int index) const { return GetItem(index); }

  // Valid until the next change of Capacity.
  T* GetPItem(int index)
  {
    CheckIndex(index);
    return FItems + index;
  }
  const T* GetPItem(int index) const
  {
    CheckIndex(index);
    return FItems + index;
  }

  int Add(const T& value)
  {
    if (FCount == FCapacity) {
      Grow();
    }
    FItems[FCount] = value;
    return FCount++;
  }

  // Reserves once, then copies.
  void AddList(const TFastList& list)
  {
    const int start = FCount;
    const int n = list.FCount;
    SetCount(FCount + n);
    if (n > 0) {
      std::memmove(static_cast<void*>(FItems + start), list.FItems, sizeof(T) * static_cast<size_t>(n));
    }
  }

  void Insert(int index, const T& value)
  {
    if (index < 0 || index > FCount) {
      RaiseListIndexError(index);
    }
    if (FCount == FCapacity) {
      Grow();
    }
    if (index < FCount) {
      std::memmove(static_cast<void*>(FItems + index + 1), FItems + index,
                   sizeof(T) * static_cast<size_t>(FCount - index));
    }
    FItems[index] = value;
    ++FCount;
  }

  // The block stays as large as it was.
  void Delete(int index)
  {
    CheckIndex(index);
    --FCount;
    if (index < FCount) {
      std::memmove(static_cast<void*>(FItems + index), FItems + index + 1,
                   sizeof(T) * static_cast<size_t>(FCount - index));
    }
  }

  T First() const { return GetItem(0); }
  T Last() const { return GetItem(FCount - 1); }
  T* PFirst() { return GetPItem(0); }
  T* PLast() { return GetPItem(FCount - 1); }
  const T* PFirst() const { return GetPItem(0); }
  const T* PLast() const { return GetPItem(FCount - 1); }

  // Releases the block, so a reused list grows again from the first step.
  void Clear() { SetCapacity(0); }

  // Comparer(a, b) answers negative, zero or positive; equal values may change order.
  template <class Comparer>
  void SortList(Comparer comparer)
  {
    if (FCount > 1) {
      std::sort(FItems, FItems + FCount, [&](const T& a, const T& b) { return comparer(a, b) < 0; });
    }
  }

  TValueEnumerator GetEnumerator() const { return TValueEnumerator(this); }
  TIterator begin() const { return TIterator(this, false); }
  TIterator end() const { return TIterator(this, true); }

protected:
  // +16 while small, then by half: amortised growth without a huge first block.
  void Grow() { SetCapacity(FCapacity <= 64 ? FCapacity + 16 : FCapacity + FCapacity / 2); }

  void CheckIndex(int index) const
  {
    if (index < 0 || index >= FCount) {
      RaiseListIndexError(index);
    }
  }

  T* FItems = nullptr;
  int FCapacity = 0;
  int FCount = 0;

private:
  void Reallocate(int value)
  {
    if (value == 0) {
      std::free(FItems);
      FItems = nullptr;
    } else {
      void* block = std::realloc(static_cast<void*>(FItems), sizeof(T) * static_cast<size_t>(value));
      if (block == nullptr) {
        throw std::bad_alloc();
      }
      FItems = static_cast<T*>(block);
    }
    FCapacity = value;
  }
};

class TIntegerList : public TFastList<int> {
public:
  using TFastList<int>::TFastList;

  int IndexOf(int item) const;
  // Deletes the first occurrence; its former index, or -1 with no change.
  int Remove(int value);
  // Ascending, in place; equal values may change order.
  void Sort();

private:
  void QuickSort(int low, int high);
};

class TUIntList : public TFastList<unsigned> {
public:
  using TFastList<unsigned>::TFastList;
};

class TVector3fList : public TFastList<TVector3f> {
public:
  using TFastList<TVector3f>::TFastList;
};

class TVectorList;

class TVector2fList : public TFastList<TVector2f> {
public:
  using TFastList<TVector2f>::TFastList;
  using TFastList<TVector2f>::Add;

  int Add(float x, float y) { return Add(TVector2f{x, y}); }
  void AddFromList(const TVector2fList& vectorList) { AddList(vectorList); }
  // x and y narrowed to single precision; z is dropped.
  void AddFromList(const TVectorList& vectorList);
};

class TVectorList : public TFastList<TVector3d> {
public:
  using TFastList<TVector3d>::TFastList;
  using TFastList<TVector3d>::Add;

  int Add(double x, double y, double z) { return Add(TVector3d{x, y, z}); }
  void AddFromList(const TVectorList& vectorList) { AddList(vectorList); }
  void AddFromList(const TVector2fList& vectorList, double zVal);
  // First (last) vector equal within Eps per component; -1 when absent.
  int IndexOf(const TVector3d& v) const;
  int LastIndexOf(const TVector3d& v) const;
  void Reverse();
  // Points: translation included.
  void Transform(const TMatrix4& matrix);
  // Directions: 3x3 part only, not renormalised.
  void TransformAsNormals(const TMatrix4& matrix);
  void Translate(const TVector3d& dir);
  void TranslateZ(double value);
};

class TPlaneList : public TFastList<TPlane> {
public:
  using TFastList<TPlane>::TFastList;

  int IndexOf(const TPlane& plane) const;
  // First plane closer than Eps by the distance of parallel planes.
  int IndexOfPlane(const TPlane& plane) const;
  void Transform(const TMatrix4& matrix);
};
