/*
 * Runs one input through two independent readers: its bytes first choose and feed a series of
 * field reads, then go to a file imported as a legacy library. A stream error ends the first and a
 * library error the second, and the run still returns its result.
 */
#include "MvrFuzzBody.h"

#include <filesystem>
#include <string>

#include "FuzzInputFile.h"
#include "persistence/Library.h"
#include "persistence/MvrStream.h"

namespace {

size_t ReadFields(const uint8_t* Data, size_t Size)
{
  TBufferStream in(Data, Size);
  TMvrFileReader r(&in);
  const size_t most = MvrFuzzMaxFieldReads(Size);
  size_t reads = 0;
  try {
    for (; reads < most && !r.Eof(); ++reads) {
      double arr[3];
      // The remainder gives every byte value a field, so 10 and 22 both seek.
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
  // A read that throws skips the increment, so the field cut short is not counted.
  return reads;
}

bool ImportLegacyLibrary(const uint8_t* Data, size_t Size)
{
  const std::string file = FuzzInputFile("fuzz_mvr_blf", Data, Size);
  if (file.empty())
    return false;
  const std::string lib = file + ".bln";
  bool imported = false;
  try {
    auto library = GetLibManager().CreateLibrary(lib);
    library->LoadLibraryFromBLF(file);
    imported = true;
  } catch (const ELibraryError&) {
  }
  // Passing an error code keeps the removal from throwing, for instance when the import failed
  // before the library file existed.
  std::error_code ec;
  std::filesystem::remove(lib, ec);
  std::filesystem::remove(file, ec);
  return imported;
}

} // namespace

TMvrFuzzRun RunMvrFuzzInput(const uint8_t* Data, size_t Size)
{
  TMvrFuzzRun run;
  run.FieldReads = ReadFields(Data, Size);
  run.Imported = ImportLegacyLibrary(Data, Size);
  return run;
}
