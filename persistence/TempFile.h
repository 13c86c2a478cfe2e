// Temporary files and folders of unique, unpredictable names, made so that nobody else
// can have made them first (a file with mode 0600, a folder with mode 0700). Each is
// removed when its owner goes, unless it was released: a file renamed over another or
// handed on, a folder another program still reads.
#pragma once

#include <string>
#include <system_error>

// The system's folder of temporary files; empty when there is none.
std::string TempFolder();

// A temporary file or folder could not be made; code() is the system's error.
class ETempFileError : public std::system_error {
public:
  using std::system_error::system_error;
};

class TTempFile {
public:
  // A new empty file, open for reading and writing, in Folder (empty: the temporary
  // folder); its name is Prefix and six more characters.
  explicit TTempFile(const std::string& Prefix, const std::string& Folder = {});
  ~TTempFile();
  TTempFile(const TTempFile&) = delete;
  TTempFile& operator=(const TTempFile&) = delete;

  const std::string& Path() const { return FPath; }
  // The open descriptor; -1 once closed or taken.
  int Handle() const { return FHandle; }
  // Hands the descriptor over: the caller closes it.
  int TakeHandle();
  void Close();
  // The file stays where it is; its path is returned.
  std::string Release();

private:
  std::string FPath;
  int FHandle = -1;
  bool FKeep = false;
};

class TTempFolder {
public:
  // A new empty folder in Folder (empty: the temporary folder), named as TTempFile names.
  explicit TTempFolder(const std::string& Prefix = "kd", const std::string& Folder = {});
  // Removes the folder with all it holds, unless released.
  ~TTempFolder();
  TTempFolder(const TTempFolder&) = delete;
  TTempFolder& operator=(const TTempFolder&) = delete;

  const std::string& Path() const { return FPath; }
  // The path of Name inside the folder.
  std::string PathOf(const std::string& Name) const;
  std::string Release();

private:
  std::string FPath;
  bool FKeep = false;
};
