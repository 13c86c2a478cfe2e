#include "services/XmlValues.h"

#include "services/TextUtils.h"

#include <charconv>
#include <cmath>
#include <limits>

// --- element access ---------------------------------------------------------------------

pugi::xml_node FindOrCreateChild(pugi::xml_node Node, const char* Name)
{
  pugi::xml_node child = Node.child(Name);
  if (!child)
    child = Node.append_child(Name);
  return child;
}

const char* XmlChildText(const pugi::xml_node& Node, const char* Name)
{
  const pugi::xml_node child = Node.child(Name);
  if (!child)
    return nullptr;
  return child.child_value();
}

void RemoveChildElements(pugi::xml_node Node)
{
  for (pugi::xml_node c = Node.first_child(); c;) {
    pugi::xml_node next = c.next_sibling();
    if (c.type() == pugi::node_element)
      Node.remove_child(c);
    c = next;
  }
}

void CopyXmlElement(const pugi::xml_node& Source, pugi::xml_node Target)
{
  while (pugi::xml_node c = Target.first_child())
    Target.remove_child(c);
  while (pugi::xml_attribute a = Target.first_attribute())
    Target.remove_attribute(a);
  Target.set_name(Source.name());
  for (const pugi::xml_attribute& a : Source.attributes())
    Target.append_attribute(a.name()).set_value(a.value());
  for (const pugi::xml_node& c : Source.children())
    Target.append_copy(c);
}

// --- settings forms ---------------------------------------------------------------------

int ReadXmlInteger(const pugi::xml_node& node, const char* name, int def)
{
  const char* found = XmlChildText(node, name);
  if (!found)
    return def;
  const std::string text = Trim(found);
  if (text.empty())
    return def;
  const char* first = text.data();
  const char* last = first + text.size();
  if (*first == '$') {
    uint32_t value = 0;
    const auto [end, error] = std::from_chars(first + 1, last, value, 16);
    if (error != std::errc() || end != last || first + 1 == last)
      return def;
    return static_cast<int>(value);
  }
  int64_t value = 0;
  const auto [end, error] = std::from_chars(first, last, value, 10);
  if (error != std::errc() || end != last || value < std::numeric_limits<int>::min() ||
      value > std::numeric_limits<int>::max())
    return def;
  return static_cast<int>(value);
}

void WriteXmlInteger(pugi::xml_node& node, const char* name, int value)
{
  FindOrCreateChild(node, name).text().set(value);
}

void WriteXmlString(pugi::xml_node& node, const char* name, std::string_view value)
{
  FindOrCreateChild(node, name).text().set(std::string(value).c_str());
}

// --- model forms ------------------------------------------------------------------------

std::string XmlFloatText(double v)
{
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

void XmlWrite(pugi::xml_node& Node, const char* Name, const std::string& Value, const std::string& Default)
{
  if (Value != Default)
    Node.append_child(Name).text().set(Value.c_str());
}

void XmlWriteInt(pugi::xml_node& Node, const char* Name, int32_t Value, int32_t Default)
{
  if (Value != Default)
    Node.append_child(Name).text().set(Value);
}

void XmlWriteBool(pugi::xml_node& Node, const char* Name, bool Value, bool Default)
{
  if (Value != Default)
    Node.append_child(Name).text().set(Value ? "True" : "False");
}

void XmlWriteFloat(pugi::xml_node& Node, const char* Name, double Value)
{
  Node.append_child(Name).text().set(XmlFloatText(Value).c_str());
}

void XmlWriteFloat(pugi::xml_node& Node, const char* Name, double Value, double Default)
{
  if (std::fabs(Value - Default) > 1e-12)
    XmlWriteFloat(Node, Name, Value);
}

std::string XmlRead(const pugi::xml_node& Node, const char* Name, const std::string& Default)
{
  const char* text = XmlChildText(Node, Name);
  return text ? std::string(text) : Default;
}

int32_t XmlReadInt(const pugi::xml_node& Node, const char* Name, int32_t Default)
{
  const pugi::xml_node c = Node.child(Name);
  return c ? c.text().as_int(Default) : Default;
}

bool XmlReadBool(const pugi::xml_node& Node, const char* Name, bool Default)
{
  const pugi::xml_node c = Node.child(Name);
  return c ? c.text().as_bool(Default) : Default;
}

double XmlReadFloat(const pugi::xml_node& Node, const char* Name, double Default)
{
  const pugi::xml_node c = Node.child(Name);
  return c ? c.text().as_double(Default) : Default;
}
