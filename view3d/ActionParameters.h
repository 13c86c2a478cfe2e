// Parameter tree of the interactive commands, i.e. what a command puts in its option
// panel. Nodes are TScriptOption; the root TScriptOptions carries the host-supplied hooks
// (choosing and defaulting materials, formatting numbers, factories) and the events the
// panel subscribes to. Values persist to XML elements, XBS nodes, option files, or a
// packed XBS image inside a node. Option kinds live in view3d/ScriptOptionKinds.h and
// view3d/ScriptFurnitureOption.h.
#pragma once

#include "persistence/Variant.h"
#include "platform/Color.h"

#include <pugixml.hpp>

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

class TXBSNode;
class IFurnMaterial;
class IButtMaterial;
class TCommandFurnitureValue;

class TScriptOption;
class TScriptOptions;
class TScriptLabelOption;
class TScriptOptionGroup;
class TScriptSeparatorOption;
class TScriptStrOption;
class TScriptBoolOption;
class TScriptNumberOption;
class TScriptSelectorOption;
class TScriptComboOption;
class TScriptButtonOption;
class TScriptMaterialOption;
class TScriptButtMaterialOption;
class TScriptFurnitureOption;
class TScriptColorOption;

// Bad arguments given to the tree (an invalid path).
KD_DECLARE_EXCEPTION(EScriptOptionError, Exception);

// --- weak pointers ----------------------------------------------------------------------

class TWeakPtr;
// Held by reference count; Valid turns false when the object is destroyed.
using IWeakPtr = std::shared_ptr<TWeakPtr>;

// An object that weak pointers may watch: destroying it clears their values.
class TWeakObject {
public:
  TWeakObject() = default;
  TWeakObject(const TWeakObject&) = delete;
  TWeakObject& operator=(const TWeakObject&) = delete;
  virtual ~TWeakObject();

  IWeakPtr NewWeakPtr();

private:
  friend class TWeakPtr;
  // The pointers watching the object, made on first use; not owned.
  std::unique_ptr<std::vector<TWeakPtr*>> FWeakPointers;
};

class TWeakPtr {
public:
  // Registers with Value (nullptr: an invalid pointer).
  explicit TWeakPtr(TWeakObject* Value);
  ~TWeakPtr();
  TWeakPtr(const TWeakPtr&) = delete;
  TWeakPtr& operator=(const TWeakPtr&) = delete;

  // Unregisters from the object and clears the value.
  void Release();
  bool Valid() const { return FValue != nullptr; }
  TWeakObject* GetValue() const { return FValue; }
  TWeakObject* Value() const { return FValue; }

private:
  friend class TWeakObject;
  TWeakObject* FValue;
};

// --- callbacks --------------------------------------------------------------------------

using TOptionEvent = std::function<void(TScriptOption* Sender)>;
using TOptionsNotifyEvent = std::function<void(TScriptOptions* Sender)>;

// A callable supplied by a script: invoked with the option as its single argument.
class ICallableMethod {
public:
  virtual ~ICallableMethod() = default;
  virtual void Invoke(TScriptOption* Argument) = 0;
};

// Either a bound callback or a script's callable; the callback wins when both are set.
struct TOptionCallback {
  TOptionEvent Event;
  std::shared_ptr<ICallableMethod> Callable;

  TOptionCallback() = default;
  // Implicit, so that a callback is assigned as the event it wraps.
  template <class F, class = std::enable_if_t<std::is_invocable_v<F&, TScriptOption*> &&
                                              !std::is_same_v<std::decay_t<F>, TOptionCallback>>>
  TOptionCallback(F&& AEvent) : Event(std::forward<F>(AEvent))
  {
  }
  static TOptionCallback Create(TOptionEvent AEvent) { return TOptionCallback(std::move(AEvent)); }
  void SetCallable(std::shared_ptr<ICallableMethod> Calla) { Callable = std::move(Calla); }
  bool Assigned() const { return static_cast<bool>(Event) || Callable != nullptr; }
  // Works on copies, so a callback may free the option that holds this record.
  void Call(TScriptOption* Sender) const;
};

// --- layout -----------------------------------------------------------------------------

struct TScriptMargins {
  int Left = 0;
  int Right = 0;
  int Top = 0;
  int Bottom = 0;
  friend bool operator==(const TScriptMargins&, const TScriptMargins&) = default;
};

inline constexpr TScriptMargins DefaultScriptMargins{3, 3, 3, 3};

class TScriptOptionLayout;
using TLayoutNotifyEvent = std::function<void(TScriptOptionLayout* Sender)>;

// Where the panel places an option. Every setter but those of the names raises
// OnLayoutChanged.
class TScriptOptionLayout {
public:
  int Width() const { return FWidth; }
  int Top() const { return FTop; }
  int Height() const { return FHeight; }
  int Left() const { return FLeft; }
  // Left + Width, -1 while Left < 0.
  int Right() const { return FLeft < 0 ? -1 : FLeft + FWidth; }
  // Top + Height, -1 while Top < 0.
  int Bottom() const { return FTop < 0 ? -1 : FTop + FHeight; }
  const std::string& Name() const { return FName; }
  const std::string& FullName() const { return FFullName; }
  int Align() const { return FAlign; }
  const TScriptMargins& Margins() const { return FMargins; }
  bool AlignWithMargins() const { return FAlignWithMargins; }
  int Alignment() const { return FAlignment; }
  bool WordWrap() const { return FWordWrap; }

  void SetWidth(int Value);
  void SetTop(int Value);
  void SetHeight(int Value);
  void SetLeft(int Value);
  void SetName(std::string Value) { FName = std::move(Value); }
  void SetFullName(std::string Value) { FFullName = std::move(Value); }
  void SetAlign(int Value);
  void SetMargins(const TScriptMargins& Value);
  void SetAlignWithMargins(bool Value);
  void SetAlignment(int Value);
  void SetWordWrap(bool Value);

  TLayoutNotifyEvent OnLayoutChanged;

private:
  void Changed();

  int FWidth = 0;
  int FTop = 0;
  int FHeight = 0;
  int FLeft = 0;
  std::string FName;
  int FAlign = 0;
  TScriptMargins FMargins = DefaultScriptMargins;
  bool FAlignWithMargins = false;
  int FAlignment = 0;
  bool FWordWrap = false;
  std::string FFullName;
};

// --- options ----------------------------------------------------------------------------

// $1FFFFFFF: no colour of its own.
inline constexpr TColor OptionColorNotSet = 0x1FFFFFFF;

class TScriptOption : public TWeakObject {
public:
  // A child shares its owner's root; without an owner the option is a root itself.
  explicit TScriptOption(TScriptOption* AOwner);
  ~TScriptOption() override;

  // Stored forms. WriteDefaults false leaves out the attributes equal to their defaults
  // (option files are written so).
  virtual void SaveTo(pugi::xml_node Node, bool WriteDefaults = true) const;
  virtual void LoadFrom(const pugi::xml_node& Node);
  virtual void SaveToXBS(TXBSNode* Node) const;
  virtual void LoadFromXBS(const TXBSNode* Node);
  virtual std::string ValueToString() const { return {}; }
  // Frees all children.
  virtual void Clear();

  // Building: each appends a new child, named and valued, and raises the structure change.
  TScriptLabelOption* NewLabel(const TVariant& Name);
  TScriptOptionGroup* NewGroup(const TVariant& Name);
  TScriptSeparatorOption* NewSeparator();
  TScriptOptionGroup* NewImage(const TVariant& Name, const std::string& Image);
  TScriptStrOption* NewString(const TVariant& Name, const std::string& Value);
  TScriptBoolOption* NewBool(const TVariant& Name, bool Value);
  TScriptNumberOption* NewNumber(const TVariant& Name, double Value);
  TScriptSelectorOption* NewSelector(const TVariant& Name, const std::string& Value);
  // Value: the items, one a line; the first is selected when there is one.
  TScriptComboOption* NewCombo(const TVariant& Name, const std::string& Value);
  TScriptButtonOption* NewButton(const std::string& Caption);
  TScriptMaterialOption* NewMaterial(const TVariant& Name);
  TScriptButtMaterialOption* NewButt(const TVariant& Name);
  TScriptFurnitureOption* NewFurniture(const TVariant& Name);
  TScriptColorOption* NewColor(const TVariant& Name, TColor Value);

  // Removes the option from its owner's children (or pop-up or drop-down slot) and
  // frees it; raises nothing. A root is deleted, so only a root made with new and owned
  // by nothing else may do this.
  void DeleteSelf();
  bool IsEnabled() const;
  bool IsVisible() const;
  // Validates every child, then the option's own value; true when all passed.
  bool Validate();
  void SetLayout(int ALeft, int ATop, int AWidth, int AHeight);
  void SetMargins(int ALeft, int ARight, int ATop, int ABottom);
  // An XML file with the root "Options"; the name is resolved by the root's AbsolutePath.
  void Save(const std::string& FileName) const;
  // False when the file cannot be read; other errors (no XML) raise EScriptOptionError.
  bool Load(const std::string& FileName);

  TScriptOptions* Options() const { return FOptions; }
  TScriptOption* Owner() const { return FOwner; }
  int Count() const { return static_cast<int>(FChildren.size()); }
  // Raises ERangeError outside 0..Count-1.
  TScriptOption* Items(int Index) const { return GetItems(Index); }
  TScriptOption* GetItems(int Index) const;

  bool HasLayout() const { return FLayout != nullptr; }
  // Made on first use.
  TScriptOptionLayout* Layout();
  int Align() const;
  void SetAlign(int Value) { Layout()->SetAlign(Value); }
  int Alignment() const;
  void SetAlignment(int Value) { Layout()->SetAlignment(Value); }
  bool AlignWithMargins() const;
  void SetAlignWithMargins(bool Value) { Layout()->SetAlignWithMargins(Value); }
  TScriptMargins Margins() const;
  void SetMargins(const TScriptMargins& Value) { Layout()->SetMargins(Value); }

  int Tag() const { return FTag; }
  void SetTag(int Value) { FTag = Value; }
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value);
  const TVariant& Name() const { return FName; }
  void SetName(const TVariant& Value);
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool Value) { FReadOnly = Value; }
  bool Visible() const { return FVisible; }
  void SetVisible(bool Value);
  bool ChildrenEnabled() const { return FChildrenEnabled; }
  void SetChildrenEnabled(bool Value);
  bool Store() const { return FStore; }
  void SetStore(bool Value) { FStore = Value; }
  bool Expanded() const { return FExpanded; }
  void SetExpanded(bool Value);
  void* TagObject() const { return FTagObject; }
  void SetTagObject(void* Value) { FTagObject = Value; }
  bool HasPopupMenu() const { return FPopupMenu != nullptr; }
  bool HasDropDownMenu() const { return FDropDownMenu != nullptr; }
  // Trees of their own (owner: this option), made on first use.
  TScriptOption* PopupMenu();
  TScriptOption* DropDownMenu();
  // The owner's colour while the option has none of its own.
  TColor BackColor() const;
  void SetBackColor(TColor Value);
  bool NameEditable() const { return FNameEditable; }
  void SetNameEditable(bool Value) { FNameEditable = Value; }
  bool ValueValid() const { return FValueValid; }
  void SetValueValid(bool Value) { FValueValid = Value; }

  TOptionCallback OnChange;
  TOptionCallback OnActivate;
  TOptionCallback OnDeactivate;
  TOptionCallback OnValueChange;
  TOptionCallback OnValueValidate;

protected:
  // After a change of caption, items, layout or value: OnChange of the option and of
  // each owner in turn, then the root's OnValueChange once; nothing while the root
  // is updating.
  void DoChange();
  // After a setter changed the value: validation and OnValueChange, then DoChange.
  void DoValueChange();
  // The root's OnStructureChange, updating or not.
  void StructureChanged();
  // Appends a made child and raises the structure change.
  template <class T>
  T* AddChild(std::unique_ptr<T> Child);
  // The option's own value validation.
  void ValidateValue();

  // XML attribute and XBS value helpers shared by the kinds.
  static void WriteXmlBool(pugi::xml_node Node, const char* Name, bool Value, bool Default, bool WriteDefaults);
  static void WriteXmlString(pugi::xml_node Node, const char* Name, const std::string& Value,
                             const std::string& Default, bool WriteDefaults);
  static void WriteXmlInt(pugi::xml_node Node, const char* Name, int Value, int Default, bool WriteDefaults);
  static void WriteXmlFloat(pugi::xml_node Node, const char* Name, double Value, double Default, bool WriteDefaults);
  static bool ReadXmlBool(const pugi::xml_node& Node, const char* Name, bool Default);
  static std::string ReadXmlString(const pugi::xml_node& Node, const char* Name);
  static int ReadXmlInt(const pugi::xml_node& Node, const char* Name, int Default);
  static double ReadXmlFloat(const pugi::xml_node& Node, const char* Name, double Default);

  TScriptOptions* FOptions;
  std::unique_ptr<TScriptOptionLayout> FLayout;
  std::vector<std::unique_ptr<TScriptOption>> FChildren;
  TScriptOption* FOwner;
  int FTag = 0;
  bool FEnabled = true;
  TVariant FName;
  bool FReadOnly = false;
  bool FVisible = true;
  bool FChildrenEnabled = true;
  bool FStore = true;
  bool FExpanded = true;
  void* FTagObject = nullptr;
  std::unique_ptr<TScriptOption> FPopupMenu;
  std::unique_ptr<TScriptOption> FDropDownMenu;
  TColor FBackColor = OptionColorNotSet;
  bool FNameEditable = false;
  bool FValueValid = true;

private:
  void LayoutChanged();
};

// The root of a tree: the hooks a host overrides and the events of the panel.
class TScriptOptions : public TScriptOption {
public:
  // ACurrentPath: the folder relative file names are resolved against.
  explicit TScriptOptions(std::string ACurrentPath = {});
  ~TScriptOptions() override;

  // A sheet material "ДСП 16", 16 thick.
  virtual std::shared_ptr<IFurnMaterial> CreateDefaultMaterial();
  // An edge band "Кромка бук 0,5", 0.5 thick, clipping the panel.
  virtual std::shared_ptr<IButtMaterial> CreateDefaultButtMaterial();
  virtual std::string FormatVariant(const TVariant& Value);
  // Shortest exact form up to 15 significant digits.
  virtual std::string FloatToStr(double Value);
  // The decimals FloatToStr shows.
  virtual int GetDigitsCount();
  // The host's choice of a material for Param; nullptr: none.
  virtual std::shared_ptr<IFurnMaterial> GetFurnMaterial(TScriptOption* Param);
  virtual std::shared_ptr<IButtMaterial> GetButtMaterial(TScriptOption* Param);
  // The host's furniture value object (owned by the caller); nullptr without a host.
  virtual std::unique_ptr<TCommandFurnitureValue> NewFurnitureValue();
  // Objects of other modules a host may hand to scripts; none here.
  virtual void* NewDoorsMaker(void* AOwner);
  virtual void* NewBoxesMaker(void* AOwner);
  virtual void* NewImportExport(void* AOwner);
  virtual void* NewCutPinConnection(void* AOwner, void* AUndo);

  // Path when CurrentPath is empty or Path is absolute, else CurrentPath joined with it.
  // Raises EScriptOptionError "Invalid characters in path".
  std::string AbsolutePath(const std::string& Path) const;
  void BeginUpdate() { ++FUpdating; }
  void EndUpdate() { --FUpdating; }
  bool IsUpdating() const { return FUpdating > 0; }
  void SaveToNode(TXBSNode* Node) const { SaveToXBS(Node); }
  // A node with raw data holds the compressed image (LoadFromNodeStream); any other is
  // loaded as it stands, followed by the root's change notification.
  void LoadFromNode(TXBSNode* Node);
  // The tree as a compressed XBS document (version 1) in the node's raw data.
  void SaveToNodeStream(TXBSNode* Node) const;
  void LoadFromNodeStream(TXBSNode* Node);

  const std::string& CurrentPath() const { return FCurrentPath; }
  void SetCurrentPath(std::string Value) { FCurrentPath = std::move(Value); }
  const std::shared_ptr<IFurnMaterial>& ActiveMaterial() const { return FActiveMaterial; }
  // Only a material (not nullptr) is taken; then OnMaterialChange.
  void SetActiveMaterial(std::shared_ptr<IFurnMaterial> Value);
  const std::shared_ptr<IButtMaterial>& ActiveButtMaterial() const { return FActiveButtMaterial; }
  void SetActiveButtMaterial(std::shared_ptr<IButtMaterial> Value);

  TOptionsNotifyEvent OnStructureChange;
  // Once after every change of the tree; hides the root's own option callback of this
  // name, which stays reachable as TScriptOption::OnValueChange.
  TOptionsNotifyEvent OnValueChange;
  TOptionsNotifyEvent OnMaterialChange;

private:
  friend class TScriptOption;

  std::string FCurrentPath;
  int FUpdating = 0;
  std::shared_ptr<IFurnMaterial> FActiveMaterial;
  std::shared_ptr<IButtMaterial> FActiveButtMaterial;
};

template <class T>
T* TScriptOption::AddChild(std::unique_ptr<T> Child)
{
  T* Result = Child.get();
  FChildren.push_back(std::move(Child));
  StructureChanged();
  return Result;
}
