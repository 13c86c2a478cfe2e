/*
 * Reads and writes lists of named parameters as XML. Text goes through ParseXml to LoadFromNode,
 * which has NewItem make an item of the list's class, lets it read its own node and passes it to
 * Add; saving runs back through the items' SaveToNode. TCuttingInfo adds a product count and its
 * own item class, while TEstimateInfo keeps the received text and builds its list from it.
 * Malformed XML raises, whereas a bad number inside a list is caught and leaves that list empty.
 * Numbers are written and read independently of the locale.
 */
#include "projects/ExternalInfo.h"

#include "services/TextCase.h"

#include <charconv>
#include <cmath>
#include <sstream>

namespace {

// ReadParameters looks for the outer name but takes any element below it as a parameter;
// ParameterNode matters for writing.
const char* const ParametersNode = "Parameters";
const char* const ParameterNode = "Parameter";
const char* const RootNode = "Document";
// Hand-entered quantities closer to zero than this count as none.
constexpr double CountHandEps = 1e-8;

std::string TrimmedText(const pugi::xml_node& Child)
{
  std::string_view Text = Child.text().get();
  while (!Text.empty() && (Text.front() == ' ' || Text.front() == '\t' || Text.front() == '\r' || Text.front() == '\n'))
    Text.remove_prefix(1);
  while (!Text.empty() && (Text.back() == ' ' || Text.back() == '\t' || Text.back() == '\r' || Text.back() == '\n'))
    Text.remove_suffix(1);
  return std::string(Text);
}

void ParseXml(pugi::xml_document& Doc, const std::string& Value)
{
  // The text is taken as UTF-8 whatever encoding its declaration names.
  const pugi::xml_parse_result Result = Doc.load_buffer(Value.data(), Value.size(), pugi::parse_default,
                                                        pugi::encoding_utf8);
  if (!Result)
    throw EExternalInfoError(std::string("XML: ") + Result.description() + " at offset " +
                             std::to_string(Result.offset));
}

} // namespace

std::string ProjectNumberText(double Value)
{
  char Buffer[64];
  // The shortest form may use an exponent: 0.1 becomes "0.1", but 100000 becomes "1e+05".
  // ReadProjectNumber accepts both.
  const auto [End, Error] = std::to_chars(Buffer, Buffer + sizeof Buffer, Value);
  if (Error != std::errc())
    return "0";
  return std::string(Buffer, End);
}

double ReadProjectNumber(const pugi::xml_node& Node, const char* Name, double Default)
{
  const pugi::xml_node Child = Node.child(Name);
  if (!Child)
    return Default;
  const std::string Text = TrimmedText(Child);
  // An element that is present but blank counts as absent.
  if (Text.empty())
    return Default;
  double Value = 0;
  // std::from_chars takes no leading plus sign, so it is skipped by hand: "+2.5" gives 2.5.
  const char* First = Text.data();
  if (*First == '+')
    ++First;
  const auto [End, Error] = std::from_chars(First, Text.data() + Text.size(), Value);
  // The whole text must be used up: "2,5" stops at the comma after 2 and raises instead of passing
  // as 2.
  if (Error != std::errc() || End != Text.data() + Text.size())
    throw EExternalInfoError("'" + Text + "' is not a valid floating point value");
  return Value;
}

std::string ReadProjectString(const pugi::xml_node& Node, const char* Name)
{
  // pugixml answers a missing child with a null node whose text is empty, so no test is needed.
  return Node.child(Name).text().get();
}

void WriteProjectValue(pugi::xml_node Node, const char* Name, const std::string& Value)
{
  // An existing child is reused, so writing twice leaves one element of that name.
  pugi::xml_node Child = Node.child(Name);
  if (!Child)
    Child = Node.append_child(Name);
  Child.text().set(Value.c_str());
}

// ---------------------------------------------------------------------------

void TParamExternalInfo::LoadFromNode(const pugi::xml_node& SrcNode)
{
  Name = ReadProjectString(SrcNode, "Name");
  Article = ReadProjectString(SrcNode, "Article");
  Value = ReadProjectNumber(SrcNode, "Value", 0);
  Active = true;
}

void TParamExternalInfo::SaveToNode(pugi::xml_node SrcNode) const
{
  WriteProjectValue(SrcNode, "Name", Name);
  WriteProjectValue(SrcNode, "Article", Article);
  WriteProjectValue(SrcNode, "Value", ProjectNumberText(Value));
}

void TParamExternalInfo::Assign(const TParamExternalInfo& Src)
{
  // Both calls are virtual: a plain parameter copied into a cutting one leaves the receiver's
  // additional numbers at 0, since their nodes are missing. The copy ends up active whatever the
  // source's flag, because LoadFromNode sets it.
  pugi::xml_document Temp;
  pugi::xml_node Node = Temp.append_child(ParameterNode);
  Src.SaveToNode(Node);
  LoadFromNode(Node);
}

void TParamCuttingInfo::LoadFromNode(const pugi::xml_node& SrcNode)
{
  TParamExternalInfo::LoadFromNode(SrcNode);
  SquareBandsRotate = ReadProjectNumber(SrcNode, "SquareBandsRotate", 0);
  LengthCuts = ReadProjectNumber(SrcNode, "LengthCuts", 0);
  CountRotatePanel = ReadProjectNumber(SrcNode, "CountRotatePanel", 0);
  CountSizes = ReadProjectNumber(SrcNode, "CountSizes", 0);
  CountCuts = ReadProjectNumber(SrcNode, "CountCuts", 0);
}

void TParamCuttingInfo::SaveToNode(pugi::xml_node SrcNode) const
{
  TParamExternalInfo::SaveToNode(SrcNode);
  WriteProjectValue(SrcNode, "SquareBandsRotate", ProjectNumberText(SquareBandsRotate));
  WriteProjectValue(SrcNode, "LengthCuts", ProjectNumberText(LengthCuts));
  WriteProjectValue(SrcNode, "CountRotatePanel", ProjectNumberText(CountRotatePanel));
  WriteProjectValue(SrcNode, "CountSizes", ProjectNumberText(CountSizes));
  WriteProjectValue(SrcNode, "CountCuts", ProjectNumberText(CountCuts));
}

std::unique_ptr<TParamEstimateInfo> TParamEstimateInfo::CreateMaterial()
{
  // The constructor is private and out of reach for std::make_unique, hence the plain new.
  return std::unique_ptr<TParamEstimateInfo>(new TParamEstimateInfo(tpMaterial));
}

std::unique_ptr<TParamEstimateInfo> TParamEstimateInfo::CreateOperation()
{
  return std::unique_ptr<TParamEstimateInfo>(new TParamEstimateInfo(tpOperation));
}

// ---------------------------------------------------------------------------

TExternalInfo::TExternalInfo(std::string ANode_Head) : FNode_Head(std::move(ANode_Head)) {}

TParamExternalInfo* TExternalInfo::Items(int Index) const
{
  if (Index < 0 || Index >= Count())
    return nullptr;
  return FListParam[static_cast<size_t>(Index)].get();
}

bool TExternalInfo::Active() const
{
  for (const auto& Item : FListParam)
    if (Item->Active)
      return true;
  return false;
}

void TExternalInfo::SetActive(bool Value)
{
  for (auto& Item : FListParam)
    Item->Active = Value;
}

void TExternalInfo::Add(std::unique_ptr<TParamExternalInfo> Param)
{
  // A replaced item moves to the end of the list. The break must follow erase directly, since
  // erase invalidates the iterator. Param must not be null.
  for (auto It = FListParam.begin(); It != FListParam.end(); ++It)
    if (SameTextUtf8((*It)->Name, Param->Name) && SameTextUtf8((*It)->Article, Param->Article)) {
      FListParam.erase(It);
      break;
    }
  FListParam.push_back(std::move(Param));
}

void TExternalInfo::Delete(int Index)
{
  if (Index >= 0 && Index < Count())
    FListParam.erase(FListParam.begin() + Index);
}

void TExternalInfo::Assign(const TExternalInfo& Src)
{
  if (&Src == this)
    return;
  Clear();
  for (const auto& Item : Src.FListParam)
    Add(CopyItem(*Item));
}

void TExternalInfo::Clear()
{
  FListParam.clear();
}

std::unique_ptr<TParamExternalInfo> TExternalInfo::NewItem() const
{
  return std::make_unique<TParamExternalInfo>();
}

std::unique_ptr<TParamExternalInfo> TExternalInfo::CopyItem(const TParamExternalInfo& Src) const
{
  auto Copy = std::make_unique<TParamExternalInfo>();
  Copy->Assign(Src);
  return Copy;
}

void TExternalInfo::ReadParameters(const pugi::xml_node& SrcNode)
{
  try {
    for (const pugi::xml_node Child : SrcNode.child(ParametersNode).children()) {
      if (Child.type() != pugi::node_element)
        continue;
      auto Item = NewItem();
      Item->LoadFromNode(Child);
      Add(std::move(Item));
    }
  } catch (const Exception&) {
    // One unreadable number discards the parameters read before it as well, so the list is never
    // left half read.
    FListParam.clear();
  }
}

void TExternalInfo::LoadFromNode(const pugi::xml_node& SrcNode)
{
  FListParam.clear();
  ReadParameters(SrcNode);
}

void TExternalInfo::SaveToNode(pugi::xml_node SrcNode) const
{
  // Derived classes must append their own children after this call, since it removes everything
  // under the node.
  while (pugi::xml_node Child = SrcNode.first_child())
    SrcNode.remove_child(Child);
  pugi::xml_node Params = SrcNode.append_child(ParametersNode);
  for (const auto& Item : FListParam)
    Item->SaveToNode(Params.append_child(ParameterNode));
}

void TExternalInfo::LoadFromString(const std::string& Value)
{
  Clear();
  if (Value.empty())
    return;
  pugi::xml_document Doc;
  ParseXml(Doc, Value);
  // The root element's name is not checked; a missing head node loads as an empty list.
  LoadFromNode(Doc.document_element().child(FNode_Head.c_str()));
}

std::string TExternalInfo::SaveToString() const
{
  if (FListParam.empty())
    return {};
  pugi::xml_document Doc;
  pugi::xml_node Decl = Doc.append_child(pugi::node_declaration);
  Decl.append_attribute("version") = "1.0";
  Decl.append_attribute("encoding") = "UTF-8";
  SaveToNode(Doc.append_child(RootNode).append_child(FNode_Head.c_str()));
  std::ostringstream Out;
  Doc.save(Out, "  ", pugi::format_default, pugi::encoding_utf8);
  return Out.str();
}

// ---------------------------------------------------------------------------

TCuttingInfo::TCuttingInfo() : TExternalInfo("CuttingInfo") {}

void TCuttingInfo::LoadFromNode(const pugi::xml_node& SrcNode)
{
  FListParam.clear();
  try {
    // Read before the parameters: an unreadable count resets to 1 and leaves the list empty
    // without looking at it. A fraction is cut off, 2.7 giving 2.
    ProductCount = static_cast<int>(ReadProjectNumber(SrcNode, "ProductCount", 1));
  } catch (const Exception&) {
    ProductCount = 1;
    return;
  }
  ReadParameters(SrcNode);
}

void TCuttingInfo::SaveToNode(pugi::xml_node SrcNode) const
{
  TExternalInfo::SaveToNode(SrcNode);
  SrcNode.append_child("ProductCount").text().set(ProductCount);
}

std::unique_ptr<TParamExternalInfo> TCuttingInfo::NewItem() const
{
  // Items casts to TParamCuttingInfo without a check, so NewItem, CopyItem and any caller of Add
  // must supply that class.
  return std::make_unique<TParamCuttingInfo>();
}

std::unique_ptr<TParamExternalInfo> TCuttingInfo::CopyItem(const TParamExternalInfo& Src) const
{
  auto Copy = std::make_unique<TParamCuttingInfo>();
  Copy->Assign(Src);
  return Copy;
}

// ---------------------------------------------------------------------------

TEstimateInfo::TEstimateInfo() : TExternalInfo("EstimateInfo") {}

void TEstimateInfo::Clear()
{
  TExternalInfo::Clear();
  FSource.clear();
}

std::unique_ptr<TParamExternalInfo> TEstimateInfo::CopyItem(const TParamExternalInfo& Src) const
{
  const auto* Estimate = dynamic_cast<const TParamEstimateInfo*>(&Src);
  // The kind is fixed at construction and is not part of the stored form, so it is chosen before
  // Assign; a source that is no estimate item becomes a material.
  std::unique_ptr<TParamEstimateInfo> Copy = Estimate && Estimate->IsOperation() ? TParamEstimateInfo::CreateOperation()
                                                                                 : TParamEstimateInfo::CreateMaterial();
  Copy->Assign(Src);
  return Copy;
}

void TEstimateInfo::ReadEstimateItems(const pugi::xml_node& Node, bool Materials)
{
  for (const pugi::xml_node Child : Node.children()) {
    if (Child.type() != pugi::node_element)
      continue;
    std::unique_ptr<TParamEstimateInfo> Item =
        Materials ? TParamEstimateInfo::CreateMaterial() : TParamEstimateInfo::CreateOperation();
    Item->LoadFromNode(Child);
    // Replaces the Value just loaded by the hand-entered quantity. A missing one or 0 drops the
    // item; -2 keeps it, as the size alone counts.
    Item->Value = ReadProjectNumber(Child, "CountHand", 0);
    if (std::fabs(Item->Value) >= CountHandEps)
      Add(std::move(Item));
  }
}

void TEstimateInfo::LoadFromString(const std::string& Value)
{
  // The base Clear leaves FSource alone, so Value may be the reference that Source() returns.
  TExternalInfo::Clear();
  // Kept before parsing: when ParseXml raises, the text is still there for SaveToString.
  FSource = Value;
  if (Value.empty())
    return;
  pugi::xml_document Doc;
  ParseXml(Doc, Value);
  const pugi::xml_node Root = Doc.document_element();
  try {
    ReadEstimateItems(Root.child("Materials"), true);
    ReadEstimateItems(Root.child("Operations"), false);
  } catch (const Exception&) {
    FListParam.clear();
  }
}
