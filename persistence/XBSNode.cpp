#include "persistence/XBSNode.h"
#include "services/Localization.h"

#include "persistence/TextCodecs.h"
#include "persistence/XBSDoc.h"
#include "persistence/XBSNodeStore.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>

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

bool operator==(const TXBSBytes& A, const TXBSBytes& B)
{
  return A.size() == B.size() && (A.empty() || std::memcmp(A.data(), B.data(), A.size()) == 0);
}

TXBSNode::TXBSNode(TXBSDoc*, std::string_view) : FOwner(nullptr) {}

TXBSNode::TXBSNode(TXBSNode* AOwner, std::string_view AName) : FOwner(AOwner) { SetName(AName); }

TXBSNode::TXBSNode(TStoreTag, TXBSNode* AOwner) : FOwner(AOwner), FInStore(1) {}

TXBSNode::~TXBSNode()
{
  // A document has freed its tree already.
  if (FOwner)
    FreeChildren();
  FreeData();
}

TXBSDoc* TXBSNode::Doc() const
{
  const TXBSNode* n = this;
  while (n->FOwner)
    n = n->FOwner;
  return static_cast<TXBSDoc*>(const_cast<TXBSNode*>(n));
}

namespace {

// The most children the capacity field holds.
constexpr uint32_t MaxChildren = (1u << 28) - 1;

// Text of at most the string's own small buffer lives inside it.
bool TextOnHeap(const TVariant& V)
{
  if (!V.IsText())
    return false;
  const std::string& s = V.TextValue();
  const auto at = reinterpret_cast<uintptr_t>(s.data());
  const auto self = reinterpret_cast<uintptr_t>(&s);
  return at < self || at >= self + sizeof s;
}

} // namespace

void TXBSNode::NoteHeld()
{
  if (FInStore && !FListed) {
    FListed = 1;
    Doc()->FStore->Held.push_back(this);
  }
}

void TXBSNode::PutValue(TVariant&& V)
{
  FValue = std::move(V);
  if (FInStore && TextOnHeap(FValue))
    NoteHeld();
}

namespace {

// Data of a node's own: its capacity in the 16 bytes before it.
constexpr size_t DataHeader = 16;

uint8_t* NewData(void* Old, size_t Capacity)
{
  auto* p = static_cast<uint8_t*>(std::realloc(Old ? static_cast<uint8_t*>(Old) - DataHeader : nullptr,
                                               Capacity + DataHeader));
  if (!p)
    throw std::bad_alloc();
  reinterpret_cast<size_t*>(p)[0] = Capacity;
  return p + DataHeader;
}

} // namespace

void TXBSNode::FreeData()
{
  if (FDataOwned)
    std::free(const_cast<uint8_t*>(FDataBytes) - DataHeader);
  FDataBytes = nullptr;
  FDataSize = 0;
  FDataOwned = 0;
}

void TXBSNode::ReserveData(size_t Capacity)
{
  if (FDataOwned && Capacity <= DataCapacity())
    return;
  OwnData();
  FDataBytes = NewData(FDataOwned ? const_cast<uint8_t*>(FDataBytes) : nullptr, Capacity);
  FDataOwned = 1;
  NoteHeld();
}

void TXBSNode::OwnData()
{
  if (FDataOwned || FDataSize == 0)
    return;
  uint8_t* p = NewData(nullptr, FDataSize);
  std::memcpy(p, FDataBytes, FDataSize);
  FDataBytes = p;
  FDataOwned = 1;
  NoteHeld();
}

void TXBSNode::PutData(const void* Buffer, size_t Count)
{
  if (Count == 0) {
    FreeData();
    return;
  }
  uint8_t* p = NewData(nullptr, Count);
  std::memcpy(p, Buffer, Count);
  FreeData();
  FDataBytes = p;
  FDataSize = Count;
  FDataOwned = 1;
  NoteHeld();
}

void TXBSNode::AppendChild(TXBSNode* Child)
{
  if (FCount == FCapacity) {
    if (FCapacity == MaxChildren) {
      Child->FInStore ? Child->ReleaseHeld() : delete Child;
      throw std::length_error("XBS node with more than " + std::to_string(MaxChildren) + " children");
    }
    const uint32_t capacity = FCapacity < 4 ? 4 : std::min<uint32_t>(FCapacity * 2u, MaxChildren);
    auto** p = static_cast<TXBSNode**>(std::malloc(capacity * sizeof(TXBSNode*)));
    if (!p) {
      Child->FInStore ? Child->ReleaseHeld() : delete Child;
      throw std::bad_alloc();
    }
    if (FCount)
      std::memcpy(p, FChildren, FCount * sizeof(TXBSNode*));
    if (FChildrenOwned)
      std::free(FChildren);
    FChildren = p;
    FCapacity = capacity;
    FChildrenOwned = 1;
  }
  FChildren[FCount++] = Child;
  NoteHeld();
}

void TXBSNode::ReserveChildrenInStore(TXBSNodeStore& Store, uint32_t Capacity)
{
  Capacity = std::min(Capacity, MaxChildren);
  FChildren = static_cast<TXBSNode**>(Store.Allocate(Capacity * sizeof(TXBSNode*)));
  FCapacity = Capacity;
  FChildrenOwned = 0;
}

void TXBSNode::DetachChildren(std::vector<TXBSNode*>& Into)
{
  Into.insert(Into.end(), FChildren, FChildren + FCount);
  if (FChildrenOwned)
    std::free(FChildren);
  FChildren = nullptr;
  FCount = FCapacity = 0;
  FChildrenOwned = 0;
}

void TXBSNode::FreeHeapChildren()
{
  std::vector<TXBSNode*> heap;
  for (uint32_t i = 0; i < FCount; ++i)
    if (!FChildren[i]->FInStore)
      heap.push_back(FChildren[i]);
  if (FChildrenOwned)
    std::free(FChildren);
  FChildren = nullptr;
  FCount = FCapacity = 0;
  FChildrenOwned = 0;
  DisposeAll(std::move(heap));
}

void TXBSNode::ReleaseHeld()
{
  FreeHeapChildren();
  FreeData();
  FValue = TVariant();
}

void TXBSNode::DisposeAll(std::vector<TXBSNode*> Pending)
{
  while (!Pending.empty()) {
    TXBSNode* node = Pending.back();
    Pending.pop_back();
    node->DetachChildren(Pending);
    if (node->FInStore) {
      node->FreeData();
      node->FValue = TVariant();
    } else {
      delete node;
    }
  }
}

void TXBSNode::FreeChildren()
{
  if (!FOwner) {
    static_cast<TXBSDoc*>(this)->FreeTree();
    return;
  }
  if (FCount == 0 && !FChildrenOwned)
    return;
  std::vector<TXBSNode*> pending;
  DetachChildren(pending);
  DisposeAll(std::move(pending));
}

void TXBSNode::ClearValueAndData()
{
  FValue = TVariant();
  FreeData();
}

void TXBSNode::Clear()
{
  if (!FOwner) {
    static_cast<TXBSDoc*>(this)->Clear();
    return;
  }
  FreeChildren();
  ClearValueAndData();
}

void TXBSNode::CopyFrom(const TXBSNode& Source, bool WithSelf)
{
  if (WithSelf) {
    SetName(Source.NameRef());
    PutValue(TVariant(Source.FValue));
    PutData(Source.FDataBytes, Source.FDataSize);
  }
  // One level of children at a time, without recursion.
  std::vector<std::pair<TXBSNode*, const TXBSNode*>> work{{this, &Source}};
  while (!work.empty()) {
    auto [dest, src] = work.back();
    work.pop_back();
    for (uint32_t i = 0; i < src->FCount; ++i) {
      const TXBSNode* s = src->FChildren[i];
      TXBSNode* d = dest->AddChild();
      d->SetName(s->NameRef());
      d->FValue = s->FValue;
      d->PutData(s->FDataBytes, s->FDataSize);
      if (s->FCount)
        work.emplace_back(d, s);
    }
  }
}

void TXBSNode::Assign(const TXBSNode& Source)
{
  if (&Source == this)
    return;
  if (!FOwner) {
    static_cast<TXBSDoc*>(this)->Assign(Source);
    return;
  }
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
  FNameObj = AName.empty() ? nullptr : Doc()->FTable.FindIdent(AName);
}

TXBSNode* TXBSNode::GetNode(int Index) const
{
  if (Index < 0 || Index >= Count())
    throw EXBSIndexError("List index out of bounds (" + std::to_string(Index) + ")");
  return FChildren[Index];
}

int64_t TXBSNode::GetRecursiveCount() const
{
  int64_t count = 0;
  std::vector<const TXBSNode*> work{this};
  while (!work.empty()) {
    const TXBSNode* n = work.back();
    work.pop_back();
    count += n->FCount;
    work.insert(work.end(), n->FChildren, n->FChildren + n->FCount);
  }
  return count;
}

TXBSNode* TXBSNode::AddChild()
{
  auto* child = new TXBSNode(this, std::string_view());
  AppendChild(child);
  return child;
}

TXBSNode* TXBSNode::NodeNew(std::string_view Name)
{
  auto* child = new TXBSNode(this, Name);
  AppendChild(child);
  return child;
}

TXBSNode* TXBSNode::FindNode(std::string_view Name) const
{
  if (FCount == 0)
    return nullptr;
  const int32_t hash = XBSIdentHash(Name);
  for (uint32_t i = 0; i < FCount; ++i) {
    const TXBSIdentObj* ident = FChildren[i]->FNameObj;
    if (ident && ident->Hash() == hash && ident->Name() == Name)
      return FChildren[i];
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
  for (uint32_t i = 0; i < FCount; ++i) {
    TXBSNode* child = FChildren[i];
    if (child->NameRef() == Name)
      return child;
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
  TXBSNode** siblings = FOwner->FChildren;
  TXBSNode** end = siblings + FOwner->FCount;
  TXBSNode** it = std::find(siblings, end, this);
  if (it != end) {
    std::memmove(it, it + 1, static_cast<size_t>(end - it - 1) * sizeof(TXBSNode*));
    --FOwner->FCount;
    DisposeAll({this});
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
  PutValue(TVariant(AValue));
  FreeData();
}

bool TXBSNode::IsEmpty() const { return FValue.IsEmpty() && FCount == 0 && FDataSize == 0; }

void TXBSNode::SetData(const void* Buffer, size_t Count)
{
  FValue = TVariant();
  PutData(Buffer, Count);
}

void TXBSNode::GetData(void* Buffer, size_t Count) const
{
  if (Count != FDataSize)
    throw EReadError(TranslateText("Invalid data size"));
  if (Count)
    std::memcpy(Buffer, FDataBytes, Count);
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
  if (Node1->FDataSize || Node2->FDataSize) {
    const auto s1 = static_cast<int64_t>(Node1->FDataSize), s2 = static_cast<int64_t>(Node2->FDataSize);
    r = s1 == s2 ? 0 : (s1 < s2 ? -1 : 1);
    if (r == 0 && !(Node1->Data() == Node2->Data()))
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
    r = Compare(Node1->FChildren[i], Node2->FChildren[i]);
  return r;
}

double TXBSNode::Complexity(double DataScale) const
{
  double result = 1 + static_cast<double>(FDataSize) * DataScale;
  if (FValue.IsText())
    result += static_cast<double>(Utf16Length(FValue.TextValue())) * DataScale;
  for (uint32_t i = 0; i < FCount; ++i)
    result += FChildren[i]->Complexity(DataScale);
  return result;
}

void TXBSNode::LoadStrings(std::vector<std::string>& Strings) const
{
  for (uint32_t i = 0; i < FCount; ++i)
    Strings.push_back(FChildren[i]->GetAsString());
}

void TXBSNode::SaveStrings(const std::vector<std::string>& Strings)
{
  Clear();
  for (const auto& s : Strings)
    AddChild()->PutValue(TVariant(s));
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
  if (FDataSize) {
    static const char Hex[] = "0123456789ABCDEF";
    std::string line;
    for (const uint8_t b : Data()) {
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
  for (uint32_t i = 0; i < FCount; ++i)
    FChildren[i]->WriteAsXml(Xml, ident2, 0);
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
  for (uint32_t i = 0; i < FCount; ++i)
    if (VarEquals(FChildren[i]->FValue, KeyValue))
      return FChildren[i];
  return nullptr;
}

TXBSNode* TXBSNode::QueryNode(std::string_view KeyName, const TVariant& KeyValue) const
{
  for (uint32_t i = 0; i < FCount; ++i)
    if (VarEquals(FChildren[i]->ReadVariant(KeyName), KeyValue))
      return FChildren[i];
  return nullptr;
}

TXBSNode* TXBSNode::QueryNewNode(const TVariant& KeyValue, std::string_view NodeName)
{
  if (TXBSNode* found = QueryNode(KeyValue))
    return found;
  TXBSNode* node = NodeNew(NodeName);
  node->PutValue(TVariant(KeyValue));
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

TXBSDataStream::TXBSDataStream(TXBSNode* ANode) : FNode(ANode)
{
  FNode->FValue = TVariant();
  FNode->OwnData();
}

int64_t TXBSDataStream::Read(void* Buffer, int64_t Count)
{
  const int64_t size = GetSize();
  if (Count <= 0 || FPosition >= size)
    return 0;
  const int64_t n = std::min(Count, size - FPosition);
  std::memcpy(Buffer, FNode->FDataBytes + FPosition, static_cast<size_t>(n));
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
  std::memcpy(const_cast<uint8_t*>(FNode->FDataBytes) + FPosition, Buffer, static_cast<size_t>(Count));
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
  const auto size = static_cast<size_t>(NewSize);
  if (size > (FNode->FDataOwned ? FNode->DataCapacity() : 0))
    FNode->ReserveData((size + 8191) / 8192 * 8192);
  if (size > FNode->FDataSize)
    std::memset(const_cast<uint8_t*>(FNode->FDataBytes) + FNode->FDataSize, 0, size - FNode->FDataSize);
  FNode->FDataSize = size;
}
