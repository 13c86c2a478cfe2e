/*
 * Saves a tree of named, typed nodes as an XBS byte stream and loads it back. A stream is a
 * five-byte header, then a body with the name table, an optional password record and the node
 * records, each parent before its children; the body may be one zlib stream. Loading picks one of
 * several sources (a whole block, a block filled as it is read, or inflated data as it streams),
 * but they all meet in ReadBody and ReadTree. The name table and the node store are shared state:
 * nodes point into both, so nodes must go before either is cleared.
 */
#include "persistence/XBSDoc.h"
#include "services/Localization.h"

#include "persistence/ReplaceFile.h"
#include "persistence/TextCodecs.h"
#include "persistence/XBSCompress.h"
#include "persistence/XBSStreamIO.h"
#include "persistence/ZlibStream.h"
#include "platform/LittleEndian.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Value tags of a node record.
enum : uint8_t {
  // These numbers are stored in saved documents, so they cannot be renumbered. The exact kind of a
  // value is not kept: a small integer comes back as Byte, a Single or Currency as Double, and an
  // unassigned value as Null.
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

// Writes a node and then its subtree, depth first. The value is converted and checked before the
// first byte of the record goes out, so a refused value leaves no half-written record, though the
// records of its parents are already written.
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
    // Raw data is saved only for a node without a value; for the other kinds the data is not
    // looked at.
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
    // 200 takes one byte after the tag, while 256 and -1 take four.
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
    // The limit and the stored length count UTF-16 code units, not UTF-8 bytes: "é" is two bytes
    // in the value but counts as one.
    if (text.size() > static_cast<size_t>(XBSMaxValueCount))
      RaiseTooLarge("text", text.size());
    tag = text.empty() ? tagEmptyText : tagText;
    break;
  case varBoolean:
    tag = v.AsBool() ? tagTrue : tagFalse;
    break;
  default:
    // The 64-bit integers end here too: varInt64 is 0x0014, so the message says "Unsupported
    // variant type 14".
    throw EWriteError("Unsupported variant type " + Hex(v.VarType()));
  }
  const TXBSIdentObj* ident = Node.NameObj();
  // Name index, child count and tag make the fixed 9 bytes (4 + 4 + 1) that ReadNode takes in one
  // go. An index of -1 stands for a node without a name.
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

// UTF-8 of Count UTF-16LE code units in place; plain ASCII without a detour.
std::string TextOfUtf16(const uint8_t* P, size_t Count)
{
  std::string out(Count, '\0');
  for (size_t i = 0; i < Count; ++i) {
    const uint8_t lo = P[2 * i], hi = P[2 * i + 1];
    // The first unit outside ASCII drops what was copied so far and converts the whole text again,
    // because a surrogate pair or a multi-byte character cannot be copied byte by byte.
    if (hi != 0 || lo >= 0x80) {
      std::u16string units(Count, u'\0');
      for (size_t k = 0; k < Count; ++k)
        units[k] = static_cast<char16_t>(P[2 * k] | (P[2 * k + 1] << 8));
      return Utf16ToUtf8(units);
    }
    out[i] = static_cast<char>(lo);
  }
  return out;
}

[[noreturn]] void RaiseTooExpanded(size_t PackedSize)
{
  throw EXBSReadError(
      TranslateFmt("Invalid XBS data: the document is damaged or too large, its compressed body of %d bytes expands "
                   "beyond %d bytes",
                   {PackedSize, XBSMaxBodySize}));
}

// Bytes from the stream's position to its end; -1 when it cannot tell.
int64_t BytesLeft(TStream& Stream)
{
  try {
    const int64_t size = Stream.GetSize();
    if (size >= 0)
      return std::max<int64_t>(0, size - Stream.GetPosition());
  } catch (const EStreamError&) {
  }
  return -1;
}

// The rest of a stream in one block: exactly as much as its size says, or growing with
// what arrives when it cannot tell.
TXBSBlock ReadRest(TStream& Stream, size_t& Size)
{
  const int64_t known = BytesLeft(Stream);
  size_t capacity = known >= 0 ? static_cast<size_t>(known) : size_t(1) << 16;
  TXBSBlock block(capacity);
  Size = 0;
  for (;;) {
    // With a known size a full block ends the read, so a size of 0 reads nothing at all. Without
    // one the block doubles, from 64 KB to 128 KB and so on, until a read returns nothing.
    if (Size == capacity) {
      if (known >= 0)
        break;
      TXBSBlock bigger(capacity * 2);
      std::memcpy(bigger.Data(), block.Data(), Size);
      block = std::move(bigger);
      capacity *= 2;
    }
    const int64_t n = Stream.Read(block.Data() + Size, static_cast<int64_t>(capacity - Size));
    if (n <= 0)
      break;
    Size += static_cast<size_t>(n);
  }
  block.Shrink(Size);
  return block;
}

// Puts the bytes read beyond the document back into the stream, however the load ends.
struct TGiveBack {
  TStream& Stream;
  size_t Read;
  // A pointer, because the count is settled only after this object is made; the destructor takes
  // its value at that moment. With 1000 bytes read and 940 used, the stream goes back by 60.
  const size_t* Used;
  ~TGiveBack()
  {
    if (Read > *Used) {
      // The destructor may run while a load error is on its way out, and a second exception
      // leaving it would end the program. A stream that cannot seek therefore just stays where it
      // is.
      try {
        Stream.Seek(-static_cast<int64_t>(Read - *Used), soCurrent);
      } catch (...) {
      }
    }
  }
};

// Ends the store's load phase on every way out of the scope, so a load that raises halfway closes
// the store as well.
struct TFinishLoad {
  TXBSNodeStore& Store;
  ~TFinishLoad() { Store.FinishLoad(); }
};

// A zlib stream that gives at most Limit bytes; asking beyond that while the stream
// goes on is refused as an expansion no document reaches.
class TBoundedInflate : public TStream {
public:
  TBoundedInflate(TStream& Source, size_t Limit, size_t PackedSize) : FZ(Source), FLimit(Limit), FPackedSize(PackedSize)
  {
  }
  int64_t Read(void* Buffer, int64_t Count) override
  {
    // The request is cut to what the limit still allows: with a limit of 10 and 8 bytes done, a
    // request for 4 reads 2 and then goes on to the check below.
    const int64_t n = FZ.Read(Buffer, std::min<int64_t>(Count, static_cast<int64_t>(FLimit - FDone)));
    FDone += static_cast<size_t>(n);
    if (n < Count && FDone == FLimit && !FZ.AtEnd()) {
      uint8_t probe;
      // A stream that ends exactly at the limit may not have reported its end yet. Only one more
      // byte of output proves that it goes on, so a body of just Limit bytes is still accepted.
      if (FZ.Read(&probe, 1) > 0)
        RaiseTooExpanded(FPackedSize);
    }
    return n;
  }
  int64_t Write(const void*, int64_t) override { throw EZDecompressionError("Invalid stream operation"); }
  int64_t Seek(int64_t Offset, TSeekOrigin Origin) override
  {
    // Only the question for the current position is answered; an inflating stream cannot move.
    if (Offset == 0 && Origin == soCurrent)
      return static_cast<int64_t>(FDone);
    throw EZDecompressionError("Invalid stream operation");
  }
  // The upper bound, not the real size, which is unknown until the stream ends.
  int64_t GetSize() override { return static_cast<int64_t>(FLimit); }
  bool AtEnd() const { return FZ.AtEnd(); }

private:
  TZDecompressionStream FZ;
  size_t FLimit;
  size_t FPackedSize;
  size_t FDone = 0;
};

} // namespace

// One set of options for the whole process, made at the first call. Changing HeaderPassPhrase
// affects the header strings of every document.
TXBSOptions& XBSOptions()
{
  static TXBSOptions options;
  return options;
}

TXBSDoc::TXBSDoc() : TXBSNode(this, std::string_view()) {}

// The base is built without a name, since names live in the document's table, which does not exist
// yet while the base constructor runs.
TXBSDoc::TXBSDoc(std::string_view RootName) : TXBSNode(this, std::string_view()) { SetName(RootName); }

TXBSDoc::~TXBSDoc()
{
  FreeData();
  FreeTree();
}

void TXBSDoc::FreeTree()
{
  // Nodes added after the load live on the heap; those of the store go with it, and
  // only the few that hold memory outside it are visited.
  FreeHeapChildren();
  if (FStore) {
    OwnData(); // the root's data may lie in the loaded bytes
    for (TXBSNode* node : FStore->Held)
      node->ReleaseHeld();
    FStore.reset();
  }
}

// Empties the document but keeps the root's name. The name is copied out first because the root's
// identifier belongs to the table being cleared, and SetName then enters it anew.
void TXBSDoc::Clear()
{
  FreeChildren();
  ClearValueAndData();
  const std::string name = GetName();
  FNameObj = nullptr;
  FTable.Clear();
  SetName(name);
}

// As Clear, except that a table set through SetHeaderDataString survives, since the load that
// follows needs it to resolve name indexes.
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
  // Clear would destroy a source that lies inside this tree, so it is copied to a temporary
  // document first. The second call sees a foreign root and takes the direct path below.
  if (Source.Doc() == this) {
    TXBSDoc copy;
    copy.CopyFrom(Source, true);
    Assign(copy);
    return;
  }
  Clear();
  if (!Source.Owner()) // a root is always its document
    FCompress = static_cast<const TXBSDoc&>(Source).FCompress;
  CopyFrom(Source, true);
}

void TXBSDoc::WriteTree(TXBSWriter& Writer) const
{
  FTable.Save(Writer, FPassword);
  if (!FPassword.empty()) {
    // Shaped like a node record: name index 0, no children, tag 4 (tagInteger), with the hash as
    // its value. ReadBody must consume it before the root record.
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
    // The body is made whole and then compressed; a failed save still leaves what was
    // made before the failure, compressed, as a streaming save would.
    TMemoryStream body;
    const auto compress = [&] {
      if (static_cast<size_t>(body.GetSize()) > XBSMaxBodySize)
        throw EWriteError("XBS body too large to compress (" + std::to_string(body.GetSize()) + " bytes, at most " +
                          std::to_string(XBSMaxBodySize) + ")");
      std::vector<uint8_t> packed;
      XBSZlibCompress(body.Memory(), static_cast<size_t>(body.GetSize()), packed);
      Stream.WriteBuffer(packed.data(), static_cast<int64_t>(packed.size()));
    };
    try {
      TXBSWriter writer(body);
      WriteTree(writer);
      writer.Flush();
    } catch (const EWriteError&) {
      compress();
      throw;
    }
    compress();
  } else {
    TXBSWriter writer(Stream);
    WriteTree(writer);
    writer.Flush();
  }
}

void TXBSDoc::ReadBody(TXBSReader& Reader, bool HasPassword)
{
  // With a table set beforehand, the file's own table is read only to get past it. The indexes in
  // the records are then looked up in FTable, so both tables must hold the names in the same
  // order.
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
    // A preset table skips the comparison. A mismatch does not raise: the tree is read with Stop
    // set, which leaves out every child after the first.
    if (FHeaderLoaded || hash == XBSIdentHash(FPassword))
      stop = false;
    else
      FPassword = "-";
  }
  ReadTree(Reader, stop);
}

// Reads one record into Node and returns its child count; reading the children is left to
// ReadTree. Node must have no value yet, because the in-place constructions below do not destroy
// an old one.
int32_t TXBSDoc::ReadNode(TXBSReader& R, TXBSNode& Node)
{
  uint8_t copy[9];
  const uint8_t* header = R.TakeBuffered(sizeof copy);
  if (!header) {
    R.Read(copy, sizeof copy);
    header = copy;
  }
  const auto index = XBSLoadLE<int32_t>(header);
  const auto childCount = XBSLoadLE<int32_t>(header + 4);
  if (index >= FTable.Count())
    throw EXBSReadError(
        TranslateFmt("Invalid XBS node: name index %d beyond the table of %d names", {index, FTable.Count()}));
  Node.FNameObj = index < 0 ? nullptr : FTable.Items(index);
  // The value of a node being read is still unassigned: scalars are made in place.
  TVariant& value = Node.FValue;
  switch (header[8]) {
  case tagNone:
    value = TVariant::Null();
    break;
  case tagFalse:
    new (&value) TVariant(false);
    break;
  case tagTrue:
    new (&value) TVariant(true);
    break;
  case tagByte:
    value = TVariant::Byte(R.ReadByte());
    break;
  case tagInteger:
    new (&value) TVariant(R.ReadInt32());
    break;
  case tagFloat:
    new (&value) TVariant(R.ReadDouble());
    break;
  case tagText: {
    const int32_t count = R.ReadInt32();
    if (count > XBSMaxValueCount)
      throw EXBSReadError(TranslateFmt("Invalid XBS node: text length %d above %d", {count, XBSMaxValueCount}));
    if (count <= 0) {
      Node.FValue = TVariant(std::string());
    } else if (R.InMemory()) {
      // Checked before anything is allocated for the text. Halving the bytes left rounds down:
      // with 7 left, at most 3 units are accepted.
      if (count > R.Remaining() / 2)
        TXBSReader::RaiseReadError();
      Node.PutValue(TVariant(TextOfUtf16(R.Take(static_cast<size_t>(count) * 2), static_cast<size_t>(count))));
    } else {
      std::u16string text;
      R.ReadUtf16(text, static_cast<size_t>(count));
      Node.PutValue(TVariant(Utf16ToUtf8(text)));
    }
    break;
  }
  case tagData: {
    const int32_t count = R.ReadInt32();
    if (count < 0)
      throw EXBSReadError(TranslateFmt("Invalid XBS node: negative data size %d", count));
    if (count > XBSMaxValueCount)
      throw EXBSReadError(TranslateFmt("Invalid XBS node: data size %d above %d", {count, XBSMaxValueCount}));
    if (count > 0 && R.InMemory()) {
      // The loaded bytes outlive the node: its data stays where it was read.
      Node.FDataBytes = R.Take(static_cast<size_t>(count));
      Node.FDataSize = static_cast<size_t>(count);
    } else if (count > 0) {
      std::vector<uint8_t> data;
      R.ReadBytes(data, static_cast<size_t>(count));
      Node.PutData(data.data(), data.size());
    }
    break;
  }
  case tagEmptyText:
    Node.FValue = TVariant(std::string());
    break;
  case tagDateTime:
    Node.FValue = TVariant::Date(R.ReadDouble());
    break;
  default:
    break; // unknown tags carry nothing
  }
  // Children of a node read from memory get their list from the store, as many as the
  // bytes left can hold (each record takes at least its 9-byte header).
  if (childCount > 0 && FStore && R.InMemory()) {
    // A damaged count cannot reserve more than the data could fill: a count of 1000 with 90 bytes
    // left reserves 10. The full count is still returned, so reading goes on until the data runs
    // out and fails there.
    const auto room = static_cast<uint32_t>(std::min<int64_t>(childCount, R.Remaining() / 9));
    if (room)
      Node.ReserveChildrenInStore(*FStore, room);
  }
  return childCount;
}

// Walks the tree with its own stack instead of recursion. A node is reported to OnNodeLoaded after
// its children, so the handler sees its subtree as read, and the root comes last.
void TXBSDoc::ReadTree(TXBSReader& Reader, bool Stop)
{
  struct TFrame {
    TXBSNode* Node;
    int32_t Count;
    int32_t Next;
  };
  TXBSNodeStore* store = Reader.InMemory() ? FStore.get() : nullptr;
  std::vector<TFrame> stack;
  stack.push_back({this, ReadNode(Reader, *this), 0});
  while (!stack.empty()) {
    TFrame& frame = stack.back();
    // The first child is always read; each further one only while the load goes on.
    if (frame.Next < frame.Count && (frame.Next == 0 || !Stop)) {
      ++frame.Next;
      // Copied out of the frame, because the push_back below may move the stack and leave the
      // reference dangling.
      TXBSNode* parent = frame.Node;
      TXBSNode* child;
      if (store) {
        child = new (store->Allocate(sizeof(TXBSNode))) TXBSNode(TStoreTag{}, parent);
        // The reserved list is filled directly; AppendChild takes over when nothing was reserved
        // or the list is full.
        if (parent->FCount < parent->FCapacity)
          parent->FChildren[parent->FCount++] = child;
        else
          parent->AppendChild(child);
      } else {
        child = parent->AddChild();
      }
      // The stack holds the child's ancestors, so the child's level is the stack size plus one.
      // This accepts exactly the depth that WriteNodeRecord accepts.
      if (static_cast<int32_t>(stack.size()) >= XBSMaxDepth)
        throw EXBSReadError(TranslateFmt("Invalid XBS node: nested deeper than %d levels", XBSMaxDepth));
      const int32_t count = ReadNode(Reader, *child);
      stack.push_back({child, count, 0});
      continue;
    }
    TXBSNode* done = frame.Node;
    stack.pop_back();
    if (OnNodeLoaded)
      OnNodeLoaded(done, Stop);
  }
}

void TXBSDoc::LoadCompressed(TStream& Stream, bool HasPassword)
{
  size_t packedSize = 0;
  const TXBSBlock packed = ReadRest(Stream, packedSize);
  size_t used = packedSize;
  const TGiveBack giveBack{Stream, packedSize, &used};
  // The same limit as in SaveToStream, so the size check there and this one agree.
  const size_t limit = XBSMaxBodySize;
  TXBSBlock body;
  size_t bodySize = 0;
  switch (XBSZlibDecompress(packed.Data(), packedSize, limit, body, bodySize, used)) {
  case TXBSInflate::Done:
    break;
  case TXBSInflate::TooLarge:
    used = packedSize;
    RaiseTooExpanded(packedSize);
  case TXBSInflate::Damaged:
    // Damaged data is read as it streams, so that it fails where and as zlib finds it.
    used = LoadCompressedStreaming(packed, packedSize, limit, HasPassword);
    return;
  }
  FStore = std::make_unique<TXBSNodeStore>(bodySize, true);
  // Taken before the block is moved into the store; the reader relies on the bytes staying at the
  // same address.
  const uint8_t* bytes = body.Data();
  FStore->AdoptBytes(std::move(body));
  TXBSReader reader(bytes, bodySize);
  const TFinishLoad finish{*FStore};
  ReadBody(reader, HasPassword);
}

// Reads the body while it inflates, without a store of loaded bytes, and returns how many packed
// bytes were consumed. Inflate errors leave as EXBSReadError, so callers see one kind of error for
// damaged data.
size_t TXBSDoc::LoadCompressedStreaming(const TXBSBlock& Packed, size_t PackedSize, size_t Limit, bool HasPassword)
{
  TBufferStream source(Packed.Data(), PackedSize);
  try {
    TBoundedInflate z(source, Limit, PackedSize);
    {
      TXBSReader reader(z, true);
      ReadBody(reader, HasPassword);
    }
    // Reads to the end of the zlib stream, so that a missing or wrong checksum is
    // found like any other damage.
    uint8_t rest[4096];
    while (z.Read(rest, sizeof rest) > 0) {
    }
    if (!z.AtEnd())
      TXBSReader::RaiseReadError();
  } catch (const EZDecompressionError& e) {
    throw EXBSReadError(TranslateFmt("Invalid XBS data: %s", e.what()));
  }
  return static_cast<size_t>(source.GetPosition());
}

void TXBSDoc::LoadFromStream(TStream& Stream)
{
  // Clears the flag however the load ends, so a table set by SetHeaderDataString serves one load
  // only. ClearNodes and ReadBody both run while it is still set.
  struct TEndHeaderState {
    bool& Flag;
    ~TEndHeaderState() { Flag = false; }
  } endHeaderState{FHeaderLoaded};

  ClearNodes();
  uint8_t magic[4];
  if (Stream.Read(magic, 4) != 4)
    throw EXBSHeaderError(TranslateText("Stream read error"));
  // Read as little-endian, the bytes 01 00 00 FF that SaveToStream writes give 0xFF000001.
  const uint32_t m = GetLE<uint32_t>(magic);
  if (m != XBSMagic)
    throw EXBSHeaderError("Wrong XBS header: " + Hex(m));
  uint8_t flags;
  if (Stream.Read(&flags, 1) != 1)
    TXBSReader::RaiseReadError();
  FCompress = (flags & XBSFlagCompressed) != 0;
  const bool hasPassword = (flags & XBSFlagPassword) != 0;
  // The handler is asked only when no password is set, and before the body, because the name table
  // is already read with it.
  if (hasPassword && FPassword.empty() && OnQueryPassword)
    OnQueryPassword(this);
  if (FCompress) {
    LoadCompressed(Stream, hasPassword);
    return;
  }
  // The bytes are read into one block as far as the load goes (a header alone reads
  // little of a long file), and stay there for the values that point into them.
  const int64_t known = BytesLeft(Stream);
  // Without a known size everything is read ahead, and what the document did not use is given back
  // afterwards, also when the load fails.
  if (known < 0) {
    size_t size = 0;
    TXBSBlock bytes = ReadRest(Stream, size);
    size_t used = size;
    const TGiveBack giveBack{Stream, size, &used};
    FStore = std::make_unique<TXBSNodeStore>(size, false);
    const uint8_t* data = bytes.Data();
    FStore->AdoptBytes(std::move(bytes));
    TXBSReader reader(data, size);
    const TFinishLoad finish{*FStore};
    try {
      ReadBody(reader, hasPassword);
    } catch (...) {
      used = reader.Consumed();
      throw;
    }
    used = reader.Consumed();
    return;
  }
  const auto size = static_cast<size_t>(known);
  TXBSBlock bytes(size);
  uint8_t* data = bytes.Data();
  FStore = std::make_unique<TXBSNodeStore>(size, false);
  FStore->AdoptBytes(std::move(bytes));
  // This reader fills the block from the stream as the load asks for bytes, unlike the one above,
  // which starts with all of them.
  TXBSReader reader(Stream, data, size);
  const TFinishLoad finish{*FStore};
  ReadBody(reader, hasPassword);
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

// Treats each raw byte as an ANSI character and gives the result as UTF-8; SetDataString is the
// reverse.
std::string TXBSDoc::GetDataString() const { return AnsiToUtf8(GetRawByteStr()); }

void TXBSDoc::SetDataString(std::string_view Text) { SetRawByteStr(Utf8ToAnsi(Text)); }

std::string TXBSDoc::GetHeaderDataString() const
{
  TMemoryStream stream;
  FTable.SaveToStream(stream, XBSOptions().HeaderPassPhrase);
  return AnsiToUtf8(stream.AsByteString());
}

// Sets the name table for the next load. The text is decoded into a separate table first, so a
// damaged header raises before the document is touched.
void TXBSDoc::SetHeaderDataString(std::string_view Text)
{
  const std::string bytes = Utf8ToAnsi(Text);
  TBufferStream stream(bytes);
  TXBSIdentTable table(0);
  table.LoadFromStream(stream, XBSOptions().HeaderPassPhrase);
  const std::string rootName = GetName();
  // The children point to identifiers of the old table and must go before it is cleared.
  FreeChildren();
  FNameObj = nullptr;
  FTable.Clear();
  FTable.Assign(table);
  SetName(rootName);
  FHeaderLoaded = true;
}
