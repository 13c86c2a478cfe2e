/*
 * Compresses into and decompresses from another stream in zlib format, keeping zlib's state and a
 * 64 KB buffer in a heap block per object. Write feeds Drain, which passes the output on, and
 * Finish closes the data; the destructor does so if the caller has not. Read decompresses straight
 * into the caller's memory, and its destructor hands input it did not need back to the source. The
 * other stream must therefore still exist when these objects are destroyed. Seek answers only the
 * question for the current position.
 */
#include "persistence/ZlibStream.h"
#include "services/Localization.h"

#include <zlib.h>

#include <algorithm>
#include <string>
#include <string_view>

namespace {
constexpr size_t BufferSize = 65536;

// zlib's words for damaged data, shown to users through the catalogues like every text
// of the program; any other word of zlib stays as it is.
std::string ZMessage(const z_stream& z, int code)
{
  static const std::string_view Known[] = {
      "incorrect header check", "unknown compression method", "invalid window size", "invalid block type",
      "invalid stored block lengths", "too many length or distance symbols", "invalid code lengths set",
      "invalid bit length repeat", "invalid code -- missing end-of-block", "invalid literal/lengths set",
      "invalid distances set", "invalid literal/length code", "invalid distance code", "invalid distance too far back",
      "incorrect data check", "incorrect length check", "data error", "buffer error", "stream error"};
  const std::string_view text = z.msg ? z.msg : zError(code);
  for (const std::string_view known : Known)
    if (text == known)
      return TranslateText(text);
  return std::string(text);
}
} // namespace

// zlib's internal state points back to its z_stream, so the structure must keep its address; the
// heap block ensures that. Zeroed allocator fields select zlib's own memory functions.
struct TZCompressionStream::TState {
  z_stream Z{};
  uint8_t Out[BufferSize];
};

TZCompressionStream::TZCompressionStream(TStream& Dest, int Level) : FDest(Dest), FState(std::make_unique<TState>())
{
  const int r = deflateInit(&FState->Z, Level);
  if (r != Z_OK)
    throw EZCompressionError(ZMessage(FState->Z, r));
}

TZCompressionStream::~TZCompressionStream()
{
  if (!FFinished) {
    // Errors are swallowed because a destructor must not throw; a caller who needs to know of them
    // calls Finish beforehand.
    try {
      Finish();
    } catch (...) {
    }
  }
  deflateEnd(&FState->Z);
}

// Runs deflate until it has taken all pending input or, with Z_FINISH, until the end of the stream
// is written.
void TZCompressionStream::Drain(int Flush)
{
  z_stream& z = FState->Z;
  for (;;) {
    z.next_out = FState->Out;
    z.avail_out = BufferSize;
    const int r = deflate(&z, Flush);
    if (r == Z_STREAM_ERROR)
      throw EZCompressionError(ZMessage(z, r));
    const size_t produced = BufferSize - z.avail_out;
    if (produced)
      FDest.WriteBuffer(FState->Out, static_cast<int64_t>(produced));
    if (Flush == Z_FINISH) {
      if (r == Z_STREAM_END)
        return;
    } else if (z.avail_in == 0 && z.avail_out != 0) {
      // Room left in the buffer shows that zlib has nothing more to hand out now. If the output
      // filled it exactly, one more round is made.
      return;
    }
  }
}

int64_t TZCompressionStream::Write(const void* Buffer, int64_t Count)
{
  if (FFinished)
    throw EZCompressionError("Compression stream already finished");
  z_stream& z = FState->Z;
  auto* p = static_cast<const uint8_t*>(Buffer);
  int64_t left = Count;
  while (left > 0) {
    // avail_in is a 32-bit uInt, so longer data is passed in pieces of at most 1 GiB.
    const uInt chunk = static_cast<uInt>(std::min<int64_t>(left, 1 << 30));
    z.next_in = const_cast<Bytef*>(p);
    z.avail_in = chunk;
    Drain(Z_NO_FLUSH);
    p += chunk;
    left -= chunk;
  }
  FTotalIn += Count > 0 ? Count : 0;
  return Count > 0 ? Count : 0;
}

void TZCompressionStream::Finish()
{
  if (FFinished)
    return;
  FState->Z.next_in = nullptr;
  FState->Z.avail_in = 0;
  // Set before Drain, so that after a failed write the destructor does not try to finish again.
  FFinished = true;
  Drain(Z_FINISH);
}

int64_t TZCompressionStream::Read(void*, int64_t) { throw EZCompressionError("Invalid stream operation"); }

int64_t TZCompressionStream::Seek(int64_t Offset, TSeekOrigin Origin)
{
  if (Offset == 0 && Origin == soCurrent)
    return FTotalIn;
  throw EZCompressionError("Invalid stream operation");
}

struct TZDecompressionStream::TState {
  z_stream Z{};
  uint8_t In[BufferSize];
};

TZDecompressionStream::TZDecompressionStream(TStream& Source) : FSource(Source), FState(std::make_unique<TState>())
{
  const int r = inflateInit(&FState->Z);
  if (r != Z_OK)
    throw EZDecompressionError(ZMessage(FState->Z, r));
}

TZDecompressionStream::~TZDecompressionStream()
{
  // Input is read in whole blocks, often past the end of the zlib data. If that data ends after
  // 100 bytes of a 65536-byte block, the source goes back 65436 bytes and stands right behind it.
  if (FState->Z.avail_in > 0) {
    try {
      FSource.Seek(-static_cast<int64_t>(FState->Z.avail_in), soCurrent);
    } catch (...) {
    }
  }
  inflateEnd(&FState->Z);
}

int64_t TZDecompressionStream::Read(void* Buffer, int64_t Count)
{
  // Once the zlib data has ended each further read gives 0, even if the source holds more bytes.
  if (Count <= 0 || FEnded)
    return 0;
  z_stream& z = FState->Z;
  auto* out = static_cast<uint8_t*>(Buffer);
  int64_t done = 0;
  while (done < Count && !FEnded) {
    // Refills only when all input is used, since reading overwrites In. FSourceEmpty keeps an
    // exhausted source from being asked again.
    if (z.avail_in == 0 && !FSourceEmpty) {
      const int64_t n = FSource.Read(FState->In, BufferSize);
      if (n <= 0)
        FSourceEmpty = true;
      z.next_in = FState->In;
      z.avail_in = static_cast<uInt>(n > 0 ? n : 0);
    }
    const uInt want = static_cast<uInt>(std::min<int64_t>(Count - done, 1 << 30));
    z.next_out = out + done;
    z.avail_out = want;
    // Also called without new input, because zlib can still hold output that did not fit the
    // caller's buffer before.
    const int r = inflate(&z, Z_NO_FLUSH);
    // Counted before the result is examined, as the call that reports the end can also deliver the
    // last bytes.
    done += want - z.avail_out;
    if (r == Z_STREAM_END) {
      FEnded = true;
    } else if (r == Z_BUF_ERROR) {
      // No progress possible: the source ended before the zlib stream did.
      if (FSourceEmpty && z.avail_in == 0)
        break;
    } else if (r != Z_OK) {
      throw EZDecompressionError(ZMessage(z, r));
    } else if (FSourceEmpty && z.avail_in == 0 && z.avail_out != 0) {
      // zlib left room in the buffer and no input is to come, so the read ends short: data cut off
      // early gives fewer bytes than asked for, not an exception.
      break;
    }
  }
  FTotalOut += done;
  return done;
}

int64_t TZDecompressionStream::Write(const void*, int64_t) { throw EZDecompressionError("Invalid stream operation"); }

int64_t TZDecompressionStream::Seek(int64_t Offset, TSeekOrigin Origin)
{
  // Answers with the number of decompressed bytes delivered so far, not with the position in the
  // source.
  if (Offset == 0 && Origin == soCurrent)
    return FTotalOut;
  throw EZDecompressionError("Invalid stream operation");
}
