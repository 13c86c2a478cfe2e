// Fuzz target of the commands' stored data "ActionData.xml": any input loads, or gives
// an empty document that is never written over the file; what loads saves and loads.
#include "FuzzInputFile.h"
#include "settings/ActionDataStorage.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  const std::string file = FuzzNamedFile("ActionData.xml", data, size);
  if (file.empty())
    return 0;
  TActionDataStorage storage;
  const TActionDataLoadResult result = storage.LoadFromFile(file);
  (void)storage.NodeByName("TcmMove", false);
  (void)storage.GetRoot();
  if (result.Failed()) {
    try {
      storage.SaveToFile(file);
      std::abort(); // written over a file that did not load
    } catch (const EActionDataError&) {
    }
    return 0;
  }
  const std::string again = FuzzFolder() + "again.xml";
  storage.SaveToFile(again);
  TActionDataStorage reread;
  if (reread.LoadFromFile(again).Failed())
    std::abort();
  return 0;
}
