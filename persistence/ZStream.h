// zlib (RFC 1950) streams over another stream, in place of the run-time library's
// compression and decompression streams. Neither owns the stream it works over.
#pragma once

#include <cstdint>
#include <vector>

#include <zlib.h>

#include "persistence/Stream.h"

// Write-only. The zlib stream is complete after Finish (or destruction).
class TZCompressionStream : public TStream {
public:
  explicit TZCompressionStream(TStream& ADest, int Level = Z_DEFAULT_COMPRESSION);
  ~TZCompressionStream() override;

  int64_t Read(void* Buffer, int64_t Count) override;
  int64_t Write(const void* Buffer, int64_t Count) override;
  // Only the position query (0 from the current position) is supported: bytes taken in.
  int64_t Seek(int64_t Offset, TSeekOrigin Origin) override;
  int64_t Size() override { return FPosition; }
  // Writes the rest of the zlib stream to the destination; later writes fail.
  void Finish();

private:
  void Deflate(int Flush);

  TStream& FDest;
  z_stream FZ{};
  std::vector<uint8_t> FOut;
  int64_t FPosition = 0;
  bool FFinished = false;
};

// Read-only. Reads the source ahead in blocks, so after use the source's position lies
// somewhere past the end of the zlib stream. Forward seeks decompress and discard;
// backward seeks start over from the source position at creation.
class TZDecompressionStream : public TStream {
public:
  explicit TZDecompressionStream(TStream& ASource);
  ~TZDecompressionStream() override;

  int64_t Read(void* Buffer, int64_t Count) override;
  int64_t Write(const void* Buffer, int64_t Count) override;
  int64_t Seek(int64_t Offset, TSeekOrigin Origin) override;
  // The size of decompressed data is not known before its end.
  int64_t Size() override;
  // True when the zlib stream has ended and every byte of it has been read.
  bool AtEnd();

private:
  bool Fill();
  void Restart();
  void Skip(int64_t Count);

  TStream& FSource;
  int64_t FSourceStart;
  z_stream FZ{};
  std::vector<uint8_t> FIn;
  std::vector<uint8_t> FOut;
  size_t FOutPos = 0;
  size_t FOutLen = 0;
  int64_t FPosition = 0;
  bool FEnded = false;
};
