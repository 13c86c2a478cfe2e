// Fuzz target of the parametric fastener library reader: loading never raises (a file
// that does not read leaves the default groups and is marked unreadable); adding from
// a file either merges it or raises a read error. What loads saves and loads again.
#include "FuzzInputFile.h"
#include "furniture/ParamFastenerLibrary.h"
#include "furniture/RegisterFurnitureClasses.h"
#include "persistence/Stream.h"
#include "services/DialogAnswerer.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  RegisterFurnitureClasses();
  TDialogAnswerer answers; // the one message of an unreadable file
  const std::string file = FuzzNamedFile("Fasteners.bfl", data, size);
  if (file.empty())
    return 0;
  TParamFastDB library;
  library.LoadFromFile(file);
  try {
    TParamFastDB added;
    added.AddFromFile(file);
  } catch (const Exception&) {
  }
  if (!answers.Messages.empty()) {
    // Unreadable, and told: it is never written over.
    try {
      library.SaveToFile(file);
      std::abort();
    } catch (const EFCreateError&) {
    }
    return 0;
  }
  const std::string again = FuzzFolder() + "again.bfl";
  library.SaveToFile(again);
  TParamFastDB reread;
  reread.LoadFromFile(again);
  if (!answers.Messages.empty())
    std::abort();
  return 0;
}
