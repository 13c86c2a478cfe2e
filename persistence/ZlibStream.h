// zlib (RFC 1950) streams over another stream: what the XBS document and the other
// compressed formats write and read. The compressing stream is write-only and must be
// finished; the decompressing one is read-only and stops at the end of the zlib stream.
#pragma once

#include "persistence/Stream.h"

#include <memory>

KD_DECLARE_EXCEPTION(EZLibError, Exception);
KD_DECLARE_EXCEPTION(EZCompressionError, EZLibError);
KD_DECLARE_EXCEPTION(EZDecompressionError, EZLibError);

class TZCompressionStream : public TStream {
public:
  // Level: 0..9, or -1 for zlib's default (6).
  explicit TZCompressionStream(TStream& Dest, int Level = -1);
  // Finishes the stream when Finish was not called; errors are lost there.
  ~TZCompressionStream() override;

  int64_t Read(void* Buffer, int64_t Count) override;
  int64_t Write(const void* Buffer, int64_t Count) override;
  int64_t Seek(int64_t Offset, TSeekOrigin Origin) override;
  int64_t GetSize() override { return FTotalIn; }

  // Writes the rest of the compressed data; later writes fail.
  void Finish();

private:
  struct TState;
  void Drain(int Flush);

  TStream& FDest;
  std::unique_ptr<TState> FState;
  int64_t FTotalIn = 0;
  bool FFinished = false;
};

class TZDecompressionStream : public TStream {
public:
  explicit TZDecompressionStream(TStream& Source);
  // Gives the bytes read ahead beyond the end of the zlib stream back to Source.
  ~TZDecompressionStream() override;

  // Returns fewer bytes than asked for only at the end of the zlib stream or of its
  // source; damaged data raises EZDecompressionError.
  int64_t Read(void* Buffer, int64_t Count) override;
  int64_t Write(const void* Buffer, int64_t Count) override;
  int64_t Seek(int64_t Offset, TSeekOrigin Origin) override;
  int64_t GetSize() override { return -1; }

  bool AtEnd() const { return FEnded; }

private:
  struct TState;

  TStream& FSource;
  std::unique_ptr<TState> FState;
  int64_t FTotalOut = 0;
  bool FEnded = false;
  bool FSourceEmpty = false;
};
