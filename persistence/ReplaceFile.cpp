#include "persistence/ReplaceFile.h"

#include "persistence/TempFile.h"

#include <cerrno>
#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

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

  std::optional<TTempFile> temp;
  try {
    temp.emplace("." + target.filename().string() + ".", folder.string());
  } catch (const ETempFileError& e) {
    return e.code().value();
  }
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

bool KeepDamagedCopy(const std::string& FileName)
{
  std::error_code ec;
  std::filesystem::copy_file(FileName, FileName + ".damaged", std::filesystem::copy_options::overwrite_existing, ec);
  return !ec;
}
