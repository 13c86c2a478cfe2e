// The drawing file readers fed arbitrary bytes, without the furniture's readers.
#include "draft2d/fuzz/FrwFuzzBody.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  FeedDrawingFileReaders(data, size);
  return 0;
}
