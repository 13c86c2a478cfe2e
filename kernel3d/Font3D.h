// Stroke font of the 3D view: one glyph per 8-bit character code and 52 drafting signs,
// each a list of straight strokes in units of the text height (baseline at y = 0, cap
// height about 1) with the advance to the next character. Stored as an XML document.
#pragma once

#include "geometry/FastList.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>

namespace pugi {
class xml_node;
}

class TFont3DSymbol {
public:
  // Pairs of points, each pair one stroke.
  const TVector2fList& Lines() const { return FLines; }
  TVector2fList& Lines() { return FLines; }
  double IncX() const { return FIncX; }
  void SetIncX(double Value) { FIncX = Value; }

  // Strokes of the "Lines" children are appended to those the glyph has.
  void LoadFrom(const pugi::xml_node& Node);
  void SaveTo(pugi::xml_node& Node) const;

private:
  TVector2fList FLines;
  double FIncX = 0;
};

class TFont3D {
public:
  static constexpr int SpcSymbolCount = 52;

  TFont3D();

  TFont3DSymbol* GetSymbol(uint8_t Index) { return &FSymbols[Index]; }
  const TFont3DSymbol* GetSymbol(uint8_t Index) const { return &FSymbols[Index]; }
  // Signs 1..52; another index raises ERangeError.
  TFont3DSymbol* GetSpcSymbol(int Index);

  // Every glyph is emptied before the document is read, so a font loaded twice holds
  // each stroke once. Malformed XML raises EXmlError.
  void LoadFromFile(const std::string& FileName);
  // The raw-data resource of the program; an unknown name raises EResNotFound.
  void LoadFromRes(const std::string& ResName);
  void LoadFromText(std::string_view Xml);
  void LoadFrom(const pugi::xml_node& Root);
  void SaveToFile(const std::string& FileName) const;
  void SaveTo(pugi::xml_node& Root) const;
  // Glyphs and signs without strokes and advance.
  void Clear();

private:
  std::array<TFont3DSymbol, 256> FSymbols;
  std::array<TFont3DSymbol, SpcSymbolCount> FSpcSymbols;
};
