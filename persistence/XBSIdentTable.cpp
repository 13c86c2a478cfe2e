#include "persistence/XBSIdentTable.h"
#include "services/Localization.h"

#include "persistence/XBSError.h"
#include "persistence/XBSStreamIO.h"

#include <bit>

int32_t XBSIdentHash(std::string_view Name)
{
  uint32_t h = 0;
  for (const char c : Name)
    h = std::rotl(h, 7) + static_cast<uint8_t>(c);
  return static_cast<int32_t>(h);
}

void XBSScrambleIdent(std::string& Name, std::string_view PassPhrase, int Key)
{
  if (PassPhrase.empty())
    return;
  for (size_t j = 0; j < Name.size(); ++j) {
    const auto p = static_cast<uint8_t>(PassPhrase[j % PassPhrase.size()]);
    Name[j] = static_cast<char>(static_cast<uint8_t>(Name[j]) ^ static_cast<uint8_t>(p + Key));
  }
}

int CompareIdentNames(std::string_view A, std::string_view B)
{
  if (A.size() != B.size() || A.empty())
    return static_cast<int>(A.size()) - static_cast<int>(B.size());
  for (size_t i = 0; i < A.size(); ++i) {
    const int d = static_cast<uint8_t>(A[i]) - static_cast<uint8_t>(B[i]);
    if (d != 0)
      return d;
  }
  return 0;
}

TXBSIdentObj::TXBSIdentObj(std::string AName) : FName(std::move(AName)), FHash(XBSIdentHash(FName)) {}

TXBSIdentTable::TXBSIdentTable(int ACapacity) : FCapacity(ACapacity)
{
  FIdentList.reserve(static_cast<size_t>(std::max(ACapacity, 1)));
  Append(std::string());
  FCapacity = std::max(FCapacity, 1);
}

void TXBSIdentTable::Clear()
{
  FIdentList.clear();
  FIdentList.shrink_to_fit();
  FCapacity = 0;
}

void TXBSIdentTable::Append(std::string Name)
{
  auto ident = std::make_unique<TXBSIdentObj>(std::move(Name));
  ident->FIndex = Count();
  FIdentList.push_back(std::move(ident));
}

void TXBSIdentTable::Assign(const TXBSIdentTable& Source)
{
  if (&Source == this)
    return;
  Clear();
  FIdentList.reserve(Source.FIdentList.size());
  for (const auto& ident : Source.FIdentList)
    Append(ident->FName);
  FCapacity = Count();
}

void TXBSIdentTable::Grow()
{
  int delta;
  if (FCapacity > 64)
    delta = FCapacity / 4;
  else if (FCapacity > 8)
    delta = 16;
  else
    delta = 4;
  FCapacity += delta;
  FIdentList.reserve(static_cast<size_t>(FCapacity));
}

TXBSIdentObj* TXBSIdentTable::FindIdent(std::string_view Ident)
{
  int l = 0, h = Count() - 1;
  bool found = false;
  while (l <= h) {
    const int m = (l + h) / 2;
    const int c = CompareIdentNames(FIdentList[static_cast<size_t>(m)]->FName, Ident);
    if (c < 0) {
      l = m + 1;
    } else {
      h = m - 1;
      if (c == 0) {
        found = true;
        l = m;
      }
    }
  }
  if (found)
    return FIdentList[static_cast<size_t>(l)].get();
  if (Count() >= FCapacity)
    Grow();
  auto ident = std::make_unique<TXBSIdentObj>(std::string(Ident));
  TXBSIdentObj* result = ident.get();
  FIdentList.insert(FIdentList.begin() + l, std::move(ident));
  for (size_t i = static_cast<size_t>(l); i < FIdentList.size(); ++i)
    FIdentList[i]->FIndex = static_cast<int32_t>(i);
  return result;
}

int TXBSIdentTable::IndexOfIdent(const TXBSIdentObj* Ident) const
{
  if (!Ident)
    return -1;
  const int i = Ident->FIndex;
  if (i >= 0 && i < Count() && FIdentList[static_cast<size_t>(i)].get() == Ident)
    return i;
  return -1;
}

void TXBSIdentTable::Load(TXBSReader& Reader, std::string_view PassPhrase)
{
  Clear();
  const int32_t count = Reader.ReadInt32();
  if (count < 0)
    throw EXBSReadError(TranslateFmt("Invalid XBS table: identifier count %d", count));
  // Each entry takes at least its 4-byte length.
  if (count > Reader.Remaining() / 4)
    TXBSReader::RaiseReadError();
  for (int32_t i = 0; i < count; ++i) {
    const int32_t len = Reader.ReadInt32();
    if (len > XBSMaxIdentLength)
      throw EXBSReadError(TranslateFmt("Invalid XBS table: identifier length too long (%d)", len));
    std::string name;
    if (len > 0) {
      name.resize(static_cast<size_t>(len));
      Reader.Read(name.data(), name.size());
    }
    XBSScrambleIdent(name, PassPhrase, 12 + 3 * i);
    Append(std::move(name));
  }
  FCapacity = Count();
}

void TXBSIdentTable::Save(TXBSWriter& Writer, std::string_view PassPhrase) const
{
  for (const auto& ident : FIdentList) {
    if (ident->FName.size() > static_cast<size_t>(XBSMaxIdentLength))
      throw EWriteError("XBS identifier too long (" + std::to_string(ident->FName.size()) + " bytes, at most " +
                        std::to_string(XBSMaxIdentLength) + ")");
  }
  Writer.WriteInt32(Count());
  int i = 0;
  for (const auto& ident : FIdentList) {
    std::string name = ident->FName;
    XBSScrambleIdent(name, PassPhrase, 12 + 3 * i++);
    Writer.WriteInt32(static_cast<int32_t>(name.size()));
    Writer.Write(name.data(), name.size());
  }
}

void TXBSIdentTable::LoadFromStream(TStream& Stream, std::string_view PassPhrase)
{
  TXBSReader reader(Stream, true);
  Load(reader, PassPhrase);
}

void TXBSIdentTable::SaveToStream(TStream& Stream, std::string_view PassPhrase) const
{
  TXBSWriter writer(Stream);
  Save(writer, PassPhrase);
  writer.Flush();
}
