// Values of scene objects in XML documents: each value is a child element holding its
// text. The writers with a default leave out a value equal to it, as model files are
// written; the readers give the default for a missing child.
#pragma once

#include <pugixml.hpp>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

// The shortest text that reads back as the same double.
inline std::string XmlFloatText(double v)
{
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

inline void XmlWrite(pugi::xml_node& Node, const char* Name, const std::string& Value, const std::string& Default)
{
  if (Value != Default) {
    Node.append_child(Name).text().set(Value.c_str());
  }
}

inline void XmlWriteInt(pugi::xml_node& Node, const char* Name, int32_t Value, int32_t Default)
{
  if (Value != Default) {
    Node.append_child(Name).text().set(Value);
  }
}

inline void XmlWriteBool(pugi::xml_node& Node, const char* Name, bool Value, bool Default)
{
  if (Value != Default) {
    Node.append_child(Name).text().set(Value ? "True" : "False");
  }
}

inline void XmlWriteFloat(pugi::xml_node& Node, const char* Name, double Value)
{
  Node.append_child(Name).text().set(XmlFloatText(Value).c_str());
}

inline void XmlWriteFloat(pugi::xml_node& Node, const char* Name, double Value, double Default)
{
  if (std::fabs(Value - Default) > 1e-12) {
    XmlWriteFloat(Node, Name, Value);
  }
}

inline std::string XmlRead(const pugi::xml_node& Node, const char* Name, const std::string& Default = {})
{
  const pugi::xml_node c = Node.child(Name);
  return c ? std::string(c.text().get()) : Default;
}

inline int32_t XmlReadInt(const pugi::xml_node& Node, const char* Name, int32_t Default)
{
  const pugi::xml_node c = Node.child(Name);
  return c ? c.text().as_int(Default) : Default;
}

inline bool XmlReadBool(const pugi::xml_node& Node, const char* Name, bool Default)
{
  const pugi::xml_node c = Node.child(Name);
  return c ? c.text().as_bool(Default) : Default;
}

inline double XmlReadFloat(const pugi::xml_node& Node, const char* Name, double Default)
{
  const pugi::xml_node c = Node.child(Name);
  return c ? c.text().as_double(Default) : Default;
}
