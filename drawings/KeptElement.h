// An element of the settings file whose content this object does not take apart yet:
// what was read is written back unchanged, so that a save loses none of it.
#pragma once

#include <pugixml.hpp>

#include <memory>

class TKeptElement {
public:
  TKeptElement() : FDoc(std::make_unique<pugi::xml_document>()) {}

  // Keeps a copy of Node's attributes and children; a missing node keeps nothing.
  void LoadFrom(const pugi::xml_node& Node);
  // Writes what was kept into Node (after what Node holds already).
  void SaveTo(pugi::xml_node Node) const;
  bool Empty() const { return !FDoc->first_child(); }
  pugi::xml_node Root() const { return FDoc->first_child(); }

private:
  std::unique_ptr<pugi::xml_document> FDoc;
};
