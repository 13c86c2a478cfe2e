// Position numbers by identity hash: objects whose hashes meet share a number, others
// get the next free one, counted per group (bodies, assemblies, fittings) with a gap
// between groups, or as the owners' positions followed by a two-digit number. The same
// run can check existing numbers and list identical objects numbered apart and
// different objects sharing a number.
#pragma once

#include "drawings/DrawingError.h"
#include "furniture/ObjectHash.h"
#include "kernel3d/UIDGenerator.h"
#include "settings/FurnPositionOptions.h"
#include "services/ActionNotification.h"

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class TObject3D;
class T3DObjectList;
class THoleDrilling;
class TUndo3D;

namespace HashNumbering {

enum TArrangePositionMode { apmAll, apmNew, apmCheck };

KD_DECLARE_EXCEPTION(EArrangePositionError, EDrawingError);

struct TArrangeMessage {
  std::string Text;
  TObject3D* Obj1 = nullptr;
  TObject3D* Obj2 = nullptr;
};

// The messages of a check. Changed is the hook through which a window follows the
// list: it gets each message as it is added and nullptr when the list is emptied.
class TArrangeMessageList {
public:
  virtual ~TArrangeMessageList() = default;
  void Msg(const std::string& AMsg, TObject3D* Object1, TObject3D* Object2);
  void Clear();
  int Count() const { return static_cast<int>(FItems.size()); }
  const TArrangeMessage& operator[](int Index) const { return *FItems[static_cast<size_t>(Index)]; }

protected:
  virtual void Changed(const TArrangeMessage* /*Added*/) {}

private:
  std::vector<std::unique_ptr<TArrangeMessage>> FItems;
};

using TArrangeProgressEvent = std::function<void(int Percent, bool& Cancel)>;
using TObjectVector = std::vector<TObject3D*>;

class TAutoPositionMaker {
public:
  // The drilling gives the hashes their holes; it is not owned.
  explicit TAutoPositionMaker(THoleDrilling* Drilling);
  ~TAutoPositionMaker();

  void SetOptions(const TFurnPositionOptions& Options);
  const TFurnPositionOptions& Options() const { return FOptions; }
  void SetArrangeMode(TArrangePositionMode Value) { FArrangeMode = Value; }
  void SetOutput(TArrangeMessageList* Value) { FOutput = Value; }
  void SetOnProgress(TArrangeProgressEvent Value) { FOnProgress = std::move(Value); }
  void SetCheckForWrongArtPos(bool Value) { FCheckForWrongArtPos = Value; }

  // Numbers the objects of List as one undo step on Undo (may be nullptr). False when
  // the numbering could not be completed; other errors pass after the step is closed.
  bool Arrange(const TObjectVector& List, TUndo3D* Undo);

  // SourceList's objects in order, each container followed by its contents; the
  // contents of assemblies are not listed.
  static void FillArrangeListFromObjectList(T3DObjectList* SourceList, TObjectVector& DestList);

  static bool ArrangePositions(T3DObjectList* Model, const TFurnPositionOptions& Options,
                               TArrangePositionMode ArrangeMode, TUndo3D* Undo,
                               TArrangeMessageList* Output);
  // Drills the model of the list's first object for the hashes.
  static bool ArrangePositions(const TObjectVector& List, const TFurnPositionOptions& Options,
                               TArrangePositionMode ArrangeMode, TUndo3D* Undo,
                               TArrangeMessageList* Output);
  // Shows what the check found in NotifyWnd, with a button that fixes the objects named
  // and one that numbers the list anew.
  static bool ArrangePositions(const TObjectVector& List, const TFurnPositionOptions& Options,
                               TArrangePositionMode ArrangeMode, IActionNotificationWindow* NotifyWnd,
                               TUndo3D* Undo);

private:
  void Run(const TObjectVector& List);
  void Classify(TObject3D* Obj, bool Candidate);
  void CheckAgainstArranged(TObject3D* Obj);
  void Register(const TObjectVector& Objects);
  void ArrangeGroup(TObjectVector& Group);
  std::string NewPosition(TObject3D* Obj);
  void SetPosition(TObject3D* Obj, const std::string& Pos);
  bool IsArrangedPosition(const std::string& Pos) const;
  const TObjectHash& HashOf(TObject3D* Obj);

  std::unique_ptr<THashCalculator> FHasher;
  std::unordered_map<int64_t, std::string> FPositions;
  std::unordered_map<TObject3D*, TObjectHash> FObjectHashes;
  TFurnPositionOptions FOptions;
  TArrangePositionMode FArrangeMode = apmAll;
  TObjectVector FObjects;
  TObjectVector FArrangedObjs;
  TArrangeMessageList* FOutput = nullptr;
  int FStartNumber = 1;
  TArrangeProgressEvent FOnProgress;
  bool FCheckForWrongArtPos = false;
  int FArrangedCount = 0;
  int FObjectsCount = 0;
  TUndo3D* FUndo = nullptr;
};

// A button of the notification window: clears the positions of the objects named in
// the messages and numbers the new ones (Correct), or numbers the whole list anew.
// Objects are held by unique ID, so those deleted meanwhile are left out.
class TArtPosNotifyButton : public TNotifyWindowButton {
public:
  TArtPosNotifyButton(TUndo3D* Undo, const TObjectVector& CheckList, const TFurnPositionOptions& Options,
                      bool Correct, const TObjectVector& ErrObjects);
  void Click() override;
  bool Correct() const { return FCorrect; }

private:
  TUndo3D* FUndo;
  TUIDList FCheckList;
  TFurnPositionOptions FOptions;
  bool FCorrect;
  TUIDList FErrObjects;
};

} // namespace HashNumbering
