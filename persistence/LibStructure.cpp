// The folder tree of an object library as an XML document.
#include "persistence/Library.h"

#include <sstream>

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

void Convert(pugi::xml_node Node, bool OldVersion)
{
  for (pugi::xml_node c = Node.last_child(); c;) {
    pugi::xml_node prev = c.previous_sibling();
    if (c.type() == pugi::node_element) {
      Convert(c, OldVersion);
      if (SameTextUtf8(c.name(), "File") && ChildText(c, "Storage").empty())
        c.set_name("Directory");
      if (SameTextUtf8(c.name(), "Directory") && ChildText(c, "Name").empty())
        FindOrAddChild(c, "Name").text().set("$$$");
      if (SameTextUtf8(c.name(), "NameF"))
        c.set_name("Name");
      if (SameTextUtf8(c.name(), "Files") && !c.first_child()) {
        Node.remove_child(c);
      } else if (OldVersion && SameTextUtf8(c.name(), "File")) {
        std::string name = ChildText(c, "Name");
        if (LowerCaseUtf8(name).find(".f3d") != std::string::npos)
          TLibStructure::SetEntryName(c, ChangeFileExtOf(name, ".fr3d"));
      }
    }
    c = prev;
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
    pugi::xml_node found;
    for (pugi::xml_node c = node.first_child(); c && !found; c = c.next_sibling())
      if ((IsFolder(c) || IsFile(c)) && SameTextUtf8(EntryName(c), part))
        found = c;
    if (!found)
      return {};
    node = found;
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
  if (IsFile(Node)) {
    std::string storage = StorageName(Node);
    if (!storage.empty())
      Names.push_back(storage);
    return;
  }
  for (pugi::xml_node c = Node.first_child(); c; c = c.next_sibling())
    if (IsFile(c) || IsFolder(c))
      CollectStorages(c, Names);
}
