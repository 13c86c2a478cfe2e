#include "persistence/XBSObject.h"
#include "services/Localization.h"

#include <limits>

namespace {

void WriteObjectValue(TXBSNode* Node, const TPersistentObject& Obj, bool UsePublic)
{
  if (const auto* x = dynamic_cast<const TXBSObject*>(&Obj))
    x->SaveTo(Node);
  else
    TXBSNode::WriteProperties(Node, Obj, UsePublic);
}

void ReadObjectValue(TXBSNode* Node, TPersistentObject& Obj, bool UsePublic)
{
  if (auto* x = dynamic_cast<TXBSObject*>(&Obj))
    x->LoadFrom(Node);
  else
    TXBSNode::ReadProperties(Node, Obj, UsePublic);
}

void WritePropValue(TXBSNode* Node, const TPropertyInfo& P, const TPersistentObject& Obj, bool UsePublic)
{
  switch (P.Kind) {
  case pkInteger:
    Node->SetValue(TVariant(static_cast<int32_t>(P.GetOrdinal(Obj))));
    break;
  case pkInt64: {
    const int64_t v = P.GetOrdinal(Obj);
    if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max())
      Node->SetValue(TVariant(static_cast<int32_t>(v)));
    else
      Node->SetValue(TVariant(std::to_string(v)));
    break;
  }
  case pkBoolean:
    Node->SetValue(TVariant(P.GetOrdinal(Obj) != 0));
    break;
  case pkEnumeration: {
    const int64_t ordinal = P.GetOrdinal(Obj);
    const std::string& name = P.EnumType->NameOf(ordinal);
    Node->SetValue(TVariant(name.empty() ? std::to_string(ordinal) : name));
    break;
  }
  case pkSet:
    break;
  case pkFloat:
    Node->SetValue(TVariant(P.GetFloat(Obj)));
    break;
  case pkDateTime:
    Node->SetValue(TVariant::Date(P.GetFloat(Obj)));
    break;
  case pkString:
    Node->SetValue(TVariant(P.GetString(Obj)));
    break;
  case pkObject:
    if (const TPersistentObject* o = P.GetConstObject(Obj))
      WriteObjectValue(Node, *o, UsePublic);
    break;
  case pkStringList:
    Node->SaveStrings(*P.GetConstStrings(Obj));
    break;
  case pkObjectList:
    for (size_t i = 0, n = P.ListCount(Obj); i < n; ++i)
      WriteObjectValue(Node->NodeNew(P.ItemName), *P.ListItem(Obj, i), UsePublic);
    break;
  }
}

void ReadPropValue(TXBSNode* Node, const TPropertyInfo& P, TPersistentObject& Obj, bool UsePublic)
{
  const TVariant& v = Node->Value();
  switch (P.Kind) {
  case pkInteger:
    P.SetOrdinal(Obj, v.AsInteger());
    break;
  case pkInt64:
    P.SetOrdinal(Obj, v.AsInt64());
    break;
  case pkBoolean:
    P.SetOrdinal(Obj, v.AsBool() ? 1 : 0);
    break;
  case pkEnumeration: {
    const std::string name = v.AsString();
    const int ordinal = P.EnumType->ValueOf(name);
    if (ordinal < 0)
      throw EPropertyConvertError(TranslateFmt("Invalid property element: %s", name));
    P.SetOrdinal(Obj, ordinal);
    break;
  }
  case pkSet:
    break;
  case pkFloat:
  case pkDateTime:
    P.SetFloat(Obj, v.AsFloat());
    break;
  case pkString:
    P.SetString(Obj, v.AsString());
    break;
  case pkObject:
    if (TPersistentObject* o = P.GetObject(Obj))
      ReadObjectValue(Node, *o, UsePublic);
    break;
  case pkStringList: {
    std::vector<std::string>* list = P.GetStrings(Obj);
    list->clear();
    Node->LoadStrings(*list);
    break;
  }
  case pkObjectList:
    P.ListClear(Obj);
    for (int i = 0; i < Node->Count(); ++i)
      ReadObjectValue(Node->GetNode(i), *P.ListAdd(Obj), UsePublic);
    break;
  }
}

void DefaultsOfMissing(const TPropertyInfo& P, TPersistentObject& Obj)
{
  if (P.Kind != pkObject)
    return;
  if (auto* x = dynamic_cast<TXBSObject*>(P.GetObject(Obj)))
    x->SetDefaults();
}

} // namespace

void TXBSNode::WriteProperties(TXBSNode* Node, const TPersistentObject& Obj, bool UsePublic)
{
  const auto& all = Obj.ClassInfo().AllProperties();
  for (const TPropertyInfo* p : all)
    if (!p->IsPublic && p->Writable() && p->IsStored(Obj))
      WritePropValue(Node->NodeNew(p->Name), *p, Obj, UsePublic);
  if (UsePublic)
    for (const TPropertyInfo* p : all)
      if (p->IsPublic && p->IsStored(Obj))
        WritePropValue(Node->NodeNew(p->Name), *p, Obj, UsePublic);
}

void TXBSNode::ReadProperties(TXBSNode* Node, TPersistentObject& Obj, bool UsePublic)
{
  if (auto* x = dynamic_cast<TXBSObject*>(&Obj))
    x->SetDefaults();
  if (!Node)
    return;
  const auto& all = Obj.ClassInfo().AllProperties();
  for (const TPropertyInfo* p : all) {
    if (p->IsPublic || !p->Writable() || !p->MayBeStored())
      continue;
    if (TXBSNode* child = Node->FindNode(p->Name))
      ReadPropValue(child, *p, Obj, UsePublic);
    else
      DefaultsOfMissing(*p, Obj);
  }
  if (!UsePublic)
    return;
  for (const TPropertyInfo* p : all) {
    if (!p->IsPublic || !p->Writable() || !p->MayBeStored())
      continue;
    TXBSNode* child = Node->FindNode(p->Name);
    if (!child) {
      DefaultsOfMissing(*p, Obj);
    } else if (p->Kind == pkObject) {
      // A public field's object is read by its properties, not by its own LoadFrom.
      if (TPersistentObject* o = p->GetObject(Obj))
        ReadProperties(child, *o, UsePublic);
    } else {
      ReadPropValue(child, *p, Obj, UsePublic);
    }
  }
}

void TXBSNode::WriteObject(std::string_view Name, const TPersistentObject& Obj)
{
  WriteProperties(NodeNew(Name), Obj, false);
}

void TXBSNode::ReadObject(std::string_view Name, TPersistentObject& Obj) const
{
  ReadProperties(FindNode(Name), Obj, false);
}

void TXBSObject::SaveTo(TXBSNode* Node) const { TXBSNode::WriteProperties(Node, *this, FUsePublic); }

void TXBSObject::LoadFrom(TXBSNode* Node) { TXBSNode::ReadProperties(Node, *this, FUsePublic); }

void TXBSObject::Assign(const TXBSObject& Source)
{
  TXBSDoc temp;
  Source.SaveTo(&temp);
  LoadFrom(&temp);
}

std::unique_ptr<TXBSObject> TXBSObject::Clone() const
{
  const TClassInfo& info = ClassInfo();
  if (info.Type() != typeid(*this))
    throw Exception("Class " + std::string(typeid(*this).name()) + " does not describe itself (KD_PERSISTENT)");
  std::unique_ptr<TPersistentObject> instance = info.CreateInstance();
  auto* x = dynamic_cast<TXBSObject*>(instance.get());
  if (!x)
    throw Exception("Class " + info.Name() + " cannot be created");
  instance.release();
  std::unique_ptr<TXBSObject> result(x);
  result->Assign(*this);
  return result;
}

std::string TXBSObject::GetAsString() const
{
  TXBSDoc doc;
  SaveTo(&doc);
  return doc.GetDataString();
}

void TXBSObject::SetAsString(std::string_view Text)
{
  TXBSDoc doc;
  doc.SetDataString(Text);
  LoadFrom(&doc);
}
