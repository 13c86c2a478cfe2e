// Rows of the drawing settings' key tables that the settings folder does not offer: a
// part in a child element with its own LoadFrom and SaveTo. Saving a part first
// empties its element (RemoveChildElements).
#pragma once

#include "services/XmlValues.h"
#include "settings/SettingKeys.h"

#include <pugixml.hpp>

#include <string>

template <class Section, class Part>
TSettingKey<Section> PartKey(const char* Name, Part Section::*Member)
{
  const std::string name = Name;
  TSettingKey<Section> key = CustomKey<Section>(
      name, [=](Section& Object, const pugi::xml_node& Node) { (Object.*Member).LoadFrom(Node.child(name.c_str())); },
      [=](const Section& Object, pugi::xml_node Node) { (Object.*Member).SaveTo(Node.append_child(name.c_str())); });
  key.Form = TSettingForm::Element;
  return key;
}
