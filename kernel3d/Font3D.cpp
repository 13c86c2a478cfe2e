/*
 * Reads and writes the stroke font as a pugixml tree under a Font element. Loading from text, file
 * or resource ends in TFont3D::LoadFrom, which empties the font and passes the two glyph lists to
 * LoadSymbols, where an ID picks the slot. Saving walks the same two tables and writes every slot,
 * empty ones included. Coordinates are rounded on the way out, so a font saved and loaded again
 * may differ slightly from the one in memory.
 */
#include "kernel3d/Font3D.h"

#include "kernel3d/Font3DError.h"
#include "kernel3d/ProgramResources.h"
#include "persistence/ReplaceFile.h"

#include <pugixml.hpp>

#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>

namespace {

double ChildNumber(const pugi::xml_node& Node, const char* Name)
{
  // A missing child and one without a number both read as 0, so callers need no check of their
  // own.
  const pugi::xml_node child = Node.child(Name);
  return child ? child.text().as_double(0) : 0;
}

int ChildInteger(const pugi::xml_node& Node, const char* Name)
{
  const pugi::xml_node child = Node.child(Name);
  return child ? child.text().as_int(0) : 0;
}

// Two significant digits: glyph coordinates need no more.
std::string Number2(double Value)
{
  char buf[32];
  // 0.4567 is written as "0.46" and 123 as "1.2e+02", which reads back as 120.
  std::snprintf(buf, sizeof buf, "%.2g", Value);
  return buf;
}

void AddValue(pugi::xml_node& Node, const char* Name, const std::string& Text)
{
  Node.append_child(Name).text().set(Text.c_str());
}

void LoadSymbols(const pugi::xml_node& List, TFont3DSymbol* Symbols, int First, int Last)
{
  for (pugi::xml_node s = List.first_child(); s; s = s.next_sibling()) {
    const int id = ChildInteger(s, "ID");
    // IDs outside First..Last are skipped, which keeps the index inside the table: with First = 1,
    // ID 52 goes to slot 51. A missing ID reads as 0, a valid character code but below the range
    // of the signs. An ID that occurs twice adds its strokes to the same glyph, and the later
    // advance wins.
    if (id >= First && id <= Last) {
      Symbols[id - First].LoadFrom(s);
    }
  }
}

void SaveSymbols(pugi::xml_node List, const TFont3DSymbol* Symbols, int First, int Count)
{
  for (int i = 0; i < Count; ++i) {
    pugi::xml_node s = List.append_child("Symbol");
    AddValue(s, "ID", std::to_string(First + i));
    Symbols[i].SaveTo(s);
  }
}

} // namespace

void TFont3DSymbol::LoadFrom(const pugi::xml_node& Node)
{
  FIncX = ChildNumber(Node, "IncX");
  const pugi::xml_node lines = Node.child("Lines");
  // A glyph without strokes, such as a space, still has its advance set above.
  if (!lines) {
    return;
  }
  for (pugi::xml_node l = lines.first_child(); l; l = l.next_sibling()) {
    // Comments and other non-element nodes would otherwise add a stroke from (0, 0) to (0, 0).
    if (l.type() != pugi::node_element) {
      continue;
    }
    // Both ends are added together, so the list keeps an even number of points and the pairs stay
    // aligned.
    FLines.Add(static_cast<float>(ChildNumber(l, "x1")), static_cast<float>(ChildNumber(l, "y1")));
    FLines.Add(static_cast<float>(ChildNumber(l, "x2")), static_cast<float>(ChildNumber(l, "y2")));
  }
}

void TFont3DSymbol::SaveTo(pugi::xml_node& Node) const
{
  AddValue(Node, "IncX", Number2(FIncX));
  pugi::xml_node lines = Node.append_child("Lines");
  // The bound drops a last point that has no partner: 5 points give 2 lines.
  for (int i = 0; i + 1 < FLines.Count(); i += 2) {
    const TVector2f a = FLines.GetItem(i);
    const TVector2f b = FLines.GetItem(i + 1);
    pugi::xml_node l = lines.append_child("Line");
    AddValue(l, "x1", Number2(a.x));
    AddValue(l, "y1", Number2(a.y));
    AddValue(l, "x2", Number2(b.x));
    AddValue(l, "y2", Number2(b.y));
  }
}

TFont3D::TFont3D() = default;

TFont3DSymbol* TFont3D::GetSpcSymbol(int Index)
{
  if (Index < 1 || Index > SpcSymbolCount) {
    throw ERangeError("Range check error: special symbol " + std::to_string(Index));
  }
  return &FSpcSymbols[static_cast<size_t>(Index - 1)];
}

void TFont3D::Clear()
{
  for (TFont3DSymbol& s : FSymbols) {
    // The slots are reset in place, so pointers from GetSymbol and GetSpcSymbol stay valid, though
    // the strokes behind them are gone.
    s = TFont3DSymbol();
  }
  for (TFont3DSymbol& s : FSpcSymbols) {
    s = TFont3DSymbol();
  }
}

void TFont3D::LoadFrom(const pugi::xml_node& Root)
{
  // A reload replaces the glyphs instead of adding a second copy of every stroke.
  Clear();
  if (const pugi::xml_node symbols = Root.child("Symbols")) {
    LoadSymbols(symbols, FSymbols.data(), 0, 255);
  }
  if (const pugi::xml_node spc = Root.child("SpcSymbols")) {
    LoadSymbols(spc, FSpcSymbols.data(), 1, SpcSymbolCount);
  }
}

void TFont3D::LoadFromText(std::string_view Xml)
{
  pugi::xml_document doc;
  const pugi::xml_parse_result r = doc.load_buffer(Xml.data(), Xml.size());
  // Parsing is checked before LoadFrom clears anything, so malformed text leaves the present
  // glyphs as they were. Well-formed XML without a Font root passes a null node on and leaves the
  // font empty.
  if (!r) {
    throw EXmlError(std::string("XML error: ") + r.description());
  }
  LoadFrom(doc.child("Font"));
}

void TFont3D::LoadFromFile(const std::string& FileName)
{
  pugi::xml_document doc;
  const pugi::xml_parse_result r = doc.load_file(FileName.c_str());
  // These two statuses also make the result false, so they are tested first to tell an unreadable
  // file from malformed XML.
  if (r.status == pugi::status_file_not_found || r.status == pugi::status_io_error) {
    throw EFOpenError("Cannot open file \"" + FileName + "\"");
  }
  if (!r) {
    throw EXmlError(std::string("XML error: ") + r.description());
  }
  LoadFrom(doc.child("Font"));
}

void TFont3D::LoadFromRes(const std::string& ResName) { LoadFromText(FindProgramResource(ResName)); }

void TFont3D::SaveTo(pugi::xml_node& Root) const
{
  AddValue(Root, "Author", "Mavor8");
  AddValue(Root, "VersionMajor", "8");
  AddValue(Root, "VersionMinor", "0");
  SaveSymbols(Root.append_child("Symbols"), FSymbols.data(), 0, 256);
  SaveSymbols(Root.append_child("SpcSymbols"), FSpcSymbols.data(), 1, SpcSymbolCount);
}

void TFont3D::SaveToFile(const std::string& FileName) const
{
  pugi::xml_document doc;
  pugi::xml_node root = doc.append_child("Font");
  SaveTo(root);
  std::ostringstream out;
  doc.save(out, "  ", pugi::format_indent, pugi::encoding_utf8);
  const std::string text = out.str();
  const int error = WriteFileReplacing(FileName, [&](std::FILE* File) {
    // A short write counts as failure, so a partly written text is not reported as success.
    return std::fwrite(text.data(), 1, text.size(), File) == text.size();
  });
  if (error != 0) {
    throw EFCreateError("Cannot create file \"" + FileName + "\". " + std::strerror(error));
  }
}
