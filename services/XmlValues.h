// Values kept as child elements of a settings node: <Name>text</Name>.
#pragma once

#include <pugixml.hpp>

#include <string>
#include <string_view>

// The integer of the child element name (decimal, or hexadecimal after "$"); def
// when the child is absent or its text is no integer.
int ReadXmlInteger(const pugi::xml_node& node, const char* name, int def);
std::string ReadXmlString(const pugi::xml_node& node, const char* name, const std::string& def);

// Sets the text of the child element name, appending the child when it is absent.
void WriteXmlInteger(pugi::xml_node& node, const char* name, int value);
void WriteXmlString(pugi::xml_node& node, const char* name, std::string_view value);
