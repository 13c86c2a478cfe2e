#include "persistence/ReplaceFile.h"

#include "persistence/TempFile.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The new contents of "name" go into ".name.~kd" and six characters; the save that
// writes such a file holds a lock on it for as long as it lives, so one that nobody
// holds was left by a save that died before its rename.
std::string TempPrefix(const std::filesystem::path& Target)
{
  return "." + Target.filename().string() + ".~kd";
}

bool IsTempName(const std::string& Name, const std::string& Prefix)
{
  if (Name.size() != Prefix.size() + 6 || Name.compare(0, Prefix.size(), Prefix) != 0)
    return false;
  for (size_t i = Prefix.size(); i < Name.size(); ++i) {
    const char c = Name[i];
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
      return false;
  }
  return true;
}

bool SameFile(const struct stat& A, const struct stat& B)
{
  return A.st_dev == B.st_dev && A.st_ino == B.st_ino;
}

// Removes what earlier saves of the target left: regular files of this user, of the
// target's temporary name, that no save holds. Anything else stays, whatever its name.
void RemoveStaleTemporaries(const std::filesystem::path& Folder, const std::string& Prefix)
{
  std::error_code ec;
  std::filesystem::directory_iterator it(Folder, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    const std::filesystem::path path = it->path();
    if (!IsTempName(path.filename().string(), Prefix))
      continue;
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
      continue;
    struct stat held {}, named {};
    if (fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && held.st_uid == geteuid() &&
        flock(fd, LOCK_EX | LOCK_NB) == 0 && lstat(path.c_str(), &named) == 0 && SameFile(held, named))
      unlink(path.c_str());
    close(fd);
  }
}

} // namespace

int WriteFileReplacing(const std::string& FileName, const std::function<bool(std::FILE* File)>& Writer)
{
  if (FileName.empty())
    return ENOENT;
  std::error_code ec;
  std::filesystem::path target = std::filesystem::weakly_canonical(FileName, ec);
  if (ec)
    target = FileName;
  std::filesystem::path folder = target.parent_path();
  if (folder.empty())
    folder = ".";
  struct stat old {};
  mode_t mode;
  if (stat(target.c_str(), &old) == 0) {
    if (S_ISDIR(old.st_mode))
      return EISDIR;
    // The rename needs only the folder's permission, so a file its owner made read-only
    // would be replaced without this. The mode bits also hold for root, whom access lets
    // write anything.
    if ((old.st_mode & 0222) == 0 || access(target.c_str(), W_OK) != 0)
      return EACCES;
    mode = old.st_mode & 07777;
  } else {
    mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }

  const std::string prefix = TempPrefix(target);
  RemoveStaleTemporaries(folder, prefix);
  std::optional<TTempFile> temp;
  for (int attempt = 0;; ++attempt) {
    try {
      temp.emplace(prefix, folder.string());
    } catch (const ETempFileError& e) {
      return e.code().value();
    }
    if (flock(temp->Handle(), LOCK_EX) != 0)
      return errno;
    // Another save may have taken the new file for a stale one before the lock: it is
    // then gone, and a name of its own is made again.
    struct stat held {}, named {};
    if (fstat(temp->Handle(), &held) == 0 && lstat(temp->Path().c_str(), &named) == 0 && SameFile(held, named))
      break;
    temp->Release(); // the name is no longer this file's
    temp.reset();
    if (attempt == 3)
      return EAGAIN;
  }
  // The lock lives on this descriptor of the same open file until the rename is done:
  // the stream's own goes before.
  struct TLock {
    int Fd;
    ~TLock()
    {
      if (Fd >= 0)
        close(Fd);
    }
  } lock{dup(temp->Handle())};
  if (lock.Fd < 0)
    return errno;
  std::FILE* file = fdopen(temp->Handle(), "w+b");
  if (file == nullptr)
    return errno;
  temp->TakeHandle();
  errno = 0;
  bool ok = Writer(file);
  ok = ok && std::fflush(file) == 0 && fsync(fileno(file)) == 0 && fchmod(fileno(file), mode) == 0;
  int error = ok ? 0 : (errno != 0 ? errno : EIO);
  if (std::fclose(file) != 0 && ok) {
    ok = false;
    error = errno != 0 ? errno : EIO;
  }
  if (ok && std::rename(temp->Path().c_str(), target.c_str()) != 0) {
    ok = false;
    error = errno;
  }
  if (ok)
    temp->Release();
  return ok ? 0 : error;
}

bool CopyFileReplacing(const std::string& Source, const std::string& Target)
{
  std::FILE* in = std::fopen(Source.c_str(), "rb");
  if (in == nullptr)
    return false;
  const int error = WriteFileReplacing(Target, [in](std::FILE* out) {
    char buffer[1 << 16];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0)
      if (std::fwrite(buffer, 1, n, out) != n)
        return false;
    return std::ferror(in) == 0;
  });
  std::fclose(in);
  return error == 0;
}

bool KeepDamagedCopy(const std::string& FileName)
{
  return CopyFileReplacing(FileName, FileName + ".damaged");
}
