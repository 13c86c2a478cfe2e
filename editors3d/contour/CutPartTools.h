// Removing part of one element and keeping the rest: the piece between two
// neighbouring crossings under the cursor (the whole element when nothing crosses it),
// or the part between two points picked on the element; on a circle the user then
// picks the arcs that stay. Auxiliary lines cut but are never cut; nested lists are
// left alone.
#pragma once

#include "editors3d/contour/ContourSubAction.h"

#include <memory>

class TCutElemSubAction : public TContourSubAction {
public:
  using TContourSubAction::TContourSubAction;
  std::string ClassName() const override { return "TCutElemSubAction"; }

  void Start() override;
  void Stop() override;
  void MouseHover() override;
  void Click() override;
  void AfterDrawModel(TRenderer* Renderer) override;

  // The piece a click would remove; null when none.
  const T2DElement* CutPart() const { return FCutPart.get(); }

private:
  T2DElement* FSrcElem = nullptr;
  std::unique_ptr<T2DElement> FCutPart;
};

class TCutElem2Points : public TContourSubAction {
public:
  using TContourSubAction::TContourSubAction;
  std::string ClassName() const override { return "TCutElem2Points"; }

  void Start() override;
  void Stop() override;
  void MouseMove(TShiftState Shift, int x, int y) override;
  void Click() override;
  void AfterDrawModel(TRenderer* Renderer) override;
  void UpdateHint() override;

  int Step() const { return FPointNum; }

private:
  void ResetCut();
  void CutLine();
  void CutArc();
  // A piece of the element being cut, unless it is shorter than Eps.
  void AddPiece(const T2DPoint& From, const T2DPoint& To);
  // The element being cut goes; the pieces added stay: one history step.
  void ReplaceSource();
  // The cursor taken onto the element being cut.
  T2DPoint OnElement(const T2DPoint& P) const;

  T2DElement* FSrcElem = nullptr;
  std::unique_ptr<T2DElement> FCutElem;
  std::unique_ptr<T2DArc> FArc1, FArc2;
  bool FCurArc1 = false;
  int FPointNum = 0;
  T2DPoint FFirstPoint, FSecondPoint;
};
