// Moving or turning the part of the contour inside a window and joining it to the rest
// by new elements (threads): straight lines for a shift, arcs about the base point for a
// turn. Lines along the shift, and arcs about the base point of a turn, are stretched
// instead of cut.
#pragma once

#include "editors3d/contour/ElasticMove.h"

#include <memory>
#include <vector>

class TElasticThreadSubAction : public TElasticMoveSubAction {
public:
  using TElasticMoveSubAction::TElasticMoveSubAction;
  std::string ClassName() const override { return "TElasticThreadSubAction"; }

  void Start() override;
  void Stop() override;
  void AfterDrawModel(TRenderer* Renderer) override;
  void CollectElems(const T2DPoint& A, const T2DPoint& B) override;
  void ApplyShift(const T2DPoint& D) override;
  void CommitShift() override;

  const T2DElemList& NewContour() const { return *FNewContour; }
  const T2DElemList& StaticPart() const { return *FStaticPart; }
  const T2DElemList& DynamicPart() const { return *FDynamicPart; }

protected:
  // An end of a moved piece on the window border, with what its thread inherits.
  struct TBorderPoint {
    T2DPoint Pos;
    void* Data;
    TColor Color;
  };
  bool OnBorder(const T2DPoint& P) const;
  bool InWindow(const T2DPoint& P) const;
  // Copies of the pieces of Part that Skip does not exclude into the new contour;
  // with Border the ends of each on the window border are recorded there.
  template <class Pred>
  void CopyPieces(const T2DElemList& Part, Pred Skip, std::vector<TBorderPoint>* Border);

  // The working copy's elements the window meets (not owned; the inherited list of
  // copies stays empty here).
  std::unique_ptr<T2DElemList> FThreadSource;
  std::unique_ptr<T2DElemList> FStaticPart, FDynamicPart, FNewContour;
};

class TAngleElasticThreadSubAction : public TElasticThreadSubAction {
public:
  using TElasticThreadSubAction::TElasticThreadSubAction;
  std::string ClassName() const override { return "TAngleElasticThreadSubAction"; }

  void Start() override;
  void Stop() override;
  void CollectElems(const T2DPoint& A, const T2DPoint& B) override;
  // D is the target direction; the turn runs from the reference direction to it.
  void ApplyShift(const T2DPoint& D) override;

private:
  std::unique_ptr<T2DArc> FOldArc;
};
