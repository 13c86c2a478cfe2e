// Operations of the typed fast lists that are more than a forwarding line.
#include "geometry/FastList.h"

#include "geometry/Matrix3D.h"
#include "geometry/Routines3D.h"

#include <algorithm>

// Adds searching, sorting, conversion between single and double precision and in-place
// transformation to the typed lists, working directly on the storage inherited from TFastList.
// Searches run linearly and answer -1 when nothing matches. The AddFromList functions append,
// growing the list once before they write.
int TIntegerList::IndexOf(int item) const
{
  for (int i = 0; i < FCount; ++i) {
    if (FItems[i] == item) {
      return i;
    }
  }
  return -1;
}

int TIntegerList::Remove(int value)
{
  const int index = IndexOf(value);
  if (index >= 0) {
    Delete(index);
  }
  return index;
}

void TIntegerList::Sort()
{
  // QuickSort reads its pivot before testing anything: for an empty list the index (0 + -1) / 2 is
  // 0, an item that does not exist.
  if (FCount > 1) {
    QuickSort(0, FCount - 1);
  }
}

// Middle pivot; the left part by recursion, the right part by the same loop.
void TIntegerList::QuickSort(int low, int high)
{
  int* a = FItems;
  while (true) {
    int i = low;
    int j = high;
    const int pivot = a[(low + high) / 2];
    while (i <= j) {
      while (a[i] < pivot) {
        ++i;
      }
      while (a[j] > pivot) {
        --j;
      }
      if (i <= j) {
        if (i != j) {
          std::swap(a[i], a[j]);
        }
        // Both indexes step even past values equal to the pivot; otherwise two equal values would
        // keep the loop here for ever.
        ++i;
        --j;
      }
    }
    if (low < j) {
      QuickSort(low, j);
    }
    if (i >= high) {
      return;
    }
    // 3 1 2 with pivot 1 becomes 1 3 2 with i = 1 and j = 0; the left part is done, and the loop
    // goes on with 3 2 from index 1.
    low = i;
  }
}

void TVector2fList::AddFromList(const TVectorList& vectorList)
{
  // SetCount changes FCount and may move the block, so the old count is saved first and FItems is
  // read only afterwards.
  const int start = FCount;
  const int n = vectorList.Count();
  SetCount(start + n);
  const TVector3d* src = n > 0 ? vectorList.GetPItem(0) : nullptr;
  for (int i = 0; i < n; ++i) {
    FItems[start + i] = TVector2f{static_cast<float>(src[i].x), static_cast<float>(src[i].y)};
  }
}

void TVectorList::AddFromList(const TVector2fList& vectorList, double zVal)
{
  const int start = FCount;
  const int n = vectorList.Count();
  SetCount(start + n);
  // GetPItem(0) raises an index error on an empty list, hence the test of n.
  const TVector2f* src = n > 0 ? vectorList.GetPItem(0) : nullptr;
  for (int i = 0; i < n; ++i) {
    FItems[start + i] = TVector3d{src[i].x, src[i].y, zVal};
  }
}

int TVectorList::IndexOf(const TVector3d& v) const
{
  for (int i = 0; i < FCount; ++i) {
    if (VectorsEqual(FItems[i], v)) {
      return i;
    }
  }
  return -1;
}

int TVectorList::LastIndexOf(const TVector3d& v) const
{
  for (int i = FCount - 1; i >= 0; --i) {
    if (VectorsEqual(FItems[i], v)) {
      return i;
    }
  }
  return -1;
}

void TVectorList::Reverse() { std::reverse(FItems, FItems + FCount); }

void TVectorList::Transform(const TMatrix4& matrix)
{
  for (int i = 0; i < FCount; ++i) {
    FItems[i] = TransformPoint(FItems[i], matrix);
  }
}

void TVectorList::TransformAsNormals(const TMatrix4& matrix)
{
  for (int i = 0; i < FCount; ++i) {
    FItems[i] = TransformDirection(FItems[i], matrix);
  }
}

void TVectorList::Translate(const TVector3d& dir)
{
  for (int i = 0; i < FCount; ++i) {
    FItems[i] = FItems[i] + dir;
  }
}

void TVectorList::TranslateZ(double value)
{
  for (int i = 0; i < FCount; ++i) {
    FItems[i].z += value;
  }
}

int TPlaneList::IndexOf(const TPlane& plane) const
{
  for (int i = 0; i < FCount; ++i) {
    if (PlanesEqual(FItems[i], plane)) {
      return i;
    }
  }
  return -1;
}

int TPlaneList::IndexOfPlane(const TPlane& plane) const
{
  for (int i = 0; i < FCount; ++i) {
    // The first plane within Eps wins, even if a later one is closer.
    if (DistanceBetweenPlanes(FItems[i], plane) < Eps) {
      return i;
    }
  }
  return -1;
}

void TPlaneList::Transform(const TMatrix4& matrix)
{
  for (int i = 0; i < FCount; ++i) {
    FItems[i].Transform(matrix);
  }
}
