// Feeds arbitrary bytes to the dBase table reader as a file and reads every field of
// every record it loads, in each type the field might be asked for.
#include <cstdint>
#include <string>

#include "FuzzInputFile.h"
#include "persistence/DbfIII.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  const std::string file = FuzzInputFile("fuzz_dbf", data, size);
  if (file.empty())
    return 0;
  try {
    TDbfIII table;
    if (!table.LoadFromFile(file))
      return 0;
    for (size_t i = 0; i < table.SpDeskriptor.size(); ++i) {
      std::string name = table.SpDeskriptor[i]->Name;
      for (int record = 1; record <= table.Count(); ++record) {
        table.ReadFieldSym(name, record, true);
        table.ReadFieldLog(name, record);
        try {
          table.ReadFieldNum(name, record);
        } catch (const EDbfError&) {
        }
        try {
          table.ReadFieldData(name, record);
        } catch (const EDbfError&) {
        }
      }
      table.SortField(name);
    }
  } catch (const EDbfError&) {
  }
  return 0;
}
