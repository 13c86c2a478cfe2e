#include "persistence/Stream.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

int64_t TStream::Size()
{
  const int64_t pos = Seek(0, TSeekOrigin::soCurrent);
  const int64_t size = Seek(0, TSeekOrigin::soEnd);
  Seek(pos, TSeekOrigin::soBeginning);
  return size;
}

void TStream::SetSize(int64_t)
{
  throw EStreamError("Stream does not support size changes");
}

void TStream::ReadBuffer(void* Buffer, int64_t Count)
{
  if (Count != 0 && (Count < 0 || Read(Buffer, Count) != Count))
    throw EReadError("Stream read error");
}

void TStream::WriteBuffer(const void* Buffer, int64_t Count)
{
  if (Count != 0 && (Count < 0 || Write(Buffer, Count) != Count))
    throw EWriteError("Stream write error");
}

int64_t TStream::CopyFrom(TStream& Source, int64_t Count)
{
  if (Count == 0) {
    Source.SetPosition(0);
    Count = Source.Size();
  }
  constexpr int64_t chunk = 64 * 1024;
  std::vector<uint8_t> buffer(static_cast<size_t>(std::min(Count, chunk)));
  int64_t left = Count;
  while (left > 0) {
    const int64_t n = std::min(left, chunk);
    Source.ReadBuffer(buffer.data(), n);
    WriteBuffer(buffer.data(), n);
    left -= n;
  }
  return Count;
}

// --- memory -------------------------------------------------------------------------

int64_t TMemoryStream::Read(void* Buffer, int64_t Count)
{
  const int64_t size = Size();
  if (Count <= 0 || FPosition < 0 || FPosition >= size)
    return 0;
  const int64_t n = std::min(Count, size - FPosition);
  std::memcpy(Buffer, FData.data() + FPosition, static_cast<size_t>(n));
  FPosition += n;
  return n;
}

int64_t TMemoryStream::Write(const void* Buffer, int64_t Count)
{
  if (Count <= 0 || FPosition < 0)
    return 0;
  const int64_t end = FPosition + Count;
  if (end > Size())
    FData.resize(static_cast<size_t>(end));
  std::memcpy(FData.data() + FPosition, Buffer, static_cast<size_t>(Count));
  FPosition = end;
  return Count;
}

int64_t TMemoryStream::Seek(int64_t Offset, TSeekOrigin Origin)
{
  const int64_t base = Origin == TSeekOrigin::soBeginning ? 0
                       : Origin == TSeekOrigin::soCurrent ? FPosition
                                                          : Size();
  int64_t pos;
  if (__builtin_add_overflow(base, Offset, &pos))
    throw EStreamError("Stream seek error");
  FPosition = pos;
  return FPosition;
}

void TMemoryStream::SetSize(int64_t NewSize)
{
  if (NewSize < 0)
    throw EStreamError("Stream size error");
  FData.resize(static_cast<size_t>(NewSize));
  FPosition = std::min(FPosition, NewSize);
}

void TMemoryStream::Clear()
{
  FData.clear();
  FPosition = 0;
}

TStringStream::TStringStream(const std::string& AData)
{
  WriteBuffer(AData.data(), static_cast<int64_t>(AData.size()));
  SetPosition(0);
}

std::string TStringStream::DataString() const
{
  return std::string(Bytes().begin(), Bytes().end());
}

// --- file ---------------------------------------------------------------------------

TFileStream::TFileStream(const std::string& AFileName, uint16_t Mode) : FFileName(AFileName)
{
  if (Mode == fmCreate) {
    FHandle = ::open(AFileName.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (FHandle < 0)
      throw EFCreateError("Cannot create file \"" + AFileName + "\". " + std::strerror(errno));
    return;
  }
  int flags = O_RDONLY;
  if ((Mode & 3) == fmOpenWrite)
    flags = O_WRONLY;
  else if ((Mode & 3) == fmOpenReadWrite)
    flags = O_RDWR;
  FHandle = ::open(AFileName.c_str(), flags | O_CLOEXEC);
  if (FHandle < 0)
    throw EFOpenError("Cannot open file \"" + AFileName + "\". " + std::strerror(errno));
}

TFileStream::~TFileStream()
{
  if (FHandle >= 0)
    ::close(FHandle);
}

namespace {

// Repeats a system read or write until Count bytes moved, the end or an error.
template <class Byte, class Op>
int64_t Transfer(Byte* p, int64_t Count, Op op)
{
  int64_t done = 0;
  while (done < Count) {
    const ssize_t n = op(p + done, static_cast<size_t>(Count - done));
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      break;
    done += n;
  }
  return done;
}

}  // namespace

int64_t TFileStream::Read(void* Buffer, int64_t Count)
{
  return Transfer(static_cast<uint8_t*>(Buffer), Count,
                  [this](uint8_t* p, size_t n) { return ::read(FHandle, p, n); });
}

int64_t TFileStream::Write(const void* Buffer, int64_t Count)
{
  return Transfer(static_cast<const uint8_t*>(Buffer), Count,
                  [this](const uint8_t* p, size_t n) { return ::write(FHandle, p, n); });
}

int64_t TFileStream::Seek(int64_t Offset, TSeekOrigin Origin)
{
  const int whence = Origin == TSeekOrigin::soBeginning ? SEEK_SET
                     : Origin == TSeekOrigin::soCurrent ? SEEK_CUR
                                                        : SEEK_END;
  const off_t pos = ::lseek(FHandle, static_cast<off_t>(Offset), whence);
  if (pos < 0)
    throw EStreamError("Stream seek error");
  return pos;
}

void TFileStream::SetSize(int64_t NewSize)
{
  if (::ftruncate(FHandle, static_cast<off_t>(NewSize)) != 0)
    throw EStreamError("Stream size error");
  if (Position() > NewSize)
    SetPosition(NewSize);
}
