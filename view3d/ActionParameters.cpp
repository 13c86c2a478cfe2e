/*
 * Implements a tree of options with change events, layout, menus and storage as XML or XBS. An
 * option owns its children, menus and layout, and shares the pointer to the root with them. A
 * changed value is validated, announced on the option itself and then on its owners up to the
 * root, whose OnValueChange comes last. The root's update state keeps changes made inside a
 * handler from starting another round. Since a handler may delete the option that called it, the
 * event code checks a weak pointer before it touches the option again.
 */
#include "view3d/ActionParameters.h"

#include "persistence/XBSDoc.h"
#include "persistence/XBSNode.h"
#include "persistence/XmlFile.h"
#include "persistence/ReplaceFile.h"
#include "services/XmlValues.h"
#include "settings/MaterialRecords.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

// --- weak pointers ----------------------------------------------------------------------

TWeakObject::~TWeakObject()
{
  // The list is created with the first weak pointer, so it is null for an object that never had
  // one.
  if (!FWeakPointers)
    return;
  // Clearing FValue makes a surviving pointer invalid, and its later Release returns at once
  // instead of reaching into the destroyed list.
  for (TWeakPtr* Ptr : *FWeakPointers)
    Ptr->FValue = nullptr;
  FWeakPointers.reset();
}

IWeakPtr TWeakObject::NewWeakPtr()
{
  return std::make_shared<TWeakPtr>(this);
}

TWeakPtr::TWeakPtr(TWeakObject* Value) : FValue(Value)
{
  if (!FValue)
    return;
  if (!FValue->FWeakPointers)
    FValue->FWeakPointers = std::make_unique<std::vector<TWeakPtr*>>();
  // The list keeps the raw address of this pointer, so the pointer must stay in place until
  // Release takes it out. NewWeakPtr ensures this by creating it in shared storage.
  FValue->FWeakPointers->push_back(this);
}

TWeakPtr::~TWeakPtr()
{
  Release();
}

// May be called repeatedly: the first call unregisters the pointer and clears FValue, later ones
// find null and do nothing.
void TWeakPtr::Release()
{
  if (!FValue)
    return;
  if (FValue->FWeakPointers) {
    auto& List = *FValue->FWeakPointers;
    // The newest pointers are released first as a rule.
    for (auto It = List.rbegin(); It != List.rend(); ++It)
      if (*It == this) {
        // A reverse iterator's base() lies one element further on, hence the step before
        // converting. For the newest of three entries base() is the end, and std::next(It).base()
        // is index 2, the entry itself.
        List.erase(std::next(It).base());
        break;
      }
  }
  FValue = nullptr;
}

// --- callbacks --------------------------------------------------------------------------

void TOptionCallback::Call(TScriptOption* Sender) const
{
  // Event takes precedence, and Callable is used when Event is empty; with neither set the call
  // does nothing. Both are copied first, so a handler may reassign this callback without
  // destroying the function that is running.
  if (Event) {
    const TOptionEvent Copy = Event;
    Copy(Sender);
  } else if (Callable) {
    const std::shared_ptr<ICallableMethod> Copy = Callable;
    Copy->Invoke(Sender);
  }
}

// --- layout -----------------------------------------------------------------------------

void TScriptOptionLayout::Changed()
{
  if (OnLayoutChanged) {
    const TLayoutNotifyEvent Copy = OnLayoutChanged;
    Copy(this);
  }
}

// Like the setters below, this notifies even when Value equals the stored width. Callers that set
// several values at once should go through TScriptOption::SetLayout to avoid a notice for each.
void TScriptOptionLayout::SetWidth(int Value)
{
  FWidth = Value;
  Changed();
}

void TScriptOptionLayout::SetTop(int Value)
{
  FTop = Value;
  Changed();
}

void TScriptOptionLayout::SetHeight(int Value)
{
  FHeight = Value;
  Changed();
}

void TScriptOptionLayout::SetLeft(int Value)
{
  FLeft = Value;
  Changed();
}

void TScriptOptionLayout::SetAlign(int Value)
{
  FAlign = Value;
  Changed();
}

void TScriptOptionLayout::SetMargins(const TScriptMargins& Value)
{
  FMargins = Value;
  Changed();
}

void TScriptOptionLayout::SetAlignWithMargins(bool Value)
{
  FAlignWithMargins = Value;
  Changed();
}

void TScriptOptionLayout::SetAlignment(int Value)
{
  FAlignment = Value;
  Changed();
}

void TScriptOptionLayout::SetWordWrap(bool Value)
{
  FWordWrap = Value;
  Changed();
}

// --- option -----------------------------------------------------------------------------

TScriptOption::TScriptOption(TScriptOption* AOwner)
    : FOptions(AOwner ? AOwner->FOptions : nullptr), FOwner(AOwner)
{
}

TScriptOption::~TScriptOption()
{
  // Menus and children hold a plain pointer to this option as their owner, so they are destroyed
  // here, while its members still exist.
  FPopupMenu.reset();
  FDropDownMenu.reset();
  FChildren.clear();
  FLayout.reset();
}

TScriptOption* TScriptOption::GetItems(int Index) const
{
  if (Index < 0 || Index >= Count())
    throw ERangeError("List index out of bounds (" + std::to_string(Index) + ")");
  return FChildren[static_cast<size_t>(Index)].get();
}

void TScriptOption::Clear()
{
  FChildren.clear();
  // Sent after the children are gone, so a listener that rebuilds its view finds an empty list.
  StructureChanged();
}

// Deletes the option through whatever owns it: a menu slot or the owner's child list. The option
// is gone on return from these paths, so the caller must not use it afterwards.
void TScriptOption::DeleteSelf()
{
  if (!FOwner) {
    // Without an owner the option must have been created with new, and no smart pointer may still
    // hold it.
    delete this;
    return;
  }
  TScriptOption* Owner = FOwner;
  if (Owner->FPopupMenu.get() == this) {
    Owner->FPopupMenu.reset();
    return;
  }
  if (Owner->FDropDownMenu.get() == this) {
    Owner->FDropDownMenu.reset();
    return;
  }
  auto& List = Owner->FChildren;
  auto It = std::find_if(List.begin(), List.end(), [this](const auto& P) { return P.get() == this; });
  if (It == List.end())
    return;
  // Out of the list first, so that nothing reaches the option while it is destroyed.
  std::unique_ptr<TScriptOption> Self = std::move(*It);
  // Self still holds the option here and destroys it at the end of the function; no member may be
  // used after that.
  List.erase(It);
}

// An option is enabled when its own flag is set and, at each level above, the owner has both
// FEnabled and FChildrenEnabled set. Clearing FChildrenEnabled on an option therefore disables its
// descendants but not the option itself.
bool TScriptOption::IsEnabled() const
{
  if (!FEnabled)
    return false;
  if (FOwner)
    return FOwner->FChildrenEnabled && FOwner->IsEnabled();
  return true;
}

bool TScriptOption::IsVisible() const
{
  if (!FVisible)
    return false;
  return FOwner ? FOwner->IsVisible() : true;
}

void TScriptOption::ValidateValue()
{
  // The value counts as valid unless the handler says otherwise, so the flag is reset before the
  // call and an earlier failure does not stick.
  FValueValid = true;
  OnValueValidate.Call(this);
}

bool TScriptOption::Validate()
{
  bool Result = true;
  // The loop goes on after a failure so that the remaining children are validated too and their
  // flags are up to date. This option comes last, after its children.
  for (int I = 0; I < Count(); ++I)
    if (!FChildren[static_cast<size_t>(I)]->Validate())
      Result = false;
  ValidateValue();
  return Result && FValueValid;
}

// Announces a change here and then climbs: for a leaf inside a group the order is the leaf's
// OnChange, the group's, the root's, and finally the root's OnValueChange. A tree without a
// TScriptOptions root stops after the topmost OnChange.
void TScriptOption::DoChange()
{
  TScriptOptions* Root = FOptions;
  if (Root && Root->IsUpdating())
    return;
  const IWeakPtr Self = NewWeakPtr();
  // While the handler runs the root is updating, so a DoChange or DoValueChange from inside it
  // returns at the check above. This prevents endless recursion when a handler sets other options.
  if (Root)
    Root->BeginUpdate();
  try {
    OnChange.Call(this);
  } catch (...) {
    // The update must be closed before the exception leaves, or the root would go on swallowing
    // changes.
    if (Root)
      Root->EndUpdate();
    throw;
  }
  if (Root)
    Root->EndUpdate();
  // The handler may have deleted this option; FOwner can be read only if it still exists.
  if (!Self->Valid())
    return;
  if (FOwner) {
    FOwner->DoChange();
  } else if (Root == this && Root->OnValueChange) {
    const TOptionsNotifyEvent Copy = Root->OnValueChange;
    Copy(Root);
  }
}

void TScriptOption::DoValueChange()
{
  TScriptOptions* Root = FOptions;
  if (Root && Root->IsUpdating())
    return;
  const IWeakPtr Self = NewWeakPtr();
  if (Root)
    Root->BeginUpdate();
  try {
    ValidateValue();
    // The validation handler may already have deleted the option, which is why validity is tested
    // between the two events as well as after them.
    if (Self->Valid())
      TScriptOption::OnValueChange.Call(this);
  } catch (...) {
    if (Root)
      Root->EndUpdate();
    throw;
  }
  // The update has to end before DoChange, which returns at once while the root is updating and
  // would otherwise drop the notice to the owners.
  if (Root)
    Root->EndUpdate();
  if (Self->Valid())
    DoChange();
}

// Does not look at the update state, so structure notices go out even from inside a change
// handler.
void TScriptOption::StructureChanged()
{
  if (FOptions && FOptions->OnStructureChange) {
    const TOptionsNotifyEvent Copy = FOptions->OnStructureChange;
    Copy(FOptions);
  }
}

void TScriptOption::LayoutChanged()
{
  const IWeakPtr Self = NewWeakPtr();
  DoChange();
  // DoChange runs handlers that may delete the option, so validity is tested before FOwner. An
  // option without an owner sends no structure notice.
  if (Self->Valid() && FOwner)
    StructureChanged();
}

TScriptOptionLayout* TScriptOption::Layout()
{
  if (!FLayout) {
    FLayout = std::make_unique<TScriptOptionLayout>();
    // Capturing this is sound because the option owns the layout, which therefore does not outlive
    // it.
    FLayout->OnLayoutChanged = [this](TScriptOptionLayout*) { LayoutChanged(); };
  }
  return FLayout.get();
}

// This and the readers below do not create a layout: an option that never had one answers with the
// defaults and stays without.
int TScriptOption::Align() const
{
  return FLayout ? FLayout->Align() : 0;
}

int TScriptOption::Alignment() const
{
  return FLayout ? FLayout->Alignment() : 0;
}

bool TScriptOption::AlignWithMargins() const
{
  return FLayout ? FLayout->AlignWithMargins() : false;
}

TScriptMargins TScriptOption::Margins() const
{
  return FLayout ? FLayout->Margins() : DefaultScriptMargins;
}

void TScriptOption::SetLayout(int ALeft, int ATop, int AWidth, int AHeight)
{
  TScriptOptionLayout* L = Layout();
  // One notification for the four values rather than one each.
  TLayoutNotifyEvent Saved = std::move(L->OnLayoutChanged);
  // With the event empty the four setters stay silent. The single StructureChanged at the end
  // replaces them, so unlike a setter called on the layout itself, SetLayout does not run
  // DoChange.
  L->OnLayoutChanged = nullptr;
  L->SetLeft(ALeft);
  L->SetTop(ATop);
  L->SetWidth(AWidth);
  L->SetHeight(AHeight);
  L->OnLayoutChanged = std::move(Saved);
  StructureChanged();
}

void TScriptOption::SetMargins(int ALeft, int ARight, int ATop, int ABottom)
{
  Layout()->SetMargins(TScriptMargins{ALeft, ARight, ATop, ABottom});
}

void TScriptOption::SetEnabled(bool Value)
{
  FEnabled = Value;
  StructureChanged();
}

void TScriptOption::SetName(const TVariant& Value)
{
  FName = Value;
  StructureChanged();
  // An editable name counts as a value, so renaming also validates the option and notifies its
  // owners.
  if (FNameEditable)
    DoValueChange();
}

void TScriptOption::SetVisible(bool Value)
{
  FVisible = Value;
  StructureChanged();
}

void TScriptOption::SetChildrenEnabled(bool Value)
{
  FChildrenEnabled = Value;
  StructureChanged();
}

void TScriptOption::SetExpanded(bool Value)
{
  FExpanded = Value;
  StructureChanged();
}

// Created on first use, so merely asking for the menu makes one. Its owner is this option, which
// lets DeleteSelf find it and lets changes inside the menu climb through this option to the root.
TScriptOption* TScriptOption::PopupMenu()
{
  if (!FPopupMenu)
    FPopupMenu = std::make_unique<TScriptOption>(this);
  return FPopupMenu.get();
}

TScriptOption* TScriptOption::DropDownMenu()
{
  if (!FDropDownMenu)
    FDropDownMenu = std::make_unique<TScriptOption>(this);
  return FDropDownMenu.get();
}

TColor TScriptOption::BackColor() const
{
  // An unset colour is looked up through the owners. If none of them has one, the result is
  // OptionColorNotSet itself, which callers must expect.
  if (FBackColor == OptionColorNotSet && FOwner)
    return FOwner->BackColor();
  return FBackColor;
}

void TScriptOption::SetBackColor(TColor Value)
{
  FBackColor = Value;
  // The root's OnValueChange is called directly: neither the OnChange handlers on the way up nor
  // the root's update state play a part.
  if (FOptions && FOptions->OnValueChange) {
    const TOptionsNotifyEvent Copy = FOptions->OnValueChange;
    Copy(FOptions);
  }
}

// --- stored forms -----------------------------------------------------------------------

void TScriptOption::WriteXmlBool(pugi::xml_node Node, const char* Name, bool Value, bool Default, bool WriteDefaults)
{
  // A value equal to its default is left out unless WriteDefaults is set. The reader must
  // therefore be given the same default as the writer, or an omitted attribute would come back
  // changed.
  if (WriteDefaults || Value != Default)
    Node.append_attribute(Name).set_value(Value ? "True" : "False");
}

void TScriptOption::WriteXmlString(pugi::xml_node Node, const char* Name, const std::string& Value,
                                   const std::string& Default, bool WriteDefaults)
{
  if (WriteDefaults || Value != Default)
    Node.append_attribute(Name).set_value(Value.c_str());
}

void TScriptOption::WriteXmlInt(pugi::xml_node Node, const char* Name, int Value, int Default, bool WriteDefaults)
{
  if (WriteDefaults || Value != Default)
    Node.append_attribute(Name).set_value(std::to_string(Value).c_str());
}

void TScriptOption::WriteXmlFloat(pugi::xml_node Node, const char* Name, double Value, double Default,
                                  bool WriteDefaults)
{
  if (WriteDefaults || Value != Default)
    Node.append_attribute(Name).set_value(XmlFloatText(Value).c_str());
}

// A missing attribute and a text that does not convert to a boolean both give Default, so a
// damaged value does not abort the load.
bool TScriptOption::ReadXmlBool(const pugi::xml_node& Node, const char* Name, bool Default)
{
  const pugi::xml_attribute A = Node.attribute(Name);
  if (!A)
    return Default;
  const TVariant V(std::string_view(A.value()));
  try {
    return V.AsBool();
  } catch (const EVariantError&) {
    return Default;
  }
}

std::string TScriptOption::ReadXmlString(const pugi::xml_node& Node, const char* Name)
{
  return Node.attribute(Name).value();
}

int TScriptOption::ReadXmlInt(const pugi::xml_node& Node, const char* Name, int Default)
{
  const pugi::xml_attribute A = Node.attribute(Name);
  if (!A)
    return Default;
  int64_t V = 0;
  // The text is parsed as 64 bits first so that the range can be tested before narrowing:
  // "3000000000" gives Default rather than a wrapped number.
  if (!TryStrToInt64(A.value(), V) || V < INT32_MIN || V > INT32_MAX)
    return Default;
  return static_cast<int>(V);
}

double TScriptOption::ReadXmlFloat(const pugi::xml_node& Node, const char* Name, double Default)
{
  const pugi::xml_attribute A = Node.attribute(Name);
  if (!A)
    return Default;
  double V = 0;
  return TryStrToFloat(A.value(), V) ? V : Default;
}

void TScriptOption::SaveTo(pugi::xml_node Node, bool WriteDefaults) const
{
  WriteXmlBool(Node, "Enabled", FEnabled, true, WriteDefaults);
  WriteXmlBool(Node, "ChildrenEnabled", FChildrenEnabled, true, WriteDefaults);
  WriteXmlBool(Node, "Visible", FVisible, true, WriteDefaults);
  WriteXmlBool(Node, "ReadOnly", FReadOnly, false, WriteDefaults);
  if (FChildren.empty())
    return;
  pugi::xml_node Items = Node.append_child("Items");
  for (const auto& Child : FChildren) {
    // An item is written even for a child with FStore off, holding just its name. LoadFrom pairs
    // items with children by position, so with children A, B and C and B not stored, C must still
    // be the third item.
    pugi::xml_node Item = Items.append_child("Item");
    Item.append_attribute("Name").set_value(Child->FName.AsString().c_str());
    if (Child->FStore)
      Child->SaveTo(Item, WriteDefaults);
  }
}

void TScriptOption::LoadFrom(const pugi::xml_node& Node)
{
  // An absent attribute sets the flag to its default, so the present state is overwritten and not
  // merged.
  FEnabled = ReadXmlBool(Node, "Enabled", true);
  FChildrenEnabled = ReadXmlBool(Node, "ChildrenEnabled", true);
  FVisible = ReadXmlBool(Node, "Visible", true);
  FReadOnly = ReadXmlBool(Node, "ReadOnly", false);
  const pugi::xml_node Items = Node.child("Items");
  if (!Items)
    return;
  size_t I = 0;
  // The n-th item belongs to the n-th child. Surplus items are ignored, and children beyond the
  // last item keep their state.
  for (pugi::xml_node Item = Items.child("Item"); Item && I < FChildren.size(); Item = Item.next_sibling("Item"), ++I) {
    TScriptOption* Child = FChildren[I].get();
    if (!Child->FStore)
      continue;
    const TVariant StoredName(std::string_view(Item.attribute("Name").value()));
    // The name guards against a tree whose options have changed since saving: on a mismatch the
    // child and everything below it keep their present values.
    if (VarEquals(StoredName, Child->FName))
      Child->LoadFrom(Item);
  }
}

void TScriptOption::SaveToXBS(TXBSNode* Node) const
{
  Node->WriteBool("En", FEnabled, true);
  Node->WriteBool("ChildEn", FChildrenEnabled, true);
  Node->WriteBool("Vis", FVisible, true);
  Node->WriteBool("RO", FReadOnly, false);
  if (FChildren.empty())
    return;
  TXBSNode* Items = Node->NodeNew("Items");
  for (const auto& Child : FChildren) {
    // As in the XML form, unstored children still get a node, because LoadFromXBS matches by
    // index.
    TXBSNode* Item = Items->NodeNew("");
    if (!Child->FName.IsEmpty() && !(Child->FName.IsText() && Child->FName.TextValue().empty()))
      Item->WriteVariant("Name", Child->FName);
    if (Child->FStore)
      Child->SaveToXBS(Item);
  }
}

void TScriptOption::LoadFromXBS(const TXBSNode* Node)
{
  FEnabled = Node->ReadBool("En", true);
  FChildrenEnabled = Node->ReadBool("ChildEn", true);
  FVisible = Node->ReadBool("Vis", true);
  FReadOnly = Node->ReadBool("RO", false);
  const TXBSNode* Items = Node->FindNode("Items");
  if (!Items)
    return;
  // The smaller count bounds the loop, so a stored tree with more or fewer items than there are
  // children is read as far as both reach.
  const int N = std::min(Count(), Items->Count());
  for (int I = 0; I < N; ++I) {
    TScriptOption* Child = FChildren[static_cast<size_t>(I)].get();
    if (!Child->FStore)
      continue;
    const TXBSNode* Item = Items->GetNode(I);
    if (VarEquals(Item->ReadVariant("Name"), Child->FName))
      Child->LoadFromXBS(Item);
  }
}

void TScriptOption::Save(const std::string& FileName) const
{
  const std::string Path = FOptions ? FOptions->AbsolutePath(FileName) : FileName;
  pugi::xml_document Doc;
  DeclareXmlUtf8(Doc);
  SaveTo(Doc.append_child("Options"), false);
  const std::string Text = XmlDocumentText(Doc);
  // A short write returns false, which reports the failure to WriteFileReplacing; a result other
  // than 0 is used below as an errno value for the message.
  const int Error = WriteFileReplacing(Path, [&Text](std::FILE* File) {
    return std::fwrite(Text.data(), 1, Text.size(), File) == Text.size();
  });
  if (Error != 0)
    throw EFCreateError("Cannot create file \"" + Path + "\". " + std::strerror(Error));
}

// Returns false when the file cannot be opened or read, but throws when its content is not XML.
// Parsing finishes before LoadFrom starts, so in either case the options are left as they were.
bool TScriptOption::Load(const std::string& FileName)
{
  const std::string Path = FOptions ? FOptions->AbsolutePath(FileName) : FileName;
  std::ifstream In(Path, std::ios::binary);
  if (!In)
    return false;
  std::ostringstream Bytes;
  Bytes << In.rdbuf();
  if (In.bad())
    return false;
  pugi::xml_document Doc;
  if (!ParseXmlBytes(Doc, Bytes.str(), pugi::parse_default))
    throw EScriptOptionError("The options file \"" + Path + "\" is not XML");
  const pugi::xml_node Root = Doc.document_element();
  LoadFrom(Root);
  return true;
}

// --- root -------------------------------------------------------------------------------

TScriptOptions::TScriptOptions(std::string ACurrentPath) : TScriptOption(nullptr), FCurrentPath(std::move(ACurrentPath))
{
  // The base constructor got no owner and left FOptions null. Options created below the root copy
  // this pointer from their owner, so it must be set before the first of them is made.
  FOptions = this;
}

TScriptOptions::~TScriptOptions()
{
  // The children go while the root's events still exist, as they may reach the root.
  FPopupMenu.reset();
  FDropDownMenu.reset();
  FChildren.clear();
}

std::shared_ptr<IFurnMaterial> TScriptOptions::CreateDefaultMaterial()
{
  return std::make_shared<TTempFurnMaterial>("ДСП 16", 16, 0);
}

std::shared_ptr<IButtMaterial> TScriptOptions::CreateDefaultButtMaterial()
{
  auto Result = std::make_shared<TTempButtMaterial>("Кромка бук 0,5");
  Result->SetThickness(0.5);
  Result->SetClipPanel(bcmClip);
  return Result;
}

std::string TScriptOptions::FormatVariant(const TVariant& Value)
{
  return Value.AsString();
}

std::string TScriptOptions::FloatToStr(double Value)
{
  // The leading :: selects the free function; without it the method would call itself.
  return ::FloatToStr(Value);
}

int TScriptOptions::GetDigitsCount()
{
  // Counts the digits after "0." in the text of one third: "0.3333" has 6 characters and gives 4.
  // The result thus follows whatever precision FloatToStr produces.
  return static_cast<int>(FloatToStr(1.0 / 3.0).size()) - 2;
}

// There is no material to offer here, so the result is null, as it is for the edge material and
// the New... methods below; callers must test for it.
std::shared_ptr<IFurnMaterial> TScriptOptions::GetFurnMaterial(TScriptOption*)
{
  return nullptr;
}

std::shared_ptr<IButtMaterial> TScriptOptions::GetButtMaterial(TScriptOption*)
{
  return nullptr;
}

void* TScriptOptions::NewDoorsMaker(void*)
{
  return nullptr;
}

void* TScriptOptions::NewBoxesMaker(void*)
{
  return nullptr;
}

void* TScriptOptions::NewImportExport(void*)
{
  return nullptr;
}

void* TScriptOptions::NewCutPinConnection(void*, void*)
{
  return nullptr;
}

// With the current path "/a/b", "c.xml" becomes "/a/b/c.xml", while "/c.xml" is returned as it is.
// With an empty current path the result is Path unchanged, which may still be relative. ".." parts
// are not resolved.
std::string TScriptOptions::AbsolutePath(const std::string& Path) const
{
  // The one character no file name on this system may hold.
  const auto Invalid = [](const std::string& S) { return S.find('\0') != std::string::npos; };
  if (Invalid(Path) || Invalid(FCurrentPath))
    throw EScriptOptionError("Invalid characters in path");
  if (FCurrentPath.empty() || (!Path.empty() && Path.front() == '/'))
    return Path;
  if (FCurrentPath.back() == '/')
    return FCurrentPath + Path;
  return FCurrentPath + "/" + Path;
}

void TScriptOptions::LoadFromNode(TXBSNode* Node)
{
  // Data in the node means the packed form from SaveToNodeStream: a whole document stored as
  // bytes. LoadFromNodeStream unpacks it and calls back here with that document, whose options are
  // then read from its nodes if it carries no data of its own.
  if (Node->GetDataSize() > 0) {
    LoadFromNodeStream(Node);
    return;
  }
  LoadFromXBS(Node);
  // LoadFromXBS assigns the flags without events, so one notice for the whole tree follows. In the
  // packed case the inner call sends it.
  DoChange();
}

void TScriptOptions::SaveToNodeStream(TXBSNode* Node) const
{
  TXBSDoc Doc;
  Doc.SetVersion(1);
  Doc.SetCompress(true);
  // The options go into a separate document first, and its compressed bytes become the data of
  // Node, so the caller's tree gains no child nodes from this.
  SaveToNode(&Doc);
  const std::string Bytes = Doc.GetRawByteStr();
  Node->SetData(Bytes.data(), Bytes.size());
}

void TScriptOptions::LoadFromNodeStream(TXBSNode* Node)
{
  TXBSDoc Doc;
  const std::vector<uint8_t>& Data = Node->Data();
  Doc.SetRawByteStr(std::string_view(reinterpret_cast<const char*>(Data.data()), Data.size()));
  LoadFromNode(&Doc);
}

void TScriptOptions::SetActiveMaterial(std::shared_ptr<IFurnMaterial> Value)
{
  // Null is ignored rather than clearing the material, so a material once set here can be replaced
  // but not removed through this method.
  if (!Value)
    return;
  FActiveMaterial = std::move(Value);
  if (OnMaterialChange) {
    const TOptionsNotifyEvent Copy = OnMaterialChange;
    Copy(this);
  }
}

void TScriptOptions::SetActiveButtMaterial(std::shared_ptr<IButtMaterial> Value)
{
  if (!Value)
    return;
  FActiveButtMaterial = std::move(Value);
  // The same event serves both kinds of material; a handler that needs to know which one changed
  // has to compare them itself.
  if (OnMaterialChange) {
    const TOptionsNotifyEvent Copy = OnMaterialChange;
    Copy(this);
  }
}
