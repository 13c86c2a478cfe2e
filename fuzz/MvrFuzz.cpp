// Feeds arbitrary bytes to the readers of the older binary files: the field reader,
// driven by the input's own bytes as the list of fields to read, and the import of
// legacy object libraries.
#include <cstdint>

#include "MvrFuzzBody.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  (void)RunMvrFuzzInput(data, size);
  return 0;
}
