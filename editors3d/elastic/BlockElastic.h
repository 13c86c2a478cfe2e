// The adapters of elastic stretching for objects stretched as boxes: elastic blocks and
// size boxes (model limits) with one face caught, whose placement is recomputed so that
// the face follows the displacement and whose size changes along that axis; and
// furniture blocks built along a joint line, re-aimed, lengthened or moved by their ends.
#pragma once

#include "editors3d/elastic/ElasticTransformer.h"

class TModelLimits;
struct TTransformation;

class TElasticBlockElasticObject : public TElasticObject {
public:
  using TElasticObject::TElasticObject;
  bool Accept(TObject3D* Obj, const TElasticRect& Rect) override;
  void Draw(TRenderer* RD) override;
  void Move(const TVector3d& Dir) override { FMove = Dir; }
  void Apply(TUndo3D* Undo, IActionNotificationWindow* Notify) override;

  // The new placement and size of Block with its StretchAxis face (or, with Shift, its
  // minimum face) moved by the global displacement Move; false when nothing is stretched.
  static bool FindTransformAndSize(T3DObjectList* Block, int StretchAxis, bool Shift, const TVector3d& Move,
                                   TTransformation& Transform, TVector3d& NewSize);

  int StretchAxis() const { return FStretchAxis; }
  bool Shift() const { return FShift; }

private:
  TVector3d FMove;
  bool FShift = false;
  int FStretchAxis = -1;
  TVector3d FAxisStart, FAxisEnd;
  bool FMoveAxisStart = false, FMoveAxisEnd = false;
};

class TLimitsElasticObject : public TElasticObject {
public:
  using TElasticObject::TElasticObject;
  bool Accept(TObject3D* Obj, const TElasticRect& Rect) override;
  void Draw(TRenderer* RD) override;
  void Move(const TVector3d& Dir) override { FMove = Dir; }
  void Apply(TUndo3D* Undo, IActionNotificationWindow* Notify) override;

  static bool FindTransformAndSize(TModelLimits* Limits, int StretchAxis, bool Shift, const TVector3d& Move,
                                   TTransformation& Transform, TVector3d& NewSize);

private:
  TModelLimits* FLimits = nullptr;
  TVector3d FMove;
  bool FShift = false;
  int FStretchAxis = -1;
};

class TJointElasticObject : public TElasticObject {
public:
  using TElasticObject::TElasticObject;
  bool Accept(TObject3D* Obj, const TElasticRect& Rect) override;
  void Draw(TRenderer*) override {}
  void Move(const TVector3d& Dir) override { FGlobalMove = Dir; }
  void Apply(TUndo3D* Undo, IActionNotificationWindow* Notify) override;

  bool MovePointStart() const { return FMovePointStart; }
  bool MovePointEnd() const { return FMovePointEnd; }
  bool Resizing() const { return FResize; }

private:
  TVector3d FGlobalMove;
  bool FMovePointStart = false, FMovePointEnd = false;
  bool FResize = false;
};
