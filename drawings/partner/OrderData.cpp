// Order data of the estimate in its XML text.
#include "drawings/partner/OrderData.h"

#include <pugixml.hpp>

#include <charconv>
#include <sstream>

namespace {

// Values are child elements holding text.
std::string ReadText(const pugi::xml_node& Node, const char* Name) {
  // A missing child gives a null node whose text is empty, so an absent element and an empty one
  // read the same.
  return Node.child(Name).text().get();
}

// The whole text must be the number: from_chars takes no leading blank or plus sign and has to
// stop exactly at the end. "12" gives 12, while "12 ", "12x", an empty text or a value too large
// for int give Default.
int ReadInt(const pugi::xml_node& Node, const char* Name, int Default) {
  const std::string Text = ReadText(Node, Name);
  int Value = 0;
  const char* End = Text.data() + Text.size();
  auto [Ptr, Err] = std::from_chars(Text.data(), End, Value);
  return (Err == std::errc() && Ptr == End && !Text.empty()) ? Value : Default;
}

// Same rule as ReadInt. from_chars ignores the locale, so the fraction follows a point, as
// FormatDouble writes it: "2.5" gives 2.5, but "2,5" stops at the comma and gives Default.
double ReadDouble(const pugi::xml_node& Node, const char* Name, double Default) {
  const std::string Text = ReadText(Node, Name);
  double Value = 0;
  const char* End = Text.data() + Text.size();
  auto [Ptr, Err] = std::from_chars(Text.data(), End, Value);
  return (Err == std::errc() && Ptr == End && !Text.empty()) ? Value : Default;
}

// A value at its default is left out, and an old one removed, to keep the text short.
void WriteText(pugi::xml_node Node, const char* Name, const std::string& Value, bool IsDefault) {
  if (IsDefault) {
    // Loops because a text from elsewhere may hold the element twice; with only the first removed,
    // the next would be read back.
    while (pugi::xml_node Old = Node.child(Name))
      Node.remove_child(Old);
    return;
  }
  pugi::xml_node Child = Node.child(Name);
  if (!Child)
    Child = Node.append_child(Name);
  Child.text().set(Value.c_str());
}

// Gives the shortest text that reads back as the same double, so 0.1 stays "0.1" and repeated
// loading and saving does not drift.
std::string FormatDouble(double Value) {
  char Buf[64];
  auto [Ptr, Err] = std::to_chars(Buf, Buf + sizeof Buf, Value);
  return Err == std::errc() ? std::string(Buf, Ptr) : std::string("0");
}

// An unreadable text gives an empty document rather than an error: the order data
// are optional and a damaged copy must not stop the estimate.
void Parse(pugi::xml_document& Doc, const std::string& Text) {
  // A failed parse can leave the part of the tree read so far, which the reset drops.
  if (!Doc.load_buffer(Text.data(), Text.size(), pugi::parse_default, pugi::encoding_utf8))
    Doc.reset();
}

} // namespace

void TEstimateDataMaterial::LoadFrom(const pugi::xml_node& Node) {
  Article = ReadText(Node, "Article");
  Name = ReadText(Node, "Name");
  CountHand = ReadDouble(Node, "CountHand", 0);
}

void TEstimateDataMaterial::SaveTo(pugi::xml_node Node) const {
  WriteText(Node, "Article", Article, Article.empty());
  WriteText(Node, "Name", Name, Name.empty());
  WriteText(Node, "CountHand", FormatDouble(CountHand), CountHand == 0);
}

TEstimateDataHelper::TEstimateDataHelper(bool AHasMaterials) {
  if (AHasMaterials)
    FMaterials = std::make_unique<std::vector<std::unique_ptr<TEstimateDataMaterial>>>();
}

void TEstimateDataHelper::AddMaterial(std::unique_ptr<TEstimateDataMaterial> Item) {
  if (FMaterials && Item)
    FMaterials->push_back(std::move(Item));
}

void TEstimateDataHelper::ClearMaterials() {
  if (FMaterials)
    FMaterials->clear();
}

// Both texts must match exactly, case included, and the first match wins. The list keeps
// ownership: the pointer dies with ClearMaterials or the next LoadFromString.
TEstimateDataMaterial* TEstimateDataHelper::FindMaterial(const std::string& Article,
                                                         const std::string& Name) const {
  if (!FMaterials)
    return nullptr;
  for (const auto& M : *FMaterials)
    if (M->Article == Article && M->Name == Name)
      return M.get();
  return nullptr;
}

void TEstimateDataHelper::LoadFromString(const std::string& ASrcData) {
  pugi::xml_document Doc;
  Parse(Doc, ASrcData);
  // Null for an empty document. Looking up a child of a null node gives null again, so a damaged
  // text takes the same path as one without these elements.
  const pugi::xml_node Root = Doc.document_element();
  if (const pugi::xml_node Order = Root.child("Order")) {
    FOrderName = ReadText(Order, "OrderName");
    FCreatorName = ReadText(Order, "CreatorName");
    FOrderCount = ReadInt(Order, "OrderCount", 1);
  } else {
    FOrderName.clear();
    FOrderCount = 1;
  }
  if (!FMaterials)
    return;
  FMaterials->clear();
  if (const pugi::xml_node Materials = Root.child("Materials"))
    for (const pugi::xml_node Item : Materials.children()) {
      // Text between the items is a child node too and would otherwise load as a blank material.
      if (Item.type() != pugi::node_element)
        continue;
      auto M = std::make_unique<TEstimateDataMaterial>();
      M->LoadFrom(Item);
      FMaterials->push_back(std::move(M));
    }
}

std::string TEstimateDataHelper::SaveToString(const std::string& ASrcData) const {
  pugi::xml_document Doc;
  Parse(Doc, ASrcData);
  // An existing root of any name is kept with its children and only renamed; that is how foreign
  // elements of ASrcData reach the result.
  pugi::xml_node Root = Doc.document_element();
  if (!Root)
    Root = Doc.append_child("Estimate");
  else
    Root.set_name("Estimate");
  pugi::xml_node Order = Root.child("Order");
  if (!Order)
    Order = Root.append_child("Order");
  WriteText(Order, "OrderName", FOrderName, FOrderName.empty());
  WriteText(Order, "CreatorName", FCreatorName, FCreatorName.empty());
  WriteText(Order, "OrderCount", std::to_string(FOrderCount), FOrderCount == 0);
  if (FMaterials) {
    pugi::xml_node Materials = Root.child("Materials");
    if (!Materials)
      Materials = Root.append_child("Materials");
    for (const auto& M : *FMaterials)
      M->SaveTo(Materials.append_child("Material"));
  }
  std::ostringstream Out;
  Doc.save(Out, "  ", pugi::format_default, pugi::encoding_utf8);
  return Out.str();
}
