// Whole-buffer zlib (RFC 1950) compression and decompression of XBS bodies. A large body
// is compressed in independent pieces on several threads, each a run of raw deflate
// blocks ending on a byte boundary (as a sync flush ends them) and primed with the end
// of the piece before it, so that together they form one zlib stream that any zlib
// reader takes; the checksum is combined from those of the pieces.
#pragma once

#include "persistence/XBSNodeStore.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// How many times its compressed size a body may expand to; real documents stay far
// below it, only crafted or damaged data comes near.
inline constexpr size_t XBSMaxExpansion = 1000;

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
