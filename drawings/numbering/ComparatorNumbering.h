// Position numbers of a furniture model by comparing objects pairwise: panels as
// contours up to a motion or a mirror together with their edge bands, claddings,
// texture, cuts and holes; profiles, turned and swept bodies and pyramids by their
// shapes; assemblies and fittings by name. Numbers only new objects below the next
// group's numbers when asked, and records the changes as one undo step.
#pragma once

#include "drawings/DrawingError.h"
#include "geometry/ContourCompare.h"
#include "kernel3d/UIDGenerator.h"
#include "services/MessageList.h"
#include "settings/FurnPositionOptions.h"
#include "services/ActionNotification.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TObject3D;
class TFurnPanel;
class TModel3D;
class THoleDrilling;
class TBodyDrillInfo;
class TUndo3D;
class TPropertyChange;

namespace CompareNumbering {

enum TFurnPositionMode { fpmAll, fpmNew, fpmCheck };

KD_DECLARE_EXCEPTION(EArrangePosError, EDrawingError);

using TObjectVector = std::vector<TObject3D*>;
using TPositionProgressEvent = std::function<void(int Percent, bool& Cancel)>;

class TAutoPositionMaker {
public:
  // The drilling holds the holes compared; not owned, may be nullptr.
  explicit TAutoPositionMaker(THoleDrilling* AHoles);
  virtual ~TAutoPositionMaker();

  virtual std::string GetNewArtPos();
  virtual void SetArtPos(TObject3D* Obj, const std::string& Pos);
  virtual bool IsEqualObjects(TObject3D* Obj1, TObject3D* Obj2);

  // Numbers the group in FObjects.
  void Arrange();
  void Clear();
  THoleDrilling* Holes() const { return FHoles; }

  TFurnPositionOptions Options;
  TPositionProgressEvent OnProgress;

protected:
  TObjectVector FArrangedObjs;
  TObjectVector FObjects;
  int FStartNumber = 1;
  THoleDrilling* FHoles;
};

class TFurnModelPositionMaker : public TAutoPositionMaker {
public:
  explicit TFurnModelPositionMaker(THoleDrilling* AHoles);

  std::string GetNewArtPos() override;
  // Numbers the objects under List's objects; false when a new number would pass the
  // numbers of the next group.
  bool ArrangeList(const TObjectVector& List);

  // Drills Model, numbers it as one undo step on Undo and lists what the check found
  // in NotifyWnd (may be nullptr) with a fix and a renumber button.
  static bool ArrangePositions(TModel3D* Model, TFurnPositionMode Mode, const TFurnPositionOptions& Options,
                               TUndo3D* Undo, IActionNotificationWindow* NotifyWnd);

  TFurnPositionMode ArrangeMode = fpmAll;
  bool CheckForWrongArtPos = false;
  TMessageList* Output = nullptr;

protected:
  void Classify(TObject3D* Obj);
  int FCurMaxArtPos = 0;
};

class TFurnModelPositionMakerWithUndo : public TFurnModelPositionMaker {
public:
  TFurnModelPositionMakerWithUndo(THoleDrilling* AHoles, TUndo3D* AUndo);
  ~TFurnModelPositionMakerWithUndo() override;

  void SetArtPos(TObject3D* Obj, const std::string& Pos) override;
  // Numbers the model of the undo history's designer; the changes, if any, become
  // one undo step, also when the numbering fails half way.
  bool ArrangePos();

private:
  std::unique_ptr<TPropertyChange> FUndoOp;
  TUndo3D* FUndo;
};

class TPanelComparator : public TContourComparator {
public:
  enum TCompareResult { crFalse, crTrue, crMirror, crAlways };

  TPanelComparator(TFurnPanel* APanel1, TFurnPanel* APanel2, TAutoPositionMaker* PosMaker);
  ~TPanelComparator() override;

  bool CheckElemPair(int ElemIndex1, int ElemIndex2, const T2DMatrix& Mt) override;
  bool CompareContours(const T2DElemList& Contour1, const T2DElemList& Contour2, const T2DMatrix& Mt) override;
  bool Compare() override;

private:
  TCompareResult ComparePlastics() const;
  bool CutsMatch(const T2DMatrix& Mt) const;
  bool HolesMatch(const T2DMatrix& Mt) const;

  TFurnPanel* FPanel1;
  TFurnPanel* FPanel2;
  TCompareResult FPlasticComp = crAlways;
  TBodyDrillInfo* FDrillInfo1 = nullptr;
  TBodyDrillInfo* FDrillInfo2 = nullptr;
  TFurnPositionOptions FOptions;
  // The contours compared, copies that the comparison may reorder.
  std::unique_ptr<T2DElemList> FContour1, FContour2;
};

// A notification window's button: clears the numbers of the reported objects and
// numbers the new ones (Correct), or numbers the whole model anew. Objects are held by
// unique ID, so those deleted meanwhile are skipped.
class TArtPosNotifyButton : public TNotifyWindowButton {
public:
  TArtPosNotifyButton(TUndo3D* Undo, const TFurnPositionOptions& Options, bool Correct, const TMessageList& Messages);
  void Click() override;

private:
  TUndo3D* FUndo;
  TFurnPositionOptions FOptions;
  bool FCorrect;
  TUIDList FErrObjects;
};

} // namespace CompareNumbering
