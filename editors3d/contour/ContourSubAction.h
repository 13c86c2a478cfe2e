// The bases of the contour editor's tools. A tool runs as the editor's child action,
// takes the mouse and the keys while it runs, shows a preview, commits its result into
// the edited contour (one history step each) and finishes. Nested tools run inside
// another tool and still reach the editor; drawing tools start with an empty
// selection; editing tools work on copies of existing elements and write them back.
#pragma once

#include "editors3d/contour/ContourEditor.h"
#include "geometry/ElemList2D.h"

#include <memory>
#include <vector>

// The point of an element a tool drags.
enum TEditedPoint : uint8_t {
  epNone = 0,
  epMove = 1,
  epLine1 = 2,
  epLine2 = 3,
  epArc1 = 4,
  epArc2 = 5,
  epArcCenter = 6,
  epCircleCenter = 7,
  epCircleRadius = 8,
};

class TContourSubAction : public TBaseAction {
public:
  explicit TContourSubAction(TBaseAction* AOwner) : TBaseAction(AOwner) {}
  ~TContourSubAction() override;
  std::string ClassName() const override { return "TContourSubAction"; }

  void Start() override;
  void MouseMove(TShiftState Shift, int x, int y) override;
  // The editor's snapping: a tool catches the same points the editor does.
  bool FindBindingPoint(const TPoint& Cur, double Distance, TVector3d& Pos, TBindPointType& PointType,
                        TParamAnchor* Anchor) override;
  bool FindPointOnEdge(const TVector3d& Src, TVector3d& Pos) override;
  bool FindEdgeMiddle(const TPoint& Cur, TVector3d& Pos, TParamAnchor* Anchor) override;
  T3DEdge* FindEdge(const TPoint& CursorPos) override;

  // The owner action, which is the editor.
  virtual TContourEditorAction* GetEditor();
  TContourEditorAction* Editor() { return GetEditor(); }
  TEditedContour* EditContour() { return GetEditor()->EditContour(); }
  T2DPoint CurPoint2D() { return GetEditor()->CurPoint2D(); }

  // A new element into the working copy (owned by it from now on).
  void AddElem(std::unique_ptr<T2DElement> Elem, bool Notify, bool UseActiveColor);
  // Copies of the list's elements into the working copy; the list stays the caller's.
  void AddElem(T2DElemList& List, bool Notify, bool UseActiveColor);
  void ContourChanged() { GetEditor()->ContourChanged(); }
  void AddOrthoPoint(const T2DPoint& P) { GetEditor()->AddOrthoPoint(P); }
  void BeginOrtho(const T2DPoint& P) { GetEditor()->BeginOrtho(P); }
  void EndOrtho() { GetEditor()->EndOrtho(); }
  T2DElement* FindCurElem() { return GetEditor()->FindCurElem(); }
  // A line to work against: the contour line under the cursor, or a straight model
  // edge nearer than it; null when there is neither.
  std::unique_ptr<T2DLine> PickLine();
  void DeleteElem(T2DElement* Elem);
  TVector3d ContourToGlobal(const T2DPoint& P) { return GetEditor()->ContourToGlobal(P); }
  void DrawAuxElem(const T2DElement& E) { GetEditor()->DrawAuxElem(E); }
  void DrawDynamicElem(const T2DElement& E) { GetEditor()->DrawDynamicElem(E); }
  void DrawHighlightElem(const T2DElement& E) { GetEditor()->DrawHighlightElem(E); }
  void DrawCurElem(const T2DElement& E) { GetEditor()->DrawCurElem(E); }
  void DrawSelectedElem(const T2DElement& E) { GetEditor()->DrawSelectedElem(E); }
  void DrawSelectorElem(const T2DElement& E, bool AuxWidth) { GetEditor()->DrawSelectorElem(E, AuxWidth); }
  void DrawArrow(const T2DPoint& A, const T2DPoint& B) { GetEditor()->DrawArrow(A, B); }
  void DrawCross(const T2DPoint& P) { GetEditor()->DrawCross(P, 1); }

protected:
  // Resting on a snapped point with no button down makes it the temporary ortho point.
  bool FOrtho2DActive = false;
};

// A tool that runs inside another tool: it finds the editor up its owners, and the
// editor does not end the running tool to start it.
class TContourNestedAction : public TContourSubAction {
public:
  using TContourSubAction::TContourSubAction;
  std::string ClassName() const override { return "TContourNestedAction"; }
  TContourEditorAction* GetEditor() override;
};

// The base of drawing tools: they start with nothing selected.
class TAddSubAction : public TContourSubAction {
public:
  using TContourSubAction::TContourSubAction;
  std::string ClassName() const override { return "TAddSubAction"; }
  void Start() override;
};

// An element of the contour under edit with its working copy.
class TEditedObject {
public:
  explicit TEditedObject(T2DElement* Original);
  // The working copy takes the original's data again.
  void Revert();

  T2DElement* OrigObj;
  std::unique_ptr<T2DElement> NewObj;
  TEditedPoint PointType = epNone;
  // The original's sweep when it is an arc (radians), else 0.
  double ArcAngle = 0;
};

// The base of tools that edit existing elements through working copies.
class TObjListEditSubAction : public TContourSubAction {
public:
  using TContourSubAction::TContourSubAction;
  std::string ClassName() const override { return "TObjListEditSubAction"; }

  void Start() override;
  void Stop() override;
  void AfterDrawModel(TRenderer* Renderer) override;

  TEditedObject* AddEditObject(T2DElement* Elem);
  // Commits the working copies longer than Eps: as new elements (AsCopies) or into
  // their originals; with Notify one history step.
  void ApplyEdits(bool AsCopies, bool Notify);
  void ClearEditList() { FEditList.clear(); }
  int EditCount() const { return static_cast<int>(FEditList.size()); }
  TEditedObject* EditObject(int Index) const { return FEditList.at(static_cast<size_t>(Index)).get(); }
  void DrawNewElems();
  void RevertAll();
  void TransformAll(const T2DMatrix& M);

protected:
  std::vector<std::unique_ptr<TEditedObject>> FEditList;
  bool FDrawNewElems = false;
};

// Drags every element end that meets at one point: lines stretch, arcs keep their
// sweep, circles move whole. Started by the editor on a click at a highlighted end.
class TPointEditSubAction : public TObjListEditSubAction {
public:
  using TObjListEditSubAction::TObjListEditSubAction;
  std::string ClassName() const override { return "TPointEditSubAction"; }

  void MouseMove(TShiftState Shift, int x, int y) override;
  void Click() override;
  // Catches the ends lying within Eps of P; false when there is none.
  bool EditPoint(const T2DPoint& P);

protected:
  T2DPoint FSrcPos;
};
