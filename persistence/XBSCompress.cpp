#include "persistence/XBSCompress.h"

#include "persistence/ZlibStream.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <thread>

namespace {

constexpr int Level = 6;
constexpr size_t Window = 32768;
// Bodies below this go through one compressor; larger ones are cut into pieces of a
// fixed size, so that the bytes written do not depend on the machine.
constexpr size_t ParallelFrom = 2u << 20;
constexpr size_t PieceSize = 1u << 20;
constexpr unsigned MostThreads = 8;

struct TDeflater {
  libdeflate_compressor* C = libdeflate_alloc_compressor(Level);
  ~TDeflater() { libdeflate_free_compressor(C); }
};

struct TInflater {
  libdeflate_decompressor* D = libdeflate_alloc_decompressor();
  ~TInflater() { libdeflate_free_decompressor(D); }
};

void CompressWhole(const uint8_t* Data, size_t Size, std::vector<uint8_t>& Out)
{
  TDeflater d;
  if (!d.C)
    throw EZCompressionError("Out of memory for the compressor");
  const size_t at = Out.size();
  Out.resize(at + libdeflate_zlib_compress_bound(d.C, Size));
  const size_t n = libdeflate_zlib_compress(d.C, Data, Size, Out.data() + at, Out.size() - at);
  if (n == 0)
    throw EZCompressionError("Compression failed");
  Out.resize(at + n);
}

struct TPiece {
  const uint8_t* Data;
  size_t Size;
  bool Last;
  std::vector<uint8_t> Out;
  uLong Adler = 1;
  std::string Error;
};

// Raw deflate of one piece, primed with the window before it; ends on a byte boundary
// (sync flush), the last piece with the final block.
void CompressPiece(TPiece& P, const uint8_t* Dictionary, size_t DictionarySize)
{
  z_stream z{};
  if (deflateInit2(&z, Level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    P.Error = "Out of memory for the compressor";
    return;
  }
  if (DictionarySize)
    deflateSetDictionary(&z, Dictionary, static_cast<uInt>(DictionarySize));
  P.Out.resize(deflateBound(&z, P.Size) + 16);
  z.next_in = const_cast<Bytef*>(P.Data);
  z.avail_in = static_cast<uInt>(P.Size);
  z.next_out = P.Out.data();
  z.avail_out = static_cast<uInt>(P.Out.size());
  const int r = deflate(&z, P.Last ? Z_FINISH : Z_SYNC_FLUSH);
  if ((P.Last && r != Z_STREAM_END) || (!P.Last && (r != Z_OK || z.avail_in != 0)))
    P.Error = z.msg ? z.msg : "Compression failed";
  P.Out.resize(P.Out.size() - z.avail_out);
  deflateEnd(&z);
  P.Adler = adler32_z(1, P.Data, P.Size);
}

} // namespace

void XBSZlibCompress(const uint8_t* Data, size_t Size, std::vector<uint8_t>& Out)
{
  if (Size < ParallelFrom) {
    CompressWhole(Data, Size, Out);
    return;
  }
  const unsigned threads = std::min(MostThreads, std::max(1u, std::thread::hardware_concurrency()));
  std::vector<TPiece> pieces;
  for (size_t at = 0; at < Size; at += PieceSize) {
    const size_t n = std::min(PieceSize, Size - at);
    pieces.push_back({Data + at, n, at + n == Size, {}, 1, {}});
  }
  std::atomic<size_t> next{0};
  const auto work = [&] {
    for (size_t i; (i = next.fetch_add(1)) < pieces.size();) {
      const size_t offset = static_cast<size_t>(pieces[i].Data - Data);
      const size_t dict = std::min(Window, offset);
      CompressPiece(pieces[i], pieces[i].Data - dict, dict);
    }
  };
  {
    std::vector<std::jthread> pool;
    for (unsigned t = 1; t < std::min<size_t>(threads, pieces.size()); ++t)
      pool.emplace_back(work);
    work();
  }
  size_t total = 6;
  for (const TPiece& p : pieces) {
    if (!p.Error.empty())
      throw EZCompressionError(p.Error);
    total += p.Out.size();
  }
  Out.reserve(Out.size() + total);
  // zlib header of the default level: deflate, 32K window, no dictionary.
  Out.push_back(0x78);
  Out.push_back(0x9C);
  uLong adler = 1;
  for (const TPiece& p : pieces) {
    Out.insert(Out.end(), p.Out.begin(), p.Out.end());
    adler = adler32_combine(adler, p.Adler, static_cast<z_off_t>(p.Size));
  }
  for (int shift = 24; shift >= 0; shift -= 8)
    Out.push_back(static_cast<uint8_t>(adler >> shift));
}

namespace {

// Size the stream expands to, read without keeping it; Limit + 1 when it goes beyond
// Limit, 0 when it is damaged.
size_t MeasureInflated(const uint8_t* In, size_t InSize, size_t Limit)
{
  z_stream z{};
  if (inflateInit(&z) != Z_OK)
    return 0;
  std::unique_ptr<uint8_t[]> scratch(new uint8_t[1 << 16]);
  size_t total = 0;
  size_t left = InSize;
  const uint8_t* next = In;
  int r = Z_OK;
  while (r == Z_OK) {
    if (z.avail_in == 0) {
      const size_t n = std::min<size_t>(left, 1u << 30);
      z.next_in = const_cast<Bytef*>(next);
      z.avail_in = static_cast<uInt>(n);
      next += n;
      left -= n;
    }
    z.next_out = scratch.get();
    z.avail_out = 1 << 16;
    r = inflate(&z, Z_NO_FLUSH);
    total += (1 << 16) - z.avail_out;
    if (total > Limit) {
      inflateEnd(&z);
      return Limit + 1;
    }
    if (r == Z_BUF_ERROR && z.avail_in == 0 && left == 0)
      break;
    if (r == Z_BUF_ERROR)
      r = Z_OK;
  }
  inflateEnd(&z);
  return r == Z_STREAM_END ? std::max<size_t>(total, 1) : 0;
}

} // namespace

TXBSInflate XBSZlibDecompress(const uint8_t* In, size_t InSize, size_t Limit, TXBSBlock& Out, size_t& OutSize,
                              size_t& InUsed)
{
  TInflater d;
  if (!d.D)
    throw EZDecompressionError("Out of memory for the decompressor");
  // Real documents shrink to between a third and a tenth: one guess mostly fits, and
  // else the size is measured first, so that memory follows what the stream holds.
  // A bound below the least guess (a tiny body) wins over the guess.
  size_t capacity = std::min(std::max<size_t>(InSize * 12, 1u << 16), std::max<size_t>(Limit, 1));
  for (bool measured = false;;) {
    TXBSBlock block(capacity);
    // Bodies of documents are mostly below six times their packed size.
    block.PrefaultAhead(InSize * 6);
    size_t used = 0, produced = 0;
    const libdeflate_result r =
        libdeflate_zlib_decompress_ex(d.D, In, InSize, block.Data(), capacity, &used, &produced);
    if (r == LIBDEFLATE_SUCCESS) {
      block.Shrink(produced);
      Out = std::move(block);
      OutSize = produced;
      InUsed = used;
      return TXBSInflate::Done;
    }
    if (r != LIBDEFLATE_INSUFFICIENT_SPACE || measured)
      return TXBSInflate::Damaged;
    if (capacity >= Limit)
      return TXBSInflate::TooLarge;
    const size_t size = MeasureInflated(In, InSize, Limit);
    if (size == 0)
      return TXBSInflate::Damaged;
    if (size > Limit)
      return TXBSInflate::TooLarge;
    capacity = size;
    measured = true;
  }
}
