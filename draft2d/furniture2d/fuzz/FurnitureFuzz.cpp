// The drawing file readers fed arbitrary bytes with the furniture's readers of panel
// blocks, furniture items and assemblies and its post-load steps installed.
#include "draft2d/furniture2d/FurnitureFiles.h"
#include "draft2d/fuzz/FrwFuzzBody.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  // Installed once, before the first document is read, as start-up code does.
  static const bool installed = [] {
    InstallFurnitureFileReaders();
    return true;
  }();
  (void)installed;
  FeedDrawingFileReaders(data, size);
  return 0;
}
