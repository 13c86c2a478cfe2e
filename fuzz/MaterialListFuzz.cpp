// Fuzz target of the material lists, in the tagged binary form and in the XML form:
// any input reads, or the reader answers false, or raises one of the project's errors.
// A list read saves and reads again with as many materials.
#include "FuzzInputFile.h"
#include "kernel3d/Material.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  const std::string file = FuzzNamedFile("materials.mtl", data, size);
  if (file.empty())
    return 0;
  for (bool xml : {false, true}) {
    TMaterialList list;
    bool read = false;
    try {
      read = xml ? list.LoadFromFileXml(file) : list.LoadFromFile(file);
    } catch (const Exception&) {
      continue;
    }
    if (!read)
      continue;
    const std::string again = FuzzFolder() + (xml ? "again.xml" : "again.mtl");
    if (!(xml ? list.SaveToFileXml(again) : list.SaveToFile(again)))
      std::abort();
    TMaterialList reread;
    if (!(xml ? reread.LoadFromFileXml(again) : reread.LoadFromFile(again)) || reread.Count() != list.Count())
      std::abort();
  }
  return 0;
}
