/*
 * Makes files and folders from name templates that mkstemp and mkdtemp fill in and create in one
 * step, and removes them in the destructors. Template builds the pattern, and Failure turns errno
 * into the exception. Release only sets a flag that the destructor checks, so the owner can still
 * be used after it.
 */
#include "persistence/TempFile.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The mkstemp / mkdtemp template of a name in Folder.
std::vector<char> Template(const std::string& Prefix, const std::string& Folder)
{
  fs::path folder = Folder;
  if (folder.empty()) {
    folder = TempFolder();
    if (folder.empty())
      throw ETempFileError(std::make_error_code(std::errc::no_such_file_or_directory), "No temporary folder");
  }
  const std::string pattern = (folder / (Prefix + "XXXXXX")).string();
  std::vector<char> name(pattern.begin(), pattern.end());
  // The calls replace the six X in place and need a terminated, writable buffer.
  name.push_back('\0');
  return name;
}

ETempFileError Failure(int Error, const std::vector<char>& Name)
{
  return ETempFileError(std::error_code(Error, std::generic_category()),
                        "Cannot make the temporary " + std::string(Name.data()));
}

} // namespace

std::string TempFolder()
{
  std::error_code error;
  const fs::path folder = fs::temp_directory_path(error);
  return error ? std::string() : folder.string();
}

TTempFile::TTempFile(const std::string& Prefix, const std::string& Folder)
{
  std::vector<char> name = Template(Prefix, Folder);
  FHandle = mkstemp(name.data());
  if (FHandle < 0)
    throw Failure(errno, name);
  FPath = name.data();
}

TTempFile::~TTempFile()
{
  Close();
  if (!FKeep)
    unlink(FPath.c_str());
}

// Only the descriptor changes hands; the file itself is still deleted by the destructor unless
// Release was called.
int TTempFile::TakeHandle()
{
  const int handle = FHandle;
  FHandle = -1;
  return handle;
}

void TTempFile::Close()
{
  if (FHandle >= 0)
    close(FHandle);
  // With -1 stored, a second Close, or the one in the destructor, does nothing.
  FHandle = -1;
}

std::string TTempFile::Release()
{
  FKeep = true;
  return FPath;
}

TTempFolder::TTempFolder(const std::string& Prefix, const std::string& Folder)
{
  std::vector<char> name = Template(Prefix, Folder);
  if (mkdtemp(name.data()) == nullptr)
    throw Failure(errno, name);
  FPath = name.data();
}

TTempFolder::~TTempFolder()
{
  if (FKeep)
    return;
  // The error code overloads are used so that a failed removal throws nothing out of the
  // destructor.
  std::error_code error;
  // Also when the writing right was taken from it (tests of read-only folders do).
  fs::permissions(FPath, fs::perms::owner_all, fs::perm_options::add, error);
  fs::remove_all(FPath, error);
}

std::string TTempFolder::PathOf(const std::string& Name) const
{
  return (fs::path(FPath) / Name).string();
}

std::string TTempFolder::Release()
{
  FKeep = true;
  return FPath;
}
