#pragma once

#include "geometry/Vector3D.h"

// A panel's rotation from the rows of its local axes given in global coordinates, the
// way the drawing tests turn panels onto their faces and edges.
inline TMatrix4 Rows(TVector3d X, TVector3d Y, TVector3d Z)
{
  TMatrix4 m = IdentityMatrix;
  const TVector3d r[3] = {X, Y, Z};
  for (int i = 0; i < 3; ++i) {
    m.M[i][0] = r[i].x;
    m.M[i][1] = r[i].y;
    m.M[i][2] = r[i].z;
  }
  return m;
}
