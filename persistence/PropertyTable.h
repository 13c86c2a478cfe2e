// Stored-property tables: the description of a class's stored properties that the
// persistence layer reads in place of the platform's run-time type information.
//
// A class that stores properties derives, directly or not, from TPersistentObject, names
// itself with KD_PERSISTENT(Class, Parent); at the top of its body and lists its own
// properties once, in declaration order, in a static DescribeProperties:
//
//   class TBoxParams : public TXBSObject {
//     KD_PERSISTENT(TBoxParams, TXBSObject);
//   public:
//     static void DescribeProperties(TPropertyTableBuilder<TBoxParams>& t)
//     {
//       t.String("Name", &TBoxParams::FName);
//       t.Float("OffsetTop", &TBoxParams::GetOffsetTop, &TBoxParams::SetOffsetTop).Default(16.0);
//       t.Enum("Kind", &TBoxParams::FKind);                   // stored by value name
//       t.Object("Material", &TBoxParams::FMaterial);          // nested, loaded in place
//       t.Integer("Count", &TBoxParams::FCount).Default(1).StoredWhenNotDefault();
//       t.Float("Step", &TBoxParams::FStep).Public();          // a public field
//     }
//   };
//
// Each entry has a name, a kind, read access, optional write access (none: read-only),
// a default, and the rule for when it is stored (always, never, when it differs from the
// default, or a predicate of the object). The table is built on first use (thread-safe)
// and inherited: AllProperties() gives the class's own entries first, then those of each
// ancestor in turn, which is the order the stored forms use. A class without its own
// DescribeProperties adds no entries. Entries marked Public() stand for public fields,
// which some owners store as well (UsePublicFields).
//
// Nothing here knows a storage format: the XBS binding (XBSObject.h), the XML object
// serializer and the settings sections walk the same tables.
#pragma once

#include "platform/Exception.h"

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

// "Invalid property element: %s": a stored enumeration identifier the type does not declare.
KD_DECLARE_EXCEPTION(EPropertyConvertError, Exception);

class TPersistentObject;
class TClassInfo;

// The identifiers of an enumeration, in declaration order (ordinal = index).
class TEnumInfo {
public:
  TEnumInfo(std::string TypeName, std::vector<std::string> Names);
  // From the text of a comma-separated list of identifiers, as KD_ENUM_INFO gives it.
  static TEnumInfo FromList(std::string TypeName, std::string_view List);

  const std::string& TypeName() const { return FTypeName; }
  int Count() const { return static_cast<int>(FNames.size()); }
  // The identifier of an ordinal; empty text for an ordinal the type does not have.
  const std::string& NameOf(int64_t Ordinal) const;
  // The ordinal of an identifier, compared without regard to ASCII case; -1 when none.
  int ValueOf(std::string_view Name) const;

private:
  std::string FTypeName;
  std::vector<std::string> FNames;
};

// Declares the identifiers of an enumeration at namespace scope, after the enum:
//   enum TBoxKind { bkStandart, bkSys, bkBoard };
//   KD_ENUM_INFO(TBoxKind, bkStandart, bkSys, bkBoard)
// The builder finds them by the enum type (EnumTypeInfo(TBoxKind{})).
#define KD_ENUM_INFO(Type, ...)                                                   \
  inline const TEnumInfo& EnumTypeInfo(Type)                                      \
  {                                                                               \
    static const TEnumInfo info = TEnumInfo::FromList(#Type, #__VA_ARGS__);       \
    return info;                                                                  \
  }                                                                               \
  static_assert(true, "")

enum TPropertyKind {
  pkInteger,     // integers up to 32 bits, stored as a 32-bit integer
  pkInt64,       // 64-bit integers
  pkBoolean,
  pkEnumeration, // stored by the value's identifier
  pkSet,         // bits of an enumeration's values
  pkFloat,
  pkDateTime,    // a float counting days since 1899-12-30
  pkString,
  pkObject,      // a nested object the owner holds; never created by loading
  pkStringList,  // std::vector<std::string>
  pkObjectList,  // std::vector<std::unique_ptr<T>>, items created by loading
};

enum TStoredRule {
  srAlways,
  srNever,
  srNotDefault, // stored when the value differs from the entry's default
  srPredicate,  // stored when the entry's predicate says so
};

struct TPropertyInfo {
  std::string Name;
  TPropertyKind Kind = pkInteger;
  bool IsPublic = false; // a public field rather than a stored property
  TStoredRule Stored = srAlways;
  std::function<bool(const TPersistentObject&)> StoredPredicate;
  const TEnumInfo* EnumType = nullptr;       // enumerations and sets
  const TClassInfo* ObjectClass = nullptr;   // declared class of objects and list items
  std::string ItemName;                      // object lists: the name of each item

  bool HasDefault = false;
  int64_t DefaultOrdinal = 0;
  double DefaultFloat = 0;
  std::string DefaultString;

  // Access by kind family; a missing setter makes the entry read-only.
  std::function<int64_t(const TPersistentObject&)> GetOrdinal;
  std::function<void(TPersistentObject&, int64_t)> SetOrdinal;
  std::function<double(const TPersistentObject&)> GetFloat;
  std::function<void(TPersistentObject&, double)> SetFloat;
  std::function<std::string(const TPersistentObject&)> GetString;
  std::function<void(TPersistentObject&, const std::string&)> SetString;
  std::function<TPersistentObject*(TPersistentObject&)> GetObject;
  std::function<const TPersistentObject*(const TPersistentObject&)> GetConstObject;
  std::function<std::vector<std::string>*(TPersistentObject&)> GetStrings;
  std::function<const std::vector<std::string>*(const TPersistentObject&)> GetConstStrings;
  std::function<size_t(const TPersistentObject&)> ListCount;
  std::function<const TPersistentObject*(const TPersistentObject&, size_t)> ListItem;
  std::function<void(TPersistentObject&)> ListClear;
  std::function<TPersistentObject*(TPersistentObject&)> ListAdd;

  bool IsOrdinal() const { return Kind <= pkSet; }
  bool IsFloat() const { return Kind == pkFloat || Kind == pkDateTime; }
  // Objects and lists are held by their owner: they count as writable.
  bool HoldsObject() const { return Kind == pkObject || Kind == pkStringList || Kind == pkObjectList; }
  bool Writable() const;
  // The current value equals the default (objects and object lists never do; a string
  // list does when it is empty).
  bool IsDefault(const TPersistentObject& Obj) const;
  bool IsStored(const TPersistentObject& Obj) const;
  // The rule lets the property be stored at all; readers take every such property.
  bool MayBeStored() const { return Stored != srNever; }
};

// The class of a persistent object: name, parent, own entries and a virtual constructor.
class TClassInfo {
public:
  TClassInfo(std::string Name, const TClassInfo* Parent, const std::type_info& Type,
             std::vector<TPropertyInfo> OwnProperties, std::unique_ptr<TPersistentObject> (*Create)());
  TClassInfo(const TClassInfo&) = delete;
  TClassInfo& operator=(const TClassInfo&) = delete;

  const std::string& Name() const { return FName; }
  const TClassInfo* Parent() const { return FParent; }
  const std::type_info& Type() const { return *FType; }
  const std::vector<TPropertyInfo>& OwnProperties() const { return FOwn; }
  // Own entries first, then each ancestor's, each class's in declaration order.
  const std::vector<const TPropertyInfo*>& AllProperties() const { return FAll; }
  // The first entry of that name in AllProperties order; nullptr when none.
  const TPropertyInfo* FindProperty(std::string_view Name) const;
  bool InheritsFrom(const TClassInfo& Other) const;
  // A new default-constructed instance; nullptr for abstract classes and classes
  // without a default constructor.
  std::unique_ptr<TPersistentObject> CreateInstance() const { return FCreate ? FCreate() : nullptr; }

  template <class Class, class Parent>
  static const TClassInfo& Describe(const char* Name);

private:
  std::string FName;
  const TClassInfo* FParent;
  const std::type_info* FType;
  std::vector<TPropertyInfo> FOwn;
  std::vector<const TPropertyInfo*> FAll;
  std::unique_ptr<TPersistentObject> (*FCreate)();
};

// Names a persistent class and gives it its table. Put it first in the class body; it
// leaves the access at private.
#define KD_PERSISTENT(Class, Parent)                                                   \
public:                                                                              \
  using inherited = Parent;                                                          \
  static const TClassInfo& StaticClassInfo()                                         \
  {                                                                                  \
    return TClassInfo::Describe<Class, Parent>(#Class);                              \
  }                                                                                  \
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }        \
                                                                                     \
private:                                                                             \
  friend class TClassInfo

// Base of every object described by a property table.
class TPersistentObject {
public:
  virtual ~TPersistentObject() = default;
  static const TClassInfo& StaticClassInfo();
  virtual const TClassInfo& ClassInfo() const { return StaticClassInfo(); }
  const std::string& ClassName() const { return ClassInfo().Name(); }
};

// Chained settings of the entry just added.
template <class T>
class TPropertyRef {
public:
  explicit TPropertyRef(TPropertyInfo& Info) : FInfo(Info) {}

  TPropertyRef& Default(bool Value) { return DefaultOrdinal(Value ? 1 : 0); }
  template <class V>
    requires(std::is_arithmetic_v<V> || std::is_enum_v<V>) && (!std::is_same_v<V, bool>)
  TPropertyRef& Default(V Value)
  {
    FInfo.HasDefault = true;
    if (FInfo.IsFloat())
      FInfo.DefaultFloat = static_cast<double>(Value);
    else
      FInfo.DefaultOrdinal = static_cast<int64_t>(Value);
    return *this;
  }
  TPropertyRef& Default(std::string Value)
  {
    FInfo.HasDefault = true;
    FInfo.DefaultString = std::move(Value);
    return *this;
  }
  TPropertyRef& Default(const char* Value) { return Default(std::string(Value)); }
  TPropertyRef& NotStored()
  {
    FInfo.Stored = srNever;
    return *this;
  }
  TPropertyRef& StoredWhenNotDefault()
  {
    FInfo.Stored = srNotDefault;
    return *this;
  }
  TPropertyRef& StoredIf(bool (T::*Predicate)() const)
  {
    FInfo.Stored = srPredicate;
    FInfo.StoredPredicate = [Predicate](const TPersistentObject& o) { return (static_cast<const T&>(o).*Predicate)(); };
    return *this;
  }
  TPropertyRef& Public()
  {
    FInfo.IsPublic = true;
    return *this;
  }
  TPropertyInfo& Info() { return FInfo; }

private:
  TPropertyRef& DefaultOrdinal(int64_t Value)
  {
    FInfo.HasDefault = true;
    FInfo.DefaultOrdinal = Value;
    return *this;
  }
  TPropertyInfo& FInfo;
};

namespace property_detail {

template <class S>
struct SetterArg;
template <class R, class C, class A>
struct SetterArg<R (C::*)(A)> {
  using type = std::decay_t<A>;
};
template <class R, class C, class A>
struct SetterArg<R (C::*)(A) noexcept> {
  using type = std::decay_t<A>;
};

template <class M>
inline constexpr bool IsField = std::is_member_object_pointer_v<M>;

// Reads through a field or a const member function.
template <class T, class Value, class Get>
auto Reader(Get G)
{
  return [G](const TPersistentObject& o) -> Value { return static_cast<Value>(std::invoke(G, static_cast<const T&>(o))); };
}

// Writes through a field or a member function; no writer for nullptr.
template <class T, class Value, class Set>
std::function<void(TPersistentObject&, Value)> Writer(Set S)
{
  if constexpr (std::is_null_pointer_v<Set>) {
    return {};
  } else if constexpr (IsField<Set>) {
    using Field = std::remove_reference_t<decltype(std::declval<T&>().*S)>;
    return [S](TPersistentObject& o, Value v) { static_cast<T&>(o).*S = static_cast<Field>(v); };
  } else {
    using Arg = typename SetterArg<Set>::type;
    return [S](TPersistentObject& o, Value v) { (static_cast<T&>(o).*S)(static_cast<Arg>(v)); };
  }
}

// The object behind a field (embedded, unique_ptr or raw pointer) or a getter (pointer
// or reference).
template <class X>
auto* AsObjectPointer(X&& x)
{
  using D = std::remove_cvref_t<X>;
  if constexpr (std::is_pointer_v<D>)
    return const_cast<std::remove_const_t<std::remove_pointer_t<D>>*>(x);
  else if constexpr (requires { x.get(); })
    return x.get();
  else
    return const_cast<D*>(&x);
}

template <class D>
struct ObjectTypeImpl {
  using type = D;
};
template <class U>
struct ObjectTypeImpl<U*> {
  using type = std::remove_const_t<U>;
};
template <class U, class Dl>
struct ObjectTypeImpl<std::unique_ptr<U, Dl>> {
  using type = U;
};
template <class X>
using ObjectTypeOf = typename ObjectTypeImpl<std::remove_cvref_t<X>>::type;

} // namespace property_detail

// Adds the entries of class T to its table, in the order of the calls. Access is a field
// pointer (read and write) or a getter with an optional setter (none: read-only).
template <class T>
class TPropertyTableBuilder {
public:
  explicit TPropertyTableBuilder(std::vector<TPropertyInfo>& Out) : FOut(Out) {}

  template <class TGet, class TSet = std::nullptr_t>
  TPropertyRef<T> Integer(std::string Name, TGet G, TSet S = nullptr)
  {
    return Ordinal(std::move(Name), pkInteger, G, Setter(G, S));
  }
  template <class TGet, class TSet = std::nullptr_t>
  TPropertyRef<T> Int64(std::string Name, TGet G, TSet S = nullptr)
  {
    return Ordinal(std::move(Name), pkInt64, G, Setter(G, S));
  }
  template <class TGet, class TSet = std::nullptr_t>
  TPropertyRef<T> Boolean(std::string Name, TGet G, TSet S = nullptr)
  {
    return Ordinal(std::move(Name), pkBoolean, G, Setter(G, S));
  }
  template <class TGet, class TSet = std::nullptr_t>
  TPropertyRef<T> Enum(std::string Name, TGet G, TSet S = nullptr)
  {
    using E = std::remove_cvref_t<std::invoke_result_t<TGet, const T&>>;
    static_assert(std::is_enum_v<E>, "Enum needs an enumeration-typed field or getter");
    TPropertyRef<T> ref = Ordinal(std::move(Name), pkEnumeration, G, Setter(G, S));
    ref.Info().EnumType = &EnumTypeInfo(E{});
    return ref;
  }
  // Bits: an unsigned integer whose bit i stands for value i of Elements.
  template <class TGet, class TSet = std::nullptr_t>
  TPropertyRef<T> Set(std::string Name, const TEnumInfo& Elements, TGet G, TSet S = nullptr)
  {
    TPropertyRef<T> ref = Ordinal(std::move(Name), pkSet, G, Setter(G, S));
    ref.Info().EnumType = &Elements;
    return ref;
  }
  template <class TGet, class TSet = std::nullptr_t>
  TPropertyRef<T> Float(std::string Name, TGet G, TSet S = nullptr)
  {
    return FloatKind(std::move(Name), pkFloat, G, Setter(G, S));
  }
  template <class TGet, class TSet = std::nullptr_t>
  TPropertyRef<T> DateTime(std::string Name, TGet G, TSet S = nullptr)
  {
    return FloatKind(std::move(Name), pkDateTime, G, Setter(G, S));
  }
  template <class TGet, class TSet = std::nullptr_t>
  TPropertyRef<T> String(std::string Name, TGet G, TSet S = nullptr)
  {
    TPropertyInfo& p = Add(std::move(Name), pkString);
    p.GetString = property_detail::Reader<T, std::string>(G);
    p.SetString = property_detail::Writer<T, const std::string&>(Setter(G, S));
    return TPropertyRef<T>(p);
  }
  // A nested object: an embedded member, a std::unique_ptr or raw pointer member, or a
  // getter giving a pointer or reference. Loading fills the object in place.
  template <class TGet>
  TPropertyRef<T> Object(std::string Name, TGet G)
  {
    using U = property_detail::ObjectTypeOf<std::invoke_result_t<TGet, const T&>>;
    static_assert(std::is_base_of_v<TPersistentObject, U>, "Object needs a TPersistentObject");
    TPropertyInfo& p = Add(std::move(Name), pkObject);
    p.ObjectClass = &U::StaticClassInfo();
    p.GetConstObject = [G](const TPersistentObject& o) -> const TPersistentObject* {
      return property_detail::AsObjectPointer(std::invoke(G, static_cast<const T&>(o)));
    };
    p.GetObject = [G](TPersistentObject& o) -> TPersistentObject* {
      return property_detail::AsObjectPointer(std::invoke(G, static_cast<const T&>(o)));
    };
    return TPropertyRef<T>(p);
  }
  TPropertyRef<T> StringList(std::string Name, std::vector<std::string> T::*Field)
  {
    TPropertyInfo& p = Add(std::move(Name), pkStringList);
    p.GetStrings = [Field](TPersistentObject& o) { return &(static_cast<T&>(o).*Field); };
    p.GetConstStrings = [Field](const TPersistentObject& o) { return &(static_cast<const T&>(o).*Field); };
    return TPropertyRef<T>(p);
  }
  // A list of owned items of class U; loading makes one new U per stored item.
  template <class U>
  TPropertyRef<T> ObjectList(std::string Name, std::vector<std::unique_ptr<U>> T::*Field, std::string ItemName = "Item")
  {
    static_assert(std::is_base_of_v<TPersistentObject, U>, "ObjectList needs TPersistentObject items");
    static_assert(std::is_default_constructible_v<U>, "ObjectList items are created by loading");
    TPropertyInfo& p = Add(std::move(Name), pkObjectList);
    p.ObjectClass = &U::StaticClassInfo();
    p.ItemName = std::move(ItemName);
    p.ListCount = [Field](const TPersistentObject& o) { return (static_cast<const T&>(o).*Field).size(); };
    p.ListItem = [Field](const TPersistentObject& o, size_t i) -> const TPersistentObject* {
      return (static_cast<const T&>(o).*Field)[i].get();
    };
    p.ListClear = [Field](TPersistentObject& o) { (static_cast<T&>(o).*Field).clear(); };
    p.ListAdd = [Field](TPersistentObject& o) -> TPersistentObject* {
      auto& list = static_cast<T&>(o).*Field;
      list.push_back(std::make_unique<U>());
      return list.back().get();
    };
    return TPropertyRef<T>(p);
  }

private:
  // A field gives its own setter unless one is named.
  template <class TGet, class TSet>
  static auto Setter(TGet G, TSet S)
  {
    if constexpr (std::is_null_pointer_v<TSet> && property_detail::IsField<TGet>)
      return G;
    else
      return S;
  }
  TPropertyInfo& Add(std::string Name, TPropertyKind Kind)
  {
    FOut.emplace_back();
    FOut.back().Name = std::move(Name);
    FOut.back().Kind = Kind;
    return FOut.back();
  }
  template <class TGet, class TSet>
  TPropertyRef<T> Ordinal(std::string Name, TPropertyKind Kind, TGet G, TSet S)
  {
    TPropertyInfo& p = Add(std::move(Name), Kind);
    p.GetOrdinal = property_detail::Reader<T, int64_t>(G);
    p.SetOrdinal = property_detail::Writer<T, int64_t>(S);
    return TPropertyRef<T>(p);
  }
  template <class TGet, class TSet>
  TPropertyRef<T> FloatKind(std::string Name, TPropertyKind Kind, TGet G, TSet S)
  {
    TPropertyInfo& p = Add(std::move(Name), Kind);
    p.GetFloat = property_detail::Reader<T, double>(G);
    p.SetFloat = property_detail::Writer<T, double>(S);
    return TPropertyRef<T>(p);
  }

  std::vector<TPropertyInfo>& FOut;
};

template <class Class, class Parent>
const TClassInfo& TClassInfo::Describe(const char* Name)
{
  static_assert(std::is_base_of_v<Parent, Class>, "KD_PERSISTENT: Parent must be a base of Class");
  static const TClassInfo info = [&] {
    std::vector<TPropertyInfo> own;
    TPropertyTableBuilder<Class> builder(own);
    if constexpr (requires { Class::DescribeProperties(builder); })
      Class::DescribeProperties(builder);
    std::unique_ptr<TPersistentObject> (*create)() = nullptr;
    if constexpr (std::is_default_constructible_v<Class> && !std::is_abstract_v<Class>)
      create = [] { return std::unique_ptr<TPersistentObject>(new Class()); };
    return TClassInfo(Name, &Parent::StaticClassInfo(), typeid(Class), std::move(own), create);
  }();
  return info;
}
