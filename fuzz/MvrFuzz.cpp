// Feeds arbitrary bytes to the readers of the older binary files: the field reader,
// driven by the input's own bytes as the list of fields to read, and the import of
// legacy object libraries.
#include <cstdint>
#include <filesystem>
#include <string>

#include "FuzzInputFile.h"
#include "persistence/Library.h"
#include "persistence/MvrStream.h"

namespace {

void ReadFields(const uint8_t* data, size_t size)
{
  TBufferStream in(data, size);
  TMvrFileReader r(&in);
  try {
    while (!r.Eof()) {
      double arr[3];
      switch (r.ReadByte() % 12) {
      case 0: r.ReadBoolean(); break;
      case 1: r.ReadSmallInt(); break;
      case 2: r.ReadInteger(); break;
      case 3: r.ReadDouble(); break;
      case 4: r.ReadDoubleArray(arr); break;
      case 5: r.ReadAlf4(); break;
      case 6: r.ReadShortString(); break;
      case 7: r.ReadStringNL(r.ReadByte()); break;
      case 8: r.ReadStringUTF8(); break;
      case 9: r.ReadString(r.ReadByte()); break;
      case 10: r.Seek(r.ReadWord()); break;
      default: r.ReadColor(); break;
      }
    }
  } catch (const EStreamError&) {
  }
}

void ImportLegacyLibrary(const uint8_t* data, size_t size)
{
  const std::string file = FuzzInputFile("fuzz_mvr_blf", data, size);
  if (file.empty())
    return;
  const std::string lib = file + ".bln";
  try {
    auto library = GetLibManager().CreateLibrary(lib);
    library->LoadLibraryFromBLF(file);
  } catch (const ELibraryError&) {
  }
  std::error_code ec;
  std::filesystem::remove(lib, ec);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  ReadFields(data, size);
  ImportLegacyLibrary(data, size);
  return 0;
}
