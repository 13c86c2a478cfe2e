// Fuzz target of the groove and edging presets "CutEdge.xml": any input either reads
// or raises a read error; a file that failed to read is never written over, and what
// reads saves and reads again with as many presets.
#include "FuzzInputFile.h"
#include "settings/CutEdgeDocument.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  const std::string file = FuzzNamedFile("CutEdge.xml", data, size);
  if (file.empty())
    return 0;
  TCutEdgeDocument doc;
  try {
    doc.LoadFromFile(file);
  } catch (const EReadError&) {
    if (!doc.IsUnreadFile(file))
      std::abort();
    try {
      doc.SaveToFile(file);
      std::abort(); // written over a file that did not read
    } catch (const EWriteError&) {
    }
    return 0;
  }
  const std::string again = FuzzFolder() + "again.xml";
  doc.SaveToFile(again);
  TCutEdgeDocument reread;
  reread.LoadFromFile(again);
  if (reread.Cuts().Count() != doc.Cuts().Count() || reread.Edges().Count() != doc.Edges().Count())
    std::abort();
  return 0;
}
