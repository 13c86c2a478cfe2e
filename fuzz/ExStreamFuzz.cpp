// Tagged-stream reader on arbitrary bytes. The first byte says how many of the next
// bytes are a script of read operations; the rest is the stream. Every damaged input
// must end in one of the system's exceptions.
#include <cstdint>
#include <cstring>
#include <vector>

#include "geometry/ElemList2D.h"
#include "persistence/ContourStore.h"
#include "persistence/ExStream.h"

namespace {

// Low five bits: the operation; high three bits: its argument.
void RunOp(TExStream& s, uint8_t op)
{
  const unsigned arg = op >> 5;
  switch (op & 0x1F) {
  case 0: s.ReadDT(); break;
  case 1: s.ReadByte(); break;
  case 2: s.ReadInteger(); break;
  case 3: s.ReadObjectID(); break;
  case 4: s.ReadFloat(); break;
  case 5: s.ReadDouble(); break;
  case 6: s.ReadVector(); break;
  case 7: s.ReadQuaternion(); break;
  case 8: s.ReadMatrix(); break;
  case 9: s.ReadGUID(); break;
  case 10: s.ReadASCII(); break;
  case 11: s.ReadBool(); break;
  case 12: s.ReadString(); break;
  case 13: {
    uint8_t buf[64];
    s.ReadRaw(buf, arg);
    break;
  }
  case 14: s.ReadStream(); break;
  case 15: {
    std::vector<TVector3d> v(arg);
    s.ReadVectorArray(v);
    break;
  }
  case 16: {
    std::vector<TVector3f> v(arg);
    s.ReadVector3fArray(v);
    break;
  }
  case 17: s.ReadVariant(); break;
  case 18: s.ReadBegin(); break;
  case 19: s.SkipUpToTheEnd(arg & 1); break;
  case 20: s.OpenSection(arg & 1 ? "Z" : ""); break;
  case 21: s.CloseSection(); break;
  case 22: s.Eof(); break;
  case 23: s.ReadPoint(); break;
  case 24: s.ReadRect(); break;
  case 25: {
    T2DElemList list;
    LoadElemListFromStream(s, list, arg & 1);
    break;
  }
  default: s.Restart(); break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  if (size == 0)
    return 0;
  const size_t ops = std::min<size_t>(data[0] % 17, size - 1);
  TMemoryStream mem;
  mem.WriteBuffer(data + 1 + ops, static_cast<int64_t>(size - 1 - ops));
  mem.SetPosition(0);
  TExStream s(&mem);
  for (size_t i = 0; i < ops; ++i) {
    try {
      RunOp(s, data[1 + i]);
    } catch (const Exception&) {
    }
  }
  // Then the whole stream as a reader that knows nothing of its contents would take it.
  try {
    s.CloseSection();
    s.Restart();
    while (!s.Eof())
      s.SkipUpToTheEnd(true);
  } catch (const Exception&) {
  }
  for (const char* name : {"", "A", "Z"}) {
    try {
      if (s.OpenSection(name))
        while (!s.Eof())
          s.ReadVariant();
    } catch (const Exception&) {
    }
    s.CloseSection();
  }
  return 0;
}
