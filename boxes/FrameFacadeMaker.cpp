/*
 * Builds a facade frame of up to four profile bars in a block of its own and then sets fittings
 * into its corners. FWork is the space still open to the next bar and FArea the range handed back;
 * making bars shrinks both, so the order of the calls decides which bars run through. Make picks
 * that order from the frame type and finally stores FArea in FGabs, which is thus both input and
 * result. The corner step measures the finished bars and therefore has to follow them.
 */
#include "boxes/FrameFacadeMaker.h"

#include "boxes/FrameFacadeParams.h"
#include "furniture/FurnitureModel.h"
#include "furniture/ParamFastener.h"
#include "furniture/ParamFastenerKinds.h"
#include "furniture/Profiles.h"
#include "geometry/Routines3D.h"
#include "kernel3d/Extrusion.h"
#include "services/Localization.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace {

constexpr double Pi = std::numbers::pi;

// A bar's box in the frame block's coordinates.
TRange3d BarBox(TExtrusionBody* Bar)
{
  // The bar's own range is carried through its local matrix, so Width and Height of the result lie
  // along the frame's axes even though the bar has been turned.
  TVector3d Min = Bar->GMin(), Max = Bar->GMax();
  TransformGabarits(Min, Max, Bar->GetLocalMatrix());
  return TRange3d::Create(Min, Max);
}

// P1 and P2 span the line the fittings stand on, with distances counted from P1; their z stays 0
// because Z carries the depth. Flag picks the side to which the fitting is turned. T1 and T2 are
// the thicknesses for kinds other than pins and the two mini-fix kinds.
struct TCorner {
  TVector3d P1, P2;
  bool Flag;
  double Z;
  double T1, T2;
};

}  // namespace

// The block takes ownership of the body, so the returned pointer is only for placing the bar. The
// ends are cut in the bar's own coordinates, before the caller turns it.
TExtrusionBody* TBoxesSetupFrameMaker::MakeBar(TParamFurnProfileEnd& Profile, double Length, double Z, bool Mitred)
{
  Profile.Prepare(Length);
  std::unique_ptr<TExtrusionBody> Body = Profile.MakeExtrusion(FBlock->DS());
  TExtrusionBody* Bar = FBlock->Add(std::move(Body));
  Bar->SetPositionZ(Z);
  if (Mitred) {
    // Mitre both ends: the section's outer edge (x = 0) keeps the full length.
    const double L = Bar->Thickness();
    const double S = 1 / std::sqrt(2.0);
    // The planes are z = x and z = L - x, at 45 degrees to the bar: at x = 50 a bar of 600 runs
    // from 50 to 550.
    Bar->ClipPlanes().Add(PlaneByNormalAndPoint(TVector3d(-S, 0, S), TVector3d(0, 0, 0)));
    Bar->ClipPlanes().Add(PlaneByNormalAndPoint(TVector3d(-S, 0, -S), TVector3d(0, 0, L)));
    Bar->Build();
  }
  return Bar;
}

void TBoxesSetupFrameMaker::MakeVerticals(bool Mitred)
{
  TParamFurnProfileEnd* P = FParams->Profile_Vert();
  if (!P)
    return;
  // Shifts shallower profiles so that the Y2 levels of all bars meet: with a greatest Y2 of 22, a
  // profile with 18 starts 4 further along z.
  const double Z = FWork.Min.z + FMaxY2 - P->Y2;
  TExtrusionBody* Left = MakeBar(*P, FWork.Max.y - FWork.Min.y, Z, Mitred);
  Left->SetPositionX(FWork.Min.x);
  Left->SetPositionY(FWork.Min.y);
  Left->RotateX(-Pi / 2);
  Left->SetName(FParams->Name_Profile_Vert);
  FVert[0] = Left;
  // The next bars lose the full X1, but the returned range only X1 - X2: with 60 and 10 it moves
  // in by 50 and so reaches 10 into the profile.
  FWork.Min.x += P->X1;
  FArea.Min.x += P->X1 - P->X2;

  // The right bar starts at the top corner and gets an extra half turn, so it runs downwards and
  // the same section faces the other way.
  TExtrusionBody* Right = MakeBar(*P, FWork.Max.y - FWork.Min.y, Z, Mitred);
  Right->SetPositionX(FWork.Max.x);
  Right->SetPositionY(FWork.Max.y);
  Right->RotateX(-Pi / 2);
  Right->RotateZ(Pi);
  Right->SetName(FParams->Name_Profile_Vert);
  FVert[1] = Right;
  FWork.Max.x -= P->X1;
  FArea.Max.x -= P->X1 - P->X2;
}

void TBoxesSetupFrameMaker::MakeTop(bool Mitred)
{
  TParamFurnProfileEnd* P = FParams->Profile_Top();
  if (!P)
    return;
  const double I =
      FParams->FrameType == ftFullVert && FParams->ProfileInsertTopEnabled ? FParams->ProfileInsertTop : 0;
  TExtrusionBody* Bar = MakeBar(*P, FWork.Max.x - FWork.Min.x + 2 * I, FWork.Min.z + FMaxY2 - P->Y2, Mitred);
  Bar->SetPositionX(FWork.Min.x - I);
  Bar->SetPositionY(FWork.Max.y);
  Bar->RotateX(-Pi / 2);
  Bar->RotateZ(-Pi / 2);
  Bar->SetName(FParams->Name_Profile_Top);
  FTop = Bar;
  FWork.Max.y -= P->X1;
  FArea.Max.y -= P->X1 - P->X2;
}

void TBoxesSetupFrameMaker::MakeBottom(bool Mitred)
{
  TParamFurnProfileEnd* P = FParams->Profile_Bottom();
  if (!P)
    return;
  const double I =
      FParams->FrameType == ftFullVert && FParams->ProfileInsertBottomEnabled ? FParams->ProfileInsertBottom : 0;
  TExtrusionBody* Bar = MakeBar(*P, FWork.Max.x - FWork.Min.x + 2 * I, FWork.Min.z + FMaxY2 - P->Y2, Mitred);
  // Runs from right to left, opposite to the top bar, so that the section's outer edge faces down.
  Bar->SetPositionX(FWork.Max.x + I);
  Bar->SetPositionY(FWork.Min.y);
  Bar->RotateX(-Pi / 2);
  Bar->RotateZ(Pi / 2);
  Bar->SetName(FParams->Name_Profile_Bottom);
  FBottom = Bar;
  FWork.Min.y += P->X1;
  FArea.Min.y += P->X1 - P->X2;
}

void TBoxesSetupFrameMaker::Make()
{
  FBlock = TObject3D::CreateOwned<TFurnBlock>(FOwner);
  FBlock->SetName(TranslateText("Рамка"));
  FArea = FGabs;
  FWork = FGabs;
  FMaxY2 = FParams->GetMaxProfilesY2();
  // The bars made first take the full size and the later ones fit into what is left of FWork.
  switch (FParams->FrameType) {
  case ftFullVert:
    MakeVerticals(false);
    MakeTop(false);
    MakeBottom(false);
    break;
  case ftFullHoriz:
    MakeTop(false);
    MakeBottom(false);
    MakeVerticals(false);
    break;
  case ftAngle45:
    MakeTop(true);
    MakeBottom(true);
    // Mitred bars all need the full outer size, since the clipping planes shape the corners, so
    // the space used by the horizontal bars is given back. FArea keeps its shrinkage.
    FWork = FGabs;
    MakeVerticals(true);
    break;
  case ftOnlyVert:
    MakeVerticals(false);
    break;
  case ftOnlyHoriz:
    MakeTop(false);
    MakeBottom(false);
    break;
  }
  FArea.Min.z += FMaxY2;
  MakeCornerFasteners();
  FGabs = FArea;
}

void TBoxesSetupFrameMaker::MakeCornerFasteners()
{
  // Fittings need all four bars, so a frame with a missing profile gets none. Mitred corners take
  // no screws.
  TParamFastener* Fast = FParams->FrameFast();
  if (!FParams->FrameFastSetup || !Fast || !FVert[0] || !FVert[1] || !FTop || !FBottom)
    return;
  const TBoxesSetupParamsFrameFrameType Type = FParams->FrameType;
  if (Type == ftOnlyVert || Type == ftOnlyHoriz)
    return;
  const TParamFastType Kind = Fast->FastType();
  if (Type == ftAngle45 && Kind == pftScrew)
    return;
  const bool MiniFix = Kind == pftMiniFix;
  const bool Pin = Kind == pftPin;

  const TRange3d VL = BarBox(FVert[0]), VR = BarBox(FVert[1]), T = BarBox(FTop), B = BarBox(FBottom);
  TRange3d Q = VL;
  Q.Union(VR);
  Q.Union(T);
  Q.Union(B);

  // The depth of a corner from the vertical and the horizontal bar meeting there.
  auto CornerZ = [&](const TRange3d& V, const TRange3d& H) {
    // The mini-fix kinds sit where the depth shared by both bars begins, the others in its middle:
    // bars from 0 to 20 and from 4 to 22 give 4 or 12.
    if (MiniFix || Kind == pftDblMiniFix)
      return std::max(V.Min.z, H.Min.z);
    return (std::max(V.Min.z, H.Min.z) + std::min(V.Max.z, H.Max.z)) / 2;
  };

  std::vector<TCorner> Corners;
  if (Type == ftFullVert) {
    const double It = FParams->ProfileInsertTopEnabled ? FParams->ProfileInsertTop : 0;
    const double Ib = FParams->ProfileInsertBottomEnabled ? FParams->ProfileInsertBottom : 0;
    // Mini-fixes and pins move from the outer edge to the joint, less the insert: a vertical 60
    // wide with an insert of 8 gives 52. Other kinds stay on the outer edge.
    double R = MiniFix || Pin ? VL.Width() : 0;
    if (Pin || (MiniFix && FParams->ProfileInsertTopEnabled))
      R -= FParams->ProfileInsertTop;
    double R2 = MiniFix || Pin ? VL.Width() : 0;
    if (Pin || (MiniFix && FParams->ProfileInsertBottomEnabled))
      R2 -= FParams->ProfileInsertBottom;
    Corners.push_back({{Q.Min.x + R, Q.Max.y, 0}, {Q.Min.x + R, Q.Max.y - T.Height(), 0}, false, CornerZ(VL, T),
                       VL.Width() - It, Q.Width()});
    Corners.push_back({{Q.Max.x - R, Q.Max.y, 0}, {Q.Max.x - R, Q.Max.y - T.Height(), 0}, true, CornerZ(VR, T),
                       VR.Width() - It, Q.Width()});
    Corners.push_back({{Q.Min.x + R2, Q.Min.y, 0}, {Q.Min.x + R2, Q.Min.y + B.Height(), 0}, true, CornerZ(VL, B),
                       VL.Width() - Ib, Q.Width()});
    Corners.push_back({{Q.Max.x - R2, Q.Min.y, 0}, {Q.Max.x - R2, Q.Min.y + B.Height(), 0}, false, CornerZ(VR, B),
                       VR.Width() - Ib, Q.Width()});
  } else if (Type == ftFullHoriz) {
    // The same idea turned by a quarter: the line crosses the vertical bar's width, lowered or
    // raised to the joint for mini-fixes and pins.
    const double S = MiniFix || Pin ? T.Height() : 0;
    const double S2 = MiniFix || Pin ? B.Height() : 0;
    Corners.push_back({{Q.Min.x, Q.Max.y - S, 0}, {Q.Min.x + VL.Width(), Q.Max.y - S, 0}, true, CornerZ(VL, T),
                       T.Height(), Q.Height()});
    Corners.push_back({{Q.Max.x, Q.Max.y - S, 0}, {Q.Max.x - VR.Width(), Q.Max.y - S, 0}, false, CornerZ(VR, T),
                       T.Height(), Q.Height()});
    Corners.push_back({{Q.Min.x, Q.Min.y + S2, 0}, {Q.Min.x + VL.Width(), Q.Min.y + S2, 0}, false, CornerZ(VL, B),
                       B.Height(), Q.Height()});
    Corners.push_back({{Q.Max.x, Q.Min.y + S2, 0}, {Q.Max.x - VR.Width(), Q.Min.y + S2, 0}, true, CornerZ(VR, B),
                       B.Height(), Q.Height()});
  } else {
    const double D = Q.Depth();
    // The line follows the mitre inwards from the outer corner. The narrower bar limits it, so
    // widths of 60 and 50 give a step of 50 in x and y.
    double A = std::min(VL.Width(), T.Height());
    Corners.push_back({{Q.Min.x, Q.Max.y, 0}, {Q.Min.x + A, Q.Max.y - A, 0}, false, CornerZ(VL, T), D, D});
    A = std::min(VR.Width(), T.Height());
    Corners.push_back({{Q.Max.x, Q.Max.y, 0}, {Q.Max.x - A, Q.Max.y - A, 0}, true, CornerZ(VR, T), D, D});
    A = std::min(VL.Width(), B.Height());
    Corners.push_back({{Q.Min.x, Q.Min.y, 0}, {Q.Min.x + A, Q.Min.y + A, 0}, true, CornerZ(VL, B), D, D});
    A = std::min(VR.Width(), B.Height());
    Corners.push_back({{Q.Max.x, Q.Min.y, 0}, {Q.Max.x - A, Q.Min.y + A, 0}, false, CornerZ(VR, B), D, D});
  }

  for (const TCorner& C : Corners) {
    const double Dx = C.P2.x - C.P1.x, Dy = C.P2.y - C.P1.y;
    const double L = std::hypot(Dx, Dy);
    double Alpha = std::atan2(Dy, Dx);
    if (Alpha < 0)
      Alpha += 2 * Pi;
    const double Ca = std::cos(Alpha), Sa = std::sin(Alpha);
    // D is the distance from P1 to the first fitting. On a line of 60 with a spacing of 32,
    // symmetric placing puts a single fitting at 30 and a pair at 14 and 46.
    double D;
    if (FParams->FrameFastOne)
      D = FParams->FrameFastBaseSymmetr ? L / 2 : FParams->FrameFastX;
    else
      D = FParams->FrameFastBaseSymmetr ? (L - FParams->FrameFastL) / 2 : FParams->FrameFastX;
    const double X1 = C.P1.x + D * Ca, Y1 = C.P1.y + D * Sa;
    const double X2 = X1 + FParams->FrameFastL * Ca, Y2 = Y1 + FParams->FrameFastL * Sa;

    std::unique_ptr<TFastener> Made;
    if (Pin) {
      // The pin is made from a copy so that the stored fitting keeps its own offset.
      std::unique_ptr<TParamFastener> Copy = Fast->MakeCopy();
      Copy->SetDatumMode(fdmFaceEdge);
      Copy->SetThickness1(0);
      Copy->SetThickness2(0);
      if (auto* P = dynamic_cast<TPinFastener*>(Copy.get()))
        P->y = 0;
      Made = Copy->MakeFastener(FBlock->DS());
    } else {
      // Fast is the one stored fitting used for all corners, so its datum mode and thicknesses are
      // set again each time; T1 and T2 can differ from corner to corner.
      if (MiniFix) {
        Fast->SetDatumMode(fdmFaceFace);
        Fast->SetThickness1(Q.Depth());
        Fast->SetThickness2(Q.Depth());
      } else if (Kind == pftDblMiniFix) {
        Fast->SetDatumMode(fdmFaceEdge);
        Fast->SetThickness1(Q.Depth());
        Fast->SetThickness2(Q.Depth());
      } else {
        Fast->SetDatumMode(fdmFaceButt);
        Fast->SetThickness1(C.T1);
        Fast->SetThickness2(C.T2);
      }
      Made = Fast->MakeFastener(FBlock->DS());
    }
    if (!Made)
      continue;
    TFastener* F = FBlock->Add(std::move(Made));
    F->SetPositionZ(C.Z);
    F->RotateX(Kind == pftDblMiniFix ? Pi : -Pi / 2);
    // Turns the fitting square to the line: for a line along +x, Flag gives -90 degrees and its
    // absence +90.
    F->RotateZ(C.Flag ? Alpha - Pi / 2 : Alpha + Pi / 2);
    F->SetPositionX(X1);
    F->SetPositionY(Y1);
    if (!FParams->FrameFastOne) {
      // Cloned after the turns and the depth are set, so the second fitting inherits them and only
      // x and y have to change.
      TObject3D* Second = FBlock->Add(F->Clone());
      Second->SetPositionX(X2);
      Second->SetPositionY(Y2);
    }
  }
}
