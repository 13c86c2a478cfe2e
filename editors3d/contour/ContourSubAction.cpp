/*
 * Gives the contour tools their common behaviour: snapping, the current point and ortho tracking
 * go to the owning editor, and new elements go into its edited contour. Tools that change existing
 * elements keep a list of originals paired with working copies; dragging alters the copies, and
 * ApplyEdits writes them back. Start empties that list, so it must be filled afterwards, and Stop
 * drops whatever was not applied.
 */
#include "editors3d/contour/ContourSubAction.h"

#include "geometry/Matrix3D.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Edge3D.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/Object3D.h"

#include <cmath>

// ---- the base of every tool ----

TContourSubAction::~TContourSubAction()
{
  // The preview goes with the tool.
  if (TDesigner3D* ds = DS())
    ds->Repaint();
}

void TContourSubAction::Start()
{
  TBaseAction::Start();
  SetShowPoints(true);
  SetCursor(acPointer);
  FOrtho2DActive = true;
}

// Gives null when the direct owner is no editor, and the forwarding methods use the result
// unchecked, so a tool with another kind of owner has to override this, as TContourNestedAction
// does.
TContourEditorAction* TContourSubAction::GetEditor() { return dynamic_cast<TContourEditorAction*>(OwnerAction()); }

void TContourSubAction::MouseMove(TShiftState Shift, int x, int y)
{
  TContourEditorAction* editor = GetEditor();
  if (NoneMouseBtnDown() && PointAvailable() && FOrtho2DActive) {
    const TVector3d p = TransformPoint(GetPos3(), editor->InvObjMatrix());
    editor->ActivateTempOrthoPoint(T2DPoint(p.x, p.y));
  }
  // CurPoint2D repaints only when the alignment switches on or off, so while a temporary point is
  // active each move asks for a repaint here.
  if (editor->TempOrthoPointActive())
    DS()->Repaint();
  TBaseAction::MouseMove(Shift, x, y);
}

bool TContourSubAction::FindBindingPoint(const TPoint& Cur, double Distance, TVector3d& Pos,
                                         TBindPointType& PointType, TParamAnchor* Anchor)
{
  return GetEditor()->FindBindingPoint(Cur, Distance, Pos, PointType, Anchor);
}

bool TContourSubAction::FindPointOnEdge(const TVector3d& Src, TVector3d& Pos)
{
  return GetEditor()->FindPointOnEdge(Src, Pos);
}

bool TContourSubAction::FindEdgeMiddle(const TPoint& Cur, TVector3d& Pos, TParamAnchor* Anchor)
{
  return GetEditor()->FindEdgeMiddle(Cur, Pos, Anchor);
}

T3DEdge* TContourSubAction::FindEdge(const TPoint& CursorPos) { return GetEditor()->FindEdge(CursorPos); }

namespace {

// The options' active colour applies to new elements when the edited object is drawn
// in another colour.
bool ActiveColorApplies(TContourEditorAction* Editor, TActionOptions* Options, bool UseActiveColor)
{
  return UseActiveColor && Editor->EditObject() && Options->ActiveColor() != ColorNotSet &&
         Editor->EditObject()->Color() != Options->ActiveColor();
}

} // namespace

void TContourSubAction::AddElem(std::unique_ptr<T2DElement> Elem, bool Notify, bool UseActiveColor)
{
  if (!Elem)
    return;
  if (Elem->IsList()) {
    // The list overload stores copies, so Elem still owns the list and frees it on return.
    AddElem(Elem->AsList(), Notify, UseActiveColor);
    return;
  }
  if (ActiveColorApplies(GetEditor(), Options(), UseActiveColor))
    Elem->SetColor(Options()->ActiveColor());
  EditContour()->Add(Elem.release());
  if (Notify)
    ContourChanged();
}

void TContourSubAction::AddElem(T2DElemList& List, bool Notify, bool UseActiveColor)
{
  const bool colour = ActiveColorApplies(GetEditor(), Options(), UseActiveColor);
  for (int i = 0; i < List.Count(); ++i)
    if (T2DElement* e = List[i]) {
      // The colour is set on the caller's element before it is copied, so the caller's list is
      // recoloured as well.
      if (colour)
        e->SetColor(Options()->ActiveColor());
      EditContour()->AddCopy(*e);
    }
  if (Notify)
    ContourChanged();
}

std::unique_ptr<T2DLine> TContourSubAction::PickLine()
{
  TContourEditorAction* editor = GetEditor();
  std::unique_ptr<T2DLine> result;
  const double mm = editor->MMPerPixel();
  double distance = ActiveAction()->EdgeSearchDistance();
  if (T2DElement* e = FindCurElem(); e && e->IsLine()) {
    result = std::make_unique<T2DLine>(e->AsLine().Pos1, e->AsLine().Pos2);
    if (mm > 0)
      distance = (e->DistanceToPoint(CurPoint2D()) - Eps) / mm;
  }
  if (distance > 0 && Model()) {
    T3DEdge* edge = DS()->FindEdge(Model(), MousePos(), distance, [](T3DEdge*) { return true; }, true);
    if (edge && edge->Count() == 2) {
      const TVector3d a = TransformPoint(edge->GetGVertices(0), editor->InvObjMatrix());
      const TVector3d b = TransformPoint(edge->GetGVertices(1), editor->InvObjMatrix());
      if (!result)
        result = std::make_unique<T2DLine>();
      result->Pos1 = T2DPoint(a.x, a.y);
      result->Pos2 = T2DPoint(b.x, b.y);
    }
  }
  return result;
}

// The selection is cleared first, while Elem is still in its list. No notification is sent, so the
// caller has to call ContourChanged.
void TContourSubAction::DeleteElem(T2DElement* Elem)
{
  TContourEditorAction* editor = GetEditor();
  editor->SetElemSelected(Elem, false);
  if (editor->AuxContour()->IndexOf(Elem) >= 0)
    editor->AuxContour()->Delete(Elem);
  else
    EditContour()->Delete(Elem);
}

// ---- nested tools and drawing tools ----

TContourEditorAction* TContourNestedAction::GetEditor()
{
  for (TBaseAction* a = OwnerAction(); a; a = a->OwnerAction())
    if (auto* editor = dynamic_cast<TContourEditorAction*>(a))
      return editor;
  return nullptr;
}

void TAddSubAction::Start()
{
  TContourSubAction::Start();
  GetEditor()->ClearSelection();
}

// ---- editing through working copies ----

TEditedObject::TEditedObject(T2DElement* Original)
  : OrigObj(Original), NewObj(Original->MakeCopy()), ArcAngle(Original->IsArc() ? Original->AsArc().ArcAngle() : 0)
{
}

void TEditedObject::Revert() { NewObj->Assign(*OrigObj); }

void TObjListEditSubAction::Start()
{
  TContourSubAction::Start();
  FDrawNewElems = true;
  FEditList.clear();
}

void TObjListEditSubAction::Stop()
{
  FEditList.clear();
  TContourSubAction::Stop();
}

void TObjListEditSubAction::AfterDrawModel(TRenderer* Renderer)
{
  TContourSubAction::AfterDrawModel(Renderer);
  for (const auto& o : FEditList)
    DrawSelectedElem(*o->OrigObj);
  if (FDrawNewElems)
    DrawNewElems();
}

// Entries are held by pointer, so the result stays valid while the list grows, until it is
// cleared. Elem is only borrowed and must outlive the entry.
TEditedObject* TObjListEditSubAction::AddEditObject(T2DElement* Elem)
{
  FEditList.push_back(std::make_unique<TEditedObject>(Elem));
  return FEditList.back().get();
}

void TObjListEditSubAction::ApplyEdits(bool AsCopies, bool Notify)
{
  TContourEditorAction* editor = GetEditor();
  editor->SetCurElem(nullptr);
  for (const auto& o : FEditList) {
    // A copy edited down to nothing is not written back.
    if (o->NewObj->ObjLength() <= Eps)
      continue;
    if (AsCopies) {
      EditContour()->AddCopy(*o->NewObj);
    } else {
      // Assigning keeps the original element in its place in the contour, so pointers to it still
      // hold.
      o->OrigObj->Assign(*o->NewObj);
      if (editor->OnElemChanged)
        editor->OnElemChanged(o->OrigObj);
    }
  }
  if (Notify)
    ContourChanged();
}

void TObjListEditSubAction::DrawNewElems()
{
  for (const auto& o : FEditList)
    DrawDynamicElem(*o->NewObj);
}

void TObjListEditSubAction::RevertAll()
{
  for (const auto& o : FEditList)
    o->Revert();
  DS()->Repaint();
}

// M acts on the copies as they are now, not on the originals. A dragging tool calls RevertAll
// first; without it, offsets of 5 and then 8 would add up to 13.
void TObjListEditSubAction::TransformAll(const T2DMatrix& M)
{
  for (const auto& o : FEditList)
    o->NewObj->Transform(M);
  DS()->Repaint();
}

// ---- dragging an end point ----

bool TPointEditSubAction::EditPoint(const T2DPoint& P)
{
  ClearEditList();
  FSrcPos = P;
  TEditedContour* contour = EditContour();
  for (int i = 0; i < contour->Count(); ++i) {
    T2DElement* e = (*contour)[i];
    if (!e)
      continue;
    auto near = [&](const T2DPoint& q) { return PointDistance2D(q, P) < Eps; };
    if (e->IsLine()) {
      const T2DLine& l = e->AsLine();
      if (near(l.Pos1)) {
        AddEditObject(e)->PointType = epLine1;
        // The far end stays put, so it serves as an ortho point the dragged end can line up with.
        AddOrthoPoint(l.Pos2);
      }
      if (near(l.Pos2)) {
        AddEditObject(e)->PointType = epLine2;
        AddOrthoPoint(l.Pos1);
      }
    } else if (e->IsArc()) {
      if (near(e->AsArc().Pos1))
        AddEditObject(e)->PointType = epArc1;
      if (near(e->AsArc().Pos2))
        AddEditObject(e)->PointType = epArc2;
    } else if (e->IsCircle() && near(e->AsCircle().Center)) {
      AddEditObject(e)->PointType = epCircleCenter;
    }
  }
  return EditCount() > 0;
}

void TPointEditSubAction::MouseMove(TShiftState Shift, int x, int y)
{
  TObjListEditSubAction::MouseMove(Shift, x, y);
  const T2DPoint p = CurPoint2D();
  for (const auto& o : FEditList) {
    T2DElement* e = o->NewObj.get();
    switch (o->PointType) {
    case epMove:
    case epCircleCenter:
      // The offset is counted from the starting point, so the copy goes back to the original
      // first; the line cases set an absolute position and need no revert.
      o->Revert();
      e->Move(p - FSrcPos);
      break;
    case epLine1:
      if (p != e->AsLine().Pos2)
        e->AsLine().Pos1 = p;
      break;
    case epLine2:
      if (p != e->AsLine().Pos1)
        e->AsLine().Pos2 = p;
      break;
    case epArc1:
      if (p != e->AsArc().Pos2) {
        e->AsArc().Pos1 = p;
        // The sweep was taken from the original when the arc was caught, so repeated moves do not
        // make it drift.
        e->AsArc().CalcCenter(o->ArcAngle);
      }
      break;
    case epArc2:
      if (p != e->AsArc().Pos1) {
        e->AsArc().Pos2 = p;
        e->AsArc().CalcCenter(o->ArcAngle);
      }
      break;
    default: break;
    }
  }
  DS()->Repaint();
}

void TPointEditSubAction::Click()
{
  TObjListEditSubAction::Click();
  // The copies are written back before Finish, since Stop empties the list.
  ApplyEdits(false, true);
  Finish();
}
