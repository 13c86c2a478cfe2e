/*
 * Stores, loads and fills the material records of a drawer's panels and facades. Plain values and
 * nested records go through the property tables, while edge materials and the facade list are
 * written to child nodes by hand. LoadButtFromChild serves the node readers for each edge, and the
 * facade list grows on demand when an item is asked for by index.
 */
#include "boxes/BoxMaterials.h"

#include "persistence/XBSDoc.h"
#include "persistence/XBSNode.h"
#include "platform/Exception.h"
#include "services/Localization.h"
#include "services/XmlValues.h"
#include "settings/DigitsText.h"
#include "settings/MaterialName.h"

namespace {

const char* const DefaultSheet = "ДСП бук";

} // namespace

void LoadButtFromChild(TXBSNode* Node, const char* Name, IButtMaterial& Butt)
{
  // A null Node and a missing child take the same way out, to the empty document below, so callers
  // need no check of their own.
  if (TXBSNode* child = Node ? Node->FindNode(Name) : nullptr) {
    Butt.LoadFromXBS(child);
    return;
  }
  // What an empty child would give, without adding one to the node being read.
  TXBSDoc empty;
  // The load runs even without a child, so that Butt goes through its reader and is not simply
  // skipped.
  Butt.LoadFromXBS(&empty);
}

// --- TBoxMaterialCustom -------------------------------------------------------------

void TBoxMaterialCustom::DescribeProperties(TPropertyTableBuilder<TBoxMaterialCustom>& t)
{
  t.String("MaterialName", &TBoxMaterialCustom::MaterialName);
  t.Float("Thickness", &TBoxMaterialCustom::Thickness);
  t.Float("Width", &TBoxMaterialCustom::Width);
}

void TBoxMaterialCustom::SetDefaults()
{
  inherited::SetDefaults();
  MaterialName = DefaultSheet;
  Thickness = 16;
  Width = 0;
}

// Absent numbers become 0, so the 16 from SetDefaults does not remain as a fallback thickness.
void TBoxMaterialCustom::LoadFromXML(const pugi::xml_node& Node)
{
  MaterialName = XmlRead(Node, "MaterialName");
  Thickness = XmlReadFloat(Node, "Thickness", 0);
  Width = XmlReadFloat(Node, "Width", 0);
}

// Takes the values as they are now; a later change to Mt is not followed.
void TBoxMaterialCustom::AssignMat(const IFurnMaterial& Mt)
{
  MaterialName = Mt.Name();
  Thickness = Mt.Thickness();
  Width = Mt.Width();
}

std::string TBoxMaterialCustom::FormatMaterial() const { return FormatMaterialName(MaterialName); }

// Taken from MaterialName on each call, so there is no separate code to keep in step when the name
// changes.
std::string TBoxMaterialCustom::FormatCode() const { return ExtractMaterialArticle(MaterialName); }

// --- TBoxMaterialPanel --------------------------------------------------------------

TBoxMaterialPanel::TBoxMaterialPanel()
    : FPogonMat(std::make_unique<TBoxMaterialCustom>()), FButtMaterial(std::make_shared<TTempButtMaterial>(""))
{
}

// FButtMaterial is not listed; SaveTo and LoadFrom handle it under "ButtMaterial".
void TBoxMaterialPanel::DescribeProperties(TPropertyTableBuilder<TBoxMaterialPanel>& t)
{
  t.Object("PogonMat", &TBoxMaterialPanel::FPogonMat);
}

void TBoxMaterialPanel::SaveTo(TXBSNode* Node) const
{
  inherited::SaveTo(Node);
  FButtMaterial->SaveToXBS(Node->FindOrCreate("ButtMaterial"));
}

void TBoxMaterialPanel::LoadFrom(TXBSNode* Node)
{
  inherited::LoadFrom(Node);
  LoadButtFromChild(Node, "ButtMaterial", *FButtMaterial);
}

void TBoxMaterialPanel::LoadFromXML(const pugi::xml_node& Node)
{
  inherited::LoadFromXML(Node);
  FPogonMat->LoadFromXML(Node.child("PogonMat"));
  FButtMaterial->LoadFromXml(Node.child("ButtMaterial"));
}

// --- TBoxMaterialFacade -------------------------------------------------------------

TBoxMaterialFacade::TBoxMaterialFacade() : FPlastic(std::make_unique<TBoxMaterialCustom>()) {}

void TBoxMaterialFacade::DescribeProperties(TPropertyTableBuilder<TBoxMaterialFacade>& t)
{
  t.Object("Plastic", &TBoxMaterialFacade::FPlastic);
}

void TBoxMaterialFacade::LoadFromXML(const pugi::xml_node& Node)
{
  inherited::LoadFromXML(Node);
  FPlastic->LoadFromXML(Node.child("Plastic"));
}

// --- TBoxMaterialFacadeList ---------------------------------------------------------

TBoxMaterialFacade& TBoxMaterialFacadeList::Add()
{
  FItems.push_back(std::make_unique<TBoxMaterialFacade>());
  // The reference survives later additions, because the vector holds pointers and only those move.
  return *FItems.back();
}

// Only grows: a Value at or below the current count changes nothing. With one item and Value 3,
// two copies of the first are added; in an empty list the first item is a newly constructed one
// and the rest copy it.
void TBoxMaterialFacadeList::SetItemsCount(int Value)
{
  while (ItemsCount() < Value) {
    auto item = std::make_unique<TBoxMaterialFacade>();
    if (!FItems.empty())
      item->Assign(*FItems.front());
    FItems.push_back(std::move(item));
  }
}

TBoxMaterialFacade& TBoxMaterialFacadeList::Item(int Index)
{
  // Must come before the growth step: SetItemsCount would ignore a negative count, and the cast
  // would turn the index into a huge one.
  if (Index < 0)
    throw ERangeError("Facade material index out of range: " + std::to_string(Index));
  // Asking for an item can lengthen the list: Item(3) on a list of one makes it four long, with
  // items 1 to 3 copied from item 0.
  SetItemsCount(Index + 1);
  return *FItems[static_cast<size_t>(Index)];
}

const TBoxMaterialFacade& TBoxMaterialFacadeList::Item(int Index) const
{
  // A const list cannot grow, so an index past the end raises here where the other overload adds
  // items.
  if (Index < 0 || Index >= ItemsCount())
    throw ERangeError("Facade material index out of range: " + std::to_string(Index));
  return *FItems[static_cast<size_t>(Index)];
}

void TBoxMaterialFacadeList::SaveTo(TXBSNode* Node) const
{
  // Items share one key, so each gets a new node; their order is what tells them apart.
  for (const auto& item : FItems)
    item->SaveTo(Node->NodeNew("Material"));
}

void TBoxMaterialFacadeList::LoadFrom(TXBSNode* Node)
{
  // Cleared before the null check, so a null Node gives an empty list and not the old one.
  FItems.clear();
  if (!Node)
    return;
  // Children are taken by position, without looking at their names.
  for (int i = 0; i < Node->Count(); ++i)
    Add().LoadFrom(Node->GetNode(i));
}

void TBoxMaterialFacadeList::LoadFromXML(const pugi::xml_node& Node)
{
  FItems.clear();
  // Comments and text are also child nodes in pugixml; without the type test each would become a
  // facade material.
  for (pugi::xml_node child : Node.children())
    if (child.type() == pugi::node_element)
      Add().LoadFromXML(child);
}

void TBoxMaterialFacadeList::Assign(const TBoxMaterialFacadeList& Source)
{
  // Going on would rebuild the items for nothing and leave references to the old ones dangling.
  if (&Source == this)
    return;
  // Copies by way of the stored form, so a value is carried over only if SaveTo writes it and
  // LoadFrom reads it.
  TXBSDoc temp;
  Source.SaveTo(&temp);
  LoadFrom(&temp);
}

// --- TBoxMaterialFacades ------------------------------------------------------------

TBoxMaterialFacades::TBoxMaterialFacades()
    : FButtLeft(std::make_shared<TTempButtMaterial>("")), FButtRight(std::make_shared<TTempButtMaterial>("")),
      FButtTop(std::make_shared<TTempButtMaterial>("")), FButtBottom(std::make_shared<TTempButtMaterial>(""))
{
}

void TBoxMaterialFacades::SetDefaults()
{
  inherited::SetDefaults();
  // The item's own SetDefaults is not called: its name, thickness and width are set here, with 22
  // in place of the usual 16, and its nested records stay as constructed.
  TBoxMaterialFacade& m = FMatList.Add();
  m.MaterialName = TranslateText(DefaultSheet);
  m.Thickness = 22;
  m.Width = 0;
}

void TBoxMaterialFacades::SaveTo(TXBSNode* Node) const
{
  inherited::SaveTo(Node);
  FButtLeft->SaveToXBS(Node->FindOrCreate("ButtLeft"));
  FButtRight->SaveToXBS(Node->FindOrCreate("ButtRight"));
  FButtTop->SaveToXBS(Node->FindOrCreate("ButtTop"));
  FButtBottom->SaveToXBS(Node->FindOrCreate("ButtBottom"));
  FMatList.SaveTo(Node->FindOrCreate("MatList"));
}

void TBoxMaterialFacades::LoadFrom(TXBSNode* Node)
{
  inherited::LoadFrom(Node);
  LoadButtFromChild(Node, "ButtLeft", *FButtLeft);
  LoadButtFromChild(Node, "ButtRight", *FButtRight);
  LoadButtFromChild(Node, "ButtTop", *FButtTop);
  LoadButtFromChild(Node, "ButtBottom", *FButtBottom);
  // A missing "MatList" passes null and so empties the list, including an item added by
  // SetDefaults.
  FMatList.LoadFrom(Node ? Node->FindNode("MatList") : nullptr);
}

// Reads the four edges and the list only; the inherited values are not touched.
void TBoxMaterialFacades::LoadFromXML(const pugi::xml_node& Node)
{
  FButtLeft->LoadFromXml(Node.child("ButtLeft"));
  FButtRight->LoadFromXml(Node.child("ButtRight"));
  FButtTop->LoadFromXml(Node.child("ButtTop"));
  FButtBottom->LoadFromXml(Node.child("ButtBottom"));
  FMatList.LoadFromXML(Node.child("MatList"));
}
