/*
 * Holds materials by name and moves them to and from three formats: a tagged stream, XML and XBS
 * nodes. Whatever the source, the list first finds or creates the entry by name and then lets the
 * material overwrite its own fields, so loading merges into what is already there. A material also
 * owns a texture object, which its setters drop when the path, the colour switch or the retry flag
 * changes. Saving to a file builds the whole content in memory before the target is replaced.
 * Loading from XML or XBS holds back the add event; loading from a stream does not.
 */
#include "kernel3d/Material.h"

#include "kernel3d/Designer3D.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/Renderer.h"
#include "persistence/ExStream.h"
#include "persistence/ReplaceFile.h"
#include "persistence/XBSNode.h"
#include "services/Localization.h"

#include <pugixml.hpp>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <sstream>

namespace {

bool AmbientValid(double Value) { return Value > 0 && Value <= 3; }
// A value out of range is replaced, not clamped: 3 stays 3, while 3.2, 0, a negative number and
// NaN become 0.5.
float ValidAmbient(double Value) { return AmbientValid(Value) ? static_cast<float>(Value) : 0.5f; }

// Six significant digits hide the noise of widening a float to double: 0.1f arrives as
// 0.10000000149 and is written as "0.1".
std::string Float6(double Value)
{
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.6g", Value);
  return buf;
}

// Leaves out a value equal to Default, so the reader has to supply the same number for a missing
// element. A TexSx of 1000 writes nothing and comes back as 1000.
void XmlFloat(pugi::xml_node& Node, const char* Name, double Value, double Default)
{
  if (std::fabs(Value - Default) > 1e-12) {
    Node.append_child(Name).text().set(Float6(Value).c_str());
  }
}

void XmlBool(pugi::xml_node& Node, const char* Name, bool Value)
{
  if (Value) {
    Node.append_child(Name).text().set("true");
  }
}

// A missing element gives Default, but an element whose text strtod cannot read gives 0.
double XmlReadFloat(const pugi::xml_node& Node, const char* Name, double Default)
{
  const pugi::xml_node c = Node.child(Name);
  if (!c) {
    return Default;
  }
  std::string t = c.text().get();
  // A decimal comma is accepted as well: "0,25" becomes "0.25" before parsing.
  for (char& ch : t) {
    if (ch == ',') {
      ch = '.';
    }
  }
  return std::strtod(t.c_str(), nullptr);
}

bool XmlReadBool(const pugi::xml_node& Node, const char* Name)
{
  const pugi::xml_node c = Node.child(Name);
  if (!c) {
    return false;
  }
  // The first character alone decides: "true", "1" and "Yes" give true, "false" and "0" give
  // false. For empty text pugixml returns an empty string, not null, so the index reads the
  // terminator and the result is false.
  const char f = c.text().get()[0];
  return f == '1' || f == 'T' || f == 't' || f == 'Y' || f == 'y';
}

}  // namespace

// --- TMaterial ----------------------------------------------------------------------

TMaterial::TMaterial(const std::string& AName) : FName(AName) { SetDefaults(); }

// Defined here because the header only forward-declares TCustomTexture, and unique_ptr needs the
// complete type to delete it.
TMaterial::~TMaterial() = default;

void TMaterial::FreeTexture() { FTexture.reset(); }

void TMaterial::SetTextureObject(std::unique_ptr<TCustomTexture> Value) { FTexture = std::move(Value); }

// Compares first, so setting the same value again keeps a loaded texture; SetRetry and SetPath
// follow the same rule. A pointer taken from TextureObject() is dead after a real change.
void TMaterial::SetColorUse(bool Value)
{
  if (Value != FColorUse) {
    FColorUse = Value;
    FreeTexture();
  }
}

void TMaterial::SetRetry(bool Value)
{
  if (Value != FRetry) {
    FRetry = Value;
    FreeTexture();
  }
}

void TMaterial::SetPath(const std::string& Value)
{
  if (Value != FPath) {
    FPath = Value;
    FreeTexture();
  }
}

// Goes through the three setters, so a texture is released when one of their values really
// changes. The name is left alone.
void TMaterial::SetDefaults()
{
  FDiffuseColor = 0x00FF00;
  SetColorUse(false);
  SetPath({});
  FAmbientLight = 0.5f;
  FMirror = FTransparent = FShiness = FBright = 0;
  FTexDX = FTexDY = 0;
  FTexSX = FTexSY = 1000;
  FAngle = 0;
  FStretch = false;
  SetRetry(false);
}

// The texture object is not copied. The material keeps its own one if colour switch, retry flag
// and path already equal those of Src, and otherwise ends without any.
void TMaterial::Assign(const TMaterial& Src)
{
  FStretch = Src.FStretch;
  SetRetry(Src.FRetry);
  FDiffuseColor = Src.FDiffuseColor;
  // Both bounds are inclusive here, so 0 is copied as it is, while -1 or 3.5 becomes 0.5.
  FAmbientLight = (Src.FAmbientLight < 0 || Src.FAmbientLight > 3) ? 0.5f : Src.FAmbientLight;
  FBright = Src.FBright;
  FShiness = Src.FShiness;
  FMirror = Src.FMirror;
  FTransparent = Src.FTransparent;
  SetPath(Src.FPath);
  FAngle = Src.FAngle;
  FTexDX = Src.FTexDX;
  FTexDY = Src.FTexDY;
  FTexSX = Src.FTexSX;
  FTexSY = Src.FTexSY;
  SetColorUse(Src.FColorUse);
}

void TMaterial::SaveToXBS(TXBSNode* Node) const
{
  Node->WriteBool("UseColor", FColorUse);
  Node->WriteInteger("Color", FDiffuseColor);
  Node->WriteFloat("AmbientLight", FAmbientLight);
  Node->WriteFloat("Transparency", FTransparent);
  Node->WriteFloat("Reflection", FMirror);
  Node->WriteFloat("Shiness", FShiness);
  Node->WriteFloat("Brightness", FBright);
  Node->WriteString("Texture", FPath);
  Node->WriteBool("TexRetry", FRetry);
  Node->WriteBool("TexStretch", FStretch);
  Node->WriteFloat("TexDx", FTexDX);
  Node->WriteFloat("TexDy", FTexDY);
  // The 1000 passed here and for TexSy is the value LoadFromXBS assumes when the entry is missing.
  Node->WriteFloat("TexSx", FTexSX, 1000);
  Node->WriteFloat("TexSy", FTexSY, 1000);
  Node->WriteFloat("Angle", FAngle);
}

void TMaterial::LoadFromXBS(const TXBSNode* Node)
{
  // Every field but the name receives a value, so nothing of the earlier state shows through when
  // entries are missing. A missing colour gives 0, not the colour of SetDefaults.
  SetColorUse(Node->ReadBool("UseColor", false));
  FDiffuseColor = Node->ReadInteger("Color", 0);
  FAmbientLight = ValidAmbient(Node->ReadFloat("AmbientLight", 0.5));
  FTransparent = static_cast<float>(Node->ReadFloat("Transparency", 0));
  FMirror = static_cast<float>(Node->ReadFloat("Reflection", 0));
  FShiness = static_cast<float>(Node->ReadFloat("Shiness", 0));
  FBright = static_cast<float>(Node->ReadFloat("Brightness", 0));
  SetPath(Node->ReadString("Texture", {}));
  SetRetry(Node->ReadBool("TexRetry", false));
  FStretch = Node->ReadBool("TexStretch", false);
  FTexDX = static_cast<float>(Node->ReadFloat("TexDx", 0));
  FTexDY = static_cast<float>(Node->ReadFloat("TexDy", 0));
  FTexSX = static_cast<float>(Node->ReadFloat("TexSx", 1000));
  FTexSY = static_cast<float>(Node->ReadFloat("TexSy", 1000));
  FAngle = static_cast<float>(Node->ReadFloat("Angle", 0));
}

void TMaterial::SaveToXml(pugi::xml_node& Node) const
{
  XmlBool(Node, "UseColor", FColorUse);
  if (FDiffuseColor != 0) {
    Node.append_child("Color").text().set(FDiffuseColor);
  }
  // Compared with 0, so the usual 0.5 is written out. An omitted 0 is read back as 0.5, which
  // ValidAmbient would make of a written 0 too.
  XmlFloat(Node, "AmbientLight", FAmbientLight, 0);
  XmlFloat(Node, "Transparency", FTransparent, 0);
  XmlFloat(Node, "Reflection", FMirror, 0);
  XmlFloat(Node, "Shiness", FShiness, 0);
  XmlFloat(Node, "Brightness", FBright, 0);
  if (!FPath.empty()) {
    Node.append_child("Texture").text().set(FPath.c_str());
  }
  XmlBool(Node, "TexRetry", FRetry);
  XmlBool(Node, "TexStretch", FStretch);
  XmlFloat(Node, "TexDx", FTexDX, 0);
  XmlFloat(Node, "TexDy", FTexDY, 0);
  XmlFloat(Node, "TexSx", FTexSX, 1000);
  XmlFloat(Node, "TexSy", FTexSY, 1000);
  XmlFloat(Node, "Angle", FAngle, 0);
}

void TMaterial::LoadFromXml(const pugi::xml_node& Node)
{
  SetColorUse(XmlReadBool(Node, "UseColor"));
  const pugi::xml_node color = Node.child("Color");
  FDiffuseColor = color ? color.text().as_int(0) : 0;
  FAmbientLight = ValidAmbient(XmlReadFloat(Node, "AmbientLight", 0.5));
  FTransparent = static_cast<float>(XmlReadFloat(Node, "Transparency", 0));
  FMirror = static_cast<float>(XmlReadFloat(Node, "Reflection", 0));
  FShiness = static_cast<float>(XmlReadFloat(Node, "Shiness", 0));
  FBright = static_cast<float>(XmlReadFloat(Node, "Brightness", 0));
  const pugi::xml_node tex = Node.child("Texture");
  SetPath(tex ? std::string(tex.text().get()) : std::string());
  SetRetry(XmlReadBool(Node, "TexRetry"));
  FStretch = XmlReadBool(Node, "TexStretch");
  FTexDX = static_cast<float>(XmlReadFloat(Node, "TexDx", 0));
  FTexDY = static_cast<float>(XmlReadFloat(Node, "TexDy", 0));
  FTexSX = static_cast<float>(XmlReadFloat(Node, "TexSx", 1000));
  FTexSY = static_cast<float>(XmlReadFloat(Node, "TexSy", 1000));
  FAngle = static_cast<float>(XmlReadFloat(Node, "Angle", 0));
}

// The fourth texture value repeats TexDY: TexSY has no place in this record. Lists of
// format version 2 held TexSY there; for them it is read as TexSY.
void TMaterial::SaveTo(TExStream& S) const
{
  // The record has no field names: LoadFrom relies on exactly this order and these types, so a
  // change here needs the same change there.
  S.WriteBool(FColorUse);
  S.WriteInteger(FDiffuseColor);
  S.WriteString(FPath);
  S.WriteDouble(FAmbientLight);
  S.WriteDouble(FTransparent);
  S.WriteDouble(FMirror);
  S.WriteDouble(FShiness);
  S.WriteDouble(FBright);
  S.WriteBool(FRetry);
  S.WriteBool(FStretch);
  S.WriteDouble(FTexDX);
  S.WriteDouble(FTexDY);
  S.WriteDouble(FTexSX);
  // With TexDX 5, TexDY 7, TexSX 200 and TexSY 300 the four values are 5, 7, 200, 7; the 300 is
  // written by the list after the record.
  S.WriteDouble(FTexDY);
  S.WriteDouble(FAngle);
}

void TMaterial::LoadFrom(TExStream& S, int32_t ListVersion)
{
  // May still free the texture when the switch differs from the current one, as may SetRetry
  // below.
  SetColorUse(S.ReadBool());
  FDiffuseColor = S.ReadInteger();
  // Set directly: a texture already loaded for the material stays.
  FPath = S.ReadString();
  FAmbientLight = ValidAmbient(S.ReadDouble());
  FTransparent = static_cast<float>(S.ReadDouble());
  FMirror = static_cast<float>(S.ReadDouble());
  FShiness = static_cast<float>(S.ReadDouble());
  FBright = static_cast<float>(S.ReadDouble());
  SetRetry(S.ReadBool());
  FStretch = S.ReadBool();
  FTexDX = static_cast<float>(S.ReadDouble());
  FTexDY = static_cast<float>(S.ReadDouble());
  FTexSX = static_cast<float>(S.ReadDouble());
  const float fourth = static_cast<float>(S.ReadDouble());
  // In the other versions the value repeats the TexDY read above, and FTexSY keeps what it had
  // until the list sets it.
  if (ListVersion == 2) {
    FTexSY = fourth;
  } else {
    FTexDY = fourth;
  }
  FAngle = static_cast<float>(S.ReadDouble());
}

// --- TMaterialList ------------------------------------------------------------------

TMaterialList::TMaterialList(TRenderer* Render) : FRender(Render) {}

TMaterialList::~TMaterialList() = default;

// The single place where entries are created. It never stores an empty key, and an existing entry
// is returned unchanged apart from the ambient check at the end.
TMaterial* TMaterialList::Add(const std::string& Name, bool Notify)
{
  const std::string key = Name.empty() ? std::string("Noname") : Name;
  auto it = FItems.find(key);
  TMaterial* mt;
  if (it == FItems.end()) {
    // The map holds the material through a unique_ptr, so the returned pointer stays valid while
    // other entries come and go, until this one is removed.
    mt = FItems.emplace(key, std::make_unique<TMaterial>(key)).first->second.get();
    // An addition made between BeginUpdate and EndUpdate is not announced later, as EndUpdate
    // merely lowers the counter. The handler sees the new material with its default values, before
    // a caller fills it.
    if (Notify && FUpdateCount <= 0) {
      NotifyOnAdd(mt);
    }
  } else {
    mt = it->second.get();
  }
  // A new material already has 0.5; this repairs an existing entry that was given an invalid value
  // through SetAmbientLight.
  if (!AmbientValid(mt->AmbientLight())) {
    mt->SetAmbientLight(0.5f);
  }
  return mt;
}

TMaterial* TMaterialList::AddMaterial(const std::string& Name) { return Add(Name, true); }

// If the name is taken, the existing entry is overwritten, and pointers to it stay good.
TMaterial* TMaterialList::AddCopy(const TMaterial& Mt)
{
  TMaterial* m = AddMaterial(Mt.MaterialName());
  m->Assign(Mt);
  return m;
}

void TMaterialList::AddList(const TMaterialList& List)
{
  BeginUpdate();
  // An entry with the same name takes over the values of the one in List; entries found only here
  // are kept.
  for (const auto& [name, mt] : List.FItems) {
    Add(name, false)->Assign(*mt);
  }
  EndUpdate();
}

TMaterial* TMaterialList::Find(const std::string& Name) const
{
  auto it = FItems.find(Name);
  return it == FItems.end() ? nullptr : it->second.get();
}

std::vector<TMaterial*> TMaterialList::Materials() const
{
  std::vector<TMaterial*> r;
  r.reserve(FItems.size());
  for (const auto& [name, mt] : FItems) {
    r.push_back(mt.get());
  }
  return r;
}

// Destroys the material, so pointers from Find or Materials must not be used afterwards. An
// unknown name changes nothing.
void TMaterialList::Remove(const std::string& Name) { FItems.erase(Name); }

void TMaterialList::NotifyOnAdd(const TMaterial* Mt)
{
  if (FOnAdd) {
    FOnAdd(Mt);
  }
}

void TMaterialList::RemoveUnused()
{
  // Without a renderer, a designer or a model no material counts as used, and the list ends up
  // empty.
  TModel3D* model = FRender && FRender->DS() ? FRender->DS()->Model() : nullptr;
  for (auto it = FItems.begin(); it != FItems.end();) {
    if (!model || !model->IsMaterialUse(it->second.get())) {
      it = FItems.erase(it);
    } else {
      ++it;
    }
  }
}

// TexSY follows the record in its section, where readers that do not know it pass it
// over with the rest of the section.
void TMaterialList::SaveToStream(TExStream& S) const
{
  // Header order is signature, version, number of entries; the loader reads as many entries as the
  // number says.
  S.WriteString("Materials");
  S.WriteInteger(MaterialListVersion);
  S.WriteInteger(static_cast<int32_t>(FItems.size()));
  for (const auto& [name, mt] : FItems) {
    S.WriteString(name);
    S.WriteBegin();
    mt->SaveTo(S);
    // Must come directly after the record and before the end mark, because the loader looks at
    // exactly the next value for it.
    S.WriteDouble(mt->TexSY());
    S.WriteEnd();
  }
}

void TMaterialList::LoadFromStream(TExStream& S)
{
  // Checked before the list is touched, so a foreign stream changes nothing.
  if (S.ReadString() != "Materials") {
    throw ERWError("Wrong file signature");
  }
  const int32_t version = S.ReadInteger();
  const int32_t count = S.ReadInteger();
  for (int32_t i = 0; i < count; ++i) {
    const std::string name = S.ReadString();
    S.ReadBegin();
    // Reuses an entry of the same name, so a name occurring twice in the stream leaves one
    // material with the later values.
    TMaterial* mt = AddMaterial(name);
    mt->LoadFrom(S, version);
    if (version != 2) {
      // The next value is TexSY when this writer made the record; a record without it
      // ends with the section's end mark (False), and TexSY keeps its value.
      const TVariant next = S.ReadVariant();
      if (next.IsFloat()) {
        mt->SetTexSY(static_cast<float>(next.AsFloat()));
      }
    }
    // Moves on to the end of this section whatever else it holds, so that the next name is read
    // from the right place.
    S.SkipUpToTheEnd(true);
  }
}

namespace {

// Writes Bytes over FileName; on failure Reason (when given) says which file and why.
bool WriteListFile(const std::string& FileName, const void* Bytes, size_t Size, std::string* Reason)
{
  // An empty buffer may have a null pointer, so fwrite is not called for it. A short write makes
  // the callback return false. The result is an error number as strerror takes it, 0 meaning
  // success.
  const int error = WriteFileReplacing(
      FileName, [&](std::FILE* File) { return Size == 0 || std::fwrite(Bytes, 1, Size, File) == Size; });
  if (error != 0 && Reason)
    *Reason = TranslateFmt("Не удалось сохранить список материалов в файл %s: %s", {FileName, std::strerror(error)});
  return error == 0;
}

} // namespace

bool TMaterialList::SaveToFile(const std::string& FileName, std::string* Reason) const
{
  // Serialised to memory first, so an exception while saving the materials leaves the file
  // untouched.
  TExMemStream s;
  SaveToStream(s);
  const std::vector<uint8_t>& bytes = s.MemStream().Bytes();
  return WriteListFile(FileName, bytes.data(), bytes.size(), Reason);
}

bool TMaterialList::LoadFromFile(const std::string& FileName)
{
  // Only these two error types turn into false; others reach the caller. Materials read before a
  // failure stay in the list.
  try {
    TExFileStream s(FileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(s);
  } catch (const EFileStreamError&) {
    return false;
  } catch (const ERWError&) {
    return false;
  }
  return true;
}

bool TMaterialList::SaveToFileXml(const std::string& FileName, std::string* Reason) const
{
  pugi::xml_document doc;
  pugi::xml_node root = doc.append_child("Materials");
  root.append_child("Version").text().set(1);
  pugi::xml_node list = root.append_child("List");
  for (const auto& [name, mt] : FItems) {
    pugi::xml_node n = list.append_child("Material");
    n.append_child("Name").text().set(name.c_str());
    mt->SaveToXml(n);
  }
  std::ostringstream out;
  doc.save(out, "", pugi::format_raw, pugi::encoding_utf8);
  const std::string text = out.str();
  return WriteListFile(FileName, text.data(), text.size(), Reason);
}

bool TMaterialList::LoadFromFileXml(const std::string& FileName)
{
  pugi::xml_document doc;
  // A file that cannot be read or parsed is refused before the list changes.
  if (!doc.load_file(FileName.c_str())) {
    return false;
  }
  BeginUpdate();
  // If either element is missing, pugixml yields a null node: the loop does not run, and the
  // result is still true.
  pugi::xml_node root = doc.child("Materials");
  pugi::xml_node list = root.child("List");
  for (pugi::xml_node n = list.first_child(); n; n = n.next_sibling()) {
    // Skips comments and text between the entries; the tag name of an element is not checked.
    if (n.type() == pugi::node_element) {
      AddMaterial(n.child("Name").text().get())->LoadFromXml(n);
    }
  }
  EndUpdate();
  return true;
}

void TMaterialList::SaveToXBS(TXBSNode* Node, TObject3D* Filter) const
{
  for (const auto& [name, mt] : FItems) {
    // A null Filter saves every material.
    if (Filter && !Filter->IsMaterialUse(mt.get())) {
      continue;
    }
    TXBSNode* n = Node->NodeNew("Material");
    n->WriteString("Name", name);
    mt->SaveToXBS(n);
  }
}

void TMaterialList::LoadFromXBS(const TXBSNode* Node)
{
  // A missing node counts as an empty list, and the present materials stay.
  if (!Node) {
    return;
  }
  BeginUpdate();
  for (int i = 0; i < Node->Count(); ++i) {
    const TXBSNode* n = Node->GetNode(i);
    AddMaterial(n->ReadString("Name", {}))->LoadFromXBS(n);
  }
  EndUpdate();
}
