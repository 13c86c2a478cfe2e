/*
 * Turns a niche and one drawer type into a stack of box objects, ordered from the top down. The
 * dynamic type of Params picks the box class, and together with the facade setup it picks the
 * offsets and the heights record. CalcBoxesGabs writes one range per box into that record, and
 * MakeBoxes hands these ranges and the niche panels to the boxes. FBoxesMade is raised only at the
 * very end, and CheckErrors and AfterCreate do nothing without it. The maker owns the box objects
 * but not the scene blocks they build, so a path that empties Owner must also cut the boxes off.
 */
#include "boxes/DrawerMaker.h"

#include "boxes/BoxKinds.h"
#include "boxes/BoxParams.h"
#include "boxes/BoxSetupErrors.h"
#include "boxes/BoxesSetupParams.h"
#include "boxes/MetalDrawer.h"
#include "boxes/PullOutShelf.h"
#include "boxes/StandardDrawer.h"
#include "boxes/ObjectWalk.h"
#include "furniture/FurnPanel.h"
#include "furniture/FurnitureModel.h"
#include "furniture/RegisterFurnitureClasses.h"
#include "kernel3d/CSG.h"
#include "kernel3d/Extrusion.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/ObjectList3D.h"
#include "kernel3d/RandomGenerator.h"
#include "kernel3d/SolidBody.h"
#include "kernel3d/Trajectory2D.h"
#include "services/Localization.h"
#include "services/NumberText.h"
#include "settings/MaterialName.h"

#include <cmath>

namespace {

// The bodies the intersection check compares: solids that are neither extrusions
// (rails and metal profiles) nor swept bodies.
bool CheckedBody(const TObject3D* Obj)
{
  // Null gives false, because dynamic_cast of null is null. A true result is also what makes the
  // static_cast to TSolidBody in CheckErrors valid.
  return dynamic_cast<const TSolidBody*>(Obj) && !dynamic_cast<const TExtrusionBody*>(Obj) &&
         !dynamic_cast<const T2DTrajectoryBody*>(Obj);
}

// bsstPanPan is in both sets, so both bounds can be shifted at once. A value in neither set leaves
// the y bounds in CalcFacadeArea as they are.
bool TopOnPanel(TBoxSetupSelectType ST) { return ST == bsstPanPan || ST == bsstPanLine || ST == bsstPanBott; }
bool BottomOnPanel(TBoxSetupSelectType ST) { return ST == bsstPanPan || ST == bsstLinePan; }

} // namespace

// ---- TFurnBoxPreview ----------------------------------------------------------------------

bool TFurnBoxPreview::Make()
{
  // The panels are placed around the range, not inside it, so the boxes keep the full inner space.
  // For y from 0 to 700 and thicknesses of 16 the top panel is placed at 700 and the bottom one at
  // -16.
  const TRange3d G = Gabs();
  PanelTop = CreateHorizPanel(bmkSide, G.Width(), G.Depth());
  PanelTop->SetThickness(SidesThickness.Top);
  PanelTop->SetName("Ниша - Верхняя панель");
  PanelTop->SetPosition(TVector3d(G.Min.x, G.Max.y, G.Min.z));

  PanelBottom = CreateHorizPanel(bmkSide, G.Width(), G.Depth());
  PanelBottom->SetThickness(SidesThickness.Bottom);
  PanelBottom->SetName("Ниша - Нижняя панель");
  PanelBottom->SetPosition(TVector3d(G.Min.x, G.Min.y - SidesThickness.Bottom, G.Min.z));

  // The side panels also cover the ends of the horizontal ones, so their height grows by both
  // thicknesses: 700 inside becomes 732 with 16 at each end.
  TRange3d G2 = G;
  G2.Min.y -= SidesThickness.Bottom;
  G2.Max.y += SidesThickness.Top;
  PanelLeft = CreateSidePanel(bmkSide, G2.Depth(), G2.Height());
  PanelLeft->SetThickness(SidesThickness.Left);
  PanelLeft->SetName("Ниша - Левая панель");
  PanelLeft->SetPosition(TVector3d(G2.Min.x - SidesThickness.Left, G2.Min.y, G2.Min.z));

  PanelRight = CreateSidePanel(bmkSide, G2.Depth(), G2.Height());
  PanelRight->SetThickness(SidesThickness.Right);
  PanelRight->SetName("Ниша - Правая панель");
  PanelRight->SetPosition(TVector3d(G2.Max.x, G2.Min.y, G2.Min.z));

  Owner()->Build();
  return true;
}

// The marker goes straight into AOwner and not into the niche's block, which is why DeletePanels
// does not take it away.
TModelLimits* TFurnBoxPreview::CreateGabaritLimits(const TRange3d& AGabs, T3DObjectList* AOwner)
{
  auto* Limits = TObject3D::CreateOwned<TModelLimits>(AOwner);
  Limits->SetName(TranslateText("Габариты"));
  Limits->SetPosition(AGabs.Min);
  Limits->SetLimitSize(TVector3d(AGabs.Width(), AGabs.Height(), AGabs.Depth()));
  Limits->SetDatumMode(fdmBox);
  return Limits;
}

void TFurnBoxPreview::DeletePanels()
{
  // The loop walks the addresses of the fields, so that each field itself is nulled and a second
  // call finds no panel to free.
  for (TFurnPanel** Panel : {&PanelLeft, &PanelRight, &PanelTop, &PanelBottom}) {
    if (*Panel)
      (*Panel)->Free();
    *Panel = nullptr;
  }
  // The block pointer is kept in a local because the reset drops the object's own one. Resetting
  // before Free means the niche never refers to a freed block.
  if (T3DObjectList* Block = Owner()) {
    TBoxCustom::SetOwner(nullptr);
    Block->Free();
  }
}

// ---- TBoxesMaker ----------------------------------------------------------------------------

TBoxesMaker::TBoxesMaker()
{
  // Registration runs once for the process; a worker that makes the first maker finds
  // it done when the main thread registered before starting it.
  RegisterFurnitureClasses();
}

TBoxesMaker::~TBoxesMaker() = default;

// A parameter type outside the three kinds gives None, on which MakeBoxes returns false and
// CheckErrorsInFacadeHeights returns an empty text.
TBoxesMaker::TBoxClass TBoxesMaker::GetBoxClass() const
{
  if (dynamic_cast<const TBoxParamsStandart*>(Params))
    return TBoxClass::Standart;
  if (dynamic_cast<const TBoxParamsBoard*>(Params))
    return TBoxClass::Board;
  if (dynamic_cast<const TBoxParamsSys*>(Params))
    return TBoxClass::Sys;
  return TBoxClass::None;
}

// None gives a null pointer. MakeBoxes dereferences the result without a test, so it has to turn
// None away before its loop.
std::unique_ptr<TFurnBoxCustom> TBoxesMaker::CreateBox(TBoxClass Class) const
{
  switch (Class) {
  case TBoxClass::Standart:
    return std::make_unique<TFurnBoxStandart>();
  case TBoxClass::Sys:
    return std::make_unique<TFurnBoxSys>();
  case TBoxClass::Board:
    return std::make_unique<TFurnBoxBoard>();
  case TBoxClass::None:
    break;
  }
  return nullptr;
}

// Only the layout without facades asks for this height. The Standart kind has no case of its own
// and uses the calculation of the base class.
double TBoxesMaker::GetBoxHeight(TBoxClass Class) const
{
  switch (Class) {
  case TBoxClass::Sys:
    return TFurnBoxSys::GetBoxHeight(Params, SetupParams);
  case TBoxClass::Board:
    return TFurnBoxBoard::GetBoxHeight(Params, SetupParams);
  case TBoxClass::Standart:
  case TBoxClass::None:
    break;
  }
  return TFurnBoxCustom::GetBoxHeight(Params, SetupParams);
}

void TBoxesMaker::SelectBoxOffsets()
{
  // An add-on facade is tested first and so overrides the kind of box. The selected pointer stays
  // in the setup, and CalcFacadeArea and CalcBoxesGabs dereference it, so this must run before
  // either of them.
  TBoxesSetupParamsBox& Box = SetupParams->Box();
  if (SetupParams->Facade().SetupType == bfstAddOnFacade)
    Box.Offsets = &Box.OffsetsAddOnFacade();
  else if (dynamic_cast<const TBoxParamsBoard*>(Params))
    Box.Offsets = &Box.OffsetsBoard();
  else if (dynamic_cast<const TBoxParamsSys*>(Params))
    Box.Offsets = &Box.OffsetsSys();
  else
    Box.Offsets = &Box.OffsetsInsertFacade();
}

TRange3d TBoxesMaker::CalcFacadeArea(bool HasFacade) const
{
  TRange3d R = Gabarits;
  const TBoxesSetupParamsFacade& Facade = SetupParams->Facade();
  const TBoxesSetupParamsBoxOffsets& Off = *SetupParams->Box().Offsets;
  const TBoxSetupSelectType ST = SetupParams->Box().SetupSelectType;
  const int BC = SetupParams->BoxCount;
  const bool EQ = Facade.AllFacadeEqualsHeight;
  // Without a facade the range bounds the boxes themselves. A single box with equal heights is
  // centred by CalcBoxesGabs, so its top bound must stay unshifted too, or the centre would move.
  if (!HasFacade) {
    if (TopOnPanel(ST) && !(BC == 1 && EQ))
      R.Max.y -= Off.Z1;
    // With one box the bottom bound does not take part in the layout.
    if (BottomOnPanel(ST) && BC != 1)
      R.Min.y += Off.Z4;
    return R;
  }
  // With the niche top at 700, a top panel of 16 and Z1 of 3, a facade under the cover ends at
  // 697, and one that covers the panel's edge ends at 713.
  if (TopOnPanel(ST))
    R.Max.y = Facade.TopFacadeUnderCover ? R.Max.y - Off.Z1 : R.Max.y + SidesThickness.Top - Off.Z1;
  // The lower edge moves by Z4 in either direction: with the niche bottom at 0 and Z4 of 2 it lies
  // at 2 for an insert facade or one standing over the bottom panel, otherwise at -2.
  if (BottomOnPanel(ST)) {
    if (Facade.BottomFacadeOverBottomPanel || Facade.SetupType == bfstInsertFacade)
      R.Min.y += Off.Z4;
    else
      R.Min.y -= Off.Z4;
  }
  return R;
}

double TBoxesMaker::RoundToAccuracy(double Value) const
{
  // A step below 0.001 turns rounding off and also avoids dividing by zero; a value that is not
  // finite is returned before the conversion to a whole number. With a step of 0.5, 123.3 becomes
  // 246.6 steps, then 247, and comes back as 123.5.
  const double A = SetupParams->CalcAccuracy;
  if (std::fabs(A) < 0.001 || !std::isfinite(Value))
    return Value;
  return static_cast<double>(Round(Value / A)) * A;
}

// The result is written into the setup's own record, so a call changes the setup. The lists there
// grow when needed but are not shortened here, and entries from BoxCount on are not set by this
// run.
TBoxesSetupParamsFacadeHeights* TBoxesMaker::CalcBoxesGabs(TBoxClass Class)
{
  TBoxesSetupParamsFacade& Facade = SetupParams->Facade();
  const bool HasFacade = BoxHasFacade(Params);
  const TRange3d R = CalcFacadeArea(HasFacade);
  TBoxesSetupParamsFacadeHeights* H = &Facade.FacadeHeights();
  // Boards have their own record with or without a facade, system boxes only without one.
  // Everything else stays on the facade heights.
  if (Class == TBoxClass::Board)
    H = &Facade.BoardHeights();
  else if (Class == TBoxClass::Sys && !HasFacade)
    H = &Facade.SysBoxHeights();
  FBoxesGabs = H;

  const int BC = std::max(SetupParams->BoxCount, 0);
  if (H->HeightsCount() < BC)
    H->SetHeightsCount(BC);
  if (H->CalcedGabs.size() < H->Heights.size())
    H->CalcedGabs.resize(H->Heights.size());
  // Each box starts from the whole area, so its x and z bounds are already final; only the y
  // bounds are replaced below.
  for (int i = 0; i < BC; ++i)
    H->CalcedGabs[i] = R;
  if (BC == 0)
    return H;

  const bool EQ = Facade.AllFacadeEqualsHeight;
  const TBoxesSetupParamsBoxOffsets& Off = *SetupParams->Box().Offsets;
  const std::vector<double>& Heights = H->Heights;
  // A stored value of zero asks for an automatic size, and equal heights make every entry
  // automatic whatever is stored.
  const auto Automatic = [&](int i) { return std::fabs(Heights[i]) < 0.001 || EQ; };

  // An area of 700 with three boxes and Z2 of 3 leaves 694 for facades. Equal heights give 231.33
  // each; stored heights 200, 0, 0 leave 494 for two free boxes, so 247 each, and the ranges are
  // 700 to 500, 497 to 250 and 247 to 0.
  if (HasFacade) {
    // The heights are facade heights, from the top down.
    const double S = R.Height() - (BC - 1) * Off.Z2;
    double h = 0;
    if (EQ) {
      h = S / BC;
    } else {
      double Given = 0;
      int Free = 0;
      for (int i = 0; i < BC; ++i) {
        if (Heights[i] > 0)
          Given += Heights[i];
        else
          ++Free;
      }
      // Without a free box no box takes the automatic height.
      h = Free > 0 ? (S - Given) / Free : 0;
    }
    // Rounding comes before the layout, which runs down from the top, so the difference collects
    // under the last box: 231.33 rounded to 231 three times leaves 1 at the bottom.
    h = RoundToAccuracy(h);
    double Top = R.Max.y;
    for (int i = 0; i < BC; ++i) {
      TRange3d& G = H->CalcedGabs[i];
      G.Max.y = Top;
      G.Min.y = Top - (Automatic(i) ? h : Heights[i]);
      Top = G.Min.y - Off.Z2;
    }
    return H;
  }

  // The heights are the gaps below each box.
  const double bh = GetBoxHeight(Class);
  // A single box has no gap to share out, so it is centred: height 200 in an area from 0 to 700
  // gives 250 to 450.
  if (BC == 1 && EQ) {
    TRange3d& G = H->CalcedGabs[0];
    G.Min.y = R.Min.y + R.Height() / 2 - bh / 2;
    G.Max.y = G.Min.y + bh;
    return H;
  }
  // Only the BC - 1 gaps between boxes share the remaining space. Three boxes of 150 in 700 leave
  // 250: equal gaps are 125 each, while stored gaps 100 and 0 make the free one 150.
  const double S = R.Height() - BC * bh;
  double g = 0;
  if (EQ) {
    g = BC > 1 ? S / (BC - 1) : 0;
  } else {
    double Given = 0;
    int Free = 0;
    for (int i = 0; i < BC - 1; ++i) {
      if (std::fabs(Heights[i]) >= 0.001)
        Given += Heights[i];
      else
        ++Free;
    }
    g = Free > 0 ? (S - Given) / Free : 0;
  }
  g = RoundToAccuracy(g);
  double Top = R.Max.y;
  for (int i = 0; i < BC; ++i) {
    TRange3d& G = H->CalcedGabs[i];
    G.Max.y = Top;
    G.Min.y = Top - bh;
    // The gap computed after the last box is used by nobody, which is why the sum above leaves out
    // the last entry.
    Top = G.Min.y - (Automatic(i) ? g : Heights[i]);
  }
  return H;
}

void TBoxesMaker::ForgetBoxBlocks()
{
  // The blocks were freed with Owner's contents: no box may reach them any more.
  for (const std::unique_ptr<TFurnBoxCustom>& Box : FCreatedBoxList)
    Box->ForgetSceneObjects();
}

bool TBoxesMaker::MakeBoxes()
{
  // Lowered first, so that an exception or an early return leaves the checks switched off, even
  // after an earlier successful build.
  FBoxesMade = false;
  if (!Owner || !SetupParams || !Params)
    throw EBoxError("The drawer maker needs its owner list, setup and box type");
  // An unknown kind returns before anything has been created, so Owner keeps its contents on this
  // path.
  const TBoxClass Class = GetBoxClass();
  if (Class == TBoxClass::None)
    return false;
  // The reference to the offsets and the layout both go through the pointer selected here, so the
  // order of these lines matters.
  SelectBoxOffsets();
  const TBoxesSetupParamsBoxOffsets& Off = *SetupParams->Box().Offsets;
  FBoxesGabs = CalcBoxesGabs(Class);

  auto Niche = std::make_unique<TFurnBoxPreview>();
  // On failure: the niche object freed (its panels go with Owner's contents), Owner
  // emptied, and the boxes cut off from the freed blocks.
  const auto Fail = [&] {
    Niche.reset();
    Owner->Clear();
    ForgetBoxBlocks();
  };
  try {
    // The range, the owner and the thicknesses must be in place before Make, which reads all of
    // them.
    Niche->SetGabs(Gabarits);
    Niche->SetOwner(Owner);
    Niche->SidesThickness = SidesThickness;
    Niche->Make();
    TFurnBoxPreview::CreateGabaritLimits(Gabarits, Owner);

    const TBoxSetupSelectType ST = SetupParams->Box().SetupSelectType;
    const int BC = std::max(SetupParams->BoxCount, 0);
    for (int k = 0; k < BC; ++k) {
      // The box enters the list before it is set up, so that Fail can reach it through
      // ForgetBoxBlocks if any later step fails.
      FCreatedBoxList.push_back(CreateBox(Class));
      TFurnBoxCustom& Box = *FCreatedBoxList.back();
      Box.SetGabs(FBoxesGabs->CalcedGabs[k]);
      Box.SetupParams = SetupParams;
      Box.ParamsBase = Params;
      Box.SetOwner(Owner);
      Box.PanelNicheLeft = Niche->PanelLeft;
      Box.PanelNicheRight = Niche->PanelRight;
      Box.PanelNicheTop = Niche->PanelTop;
      Box.BoxIndex = k;
      Box.OnProgress = OnProgress;
      Box.SetupErrorList = SetupErrorList;
      Box.CutPresets = CutPresets;
      // Each box is handed its own gap; the bottom box on a panel keeps the panel's.
      Box.BottomGap = Off.Z5;
      // The gap undoes the Z4 shift of the facade's lower edge, so that the box is measured from
      // the panel. With Z3 of 10 and Z4 of 2, an insert facade starting 2 above the panel gets 8,
      // and an add-on one starting 2 below it gets 12; both end 10 above the panel.
      if (BottomOnPanel(ST) && k == BC - 1)
        Box.BottomGap = SetupParams->Facade().SetupType == bfstAddOnFacade ? Off.Z3 + Off.Z4 : Off.Z3 - Off.Z4;
      if (!Box.Make()) {
        Fail();
        return false;
      }
      Box.Owner()->Build();
      if (auto* Block = dynamic_cast<TAnimBlock3D*>(Box.Owner()))
        Block->SetVirdoType(satBox);
      if (OnNextProgress)
        OnNextProgress(nullptr);
    }
    Owner->Build();
    // The panels can go only after the loop, because each box holds pointers to three of them
    // while it is being made.
    if (DeleteGabPanels) {
      Niche->DeletePanels();
      // The boxes must not reach the freed niche panels either.
      for (const std::unique_ptr<TFurnBoxCustom>& Box : FCreatedBoxList)
        Box->PanelNicheLeft = Box->PanelNicheRight = Box->PanelNicheTop = nullptr;
    }
  } catch (...) {
    Fail();
    throw;
  }
  FBoxesMade = true;
  return true;
}

// Lays the boxes out again instead of reading built ones, so it needs no finished build, only
// offsets that have been selected before. The full text lists every box, for example "1. 200мм"
// and "2. 247мм [Авто]".
std::string TBoxesMaker::CheckErrorsInFacadeHeights(bool AFullInfo)
{
  if (!SetupParams || !Params || !SetupParams->Box().Offsets)
    return {};
  const TBoxClass Class = GetBoxClass();
  if (Class == TBoxClass::None)
    return {};
  TBoxesSetupParamsFacadeHeights* H = CalcBoxesGabs(Class);
  const double MinHeight = SetupParams->Facade().MinHeight;
  const int BC = std::max(SetupParams->BoxCount, 0);
  std::string Report;
  bool TooLow = false;
  for (int i = 0; i < BC; ++i) {
    const double h = H->CalcedGabs[i].Max.y - H->CalcedGabs[i].Min.y;
    if (h < MinHeight)
      TooLow = true;
    if (i > 0)
      Report += "\n";
    Report += std::to_string(i + 1) + ". " + FormatFloat("0.##", h) + "мм";
    if (std::fabs(H->Heights[i]) < 0.001)
      Report += " [Авто]";
  }
  if (!TooLow)
    return {};
  std::string Result = TranslateText("Высота фасада меньше минимальной");
  if (AFullInfo)
    Result += "\n" + TranslateText("Рассчитанные высоты фасадов (отсчет с верху):") + "\n" + Report;
  return Result;
}

// AEditMode leaves out the drilling check and the intersection pass; the other checks run in both
// modes.
void TBoxesMaker::CheckErrors(bool AEditMode)
{
  if (!SetupErrorList || FCreatedBoxList.empty() || !FBoxesMade)
    return;
  TBoxSetupErrorList& Errors = *SetupErrorList;
  const auto Resource = [](const TFurnBoxCustom& Box) {
    return dynamic_cast<const TFurnBoxSys*>(&Box) ? "YMinBox" : "YminNapr";
  };

  // 1. The room left above the top box.
  if (!TopLine) {
    TFurnBoxCustom& First = *FCreatedBoxList.front();
    const double Pos = dynamic_cast<TFurnBoxSys*>(&First) ? First.RailsPosY() : First.LaidOutBoxGab().Max.y;
    // The 0.001 absorbs rounding noise: with 20 required, a measured 19.9995 passes and 19.99 is
    // reported.
    if (Params->OffsetTop - 0.001 > Gabarits.Max.y - Pos) {
      TBoxSetupError& E = Errors.AddNew(
          TranslateFmt("Не выдерживается параметр \"Y1 min\" ящика \"%s\"", TFormatArg(Params->Name)), First.Owner(),
          nullptr, true);
      E.ResourseString = Resource(First);
    }
  }
  // 2. The room left below the rails of the bottom box.
  const TBoxSetupSelectType ST = SetupParams->Box().SetupSelectType;
  if (ST != bsstPanBott && ST != bsstLineBott && !BottomLine) {
    TFurnBoxCustom& Last = *FCreatedBoxList.back();
    if (Params->OffsetBottomFast - 0.001 > Last.RailsPosY() - Gabarits.Min.y) {
      TBoxSetupError& E = Errors.AddNew(
          TranslateFmt("Не выдерживается параметр \"Y2 min\" ящика \"%s\"", TFormatArg(Params->Name)), Last.Owner(),
          nullptr, true);
      E.ResourseString = Resource(Last);
    }
  }
  // 3. Edge bands laid without trimming: one remark for the whole set.
  bool Unclipped = false;
  for (const std::unique_ptr<TFurnBoxCustom>& Box : FCreatedBoxList) {
    // The walk cannot be stopped from the callback, so once the flag is set the remaining calls
    // return at once, and the outer loop breaks after this box.
    ForEachObject(Box->Owner(), [&](TObject3D* Obj) {
      const auto* Panel = dynamic_cast<TFurnPanel*>(Obj);
      if (Unclipped || !Panel)
        return;
      for (int i = 0; i < Panel->Butts().Count(); ++i)
        if (!Panel->Butts().Butts(i)->ClipPanel) {
          Unclipped = true;
          break;
        }
    });
    if (Unclipped)
      break;
  }
  if (Unclipped)
    Errors.AddNew(
        TranslateText("В модели есть кромки, облицованные без подреза. Заданные зазоры могут быть не выдержаны"),
        nullptr, nullptr, false);
  // 4. Each box's own checks.
  for (const std::unique_ptr<TFurnBoxCustom>& Box : FCreatedBoxList)
    Box->FindErrors();
  // 5. Fittings that cannot drill.
  if (!AEditMode)
    ForEachObject(Owner, [&](TObject3D* Obj) {
      if (auto* Fast = dynamic_cast<TFastener*>(Obj))
        if (!Fast->DrillHoles())
          Errors.AddNew(TranslateFmt("Ошибка установки крепежа \"%s\"", TFormatArg(ExtractMaterialName(Fast->Name()))),
                        Fast, nullptr, false);
    });
  // 6. Facades lower than allowed.
  const std::string Heights = CheckErrorsInFacadeHeights(false);
  // The call above has also refreshed the layout, so the next check compares the boxes with ranges
  // worked out from the current setup.
  if (!Heights.empty())
    Errors.AddNew(Heights, nullptr, nullptr, true);
  // 7. A box reaching beyond its facade.
  for (size_t i = 0; i < FCreatedBoxList.size() && FBoxesGabs && i < FBoxesGabs->CalcedGabs.size(); ++i) {
    const TRange3d g = FCreatedBoxList[i]->LaidOutBoxGab();
    const TRange3d& F = FBoxesGabs->CalcedGabs[i];
    if (g.Min.y < F.Min.y || g.Max.y > F.Max.y) {
      Errors.AddNew(TranslateText("Габариты короба выходят за габариты фасада"), nullptr, nullptr, true);
      break;
    }
  }
  if (AEditMode)
    return;
  // 8. Bodies of the boxes that run into other bodies of the model; the metal parts of a
  // drawer system are made to touch and are left out.
  std::vector<TSolidBody*> Own, All;
  for (const std::unique_ptr<TFurnBoxCustom>& Box : FCreatedBoxList)
    if (!dynamic_cast<TFurnBoxSys*>(Box.get()))
      ForEachObject(Box->Owner(), [&](TObject3D* Obj) {
        if (CheckedBody(Obj))
          Own.push_back(static_cast<TSolidBody*>(Obj));
      });
  // With a model behind Owner the whole model is searched, so the boxes are also compared with
  // bodies outside the niche.
  T3DObjectList* Model = Owner->Model() ? static_cast<T3DObjectList*>(Owner->Model()) : Owner;
  ForEachObject(Model, [&](TObject3D* Obj) {
    if (CheckedBody(Obj))
      All.push_back(static_cast<TSolidBody*>(Obj));
  });
  for (TSolidBody* B1 : Own)
    for (TSolidBody* B2 : All) {
      // All can hold the bodies of Own as well, so a body meets itself here and must be skipped.
      // Pairs already on the error list are passed over before the intersection test.
      if (B1 == B2 || Errors.FindError(*B1, *B2))
        continue;
      if (TCSGOperator::IsBodiesIntersect(B1, B2, 0))
        Errors.AddNew(TranslateFmt("Пересечение объектов \"%s\" и \"%s\"", {B1->Name(), B2->Name()}), B1, B2, false);
    }
}

void TBoxesMaker::AfterCreate()
{
  if (!FBoxesMade)
    return;
  // Only the blocks of the boxes are walked, so fittings elsewhere in Owner keep their optional
  // holes. After a failed build those blocks no longer exist, hence the test above.
  for (const std::unique_ptr<TFurnBoxCustom>& Box : FCreatedBoxList)
    ForEachObject(Box->Owner(), [](TObject3D* Obj) {
      if (auto* Fast = dynamic_cast<TFastener*>(Obj))
        Fast->RemoveOptionalHoles();
    });
}
