// The driver of elastic stretching, its selection box and list, and the adapters that
// move points or whole objects without looking at their contours.
#include "editors3d/elastic/ElasticTransformer.h"

#include "furniture/FurnitureModel.h"
#include "geometry/Matrix3D.h"
#include "geometry/Routines3D.h"
#include "kernel3d/CSG.h"
#include "kernel3d/Camera3D.h"
#include "kernel3d/Construction3D.h"
#include "geometry/FastList.h"
#include "kernel3d/Layer3D.h"
#include "kernel3d/ObjectList3D.h"
#include "kernel3d/Renderer.h"
#include "kernel3d/Undo3D.h"
#include "services/Localization.h"

#include <algorithm>

// ---- the box ----

TElasticRect::TElasticRect(TCamera3D* ACamera, const TVector3d& APos1, const TVector3d& APos2)
  : Pos1(APos1), Pos2(APos2), Camera(ACamera)
{
  // Only window coordinates are kept for the tests, so depth plays no part: a point anywhere along
  // the line of sight through the box counts as inside.
  const T2DPoint s1 = Camera->ToScreen(Pos1);
  const T2DPoint s2 = Camera->ToScreen(Pos2);
  // The two points may come in any order, and window y may run against the model's axis, so the
  // corners are sorted here.
  ScreenMin = {std::min(s1.x, s2.x), std::min(s1.y, s2.y)};
  ScreenMax = {std::max(s1.x, s2.x), std::max(s1.y, s2.y)};
}

bool TElasticRect::PosInRect(const TVector3d& Pos) const
{
  const T2DPoint p = Camera->ToScreen(Pos);
  return ScreenMin.x - Eps < p.x && p.x < ScreenMax.x + Eps && ScreenMin.y - Eps < p.y && p.y < ScreenMax.y + Eps;
}

// ---- adapters in general ----

TElasticObject::TElasticObject(TObject3D* Obj) : FDS(Obj ? Obj->DS() : nullptr), FObj(Obj) {}

TElasticObject::~TElasticObject() = default;

std::unique_ptr<TElasticObject> TElasticObjectClass::GetElastic(TObject3D* Obj, const TElasticRect& Rect) const
{
  // An adapter is created even for an object it will refuse, because Accept both tests the object
  // and stores the state that Move, Draw and Apply use.
  std::unique_ptr<TElasticObject> e = Create(Obj);
  if (!e->Accept(Obj, Rect))
    e.reset();
  return e;
}

// The list owns the adapter. The returned pointer stays good while the list grows, since only the
// owning pointers are relocated, and ends with Clear.
TElasticObject* TElasticObjectList::Add(std::unique_ptr<TElasticObject> Item)
{
  FItems.push_back(std::move(Item));
  return FItems.back().get();
}

bool TElasticObjectList::ContainsObj(const TObject3D* Obj) const
{
  return std::any_of(FItems.begin(), FItems.end(), [Obj](const auto& e) { return e->Obj() == Obj; });
}

// ---- the driver ----

TElasticTransformer::TElasticTransformer(bool Hidden) : FTrasformHidden(Hidden), FClasses(DefaultElasticObjectClasses())
{
}

TElasticTransformer::~TElasticTransformer() = default;

void TElasticTransformer::RegistryEditor(const TElasticObjectClass& Editor)
{
  // Takes effect from the next Prepare; adapters already built stay as they are.
  FClasses.insert(FClasses.begin(), Editor);
}

bool TElasticTransformer::Prepare(T3DObjectList* Root, TCamera3D* Camera, const TVector3d& SelStart,
                                  const TVector3d& SelEnd, bool SelectedOnly)
{
  const TElasticRect rect(Camera, SelStart, SelEnd);
  // Discards adapters left from an earlier Prepare, whose positions belong to another box.
  FObjs.Clear();
  // The root's own opening can be stretched; it does not count for the result.
  if (auto anim = ElasticClassOf<TAnimationElasticObject>("").GetElastic(Root, rect))
    FObjs.Add(std::move(anim));
  return Walk(Root, rect, SelectedOnly);
}

// Collects adapters depth first, with a container's own adapter ahead of those of its parts. Apply
// follows the same order, and fastener blocks depend on it.
bool TElasticTransformer::Walk(T3DObjectList* List, const TElasticRect& Rect, bool SelectedOnly)
{
  bool taken = false;
  for (int i = 0; i < List->Count(); ++i) {
    TObject3D* o = List->GetObjectByIndex(i);
    if (auto* layer = dynamic_cast<TLayer3D*>(o); layer && !layer->Selectable())
      continue;
    // Skipping an object here skips its contents too, so the visible parts of a hidden block are
    // not reached unless hidden objects are included.
    if (o->Is<TAuxLine3D>() || (!FTrasformHidden && !o->Visible()))
      continue;
    TElasticObject* adapter = nullptr;
    // With SelectedOnly an unselected object gets no adapter from the classes but may still be
    // entered below, so selected parts inside it are found.
    if (!SelectedOnly || o->IsSelected()) {
      for (const TElasticObjectClass& c : FClasses)
        if (auto e = c.GetElastic(o, Rect)) {
          adapter = FObjs.Add(std::move(e));
          taken = true;
          break;
        }
    }
    // An elastic block is stretched as a whole; the parts of a fastener block or an
    // animated block follow their block's own adapter one by one.
    const bool descend =
      (!adapter || dynamic_cast<TFastenerBlockElasticObject*>(adapter) || dynamic_cast<TAnimationElasticObject*>(adapter)) &&
      o->GetList() && o->ClassType() != &TFurnAsm::ClassInfo &&
      (!o->ParamSectionNode("Elastic", false) || (SelectedOnly && !o->IsSelected()));
    // A block moved as a whole is not entered, otherwise its parts would be displaced a second
    // time. An object with an "Elastic" section is not entered either, except when only the
    // selection counts and the object itself is not selected.
    if (descend && Walk(o->AsList(), Rect, SelectedOnly))
      taken = true;
    // After the operands: the rebuild sees them changed.
    if (o->Is<TCSGOperation>())
      FObjs.Add(std::make_unique<TCSGElasticObject>(o));
  }
  // Boolean operations are queued for a rebuild even when none of their operands was taken, and
  // they do not make the result true.
  return taken;
}

// Dir replaces the previous displacement instead of adding to it: a call with 10 followed by one
// with 15 leaves 15.
void TElasticTransformer::Move(const TVector3d& Dir)
{
  for (int i = 0; i < FObjs.Count(); ++i)
    FObjs.Items(i)->Move(Dir);
}

void TElasticTransformer::DrawPreview(TRenderer* RD)
{
  for (int i = 0; i < FObjs.Count(); ++i)
    FObjs.Items(i)->Draw(RD);
}

void TElasticTransformer::Apply(TUndo3D* Undo, IActionNotificationWindow* Notify)
{
  {
    // The destructor closes the undo operation even when an adapter throws halfway.
    struct TOper {
      TUndo3D* U;
      explicit TOper(TUndo3D* AU) : U(AU)
      {
        if (U)
          U->BeginOper(TranslateText("Резиновая нить"));
      }
      ~TOper()
      {
        if (U)
          U->EndOper();
      }
      TOper(const TOper&) = delete;
      TOper& operator=(const TOper&) = delete;
    } oper(Undo);
    for (int i = 0; i < FObjs.Count(); ++i)
      FObjs.Items(i)->Apply(Undo, Notify);
  }
  // The adapters hold positions from before the change, so they are used up now; another
  // stretching needs a new Prepare.
  FObjs.Clear();
}

// The projection has to be parallel. In perspective a plane seen edge-on would generally not fall
// on one line of the window, and points at different depths could land on the wrong side of the
// box's edge.
void AimElasticCamera(TCamera3D& Camera, const TVector3d& ViewDir, const TVector3d& Up)
{
  Camera.SetTrackBall(true);
  Camera.SetPerspective(false);
  // The look-at matrix turns its target onto the eye's +z: the camera looks the other way.
  Camera.SetRotation(MatrixToQuaternion(CreateLookAtMatrix(ZeroVector, -ViewDir, Up)));
}

// ---- moving ----

bool TMovingElasticObject::Accept(TObject3D* Obj, const TElasticRect& Rect)
{
  TVector3d mn, mx;
  // The global matrix first (MultiplyMatrices(A, B) applies B first).
  const TMatrix4 m = MultiplyMatrices(Rect.Camera->WindowTransformMatrix(), Obj->GlobalMatrix());
  // The matrix leads from the object straight to the window, so the extents can be compared with
  // the box. An object without extents is refused.
  if (!Obj->CalculateGabarits(mn, mx, m))
    return false;
  // Strict and without Eps, unlike PosInRect: in a box from 100 to 500 an object from 100 to 300
  // is refused and left to the later classes, while one from 101 to 300 is moved.
  return Rect.ScreenMin.x < mn.x && Rect.ScreenMin.y < mn.y && mx.x < Rect.ScreenMax.x && mx.y < Rect.ScreenMax.y;
}

void TMovingElasticObject::Draw(TRenderer* RD)
{
  // Only the drawing is shifted; the object keeps its place until Apply.
  RD->PushObjectMatrix(CreateTranslationMatrixV(FMove));
  RD->DrawObj(FObj);
  RD->PopObjectMatrix();
}

namespace {

// A global displacement as a translation in the object's owner frame.
TVector3d InOwnerFrame(TObject3D* Obj, const TVector3d& Dir)
{
  // Translate works in the owner's frame. Under an owner turned by +90 degrees about Z, a global
  // move of (10, 0, 0) becomes (0, -10, 0). Without an owner the global direction already fits.
  return Obj->Owner() ? Obj->Owner()->NGlobalToObject(Dir) : Dir;
}

} // namespace

void TMovingElasticObject::Apply(TUndo3D* Undo, IActionNotificationWindow* /*Notify*/)
{
  // Leaves before the undo record, so a zero move adds nothing to it.
  if (IsZeroVector(FMove))
    return;
  if (Undo)
    Undo->Transforming(FObj);
  FObj->Translate(InOwnerFrame(FObj, FMove));
}

// ---- 3D lines ----

namespace {

TObjMoveMode ModeOf(bool In1, bool In2)
{
  return In1 && In2 ? mmMove : (In1 ? mmPos1 : (In2 ? mmPos2 : mmNone));
}

} // namespace

bool TLine3DElasticObject::Accept(TObject3D* Obj, const TElasticRect& Rect)
{
  auto* line = dynamic_cast<TLine3D*>(Obj);
  if (!line)
    return false;
  // The ends are kept in global coordinates as they were at the start, so each preview and the
  // final change are worked out from the same base.
  FPos1 = line->ObjectToGlobal(line->Pos1());
  FPos2 = line->ObjectToGlobal(line->Pos2());
  FMoveMode = ModeOf(Rect.PosInRect(FPos1), Rect.PosInRect(FPos2));
  return FMoveMode != mmNone;
}

void TLine3DElasticObject::Draw(TRenderer* RD)
{
  RD->SetColor(FObj->DrawColor());
  TVectorList pts;
  pts.Add(FMoveMode == mmPos1 || FMoveMode == mmMove ? FPos1 + FDir : FPos1);
  pts.Add(FMoveMode == mmPos2 || FMoveMode == mmMove ? FPos2 + FDir : FPos2);
  RD->DrawLines(&pts);
}

void TLine3DElasticObject::Apply(TUndo3D* Undo, IActionNotificationWindow* /*Notify*/)
{
  auto* line = static_cast<TLine3D*>(FObj);
  if (Undo)
    Undo->Changing(line);
  // A single caught end is written back in the line's own frame. When both are caught the whole
  // line is translated, which leaves its end coordinates as they are. With the default classes
  // that happens for a line touching the box's edge, since the strict test of TMovingElasticObject
  // refused it.
  switch (FMoveMode) {
  case mmPos1:
    line->SetPos1(line->GlobalToObject(FPos1 + FDir));
    break;
  case mmPos2:
    line->SetPos2(line->GlobalToObject(FPos2 + FDir));
    break;
  case mmMove:
    line->Translate(InOwnerFrame(line, FDir));
    break;
  case mmNone:
    break;
  }
  line->Build();
}

// ---- dimensions ----

TSize3DElasticObject::TSize3DElasticObject(TObject3D* Obj) : TElasticObject(Obj) {}

TSize3DElasticObject::~TSize3DElasticObject() = default;

bool TSize3DElasticObject::Accept(TObject3D* Obj, const TElasticRect& Rect)
{
  auto* size = dynamic_cast<TSize3D*>(Obj);
  if (!size)
    return false;
  FPos1 = size->ObjectToGlobal(ZeroVector);
  FPos2 = size->ObjectToGlobal(TVector3d(size->Size(), 0, 0));
  FMoveMode = ModeOf(Rect.PosInRect(FPos1), Rect.PosInRect(FPos2));
  return FMoveMode != mmNone;
}

// Fits S to the displaced ends, reading the orientation from the original dimension. S is the
// temporary copy during preview and the original itself in Apply.
void TSize3DElasticObject::UpdateSize(TSize3D* S)
{
  const TVector3d a = FMoveMode == mmPos1 || FMoveMode == mmMove ? FPos1 + FDir : FPos1;
  const TVector3d b = FMoveMode == mmPos2 || FMoveMode == mmMove ? FPos2 + FDir : FPos2;
  const TVector3d d = b - a;
  // Coinciding ends give no direction, so S keeps its former size and place.
  if (d.Length() <= Eps)
    return;
  auto* own = static_cast<TSize3D*>(FObj);
  // Turned into the owner's frame, where position and rotation are set. Ends at 0 and 400 with the
  // second moved by 50 give a size of 450.
  TVector3d dl = own->NGlobalToLocal(d);
  S->SetSize(dl.Length());
  dl.Normalize();
  // Must be read before SetRotMatrix, because in Apply that call turns the very object the axis
  // comes from.
  const TVector3d yl = own->NObjectToLocal(YAxis);
  S->SetPosition(own->Owner() ? own->Owner()->GlobalToObject(a) : a);
  S->SetRotMatrix(CreateOrientMatrix(dl / yl, yl));
}

void TSize3DElasticObject::Draw(TRenderer* RD)
{
  // The copy is made at the first preview and reused; the scene's own dimension stays unchanged
  // while dragging.
  if (!FTempSize) {
    FTempSize = TObject3D::CreateTemp<TSize3D>(RD->DS());
    FTempSize->SetLength(static_cast<TSize3D*>(FObj)->Length());
  }
  UpdateSize(FTempSize.get());
  FTempSize->Build();
  RD->DrawObj(FTempSize.get());
}

void TSize3DElasticObject::Apply(TUndo3D* Undo, IActionNotificationWindow* /*Notify*/)
{
  if (Undo)
    Undo->Changing(FObj);
  UpdateSize(static_cast<TSize3D*>(FObj));
  FObj->Build();
}

// ---- fastener blocks ----

bool TFastenerBlockElasticObject::Accept(TObject3D* Obj, const TElasticRect& Rect)
{
  auto* block = dynamic_cast<TFurnBlock*>(Obj);
  // Only the origin decides, so the block may be accepted while its parts lie partly outside the
  // box.
  return block && block->IsFastener() && Rect.PosInRect(block->ToGlobal(ZeroVector));
}

void TFastenerBlockElasticObject::Apply(TUndo3D* Undo, IActionNotificationWindow* /*Notify*/)
{
  if (Undo)
    Undo->Transforming(FObj);
  // Moves the block and then each direct part back by the same amount. With a move of 30 a part
  // ends at +30 - 30 = 0, and its own adapter, which comes later in the list, adds the 30 if the
  // box caught it. Parts no adapter took therefore stay where they were.
  FObj->TranslateGCS(FMove);
  T3DObjectList* list = FObj->AsList();
  for (int i = 0; i < list->Count(); ++i) {
    TObject3D* child = list->GetObjectByIndex(i);
    if (Undo)
      Undo->Transforming(child);
    child->TranslateGCS(-FMove);
  }
}

// ---- openings ----

bool TAnimationElasticObject::Accept(TObject3D* Obj, const TElasticRect& Rect)
{
  auto* block = dynamic_cast<TAnimBlock3D*>(Obj);
  if (!block || !block->HasAnimation())
    return false;
  // Both axis points are kept in global coordinates, and each is tested by itself, so the axis can
  // be moved as a whole or turned by one end.
  FAxisStart = block->ToGlobal(block->AnimationIfAny()->AxisStart());
  FAxisEnd = block->ToGlobal(block->AnimationIfAny()->AxisEnd());
  FMoveAxisStart = Rect.PosInRect(FAxisStart);
  FMoveAxisEnd = Rect.PosInRect(FAxisEnd);
  return FMoveAxisStart || FMoveAxisEnd;
}

void TAnimationElasticObject::Apply(TUndo3D* Undo, IActionNotificationWindow* /*Notify*/)
{
  auto* block = static_cast<TAnimBlock3D*>(FObj);
  if (Undo)
    Undo->Changing(block);
  TFurnAnimation* anim = block->Animation();
  // An end outside the box is not written at all; a caught one is converted back into the block's
  // frame after the displacement.
  if (FMoveAxisStart)
    anim->SetAxisStart(block->ToObject(FAxisStart + FMove));
  if (FMoveAxisEnd)
    anim->SetAxisEnd(block->ToObject(FAxisEnd + FMove));
}

// ---- boolean operations ----

bool TCSGElasticObject::Accept(TObject3D* Obj, const TElasticRect& /*Rect*/)
{
  // The box is ignored: an operation needs its rebuild wherever it lies.
  return Obj && Obj->Is<TCSGOperation>();
}

// Nested operations come out right because the driver queues an inner one before the one that
// contains it, so each rebuild finds its operands finished. Nothing is recorded for undo here.
void TCSGElasticObject::Apply(TUndo3D* /*Undo*/, IActionNotificationWindow* /*Notify*/)
{
  FObj->Build();
}
