/*
 * Builds the panels, grooves, edge bands, rails and facade of a furniture box as scene objects,
 * and checks the result for impossible sizes. TBoxCustom holds the geometric helpers, which put
 * what they make into FOwner or a given list and ask three material getters for name, thickness
 * and width. TFurnBoxCustom answers those getters from SetupParams and ParamsBase, and falls back
 * to the base defaults where neither has a material. SetOwner has to come first, since it makes
 * the block that receives the parts; MakeFacade comes before MakeHandles, which works on
 * PanelFacade.
 */
#include "boxes/BoxCustom.h"

#include "boxes/BoxFacade.h"
#include "boxes/BoxGuideRails.h"
#include "boxes/BoxHandleCut.h"
#include "boxes/FrameFacadeMaker.h"
#include "boxes/FrameFacadeParams.h"
#include "geometry/ElemList2D.h"
#include "boxes/BoxKinds.h"
#include "boxes/BoxMaterials.h"
#include "boxes/BoxParams.h"
#include "boxes/BoxRoleColors.h"
#include "boxes/BoxSetupErrors.h"
#include "boxes/BoxSetupFasteners.h"
#include "boxes/BoxesSetupParams.h"
#include "boxes/ObjectWalk.h"
#include "furniture/ButtConvert.h"
#include "furniture/FurnPanel.h"
#include "furniture/FurnitureModel.h"
#include "kernel3d/Extrusion.h"
#include "kernel3d/Object3D.h"
#include "kernel3d/ObjectList3D.h"
#include "kernel3d/Trajectory2D.h"
#include "services/Localization.h"
#include "settings/MaterialRecords.h"

#include <cmath>
#include <numbers>

namespace {

// Sizes below this count as zero in FindErrors: a panel 0.0005 thick is reported, one 0.002 thick
// is not.
constexpr double CheckTolerance = 0.001;
constexpr double MinBoxHeight = 20;

// An empty contour gives 0 by 0 without asking for its bounds, so FindErrors reports it as having
// zero size.
void ContourExtent(const T2DElemList& Contour, double& Dx, double& Dy)
{
  if (Contour.Count() == 0) {
    Dx = Dy = 0;
    return;
  }
  T2DPoint mn, mx;
  Contour.Gabarits(mn, mx);
  Dx = mx.x - mn.x;
  Dy = mx.y - mn.y;
}

} // namespace

// ---- TBoxCustom -------------------------------------------------------------------------

void TBoxCustom::GetMaterialName(uint8_t, std::string& Name) const { Name = TranslateText("ДСП"); }

// The default for every kind, used when a derived box has no material to offer.
double TBoxCustom::GetMaterialThickness(uint8_t, bool) const { return 16; }

double TBoxCustom::GetMaterialWidth(uint8_t) const { return 0; }

// Width and Height may be negative: the contour then runs from the origin to the negative side,
// which the horizontal and side panels rely on. The thickness asked for is the sheet one, not the
// linear one.
TFurnPanel* TBoxCustom::CreatePanel(uint8_t Kind, double Width, double Height)
{
  auto* panel = TObject3D::CreateOwned<TFurnPanel>(FOwner);
  std::string name;
  GetMaterialName(Kind, name);
  panel->SetMaterialName(name);
  panel->SetThickness(GetMaterialThickness(Kind, false));
  panel->SetMaterialWidth(GetMaterialWidth(Kind));
  panel->Contour().AddRectangle(0, 0, Width, Height);
  panel->SetTextureOrientation(ftoHorizontal);
  return panel;
}

// The contour is drawn down to -Depth so that, after the quarter turn about X, the depth runs
// along positive Z from the origin and the thickness points up.
TFurnPanel* TBoxCustom::CreateHorizPanel(uint8_t Kind, double Width, double Depth)
{
  TFurnPanel* panel = CreatePanel(Kind, Width, -Depth);
  panel->RotateX(-std::numbers::pi / 2);
  // Element 0 is then the front edge, as edge bands of a horizontal panel expect.
  panel->Contour().Exchange(0, 2);
  return panel;
}

// The same idea as in CreateHorizPanel, about Y: contour x runs from -Depth to 0, and the turn
// maps it to a depth along positive Z. Positions along the panel, such as the X1 and X2 of
// CreateCutRange, are therefore negative here.
TFurnPanel* TBoxCustom::CreateSidePanel(uint8_t Kind, double Depth, double Height)
{
  TFurnPanel* panel = CreatePanel(Kind, -Depth, Height);
  panel->RotateY(std::numbers::pi / 2);
  return panel;
}

// Makes both sides and the wall between them as one profile swept along a U. For a width of 400
// and a depth of 500 the path is (400,500), (400,0), (0,0), (0,500): each line starts where the
// last one ended, and the U stays open at y = 500.
T2DTrajectoryBody* TBoxCustom::CreateSidesBody(const TRange3d& Gab)
{
  auto* body = TObject3D::CreateOwned<T2DTrajectoryBody>(FOwner);
  std::string name;
  GetMaterialName(bmkSide, name);
  body->SetMaterialName(name);
  body->RotateX(std::numbers::pi / 2);
  const double t = GetMaterialThickness(bmkSide, false);
  body->Contour2D().AddRectangle(0, 0, -t, -Gab.Height());
  const double w = Gab.Width(), d = Gab.Depth();
  body->Trajectory2D().AddLine(w, d, w, 0);
  body->Trajectory2D().AddLine(w, 0, 0, 0);
  body->Trajectory2D().AddLine(0, 0, 0, d);
  return body;
}

// Offset runs from the lower edge of the contour to the near side of the groove, while the
// trajectory is its centre line. With a lower edge at 0, Offset 10 and Width 4, the line lies at y
// = 12 and the groove covers 10 to 14. It spans the full length of the panel.
TFurnCut* TBoxCustom::CreateCut(TFurnPanel* Panel, uint8_t Face, double Offset, double Width, double Depth)
{
  if (!Panel)
    return nullptr;
  TFurnCut* cut = Panel->Cuts().Add();
  T2DPoint mn, mx;
  Panel->Contour().Gabarits(mn, mx);
  const double y = mn.y + Offset + Width / 2;
  cut->Trajectory().AddLine(mn.x, y, mx.x, y);
  const double t = Panel->Thickness();
  // The profile starts on the chosen face and goes inwards: for a thickness of 16 and a Depth of
  // 8, face 0 gives 0 to 8 and face 1 gives 16 to 8. Any other face leaves the profile empty,
  // which FindErrors reports as zero depth and zero width.
  if (Face == 0)
    cut->Contour().AddRectangle(-Width / 2, 0, Width / 2, Depth);
  else if (Face == 1)
    cut->Contour().AddRectangle(-Width / 2, t, Width / 2, t - Depth);
  return cut;
}

TFurnCut* TBoxCustom::CreateCutRange(TFurnPanel* Panel, uint8_t Face, double Offset, double Width, double Depth,
                                     double X1, double X2)
{
  TFurnCut* cut = CreateCut(Panel, Face, Offset, Width, Depth);
  if (!cut)
    return nullptr;
  // Only the x ends of the line from CreateCut are replaced, so the groove keeps its offset. X1
  // and X2 are contour coordinates, not distances from an edge.
  T2DLine& line = cut->Trajectory().First()->AsLine();
  line.Pos1.x = X1;
  line.Pos2.x = X2;
  return cut;
}

void TBoxCustom::ApplyButts(TFurnPanel* Panel, const IButtMaterial* Left, const IButtMaterial* Right,
                            const IButtMaterial* Top, const IButtMaterial* Bottom, uint8_t FrontFace)
{
  if (!Panel)
    return;
  Panel->Build();
  // The order follows the elements of AddRectangle: bottom, right, top, left. CreateHorizPanel
  // swaps elements 0 and 2, so for its panels Bottom means the front edge.
  const IButtMaterial* byElem[] = {Bottom, Right, Top, Left};
  for (int elem = 0; elem < 4; ++elem) {
    const IButtMaterial* m = byElem[elem];
    // A missing or unnamed material leaves that edge bare; SetPanelButts passes null for the sides
    // it turns off.
    if (!m || m->Name().empty())
      continue;
    TFurnButt* butt = Panel->Butts().Add();
    butt->ElemIndex = elem;
    butt->FrontFace = FrontFace != 0;
    TRevetSide2DAction::ConvertButt(*butt, *m, Panel);
  }
}

TAsmKit* TBoxCustom::CreateAsmKit(T3DObjectList* List, const std::string& Name)
{
  auto* kit = TObject3D::CreateOwned<TAsmKit>(List);
  kit->SetName(Name);
  return kit;
}

TFurnAsm* TBoxCustom::CreateAsm(T3DObjectList* AOwner, const std::string& Name)
{
  auto* a = TObject3D::CreateOwned<TFurnAsm>(AOwner);
  a->SetName(Name);
  return a;
}

// The contour and the thickness are left to the caller; MakeGuideRails fills in both.
TExtrusionBody* TBoxCustom::CreateExtrusion(T3DObjectList* AOwner, const std::string& MaterialName)
{
  auto* body = TObject3D::CreateOwned<TExtrusionBody>(AOwner);
  body->SetMaterialName(MaterialName);
  return body;
}

// Unlike the other makers this one returns a unique_ptr, so the caller holds the fastener and must
// keep it or hand it on.
std::unique_ptr<TFastener> TBoxCustom::CreateFastener(TParamFastener* ParamFast, double Thick1, double Thick2)
{
  return TBoxSetupFasteners::GetFast(ParamFast, Thick1, Thick2, FOwner);
}

// ---- TFurnBoxCustom ---------------------------------------------------------------------

void TFurnBoxCustom::SetOwner(T3DObjectList* Value)
{
  // Each call makes a new block inside Value and passes that block, not Value, to the base class.
  // Parts created through Owner() thus land in the box's own block.
  T3DObjectList* block = nullptr;
  if (SetupParams && SetupParams->WriteBoxesToDraftBlock)
    block = TObject3D::CreateOwned<TDraftBlock>(Value);
  else
    block = TObject3D::CreateOwned<TFurnBlock>(Value);
  if (ParamsBase)
    block->SetName(ParamsBase->Name);
  TBoxCustom::SetOwner(block);
}

// Null means that no material is set up for the kind, and the getters below then use the
// TBoxCustom defaults. Facades are looked up by BoxIndex, so boxes can differ in facade material.
const TBoxMaterialCustom* TFurnBoxCustom::MaterialOf(uint8_t Kind) const
{
  if (!SetupParams)
    return nullptr;
  TBoxesSetupParamsMaterials& m = SetupParams->Materials();
  switch (Kind) {
  case bmkSide:
    return &m.PanelSide();
  case bmkBack:
    return &m.PanelBack();
  case bmkFront:
    return &m.PanelFront();
  case bmkBottom:
    return &m.PanelBottom();
  case bmkFacade:
    return &m.PanelsFacade().MatList().Item(BoxIndex);
  case bmkGuideRail:
    // An empty list has no active rail to ask.
    if (!ParamsBase || ParamsBase->BoxWidthList().Count() == 0)
      return nullptr;
    return &ParamsBase->BoxWidthList().Items(ParamsBase->BoxWidthList().ActiveIndex()).Material();
  default:
    return nullptr;
  }
}

void TFurnBoxCustom::GetMaterialName(uint8_t Kind, std::string& Name) const
{
  if (const TBoxMaterialCustom* m = MaterialOf(Kind))
    Name = m->MaterialName;
  else
    TBoxCustom::GetMaterialName(Kind, Name);
}

// A linear thickness exists for panel materials only; for another material a linear request gives
// the base default of 16, not the material's own Thickness.
double TFurnBoxCustom::GetMaterialThickness(uint8_t Kind, bool Linear) const
{
  const TBoxMaterialCustom* m = MaterialOf(Kind);
  if (!m)
    return TBoxCustom::GetMaterialThickness(Kind, Linear);
  if (!Linear)
    return m->Thickness;
  if (const auto* panel = dynamic_cast<const TBoxMaterialPanel*>(m))
    return panel->PogonMat().Thickness;
  return TBoxCustom::GetMaterialThickness(Kind, Linear);
}

double TFurnBoxCustom::GetMaterialWidth(uint8_t Kind) const
{
  if (const TBoxMaterialCustom* m = MaterialOf(Kind))
    return m->Width;
  return TBoxCustom::GetMaterialWidth(Kind);
}

double TFurnBoxCustom::GetBoxHeight(const TBoxParamsCustom*, const TBoxesSetupParams*) { return 0; }

// Sides is a copy, so the setup's band rule can overwrite it without touching the caller's set.
// With bsTop alone, bpbtAll bands four edges, bpbtNone bands none, and bpbtOnlyOpen keeps just the
// top. Without SetupParams the caller's choice stands.
void TFurnBoxCustom::SetPanelButts(TFurnPanel* Panel, const IButtMaterial* ButtMaterial, TBoxSideSet Sides,
                                   uint8_t FrontFace)
{
  if (SetupParams) {
    switch (SetupParams->Materials().PanelButtType) {
    case bpbtAll:
      for (TBoxSide s : {bsLeft, bsRight, bsTop, bsBottom})
        Sides.Include(s);
      break;
    case bpbtNone:
      Sides.Clear();
      break;
    case bpbtOnlyOpen:
      break;
    }
  }
  const auto on = [&](TBoxSide s) { return Sides.Contains(s) ? ButtMaterial : nullptr; };
  ApplyButts(Panel, on(bsLeft), on(bsRight), on(bsTop), on(bsBottom), FrontFace);
}

// Adds one fastener for each part name of the active rail, all at the centre of Gab. The part name
// serves as the material name too.
void TFurnBoxCustom::MakeParts(const TRange3d& Gab)
{
  if (!ParamsBase || ParamsBase->BoxWidthList().Count() == 0 || !Owner())
    return;
  const TBoxWidthList& rails = ParamsBase->BoxWidthList();
  for (const std::string& part : rails.Items(rails.ActiveIndex()).Parts) {
    auto* fit = TObject3D::CreateOwned<TFastener>(Owner());
    fit->SetName(part);
    fit->SetMaterialName(part);
    fit->SetPosition(Gab.Center());
    fit->MakeFromHoles();
  }
}

void TFurnBoxCustom::ForgetSceneObjects()
{
  // The base method is called directly because this class's SetOwner would create a new block. The
  // pointers below are dropped without freeing: a stale PanelFacade would otherwise be freed by
  // the next MakeFacade.
  TBoxCustom::SetOwner(nullptr);
  FFacadeObjects.Clear();
  PanelFacade = nullptr;
  PanelNicheLeft = PanelNicheRight = PanelNicheTop = nullptr;
}

// Without a handler Cancel keeps the value the caller gave it.
void TFurnBoxCustom::DoProgress(bool& Cancel, const std::string& Info, double Progress) const
{
  if (OnProgress)
    OnProgress(Progress, Cancel, Info);
}

// Findings go into SetupErrorList; the result is true whether or not there are any, and also when
// there is no list.
bool TFurnBoxCustom::FindErrors()
{
  if (!SetupErrorList)
    return true;
  TBoxSetupErrorList& errors = *SetupErrorList;
  const auto hard = [&](const char* Fmt, const TFormatArgs& Args, const TObject3D* Obj) {
    errors.AddNew(TranslateFmt(Fmt, Args), Obj, nullptr, true);
  };
  ForEachObject(Owner(), [&](TObject3D* obj) {
    if (auto* panel = dynamic_cast<TFurnPanel*>(obj)) {
      const std::string& name = panel->Name();
      double dx = 0, dy = 0;
      ContourExtent(panel->Contour(), dx, dy);
      // The sign is ignored, so a negative thickness is judged by its size.
      if (std::fabs(panel->Thickness()) < CheckTolerance)
        hard("Панель \"%s\" имеет нулевую толщину", {name}, panel);
      if (dx < CheckTolerance)
        hard("Панель \"%s\" имеет нулевую длину", {name}, panel);
      if (dy < CheckTolerance)
        hard("Панель \"%s\" имеет нулевую ширину", {name}, panel);
      for (int i = 0; i < panel->Cuts().Count(); ++i) {
        const TFurnCut* cut = panel->Cuts().Cuts(i);
        double width = 0, depth = 0;
        ContourExtent(cut->Contour(), width, depth);
        // Zero depth and excess depth exclude each other, but width is tested apart, so one groove
        // can add two entries. A depth equal to the panel thickness passes.
        if (depth < CheckTolerance)
          hard("Паз \"%s\" в панели \"%s\" имеет нулевую глубину", {cut->Name, name}, panel);
        else if (depth > panel->Thickness())
          hard("Глубина паза \"%s\" больше, чем толщина панели \"%s\"", {cut->Name, name}, panel);
        if (width < CheckTolerance)
          hard("Паз \"%s\" в панели \"%s\" имеет нулевую ширину", {cut->Name, name}, panel);
      }
    } else if (auto* body = dynamic_cast<TExtrusionBody*>(obj)) {
      const std::string& name = body->Name();
      double dx = 0, dy = 0;
      ContourExtent(body->Contour(), dx, dy);
      // An extrusion's Thickness is its length, as with the rails, hence the different wording of
      // the message.
      if (std::fabs(body->Thickness()) < CheckTolerance)
        hard("Объект \"%s\" имеет нулевую длину", {name}, body);
      if (dx < CheckTolerance)
        hard("Панель \"%s\" имеет нулевую ширину", {name}, body);
      if (dy < CheckTolerance)
        hard("Панель \"%s\" имеет нулевую высоту", {name}, body);
    }
  });
  // Boards are exempt from the height limit. EpsSmall keeps a height of 20 that rounding has left
  // slightly short from being reported, and this entry is added with false where the size errors
  // pass true.
  if (!dynamic_cast<const TBoxParamsBoard*>(ParamsBase)) {
    const TRange3d g = LaidOutBoxGab();
    if (g.Max.y - g.Min.y + EpsSmall < MinBoxHeight && Owner())
      errors.AddNew(TranslateFmt("Высота короба ящика \"%s\" слишком мала", TFormatArg(Owner()->Name())), Owner(),
                    nullptr, false);
  }
  return true;
}

// A null Params fails both casts and so counts as having a facade.
bool BoxHasFacade(const TBoxParamsCustom* Params)
{
  if (dynamic_cast<const TBoxParamsBoard*>(Params))
    return false;
  if (const auto* sys = dynamic_cast<const TBoxParamsSys*>(Params))
    return sys->FacadeType != bsftFalsity;
  return true;
}

namespace {

// An absent niche side counts as zero thickness, so drilling needs no null checks.
double PanelThickness(const TFurnPanel* Panel) { return Panel ? Panel->Thickness() : 0; }

} // namespace

// MakeGuideRails calls this for each rail and drops the body if Contour comes back empty.
void TFurnBoxCustom::MakeRailsProfile(const T2DRect& Rect, T2DElemList& Contour)
{
  TBoxDrawerGuideRails::MakeRailsRect(Contour, Rect, true);
}

// Throws EBoxError when the box type or the rail set is missing. The niche side panels should be
// in place beforehand if there are any, because their thickness goes into the holes.
void TFurnBoxCustom::MakeGuideRails(const TRange3d& Gab, T3DObjectList* Block, bool WithBoxHoles)
{
  if (!ParamsBase)
    throw EBoxError("Guide rails need a box type");
  if (!Block)
    throw EBoxError("Guide rails need a rail set to go into");
  TBoxParamsCustom& P = *ParamsBase;
  const TBoxRailLayout Layout(Gab, Gabs(), P.OffsetFastSideBottom, P.OffsetFastHole2);
  FRailsPosY = Layout.RailsPosY();
  TBoxWidthList& Rails = P.BoxWidthList();
  const TBoxGuideRail& Rail = Rails.ActiveItem();
  // The Width of a rail record is used as the rail's length and becomes the thickness of the
  // extruded body.
  const double Length = Rail.Width;

  const auto MakeRail = [&](bool Right) {
    const std::string Name =
        Block->Name() + " " + TranslateText(Right ? "Направляющая правая" : "Направляющая левая");
    TFurnAsm* Asm = CreateAsm(Block, Name);
    TExtrusionBody* Body = CreateExtrusion(Asm, Name);
    MakeRailsProfile(Layout.ProfileRect(), Body->Contour());
    TBoxRailLayout::FinishProfile(Body->Contour(), Right);
    // With no profile there is nothing to extrude, so the body is removed again; the holes for
    // that side are still made.
    if (Body->Contour().Count() == 0) {
      Body->Free();
      return;
    }
    Body->SetThickness(Length);
    Body->SetName(Name);
    Body->SetColor(BoxRailColor);
    Body->SetPosition(Layout.RailPosition(Right, Length));
  };

  // The fittings go beside the rail set, into the box's block.
  T3DObjectList* HoleOwner = Block->Owner() ? Block->Owner() : Block;
  const std::vector<TBoxRailHoleRow> Rows = Layout.HoleRows(WithBoxHoles, Rails.BoxSizesFromFacade);
  // Rows covers both sides, so each call picks out its own. Niche rows take the niche fasteners
  // and hole sizes, the others those of the box.
  const auto Drill = [&](bool Right) {
    for (const TBoxRailHoleRow& Row : Rows) {
      if (Row.Right != Right)
        continue;
      if (Row.Niche)
        Layout.MakeHoles(HoleOwner, Row, P.Fasts().GuideRails(), Rail.HolesNiche().Sizes,
                         PanelThickness(Right ? PanelNicheRight : PanelNicheLeft));
      else // the left niche side's thickness serves the box holes of both sides
        Layout.MakeHoles(HoleOwner, Row, P.Fasts().GuideRailsBox(), Rail.HolesBox().Sizes,
                         PanelThickness(PanelNicheLeft));
    }
  };
  MakeRail(false);
  Drill(false);
  MakeRail(true);
  Drill(true);
}

// SetupParams must be set. The facade range gives the size and the x and y position, while z is
// worked out anew from the niche bounds.
void TFurnBoxCustom::MakeFacade(bool NoFrame)
{
  TRange3d R = GetFacadeRange(*this);
  TBoxesSetupParamsFacade& Facade = SetupParams->Facade();
  TBoxesSetupParamsMaterials& M = SetupParams->Materials();
  const double Depth = R.Max.z - R.Min.z;
  // Facade depth: overlay fronts sit proud of the niche, inserted ones go in by their own
  // depth plus the setback.
  double Zf = Gabs().Max.z;
  // With a niche front at 500, a depth of 16 and a setback of 2, an inserted facade takes 482 to
  // 498 and an overlay one 500 to 516.
  if (Facade.SetupType == bfstInsertFacade)
    Zf = Zf - Depth - Facade.InsBack;
  R.Min.z = Zf;
  R.Max.z = Zf + Depth;

  // The frame's parts join FFacadeObjects, and R becomes the range the maker reports, so the panel
  // made below takes its size and place from that.
  if (Facade.UseFrameFacade && !NoFrame) {
    TBoxesSetupFrameMaker Maker(Owner(), &Facade.FrameFacadeParams(), R);
    Maker.Make();
    R = Maker.Gabs();
    if (TFurnBlock* Frame = Maker.Block())
      for (int i = 0; i < Frame->Count(); ++i)
        FFacadeObjects.Add((*Frame)[i]);
  }

  // A repeated call replaces the panel. It leaves the list before it is freed, so that the list
  // never holds a dangling pointer.
  if (PanelFacade) {
    FFacadeObjects.Remove(PanelFacade);
    PanelFacade->Free();
    PanelFacade = nullptr;
  }
  PanelFacade = CreateFrontPanel(bmkFacade, R.Max.x - R.Min.x, R.Max.y - R.Min.y);
  PanelFacade->SetName(dynamic_cast<TBoxParamsSys*>(ParamsBase) ? SetupParams->NamesSys().PanelFacade
                                                                 : SetupParams->NamesStand().PanelFacade);
  PanelFacade->SetColor(BoxFacadeColor);
  PanelFacade->SetPosition(TVector3d(R.Min.x, R.Min.y, R.Min.z));
  FFacadeObjects.Add(PanelFacade);
  PanelFacade->SetTextureOrientation(M.TextureHorizOrient ? ftoHorizontal : ftoVertical);

  TBoxMaterialFacades& Facades = M.PanelsFacade();
  if (M.FacadeAddPlastic) {
    const TBoxMaterialCustom& Plastic = Facades.MatList().Item(BoxIndex).Plastic();
    if (Plastic.Thickness > 0) {
      TFurnPlastic* Facing = PanelFacade->Plastics().Add();
      Facing->Material = Plastic.MaterialName;
      Facing->Thickness = Plastic.Thickness;
      Facing->Side = fpfFront;
      // Copied from the panel, so the panel's own orientation has to be set before this.
      Facing->TextureOrientation = PanelFacade->TextureOrientation();
    }
  }
  // The facade is banded on all edges, whatever the setup's band rule for the box.
  ApplyButts(PanelFacade, Facades.ButtLeft().get(), Facades.ButtRight().get(), Facades.ButtTop().get(),
             Facades.ButtBottom().get(), 1);
}

// Does nothing until MakeFacade has made the panel. FalsePanel matters only for handles that are
// fittings.
void TFurnBoxCustom::MakeHandles(TFurnPanel* FalsePanel)
{
  if (!SetupParams || !PanelFacade)
    return;
  TBoxesSetupParamsHandles& Handles = SetupParams->Handles();
  switch (Handles.HandleType) {
  case bhtFast:
    MakeHandleFittings(*this, FalsePanel);
    break;
  case bhtCut:
    MakeHandleCut(PanelFacade->Contour(), PanelFacade->Butts(), Handles);
    // The cut changes the contour and the edge bands, so the panel is built again from them.
    PanelFacade->Build();
    break;
  case bhtNone:
    break;
  }
}
