#include "persistence/XmlFile.h"

#include "persistence/CodePage.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iconv.h>
#include <iterator>
#include <stdexcept>

namespace {

bool IsXmlBlank(char C)
{
  return C == ' ' || C == '\t' || C == '\r' || C == '\n';
}

bool IsAsciiLetter(char C)
{
  return (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z');
}

bool IsAsciiDigit(char C)
{
  return C >= '0' && C <= '9';
}

std::string AsciiLower(std::string_view Text)
{
  std::string Result(Text);
  for (char& C : Result)
    if (C >= 'A' && C <= 'Z')
      C = static_cast<char>(C - 'A' + 'a');
  return Result;
}

bool StartsWith(std::string_view Text, std::string_view Prefix)
{
  return Text.substr(0, Prefix.size()) == Prefix;
}

// Letters, then letters, digits, ".", "_" and "-", as XML allows for encoding names;
// anything else (a path, iconv's "//" suffixes) never reaches the converter.
bool IsEncodingName(std::string_view Name)
{
  if (Name.empty() || Name.size() > 64 || !IsAsciiLetter(Name.front()))
    return false;
  for (const char C : Name)
    if (!IsAsciiLetter(C) && !IsAsciiDigit(C) && C != '.' && C != '_' && C != '-')
      return false;
  return true;
}

bool HasUtf8Signature(std::string_view Bytes)
{
  return StartsWith(Bytes, "\xEF\xBB\xBF");
}

// Text of two or four bytes a character, with or without a byte order mark: its
// first character "<" or the mark gives a zero byte or the mark's bytes at the start.
// The parser detects these forms on its own.
bool IsWideText(std::string_view Bytes)
{
  if (Bytes.size() < 2)
    return false;
  const auto B0 = static_cast<unsigned char>(Bytes[0]);
  const auto B1 = static_cast<unsigned char>(Bytes[1]);
  return (B0 == 0xFE && B1 == 0xFF) || (B0 == 0xFF && B1 == 0xFE) || B0 == 0 || B1 == 0;
}

class TIconv {
public:
  explicit TIconv(iconv_t Handle) : FHandle(Handle) {}
  ~TIconv() { iconv_close(FHandle); }
  TIconv(const TIconv&) = delete;
  TIconv& operator=(const TIconv&) = delete;

private:
  iconv_t FHandle;
};

// Strict conversion: a byte that is no character of the encoding refuses the text, so
// that nothing is silently replaced in a file that is then written back.
std::string IconvToUtf8(std::string_view Bytes, const std::string& SystemName, const std::string& Encoding)
{
  const iconv_t Handle = iconv_open("UTF-8", SystemName.c_str());
  if (Handle == reinterpret_cast<iconv_t>(-1))
    throw EXmlFileError("Unknown encoding \"" + Encoding + "\"");
  const TIconv Converter(Handle);
  std::string Out(Bytes.size() * 2 + 16, '\0');
  char* In = const_cast<char*>(Bytes.data());
  size_t InLeft = Bytes.size();
  size_t Used = 0;
  for (bool Flushing = false;;) {
    char* OutPtr = Out.data() + Used;
    size_t OutLeft = Out.size() - Used;
    const size_t Result = Flushing ? iconv(Handle, nullptr, nullptr, &OutPtr, &OutLeft)
                                   : iconv(Handle, &In, &InLeft, &OutPtr, &OutLeft);
    const int Error = errno;
    Used = static_cast<size_t>(OutPtr - Out.data());
    if (Result != static_cast<size_t>(-1)) {
      if (Flushing)
        break;
      Flushing = true; // the shift state of stateful encodings ends the text
      continue;
    }
    if (Error == E2BIG) {
      Out.resize(Out.size() * 2);
      continue;
    }
    const size_t Offset = Bytes.size() - InLeft;
    if (Error == EINVAL)
      throw EXmlFileError("The text ends inside a character of the encoding \"" + Encoding + "\"");
    throw EXmlFileError("The byte at offset " + std::to_string(Offset) + " is no character of the encoding \"" +
                        Encoding + "\"");
  }
  Out.resize(Used);
  return Out;
}

// Whether an element lies deeper than Limit levels. The walk keeps no stack of its
// own, so even a document that is nothing but nesting costs no recursion.
bool NestedDeeperThan(const pugi::xml_document& Doc, unsigned Limit)
{
  unsigned Depth = 1; // of Node: the root element is at level 1
  pugi::xml_node Node = Doc.first_child();
  while (Node) {
    if (Node.type() == pugi::node_element && Depth > Limit)
      return true;
    if (Node.first_child()) {
      Node = Node.first_child();
      ++Depth;
      continue;
    }
    while (!Node.next_sibling()) {
      Node = Node.parent();
      --Depth;
      if (!Node || Node == Doc)
        return false;
    }
    Node = Node.next_sibling();
  }
  return false;
}

class TStringWriter : public pugi::xml_writer {
public:
  explicit TStringWriter(std::string& Out) : FOut(Out) {}
  void write(const void* Data, size_t Size) override { FOut.append(static_cast<const char*>(Data), Size); }

private:
  std::string& FOut;
};

// Writes a document the way pugixml indents it, level by level, but hands an element
// below XmlIndentedDepth to pugixml's unindented form as a whole. The line breaks and
// indents between nodes follow pugixml's rules: none after text, so that mixed content
// keeps its text as it is.
class TIndentedText {
public:
  std::string Text(const pugi::xml_document& Doc)
  {
    if (!HasDeclaration(Doc))
      FOut += "<?xml version=\"1.0\"?>\n";
    for (const pugi::xml_node& Child : Doc.children())
      Node(Child, 0);
    if (FState & NewLine)
      FOut += '\n';
    return std::move(FOut);
  }

private:
  enum : unsigned { NewLine = 1, Indent = 2 };

  // A declaration before the root element is written as it stands; pugixml adds one
  // of its own otherwise.
  static bool HasDeclaration(const pugi::xml_document& Doc)
  {
    for (const pugi::xml_node& Child : Doc.children()) {
      if (Child.type() == pugi::node_declaration)
        return true;
      if (Child.type() == pugi::node_element)
        return false;
    }
    return false;
  }

  void Print(const pugi::xml_node& N, unsigned Flags)
  {
    TStringWriter Writer(FOut);
    N.print(Writer, "", Flags, pugi::encoding_utf8, 0);
  }

  void Node(const pugi::xml_node& N, unsigned Depth)
  {
    const pugi::xml_node_type Type = N.type();
    if (Type == pugi::node_pcdata || Type == pugi::node_cdata) {
      Print(N, pugi::format_raw);
      FState = 0;
      return;
    }
    if (FState & NewLine)
      FOut += '\n';
    if (FState & Indent)
      FOut.append(2 * size_t(Depth), ' ');
    FState = NewLine | Indent;
    if (Type != pugi::node_element) {
      Print(N, pugi::format_raw);
      return;
    }
    if (!N.first_child()) {
      Print(N, pugi::format_indent); // "<name />" and a line break
      FOut.pop_back();
      return;
    }
    if (Depth >= XmlIndentedDepth) {
      Print(N, pugi::format_raw);
      return;
    }
    // The start tag is that of the element without its children: "<name .../>".
    pugi::xml_document Scratch;
    pugi::xml_node Shallow = Scratch.append_child(N.name());
    for (const pugi::xml_attribute& A : N.attributes())
      Shallow.append_attribute(A.name()).set_value(A.value());
    std::string Tag;
    TStringWriter Writer(Tag);
    Shallow.print(Writer, "", pugi::format_raw, pugi::encoding_utf8, 0);
    Tag.resize(Tag.size() - 2);
    const std::string Name = Tag.substr(1, Tag.find(' ') - 1); // attributes follow a blank
    FOut += Tag;
    FOut += '>';
    for (const pugi::xml_node& Child : N.children())
      Node(Child, Depth + 1);
    if (FState & NewLine)
      FOut += '\n';
    if (FState & Indent)
      FOut.append(2 * size_t(Depth), ' ');
    FOut += "</" + Name + ">";
    FState = NewLine | Indent;
  }

  std::string FOut;
  unsigned FState = Indent;
};

} // namespace

std::string DeclaredXmlEncoding(std::string_view Bytes)
{
  size_t I = 0;
  while (I < Bytes.size() && IsXmlBlank(Bytes[I]))
    ++I;
  if (!StartsWith(Bytes.substr(I), "<?xml") || I + 5 >= Bytes.size() || !IsXmlBlank(Bytes[I + 5]))
    return {};
  const size_t End = Bytes.find("?>", I);
  if (End == std::string_view::npos)
    return {};
  const std::string_view Decl = Bytes.substr(I + 5, End - I - 5);
  for (size_t At = Decl.find("encoding"); At != std::string_view::npos; At = Decl.find("encoding", At + 1)) {
    if (At == 0 || !IsXmlBlank(Decl[At - 1]))
      continue;
    size_t P = At + 8;
    while (P < Decl.size() && IsXmlBlank(Decl[P]))
      ++P;
    if (P >= Decl.size() || Decl[P] != '=')
      continue;
    ++P;
    while (P < Decl.size() && IsXmlBlank(Decl[P]))
      ++P;
    if (P >= Decl.size() || (Decl[P] != '"' && Decl[P] != '\''))
      continue;
    const size_t Close = Decl.find(Decl[P], P + 1);
    if (Close == std::string_view::npos)
      return {};
    return std::string(Decl.substr(P + 1, Close - P - 1));
  }
  return {};
}

std::string XmlBytesToUtf8(std::string_view Bytes, const std::string& Encoding)
{
  if (!IsEncodingName(Encoding))
    throw EXmlFileError("\"" + Encoding + "\" is no encoding name");
  const std::string Name = AsciiLower(Encoding);
  if (Name == "utf-8" || Name == "utf8")
    return std::string(Bytes);
  // Bytes that a character of two or four bytes would have shown are not in them.
  for (const char* Wide : {"utf-16", "utf16", "utf-32", "utf32", "ucs-2", "ucs2", "ucs-4", "ucs4", "iso-10646"})
    if (StartsWith(Name, Wide))
      throw EXmlFileError("The text declares the encoding \"" + Encoding + "\" but is not written in it");
  // The system's own code pages decode as its tables and binary files do.
  int CodePage = 0;
  if (Name == "windows-1251" || Name == "cp1251" || Name == "x-cp1251")
    CodePage = CodePageAnsi;
  else if (Name == "cp866" || Name == "ibm866" || Name == "866" || Name == "csibm866")
    CodePage = CodePageOem;
  if (CodePage != 0) {
    try {
      return CodePageToUtf8(Bytes, CodePage);
    } catch (const std::invalid_argument&) { // the C library lacks the code page
      throw EXmlFileError("Unknown encoding \"" + Encoding + "\"");
    }
  }
  // The C library knows the Windows code pages only as "CP" and the number.
  std::string SystemName = Encoding;
  if (StartsWith(Name, "windows-") && Name.size() > 8 &&
      Name.find_first_not_of("0123456789", 8) == std::string::npos)
    SystemName = "CP" + Name.substr(8);
  return IconvToUtf8(Bytes, SystemName, Encoding);
}

bool ParseXmlBytes(pugi::xml_document& Doc, std::string_view Bytes, unsigned Options, std::string* Fault)
{
  Doc.reset();
  pugi::xml_encoding Encoding = pugi::encoding_utf8;
  std::string Decoded;
  std::string_view Text = Bytes;
  if (IsWideText(Bytes)) {
    Encoding = pugi::encoding_auto;
  } else if (!HasUtf8Signature(Bytes)) {
    const std::string Declared = DeclaredXmlEncoding(Bytes);
    if (!Declared.empty()) {
      Decoded = XmlBytesToUtf8(Bytes, Declared);
      Text = Decoded;
    }
  }
  const pugi::xml_parse_result Parsed = Doc.load_buffer(Text.data(), Text.size(), Options, Encoding);
  if (!Parsed) {
    Doc.reset(); // a broken text leaves a partial tree behind
    if (Fault)
      *Fault = std::string(Parsed.description()) + " (at byte " + std::to_string(Parsed.offset) + ")";
    return false;
  }
  if (NestedDeeperThan(Doc, XmlMaxDepth)) {
    Doc.reset();
    throw EXmlFileError("Elements are nested deeper than " + std::to_string(XmlMaxDepth) + " levels");
  }
  return true;
}

bool LoadXmlFile(pugi::xml_document& Doc, const std::string& FileName, unsigned Options)
{
  Doc.reset();
  std::ifstream In(std::filesystem::u8path(FileName), std::ios::binary);
  if (!In)
    return false;
  const std::string Bytes((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
  if (In.bad())
    return false;
  return ParseXmlBytes(Doc, Bytes, Options);
}

void DeclareXmlUtf8(pugi::xml_document& Doc)
{
  pugi::xml_node First = Doc.first_child();
  if (First && First.type() == pugi::node_declaration) {
    pugi::xml_attribute Encoding = First.attribute("encoding");
    if (Encoding && AsciiLower(Encoding.value()) != "utf-8")
      Encoding.set_value("UTF-8");
    return;
  }
  pugi::xml_node Decl = Doc.prepend_child(pugi::node_declaration);
  Decl.append_attribute("version").set_value("1.0");
  Decl.append_attribute("encoding").set_value("UTF-8");
}

std::string XmlDocumentText(const pugi::xml_document& Doc)
{
  return TIndentedText().Text(Doc);
}
