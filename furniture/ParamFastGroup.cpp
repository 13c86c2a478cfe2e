/*
 * Keeps an ordered list of owned definitions sharing one kind, and carries it to and from node
 * trees and XML. Both loaders empty the list first, then settle kind and name, and only then
 * create items, because AddNew hands those two fields to the factory and to the new item's path.
 * Assign and the node form of Merge go through the same loader.
 */
#include "furniture/ParamFastGroup.h"

#include "persistence/XBSNode.h"

#include <string_view>

TParamFastGroup::TParamFastGroup(TParamFastType AType, const TParamFastenerFactory& Factory)
    : FFactory(&Factory), FFastType(AType)
{
}

TParamFastGroup::~TParamFastGroup() = default;

void TParamFastGroup::SetFastType(TParamFastType Value)
{
  if (Value == FFastType)
    return;
  Clear();
  FFastType = Value;
}

TParamFastener* TParamFastGroup::Add(std::unique_ptr<TParamFastener> Item)
{
  FItems.push_back(std::move(Item));
  return FItems.back().get();
}

TParamFastener* TParamFastGroup::AddNew()
{
  // For a kind without a creator the factory throws here, before anything is appended.
  std::unique_ptr<TParamFastener> item = FFactory->CreateNew(FFastType);
  item->SetPath(FName);
  return Add(std::move(item));
}

void TParamFastGroup::Assign(const TParamFastGroup& Source)
{
  if (&Source == this)
    return;
  // The items are remade by this group's factory, so pointers to the old ones go stale. The
  // selection is not part of the stored data and is copied separately.
  TXBSDoc temp("Data");
  Source.SaveTo(&temp);
  LoadFrom(&temp);
  FSelectedIndex = Source.FSelectedIndex;
}

bool TParamFastGroup::FindDuplicate(const TParamFastener& Original) const
{
  for (const auto& item : FItems)
    if (TParamFastener::FastenerEqual(*item, Original))
      return true;
  return false;
}

void TParamFastGroup::Merge(const TParamFastGroup& AGroup)
{
  // Each copy is appended before the next check, so twins inside AGroup collapse too: {A} merged
  // with {A, B, B} gives {A, B}.
  for (const auto& item : AGroup.FItems)
    if (!FindDuplicate(*item))
      Add(item->MakeCopy());
}

void TParamFastGroup::Merge(TXBSNode* ANode)
{
  // Sharing this group's factory lets kinds registered there load; this group's own kind and name
  // stay unchanged.
  TParamFastGroup temp(pftNone, *FFactory);
  temp.LoadFrom(ANode);
  Merge(temp);
}

void TParamFastGroup::SaveTo(TXBSNode* Node) const
{
  Node->WriteInteger("Class", FFastType);
  Node->WriteString("Name", FName);
  for (const auto& item : FItems)
    item->SaveTo(Node->NodeNew("Fastener"));
}

void TParamFastGroup::LoadFrom(TXBSNode* Node)
{
  Clear();
  if (!Node) {
    FFastType = pftNone;
    FName.clear();
    return;
  }
  const int32_t type = Node->ReadInteger("Class", 0);
  // A kind outside the table leaves pftNone, for which no definition can be made.
  FFastType = type >= 0 && type <= pftBox ? static_cast<TParamFastType>(type) : pftNone;
  FName = Node->ReadString("Name");
  // These two are skipped by identity; a node that was left out is null and matches no child.
  const TXBSNode* classNode = Node->FindNode("Class");
  const TXBSNode* nameNode = Node->FindNode("Name");
  for (int i = 0; i < Node->Count(); ++i) {
    TXBSNode* child = Node->GetNode(i);
    if (child == classNode || child == nameNode)
      continue;
    AddNew()->LoadFrom(child);
  }
}

void TParamFastGroup::SaveToXML(pugi::xml_node& Node) const
{
  Node.append_attribute("Class").set_value(static_cast<int>(FFastType));
  Node.append_child("Name").text().set(FName.c_str());
  for (const auto& item : FItems) {
    pugi::xml_node child = Node.append_child("Fastener");
    item->SaveToXML(child);
  }
}

void TParamFastGroup::LoadFromXML(const pugi::xml_node& Node)
{
  Clear();
  if (!Node) {
    FFastType = pftNone;
    FName.clear();
    return;
  }
  const int type = Node.attribute("Class").as_int(0);
  FFastType = type >= 0 && type <= pftBox ? static_cast<TParamFastType>(type) : pftNone;
  if (pugi::xml_node name = Node.child("Name"))
    FName = name.text().as_string();
  else
    FName = Node.attribute("Name").as_string();
  for (pugi::xml_node child = Node.first_child(); child; child = child.next_sibling()) {
    // Text and comment nodes between the elements are passed over, so they do not become
    // definitions.
    if (child.type() != pugi::node_element || std::string_view(child.name()) == "Name")
      continue;
    AddNew()->LoadFromXML(child);
  }
}
