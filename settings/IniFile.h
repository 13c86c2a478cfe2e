// An INI file held entirely in memory: read whole at creation, answered from the
// section lists, written back only by UpdateFile in the encoding it was read in.
// Values are kept exactly as they follow the "=" (never trimmed); comments and
// section headers are recognised only in the first column.
#pragma once

#include "platform/Exception.h"

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

enum class TIniEncoding {
  Ansi,    // the system's single-byte code page, no byte-order mark
  UTF8,    // with its byte-order mark
  UTF16LE, // with its byte-order mark
  UTF16BE, // with its byte-order mark
};

class TMvrIniFile {
public:
  explicit TMvrIniFile(std::string FileName);
  // Encoding is used when the file has no byte-order mark, and for writing back.
  TMvrIniFile(std::string FileName, std::optional<TIniEncoding> Encoding);

  const std::string& FileName() const { return FFileName; }
  std::optional<TIniEncoding> Encoding() const { return FEncoding; }

  bool CaseSensitive() const { return FCaseSensitive; }
  void SetCaseSensitive(bool Value);
  // With the check off, WriteString appends without looking for the key.
  void SetDisableCheck(bool Value) { FDisableCheck = Value; }

  void Clear();

  std::string ReadString(const std::string& Section, const std::string& Ident, const std::string& Default) const;
  void WriteString(const std::string& Section, const std::string& Ident, const std::string& Value);
  // Decimal, or hexadecimal after "0x"/"$"; Default for anything else.
  int ReadInteger(const std::string& Section, const std::string& Ident, int Default) const;
  void WriteInteger(const std::string& Section, const std::string& Ident, int Value);
  // An integer other than 0 is true.
  bool ReadBool(const std::string& Section, const std::string& Ident, bool Default) const;
  void WriteBool(const std::string& Section, const std::string& Ident, bool Value);
  // "," or "." as decimal mark whatever the locale; an empty text gives Default,
  // a text that is no number raises EConvertError.
  double ReadFloat(const std::string& Section, const std::string& Name, double Default) const;
  void WriteFloat(const std::string& Section, const std::string& Name, double Value);
  bool ValueExists(const std::string& Section, const std::string& Ident) const;

  std::vector<std::string> ReadSection(const std::string& Section) const;
  std::vector<std::string> ReadSections() const;
  std::vector<std::string> ReadSectionValues(const std::string& Section) const;
  void EraseSection(const std::string& Section);
  void DeleteKey(const std::string& Section, const std::string& Ident);

  // The file text as lines: "[name]", its lines, an empty line, for every section.
  std::vector<std::string> GetStrings() const;
  void SetStrings(const std::vector<std::string>& List);
  // Writes the text in the encoding of the file (the code page for a new file).
  // EWriteError on failure.
  void UpdateFile();

private:
  struct TSection {
    std::string Name;
    std::vector<std::string> Lines;
    // first line of each key (folded when the file is case-insensitive)
    mutable std::unordered_map<std::string, size_t> Index;
    mutable bool IndexValid = false;
  };

  std::string Fold(const std::string& Text) const;
  const TSection* FindSection(const std::string& Name) const;
  TSection* FindSection(const std::string& Name);
  // Index of the first line of Ident; npos when none.
  size_t FindKey(const TSection& Section, const std::string& Ident) const;
  void LoadFile();

  std::string FFileName;
  std::optional<TIniEncoding> FEncoding;
  bool FDisableCheck = false;
  bool FCaseSensitive = false;
  std::vector<TSection> FSections;
};

// The key of an INI line: the text before the first "=", empty without one.
std::string IniLineName(const std::string& Line);
