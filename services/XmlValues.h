// Values kept as child elements of a node: <Name>text</Name>. The element access below
// serves every XML form of the system. The settings forms update the child of a name
// in place (appending it when missing); the model forms append each value, leaving
// out one equal to its default as model files are written, and read the default for a
// missing child. The settings files' own text forms build on these (settings/
// SettingsValues.h).
#pragma once

#include <pugixml.hpp>

#include <cstdint>
#include <string>
#include <string_view>

// --- element access ---------------------------------------------------------------------

// The child element name; created (appended) when missing.
pugi::xml_node FindOrCreateChild(pugi::xml_node Node, const char* Name);
// Element text of the child name; nullptr when the child is absent.
const char* XmlChildText(const pugi::xml_node& Node, const char* Name);
// Removes every child element (attributes and the node's own text stay).
void RemoveChildElements(pugi::xml_node Node);
// Deep copy of Source's element content (name, text, attributes, children) into Target.
void CopyXmlElement(const pugi::xml_node& Source, pugi::xml_node Target);

// --- settings forms ---------------------------------------------------------------------

// The integer of the child element name (decimal, or hexadecimal after "$"); def
// when the child is absent or its text is no integer.
int ReadXmlInteger(const pugi::xml_node& node, const char* name, int def);

// Set the text of the child element name, appending the child when it is absent.
void WriteXmlInteger(pugi::xml_node& node, const char* name, int value);
void WriteXmlString(pugi::xml_node& node, const char* name, std::string_view value);

// --- model forms ------------------------------------------------------------------------

// The shortest text that reads back as the same double.
std::string XmlFloatText(double v);

void XmlWrite(pugi::xml_node& Node, const char* Name, const std::string& Value, const std::string& Default);
void XmlWriteInt(pugi::xml_node& Node, const char* Name, int32_t Value, int32_t Default);
// "True" or "False".
void XmlWriteBool(pugi::xml_node& Node, const char* Name, bool Value, bool Default);
// Always written.
void XmlWriteFloat(pugi::xml_node& Node, const char* Name, double Value);
// Left out within 1e-12 of Default.
void XmlWriteFloat(pugi::xml_node& Node, const char* Name, double Value, double Default);

// The text of the child; Default only when the child is absent.
std::string XmlRead(const pugi::xml_node& Node, const char* Name, const std::string& Default = {});
int32_t XmlReadInt(const pugi::xml_node& Node, const char* Name, int32_t Default);
bool XmlReadBool(const pugi::xml_node& Node, const char* Name, bool Default);
double XmlReadFloat(const pugi::xml_node& Node, const char* Name, double Default);
