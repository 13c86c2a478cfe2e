/*
 * Keeps a compound file as a tree of nodes in memory and gives access to it through folder and
 * stream objects. Opening a root registers its sharing, reads or creates the file and builds a
 * view; sub-folders and streams share that view, or get a private copy if transacted. Structural
 * changes of a direct view are written at once, while stream bytes only mark it pending until a
 * flush or close. Handles count what is open and keep the parents alive. Removed nodes are marked
 * detached, so objects still holding them report an error instead of working on them.
 */
#include "persistence/LibStorage.h"

#include "persistence/TempFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <unistd.h>

namespace {

// Largest stream: the file format counts a stream's bytes in 32 bits.
constexpr int64_t MaxStreamSize = 0xFFFFFFFFLL;

constexpr std::uint32_t AccessRead = 1;
constexpr std::uint32_t AccessWrite = 2;

// The access modes are the numbers 0, 1 and 2 in the low two bits, not flags, so they are turned
// into separate read and write bits that can be compared with a mask.
std::uint32_t AccessBits(std::uint32_t Flags)
{
  switch (Flags & 3) {
  case STGM_WRITE:
    return AccessWrite;
  case STGM_READWRITE:
    return AccessRead | AccessWrite;
  default:
    return AccessRead;
  }
}

// Gives what others may not do, in the same bits as AccessBits, so that Register can test one
// against the other with a single AND.
std::uint32_t DeniedBits(std::uint32_t Flags)
{
  switch (Flags & 0x70) {
  case STGM_SHARE_EXCLUSIVE:
    return AccessRead | AccessWrite;
  case STGM_SHARE_DENY_WRITE:
    return AccessWrite;
  case STGM_SHARE_DENY_READ:
    return AccessRead;
  default:
    return 0;
  }
}

// The files this process has open, with what each opening does and denies to others,
// so that an opening the share modes forbid is refused as the platform would.
class TShareTable {
public:
  struct TEntry {
    std::uint32_t Access;
    std::uint32_t Denied;
  };

  // Two openings clash if either does what the other denies. Two readers that deny writing have
  // access 1 and denied 2 and go together; a writer beside them has access 2 and is refused. Entry
  // is kept by address and must stay in place until Unregister.
  bool Register(const std::string& Key, const TEntry* Entry)
  {
    std::lock_guard lock(FMutex);
    auto& entries = FFiles[Key];
    for (const TEntry* other : entries)
      if ((Entry->Access & other->Denied) != 0 || (other->Access & Entry->Denied) != 0)
        return false;
    entries.push_back(Entry);
    return true;
  }

  // Found by address, so only this one opening goes, even if another of the same file has equal
  // bits. An emptied list is removed to keep the map from growing with each file ever opened.
  void Unregister(const std::string& Key, const TEntry* Entry)
  {
    std::lock_guard lock(FMutex);
    auto it = FFiles.find(Key);
    if (it == FFiles.end())
      return;
    auto& entries = it->second;
    entries.erase(std::remove(entries.begin(), entries.end(), Entry), entries.end());
    if (entries.empty())
      FFiles.erase(it);
  }

private:
  std::mutex FMutex;
  std::map<std::string, std::vector<const TEntry*>> FFiles;
};

TShareTable& ShareTable()
{
  static TShareTable table;
  return table;
}

// Relative, absolute and linked spellings of one file must give one key, or openings of the same
// file would not see each other. If the path cannot be resolved, the name itself is the key.
std::string ShareKey(const std::string& FileName)
{
  std::error_code ec;
  auto path = std::filesystem::weakly_canonical(std::filesystem::absolute(FileName, ec), ec);
  return ec ? FileName : path.string();
}

} // namespace

// One opened compound file.
struct TStorageDocument {
  std::string FileName; // the file written to
  bool DeleteOnRelease = false;
  std::string Key;
  TShareTable::TEntry Share{};
  bool Registered = false;

  // Runs when the last view of the file goes. Registered is checked because an opening refused by
  // the share table gets here too, without having an entry to remove.
  ~TStorageDocument()
  {
    if (Registered)
      ShareTable().Unregister(Key, &Share);
    if (DeleteOnRelease)
      unlink(FileName.c_str());
  }
};

// The image that a folder and what is opened through it change: the root image of a
// file, or the private image of a transacted sub-folder.
struct TStorageView {
  std::shared_ptr<TStorageDocument> Doc;
  std::shared_ptr<TStorageView> Parent;   // none: the image of the file itself
  std::shared_ptr<TStorageNode> Base;     // transacted sub-folder: its element in Parent
  std::shared_ptr<TStorageNode> Root;     // the image
  std::shared_ptr<TStorageNode> Snapshot; // transacted root: the image as last committed
  bool Transacted = false;
  bool Pending = false; // direct root: stream bytes not yet in the file

  // Writes the image of a direct root into the file.
  HRESULT Save()
  {
    // The whole image is written each time, not just what changed. After a failure Pending keeps
    // its value, so a later flush tries again.
    HRESULT result = WriteCompoundFile(Doc->FileName, *Root);
    if (result == STG_OK)
      Pending = false;
    return result;
  }

  // A change of the image: a direct root writes it now; a transacted image keeps it
  // until its commit.
  HRESULT Changed() { return Transacted ? STG_OK : Save(); }

  // Does nothing for a transacted image even if Pending is set there, since its bytes may leave
  // only through Commit.
  HRESULT Flush() { return !Transacted && Pending ? Save() : STG_OK; }

  // Last chance for waiting stream bytes. Doc is released only after this body, so the file is
  // still registered, and a temporary one still exists, while it is written. The result cannot be
  // passed on from here; callers who need it must flush or commit before.
  ~TStorageView()
  {
    if (!Transacted && Pending)
      Save();
  }
};

// One open element, exclusive while it lives; it keeps the element it was opened from
// open as well.
struct TStorageHandle {
  std::shared_ptr<TStorageView> View;  // the image the element lies in
  std::shared_ptr<TStorageNode> Node;  // the element
  std::shared_ptr<TStorageNode> Owner; // the folder holding it (none for a root)
  std::shared_ptr<TStorageHandle> Parent;
  // Stays false for a root, which is nobody's child and whose sharing is handled by the share
  // table instead.
  bool Counted = false;

  ~TStorageHandle()
  {
    if (Counted)
      --Node->OpenCount;
    // Stream bytes reach the file at the latest when the stream goes.
    if (!Node->IsFolder)
      View->Flush();
  }
};

namespace {

// Keeps the Target node itself and its name and changes only what it holds, so pointers to it stay
// valid. The children are copied, so Source and Target can be changed independently afterwards.
void ReplaceContents(TStorageNode& Target, const TStorageNode& Source)
{
  auto copy = CopyStorageNode(Source);
  Target.Children = std::move(copy->Children);
  Target.Clsid = Source.Clsid;
  Target.MTime = Source.MTime;
  Target.CTime = Source.CTime;
  Target.ATime = Source.ATime;
}

// What a merge of CopyAllTo did, to be undone when the file cannot be written.
struct TMergeStep {
  std::shared_ptr<TStorageNode> Folder;
  std::shared_ptr<TStorageNode> Added;
  std::shared_ptr<TStorageNode> Replaced;
};

// Whether merging Source's children into Target would replace an element that is open.
bool MergeBlocked(const TStorageNode& Source, const TStorageNode& Target)
{
  for (const auto& child : Source.Children) {
    auto existing = FindStorageChild(Target, child->Name);
    if (!existing)
      continue;
    if (child->IsFolder && existing->IsFolder) {
      // Two folders are merged rather than replaced, so an open target folder is no obstacle by
      // itself; only the elements inside that would be replaced count.
      if (MergeBlocked(*child, *existing))
        return true;
    } else if (existing->OpenCount > 0) {
      return true;
    }
  }
  return false;
}

// Changes Target at once and checks nothing, so MergeBlocked must have been asked first. Each
// insertion is noted in Steps with the element it pushed out, or null if the name was new.
void Merge(const TStorageNode& Source, const std::shared_ptr<TStorageNode>& Target,
           std::vector<TMergeStep>& Steps, std::uint64_t Now)
{
  for (const auto& child : Source.Children) {
    auto existing = FindStorageChild(*Target, child->Name);
    if (existing && child->IsFolder && existing->IsFolder) {
      Merge(*child, existing, Steps, Now);
      continue;
    }
    auto copy = CopyStorageNode(*child);
    if (existing)
      RemoveStorageChild(*Target, *existing);
    InsertStorageChild(*Target, copy);
    Steps.push_back({Target, copy, existing});
  }
  Target->MTime = Now;
}

void UndoMerge(std::vector<TMergeStep>& Steps)
{
  // Goes backwards so that each step finds the folder as it left it. The added element goes out
  // before the replaced one returns, because both have the same name.
  for (auto it = Steps.rbegin(); it != Steps.rend(); ++it) {
    RemoveStorageChild(*it->Folder, *it->Added);
    if (it->Replaced)
      InsertStorageChild(*it->Folder, it->Replaced);
  }
}

} // namespace

// ---------------------------------------------------------------------------------------

std::uint32_t StorageModeFlags(TStorageAccessModes AccessMode, bool TemporaryRoot)
{
  std::uint32_t flags;
  // Creating settles everything else: exclusive, readable and writable, and not transacted,
  // whatever other bits the caller gave.
  if ((AccessMode & amCreate) != 0) {
    flags = STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE;
  } else {
    bool read = (AccessMode & amOpenRead) != 0;
    bool write = (AccessMode & amOpenWrite) != 0;
    flags = read && write ? STGM_READWRITE : (write ? STGM_WRITE : STGM_READ);
    bool denyRead = (AccessMode & amShareDenyRead) != 0;
    bool denyWrite = (AccessMode & amShareDenyWrite) != 0;
    // Share modes are values of one field, not bits to be combined, so denying both reading and
    // writing needs its own value.
    if (denyRead && denyWrite)
      flags |= STGM_SHARE_EXCLUSIVE;
    else if (denyRead)
      flags |= STGM_SHARE_DENY_READ;
    else if (denyWrite)
      flags |= STGM_SHARE_DENY_WRITE;
    else
      flags |= STGM_SHARE_DENY_NONE;
    if ((AccessMode & amTransacted) != 0)
      flags |= STGM_TRANSACTED;
  }
  if (TemporaryRoot)
    flags |= STGM_DELETEONRELEASE;
  return flags;
}

// Without OpenDirect the file is not touched yet; the first method that calls Usable opens it and
// may then throw EStorageError. An empty file name asks for a temporary file.
TStorageFolder::TStorageFolder(const std::string& FileName, TStorageAccessModes AccessMode, bool OpenDirect)
    : FFileName(FileName), FAccessMode(AccessMode), FConvertedMode(StorageModeFlags(AccessMode, FileName.empty()))
{
  if (OpenDirect)
    Open();
}

TStorageFolder::TStorageFolder(std::string Name, TStorageAccessModes AccessMode,
                               std::shared_ptr<TStorageHandle> Handle, std::shared_ptr<TStorageView> View,
                               std::shared_ptr<TStorageNode> Node)
    : FHandle(std::move(Handle)), FFileName(std::move(Name)), FAccessMode(AccessMode),
      FConvertedMode(StorageModeFlags(AccessMode, false)), FView(std::move(View)), FNode(std::move(Node))
{
}

TStorageFolder::~TStorageFolder()
{
  // A transacted image goes unsaved; a direct one is written if stream bytes wait.
  if (FView)
    FView->Flush();
}

// Does nothing if already open. Errors are thrown, unlike those of the other methods, which return
// false and leave a code in FLastError.
void TStorageFolder::Open()
{
  if (FHandle)
    return;
  auto doc = std::make_shared<TStorageDocument>();
  auto view = std::make_shared<TStorageView>();
  view->Doc = doc;
  view->Root = std::make_shared<TStorageNode>();
  view->Root->IsFolder = true;

  std::uint32_t flags = FConvertedMode;
  bool create = (flags & STGM_CREATE) != 0;
  if (FFileName.empty()) {
    // A temporary compound file, gone when released.
    try {
      TTempFile temp("kdstg");
      // Release gives the file over to this code; from here on the document's DeleteOnRelease is
      // what removes it.
      FFileName = temp.Release();
    } catch (const ETempFileError& e) {
      throw EStorageError(StorageErrorFromErrno(e.code().value()));
    }
    doc->DeleteOnRelease = true;
    create = true;
  }
  // The resolved path is kept for writing as well, so a later change of the working directory does
  // not send the image to another place.
  doc->FileName = ShareKey(FFileName);
  doc->Key = doc->FileName;
  doc->Share = {AccessBits(flags), DeniedBits(flags)};
  // Comes before the file is read or written, so a refused opening leaves it untouched. The entry
  // lies in the shared document, whose address does not move.
  if (!ShareTable().Register(doc->Key, &doc->Share))
    throw EStorageError(STG_E_SHAREVIOLATION);
  doc->Registered = true;

  if (create) {
    // An empty root is written immediately, replacing whatever a file of this name held.
    view->Root->CTime = view->Root->MTime = StorageTimeNow();
    HRESULT result = view->Save();
    if (result != STG_OK)
      throw EStorageError(result);
  } else {
    HRESULT result = ReadCompoundFile(doc->FileName, *view->Root);
    if (result != STG_OK)
      throw EStorageError(result);
    if ((AccessBits(flags) & AccessWrite) != 0) {
      // Changes are written beside the file and renamed over it: both the file and its
      // folder must take writing.
      auto folder = std::filesystem::path(doc->FileName).parent_path();
      if (access(doc->FileName.c_str(), W_OK) != 0 || access(folder.c_str(), W_OK) != 0)
        throw EStorageError(STG_E_ACCESSDENIED);
    }
    if ((flags & STGM_TRANSACTED) != 0) {
      view->Transacted = true;
      // Revert returns to this copy, and Commit renews it after each successful write.
      view->Snapshot = CopyStorageNode(*view->Root);
    }
  }
  auto handle = std::make_shared<TStorageHandle>();
  handle->View = view;
  handle->Node = view->Root;
  // Set only when everything above has worked. If something threw, FHandle is still empty and the
  // local document cleans up its registration.
  FView = view;
  FNode = view->Root;
  FHandle = handle;
}

// Also used for success: STG_OK is stored and gives true, so a method can end by returning Fail of
// a result.
bool TStorageFolder::Fail(HRESULT Code)
{
  FLastError = Code;
  return Code == STG_OK;
}

// Opens the file on first use; false (with the code) when this folder was destroyed or
// reverted, or when writing is needed and the folder was opened for reading.
bool TStorageFolder::Usable(bool NeedWrite)
{
  Open();
  FLastError = STG_OK;
  // Both nodes matter. In a transacted sub-folder FNode is the root of the private image, while
  // the handle's node is the element in the parent, which can be deleted there without the image
  // noticing.
  if (FNode->Detached || (FHandle->Node->Detached))
    return Fail(STG_E_REVERTED);
  if (NeedWrite && (AccessBits(FConvertedMode) & AccessWrite) == 0)
    return Fail(STG_E_ACCESSDENIED);
  return true;
}

// Stores the result in this folder's last error, also when the view is that of another folder, as
// in a transfer.
bool TStorageFolder::Changed(TStorageView& View)
{
  return Fail(View.Changed());
}

// An existing element of that name, folder or stream, is replaced by an empty one, unless it is
// open. The memory image is changed first and put back if the file cannot be written.
bool TStorageFolder::Add(const std::string& Name, bool IsFolder)
{
  if (!Usable(true))
    return false;
  if (!IsValidStorageName(Name))
    return Fail(STG_E_INVALIDNAME);
  auto existing = FindStorageChild(*FNode, Name);
  if (existing && existing->OpenCount > 0)
    return Fail(STG_E_ACCESSDENIED);
  auto node = std::make_shared<TStorageNode>();
  node->Name = Name;
  node->IsFolder = IsFolder;
  std::uint64_t now = StorageTimeNow();
  if (IsFolder)
    node->CTime = node->MTime = now;
  std::uint64_t oldTime = FNode->MTime;
  if (existing)
    RemoveStorageChild(*FNode, *existing);
  InsertStorageChild(*FNode, node);
  FNode->MTime = now;
  if (!Changed(*FView)) {
    RemoveStorageChild(*FNode, *node);
    if (existing)
      InsertStorageChild(*FNode, existing);
    FNode->MTime = oldTime;
    return false;
  }
  // Detached only after the write has succeeded; before that, the undo above might still have to
  // return it to the folder in usable state.
  if (existing)
    DetachStorageTree(*existing);
  return true;
}

// Unlike Add and Rename, this does not refuse an open element: its open objects stay alive but get
// STG_E_REVERTED from then on.
bool TStorageFolder::Delete(const std::string& Name)
{
  if (!Usable(true))
    return false;
  auto existing = FindStorageChild(*FNode, Name);
  if (!existing)
    return Fail(STG_E_FILENOTFOUND);
  std::uint64_t oldTime = FNode->MTime;
  RemoveStorageChild(*FNode, *existing);
  FNode->MTime = StorageTimeNow();
  if (!Changed(*FView)) {
    InsertStorageChild(*FNode, existing);
    FNode->MTime = oldTime;
    return false;
  }
  // Open instances of the destroyed element can no longer be used.
  DetachStorageTree(*existing);
  return true;
}

bool TStorageFolder::Rename(const std::string& OldName, const std::string& NewName)
{
  if (!Usable(true))
    return false;
  auto existing = FindStorageChild(*FNode, OldName);
  if (!existing)
    return Fail(STG_E_FILENOTFOUND);
  if (!IsValidStorageName(NewName))
    return Fail(STG_E_INVALIDNAME);
  auto other = FindStorageChild(*FNode, NewName);
  // Finding the element itself under the new name is allowed, so a name can be changed to one that
  // the look-up treats as equal.
  if (other && other != existing)
    return Fail(STG_E_FILEALREADYEXISTS);
  if (existing->OpenCount > 0)
    return Fail(STG_E_ACCESSDENIED);
  std::string oldName = existing->Name;
  std::uint64_t oldTime = FNode->MTime;
  // The element is out of the folder while its name changes, so InsertStorageChild places it by
  // the new name. The undo below follows the same order.
  RemoveStorageChild(*FNode, *existing);
  existing->Name = NewName;
  InsertStorageChild(*FNode, existing);
  FNode->MTime = StorageTimeNow();
  if (!Changed(*FView)) {
    RemoveStorageChild(*FNode, *existing);
    existing->Name = oldName;
    InsertStorageChild(*FNode, existing);
    FNode->MTime = oldTime;
    return false;
  }
  return true;
}

// Opens an element of this folder: it counts as open while the handle lives, and so
// does this folder.
std::shared_ptr<TStorageHandle> TStorageFolder::OpenChild(const std::shared_ptr<TStorageNode>& Node)
{
  auto handle = std::make_shared<TStorageHandle>();
  handle->View = FView;
  handle->Node = Node;
  handle->Owner = FNode;
  // Holding the parent's handle keeps each folder up to the root counted as open. A check of
  // OpenCount on one folder therefore also covers everything opened inside it.
  handle->Parent = FHandle;
  handle->Counted = true;
  ++Node->OpenCount;
  return handle;
}

// Storage is emptied first, so after a failure it holds nothing. An element can be open only once
// at a time, hence the refusal when OpenCount is above 0.
bool TStorageFolder::GetFolder(const std::string& Name, std::unique_ptr<TStorageFolder>& Storage)
{
  Storage.reset();
  if (!Usable(false))
    return false;
  auto node = FindStorageChild(*FNode, Name);
  if (!node || !node->IsFolder)
    return Fail(STG_E_FILENOTFOUND);
  if (node->OpenCount > 0)
    return Fail(STG_E_ACCESSDENIED);
  // The other modes are inherited, so a sub-folder of a transacted folder is transacted too and
  // has an image of its own.
  TStorageAccessModes mode = (FAccessMode & ~amCreate) | amShareDenyRead | amShareDenyWrite;
  auto handle = OpenChild(node);
  std::shared_ptr<TStorageView> view = FView;
  std::shared_ptr<TStorageNode> working = node;
  // Work goes on in a copy, and Commit brings it back through Base. The handle still refers to the
  // element in the parent, so that one stays counted as open meanwhile. A direct sub-folder uses
  // the parent's view and node themselves.
  if ((mode & amTransacted) != 0) {
    view = std::make_shared<TStorageView>();
    view->Doc = FView->Doc;
    view->Parent = FView;
    view->Base = node;
    view->Root = CopyStorageNode(*node);
    view->Transacted = true;
    working = view->Root;
  }
  Storage.reset(new TStorageFolder(node->Name, mode, std::move(handle), std::move(view), std::move(working)));
  return true;
}

bool TStorageFolder::GetFileStream(const std::string& Name, std::unique_ptr<TStorageStream>& Stream)
{
  Stream.reset();
  if (!Usable(false))
    return false;
  auto node = FindStorageChild(*FNode, Name);
  if (!node || node->IsFolder)
    return Fail(STG_E_FILENOTFOUND);
  if (node->OpenCount > 0)
    return Fail(STG_E_ACCESSDENIED);
  auto handle = OpenChild(node);
  // The stream may do what this folder may do; a folder opened for reading gives streams whose
  // Write fails with STG_E_ACCESSDENIED.
  Stream.reset(new TStorageStream(std::move(handle), Name, AccessBits(FConvertedMode)));
  return true;
}

bool TStorageFolder::GetSubItems(std::vector<std::string>& Strings, bool Folders)
{
  Strings.clear();
  if (!Usable(false))
    return false;
  for (const auto& child : FNode->Children)
    if (child->IsFolder == Folders)
      Strings.push_back(child->Name);
  return true;
}

bool TStorageFolder::CopyTo(const std::string& OldName, const std::string& NewName, TStorageFolder* Dest)
{
  return TransferTo(OldName, NewName, Dest, false);
}

bool TStorageFolder::MoveTo(const std::string& OldName, const std::string& NewName, TStorageFolder* Dest)
{
  return TransferTo(OldName, NewName, Dest, true);
}

bool TStorageFolder::TransferTo(const std::string& OldName, const std::string& NewName, TStorageFolder* Dest,
                                bool Move)
{
  if (Dest == nullptr)
    return Fail(STG_E_INVALIDPARAMETER);
  // A copy only reads this folder; a move also removes from it and so needs write access here as
  // well.
  if (!Usable(Move))
    return false;
  // The error arises in Dest but is copied here, because the caller asks the folder on which the
  // method was called.
  if (!Dest->Usable(true))
    return Fail(Dest->LastError());
  auto source = FindStorageChild(*FNode, OldName);
  if (!source)
    return Fail(STG_E_FILENOTFOUND);
  // Also keeps a folder from being put inside itself: if Dest lay within source, source would
  // count as open through the chain of handles.
  if (source->OpenCount > 0)
    return Fail(STG_E_ACCESSDENIED);
  if (!IsValidStorageName(NewName))
    return Fail(STG_E_INVALIDNAME);
  if (FindStorageChild(*Dest->FNode, NewName))
    return Fail(STG_E_FILEALREADYEXISTS);

  // A move inserts a copy too and leaves the source node unchanged, so undoing it only means
  // putting that node back.
  auto copy = CopyStorageNode(*source);
  copy->Name = NewName;
  std::uint64_t now = StorageTimeNow();
  std::uint64_t destTime = Dest->FNode->MTime;
  std::uint64_t sourceTime = FNode->MTime;
  InsertStorageChild(*Dest->FNode, copy);
  Dest->FNode->MTime = now;
  // With one shared view, insertion and removal go into the same write, so the file never shows
  // the element twice or not at all.
  bool sameView = Dest->FView == FView;
  if (Move && sameView) {
    RemoveStorageChild(*FNode, *source);
    FNode->MTime = now;
  }
  auto undoDest = [&] {
    RemoveStorageChild(*Dest->FNode, *copy);
    Dest->FNode->MTime = destTime;
  };
  if (!Changed(*Dest->FView)) {
    undoDest();
    if (Move && sameView) {
      InsertStorageChild(*FNode, source);
      FNode->MTime = sourceTime;
    }
    return false;
  }
  // With two views the destination is written first. If the second write fails, the source is put
  // back and the copy taken out of the destination again, so the element is not lost between the
  // two.
  if (Move && !sameView) {
    RemoveStorageChild(*FNode, *source);
    FNode->MTime = now;
    if (!Changed(*FView)) {
      HRESULT code = FLastError;
      InsertStorageChild(*FNode, source);
      FNode->MTime = sourceTime;
      undoDest();
      Dest->FView->Changed();
      return Fail(code);
    }
  }
  if (Move)
    DetachStorageTree(*source);
  return true;
}

// Merges the contents of this folder into Dest: folders of equal name are joined, other elements
// of equal name are replaced, and elements only Dest has remain. The class id is taken over as
// well.
bool TStorageFolder::CopyAllTo(TStorageFolder* Dest)
{
  if (Dest == nullptr)
    return Fail(STG_E_INVALIDPARAMETER);
  if (!Usable(false))
    return false;
  if (!Dest->Usable(true))
    return Fail(Dest->LastError());
  if (Dest->FNode == FNode)
    return true;
  // A copy first, so that a destination inside this folder is no trouble.
  auto source = CopyStorageNode(*FNode);
  // Checked over the whole tree before anything changes, so a refusal leaves Dest as it was.
  if (MergeBlocked(*source, *Dest->FNode))
    return Fail(STG_E_ACCESSDENIED);
  std::vector<TMergeStep> steps;
  TClassId oldClsid = Dest->FNode->Clsid;
  std::uint64_t oldTime = Dest->FNode->MTime;
  Merge(*source, Dest->FNode, steps, StorageTimeNow());
  Dest->FNode->Clsid = source->Clsid;
  if (!Changed(*Dest->FView)) {
    HRESULT code = FLastError;
    UndoMerge(steps);
    Dest->FNode->Clsid = oldClsid;
    Dest->FNode->MTime = oldTime;
    return Fail(code);
  }
  // Only now is it certain that the replaced elements will not be needed for an undo.
  for (auto& step : steps)
    if (step.Replaced)
      DetachStorageTree(*step.Replaced);
  return true;
}

// What it does depends on the view: a direct one writes waiting stream bytes, a transacted root
// writes its image to the file, and a transacted sub-folder passes its image one level up.
bool TStorageFolder::Commit()
{
  if (!Usable(false))
    return false;
  TStorageView& view = *FView;
  // A failed write is tried once more before it is reported (the platform's second
  // commit overwrites in place; here the old file stays whole either way).
  if (!view.Transacted) {
    HRESULT result = view.Flush();
    // Pending is still set after a failed write, so this second call really writes again.
    if (result != STG_OK)
      result = view.Flush();
    return Fail(result);
  }
  if (FNode != view.Root)
    return true;
  if (!view.Parent) {
    // The root of a transacted file: the image becomes the file.
    HRESULT result = WriteCompoundFile(view.Doc->FileName, *view.Root);
    if (result != STG_OK)
      result = WriteCompoundFile(view.Doc->FileName, *view.Root);
    if (result != STG_OK)
      return Fail(result);
    view.Snapshot = CopyStorageNode(*view.Root);
    return true;
  }
  // A transacted sub-folder hands its image to the folder above.
  if (view.Base->Detached)
    return Fail(STG_E_REVERTED);
  // Kept to restore the parent's element if the parent cannot write the change.
  auto previous = CopyStorageNode(*view.Base);
  // Base receives a copy, so this folder can go on being changed privately until its next commit.
  ReplaceContents(*view.Base, *view.Root);
  view.Base->MTime = StorageTimeNow();
  // A direct parent writes the file now. A transacted parent merely holds the change, and it
  // reaches the file only when that parent commits as well.
  HRESULT result = view.Parent->Changed();
  if (result != STG_OK) {
    ReplaceContents(*view.Base, *previous);
    return Fail(result);
  }
  return true;
}

// Throws away everything since the last commit. A direct folder has nothing to go back to and
// simply reports success.
bool TStorageFolder::Revert()
{
  if (!Usable(false))
    return false;
  TStorageView& view = *FView;
  if (!view.Transacted || FNode != view.Root)
    return true;
  // A sub-folder goes back to its element in the parent, the root of a file to the snapshot made
  // at opening or at the last commit.
  const TStorageNode* committed = view.Parent ? view.Base.get() : view.Snapshot.get();
  if (committed->Detached)
    return Fail(STG_E_REVERTED);
  // Elements opened since the last commit can no longer be used.
  DetachStorageChildren(*view.Root);
  auto keep = CopyStorageNode(*committed);
  ReplaceContents(*view.Root, *keep);
  return true;
}

bool TStorageFolder::GetStats(TStatStg& Stat, bool IncludeName)
{
  Stat = TStatStg{};
  if (!Usable(false))
    return false;
  // Only a root has no owner; it reports the file name, other folders the element name.
  if (IncludeName)
    Stat.Name = FHandle->Owner ? FNode->Name : FFileName;
  Stat.Type = STGTY_STORAGE;
  Stat.MTime = FNode->MTime;
  Stat.CTime = FNode->CTime;
  Stat.ATime = FNode->ATime;
  Stat.Mode = FConvertedMode;
  Stat.Clsid = FNode->Clsid;
  return true;
}

void TStorageFolder::FreeStats(TStatStg& Stat)
{
  Stat.Name.clear();
  Stat.Name.shrink_to_fit();
}

bool TStorageFolder::SetElementTimes(const std::string& Name, const TStatStg& Stat)
{
  if (!Usable(true))
    return false;
  // An empty name means this folder itself.
  std::shared_ptr<TStorageNode> node = Name.empty() ? FNode : FindStorageChild(*FNode, Name);
  if (!node)
    return Fail(STG_E_FILENOTFOUND);
  TStorageNode before = *node;
  node->MTime = Stat.MTime;
  node->CTime = Stat.CTime;
  node->ATime = Stat.ATime;
  if (!Changed(*FView)) {
    node->MTime = before.MTime;
    node->CTime = before.CTime;
    node->ATime = before.ATime;
    return false;
  }
  return true;
}

bool TStorageFolder::IsStructured(const std::string& FileName)
{
  return HasCompoundSignature(FileName);
}

// Turns any ordinary file into a compound file that holds the old bytes in one stream named
// CONTENTS. A file that already has the signature is left alone and counts as success.
bool TStorageFolder::Convert(const std::string& FileName)
{
  std::error_code ec;
  if (!std::filesystem::is_regular_file(FileName, ec))
    return false;
  if (IsStructured(FileName))
    return true;
  std::ifstream in(FileName, std::ios::binary);
  if (!in)
    return false;
  auto contents = std::make_shared<TStorageNode>();
  contents->Name = "CONTENTS";
  // Everything is in memory before the writing starts, because the result goes to the very file
  // being read.
  contents->Data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (in.bad())
    return false;
  TStorageNode root;
  root.IsFolder = true;
  root.Children.push_back(contents);
  return WriteCompoundFile(FileName, root) == STG_OK;
}

// A temporary root has an empty name until it has been opened, since its file is chosen only then.
std::string TStorageFolder::Name() const
{
  if (FHandle && FHandle->Owner)
    return FNode->Name;
  return FFileName;
}

// ---------------------------------------------------------------------------------------

TStorageStream::TStorageStream() = default;

TStorageStream::TStorageStream(std::shared_ptr<TStorageHandle> Handle, std::string Name, std::uint32_t Access)
    : FHandle(std::move(Handle)), FName(std::move(Name)), FAccess(Access)
{
}

// Takes the handle over without changing OpenCount. The source is left without an element, and its
// further use throws in Element.
TStorageStream::TStorageStream(TStorageStream&& Source)
    : FHandle(std::move(Source.FHandle)), FName(std::move(Source.FName)), FLastError(Source.FLastError),
      FAccess(Source.FAccess), FPosition(Source.FPosition)
{
  Source.FHandle.reset();
}

TStorageStream::~TStorageStream() = default;

// A default-constructed or moved-from stream has no handle, which is treated as misuse and thrown,
// not reported through FLastError.
TStorageHandle& TStorageStream::Element()
{
  if (!FHandle)
    throw EStorageError("Stream is nil");
  return *FHandle;
}

// Clears the last error before checking, so a code left by an earlier call does not survive into
// this one. Calls that need neither access pass false twice and only test for a detached element.
bool TStorageStream::Usable(bool Reading, bool Writing)
{
  TStorageHandle& element = Element();
  FLastError = STG_OK;
  if (element.Node->Detached) {
    FLastError = STG_E_REVERTED;
    return false;
  }
  if ((Reading && (FAccess & AccessRead) == 0) || (Writing && (FAccess & AccessWrite) == 0)) {
    FLastError = STG_E_ACCESSDENIED;
    return false;
  }
  return true;
}

// Returns fewer bytes near the end: with 10 bytes stored and the position at 8, a request for 5
// gives 2. At or past the end it gives 0 with FLastError still STG_OK, which tells the end from an
// error.
int64_t TStorageStream::Read(void* Buffer, int64_t Count)
{
  if (!Usable(true, false))
    return 0;
  if (Count < 0) {
    FLastError = STG_E_INVALIDPARAMETER;
    return 0;
  }
  const auto& data = FHandle->Node->Data;
  int64_t size = static_cast<int64_t>(data.size());
  if (FPosition >= size || Count == 0)
    return 0;
  int64_t n = std::min(Count, size - FPosition);
  std::memcpy(Buffer, data.data() + FPosition, static_cast<size_t>(n));
  FPosition += n;
  return n;
}

int64_t TStorageStream::Write(const void* Buffer, int64_t Count)
{
  if (!Usable(false, true))
    return 0;
  if (Count < 0) {
    FLastError = STG_E_INVALIDPARAMETER;
    return 0;
  }
  if (Count == 0)
    return 0;
  // Written as a subtraction because FPosition + Count could overflow for a huge Count. Nothing is
  // written in part: a block that would pass the limit is refused whole.
  if (Count > MaxStreamSize - FPosition) {
    FLastError = STG_E_MEDIUMFULL;
    return 0;
  }
  auto& data = FHandle->Node->Data;
  size_t end = static_cast<size_t>(FPosition + Count);
  try {
    // The position may lie past the end after a Seek; resize then fills the gap with zeros. With 4
    // bytes stored and the position at 6, writing 2 makes the size 8 and bytes 4 and 5 zero.
    if (end > data.size())
      data.resize(end);
  } catch (const std::bad_alloc&) {
    FLastError = STG_E_INSUFFICIENTMEMORY;
    return 0;
  }
  std::memcpy(data.data() + FPosition, Buffer, static_cast<size_t>(Count));
  FPosition += Count;
  // Only marked, not written, since each save writes the entire file and streams are often filled
  // in many small pieces.
  FHandle->View->Pending = true;
  return Count;
}

// A position beyond the end is allowed and does not grow the stream; only a later Write does. On
// failure the position stays where it was.
int64_t TStorageStream::Seek(int64_t Offset, TSeekOrigin Origin)
{
  if (!Usable(false, false))
    return -1;
  int64_t base = Origin == soBeginning ? 0
                 : Origin == soCurrent ? FPosition
                                       : static_cast<int64_t>(FHandle->Node->Data.size());
  // The upper limit is compared without adding first, so a huge Offset cannot overflow. From the
  // end of a 100-byte stream, -120 would give -20 and is refused.
  if ((Offset < 0 && base + Offset < 0) || (Offset > 0 && Offset > MaxStreamSize - base)) {
    FLastError = STG_E_INVALIDFUNCTION;
    return -1;
  }
  FPosition = base + Offset;
  return FPosition;
}

// The position is not moved, even if the stream becomes shorter than it; reading there then gives
// 0 bytes.
void TStorageStream::SetSize(int64_t NewSize)
{
  if (!Usable(false, true))
    return;
  if (NewSize < 0 || NewSize > MaxStreamSize) {
    FLastError = NewSize < 0 ? STG_E_INVALIDFUNCTION : STG_E_MEDIUMFULL;
    return;
  }
  try {
    FHandle->Node->Data.resize(static_cast<size_t>(NewSize));
  } catch (const std::bad_alloc&) {
    FLastError = STG_E_INSUFFICIENTMEMORY;
    return;
  }
  FHandle->View->Pending = true;
}

int64_t TStorageStream::GetSize()
{
  if (!Usable(false, false))
    return 0;
  return static_cast<int64_t>(FHandle->Node->Data.size());
}

// Shares the handle, so both see the same bytes and the element still counts as opened once. It
// stays open until the last clone goes, but each clone moves its own position.
std::unique_ptr<TStorageStream> TStorageStream::Clone()
{
  if (!Usable(false, false))
    return nullptr;
  std::unique_ptr<TStorageStream> clone(new TStorageStream(FHandle, FName, FAccess));
  clone->FPosition = FPosition;
  return clone;
}

// Copies from the current position. Asking for more than is left is no error: with 30 bytes left,
// a Size of 100 copies 30 and succeeds. The position advances only if all of them were written.
bool TStorageStream::CopyTo(TStream& Stream, int64_t Size)
{
  if (!Usable(true, false))
    return false;
  if (Size < 0) {
    FLastError = STG_E_INVALIDPARAMETER;
    return false;
  }
  const auto& data = FHandle->Node->Data;
  int64_t available = std::max<int64_t>(0, static_cast<int64_t>(data.size()) - FPosition);
  int64_t n = std::min(Size, available);
  // Through a copy: the destination may share these bytes (a clone).
  std::vector<std::uint8_t> bytes(data.begin() + FPosition, data.begin() + FPosition + n);
  int64_t written = n == 0 ? 0 : Stream.Write(bytes.data(), n);
  if (written != n) {
    // If the destination is a storage stream with a code of its own, such as a full medium, that
    // code is passed on; otherwise a general write error is reported.
    auto* storage = dynamic_cast<TStorageStream*>(&Stream);
    FLastError = storage != nullptr && storage->LastError() != STG_OK ? storage->LastError() : STG_E_WRITEFAULT;
    return false;
  }
  FPosition += n;
  return true;
}

bool TStorageStream::GetStats(TStatStg& Stat, bool IncludeName)
{
  Stat = TStatStg{};
  if (!Usable(false, false))
    return false;
  const TStorageNode& node = *FHandle->Node;
  if (IncludeName)
    Stat.Name = node.Name;
  Stat.Type = STGTY_STREAM;
  Stat.Size = node.Data.size();
  Stat.MTime = node.MTime;
  Stat.CTime = node.CTime;
  Stat.ATime = node.ATime;
  Stat.Mode = FAccess == (AccessRead | AccessWrite) ? STGM_READWRITE
              : FAccess == AccessWrite              ? STGM_WRITE
                                                    : STGM_READ;
  return true;
}

void TStorageStream::FreeStats(TStatStg& Stat)
{
  Element();
  Stat.Name.clear();
  Stat.Name.shrink_to_fit();
}

// Writes all waiting bytes of the view, including those of other streams of the same file. In a
// transacted image it succeeds without writing, because only Commit takes the bytes further.
bool TStorageStream::Flush()
{
  Element();
  FLastError = FHandle->View->Flush();
  return FLastError == STG_OK;
}

// Gives the name the stream was opened with, which works even if the element has since been
// detached; GetStats gives the name stored in the node.
std::string TStorageStream::Name()
{
  if (!FName.empty())
    return FName;
  return Element().Node->Name;
}
