// Turning loose plane elements into closed contours: chaining, nesting levels with the
// orientation that follows from them (outer boundaries counter-clockwise, holes
// clockwise, islands counter-clockwise again) and the outer/hole tree of solid building.
// The caller's lists are never changed by ordering: every contour holds copies.
#pragma once

#include "platform/Exception.h"

#include "geometry/ElemList2D.h"

#include <cstdint>
#include <memory>
#include <vector>

// The range error of the run-time library: an index outside an array.

// A Width x Height grid of bytes, zero at creation; item (x, y) is Data[x + y*Width].
class TByteTable {
public:
  TByteTable(int width, int height);
  // Raise ERangeError outside the grid.
  uint8_t GetItem(int x, int y) const;
  void SetItem(int x, int y, uint8_t value);
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }

private:
  size_t IndexOf(int x, int y) const;

  int FWidth, FHeight;
  std::vector<uint8_t> Data;
};

// One contour of a TContoursList with its nesting depth (0 = inside no other one).
class TOrderedContour : public T2DElemList {
public:
  int Level = 0;

protected:
  std::unique_ptr<T2DElement> CreateSame() const override { return std::make_unique<TOrderedContour>(); }
};

// A list of closed contours (TOrderedContour, owned) with levels and orientation set.
class TContoursList : public T2DElemList {
public:
  TContoursList();

  TOrderedContour* GetContour(int index) const { return static_cast<TOrderedContour*>(GetObjects(index)); }
  TOrderedContour* Contour(int index) const { return GetContour(index); }

  // Appends the closed contours formed by copies of the elements of AContour (nested
  // lists are walked); chains that do not close are dropped. Levels and orientation are
  // set again over the whole list.
  void AddAndOrder(const T2DElemList& aContour);
  // The same, chaining along the outer boundary of the set: open chains of two or more
  // elements are kept, elements shared by two regions are left out.
  void AddAndOrderNonManifold(const T2DElemList& aContour);

  // Replaces List's content by copies of the ordered contours, flat, one after another;
  // true when List is not empty afterwards.
  static bool OrderContourList(T2DElemList& list);
  static bool OrderContourListNonManifold(T2DElemList& list);
  // OrderContourList for a list owning only lines, arcs and circles that have the list
  // as their owner, as the pieces of the Boolean operations do: they change hands
  // without being looked at before they are chained, nor adopted again.
  static bool OrderPieceList(T2DElemList& list);

  // Moves one contour of the set into Contour: a circle or an ellipse alone, else the
  // chain that starts on the outer boundary. True when it holds more than one element
  // (or a circle or an ellipse).
  static bool ExtractNonManifoldContour(T2DElemList& list, T2DElemList& contour);
  // Brings an element of the set's outer boundary to index 0, directed so that the
  // set's inside lies on its right.
  static void ChooseOuterStartElem(T2DElemList& list);

  // The memoised test whether contour i lies inside contour j.
  bool IsContourInside(TByteTable& table, int i, int j) const;

protected:
  std::unique_ptr<T2DElement> CreateSame() const override { return std::make_unique<TContoursList>(); }

private:
  void CollectElements(const T2DElemList& aContour);
  // Orders List's elements as AddAndOrder (or AddAndOrderNonManifold) orders copies of
  // them, taking the elements themselves when List owns them and holds no nested list;
  // List is left to be emptied.
  // Pieces: List is known to own only lines, arcs and circles.
  void OrderTaking(T2DElemList& list, bool nonManifold, bool pieces);
  // Adopt: the contours become the owners of their elements; without it the elements
  // keep the owner they had (the caller hands them on and sets it then).
  // The answers of IsClockOtherWise told while chaining, one per contour added (-1 where
  // none was told).
  std::vector<int> OrderClosed(bool adopt);
  void OrderNonManifold();
  // Turns, when given, holds what IsClockOtherWise answers (or -1) for the contours
  // from First on, as they stand before orienting.
  void SetLevelsAndOrient(const std::vector<int>* turns = nullptr, int first = 0);
  // Levels of any set, found from the tests of the pairs whose boxes allow it.
  void LevelsByPairs(const std::vector<const T2DElemList*>& all);

  // Loose copies while they are ordered.
  T2DElemList TempList;
};

// A node of an outer/hole tree. After ordering the node's own list refers (without
// owning) to the closed contours found; the tree is reached through Children.
class TNestedContour : public T2DElemList {
public:
  TNestedContour();
  ~TNestedContour() override;

  int ChildCount() const { return static_cast<int>(FChildren.size()); }
  TNestedContour* GetChildren(int index) const;
  TNestedContour* Children(int index) const { return GetChildren(index); }
  void AddChild(TNestedContour* child);
  // Two levels: outer contours (counter-clockwise) with their holes (clockwise); a
  // contour goes under the first contour found to hold it.
  void OrderContours(const T2DElemList& contours);
  // The whole depth, orientation alternating by depth; the elements of chains that do
  // not close are kept in TempListRecursive.
  void OrderContoursRecursive(const T2DElemList& contours);

  T2DElemList TempListRecursive;

protected:
  std::unique_ptr<T2DElement> CreateSame() const override { return std::make_unique<TNestedContour>(); }

private:
  // Copies of the elements of Contours chained into closed contours, in the order found;
  // open chains are moved into openChains when it is given, else freed.
  static std::vector<std::unique_ptr<TNestedContour>> ChainClosed(const T2DElemList& contours,
                                                                  T2DElemList* openChains);
  void ReferAll(const TNestedContour& node);
  // Places the contours of Work from the tests of the pairs whose boxes allow it.
  // Moves every contour of the top list under the first one found to hold it, from the
  // tests of the pairs whose boxes allow it, or through the boxes holding the probe
  // points (false, nothing moved, for sets with open chains).
  void TakeByPairs(const std::vector<const T2DElemList*>& all);
  bool TakeByFirstHolder(const std::vector<const T2DElemList*>& all);
  void NestByPairs(std::vector<std::unique_ptr<TNestedContour>>& work);

  std::vector<std::unique_ptr<TNestedContour>> FChildren;
  // Contours that found no place in the tree (each inside the other); the node's list
  // refers to them.
  std::vector<std::unique_ptr<TNestedContour>> FUnplaced;
};

// Start or end point: the ends of a line or an arc, (Cx + R, Cy) of a circle, the first
// or last point of a list (the origin when empty). Raises "Invalid element type" else.
// Lines and arcs, asked for in every inner loop of the contour algorithms, inline.
void GetOtherElemEndPoint(const T2DElement& elem, bool atStart, T2DPoint& p);
inline void GetElemEndPoint(const T2DElement& elem, bool atStart, T2DPoint& p)
{
  if (elem.IsLine()) {
    p = atStart ? elem.AsLine().Pos1 : elem.AsLine().Pos2;
  } else if (elem.IsArc()) {
    p = atStart ? elem.AsArc().Pos1 : elem.AsArc().Pos2;
  } else {
    GetOtherElemEndPoint(elem, atStart, p);
  }
}
// The unit tangent of a line or an arc at its start or end.
void GetElemEndTangent(const T2DElement& elem, bool atStart, T2DPoint& t);
// The element of List that continues Elem (a line or an arc) at its end with the
// sharpest left turn (right turn with RightMost); candidates meeting it with their end
// are reversed in place when examined. True with Index set when one was found.
bool FindNextContourElem(T2DElemList& list, const T2DElement& elem, bool rightMost, int& index);
// Moves one chain from Src, starting with Src[0], to the end of Dest, always taking the
// sharpest left turn; where it does not close it is grown backwards from its start.
void ChainContour(T2DElemList& src, T2DElemList& dest);

// The ends of the lines and arcs of one list filed in a grid, so that the continuation
// of a chain is looked for among the few elements meeting its end instead of the whole
// list. Slots are the positions in the list when the index was built; taking a slot
// leaves the list as it is (RemoveTaken drops the taken slots at the end), so FindNext
// answers exactly as FindNextContourElem would on the list with the taken elements
// extracted: the same element, the same reversals of the elements examined, the same
// ties. Reversing an element in place keeps its two ends, so the grid stays valid.
class TContourEndIndex {
public:
  explicit TContourEndIndex(const T2DElemList& list);

  // From, when not -1, is the slot of Elem: the cell of its end is then known.
  bool FindNext(const T2DElement& elem, bool rightMost, int& slot, int from = -1);
  T2DElement* Take(int slot);
  bool IsTaken(int slot) const { return FTaken[static_cast<size_t>(slot)] != 0; }
  // Removes the taken slots from List (the list indexed), keeping the order of the rest.
  void RemoveTaken(T2DElemList& list) const;

private:
  int64_t CellOf(double v, double origin) const { return TSparseCells::CellNumber(v, origin, FPerCell); }

  std::vector<T2DElement*> FElems;
  std::vector<char> FTaken;  // bytes, not bits: read and set at every step
  T2DPoint FMin{0, 0};
  double FCell = 1;
  double FPerCell = 1;  // 1 / FCell
  // The slots of the ends in every cell, ascending.
  TSparseCells FCells;
  std::vector<int> FFound;
  // The cell keys and cells of the two ends of every slot (cell -1: not filed).
  std::vector<std::pair<int64_t, int>> FEndCells;
};
