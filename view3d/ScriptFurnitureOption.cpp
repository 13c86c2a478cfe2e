/*
 * Ties a furniture value to an option in the tree. The option asks its root for the value once, in
 * the constructor, and later changes only that object's content, so the pointer from Value() holds
 * as long as the option. When the root supplies none, the name is empty and clicks, clearing,
 * saving and loading skip the value.
 */
#include "view3d/ScriptFurnitureOption.h"

#include "persistence/XBSDoc.h"
#include "persistence/XBSNode.h"

TScriptFurnitureOption* TScriptOption::NewFurniture(const TVariant& Name)
{
  auto Child = std::make_unique<TScriptFurnitureOption>(this);
  Child->FName = Name;
  return AddChild(std::move(Child));
}

std::unique_ptr<TCommandFurnitureValue> TScriptOptions::NewFurnitureValue()
{
  return nullptr;
}

TScriptFurnitureOption::TScriptFurnitureOption(TScriptOption* AOwner) : TCustomScriptButtonOption(AOwner)
{
  if (FOptions)
    FValue = FOptions->NewFurnitureValue();
}

TScriptFurnitureOption::~TScriptFurnitureOption() = default;

std::string TScriptFurnitureOption::ValueToString() const
{
  return FValue ? FValue->GetName() : std::string();
}

void TScriptFurnitureOption::SetValue(TCommandFurnitureValue* V)
{
  if (V == FValue.get())
    return;
  if (FValue && V) {
    // The content travels through a temporary document, so the two values need share only their
    // XBS form, and V stays the caller's.
    TXBSDoc Copy;
    V->SaveToXBS(&Copy);
    FValue->LoadFromXBS(&Copy);
  }
  DoValueChange();
}

void TScriptFurnitureOption::Click()
{
  if (FValue && FValue->Choose())
    DoValueChange();
}

void TScriptFurnitureOption::ClearValue()
{
  if (!FValue)
    return;
  FValue->Clear();
  DoValueChange();
}

void TScriptFurnitureOption::SaveTo(pugi::xml_node Node, bool WriteDefaults) const
{
  TScriptOption::SaveTo(Node, WriteDefaults);
  if (FValue)
    FValue->SaveTo(Node.append_child("Value"));
}

void TScriptFurnitureOption::LoadFrom(const pugi::xml_node& Node)
{
  TScriptOption::LoadFrom(Node);
  const pugi::xml_node Value = Node.child("Value");
  // Without a "Value" node the present content is kept, not cleared.
  if (FValue && Value)
    FValue->LoadFrom(Value);
}

void TScriptFurnitureOption::SaveToXBS(TXBSNode* Node) const
{
  TScriptOption::SaveToXBS(Node);
  if (FValue)
    FValue->SaveToXBS(Node->NodeNew("Value"));
}

void TScriptFurnitureOption::LoadFromXBS(const TXBSNode* Node)
{
  TScriptOption::LoadFromXBS(Node);
  // The value reads its node as it is; the node stays the tree's.
  TXBSNode* Value = Node->FindNode("Value");
  if (FValue && Value)
    FValue->LoadFromXBS(Value);
}
