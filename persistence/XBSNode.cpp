#include "persistence/XBSNode.h"

#include "persistence/TextCodecs.h"
#include "persistence/XBSDoc.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

const std::string EmptyName;

bool IsAncestorOrSelf(const TXBSNode* Ancestor, const TXBSNode* Node)
{
  for (const TXBSNode* n = Node; n; n = n->Owner())
    if (n == Ancestor)
      return true;
  return false;
}

} // namespace

TXBSNode::TXBSNode(TXBSDoc* ADoc, std::string_view) : FDoc(ADoc), FOwner(nullptr) {}

TXBSNode::TXBSNode(TXBSNode* AOwner, std::string_view AName) : FDoc(AOwner->FDoc), FOwner(AOwner)
{
  SetName(AName);
}

TXBSNode::~TXBSNode() { FreeChildren(); }

void TXBSNode::FreeChildren()
{
  // Frees the subtree without recursion, however deep it is.
  std::vector<std::unique_ptr<TXBSNode>> pending = std::move(FNodes);
  FNodes.clear();
  while (!pending.empty()) {
    std::unique_ptr<TXBSNode> node = std::move(pending.back());
    pending.pop_back();
    for (auto& child : node->FNodes)
      if (!child->FNodes.empty())
        pending.push_back(std::move(child));
    node->FNodes.clear(); // leaves go at once
  }
}

void TXBSNode::ClearValueAndData()
{
  FValue = TVariant();
  FData.clear();
  FData.shrink_to_fit();
}

void TXBSNode::Clear()
{
  FreeChildren();
  ClearValueAndData();
}

void TXBSNode::CopyFrom(const TXBSNode& Source, bool WithSelf)
{
  if (WithSelf) {
    SetName(Source.NameRef());
    FValue = Source.FValue;
    FData = Source.FData;
  }
  // One level of children at a time, without recursion.
  std::vector<std::pair<TXBSNode*, const TXBSNode*>> work{{this, &Source}};
  while (!work.empty()) {
    auto [dest, src] = work.back();
    work.pop_back();
    dest->FNodes.reserve(src->FNodes.size());
    for (const auto& s : src->FNodes) {
      TXBSNode* d = dest->AddChild();
      d->SetName(s->NameRef());
      d->FValue = s->FValue;
      d->FData = s->FData;
      if (!s->FNodes.empty())
        work.emplace_back(d, s.get());
    }
  }
}

void TXBSNode::Assign(const TXBSNode& Source)
{
  if (&Source == this)
    return;
  if (IsAncestorOrSelf(this, &Source) || IsAncestorOrSelf(&Source, this)) {
    TXBSDoc copy;
    copy.CopyFrom(Source, true);
    Assign(copy);
    return;
  }
  Clear();
  CopyFrom(Source, true);
}

void TXBSNode::AssignChildren(const TXBSNode& Source)
{
  if (IsAncestorOrSelf(this, &Source) || IsAncestorOrSelf(&Source, this)) {
    TXBSDoc copy;
    copy.CopyFrom(Source, false);
    AssignChildren(copy);
    return;
  }
  Clear();
  CopyFrom(Source, false);
}

std::string TXBSNode::GetName() const { return NameRef(); }

const std::string& TXBSNode::NameRef() const { return FNameObj ? FNameObj->Name() : EmptyName; }

void TXBSNode::SetName(std::string_view AName)
{
  FNameObj = AName.empty() ? nullptr : FDoc->FTable.FindIdent(AName);
}

TXBSNode* TXBSNode::GetNode(int Index) const
{
  if (Index < 0 || Index >= Count())
    throw EXBSIndexError("List index out of bounds (" + std::to_string(Index) + ")");
  return FNodes[static_cast<size_t>(Index)].get();
}

int64_t TXBSNode::GetRecursiveCount() const
{
  int64_t count = 0;
  std::vector<const TXBSNode*> work{this};
  while (!work.empty()) {
    const TXBSNode* n = work.back();
    work.pop_back();
    count += static_cast<int64_t>(n->FNodes.size());
    for (const auto& c : n->FNodes)
      work.push_back(c.get());
  }
  return count;
}

TXBSNode* TXBSNode::AddChild()
{
  FNodes.push_back(std::unique_ptr<TXBSNode>(new TXBSNode(this, std::string_view())));
  return FNodes.back().get();
}

TXBSNode* TXBSNode::NodeNew(std::string_view Name)
{
  FNodes.push_back(std::unique_ptr<TXBSNode>(new TXBSNode(this, Name)));
  return FNodes.back().get();
}

TXBSNode* TXBSNode::FindNode(std::string_view Name) const
{
  if (FNodes.empty())
    return nullptr;
  const int32_t hash = XBSIdentHash(Name);
  for (const auto& child : FNodes) {
    const TXBSIdentObj* ident = child->FNameObj;
    if (ident && ident->Hash() == hash && ident->Name() == Name)
      return child.get();
  }
  return nullptr;
}

TXBSNode* TXBSNode::FindOrCreate(std::string_view Name)
{
  TXBSNode* node = FindNode(Name);
  return node ? node : NodeNew(Name);
}

TXBSNode* TXBSNode::Search(std::string_view Name) const
{
  for (const auto& child : FNodes) {
    if (child->NameRef() == Name)
      return child.get();
    if (TXBSNode* found = child->Search(Name))
      return found;
  }
  return nullptr;
}

TXBSNode* TXBSNode::SearchPath(std::string_view NodePath) const
{
  const size_t slash = NodePath.find('/');
  if (slash == std::string_view::npos)
    return FindNode(NodePath);
  TXBSNode* step = FindNode(NodePath.substr(0, slash));
  return step ? step->SearchPath(NodePath.substr(slash + 1)) : nullptr;
}

void TXBSNode::Delete()
{
  if (!FOwner)
    return;
  auto& siblings = FOwner->FNodes;
  const auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& p) { return p.get() == this; });
  if (it != siblings.end()) {
    std::unique_ptr<TXBSNode> self = std::move(*it);
    siblings.erase(it);
  }
}

bool TXBSNode::DeleteNode(std::string_view Name)
{
  TXBSNode* node = FindNode(Name);
  if (!node)
    return false;
  node->Delete();
  return true;
}

void TXBSNode::NodesClear() { FreeChildren(); }

void TXBSNode::SetValue(const TVariant& AValue)
{
  FValue = AValue;
  FData.clear();
  FData.shrink_to_fit();
}

bool TXBSNode::IsEmpty() const { return FValue.IsEmpty() && FNodes.empty() && FData.empty(); }

void TXBSNode::SetData(const void* Buffer, size_t Count)
{
  FValue = TVariant();
  const auto* p = static_cast<const uint8_t*>(Buffer);
  FData.assign(p, p + Count);
}

void TXBSNode::GetData(void* Buffer, size_t Count) const
{
  if (Count != FData.size())
    throw EReadError("Invalid data size");
  if (Count)
    std::memcpy(Buffer, FData.data(), Count);
}

std::unique_ptr<TStream> TXBSNode::GetDataStream()
{
  FValue = TVariant();
  return std::make_unique<TXBSDataStream>(this);
}

std::string TXBSNode::GetDataString() const
{
  TXBSDoc doc;
  doc.Assign(*this);
  return doc.GetDataString();
}

void TXBSNode::SetDataString(std::string_view Text)
{
  TXBSDoc doc;
  doc.SetDataString(Text);
  Assign(doc);
}

int TXBSNode::Compare(const TXBSNode* Node1, const TXBSNode* Node2)
{
  if (!Node1 || !Node2)
    return Node1 == Node2 ? 0 : (Node1 ? 1 : -1);
  int r = 0;
  if (!Node1->FData.empty() || !Node2->FData.empty()) {
    const auto s1 = static_cast<int64_t>(Node1->FData.size()), s2 = static_cast<int64_t>(Node2->FData.size());
    r = s1 == s2 ? 0 : (s1 < s2 ? -1 : 1);
    if (r == 0 && Node1->FData != Node2->FData)
      r = 1;
  } else {
    switch (VarCompareValue(Node1->FValue, Node2->FValue)) {
    case vrLessThan: r = -1; break;
    case vrGreaterThan: r = 1; break;
    case vrNotEqual: r = -2; break;
    case vrEqual: r = 0; break;
    }
  }
  if (r == 0)
    r = Node1->Count() - Node2->Count();
  for (int i = 0; r == 0 && i < Node1->Count(); ++i)
    r = Compare(Node1->FNodes[static_cast<size_t>(i)].get(), Node2->FNodes[static_cast<size_t>(i)].get());
  return r;
}

double TXBSNode::Complexity(double DataScale) const
{
  double result = 1 + static_cast<double>(FData.size()) * DataScale;
  if (FValue.IsText())
    result += static_cast<double>(Utf16Length(FValue.TextValue())) * DataScale;
  for (const auto& child : FNodes)
    result += child->Complexity(DataScale);
  return result;
}

void TXBSNode::LoadStrings(std::vector<std::string>& Strings) const
{
  for (const auto& child : FNodes)
    Strings.push_back(child->GetAsString());
}

void TXBSNode::SaveStrings(const std::vector<std::string>& Strings)
{
  Clear();
  for (const auto& s : Strings)
    AddChild()->FValue = TVariant(s);
}

void TXBSNode::WriteAsXml(std::vector<std::string>& Xml, const std::string& Ident, int LinesLimit) const
{
  if (LinesLimit > 0 && Xml.size() > static_cast<size_t>(LinesLimit))
    return;
  const std::string& name = NameRef();
  Xml.push_back(Ident + "<" + name + ">");
  const std::string ident2 = Ident + "  ";
  if (!FValue.IsEmpty()) {
    std::string text;
    try {
      text = FValue.AsString();
    } catch (const EVariantError&) {
      text = "(" + VarTypeName(FValue.VarType()) + ")";
    }
    Xml.push_back(ident2 + text);
  }
  if (!FData.empty()) {
    static const char Hex[] = "0123456789ABCDEF";
    std::string line;
    for (const uint8_t b : FData) {
      line += Hex[b >> 4];
      line += Hex[b & 15];
      if (line.size() >= 76) {
        Xml.push_back(line);
        line.clear();
      }
    }
    if (!line.empty())
      Xml.push_back(line);
  }
  for (const auto& child : FNodes)
    child->WriteAsXml(Xml, ident2, 0);
  Xml.push_back(Ident + "</" + name + ">");
}

void TXBSNode::WriteBool(std::string_view Name, bool Value, bool Default)
{
  if (Value != Default)
    NodeNew(Name)->FValue = TVariant(Value);
}

void TXBSNode::WriteInteger(std::string_view Name, int32_t Value, int32_t Default)
{
  if (Value != Default)
    NodeNew(Name)->FValue = TVariant(Value);
}

void TXBSNode::WriteFloat(std::string_view Name, double Value) { NodeNew(Name)->FValue = TVariant(Value); }

void TXBSNode::WriteFloat(std::string_view Name, double Value, double Default)
{
  if (std::fabs(Value - Default) > 1e-12)
    NodeNew(Name)->FValue = TVariant(Value);
}

void TXBSNode::WriteString(std::string_view Name, std::string_view Value, std::string_view Default)
{
  if (Value != Default)
    NodeNew(Name)->FValue = TVariant(Value);
}

void TXBSNode::WriteDateTime(std::string_view Name, TDateTime Value)
{
  NodeNew(Name)->FValue = TVariant::Date(Value);
}

void TXBSNode::WriteDateTime(std::string_view Name, TDateTime Value, TDateTime Default)
{
  if (Value != Default)
    NodeNew(Name)->FValue = TVariant::Date(Value);
}

void TXBSNode::WriteVariant(std::string_view Name, const TVariant& Value)
{
  if (!Value.IsEmpty())
    NodeNew(Name)->FValue = Value;
}

void TXBSNode::WriteData(std::string_view Name, const void* Buffer, size_t Count)
{
  NodeNew(Name)->SetData(Buffer, Count);
}

void TXBSNode::OverwriteBool(std::string_view Name, bool Value) { FindOrCreate(Name)->SetValue(TVariant(Value)); }

void TXBSNode::OverwriteInteger(std::string_view Name, int32_t Value)
{
  FindOrCreate(Name)->SetValue(TVariant(Value));
}

void TXBSNode::OverwriteFloat(std::string_view Name, double Value) { FindOrCreate(Name)->SetValue(TVariant(Value)); }

void TXBSNode::OverwriteString(std::string_view Name, std::string_view Value)
{
  FindOrCreate(Name)->SetValue(TVariant(Value));
}

void TXBSNode::OverwriteDateTime(std::string_view Name, TDateTime Value)
{
  FindOrCreate(Name)->SetValue(TVariant::Date(Value));
}

void TXBSNode::OverwriteVariant(std::string_view Name, const TVariant& Value)
{
  if (!Value.IsEmpty())
    FindOrCreate(Name)->SetValue(Value);
}

bool TXBSNode::ReadBool(std::string_view Name, bool Default) const
{
  const TXBSNode* n = FindNode(Name);
  return n ? n->FValue.AsBool() : Default;
}

int32_t TXBSNode::ReadInteger(std::string_view Name, int32_t Default) const
{
  const TXBSNode* n = FindNode(Name);
  return n ? n->FValue.AsInteger() : Default;
}

double TXBSNode::ReadFloat(std::string_view Name, double Default) const
{
  const TXBSNode* n = FindNode(Name);
  return n ? n->FValue.AsFloat() : Default;
}

std::string TXBSNode::ReadString(std::string_view Name, std::string_view Default) const
{
  const TXBSNode* n = FindNode(Name);
  return n ? n->FValue.AsString() : std::string(Default);
}

TDateTime TXBSNode::ReadDateTime(std::string_view Name, TDateTime Default) const
{
  const TXBSNode* n = FindNode(Name);
  return n ? n->FValue.AsDateTime() : Default;
}

TVariant TXBSNode::ReadVariant(std::string_view Name) const
{
  const TXBSNode* n = FindNode(Name);
  return n ? n->FValue : TVariant();
}

bool TXBSNode::ReadData(std::string_view Name, void* Buffer, size_t Count) const
{
  const TXBSNode* n = FindNode(Name);
  if (!n)
    return false;
  n->GetData(Buffer, Count);
  return true;
}

TXBSNode* TXBSNode::QueryNode(const TVariant& KeyValue) const
{
  for (const auto& child : FNodes)
    if (VarEquals(child->FValue, KeyValue))
      return child.get();
  return nullptr;
}

TXBSNode* TXBSNode::QueryNode(std::string_view KeyName, const TVariant& KeyValue) const
{
  for (const auto& child : FNodes)
    if (VarEquals(child->ReadVariant(KeyName), KeyValue))
      return child.get();
  return nullptr;
}

TXBSNode* TXBSNode::QueryNewNode(const TVariant& KeyValue, std::string_view NodeName)
{
  if (TXBSNode* found = QueryNode(KeyValue))
    return found;
  TXBSNode* node = NodeNew(NodeName);
  node->FValue = KeyValue;
  return node;
}

TXBSNode* TXBSNode::QueryNewNode(std::string_view KeyName, const TVariant& KeyValue, std::string_view NodeName)
{
  if (TXBSNode* found = QueryNode(KeyName, KeyValue))
    return found;
  TXBSNode* node = NodeNew(NodeName);
  node->WriteVariant(KeyName, KeyValue);
  return node;
}

TVariant TXBSNode::QueryValue(const TVariant& KeyValue, std::string_view Field) const
{
  const TXBSNode* node = QueryNode(KeyValue);
  return node ? node->ReadVariant(Field) : TVariant();
}

TXBSDataStream::TXBSDataStream(TXBSNode* ANode) : FNode(ANode) { FNode->FValue = TVariant(); }

int64_t TXBSDataStream::Read(void* Buffer, int64_t Count)
{
  const int64_t size = GetSize();
  if (Count <= 0 || FPosition >= size)
    return 0;
  const int64_t n = std::min(Count, size - FPosition);
  std::memcpy(Buffer, FNode->FData.data() + FPosition, static_cast<size_t>(n));
  FPosition += n;
  return n;
}

int64_t TXBSDataStream::Write(const void* Buffer, int64_t Count)
{
  if (Count <= 0)
    return 0;
  const int64_t end = FPosition + Count;
  if (end > GetSize())
    SetSize(end);
  std::memcpy(FNode->FData.data() + FPosition, Buffer, static_cast<size_t>(Count));
  FPosition = end;
  return Count;
}

int64_t TXBSDataStream::Seek(int64_t Offset, TSeekOrigin Origin)
{
  int64_t base = Origin == soBeginning ? 0 : (Origin == soCurrent ? FPosition : GetSize());
  if (base + Offset < 0)
    throw EStreamError("Invalid stream position");
  FPosition = base + Offset;
  return FPosition;
}

void TXBSDataStream::SetSize(int64_t NewSize)
{
  if (NewSize < 0)
    throw EStreamError("Invalid stream size");
  auto& data = FNode->FData;
  const auto size = static_cast<size_t>(NewSize);
  if (size > data.capacity())
    data.reserve((size + 8191) / 8192 * 8192);
  data.resize(size);
}
