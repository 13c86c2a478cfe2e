// Undoable edits of object libraries.
#include "persistence/Library.h"

#include "persistence/LibPaths.h"

TLibUndoObject::TLibUndoObject(TLibrary* Lib, std::string Name, std::string Path)
    : FLib(Lib), FName(std::move(Name)), FPath(std::move(Path))
{
}

// The size is read before the deletion, since a deleted storage can no longer be asked, and the
// stream is closed before Delete runs. Only a successful Delete adds to the total that later
// decides on packing.
void TLibUndoObject::RemoveStorage(const std::string& StorageName)
{
  TStorageFolder* folder = FLib->StorageFolder();
  if (folder == nullptr)
    return;
  std::unique_ptr<TStorageStream> stream;
  int64_t size = 0;
  if (folder->GetFileStream(StorageName, stream)) {
    size = stream->GetSize();
    stream.reset();
  }
  if (folder->Delete(StorageName))
    FDeleteFilesSize += size;
}

void TLibUndoAdd::RevertChanges()
{
  TLibStructure& structure = FLib->Structure();
  pugi::xml_node node = structure.FindEntry(FPath);
  if (!node || node == structure.Root())
    return;
  // Storage names live inside the node, so they are collected before RemoveElement destroys it.
  std::vector<std::string> storages;
  TLibStructure::CollectStorages(node, storages);
  for (const auto& s : storages)
    RemoveStorage(s);
  TLibStructure::RemoveElement(node);
}

std::unique_ptr<TLibUndoObject> TLibUndoAdd::Assign(TLibrary* Lib) const
{
  return std::make_unique<TLibUndoAdd>(Lib, FName, FPath);
}

TLibUndoDelete::TLibUndoDelete(TLibrary* Lib, std::string Name, std::string Path, std::string NodeData)
    : TLibUndoObject(Lib, std::move(Name), std::move(Path)), FNodeData(std::move(NodeData))
{
}

// The entry left the tree when it was deleted, but its storages stayed in the file. Their names
// are now read back from the saved XML and the data is dropped.
void TLibUndoDelete::CommitChanges()
{
  pugi::xml_document doc;
  if (!doc.load_string(FNodeData.c_str()))
    return;
  std::vector<std::string> storages;
  TLibStructure::CollectStorages(doc.document_element(), storages);
  for (const auto& s : storages)
    RemoveStorage(s);
}

void TLibUndoDelete::RevertChanges()
{
  pugi::xml_document doc;
  // FPath is the folder that held the entry, not the entry itself; the copy becomes its last
  // child.
  pugi::xml_node parent = FLib->Structure().FindFolder(FPath);
  if (!parent || !doc.load_string(FNodeData.c_str()))
    return;
  parent.append_copy(doc.document_element());
}

std::unique_ptr<TLibUndoObject> TLibUndoDelete::Assign(TLibrary* Lib) const
{
  return std::make_unique<TLibUndoDelete>(Lib, FName, FPath, FNodeData);
}

TLibUndoRename::TLibUndoRename(TLibrary* Lib, std::string Name, std::string Path, std::string NewPath)
    : TLibUndoObject(Lib, std::move(Name), std::move(Path)), FNewPath(std::move(NewPath))
{
}

void TLibUndoRename::RevertChanges()
{
  pugi::xml_node node = FLib->Structure().FindEntry(FNewPath);
  if (node && node != FLib->Structure().Root())
    TLibStructure::SetEntryName(node, LibPathName(FPath));
}

std::unique_ptr<TLibUndoObject> TLibUndoRename::Assign(TLibrary* Lib) const
{
  return std::make_unique<TLibUndoRename>(Lib, FName, FPath, FNewPath);
}

TLibUndoExchange::TLibUndoExchange(TLibrary* Lib, std::string Name, std::string Path, std::string PathExch)
    : TLibUndoObject(Lib, std::move(Name), std::move(Path)), FPathExch(std::move(PathExch))
{
}

void TLibUndoExchange::RevertChanges()
{
  // Both paths describe the tree after the swap, so the same call swaps back. Recording must stay
  // off, or Exchange would add to the list being walked.
  FLib->Exchange(FPath, FPathExch, false);
}

std::unique_ptr<TLibUndoObject> TLibUndoExchange::Assign(TLibrary* Lib) const
{
  return std::make_unique<TLibUndoExchange>(Lib, FName, FPath, FPathExch);
}

void TLibUndo::CommitChanges()
{
  FDeleteFilesSize = 0;
  for (auto& item : FItems) {
    item->CommitChanges();
    FDeleteFilesSize += item->DeleteFilesSize();
  }
  FItems.clear();
}

void TLibUndo::RevertChanges()
{
  FDeleteFilesSize = 0;
  // Newest first: after a rename from a to b and then b to c, the entry can be found only as c.
  for (auto it = FItems.rbegin(); it != FItems.rend(); ++it) {
    (*it)->RevertChanges();
    FDeleteFilesSize += (*it)->DeleteFilesSize();
  }
  FItems.clear();
}

void TLibUndo::Assign(const TLibUndo& Source)
{
  FItems.clear();
  // Each copy is bound to this list's own library, so committing it touches that library's
  // storages.
  for (const auto& item : Source.FItems)
    FItems.push_back(item->Assign(FLib));
}
