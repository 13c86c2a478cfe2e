// Whether two contours are the same shape: the same set of elements in any order and
// direction, optionally after a rigid motion and a mirror.
#pragma once

#include "geometry/ElemList2D.h"

class TContourComparator {
public:
  virtual ~TContourComparator() = default;

  T2DElemList* CmpContour1 = nullptr;  // not owned
  T2DElemList* CmpContour2 = nullptr;  // not owned
  bool AllowTransform = false;
  bool AllowMirror = false;
  // After a successful Compare: carries CmpContour2 onto CmpContour1.
  T2DMatrix NeedTransformation = IdentityMatrix2D;

  // Veto hook consulted before ElemIndex1 (first contour) is matched with ElemIndex2
  // (second) under the full transform Mt; by default any pair is allowed.
  virtual bool CheckElemPair(int elemIndex1, int elemIndex2, const T2DMatrix& mt);
  // Every element of Contour1 matched by a distinct equal element of Contour2.
  virtual bool CompareContours(const T2DElemList& contour1, const T2DElemList& contour2, const T2DMatrix& mt);
  virtual bool Compare();

  // Geometric equality; raises "Invalid element type" for a type it cannot compare.
  static bool CompareElems(const T2DElement& elem1, const T2DElement& elem2);
  // The first index of an element equal to Elem, -1 when none.
  static int IndexOfElem(const T2DElement& elem, const T2DElemList& contour);

protected:
  // Aligns the longest element of Contour1 with each fitting element of Contour2.
  bool FindTransformation(const T2DElemList& contour1, const T2DElemList& contour2, const T2DMatrix& preMt);
  bool CompareTransformed(const T2DElemList& contour1, const T2DElemList& contour2, const T2DMatrix& mt,
                          const T2DMatrix& preMt);
};
