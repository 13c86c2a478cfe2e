// Feeds arbitrary bytes to the compound-file reader as a file and walks whatever it
// opens: every folder, every stream read to its end.
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzInputFile.h"
#include "persistence/LibStorage.h"

namespace {

void Walk(TStorageFolder& Folder, int Depth)
{
  TStatStg stat;
  Folder.GetStats(stat, true);
  std::vector<std::string> names;
  Folder.GetSubItems(names, false);
  for (const auto& name : names) {
    std::unique_ptr<TStorageStream> stream;
    if (!Folder.GetFileStream(name, stream))
      continue;
    char buffer[4096];
    while (stream->Read(buffer, sizeof buffer) > 0) {
    }
  }
  if (Depth > 64)
    return;
  Folder.GetSubItems(names, true);
  for (const auto& name : names) {
    std::unique_ptr<TStorageFolder> sub;
    if (Folder.GetFolder(name, sub))
      Walk(*sub, Depth + 1);
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  const std::string file = FuzzInputFile("fuzz_compound", data, size);
  if (file.empty())
    return 0;
  try {
    TStorageFolder root(file, amOpenRead | amShareDenyWrite, true);
    Walk(root, 0);
  } catch (const EStorageError&) {
  }
  return 0;
}
