/*
 * Turns 3D objects into drafting elements: takes a view matrix from the designer's camera, feeds
 * edges and triangles to a hidden-line model, and writes what comes back into a drawing buffer.
 * Draw builds a tree of rectangles that mirrors the object lists; the tree fills the line model,
 * gets its lines back by owner, joins them and draws itself, in that order. The rectangles share
 * the drawer's parameters, colour cache, outline detector and cancel flag, which long steps check
 * between their parts. Guards put the camera back and unlock the renderer on the way out. Two
 * small drawers for a contour and a sphere stand apart from this path.
 */
#include "drawings/sheets/ObjectViews.h"

#include "draft2d/base/EditorContext.h"
#include "draft2d/elements/ElemContours.h"
#include "draft2d/elements/Primitives.h"
#include "draft2d/elements/Structures.h"
#include "draft2d/model/OblBufer.h"
#include "drawings/settings/CreateDrawingsParams.h"
#include "drawings/drawers/DrawingCalc.h"
#include "drawings/DrawingError.h"
#include "drawings/drawers/HoleDrawers.h"
#include "drawings/drawers/SizeDrawers.h"
#include "furniture/FurnPanel.h"
#include "furniture/FurnitureModel.h"
#include "geometry/ContourBoolean.h"
#include "geometry/ContourCompare.h"
#include "geometry/Element2D.h"
#include "kernel3d/CSG.h"
#include "kernel3d/Camera3D.h"
#include "kernel3d/Construction3D.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Extrusion.h"
#include "kernel3d/Layer3D.h"
#include "kernel3d/LightSource.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/ObjectList3D.h"
#include "kernel3d/Renderer.h"
#include "kernel3d/Trajectory.h"
#include "kernel3d/TriMesh.h"
#include "services/Localization.h"
#include "kernel3d/BoundaryDetection.h"

#include <algorithm>
#include <cmath>
#include <optional>

using DrawingRules::TDrawingCalc;

namespace {

// Triangle lists of a face with more than this many triangles get their outline drawn.
constexpr int OutlineMinTriangles = 6;
constexpr TColor TextureMarkColor = 0x808080;

Pnt ToPnt(const TVector3d& P) { return {P.x, P.y}; }
Pnt ToPnt(const T2DPoint& P) { return {P.x, P.y}; }
T2DPoint XY(const TVector3d& P) { return {P.x, P.y}; }

// Only x and y are compared, so a line running straight into the depth of the view counts as flat
// however long it is in z.
bool FlatInPlane(const THLLine& L)
{
  return std::fabs(L.Pos2.x - L.Pos1.x) < Eps && std::fabs(L.Pos2.y - L.Pos1.y) < Eps;
}

// The report of part K of N of a step, mapped into that part's share.
THLProgressEvent Share(const THLProgressEvent& P, int K, int N)
{
  // An empty event stays empty, so a callee can still test whether anyone listens.
  if (!P)
    return {};
  // Part 1 of 4 at 50 percent reports 100 / 4 * 1 + 50 / 4 = 37.5. The callers pass the size of
  // the list they loop over, so N is never 0 when this runs.
  return [P, K, N](double Percent, bool& Cancel) { P(100.0 / N * K + Percent / N, Cancel); };
}

// Lines, arcs and circles are written; an element of another kind adds nothing to the buffer.
void WriteElement(TOblBufer& B, const T2DElement& E, int LineType, TPColor Color)
{
  switch (E.ElType()) {
  case etLine: {
    const auto& l = static_cast<const T2DLine&>(E);
    AddLin(B, TLinSpec{.Color = Color, .LineType = LineType, .Seg = {ToPnt(l.Pos1), ToPnt(l.Pos2)}});
    break;
  }
  case etArc: {
    TDugSpec s{.Color = Color, .LineType = LineType};
    T2DArcToDug(static_cast<const T2DArc&>(E), s.Arc);
    AddDug(B, s);
    break;
  }
  case etCircle: {
    TOkrSpec s{.Color = Color, .LineType = LineType};
    T2DCircleToOkr(static_cast<const T2DCircle&>(E), s.Circle);
    AddOkr(B, s);
    break;
  }
  default:
    break;
  }
}

void WriteLine(TOblBufer& B, const THLLine& L, int LineType, TPColor Color)
{
  AddLin(B, TLinSpec{.Color = Color, .LineType = LineType, .Seg = {ToPnt(L.Pos1), ToPnt(L.Pos2)}});
}

// Moves every element of Src to the end of Dest.
void MoveElements(T2DElemList& Src, T2DElemList& Dest)
{
  // Taking from the front keeps the elements in their order.
  while (Src.Count() > 0)
    Dest.Add(Src.Extract(0));
}

// A and B may be any two opposite corners or the ends of a line, in either order. The extents must
// start inverted (huge minimum, minus huge maximum) for the first call to set them.
void Grow(T2DPoint& Mn, T2DPoint& Mx, const T2DPoint& A, const T2DPoint& B)
{
  Mn.x = std::min({Mn.x, A.x, B.x});
  Mn.y = std::min({Mn.y, A.y, B.y});
  Mx.x = std::max({Mx.x, A.x, B.x});
  Mx.y = std::max({Mx.y, A.y, B.y});
}

} // namespace

// ---- guards

TCameraGuard::TCameraGuard(TDesigner3D& DS) : FDS(DS)
{
  TCamera3D* cam = DS.Camera();
  if (!cam)
    return;
  FSaved = cam->View() ? std::make_unique<TCamera3D>(cam->View()) : std::make_unique<TCamera3D>(&DS);
  FSaved->Assign(cam);
}

TCameraGuard::~TCameraGuard()
{
  try {
    Restore();
  } catch (...) {
    // A destructor has no caller to report to; the camera stays as it is.
  }
}

// Runs at most once with effect: an explicit call leaves nothing for the destructor to do.
void TCameraGuard::Restore()
{
  if (!FSaved)
    return;
  // The saved state leaves the member before Assign, so a throw there does not make the destructor
  // try again.
  std::unique_ptr<TCamera3D> saved = std::move(FSaved);
  if (TCamera3D* cam = FDS.Camera())
    cam->Assign(saved.get());
}

// The renderer is looked up once and kept, so the unlock goes to the same one that was locked.
TRenderLockGuard::TRenderLockGuard(TDesigner3D& DS) : FRender(DS.Render())
{
  if (FRender)
    FRender->LockUpdate();
}

TRenderLockGuard::~TRenderLockGuard()
{
  if (FRender)
    FRender->UnLockUpdate();
}

// For avCamera both references are left as the caller set them; a new TObjViewDrawer therefore
// keeps its zeros.
void ViewTypeAngles(TAssemblyViewType ViewType, double& AngleX, double& AngleY)
{
  switch (ViewType) {
  case avFront: AngleX = 0, AngleY = 0; break;
  case avBack: AngleX = 0, AngleY = 180; break;
  case avLeft: AngleX = 0, AngleY = 90; break;
  case avRight: AngleX = 0, AngleY = -90; break;
  case avTop: AngleX = 90, AngleY = 0; break;
  case avBottom: AngleX = -90, AngleY = 0; break;
  case avStandart: AngleX = 20, AngleY = -20; break;
  case avCamera: break;
  }
}

// ---- TObjectViewRect

TObjectViewRect::TObjectViewRect(TObjectViewRect* AOwner, TObject3D* AObj, TObjViewDrawer* AViewDrawer)
    : FViewDrawer(AOwner ? AOwner->FViewDrawer : AViewDrawer), FOwner(AOwner), Obj(AObj)
{
}

TObjectViewRect::~TObjectViewRect() = default;

void TObjectViewRect::AddObjects(const T3DObjectList& List)
{
  TList3D items;
  items.AddList(&List);
  AddObjects(items);
}

// Builds the tree depth first. An object skipped here takes its whole subtree with it, because the
// recursion starts only after its rectangle exists.
void TObjectViewRect::AddObjects(const TList3D& List)
{
  // Dimensions are gathered at the top of the tree whatever their depth, so they are drawn with
  // the root and not inside an object's block.
  TObjectViewRect* root = this;
  while (root->FOwner)
    root = root->FOwner;
  RectList.reserve(RectList.size() + static_cast<size_t>(List.Count()));
  for (TObject3D* o : List) {
    if (!o)
      continue;
    if (!o->Visible() && !FViewDrawer->FAddHidden)
      continue;
    if (o->ClassType() == &TModelLimits::ClassInfo || o->Is<TAuxLine3D>() || o->Is<TLightSource>())
      continue;
    if (o->IsList() && o->AsList()->GetCount() == 0)
      continue;
    if (o->Is<TSize3D>()) {
      root->Sizes.Add(o);
      continue;
    }
    auto rect = std::make_unique<TObjectViewRect>(this, o, FViewDrawer);
    TObjectViewRect* r = rect.get();
    RectList.push_back(std::move(rect));
    // The view's flat list holds plain pointers to rectangles owned by the tree. They survive
    // growth of RectList because the vector moves the unique pointers and not the rectangles.
    // Parents come before their children.
    FViewDrawer->FRectList.push_back(r);
    if (o->IsList())
      r->AddObjects(*o->AsList());
  }
}

// Draw calls this twice on the root: first for edges alone, then for triangles and outlines.
// Children go before the object itself, and a plain list adds nothing of its own.
void TObjectViewRect::AddObjectsToHL(THLModel& HL, const THLProgressEvent& AOnProgress, bool OnlyEdges)
{
  const bool csg = Obj && Obj->Is<TCSGOperation>();
  // The members of a Boolean operation hold its result together: the operation feeds
  // their triangles once, as one body, so that they are not taken twice.
  if (!(csg && !OnlyEdges)) {
    const int n = static_cast<int>(RectList.size());
    for (int k = 0; k < n; ++k) {
      RectList[static_cast<size_t>(k)]->AddObjectsToHL(HL, Share(AOnProgress, k, n), OnlyEdges);
      if (FViewDrawer->FCancel)
        return;
    }
  }
  if (Obj && (!Obj->IsList() || csg)) {
    const TMvrModelViewParams& p = FViewDrawer->FParams;
    if (OnlyEdges) {
      // Fasteners give edges only as FastDrawStyle asks: with fdsBodyAndHoles in any case, with
      // fdsOnlyBody only when the mesh has no triangle lists that could show the body.
      if (Obj->Is<TFastener>()) {
        const bool noLists = Obj->IsMesh() && Obj->AsMesh()->TriListsCount() == 0;
        if (p.FastDrawStyle == fdsBodyAndHoles || (p.FastDrawStyle == fdsOnlyBody && noLists))
          HL.AddObjectEdges(Obj);
      } else if (!Obj->Is<TExtrusionBody>() && !csg) {
        // Extrusions and Boolean operations are left out of the edge pass; their lines come from
        // AddOutlines in the triangle pass. Trajectory bodies get both.
        HL.AddObjectEdges(Obj);
      }
    } else {
      HL.AddObject(Obj);
      if (Obj->Is<TTrajectoryBody>() || csg || Obj->Is<TExtrusionBody>())
        AddOutlines(HL);
    }
  }
  if (AOnProgress) {
    // The local flag can be dropped, because the drawer's own Progress has already stored a
    // request to stop in FCancel.
    bool cancel = false;
    AOnProgress(100, cancel);
  }
}

// Adds the boundary lines that the detector finds in the larger triangle lists of Obj and of
// everything nested in it. HL.TransformationMatrix must be set before this runs.
void TObjectViewRect::AddOutlines(THLModel& HL)
{
  std::vector<TTriMesh*> meshes;
  // A std::function is used because the lambda has to call itself for nested lists.
  const std::function<void(TObject3D*)> collect = [&](TObject3D* o) {
    if (o->IsMesh())
      meshes.push_back(o->AsMesh());
    if (o->IsList()) {
      T3DObjectList* l = o->AsList();
      for (int i = 0; i < l->GetCount(); ++i)
        collect(l->GetObjectByIndex(i));
    }
  };
  collect(Obj);
  TBoundaryDetection& bd = FViewDrawer->Boundary();
  // The detector takes faces whose normal has a positive z as the front ones; depth
  // grows with z in the view, so it sees the view with z turned back and the points
  // come back turned again.
  const TMatrix4 flip = CreateScaleMatrix(1, 1, -1);
  bd.SetTransformMatrix(MultiplyMatrices(flip, HL.TransformationMatrix));
  for (TTriMesh* mesh : meshes) {
    for (int i = 0; i < mesh->TriListsCount(); ++i) {
      TTriangleList* list = mesh->GetTriList(i);
      if (list->Count() <= OutlineMinTriangles)
        continue;
      try {
        bd.Render(list);
      } catch (...) {
        // An outline is an addition to the edges: a list that fails leaves none.
        continue;
      }
      const std::vector<TBDLine>& lines = bd.Boundary();
      HL.SetLinesCapacity(HL.LineCount() + static_cast<int>(lines.size()));
      for (const TBDLine& l : lines) {
        const TVector3d a{l.V1.x, l.V1.y, -l.V1.z}, b{l.V2.x, l.V2.y, -l.V2.z};
        // A line that shrinks to a point in the drawing plane is left out. The mesh is recorded as
        // the owner, and by that owner AddHLLinesToRects later finds the rectangle.
        if (std::fabs(b.x - a.x) >= Eps || std::fabs(b.y - a.y) >= Eps)
          HL.AddLine(a, b, false, mesh);
      }
    }
  }
}

void TObjectViewRect::AddHLLine(THLLine* HLLine, bool Visible)
{
  if (!HLLine || FlatInPlane(*HLLine))
    return;
  HLLine->UpdateData();
  (Visible ? VisibleLines : HiddenLines).Add(HLLine);
}

// With OptimizeInBlocks the children are joined first, each within its own lines; without it only
// the lines held by this rectangle are touched.
bool TObjectViewRect::OptimizeLines(const THLProgressEvent& OnProgress, bool OptimizeInBlocks)
{
  if (OptimizeInBlocks) {
    const int n = static_cast<int>(RectList.size());
    for (int k = 0; k < n; ++k) {
      if (!RectList[static_cast<size_t>(k)]->OptimizeLines(Share(OnProgress, k, n), true) || FViewDrawer->FCancel)
        return false;
    }
  }
  int counter = 0;
  return OptimizeOwn(OnProgress, counter);
}

bool TObjectViewRect::OptimizeOwn(const THLProgressEvent& OnProgress, int& Counter)
{
  // A reference and not a copy: the flag can turn true inside a joining step, when its progress
  // report asks to stop.
  bool& cancelled = FViewDrawer->FCancel;
  const THLProgressEvent step = [&](double Percent, bool& Cancel) {
    // Each counted step is worth ten percent: with Counter at 5, a step at 50 percent reports 5 *
    // 10 + 50 / 10 = 55.
    if (OnProgress)
      OnProgress(Counter * 10 + Percent / 10, Cancel);
  };
  // Visible lines colour by colour: lines of different colours are never joined.
  std::vector<THLLine*> rest = std::move(VisibleLines.Items());
  // The vector was moved out above, so the list is cleared to give it a known empty state before
  // lines are added back.
  VisibleLines.Clear();
  while (!rest.empty() && !cancelled) {
    // The last line's colour picks the group, so each round removes at least that line and the
    // loop ends. With owners coloured red, blue, red the first round takes both red lines and the
    // second the blue one.
    const TColor c = FViewDrawer->OwnerColor(rest.back()->Owner);
    std::vector<THLLine*> group, keep;
    for (size_t i = rest.size(); i-- > 0;)
      (FViewDrawer->OwnerColor(rest[i]->Owner) == c ? group : keep).push_back(rest[i]);
    // The backward scan filled keep in reverse; this restores the original order for the next
    // round.
    std::reverse(keep.begin(), keep.end());
    rest = std::move(keep);
    THLLines g(std::move(group));
    g.FuseByPointKD(step);
    if (!cancelled)
      g.FuseByLinesKD(step);
    if (!cancelled) {
      T2DElemList arcs;
      g.FuseLinesToArcsAndCircles(step, arcs);
      MergeOverlappingElems(arcs);
      MoveElements(arcs, VisibleArcs);
    }
    // Lines of the group go back even after a cancel, so a stopped run does not lose them.
    for (THLLine* l : g.Items())
      VisibleLines.Add(l);
  }
  // What a cancel left unjoined stays as it was.
  for (THLLine* l : rest)
    VisibleLines.Add(l);
  // The visible part counts as four steps however many colours it had, so the hidden part starts
  // reporting at 40 percent.
  Counter += 4;
  if (cancelled)
    return false;

  HiddenLines.FuseByPointKD(step);
  ++Counter;
  if (cancelled)
    return false;
  HiddenLines.FuseByLinesKD(step);
  ++Counter;
  if (cancelled)
    return false;
  HiddenLines.FuseLinesToArcsAndCircles(step, HiddenArcs);
  ++Counter;
  if (cancelled)
    return false;
  MergeOverlappingElems(HiddenArcs);

  if (VisibleLines.Count() > 0 && HiddenLines.Count() > 0)
    VisibleLines.RemoveInvisibleUnderVisible(HiddenLines);
  if (VisibleArcs.Count() > 0 && HiddenArcs.Count() > 0) {
    // Going backwards keeps the indices still to be visited valid after a Delete.
    for (int h = HiddenArcs.Count() - 1; h >= 0; --h) {
      for (int v = 0; v < VisibleArcs.Count(); ++v) {
        T2DElemList pair;
        // Merging changes the list it is given, so it works on copies and the view's own arcs stay
        // whole.
        pair.Add(HiddenArcs[h]->MakeCopy().release());
        pair.Add(VisibleArcs[v]->MakeCopy().release());
        MergeOverlappingElems(pair);
        // One remaining element equal to the visible arc means the hidden arc added nothing to it
        // and can go. If a visible arc of 0 to 90 degrees and a hidden one of 80 to 120 merge into
        // 0 to 120, the comparison fails and the hidden arc stays.
        if (pair.Count() == 1 && TContourComparator::CompareElems(*pair[0], *VisibleArcs[v])) {
          HiddenArcs.Delete(h);
          // After the deletion index h no longer names the same arc, so the inner loop has to
          // stop.
          break;
        }
      }
    }
  }
  return true;
}

// Children hand over first, so lines from any depth climb level by level until the root holds them
// all.
void TObjectViewRect::MoveLinesToOwner()
{
  for (auto& r : RectList)
    r->MoveLinesToOwner();
  if (!FOwner)
    return;
  for (THLLine* l : VisibleLines.Items())
    FOwner->VisibleLines.Add(l);
  for (THLLine* l : HiddenLines.Items())
    FOwner->HiddenLines.Add(l);
  // Without clearing, DrawLines would write these lines twice, once for the child and once for its
  // owner.
  VisibleLines.Clear();
  HiddenLines.Clear();
  MoveElements(VisibleArcs, FOwner->VisibleArcs);
  MoveElements(HiddenArcs, FOwner->HiddenArcs);
  for (TObject3D* s : Sizes)
    FOwner->Sizes.Add(s);
  Sizes.Clear();
}

bool TObjectViewRect::CalcRect()
{
  bool found = false;
  T2DPoint mn{HugeValue, HugeValue}, mx{-HugeValue, -HugeValue};
  for (auto& r : RectList) {
    // A child that found nothing is passed over; its Min and Max are not computed and would drag
    // the extents towards the origin.
    if (r->CalcRect()) {
      Grow(mn, mx, r->Min, r->Max);
      found = true;
    }
  }
  for (const THLLines* lines : {&VisibleLines, &HiddenLines}) {
    for (const THLLine* l : lines->Items()) {
      Grow(mn, mx, XY(l->Pos1), XY(l->Pos2));
      found = true;
    }
  }
  for (const T2DElemList* arcs : {&VisibleArcs, &HiddenArcs}) {
    for (int i = 0; i < arcs->Count(); ++i) {
      T2DPoint a, b;
      arcs->GetObjects(i)->Gabarits(a, b);
      Grow(mn, mx, a, b);
      found = true;
    }
  }
  // With nothing found, the former extents stay as they were and the caller learns it from the
  // result.
  if (found) {
    Min = mn;
    Max = mx;
    Center = {(mn.x + mx.x) / 2, (mn.y + mx.y) / 2};
  }
  // Set for a rectangle without geometry and for each one in the avStandart view; CalcRectKoef
  // reads it.
  FNotDrawSPC = !(found && FViewDrawer->ViewType() != avStandart);
  return found;
}

void TObjectViewRect::DrawLines(const THLProgressEvent& OnProgress, const TMatrix4& TransformationMatrix)
{
  TOblBufer& buf = *BlockBufer;
  const TMvrModelViewParams& p = FViewDrawer->FParams;
  for (auto& child : RectList) {
    TObject3D* o = child->Obj;
    // Members of a Boolean operation and layers get no block even when blocks are asked for; their
    // lines go straight into the buffer of the rectangle above.
    const bool inline_ = !p.MakeObjectsBlocks || o->FindOwner(&TCSGOperation::ClassInfo) || o->Is<TLayer3D>();
    if (inline_) {
      child->BlockBufer = &buf;
      child->DrawLines({}, TransformationMatrix);
      continue;
    }
    std::string name = o->Name();
    if (!o->ArtPos().empty())
      name += " (" + TranslateText("поз") + "." + TDrawingCalc::GetObjArtPosFormat(*o) + ")";
    // The index the new block will have in buf, kept in order to take the block out again if it
    // stays empty.
    const int at = buf.Count();
    TOblBufer* inner = nullptr;
    {
      // The inner scope ends the guard before the block is checked; inner is still read after
      // that, so the block's buffer has to outlive the guard.
      TOblWriteGuard block = NewBlock(buf, name, false);
      inner = &block.Target();
      child->BlockBufer = inner;
      child->DrawLines({}, TransformationMatrix);
    }
    // The callouts of the view are written into the object's block later on.
    if (inner->Count() == 0 && at < buf.Count()) {
      // An object without any drawn element leaves no empty block behind, and the child's pointer
      // to that buffer is cleared along with it.
      buf.Extract(at);
      child->BlockBufer = nullptr;
    }
  }

  bool cancel = false;
  const int hiddenType = p.HideLinesStyle == 1 ? 3 : 2;
  const TPColor hiddenColor = MakePColor(p.HideLinesColor, false);
  // Hidden elements share one colour from the settings and are written before the visible ones of
  // the same rectangle.
  for (const THLLine* l : HiddenLines.Items())
    WriteLine(buf, *l, hiddenType, hiddenColor);
  for (int i = 0; i < HiddenArcs.Count(); ++i)
    WriteElement(buf, *HiddenArcs[i], hiddenType, hiddenColor);
  if (OnProgress)
    OnProgress(50, cancel);

  // Visible elements colour by colour, in the order the colours first appear.
  std::vector<TColor> colours;
  const auto note = [&](TColor c) {
    if (std::find(colours.begin(), colours.end(), c) == colours.end())
      colours.push_back(c);
  };
  for (const THLLine* l : VisibleLines.Items())
    note(FViewDrawer->OwnerColor(l->Owner));
  // An arc carries its owner in Data, which must be a TObject3D pointer or null; null falls back
  // to the designer's colour in OwnerColor.
  for (int i = 0; i < VisibleArcs.Count(); ++i)
    note(FViewDrawer->OwnerColor(static_cast<TObject3D*>(VisibleArcs[i]->Data)));
  for (TColor c : colours) {
    const TPColor pc = MakePColor(c, false);
    for (const THLLine* l : VisibleLines.Items())
      if (FViewDrawer->OwnerColor(l->Owner) == c)
        WriteLine(buf, *l, 1, pc);
    for (int i = 0; i < VisibleArcs.Count(); ++i)
      if (FViewDrawer->OwnerColor(static_cast<TObject3D*>(VisibleArcs[i]->Data)) == c)
        WriteElement(buf, *VisibleArcs[i], 1, pc);
  }
  if (OnProgress)
    OnProgress(100, cancel);

  DrawTextureDirection(TransformationMatrix);
  DrawSizes(TransformationMatrix);
}

void TObjectViewRect::DrawTextureDirection(const TMatrix4& M)
{
  if (!FViewDrawer->FParams.DrawPanelsTextureDirection || !Obj || !Obj->Is<TFurnPanel>())
    return;
  auto* panel = static_cast<TFurnPanel*>(Obj);
  if (panel->TextureOrientation() == ftoNone || panel->Contour().Count() == 0)
    return;
  T2DPoint mn, mx;
  panel->Contour().Gabarits(mn, mx);
  const double z = panel->GetMiddleZ(), w = mx.x - mn.x, h = mx.y - mn.y;
  // Two crossing marks through the middle of the contour's extents, each a third of a side long.
  // For a contour of 600 by 300 from the origin they run from (200, 150) to (400, 150) and from
  // (300, 100) to (300, 200).
  TVector3d pts[4] = {{mn.x + w / 3, mn.y + h / 2, z},
                      {mn.x + 2 * w / 3, mn.y + h / 2, z},
                      {mn.x + w / 2, mn.y + h / 3, z},
                      {mn.x + w / 2, mn.y + 2 * h / 3, z}};
  T2DPoint d[4];
  for (int i = 0; i < 4; ++i) {
    // On a bent panel the points are first carried onto the bent shape, before the change to
    // global coordinates.
    if (panel->Bent()) {
      TVector3d n;
      panel->BentVNTransform(pts[i], n, false);
    }
    d[i] = XY(TransformPointPerspective(panel->ObjectToGlobal(pts[i]), M));
  }
  // Both marks are tested, not just the chosen one: if either shrinks to a point, the panel is
  // seen edge-on and gets no mark.
  if (PointsEqual2D(d[0], d[1]) || PointsEqual2D(d[2], d[3]))
    return;
  // Points 0 and 1 form the horizontal mark, 2 and 3 the vertical one. Any orientation other than
  // ftoVertical that gets this far uses the horizontal mark.
  const int first = panel->TextureOrientation() == ftoVertical ? 2 : 0;
  AddLin(*BlockBufer, TLinSpec{.Color = MakePColor(TextureMarkColor, false),
                               .LineType = 2,
                               .Seg = {ToPnt(d[first]), ToPnt(d[first + 1])},
                               .EndStyle = 1,
                               .StartStyle = 1});
}

void TObjectViewRect::DrawSizes(const TMatrix4& M)
{
  for (TObject3D* o : Sizes) {
    // The cast holds because AddObjects puts nothing but TSize3D objects into the list.
    auto* s = static_cast<TSize3D*>(o);
    const auto at = [&](const TVector3d& P) { return XY(TransformPointPerspective(s->ObjectToGlobal(P), M)); };
    // In the dimension's own coordinates the measured points lie along x and the offset of the
    // dimension line along y; all three are projected into the view.
    const T2DPoint a = at({0, 0, 0}), b = at({s->Size(), 0, 0}), c = at({0, s->Length(), 0});
    // A dimension looked at along its measured direction has no length in the drawing and is
    // skipped.
    if (PointsEqual2D(a, b))
      continue;
    TSizeDrawer::DrawParallelRazmer(*BlockBufer, a, b, c, s->Value());
  }
}

double TObjectViewRect::AreaRect() const { return std::fabs(Max.x - Min.x) * std::fabs(Max.y - Min.y); }

// The ratio of the short side to the long one, from 0 to 1: 200 by 50 gives 0.25. It reads Min and
// Max, so CalcRect must have run. Rectangles marked by FNotDrawSPC get a value far outside that
// range.
void TObjectViewRect::CalcRectKoef()
{
  if (FNotDrawSPC) {
    KoefRect = 999999;
    return;
  }
  const double w = std::fabs(Max.x - Min.x), h = std::fabs(Max.y - Min.y);
  const double big = std::max(w, h);
  KoefRect = big > 0 ? std::min(w, h) / big : 0;
}

// ---- TObjViewDrawer

TObjViewDrawer::TObjViewDrawer(TAssemblyViewType ViewType) : FViewType(ViewType)
{
  ViewTypeAngles(ViewType, AngleX, AngleY);
}

// Defined here because the header only declares TBoundaryDetection, and the unique pointer needs
// the full type to delete it.
TObjViewDrawer::~TObjViewDrawer() = default;

TBoundaryDetection& TObjViewDrawer::Boundary()
{
  if (!FBoundary)
    FBoundary = std::make_unique<TBoundaryDetection>();
  return *FBoundary;
}

// Asked for each line several times over, so the result is cached by object, including the
// designer's colour when the object has none.
TColor TObjViewDrawer::OwnerColor(TObject3D* Obj)
{
  if (!Obj)
    return FDS ? FDS->LinesColor() : 0;
  const auto it = FColors.find(Obj);
  if (it != FColors.end())
    return it->second;
  TColor c = TDrawingObjHelper::ObjColor(*Obj);
  if (c == ColorNotSet)
    c = FDS ? FDS->LinesColor() : 0;
  FColors.emplace(Obj, c);
  return c;
}

bool TObjViewDrawer::Progress(double Percent, const std::string& Info)
{
  // Once stopped, the listener is not called again and the answer stays true until the next Draw
  // resets the flag.
  if (FCancel)
    return true;
  if (OnProgress) {
    bool cancel = false;
    OnProgress(Percent, cancel, Info);
    FCancel = cancel;
  }
  return FCancel;
}

THLProgressEvent TObjViewDrawer::SubProgress(double From, double To, const std::string& Info)
{
  // The range 70 to 85 at 40 percent gives 70 + 15 * 0.4 = 76. The event captures this drawer by
  // pointer and must not outlive it.
  return [this, From, To, Info](double Percent, bool& Cancel) {
    Cancel = Progress(From + (To - From) * std::clamp(Percent, 0.0, 100.0) / 100, Info);
  };
}

// AObj must not be null: its designer is read from it.
TMatrix4 TObjViewDrawer::Draw(TObject3D* AObj)
{
  TList3D list;
  list.Add(AObj);
  return Draw(AObj->DS(), list, nullptr);
}

void SetStandardView(TCamera3D& Cam, double AngleX, double AngleY)
{
  // Navigation and perspective go off before the angles are set, so the angles are not limited by
  // the walk-through mode.
  Cam.SetNavigation(false);
  Cam.SetPerspective(false);
  Cam.SetAngleX(AngleX);
  Cam.SetAngleY(AngleY);
  Cam.Update();
}

TMatrix4 CameraViewMatrix(TDesigner3D& DS, TCamera3D& Cam)
{
  TMatrix4 m;
  if (Cam.Perspective() || Cam.Navigation()) {
    const double s = DS.MillimetersInPixel();
    // The window matrix yields pixels with y growing downwards; the scale turns them into
    // millimetres with y growing upwards.
    m = MultiplyMatrices(CreateScaleMatrix(s, -s, 1), Cam.WindowTransformMatrix());
  } else {
    m = MultiplyMatrices(CreateScaleMatrix(1, 1, -1), Cam.ModelViewMatrix());
    // An entry this small beside the largest of its row is the rounding of a right angle,
    // never a real tilt.
    constexpr double RightAngleRounding = 1e-12;
    for (int r = 0; r < 3; ++r) {
      // The comparison is relative to the row, so it works at any scale: in the row (1, 6e-17, 0)
      // the second entry becomes 0. The fourth column is not touched.
      const double big = std::max({std::fabs(m[r][0]), std::fabs(m[r][1]), std::fabs(m[r][2])});
      for (int c = 0; c < 3; ++c)
        if (std::fabs(m[r][c]) < RightAngleRounding * big)
          m[r][c] = 0;
    }
  }
  // Computed after the rounding is dropped, so the origin lands exactly at the drawing's. Only x
  // and y are shifted; depth keeps the camera's values.
  const TVector3d o = TransformPointPerspective(TVector3d{0, 0, 0}, m);
  return MultiplyMatrices(CreateTranslationMatrix(-o.x, -o.y, 0), m);
}

TMatrix4 TObjViewDrawer::Draw(TDesigner3D* DS, const TList3D& List3D, TObject3D* /*AParentObj*/)
{
  if (!DS)
    throw EDrawingError("The objects of a view have no designer");
  // State from an earlier run is dropped here, so one drawer can draw again; rectangles and lines
  // taken from it before are gone after this point.
  FDS = DS;
  FCancel = false;
  FColors.clear();
  FRectList.Clear();
  FHL.Clear();
  // The switch is never stored: settings not loaded yet have it off, and a view need
  // not load them for it.
  TCreateDrawingsParams* settings = CreateDrawingsParamsStore().Current();
  const TCreateDrawingsParamsSet* set = settings ? settings->ActiveSet() : nullptr;
  FAddHidden = set && set->AddHiddenObjects;

  TRenderLockGuard lock(*DS);
  TMatrix4 m;
  {
    // Filled only when the camera gets turned. It is declared outside the branch so that it still
    // covers the reading of the matrix, also when that throws.
    std::optional<TCameraGuard> saved;
    TCamera3D* cam = DS->Camera();
    // A designer without a viewport still has a view: a camera of its own for the time.
    std::unique_ptr<TCamera3D> own;
    if (!cam) {
      own = std::make_unique<TCamera3D>(DS);
      own->Update();
      cam = own.get();
    }
    if (FViewType != avCamera) {
      saved.emplace(*DS);
      SetStandardView(*cam, AngleX, AngleY);
      DS->Update();
    }
    m = CameraViewMatrix(*DS, *cam);
    if (saved)
      saved->Restore();
  }

  FRectList.ModelRect = std::make_unique<TObjectViewRect>(nullptr, DS->Model(), this);
  TObjectViewRect& root = *FRectList.ModelRect;
  root.BlockBufer = &DrBufer();
  root.AddObjects(List3D);

  // Has to be set before any object is added, since AddOutlines reads it during the second pass.
  FHL.TransformationMatrix = m;
  root.AddObjectsToHL(FHL, {}, true);
  root.AddObjectsToHL(FHL, SubProgress(0, 40, TranslateText("Загрузка объектов...")), false);
  // Other view styles skip the removal, so their lines go on as they were added. Style 3 also
  // draws the hidden ones later.
  if (!FCancel && (FParams.ViewStyle == 2 || FParams.ViewStyle == 3)) {
    FHL.OnProgress = SubProgress(40, 50, TranslateText("Удаление невидимых линий..."));
    try {
      FHL.HideLines();
    } catch (...) {
      // The handler is removed on both ways out, so the line model keeps no reference to this
      // step's report.
      FHL.OnProgress = {};
      throw;
    }
    FHL.OnProgress = {};
  }
  if (!FCancel)
    AddHLLinesToRects();

  // Taken after the drawing step, so that the extents include what has just been written.
  FViewGabarits4P = Gabarits4P();
  const double mstb = CurrentMstbTek();
  FViewGabarits = TBoundRect2P{root.Min, root.Max} / mstb;
  FMatrix = m;
  return m;
}

void TObjViewDrawer::AddHLLinesToRects()
{
  TObjectViewRect& root = *FRectList.ModelRect;
  // Lines find their rectangles through their owner, in one pass over each list.
  std::unordered_map<const TObject3D*, std::vector<TObjectViewRect*>> byOwner;
  byOwner.reserve(FRectList.size());
  // An object listed twice has two rectangles, and each of them receives its lines.
  for (TObjectViewRect* r : FRectList)
    byOwner[r->Obj].push_back(r);
  const auto distribute = [&](const std::vector<THLLine*>& Lines, bool Visible) {
    for (THLLine* l : Lines) {
      const auto it = byOwner.find(l->Owner);
      // A line whose owner has no rectangle is not drawn.
      if (it == byOwner.end())
        continue;
      for (TObjectViewRect* r : it->second)
        r->AddHLLine(l, Visible);
    }
  };
  if (Progress(50, TranslateText("Добавление видимых линий...")))
    return;
  distribute(FHL.Lines(), true);
  if (FParams.ViewStyle == 3) {
    if (Progress(60, TranslateText("Добавление невидимых линий...")))
      return;
    distribute(FHL.HiddenLines(), false);
  }
  if (FParams.OptimizeLines)
    root.OptimizeLines(SubProgress(70, 85, TranslateText("Объединение линий...")), true);
  // Extents are computed while each rectangle still holds its own lines; after MoveLinesToOwner
  // they could no longer be told apart by object.
  root.CalcRect();
  if (!FParams.MakeObjectsBlocks) {
    root.MoveLinesToOwner();
    // With everything in the root, this second joining can connect lines of different objects,
    // still only within one colour.
    root.OptimizeLines(SubProgress(85, 95, TranslateText("Объединение линий...")), false);
  }
  if (!FCancel)
    root.DrawLines(SubProgress(95, 100, TranslateText("Отрисовка объектов...")), FHL.TransformationMatrix);
}

// ---- single bodies

void TContourViewDrawer::Draw(const T2DElemList& Contour, const std::string& Caption, TColor Color)
{
  TOblWriteGuard block = NewBlock(DrBufer(), Caption, false);
  // From here DrBufer() means the block's buffer, so the contour, its sizes and the caption all
  // land inside the block.
  TDrBuferBorrow borrow(*this, block.Target());
  AddT2DElemList(DrBufer(), Contour, 1, Color);
  TSizeDrawer::DrawSizesContour(Contour, DrBufer());
  // Measured after the sizes are drawn, so the caption is placed above them as well. The gap is
  // divided by the scale: at 0.1 it is 5 / 0.1 = 50 units.
  const TBoundRect2P g = Gabarits();
  const TEditorContext& c = Editor();
  TTextDrawer::DrawText(DrBufer(), Caption, {g.Center().x, g.TopRight.y + 5 / c.Drafting.MstbTek},
                        c.ParRaz80.htxtrn, taCenter, alBottom);
}

void TCircleWithSizeDrawer::Draw(TSphere3D& Sphere)
{
  const TEditorContext& c = Editor();
  // Centred on the drawing's origin wherever the sphere stands in the model; the same circle then
  // serves the diameter dimension.
  const OKR circle{{0, 0}, Sphere.Radius()};
  AddOkr(DrBufer(), TOkrSpec{.Color = TDrawingObjHelper::ObjColorTP(Sphere, 1, c.Drafting.LineColors),
                             .LineType = 1,
                             .Circle = circle,
                             .Thickness = -1});
  TSizeDrawer::DrawDiamRazmer(DrBufer(), circle);
}
