/*
 * Holds the rules by which a parametric block is filled and turns them into nodes and back.
 * Everything that leaves the object passes through SaveTo and LoadFrom: MakeCopy runs them over a
 * temporary document, and MakeFastener puts the text form into a new block, where TParametricBox
 * reads it. The item references and the table are owned here and replaced whole by their setters,
 * which put an empty one in place of null.
 */
#include "editors3d/elastic/ParametricScheme.h"

#include "furniture/FurnitureInfo.h"
#include "furniture/FurnitureModel.h"
#include "furniture/InstallationScheme.h"
#include "persistence/XBSDoc.h"
#include "persistence/XBSNode.h"
#include "services/Localization.h"

#include <cmath>

TParametricScheme::TParametricScheme()
  : FPrimaryObject(std::make_unique<TFurnitureInfo>(nullptr)),
    FAlternativeObject(std::make_unique<TFurnitureInfo>(nullptr)),
    FAdditionalObject(std::make_unique<TFurnitureInfo>(nullptr)),
    FRelations(std::make_unique<TFurnInstallRelations>())
{
  // The row has length 0, by which IsEmpty knows a fresh scheme. CountForLength falls back on it
  // for any length, as it is the longest row there is.
  FRelations->AddNewRelation(0, 2);
}

TParametricScheme::~TParametricScheme() = default;

void TParametricScheme::SaveTo(TXBSNode* Node) const
{
  if (!Node)
    return;
  Node->WriteString("Name", FName);
  FRelations->SaveTo(Node->NodeNew("RelX"));
  FPrimaryObject->SaveToXBS(Node->NodeNew("PrimObj"));
  // Written only when set; LoadFrom clears its reference first, so a missing node reads back as no
  // additional item.
  if (FAdditionalObject->Exists())
    FAdditionalObject->SaveToXBS(Node->NodeNew("AdditObj"));
  Node->WriteInteger("MountDir", FMountDirection);
  Node->WriteFloat("PrimStep", FPrimStep);
  Node->WriteFloat("StartIndent", FStartIndent);
  Node->WriteFloat("EndIndent", FEndIndent);
  Node->WriteInteger("SizeParam", FSizeParamIndex);
  Node->WriteBool("AroundStep", FStepAround);
  Node->WriteBool("Symmetrize", FSymmetrize);
}

void TParametricScheme::LoadFrom(TXBSNode* Node)
{
  if (!Node)
    return;
  FName = Node->ReadString("Name");
  FRelations->LoadFrom(Node->FindNode("RelX"));
  FPrimaryObject->Clear();
  if (TXBSNode* n = Node->FindNode("PrimObj"))
    FPrimaryObject->LoadFromXBS(n);
  FAdditionalObject->Clear();
  if (TXBSNode* n = Node->FindNode("AdditObj"))
    FAdditionalObject->LoadFromXBS(n);
  // The range is checked on the integer, before it is narrowed to the one-byte enum, where 258
  // would turn into 2.
  const int dir = Node->ReadInteger("MountDir");
  // A direction outside the table reads as the default one.
  FMountDirection = dir >= bmdUpToDown && dir <= bmdRearToForward ? static_cast<TBoxMountDir>(dir) : bmdUpToDown;
  FPrimStep = Node->ReadFloat("PrimStep");
  FStartIndent = Node->ReadFloat("StartIndent");
  FEndIndent = Node->ReadFloat("EndIndent");
  // Goes through the setter because the two fixing flags are not stored and have to be derived
  // again.
  SetSizeParamIndex(Node->ReadInteger("SizeParam"));
  FStepAround = Node->ReadBool("AroundStep");
  FSymmetrize = Node->ReadBool("Symmetrize");
}

void TParametricScheme::SetDS(TDesigner3D* DS)
{
  FDS = DS;
  FPrimaryObject->SetDesigner(DS);
  FAlternativeObject->SetDesigner(DS);
  FAdditionalObject->SetDesigner(DS);
}

// The previous item is destroyed, so pointers taken from PrimaryObject() end here. A passed item
// keeps the designer it came with until the next SetDS; the empty one made for null gets the
// current designer.
void TParametricScheme::SetPrimaryObject(std::unique_ptr<TFurnitureInfo> Value)
{
  FPrimaryObject = Value ? std::move(Value) : std::make_unique<TFurnitureInfo>(FDS);
}

void TParametricScheme::SetAlternativeObject(std::unique_ptr<TFurnitureInfo> Value)
{
  FAlternativeObject = Value ? std::move(Value) : std::make_unique<TFurnitureInfo>(FDS);
}

void TParametricScheme::SetAdditionalObject(std::unique_ptr<TFurnitureInfo> Value)
{
  FAdditionalObject = Value ? std::move(Value) : std::make_unique<TFurnitureInfo>(FDS);
}

void TParametricScheme::SetRelations(std::unique_ptr<TFurnInstallRelations> Value)
{
  FRelations = Value ? std::move(Value) : std::make_unique<TFurnInstallRelations>();
}

// Mode 0 fixes the step, 1 the item, 2 both. Any other value fixes neither, and the layout then
// places no primary items.
void TParametricScheme::SetSizeParamIndex(int Value)
{
  FSizeParamIndex = Value;
  FFixPrimObject = Value == 1 || Value == 2;
  FFixStep = Value == 0 || Value == 2;
}

int TParametricScheme::GetMountAxis() const
{
  switch (FMountDirection) {
  case bmdUpToDown:
  case bmdDownToUp:
    return 1;
  case bmdLeftToRight:
  case bmdRightToLeft:
    return 0;
  default:
    return 2;
  }
}

bool TParametricScheme::MountsAlongPositiveAxis() const
{
  return FMountDirection == bmdDownToUp || FMountDirection == bmdLeftToRight || FMountDirection == bmdRearToForward;
}

bool TParametricScheme::IsValid() const
{
  return FPrimaryObject->Exists();
}

// Name, indents, step and direction are not looked at. The count is tested before the first row is
// read.
bool TParametricScheme::IsEmpty() const
{
  return !FPrimaryObject->Exists() && !FAdditionalObject->Exists() && FRelations->Count() == 1 &&
         std::fabs(FRelations->Items(0).Length) < Eps;
}

std::unique_ptr<TParametricScheme> TParametricScheme::MakeCopy() const
{
  auto copy = std::make_unique<TParametricScheme>();
  // The designer is set before loading, so the item references already have it when they are read.
  copy->SetDS(FDS);
  TXBSDoc doc;
  SaveTo(&doc);
  copy->LoadFrom(&doc);
  return copy;
}

// No items are laid here: the block holds just its size box until a TParametricBox remounts it.
// The section is created on the way, since the block is new.
std::unique_ptr<TFurnBlock> TParametricScheme::MakeFastener(TDesigner3D* DS) const
{
  auto block = TObject3D::Create<TFurnBlock>(DS);
  block->SetName(FName);
  block->SetDatumMode(fdmBox);
  auto* limits = TObject3D::CreateOwned<TModelLimits>(block.get());
  limits->SetName(TranslateText("Габариты"));
  limits->SetLimitSize(TVector3d(1000, 1000, 1000));
  limits->Build();
  block->ParamSectionNode("Elastic", true)->FindOrCreate("Scheme")->SetAsString(GetAsString());
  block->Build();
  return block;
}
