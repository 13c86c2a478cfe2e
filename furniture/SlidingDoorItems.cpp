#include "furniture/SlidingDoorItems.h"

#include "furniture/FurnPanel.h"
#include "kernel3d/Extrusion.h"
#include "kernel3d/Kernel3DError.h"
#include "kernel3d/ObjectList3D.h"
#include "services/Localization.h"

#include <numbers>

namespace {

constexpr double ThreeHalfPi = 3 * std::numbers::pi / 2;

// The item's assembly inside the block, named after the block.
TFurnAsm* NewAssembly(T3DObjectList* AFurn)
{
  auto* assembly = TObject3D::CreateOwned<TFurnAsm>(AFurn);
  assembly->SetName(AFurn->Name());
  return assembly;
}

// One extruded part of the item's material, lying flat and turned up to stand in XZ.
TExtrusionBody* NewUprightPlate(TFurnAsm* Asm, const std::string& Material, double Width, double Height,
                                double Thickness)
{
  auto* body = TObject3D::CreateOwned<TExtrusionBody>(Asm);
  body->SetMaterialName(Material);
  body->SetName(Material);
  body->Contour().AddRectangle(Width, Height);
  body->SetThickness(Thickness);
  body->Rotate(XAxis, ThreeHalfPi);
  return body;
}

// The positioner and the stop are the same plate.
void BuildTrackPlate(T3DObjectList* AFurn, const std::string& Material)
{
  TExtrusionBody* body = NewUprightPlate(NewAssembly(AFurn), Material, 50, 10, 2);
  body->SetPositionZ(10);
}

} // namespace

// --- roller blocks ----------------------------------------------------------------------

void TParamFurnRollerBlock::DescribeProperties(TPropertyTableBuilder<TParamFurnRollerBlock>& t)
{
  t.Float("L", &TParamFurnRollerBlock::L);
  t.Float("H", &TParamFurnRollerBlock::H);
  t.Float("B", &TParamFurnRollerBlock::B);
  t.Float("X1", &TParamFurnRollerBlock::X1);
  t.Float("X2", &TParamFurnRollerBlock::X2);
  t.Float("Y", &TParamFurnRollerBlock::Y);
  t.Enum("RollerBlockType", &TParamFurnRollerBlock::RollerBlockType);
  t.Enum("RollerBlockLeftRightType", &TParamFurnRollerBlock::RollerBlockLeftRightType);
}

void TParamFurnRollerBlock::Prepare(TFurnPanel* APanel, bool ALeft)
{
  FPanel = APanel;
  FLeft = ALeft;
}

void TParamFurnRollerBlock::Build(T3DObjectList* AFurn)
{
  // Checked before anything is added, so that a refused build leaves the block as it was.
  if (!FPanel)
    throw E3DError("The roller block has no door panel to be placed by");
  TParamFurnCustom::Build(AFurn);
  NewUprightPlate(NewAssembly(AFurn), Material(), L, B, H);

  TVector3d min, max;
  FPanel->GetGlobalGabarits(min, max);
  TVector3d pos;
  pos.z = min.z - X2 + B;
  pos.y = FFurnType == TParamFurnType::pftRollerBlockTop ? max.y + Y - H : min.y - Y;
  pos.x = FLeft ? min.x + X1 : max.x - L - X1;
  AFurn->SetPosition(pos);
}

std::string TParamFurnRollerBlock::GetCategoryName() const { return TranslateText("Ролик универсальный"); }

std::string TParamFurnRollerBlockTop::GetCategoryName() const { return TranslateText("Ролик верхний"); }

std::string TParamFurnRollerBlockBottom::GetCategoryName() const { return TranslateText("Ролик нижний"); }

// --- positioner and stop ----------------------------------------------------------------

void TParamFurnPozitioner::Build(T3DObjectList* AFurn)
{
  TParamFurnCustom::Build(AFurn);
  BuildTrackPlate(AFurn, Material());
}

std::string TParamFurnPozitioner::GetCategoryName() const { return TranslateText("Позиционер"); }

void TParamFurnStop::Build(T3DObjectList* AFurn)
{
  TParamFurnCustom::Build(AFurn);
  BuildTrackPlate(AFurn, Material());
}

std::string TParamFurnStop::GetCategoryName() const { return TranslateText("Останов"); }

// --- registration -----------------------------------------------------------------------

void RegisterSlidingDoorItems(TParamFurnFactory& Factory)
{
  Factory.Register(TParamFurnType::pftRollerBlockUnivers, ParamFurnCreator<TParamFurnRollerBlock>());
  Factory.Register(TParamFurnType::pftRollerBlockTop, ParamFurnCreator<TParamFurnRollerBlockTop>());
  Factory.Register(TParamFurnType::pftRollerBlockBottom, ParamFurnCreator<TParamFurnRollerBlockBottom>());
  Factory.Register(TParamFurnType::pftPozitioner, ParamFurnCreator<TParamFurnPozitioner>());
  Factory.Register(TParamFurnType::pftStop, ParamFurnCreator<TParamFurnStop>());
}
