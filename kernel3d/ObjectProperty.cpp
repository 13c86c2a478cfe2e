/*
 * Reads and writes one property over a set of objects at once. A TObjectProperty asks its class
 * info for each object's value, merges the answers in GetValue, and in SetValue writes to every
 * object between a changing and a changed notice. Nested properties are built on demand and start
 * with their owner's objects and callbacks. Property classes are registered in a shared list,
 * guarded by a lock, that pairs each with a visibility flag and keeps a name-sorted cache for
 * lookups, rebuilt after a registration.
 */
#include "kernel3d/ObjectProperty.h"

#include "services/Format.h"

#include "kernel3d/Layer3D.h"
#include "kernel3d/LightSource.h"
#include "kernel3d/Object3D.h"
#include "persistence/XBSNode.h"
#include "services/Format.h"
#include "services/Localization.h"
#include "services/NumberText.h"
#include "services/Utf8.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace {

bool IsOrdinal(const TVariant& V) { return V.IsInteger() || V.VarType() == varBoolean; }
bool IsNumeric(const TVariant& V) { return IsOrdinal(V) || V.IsFloat(); }

// Whether a later object's value differs from the first value V.
bool DiffersFrom(const TVariant& V, const TVariant& Other)
{
  // For a float first value, a later integer or boolean may still match, and gaps under 0.001 are
  // ignored: 10.0 and 10.0004 agree, 10.0 and 10.002 differ. The numeric test comes first so that
  // AsFloat is not asked of text.
  if (V.IsFloat()) {
    return !IsNumeric(Other) || std::fabs(V.AsFloat() - Other.AsFloat()) >= 0.001;
  }
  return Other.VarType() != V.VarType() || !VarEquals(V, Other);
}

std::string LowerAscii(std::string_view S)
{
  std::string r(S);
  for (char& c : r) {
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return r;
}


} // namespace

bool SamePropertyValue(const TVariant& A, const TVariant& B)
{
  return (A.VarType() == B.VarType() || (IsOrdinal(A) && IsOrdinal(B))) && VarEquals(A, B);
}

std::string FormatWithOneText(std::string_view Fmt, std::string_view Arg)
{
  // Our own Format, never printf: with one text argument any other specifier, or a
  // second argument, raises its formatting error.
  return Format(Fmt, {TFormatArg(Arg)});
}

// --- TObjectPropertyClassInfo -------------------------------------------------------

bool TObjectPropertyClassInfo::SupportObjects(const std::vector<TObject3D*>& ObjList) const
{
  return std::all_of(ObjList.begin(), ObjList.end(), [this](TObject3D* o) { return Support(o); });
}

// --- TObjectProperty ----------------------------------------------------------------

TObjectProperty* TObjectProperty::CreateNested(TObjectPropertyClass Cls, TObjectProperty* Owner)
{
  std::unique_ptr<TObjectProperty> prop = Cls->Create();
  prop->AssignObjects(*Owner);
  prop->FOnChanging = Owner->FOnChanging;
  prop->FOnChanged = Owner->FOnChanged;
  TObjectProperty* result = prop.get();
  // The list owns the property by pointer, so the returned address stays valid as the list grows
  // and dies when BuildNestedProps resets it.
  Owner->NestedList().push_back(std::move(prop));
  return result;
}

std::vector<std::unique_ptr<TObjectProperty>>& TObjectProperty::NestedList()
{
  if (!FNestedProps) {
    FNestedProps = std::make_unique<std::vector<std::unique_ptr<TObjectProperty>>>();
  }
  return *FNestedProps;
}

uint16_t TObjectProperty::GetValueType()
{
  if (FObjects.empty()) {
    return 0;
  }
  return ClassType()->GetValue2(FObjects.front(), FPropData).VarType();
}

void TObjectProperty::BuildNestedProps() { FNestedProps.reset(); }

// Merges the objects' values: Null with no objects, empty when they disagree or none has a value,
// else the first usable value. Null, 5, Null, 5 gives 5, and 5, 7 gives empty. Nulls are passed
// over anywhere, but an empty value after the first usable one counts as a difference.
TVariant TObjectProperty::GetValue()
{
  if (FObjects.empty()) {
    return TVariant::Null();
  }
  TObjectPropertyClass cls = ClassType();
  size_t i = 0;
  TVariant v;
  for (; i < FObjects.size(); ++i) {
    v = cls->GetValue2(FObjects[i], FPropData);
    if (!v.IsEmpty() && !v.IsNull()) {
      break;
    }
  }
  if (i == FObjects.size()) {
    return {};
  }
  for (++i; i < FObjects.size(); ++i) {
    const TVariant other = cls->GetValue2(FObjects[i], FPropData);
    if (other.IsNull()) {
      continue;
    }
    if (DiffersFrom(v, other)) {
      return {};
    }
  }
  return v;
}

void TObjectProperty::SetValue(const TVariant& NewValue)
{
  if (SamePropertyValue(GetValue(), NewValue)) {
    return;
  }
  if (FOnChanging) {
    FOnChanging(this);
  }
  try {
    ApplyValue(NewValue);
  } catch (...) {
    // Objects are written one by one with no rollback, so a throw may leave some changed;
    // listeners still get the closing notice.
    Changed();
    throw;
  }
  Changed();
}

void TObjectProperty::AddList(const std::vector<TObject3D*>& List)
{
  FObjects.reserve(FObjects.size() + List.size());
  for (TObject3D* o : List) {
    Add(o);
  }
}

bool TObjectProperty::CheckObjClass(const T3DClassInfo* ObjClass) const
{
  return std::all_of(FObjects.begin(), FObjects.end(), [ObjClass](TObject3D* o) { return o->InheritsFrom(ObjClass); });
}

void TObjectProperty::SetOnChanging(const TObjectPropertyNotify& Value)
{
  FOnChanging = Value;
  // Nested properties copied the callback when they were created, so those already built must be
  // updated as well.
  if (FNestedProps) {
    for (auto& p : *FNestedProps) {
      p->SetOnChanging(Value);
    }
  }
}

void TObjectProperty::SetOnChanged(const TObjectPropertyNotify& Value)
{
  FOnChanged = Value;
  if (FNestedProps) {
    for (auto& p : *FNestedProps) {
      p->SetOnChanged(Value);
    }
  }
}

int TObjectProperty::PropCount()
{
  // A null list means not built yet. The base BuildNestedProps leaves it null, which gives 0 and
  // another attempt at the next call.
  if (!FNestedProps) {
    BuildNestedProps();
  }
  return FNestedProps ? static_cast<int>(FNestedProps->size()) : 0;
}

TObjectProperty* TObjectProperty::GetProperties(int Index)
{
  // PropCount also builds the list, which makes the dereference below valid.
  if (Index < 0 || Index >= PropCount()) {
    throw ERangeError("Property index out of range (" + std::to_string(Index) + ")");
  }
  return (*FNestedProps)[static_cast<size_t>(Index)].get();
}

bool TObjectProperty::ContainsProps()
{
  if (FContainsProp.IsEmpty()) {
    FContainsProp = TVariant(HasNestedProps());
  }
  return FContainsProp.AsBool();
}

void TObjectProperty::ApplyValue(const TVariant& Value)
{
  TObjectPropertyClass cls = ClassType();
  for (TObject3D* o : FObjects) {
    cls->SetValue2(o, FPropData, Value);
  }
}

void TObjectProperty::Changed()
{
  if (FOnChanged) {
    FOnChanged(this);
  }
}

bool TObjectProperty::EqualProp(TObjectProperty* Prop1, TObjectProperty* Prop2)
{
  // Compares class, property data and the nested tree, not the objects' values; counting builds
  // nested lists as a side effect.
  if (Prop1->ClassType() != Prop2->ClassType() || !SamePropertyValue(Prop1->FPropData, Prop2->FPropData) ||
      Prop1->ContainsProps() != Prop2->ContainsProps()) {
    return false;
  }
  const int n = Prop1->PropCount();
  if (n != Prop2->PropCount()) {
    return false;
  }
  for (int i = 0; i < n; ++i) {
    if (!EqualProp(Prop1->GetProperties(i), Prop2->GetProperties(i))) {
      return false;
    }
  }
  return true;
}

// --- TObj3DArtPosProperty -----------------------------------------------------------

const TObj3DArtPosProperty::TClassInfo TObj3DArtPosProperty::ClassInfo;

std::string TObj3DArtPosProperty::TClassInfo::GetName() const { return TranslateText("Позиция"); }

bool TObj3DArtPosProperty::TClassInfo::Support(TObject3D* Obj) const
{
  // Model limits belong to the furniture layer; they are the objects that carry the
  // limits flag.
  return Obj && Obj->ClassType() != &TLayer3D::ClassInfo && Obj->ClassType() != &TLightSource::ClassInfo &&
         !Obj->HasFlag(o3fLimits);
}

TVariant TObj3DArtPosProperty::TClassInfo::GetValue(TObject3D* Obj) const { return TVariant(Obj->ArtPos()); }

void TObj3DArtPosProperty::TClassInfo::SetValue(TObject3D* Obj, const TVariant& Value) const
{
  // Text is a template that takes the object's present position as its argument, so one value can
  // extend many different positions; text without a specifier simply replaces them. A value that
  // is not text clears the position.
  if (Value.IsText()) {
    Obj->SetArtPos(FormatWithOneText(Value.TextValue(), Obj->ArtPos()));
  } else {
    Obj->SetArtPos({});
  }
}

void TObj3DArtPosProperty::TClassInfo::RestoreValue2(TObject3D* Obj, const TVariant& /*PropData*/,
                                                     const TVariant& Value) const
{
  // The saved text is written back as it is; passing it through the formatting of SetValue could
  // alter it or raise an error.
  Obj->SetArtPos(Value.IsText() ? Value.TextValue() : std::string());
}

// --- TRegisteredPropertiesList ------------------------------------------------------

void TRegisteredPropertiesList::RegisterProperty(TObjectPropertyClass PropClass)
{
  std::lock_guard lock(FLock);
  FSearchListValid = false;
  FSearchList.clear();
  // Both vectors grow together, as an index must name the same class in each; a new class starts
  // visible.
  FList.push_back(PropClass);
  FVisibleProps.push_back(true);
}

int TRegisteredPropertiesList::Count() const
{
  std::lock_guard lock(FLock);
  return static_cast<int>(FList.size());
}

TObjectPropertyClass TRegisteredPropertiesList::GetProperties(int Index) const
{
  std::lock_guard lock(FLock);
  return FList.at(static_cast<size_t>(Index));
}

bool TRegisteredPropertiesList::GetVisibleProperties(int Index) const
{
  std::lock_guard lock(FLock);
  return FVisibleProps.at(static_cast<size_t>(Index));
}

void TRegisteredPropertiesList::SetVisibleProperties(int Index, bool Value)
{
  std::lock_guard lock(FLock);
  FVisibleProps.at(static_cast<size_t>(Index)) = Value;
}

// Must be called with FLock held, since it fills the shared cache without locking.
void TRegisteredPropertiesList::BuildSearchList() const
{
  if (FSearchListValid) {
    return;
  }
  FSearchList.clear();
  for (TObjectPropertyClass c : FList) {
    FSearchList.emplace_back(c->ClassName(), c);
  }
  // Names equal apart from case keep registration order, so Find returns the one registered first.
  std::stable_sort(FSearchList.begin(), FSearchList.end(),
                   [](const auto& a, const auto& b) { return LowerAscii(a.first) < LowerAscii(b.first); });
  FSearchListValid = true;
}

std::vector<std::pair<std::string, TObjectPropertyClass>> TRegisteredPropertiesList::GetSearchList() const
{
  std::lock_guard lock(FLock);
  BuildSearchList();
  // A copy, so the caller can walk it after the lock is released.
  return FSearchList;
}

TObjectPropertyClass TRegisteredPropertiesList::Find(std::string_view Name) const
{
  std::lock_guard lock(FLock);
  BuildSearchList();
  const std::string key = LowerAscii(Name);
  auto it = std::lower_bound(FSearchList.begin(), FSearchList.end(), key,
                             [](const auto& e, const std::string& k) { return LowerAscii(e.first) < k; });
  // lower_bound gives the first name not below the key, which may be another name: looking for b
  // among a and c lands on c.
  return (it != FSearchList.end() && LowerAscii(it->first) == key) ? it->second : nullptr;
}

void TRegisteredPropertiesList::SaveToXBSState(TXBSNode* Node) const
{
  std::lock_guard lock(FLock);
  Node->NodesClear();
  for (size_t i = 0; i < FList.size(); ++i) {
    Node->NodeNew(FList[i]->ClassName())->SetAsBool(FVisibleProps[i]);
  }
}

void TRegisteredPropertiesList::LoadFromXBSState(TXBSNode* Node)
{
  std::lock_guard lock(FLock);
  // Flags are matched by position in registration order, not by node name, so a different count
  // leaves the current flags alone: 3 saved for 4 classes are ignored.
  if (!Node || Node->Count() != static_cast<int>(FList.size())) {
    return;
  }
  for (int i = 0; i < Node->Count(); ++i) {
    FVisibleProps[static_cast<size_t>(i)] = Node->GetNode(i)->GetAsBool();
  }
}

TRegisteredPropertiesList& RegisteredProperties()
{
  // Built at the first call, so classes can register during static initialisation whatever order
  // the files are initialised in.
  static TRegisteredPropertiesList list;
  return list;
}

TObjectPropertyClass FindPropertyClass(std::string_view Name) { return RegisteredProperties().Find(Name); }
