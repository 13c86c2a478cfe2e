// The extended specification workbook of a partner order: one sheet with the product,
// the date, and per semi-finished product the materials it takes with their counts,
// prices and costs, then the materials added to the estimate by hand.
#pragma once

#include <pugixml.hpp>

#include <string>
#include <vector>

// One row of the workbook as it is laid out (before it is written).
struct TPartnerBookRow {
  std::vector<std::string> Texts; // columns from 0; empty: blank
  std::vector<int> Numbers;       // the columns that hold numbers
  std::vector<double> Values;     // their values, in step with Numbers
  int FillIndex = 0;              // 0 none, else the palette index over columns 0-4
};

class TSpecificXMLtoXLS {
public:
  // The rows the project node P gives, from row 0.
  static std::vector<TPartnerBookRow> Rows(const pugi::xml_node& P);
  // The workbook of P into FileName (".xlsx"), replacing it whole; EDrawingError naming
  // the file and the reason when it cannot be written.
  static void Write(const pugi::xml_node& P, const std::string& FileName);
};
