// Cleaning of the segments hidden-line removal leaves, in the drawing plane (z is
// ignored): collinear pieces that touch, overlap or nearly meet become one segment,
// chains of equal chords of one circle become arcs and circles, and hidden pieces that
// lie under a visible one go. Three trees keep the pairwise work local: one over end
// points, one over directions and, inside each direction group, one over offsets.
#pragma once

#include "drawings/DrawingError.h"
#include "drawings/hiddenlines/HiddenLines.h"
#include "geometry/Geometry2D.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class T2DElemList;

// A list of segments that does not own them: they belong to whoever made them; the
// operations here free only the temporary segments they make.
class THLLines {
public:
  THLLines() = default;
  explicit THLLines(std::vector<THLLine*> Lines) : FItems(std::move(Lines)) {}

  int Count() const { return static_cast<int>(FItems.size()); }
  THLLine* GetLines(int Index) const { return FItems.at(static_cast<size_t>(Index)); }
  THLLine* operator[](int Index) const { return GetLines(Index); }
  void Add(THLLine* Line) { FItems.push_back(Line); }
  void Delete(int Index) { FItems.erase(FItems.begin() + Index); }
  void Clear() { FItems.clear(); }
  std::vector<THLLine*>& Items() { return FItems; }
  const std::vector<THLLine*>& Items() const { return FItems; }

  // Joins collinear segments that share an end point.
  void FuseByPointKD(const THLProgressEvent& OnProgress = {});
  // Joins collinear segments that overlap, touch or leave a gap up to Eps.
  void FuseByLinesKD(const THLProgressEvent& OnProgress = {});
  // The pairwise join over the whole list, its order kept.
  void FuseContour();
  // Chains of more than six equal chords of a circle become an arc or a circle appended
  // to OutContour; their segments leave the list.
  void FuseLinesToArcsAndCircles(const THLProgressEvent& OnProgress, T2DElemList& OutContour);
  // This list holds visible segments: the hidden ones that lie wholly under one of them
  // leave Hidden.
  void RemoveInvisibleUnderVisible(THLLines& Hidden);
  // The x-y box of the segments; (0, 0) and (0, 0) for an empty list.
  void Gabarits(T2DPoint& Min, T2DPoint& Max) const;

private:
  std::vector<THLLine*> FItems;
};

namespace HLTrees {

// Above this many entries a node is split (when its contents allow).
inline constexpr int NodeCapacity = 194;

// (x, y) of the direction on the upper half circle, (1, 0) along the x axis.
T2DPoint CanonicalDirection(const THLLine& Line);
// The join of L with K on K's carrier (z 0, no owner), when they are collinear and
// overlap, touch or leave a gap up to Eps.
bool TryMergeLines(const THLLine& L, const THLLine& K, THLLine& Merged);

// The lines of a tree, each once, in the order they were first added.
class TDrHLLines {
public:
  bool Add(THLLine* Line);
  bool Contains(THLLine* Line) const;
  int Count() const { return static_cast<int>(FOrder.size()); }
  const std::vector<THLLine*>& Items() const { return FOrder; }
  void Reserve(size_t Count);

private:
  std::vector<THLLine*> FOrder;
  std::vector<THLLine*> FSlots;  // open addressing, null when free
};

class TDrHLTreePointNode;

// One end of a segment.
struct TDrHLTreePoint {
  double x = 0, y = 0;
  THLLine* Line = nullptr;
  TDrHLTreePointNode* Node = nullptr;  // the leaf that holds it
  TDrHLTreePoint* SecondPoint = nullptr;
  // In its leaf's list (not taken out while the leaf is joined), and withdrawn from it:
  // a flag in place of a search through a leaf of many coincident points.
  bool InList = false;
  bool Withdrawn = false;

  // Axis 0 is x, 1 is y; any other raises EDrawingError "Invalid axis".
  double GetVal(int Axis) const;
  void SetVal(int Axis, double Value);
  T2DPoint Pos() const { return {x, y}; }
};

using TDrHLTreePoints = std::vector<TDrHLTreePoint*>;

// Receives one group of segments and may remove segments from it.
using TDrHLTreeLinesNodeAction = std::function<void(THLLines& Group)>;

class TDrHLTreePointNode {
public:
  explicit TDrHLTreePointNode(TDrHLTreePointNode* AOwner);
  ~TDrHLTreePointNode();
  TDrHLTreePointNode(const TDrHLTreePointNode&) = delete;
  TDrHLTreePointNode& operator=(const TDrHLTreePointNode&) = delete;

  void Split();
  // Joins the segments whose ends coincide, leaf by leaf.
  void Optimize();
  // Every segment of the subtree once: the left subtree first, then the right, then its own.
  void GetLines(TDrHLLines& List) const;

  TDrHLTreePoints& Points() { return FPoints; }
  const TDrHLTreePoints& Points() const { return FPoints; }
  bool Splitted() const { return FSplitted; }
  int SplitAxis() const { return FSplitAxis; }
  TDrHLTreePointNode* ChildL() const { return FChildL.get(); }
  TDrHLTreePointNode* ChildR() const { return FChildR.get(); }
  int Level() const { return FLevel; }
  const THLProgressEvent& OnProgress() const { return FOnProgress; }
  void SetOnProgress(THLProgressEvent Value) { FOnProgress = std::move(Value); }

private:
  void JoinCluster(TDrHLTreePoints& Cluster);

  TDrHLTreePoints FPoints;
  T2DPoint FGMin, FGMax;
  int FLevel;
  bool FSplitted = false;
  bool FCalced = false;
  bool FBoxKnown = false;
  double FSplitPos = 0;
  int FSplitAxis = 0;
  std::unique_ptr<TDrHLTreePointNode> FChildL, FChildR;
  THLProgressEvent FOnProgress;
};

// Segments with a value each (a direction or an offset), each segment once.
template <class V>
using TDrHLTreeEntries = std::vector<std::pair<THLLine*, V>>;
using TDrHLTreeLines = TDrHLTreeEntries<T2DPoint>;
using TDrHLTreeLinesPar = TDrHLTreeEntries<double>;

// Groups segments by offset: the signed distance of their carrier from the origin.
class TDrHLTreeLinesParallelNode {
public:
  explicit TDrHLTreeLinesParallelNode(TDrHLTreeLinesParallelNode* AOwner);
  ~TDrHLTreeLinesParallelNode();
  TDrHLTreeLinesParallelNode(const TDrHLTreeLinesParallelNode&) = delete;
  TDrHLTreeLinesParallelNode& operator=(const TDrHLTreeLinesParallelNode&) = delete;

  void Split();
  void Optimize(const TDrHLTreeLinesNodeAction& Action);
  void GetLines(TDrHLLines& List) const;

  TDrHLTreeLinesPar& Lines() { return FLines; }
  const TDrHLTreeLinesPar& Lines() const { return FLines; }
  bool Splitted() const { return FSplitted; }
  TDrHLTreeLinesParallelNode* ChildL() const { return FChildL.get(); }
  TDrHLTreeLinesParallelNode* ChildR() const { return FChildR.get(); }
  void SetOnProgress(THLProgressEvent Value) { FOnProgress = std::move(Value); }

private:
  TDrHLTreeLinesPar FLines;
  int FLevel;
  bool FSplitted = false;
  bool FCalced = false;
  std::unique_ptr<TDrHLTreeLinesParallelNode> FChildL, FChildR;
  THLProgressEvent FOnProgress;
};

// Groups segments by canonical direction; each direction group is then grouped by offset.
class TDrHLTreeLinesAngleNode {
public:
  explicit TDrHLTreeLinesAngleNode(TDrHLTreeLinesAngleNode* AOwner);
  ~TDrHLTreeLinesAngleNode();
  TDrHLTreeLinesAngleNode(const TDrHLTreeLinesAngleNode&) = delete;
  TDrHLTreeLinesAngleNode& operator=(const TDrHLTreeLinesAngleNode&) = delete;

  void Add(THLLine* Line) { FLines.emplace_back(Line, CanonicalDirection(*Line)); }
  void Split();
  void Optimize(const TDrHLTreeLinesNodeAction& Action);
  void GetLines(TDrHLLines& List) const;

  TDrHLTreeLines& Lines() { return FLines; }
  const TDrHLTreeLines& Lines() const { return FLines; }
  bool Splitted() const { return FSplitted; }
  TDrHLTreeLinesAngleNode* ChildL() const { return FChildL.get(); }
  TDrHLTreeLinesAngleNode* ChildR() const { return FChildR.get(); }
  void SetOnProgress(THLProgressEvent Value) { FOnProgress = std::move(Value); }

private:
  TDrHLTreeLines FLines;
  int FLevel;
  bool FSplitted = false;
  bool FCalced = false;
  std::unique_ptr<TDrHLTreeLinesAngleNode> FChildL, FChildR;
  THLProgressEvent FOnProgress;
};

} // namespace HLTrees
