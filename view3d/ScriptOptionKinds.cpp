/*
 * Builds the children of an option and gives each kind its value handling, display text and
 * storage. The New methods set a child up completely before AddChild takes it over. Value setters
 * report through DoValueChange, whereas loaders assign the fields directly. Storage exists twice,
 * as XML and as XBS, and each override runs the base version before its own fields, so a new
 * stored field has to be added to four methods. FOptions, the root, may be null; the code then
 * falls back to local formatting or does nothing.
 */
#include "view3d/ScriptOptionKinds.h"

#include "persistence/XBSNode.h"
#include "settings/MaterialName.h"
#include "settings/MaterialRecords.h"

#include <QPainter>
#include <QRect>
#include <QString>

#include <cmath>
#include <cstdio>

namespace {

// Accepts CR, LF and CR LF as line ends. "A\r\nB\n\nC" gives A, B, an empty line and C; a final
// line end adds no empty line, and empty text gives an empty list.
std::vector<std::string> SplitLines(const std::string& Text)
{
  std::vector<std::string> Lines;
  size_t Start = 0;
  while (Start < Text.size()) {
    size_t End = Text.find_first_of("\r\n", Start);
    if (End == std::string::npos) {
      Lines.push_back(Text.substr(Start));
      break;
    }
    Lines.push_back(Text.substr(Start, End - Start));
    // CR LF has to be consumed as one end, or an empty line would appear after each line.
    if (Text[End] == '\r' && End + 1 < Text.size() && Text[End + 1] == '\n')
      ++End;
    Start = End + 1;
  }
  return Lines;
}

// The result includes the dot: "Pic.BMP" gives ".bmp". Only ASCII letters are lowered, independent
// of the locale.
std::string LowerExtension(const std::string& FileName)
{
  const size_t Slash = FileName.find_last_of('/');
  const size_t Dot = FileName.find_last_of('.');
  // A dot before the last slash belongs to a folder: "/a.b/c" has no extension.
  if (Dot == std::string::npos || (Slash != std::string::npos && Dot < Slash))
    return {};
  std::string Ext = FileName.substr(Dot);
  for (char& C : Ext)
    if (C >= 'A' && C <= 'Z')
      C = static_cast<char>(C - 'A' + 'a');
  return Ext;
}

} // namespace

// --- building ---------------------------------------------------------------------------

TScriptLabelOption* TScriptOption::NewLabel(const TVariant& Name)
{
  auto Child = std::make_unique<TScriptLabelOption>(this);
  Child->FName = Name;
  return AddChild(std::move(Child));
}

TScriptOptionGroup* TScriptOption::NewGroup(const TVariant& Name)
{
  auto Child = std::make_unique<TScriptOptionGroup>(this);
  Child->FName = Name;
  Child->FReadOnly = true;
  return AddChild(std::move(Child));
}

TScriptSeparatorOption* TScriptOption::NewSeparator()
{
  return AddChild(std::make_unique<TScriptSeparatorOption>(this));
}

TScriptOptionGroup* TScriptOption::NewImage(const TVariant& Name, const std::string& Image)
{
  auto Child = std::make_unique<TScriptOptionGroup>(this);
  Child->FName = Name;
  Child->FReadOnly = true;
  // Only the file name is stored here; the picture is read when its size or drawing is first asked
  // for.
  Child->SetImage(Image);
  return AddChild(std::move(Child));
}

TScriptStrOption* TScriptOption::NewString(const TVariant& Name, const std::string& Value)
{
  auto Child = std::make_unique<TScriptStrOption>(this);
  Child->FName = Name;
  Child->SetValue(Value);
  return AddChild(std::move(Child));
}

TScriptBoolOption* TScriptOption::NewBool(const TVariant& Name, bool Value)
{
  auto Child = std::make_unique<TScriptBoolOption>(this);
  Child->FName = Name;
  Child->SetValue(Value);
  return AddChild(std::move(Child));
}

TScriptNumberOption* TScriptOption::NewNumber(const TVariant& Name, double Value)
{
  auto Child = std::make_unique<TScriptNumberOption>(this);
  Child->FName = Name;
  Child->SetValue(Value);
  return AddChild(std::move(Child));
}

TScriptSelectorOption* TScriptOption::NewSelector(const TVariant& Name, const std::string& Value)
{
  auto Child = std::make_unique<TScriptSelectorOption>(this);
  Child->FName = Name;
  Child->SetValue(Value);
  return AddChild(std::move(Child));
}

// Value is the item list, one item per line, and the first item becomes the selection:
// "Oak\nBeech" gives the value "Oak" with index 0. Empty text leaves the option without items and
// its value untouched.
TScriptComboOption* TScriptOption::NewCombo(const TVariant& Name, const std::string& Value)
{
  auto Child = std::make_unique<TScriptComboOption>(this);
  Child->FName = Name;
  Child->SetComboItems(SplitLines(Value));
  if (!Child->ComboItems().empty())
    Child->ApplyState(Child->ComboItems().front(), 0);
  return AddChild(std::move(Child));
}

TScriptButtonOption* TScriptOption::NewButton(const std::string& Caption)
{
  auto Child = std::make_unique<TScriptButtonOption>(this);
  Child->SetCaption(Caption);
  return AddChild(std::move(Child));
}

// Takes no starting material: the constructor has already asked the root for its default.
TScriptMaterialOption* TScriptOption::NewMaterial(const TVariant& Name)
{
  auto Child = std::make_unique<TScriptMaterialOption>(this);
  Child->FName = Name;
  return AddChild(std::move(Child));
}

TScriptButtMaterialOption* TScriptOption::NewButt(const TVariant& Name)
{
  auto Child = std::make_unique<TScriptButtMaterialOption>(this);
  Child->FName = Name;
  return AddChild(std::move(Child));
}

TScriptColorOption* TScriptOption::NewColor(const TVariant& Name, TColor Value)
{
  auto Child = std::make_unique<TScriptColorOption>(this);
  Child->FName = Name;
  Child->SetValue(Value);
  return AddChild(std::move(Child));
}

// --- separator and group ----------------------------------------------------------------

TScriptSeparatorOption::TScriptSeparatorOption(TScriptOption* AOwner) : TScriptOption(AOwner)
{
  FReadOnly = true;
  FEnabled = false;
}

void TScriptOptionGroup::SetImage(const std::string& Value)
{
  // The same name again keeps the loaded picture and does not reread the file.
  if (Value == FImage)
    return;
  FPicture = QImage();
  // Resetting the flag together with the picture makes the next LoadPicture read the new file.
  FImageLoaded = false;
  FImage = Value;
  StructureChanged();
}

void TScriptOptionGroup::SetMaxHeight(int Value)
{
  if (Value == FMaxHeight)
    return;
  FMaxHeight = Value;
  StructureChanged();
}

void TScriptOptionGroup::LoadPicture()
{
  if (FImageLoaded)
    return;
  // Set before the attempt, so a missing or unreadable file is tried once and not at every
  // repaint; only a new image name allows another try.
  FImageLoaded = true;
  FPicture = QImage();
  if (FImage.empty())
    return;
  // The root resolves the stored name to a path; without a root the name is used as it stands.
  const std::string Path = FOptions ? FOptions->AbsolutePath(FImage) : FImage;
  const std::string Ext = LowerExtension(Path);
  // Windows metafiles have no reader on this system: such a group shows no picture.
  if (Ext == ".wmf" || Ext == ".emf")
    return;
  QImage Picture;
  // Loading into a local image leaves FPicture null when it fails, and Width, Height and Draw rely
  // on that.
  if (Picture.load(QString::fromStdString(Path)))
    FPicture = std::move(Picture);
}

// May read the file on the first call, hence not const; 0 means that there is no picture.
int TScriptOptionGroup::Width()
{
  LoadPicture();
  return FPicture.isNull() ? 0 : FPicture.width();
}

int TScriptOptionGroup::Height()
{
  LoadPicture();
  return FPicture.isNull() ? 0 : FPicture.height();
}

void TScriptOptionGroup::Draw(QPainter& Canvas, const QRect& Rect)
{
  LoadPicture();
  // The picture is stretched to fill Rect; a caller that wants its proportions kept must pass a
  // matching rectangle.
  if (!FPicture.isNull())
    Canvas.drawImage(Rect, FPicture);
}

// --- string -----------------------------------------------------------------------------

void TScriptStrOption::SetValue(const std::string& V)
{
  // An equal value returns early, so listeners hear of real changes only.
  if (V == FValue)
    return;
  FValue = V;
  DoValueChange();
}

void TScriptStrOption::SaveTo(pugi::xml_node Node, bool WriteDefaults) const
{
  TScriptOption::SaveTo(Node, WriteDefaults);
  WriteXmlString(Node, "Value", FValue, {}, WriteDefaults);
}

void TScriptStrOption::LoadFrom(const pugi::xml_node& Node)
{
  TScriptOption::LoadFrom(Node);
  FValue = ReadXmlString(Node, "Value");
}

void TScriptStrOption::SaveToXBS(TXBSNode* Node) const
{
  TScriptOption::SaveToXBS(Node);
  Node->WriteString("Value", FValue);
}

void TScriptStrOption::LoadFromXBS(const TXBSNode* Node)
{
  TScriptOption::LoadFromXBS(Node);
  FValue = Node->ReadString("Value");
}

// --- Boolean ----------------------------------------------------------------------------

void TScriptBoolOption::SetValue(bool V)
{
  if (V == FValue)
    return;
  FValue = V;
  DoValueChange();
}

std::string TScriptBoolOption::ValueToString() const
{
  return FOptions ? FOptions->FormatVariant(TVariant(FValue)) : TVariant(FValue).AsString();
}

void TScriptBoolOption::SaveTo(pugi::xml_node Node, bool WriteDefaults) const
{
  TScriptOption::SaveTo(Node, WriteDefaults);
  // The default given here matches the one LoadFrom uses for a missing value, so a left-out entry
  // reads back the same. Change both together.
  WriteXmlBool(Node, "Value", FValue, false, WriteDefaults);
}

void TScriptBoolOption::LoadFrom(const pugi::xml_node& Node)
{
  TScriptOption::LoadFrom(Node);
  FValue = ReadXmlBool(Node, "Value", false);
}

void TScriptBoolOption::SaveToXBS(TXBSNode* Node) const
{
  TScriptOption::SaveToXBS(Node);
  Node->WriteBool("Value", FValue, false);
}

void TScriptBoolOption::LoadFromXBS(const TXBSNode* Node)
{
  TScriptOption::LoadFromXBS(Node);
  FValue = Node->ReadBool("Value", false);
}

// --- colour -----------------------------------------------------------------------------

void TScriptColorOption::SetValue(TColor V)
{
  if (V == FValue)
    return;
  FValue = V;
  DoValueChange();
}

std::string TScriptColorOption::ValueToString() const
{
  char Text[16];
  // Six digits with leading zeros: 255 gives "0000FF". A 32-bit value needs at most eight digits,
  // so the buffer is large enough.
  std::snprintf(Text, sizeof Text, "%06X", static_cast<unsigned>(FValue));
  return Text;
}

void TScriptColorOption::SaveTo(pugi::xml_node Node, bool WriteDefaults) const
{
  TScriptOption::SaveTo(Node, WriteDefaults);
  WriteXmlInt(Node, "Value", FValue, 0, WriteDefaults);
}

void TScriptColorOption::LoadFrom(const pugi::xml_node& Node)
{
  TScriptOption::LoadFrom(Node);
  FValue = ReadXmlInt(Node, "Value", 0);
}

void TScriptColorOption::SaveToXBS(TXBSNode* Node) const
{
  TScriptOption::SaveToXBS(Node);
  Node->WriteInteger("Value", FValue, 0);
}

void TScriptColorOption::LoadFromXBS(const TXBSNode* Node)
{
  TScriptOption::LoadFromXBS(Node);
  FValue = Node->ReadInteger("Value", 0);
}

// --- number -----------------------------------------------------------------------------

void TScriptNumberOption::SetValue(double V)
{
  if (V == FValue)
    return;
  // Cuts toward zero and does not round: 2.7 becomes 2 and -2.7 becomes -2.
  FValue = FWholeNumber ? std::trunc(V) : V;
  DoValueChange();
}

std::string TScriptNumberOption::ValueToString() const
{
  return FOptions ? FOptions->FloatToStr(FValue) : ::FloatToStr(FValue);
}

void TScriptNumberOption::SaveTo(pugi::xml_node Node, bool WriteDefaults) const
{
  TScriptOption::SaveTo(Node, WriteDefaults);
  WriteXmlFloat(Node, "Value", FValue, 0, WriteDefaults);
  WriteXmlBool(Node, "WholeNumber", FWholeNumber, false, WriteDefaults);
}

void TScriptNumberOption::LoadFrom(const pugi::xml_node& Node)
{
  TScriptOption::LoadFrom(Node);
  // The number is taken as stored; the whole-number cut happens in SetValue and is not repeated
  // here.
  FValue = ReadXmlFloat(Node, "Value", 0);
  FWholeNumber = ReadXmlBool(Node, "WholeNumber", false);
}

void TScriptNumberOption::SaveToXBS(TXBSNode* Node) const
{
  TScriptOption::SaveToXBS(Node);
  Node->WriteFloat("Value", FValue);
  Node->WriteBool("WholeNumber", FWholeNumber, false);
}

void TScriptNumberOption::LoadFromXBS(const TXBSNode* Node)
{
  TScriptOption::LoadFromXBS(Node);
  FValue = Node->ReadFloat("Value", 0);
  FWholeNumber = Node->ReadBool("WholeNumber", false);
}

// --- combo ------------------------------------------------------------------------------

void TScriptComboOption::SetItemIndex(int Index)
{
  // Leaves the text alone and does not check the index against the items. Use ApplyState when text
  // and index change together.
  FItemIndex = Index;
  DoValueChange();
}

void TScriptComboOption::SetValue(const std::string& V)
{
  // The index stays where it was, and an equal text is still reported.
  FValue = V;
  DoValueChange();
}

// Sets text and index before the single notification, so a listener does not see the new text with
// the old index.
void TScriptComboOption::ApplyState(const std::string& V, int Index)
{
  FValue = V;
  FItemIndex = Index;
  DoValueChange();
}

void TScriptComboOption::AddItem(const std::string& Item)
{
  FComboItems.push_back(Item);
  // Adding an item changes the list but not the value, so this is not reported as a value change.
  DoChange();
}

void TScriptComboOption::SaveTo(pugi::xml_node Node, bool WriteDefaults) const
{
  TScriptOption::SaveTo(Node, WriteDefaults);
  WriteXmlString(Node, "Value", FValue, {}, WriteDefaults);
  // Text and index are stored here but not the item list, which has to come from whoever builds
  // the option.
  WriteXmlInt(Node, "ItemIndex", FItemIndex, 0, WriteDefaults);
}

void TScriptComboOption::LoadFrom(const pugi::xml_node& Node)
{
  TScriptOption::LoadFrom(Node);
  FValue = ReadXmlString(Node, "Value");
  FItemIndex = ReadXmlInt(Node, "ItemIndex", 0);
}

void TScriptComboOption::SaveToXBS(TXBSNode* Node) const
{
  TScriptOption::SaveToXBS(Node);
  Node->WriteString("Value", FValue);
  Node->WriteInteger("ItemIndex", FItemIndex, 0);
}

void TScriptComboOption::LoadFromXBS(const TXBSNode* Node)
{
  TScriptOption::LoadFromXBS(Node);
  FValue = Node->ReadString("Value");
  FItemIndex = Node->ReadInteger("ItemIndex", 0);
}

// --- selector and button ----------------------------------------------------------------

void TScriptSelectorOption::SetValue(const std::string& V)
{
  // Unlike the string option, this one reports a value even when it equals the old one.
  FValue = V;
  DoValueChange();
}

std::string TScriptSelectorOption::ValueToString() const
{
  return FOptions ? FOptions->FormatVariant(TVariant(FValue)) : FValue;
}

void TScriptSelectorOption::ClearValue()
{
  // Listeners called by SetValue may destroy this option. The weak pointer lives on the stack and
  // can still be asked afterwards, so OnClearValue is touched only if the option survived.
  const IWeakPtr Self = NewWeakPtr();
  SetValue({});
  if (Self->Valid())
    OnClearValue.Call(this);
}

void TScriptSelectorOption::SaveTo(pugi::xml_node Node, bool WriteDefaults) const
{
  TScriptOption::SaveTo(Node, WriteDefaults);
  WriteXmlString(Node, "Value", FValue, {}, WriteDefaults);
}

void TScriptSelectorOption::LoadFrom(const pugi::xml_node& Node)
{
  TScriptOption::LoadFrom(Node);
  FValue = ReadXmlString(Node, "Value");
}

void TScriptSelectorOption::SaveToXBS(TXBSNode* Node) const
{
  TScriptOption::SaveToXBS(Node);
  Node->WriteString("Value", FValue);
}

void TScriptSelectorOption::LoadFromXBS(const TXBSNode* Node)
{
  TScriptOption::LoadFromXBS(Node);
  FValue = Node->ReadString("Value");
}

TScriptButtonOption::TScriptButtonOption(TScriptOption* AOwner) : TCustomScriptButtonOption(AOwner)
{
  // A button carries a caption but no value to edit.
  FReadOnly = true;
}

void TScriptButtonOption::SetCaption(const std::string& V)
{
  FCaption = V;
  DoChange();
}

// --- sheet material ---------------------------------------------------------------------

TScriptMaterialOption::TScriptMaterialOption(TScriptOption* AOwner) : TCustomScriptButtonOption(AOwner)
{
  // Without a root FMt stays null; the getters then answer with an empty name and zero sizes.
  if (FOptions)
    FMt = FOptions->CreateDefaultMaterial();
}

void TScriptMaterialOption::SetMaterial(std::shared_ptr<IFurnMaterial> V)
{
  FMt = std::move(V);
  DoValueChange();
}

std::string TScriptMaterialOption::ValueToString() const
{
  return FMt ? MaterialDisplayName(FMt->Name()) : std::string();
}

void TScriptMaterialOption::Click()
{
  if (!FOptions)
    return;
  // A null answer means that nothing was chosen: the current material stays and no change is
  // reported.
  if (std::shared_ptr<IFurnMaterial> Chosen = FOptions->GetFurnMaterial(this))
    SetMaterial(std::move(Chosen));
}

// The name exactly as the material holds it, which is also the form that gets saved; ValueToString
// passes it through MaterialDisplayName first.
std::string TScriptMaterialOption::MaterialName() const
{
  return FMt ? FMt->Name() : std::string();
}

void TScriptMaterialOption::SetMaterialName(const std::string& V)
{
  // Replaces the whole material, with thickness 16 and width 0, so sizes set earlier are lost: set
  // the name first, then the sizes. No value change is reported.
  FMt = std::make_shared<TTempFurnMaterial>(V, 16, 0);
}

double TScriptMaterialOption::Thickness() const
{
  return FMt ? FMt->Thickness() : 0;
}

void TScriptMaterialOption::SetThickness(double V)
{
  // Changes the material object in place and without notification. The object is shared, so other
  // holders of the same pointer see the new thickness too.
  if (FMt)
    FMt->SetThickness(V);
}

double TScriptMaterialOption::Width() const
{
  return FMt ? FMt->Width() : 0;
}

void TScriptMaterialOption::SetWidth(double V)
{
  if (FMt)
    FMt->SetWidth(V);
}

void TScriptMaterialOption::SetActive()
{
  if (FOptions)
    FOptions->SetActiveMaterial(FMt);
}

void TScriptMaterialOption::SaveTo(pugi::xml_node Node, bool WriteDefaults) const
{
  TScriptOption::SaveTo(Node, WriteDefaults);
  // An option without a material writes no "Value" node, which the loader takes as "keep what is
  // there".
  if (!FMt)
    return;
  pugi::xml_node Value = Node.append_child("Value");
  Value.append_attribute("Name").set_value(FMt->Name().c_str());
  // The closing true writes both sizes even when they are 0, whatever WriteDefaults says.
  WriteXmlFloat(Value, "Thickness", FMt->Thickness(), 0, true);
  WriteXmlFloat(Value, "Width", FMt->Width(), 0, true);
}

void TScriptMaterialOption::LoadFrom(const pugi::xml_node& Node)
{
  TScriptOption::LoadFrom(Node);
  const pugi::xml_node Value = Node.child("Value");
  // The material present before loading, such as the constructor's default, stays when the node is
  // missing. The edge band below clears its material in that case.
  if (!Value)
    return;
  FMt = std::make_shared<TTempFurnMaterial>(ReadXmlString(Value, "Name"), ReadXmlFloat(Value, "Thickness", 0),
                                            ReadXmlFloat(Value, "Width", 0));
}

void TScriptMaterialOption::SaveToXBS(TXBSNode* Node) const
{
  TScriptOption::SaveToXBS(Node);
  if (!FMt)
    return;
  TXBSNode* Value = Node->NodeNew("Value");
  Value->WriteString("Name", FMt->Name());
  Value->WriteFloat("Thickness", FMt->Thickness());
  Value->WriteFloat("Width", FMt->Width());
}

void TScriptMaterialOption::LoadFromXBS(const TXBSNode* Node)
{
  TScriptOption::LoadFromXBS(Node);
  const TXBSNode* Value = Node->FindNode("Value");
  if (!Value)
    return;
  // The loaded material is a new object with only these three properties, so changing it does not
  // touch the material held before.
  FMt = std::make_shared<TTempFurnMaterial>(Value->ReadString("Name"), Value->ReadFloat("Thickness", 0),
                                            Value->ReadFloat("Width", 0));
}

// --- edge band --------------------------------------------------------------------------

TScriptButtMaterialOption::TScriptButtMaterialOption(TScriptOption* AOwner) : TCustomScriptButtonOption(AOwner)
{
  if (FOptions)
    FMt = FOptions->CreateDefaultButtMaterial();
}

void TScriptButtMaterialOption::SetMaterial(std::shared_ptr<IButtMaterial> V)
{
  FMt = std::move(V);
  DoValueChange();
}

std::string TScriptButtMaterialOption::ValueToString() const
{
  return FMt ? MaterialDisplayName(FMt->Name()) : std::string();
}

void TScriptButtMaterialOption::Click()
{
  if (!FOptions)
    return;
  if (std::shared_ptr<IButtMaterial> Chosen = FOptions->GetButtMaterial(this))
    SetMaterial(std::move(Chosen));
}

void TScriptButtMaterialOption::ClearValue()
{
  // Null is a valid state for an edge band and means none; it is saved as a missing "Value" node.
  SetMaterial(nullptr);
}

double TScriptButtMaterialOption::Thickness() const
{
  return FMt ? FMt->Thickness() : 0;
}

double TScriptButtMaterialOption::Width() const
{
  return FMt ? FMt->Width() : 0;
}

void TScriptButtMaterialOption::SaveTo(pugi::xml_node Node, bool WriteDefaults) const
{
  TScriptOption::SaveTo(Node, WriteDefaults);
  if (!FMt)
    return;
  pugi::xml_node Value = Node.append_child("Value");
  Value.append_attribute("Name").set_value(FMt->Name().c_str());
  WriteXmlFloat(Value, "Thickness", FMt->Thickness(), 0, true);
  WriteXmlFloat(Value, "Width", FMt->Width(), 0, true);
  WriteXmlBool(Value, "Tape", FMt->IsTape(), false, true);
  WriteXmlString(Value, "Sign", FMt->Sign(), {}, true);
  WriteXmlFloat(Value, "Overhung", FMt->Overhung(), 0, true);
  WriteXmlInt(Value, "Clip", FMt->ClipPanel(), 0, true);
  WriteXmlFloat(Value, "Allowance", FMt->Allowance(), 0, true);
  WriteXmlBool(Value, "SingleCut", FMt->SingleCut(), false, true);
}

void TScriptButtMaterialOption::LoadFrom(const pugi::xml_node& Node)
{
  TScriptOption::LoadFrom(Node);
  const pugi::xml_node Value = Node.child("Value");
  if (!Value) {
    // A missing node means that no band was set when saving, so the constructor's default must go,
    // or a cleared band would return as the default one.
    FMt = nullptr;
    return;
  }
  // Filled through a local pointer and handed to FMt at the end, so the option does not hold a
  // half-read material.
  auto Mt = std::make_shared<TTempButtMaterial>(ReadXmlString(Value, "Name"));
  Mt->SetThickness(ReadXmlFloat(Value, "Thickness", 0));
  Mt->SetWidth(ReadXmlFloat(Value, "Width", 0));
  Mt->SetIsTape(ReadXmlBool(Value, "Tape", false));
  Mt->SetSign(ReadXmlString(Value, "Sign"));
  Mt->SetOverhung(ReadXmlFloat(Value, "Overhung", 0));
  const int Clip = ReadXmlInt(Value, "Clip", 0);
  // The stored number is checked before the cast, because a value outside the range would give a
  // mode that the switch points on it do not know; -1, for example, becomes bcmNone.
  Mt->SetClipPanel(Clip >= bcmNone && Clip <= bcmNotClip ? static_cast<TButtClipMode>(Clip) : bcmNone);
  Mt->SetAllowance(ReadXmlFloat(Value, "Allowance", 0));
  Mt->SetSingleCut(ReadXmlBool(Value, "SingleCut", false));
  FMt = std::move(Mt);
}

void TScriptButtMaterialOption::SaveToXBS(TXBSNode* Node) const
{
  TScriptOption::SaveToXBS(Node);
  if (!FMt)
    return;
  TXBSNode* Value = Node->NodeNew("Value");
  Value->WriteString("Name", FMt->Name());
  Value->WriteFloat("Thickness", FMt->Thickness());
  Value->WriteFloat("Width", FMt->Width());
  Value->WriteBool("Tape", FMt->IsTape(), false);
  Value->WriteString("Sign", FMt->Sign());
  Value->WriteFloat("Overhung", FMt->Overhung());
  // The mode is stored as its number, here and in the XML form, so renumbering TButtClipMode would
  // change the meaning of saved data.
  Value->WriteInteger("Clip", FMt->ClipPanel(), 0);
  Value->WriteFloat("Allowance", FMt->Allowance());
  Value->WriteBool("SingleCut", FMt->SingleCut(), false);
}

void TScriptButtMaterialOption::LoadFromXBS(const TXBSNode* Node)
{
  TScriptOption::LoadFromXBS(Node);
  const TXBSNode* Value = Node->FindNode("Value");
  if (!Value) {
    // Same rule as in the XML form: no node means no band.
    FMt = nullptr;
    return;
  }
  auto Mt = std::make_shared<TTempButtMaterial>(Value->ReadString("Name"));
  Mt->SetThickness(Value->ReadFloat("Thickness", 0));
  Mt->SetWidth(Value->ReadFloat("Width", 0));
  Mt->SetIsTape(Value->ReadBool("Tape", false));
  Mt->SetSign(Value->ReadString("Sign"));
  Mt->SetOverhung(Value->ReadFloat("Overhung", 0));
  const int Clip = Value->ReadInteger("Clip", 0);
  // The range check repeats the one in LoadFrom; a new last mode has to be admitted in both.
  Mt->SetClipPanel(Clip >= bcmNone && Clip <= bcmNotClip ? static_cast<TButtClipMode>(Clip) : bcmNone);
  Mt->SetAllowance(Value->ReadFloat("Allowance", 0));
  Mt->SetSingleCut(Value->ReadBool("SingleCut", false));
  FMt = std::move(Mt);
}
