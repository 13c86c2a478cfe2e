#include "persistence/XBSDoc.h"

#include "persistence/ReplaceFile.h"
#include "persistence/TextCodecs.h"
#include "persistence/XBSStreamIO.h"
#include "persistence/ZlibStream.h"
#include "platform/LittleEndian.h"

#include <cstdio>
#include <cstring>

namespace {

// Value tags of a node record.
enum : uint8_t {
  tagNone = 0,
  tagFalse = 1,
  tagTrue = 2,
  tagByte = 3,
  tagInteger = 4,
  tagFloat = 5,
  tagText = 6,
  tagData = 7,
  tagEmptyText = 8,
  tagDateTime = 9,
};

std::string Hex(uint32_t Value)
{
  char buf[16];
  std::snprintf(buf, sizeof buf, "%X", Value);
  return buf;
}

[[noreturn]] void RaiseTooLarge(const char* What, size_t Count)
{
  throw EWriteError(std::string("XBS ") + What + " too large (" + std::to_string(Count) + ", at most " +
                    std::to_string(XBSMaxValueCount) + ")");
}

void WriteNodeRecord(TXBSWriter& W, const TXBSIdentTable& Table, const TXBSNode& Node, int Depth)
{
  if (Depth > XBSMaxDepth)
    throw EWriteError("XBS nodes nested deeper than " + std::to_string(XBSMaxDepth) + " levels");
  const TVariant& v = Node.Value();
  uint8_t tag = tagNone;
  int32_t intValue = 0;
  double floatValue = 0;
  std::u16string text;
  switch (v.VarType()) {
  case varEmpty:
  case varNull:
    if (Node.GetDataSize() > 0) {
      if (Node.GetDataSize() > static_cast<size_t>(XBSMaxValueCount))
        RaiseTooLarge("raw data", Node.GetDataSize());
      tag = tagData;
    }
    break;
  case varSmallint:
  case varInteger:
  case varShortInt:
  case varByte:
  case varWord:
  case varLongWord:
    intValue = v.AsInteger();
    tag = intValue >= 0 && intValue <= 255 ? tagByte : tagInteger;
    break;
  case varSingle:
  case varDouble:
  case varCurrency:
    floatValue = v.AsFloat();
    tag = tagFloat;
    break;
  case varDate:
    floatValue = v.AsFloat();
    tag = tagDateTime;
    break;
  case varOleStr:
  case varString:
  case varUString:
    text = Utf8ToUtf16(v.TextValue());
    if (text.size() > static_cast<size_t>(XBSMaxValueCount))
      RaiseTooLarge("text", text.size());
    tag = text.empty() ? tagEmptyText : tagText;
    break;
  case varBoolean:
    tag = v.AsBool() ? tagTrue : tagFalse;
    break;
  default:
    throw EWriteError("Unsupported variant type " + Hex(v.VarType()));
  }
  const TXBSIdentObj* ident = Node.NameObj();
  W.WriteInt32(ident ? Table.IndexOfIdent(ident) : -1);
  W.WriteInt32(Node.Count());
  W.WriteByte(tag);
  switch (tag) {
  case tagByte:
    W.WriteByte(static_cast<uint8_t>(intValue));
    break;
  case tagInteger:
    W.WriteInt32(intValue);
    break;
  case tagFloat:
  case tagDateTime:
    W.WriteDouble(floatValue);
    break;
  case tagText:
    W.WriteInt32(static_cast<int32_t>(text.size()));
    W.WriteUtf16(text);
    break;
  case tagData:
    W.WriteInt32(static_cast<int32_t>(Node.GetDataSize()));
    W.Write(Node.Data().data(), Node.GetDataSize());
    break;
  default:
    break;
  }
  for (int i = 0; i < Node.Count(); ++i)
    WriteNodeRecord(W, Table, *Node.GetNode(i), Depth + 1);
}

// Reads one node header and payload into Node; returns its child count.
int32_t ReadNodeRecord(TXBSReader& R, const TXBSIdentTable& Table, TVariant& Value, std::vector<uint8_t>& Data,
                       TXBSIdentObj*& NameObj)
{
  uint8_t header[9];
  R.Read(header, sizeof header);
  const int32_t index = GetLE<int32_t>(header);
  const int32_t childCount = GetLE<int32_t>(header + 4);
  if (index >= Table.Count())
    throw EXBSReadError("Invalid XBS node: name index " + std::to_string(index) + " beyond the table of " +
                        std::to_string(Table.Count()) + " names");
  NameObj = index < 0 ? nullptr : Table.Items(index);
  switch (header[8]) {
  case tagNone:
    Value = TVariant::Null();
    break;
  case tagFalse:
    Value = TVariant(false);
    break;
  case tagTrue:
    Value = TVariant(true);
    break;
  case tagByte:
    Value = TVariant::Byte(R.ReadByte());
    break;
  case tagInteger:
    Value = TVariant(R.ReadInt32());
    break;
  case tagFloat:
    Value = TVariant(R.ReadDouble());
    break;
  case tagText: {
    const int32_t count = R.ReadInt32();
    if (count > XBSMaxValueCount)
      throw EXBSReadError("Invalid XBS node: text length " + std::to_string(count) + " above " +
                          std::to_string(XBSMaxValueCount));
    std::u16string text;
    if (count > 0)
      R.ReadUtf16(text, static_cast<size_t>(count));
    Value = TVariant(Utf16ToUtf8(text));
    break;
  }
  case tagData: {
    const int32_t count = R.ReadInt32();
    if (count < 0)
      throw EXBSReadError("Invalid XBS node: negative data size " + std::to_string(count));
    if (count > XBSMaxValueCount)
      throw EXBSReadError("Invalid XBS node: data size " + std::to_string(count) + " above " +
                          std::to_string(XBSMaxValueCount));
    if (count > 0)
      R.ReadBytes(Data, static_cast<size_t>(count));
    break;
  }
  case tagEmptyText:
    Value = TVariant(std::string());
    break;
  case tagDateTime:
    Value = TVariant::Date(R.ReadDouble());
    break;
  default:
    break; // unknown tags carry nothing
  }
  return childCount;
}

} // namespace

TXBSOptions& XBSOptions()
{
  static TXBSOptions options;
  return options;
}

TXBSDoc::TXBSDoc() : TXBSNode(this, std::string_view()) {}

TXBSDoc::TXBSDoc(std::string_view RootName) : TXBSNode(this, std::string_view()) { SetName(RootName); }

TXBSDoc::~TXBSDoc() { FreeChildren(); }

void TXBSDoc::Clear()
{
  FreeChildren();
  ClearValueAndData();
  const std::string name = GetName();
  FNameObj = nullptr;
  FTable.Clear();
  SetName(name);
}

void TXBSDoc::ClearNodes()
{
  FreeChildren();
  ClearValueAndData();
  if (!FHeaderLoaded) {
    const std::string name = GetName();
    FNameObj = nullptr;
    FTable.Clear();
    SetName(name);
  } else {
    SetName(GetName());
  }
}

void TXBSDoc::Assign(const TXBSNode& Source)
{
  if (&Source == this)
    return;
  if (Source.Doc() == this) {
    TXBSDoc copy;
    copy.CopyFrom(Source, true);
    Assign(copy);
    return;
  }
  Clear();
  if (const auto* doc = dynamic_cast<const TXBSDoc*>(&Source))
    FCompress = doc->FCompress;
  CopyFrom(Source, true);
}

void TXBSDoc::WriteTree(TXBSWriter& Writer) const
{
  FTable.Save(Writer, FPassword);
  if (!FPassword.empty()) {
    const uint8_t record[9] = {0, 0, 0, 0, 0, 0, 0, 0, 4};
    Writer.Write(record, sizeof record);
    Writer.WriteInt32(XBSIdentHash(FPassword));
  }
  WriteNodeRecord(Writer, FTable, *this, 1);
}

void TXBSDoc::SaveToStream(TStream& Stream) const
{
  uint8_t header[5] = {0x01, 0x00, 0x00, 0xFF, 0};
  header[4] = static_cast<uint8_t>((FCompress ? XBSFlagCompressed : 0) | (FPassword.empty() ? 0 : XBSFlagPassword));
  Stream.WriteBuffer(header, sizeof header);
  if (FCompress) {
    TZCompressionStream z(Stream);
    {
      TXBSWriter writer(z);
      WriteTree(writer);
      writer.Flush();
    }
    z.Finish();
  } else {
    TXBSWriter writer(Stream);
    WriteTree(writer);
    writer.Flush();
  }
}

void TXBSDoc::ReadBody(TXBSReader& Reader, bool HasPassword)
{
  if (FHeaderLoaded) {
    TXBSIdentTable fileTable(100);
    fileTable.Load(Reader, FPassword);
  } else {
    // The root's identifier goes with the old table; the root record names it again.
    FNameObj = nullptr;
    FTable.Load(Reader, FPassword);
  }
  bool stop = false;
  if (HasPassword) {
    uint8_t record[9];
    Reader.Read(record, sizeof record);
    stop = true;
    int32_t hash = 0;
    if (record[8] == 4)
      hash = Reader.ReadInt32();
    if (FHeaderLoaded || hash == XBSIdentHash(FPassword))
      stop = false;
    else
      FPassword = "-";
  }
  ReadTree(Reader, stop);
}

void TXBSDoc::ReadTree(TXBSReader& Reader, bool Stop)
{
  struct TFrame {
    TXBSNode* Node;
    int32_t Count;
    int32_t Next;
  };
  const auto readInto = [&](TXBSNode& node) {
    TXBSIdentObj* nameObj = nullptr;
    const int32_t count = ReadNodeRecord(Reader, FTable, node.FValue, node.FData, nameObj);
    node.FNameObj = nameObj;
    return count;
  };
  std::vector<TFrame> stack;
  stack.push_back({this, readInto(*this), 0});
  while (!stack.empty()) {
    TFrame& frame = stack.back();
    // The first child is always read; each further one only while the load goes on.
    if (frame.Next < frame.Count && (frame.Next == 0 || !Stop)) {
      ++frame.Next;
      TXBSNode* child = frame.Node->AddChild();
      if (static_cast<int32_t>(stack.size()) >= XBSMaxDepth)
        throw EXBSReadError("Invalid XBS node: nested deeper than " + std::to_string(XBSMaxDepth) + " levels");
      const int32_t count = readInto(*child);
      stack.push_back({child, count, 0});
      continue;
    }
    TXBSNode* done = frame.Node;
    stack.pop_back();
    if (OnNodeLoaded)
      OnNodeLoaded(done, Stop);
  }
}

void TXBSDoc::LoadFromStream(TStream& Stream)
{
  struct TEndHeaderState {
    bool& Flag;
    ~TEndHeaderState() { Flag = false; }
  } endHeaderState{FHeaderLoaded};

  ClearNodes();
  uint8_t magic[4];
  if (Stream.Read(magic, 4) != 4)
    TXBSReader::RaiseReadError();
  const uint32_t m = GetLE<uint32_t>(magic);
  if (m != XBSMagic)
    throw EXBSReadError("Wrong XBS header: " + Hex(m));
  uint8_t flags;
  if (Stream.Read(&flags, 1) != 1)
    TXBSReader::RaiseReadError();
  FCompress = (flags & XBSFlagCompressed) != 0;
  const bool hasPassword = (flags & XBSFlagPassword) != 0;
  if (hasPassword && FPassword.empty() && OnQueryPassword)
    OnQueryPassword(this);
  if (FCompress) {
    try {
      TZDecompressionStream z(Stream);
      {
        TXBSReader reader(z, false);
        ReadBody(reader, hasPassword);
      }
      // Reads to the end of the zlib stream, so that a missing or wrong checksum is
      // found like any other damage.
      uint8_t rest[4096];
      while (z.Read(rest, sizeof rest) > 0) {
      }
      if (!z.AtEnd())
        TXBSReader::RaiseReadError();
    } catch (const EZDecompressionError& e) {
      throw EXBSReadError(std::string("Invalid XBS data: ") + e.what());
    }
  } else {
    TXBSReader reader(Stream, true);
    ReadBody(reader, hasPassword);
  }
}

void TXBSDoc::SaveToFile(const std::string& FileName) const
{
  // The whole document is made first, so a failure while saving never touches the file.
  TMemoryStream bytes;
  SaveToStream(bytes);
  const auto size = static_cast<size_t>(bytes.GetSize());
  const int error = WriteFileReplacing(FileName, [&](std::FILE* file) {
    return size == 0 || std::fwrite(bytes.Memory(), 1, size, file) == size;
  });
  if (error != 0)
    throw EFCreateError("Cannot create file \"" + FileName + "\". " + std::strerror(error));
}

void TXBSDoc::LoadFromFile(const std::string& FileName)
{
  TFileStream stream(FileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(stream);
}

std::string TXBSDoc::GetRawByteStr() const
{
  TMemoryStream stream;
  SaveToStream(stream);
  return stream.AsByteString();
}

void TXBSDoc::SetRawByteStr(std::string_view Bytes)
{
  TBufferStream stream(Bytes);
  LoadFromStream(stream);
}

std::string TXBSDoc::GetDataString() const { return AnsiToUtf8(GetRawByteStr()); }

void TXBSDoc::SetDataString(std::string_view Text) { SetRawByteStr(Utf8ToAnsi(Text)); }

std::string TXBSDoc::GetHeaderDataString() const
{
  TMemoryStream stream;
  FTable.SaveToStream(stream, XBSOptions().HeaderPassPhrase);
  return AnsiToUtf8(stream.AsByteString());
}

void TXBSDoc::SetHeaderDataString(std::string_view Text)
{
  const std::string bytes = Utf8ToAnsi(Text);
  TBufferStream stream(bytes);
  TXBSIdentTable table(0);
  table.LoadFromStream(stream, XBSOptions().HeaderPassPhrase);
  const std::string rootName = GetName();
  FreeChildren();
  FNameObj = nullptr;
  FTable.Clear();
  FTable.Assign(table);
  SetName(rootName);
  FHeaderLoaded = true;
}
