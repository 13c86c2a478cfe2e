// Area, static moments, moments of inertia and section moduli of a plane section bounded
// by contours. Counter-clockwise contours add and clockwise ones subtract; the contours
// are ordered first, so outer boundaries count positive and holes negative.
#pragma once

#include "geometry/ElemList2D.h"

struct TVMCHParameters {
  double A = 0;             // area
  double Xc = 0, Yc = 0;    // centroid: not computed
  double Sy = 0;            // integral of x dA
  double Sx = 0;            // integral of y dA
  double Jx = 0;            // integral of y*y dA
  double Jy = 0;            // integral of x*x dA
  double Jxy = 0;           // integral of x*y dA
  double Jcx = 0, Jcy = 0, Jcxy = 0;  // central moments: not computed
  double Wx = 0;            // Jx / largest |y| of the box
  double Wy = 0;            // Jy / largest |x| of the box
  double Wcx = 0, Wcy = 0;  // central moduli: not computed

  // Adds the quantities that sum over pieces of a region: A, Xc, Yc, Sy, Sx, Jx, Jy, Jxy.
  void Add(const TVMCHParameters& v);
};

class TVMCHCalculator {
public:
  // Every value of the region bounded by the closed contours in the list (not changed);
  // open chains do not count, ellipses add nothing.
  static TVMCHParameters Сalculate(const T2DElemList& elementList);
  static double СalcArea(const T2DElemList& contour);
};

// The signed region between the segment P-Q and the x axis (positive when P lies right
// of Q).
TVMCHParameters TrapezoidSectionParams(const T2DPoint& p, const T2DPoint& q);
// The signed region between an arc and the x axis, in closed form.
TVMCHParameters ArcSectionParams(const T2DArc& arc);
