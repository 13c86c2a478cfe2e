/*
 * Writes trees of scene objects as XML elements and builds them again, through a pugixml document
 * held in FDoc. Streams carry plain or compressed text; ReadText tells them apart for both
 * LoadFromStream and GetXMLString. SaveObj and SaveList recurse down the tree, and LoadObj,
 * LoadToObj and LoadList do the same on reading. FListLevel travels with the reading recursion, so
 * that ObjectLevel can bound the depth without climbing to the root for each object.
 */
#include "kernel3d/Xml3D.h"

#include "kernel3d/ClassRegistry3D.h"
#include "kernel3d/List3D.h"
#include "kernel3d/ObjectList3D.h"
#include "persistence/XBSError.h"
#include "persistence/ZlibStream.h"
#include "services/XmlValues.h"

#include <cstring>
#include <sstream>

namespace {

constexpr char Bom[3] = {'\xEF', '\xBB', '\xBF'};

// Everything from the current position to the end; grows with the data actually read.
std::string ReadRest(TStream& Stream)
{
  std::string text;
  char buf[65536];
  for (;;) {
    const int64_t n = Stream.Read(buf, sizeof buf);
    if (n <= 0) {
      break;
    }
    text.append(buf, static_cast<size_t>(n));
  }
  return text;
}

// The text of either form, read from the current position.
std::string ReadText(TStream& Stream)
{
  const int64_t start = Stream.GetPosition();
  char magic[4] = {};
  // After a match the stream stands just past the magic, where the zlib data begins. A text
  // shorter than four bytes fails the first test and is read as plain.
  if (Stream.Read(magic, 4) == 4 && std::memcmp(magic, TXml3D::CompressedMagic, 4) == 0) {
    TZDecompressionStream unzip(Stream);
    return ReadRest(unzip);
  }
  // Goes back to where reading began, which need not be the start of the stream.
  Stream.SetPosition(start);
  return ReadRest(Stream);
}

// The level below the document of an element: 1 for the root element.
int ElementLevel(pugi::xml_node Node)
{
  int level = 0;
  // The document node above the root is not an element and ends the climb. For
  // Document/Model/Objs/Obj the result for Obj is 4.
  for (; Node && Node.type() == pugi::node_element; Node = Node.parent()) {
    ++level;
  }
  return level;
}

// Sets a level for the time of one nested reading.
class TLevelScope {
public:
  TLevelScope(int& Level, int Value) : FLevel(Level), FSaved(Level) { FLevel = Value; }
  ~TLevelScope() { FLevel = FSaved; }
  TLevelScope(const TLevelScope&) = delete;
  TLevelScope& operator=(const TLevelScope&) = delete;

private:
  int& FLevel;
  int FSaved;
};

class TStreamWriter : public pugi::xml_writer {
public:
  explicit TStreamWriter(TStream& S) : FS(S) {}
  void write(const void* data, size_t size) override { FS.WriteBuffer(data, static_cast<int64_t>(size)); }

private:
  TStream& FS;
};

}  // namespace

TXml3D::TXml3D(TDesigner3D* ADS) : FDS(ADS), FDoc(std::make_unique<pugi::xml_document>()) {}

TXml3D::TXml3D(TDesigner3D* ADS, std::string_view RootName) : TXml3D(ADS)
{
  FDoc->append_child(std::string(RootName).c_str());
}

TXml3D::~TXml3D() = default;

pugi::xml_node TXml3D::GetRoot()
{
  // Even a plain query can change the document: an empty one gets its root element here, and
  // ChildOfRoot adds a missing child likewise.
  pugi::xml_node root = FDoc->document_element();
  return root ? root : FDoc->append_child(DefaultRootName);
}

pugi::xml_node TXml3D::ChildOfRoot(const char* Name)
{
  pugi::xml_node root = GetRoot();
  pugi::xml_node child = root.child(Name);
  return child ? child : root.append_child(Name);
}

void TXml3D::SaveToStream(TStream& Stream)
{
  const unsigned flags = pugi::format_raw | pugi::format_write_bom;
  if (!FCompress) {
    TStreamWriter writer(Stream);
    FDoc->save(writer, "", flags, pugi::encoding_utf8);
    return;
  }
  // The magic goes to the outer stream, ahead of the zlib data, since ReadText must recognise it
  // before unpacking.
  Stream.WriteBuffer(CompressedMagic, 4);
  TZCompressionStream zip(Stream);
  TStreamWriter writer(zip);
  FDoc->save(writer, "", flags, pugi::encoding_utf8);
  // Called after the whole document is saved, to complete the zlib stream.
  zip.Finish();
}

void TXml3D::Parse(std::string_view Text)
{
  // The text is parsed into a new document, so a malformed one leaves FDoc as it was. On success
  // the old document is destroyed, and node handles taken from it must not be used again.
  auto doc = std::make_unique<pugi::xml_document>();
  const pugi::xml_parse_result r = doc->load_buffer(Text.data(), Text.size(), pugi::parse_default, pugi::encoding_utf8);
  if (!r) {
    throw EReadError(std::string("XML parse error: ") + r.description() + " at offset " + std::to_string(r.offset));
  }
  FDoc = std::move(doc);
}

void TXml3D::LoadFromStream(TStream& Stream) { Parse(ReadText(Stream)); }

std::string TXml3D::GetXMLString(TStream& Stream)
{
  std::string text = ReadText(Stream);
  // A text written without the byte-order mark keeps its first bytes.
  if (text.size() >= 3 && std::memcmp(text.data(), Bom, 3) == 0) {
    text.erase(0, 3);
  }
  return text;
}

// ---- object trees ----

void TXml3D::SaveObj(TObject3D* Obj, pugi::xml_node Node)
{
  Node.append_child("Type").text().set(Registered3DClasses().GetXmlName(Obj->ClassType()).c_str());
  Obj->SaveToXml(Node);
  if (Obj->IsList()) {
    SaveList(static_cast<T3DObjectList*>(Obj), Node.append_child("Objs"));
  }
}

void TXml3D::SaveList(const T3DObjectList* List, pugi::xml_node Parent)
{
  for (int i = 0; i < List->Count(); ++i) {
    SaveObj(List->GetObjectByIndex(i), Parent.append_child("Obj"));
  }
}

void TXml3D::SaveList(const TList3D* List, pugi::xml_node Parent)
{
  for (TObject3D* o : *List) {
    SaveObj(o, Parent.append_child("Obj"));
  }
}

// The readers call themselves once per nested list: an unbounded nesting would exhaust
// the stack. The XBS documents' limit makes any tree one form reads fit the other.
int TXml3D::ObjectLevel(pugi::xml_node Node) const
{
  // Inside a reading, FListLevel is the level of the "Objs" element, so an object directly in it
  // lies one deeper: with "Objs" at 3 the object is at 4, and its own "Objs" sets 5. This holds
  // just for direct children of the element being read; outside a reading the level is counted
  // from the node.
  const int level = FListLevel > 0 ? FListLevel + 1 : ElementLevel(Node);
  // The object's values lie one level below its element.
  if (level + 1 > XBSMaxDepth) {
    throw EReadError("XML objects nested deeper than " + std::to_string(XBSMaxDepth) + " levels");
  }
  return level;
}

TObject3D* TXml3D::LoadObj(pugi::xml_node Node, T3DObjectList* Owner)
{
  // Checked before anything is created.
  ObjectLevel(Node);
  const int32_t uid = FRestoreID ? XmlReadInt(Node, "ID", 0) : 0;
  T3DObjectClass cls = Registered3DClasses().Get3DClass(XmlRead(Node, "Type"));
  if (Owner) {
    return LoadToObj(Node, cls->CreateOwnedID(Owner, uid));
  }
  // Frees the object if loading its values or children throws; release then passes it to the
  // caller.
  std::unique_ptr<TObject3D> obj = cls->CreateID(FDS, uid);
  LoadToObj(Node, obj.get());
  return obj.release();
}

TObject3D* TXml3D::LoadToObj(pugi::xml_node Node, TObject3D* Obj)
{
  // Worked out again because LoadToObj can also be called directly, and done before BeginUpdate,
  // so a refusal leaves the object untouched.
  const int level = ObjectLevel(Node);
  Obj->BeginUpdate();
  try {
    Obj->LoadFromXml(Node);
    if (Obj->IsList()) {
      if (pugi::xml_node objs = Node.child("Objs")) {
        // Restores the former level on leaving the block, also by an exception; a stale one would
        // make the next object's level wrong.
        TLevelScope scope(FListLevel, level + 1);
        LoadList(objs, static_cast<T3DObjectList*>(Obj));
      }
    }
  } catch (...) {
    Obj->EndUpdate(true);
    throw;
  }
  Obj->EndUpdate(true);
  return Obj;
}

void TXml3D::LoadList(pugi::xml_node Parent, T3DObjectList* List)
{
  for (pugi::xml_node c = Parent.first_child(); c; c = c.next_sibling()) {
    // Text and comments between the elements are nodes too, and would otherwise be taken for
    // objects.
    if (c.type() == pugi::node_element) {
      LoadObj(c, List);
    }
  }
}

void TXml3D::LoadList(pugi::xml_node Parent, TList3D* List)
{
  for (pugi::xml_node c = Parent.first_child(); c; c = c.next_sibling()) {
    if (c.type() == pugi::node_element) {
      List->Add(LoadObj(c, nullptr));
    }
  }
}
