// Looking up the elements a stretching or drawing tool left in the working copy.
#pragma once

#include "editors3d/tests/ConstructionTestSupport.h"

#include <cmath>

class StretchFixture : public ConstructionFixture {
protected:
  // The number of lines from A to B, either way round.
  int LinesBetween(const T2DPoint& A, const T2DPoint& B, double Tol = 1e-6) const
  {
    int n = 0;
    for (int i = 0; i < Count(); ++i)
      if (const T2DElement* e = Elem(i); e && e->IsLine()) {
        const T2DLine& l = e->AsLine();
        if ((Near(l.Pos1, A, Tol) && Near(l.Pos2, B, Tol)) || (Near(l.Pos1, B, Tol) && Near(l.Pos2, A, Tol)))
          ++n;
      }
    return n;
  }
  int CountOf(T2DElementType Type) const
  {
    int n = 0;
    for (int i = 0; i < Count(); ++i)
      if (Elem(i) && Elem(i)->ElType() == Type)
        ++n;
    return n;
  }
  // The first arc of the working copy with an end at P.
  const T2DArc* ArcWithEnd(const T2DPoint& P, double Tol = 1e-6) const
  {
    for (int i = 0; i < Count(); ++i)
      if (const T2DElement* e = Elem(i); e && e->IsArc())
        if (Near(e->AsArc().Pos1, P, Tol) || Near(e->AsArc().Pos2, P, Tol))
          return &e->AsArc();
    return nullptr;
  }
};

// Whether P lies on the part of the circle the arc covers.
inline bool ArcPasses(const T2DArc& A, const T2DPoint& P, double Tol = 1e-6)
{
  return std::fabs(PointDistance2D(A.Center, P) - A.ArcRadius()) < Tol && A.PointOnCircleOnArc(P);
}
