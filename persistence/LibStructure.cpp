// The folder tree of an object library as an XML document.
#include "persistence/Library.h"

#include <algorithm>
#include <sstream>
#include <utility>
#include <vector>

#include "persistence/CodePage.h"
#include "persistence/LibPaths.h"
#include "services/TextCase.h"

namespace {

pugi::xml_node ChildNamed(pugi::xml_node Node, const char* Name)
{
  for (pugi::xml_node c = Node.first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_element && SameTextUtf8(c.name(), Name))
      return c;
  return {};
}

std::string ChildText(pugi::xml_node Node, const char* Name)
{
  return ChildNamed(Node, Name).text().get();
}

pugi::xml_node FindOrAddChild(pugi::xml_node Node, const char* Name)
{
  pugi::xml_node c = ChildNamed(Node, Name);
  return c ? c : Node.append_child(Name);
}

int ChildInteger(pugi::xml_node Node, const char* Name, int Default)
{
  pugi::xml_node c = ChildNamed(Node, Name);
  return c ? c.text().as_int(Default) : Default;
}

// Older libraries may declare their structure in the ANSI code page.
std::string ToUtf8Document(const std::string& Text)
{
  size_t end = Text.find("?>");
  if (Text.rfind("<?xml", 0) != 0 || end == std::string::npos)
    return Text;
  std::string prolog = LowerCaseUtf8(Text.substr(0, end));
  if (prolog.find("windows-1251") == std::string::npos)
    return Text;
  return "<?xml version=\"1.0\"?>" + CodePageToUtf8(std::string_view(Text).substr(end + 2), CodePageAnsi);
}

// One element, once the elements below it are converted.
void ConvertElement(pugi::xml_node Node, bool OldVersion)
{
  if (SameTextUtf8(Node.name(), "File") && ChildText(Node, "Storage").empty())
    Node.set_name("Directory");
  if (SameTextUtf8(Node.name(), "Directory") && ChildText(Node, "Name").empty())
    FindOrAddChild(Node, "Name").text().set("$$$");
  if (SameTextUtf8(Node.name(), "NameF"))
    Node.set_name("Name");
  if (SameTextUtf8(Node.name(), "Files") && !Node.first_child()) {
    Node.parent().remove_child(Node);
  } else if (OldVersion && SameTextUtf8(Node.name(), "File")) {
    std::string name = ChildText(Node, "Name");
    if (LowerCaseUtf8(name).find(".f3d") != std::string::npos)
      TLibStructure::SetEntryName(Node, ChangeFileExtOf(name, ".fr3d"));
  }
}

// Every element below Root, the last child first and each element's children before
// itself; without recursion, since the structure read may nest without end.
void Convert(pugi::xml_node Root, bool OldVersion)
{
  struct TLevel {
    pugi::xml_node Node;
    pugi::xml_node Next; // the child to visit next, going backwards
  };
  std::vector<TLevel> levels{{Root, Root.last_child()}};
  while (!levels.empty()) {
    TLevel& level = levels.back();
    if (!level.Next) {
      pugi::xml_node done = level.Node;
      levels.pop_back();
      if (!levels.empty())
        ConvertElement(done, OldVersion);
      continue;
    }
    pugi::xml_node c = level.Next;
    level.Next = c.previous_sibling();
    if (c.type() == pugi::node_element)
      levels.push_back({c, c.last_child()});
  }
}

} // namespace

TLibStructure::TLibStructure(TLibrary* Lib) : FLib(Lib)
{
  Clear();
}

void TLibStructure::Clear()
{
  FDoc.reset();
  FDoc.append_child("FileSystem");
  SetFilesCount(0);
  SetVersion(LibVersion);
}

bool TLibStructure::LoadFromText(const std::string& Text)
{
  pugi::xml_document doc;
  std::string utf8 = ToUtf8Document(Text);
  if (!doc.load_buffer(utf8.data(), utf8.size(), pugi::parse_default, pugi::encoding_auto))
    return false;
  if (!doc.document_element() || !SameTextUtf8(doc.document_element().name(), "FileSystem"))
    return false;
  FDoc.reset(doc);
  return true;
}

std::string TLibStructure::SaveToText() const
{
  std::ostringstream out;
  FDoc.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
  return out.str();
}

void TLibStructure::ConvertToNewFormat()
{
  Convert(Root(), Version() <= 80);
  SetVersion(LibVersion);
}

int TLibStructure::FilesCount() const
{
  return ChildInteger(Root(), "FilesCount", 0);
}

void TLibStructure::SetFilesCount(int Value)
{
  FindOrAddChild(Root(), "FilesCount").text().set(Value);
}

int TLibStructure::Version() const
{
  return ChildInteger(Root(), "Version", 80);
}

void TLibStructure::SetVersion(int Value)
{
  FindOrAddChild(Root(), "Version").text().set(Value);
}

pugi::xml_node TLibStructure::FindEntry(const std::string& Path) const
{
  pugi::xml_node node = Root();
  for (const std::string& part : SplitLibPath(Path)) {
    if (!IsFolder(node) && node != Root())
      return {};
    node = FindChild(node, part);
    if (!node)
      return {};
  }
  return node;
}

pugi::xml_node TLibStructure::FindFolder(const std::string& Path) const
{
  pugi::xml_node node = FindEntry(Path);
  return node && (node == Root() || IsFolder(node)) ? node : pugi::xml_node();
}

pugi::xml_node TLibStructure::FindFile(const std::string& Path) const
{
  pugi::xml_node node = FindEntry(Path);
  return IsFile(node) ? node : pugi::xml_node();
}

pugi::xml_node TLibStructure::FindChild(pugi::xml_node Folder, const std::string& Name)
{
  for (pugi::xml_node c = Folder.first_child(); c; c = c.next_sibling())
    if ((IsFolder(c) || IsFile(c)) && SameTextUtf8(EntryName(c), Name))
      return c;
  return {};
}

TLibStructure::TNesting TLibStructure::Above(pugi::xml_node Node)
{
  TNesting above;
  for (pugi::xml_node n = Node; n && n.type() == pugi::node_element; n = n.parent()) {
    ++above.Elements;
    above.Folders += IsFolder(n);
  }
  return above;
}

TLibStructure::TNesting TLibStructure::Below(pugi::xml_node Node)
{
  TNesting most;
  if (Node.type() != pugi::node_element)
    return most;
  std::vector<std::pair<pugi::xml_node, TNesting>> pending{{Node, {1, IsFolder(Node)}}};
  while (!pending.empty()) {
    auto [node, nesting] = pending.back();
    pending.pop_back();
    most.Elements = std::max(most.Elements, nesting.Elements);
    most.Folders = std::max(most.Folders, nesting.Folders);
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
      if (c.type() == pugi::node_element)
        pending.push_back({c, {nesting.Elements + 1, nesting.Folders + IsFolder(c)}});
  }
  return most;
}

void TLibStructure::RemoveElement(pugi::xml_node Node)
{
  // The XML library frees the children of a removed node recursively: the subtree
  // goes leaf by leaf, the deepest first.
  pugi::xml_node parent = Node.parent();
  if (!parent)
    return;
  pugi::xml_node n = Node;
  for (;;) {
    while (n.last_child())
      n = n.last_child();
    if (n == Node)
      break;
    pugi::xml_node up = n.parent();
    up.remove_child(n);
    n = up;
  }
  parent.remove_child(Node);
}

bool TLibStructure::IsFolder(pugi::xml_node Node)
{
  return Node.type() == pugi::node_element && SameTextUtf8(Node.name(), "Directory");
}

bool TLibStructure::IsFile(pugi::xml_node Node)
{
  return Node.type() == pugi::node_element && SameTextUtf8(Node.name(), "File");
}

std::string TLibStructure::EntryName(pugi::xml_node Node)
{
  return ChildText(Node, "Name");
}

void TLibStructure::SetEntryName(pugi::xml_node Node, const std::string& Name)
{
  FindOrAddChild(Node, "Name").text().set(Name.c_str());
}

std::string TLibStructure::StorageName(pugi::xml_node Node)
{
  return ChildText(Node, "Storage");
}

std::vector<pugi::xml_node> TLibStructure::Entries(pugi::xml_node Folder, bool Folders)
{
  std::vector<pugi::xml_node> list;
  for (pugi::xml_node c = Folder.first_child(); c; c = c.next_sibling())
    if (Folders ? IsFolder(c) : IsFile(c))
      list.push_back(c);
  return list;
}

void TLibStructure::CollectStorages(pugi::xml_node Node, std::vector<std::string>& Names)
{
  // In stored order, each folder's entries before those of the next.
  std::vector<pugi::xml_node> pending{Node};
  while (!pending.empty()) {
    pugi::xml_node n = pending.back();
    pending.pop_back();
    if (IsFile(n)) {
      std::string storage = StorageName(n);
      if (!storage.empty())
        Names.push_back(storage);
      continue;
    }
    for (pugi::xml_node c = n.last_child(); c; c = c.previous_sibling())
      if (IsFile(c) || IsFolder(c))
        pending.push_back(c);
  }
}
