// Widening a box by the eight corners of another box taken through a transform: how a
// list's box is made from its children's cached boxes.
#pragma once

#include "geometry/Routines3D.h"

template <class Transform>
void MergeBoxCorners(const TVector3d& Lo, const TVector3d& Hi, TVector3d& Min, TVector3d& Max, Transform T)
{
  for (int k = 0; k < 8; ++k) {
    const TVector3d p = T(TVector3d{(k & 1) ? Hi.x : Lo.x, (k & 2) ? Hi.y : Lo.y, (k & 4) ? Hi.z : Lo.z});
    Min = VectorMinComponents(Min, p);
    Max = VectorMaxComponents(Max, p);
  }
}
