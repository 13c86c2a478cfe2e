/*
 * Lays out a metal-sided drawer inside one box range and builds its parts in the owner.
 * BoxGabWithGap fixes that range from the front plane backwards, and Make hands it to the part
 * makers, which narrow it for their own part. The order matters: the bottom comes first because
 * later steps read its thickness, and the holes come after the panels they are measured on. Metal
 * fronts and backs get both a panel and a profile, and the panel is dropped at the end. Params
 * guards the box type and the setup that the rest relies on.
 */
#include "boxes/MetalDrawer.h"

#include "boxes/BoxFacade.h"
#include "boxes/BoxKinds.h"
#include "boxes/BoxMaterials.h"
#include "boxes/BoxParams.h"
#include "boxes/BoxRoleColors.h"
#include "boxes/BoxSetupFasteners.h"
#include "boxes/BoxesSetupParams.h"
#include "furniture/FurnPanel.h"
#include "furniture/FurnitureModel.h"
#include "furniture/ParamFastenerKinds.h"
#include "geometry/ContourBoolean.h"
#include "geometry/ElemList2D.h"
#include "kernel3d/Extrusion.h"
#include "kernel3d/ObjectList3D.h"
#include "services/Localization.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Takes Each off both ends, so the width shrinks by twice that: 0..500 with 10 gives 10..490. A
// negative Each widens the range, which MakeBack uses.
TRange3d NarrowX(TRange3d R, double Each)
{
  R.Min.x += Each;
  R.Max.x -= Each;
  return R;
}

// The panel's contour extent: its width and height in its own plane.
void LocalSize(const TFurnPanel& Panel, double& Sx, double& Sy)
{
  T2DPoint mn, mx;
  Panel.Contour().Gabarits(mn, mx);
  Sx = mx.x - mn.x;
  Sy = mx.y - mn.y;
}

} // namespace

// Throws unless both the box type and the setup are there, so code that has called it may use
// SetupParams without a check of its own.
const TBoxParamsSys& TFurnBoxSys::Params() const
{
  const auto* p = dynamic_cast<const TBoxParamsSys*>(ParamsBase);
  if (!p || !SetupParams)
    throw EBoxError("A drawer on a metal drawer system needs its box type and setup");
  return *p;
}

bool TFurnBoxSys::BackIsDSP() const { return SetupParams->Materials().SysBoxBackPanelDSP; }
bool TFurnBoxSys::FrontIsDSP() const { return SetupParams->Materials().SysBoxFrontPanelDSP; }
bool TFurnBoxSys::BackOnBottom() const { return BackIsDSP() && Params().BackTop; }
// A metal part asks for the thickness of its linear material, hence the negated flag.
double TFurnBoxSys::FrontThickness() const { return GetMaterialThickness(bmkFront, !FrontIsDSP()); }
double TFurnBoxSys::BackThickness() const { return GetMaterialThickness(bmkBack, !BackIsDSP()); }
// Until MakeBottom has run there is no panel and the thickness comes from the material; afterwards
// the panel itself is the source.
double TFurnBoxSys::BottomThickness() const
{
  return PanelBottom ? PanelBottom->Thickness() : GetMaterialThickness(bmkBottom, false);
}

// One of four allowances applies, chosen by the kinds of front and back. A current width of 480
// with an allowance of 10 gives a bottom 470 deep.
double TFurnBoxSys::BottomDepth() const
{
  const TBoxParamsSys& P = Params();
  // With a facade the front counts as chipboard whatever the niche says.
  const bool FrontDSP = P.FacadeType == bsftFacade || FrontIsDSP();
  const bool BackDSP = BackIsDSP();
  double Minus = 0;
  if (FrontDSP)
    Minus = BackDSP ? P.MinusFalsityDSPBackDSP : P.MinusFalsityDSPBackNotDSP;
  else
    Minus = BackDSP ? P.MinusFalsityNotDSPBackDSP : P.MinusFalsityNotDSPBackNotDSP;
  return P.BoxWidthList().CurrentWidth - Minus;
}

// Works from the settings alone, with no drawer made; a missing setup or another box type gives 0.
// For a metal back or front the width of the linear material serves as its height. A chipboard
// back of 150, a false front of 120 and sides of 86 give 150.
double TFurnBoxSys::GetBoxHeight(const TBoxParamsCustom* AParams, const TBoxesSetupParams* ASetupParams)
{
  const auto* P = dynamic_cast<const TBoxParamsSys*>(AParams);
  if (!P || !ASetupParams)
    return 0;
  auto& M = const_cast<TBoxesSetupParams*>(ASetupParams)->Materials();
  double h = M.SysBoxBackPanelDSP ? P->BackHeight : M.PanelBack().PogonMat().Width;
  if (P->FacadeType == bsftFalsity)
    h = std::max(h, M.SysBoxFrontPanelDSP ? P->FalsityHeight : M.PanelFront().PogonMat().Width);
  return std::max(h, P->SideHeight);
}

TRange3d TFurnBoxSys::BoxGabWithGap(const std::optional<double>& Gap) const
{
  const TBoxParamsSys& P = Params();
  TBoxesSetupParams& S = *SetupParams;
  TRange3d R = Gabs();
  // An inserted facade moves the front plane back by its inset, and a real facade by its own
  // thickness as well: 2 and 16 take 18 off Max.z.
  if (S.Facade().SetupType == bfstInsertFacade) {
    R.Max.z -= S.Facade().InsBack;
    if (P.FacadeType == bsftFacade) {
      const TRange3d F = GetFacadeRange(*this);
      R.Max.z -= F.Max.z - F.Min.z;
    }
  }
  // The rear plane is counted from the front one, so the niche's own depth is not used. With a
  // false front, Max.z 500, both panels 16 thick, both insets 8 and a bottom 470 deep, Min.z goes
  // 492, 22 and then 14.
  R.Min.z = R.Max.z;
  if (P.FacadeType == bsftFalsity)
    R.Min.z += P.BottomInsertFrontPanel - FrontThickness();
  R.Min.z -= BottomDepth();
  // A back that does not stand on the bottom sits behind it, overlapping it by the inset, and so
  // adds its thickness less that inset to the depth.
  if (!BackOnBottom())
    R.Min.z = R.Min.z + P.BottomInsertBackPanel - BackThickness();
  if (P.FacadeType == bsftFacade) {
    // Centring wins over Gap, and Gap over the offsets. Only centring also sets Max.y: a box 100
    // high in a range of 200 starts 50 up and ends at 150.
    if (S.Box().MiddleFacade) {
      const double h = std::max(P.BackHeight + (BackOnBottom() ? BottomThickness() : 0), P.SideHeight);
      R.Min.y = R.Min.y + (Gabs().Height() - h) / 2;
      R.Max.y = R.Min.y + h;
    } else if (Gap) {
      R.Min.y += *Gap;
    } else if (S.Box().Offsets) {
      R.Min.y += S.Box().Offsets->Z5;
    }
  }
  return R;
}

// The pointers are only cleared here, not freed.
void TFurnBoxSys::ForgetSceneObjects()
{
  TFurnBoxCustom::ForgetSceneObjects();
  PanelBottom = PanelBack = PanelFront = nullptr;
  ExtrBack = ExtrFront = nullptr;
}

// Cancel is asked for before each stage. On a cancel the method returns false and does not itself
// remove the parts already added to the owner.
bool TFurnBoxSys::Make()
{
  const TBoxParamsSys& P = Params();
  TBoxesSetupParams& S = *SetupParams;
  const bool Facade = P.FacadeType == bsftFacade;
  TRange3d R = GetBoxGab();
  bool Cancel = false;

  DoProgress(Cancel, TranslateText("Создание дна ящика"), 0);
  if (Cancel)
    return false;
  // Must precede the other parts: from here on BottomThickness reads the panel made by this call.
  MakeBottom(R);
  TBoxWidthList& Rails = ParamsBase->BoxWidthList();
  // The set's name also prefixes the names of the sides and fixing pieces, so it has to exist
  // before them.
  T3DObjectList* RailSet = CreateAsmKit(Owner(), Rails.ActiveItem().Material().MaterialName);

  DoProgress(Cancel, TranslateText("Создание задней стенки"), 10);
  if (Cancel)
    return false;
  MakeBack(R, RailSet);

  DoProgress(Cancel, TranslateText("Создание фасада"), 20);
  if (Cancel)
    return false;
  if (Facade)
    MakeFacade(true);
  else
    MakeFalseFront(R, RailSet);

  DoProgress(Cancel, TranslateText("Создание боковых панелей"), 30);
  if (Cancel)
    return false;
  MakeSides(R, RailSet);
  Owner()->Build();

  DoProgress(Cancel, TranslateText("Расстановка крепежа"), 40);
  if (Cancel)
    return false;
  MakeHoles(R);
  // The second MakeFacade call for a frame facade waits until MakeHoles has measured on
  // PanelFacade.
  if (Facade && S.Facade().UseFrameFacade)
    MakeFacade(false);

  if (Facade) {
    DoProgress(Cancel, TranslateText("Создание ручек"), 50);
    if (Cancel)
      return false;
    MakeHandles(nullptr);
  }

  DoProgress(Cancel, TranslateText("Создание направляющих"), 85);
  if (Cancel)
    return false;
  // A quarter of the reduction at each end brings the range to the outer faces of the metal sides.
  // With a box of 0..500 and a reduction of 40, the bottom spans 20..480, the sides fill 10..20
  // and 480..490, and the rails get 10..490.
  R = NarrowX(R, P.BottomWidthMinus / 4);
  MakeGuideRails(R, RailSet, false);

  DoProgress(Cancel, TranslateText("Создание составных частей ящика"), 95);
  if (Cancel)
    return false;
  MakeParts(R);
  // A metal front or back stays only as its profile.
  if (!FrontIsDSP() && PanelFront) {
    // Freed only now because MakeHoles takes its points from this panel's position and contour.
    // The pointer is cleared so that nothing reaches the freed object.
    PanelFront->Free();
    PanelFront = nullptr;
  }
  if (!BackIsDSP() && PanelBack) {
    PanelBack->Free();
    PanelBack = nullptr;
  }

  DoProgress(Cancel, TranslateText("Ящик создан"), 100);
  return true;
}

// Must agree with BoxGabWithGap. In its example the bottom runs from 22 to 492 within a range of
// 14 to 500, entering the front and the back by 8 each. When the back stands on the bottom, the
// range's own Min.z is already the rear edge.
TRange3d TFurnBoxSys::BottomRange(const TRange3d& R) const
{
  const TBoxParamsSys& P = Params();
  TRange3d r = NarrowX(R, P.BottomWidthMinus / 2);
  if (P.FacadeType == bsftFalsity)
    r.Max.z = R.Max.z - FrontThickness() + P.BottomInsertFrontPanel;
  if (!BackOnBottom())
    r.Min.z = r.Max.z - BottomDepth();
  return r;
}

void TFurnBoxSys::MakeBottom(const TRange3d& R)
{
  TBoxesSetupParams& S = *SetupParams;
  const TRange3d r = BottomRange(R);
  PanelBottom = CreateHorizPanel(bmkBottom, r.Max.x - r.Min.x, r.Max.z - r.Min.z);
  PanelBottom->SetPosition(r.Min);
  PanelBottom->SetName(S.NamesSys().PanelBottom);
  PanelBottom->SetColor(BoxBottomColor);
  TBoxSideSet Sides;
  // The bsTop edge is included only when the back stands on the bottom; otherwise the set is
  // empty.
  if (BackOnBottom())
    Sides.Include(bsTop);
  SetPanelButts(PanelBottom, S.Materials().PanelBottom().ButtMaterial().get(), Sides, 0);
}

// The contour is the profile's cross-section and Length its extrusion, which the turn lays along
// X. Local x then runs against z: the section -tm..0 covers z from 0 to tm, so a notch ending at x
// 0 opens at the rear face and one starting at -tm at the front face.
TExtrusionBody* TFurnBoxSys::MakeProfile(uint8_t Kind, double Length, double NotchX1, double NotchX2, bool Notch)
{
  TBoxMaterialPanel& M = Kind == bmkBack ? SetupParams->Materials().PanelBack() : SetupParams->Materials().PanelFront();
  const TBoxMaterialCustom& Linear = M.PogonMat();
  const double tm = Linear.Thickness;
  TExtrusionBody* Body = CreateExtrusion(Owner(), Linear.MaterialName);
  Body->RotateY(std::numbers::pi / 2);
  Body->SetThickness(Length);
  Body->SetMaterialWidth(Linear.Width);
  Body->Contour().AddRectangle(-tm, 0, 0, Linear.Width);
  if (Notch) {
    // The bottom enters the profile here.
    T2DElemList Cut;
    Cut.AddRectangle(NotchX1, 0, NotchX2, BottomThickness());
    T2DElemList Kept;
    // The contour is replaced only when the subtraction succeeds; otherwise the profile keeps its
    // full rectangle.
    if (ContourBooleanToList(Body->Contour(), Cut, ContourDifference, Kept))
      Body->Contour().Assign(Kept);
  }
  Body->SetColor(BoxCaseColor);
  return Body;
}

// After the turn Length stands upwards and negative local y points to the front, so a Y1 of -16
// gives a piece reaching 16 forward from Position.
void TFurnBoxSys::MakeFixPiece(T3DObjectList* RailSet, const std::string& Name, double Length, double X1, double X2,
                               double Y1, const TVector3d& Position)
{
  TFurnAsm* Asm = CreateAsm(RailSet, Name);
  TExtrusionBody* Body = CreateExtrusion(Asm, Name);
  Body->SetName(Name);
  Body->RotateX(-std::numbers::pi / 2);
  Body->SetThickness(Length);
  Body->SetColor(BoxFixColor);
  Body->Contour().AddRectangle(X1, Y1, X2, 0);
  Body->SetPosition(Position);
}

void TFurnBoxSys::MakeBack(const TRange3d& R, T3DObjectList* RailSet)
{
  const TBoxParamsSys& P = Params();
  TBoxesSetupParams& S = *SetupParams;
  const bool OnBottom = BackOnBottom();
  const double tb = BackThickness();
  const double bt = BottomThickness();
  TRange3d v = NarrowX(R, P.BackWidthMinus / 2);
  if (OnBottom)
    v.Min.y += bt;
  // BackHeight counts from the underside of the bottom when the back stands on it: with 150 and a
  // bottom of 16, the panel starts at 16 and is 134 high.
  if (BackIsDSP())
    v.Max.y = v.Min.y + P.BackHeight - (OnBottom ? bt : 0); // the top stays at the back's height
  else
    v.Max.y = v.Min.y + S.Materials().PanelBack().PogonMat().Width;
  PanelBack = CreateFrontPanel(bmkBack, v.Max.x - v.Min.x, v.Max.y - v.Min.y);
  PanelBack->SetThickness(tb);
  PanelBack->SetPosition(v.Min);
  PanelBack->SetName(S.NamesSys().PanelBack);
  PanelBack->SetColor(BoxCaseColor);
  TBoxSideSet Sides;
  Sides.Include(bsTop);
  if (!OnBottom)
    Sides.Include(bsBottom);
  SetPanelButts(PanelBack, S.Materials().PanelBack().ButtMaterial().get(), Sides, 0);

  if (!BackIsDSP()) {
    const double tm = S.Materials().PanelBack().PogonMat().Thickness;
    const double In = P.BottomInsertBackPanel;
    const bool Notch = std::fabs(In) >= 0.001 && !OnBottom;
    // The notch lies on the front side of the profile, where the bottom comes in. With a thickness
    // of 16 and an inset of 8 it spans -16..-8; an inset larger than the thickness cuts right
    // through.
    ExtrBack = MakeProfile(bmkBack, v.Max.x - v.Min.x, -tm, In > tm ? 0 : In - tm, Notch);
    ExtrBack->SetName(PanelBack->Name());
    ExtrBack->SetPosition(PanelBack->Position());
  }

  // Fixing pieces fill the gap at each end of a back that is narrower than the bottom. Take a box
  // of 0..500 with reductions of 60 for the back and 40 for the bottom, so the back spans 30..470.
  // Standing on the bottom, the pieces are 10 wide and start at the bottom's edge, at 20;
  // otherwise they are 20 wide and start at the side's outer face, at 10.
  if (P.BackWidthMinus > P.BottomWidthMinus) {
    // Shortened by the bottom when the piece starts on top of it, so its upper end stays level
    // with the metal sides.
    const double L = P.SideHeight - (OnBottom ? bt : 0);
    double w = 0;
    TRange3d f = v;
    if (OnBottom) {
      w = (P.BackWidthMinus - P.BottomWidthMinus) / 2;
      f = NarrowX(v, -w);
    } else {
      f = NarrowX(R, P.BottomWidthMinus / 4);
      w = (P.BackWidthMinus - P.BottomWidthMinus / 2) / 2;
    }
    const std::string Base = RailSet->Name() + " ";
    MakeFixPiece(RailSet, Base + S.NamesSys().FixBackLeft, L, 0, w, -tb, f.Min);
    MakeFixPiece(RailSet, Base + S.NamesSys().FixBackRight, L, -w, 0, -tb, TVector3d(f.Max.x, f.Min.y, f.Min.z));
  }
}

void TFurnBoxSys::MakeFalseFront(const TRange3d& R, T3DObjectList* RailSet)
{
  const TBoxParamsSys& P = Params();
  TBoxesSetupParams& S = *SetupParams;
  const double tf = FrontThickness();
  TRange3d o = NarrowX(R, P.FalsityWidthMinus / 2);
  o.Max.y = o.Min.y + (FrontIsDSP() ? P.FalsityHeight : S.Materials().PanelFront().PogonMat().Width);
  PanelFront = CreateFrontPanel(bmkFront, o.Max.x - o.Min.x, o.Max.y - o.Min.y);
  PanelFront->SetThickness(tf);
  PanelFront->SetPosition(TVector3d(o.Min.x, o.Min.y, o.Max.z - tf));
  PanelFront->SetName(S.NamesSys().PanelFront);
  PanelFront->SetColor(BoxCaseColor);
  TBoxSideSet Sides;
  Sides.Include(bsTop);
  Sides.Include(bsBottom);
  SetPanelButts(PanelFront, S.Materials().PanelSide().ButtMaterial().get(), Sides, 1);

  if (!FrontIsDSP()) {
    const double tm = S.Materials().PanelFront().PogonMat().Thickness;
    const double In = P.BottomInsertFrontPanel;
    // The notch mirrors that of the back: it opens at the rear face, so an inset of 8 spans -8..0,
    // and one beyond the thickness is held to the whole section.
    ExtrFront = MakeProfile(bmkFront, o.Max.x - o.Min.x, In > tm ? -tm : -In, 0, std::fabs(In) >= 0.001);
    ExtrFront->SetName(PanelFront->Name());
    ExtrFront->SetPosition(TVector3d(o.Min.x, o.Min.y, o.Max.z - tm));
  }

  // The same filling as for a back that does not stand on the bottom: reductions of 60 and 40 give
  // pieces 20 wide, measured inwards from the outer faces of the sides.
  if (P.FalsityWidthMinus > P.BottomWidthMinus) {
    const TRange3d f = NarrowX(R, P.BottomWidthMinus / 4);
    const double w = (P.FalsityWidthMinus - P.BottomWidthMinus / 2) / 2;
    const double z = PanelFront->GetPositionZ();
    const std::string Base = RailSet->Name() + " ";
    MakeFixPiece(RailSet, Base + S.NamesSys().FixFrontLeft, P.SideHeight, 0, w, -tf, TVector3d(f.Min.x, f.Min.y, z));
    MakeFixPiece(RailSet, Base + S.NamesSys().FixFrontRight, P.SideHeight, -w, 0, -tf, TVector3d(f.Max.x, f.Min.y, z));
  }
}

void TFurnBoxSys::MakeSides(const TRange3d& R, T3DObjectList* RailSet)
{
  const TBoxParamsSys& P = Params();
  TBoxesSetupParams& S = *SetupParams;
  // Sharing the bottom's range makes the sides as long as the bottom and sets them against its
  // edges, each growing outwards by a quarter of the width reduction.
  TRange3d s = BottomRange(R);
  const double a = P.BottomWidthMinus / 4;
  const auto Side = [&](bool Right) {
    const std::string Name = RailSet->Name() + " " + (Right ? S.NamesSys().PanelRight : S.NamesSys().PanelLeft);
    TFurnAsm* Asm = CreateAsm(RailSet, Name);
    TExtrusionBody* Body = CreateExtrusion(Asm, Name);
    Body->SetName(Name);
    Body->SetThickness(s.Max.z - s.Min.z);
    Body->SetColor(BoxRailColor);
    if (Right)
      Body->Contour().AddRectangle(0, 0, a, P.SideHeight);
    else
      Body->Contour().AddRectangle(-a, 0, 0, P.SideHeight);
    Body->SetPosition(Right ? TVector3d(s.Max.x, s.Min.y, s.Min.z) : s.Min);
  };
  Side(false);
  Side(true);
}

// Each y is a step from the previous hole, not a position, so the order of List matters. Steps of
// 30 and 32 from a Start of 0 give 30 and 62; with a Step of -1 from 100 they give 70 and 38.
// Entries that are not holes are skipped and add nothing.
void TFurnBoxSys::MakeHolePairs(const TBoxPanelHoleList& List, double Thickness, TBoxAxis Axis, double Start,
                                double Step, const std::function<void(double, double, TVector3d&, TVector3d&)>& Point)
{
  T3DObjectList* Block = Owner();
  double Along = Start;
  for (int i = 0; i < List.Count(); ++i) {
    const auto* Hole = dynamic_cast<const THoleFastener*>(List.Items(i).Fast());
    if (!Hole)
      continue;
    // Added before the fastener is made, so an entry for which CreateFastener gives none still
    // shifts the holes after it.
    Along += Step * Hole->y;
    std::unique_ptr<TFastener> F = CreateFastener(List.Items(i).Fast(), Thickness, Thickness);
    if (!F)
      continue;
    TBoxSetupFasteners Turner(nullptr, Block);
    Turner.TransformFast(*F, Axis);
    TVector3d P1, P2;
    Point(Hole->x, Along, P1, P2);
    TFastener* First = Block->Add(std::move(F));
    First->SetPosition(Block->GlobalToObject(P1));
    // Cloned after the turn, so both holes point the same way and differ only in position. Point
    // gives global coordinates, hence the conversion into the block's own.
    TObject3D* Mirror = Block->Add(First->Clone());
    Mirror->SetPosition(Block->GlobalToObject(P2));
  }
}

void TFurnBoxSys::MakeHoles(const TRange3d& R)
{
  const TBoxParamsSys& P = Params();
  T3DObjectList* Block = Owner();
  // Holes in a front or back panel: y measured up from its lower edge or down from its
  // top, x in from both ends.
  const auto InPanel = [&](TFurnPanel* Panel, const TBoxPanelHoleList& List, bool FromTop) {
    if (!Panel)
      return;
    const TVector3d o = Panel->ObjectToGlobal(TVector3d(0, 0, 0));
    double Sx = 0, Sy = 0;
    LocalSize(*Panel, Sx, Sy);
    const double z = o.z + Panel->LowZ();
    MakeHolePairs(List, Panel->Thickness(), bAxisZ, FromTop ? o.y + Sy : o.y, FromTop ? -1 : 1,
                  [&](double x, double y, TVector3d& P1, TVector3d& P2) {
                    P1 = TVector3d(o.x + x, y, z);
                    P2 = TVector3d(o.x + Sx - x, y, z);
                  });
  };
  InPanel(PanelBack, P.HoleListBack(), P.HolesBackBaseTop);
  if (P.FacadeType == bsftFalsity) {
    InPanel(PanelFront, P.HoleListFront(), P.HolesFrontBaseTop);
  } else if (PanelFacade) {
    // Holes in a facade are measured from the ends of the box range, not of the facade panel,
    // because they have to meet the drawer behind it.
    const TVector3d Mn = Block->ObjectToGlobal(R.Min), Mx = Block->ObjectToGlobal(R.Max);
    const double z = Mx.z - PanelFacade->LowZ();
    MakeHolePairs(P.HoleListFront(), PanelFacade->Thickness(), bAxisZ, P.HolesFrontBaseTop ? Mx.y : Mn.y,
                  P.HolesFrontBaseTop ? -1 : 1, [&](double x, double y, TVector3d& P1, TVector3d& P2) {
                    P1 = TVector3d(Mn.x + x, y, z);
                    P2 = TVector3d(Mx.x - x, y, z);
                  });
  }
  if (PanelBottom) {
    const TVector3d o = PanelBottom->ObjectToGlobal(TVector3d(0, 0, 0));
    double Sx = 0, Sy = 0;
    LocalSize(*PanelBottom, Sx, Sy);
    const double y = o.y + PanelBottom->LowZ();
    // Measured from the front edge towards the back.
    MakeHolePairs(P.HoleListBottom(), PanelBottom->Thickness(), bAxisY, o.z + Sy, -1,
                  [&](double x, double z, TVector3d& P1, TVector3d& P2) {
                    P1 = TVector3d(o.x + x, y, z);
                    P2 = TVector3d(o.x + Sx - x, y, z);
                  });
  }
}
