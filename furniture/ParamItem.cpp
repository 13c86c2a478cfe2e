/*
 * Creates parametric items by kind number, builds their geometry, and stores, copies and compares
 * them. A stored node goes through the factory, which picks the class from "FurnType" and lets the
 * new item load itself. MakeFurn and MakeExtrusion then create an empty block or body, have the
 * item's virtual method fill it, and build it last. The static helpers of the item base share one
 * constant built-in factory, whose table is filled once by the family registration functions.
 */
#include "furniture/ParamItem.h"

#include "furniture/DoorLifts.h"
#include "furniture/HandlesAndSupports.h"
#include "furniture/ParamFastenerKinds.h"
#include "furniture/Profiles.h"
#include "furniture/SlidingDoorItems.h"
#include "furniture/SmallFittings.h"
#include "furniture/Suspensions.h"
#include "furniture/WardrobeRods.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Extrusion.h"
#include "kernel3d/Kernel3DError.h"
#include "kernel3d/ObjectList3D.h"
#include "persistence/AppEnvironment.h"
#include "persistence/XBSNode.h"
#include "settings/MaterialName.h"

#include <cmath>

namespace {

constexpr const char* InvalidTypeMessage = "Invalid param Furn type";
constexpr const char* SettingsSection = "ParamFurn";

// The kinds that exist only as bases of others and are never created.
bool IsCreatableKind(int32_t AType)
{
  // Takes the wide integer so that a stored number is checked before any cast to the one-byte
  // enum, where 257 would wrap to 1. The methods that index FCreators rely on this check for their
  // bounds.
  return AType > 0 && AType < ParamFurnTypeCount && AType != static_cast<int32_t>(TParamFurnType::pftSupportCustom) &&
         AType != static_cast<int32_t>(TParamFurnType::pftSuspensionCustom);
}

// The colour of a built block or body: the settings default, the item's own colour
// over it, and black taken as no colour at all.
TColor BuiltColor(TObject3D& Obj, const char* SettingsKey, TColor ItemColor)
{
  TColor color = ColorNotSet;
  if (TAppEnvironment* env = Obj.Environment())
    color = env->Section(SettingsSection, true)->ReadInteger(SettingsKey, ColorNotSet);
  if (ItemColor != ColorNotSet)
    color = ItemColor;
  // Tested last, so an item's own black also discards the colour from the settings: a setting of
  // 255 with an item colour of 0 ends as ColorNotSet.
  if (color == 0)
    color = ColorNotSet;
  return color;
}

} // namespace

// --- the item base ----------------------------------------------------------------------

void TParamFurnCustom::DescribeProperties(TPropertyTableBuilder<TParamFurnCustom>& t)
{
  // These names are storage keys; after a rename, older data would load with the constructor's
  // value.
  t.String("Material", &TParamFurnCustom::FMaterial);
  t.Integer("Color", &TParamFurnCustom::FColor);
}

TParamFurnCustom::TParamFurnCustom(TParamFurnType AType) : FFurnType(AType) {}

TParamFurnCustom::~TParamFurnCustom() = default;

void TParamFurnCustom::SaveTo(TXBSNode* Node) const
{
  TXBSObject::SaveTo(Node);
  Node->WriteInteger("FurnType", static_cast<int32_t>(FFurnType));
}

void TParamFurnCustom::LoadFrom(TXBSNode* Node) { TXBSObject::LoadFrom(Node); }

void TParamFurnCustom::Build(T3DObjectList* AFurn)
{
  AFurn->SetName(FMaterial);
  AFurn->SetColor(BuiltColor(*AFurn, "ColorBlock", FColor));
  // Any object list may be passed in; only a furniture block has its datum mode set.
  if (auto* block = dynamic_cast<TFurnBlock*>(AFurn))
    block->SetDatumMode(FDatumMode);
}

void TParamFurnCustom::BuildExtrusion(TExtrusionBody* AFurn)
{
  AFurn->SetName(FMaterial);
  AFurn->SetMaterialWidth(100);
  AFurn->SetColor(BuiltColor(*AFurn, "ColorProfile", FColor));
  AFurn->SetMaterialName(FMaterial);
}

std::unique_ptr<TFurnBlock> TParamFurnCustom::MakeFurn(TDesigner3D* DS)
{
  if (IsExtrusionItem())
    return nullptr;
  auto block = TObject3D::Create<TFurnBlock>(DS);
  Build(block.get());
  // Must follow the item's Build, which supplies the contents this call works on.
  block->Build();
  return block;
}

std::unique_ptr<TExtrusionBody> TParamFurnCustom::MakeExtrusion(TDesigner3D* DS)
{
  // IsExtrusionItem is not asked here: an item without its own BuildExtrusion gives a body with
  // only name, material, width and colour set.
  auto body = TObject3D::Create<TExtrusionBody>(DS);
  BuildExtrusion(body.get());
  body->Build();
  return body;
}

std::unique_ptr<TParamFurnCustom> TParamFurnCustom::MakeCopy() const
{
  std::unique_ptr<TXBSObject> copy = Clone();
  auto* item = dynamic_cast<TParamFurnCustom*>(copy.get());
  if (!item)
    throw E3DError("Class " + ClassName() + " cannot be copied");
  // Released only after the cast has succeeded, so when the throw above is taken the copy is still
  // owned and gets freed.
  copy.release();
  return std::unique_ptr<TParamFurnCustom>(item);
}

std::unique_ptr<TParamFurnCustom> TParamFurnCustom::MakeCopy(const TParamFurnCustom* Source)
{
  return Source ? Source->MakeCopy() : nullptr;
}

std::string TParamFurnCustom::MaterialFormat() const { return MaterialDisplayName(FMaterial); }

std::string TParamFurnCustom::MaterialFormatWithoutArt() const { return ExtractMaterialName(FMaterial); }

std::unique_ptr<TParamFurnCustom> TParamFurnCustom::CreateNew(TParamFurnType AType)
{
  return TParamFurnFactory::Builtin().CreateNew(AType);
}

std::unique_ptr<TParamFurnCustom> TParamFurnCustom::CreateFromNode(TXBSNode* Node)
{
  return TParamFurnFactory::Builtin().CreateFromNode(Node);
}

std::string TParamFurnCustom::CategoryName(TParamFurnType AType)
{
  return TParamFurnFactory::Builtin().CategoryName(AType);
}

bool TParamFurnCustom::FurnEqual(const TParamFurnCustom& Furn1, const TParamFurnCustom& Furn2)
{
  // Equality means equal SaveTo output. Both nodes get the same name, so a difference can only
  // come from what the items write; this base class does not write FDatumMode.
  TXBSDoc doc;
  TXBSNode* node1 = doc.NodeNew("Furn");
  TXBSNode* node2 = doc.NodeNew("Furn");
  Furn1.SaveTo(node1);
  Furn2.SaveTo(node2);
  return TXBSNode::Compare(node1, node2) == 0;
}

void TParamFurnCustom::AddHoleFastener(T3DObjectList* AList, THoleFastener& AHole, const TVector3d& APosition,
                                       const TVector3d& ADirection, double ADepth)
{
  if (std::abs(AHole.d) < Eps)
    return;
  TFastener* fast = AList->Add(AHole.MakeFastener(AList->DS()));
  fast->SetPosition(APosition);
  if (fast->Holes().Count() > 0) {
    THole* hole = fast->Holes()[0];
    // A blind hole keeps the depth from its definition; ADepth applies to through holes only.
    if (hole->DrillMode() == hdmThrough)
      hole->SetDepth(ADepth);
    hole->SetDirection(ADirection);
  }
  // Runs after the first hole has its final depth and direction, since the fitting is made from
  // the holes.
  fast->MakeFromHoles();
  fast->Build();
}

// --- hole records -----------------------------------------------------------------------

void TParamFurnHole::DescribeProperties(TPropertyTableBuilder<TParamFurnHole>& t)
{
  t.Float("X", &TParamFurnHole::X);
  t.Float("Y", &TParamFurnHole::Y);
  t.Object("Hole", &TParamFurnHole::FHole);
}

TParamFurnHole::TParamFurnHole() : FHole(std::make_unique<TBlindHoleFastener>()) { FHole->h = 0; }

// Defined here because the header only forward-declares the hole class, and unique_ptr needs the
// complete type to delete it.
TParamFurnHole::~TParamFurnHole() = default;

// --- factory ----------------------------------------------------------------------------

TParamFurnFactory::TParamFurnFactory()
{
  // Each family of kinds registers its classes here.
  RegisterSlidingDoorItems(*this);
  // If two families register the same kind, the later call replaces the earlier creator.
  RegisterProfiles(*this);
  RegisterHandlesAndSupports(*this);
  RegisterSuspensions(*this);
  RegisterWardrobeRods(*this);
  RegisterDoorLifts(*this);
  RegisterSmallFittings(*this);
}

const TParamFurnFactory& TParamFurnFactory::Builtin()
{
  // Built on the first call, with initialisation that C++ makes thread-safe. Being const, it
  // cannot take further Register calls; other creators need a factory object of their own.
  static const TParamFurnFactory factory;
  return factory;
}

void TParamFurnFactory::Register(TParamFurnType AType, TCreator Creator)
{
  if (!IsCreatableKind(static_cast<int32_t>(AType)))
    throw E3DError(InvalidTypeMessage);
  FCreators[static_cast<size_t>(AType)] = std::move(Creator);
}

bool TParamFurnFactory::IsRegistered(TParamFurnType AType) const
{
  // The range test comes first and short-circuits, so the array is never indexed out of bounds.
  return IsCreatableKind(static_cast<int32_t>(AType)) && FCreators[static_cast<size_t>(AType)];
}

std::unique_ptr<TParamFurnCustom> TParamFurnFactory::CreateNew(TParamFurnType AType) const
{
  return CreateNew(static_cast<int32_t>(AType));
}

std::unique_ptr<TParamFurnCustom> TParamFurnFactory::CreateNew(int32_t AType) const
{
  // A number out of range, a kind without a creator and a creator that returns nothing all raise
  // the same error, so callers never receive null.
  if (!IsCreatableKind(AType) || !FCreators[static_cast<size_t>(AType)])
    throw E3DError(InvalidTypeMessage);
  std::unique_ptr<TParamFurnCustom> result = FCreators[static_cast<size_t>(AType)]();
  if (!result)
    throw E3DError(InvalidTypeMessage);
  return result;
}

std::unique_ptr<TParamFurnCustom> TParamFurnFactory::CreateFromNode(TXBSNode* Node) const
{
  if (!Node)
    return nullptr;
  // The kind has to be read first, because it decides whose LoadFrom runs. A missing key gives 0,
  // which raises.
  std::unique_ptr<TParamFurnCustom> result = CreateNew(Node->ReadInteger("FurnType", 0));
  result->LoadFrom(Node);
  return result;
}

// The caption is a virtual method, so a temporary item is created to ask it; an unregistered kind
// therefore raises.
std::string TParamFurnFactory::CategoryName(TParamFurnType AType) const { return CreateNew(AType)->GetCategoryName(); }
