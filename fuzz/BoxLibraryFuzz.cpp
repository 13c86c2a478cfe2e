// Fuzz target of the box library reader: any input either loads, is refused with a
// reason naming the file, or raises one of the project's errors. What loads saves and
// loads again with as many drawer types.
#include "FuzzInputFile.h"
#include "boxes/BoxesLibrary.h"
#include "furniture/RegisterFurnitureClasses.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  RegisterFurnitureClasses();
  const std::string file = FuzzNamedFile("library.bbb", data, size);
  if (file.empty())
    return 0;
  TBoxesLibrary library;
  try {
    if (!library.LoadFromFile(file)) {
      if (library.LastError().find(file) == std::string::npos)
        std::abort();
      return 0;
    }
  } catch (const Exception&) {
    return 0;
  }
  (void)library.ActiveItem();
  const std::string again = FuzzFolder() + "again.bbb";
  library.SaveToFile(again);
  TBoxesLibrary reread;
  if (!reread.LoadFromFile(again) || reread.Count() != library.Count())
    std::abort();
  return 0;
}
