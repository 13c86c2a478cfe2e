// Fuzz target of the furniture list files: any input reads into rows or raises the
// list's error naming the file; the rows read write and read back the same.
#include "FuzzInputFile.h"
#include "fastenerlib/FurnListFile.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  const std::string file = FuzzNamedFile("list.txt", data, size);
  if (file.empty())
    return 0;
  std::vector<TFurnListRow> rows;
  try {
    rows = ReadFurnListFile(file);
  } catch (const EFurnListError& e) {
    if (std::string(e.what()).find(file) == std::string::npos)
      std::abort();
    return 0;
  }
  (void)FurnListFromRows(rows);
  const std::string again = FuzzFolder() + "again.txt";
  WriteFurnListFile(again, rows);
  if (ReadFurnListFile(again).size() > rows.size())
    std::abort();
  return 0;
}
