// Contour comparison by element sets, with the search for a carrying transform.
#include "geometry/ContourCompare.h"

#include <cmath>
#include <vector>

// Decides whether two contours hold the same elements by trying ever looser fits: as they lie,
// then after a rigid motion, then after a mirror plus a motion. Each trial ends in
// CompareContours, which pairs elements one to one through CompareElems and the CheckElemPair
// hook, so an override of either virtual method also governs the transformed trials. The search
// writes every candidate motion into NeedTransformation, so that field is meaningful only after
// Compare returns true.
bool TContourComparator::CheckElemPair(int, int, const T2DMatrix&) { return true; }

bool TContourComparator::CompareElems(const T2DElement& elem1, const T2DElement& elem2)
{
  if (elem1.ElType() != elem2.ElType()) {
    return false;
  }
  switch (elem1.ElType()) {
    case etLine: {
      const T2DLine& a = elem1.AsLine();
      const T2DLine& b = elem2.AsLine();
      return (PointsEqual2D(a.Pos1, b.Pos1) && PointsEqual2D(a.Pos2, b.Pos2)) ||
             (PointsEqual2D(a.Pos1, b.Pos2) && PointsEqual2D(a.Pos2, b.Pos1));
    }
    case etArc: {
      const T2DArc& a = elem1.AsArc();
      const T2DArc& b = elem2.AsArc();
      if (!PointsEqual2D(a.Center, b.Center)) {
        return false;
      }
      if (a.ArcDir == b.ArcDir) {
        return PointsEqual2D(a.Pos1, b.Pos1) && PointsEqual2D(a.Pos2, b.Pos2);
      }
      // Opposite directions trace the same arc only with the ends exchanged: counter-clockwise
      // from P to Q is clockwise from Q to P.
      return PointsEqual2D(a.Pos1, b.Pos2) && PointsEqual2D(a.Pos2, b.Pos1);
    }
    case etCircle: {
      const T2DCircle& a = elem1.AsCircle();
      const T2DCircle& b = elem2.AsCircle();
      return std::fabs(a.CirRadius - b.CirRadius) < Eps && PointsEqual2D(a.Center, b.Center);
    }
    case etEllipse: {
      const T2DEllipse& a = elem1.AsEllipse();
      const T2DEllipse& b = elem2.AsEllipse();
      return std::fabs(a.MajorRadius - b.MajorRadius) < Eps && std::fabs(a.MinorRadius - b.MinorRadius) < Eps &&
             std::fabs(a.MajorAxisAngle - b.MajorAxisAngle) < Eps && PointsEqual2D(a.Center, b.Center);
    }
    case etList: {
      // The nested comparator keeps its default flags and hook, so inner lists must coincide as
      // they lie; an override of CheckElemPair is not consulted for their elements.
      TContourComparator nested;
      nested.CmpContour1 = const_cast<T2DElemList*>(&elem1.AsList());
      nested.CmpContour2 = const_cast<T2DElemList*>(&elem2.AsList());
      return nested.Compare();
    }
    default:
      throw E2DError::CreateInvalidElType(&elem1);
  }
}

int TContourComparator::IndexOfElem(const T2DElement& elem, const T2DElemList& contour)
{
  for (int i = 0; i < contour.Count(); ++i) {
    if (contour[i] != nullptr && CompareElems(elem, *contour[i])) {
      return i;
    }
  }
  return -1;
}

bool TContourComparator::CompareContours(const T2DElemList& contour1, const T2DElemList& contour2,
                                         const T2DMatrix& mt)
{
  if (contour1.Count() != contour2.Count()) {
    return false;
  }
  // Elements of contour2 still unmatched; a taken one becomes null, so two duplicates in contour1
  // need two in contour2. A null element in either list never matches and makes the comparison
  // fail, while two empty contours are equal.
  std::vector<const T2DElement*> free(static_cast<size_t>(contour2.Count()));
  for (int j = 0; j < contour2.Count(); ++j) {
    free[static_cast<size_t>(j)] = contour2[j];
  }
  for (int i = 0; i < contour1.Count(); ++i) {
    const T2DElement* e = contour1[i];
    int match = -1;
    for (int j = 0; j < contour2.Count() && match < 0; ++j) {
      const T2DElement* candidate = free[static_cast<size_t>(j)];
      if (candidate != nullptr && e != nullptr && CompareElems(*e, *candidate) && CheckElemPair(i, j, mt)) {
        match = j;
      }
    }
    if (match < 0) {
      return false;
    }
    free[static_cast<size_t>(match)] = nullptr;
  }
  return true;
}

bool TContourComparator::CompareTransformed(const T2DElemList& contour1, const T2DElemList& contour2,
                                            const T2DMatrix& mt, const T2DMatrix& preMt)
{
  T2DElemList moved;
  moved.Assign(contour2);
  moved.Transform(mt);
  // The right factor acts first, so the hook receives the whole path from the original second
  // contour: preMt, then mt.
  return CompareContours(contour1, moved, MultiplyMatrix2D(mt, preMt));
}

bool TContourComparator::FindTransformation(const T2DElemList& contour1, const T2DElemList& contour2,
                                            const T2DMatrix& preMt)
{
  const T2DElement* ref = nullptr;
  double refLength = 0;
  for (int i = 0; i < contour1.Count(); ++i) {
    const T2DElement* e = contour1[i];
    if (e != nullptr && (ref == nullptr || e->ObjLength() > refLength)) {
      ref = e;
      refLength = e->ObjLength();
    }
  }
  // The motion is derived from the direction between two ends, so the search gives up when the
  // longest element is neither a line nor an arc, or is shorter than Eps.
  if (ref == nullptr || refLength < Eps || !(ref->IsLine() || ref->IsArc())) {
    return false;
  }
  const bool isLine = ref->IsLine();
  const T2DPoint refStart = isLine ? ref->AsLine().Pos1 : ref->AsArc().Pos1;
  const T2DPoint refEnd = isLine ? ref->AsLine().Pos2 : ref->AsArc().Pos2;
  for (int j = 0; j < contour2.Count(); ++j) {
    const T2DElement* c = contour2[j];
    if (c == nullptr || c->ElType() != ref->ElType() || std::fabs(c->ObjLength() - refLength) >= Eps) {
      continue;
    }
    // Equal length does not settle an arc: radius 1 over 2 radians and radius 2 over 1 radian are
    // both 2 long.
    if (!isLine && std::fabs(c->AsArc().ArcRadius() - ref->AsArc().ArcRadius()) >= Eps) {
      continue;
    }
    const T2DPoint cStart = isLine ? c->AsLine().Pos1 : c->AsArc().Pos1;
    const T2DPoint cEnd = isLine ? c->AsLine().Pos2 : c->AsArc().Pos2;
    // Elements match in either direction, so the candidate is laid onto the reference both ways
    // round.
    for (int swap = 0; swap < 2; ++swap) {
      const T2DPoint a = swap == 0 ? refStart : refEnd;
      const T2DPoint b = swap == 0 ? refEnd : refStart;
      const T2DMatrix rotation = MakeRotateMatrix2D(DirectionAngle2D(a, b) - DirectionAngle2D(cStart, cEnd));
      const T2DPoint turned = TransformPoint2D(cStart, rotation);
      // Rotation is about the origin, so the shift is measured from the turned start. For a
      // reference (0,0)-(10,0) and a candidate (5,5)-(5,15), the turn is -90 degrees, the start
      // lands on (5,-5), and the shift (-5,5) brings it to (0,0).
      NeedTransformation = MultiplyMatrix2D(MakeTranslateMatrix2D(a.x - turned.x, a.y - turned.y), rotation);
      if (CompareTransformed(contour1, contour2, NeedTransformation, preMt)) {
        return true;
      }
    }
  }
  return false;
}

bool TContourComparator::Compare()
{
  NeedTransformation = IdentityMatrix2D;
  if (CmpContour1 == nullptr || CmpContour2 == nullptr) {
    return false;
  }
  if (CompareContours(*CmpContour1, *CmpContour2, NeedTransformation)) {
    return true;
  }
  if (AllowTransform && FindTransformation(*CmpContour1, *CmpContour2, IdentityMatrix2D)) {
    return true;
  }
  // This branch searches for a motion even when AllowTransform is off.
  if (AllowMirror) {
    const T2DMatrix mirror = MakeScaleMatrix2D(1, -1);
    T2DElemList mirrored;
    mirrored.Assign(*CmpContour2);
    mirrored.Transform(mirror);
    if (FindTransformation(*CmpContour1, mirrored, mirror)) {
      // The motion found applies to the mirrored copy, so the mirror goes on the right, to act
      // first on the original contour.
      NeedTransformation = MultiplyMatrix2D(NeedTransformation, mirror);
      return true;
    }
  }
  return false;
}
