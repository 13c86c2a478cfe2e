// Fuzz target of the program settings "Settings.xml": any input reads, a damaged or
// refused one as the defaults. The settings then save (a file that is no XML is kept
// beside as "Settings.xml.damaged") and read back.
#include "FuzzInputFile.h"
#include "services/DialogAnswerer.h"
#include "settings/MvrParams.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  TDialogAnswerer answers;
  const std::string file = FuzzNamedFile("Settings.xml", data, size);
  if (file.empty())
    return 0;
  TMvrParams params(file, false);
  params.Reload();
  (void)params.Main().ActiveLanguage;
  if (params.SaveToIni()) {
    TMvrParams again(file, false);
    again.Reload();
  }
  return 0;
}
