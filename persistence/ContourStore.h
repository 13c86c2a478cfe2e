// Contours (2D element lists) in their three stored forms: child elements of an XML
// node, a run of values in a tagged binary stream, and the raw data of an XBS node.
// Panels, trajectory and rotation bodies, profiles and parametric items keep their
// outlines this way, so each layout is a file format. Readers empty List first when
// Clear is true and append new elements with Add, so List's ownership rules apply.
#pragma once

#include <pugixml.hpp>

class T2DElemList;
class TExStream;
class TXBSNode;

// What the writing document decides for the XML form.
struct TXmlWriteSettings {
  // Values equal to their default (0, "N") are left out unless this is set.
  bool WriteDefaultValues = false;
  // Significant digits of numbers; 0 writes the shortest text that reads back exactly.
  int FloatSignificantDigits = 0;
};

// Lines "L", arcs "A" and circles "C"; other children are passed over. A null Node
// reads as nothing.
void LoadElemListFromXml(const pugi::xml_node& Node, T2DElemList& List, bool Clear);
// Appends one child per line, arc or circle; nested lists, ellipses, colours and the
// direction of circles are not part of this form.
void SaveElemListToXml(pugi::xml_node& Node, const T2DElemList& List, const TXmlWriteSettings& Settings = {});

// The tagged-stream and XBS forms hold nested lists 256 levels deep at most.

// 0, or the number of elements left unread when an unknown element code ended the
// reading. Tag mismatches, short data and deeper nesting (ERWError) raise the stream's
// errors; what was appended before stays in List.
int LoadElemListFromStream(TExStream& Stream, T2DElemList& List, bool Clear);
// At the stream's position; colours and the direction of ellipses are not stored.
// Deeper nesting raises ERWError before anything is written.
void SaveElemListToStream(TExStream& Stream, const T2DElemList& List);

// A null Node or data of 4 bytes or less reads as an empty list; an unknown element
// code silently ends the reading of its list (and leaves a colour block after the
// elements unread); data that ends inside an element or nests too deep raises
// EReadError. Colours of a colour block go to the top-level elements this reading
// appended, in order; a colour record after a code (bit 7 set) gives its element its
// colour.
void LoadElemListFromXBS(const TXBSNode* Node, T2DElemList& List, bool Clear);
// Replaces the node's raw data. When any element, at any depth, has a colour, a block
// of the top-level elements' colours follows the elements; colours of nested elements
// are not stored. Deeper nesting raises EWriteError and leaves the data as it was.
void SaveElemListToXBS(TXBSNode& Node, const T2DElemList& List);
