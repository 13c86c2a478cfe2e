// The fastening of the standard drawer: the joints of sides, back, false front, bottom
// and facade, and the holes drilled for rails under the bottom in the back and sides.
#include "boxes/StandardDrawerFasteners.h"

#include "boxes/BoxKinds.h"
#include "boxes/BoxParams.h"
#include "boxes/BoxSetupFastener.h"
#include "boxes/BoxSetupFasteners.h"
#include "boxes/StandardDrawer.h"
#include "furniture/FurnPanel.h"
#include "furniture/FurnitureModel.h"
#include "furniture/ParamFastenerKinds.h"
#include "geometry/Routines3D.h"
#include "kernel3d/ObjectList3D.h"

#include <cmath>
#include <memory>
#include <vector>

namespace {

TRange3d GlobalRange(TObject3D& Obj)
{
  TVector3d mn, mx;
  Obj.GetGlobalGabarits(mn, mx);
  return TRange3d::Create(mn, mx);
}

// The placer finds its joint lines among the panels' global ranges.
TRange3d ToGlobal(T3DObjectList* Owner, const TRange3d& R)
{
  if (!Owner)
    return R;
  TVector3d mn = R.Min, mx = R.Max;
  TransformGabarits(mn, mx, Owner->GlobalMatrix());
  return TRange3d::Create(mn, mx);
}

TVector3d Unit(const TVector3d& v)
{
  const double l = v.Length();
  return l < EpsSmall ? ZeroVector : v / l;
}

// The place of a hole item: the x and y of its hole fitting; false for an item without
// one.
bool HolePlace(const TBoxPanelHole& Hole, double& X, double& Y)
{
  const auto* h = dynamic_cast<const THoleFastener*>(Hole.Fast());
  if (!h)
    return false;
  X = h->x;
  Y = h->y;
  return true;
}

} // namespace

// ---- hole items -------------------------------------------------------------------------

TFastener* TBoxPanelHoleDrill::Drill(const TBoxPanelHole& Hole, double Thickness, T3DObjectList* Owner,
                                     TBoxAxis Axis, const TVector3d& At)
{
  if (!Owner)
    return nullptr;
  std::unique_ptr<TFastener> made = TBoxSetupFasteners::GetFast(Hole.Fast(), Thickness, Thickness, Owner);
  if (!made)
    return nullptr;
  TFastener* fit = Owner->Add(std::move(made));
  TBoxSetupFasteners turner(nullptr, Owner);
  turner.TransformFast(*fit, Axis);
  fit->SetPosition(Owner->GlobalToObject(At));
  return fit;
}

bool TBoxPanelHoleDrill::DrillPair(const TBoxPanelHole& Hole, double Thickness, T3DObjectList* Owner,
                                   TBoxAxis Axis, const TVector3d& At, const TVector3d& Mirror)
{
  TFastener* fit = Drill(Hole, Thickness, Owner, Axis, At);
  if (!fit)
    return false;
  TObject3D* copy = Owner->Add(fit->Clone());
  copy->SetPosition(Owner->GlobalToObject(Mirror));
  return true;
}

bool TBoxPanelHoleDrill::Place(const TBoxPanelHole& Hole, double& X, double& Y) { return HolePlace(Hole, X, Y); }

// ---- joints -----------------------------------------------------------------------------

namespace {

struct TJoint {
  TBoxSide Base, Add; // the panel the other stands on first
};

} // namespace

void TFurnBoxStandart::AddFasteners(const TRange3d& Range)
{
  TBoxParamsStandart& P = Params();
  TBoxFasteners& Kinds = P.Fasts();
  const TRange3d Box = ToGlobal(Owner(), Range);
  const bool Falsity = HasFalsity();

  // One placer of a kind over its joints; a nil kind places nothing.
  const auto Place = [&](const TBoxSetupFastener* Layout, TParamFastener* Kind, bool Additional,
                         const TRange3d& Gab, const std::vector<TJoint>& Joints,
                         const TSetupFastProc& Positions = nullptr,
                         const TBoxSetupFastGetVector& Vector = nullptr) {
    if (!Kind)
      return;
    TBoxSetupFasteners Placer(Layout, Owner());
    Placer.FastParams = Kind;
    Placer.OnGetPanel = [this](TBoxSide Side) { return GetPanel(Side); };
    Placer.BoxGab = Gab;
    Placer.IsAdditionalFast = Additional;
    for (const TJoint& j : Joints) {
      Placer.SetSides(j.Base, j.Add);
      if (Positions)
        Placer.SetupFastExt(Positions, Vector);
      else
        Placer.SetupFast();
    }
  };

  // The sides' joints run over the height of the left side.
  const auto SidesRange = [&](bool InsertRule) {
    TRange3d r = Box;
    if (PanelLeft) {
      const TRange3d side = GlobalRange(*PanelLeft);
      r.Min.y = side.Min.y;
      r.Max.y = side.Max.y;
    }
    if (InsertRule && P.BoxBottomType == bbtInsertPanel &&
        (P.BackPanelYEqalsTopPanelY || P.BoxGuideRailsType == bgrtUnderBottom))
      r.Min.y += P.BottomInsertDepth;
    return r;
  };

  // Sides to back and to the false front.
  if (P.FastSetupBox().SetupFastener) {
    std::vector<TJoint> joints = {{bsLeft, bsBack}, {bsRight, bsBack}};
    if (Falsity) {
      joints.push_back({bsLeft, bsFront});
      joints.push_back({bsRight, bsFront});
    }
    const TRange3d r = SidesRange(true);
    Place(&P.FastSetupBox(), Kinds.Sides(), false, r, joints);
    Place(&P.FastSetupBox(), Kinds.Additional(), true, r, joints);
  }

  // The bottom's joints, by how the bottom is held.
  if (P.FastSetupBottom().SetupFastener) {
    const TBoxSetupFastener& Layout = P.FastSetupBottom();
    const auto SetFastBottom = [&](TParamFastener* Kind, bool Additional) {
      std::vector<TJoint> joints;
      switch (P.BoxBottomType) {
      case bbtCutsAllPanels:
        return;
      case bbtCutsSides:
      case bbtAddOnPanelDVP: {
        if (std::fabs(Layout.OffsetSide) < Eps)
          return;
        if (P.BoxBottomType == bbtAddOnPanelDVP)
          joints = {{bsBottom, bsLeft}, {bsBottom, bsRight}};
        joints.push_back({bsBottom, bsBack});
        if (Falsity)
          joints.push_back({bsBottom, bsFront});
        if (!Kind)
          return;
        // A thin bottom: fasteners all along the joint, its ends kept half the added
        // panel's thickness in.
        TBoxSetupFasteners Placer(&Layout, Owner());
        Placer.FastParams = Kind;
        Placer.OnGetPanel = [this](TBoxSide Side) { return GetPanel(Side); };
        Placer.BoxGab = Box;
        Placer.IsAdditionalFast = Additional;
        for (const TJoint& j : joints) {
          Placer.SetSides(j.Base, j.Add);
          Placer.SetupFastExt(
              [&](const TRange3d& V, TVectorList& L) {
                TRange3d v = V;
                const TVector3d d = Unit(v.Max - v.Min);
                const double t = Placer.PanelAdd() ? Placer.PanelAdd()->Thickness() : 0;
                v.Min = v.Min + d * (t / 2);
                v.Max = v.Max - d * (t / 2);
                TBoxSetupFastCalcPos::GetFastBottomDVPPositions(v, L, Layout);
              },
              nullptr);
        }
        return;
      }
      case bbtAddOnPanelDSP:
        joints = {{bsBottom, bsLeft}, {bsBottom, bsRight}, {bsBottom, bsBack}};
        if (Falsity)
          joints.push_back({bsBottom, bsFront});
        break;
      case bbtInsertPanel:
        joints = {{bsLeft, bsBottom}, {bsRight, bsBottom}, {bsBack, bsBottom}};
        if (Falsity)
          joints.push_back({bsFront, bsBottom});
        break;
      }
      Place(&Layout, Kind, Additional, Box, joints);
    };
    SetFastBottom(Kinds.Bottom(), false);
    if (P.BoxBottomType == bbtAddOnPanelDSP || P.BoxBottomType == bbtInsertPanel)
      SetFastBottom(Kinds.Additional(), true);
  }

  // The facade: to the false front over a grid of both facade layouts, or, without a
  // false front, to the front ends of the sides with the vertical layout.
  if (Falsity) {
    if (P.FastSetupFacadeHor().SetupFastener && P.FastSetupFacadeVert().SetupFastener && PanelFalsity) {
      const TBoxSetupFastener& Hor = P.FastSetupFacadeHor();
      const TBoxSetupFastener& Vert = P.FastSetupFacadeVert();
      Place(
          nullptr, Kinds.Facade(), false, Box, {{bsFront, bsFacade}},
          [&](const TRange3d& V, TVectorList& L) { TBoxSetupFastCalcPos::GetFastFacadePositions(V, L, Hor, Vert, false); },
          [this]() { return GlobalRange(*PanelFalsity); });
    }
  } else if (P.FastSetupFacadeVert().SetupFastener) {
    const std::vector<TJoint> joints = {{bsLeft, bsFacade}, {bsRight, bsFacade}};
    const TRange3d r = SidesRange(false);
    Place(&P.FastSetupFacadeVert(), Kinds.Facade(), false, r, joints);
    Place(&P.FastSetupFacadeVert(), Kinds.Additional(), true, r, joints);
  }
}

// ---- holes for rails under the bottom ---------------------------------------------------

void TFurnBoxStandart::MakeBackHoles()
{
  if (!PanelBack || !PanelBottom || !PanelLeft || !PanelRight)
    return;
  TRange3d w = GlobalRange(*PanelBack);
  w.Min.y = GlobalRange(*PanelBottom).Min.y;
  w.Min.x = GlobalRange(*PanelLeft).Max.x;
  w.Max.x = GlobalRange(*PanelRight).Min.x;
  const double z = w.Min.z + PanelBack->LowZ();
  const TBoxPanelHoleList& Holes = Params().HolesBack();
  for (int i = 0; i < Holes.Count(); ++i) {
    const TBoxPanelHole& h = Holes.Items(i);
    double x = 0, y = 0;
    if (!HolePlace(h, x, y))
      continue;
    // Each item's height counts from the bottom's underside on its own.
    TBoxPanelHoleDrill::DrillPair(h, PanelBack->Thickness(), Owner(), bAxisZ, {w.Min.x + x, w.Min.y + y, z},
                                  {w.Max.x - x, w.Min.y + y, z});
  }
}

void TFurnBoxStandart::MakeSideHoles(T3DObjectList* HoleOwner)
{
  TBoxParamsStandart& P = Params();
  if (!HoleOwner || P.BoxWidthList().Count() == 0)
    return;
  TBoxWidthList& Rails = P.BoxWidthList();
  const TBoxGuideRail& Rail = Rails.ActiveItem();

  // Along the side from its front end (towards the back) or from its back end; the
  // distances add up along the list.
  const auto Row = [&](const TBoxPanelHoleList& Holes, bool FromFacade, const auto& PointOf) {
    for (TFurnPanel* Side : {PanelLeft, PanelRight}) {
      if (!Side)
        continue;
      const bool Left = Side == PanelLeft;
      const TRange3d g = GlobalRange(*Side);
      double z = FromFacade ? g.Max.z : g.Min.z;
      for (int i = 0; i < Holes.Count(); ++i) {
        const TBoxPanelHole& h = Holes.Items(i);
        double x = 0, y = 0;
        if (!HolePlace(h, x, y))
          continue;
        z += FromFacade ? -x : x;
        TBoxAxis Axis = bNone;
        const TVector3d At = PointOf(g, Left, y, z, Axis);
        TBoxPanelHoleDrill::Drill(h, Side->Thickness(), HoleOwner, Axis, At);
      }
    }
  };
  // In the inner face.
  Row(Rail.HolesSidePlast(), Rails.SizesSideHolesPlastFromFacade,
      [](const TRange3d& g, bool Left, double y, double z, TBoxAxis& Axis) {
        Axis = Left ? bAxis_X : bAxisX;
        return TVector3d(Left ? g.Max.x : g.Min.x, g.Min.y + y, z);
      });
  // In the lower edge.
  Row(Rail.HolesSideTorec(), Rails.SizesSideHolesTorecFromFacade,
      [](const TRange3d& g, bool Left, double y, double z, TBoxAxis& Axis) {
        Axis = bAxisY;
        return TVector3d(Left ? g.Max.x - y : g.Min.x + y, g.Min.y, z);
      });
}
