#include "persistence/XBSStreamIO.h"
#include "services/Localization.h"

#include "persistence/XBSError.h"
#include "platform/LittleEndian.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {
constexpr size_t BufferSize = 65536;
constexpr size_t GrowthChunk = 1 << 20;
} // namespace

TXBSReader::TXBSReader(const uint8_t* Data, size_t Size) : FStream(nullptr), FData(Data), FEnd(Size), FStreamLeft(0)
{
}

TXBSReader::TXBSReader(TStream& Stream, uint8_t* Block, size_t Size)
    : FStream(&Stream), FBlock(Block), FBlockSize(Size), FData(Block), FStreamLeft(0)
{
}

bool TXBSReader::Ensure(size_t Count)
{
  while (FEnd - FPos < Count) {
    if (FEnd == FBlockSize)
      return false;
    // Steps that double, so that a short read (a header alone) reads little and a whole
    // document takes few calls.
    const size_t want = std::min(std::max({Count - (FEnd - FPos), FEnd, BufferSize}), FBlockSize - FEnd);
    const int64_t n = FStream->Read(FBlock + FEnd, static_cast<int64_t>(want));
    if (n <= 0) {
      FBlockSize = FEnd; // the stream was shorter than it said
      return false;
    }
    FEnd += static_cast<size_t>(n);
  }
  return true;
}

TXBSReader::TXBSReader(TStream& Stream, bool SizeKnown) : FStream(&Stream), FBuffer(BufferSize), FData(FBuffer.data())
{
  FStreamLeft = std::numeric_limits<int64_t>::max();
  if (SizeKnown) {
    // A stream that cannot tell its size or position is read as one of unknown length.
    try {
      const int64_t size = FStream->GetSize();
      if (size >= 0)
        FStreamLeft = std::max<int64_t>(0, size - FStream->GetPosition());
    } catch (const EStreamError&) {
    }
  }
}

TXBSReader::~TXBSReader()
{
  if (FStream && FEnd > FPos) {
    try {
      FStream->Seek(-static_cast<int64_t>(FEnd - FPos), soCurrent);
    } catch (...) {
    }
  }
}

void TXBSReader::RaiseReadError() { throw EXBSReadError(TranslateText("Stream read error")); }

int64_t TXBSReader::Remaining() const
{
  if (FBlock)
    return static_cast<int64_t>(FBlockSize - FPos);
  if (FStreamLeft == std::numeric_limits<int64_t>::max())
    return FStreamLeft;
  return FStreamLeft + static_cast<int64_t>(FEnd - FPos);
}

size_t TXBSReader::Fill()
{
  if (FPos < FEnd)
    return FEnd - FPos;
  FPos = FEnd = 0;
  if (FStreamLeft <= 0)
    return 0;
  if (!FStream)
    return 0;
  const int64_t n = FStream->Read(FBuffer.data(), static_cast<int64_t>(FBuffer.size()));
  if (n <= 0) {
    FStreamLeft = 0;
    return 0;
  }
  FEnd = static_cast<size_t>(n);
  if (FStreamLeft != std::numeric_limits<int64_t>::max())
    FStreamLeft = std::max<int64_t>(0, FStreamLeft - n);
  return FEnd;
}

void TXBSReader::ReadSlow(void* Buffer, size_t Count)
{
  if (FBlock) {
    if (!Ensure(Count))
      RaiseReadError();
    std::memcpy(Buffer, FData + FPos, Count);
    FPos += Count;
    return;
  }
  auto* out = static_cast<uint8_t*>(Buffer);
  while (Count > 0) {
    const size_t avail = Fill();
    if (avail == 0)
      RaiseReadError();
    const size_t n = std::min(avail, Count);
    std::memcpy(out, FData + FPos, n);
    FPos += n;
    out += n;
    Count -= n;
  }
}

const uint8_t* TXBSReader::Take(size_t Count)
{
  if (FStream && !FBlock)
    return nullptr;
  if (FBlock ? !Ensure(Count) : Count > FEnd - FPos)
    RaiseReadError();
  const uint8_t* p = FData + FPos;
  FPos += Count;
  return p;
}

void TXBSReader::ReadBytes(std::vector<uint8_t>& Out, size_t Count)
{
  if (static_cast<int64_t>(Count) > Remaining())
    RaiseReadError();
  size_t done = 0;
  while (done < Count) {
    const size_t chunk = std::min(Count - done, GrowthChunk);
    const size_t at = Out.size();
    Out.resize(at + chunk);
    Read(Out.data() + at, chunk);
    done += chunk;
  }
}

void TXBSReader::ReadUtf16(std::u16string& Out, size_t Count)
{
  if (static_cast<int64_t>(Count) > Remaining() / 2)
    RaiseReadError();
  size_t done = 0;
  while (done < Count) {
    const size_t chunk = std::min(Count - done, GrowthChunk / 2);
    const size_t at = Out.size();
    Out.resize(at + chunk);
    Read(Out.data() + at, chunk * 2);
    if constexpr (std::endian::native == std::endian::big) {
      for (size_t i = at; i < at + chunk; ++i)
        Out[i] = GetLE<char16_t>(reinterpret_cast<const uint8_t*>(&Out[i]));
    }
    done += chunk;
  }
}

TXBSWriter::TXBSWriter(TStream& Stream) : FStream(Stream) { FBuffer.reserve(BufferSize); }

TXBSWriter::~TXBSWriter()
{
  try {
    Flush();
  } catch (...) {
  }
}

void TXBSWriter::Flush()
{
  if (!FBuffer.empty()) {
    std::vector<uint8_t> pending;
    pending.swap(FBuffer);
    FBuffer.reserve(BufferSize);
    FStream.WriteBuffer(pending.data(), static_cast<int64_t>(pending.size()));
  }
}

void TXBSWriter::Write(const void* Buffer, size_t Count)
{
  const auto* p = static_cast<const uint8_t*>(Buffer);
  if (FBuffer.size() + Count > BufferSize) {
    Flush();
    if (Count >= BufferSize) {
      FStream.WriteBuffer(p, static_cast<int64_t>(Count));
      return;
    }
  }
  FBuffer.insert(FBuffer.end(), p, p + Count);
}

void TXBSWriter::WriteInt32(int32_t Value)
{
  uint8_t b[4];
  PutLE(b, Value);
  Write(b, 4);
}

void TXBSWriter::WriteDouble(double Value)
{
  uint8_t b[8];
  PutLE(b, Value);
  Write(b, 8);
}

void TXBSWriter::WriteUtf16(const std::u16string& Text)
{
  if constexpr (std::endian::native == std::endian::little) {
    Write(Text.data(), Text.size() * 2);
  } else {
    for (const char16_t u : Text) {
      uint8_t b[2];
      PutLE(b, u);
      Write(b, 2);
    }
  }
}
