// OLE structured storage (the Compound File Binary format): a single file on disk that
// holds a hierarchy of named folders ("storages") and byte streams. Object libraries are
// kept in such files.
//
// Opening loads the whole file into memory; edits change that image, which is saved as a
// fresh file replacing the old one, so a failed save never damages what was there. Direct
// mode saves after each folder change and when a stream is flushed or released;
// transacted mode saves when the root is committed. A sub-folder opened transacted has an
// image of its own and passes it up to its parent on commit.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "persistence/StorageErrors.h"
#include "persistence/StorageTree.h"
#include "persistence/Stream.h"

enum TStorageAccessMode : std::uint32_t {
  amOpenRead = 1 << 0,
  amOpenWrite = 1 << 1,
  amCreate = 1 << 2,
  amShareDenyRead = 1 << 3,
  amShareDenyWrite = 1 << 4,
  amTransacted = 1 << 5,
};
using TStorageAccessModes = std::uint32_t;

// OLE mode flags (STGM values).
inline constexpr std::uint32_t STGM_READ = 0x0;
inline constexpr std::uint32_t STGM_WRITE = 0x1;
inline constexpr std::uint32_t STGM_READWRITE = 0x2;
inline constexpr std::uint32_t STGM_SHARE_EXCLUSIVE = 0x10;
inline constexpr std::uint32_t STGM_SHARE_DENY_WRITE = 0x20;
inline constexpr std::uint32_t STGM_SHARE_DENY_READ = 0x30;
inline constexpr std::uint32_t STGM_SHARE_DENY_NONE = 0x40;
inline constexpr std::uint32_t STGM_CREATE = 0x1000;
inline constexpr std::uint32_t STGM_TRANSACTED = 0x10000;
inline constexpr std::uint32_t STGM_DELETEONRELEASE = 0x4000000;

// The mode flags of an access set; a root folder without a file name is a temporary
// compound file, deleted when released.
std::uint32_t StorageModeFlags(TStorageAccessModes AccessMode, bool TemporaryRoot);

// Element types of TStatStg.
inline constexpr std::uint32_t STGTY_STORAGE = 1;
inline constexpr std::uint32_t STGTY_STREAM = 2;

// Statistics of an element. Times are FILETIME ticks (100 ns since 1601-01-01 UTC);
// the file keeps the modification time only.
struct TStatStg {
  std::string Name; // filled when asked for
  std::uint32_t Type = 0;
  std::uint64_t Size = 0;
  std::uint64_t MTime = 0;
  std::uint64_t CTime = 0;
  std::uint64_t ATime = 0;
  std::uint32_t Mode = 0;
  TClassId Clsid{};
  std::uint32_t StateBits = 0;
};

struct TStorageView;
struct TStorageHandle;
class TStorageStream;

// A folder of a compound file: the root storage of a file, or a sub-folder.
class TStorageFolder {
public:
  // Remembers the file name and access modes. OpenDirect opens or creates the file right
  // away; otherwise that waits until it is first needed. EStorageError is raised when the
  // file can be neither opened nor created.
  TStorageFolder(const std::string& FileName, TStorageAccessModes AccessMode, bool OpenDirect);
  ~TStorageFolder();
  TStorageFolder(const TStorageFolder&) = delete;
  TStorageFolder& operator=(const TStorageFolder&) = delete;

  // Element operations answer false on failure and keep the code in LastError.

  // Creates a sub-folder or an empty stream; an element of that name is replaced.
  bool Add(const std::string& Name, bool IsFolder);
  bool Delete(const std::string& Name);
  bool Rename(const std::string& OldName, const std::string& NewName);
  // Opens a sub-folder (exclusive, in this folder's access without create).
  bool GetFolder(const std::string& Name, std::unique_ptr<TStorageFolder>& Storage);
  // Opens a stream in this folder's mode.
  bool GetFileStream(const std::string& Name, std::unique_ptr<TStorageStream>& Stream);
  // The names of the sub-folders (Folders) or of the streams, in the file's order.
  bool GetSubItems(std::vector<std::string>& Strings, bool Folders);
  // Copies or moves an element into Dest under NewName; false when Dest is missing.
  bool CopyTo(const std::string& OldName, const std::string& NewName, TStorageFolder* Dest);
  bool MoveTo(const std::string& OldName, const std::string& NewName, TStorageFolder* Dest);
  // Copies every element of this folder into Dest: streams replace streams of the same
  // name, folders merge into folders of the same name.
  bool CopyAllTo(TStorageFolder* Dest);
  bool Commit();
  bool Revert();
  bool GetStats(TStatStg& Stat, bool IncludeName);
  void FreeStats(TStatStg& Stat);
  // Sets the times of an element (an empty name: of this folder).
  bool SetElementTimes(const std::string& Name, const TStatStg& Stat);

  static bool IsStructured(const std::string& FileName);
  // Turns a flat file into a compound file that holds its bytes in the stream
  // "CONTENTS"; a compound file is left as it is.
  static bool Convert(const std::string& FileName);

  HRESULT LastError() const { return FLastError; }
  // The name the storage reports: the file name of a root, the element name of a
  // sub-folder.
  std::string Name() const;
  TStorageAccessModes AccessMode() const { return FAccessMode; }
  std::uint32_t ConvertedMode() const { return FConvertedMode; }
  // Whether the storage is open (the file was opened or created).
  bool IsOpen() const { return FHandle != nullptr; }

private:
  TStorageFolder(std::string Name, TStorageAccessModes AccessMode, std::shared_ptr<TStorageHandle> Handle,
                 std::shared_ptr<TStorageView> View, std::shared_ptr<TStorageNode> Node);
  void Open();
  bool Usable(bool NeedWrite);
  bool Fail(HRESULT Code);
  bool Changed(TStorageView& View);
  bool TransferTo(const std::string& OldName, const std::string& NewName, TStorageFolder* Dest, bool Move);
  std::shared_ptr<TStorageHandle> OpenChild(const std::shared_ptr<TStorageNode>& Node);

  std::shared_ptr<TStorageHandle> FHandle; // none until opened (the Intf of the platform)
  HRESULT FLastError = STG_OK;
  std::string FFileName;
  TStorageAccessModes FAccessMode;
  std::uint32_t FConvertedMode;
  std::shared_ptr<TStorageView> FView; // where this folder's changes go
  std::shared_ptr<TStorageNode> FNode; // this folder's element in that view

  friend class TStorageStream;
};

// Byte stream stored in a folder; it can be passed to anything that takes a TStream.
class TStorageStream : public TStream {
public:
  // A stream with no element behind it: every operation raises "Stream is nil".
  TStorageStream();
  ~TStorageStream() override;

  // Bytes done; 0 when the operation fails (LastError tells why).
  int64_t Read(void* Buffer, int64_t Count) override;
  int64_t Write(const void* Buffer, int64_t Count) override;
  // The new position, -1 on failure.
  int64_t Seek(int64_t Offset, TSeekOrigin Origin) override;
  int64_t GetSize() override;
  // A failure leaves the size and keeps its code in LastError.
  void SetSize(int64_t NewSize) override;
  // A second instance of the same open stream with a position of its own.
  std::unique_ptr<TStorageStream> Clone();
  // Copies Size bytes from this position to Stream's position, advancing both.
  bool CopyTo(TStream& Stream, int64_t Size);
  bool GetStats(TStatStg& Stat, bool IncludeName);
  void FreeStats(TStatStg& Stat);
  // Writes bytes not yet in the file of a direct-mode storage; false when that fails.
  bool Flush();

  std::string Name();
  HRESULT LastError() const { return FLastError; }
  bool IsOpen() const { return FHandle != nullptr; }

protected:
  // Takes over the element of Source (which is left without one), for streams that
  // carry more than the element.
  TStorageStream(TStorageStream&& Source);

private:
  TStorageStream(std::shared_ptr<TStorageHandle> Handle, std::string Name, std::uint32_t Access);
  TStorageHandle& Element();
  bool Usable(bool Reading, bool Writing);

  std::shared_ptr<TStorageHandle> FHandle; // the Intf of the platform
  std::string FName;
  HRESULT FLastError = STG_OK;
  std::uint32_t FAccess = STGM_READ;
  int64_t FPosition = 0;

  friend class TStorageFolder;
};
