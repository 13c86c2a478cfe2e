/*
 * Places and sizes objects from anchors on other objects each time they are built. In each Build,
 * valid anchors are read as global points and converted to the coordinates the object needs, the
 * position, outline or grid is set from them, and the base class's Build runs last on the result.
 * The panel and the fitting also watch TransformationChanged, where a move from outside their own
 * Build clears the position anchor; the FBuilding flag tells the two cases apart. The container
 * works on two referenced objects, a limits box and a model, and fills its grid with clones that
 * it keeps from one build to the next.
 */
#include "furniture/ParamObjects.h"

#include "geometry/Routines3D.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Kernel3DError.h"
#include "kernel3d/ObjectClone3D.h"
#include "persistence/XBSNode.h"
#include "services/Localization.h"

#include <cmath>

KD_OBJECT3D_CLASS_IMPL(TParamFurnPanel, TFurnPanel);
KD_OBJECT3D_CLASS_IMPL(TParamContainter, T3DObjectList);
KD_OBJECT3D_CLASS_IMPL(TParametricFastener, TFastener);
KD_OBJECT3D_CLASS_IMPL(TParamAuxLine3D, TAuxLine3D);

namespace {

// Self arrives already converted to IParamObj3D*, and that address goes into Obj. With two base
// classes it can differ from the object's own address, so a caller must cast Obj back to
// IParamObj3D* and nothing else. On another IID Obj stays untouched and the callers go on to their
// base class's QueryIntf.
bool AnswerParamObj(IParamObj3D* Self, const TGUID& IID, void*& Obj)
{
  if (IID != IParamObj3D::IID)
    return false;
  Obj = Self;
  return true;
}

// Sets a flag for the length of a scope, also when the scope is left by an exception.
class TBuildingScope {
public:
  explicit TBuildingScope(bool& Flag) : FFlag(Flag) { FFlag = true; }
  // Writes false rather than the earlier value, so two scopes on one flag must not be nested: the
  // inner one would end the outer one's protection.
  ~TBuildingScope() { FFlag = false; }
  // A copy's destructor would clear the flag while the first scope is still running.
  TBuildingScope(const TBuildingScope&) = delete;
  TBuildingScope& operator=(const TBuildingScope&) = delete;

private:
  bool& FFlag;
};

// An anchor point, which is global, in the coordinates Obj's position is given in.
TVector3d InOwnerCoordinates(TObject3D& Obj, const TVector3d& Global)
{
  // Without an owner the position is itself global, so the point passes through unchanged.
  return Obj.Owner() ? Obj.Owner()->GlobalToObject(Global) : Global;
}

void SaveAnchor(TXBSNode* Node, const char* Name, const TParamAnchor& Anchor) { Anchor.SaveToXBS(Node->NodeNew(Name)); }

// A missing node clears the anchor, so loading into an object already in use does not leave its
// former anchor behind.
void LoadAnchor(TXBSNode* Node, const char* Name, TParamAnchor& Anchor)
{
  if (TXBSNode* child = Node->FindNode(Name))
    Anchor.LoadFromXBS(child);
  else
    Anchor.Clear();
}

} // namespace

// --- parametric panel -------------------------------------------------------------------

TParamFurnPanel::TParamFurnPanel(const TObject3DInit& Init)
    : TFurnPanel(Init), FAnchorBottom(std::make_unique<TParamAnchor>(this)),
      FAnchorTop(std::make_unique<TParamAnchor>(this)), FAnchorLeft(std::make_unique<TParamAnchor>(this)),
      FAnchorRight(std::make_unique<TParamAnchor>(this)), FAnchorPosition(std::make_unique<TParamAnchor>(this))
{
}

TParamFurnPanel::~TParamFurnPanel() = default;

void TParamFurnPanel::SaveToXBS(TXBSNode* Node)
{
  TFurnPanel::SaveToXBS(Node);
  TXBSNode* rect = Node->NodeNew("Rect");
  rect->WriteFloat("Left", FPanelRect.Left);
  rect->WriteFloat("Right", FPanelRect.Right);
  rect->WriteFloat("Top", FPanelRect.Top);
  rect->WriteFloat("Bottom", FPanelRect.Bottom);
  rect->WriteFloat("dLeft", FPanelOffset.Left);
  rect->WriteFloat("dRight", FPanelOffset.Right);
  rect->WriteFloat("dTop", FPanelOffset.Top);
  rect->WriteFloat("dBottom", FPanelOffset.Bottom);
  SaveAnchor(Node, "AncLeft", *FAnchorLeft);
  SaveAnchor(Node, "AncRight", *FAnchorRight);
  SaveAnchor(Node, "AncTop", *FAnchorTop);
  SaveAnchor(Node, "AncBottom", *FAnchorBottom);
  SaveAnchor(Node, "AncPos", *FAnchorPosition);
}

void TParamFurnPanel::LoadFromXBS(TXBSNode* Node)
{
  // The base loads first: if it changes the transformation, TransformationChanged clears the
  // position anchor, which is then read from the node further down.
  TFurnPanel::LoadFromXBS(Node);
  // Reset first, so that a node without "Rect" gives zero sides and insets instead of keeping the
  // old ones.
  FPanelRect = T2DRect();
  FPanelOffset = T2DRect();
  if (TXBSNode* rect = Node->FindNode("Rect")) {
    FPanelRect.Left = rect->ReadFloat("Left");
    FPanelRect.Right = rect->ReadFloat("Right");
    FPanelRect.Top = rect->ReadFloat("Top");
    FPanelRect.Bottom = rect->ReadFloat("Bottom");
    FPanelOffset.Left = rect->ReadFloat("dLeft");
    FPanelOffset.Right = rect->ReadFloat("dRight");
    FPanelOffset.Top = rect->ReadFloat("dTop");
    FPanelOffset.Bottom = rect->ReadFloat("dBottom");
  }
  LoadAnchor(Node, "AncLeft", *FAnchorLeft);
  LoadAnchor(Node, "AncRight", *FAnchorRight);
  LoadAnchor(Node, "AncTop", *FAnchorTop);
  LoadAnchor(Node, "AncBottom", *FAnchorBottom);
  LoadAnchor(Node, "AncPos", *FAnchorPosition);
}

void TParamFurnPanel::Build()
{
  {
    // Keeps TransformationChanged from clearing the position anchor while this block applies it.
    // The scope closes before the base Build, so the flag covers only the panel's own placing.
    TBuildingScope building(FBuilding);
    // A working copy: anchors and insets change r alone, so FPanelRect stays as set and repeated
    // builds do not add up the insets.
    T2DRect r = FPanelRect;
    bool h = false, v = false;
    // The side anchors are read in the panel's coordinates before the panel is moved. One valid
    // anchor of a pair is enough to set h or v; the opposite side then comes from FPanelRect.
    if (FAnchorLeft->Valid()) {
      r.Left = GlobalToObject(FAnchorLeft->Value()).x;
      h = true;
    }
    if (FAnchorRight->Valid()) {
      r.Right = GlobalToObject(FAnchorRight->Value()).x;
      h = true;
    }
    if (FAnchorBottom->Valid()) {
      r.Bottom = GlobalToObject(FAnchorBottom->Value()).y;
      v = true;
    }
    if (FAnchorTop->Valid()) {
      r.Top = GlobalToObject(FAnchorTop->Value()).y;
      v = true;
    }

    if (FAnchorPosition->Valid()) {
      // For an unrotated panel at p = (10, 20, 0) and an anchor at a = (100, 50, 30), the new
      // position is (10, 20, 30) with h and v, (10, 50, 30) with h alone, (100, 20, 30) with v
      // alone and a itself with neither. Keeping the origin along an anchored axis also keeps the
      // side values read above right after the move.
      const TVector3d a = InOwnerCoordinates(*this, FAnchorPosition->Value());
      const TVector3d p = Position();
      TVector3d pos = a;
      // Sides that follow anchors keep the panel where they put it along those axes.
      if (h && v)
        pos = ProjectPointOnLine3D(a, p, NObjectToLocal(ZAxis));
      else if (h)
        pos = ProjectPointOnPlane(a, PlaneByNormalAndPoint(NObjectToLocal(XAxis), p));
      else if (v)
        pos = ProjectPointOnPlane(a, PlaneByNormalAndPoint(NObjectToLocal(YAxis), p));
      SetPosition(pos);
    }

    // Sides 0 and 600 with insets 2 and 3 become 2 and 597.
    r.Left += FPanelOffset.Left;
    r.Right -= FPanelOffset.Right;
    r.Bottom += FPanelOffset.Bottom;
    r.Top -= FPanelOffset.Top;
    // Without a side anchor the contour is left as it is, whatever FPanelRect and FPanelOffset
    // hold. A rectangle with no width or height is not drawn either, and the former contour stays.
    // The distances are absolute, so sides in reverse order still pass.
    if ((h || v) && std::abs(r.Left - r.Right) >= Eps && std::abs(r.Bottom - r.Top) >= Eps)
      MakeRectangleContour(T2DPoint(r.Left, r.Bottom), T2DPoint(r.Right, r.Top));
  }
  TFurnPanel::Build();
}

void TParamFurnPanel::TransformationChanged()
{
  TFurnPanel::TransformationChanged();
  if (!FBuilding && FAnchorPosition)
    FAnchorPosition->Clear();
}

bool TParamFurnPanel::QueryIntf(const TGUID& IID, void*& Obj)
{
  return AnswerParamObj(this, IID, Obj) || TFurnPanel::QueryIntf(IID, Obj);
}

bool TParamFurnPanel::IsAnchored()
{
  return FAnchorBottom->Valid() || FAnchorTop->Valid() || FAnchorLeft->Valid() || FAnchorRight->Valid() ||
         FAnchorPosition->Valid();
}

void TParamFurnPanel::ClearParams()
{
  FAnchorLeft->Clear();
  FAnchorBottom->Clear();
  FAnchorRight->Clear();
  FAnchorTop->Clear();
}

// The contour's box is in the same coordinates the anchored sides are converted to, so its values
// can stand in for sides without a valid anchor.
void TParamFurnPanel::GetRectFromPanel()
{
  T2DPoint min, max;
  Contour().Gabarits(min, max);
  FPanelRect = T2DRect::Create(min.x, min.y, max.x, max.y);
}

// --- container --------------------------------------------------------------------------

TParamContainter::TParamContainter(const TObject3DInit& Init)
    : T3DObjectList(Init), FAnchorBottom(std::make_unique<TParamAnchor>(this)),
      FAnchorBack(std::make_unique<TParamAnchor>(this)), FAnchorTop(std::make_unique<TParamAnchor>(this)),
      FAnchorLeft(std::make_unique<TParamAnchor>(this)), FAnchorRight(std::make_unique<TParamAnchor>(this)),
      FAnchorFront(std::make_unique<TParamAnchor>(this)), FClones(DS() ? DS()->UIDGen() : nullptr)
{
  // Both references take the same generator as the clone list, null when the container has no
  // designer.
  TUIDGenerator* gen = DS() ? DS()->UIDGen() : nullptr;
  FManagedObj.FGen = gen;
  FManagedModel.FGen = gen;
}

// The clones are children of the container and go with it.
TParamContainter::~TParamContainter() = default;

// SetManagedObject accepts an object of any class; the check happens here, on reading, so a wrong
// one shows up at the next Build or call.
TModelLimits* TParamContainter::ManagedObject() const
{
  TObject3D* obj = FManagedObj.GetObj();
  if (!obj)
    return nullptr;
  auto* limits = dynamic_cast<TModelLimits*>(obj);
  if (!limits)
    throw E3DError(std::string("The managed object of a container is a ") + obj->ClassType()->ClassName +
                   ", not model limits");
  return limits;
}

// Counts down from the end, so the first clones keep their indexes and the cells they serve. With
// 7 clones and Needed = 5, indexes 6 and 5 are freed; Needed = 0 frees them all. Entries that
// yield no object are passed over.
void TParamContainter::TrimClones(int Needed)
{
  FClones.Pack();
  for (int i = FClones.Count() - 1; i >= Needed; --i)
    if (TObject3D* clone = FClones.GetObject(i))
      clone->Free();
  FClones.Pack();
}

void TParamContainter::Build()
{
  // Resolved, and the managed object's class checked, before anything changes.
  TModelLimits* limits = ManagedObject();
  TObject3D* model = ManagedModel();
  // With either reference empty the grid is left alone, existing clones included, and only the
  // base Build runs.
  if (limits && model) {
    TVector3d min = FSizeMin, max = FSizeMax;
    // Each anchor replaces a single coordinate of one corner, chosen by the member pointer; the
    // other coordinates of its point are ignored. Coordinates without a valid anchor keep FSizeMin
    // or FSizeMax.
    const auto side = [&](const TParamAnchor& Anchor, double TVector3d::*Axis, TVector3d& Corner) {
      if (Anchor.Valid())
        Corner.*Axis = GlobalToObject(Anchor.Value()).*Axis;
    };
    side(*FAnchorLeft, &TVector3d::x, min);
    side(*FAnchorRight, &TVector3d::x, max);
    side(*FAnchorBottom, &TVector3d::y, min);
    side(*FAnchorTop, &TVector3d::y, max);
    side(*FAnchorBack, &TVector3d::z, min);
    side(*FAnchorFront, &TVector3d::z, max);

    limits->SetPosition(min);
    // The counts start at 1 and SetCount refuses less, so no division by zero can occur. A 900 x
    // 700 x 500 box with counts 3, 1, 1 gives cells of 300 x 700 x 500.
    const TVector3d cell((max.x - min.x) / FObjCountX, (max.y - min.y) / FObjCountY, (max.z - min.z) / FObjCountZ);
    limits->SetLimitSize(cell);
    limits->Build();

    // One less than the number of cells, because the model fills the first. Going from 2 x 2 x 1
    // to 3 x 2 x 1 keeps 3 clones and makes 2 more in the loop; going back frees those 2.
    TrimClones(FObjCountX * FObjCountY * FObjCountZ - 1);
    // Index into FClones, apart from the cell indexes since the first cell uses no clone. The z
    // index runs fastest: in a 2 x 1 x 2 grid, clones 0, 1 and 2 take cells (0,0,1), (1,0,0) and
    // (1,0,1).
    int i = 0;
    for (int j = 0; j < FObjCountX; ++j)
      for (int k = 0; k < FObjCountY; ++k)
        for (int l = 0; l < FObjCountZ; ++l) {
          // The managed model itself stands in the first cell.
          if (j == 0 && k == 0 && l == 0)
            continue;
          TObject3D* clone = i < FClones.Count() ? FClones.GetObject(i) : nullptr;
          if (!clone) {
            auto* made = TObject3D::CreateOwned<T3DObjectClone>(this);
            made->SetOriginal(model);
            made->SetName(TranslateText("Копия сборки"));
            FClones.Add(made);
            clone = made;
          }
          // Reused clones are placed again too, as the cell size or the counts may have changed
          // since the last build. With cells of 300 x 400 x 500, cell (1,0,1) gets (300, 0, 500).
          clone->SetPosition(TVector3d(j * cell.x, k * cell.y, l * cell.z));
          ++i;
        }
  }
  // Comes after the grid work, when new clones are already children and all stand in their cells.
  T3DObjectList::Build();
}

bool TParamContainter::QueryIntf(const TGUID& IID, void*& Obj)
{
  return AnswerParamObj(this, IID, Obj) || T3DObjectList::QueryIntf(IID, Obj);
}

bool TParamContainter::IsAnchored()
{
  return FAnchorLeft->Valid() || FAnchorRight->Valid() || FAnchorBottom->Valid() || FAnchorTop->Valid() ||
         FAnchorBack->Valid() || FAnchorFront->Valid();
}

// --- parametric fitting -----------------------------------------------------------------

TParametricFastener::TParametricFastener(const TObject3DInit& Init)
    : TFastener(Init), FAnchorPosition(std::make_unique<TParamAnchor>(this))
{
}

TParametricFastener::~TParametricFastener() = default;

void TParametricFastener::Build()
{
  if (FAnchorPosition->Valid()) {
    // Without the flag, a transformation change caused by this SetPosition would clear the anchor
    // being followed, and later builds would no longer track it.
    TBuildingScope building(FBuilding);
    SetPosition(InOwnerCoordinates(*this, FAnchorPosition->Value()));
  }
  TFastener::Build();
}

// A move from anywhere but Build drops the anchor, so the next build leaves the fitting where it
// was put.
void TParametricFastener::TransformationChanged()
{
  TFastener::TransformationChanged();
  if (!FBuilding && FAnchorPosition)
    FAnchorPosition->Clear();
}

bool TParametricFastener::QueryIntf(const TGUID& IID, void*& Obj)
{
  return AnswerParamObj(this, IID, Obj) || TFastener::QueryIntf(IID, Obj);
}

bool TParametricFastener::IsAnchored() { return FAnchorPosition->Valid(); }

// --- parametric auxiliary line ----------------------------------------------------------

TParamAuxLine3D::TParamAuxLine3D(const TObject3DInit& Init)
    : TAuxLine3D(Init), FAnchorPosition(std::make_unique<TParamAnchor>(this))
{
}

TParamAuxLine3D::~TParamAuxLine3D() = default;

void TParamAuxLine3D::Build()
{
  // No flag is needed here: this class does not override TransformationChanged, so a move does not
  // clear the anchor. While the anchor is valid, the next build puts the line back on it.
  if (FAnchorPosition->Valid())
    SetPosition(InOwnerCoordinates(*this, FAnchorPosition->Value()));
  TAuxLine3D::Build();
}

bool TParamAuxLine3D::QueryIntf(const TGUID& IID, void*& Obj)
{
  return AnswerParamObj(this, IID, Obj) || TAuxLine3D::QueryIntf(IID, Obj);
}

bool TParamAuxLine3D::IsAnchored() { return FAnchorPosition->Valid(); }
