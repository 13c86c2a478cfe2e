// XML files that the program merges into (the settings file, projects): read in the
// encoding they declare, refused when nested beyond reason, and written back as UTF-8
// indented for reading.
#pragma once

#include "platform/Exception.h"

#include <pugixml.hpp>

#include <string>
#include <string_view>

// A file that is not read at all rather than read wrongly: nested too deeply, or in an
// encoding that is unknown or does not fit its bytes. Such a file must not be written
// over with what little could be made of it.
KD_DECLARE_EXCEPTION(EXmlFileError, EReadError);

// Deepest nesting of elements that a file may have: far beyond what any writer of
// these files makes, and enough to stop a file that is nothing but nesting.
inline constexpr unsigned XmlMaxDepth = 5000;
// Elements nested deeper than this are written on one line as they stand: indenting
// every level again would make the text grow with the square of the nesting.
inline constexpr unsigned XmlIndentedDepth = 16;

// Parses the bytes of a whole file. The encoding is that of a byte order mark, else
// the one the declaration names, else UTF-8; the document then holds UTF-8. False
// (and an empty document) for text that is no well-formed XML. Raises EXmlFileError
// for an encoding that is unknown or does not fit the bytes and for elements nested
// deeper than XmlMaxDepth. On false, Fault (when given) says what is wrong with the text
// and where.
bool ParseXmlBytes(pugi::xml_document& Doc, std::string_view Bytes, unsigned Options, std::string* Fault = nullptr);
// The same for a file; false also when it cannot be read. The error text does not
// name the file, which the caller names.
bool LoadXmlFile(pugi::xml_document& Doc, const std::string& FileName, unsigned Options);

// The encoding name of the declaration at the start of the bytes; empty without one.
std::string DeclaredXmlEncoding(std::string_view Bytes);
// Bytes in the named encoding as UTF-8 text. Raises EXmlFileError for a name that is
// no encoding name or that the system does not know, and for bytes that are no text
// in that encoding.
std::string XmlBytesToUtf8(std::string_view Bytes, const std::string& Encoding);

// Gives the document a declaration of version 1.0 in UTF-8, or makes an existing
// declaration that names another encoding name UTF-8, as the text is written so.
void DeclareXmlUtf8(pugi::xml_document& Doc);
// The document as UTF-8 text, indented by two spaces a level as pugixml writes it,
// except that elements below XmlIndentedDepth levels are written without indentation.
std::string XmlDocumentText(const pugi::xml_document& Doc);
