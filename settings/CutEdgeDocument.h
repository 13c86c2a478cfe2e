// The groove and edging presets file "CutEdge.xml" that the settings object owns.
// The furniture model gives the presets their meaning; this document keeps the
// "Cuts" and "Edges" elements as they are, so nothing in them is lost between a
// load and a save.
#pragma once

#include "platform/Exception.h"

#include <pugixml.hpp>

#include <string>

class TCutEdgeDocument {
public:
  TCutEdgeDocument();

  // Remembers FileName; when the file does not exist, first writes an empty document
  // with root "CutEdge" to it; then reads the lists. EReadError / EWriteError on
  // failures of the file.
  void LoadFromFile(const std::string& FileName);
  // Remembers FileName and writes the document; EWriteError on failure.
  void SaveToFile(const std::string& FileName);

  pugi::xml_node Cuts() { return FCuts.document_element(); }
  pugi::xml_node Edges() { return FEdges.document_element(); }
  const std::string& FileName() const { return FFileName; }

private:
  pugi::xml_document FCuts;
  pugi::xml_document FEdges;
  std::string FFileName;
};
