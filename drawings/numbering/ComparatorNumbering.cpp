// Position numbering of a furniture model by pairwise comparison.
#include "drawings/numbering/ComparatorNumbering.h"

#include "drawings/numbering/PositionCommon.h"
#include "furniture/FurnPanel.h"
#include "furniture/FurnitureModel.h"
#include "furniture/Holes.h"
#include "geometry/Matrix3D.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Extrusion.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/ObjectProperty.h"
#include "kernel3d/Pyramid.h"
#include "kernel3d/Trajectory.h"
#include "kernel3d/Trajectory2D.h"
#include "kernel3d/Undo3D.h"
#include "kernel3d/UndoOperations.h"
#include "services/Localization.h"
#include "services/TextCase.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>

namespace CompareNumbering {

namespace {

// The bound is strict: a difference of exactly Eps already counts as unequal.
bool Near(double A, double B) { return std::abs(A - B) < Eps; }

// Two contours up to a motion (and a mirror when allowed); the motion found goes to Mt.
bool SameShape(const T2DElemList& A, const T2DElemList& B, bool Transform, bool Mirror,
               T2DMatrix* Mt = nullptr) {
  // The comparator works on copies, so the callers' const lists stay as they are. The motion found
  // takes B onto A, which is the direction the callers rely on when they move B's other features.
  T2DElemList CopyA, CopyB;
  CopyA.Assign(A);
  CopyB.Assign(B);
  TContourComparator C;
  C.CmpContour1 = &CopyA;
  C.CmpContour2 = &CopyB;
  C.AllowTransform = Transform;
  C.AllowMirror = Mirror;
  const bool Same = C.Compare();
  if (Same && Mt)
    *Mt = C.NeedTransformation;
  return Same;
}

// Two element lists as sets, without moving either.
bool SameElementSet(const T2DElemList& A, const T2DElemList& B) { return SameShape(A, B, false, false); }

// A body that is no mesh gives an empty name, so two such bodies pass a material comparison.
std::string MaterialOf(TObject3D* Obj) {
  auto* Mesh = dynamic_cast<TTriMesh*>(Obj);
  return Mesh ? Mesh->GetMaterialName() : std::string();
}

TBodyDrillInfo* DrillInfoOf(THoleDrilling* Holes, TObject3D* Obj) {
  return Holes ? Holes->Bodies().FindBodyInfo(Obj) : nullptr;
}

// The normals must agree in sign as well: the same plane facing the other way is a different clip.
bool SamePlane(const TPlane& A, const TPlane& B) { return A.N == B.N && Near(A.d, B.d); }

bool SamePlaneSets(const TPlaneList& A, const std::vector<TPlane>& B) {
  if (A.Count() != static_cast<int>(B.size()))
    return false;
  for (int I = 0; I < A.Count(); ++I)
    if (std::none_of(B.begin(), B.end(), [&](const TPlane& P) { return SamePlane(A[I], P); }))
      return false;
  // Equal counts and the first pass are not enough when a plane repeats: with A = {p, p} and B =
  // {p, q} each plane of A is found in B, and only this pass notices that q is absent from A.
  for (const TPlane& P : B) {
    bool Found = false;
    for (int I = 0; I < A.Count() && !Found; ++I)
      Found = SamePlane(A[I], P);
    if (!Found)
      return false;
  }
  return true;
}

// Names are read from A only. With equal counts, and names that do not repeat within an object,
// finding each of A's values in B leaves no room for an extra property of B.
bool SameUserProperties(TObject3D* A, TObject3D* B) {
  if (A->GetUserPropCount() != B->GetUserPropCount())
    return false;
  for (int I = 0; I < A->GetUserPropCount(); ++I) {
    const std::string Name = A->GetUserPropertyName(I);
    if (!(A->GetUserProperty(TVariant(Name)) == B->GetUserProperty(TVariant(Name))))
      return false;
  }
  return true;
}

// The point at parameter 0 of the first element, or nothing for an empty list or an element that
// gives no point. CutsMatch uses it to tell which way a trajectory runs.
std::optional<T2DPoint> StartOf(const T2DElemList& List) {
  T2DPoint P;
  if (List.Count() == 0 || !List[0]->PointOn(0, P))
    return std::nullopt;
  return P;
}

} // namespace

// ---- the base maker ---------------------------------------------------------------------------

TAutoPositionMaker::TAutoPositionMaker(THoleDrilling* AHoles) : FHoles(AHoles) {}

TAutoPositionMaker::~TAutoPositionMaker() = default;

std::string TAutoPositionMaker::GetNewArtPos() { return std::to_string(FStartNumber++); }

void TAutoPositionMaker::SetArtPos(TObject3D* Obj, const std::string& Pos) { Obj->SetArtPos(Pos); }

void TAutoPositionMaker::Clear() {
  FArrangedObjs.clear();
  FObjects.clear();
  FStartNumber = 1;
}

// Numbers the objects in FObjects. FArrangedObjs holds one representative for each number given
// here, plus the objects that had a position beforehand; the first equal one found lends its
// number, otherwise a new number is drawn and the object becomes a representative itself. The sort
// therefore decides which object gets the lower number.
void TAutoPositionMaker::Arrange() {
  SortPositionGroup(FObjects);
  bool Cancel = false;
  const int Size = static_cast<int>(FObjects.size());
  for (int Index = 0; Index < Size; ++Index) {
    TObject3D* Obj = FObjects[static_cast<size_t>(Index)];
    TObject3D* Equal = nullptr;
    for (TObject3D* A : FArrangedObjs)
      if (A != Obj && IsEqualObjects(Obj, A)) {
        Equal = A;
        break;
      }
    if (Equal) {
      SetArtPos(Obj, Equal->ArtPos());
    } else {
      SetArtPos(Obj, GetNewArtPos());
      FArrangedObjs.push_back(Obj);
    }
    // Reported after the object is numbered, with its zero-based index: four objects give 0, 25,
    // 50 and 75. A cancel ends this group only and leaves the numbers already given in place.
    if (OnProgress) {
      OnProgress(static_cast<int>(std::lround(Index * 100.0 / Size)), Cancel);
      if (Cancel)
        break;
    }
  }
}

// Decides whether two objects may share a position. The name and user property options apply to
// objects of any kind, before the tests by kind. A pair of different kinds, or of a kind not
// handled below, is unequal, so such an object gets a number of its own.
bool TAutoPositionMaker::IsEqualObjects(TObject3D* A, TObject3D* B) {
  if (Options.FComparePanelNames && A->Name() != B->Name())
    return false;
  if (Options.FCompareUserProperties && !SameUserProperties(A, B))
    return false;
  // Tested ahead of the extrusion branch, so that a pair of panels is compared with its bands,
  // cuts, plastics and holes and not by contour and clip planes alone.
  if (A->Is<TFurnPanel>() && B->Is<TFurnPanel>())
    return TPanelComparator(static_cast<TFurnPanel*>(A), static_cast<TFurnPanel*>(B), this).Compare();
  // Geometry is not looked at for these two kinds; the name alone identifies them.
  if ((A->Is<TFurnAsm>() && B->Is<TFurnAsm>()) || (A->Is<TFastener>() && B->Is<TFastener>()))
    return A->Name() == B->Name();
  if (A->Is<TExtrusionBody>() && B->Is<TExtrusionBody>()) {
    auto* EA = static_cast<TExtrusionBody*>(A);
    auto* EB = static_cast<TExtrusionBody*>(B);
    if (MaterialOf(A) != MaterialOf(B) || !Near(EA->Thickness(), EB->Thickness()))
      return false;
    TBodyDrillInfo* DA = DrillInfoOf(FHoles, A);
    TBodyDrillInfo* DB = DrillInfoOf(FHoles, B);
    if ((DA == nullptr) != (DB == nullptr))
      return false;
    // Hole patterns are not compared for plain extrusions, so one hole on either body is enough to
    // keep the two apart.
    if (DA && (DA->Holes().Count() > 0 || DB->Holes().Count() > 0))
      return false;
    T2DMatrix Mt = IdentityMatrix2D;
    if (!SameShape(EA->Contour(), EB->Contour(), true, true, &Mt))
      return false;
    // The contours matched after B was moved by Mt, so B's clip planes have to make the same move
    // before they can be compared with A's.
    std::vector<TPlane> Moved;
    const TMatrix4 M3 = Mt.To3D();
    for (int I = 0; I < EB->ClipPlanes().Count(); ++I) {
      TPlane P = EB->ClipPlanes()[I];
      P.Transform(M3);
      Moved.push_back(P);
    }
    return SamePlaneSets(EA->ClipPlanes(), Moved);
  }
  // The profile may match its mirror image but not a freely moved copy.
  if (A->Is<T2DRotationBody>() && B->Is<T2DRotationBody>())
    return MaterialOf(A) == MaterialOf(B) &&
           SameShape(static_cast<T2DRotationBody*>(A)->Contour2D(), static_cast<T2DRotationBody*>(B)->Contour2D(),
                     false, true);
  // The path may lie elsewhere or be turned, but not mirrored, and the section has to match where
  // it stands.
  if (A->Is<T2DTrajectoryBody>() && B->Is<T2DTrajectoryBody>()) {
    auto* TA = static_cast<T2DTrajectoryBody*>(A);
    auto* TB = static_cast<T2DTrajectoryBody*>(B);
    return MaterialOf(A) == MaterialOf(B) && TA->Contour2D().Count() == TB->Contour2D().Count() &&
           TA->Trajectory2D().Count() == TB->Trajectory2D().Count() &&
           SameShape(TA->Trajectory2D(), TB->Trajectory2D(), true, false) &&
           SameShape(TA->Contour2D(), TB->Contour2D(), false, false);
  }
  // Sizes are compared axis by axis, so a pyramid 300 wide and 200 deep differs from one 200 wide
  // and 300 deep.
  if (A->Is<TPyramid3D>() && B->Is<TPyramid3D>()) {
    auto* PA = static_cast<TPyramid3D*>(A);
    auto* PB = static_cast<TPyramid3D*>(B);
    return MaterialOf(A) == MaterialOf(B) && Near(PA->Width(), PB->Width()) && Near(PA->Height(), PB->Height()) &&
           Near(PA->Depth(), PB->Depth());
  }
  return false;
}

// ---- the model maker --------------------------------------------------------------------------

TFurnModelPositionMaker::TFurnModelPositionMaker(THoleDrilling* AHoles) : TAutoPositionMaker(AHoles) {
  Options = TFurnPositionOptions();
  Options.SetDefault();
}

// Steps past numbers whose text is already held in FArrangedObjs, then lets the base class hand
// out the number and advance. With 5 and 6 held and FStartNumber at 5, the result is 7. A positive
// FCurMaxArtPos is the highest number allowed, and passing it throws EArrangePosError; zero or
// less means no ceiling.
std::string TFurnModelPositionMaker::GetNewArtPos() {
  auto CheckCeiling = [&] {
    if (FCurMaxArtPos > 0 && FCurMaxArtPos < FStartNumber)
      throw EArrangePosError("Can not generate new position");
  };
  auto Held = [&] {
    const std::string Text = std::to_string(FStartNumber);
    return std::any_of(FArrangedObjs.begin(), FArrangedObjs.end(),
                       [&](TObject3D* O) { return O->ArtPos() == Text; });
  };
  // The ceiling is checked inside the loop too, so the search stops as soon as it leaves the
  // allowed range.
  while (Held()) {
    ++FStartNumber;
    CheckCeiling();
  }
  CheckCeiling();
  return TAutoPositionMaker::GetNewArtPos();
}

// Sorts one object into those that keep their position (FArrangedObjs) and those to be numbered
// (FObjects), after checking it against the numbered objects met so far. Since it joins the list
// only afterwards, a pair is compared once, when its later member arrives.
void TFurnModelPositionMaker::Classify(TObject3D* Obj) {
  const bool HasPos = !Obj->ArtPos().empty();
  if (ArrangeMode != fpmAll && CheckForWrongArtPos && HasPos && Output)
    for (TObject3D* A : FArrangedObjs) {
      // Two contradictions are reported: equal objects at 3 and 4, and unequal objects both at 3.
      // The second also catches a fastener that shares its number with a panel.
      const bool SamePos = A->ArtPos() == Obj->ArtPos();
      const char* Fmt = nullptr;
      if (!SamePos && IsEqualObjects(Obj, A))
        Fmt = "%s (поз.%s) и %s (поз.%s) [одинаковые]";
      else if (SamePos && !IsEqualObjects(Obj, A))
        Fmt = "%s (поз.%s) и %s (поз.%s) [разные]";
      // The message carries the later object of the pair, and this is the one whose position
      // TArtPosNotifyButton clears when it corrects.
      if (Fmt)
        Output->Msg(TranslateFmt(Fmt, TFormatArgs{Obj->Name(), Obj->ArtPos(), A->Name(), A->ArtPos()}), imkWarning,
                    Obj);
    }
  switch (ArrangeMode) {
  case fpmAll:
    FObjects.push_back(Obj);
    break;
  case fpmNew:
    (HasPos ? FArrangedObjs : FObjects).push_back(Obj);
    break;
  // Nothing is queued in this mode, so the Arrange calls find empty groups and positions stay
  // unchanged; the messages are the whole outcome.
  case fpmCheck:
    if (HasPos)
      FArrangedObjs.push_back(Obj);
    break;
  }
}

// Collects the objects by kind, classifies all of them, and only then numbers the groups: bodies
// and assemblies in the order the options ask for, fasteners last. Classifying everything first
// matters, because a new number must avoid the positions held by every kind. Returns false when
// the numbers below the ceiling run out; positions set up to then remain.
bool TFurnModelPositionMaker::ArrangeList(const TObjectVector& List) {
  Clear();
  TObjectVector Bodies, Assemblies, Fittings;
  std::function<void(TObject3D*)> Walk = [&](TObject3D* Obj) {
    // An assembly is numbered as one item, so the walk does not enter it and its parts get no
    // positions from this run.
    if (Obj->Is<TFurnAsm>()) {
      Assemblies.push_back(Obj);
      return;
    }
    if (Obj->Is<TSolidBody>() && !Obj->Is<TModelLimits>())
      Bodies.push_back(Obj);
    else if (Obj->Is<TFastener>())
      Fittings.push_back(Obj);
    if (Obj->IsList())
      for (int I = 0; I < Obj->AsList()->Count(); ++I)
        Walk((*Obj->AsList())[I]);
  };
  for (TObject3D* Obj : List)
    Walk(Obj);
  try {
    // Classifies one kind and takes its unnumbered objects out of FObjects, leaving that list
    // empty for the next kind. When the kind is not to be numbered they are dropped, while those
    // that have a position stay in FArrangedObjs and keep their numbers reserved.
    auto Take = [&](const TObjectVector& Kind, bool Numbered) {
      for (TObject3D* Obj : Kind)
        Classify(Obj);
      TObjectVector Group;
      if (Numbered)
        Group.swap(FObjects);
      FObjects.clear();
      return Group;
    };
    TObjectVector BodyGroup = Take(Bodies, true);
    TObjectVector AsmGroup = Take(Assemblies, Options.FArrangeAssemblies);
    TObjectVector FitGroup = Take(Fittings, Options.FArrangeFasteners);

    // Clear does not reset the ceiling, so a maker used again would otherwise start with the one
    // from its last run.
    FCurMaxArtPos = 0;
    FStartNumber = static_cast<int>(Options.FStartArtPos);
    // Starts at the highest number held by a body, not one above it: GetNewArtPos steps over held
    // numbers. With a start option of 1 and bodies up to 12, the first new number is 13 if nothing
    // else holds it.
    for (TObject3D* Obj : FArrangedObjs)
      if (!Obj->Is<TFastener>() && !Obj->Is<TFurnAsm>())
        FStartNumber = std::max(FStartNumber, IntegerPosition(Obj->ArtPos()));

    const bool BodiesFirst = Options.FArrangeObjsFirst;
    if (ArrangeMode == fpmNew) {
      // The first group must stay below the smallest number of the other groups.
      int Smallest = INT_MAX;
      for (TObject3D* Obj : FArrangedObjs) {
        const bool Other = BodiesFirst ? (Obj->Is<TFastener>() || Obj->Is<TFurnAsm>())
                                       : (!Obj->Is<TFastener>() && !Obj->Is<TFurnAsm>());
        if (const int N = IntegerPosition(Obj->ArtPos()); Other && N >= 1)
          Smallest = std::min(Smallest, N);
      }
      // If bodies come first and the lowest fastener or assembly number is 100, new body numbers
      // may go up to 99.
      if (Smallest != INT_MAX)
        FCurMaxArtPos = Smallest - 1;
    }
    TObjectVector& First = BodiesFirst ? BodyGroup : AsmGroup;
    TObjectVector& Second = BodiesFirst ? AsmGroup : BodyGroup;
    FObjects = First;
    Arrange();
    // An empty group leaves no gap. If the last number given was 12, FStartNumber is 13, and a gap
    // of 10 makes the next group start at 23.
    if (!First.empty())
      FStartNumber += Options.FArtPosGap;
    // The later groups have no ceiling; they avoid existing positions only by stepping over held
    // numbers.
    FCurMaxArtPos = -1;
    FObjects = Second;
    Arrange();
    if (!Second.empty())
      FStartNumber += Options.FArtPosGap;
    FObjects = FitGroup;
    Arrange();
  } catch (const EArrangePosError&) {
    return false;
  }
  return true;
}

// Runs a whole numbering or check on a model and shows the contradictions found. The notices are
// sent even when the numbering failed, and the window is left untouched when there are none.
bool TFurnModelPositionMaker::ArrangePositions(TModel3D* Model, TFurnPositionMode Mode,
                                               const TFurnPositionOptions& Options, TUndo3D* Undo,
                                               IActionNotificationWindow* NotifyWnd) {
  // The holes must be drilled before any comparison, since the comparators read them from here.
  // Drilling and Messages are declared ahead of Maker because it keeps pointers to both.
  THoleDrilling Drilling;
  Drilling.AddFasteners(Model);
  Drilling.AddBodies(Model);
  Drilling.DrillHoles();
  TMessageList Messages;
  TFurnModelPositionMakerWithUndo Maker(&Drilling, Undo);
  Maker.Options = Options;
  Maker.CheckForWrongArtPos = true;
  Maker.Output = &Messages;
  Maker.ArrangeMode = Mode;
  bool Result = false;
  if (Undo) {
    Result = Maker.ArrangePos();
  } else {
    // Without a history there is nothing to record in; the model given is numbered.
    TObjectVector List;
    for (int I = 0; I < Model->Count(); ++I)
      List.push_back((*Model)[I]);
    Result = Maker.ArrangeList(List);
  }
  if (NotifyWnd && Messages.Count() > 0) {
    NotifyWnd->Clear();
    for (const TInfoMessage& M : Messages) {
      auto Notice = std::make_unique<TActionNotify>(M.Text);
      if (M.Data)
        Notice->AddObject(static_cast<TObject3D*>(M.Data)->UID());
      NotifyWnd->Add(std::move(Notice));
    }
    // The correcting button is added first, then the one that numbers everything anew. Both take
    // what they need from Messages now, as that list ends with this call.
    for (bool Correct : {true, false})
      NotifyWnd->AddButton(std::make_unique<TArtPosNotifyButton>(Undo, Options, Correct, Messages));
  }
  return Result;
}

TFurnModelPositionMakerWithUndo::TFurnModelPositionMakerWithUndo(THoleDrilling* AHoles, TUndo3D* AUndo)
    : TFurnModelPositionMaker(AHoles), FUndo(AUndo) {}

TFurnModelPositionMakerWithUndo::~TFurnModelPositionMakerWithUndo() = default;

// Collects the old values of a run in one operation, so that a single undo takes back the whole
// numbering. Positions that do not change are not recorded, and the operation is created only with
// the first real change.
void TFurnModelPositionMakerWithUndo::SetArtPos(TObject3D* Obj, const std::string& Pos) {
  if (FUndo && Obj->ArtPos() != Pos) {
    if (!FUndoOp) {
      FUndoOp = std::make_unique<TPropertyChange>(FUndo);
      FUndoOp->SetPropClass(&TObj3DArtPosProperty::ClassInfo);
    }
    // The old position has to be stored before the base class overwrites it.
    FUndoOp->AddPair(Obj, TVariant(Obj->ArtPos()));
  }
  TFurnModelPositionMaker::SetArtPos(Obj, Pos);
}

// Numbers the model of the undo history and files the changes there. Changes made through
// SetArtPos before this call are already in FUndoOp and become part of the same step; Click
// depends on that, so the operation must not be cleared at the start.
bool TFurnModelPositionMakerWithUndo::ArrangePos() {
  if (!FUndo || !FUndo->DS())
    throw EDrawingError("The position numbering needs an undo history");
  TModel3D* Model = FUndo->DS()->Model();
  TObjectVector List;
  for (int I = 0; I < Model->Count(); ++I)
    List.push_back((*Model)[I]);
  bool Result = false;
  try {
    Result = ArrangeList(List);
  } catch (...) {
    FUndoOp.reset();
    throw;
  }
  // Reached also when ArrangeList returned false, so a numbering that stopped halfway can still be
  // undone.
  if (FUndoOp && FUndoOp->ObjCount() > 0)
    FUndo->Add(std::move(FUndoOp), TranslateText("Расстановка позиций"));
  FUndoOp.reset();
  return Result;
}

// ---- panels -----------------------------------------------------------------------------------

TPanelComparator::TPanelComparator(TFurnPanel* APanel1, TFurnPanel* APanel2, TAutoPositionMaker* PosMaker)
    : FPanel1(APanel1), FPanel2(APanel2), FOptions(PosMaker->Options) {
  FDrillInfo1 = DrillInfoOf(PosMaker->Holes(), APanel1);
  FDrillInfo2 = DrillInfoOf(PosMaker->Holes(), APanel2);
  // These point at the panels' own contours, so both panels must outlive the comparator.
  CmpContour1 = &FPanel1->Contour();
  CmpContour2 = &FPanel2->Contour();
  AllowTransform = true;
  AllowMirror = true;
}

TPanelComparator::~TPanelComparator() = default;

// Tells under which motions the facing sheets of the two panels agree: crTrue without a
// reflection, crMirror only with one, crAlways either way, because both faces carry the same
// sheets. Sheets on a face are compared in list order. With one sheet on the front of panel 1 and
// the same sheet on the back of panel 2, only the crossed comparison fits, giving crMirror.
TPanelComparator::TCompareResult TPanelComparator::ComparePlastics() const {
  auto Faces = [](TFurnPanel* P, std::vector<TFurnPlastic*>& F1, std::vector<TFurnPlastic*>& F2) {
    for (int I = 0; I < P->Plastics().Count(); ++I) {
      TFurnPlastic* Pl = P->Plastics().Plastics(I);
      (Pl->Side == fpfFront ? F1 : F2).push_back(Pl);
    }
  };
  auto Same = [](const std::vector<TFurnPlastic*>& A, const std::vector<TFurnPlastic*>& B) {
    if (A.size() != B.size())
      return false;
    for (size_t I = 0; I < A.size(); ++I)
      if (A[I]->Material != B[I]->Material || A[I]->TextureOrientation != B[I]->TextureOrientation ||
          !Near(A[I]->Thickness, B[I]->Thickness))
        return false;
    return true;
  };
  std::vector<TFurnPlastic*> A1, A2, B1, B2;
  Faces(FPanel1, A1, A2);
  Faces(FPanel2, B1, B2);
  if (Same(A1, B1) && Same(A2, B2))
    return Same(A1, A2) ? crAlways : crTrue;
  if (Same(A1, B2) && Same(A2, B1))
    return crMirror;
  return crFalse;
}

// Tests what does not depend on how the panels lie to each other first, so that most of the
// unequal pairs need no contour matching. The equal counts established here are also what
// CutsMatch relies on.
bool TPanelComparator::Compare() {
  if (FOptions.FComparePanelHoles && FDrillInfo1 && FDrillInfo2 &&
      FDrillInfo1->Holes().Count() != FDrillInfo2->Holes().Count())
    return false;
  if (FPanel1->GetMaterialName() != FPanel2->GetMaterialName() ||
      FPanel1->Contour().Count() != FPanel2->Contour().Count())
    return false;
  if (FPanel1->Bent() != FPanel2->Bent())
    return false;
  if (FPanel1->Bent()) {
    const T2DElemList* C1 = FPanel1->BentContour();
    const T2DElemList* C2 = FPanel2->BentContour();
    if ((C1 == nullptr) != (C2 == nullptr) || (C1 && !TContourComparator::CompareElems(*C1, *C2)) ||
        FPanel1->BentDirection() != FPanel2->BentDirection())
      return false;
  }
  if (FOptions.FComparePanelNames && !SameTextUtf8(FPanel1->Name(), FPanel2->Name()))
    return false;
  if (FOptions.FComparePanelThickness && !Near(FPanel1->Thickness(), FPanel2->Thickness()))
    return false;
  if (FOptions.FComparePanelButts && FPanel1->Butts().Count() != FPanel2->Butts().Count())
    return false;
  if (FOptions.FComparePanelCuts && FPanel1->Cuts().Count() != FPanel2->Cuts().Count())
    return false;
  if (FOptions.FComparePanelPlastics && FPanel1->Plastics().Count() != FPanel2->Plastics().Count())
    return false;
  // Must be set before the base Compare runs, because CompareContours reads it for the motion it
  // is given.
  FPlasticComp = FOptions.FComparePanelPlastics ? ComparePlastics() : crAlways;
  if (FPlasticComp == crFalse)
    return false;
  return TContourComparator::Compare();
}

// Adds the edge bands to the match of two contour elements. Bands on an element are compared in
// list order, so the same bands stored in another order do not match.
bool TPanelComparator::CheckElemPair(int ElemIndex1, int ElemIndex2, const T2DMatrix& Mt) {
  if (!FOptions.FComparePanelButts || (FPanel1->Butts().Count() == 0 && FPanel2->Butts().Count() == 0))
    return true;
  auto BandsOn = [](TFurnPanel* P, int Elem) {
    std::vector<TFurnButt*> Result;
    for (int I = 0; I < P->Butts().Count(); ++I)
      if (P->Butts().Butts(I)->ElemIndex == Elem)
        Result.push_back(P->Butts().Butts(I));
    return Result;
  };
  const std::vector<TFurnButt*> B1 = BandsOn(FPanel1, ElemIndex1);
  const std::vector<TFurnButt*> B2 = BandsOn(FPanel2, ElemIndex2);
  if (B1.size() != B2.size())
    return false;
  for (size_t I = 0; I < B1.size(); ++I) {
    TFurnButt* X = B1[I];
    TFurnButt* Y = B2[I];
    if (X->Material != Y->Material || X->ClipPanel != Y->ClipPanel || X->ButtType != Y->ButtType ||
        X->Sign != Y->Sign || !Near(X->Thickness, Y->Thickness) || !Near(X->Overhung, Y->Overhung) ||
        !Near(X->Allowance, Y->Allowance))
      return false;
    if (X->CutAssigned() != Y->CutAssigned() || (X->Profile() == nullptr) != (Y->Profile() == nullptr))
      return false;
    // A shaped band is not the same band seen in a mirror.
    if ((X->CutAssigned() || X->Profile()) && Mt.IsReflected())
      return false;
    if (X->CutAssigned() && !TContourComparator::CompareElems(X->Cut()->Contour(), Y->Cut()->Contour()))
      return false;
    if (X->Profile() && !TContourComparator::CompareElems(*X->Profile(), *Y->Profile()))
      return false;
  }
  return true;
}

// Accepts a motion only if the contours agree and the plastics, texture, cuts and holes agree
// under that same motion. Mt takes panel 2 onto panel 1.
bool TPanelComparator::CompareContours(const T2DElemList& Contour1, const T2DElemList& Contour2,
                                       const T2DMatrix& Mt) {
  if (!TContourComparator::CompareContours(Contour1, Contour2, Mt))
    return false;
  if (FOptions.FComparePanelPlastics && FPlasticComp != crAlways &&
      (FPlasticComp == crMirror) != Mt.IsReflected())
    return false;
  if (FOptions.FComparePanelTexture) {
    const bool Has1 = FPanel1->TextureOrientation() != ftoNone;
    const bool Has2 = FPanel2->TextureOrientation() != ftoNone;
    if (Has1 != Has2)
      return false;
    if (Has1) {
      // Equal orientations need a motion that keeps the X direction along itself, different ones a
      // quarter turn. A half turn has m11 = -1 and m21 = 0 and suits equal orientations; a quarter
      // turn has m11 = 0 and suits different ones; at 45 degrees neither is zero and both cases
      // fail.
      if (FPanel1->TextureOrientation() == FPanel2->TextureOrientation() ? std::abs(Mt.m21) >= Eps
                                                                         : std::abs(Mt.m11) >= Eps)
        return false;
    }
  }
  if (FOptions.FComparePanelCuts && !CutsMatch(Mt))
    return false;
  if (FOptions.FComparePanelHoles && !HolesMatch(Mt))
    return false;
  return true;
}

// Pairs each cut of panel 1 with a cut of panel 2 not yet taken. Cuts of panel 2 left over are not
// looked for here, since Compare has already made sure that the counts are equal.
bool TPanelComparator::CutsMatch(const T2DMatrix& Mt) const {
  const TFurnCutList& C1 = FPanel1->Cuts();
  const TFurnCutList& C2 = FPanel2->Cuts();
  if (C1.Count() == 0 && C2.Count() == 0)
    return true;
  std::vector<bool> Taken(static_cast<size_t>(C2.Count()), false);
  auto Equal = [&](TFurnCut* A, TFurnCut* B) {
    if (A->CutMode != B->CutMode || A->CutType != B->CutType || A->Material != B->Material)
      return false;
    T2DElemList Traj2;
    Traj2.Assign(B->Trajectory());
    Traj2.Transform(Mt);
    if (!SameElementSet(A->Trajectory(), Traj2))
      return false;
    const std::optional<T2DPoint> S1 = StartOf(A->Trajectory());
    const std::optional<T2DPoint> S2 = StartOf(Traj2);
    // The element comparison does not tell which way a path runs, so the start points do. A path
    // run backwards has its profile on the other side, which the sign of y makes good below.
    const bool SameStart = S1 && S2 && std::abs(S1->x - S2->x) < Eps && std::abs(S1->y - S2->y) < Eps;
    T2DElemList Profile;
    // For a thickness of 16, a profile point at x = -4 moves to 12 and then to -12. The reflection
    // itself swaps the sides of the path, so y is flipped when the starts coincide; with opposite
    // starts the two swaps cancel out.
    if (Mt.IsReflected()) {
      // Seen in a mirror the profile is measured from the other face.
      Profile.Assign(A->Contour());
      Profile.Transform(MakeTranslateMatrix2D(FPanel1->Thickness(), 0));
      Profile.Transform(MakeScaleMatrix2D(-1, 1));
      if (SameStart)
        Profile.Transform(MakeScaleMatrix2D(1, -1));
      return SameElementSet(Profile, B->Contour());
    }
    Profile.Assign(B->Contour());
    if (!SameStart)
      Profile.Transform(MakeScaleMatrix2D(1, -1));
    return SameElementSet(Profile, A->Contour());
  };
  for (int I = 0; I < C1.Count(); ++I) {
    bool Found = false;
    for (int J = 0; J < C2.Count() && !Found; ++J)
      if (!Taken[static_cast<size_t>(J)] && Equal(C1.Cuts(I), C2.Cuts(J)))
        Found = Taken[static_cast<size_t>(J)] = true;
    if (!Found)
      return false;
  }
  return true;
}

// Looks for a one-to-one pairing of the holes under the motion Mt, in the coordinates of panel 1.
bool TPanelComparator::HolesMatch(const T2DMatrix& Mt) const {
  if (!FDrillInfo1 || !FDrillInfo2)
    return true;
  TDrillHoleList& H1 = FDrillInfo1->Holes();
  TDrillHoleList& H2 = FDrillInfo2->Holes();
  if (H1.Count() == 0 && H2.Count() == 0)
    return true;
  if (H1.Count() != H2.Count())
    return false;
  // A reflected contour match means a panel turned over, not a mirrored solid, so the 3D motion is
  // built without a reflection, from the middle of the panel's thickness.
  const TMatrix4 M3 = Mt.To3DNonReflected(FPanel1->GetMiddleZ());
  std::vector<bool> Taken(static_cast<size_t>(H2.Count()), false);
  auto Equal = [&](TDrilledHole* A, TDrilledHole* B) {
    if (!Near(A->Depth(), B->Depth()) || !Near(A->Radius(), B->Radius()) || A->DrillMode() != B->DrillMode())
      return false;
    // Holes are stored in global coordinates. Each goes into its own panel's system, and the
    // second is then moved onto the first panel, so where the panels stand in the model plays no
    // part.
    const TVector3d P1 = FPanel1->GlobalToObject(A->Position());
    const TVector3d D1 = FPanel1->NGlobalToObject(A->Direction());
    const TVector3d P2 = TransformPoint(FPanel2->GlobalToObject(B->Position()), M3);
    const TVector3d D2 = TransformDirection(FPanel2->NGlobalToObject(B->Direction()), M3);
    // Failing this, a through hole may match from its far end: with depth 16, a hole from (50, 50,
    // 0) along +Z equals one from (50, 50, 16) along -Z.
    if (P1 == P2 && D1 == D2)
      return true;
    // A through hole drilled from the other face is the same hole.
    return A->DrillMode() == hdmThrough && !FOptions.FCompareThroughHolesDir && P1 == P2 + D2 * B->Depth() &&
           D1 == -D2;
  };
  // Taken keeps two coinciding holes of panel 1 from both matching the same hole of panel 2.
  for (int I = 0; I < H1.Count(); ++I) {
    bool Found = false;
    for (int J = 0; J < H2.Count() && !Found; ++J)
      if (!Taken[static_cast<size_t>(J)] && Equal(H1[I], H2[J]))
        Found = Taken[static_cast<size_t>(J)] = true;
    if (!Found)
      return false;
  }
  return true;
}

// ---- the buttons ------------------------------------------------------------------------------

TArtPosNotifyButton::TArtPosNotifyButton(TUndo3D* Undo, const TFurnPositionOptions& Options, bool Correct,
                                         const TMessageList& Messages)
    : TNotifyWindowButton(TranslateText(Correct ? "Исправить" : "Расставить заново")), FUndo(Undo),
      FOptions(Options), FCorrect(Correct) {
  // Messages without an object add nothing to the list of positions to correct.
  for (const TInfoMessage& M : Messages)
    if (M.Data)
      FErrObjects.Add(static_cast<TObject3D*>(M.Data));
}

// Numbers the model again as one undo step, and does nothing without a history. The holes are
// drilled afresh, since the model may have changed after the notice was shown.
void TArtPosNotifyButton::Click() {
  if (!FUndo || !FUndo->DS())
    return;
  TModel3D* Model = FUndo->DS()->Model();
  THoleDrilling Drilling;
  Drilling.AddFasteners(Model);
  Drilling.AddBodies(Model);
  Drilling.DrillHoles();
  TFurnModelPositionMakerWithUndo Maker(&Drilling, FUndo);
  // Clearing the position is what makes fpmNew queue the object again. Of two equal panels at 3
  // and 4 the reported one loses its 4 and then takes 3 from the other.
  if (FCorrect)
    for (int I = 0; I < FErrObjects.Count(); ++I)
      if (TObject3D* Obj = FErrObjects.GetObject(I))
        Maker.SetArtPos(Obj, {});
  TMessageList Discarded;
  Maker.Options = FOptions;
  Maker.CheckForWrongArtPos = true;
  Maker.Output = &Discarded;
  Maker.ArrangeMode = FCorrect ? fpmNew : fpmAll;
  Maker.ArrangePos();
}

} // namespace CompareNumbering
