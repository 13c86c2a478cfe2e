/*
 * Reads and writes the preset file as one XML document and describes which fields of a preset are
 * stored under which names. Loading creates a missing file first, then marks the file as unread
 * until both lists have been converted; saving checks that mark before it touches anything. Both
 * directions go through the same writer, which replaces the file as a whole.
 */
#include "settings/CutEdgeDocument.h"

#include "persistence/ReplaceFile.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sstream>

namespace {

void WriteDocument(const pugi::xml_document& doc, const std::string& fileName)
{
  // The whole text is built in memory first, so the callback has one block to write and reports a
  // short write as failure.
  std::ostringstream out;
  doc.save(out, "  ", pugi::format_indent, pugi::encoding_utf8);
  const std::string text = out.str();
  const int error = WriteFileReplacing(fileName, [&](std::FILE* file) {
    return std::fwrite(text.data(), 1, text.size(), file) == text.size();
  });
  if (error != 0)
    throw EWriteError("Cannot write file " + fileName + ": " + std::strerror(error));
}

pugi::xml_document NewDocument()
{
  pugi::xml_document doc;
  pugi::xml_node decl = doc.append_child(pugi::node_declaration);
  decl.append_attribute("version").set_value("1.0");
  decl.append_attribute("encoding").set_value("UTF-8");
  return doc;
}

// Returns a pointer into the list's own item, so it is good only while that item stays in the
// list.
template <class T>
T* FindFirst(TXmlObjList<T>& List, const std::string& Key, const std::string& (T::*Field)() const)
{
  for (auto& item : List)
    if ((*item.*Field)() == Key)
      return item.get();
  return nullptr;
}

} // namespace

void TCutParams::DescribeProperties(TPropertyTableBuilder<TCutParams>& t)
{
  // These names are the element names in stored files; renaming one makes the value in existing
  // files go unread.
  t.Enum("CutType", &TCutParams::FCutType);
  t.String("Name", &TCutParams::FName);
  t.String("Sign", &TCutParams::FSign);
  t.Float("Depth", &TCutParams::FDepth);
  t.Float("Width", &TCutParams::FWidth);
  t.Float("Offset", &TCutParams::FOffset);
  t.Float("Offset2", &TCutParams::FOffset2);
  t.Float("Angle", &TCutParams::FAngle);
  t.Float("Radius", &TCutParams::FRadius);
  t.String("Fragment", &TCutParams::FFragment);
}

std::string TCutParams::LocalFragmentFile(const std::string& Name)
{
  if (Name.empty() || Name.front() == ':')
    return {};
  // A scheme is a letter followed by letters, digits, "+", "-" or "."; one letter
  // alone before the colon is a drive, which names a local file.
  size_t i = 0;
  if (std::isalpha(static_cast<unsigned char>(Name[0]))) {
    i = 1;
    while (i < Name.size() && (std::isalnum(static_cast<unsigned char>(Name[i])) || Name[i] == '+' ||
                               Name[i] == '-' || Name[i] == '.'))
      ++i;
  }
  // "qrc:a.frw" stops at the colon with i = 3 and gives ""; "d:a.frw" stops with i = 1 and comes
  // back unchanged.
  if (i >= 2 && i < Name.size() && Name[i] == ':')
    return {};
  return Name;
}

void TEdgingParams::DescribeProperties(TPropertyTableBuilder<TEdgingParams>& t)
{
  t.String("Name", &TEdgingParams::FName);
  t.String("Fragment", &TEdgingParams::FFragment);
  t.Object("Cut", &TEdgingParams::FCut);
}

TCutParams* TCutDocument::Find(const std::string& Name)
{
  return FindFirst(*this, Name, &TCutParams::Name);
}

TCutParams* TCutDocument::FindBySign(const std::string& Sign)
{
  return FindFirst(*this, Sign, &TCutParams::Sign);
}

void TCutEdgeDocument::SaveTo(pugi::xml_node Node) const
{
  FCuts.SaveTo(Node.append_child("Cuts"));
  FEdges.SaveTo(Node.append_child("Edges"));
}

void TCutEdgeDocument::LoadFrom(pugi::xml_node Node)
{
  // A missing list reads as an empty one.
  FCuts.LoadFrom(Node.child("Cuts"));
  FEdges.LoadFrom(Node.child("Edges"));
}

void TCutEdgeDocument::LoadFromFile(const std::string& FileName)
{
  FFileName = FileName;
  // Cleared before the file is created: if that fails there was no file, hence nothing to protect.
  FUnreadFile.clear();
  std::error_code exists;
  if (!std::filesystem::exists(FileName, exists)) {
    pugi::xml_document empty = NewDocument();
    empty.append_child("CutEdge");
    WriteDocument(empty, FileName);
  }
  // Set before parsing, so that either exception below leaves the mark standing and SaveToFile
  // refuses this file.
  FUnreadFile = FileName;
  pugi::xml_document doc;
  const pugi::xml_parse_result result = doc.load_file(FileName.c_str());
  if (!result)
    throw EReadError("Cannot read file " + FileName + ": " + result.description());
  try {
    LoadFrom(doc.document_element());
  } catch (const EXmlConvertError& E) {
    throw EReadError("Cannot read file " + FileName + ": " + E.Message());
  }
  FUnreadFile.clear();
}

bool TCutEdgeDocument::IsUnreadFile(const std::string& FileName) const
{
  std::error_code ec;
  // Once the file is gone, writing the lists loses nothing.
  if (FUnreadFile.empty() || !std::filesystem::exists(FileName, ec))
    return false;
  // Equal paths settle it without the file system; equivalent also recognises the same file
  // through a link or another spelling.
  return std::filesystem::path(FileName) == std::filesystem::path(FUnreadFile) ||
         std::filesystem::equivalent(FileName, FUnreadFile, ec);
}

void TCutEdgeDocument::SaveToFile(const std::string& FileName)
{
  // Tested before FFileName changes, so a refused save leaves the remembered name alone.
  if (IsUnreadFile(FileName))
    throw EWriteError("File " + FileName + " could not be read; it is not written over");
  FFileName = FileName;
  pugi::xml_document doc = NewDocument();
  SaveTo(doc.append_child("CutEdge"));
  WriteDocument(doc, FileName);
}
