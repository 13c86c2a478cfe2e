// Fuzz target of the XBS reader: any input either loads or raises a read error. What
// loads saves again, and that saved form reloads and saves to the very same bytes.
#include "persistence/XBSDoc.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  TXBSDoc doc;
  try {
    doc.SetRawByteStr(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const EXBSReadError&) {
    return 0;
  }
  (void)doc.GetRecursiveCount();
  std::vector<std::string> dump;
  doc.WriteAsXml(dump, "", 200);

  const std::string saved = doc.GetRawByteStr();
  TXBSDoc again;
  again.SetPassword(doc.Password());
  again.SetRawByteStr(saved);
  if (again.GetRawByteStr() != saved)
    std::abort();
  return 0;
}
