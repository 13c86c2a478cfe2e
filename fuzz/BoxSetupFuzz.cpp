// Fuzz target of the box setup file reader, in both of its forms (the first byte
// chooses the extension): any input either reads, is refused with a reason naming the
// file, or raises one of the project's errors. Counts read stay within what the setup
// dialog can set, and what reads saves and reads again.
#include "FuzzInputFile.h"
#include "app/preview/BoxSetupFile.h"
#include "boxes/BoxesSetupParams.h"
#include "furniture/RegisterFurnitureClasses.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  RegisterFurnitureClasses();
  if (size == 0)
    return 0;
  const std::string file = FuzzNamedFile((data[0] & 1) ? "setup.xml" : "setup.boxx", data + 1, size - 1);
  if (file.empty())
    return 0;
  TBoxesSetupParamsData setup;
  try {
    if (!setup.LoadFromFile(file)) {
      if (setup.LastError().find(file) == std::string::npos)
        std::abort();
      return 0;
    }
  } catch (const Exception&) {
    return 0;
  }
  if (!setup.SetupParams)
    std::abort();
  if (setup.SetupParams->BoxCount < 1 || setup.SetupParams->BoxCount > MaxPreviewBoxCount ||
      setup.SetupParams->Facade().FacadeHeights().HeightsCount() > MaxPreviewHeightsCount)
    std::abort();
  const std::string again = FuzzFolder() + "again.boxx";
  setup.SaveToFile(again);
  TBoxesSetupParamsData reread;
  if (!reread.LoadFromFile(again) || (reread.BoxParams != nullptr) != (setup.BoxParams != nullptr) ||
      reread.SetupParams->BoxCount != setup.SetupParams->BoxCount)
    std::abort();
  return 0;
}
