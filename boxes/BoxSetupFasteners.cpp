/*
 * Places fittings on the joint between two panels. SetupFastExt fetches the panels through
 * OnGetPanel, takes the joint edge from the box range or a callback, builds one fitting and lets
 * TransformFast turn it and compute the joint line. The action then fills FPositions, and the
 * turned fitting is cloned to each of them before it is freed itself. The sides, BoxGab,
 * FastParams and OnGetPanel have to be set before the run.
 */
#include "boxes/BoxSetupFasteners.h"

#include "boxes/BoxSetupFastener.h"
#include "furniture/FurnPanel.h"
#include "furniture/FurnitureModel.h"
#include "furniture/ParamFastener.h"
#include "geometry/Geometry2D.h"
#include "geometry/Matrix3D.h"
#include "geometry/Routines3D.h"
#include "kernel3d/ObjectList3D.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

TRange3d GlobalBox(TFurnPanel& Panel)
{
  TVector3d mn, mx;
  Panel.CalculateGabarits(mn, mx, Panel.GlobalMatrix());
  return TRange3d::Create(mn, mx);
}

TVector3d Unit(const TVector3d& v)
{
  const double l = v.Length();
  return l < EpsSmall ? ZeroVector : v / l;
}

// Z along ZDir, Y from the hint; the translation of M kept.
void Orient(TFastener& Fast, const TVector3d& ZDir, const TVector3d& YHint)
{
  // Row 3 holds the translation, since points are multiplied as rows from the left; without
  // copying it the fitting would lose its place.
  TMatrix4 m = CreateOrientMatrix(ZDir, YHint);
  const TMatrix4& old = Fast.GetLocalMatrix();
  for (int c = 0; c < 3; ++c)
    m[3][c] = old[3][c];
  m[3][3] = 1;
  Fast.SetLocalMatrix(m);
}

bool IsAxis(const TVector3d& d, int Axis)
{
  for (int i = 0; i < 3; ++i) {
    const double want = i == Axis ? 1 : 0;
    if (std::fabs(std::fabs(d[i]) - want) >= Eps)
      return false;
  }
  return true;
}

TRange3d ProjectEnds(const TRange3d& Line, const TVector3d& Point, const TVector3d& Dir)
{
  return TRange3d::Create(ProjectPointOnLine3D(Line.Min, Point, Dir), ProjectPointOnLine3D(Line.Max, Point, Dir));
}

} // namespace

TBoxSetupFasteners::TBoxSetupFasteners(const TBoxSetupFastener* Params, T3DObjectList* Owner)
    : FOwner(Owner), FParams(Params)
{
}

void TBoxSetupFasteners::SetupFast()
{
  const TBoxSetupFastener* params = FParams;
  if (!params)
    return;
  const bool additional = IsAdditionalFast;
  SetupFastExt(
      [params, additional](const TRange3d& V, TVectorList& L) {
        if (additional)
          TBoxSetupFastCalcPos::GetFastAddPositions(V, L, *params);
        else
          TBoxSetupFastCalcPos::GetFastMainPositions(V, L, false, *params);
      },
      nullptr);
}

std::unique_ptr<TFastener> TBoxSetupFasteners::GetFast(TParamFastener* ParamFast, double Thick1, double Thick2,
                                                       T3DObjectList* Owner)
{
  if (!ParamFast || !ParamFast->IsValid() || !Owner)
    return nullptr;
  // The thicknesses are written into the caller's own ParamFast and must be there before the
  // fitting is made.
  ParamFast->SetThickness1(Thick1);
  ParamFast->SetThickness2(Thick2);
  return ParamFast->MakeFastener(Owner->DS());
}

bool TBoxSetupFasteners::PanelsParallel() const
{
  if (!FPanelBase || !FPanelAdd)
    return false;
  const TVector3d n1 = FPanelBase->CalcPanelPlane(fpfFront, true).N;
  const TVector3d n2 = FPanelAdd->CalcPanelPlane(fpfFront, true).N;
  // Unit normals give a product of 1 or -1 when parallel, whichever way each faces.
  return std::fabs(std::fabs(n1 * n2) - 1) < Eps;
}

bool TBoxSetupFasteners::NeedExchangePanels()
{
  if (!FPanelBase || !FPanelAdd || !FastParams || PanelsParallel())
    return false;
  const TParamFastType t = FastParams->FastType();
  if (t != pftScrew && t != pftMiniFix && t != pftPin)
    return false;
  // When the added panel's centre, in the base panel's coordinates, falls outside the base
  // contour, the two change roles and the line is built on the other panel's face.
  const TVector3d c = FPanelBase->V3DGlobalToObject(GlobalBox(*FPanelAdd).Center());
  return !FPanelBase->Contour().IsPointInside(T2DPoint{c.x, c.y}, FRandom);
}

void TBoxSetupFasteners::SetupFastExt(const TSetupFastProc& Action, const TBoxSetupFastGetVector& ActionGetVector)
{
  if (!OnGetPanel)
    return;
  FPanelBase = OnGetPanel(FSide1);
  FPanelAdd = OnGetPanel(FSide2);
  if (!FPanelBase || !FPanelAdd || !FOwner)
    return;
  FPositions.Clear();
  FSetupVector = ActionGetVector ? ActionGetVector() : TBoxRange::GetEdgePlanes(BoxGab, {FSide1, FSide2});
  // The datum mode has to be set before GetFast builds the fitting from these parameters.
  if (FastParams && FastParams->FastType() == pftPin)
    FastParams->SetDatumMode(PanelsParallel() ? fdmFace : fdmFaceButt);
  double t1 = FPanelBase->GetZThickness(), t2 = FPanelAdd->GetZThickness();
  // Only the thicknesses are swapped here; TransformFast swaps the panels by the same test, so the
  // fitting and the roles agree.
  if (NeedExchangePanels())
    std::swap(t1, t2);
  std::unique_ptr<TFastener> made = GetFast(FastParams, t1, t2, FOwner);
  if (!made)
    return;
  // The fitting joins the list first because TransformFast converts the line into its owner's
  // coordinates.
  TFastener* templ = FOwner->Add(std::move(made));
  const std::optional<TRange3d> r = TransformFast(*templ, bNone);
  if (r && Action)
    Action(*r, FPositions);
  if (r) {
    for (int i = 0; i < FPositions.Count(); ++i) {
      std::unique_ptr<TObject3D> copy = templ->Clone();
      TObject3D* placed = FOwner->Add(std::move(copy));
      placed->SetPosition(FPositions[i]);
    }
  }
  // Reached with or without a line, so the pattern fitting does not remain beside its clones.
  templ->Free();
}

std::optional<TRange3d> TBoxSetupFasteners::TransformFast(TFastener& Fast, TBoxAxis Axis)
{
  if (Axis != bNone) {
    // Indexed by TBoxAxis, so the order must follow that enum. The fitting's Z points against the
    // named axis: bAxisX gives NegXAxis, bAxis_X gives XAxis.
    static constexpr TVector3d Dirs[] = {ZeroVector, NegXAxis, NegYAxis, NegZAxis, XAxis, YAxis, ZAxis};
    const bool alongY = Axis == bAxisY || Axis == bAxis_Y;
    Orient(Fast, Dirs[Axis], alongY ? XAxis : YAxis);
    return std::nullopt;
  }
  if (!FPanelBase || !FPanelAdd || !FastParams)
    return std::nullopt;
  // The swap is kept in the members, so PanelBase and PanelAdd report the exchanged roles
  // afterwards.
  if (NeedExchangePanels())
    std::swap(FPanelBase, FPanelAdd);

  // The joint line shortened to the overlap of both panels.
  TRange3d line = FSetupVector;
  const TVector3d d = Unit(line.Max - line.Min);
  if (!d.Empty()) {
    const TRange3d b1 = GlobalBox(*FPanelBase), b2 = GlobalBox(*FPanelAdd);
    const auto proj = [&](const TVector3d& p) { return ProjectPointOnLine3D(p, FSetupVector.Min, d); };
    // Larger minimum and smaller maximum leave the shared stretch: panels at 0..500 and 16..484
    // along X give 16..484.
    TRange3d clipped = TRange3d::Create(VectorMaxComponents(proj(b1.Min), proj(b2.Min)),
                                        VectorMinComponents(proj(b1.Max), proj(b2.Max)));
    // Along a coordinate axis the stretch is also held within the original line; oblique lines
    // skip this.
    for (int axis = 0; axis < 3; ++axis)
      if (IsAxis(d, axis)) {
        clipped.Min[axis] = std::max(clipped.Min[axis], line.Min[axis]);
        clipped.Max[axis] = std::min(clipped.Max[axis], line.Max[axis]);
      }
    line = clipped;
  }

  TRange3d result{};
  const TParamFastType type = FastParams->FastType();
  if (type == pftScrew || type == pftPin) {
    const TVector3d c = FPanelBase->V3DGlobalToObject(GlobalBox(*FPanelAdd).Center());
    if (PanelsParallel()) {
      // An added panel at negative local Z puts the line at HighZ, otherwise at LowZ, which is the
      // base side turned away from it.
      const double z = c.z < 0 ? FPanelBase->HighZ() : FPanelBase->LowZ();
      TVector3d a = FPanelBase->V3DGlobalToObject(line.Min), b = FPanelBase->V3DGlobalToObject(line.Max);
      a.z = z;
      b.z = z;
      result = TRange3d::Create(FPanelBase->V3DObjectToGlobal(a), FPanelBase->V3DObjectToGlobal(b));
      // Along the base panel's -X, turned about it by the base panel's Y.
      const TVector3d o = FPanelBase->V3DObjectToGlobal(ZeroVector);
      const TVector3d x = Unit(FPanelBase->V3DObjectToGlobal(XAxis) - o);
      const TVector3d y = Unit(FPanelBase->V3DObjectToGlobal(YAxis) - o);
      Orient(Fast, -x, y);
    } else {
      // This too is the face away from the added panel, the reverse of the choice in the
      // pftMiniFix branch.
      const TPlane face = FPanelBase->CalcPanelPlane(c.z < 0 ? fpfFront : fpfBack, true);
      const TVector3d mid = FPanelAdd->V3DObjectToGlobal({0, 0, FPanelAdd->GetMiddleZ()});
      TVector3d n = FPanelAdd->CalcPanelPlane(fpfFront, true).N;
      // The normal is made to point away from the base panel, because the fitting's direction
      // depends on its sign.
      if ((GlobalBox(*FPanelBase).Center() - mid) * n > 0)
        n = -n;
      TVector3d dir, point;
      // The line runs where the base face meets the added panel's middle plane, so the fitting
      // sits halfway through that panel's thickness.
      if (!IntersectPlanes(face, PlaneByNormalAndPoint(n, mid), dir, point))
        return std::nullopt;
      result = ProjectEnds(line, point, dir);
      // The fitting's X (hint x Z) points from the face into the added panel.
      Orient(Fast, Unit(CrossProduct(-face.N, n)), n);
    }
  } else if (type == pftMiniFix || type == pftLCorner) {
    const TVector3d c = FPanelBase->V3DGlobalToObject(GlobalBox(*FPanelAdd).Center());
    const TVector3d b = FPanelAdd->V3DGlobalToObject(GlobalBox(*FPanelBase).Center());
    // Here both faces are the ones turned towards the other panel, so the line lies in the inner
    // corner.
    const TPlane baseFace = FPanelBase->CalcPanelPlane(c.z > FPanelBase->GetMiddleZ() ? fpfFront : fpfBack, true);
    const TPlane addFace = FPanelAdd->CalcPanelPlane(b.z > FPanelAdd->GetMiddleZ() ? fpfFront : fpfBack, true);
    TVector3d dir, point;
    if (!IntersectPlanes(baseFace, addFace, dir, point))
      return std::nullopt;
    result = ProjectEnds(line, point, dir);
    Orient(Fast, Unit(result.Max - result.Min), addFace.N);
  } else {
    return std::nullopt;
  }

  // Into the coordinates of the fitting's owner.
  if (T3DObjectList* owner = Fast.Owner()) {
    // Both ends are global up to here, while the clones are positioned in the owner's coordinates.
    const TMatrix4 inv = MatrixInverse(owner->GlobalMatrix());
    result = TRange3d::Create(result.Min * inv, result.Max * inv);
  }
  return result;
}
