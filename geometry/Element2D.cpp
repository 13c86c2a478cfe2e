// The plane elements: their geometry, approximation, drawing and pairwise intersections.
#include "geometry/Element2D.h"

#include "geometry/Draw2D.h"
#include "geometry/ElementPool.h"
#include "geometry/Polynomial.h"
#include "geometry/Routines3D.h"
#include "geometry/Transform2D.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace {

// Every trigonometric call in this file works in radians; angles grow counter-clockwise from the
// positive x axis.
constexpr double Pi = std::numbers::pi;
constexpr double TwoPi = 2 * std::numbers::pi;

// Chord limits of drawing and of approximation.
constexpr int MinSegments = 10;
constexpr int MaxArcSegments = 1000;
// Caps only the closed approximations of whole circles and ellipses. Drawing them, and both
// drawing and approximating an arc, may go up to MaxArcSegments.
constexpr int MaxApproxCircleSegments = 200;

// Unit-circle points of the small circle divisions, computed once.
constexpr int FirstTabled = 10;
// Also the length of each row of the table below, so raising it widens the rows as well as adding
// one.
constexpr int LastTabled = 16;

// Row n - FirstTabled holds the division into n parts, and only its first n places are filled.
// With n = 12 the row is 2, and k = 3 gives the angle 2 * Pi * 3 / 12 = Pi / 2, the point (0, 1)
// up to rounding.
struct TUnitCircleTable {
  std::array<std::array<T2DPoint, LastTabled>, LastTabled - FirstTabled + 1> Points;

  TUnitCircleTable()
  {
    for (int n = FirstTabled; n <= LastTabled; ++n) {
      for (int k = 0; k < n; ++k) {
        const double a = TwoPi * k / n;
        Points[n - FirstTabled][k] = {std::cos(a), std::sin(a)};
      }
    }
  }
};

const TUnitCircleTable& UnitCircleTable()
{
  // Built by the first call that needs it and shared afterwards; the language makes this
  // initialisation happen once even when threads race for it.
  static const TUnitCircleTable table;
  return table;
}


// The point of the unit circle at angle t taken through a frame.
T2DPoint UnitCirclePoint(double t, const T2DMatrix& frame)
{
  return TransformPoint2D({std::cos(t), std::sin(t)}, frame);
}

void AddPoint(TVectorList& points, const T2DPoint& p, double zVal) { points.Add(p.x, p.y, zVal); }

// The points common to two circles that the given arcs (nil: none) cover, in P1 then
// P2; -1 for the same circle.
int CirclesOnArcs(const T2DPoint& c1, double r1, const T2DPoint& c2, double r2, const T2DArc* a, const T2DArc* b,
                  T2DPoint& p1, T2DPoint& p2)
{
  T2DPoint q1, q2;
  const int count = IntersectCircles2D(c1, r1, c2, r2, q1, q2);
  if (count <= 0) {
    // Zero and the -1 of coinciding circles go back as they are, with P1 and P2 untouched. The
    // arcs are not consulted for -1, so it says nothing about whether they overlap.
    return count;
  }
  const auto covered = [&](const T2DPoint& p) {
    return (a == nullptr || a->PointOnCircleOnArc(p)) && (b == nullptr || b->PointOnCircleOnArc(p));
  };
  const T2DPoint found[2] = {q1, q2};
  int kept = 0;
  for (int i = 0; i < count; ++i) {
    // Kept points are packed to the front: if the arcs cover only the second common point, it
    // comes back in P1 and the result is 1.
    if (covered(found[i])) {
      (kept == 0 ? p1 : p2) = found[i];
      ++kept;
    }
  }
  return kept;
}

// A line strip of n + 1 points, pointAt(k) for k = 0..n, to the current target.
template <class PointAt>
void DrawStrip(int n, PointAt&& pointAt)
{
  IDraw2D* target = CurrentDraw2D();
  // Without a current target, drawing does nothing, and pointAt is not called.
  if (target == nullptr) {
    return;
  }
  TDraw2DPrimitive strip(*target, dpLineStrip);
  // The bound is inclusive because n chords need n + 1 points; for a closed curve the last one
  // falls on the first again.
  for (int k = 0; k <= n; ++k) {
    const T2DPoint p = pointAt(k);
    strip.Vertex(p.x, p.y);
  }
}

// Room for the points of a closed approximation, grown once.
void ReserveFor(TVectorList& points, int extra)
{
  if (points.Capacity() < points.Count() + extra) {
    points.SetCapacity(points.Count() + extra);
  }
}

}  // namespace

// Base element -------------------------------------------------------------------

void T2DElement::Draw(double /*accuracy*/) const {}

// A kind of element that does not override this adds no crossings, so it has no effect on an odd
// or even count made from the list.
bool T2DElement::RayIntersect(const T2DPoint& /*pos*/, const T2DPoint& /*dir*/,
                              TFastList<double>& /*intersections*/) const
{
  return false;
}

// A fixed box about the origin, not an empty one: Size gives 2 by 2 for a kind that does not
// override this.
void T2DElement::Gabarits(T2DPoint& min, T2DPoint& max) const
{
  min = {-1, -1};
  max = {1, 1};
}

void T2DElement::Move(const T2DPoint& /*dir*/) {}

void T2DElement::InvertDirection() {}

bool T2DElement::PointOn(double /*param*/, T2DPoint& /*p*/) const { return false; }

bool T2DElement::NormalOn(double /*param*/, T2DPoint& /*n*/) const { return false; }

// Copies content only. Owner and pool slot describe where this object lives and who frees it, so
// they must stay; a copied slot would make operator delete give the wrong storage back to the
// pool.
void T2DElement::AssignBase(const T2DElement& src)
{
  Data = src.Data;
  Tag = src.Tag;
  FColor = src.FColor;
}

// The destroying form of delete receives the object still alive, so it can ask where the memory
// came from, but must then run the destructor itself. The destructor is virtual, so the whole
// derived object is destroyed.
void T2DElement::operator delete(T2DElement* p, std::destroying_delete_t)
{
  // Read before the destructor runs; afterwards the member no longer exists. Slot 0 marks an
  // element from the general heap, any other value one that goes back to the pool.
  const uint16_t slot = p->FPoolSlot;
  p->~T2DElement();
  if (slot != 0) {
    TElementPool::Release(p, slot);
  } else {
    ::operator delete(p);
  }
}

void* T2DElement::operator new(std::size_t size) { return ::operator new(size); }

// Delete expressions choose the destroying form above. This plain one pairs with operator new when
// a constructor throws, where there is memory to return but no finished object to destroy.
void T2DElement::operator delete(void* p) { ::operator delete(p); }

// CreateSame supplies a blank object of the same dynamic type and Assign fills it. The two must
// agree on the type, because the Assign methods below silently ignore a source of another kind.
std::unique_ptr<T2DElement> T2DElement::MakeCopy() const
{
  std::unique_ptr<T2DElement> copy = CreateSame();
  copy->Assign(*this);
  return copy;
}

// Runs the four-point search and passes on at most two points, so two ellipses that meet four
// times report 2. A negative result survives the minimum, and P1 and P2 are written only as far as
// points were found.
int T2DElement::Intersect(const T2DElement& obj, T2DPoint& p1, T2DPoint& p2) const
{
  T2DPoint q[4];
  const int n = Intersect(obj, q[0], q[1], q[2], q[3]);
  if (n >= 1) {
    p1 = q[0];
  }
  if (n >= 2) {
    p2 = q[1];
  }
  return std::min(n, 2);
}

// Chooses by the kinds of both elements and hands the pair to the class that has the formula: line
// with arc and arc with line both end in the arc's method. P3 and P4 are used only when an ellipse
// meets an arc, a circle or another ellipse. The count may be -1 for coinciding circles, so
// callers must not use it as an array length unchecked.
int T2DElement::Intersect(const T2DElement& obj, T2DPoint& p1, T2DPoint& p2, T2DPoint& p3, T2DPoint& p4) const
{
  switch (FElType) {
    case etLine: {
      const T2DLine& self = AsLine();
      switch (obj.ElType()) {
        case etLine:
          return self.Intersect(obj.AsLine(), p1) ? 1 : 0;
        case etArc:
          return obj.AsArc().Intersect(self, p1, p2);
        case etCircle:
          return obj.AsCircle().Intersect(self, p1, p2);
        case etList:
          return 0;
        case etEllipse:
          return obj.AsEllipse().Intersect(self, p1, p2);
        default:
          throw E2DError::CreateInvalidElType(&obj);
      }
    }
    case etArc: {
      const T2DArc& self = AsArc();
      switch (obj.ElType()) {
        case etLine:
          return self.Intersect(obj.AsLine(), p1, p2);
        case etArc:
          return obj.AsArc().Intersect(self, p1, p2);
        case etCircle:
          return obj.AsCircle().Intersect(self, p1, p2);
        case etList:
          return 0;
        case etEllipse:
          return obj.AsEllipse().Intersect(self, p1, p2, p3, p4);
        default:
          throw E2DError::CreateInvalidElType(&obj);
      }
    }
    case etCircle: {
      const T2DCircle& self = AsCircle();
      switch (obj.ElType()) {
        case etLine:
          return self.Intersect(obj.AsLine(), p1, p2);
        case etArc:
          return self.Intersect(obj.AsArc(), p1, p2);
        case etCircle:
          return obj.AsCircle().Intersect(self, p1, p2);
        case etList:
          return 0;
        case etEllipse:
          return obj.AsEllipse().Intersect(self, p1, p2, p3, p4);
        default:
          throw E2DError::CreateInvalidElType(&obj);
      }
    }
    case etList:
      // A list answers 0 here whatever it is paired with; its elements are not visited by this
      // dispatch.
      return 0;
    case etEllipse: {
      const T2DEllipse& self = AsEllipse();
      switch (obj.ElType()) {
        case etLine:
          return self.Intersect(obj.AsLine(), p1, p2);
        case etArc:
          return self.Intersect(obj.AsArc(), p1, p2, p3, p4);
        case etCircle:
          return self.Intersect(obj.AsCircle(), p1, p2, p3, p4);
        case etEllipse:
          return self.Intersect(obj.AsEllipse(), p1, p2, p3, p4);
        default:
          // Lists arrive here as well, and get the same 0 as in the other branches.
          return 0;
      }
    }
    default:
      throw E2DError::CreateInvalidElType(this);
  }
}

bool T2DElement::IsIntersected(const T2DElement& obj) const
{
  T2DPoint p1, p2, p3, p4;
  // Compared with zero rather than tested as positive, so that the -1 of coinciding circles counts
  // as intersecting.
  return Intersect(obj, p1, p2, p3, p4) != 0;
}

double T2DElement::DistanceToPoint(const T2DPoint& p) const { return PointDistance2D(p, ClosestPoint(p)); }

T2DPoint T2DElement::Size() const
{
  T2DPoint min, max;
  Gabarits(min, max);
  return max - min;
}

T2DRect T2DElement::Rect() const
{
  T2DPoint min, max;
  Gabarits(min, max);
  return T2DRect::Create(min.x, min.y, max.x, max.y);
}

void T2DElement::Transform(const T2DTransform& transform) { Transform(transform.Matrix()); }

void T2DElement::RaiseInvalidElType() const { throw E2DError::CreateInvalidElType(this); }

// Line ---------------------------------------------------------------------------

bool T2DLine::Intersect(const T2DLine& line, T2DPoint& p) const
{
  return IntersectSegments2D(Pos1, Pos2, line.Pos1, line.Pos2, p);
}

// A source that is not a line is ignored without an error, and then colour, Data and Tag are not
// taken either. The arc, circle and ellipse follow the same rule.
void T2DLine::Assign(const T2DElement& src)
{
  if (const auto* line = dynamic_cast<const T2DLine*>(&src)) {
    Pos1 = line->Pos1;
    Pos2 = line->Pos2;
    AssignBase(src);
  }
}

void T2DLine::Draw(double /*accuracy*/) const
{
  if (IDraw2D* target = CurrentDraw2D()) {
    TDraw2DPrimitive lines(*target, dpLines);
    lines.Vertex(Pos1.x, Pos1.y);
    lines.Vertex(Pos2.x, Pos2.y);
  }
}

// Both ends are appended without looking at what Points already holds; the accuracy does not
// matter because a segment is exact.
void T2DLine::Approximate(double /*accuracy*/, TVectorList& points, double zVal) const
{
  AddPoint(points, Pos1, zVal);
  AddPoint(points, Pos2, zVal);
}

double T2DLine::ObjLength() const { return PointDistance2D(Pos1, Pos2); }

bool T2DLine::RayIntersect(const T2DPoint& pos, const T2DPoint& dir, TFastList<double>& intersections) const
{
  double t = 0, u = 0;
  // t measures along the ray and u along the segment, 0 at Pos1 and 1 at Pos2. A ray from (5, -3)
  // in direction (0, 1) meets the segment (0, 0)-(10, 0) at t = 3, u = 0.5. Only u is limited
  // here, so callers must judge the sign of t themselves. The tolerance lets a ray through a
  // corner count on both lines that share it.
  if (IntersectLinesParams2D(pos, dir, Pos1, Pos2 - Pos1, t, u) && -EpsSmall < u && u < 1 + EpsSmall) {
    intersections.Add(t);
    return true;
  }
  return false;
}

void T2DLine::Gabarits(T2DPoint& min, T2DPoint& max) const
{
  min = MinPoint2D(Pos1, Pos2);
  max = MaxPoint2D(Pos1, Pos2);
}

T2DPoint T2DLine::ClosestPoint(const T2DPoint& p) const { return ProjectPointToSegment2D(p, Pos1, Pos2); }

void T2DLine::Move(const T2DPoint& dir)
{
  Pos1 = Pos1 + dir;
  Pos2 = Pos2 + dir;
}

void T2DLine::Transform(const T2DMatrix& mt)
{
  Pos1 = TransformPoint2D(Pos1, mt);
  Pos2 = TransformPoint2D(Pos2, mt);
}

void T2DLine::InvertDirection() { std::swap(Pos1, Pos2); }

bool T2DLine::PointOn(double param, T2DPoint& p) const
{
  // 0 gives Pos1 and 1 gives Pos2; values outside that range run on along the line, since nothing
  // is clamped.
  p = Pos1 + (Pos2 - Pos1) * param;
  return true;
}

bool T2DLine::NormalOn(double /*param*/, T2DPoint& n) const
{
  const T2DPoint d = NormDir();
  // The direction turned a quarter clockwise: (1, 0) gives (0, -1), the right-hand side of travel.
  n = {d.y, -d.x};
  return true;
}

// Arc ----------------------------------------------------------------------------

bool T2DArc::From3Points(const T2DPoint& p1, const T2DPoint& p2, const T2DPoint& p3)
{
  T2DPoint center;
  // For points without a circle the arc is left exactly as it was, because the members are set
  // only after this test.
  if (!CircleCenterBy3Points2D(p1, p2, p3, center)) {
    return false;
  }
  Center = center;
  Pos1 = p1;
  Pos2 = p3;
  // The circle and the ends leave two possible arcs. The one given by the current ArcDir is tried
  // first; if the middle point is not on it, the other direction must be the right one.
  if (DistanceToPoint(p2) > Eps) {
    InvertDir();
  }
  return true;
}

void T2DArc::CalcCenter(double aArcAngle)
{
  const double chord = PointDistance2D(Pos1, Pos2);
  const double theta = DirectionAngle2D(Pos1, Pos2);
  // The centre lies on the perpendicular through the chord's middle, (chord / 2) / tan(angle / 2)
  // away. For (0, 0) to (2, 0), a quarter turn and ArcDir true, that is 1 / tan(45 degrees) = 1,
  // so the centre is (1, 1). Above Pi the tangent is negative and the centre moves to the other
  // side of the chord by itself. An angle of 0 has no centre and must not be passed.
  Center = PolarPoint2D(MiddlePoint2D(Pos1, Pos2), (chord / 2) / std::tan(aArcAngle / 2),
                        ArcDir ? theta + Pi / 2 : theta - Pi / 2);
}

T2DPoint T2DArc::Pos1Dir() const
{
  T2DPoint d = Pos1 - Center;
  d.Normalize();
  return d;
}

T2DPoint T2DArc::Pos2Dir() const
{
  T2DPoint d = Pos2 - Center;
  d.Normalize();
  return d;
}

// The dot product gives the smaller angle between the end directions, and the sign of their cross
// product tells whether ArcDir takes that way or the long way round. Ends at 0 and 90 degrees give
// 90 counter-clockwise and 270 clockwise.
double T2DArc::ArcAngle() const
{
  const T2DPoint d1 = Pos1Dir();
  const T2DPoint d2 = Pos2Dir();
  // Rounding can push the product of two unit vectors slightly past 1, where acos would return
  // NaN.
  const double a = std::acos(std::clamp(d1 * d2, -1.0, 1.0));
  // With coinciding ends the cross product is only rounding noise, so its sign must not choose
  // between nearly 0 and nearly a full turn. Such an arc measures about 0.
  if (PointsEqual2D(d1, d2)) {
    return a;
  }
  return ((d1 / d2 > 0) == ArcDir) ? a : TwoPi - a;
}

// The point halfway along the arc itself, not the centre of its circle: for a counter-clockwise
// arc from 0 to 90 degrees it lies at 45.
T2DPoint T2DArc::ArcCenter() const
{
  const double half = ArcAngle() / 2;
  return PolarPoint2D(Center, ArcRadius(), ArcDir ? Pos1Angle() + half : Pos1Angle() - half);
}

namespace {

// AngleOnArc for the arc whose ends lie at the angles S and E from its centre.
bool AngleBetweenEnds(double angle, double s, double e, bool arcDir)
{
  double a = NormalizeAngle2Pi(angle);
  // Unrolls the arc so that the end does not precede the start. From s = 270 to e = 90 degrees, e
  // becomes 450; the angle 0 then becomes 360 and lies between them, so the counter-clockwise arc
  // covers it.
  if (e < s) {
    e += TwoPi;
  }
  // The margin keeps an angle a hair below the start from being sent a full turn ahead, where it
  // would fail the tolerant comparison below.
  if (s - Eps > a) {
    a += TwoPi;
  }
  if (arcDir) {
    return s - EpsSmall < a && a < e + EpsSmall;
  }
  // The clockwise arc between the same ends covers what the counter-clockwise one leaves out, plus
  // the ends themselves.
  return a < s + EpsSmall || a > e - EpsSmall;
}

}  // namespace

bool T2DArc::AngleOnArc(double angle) const { return AngleBetweenEnds(angle, Pos1Angle(), Pos2Angle(), ArcDir); }

bool T2DArc::PointOnCircleOnArc(const T2DPoint& p) const
{
  // At an end one of the two vectors below vanishes and the sign of their cross product means
  // nothing, so the ends are accepted first.
  if (PointsEqual2D(p, Pos1) || PointsEqual2D(p, Pos2)) {
    return true;
  }
  // Tells on which side of the chord P lies, without any trigonometry. It holds only for a point
  // already known to be on the circle, which is not checked. For the arc from (1, 0) to (0, 1),
  // the point at 45 degrees gives about -0.41, so it is on the counter-clockwise arc and not on
  // the clockwise one.
  return ((Pos1 - p) / (Pos2 - p) > 0) != ArcDir;
}

int T2DArc::Intersect(const T2DLine& line, T2DPoint& p1, T2DPoint& p2) const
{
  const T2DPoint d = line.Pos2 - line.Pos1;
  double t[2] = {0, 0};
  const int n = IntersectLineCircleParams2D(line.Pos1, d, Center, ArcRadius(), t[0], t[1]);
  int written = 0;
  for (int i = 0; i < n; ++i) {
    // The circle is met by the endless line; this keeps the part between the segment's ends, 0 to
    // 1 with a small tolerance, before the arc is asked.
    if (-EpsSmall < t[i] && t[i] < 1 + EpsSmall) {
      const T2DPoint p = line.Pos1 + d * t[i];
      if (PointOnCircleOnArc(p)) {
        (written == 0 ? p1 : p2) = p;
        ++written;
      }
    }
  }
  return written;
}

int T2DArc::Intersect(const T2DArc& arc, T2DPoint& p1, T2DPoint& p2) const
{
  return CirclesOnArcs(Center, ArcRadius(), arc.Center, arc.ArcRadius(), this, &arc, p1, p2);
}

void T2DArc::Assign(const T2DElement& src)
{
  if (const auto* arc = dynamic_cast<const T2DArc*>(&src)) {
    Pos1 = arc->Pos1;
    Pos2 = arc->Pos2;
    Center = arc->Center;
    ArcDir = arc->ArcDir;
    AssignBase(src);
  }
}

int T2DArc::SegmentCount(double accuracy) const
{
  return ArcSegmentCount(MinSegments, MaxArcSegments, accuracy, ArcRadius(), ArcAngle());
}

T2DPoint T2DArc::StepPoint(int k, int n) const
{
  // Each point is computed from the start angle, so errors do not add up over k. The first and
  // last points equal Pos1 and Pos2 only up to rounding.
  return PolarPoint2D(Center, ArcRadius(), Pos1Angle() + k * (SignedSweep() / n));
}

void T2DArc::Draw(double accuracy) const
{
  const int n = SegmentCount(accuracy);
  DrawStrip(n, [&](int k) { return StepPoint(k, n); });
}

void T2DArc::Approximate(double accuracy, TVectorList& points, double zVal) const
{
  const int n = SegmentCount(accuracy);
  for (int k = 0; k <= n; ++k) {
    AddPoint(points, StepPoint(k, n), zVal);
  }
}

double T2DArc::ObjLength() const { return ArcRadius() * ArcAngle(); }

// Every crossing on the arc is appended, a tangent one included; true only when one was.
bool T2DArc::RayIntersect(const T2DPoint& pos, const T2DPoint& dir, TFastList<double>& intersections) const
{
  double t[2] = {0, 0};
  const int n = IntersectLineCircleParams2D(pos, dir, Center, ArcRadius(), t[0], t[1]);
  bool added = false;
  for (int i = 0; i < n; ++i) {
    // Covers the arc test only: crossings behind Pos, with a negative parameter, are appended too.
    if (PointOnCircleOnArc(pos + dir * t[i])) {
      intersections.Add(t[i]);
      added = true;
    }
  }
  return added;
}

void T2DArc::Gabarits(T2DPoint& min, T2DPoint& max) const
{
  min = MinPoint2D(Pos1, Pos2);
  max = MaxPoint2D(Pos1, Pos2);
  const double r = ArcRadius();
  const struct {
    double angle;
    T2DPoint offset;
  } extremes[] = {{0, {r, 0}}, {Pi / 2, {0, r}}, {Pi, {-r, 0}}, {-Pi / 2, {0, -r}}};
  // The angles of the ends once for the four tests.
  const double s = Pos1Angle();
  const double f = Pos2Angle();
  // The box of the two ends grows by each of the circle's outermost points that the arc passes. On
  // the unit circle, counter-clockwise from 45 to 135 degrees, the ends reach y = 0.707 and the
  // point at 90 degrees raises the top to 1.
  for (const auto& e : extremes) {
    if (AngleBetweenEnds(e.angle, s, f, ArcDir)) {
      const T2DPoint p = Center + e.offset;
      min = MinPoint2D(min, p);
      max = MaxPoint2D(max, p);
    }
  }
}

T2DPoint T2DArc::ClosestPoint(const T2DPoint& p) const
{
  const double a = DirectionAngle2D(Center, p);
  // Where the arc covers the direction from the centre to P, the nearest point lies on that
  // radius; elsewhere it is one of the ends, Pos2 when they are equally far.
  if (AngleOnArc(a)) {
    return PolarPoint2D(Center, ArcRadius(), a);
  }
  return PointDistance2D(p, Pos1) < PointDistance2D(p, Pos2) ? Pos1 : Pos2;
}

void T2DArc::Move(const T2DPoint& dir)
{
  Pos1 = Pos1 + dir;
  Pos2 = Pos2 + dir;
  Center = Center + dir;
}

void T2DArc::Transform(const T2DMatrix& mt)
{
  Pos1 = TransformPoint2D(Pos1, mt);
  Pos2 = TransformPoint2D(Pos2, mt);
  Center = TransformPoint2D(Center, mt);
  // A mirror image turns the other way: the counter-clockwise quarter from (1, 0) to (0, 1),
  // mirrored in x, runs clockwise from (-1, 0) to (0, 1). The ends keep their order. The result is
  // still a circular arc, so the matrix is expected to scale equally in all directions.
  if (mt.IsReflected()) {
    InvertDir();
  }
}

void T2DArc::InvertDirection()
{
  // Both changes belong together. Swapping the ends alone would turn a quarter arc into the other
  // three quarters of its circle.
  std::swap(Pos1, Pos2);
  ArcDir = !ArcDir;
}

bool T2DArc::PointOn(double param, T2DPoint& p) const
{
  p = PolarPoint2D(Center, ArcRadius(), Pos1Angle() + param * SignedSweep());
  return true;
}

bool T2DArc::NormalOn(double param, T2DPoint& n) const
{
  const T2DPoint radial = VectorFromAngle2D(1, Pos1Angle() + param * SignedSweep());
  // Outward for a counter-clockwise arc and inward for a clockwise one, which is the right-hand
  // side of travel in both cases, as for a line.
  n = ArcDir ? radial : -radial;
  return true;
}

// Circle -------------------------------------------------------------------------

int T2DCircle::Intersect(const T2DLine& line, T2DPoint& p1, T2DPoint& p2) const
{
  return IntersectSegmentCircle2D(line.Pos1, line.Pos2, Center, CirRadius, p1, p2);
}

int T2DCircle::Intersect(const T2DCircle& circle, T2DPoint& p1, T2DPoint& p2) const
{
  return IntersectCircles2D(Center, CirRadius, circle.Center, circle.CirRadius, p1, p2);
}

int T2DCircle::Intersect(const T2DArc& arc, T2DPoint& p1, T2DPoint& p2) const
{
  // Only the arc filters the common points; the nil stands for the circle, which covers them all.
  return CirclesOnArcs(Center, CirRadius, arc.Center, arc.ArcRadius(), &arc, nullptr, p1, p2);
}

void T2DCircle::Assign(const T2DElement& src)
{
  if (const auto* circle = dynamic_cast<const T2DCircle*>(&src)) {
    Center = circle->Center;
    CirRadius = circle->CirRadius;
    Dir = circle->Dir;
    AssignBase(src);
  }
}

// Counter-clockwise whatever Dir says.
void T2DCircle::Draw(double accuracy) const
{
  const int n = ArcSegmentCount(MinSegments, MaxArcSegments, accuracy, CirRadius, TwoPi);
  DrawStrip(n, [&](int k) { return PolarPoint2D(Center, CirRadius, k * TwoPi / n); });
}

void T2DCircle::Approximate(double accuracy, TVectorList& points, double zVal) const
{
  const int n = ArcSegmentCount(MinSegments, MaxApproxCircleSegments, accuracy, CirRadius, TwoPi);
  ReserveFor(points, n + 1);
  // Negating y, or the step in the other branch, walks the circle clockwise. Either way the first
  // point is the rightmost one.
  const double sign = Dir ? 1 : -1;
  const int first = points.Count();
  if (n >= FirstTabled && n <= LastTabled) {
    const auto& unit = UnitCircleTable().Points[n - FirstTabled];
    for (int k = 0; k < n; ++k) {
      points.Add(Center.x + CirRadius * unit[k].x, Center.y + sign * CirRadius * unit[k].y, zVal);
    }
  } else {
    const double step = sign * TwoPi / n;
    double angle = 0;
    for (int k = 0; k < n; ++k) {
      points.Add(Center.x + CirRadius * std::cos(angle), Center.y + CirRadius * std::sin(angle), zVal);
      angle += step;
    }
  }
  // Repeating the stored point closes the outline exactly, where computing the angle of a full
  // turn could leave a rounding gap. The n + 1 reserved above includes it.
  points.Add(points[first]);
}

double T2DCircle::ObjLength() const { return TwoPi * CirRadius; }

bool T2DCircle::RayIntersect(const T2DPoint& pos, const T2DPoint& dir, TFastList<double>& intersections) const
{
  double t1 = 0, t2 = 0;
  const int n = IntersectLineCircleParams2D(pos, dir, Center, CirRadius, t1, t2);
  if (n >= 1) {
    intersections.Add(t1);
  }
  if (n == 2) {
    intersections.Add(t2);
  }
  return n > 0;
}

void T2DCircle::Gabarits(T2DPoint& min, T2DPoint& max) const
{
  min = Center - CirRadius;
  max = Center + CirRadius;
}

T2DPoint T2DCircle::ClosestPoint(const T2DPoint& p) const
{
  // From the centre all points of the circle are equally near and there is no direction to follow,
  // so the rightmost point is chosen.
  if (PointsEqual2D(p, Center)) {
    return {Center.x + CirRadius, Center.y};
  }
  return PolarPoint2D(Center, CirRadius, DirectionAngle2D(Center, p));
}

void T2DCircle::Move(const T2DPoint& dir) { Center = Center + dir; }

void T2DCircle::Transform(const T2DMatrix& mt)
{
  Center = TransformPoint2D(Center, mt);
  // The length of the matrix's first row is the scale along x, taken for the whole circle: m11 =
  // 0, m12 = 2 doubles the radius. The circle stays a circle, so an equal scale in both directions
  // is expected.
  CirRadius *= std::sqrt(mt.m11 * mt.m11 + mt.m12 * mt.m12);
  if (mt.IsReflected()) {
    InvertDirection();
  }
}

void T2DCircle::InvertDirection() { Dir = !Dir; }

bool T2DCircle::PointOn(double param, T2DPoint& p) const
{
  // Runs counter-clockwise from the rightmost point without regard to Dir: 0.25 is the top.
  p = PolarPoint2D(Center, CirRadius, param * TwoPi);
  return true;
}

// Ellipse ------------------------------------------------------------------------

T2DMatrix T2DEllipse::TransformFromAxisAligned() const
{
  // The right-hand matrix of a product acts first: here the rotation about the origin, then the
  // shift to the centre. The inverse below therefore shifts back before it rotates back.
  return MultiplyMatrix2D(MakeTranslateMatrix2D(Center.x, Center.y), MakeRotateMatrix2D(MajorAxisAngle));
}

T2DMatrix T2DEllipse::TransformToAxisAligned() const
{
  return MultiplyMatrix2D(MakeRotateMatrix2D(-MajorAxisAngle), MakeTranslateMatrix2D(-Center.x, -Center.y));
}

T2DMatrix T2DEllipse::TransformFromCircle() const
{
  return MultiplyMatrix2D(TransformFromAxisAligned(), MakeScaleMatrix2D(MajorRadius, MinorRadius));
}

T2DMatrix T2DEllipse::TransformToCircle() const
{
  // Neither radius may be 0, as both are divided by.
  return MultiplyMatrix2D(MakeScaleMatrix2D(1 / MajorRadius, 1 / MinorRadius), TransformToAxisAligned());
}

int T2DEllipse::Intersect(const T2DLine& line, T2DPoint& p1, T2DPoint& p2) const
{
  // An affine map keeps lines straight, so the segment can be intersected with the unit circle in
  // the circle's frame and the points taken back. Distances are distorted there, which does not
  // matter for finding intersections.
  const T2DMatrix from = TransformFromCircle();
  const T2DMatrix to = InvertMatrix2D(from);
  T2DPoint q1, q2;
  const int n = IntersectSegmentCircle2D(TransformPoint2D(line.Pos1, to), TransformPoint2D(line.Pos2, to), {0, 0}, 1,
                                         q1, q2);
  if (n >= 1) {
    p1 = TransformPoint2D(q1, from);
  }
  if (n == 2) {
    p2 = TransformPoint2D(q2, from);
  }
  return n;
}

void T2DEllipse::Assign(const T2DElement& src)
{
  if (const auto* ellipse = dynamic_cast<const T2DEllipse*>(&src)) {
    Center = ellipse->Center;
    MajorRadius = ellipse->MajorRadius;
    MinorRadius = ellipse->MinorRadius;
    MajorAxisAngle = ellipse->MajorAxisAngle;
    Dir = ellipse->Dir;
    AssignBase(src);
  }
}

void T2DEllipse::Draw(double accuracy) const
{
  // The larger radius sets the number of chords.
  const int n = ArcSegmentCount(MinSegments, MaxArcSegments, accuracy, MajorRadius, TwoPi);
  const T2DMatrix from = TransformFromCircle();
  DrawStrip(n, [&](int k) { return UnitCirclePoint(k * TwoPi / n, from); });
}

// As a circle is approximated: n chords in the direction of travel, the first point
// repeated at the end. Uniform steps of the parameter keep every chord within the
// tolerance of a circle of the major radius.
void T2DEllipse::Approximate(double accuracy, TVectorList& points, double zVal) const
{
  const int n = ArcSegmentCount(MinSegments, MaxApproxCircleSegments, accuracy, MajorRadius, TwoPi);
  ReserveFor(points, n + 1);
  const double step = (Dir ? TwoPi : -TwoPi) / n;
  const T2DMatrix from = TransformFromCircle();
  const int first = points.Count();
  for (int k = 0; k < n; ++k) {
    AddPoint(points, UnitCirclePoint(k * step, from), zVal);
  }
  points.Add(points[first]);
}

double T2DEllipse::ObjLength() const
{
  constexpr double s = 1.53492854;
  // An approximation, since an ellipse's length has no elementary formula. With equal radii r it
  // gives 4 * r * 2^(1/s), which is 2 * Pi * r to the precision of s, and with a minor radius of 0
  // it gives 4 times the major one.
  return 4 * std::pow(std::pow(MajorRadius, s) + std::pow(MinorRadius, s), 1 / s);
}

void T2DEllipse::Gabarits(T2DPoint& min, T2DPoint& max) const
{
  // A square of the major radius, which holds the ellipse at any axis angle while the major radius
  // is the larger one. It is generally wider than the tight box.
  min = Center - MajorRadius;
  max = Center + MajorRadius;
}

void T2DEllipse::Move(const T2DPoint& dir) { Center = Center + dir; }

// The unit circle goes to the ellipse by K = S*R (row vectors) and then by the linear
// part L of the matrix. The image of the unit circle under K*L is the ellipse whose
// axes are the eigenvectors of (KL)^T (KL), the semi-axes the roots of its eigenvalues.
void T2DEllipse::Transform(const T2DMatrix& mt)
{
  const double c = std::cos(MajorAxisAngle);
  const double s = std::sin(MajorAxisAngle);
  // Rows of K*L: the images of the major and of the minor semi-axis vectors.
  const T2DPoint major{MajorRadius * (c * mt.m11 + s * mt.m21), MajorRadius * (c * mt.m12 + s * mt.m22)};
  const T2DPoint minor{MinorRadius * (-s * mt.m11 + c * mt.m21), MinorRadius * (-s * mt.m12 + c * mt.m22)};
  // The entries of the symmetric matrix (KL)^T (KL). Its eigenvalues are the mean of the diagonal
  // plus and minus spread. Radii 2 and 1 at angle 0 under the identity give 4, 1 and 0, so mean
  // 2.5, spread 1.5, eigenvalues 4 and 1, and radii 2 and 1 again.
  const double gxx = major.x * major.x + minor.x * minor.x;
  const double gyy = major.y * major.y + minor.y * minor.y;
  const double gxy = major.x * major.y + minor.x * minor.y;
  const double mean = (gxx + gyy) / 2;
  const double spread = std::hypot((gxx - gyy) / 2, gxy);
  const double l1 = mean + spread;
  const double l2 = mean - spread;
  double angle;
  // Relative to l1, so the test works at any size. For a near circle both arguments of the atan2
  // below would be rounding noise and the axis would jump about.
  if (spread <= 1e-12 * l1) {
    // A circle: any axis will do; keep the image of the old one.
    angle = std::atan2(major.y, major.x);
  } else {
    angle = 0.5 * std::atan2(2 * gxy, gxx - gyy);
    // Of the two opposite directions, the one nearer the image of the old axis.
    if (std::cos(angle) * major.x + std::sin(angle) * major.y < 0) {
      // Half of an atan2 lies within a quarter turn of 0, and the half turn is taken towards the
      // other sign, so the angle stays between -Pi and Pi.
      angle += angle > 0 ? -Pi : Pi;
    }
  }
  // The members change only from here on, after everything that needs the old radii and angle has
  // been computed.
  Center = TransformPoint2D(Center, mt);
  MajorRadius = std::sqrt(std::max(0.0, l1));
  // Rounding can make the smaller eigenvalue slightly negative when the image is almost flat.
  // Because l1 is never below l2, the major radius stays the larger one.
  MinorRadius = std::sqrt(std::max(0.0, l2));
  MajorAxisAngle = angle;
  if (mt.IsReflected()) {
    InvertDirection();
  }
}

void T2DEllipse::InvertDirection() { Dir = !Dir; }

T2DPoint T2DEllipse::ClosestPoint(const T2DPoint& p) const
{
  T2DPoint nearest;
  // Searched in the frame that is only shifted and rotated, where distances are true. In the unit
  // circle's frame the nearest point would generally be a different one.
  EllipseClosestPoint(TransformPoint2D(p, TransformToAxisAligned()), nearest, MajorRadius, MinorRadius);
  return TransformPoint2D(nearest, TransformFromAxisAligned());
}

int T2DEllipse::Intersect(const T2DEllipse& ellipse, T2DPoint& p1, T2DPoint& p2, T2DPoint& p3, T2DPoint& p4) const
{
  return IntersectEllipses(TransformToCircle(), ellipse.TransformToCircle(), p1, p2, p3, p4);
}

int T2DEllipse::IntersectCircleOf(const T2DPoint& center, double radius, T2DPoint* points) const
{
  // The circle is treated as an ellipse of equal radii, so one routine serves both. Radius must
  // not be 0, and Points needs room for four.
  const T2DMatrix toCircle =
      MultiplyMatrix2D(MakeScaleMatrix2D(1 / radius, 1 / radius), MakeTranslateMatrix2D(-center.x, -center.y));
  return IntersectEllipses(TransformToCircle(), toCircle, points[0], points[1], points[2], points[3]);
}

int T2DEllipse::Intersect(const T2DCircle& circle, T2DPoint& p1, T2DPoint& p2, T2DPoint& p3, T2DPoint& p4) const
{
  T2DPoint found[4];
  const int n = IntersectCircleOf(circle.Center, circle.CirRadius, found);
  T2DPoint* out[4] = {&p1, &p2, &p3, &p4};
  // Only points actually found are written, leaving the other parameters as they were. A negative
  // count skips the loop and is returned unchanged.
  for (int i = 0; i < n; ++i) {
    *out[i] = found[i];
  }
  return n;
}

int T2DEllipse::Intersect(const T2DArc& arc, T2DPoint& p1, T2DPoint& p2, T2DPoint& p3, T2DPoint& p4) const
{
  T2DPoint found[4];
  const int n = IntersectCircleOf(arc.Center, arc.ArcRadius(), found);
  // A negative count means no list of points to filter, so it is passed on before the arc is
  // consulted.
  if (n < 0) {
    return n;
  }
  T2DPoint* out[4] = {&p1, &p2, &p3, &p4};
  int kept = 0;
  for (int i = 0; i < n; ++i) {
    // The points found lie on the arc's full circle, as this test requires. Those on the arc are
    // packed to the front: if only the second and fourth pass, they come back in P1 and P2 with a
    // result of 2.
    if (arc.PointOnCircleOnArc(found[i])) {
      *out[kept++] = found[i];
    }
  }
  return kept;
}
