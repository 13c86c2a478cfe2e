// Section properties as sums of exact contributions of the contour elements: each line
// and each arc contributes the signed region between itself and the x axis.
#include "geometry/SectionProperties.h"

#include "geometry/ContourOrder.h"

#include <algorithm>
#include <cmath>
#include <numbers>

void TVMCHParameters::Add(const TVMCHParameters& v)
{
  A += v.A;
  Xc += v.Xc;
  Yc += v.Yc;
  Sy += v.Sy;
  Sx += v.Sx;
  Jx += v.Jx;
  Jy += v.Jy;
  Jxy += v.Jxy;
}

TVMCHParameters TrapezoidSectionParams(const T2DPoint& p, const T2DPoint& q)
{
  TVMCHParameters r;
  const double dx = p.x - q.x;
  const bool pHigher = p.y >= q.y;
  const T2DPoint low = pHigher ? q : p;
  const T2DPoint high = pHigher ? p : q;
  const double ymin = low.y;
  const double dy = high.y - low.y;
  // The rectangle under the lower point.
  const double ar = dx * ymin;
  const double xr = q.x + dx / 2;
  const double yr = ymin / 2;
  // The right triangle low, high, corner with the right angle at the corner. Its
  // centroid, where the medians meet, is the mean of the corners; a line-crossing test
  // with an absolute tolerance would drop the triangles of short segments.
  const double at = dx * dy / 2;
  const T2DPoint corner{high.x, low.y};
  const T2DPoint gt = (low + high + corner) / 3;
  r.A = ar + at;
  r.Sy = ar * xr + at * gt.x;
  r.Sx = ar * yr + at * gt.y;
  r.Jx = dx * ymin * ymin * ymin / 12 + yr * yr * ar + dx * dy * dy * dy / 36 + gt.y * gt.y * at;
  r.Jy = dx * dx * dx * ymin / 12 + xr * xr * ar + dx * dx * dx * dy / 36 + gt.x * gt.x * at;
  double t = 0;
  if (std::fabs(at) > EpsSmall) {
    const double k = high.x > low.x ? 1 : -1;
    t = (at > 0 ? 1 : -1) * (std::fabs(at) * gt.x * gt.y + k * dx * dx * dy * dy / 72);
  }
  r.Jxy = xr * yr * ar + t;
  return r;
}

namespace {

// Antiderivatives in theta of the products of sin and cos that the moments of a
// circular arc need (the arc x = cx + R cos, y = cy + R sin).
struct TArcPrimitives {
  double s, s2, s3, s4, cs, cs2, cs3, c2s, c2s2;

  explicit TArcPrimitives(double a)
  {
    const double sn = std::sin(a);
    const double cn = std::cos(a);
    s = -cn;
    s2 = a / 2 - std::sin(2 * a) / 4;
    s3 = -cn + cn * cn * cn / 3;
    s4 = 3 * a / 8 - std::sin(2 * a) / 4 + std::sin(4 * a) / 32;
    cs = sn * sn / 2;
    cs2 = sn * sn * sn / 3;
    cs3 = sn * sn * sn * sn / 4;
    c2s = -cn * cn * cn / 3;
    c2s2 = a / 8 - std::sin(4 * a) / 32;
  }
};

}  // namespace

TVMCHParameters ArcSectionParams(const T2DArc& arc)
{
  // Green's theorem along the arc: A = -int y dx, Sx = -int y^2/2 dx, Sy = -int x*y dx,
  // Jx = -int y^3/3 dx, Jy = -int x^2*y dx, Jxy = -int x*y^2/2 dx, with
  // dx = -R sin(theta) dtheta.
  const double r = arc.ArcRadius();
  const double cx = arc.Center.x;
  const double cy = arc.Center.y;
  const double a1 = arc.Pos1Angle();
  const double a2 = a1 + (arc.ArcDir ? arc.ArcAngle() : -arc.ArcAngle());
  const TArcPrimitives f1(a1), f2(a2);
  const double s = f2.s - f1.s, s2 = f2.s2 - f1.s2, s3 = f2.s3 - f1.s3, s4 = f2.s4 - f1.s4;
  const double cs = f2.cs - f1.cs, cs2 = f2.cs2 - f1.cs2, cs3 = f2.cs3 - f1.cs3;
  const double c2s = f2.c2s - f1.c2s, c2s2 = f2.c2s2 - f1.c2s2;
  TVMCHParameters v;
  v.A = r * (cy * s + r * s2);
  v.Sx = r / 2 * (cy * cy * s + 2 * cy * r * s2 + r * r * s3);
  v.Sy = r * (cx * cy * s + cx * r * s2 + r * cy * cs + r * r * cs2);
  v.Jx = r / 3 * (cy * cy * cy * s + 3 * cy * cy * r * s2 + 3 * cy * r * r * s3 + r * r * r * s4);
  v.Jy = r * (cx * cx * cy * s + cx * cx * r * s2 + 2 * cx * r * cy * cs + 2 * cx * r * r * cs2 +
              r * r * cy * c2s + r * r * r * c2s2);
  v.Jxy = r / 2 * (cx * cy * cy * s + 2 * cx * cy * r * s2 + cx * r * r * s3 + r * cy * cy * cs +
                   2 * cy * r * r * cs2 + r * r * r * cs3);
  return v;
}

TVMCHParameters TVMCHCalculator::Сalculate(const T2DElemList& elementList)
{
  T2DElemList work;
  for (int i = 0; i < elementList.Count(); ++i) {
    const T2DElement* e = elementList[i];
    if (e == nullptr) {
      continue;
    }
    if (!e->IsCircle()) {
      work.AddCopy(*e);
      continue;
    }
    // A circle as two counter-clockwise half circles, whatever its own direction.
    const T2DCircle& c = e->AsCircle();
    const T2DPoint left{c.Center.x - c.CirRadius, c.Center.y};
    const T2DPoint right{c.Center.x + c.CirRadius, c.Center.y};
    work.AddArc(left, right, c.Center, true);
    work.AddArc(right, left, c.Center, true);
  }
  TContoursList::OrderContourList(work);
  TVMCHParameters result;
  for (int i = 0; i < work.Count(); ++i) {
    const T2DElement* e = work[i];
    if (e->IsLine()) {
      result.Add(TrapezoidSectionParams(e->AsLine().Pos1, e->AsLine().Pos2));
    } else if (e->IsArc()) {
      result.Add(ArcSectionParams(e->AsArc()));
    }
  }
  T2DPoint mn, mx;
  work.Gabarits(mn, mx);
  result.Wx = result.Jx / std::max(std::fabs(mx.y), std::fabs(mn.y));
  result.Wy = result.Jy / std::max(std::fabs(mx.x), std::fabs(mn.x));
  return result;
}

double TVMCHCalculator::СalcArea(const T2DElemList& contour) { return Сalculate(contour).A; }
