// The identifier table of an XBS document: every distinct node name once, sorted, with
// its hash. Nodes refer to their name by the identifier object in memory and by its
// table index in the file.
#pragma once

#include "persistence/Stream.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TXBSReader;
class TXBSWriter;

// h := rotate-left(h, 7) + byte for every byte; the empty name hashes to 0.
int32_t XBSIdentHash(std::string_view Name);
// XORs byte j with the low byte of (PassPhrase[j mod length] + Key); its own inverse.
// Identifier i of a table uses Key = 12 + 3 * i.
void XBSScrambleIdent(std::string& Name, std::string_view PassPhrase, int Key);
// Shorter names first; names of equal length byte by byte, unsigned.
int CompareIdentNames(std::string_view A, std::string_view B);

class TXBSIdentObj {
public:
  explicit TXBSIdentObj(std::string AName);
  TXBSIdentObj(const TXBSIdentObj&) = delete;
  TXBSIdentObj& operator=(const TXBSIdentObj&) = delete;

  const std::string& Name() const { return FName; }
  int32_t Hash() const { return FHash; }

private:
  friend class TXBSIdentTable;
  std::string FName;
  int32_t FHash;
  int32_t FIndex = -1; // position in the owning table, kept up to date by the table
};

class TXBSIdentTable {
public:
  // A new table holds one entry, the empty name.
  explicit TXBSIdentTable(int ACapacity);
  TXBSIdentTable(const TXBSIdentTable&) = delete;
  TXBSIdentTable& operator=(const TXBSIdentTable&) = delete;

  // Frees every identifier.
  void Clear();
  // Copies every name of Source into new identifiers, in Source's order.
  void Assign(const TXBSIdentTable& Source);
  // The identifier of that name; a new one is inserted at its sorted place when there
  // is none.
  TXBSIdentObj* FindIdent(std::string_view Ident);
  // Position of that very object, -1 when it is not in this table.
  int IndexOfIdent(const TXBSIdentObj* Ident) const;

  int Count() const { return static_cast<int>(FIdentList.size()); }
  int Capacity() const { return FCapacity; }
  TXBSIdentObj* Items(int Index) const { return FIdentList[static_cast<size_t>(Index)].get(); }

  // Integer count, then each name as Integer length and its bytes, scrambled with
  // PassPhrase unless that is empty. Loading replaces the table and takes the names in
  // file order.
  void LoadFromStream(TStream& Stream, std::string_view PassPhrase);
  // Names longer than a reader accepts raise EWriteError.
  void SaveToStream(TStream& Stream, std::string_view PassPhrase) const;

  void Load(TXBSReader& Reader, std::string_view PassPhrase);
  void Save(TXBSWriter& Writer, std::string_view PassPhrase) const;

private:
  void Grow();
  void Append(std::string Name);

  std::vector<std::unique_ptr<TXBSIdentObj>> FIdentList;
  int FCapacity = 0;
};
