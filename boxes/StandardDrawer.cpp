/*
 * Builds one drawer from flat panels into the owner's block, with x across the niche, y upwards
 * and z towards the facade. The build works from a box range that is computed twice, because an
 * added-on bottom takes its height from the range until it exists. Case panels come first, and the
 * bottom, its grooves, the fasteners, the rails and the notches are then placed by measuring the
 * panels already made, so the order of steps matters. The panel pointers are the state the steps
 * share, and a null one means that panel has not been made. Where back and sides are one U-shaped
 * body, temporary flat panels stand in for them until the last step.
 */
#include "boxes/StandardDrawer.h"

#include "boxes/BoxFacade.h"
#include "boxes/BoxGuideRails.h"
#include "boxes/BoxKinds.h"
#include "boxes/BoxMaterials.h"
#include "boxes/BoxParams.h"
#include "boxes/BoxRoleColors.h"
#include "boxes/BoxesSetupParams.h"
#include "furniture/FurnPanel.h"
#include "furniture/FurnitureModel.h"
#include "geometry/ContourBoolean.h"
#include "geometry/ElemList2D.h"
#include "geometry/Element2D.h"
#include "kernel3d/ObjectList3D.h"
#include "kernel3d/Trajectory2D.h"
#include "services/Localization.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double PreviewBottomThickness = 3.0;

TRange3d GlobalRange(TObject3D& Obj)
{
  TVector3d mn, mx;
  Obj.GetGlobalGabarits(mn, mx);
  return TRange3d::Create(mn, mx);
}

// Accepts null, so the result of a cut call can be passed in directly.
void NameCut(TFurnCut* Cut, const TCutParams& Params)
{
  if (!Cut)
    return;
  Cut->Name = Params.Name();
  Cut->Sign = Params.Sign();
}

bool Horizontal(const T2DLine& L) { return std::fabs(L.Pos1.y - L.Pos2.y) < Eps; }
bool Vertical(const T2DLine& L) { return std::fabs(L.Pos1.x - L.Pos2.x) < Eps; }

// The extreme straight edge of a contour on one side (0 lowest horizontal, 1 rightmost
// vertical, 2 highest horizontal, 3 leftmost vertical); -1 when there is none.
int ExtremeEdge(const T2DElemList& Contour, int Side)
{
  // The index -1 also means that nothing has been found yet, so the first matching edge is taken
  // whatever its coordinate and the starting bestValue of 0 never decides. Later edges must be
  // strictly better, so of several at the same coordinate the first in the contour wins.
  int best = -1;
  double bestValue = 0;
  for (int i = 0; i < Contour.Count(); ++i) {
    const T2DElement* e = Contour[i];
    if (!e->IsLine())
      continue;
    const T2DLine& l = e->AsLine();
    const bool horiz = Side == 0 || Side == 2;
    if (horiz ? !Horizontal(l) : !Vertical(l))
      continue;
    const double v = horiz ? l.Pos1.y : l.Pos1.x;
    const bool better = Side == 0 || Side == 3 ? v < bestValue : v > bestValue;
    if (best < 0 || better) {
      best = i;
      bestValue = v;
    }
  }
  return best;
}

// The union of two closed contours into Dest; false (Dest untouched) when the operation
// finds no closed result.
bool Unite(const T2DElemList& A, const T2DElemList& B, T2DElemList& Dest)
{
  // The result is collected apart from Dest because Dest may be one of the operands:
  // MakeRailsProfile passes Profile as both A and Dest. Clearing Dest earlier would destroy the
  // input.
  T2DElemList out;
  if (!ContourBooleanToList(A, B, ContourUnion, out) || out.Count() == 0)
    return false;
  Dest.Clear();
  Dest.AddList(out, true);
  return true;
}

} // namespace

// Casts on every call, so a null ParamsBase or parameters of another drawer kind raise EBoxError
// here rather than failing later in a build step.
TBoxParamsStandart& TFurnBoxStandart::Params() const
{
  auto* p = dynamic_cast<TBoxParamsStandart*>(ParamsBase);
  if (!p)
    throw EBoxError("A standard drawer is built from a standard drawer's parameters");
  return *p;
}

bool TFurnBoxStandart::HasFalsity() const
{
  switch (Params().BoxConstruction) {
  case bctFPFrontVert:
  case bctFPVertFront:
  case bctFPAllFront:
  case bctFPFrontAll:
    return true;
  default:
    return false;
  }
}

// With a false front construction, bsFront gives null until that panel is made; it does not fall
// back to the facade. The fastener placers fetch their panels through this method, so it decides
// which panels a joint connects.
TFurnPanel* TFurnBoxStandart::GetPanel(TBoxSide Side) const
{
  switch (Side) {
  case bsLeft:
    return PanelLeft;
  case bsRight:
    return PanelRight;
  case bsBack:
    return PanelBack;
  case bsFront:
    return HasFalsity() ? PanelFalsity : PanelFacade;
  case bsFacade:
    return PanelFacade;
  case bsBottom:
    return PanelBottom;
  default:
    return nullptr;
  }
}

double TFurnBoxStandart::GetMaterialThickness(uint8_t Kind, bool Linear) const
{
  // Casts for itself instead of calling Params(), which would raise an error on other parameters;
  // here they simply lead to the base's thickness. Bottoms of type bbtAddOnPanelDSP and
  // bbtInsertPanel also keep the base's value in a preview.
  if (SetupParams && SetupParams->ForPreView && Kind == bmkBottom)
    if (const auto* p = dynamic_cast<const TBoxParamsStandart*>(ParamsBase))
      switch (p->BoxBottomType) {
      case bbtCutsAllPanels:
      case bbtCutsSides:
      case bbtAddOnPanelDVP:
        return PreviewBottomThickness;
      default:
        break;
      }
  return TFurnBoxCustom::GetMaterialThickness(Kind, Linear);
}

// Once the bottom exists its own thickness counts, so later steps agree with the real panel even
// if the material setting gives another value.
double TFurnBoxStandart::BottomThickness() const
{
  return PanelBottom ? PanelBottom->Thickness() : GetMaterialThickness(bmkBottom, false);
}

bool TFurnBoxStandart::BottomAddedOn() const
{
  const TBoxBottomType t = Params().BoxBottomType;
  return t == bbtAddOnPanelDVP || t == bbtAddOnPanelDSP;
}

// Gives different results before and after the bottom is made. Before, the lower edge is raised to
// leave room for an added-on bottom and the case panels stand on that edge; afterwards the range
// takes in the bottom itself.
TRange3d TFurnBoxStandart::BoxGabWithGap(const std::optional<double>& Gap) const
{
  TBoxParamsStandart& P = Params();
  if (!SetupParams)
    throw EBoxError("A standard drawer needs its setup");
  TBoxesSetupParamsBox& B = SetupParams->Box();
  TRange3d R = Gabs();
  R.Min.x += P.OffsetSide;
  R.Max.x -= P.OffsetSide;
  if (P.BoxGuideRailsType == bgrtUnderBottom) {
    // The sides stand over the rails.
    const double t = GetMaterialThickness(bmkSide, false);
    // Widens the box again by one side thickness on each side. In a niche from 0 to 500 with a
    // side offset of 20 and sides 16 thick, the range goes from 20..480 to 4..496.
    R.Min.x -= t;
    R.Max.x += t;
  }

  if (B.MiddleFacade) {
    if (B.SizeTop) {
      R.Min.y += B.SizeTopValue;
      R.Max.y -= B.SizeTopValue;
    } else {
      // Centres the box height in the niche: for 0..200 and a height of 120 the range is 40..160.
      // The upper edge is derived from the new lower one, so these two lines must stay in this
      // order.
      R.Min.y = R.Min.y + (R.Max.y - R.Min.y - B.Height) / 2;
      R.Max.y = R.Min.y + B.Height;
    }
    // Only the lower edge moves, so the sides get shorter and the total height with the bottom
    // stays the same. With 40..160 and a bottom of 16 the sides cover 56..160, and once the bottom
    // hangs below them the range is 40..160 again.
    if (B.MiddleFacadeWithBottom && !PanelBottom && BottomAddedOn())
      R.Min.y += BottomThickness();
  } else {
    // The gap handed; without one the gap of the offsets in force, and without those
    // the gap set a standard drawer is laid out with.
    const TBoxesSetupParamsBoxOffsets* Offsets = B.Offsets;
    if (!Offsets)
      Offsets = SetupParams->Facade().SetupType == bfstInsertFacade ? &B.OffsetsInsertFacade()
                                                                     : &B.OffsetsAddOnFacade();
    R.Min.y += Gap.value_or(Offsets->Z5);
    if (!PanelBottom && BottomAddedOn())
      R.Min.y += BottomThickness();
    // With a fixed height the upper edge follows the lower one, including any rise for the bottom.
    // With a niche floor at 0, a gap of 10, a bottom of 16 and a height of 120, the first range is
    // 26..146. After the bottom is made it starts at 10, and the thickness added below brings the
    // top from 130 back to 146.
    R.Max.y = B.SizeTop ? R.Max.y - B.SizeTopValue : R.Min.y + B.Height;
    if (B.MiddleFacadeWithBottom && PanelBottom && BottomAddedOn())
      R.Max.y += PanelBottom->Thickness();
  }

  // An inserted facade takes up depth inside the niche, so the box front moves back by the
  // facade's thickness and its inset. This has to come before the rear edge is derived from the
  // front one.
  if (SetupParams->Facade().SetupType == bfstInsertFacade) {
    const TRange3d f = GetFacadeRange(*this);
    R.Max.z -= SetupParams->Facade().InsBack + (f.Max.z - f.Min.z);
  }
  // The depth comes from the chosen rail length and not from the niche's rear: with the front at
  // 560, a length of 500 and a BoxDepthMinus of 10, the box runs from 70 to 560.
  R.Min.z = R.Max.z - P.BoxWidthList().CurrentWidth;
  R.Min.z += P.BoxDepthMinus;
  return R;
}

void TFurnBoxStandart::ForgetSceneObjects()
{
  TFurnBoxCustom::ForgetSceneObjects();
  PanelLeft = PanelRight = PanelBack = PanelBottom = PanelFalsity = nullptr;
  PanelTriple = nullptr;
  // Cleared along with the pointers, so that RemoveAuxPanels does not treat the panels of a later
  // build as helpers.
  FAuxPanels = false;
}

// ---- case panels ------------------------------------------------------------------------

void TFurnBoxStandart::MakeCasePanels(const TRange3d& R)
{
  // R must be the range taken before the bottom exists. The switch below decides which panels run
  // through at the corners and which fit between them, and each branch leaves left, right and back
  // panels for the later steps to measure.
  TBoxParamsStandart& P = Params();
  TBoxesSetupParams& S = *SetupParams;
  const TBoxPanelsNamesStandart& Names = S.NamesStand();
  const IButtMaterial* Butt = S.Materials().PanelSide().ButtMaterial().get();
  const double W = R.Max.x - R.Min.x, H = R.Max.y - R.Min.y, D = R.Max.z - R.Min.z;
  const double t = GetMaterialThickness(bmkSide, false);
  const TBoxBottomType bt = P.BoxBottomType;
  const TCutParams& Cut = P.CutForBottom();

  // How far back and false front stand above the box's lower edge.
  const double g = bt == bbtCutsSides ? Cut.Width() + Cut.Offset() : 0;
  // With an insert depth of 10 and a bottom of 16, a back standing on the bottom starts at 26, one
  // level with its underside at 10, and otherwise at 0. The false front follows the same rule with
  // its own flags.
  double b = 0, f = 0;
  if (bt == bbtInsertPanel) {
    const double bottom = S.Materials().PanelBottom().Thickness;
    if (P.BackPanelOnBottom)
      b = P.BottomInsertDepth + bottom;
    else if (P.BackPanelYEqalsTopPanelY)
      b = P.BottomInsertDepth;
    if (P.FalsityPanelOnBottom)
      f = P.BottomInsertDepth + bottom;
    else if (P.FalsityPanelYEqalsTopPanelY)
      f = P.BottomInsertDepth;
  }
  // At most one of the two terms is nonzero, since g belongs to a bottom grooved into the sides
  // only and the other rise to an inserted one.
  b += g;
  f += g;

  // Decides where the lower edges get a band. An added-on bottom lies under them, so they stay
  // unbanded there; a back or false front that stands on the bottom also goes without.
  const bool GroovedOrInserted = bt == bbtCutsAllPanels || bt == bbtInsertPanel;
  const bool SidesBanded = GroovedOrInserted || bt == bbtCutsSides;
  const auto With = [](TBoxSideSet s, bool Bottom) {
    if (Bottom)
      s.Include(bsBottom);
    return s;
  };
  // A named box panel at At in the case colour, banded on Sides.
  const auto Placed = [&](TFurnPanel* p, const TVector3d& At, const std::string& Name, TBoxSideSet Sides,
                          uint8_t FF) {
    p->SetPosition(At);
    p->SetName(Name);
    p->SetColor(BoxCaseColor);
    SetPanelButts(p, Butt, Sides, FF);
    return p;
  };
  const auto Front = [&](double Width, double Height, const TVector3d& At, const std::string& Name,
                         TBoxSideSet Sides, uint8_t FF) {
    return Placed(CreateFrontPanel(bmkSide, Width, Height), At, Name, Sides, FF);
  };
  const auto Side = [&](double Depth, double Height, const TVector3d& At, const std::string& Name,
                        TBoxSideSet Sides, uint8_t FF) {
    return Placed(CreateSidePanel(bmkSide, Depth, Height), At, Name, Sides, FF);
  };
  // Helper panels of the one-piece constructions: unnamed, unbanded.
  const auto AuxSide = [&](double Depth, const TVector3d& At) {
    TFurnPanel* p = CreateSidePanel(bmkSide, Depth, H);
    p->SetPosition(At);
    p->Build();
    return p;
  };
  const auto AuxBack = [&]() {
    TFurnPanel* p = CreateFrontPanel(bmkSide, W, H - b);
    p->SetPosition({R.Min.x, R.Min.y + b, R.Min.z});
    p->Build();
    return p;
  };
  const auto Triple = [&](const TRange3d& Over) {
    PanelTriple = CreateSidesBody(Over);
    PanelTriple->SetMaterialName(P.BoxWidthList().ActiveItem().Material().PogonMat().MaterialName);
    PanelTriple->SetName(Names.PanelBack);
    PanelTriple->SetColor(BoxCaseColor);
    PanelTriple->SetPosition(Over.Min);
    PanelTriple->Build();
  };
  // The false front's thickness is known once it is made.
  const auto Falsity = [&](double X, double Width, double Height, double Raise, TBoxSideSet Sides) {
    PanelFalsity = Front(Width, Height, {X, R.Min.y + Raise, R.Max.z}, Names.PanelFront, Sides, 1);
    // The panel's position is its rear face, so moving it back by its thickness puts its front
    // flush with the box range: 484 for a range ending at 500 and a panel 16 thick.
    PanelFalsity->SetPositionZ(R.Max.z - PanelFalsity->Thickness());
  };

  const TBoxConstructionType c = P.BoxConstruction;
  switch (c) {
  case bctFPFrontVert:
  case bctFrontVert: {
    // Back and false front take the full width and the sides fit between them. They are made first
    // because their thicknesses shorten the sides: a depth of 500 less 16 and 16 leaves 468,
    // starting 16 in from the rear.
    PanelBack = Front(W, H - b, {R.Min.x, R.Min.y + b, R.Min.z}, Names.PanelBack,
                      With({bsLeft, bsRight, bsTop}, GroovedOrInserted && !P.BackPanelOnBottom), 0);
    if (c == bctFPFrontVert)
      Falsity(R.Min.x, W, H - f, f, With({bsLeft, bsRight, bsTop}, GroovedOrInserted && !P.FalsityPanelOnBottom));
    const double back = PanelBack->Thickness();
    const double front = PanelFalsity ? PanelFalsity->Thickness() : 0;
    const TBoxSideSet sides = With({bsTop}, SidesBanded);
    PanelLeft = Side(D - back - front, H, {R.Min.x, R.Min.y, R.Min.z + back}, Names.PanelLeft, sides, 0);
    PanelRight = Side(D - back - front, H, {R.Max.x - t, R.Min.y, R.Min.z + back}, Names.PanelRight, sides, 1);
    break;
  }
  case bctFPVertFront:
  case bctVertFront: {
    // Here the sides take the full depth and the other panels fit between them, so a box 600 wide
    // with sides of 16 gets a back of 568.
    const TBoxSideSet sides = With({bsLeft, bsTop}, SidesBanded);
    PanelLeft = Side(D, H, {R.Min.x, R.Min.y, R.Min.z}, Names.PanelLeft, sides, 0);
    PanelRight = Side(D, H, {R.Max.x - t, R.Min.y, R.Min.z}, Names.PanelRight, sides, 1);
    PanelBack = Front(W - 2 * t, H - b, {R.Min.x + t, R.Min.y + b, R.Min.z}, Names.PanelBack,
                      With({bsTop}, GroovedOrInserted && !P.BackPanelOnBottom), 0);
    if (c == bctFPVertFront)
      Falsity(R.Min.x + t, W - 2 * t, H - f, f, With({bsTop}, GroovedOrInserted && !P.FalsityPanelOnBottom));
    break;
  }
  case bctFPAllFront:
  case bctAllFacade:
    // The U body is what remains in the scene. The flat sides and back made after it occupy the
    // same places, so that bottom, fasteners and rails can use the same code as for separate
    // panels; the flag marks them for removal.
    Triple(R);
    if (c == bctFPAllFront)
      Falsity(R.Min.x + t, W - 2 * t, H, 0, With({bsTop}, GroovedOrInserted));
    PanelLeft = AuxSide(D, {R.Min.x, R.Min.y, R.Min.z});
    PanelRight = AuxSide(D, {R.Max.x - t, R.Min.y, R.Min.z});
    PanelBack = AuxBack();
    FAuxPanels = true;
    break;
  case bctFPFrontAll: {
    // The U body stops one side thickness short of the front, and the full-width false front
    // closes its ends. The helper sides are shortened by the same amount.
    TRange3d u = R;
    u.Max.z -= t;
    Triple(u);
    Falsity(R.Min.x, W, H - f, f, With({bsLeft, bsRight, bsTop}, GroovedOrInserted));
    PanelLeft = AuxSide(D - t, {R.Min.x, R.Min.y, R.Min.z});
    PanelRight = AuxSide(D - t, {R.Max.x - t, R.Min.y, R.Min.z});
    PanelBack = AuxBack();
    FAuxPanels = true;
    break;
  }
  }
}

// ---- bottom -----------------------------------------------------------------------------

void TFurnBoxStandart::MakeBottom(const TRange3d& R)
{
  // Needs the case panels, because the grooves are cut into them. R stays as handed in, while r is
  // the working copy each bottom type adjusts to its own footprint.
  TBoxParamsStandart& P = Params();
  TBoxesSetupParams& S = *SetupParams;
  const IButtMaterial* Butt = S.Materials().PanelBottom().ButtMaterial().get();
  const double t = GetMaterialThickness(bmkSide, false);
  const TCutParams& c = P.CutForBottom();
  const double e = P.CutDepthEps;
  const bool Falsity = HasFalsity();
  TRange3d r = R;

  const auto Groove = [&](TFurnPanel* Panel, uint8_t Face) {
    NameCut(CreateCut(Panel, Face, c.Offset(), c.Width(), c.Depth()), c);
  };
  const auto Panel = [&](const TRange3d& Over) {
    // Only the x and z extents and the lower corner of the range are used; the height comes from
    // the bottom's material, so Over.Max.y has no effect.
    PanelBottom = CreateHorizPanel(bmkBottom, Over.Max.x - Over.Min.x, Over.Max.z - Over.Min.z);
    PanelBottom->SetPosition(Over.Min);
    PanelBottom->SetName(S.NamesStand().PanelBottomName(false));
    PanelBottom->SetColor(BoxBottomColor);
  };
  // Into the grooves of the sides, less the clearance at the groove's bottom.
  const auto IntoSides = [&]() {
    r.Min.y += c.Offset();
    // The edge goes into the groove less the clearance e. With sides of 16 on a box 0..500, a
    // groove 8 deep and a clearance of 1, the bottom spans 9..491.
    r.Min.x = R.Min.x + t - c.Depth() + e;
    r.Max.x = R.Max.x - t + c.Depth() - e;
  };

  switch (P.BoxBottomType) {
  case bbtCutsAllPanels:
    IntoSides();
    r.Min.z = R.Min.z + t - c.Depth() + e;
    if (Falsity) {
      r.Max.z = R.Max.z - t + c.Depth() - e;
      Groove(PanelFalsity, 0);
    } else {
      // Without a false front the bottom either reaches beyond the box into the facade, for
      // example to 507 for a front at 500, a groove depth of 8 and a clearance of 1, or stops
      // short by the offset. The facade's own groove is cut later by MakeFacadeCut.
      r.Max.z = P.CutInFacade ? R.Max.z + c.Depth() - e : R.Max.z - P.OffsetBottomPanel;
    }
    Panel(r);
    // Face 1 of the left side and face 0 of the right one look into the box; MakeRailCuts uses the
    // opposite faces.
    Groove(PanelLeft, 1);
    Groove(PanelRight, 0);
    Groove(PanelBack, 1);
    PanelBottom->Build();
    break;
  case bbtCutsSides:
    // The rear edge stays at the box's rear and the back gets no groove, because MakeCasePanels
    // starts the back above the groove and the bottom passes beneath it.
    IntoSides();
    if (!Falsity && P.CutInFacade)
      r.Max.z = R.Max.z + c.Depth() - e;
    Panel(r);
    SetPanelButts(PanelBottom, Butt, {bsTop}, 0);
    Groove(PanelLeft, 1);
    Groove(PanelRight, 0);
    break;
  case bbtAddOnPanelDVP:
  case bbtAddOnPanelDSP: {
    const double o = P.OffsetBottomPanel;
    r.Min.x += o;
    r.Max.x -= o;
    r.Min.z += o;
    // A thin bottom may slide into the facade's groove.
    if (P.BoxBottomType == bbtAddOnPanelDVP && !Falsity && P.CutInFacade)
      r.Max.z = R.Max.z + c.Depth() - e;
    else
      r.Max.z -= o;
    Panel(r);
    // Hung by its real thickness, so its upper face meets the lower edges of the case. A range
    // starting at 26 and a bottom of 16 put it at 10, which is where the range begins once the
    // bottom exists.
    PanelBottom->SetPositionY(r.Min.y - PanelBottom->Thickness());
    SetPanelButts(PanelBottom, Butt, {bsLeft, bsRight, bsTop}, 0);
    break;
  }
  case bbtInsertPanel: {
    r.Min.y += P.BottomInsertDepth;
    // A panel that does not stand on the bottom takes its thickness from the depth. For 500 and
    // panels of 16, a back and a false front both beside the bottom leave 468 from 16 on; with the
    // back on the bottom it is 484 from the rear edge.
    double depth = R.Max.z - R.Min.z;
    if (!P.BackPanelOnBottom)
      depth -= t;
    if (Falsity && !P.FalsityPanelOnBottom)
      depth -= t;
    const double z = P.BackPanelOnBottom ? R.Min.z : R.Min.z + t;
    Panel(TRange3d::Create({R.Min.x + t, r.Min.y, z}, {R.Max.x - t, r.Min.y, z + depth}));
    SetPanelButts(PanelBottom, Butt, P.BackPanelOnBottom ? TBoxSideSet{bsTop} : TBoxSideSet{}, 0);
    break;
  }
  }
}

// ---- grooves for side rails and in the facade -------------------------------------------

void TFurnBoxStandart::MakeRailCuts(const TRange3d& R)
{
  TBoxParamsStandart& P = Params();
  const TCutParams& c = P.CutForRails();
  // A groove without width or depth counts as none. MakeRailsProfile applies the same test, and
  // the two must agree or the rail's shape would not match the side.
  if (P.BoxGuideRailsType != bgrtSide || std::fabs(c.Width()) < Eps || std::fabs(c.Depth()) < Eps)
    return;
  TFurnPanel* Ref = PanelLeft ? PanelLeft : PanelRight;
  if (!Ref)
    return;
  // Centred between the two rows of rail holes, in the outer faces.
  const double y0 = R.Min.y + P.OffsetFastSideBottom - P.OffsetFastHole2 / 2;
  // Converts the height to one above the side's own lower edge, which is higher than R.Min.y when
  // a bottom hangs below. With R.Min.y 10, offsets 50 and 32, a groove 12 wide and the side at 26,
  // the centre is 44, the groove starts at 38 and Offset is 12.
  const double Offset = y0 - c.Width() / 2 - Ref->GetPositionY();
  NameCut(CreateCut(PanelLeft, 0, Offset, c.Width(), c.Depth()), c);
  NameCut(CreateCut(PanelRight, 1, Offset, c.Width(), c.Depth()), c);
}

void TFurnBoxStandart::MakeFacadeCut()
{
  TBoxParamsStandart& P = Params();
  if (SetupParams->Facade().UseFrameFacade || !P.CutInFacade || !PanelBottom || !PanelFacade)
    return;
  // Only these constructions have no false front, so only here can the bottom reach the facade.
  // The bottom types tested next are the ones MakeBottom extends into it.
  const TBoxConstructionType k = P.BoxConstruction;
  if (k != bctFrontVert && k != bctVertFront && k != bctAllFacade)
    return;
  const TBoxBottomType bt = P.BoxBottomType;
  if (bt != bbtCutsAllPanels && bt != bbtCutsSides && bt != bbtAddOnPanelDVP)
    return;
  PanelBottom->Build();
  const TRange3d g = GlobalRange(*PanelBottom);
  // Both corners are converted because the facade's axes may run against the global ones; the min
  // and max below restore the order.
  const TVector3d a = PanelFacade->GlobalToObject(g.Min), b = PanelFacade->GlobalToObject(g.Max);
  const double Offset = std::min(a.y, b.y); // the bottom's underside
  double x1 = 0, x2 = 0;
  // A saw groove runs across the whole facade. Any other type covers the bottom's width plus
  // CutFacadeAdd at each end, so a bottom at 9..491 with 2 added gives 7..493.
  if (P.CutInFacadeType == ciftSaw) {
    x1 = PanelFacade->GMin().x;
    x2 = PanelFacade->GMax().x;
  } else {
    x1 = std::min(a.x, b.x) - P.CutFacadeAdd;
    x2 = std::max(a.x, b.x) + P.CutFacadeAdd;
  }
  const TCutParams& c = P.CutForBottom();
  NameCut(CreateCutRange(PanelFacade, 0, Offset, c.Width(), c.Depth(), x1, x2), c);
}

void TFurnBoxStandart::RemoveAuxPanels()
{
  // Without the flag these pointers hold the box's real panels, which must stay. After a removal
  // they are null, so GetPanel no longer finds left, right or back.
  if (!FAuxPanels)
    return;
  for (TFurnPanel** p : {&PanelLeft, &PanelRight, &PanelBack})
    if (*p) {
      (*p)->Free();
      *p = nullptr;
    }
  FAuxPanels = false;
}

// ---- guide rails ------------------------------------------------------------------------

void TFurnBoxStandart::MakeRailsProfile(const T2DRect& Rect, T2DElemList& Contour)
{
  TBoxParamsStandart& P = Params();
  const TCutParams& c = P.CutForRails();
  if (P.BoxGuideRailsType == bgrtSide && std::fabs(c.Width()) >= Eps && std::fabs(c.Depth()) >= Eps) {
    // The rail sits in the side's groove.
    T2DRect r = Rect;
    // Keeps the rail's middle height but gives it the groove's width: a rail from 0 to 45 with a
    // groove of 12 becomes 16.5..28.5. The left edge then goes into the side by RailsInCutDepth.
    const double m = (r.Bottom + r.Top) / 2;
    r.Bottom = m - c.Width() / 2;
    r.Top = m + c.Width() / 2;
    r.Left = -P.RailsInCutDepth;
    TBoxDrawerGuideRails::MakeRailsRect(Contour, r, false);
    return;
  }
  if (P.BoxGuideRailsType != bgrtUnderBottom) {
    TFurnBoxCustom::MakeRailsProfile(Rect, Contour);
    return;
  }

  // Under the bottom: the plain rail reaching down to the fastening, widened under the
  // box into the notches of back and false front.
  T2DRect r = Rect;
  r.Bottom = 0;
  T2DElemList Base;
  TFurnBoxCustom::MakeRailsProfile(r, Base);
  if (Base.Count() == 0)
    return;
  const double d = P.OffsetFastSideBottom - P.OffsetBottomFast;
  // A fastening below the box gives a negative d, for example 10 - 25 = -15, and the profile
  // reaches down to it. With one above, the profile still starts at 0.
  const double Low = std::min(d, 0.0);
  T2DPoint mn, mx;
  Base.Gabarits(mn, mx);
  T2DElemList Profile;
  Profile.AddRectangle(mn.x, Low, mx.x, mx.y);

  const double s = PanelRight ? PanelRight->Thickness() : 0;
  // One profile has to pass through both panels, so the narrower notch sets the width.
  const double w = std::min(P.CutForRailsBackWidth, P.CutForRailsFalsityWidth);
  if (d < -Eps) {
    T2DElemList C;
    C.AddRectangle(r.Left - s - w, d, r.Right, 0);
    Unite(Profile, C, Profile);
  }
  if (PanelBottom && PanelLeft) {
    // The height from the side's lower edge to the bottom's underside, which is the room a notch
    // offers. With r.Left at 0, a side of 16 and a width of 20, the added block covers -36..-16,
    // just inside the side; without width or height it is left out.
    const double Top = GlobalRange(*PanelBottom).Min.y - GlobalRange(*PanelLeft).Min.y;
    const double x1 = r.Left - s - w, x2 = r.Left - s;
    if (x2 - x1 >= Eps && Top - Low >= Eps) {
      T2DElemList B;
      B.AddRectangle(x1, Low, x2, Top);
      Unite(Profile, B, Profile);
    }
  }
  Contour.AddList(Profile, true);
}

void TFurnBoxStandart::MakeGuideRails(const TRange3d& Gab, T3DObjectList* Block, bool WithBoxHoles)
{
  TFurnBoxCustom::MakeGuideRails(Gab, Block, WithBoxHoles);
  TBoxParamsStandart& P = Params();
  const TBoxBottomType bt = P.BoxBottomType;
  // Notches and side holes apply only where the bottom lies above the sides' lower edges; an
  // added-on bottom hangs below them.
  if (P.BoxGuideRailsType != bgrtUnderBottom ||
      (bt != bbtCutsAllPanels && bt != bbtCutsSides && bt != bbtInsertPanel))
    return;
  // With an inserted bottom either flag already lifts the back to the bottom's underside or
  // higher, so the rails pass beneath it uncut.
  if (!P.BackPanelYEqalsTopPanelY && !P.BackPanelOnBottom)
    NotchForRails(PanelBack, P.CutForRailsBackWidth);
  if (PanelFalsity && !P.FalsityPanelYEqalsTopPanelY && !P.FalsityPanelOnBottom)
    NotchForRails(PanelFalsity, P.CutForRailsFalsityWidth);
  MakeSideHoles(Block);
}

void TFurnBoxStandart::NotchForRails(TFurnPanel* Panel, double Width)
{
  if (!Panel || !PanelBottom || !PanelLeft || !PanelRight || Width < Eps)
    return;
  T2DElemList& Contour = Panel->Contour();
  if (Contour.Count() == 0)
    return;
  T2DPoint cmin, cmax;
  Contour.Gabarits(cmin, cmax);
  const double Top = Panel->GlobalToObject(GlobalRange(*PanelBottom).Min).y;
  // The panel already begins at or above the bottom's underside, as a back over a bottom grooved
  // only into the sides does, so there is nothing to cut.
  if (Top - cmin.y < Eps)
    return;
  const double Left = Panel->GlobalToObject(GlobalRange(*PanelLeft).Max).x;
  const double Right = Panel->GlobalToObject(GlobalRange(*PanelRight).Min).x;

  // The bands of the four edges, to go back onto the new outline.
  TFurnButt* Bands[4];
  for (int i = 0; i < 4; ++i)
    Bands[i] = Panel->Butts().FindButt(i);

  // Each notch reaches a little past the outline where it meets it, so that no edge of
  // the notch lies on an edge of the outline.
  const auto Notch = [&](double x1, double x2) {
    // A back between the sides begins exactly at the notch's edge and is overcut by 1. One that
    // runs across the full width, with sides of 16 and a notch of 20, is cut from 16 to 36 and
    // keeps its corner.
    if (x1 <= cmin.x + Eps)
      x1 = cmin.x - 1;
    if (x2 >= cmax.x - Eps)
      x2 = cmax.x + 1;
    T2DElemList Rect;
    Rect.AddRectangle(x1, cmin.y - 1, x2, Top);
    T2DElemList Out;
    // If the operation gives no outline, the contour keeps its present shape. The second notch
    // cuts the result of the first.
    if (!ContourBooleanToList(Contour, Rect, ContourDifference, Out) || Out.Count() == 0)
      return;
    Contour.Clear();
    Contour.AddList(Out, true);
  };
  Notch(Left, Left + Width);
  Notch(Right - Width, Right);

  for (int i = 0; i < 4; ++i)
    if (Bands[i]) {
      // Cutting adds edges and shifts the indices, so each band is tied again to the outermost
      // edge on its side. For the lower band that is what is left of the original lower edge.
      const int e = ExtremeEdge(Contour, i);
      if (e >= 0)
        Bands[i]->ElemIndex = e;
    }
  Panel->Build();
}

// ---- the build --------------------------------------------------------------------------

bool TFurnBoxStandart::Make()
{
  TBoxParamsStandart& P = Params();
  if (!SetupParams)
    throw EBoxError("A standard drawer needs its setup");
  if (!Owner())
    throw EBoxError("A standard drawer needs a block to build into");
  TBoxesSetupParamsBox& B = SetupParams->Box();

  bool Cancel = false;
  const auto Report = [&](const char* Text, double Progress) {
    DoProgress(Cancel, TranslateText(Text), Progress);
    return Cancel;
  };

  // Taken while PanelBottom is still null, so the case leaves room for an added-on bottom.
  TRange3d R = GetBoxGab();
  if (Report("Создание боковых панелей", 0))
    return false;
  MakeCasePanels(R);

  if (Report("Создание фасада", 10))
    return false;
  MakeFacade(true);

  if (Report("Создание дна ящика", 20))
    return false;
  MakeBottom(R);
  // With the bottom made the range is the final one.
  R = GetBoxGab();

  Report("Создание паза для направляющих", 25);
  MakeRailCuts(R);
  // The panels must be up to date here, because the fasteners are placed from their global ranges.
  Owner()->Build();

  if (Report("Расстановка крепежа", 30))
    return false;
  AddFasteners(R);
  if (SetupParams->Facade().UseFrameFacade)
    MakeFacade(false);

  Report("Создание паза в фасаде", 50);
  MakeFacadeCut();
  Owner()->Build();

  if (Report("Создание ручек", 65))
    return false;
  MakeHandles(PanelFalsity);

  if (Report("Создание направляющих", 85))
    return false;
  TBoxWidthList& Rails = P.BoxWidthList();
  T3DObjectList* Set = CreateAsmKit(Owner(), Rails.ActiveItem().Material().MaterialName);
  TRange3d Gab = R;
  // In this setup alone the final range leaves out the hanging bottom, so it is added for the
  // rails, which thus count from its underside: 40 becomes 24 for a bottom of 16.
  if (P.BoxGuideRailsType != bgrtUnderBottom && B.MiddleFacade && !B.MiddleFacadeWithBottom && BottomAddedOn())
    Gab.Min.y -= BottomThickness();
  // Rails under the bottom are made without the base's box holes; MakeSideHoles and MakeBackHoles
  // drill their own.
  MakeGuideRails(Gab, Set, P.BoxGuideRailsType != bgrtUnderBottom);
  if (P.BoxGuideRailsType == bgrtUnderBottom)
    MakeBackHoles();

  if (Report("Создание составных частей ящика", 95))
    return false;
  MakeParts(R);
  // Must come last, since fasteners, rails, notches and holes all measure the helper panels.
  RemoveAuxPanels();

  Report("Ящик создан", 100);
  return true;
}
