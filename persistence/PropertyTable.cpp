#include "persistence/PropertyTable.h"

namespace {

bool SameIdentifier(std::string_view A, std::string_view B)
{
  if (A.size() != B.size())
    return false;
  for (size_t i = 0; i < A.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(A[i]) != lower(B[i]))
      return false;
  }
  return true;
}

} // namespace

TEnumInfo::TEnumInfo(std::string TypeName, std::vector<std::string> Names)
    : FTypeName(std::move(TypeName)), FNames(std::move(Names))
{
}

TEnumInfo TEnumInfo::FromList(std::string TypeName, std::string_view List)
{
  std::vector<std::string> names;
  while (!List.empty()) {
    const size_t comma = List.find(',');
    std::string_view item = List.substr(0, comma);
    while (!item.empty() && (item.front() == ' ' || item.front() == '\t' || item.front() == '\n'))
      item.remove_prefix(1);
    while (!item.empty() && (item.back() == ' ' || item.back() == '\t' || item.back() == '\n'))
      item.remove_suffix(1);
    if (!item.empty())
      names.emplace_back(item);
    if (comma == std::string_view::npos)
      break;
    List.remove_prefix(comma + 1);
  }
  return TEnumInfo(std::move(TypeName), std::move(names));
}

const std::string& TEnumInfo::NameOf(int64_t Ordinal) const
{
  static const std::string none;
  if (Ordinal < 0 || Ordinal >= Count())
    return none;
  return FNames[static_cast<size_t>(Ordinal)];
}

int TEnumInfo::ValueOf(std::string_view Name) const
{
  for (size_t i = 0; i < FNames.size(); ++i)
    if (SameIdentifier(FNames[i], Name))
      return static_cast<int>(i);
  return -1;
}

bool TPropertyInfo::Writable() const
{
  if (HoldsObject())
    return true;
  if (IsOrdinal())
    return static_cast<bool>(SetOrdinal);
  if (IsFloat())
    return static_cast<bool>(SetFloat);
  return static_cast<bool>(SetString);
}

bool TPropertyInfo::IsDefault(const TPersistentObject& Obj) const
{
  switch (Kind) {
  case pkObject:
  case pkObjectList:
    return false;
  case pkStringList:
    return GetConstStrings(Obj)->empty();
  case pkString:
    return GetString(Obj) == DefaultString;
  case pkFloat:
  case pkDateTime:
    return GetFloat(Obj) == DefaultFloat;
  default:
    return GetOrdinal(Obj) == DefaultOrdinal;
  }
}

bool TPropertyInfo::IsStored(const TPersistentObject& Obj) const
{
  switch (Stored) {
  case srAlways: return true;
  case srNever: return false;
  case srNotDefault: return !IsDefault(Obj);
  case srPredicate: return StoredPredicate(Obj);
  }
  return true;
}

TClassInfo::TClassInfo(std::string Name, const TClassInfo* Parent, const std::type_info& Type,
                       std::vector<TPropertyInfo> OwnProperties, std::unique_ptr<TPersistentObject> (*Create)())
    : FName(std::move(Name)), FParent(Parent), FType(&Type), FOwn(std::move(OwnProperties)), FCreate(Create)
{
  for (const TPropertyInfo& p : FOwn)
    FAll.push_back(&p);
  if (FParent)
    FAll.insert(FAll.end(), FParent->FAll.begin(), FParent->FAll.end());
}

const TPropertyInfo* TClassInfo::FindProperty(std::string_view Name) const
{
  for (const TPropertyInfo* p : FAll)
    if (p->Name == Name)
      return p;
  return nullptr;
}

bool TClassInfo::InheritsFrom(const TClassInfo& Other) const
{
  for (const TClassInfo* c = this; c; c = c->FParent)
    if (c == &Other)
      return true;
  return false;
}

const TClassInfo& TPersistentObject::StaticClassInfo()
{
  static const TClassInfo info("TPersistentObject", nullptr, typeid(TPersistentObject), {}, nullptr);
  return info;
}
