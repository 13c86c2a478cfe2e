// Elements of plane contours: segments, circular arcs, full circles and ellipses. Every
// element answers the same questions (drawing, approximation, length, box, closest
// point, ray hits, moving and transforming, reversal, point and normal at a parameter
// running from 0 at the start to 1 at the end); intersections are dispatched on the
// types of both elements.
#pragma once

#include "platform/Color.h"
#include "geometry/FastList.h"
#include "geometry/Geometry2D.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <variant>

class T2DElemList;
class T2DTransform;
class T2DLine;
class T2DArc;
class T2DCircle;
class T2DEllipse;

// "No own colour".
inline constexpr TColor ElementNoColor = ColorNotSet;

// A value for the caller's use, copied with the element.
using TElementTag = std::variant<std::monostate, bool, int64_t, double, std::string>;

enum T2DElementType : uint8_t {
  etUnknown = 0,
  etLine = 1,
  etArc = 2,
  etCircle = 3,
  etList = 4,
  etEllipse = 5,
  etEllipseArc = 6,  // a value of the type only: no class carries it
};

class T2DElement {
public:
  virtual ~T2DElement() = default;
  // Delete gives the storage back to the heap or, for an element a TElementPool made,
  // to its block. The plain pair serves new, and a constructor that throws.
  static void operator delete(T2DElement* p, std::destroying_delete_t);
  static void* operator new(std::size_t size);
  static void operator delete(void* p);
  T2DElement(const T2DElement&) = delete;
  T2DElement& operator=(const T2DElement&) = delete;

  T2DElemList* Owner() const { return FOwner; }
  T2DElementType ElType() const { return FElType; }
  TColor Color() const { return FColor; }
  void SetColor(TColor value) { FColor = value; }

  // Acts only when Src is of this class (or a descendant); copies the own fields and
  // Data, Tag and Color, never Owner or ElType.
  virtual void Assign(const T2DElement& src) = 0;
  // Emits the element to the current drawing target.
  virtual void Draw(double accuracy) const;
  // Appends (x, y, zVal) points; consecutive elements repeat their common point.
  virtual void Approximate(double accuracy, TVectorList& points, double zVal) const = 0;
  virtual double ObjLength() const = 0;
  // Appends the parameters t of Pos + Dir*t (both signs) where the line meets the element.
  virtual bool RayIntersect(const T2DPoint& pos, const T2DPoint& dir, TFastList<double>& intersections) const;
  virtual void Gabarits(T2DPoint& min, T2DPoint& max) const;
  virtual T2DPoint ClosestPoint(const T2DPoint& p) const = 0;
  virtual void Move(const T2DPoint& dir);
  virtual void Transform(const T2DMatrix& mt) = 0;
  virtual void InvertDirection();
  virtual bool PointOn(double param, T2DPoint& p) const;
  virtual bool NormalOn(double param, T2DPoint& n) const;

  // A new element of the same class with the same fields; no owner.
  std::unique_ptr<T2DElement> MakeCopy() const;
  // The points common to both elements, written to P1 then P2; the count (-1 for the
  // same circle). Raises "Invalid element type" for a type it cannot handle.
  int Intersect(const T2DElement& obj, T2DPoint& p1, T2DPoint& p2) const;
  // The same with room for the four points two ellipses can share.
  int Intersect(const T2DElement& obj, T2DPoint& p1, T2DPoint& p2, T2DPoint& p3, T2DPoint& p4) const;
  bool IsIntersected(const T2DElement& obj) const;
  double DistanceToPoint(const T2DPoint& p) const;
  T2DPoint Size() const;
  T2DRect Rect() const;
  void Transform(const T2DTransform& transform);

  bool IsLine() const { return FElType == etLine; }
  bool IsArc() const { return FElType == etArc; }
  bool IsCircle() const { return FElType == etCircle; }
  bool IsEllipse() const { return FElType == etEllipse; }
  bool IsList() const { return FElType == etList; }
  T2DLine& AsLine();
  T2DArc& AsArc();
  T2DCircle& AsCircle();
  T2DEllipse& AsEllipse();
  T2DElemList& AsList();
  const T2DLine& AsLine() const;
  const T2DArc& AsArc() const;
  const T2DCircle& AsCircle() const;
  const T2DEllipse& AsEllipse() const;
  const T2DElemList& AsList() const;

  void* Data = nullptr;  // never owned
  TElementTag Tag;

protected:
  explicit T2DElement(T2DElementType elType) : FElType(elType) {}
  // The virtual constructor: a new empty element of the same class.
  virtual std::unique_ptr<T2DElement> CreateSame() const = 0;
  void AssignBase(const T2DElement& src);
  // Raises "Invalid element type" for this element; kept out of line so that the
  // checked casts stay small enough to inline.
  [[noreturn]] void RaiseInvalidElType() const;

private:
  friend class T2DElemList;
  friend class TElementPool;

  T2DElemList* FOwner = nullptr;
  T2DElementType FElType = etUnknown;
  // For an element a TElementPool made, where it lies in its block (in units of the
  // block's alignment); 0 for one from the heap. It fits the padding before FColor.
  uint16_t FPoolSlot = 0;
  TColor FColor = ElementNoColor;
};

class T2DLine : public T2DElement {
public:
  T2DLine() : T2DElement(etLine) {}
  T2DLine(const T2DPoint& p1, const T2DPoint& p2) : T2DElement(etLine), Pos1(p1), Pos2(p2) {}
  static std::unique_ptr<T2DLine> CreatePar(const T2DPoint& p1, const T2DPoint& p2)
  {
    return std::make_unique<T2DLine>(p1, p2);
  }

  using T2DElement::Intersect;
  using T2DElement::Transform;

  T2DPoint LineCenter() const { return MiddlePoint2D(Pos1, Pos2); }
  T2DPoint LineDir() const { return Pos2 - Pos1; }
  T2DPoint NormDir() const;
  // In [0, 2*pi).
  double LineAngle() const { return DirectionAngle2D(Pos1, Pos2); }
  bool Intersect(const T2DLine& line, T2DPoint& p) const;

  void Assign(const T2DElement& src) override;
  void Draw(double accuracy) const override;
  void Approximate(double accuracy, TVectorList& points, double zVal) const override;
  double ObjLength() const override;
  bool RayIntersect(const T2DPoint& pos, const T2DPoint& dir, TFastList<double>& intersections) const override;
  void Gabarits(T2DPoint& min, T2DPoint& max) const override;
  T2DPoint ClosestPoint(const T2DPoint& p) const override;
  void Move(const T2DPoint& dir) override;
  void Transform(const T2DMatrix& mt) override;
  void InvertDirection() override;
  bool PointOn(double param, T2DPoint& p) const override;
  // The unit normal to the right of travel.
  bool NormalOn(double param, T2DPoint& n) const override;

  T2DPoint Pos1, Pos2;

protected:
  std::unique_ptr<T2DElement> CreateSame() const override { return std::make_unique<T2DLine>(); }
};

// Arc from Pos1 to Pos2 about Center; ArcDir true runs counter-clockwise. Pos2 is taken
// to lie on the circle through Pos1.
class T2DArc : public T2DElement {
public:
  T2DArc() : T2DElement(etArc) {}

  using T2DElement::Intersect;
  using T2DElement::Transform;

  // The arc from P1 through P2 to P3; false, unchanged, for collinear points.
  bool From3Points(const T2DPoint& p1, const T2DPoint& p2, const T2DPoint& p3);
  // Places Center for the given sweep over the chord Pos1-Pos2.
  void CalcCenter(double aArcAngle);
  double ArcRadius() const { return PointDistance2D(Center, Pos1); }
  // The sweep in [0, 2*pi); ends that coincide give 0.
  double ArcAngle() const;
  double Pos1Angle() const { return DirectionAngle2D(Center, Pos1); }
  double Pos2Angle() const { return DirectionAngle2D(Center, Pos2); }
  T2DPoint Pos1Dir() const;
  T2DPoint Pos2Dir() const;
  // The middle point of the arc itself.
  T2DPoint ArcCenter() const;
  bool AngleOnArc(double angle) const;
  // For P on the arc's circle: whether it lies on the part the arc covers.
  bool PointOnCircleOnArc(const T2DPoint& p) const;
  // Flips ArcDir only: the same ends then bound the complementary arc.
  void InvertDir() { ArcDir = !ArcDir; }
  int Intersect(const T2DLine& line, T2DPoint& p1, T2DPoint& p2) const;
  int Intersect(const T2DArc& arc, T2DPoint& p1, T2DPoint& p2) const;

  void Assign(const T2DElement& src) override;
  void Draw(double accuracy) const override;
  void Approximate(double accuracy, TVectorList& points, double zVal) const override;
  double ObjLength() const override;
  bool RayIntersect(const T2DPoint& pos, const T2DPoint& dir, TFastList<double>& intersections) const override;
  void Gabarits(T2DPoint& min, T2DPoint& max) const override;
  T2DPoint ClosestPoint(const T2DPoint& p) const override;
  void Move(const T2DPoint& dir) override;
  void Transform(const T2DMatrix& mt) override;
  void InvertDirection() override;
  bool PointOn(double param, T2DPoint& p) const override;
  // The radial unit vector to the right of travel.
  bool NormalOn(double param, T2DPoint& n) const override;

  T2DPoint Pos1, Pos2, Center;
  bool ArcDir = false;

protected:
  std::unique_ptr<T2DElement> CreateSame() const override { return std::make_unique<T2DArc>(); }

private:
  // The sweep signed by the direction of travel.
  double SignedSweep() const { return ArcDir ? ArcAngle() : -ArcAngle(); }
  // Chords of drawing and approximation, and the k-th of the n + 1 points.
  int SegmentCount(double accuracy) const;
  T2DPoint StepPoint(int k, int n) const;
};

class T2DCircle : public T2DElement {
public:
  T2DCircle() : T2DElement(etCircle) {}
  static std::unique_ptr<T2DCircle> CreatePar(double rad)
  {
    auto c = std::make_unique<T2DCircle>();
    c->CirRadius = rad;
    return c;
  }

  using T2DElement::Intersect;
  using T2DElement::Transform;

  int Intersect(const T2DLine& line, T2DPoint& p1, T2DPoint& p2) const;
  int Intersect(const T2DCircle& circle, T2DPoint& p1, T2DPoint& p2) const;
  int Intersect(const T2DArc& arc, T2DPoint& p1, T2DPoint& p2) const;

  void Assign(const T2DElement& src) override;
  void Draw(double accuracy) const override;
  void Approximate(double accuracy, TVectorList& points, double zVal) const override;
  double ObjLength() const override;
  bool RayIntersect(const T2DPoint& pos, const T2DPoint& dir, TFastList<double>& intersections) const override;
  void Gabarits(T2DPoint& min, T2DPoint& max) const override;
  T2DPoint ClosestPoint(const T2DPoint& p) const override;
  void Move(const T2DPoint& dir) override;
  void Transform(const T2DMatrix& mt) override;
  void InvertDirection() override;
  bool PointOn(double param, T2DPoint& p) const override;

  T2DPoint Center;
  double CirRadius = 0;
  bool Dir = false;  // counter-clockwise when true

protected:
  std::unique_ptr<T2DElement> CreateSame() const override { return std::make_unique<T2DCircle>(); }
};

// Full ellipse: MajorRadius along the direction MajorAxisAngle, MinorRadius across it.
class T2DEllipse : public T2DElement {
public:
  T2DEllipse() : T2DElement(etEllipse) {}

  using T2DElement::Intersect;
  using T2DElement::Transform;

  // The unit circle onto the ellipse, and back.
  T2DMatrix TransformFromCircle() const;
  T2DMatrix TransformToCircle() const;
  // The axis-aligned ellipse at the origin onto this one, and back.
  T2DMatrix TransformFromAxisAligned() const;
  T2DMatrix TransformToAxisAligned() const;
  int Intersect(const T2DLine& line, T2DPoint& p1, T2DPoint& p2) const;
  // Every common point (up to four); -1 for the same ellipse.
  int Intersect(const T2DEllipse& ellipse, T2DPoint& p1, T2DPoint& p2, T2DPoint& p3, T2DPoint& p4) const;
  // A circle or an arc taken as an ellipse; an arc keeps only the points it covers.
  int Intersect(const T2DCircle& circle, T2DPoint& p1, T2DPoint& p2, T2DPoint& p3, T2DPoint& p4) const;
  int Intersect(const T2DArc& arc, T2DPoint& p1, T2DPoint& p2, T2DPoint& p3, T2DPoint& p4) const;

  void Assign(const T2DElement& src) override;
  void Draw(double accuracy) const override;
  void Approximate(double accuracy, TVectorList& points, double zVal) const override;
  double ObjLength() const override;
  void Gabarits(T2DPoint& min, T2DPoint& max) const override;
  T2DPoint ClosestPoint(const T2DPoint& p) const override;
  void Move(const T2DPoint& dir) override;
  // The whole ellipse: centre, radii and axis follow the affine image.
  void Transform(const T2DMatrix& mt) override;
  void InvertDirection() override;

  T2DPoint Center;
  double MajorRadius = 0, MinorRadius = 0, MajorAxisAngle = 0;
  bool Dir = false;  // counter-clockwise when true

protected:
  std::unique_ptr<T2DElement> CreateSame() const override { return std::make_unique<T2DEllipse>(); }

private:
  int IntersectCircleOf(const T2DPoint& center, double radius, T2DPoint* points) const;
};

// The checked casts, inline: they sit in the inner loops of the contour algorithms.
#define KD_ELEMENT_CAST(Name, Class, Type)          \
  inline Class& T2DElement::Name()                  \
  {                                                 \
    if (FElType != Type) {                          \
      RaiseInvalidElType();                         \
    }                                               \
    return static_cast<Class&>(*this);              \
  }                                                 \
  inline const Class& T2DElement::Name() const      \
  {                                                 \
    if (FElType != Type) {                          \
      RaiseInvalidElType();                         \
    }                                               \
    return static_cast<const Class&>(*this);        \
  }

KD_ELEMENT_CAST(AsLine, T2DLine, etLine)
KD_ELEMENT_CAST(AsArc, T2DArc, etArc)
KD_ELEMENT_CAST(AsCircle, T2DCircle, etCircle)
KD_ELEMENT_CAST(AsEllipse, T2DEllipse, etEllipse)

#undef KD_ELEMENT_CAST

inline T2DPoint T2DLine::NormDir() const
{
  T2DPoint d = LineDir();
  d.Normalize();
  return d;
}
