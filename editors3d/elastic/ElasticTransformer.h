// Elastic stretching: a selection box seen through a camera and a displacement change
// the model so that what lies inside the box follows the displacement and what lies
// outside stays. One driver walks the model and asks a fixed order of adapter classes
// whether they take an object; one adapter per object keeps its own preview state and
// finally changes its object, all in one undo operation. Resizing elastic blocks drives
// the same machinery with a computed box and without undo.
#pragma once

#include "geometry/Geometry2D.h"
#include "geometry/Vector3D.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class IActionNotificationWindow;
class TCamera3D;
class TDesigner3D;
class TObject3D;
class T3DObjectList;
class TRenderer;
class TUndo3D;

// The selection box of one stretching: two global points and their window box.
class TElasticRect {
public:
  TElasticRect(TCamera3D* Camera, const TVector3d& Pos1, const TVector3d& Pos2);

  // The window projection lies inside the window box widened by Eps.
  bool PosInRect(const TVector3d& Pos) const;

  TVector3d Pos1, Pos2;
  T2DPoint ScreenMin, ScreenMax;
  TCamera3D* Camera;
};

// One adapter bound to one scene object. Nothing in the model changes before Apply.
class TElasticObject {
public:
  explicit TElasticObject(TObject3D* Obj);
  virtual ~TElasticObject();
  TElasticObject(const TElasticObject&) = delete;
  TElasticObject& operator=(const TElasticObject&) = delete;

  // Whether the adapter takes Obj for the box; keeps what Move, Draw and Apply need.
  virtual bool Accept(TObject3D* Obj, const TElasticRect& Rect) = 0;
  // The preview for the current displacement.
  virtual void Draw(TRenderer* RD) = 0;
  // Dir: the whole global displacement since the start of the drag.
  virtual void Move(const TVector3d& Dir) = 0;
  // Changes the object for the last displacement; Undo and Notify may be null.
  virtual void Apply(TUndo3D* Undo, IActionNotificationWindow* Notify) = 0;

  TObject3D* Obj() const { return FObj; }
  TDesigner3D* DS() const { return FDS; }

protected:
  TDesigner3D* FDS;
  TObject3D* FObj;
};

// A class reference of the adapter registry: its name and its constructor.
struct TElasticObjectClass {
  std::string Name;
  std::unique_ptr<TElasticObject> (*Create)(TObject3D* Obj);

  // An instance for Obj when it accepts Obj for the box, else null.
  std::unique_ptr<TElasticObject> GetElastic(TObject3D* Obj, const TElasticRect& Rect) const;
};

template <class T>
TElasticObjectClass ElasticClassOf(const char* Name)
{
  return {Name, [](TObject3D* Obj) -> std::unique_ptr<TElasticObject> { return std::make_unique<T>(Obj); }};
}

// The adapter classes in the order they are asked: joint blocks, limits objects, wholly
// caught objects, elastic blocks, animations, the contour bodies, fastener blocks, 3D
// lines and dimensions.
std::vector<TElasticObjectClass> DefaultElasticObjectClasses();

class TElasticObjectList {
public:
  int Count() const { return static_cast<int>(FItems.size()); }
  TElasticObject* Items(int Index) const { return FItems.at(static_cast<size_t>(Index)).get(); }
  TElasticObject* Add(std::unique_ptr<TElasticObject> Item);
  void Clear() { FItems.clear(); }
  bool ContainsObj(const TObject3D* Obj) const;

private:
  std::vector<std::unique_ptr<TElasticObject>> FItems;
};

class TElasticTransformer {
public:
  // Hidden: invisible objects are stretched too.
  explicit TElasticTransformer(bool Hidden);
  ~TElasticTransformer();
  TElasticTransformer(const TElasticTransformer&) = delete;
  TElasticTransformer& operator=(const TElasticTransformer&) = delete;

  // Builds the adapters for the box spanned by the global points SelStart and SelEnd as
  // Camera sees it; true when a registered adapter took an object.
  bool Prepare(T3DObjectList* Root, TCamera3D* Camera, const TVector3d& SelStart, const TVector3d& SelEnd,
               bool SelectedOnly);
  void Move(const TVector3d& Dir);
  void DrawPreview(TRenderer* RD);
  // Applies every adapter in one undo operation "Резиновая нить" (when Undo is given)
  // and empties the list.
  void Apply(TUndo3D* Undo, IActionNotificationWindow* Notify);
  // Editor is asked before every class registered earlier.
  void RegistryEditor(const TElasticObjectClass& Editor);

  const TElasticObjectList& Objs() const { return FObjs; }
  const std::vector<TElasticObjectClass>& Classes() const { return FClasses; }

private:
  bool Walk(T3DObjectList* List, const TElasticRect& Rect, bool SelectedOnly);

  TElasticObjectList FObjs;
  bool FTrasformHidden;
  std::vector<TElasticObjectClass> FClasses;
};

// Aims Camera along ViewDir with Up pointing up on the screen, orthographic, in
// trackball mode: the view in which a stretching across a plane is seen.
void AimElasticCamera(TCamera3D& Camera, const TVector3d& ViewDir, const TVector3d& Up);

// ---- the simple adapters ----

// Any object whose window box lies strictly inside the selection box: moved.
class TMovingElasticObject : public TElasticObject {
public:
  using TElasticObject::TElasticObject;
  bool Accept(TObject3D* Obj, const TElasticRect& Rect) override;
  void Draw(TRenderer* RD) override;
  void Move(const TVector3d& Dir) override { FMove = Dir; }
  void Apply(TUndo3D* Undo, IActionNotificationWindow* Notify) override;

private:
  TVector3d FMove;
};

enum TObjMoveMode : uint8_t { mmNone, mmPos1, mmPos2, mmMove };

// The ends of a 3D line that lie inside the box.
class TLine3DElasticObject : public TElasticObject {
public:
  using TElasticObject::TElasticObject;
  bool Accept(TObject3D* Obj, const TElasticRect& Rect) override;
  void Draw(TRenderer* RD) override;
  void Move(const TVector3d& Dir) override { FDir = Dir; }
  void Apply(TUndo3D* Undo, IActionNotificationWindow* Notify) override;

private:
  TObjMoveMode FMoveMode = mmNone;
  TVector3d FPos1, FPos2, FDir;
};

class TSize3D;

// The ends of a dimension that lie inside the box; its length and orientation follow.
class TSize3DElasticObject : public TElasticObject {
public:
  explicit TSize3DElasticObject(TObject3D* Obj);
  ~TSize3DElasticObject() override;
  bool Accept(TObject3D* Obj, const TElasticRect& Rect) override;
  void Draw(TRenderer* RD) override;
  void Move(const TVector3d& Dir) override { FDir = Dir; }
  void Apply(TUndo3D* Undo, IActionNotificationWindow* Notify) override;

private:
  void UpdateSize(TSize3D* S);

  TObjMoveMode FMoveMode = mmNone;
  TVector3d FPos1, FPos2, FDir;
  std::unique_ptr<TSize3D> FTempSize;
};

// A fastener block whose origin is inside: the origin moves, the parts keep their place
// (they have adapters of their own).
class TFastenerBlockElasticObject : public TElasticObject {
public:
  using TElasticObject::TElasticObject;
  bool Accept(TObject3D* Obj, const TElasticRect& Rect) override;
  void Draw(TRenderer*) override {}
  void Move(const TVector3d& Dir) override { FMove = Dir; }
  void Apply(TUndo3D* Undo, IActionNotificationWindow* Notify) override;

private:
  TVector3d FMove;
};

// The axis points of a block's opening that lie inside.
class TAnimationElasticObject : public TElasticObject {
public:
  using TElasticObject::TElasticObject;
  bool Accept(TObject3D* Obj, const TElasticRect& Rect) override;
  void Draw(TRenderer*) override {}
  void Move(const TVector3d& Dir) override { FMove = Dir; }
  void Apply(TUndo3D* Undo, IActionNotificationWindow* Notify) override;

private:
  TVector3d FMove, FAxisStart, FAxisEnd;
  bool FMoveAxisStart = false, FMoveAxisEnd = false;
};

// Rebuilds a boolean operation after its operands changed; added by the driver itself.
class TCSGElasticObject : public TElasticObject {
public:
  using TElasticObject::TElasticObject;
  bool Accept(TObject3D* Obj, const TElasticRect& Rect) override;
  void Draw(TRenderer*) override {}
  void Move(const TVector3d&) override {}
  void Apply(TUndo3D* Undo, IActionNotificationWindow* Notify) override;
};
