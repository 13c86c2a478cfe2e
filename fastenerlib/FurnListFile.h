// The list of furniture items a parametric fastener is made of, as its editor shows it
// (rows of name and article) and as a text file: one item a line in the display form
// "name (Артикул article)", a line without the article part being a name alone.
#pragma once

#include "platform/Exception.h"

#include <string>
#include <vector>

// A list file that cannot be read or written; the message names the file.
KD_DECLARE_EXCEPTION(EFurnListError, Exception);

struct TFurnListRow {
  std::string Name;
  std::string Article;
  bool operator==(const TFurnListRow&) const = default;
};

// The rows of a list of material strings, one per item; at least one (blank) row, so
// that the editor always has a data row.
std::vector<TFurnListRow> FurnListRows(const std::vector<std::string>& List);
// The material strings of the rows that have a name; rows without one are dropped.
std::vector<std::string> FurnListFromRows(const std::vector<TFurnListRow>& Rows);

// The items of a list file in line order, each split into name and article; blank
// lines are skipped. A byte-order mark (UTF-8, UTF-16) decides the encoding; without
// one the text is UTF-8, or the system's single-byte code page when it is not valid
// UTF-8 (files written by the older programs). EFurnListError when unreadable.
std::vector<TFurnListRow> ReadFurnListFile(const std::string& FileName);
// Saves the rows that have both a name and an article, one per line, in UTF-8, replacing
// the whole file; on a write failure raises EFurnListError and the previous file is kept.
void WriteFurnListFile(const std::string& FileName, const std::vector<TFurnListRow>& Rows);
