// Editable properties of a set of scene objects at once. A property class is a class
// reference (TObjectPropertyClassInfo) whose class-level operations read and write the
// value of one object, so that an undo record can keep the class and re-apply values
// after the property instance is gone. An instance stands for the selected objects:
// it merges their values into one (empty when they disagree) and writes a new value
// to all of them.
#pragma once

#include "persistence/Variant.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class TObject3D;
class TObjectProperty;
class TRenderer;
class TXBSNode;
struct T3DClassInfo;

enum TPropertyUndoMode { pumNone, pumValue, pumData };

using TObjectPropertyNotify = std::function<void(TObjectProperty* Prop)>;

// The class-level operations of a property class. One constant instance per class;
// Create is the virtual constructor of its instances.
class TObjectPropertyClassInfo {
public:
  explicit TObjectPropertyClassInfo(const char* AClassName) : FClassName(AClassName) {}
  TObjectPropertyClassInfo(const TObjectPropertyClassInfo&) = delete;
  TObjectPropertyClassInfo& operator=(const TObjectPropertyClassInfo&) = delete;
  virtual ~TObjectPropertyClassInfo() = default;

  const char* ClassName() const { return FClassName; }

  virtual std::unique_ptr<TObjectProperty> Create() const = 0;
  // The caption; empty in the base.
  virtual std::string GetName() const { return {}; }
  virtual bool Support(TObject3D* /*Obj*/) const { return false; }
  // Support holds for every object (true for none).
  bool SupportObjects(const std::vector<TObject3D*>& ObjList) const;
  virtual bool SupportList(TObject3D* /*Obj*/, std::vector<std::string>& /*List*/) const { return false; }
  virtual TVariant GetValue(TObject3D* /*Obj*/) const { return {}; }
  virtual TVariant GetValue2(TObject3D* Obj, const TVariant& /*PropData*/) const { return GetValue(Obj); }
  virtual void SetValue(TObject3D* /*Obj*/, const TVariant& /*Value*/) const {}
  virtual void SetValue2(TObject3D* Obj, const TVariant& /*PropData*/, const TVariant& Value) const
  {
    SetValue(Obj, Value);
  }
  // Puts back a value that GetValue2 read before, as it was: the undo history restores
  // values through it. The base writes it with SetValue2.
  virtual void RestoreValue2(TObject3D* Obj, const TVariant& PropData, const TVariant& Value) const
  {
    SetValue2(Obj, PropData, Value);
  }
  // Whether the class writes values at all (it overrides SetValue or SetValue2); a
  // class that does not is read-only.
  virtual bool WritesValues() const { return false; }

private:
  const char* FClassName;
};

using TObjectPropertyClass = const TObjectPropertyClassInfo*;

class TObjectProperty {
public:
  TObjectProperty() = default;
  TObjectProperty(const TObjectProperty&) = delete;
  TObjectProperty& operator=(const TObjectProperty&) = delete;
  virtual ~TObjectProperty() = default;

  // A nested property of Owner of class Cls: it takes Owner's objects and events and
  // joins Owner's nested list, which owns it.
  static TObjectProperty* CreateNested(TObjectPropertyClass Cls, TObjectProperty* Owner);

  virtual TObjectPropertyClass ClassType() const = 0;

  // The variant type of the first object's value; 0 without objects.
  virtual uint16_t GetValueType();
  virtual void BuildNestedProps();
  // The merged value: Null without objects, empty when the objects disagree or have no
  // value, else the common value.
  virtual TVariant GetValue();
  virtual bool GetReadOnly() { return !ClassType()->WritesValues(); }
  virtual bool GetDisableEditor() { return false; }
  // Writes NewValue to every object unless the merged value already equals it.
  virtual void SetValue(const TVariant& NewValue);
  virtual std::string GetName() { return ClassType()->GetName(); }
  virtual void Add(TObject3D* Obj) { FObjects.push_back(Obj); }
  virtual bool HasNestedProps() { return PropCount() > 0; }
  virtual void AdvancedDraw3D(TRenderer* /*Render*/) {}

  TVariant Value() { return GetValue(); }
  std::string Name() { return GetName(); }
  bool ReadOnly() { return GetReadOnly(); }
  uint16_t ValueType() { return GetValueType(); }

  const std::vector<TObject3D*>& ObjectList() const { return FObjects; }
  int Count() const { return static_cast<int>(FObjects.size()); }
  TObject3D* GetObjects(int Index) const { return FObjects.at(static_cast<size_t>(Index)); }
  TObject3D* FirstObject() const { return FObjects.empty() ? nullptr : FObjects.front(); }
  void AddList(const std::vector<TObject3D*>& List);
  void AssignObjects(const TObjectProperty& Src) { AddList(Src.FObjects); }
  // Every object is of ObjClass or a descendant (true for none).
  bool CheckObjClass(const T3DClassInfo* ObjClass) const;

  const TVariant& PropData() const { return FPropData; }
  void SetPropData(const TVariant& Value) { FPropData = Value; }
  TPropertyUndoMode UndoMode() const { return FUndoMode; }

  const TObjectPropertyNotify& OnChanging() const { return FOnChanging; }
  const TObjectPropertyNotify& OnChanged() const { return FOnChanged; }
  // Also set on every nested property, recursively.
  void SetOnChanging(const TObjectPropertyNotify& Value);
  void SetOnChanged(const TObjectPropertyNotify& Value);

  // Nested properties, built on first count.
  int PropCount();
  TObjectProperty* GetProperties(int Index);
  bool ContainsProps();

  // Sets the value of every object, without comparing and without events.
  void ApplyValue(const TVariant& Value);
  void Changed();

  static bool EqualProp(TObjectProperty* Prop1, TObjectProperty* Prop2);

protected:
  void SetUndoMode(TPropertyUndoMode Value) { FUndoMode = Value; }
  // The nested list, made when missing; the base BuildNestedProps frees it.
  std::vector<std::unique_ptr<TObjectProperty>>& NestedList();
  void FreeNestedProps() { FNestedProps.reset(); }

private:
  std::vector<TObject3D*> FObjects;
  TObjectPropertyNotify FOnChanging, FOnChanged;
  TVariant FPropData;
  TVariant FContainsProp;
  TPropertyUndoMode FUndoMode = pumValue;
  std::unique_ptr<std::vector<std::unique_ptr<TObjectProperty>>> FNestedProps;
};

// Same variant type, or both ordinal, and equal by value.
bool SamePropertyValue(const TVariant& A, const TVariant& B);

// Fills a user's text with one text argument by the rules of the standard Format for
// a single string argument: "%%" and "%s" with optional index "0:", "-", width and
// precision. Any other specifier, or one that needs a second argument, raises
// EConvertError with Format's message. The text never reaches a printf-style routine.
std::string FormatWithOneText(std::string_view Fmt, std::string_view Arg);

// The position number of a scene object.
class TObj3DArtPosProperty : public TObjectProperty {
public:
  class TClassInfo : public TObjectPropertyClassInfo {
  public:
    TClassInfo() : TObjectPropertyClassInfo("TObj3DArtPosProperty") {}
    std::unique_ptr<TObjectProperty> Create() const override { return std::make_unique<TObj3DArtPosProperty>(); }
    std::string GetName() const override;
    // Scene objects other than layers, light sources and model limits.
    bool Support(TObject3D* Obj) const override;
    TVariant GetValue(TObject3D* Obj) const override;
    // A text is a pattern of the new number ("%s" stands for the present one); any
    // other value clears the number. A bad pattern raises EConvertError and keeps it.
    void SetValue(TObject3D* Obj, const TVariant& Value) const override;
    // A number read before is put back as it is, not taken as a pattern.
    void RestoreValue2(TObject3D* Obj, const TVariant& PropData, const TVariant& Value) const override;
    bool WritesValues() const override { return true; }
  };
  static const TClassInfo ClassInfo;
  TObjectPropertyClass ClassType() const override { return &ClassInfo; }
};

// The property classes known by class name, each with a visibility flag.
class TRegisteredPropertiesList {
public:
  TRegisteredPropertiesList() = default;
  TRegisteredPropertiesList(const TRegisteredPropertiesList&) = delete;
  TRegisteredPropertiesList& operator=(const TRegisteredPropertiesList&) = delete;

  void RegisterProperty(TObjectPropertyClass PropClass);
  int Count() const;
  TObjectPropertyClass GetProperties(int Index) const;
  bool GetVisibleProperties(int Index) const;
  void SetVisibleProperties(int Index, bool Value);
  // The class names with their classes, sorted without regard to case.
  std::vector<std::pair<std::string, TObjectPropertyClass>> GetSearchList() const;
  // The registered class of that name (case-insensitive); null when none.
  TObjectPropertyClass Find(std::string_view Name) const;
  void SaveToXBSState(TXBSNode* Node) const;
  // Only a node with exactly Count children is taken, by position.
  void LoadFromXBSState(TXBSNode* Node);

private:
  void BuildSearchList() const;

  // Registration and lookups may come from several threads.
  mutable std::mutex FLock;
  std::vector<TObjectPropertyClass> FList;
  std::vector<bool> FVisibleProps;
  mutable std::vector<std::pair<std::string, TObjectPropertyClass>> FSearchList;
  mutable bool FSearchListValid = false;
};

// The one registry of the program; it starts empty.
TRegisteredPropertiesList& RegisteredProperties();
TObjectPropertyClass FindPropertyClass(std::string_view Name);
