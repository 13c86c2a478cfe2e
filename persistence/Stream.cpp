/*
 * Implements the base stream's helpers on top of the virtual Read, Write and Seek, and three
 * streams over owned memory, borrowed bytes and a POSIX descriptor. A short count means the end or
 * an error; the strict helpers loop until the whole count is moved and turn such a stop into an
 * exception. The two memory streams keep their own position and share one check of seek targets,
 * while the file stream leaves its position to the kernel.
 */
#include "persistence/Stream.h"
#include "services/Localization.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <utility>
#include <sys/stat.h>
#include <unistd.h>

void RaiseStreamReadError() { throw EReadError(TranslateText("Stream read error")); }
void RaiseStreamWriteError() { throw EWriteError("Stream write error"); }

// Measures by seeking to the end and back, so the stream must be seekable; the position is
// restored before returning.
int64_t TStream::GetSize()
{
  const int64_t pos = Seek(0, soCurrent);
  const int64_t size = Seek(0, soEnd);
  Seek(pos, soBeginning);
  return size;
}

void TStream::SetSize(int64_t) { throw EStreamError("Stream size cannot be changed"); }

void TStream::ReadBuffer(void* Buffer, int64_t Count)
{
  auto* p = static_cast<uint8_t*>(Buffer);
  // One Read may deliver less than asked, so it is repeated until Count runs out. Bytes read
  // before a failure stay consumed and stay in Buffer.
  while (Count > 0) {
    const int64_t n = Read(p, Count);
    if (n <= 0)
      RaiseStreamReadError();
    p += n;
    Count -= n;
  }
}

void TStream::WriteBuffer(const void* Buffer, int64_t Count)
{
  auto* p = static_cast<const uint8_t*>(Buffer);
  while (Count > 0) {
    const int64_t n = Write(p, Count);
    if (n <= 0)
      RaiseStreamWriteError();
    p += n;
    Count -= n;
  }
}

int64_t TStream::CopyFrom(TStream& Source, int64_t Count)
{
  // Count 0 copies until Read gives nothing; with a real Count that same empty read is an error,
  // and what was copied before it stays written.
  const bool all = Count == 0;
  uint8_t buffer[65536];
  int64_t copied = 0;
  while (all || copied < Count) {
    const int64_t want = all ? int64_t(sizeof buffer) : std::min<int64_t>(sizeof buffer, Count - copied);
    const int64_t n = Source.Read(buffer, want);
    if (n <= 0) {
      if (all)
        break;
      RaiseStreamReadError();
    }
    WriteBuffer(buffer, n);
    copied += n;
  }
  return copied;
}

namespace {

int64_t SeekTarget(int64_t Offset, TSeekOrigin Origin, int64_t Position, int64_t Size)
{
  int64_t base = 0;
  switch (Origin) {
  case soBeginning: base = 0; break;
  case soCurrent: base = Position; break;
  case soEnd: base = Size; break;
  }
  // The sum is tested before it is formed, since signed overflow is undefined: position 10 with
  // the largest int64_t as offset raises. Targets beyond the end are allowed, targets below 0 are
  // not.
  if ((Offset > 0 && base > std::numeric_limits<int64_t>::max() - Offset) || base + Offset < 0)
    throw EStreamError("Invalid stream position");
  return base + Offset;
}

} // namespace

int64_t TMemoryStream::Read(void* Buffer, int64_t Count)
{
  const int64_t size = GetSize();
  if (Count <= 0 || FPosition >= size)
    return 0;
  const int64_t n = std::min(Count, size - FPosition);
  std::memcpy(Buffer, FData.data() + FPosition, static_cast<size_t>(n));
  FPosition += n;
  return n;
}

int64_t TMemoryStream::Write(const void* Buffer, int64_t Count)
{
  if (Count <= 0)
    return 0;
  const int64_t end = FPosition + Count;
  // After a seek past the end, resize fills the gap with zeros: 3 bytes, position 5 and a write of
  // 2 give size 7 with bytes 3 and 4 zero.
  if (end > GetSize())
    FData.resize(static_cast<size_t>(end));
  std::memcpy(FData.data() + FPosition, Buffer, static_cast<size_t>(Count));
  FPosition = end;
  return Count;
}

int64_t TMemoryStream::Seek(int64_t Offset, TSeekOrigin Origin)
{
  FPosition = SeekTarget(Offset, Origin, FPosition, GetSize());
  return FPosition;
}

void TMemoryStream::SetSize(int64_t NewSize)
{
  if (NewSize < 0)
    throw EStreamError("Invalid stream size");
  FData.resize(static_cast<size_t>(NewSize));
  // A shrink must not leave the position behind the new end.
  FPosition = std::min(FPosition, NewSize);
}

void TMemoryStream::Clear()
{
  FData.clear();
  FPosition = 0;
}

std::vector<uint8_t> TMemoryStream::TakeBytes()
{
  FPosition = 0;
  return std::exchange(FData, {});
}

int64_t TBufferStream::Read(void* Buffer, int64_t Count)
{
  if (Count <= 0 || FPosition >= FSize)
    return 0;
  const int64_t n = std::min(Count, FSize - FPosition);
  std::memcpy(Buffer, FData + FPosition, static_cast<size_t>(n));
  FPosition += n;
  return n;
}

int64_t TBufferStream::Write(const void*, int64_t) { throw EWriteError("Stream is read-only"); }

int64_t TBufferStream::Seek(int64_t Offset, TSeekOrigin Origin)
{
  FPosition = SeekTarget(Offset, Origin, FPosition, FSize);
  return FPosition;
}

TFileStream::TFileStream(const std::string& FileName, uint32_t Mode) : FFileName(FileName)
{
  // Tests the high byte so that creation combined with share bits is still recognised.
  if (Mode == fmCreate || (Mode & 0xFF00) == fmCreate) {
    FHandle = ::open(FileName.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (FHandle < 0)
      throw EFCreateError("Cannot create file \"" + FileName + "\". " + std::strerror(errno));
    return;
  }
  int flags = O_RDONLY;
  if ((Mode & 3) == fmOpenWrite)
    flags = O_WRONLY;
  else if ((Mode & 3) == fmOpenReadWrite)
    flags = O_RDWR;
  FHandle = ::open(FileName.c_str(), flags | O_CLOEXEC);
  if (FHandle >= 0) {
    struct stat st {};
    // open succeeds on a folder when only reading is asked for, so folders are turned down here;
    // errno is set after close, which could change it, for the message below.
    if (::fstat(FHandle, &st) == 0 && S_ISDIR(st.st_mode)) {
      ::close(FHandle);
      FHandle = -1;
      errno = EISDIR;
    }
  }
  if (FHandle < 0)
    throw EFOpenError("Cannot open file \"" + FileName + "\". " + std::strerror(errno));
}

TFileStream::~TFileStream()
{
  if (FHandle >= 0)
    ::close(FHandle);
}

namespace {

// Moves Count bytes through Io (read or write) in pieces, retrying on interruption;
// stops at the end of the file or on an error and answers how many bytes were moved.
template <class TByte, class TIo>
int64_t TransferAll(TByte* P, int64_t Count, TIo Io)
{
  int64_t total = 0;
  while (Count > 0) {
    // Pieces of at most 1 GiB keep a request below the limit of a single system call.
    const ssize_t n = Io(P, static_cast<size_t>(std::min<int64_t>(Count, 1 << 30)));
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      break;
    P += n;
    total += n;
    Count -= n;
  }
  return total;
}

} // namespace

int64_t TFileStream::Read(void* Buffer, int64_t Count)
{
  return TransferAll(static_cast<uint8_t*>(Buffer), Count,
                     [this](uint8_t* p, size_t n) { return ::read(FHandle, p, n); });
}

int64_t TFileStream::Write(const void* Buffer, int64_t Count)
{
  return TransferAll(static_cast<const uint8_t*>(Buffer), Count,
                     [this](const uint8_t* p, size_t n) { return ::write(FHandle, p, n); });
}

int64_t TFileStream::Seek(int64_t Offset, TSeekOrigin Origin)
{
  const int whence = Origin == soBeginning ? SEEK_SET : (Origin == soCurrent ? SEEK_CUR : SEEK_END);
  const off_t r = ::lseek(FHandle, static_cast<off_t>(Offset), whence);
  if (r < 0)
    throw EStreamError("Invalid stream position");
  return r;
}

void TFileStream::SetSize(int64_t NewSize)
{
  if (NewSize < 0 || ::ftruncate(FHandle, static_cast<off_t>(NewSize)) != 0)
    throw EStreamError("Stream size cannot be changed");
  // ftruncate leaves the file offset alone, so after a shrink it is moved back to the new end.
  if (GetPosition() > NewSize)
    Seek(NewSize, soBeginning);
}

void TFileStream::Flush()
{
  if (::fsync(FHandle) != 0)
    RaiseStreamWriteError();
}
