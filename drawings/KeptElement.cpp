/*
 * Holds a private copy of one XML element and replays its attributes and children into another
 * node, which keeps its own name.
 */
#include "drawings/KeptElement.h"

void TKeptElement::LoadFrom(const pugi::xml_node& Node)
{
  FDoc->reset();
  if (Node)
    FDoc->append_copy(Node);
}

void TKeptElement::SaveTo(pugi::xml_node Node) const
{
  const pugi::xml_node kept = FDoc->first_child();
  for (pugi::xml_attribute a = kept.first_attribute(); a; a = a.next_attribute())
    Node.append_copy(a);
  for (pugi::xml_node child = kept.first_child(); child; child = child.next_sibling())
    Node.append_copy(child);
}
