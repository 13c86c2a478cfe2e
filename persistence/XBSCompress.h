// Whole-buffer zlib (RFC 1950) compression and decompression of XBS bodies. Decompression
// and the compression of a small body are single libdeflate calls. A large body is cut
// into pieces of a fixed size that zlib compresses on several threads, each piece a run
// of raw deflate blocks ending on a byte boundary (as a sync flush ends them) and primed
// with the 32 KB of data before it, so that together they form one zlib stream that any
// zlib reader takes, as small as one made in a single pass; the checksum is combined
// from those of the pieces.
#pragma once

#include "persistence/XBSNodeStore.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The largest body a compressed document may hold once inflated. It is a size, not a
// ratio: constant data (an empty picture, a zeroed array) packs a thousand times and more,
// and must open again, while a crafted stream is stopped after this much work. The writer
// refuses to compress a larger body, so that every document it saves also loads.
inline constexpr size_t XBSMaxBodySize = size_t(256) << 20;

// Appends one zlib stream of Size bytes at the default level (6) to Out.
void XBSZlibCompress(const uint8_t* Data, size_t Size, std::vector<uint8_t>& Out);

enum class TXBSInflate {
  Done,     // Out holds OutSize bytes, the stream took InUsed bytes of the input
  TooLarge, // the stream expands beyond Limit bytes
  Damaged,  // not a complete and valid zlib stream
};

// Decompresses the zlib stream at the start of In into a block of its own.
TXBSInflate XBSZlibDecompress(const uint8_t* In, size_t InSize, size_t Limit, TXBSBlock& Out, size_t& OutSize,
                              size_t& InUsed);
