#include "settings/CutEdgeDocument.h"

#include "persistence/ReplaceFile.h"
#include "settings/SettingsValues.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sstream>

namespace {

void ResetList(pugi::xml_document& doc, const char* name)
{
  doc.reset();
  doc.append_child(name);
}

void WriteDocument(const pugi::xml_document& doc, const std::string& fileName)
{
  const int error = WriteFileReplacing(fileName, [&](std::FILE* file) {
    std::ostringstream out;
    doc.save(out, "  ", pugi::format_indent, pugi::encoding_utf8);
    const std::string text = out.str();
    return std::fwrite(text.data(), 1, text.size(), file) == text.size();
  });
  if (error != 0)
    throw EWriteError("Cannot write file " + fileName + ": " + std::strerror(error));
}

} // namespace

TCutEdgeDocument::TCutEdgeDocument()
{
  ResetList(FCuts, "Cuts");
  ResetList(FEdges, "Edges");
}

void TCutEdgeDocument::LoadFromFile(const std::string& FileName)
{
  FFileName = FileName;
  std::error_code exists;
  if (!std::filesystem::exists(FileName, exists)) {
    pugi::xml_document empty;
    empty.append_child(pugi::node_declaration).append_attribute("version").set_value("1.0");
    empty.append_child("CutEdge");
    WriteDocument(empty, FileName);
  }
  pugi::xml_document doc;
  const pugi::xml_parse_result result = doc.load_file(FileName.c_str());
  if (!result)
    throw EReadError("Cannot read file " + FileName + ": " + result.description());
  pugi::xml_node root = doc.document_element();
  CopyXmlElement(FindOrCreateChild(root, "Cuts"), FCuts.document_element());
  CopyXmlElement(FindOrCreateChild(root, "Edges"), FEdges.document_element());
}

void TCutEdgeDocument::SaveToFile(const std::string& FileName)
{
  FFileName = FileName;
  pugi::xml_document doc;
  pugi::xml_node decl = doc.append_child(pugi::node_declaration);
  decl.append_attribute("version").set_value("1.0");
  decl.append_attribute("encoding").set_value("UTF-8");
  pugi::xml_node root = doc.append_child("CutEdge");
  root.append_copy(FCuts.document_element());
  root.append_copy(FEdges.document_element());
  WriteDocument(doc, FileName);
}
