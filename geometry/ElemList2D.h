// The contour container: an ordered list of plane elements that is itself an element,
// so contours nest. It builds common shapes, chains loose elements into ordered
// contours and answers the questions asked of closed contours: closed, rectangular,
// which way round, does it hold a point, does it lie inside another one.
//
// Ownership follows OwnsObjects at the moment of each call: an owning list frees the
// elements it deletes or clears and becomes the Owner of the elements added to it; a
// list that does not own only refers to them.
#pragma once

#include "geometry/Element2D.h"
#include "geometry/RandomSource.h"
#include "geometry/SparseCells.h"

#include <cstdint>
#include <utility>
#include <vector>

class T2DElemList : public T2DElement {
public:
  T2DElemList() : T2DElement(etList) {}
  ~T2DElemList() override;

  using T2DElement::Intersect;
  using T2DElement::Transform;

  int Count() const { return static_cast<int>(FList.size()); }
  bool OwnsObjects() const { return FOwnsObjects; }
  void SetOwnsObjects(bool value) { FOwnsObjects = value; }
  // Writing neither frees the element it replaces nor sets Owner.
  T2DElement* GetObjects(int index) const
  {
    if (index < 0 || index >= Count()) {
      RaiseIndexError(index);
    }
    return FList[static_cast<size_t>(index)];
  }
  void SetObjects(int index, T2DElement* value);
  T2DElement* operator[](int index) const { return GetObjects(index); }

  // Inline: the booleans and the chaining add pieces one at a time.
  int Add(T2DElement* obj)
  {
    FList.push_back(obj);
    Adopt(obj);
    return Count() - 1;
  }
  // Room for Count elements in all, so that adding up to that many does not regrow the
  // list.
  void Reserve(int count);
  // Index 0..Count.
  void Insert(int index, T2DElement* obj);
  int AddCopy(const T2DElement& obj);
  void AddList(const T2DElemList& list, bool copy);
  // A new empty owning list appended to this one.
  T2DElemList* AddNewList();
  void Delete(int index);
  // Nothing when the element is absent.
  void Delete(const T2DElement* obj);
  // Removed without freeing; its Owner is left as it was.
  T2DElement* Extract(int index);
  // Frees the element when owning and leaves nil in its slot.
  void NilElem(int index);
  void Clear();
  void Exchange(int index1, int index2);
  int IndexOf(const T2DElement* obj) const;
  T2DElement* First() const { return GetObjects(0); }
  T2DElement* Last() const { return GetObjects(Count() - 1); }

  // Shape builders; the new elements belong to the list as Add decides.
  T2DLine* AddLine(double x1, double y1, double x2, double y2);
  T2DLine* AddLine(const T2DPoint& p1, const T2DPoint& p2);
  // From the end of the last element (the origin for an empty list).
  T2DLine* LineTo(double x, double y);
  T2DCircle* AddCircle(double xc, double yc, double rad);
  T2DCircle* AddCircle(const T2DPoint& pc, double rad);
  T2DArc* AddArc(const T2DPoint& p1, const T2DPoint& p2, const T2DPoint& center, bool dir);
  // Nil, and nothing appended, for collinear points.
  T2DArc* AddArc3(const T2DPoint& p1, const T2DPoint& p2, const T2DPoint& p3);
  T2DArc* AddArc3(double x1, double y1, double x2, double y2, double x3, double y3);
  // Counter-clockwise when Min is the lower left corner.
  void AddRectangle(const T2DPoint& min, const T2DPoint& max);
  void AddRectangle(double x1, double y1, double x2, double y2);
  void AddRectangle(double width, double height);
  // Counter-clockwise from the bottom edge; the radius is not compared with the size.
  void AddRoundRect(double x1, double y1, double x2, double y2, double rad);

  void Assign(const T2DElement& src) override;
  void Draw(double accuracy) const override;
  void Approximate(double accuracy, TVectorList& points, double zVal) const override;
  double ObjLength() const override;
  bool RayIntersect(const T2DPoint& pos, const T2DPoint& dir, TFastList<double>& intersections) const override;
  void Gabarits(T2DPoint& min, T2DPoint& max) const override;
  T2DPoint ClosestPoint(const T2DPoint& p) const override;
  void Move(const T2DPoint& dir) override;
  void Transform(const T2DMatrix& mt) override;
  // Every element reversed, then their order.
  void InvertDirection() override;

  // The element nearest to Pos below the running Distance; first of equals.
  bool FindNearestObject(const T2DPoint& pos, double& distance, T2DElement*& obj) const;
  bool IsClosedContour() const;
  bool IsContourRectangle() const;
  // True when the contour runs clockwise (a circle first answers its Dir).
  bool IsClockOtherWise() const;
  // Odd crossings of a ray in a random direction; circles in the list count as holes
  // or islands.
  // Counts the crossings of a ray in a random direction from Random; without one, the
  // direction comes from a generator seeded by the point itself, so the answer repeats.
  bool IsPointInside(const T2DPoint& p) const;
  bool IsPointInside(const T2DPoint& p, TRandomSource& Random) const;
  bool IsPointInside(double x, double y) const { return IsPointInside(T2DPoint{x, y}); }
  // Judged by one point of the first element.
  bool IsInContour(const T2DElemList& contour) const;
  // Moves one chain of connected elements to the end of Dest, each joined to the next;
  // with Closet, true only for a chain that closes on itself.
  bool FindContour(T2DElemList& dest, bool closet);
  // Rearranges the whole list into chains; true when every element was taken.
  bool OrderContours(bool closet);

protected:
  std::unique_ptr<T2DElement> CreateSame() const override { return std::make_unique<T2DElemList>(); }

private:
  // A list of one element holds what a lone circle or ellipse holds.
  bool IsLonePointInside(const T2DPoint& p) const;
  // Whether the ray from P along D crosses the elements an odd number of times.
  bool CountsRayCrossingsOdd(const T2DPoint& p, const T2DPoint& d) const;
  void CheckIndex(int index) const;
  [[noreturn]] static void RaiseIndexError(int index);
  void Adopt(T2DElement* obj)
  {
    if (FOwnsObjects && obj != nullptr) {
      obj->FOwner = this;
    }
  }

  std::vector<T2DElement*> FList;
  bool FOwnsObjects = true;
};

// What IsClockOtherWise answers for a list of two elements or more beginning with
// First (a line or an arc), counted element by element in any order: the same ray from
// the same point, the same crossings. For a list some of whose elements are known
// without being made.
class TTurnCount {
public:
  explicit TTurnCount(const T2DElement& first);
  void Add(const T2DElement& e);
  // The elements of List from place First on.
  void AddFrom(const T2DElemList& list, int first = 0);
  bool ClockOtherWise() const { return FCrossings % 2 == 1; }

private:
  T2DPoint FProbe, FRay;
  int FCrossings = 0;
};

// Chains the elements of one list, call after call, exactly as T2DElemList::FindContour
// does (the same chains, the same reversals, the same order), but finds the element
// meeting a chain's end through a grid of element ends instead of scanning the list
// from its start. The list stays as it is while the chainer works; the elements taken
// leave it, the others keeping their order, when the chainer goes. Nothing else may
// change the list meanwhile.
class TContourChainer {
public:
  explicit TContourChainer(T2DElemList& list);
  ~TContourChainer();
  TContourChainer(const TContourChainer&) = delete;
  TContourChainer& operator=(const TContourChainer&) = delete;

  // No element left to take.
  bool Empty();
  // Clockwise, when given, is set to what IsClockOtherWise would answer for Dest, when
  // Dest was empty and the chain closed; -1 otherwise.
  bool FindContour(T2DElemList& dest, bool closet, int* clockwise = nullptr);

private:
  // The first element not yet taken (in list order) meeting P, reversed when it meets P
  // with its end; -1 when none.
  int TakeMeeting(const T2DPoint& p);
  void BuildIndex();
  int64_t CellOf(double v, double origin) const { return TSparseCells::CellNumber(v, origin, FPerCell); }

  T2DElemList& FList;
  std::vector<T2DElement*> FElems;
  std::vector<char> FTaken;  // bytes, not bits: read and set at every step
  size_t FFirst = 0;  // no slot before it is left
  bool FWantIndex = false;
  bool FIndexed = false;
  T2DPoint FMin{0, 0};
  double FCell = 1;
  double FPerCell = 1;  // 1 / FCell
  // The slots of the ends in every cell, ascending (filed from the last slot down).
  TSparseChains FCells;
  std::vector<int> FNear;
  // The two halves of the chain being found, kept from chain to chain.
  std::vector<T2DElement*> FForward, FBackward;
};

