/*
 * Compresses and decompresses zlib data through 64 KB buffers, block by block, over another stream
 * that must outlive the wrapper. Written bytes go through Deflate to the destination, and Finish
 * ends the data with what zlib still holds back. Reading, skipping and the end test share one
 * decompressed block, which Fill replaces once it is used up. Seeking in decompressed data is
 * built from Restart and Skip, so going back costs decompressing again from the start.
 */
#include "persistence/ZStream.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr size_t BufferSize = 64 * 1024;

// Being noreturn, it lets functions with a result end in this call without a return statement.
[[noreturn]] void InvalidOperation()
{
  throw EStreamError("Invalid stream operation");
}

}  // namespace

// --- compression --------------------------------------------------------------------

TZCompressionStream::TZCompressionStream(TStream& ADest, int Level) : FDest(ADest), FOut(BufferSize)
{
  if (deflateInit(&FZ, Level) != Z_OK)
    throw EWriteError("Compression error");
}

TZCompressionStream::~TZCompressionStream()
{
  // If an earlier Finish raised, FFinished is already set and nothing more is written here.
  try {
    Finish();
  } catch (...) {
    // A destructor must not throw; callers that care call Finish themselves.
  }
  deflateEnd(&FZ);
}

int64_t TZCompressionStream::Read(void*, int64_t)
{
  InvalidOperation();
}

void TZCompressionStream::Deflate(int Flush)
{
  int rc;
  do {
    FZ.next_out = FOut.data();
    FZ.avail_out = static_cast<uInt>(FOut.size());
    rc = deflate(&FZ, Flush);
    if (rc == Z_STREAM_ERROR)
      throw EWriteError("Compression error");
    // A full output buffer means zlib may hold more, hence another round. With Z_FINISH the loop
    // goes on until zlib reports the end of the stream.
    FDest.WriteBuffer(FOut.data(), static_cast<int64_t>(FOut.size() - FZ.avail_out));
  } while (FZ.avail_out == 0 || (Flush == Z_FINISH && rc != Z_STREAM_END));
}

int64_t TZCompressionStream::Write(const void* Buffer, int64_t Count)
{
  if (FFinished || Count <= 0)
    return 0;
  const auto* p = static_cast<const uint8_t*>(Buffer);
  int64_t left = Count;
  while (left > 0) {
    // zlib counts input in a 32-bit uInt, so large buffers go in slices: 3 GiB takes three rounds.
    // Deflate returns only when its slice is consumed, which allows p to move on by n.
    const auto n = static_cast<uInt>(std::min<int64_t>(left, 1 << 30));
    FZ.next_in = const_cast<Bytef*>(p);
    FZ.avail_in = n;
    Deflate(Z_NO_FLUSH);
    p += n;
    left -= n;
  }
  FPosition += Count;
  return Count;
}

int64_t TZCompressionStream::Seek(int64_t Offset, TSeekOrigin Origin)
{
  if (Offset != 0 || Origin != TSeekOrigin::soCurrent)
    InvalidOperation();
  return FPosition;
}

void TZCompressionStream::Finish()
{
  if (FFinished)
    return;
  // Set before the work, so a failure is not followed by a second attempt from the destructor.
  FFinished = true;
  FZ.next_in = nullptr;
  FZ.avail_in = 0;
  Deflate(Z_FINISH);
}

// --- decompression ------------------------------------------------------------------

TZDecompressionStream::TZDecompressionStream(TStream& ASource)
    : FSource(ASource), FSourceStart(ASource.Position()), FIn(BufferSize), FOut(BufferSize)
{
  if (inflateInit(&FZ) != Z_OK)
    throw EReadError("Decompression error");
}

TZDecompressionStream::~TZDecompressionStream()
{
  inflateEnd(&FZ);
}

// Decompresses the next block into FOut; false when nothing more comes (the zlib
// stream ended, or the source ran dry before its end).
bool TZDecompressionStream::Fill()
{
  // Discards the current block, so callers come here only when FOutPos has reached FOutLen.
  FOutPos = FOutLen = 0;
  // One round may yield no output, for instance when zlib has only seen the header, so it repeats
  // until bytes appear or the data ends.
  while (FOutLen == 0 && !FEnded) {
    if (FZ.avail_in == 0) {
      const int64_t n = FSource.Read(FIn.data(), static_cast<int64_t>(FIn.size()));
      if (n <= 0)
        return false;
      FZ.next_in = FIn.data();
      FZ.avail_in = static_cast<uInt>(n);
    }
    FZ.next_out = FOut.data();
    FZ.avail_out = static_cast<uInt>(FOut.size());
    const int rc = inflate(&FZ, Z_NO_FLUSH);
    if (rc == Z_STREAM_END)
      FEnded = true;
    else if (rc != Z_OK && rc != Z_BUF_ERROR)
      throw EReadError("Compressed data error");
    FOutLen = FOut.size() - FZ.avail_out;
  }
  return FOutLen > 0;
}

int64_t TZDecompressionStream::Read(void* Buffer, int64_t Count)
{
  auto* p = static_cast<uint8_t*>(Buffer);
  int64_t done = 0;
  while (done < Count) {
    if (FOutPos == FOutLen && !Fill())
      break;
    const size_t n = std::min<size_t>(FOutLen - FOutPos, static_cast<size_t>(Count - done));
    std::memcpy(p + done, FOut.data() + FOutPos, n);
    FOutPos += n;
    done += static_cast<int64_t>(n);
  }
  FPosition += done;
  return done;
}

int64_t TZDecompressionStream::Write(const void*, int64_t)
{
  InvalidOperation();
}

void TZDecompressionStream::Restart()
{
  inflateReset(&FZ);
  // Drops the input read ahead, which forces Fill to read again from FSourceStart.
  FZ.avail_in = 0;
  FSource.SetPosition(FSourceStart);
  FOutPos = FOutLen = 0;
  FPosition = 0;
  FEnded = false;
}

void TZDecompressionStream::Skip(int64_t Count)
{
  while (Count > 0) {
    // At the end of the data the skip just stops: with 1000 bytes in all, a Seek to 1500 returns
    // 1000.
    if (FOutPos == FOutLen && !Fill())
      return;
    const size_t n = std::min<size_t>(FOutLen - FOutPos, static_cast<size_t>(Count));
    FOutPos += n;
    FPosition += static_cast<int64_t>(n);
    Count -= static_cast<int64_t>(n);
  }
}

int64_t TZDecompressionStream::Seek(int64_t Offset, TSeekOrigin Origin)
{
  int64_t target;
  // Seeking from the end is refused, as the decompressed size is unknown, and so is a relative
  // target that overflows.
  if (Origin == TSeekOrigin::soBeginning)
    target = Offset;
  else if (Origin == TSeekOrigin::soCurrent && !__builtin_add_overflow(FPosition, Offset, &target))
    ;
  else
    InvalidOperation();
  if (target < 0)
    InvalidOperation();
  // From position 1000 a seek to 200 starts over and skips 200 bytes; a seek to 1200 skips only
  // the next 200.
  if (target < FPosition)
    Restart();
  Skip(target - FPosition);
  return FPosition;
}

int64_t TZDecompressionStream::Size()
{
  InvalidOperation();
}

bool TZDecompressionStream::AtEnd()
{
  // May decompress a block ahead. The position does not change, and the block waits in FOut for
  // the next Read.
  return FOutPos == FOutLen && !Fill();
}
