// The tree of a compound file as the storage layer holds it in memory, and its reading
// and writing through libgsf. libgsf reads and writes whole files only, so an opened
// file is read into this tree, every change is made here, and saving writes the whole
// tree into a new file beside the old one that then replaces it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "persistence/StorageErrors.h"

using TClassId = std::array<std::uint8_t, 16>;

// One element: a folder (storage) with children or a stream with bytes.
struct TStorageNode {
  std::string Name;                                    // UTF-8
  bool IsFolder = false;
  std::vector<std::uint8_t> Data;                      // the bytes of a stream
  std::vector<std::shared_ptr<TStorageNode>> Children; // in the file's order (see CompareStorageNames)
  TClassId Clsid{};
  std::uint64_t CTime = 0; // times as FILETIME ticks: 100 ns since 1601-01-01 UTC
  std::uint64_t MTime = 0;
  std::uint64_t ATime = 0;
  // Set when the element was destroyed or reverted while open: every later operation
  // through an open instance fails.
  bool Detached = false;
  // Open instances: elements inside a file are opened exclusively.
  int OpenCount = 0;
};

// The order of elements in a folder: shorter names first (counted in UTF-16 units),
// names of equal length by their upper-case characters. Equal means the same element:
// names differ in case only.
int CompareStorageNames(const std::string& A, const std::string& B);

// A name an element can have: 1 to 31 UTF-16 units of valid UTF-8, none of ! : / \.
bool IsValidStorageName(const std::string& Name);

// The child of that name (case-insensitive), or none.
std::shared_ptr<TStorageNode> FindStorageChild(const TStorageNode& Folder, const std::string& Name);

// Puts Child at its place in Folder's order.
void InsertStorageChild(TStorageNode& Folder, std::shared_ptr<TStorageNode> Child);

// Takes Child out of Folder; false when it is not there.
bool RemoveStorageChild(TStorageNode& Folder, const TStorageNode& Child);

// A copy of the element and everything below it, neither open nor detached.
std::shared_ptr<TStorageNode> CopyStorageNode(const TStorageNode& Node);

// Marks everything below Folder (not Folder itself) as detached.
void DetachStorageChildren(TStorageNode& Folder);

// Marks the element and everything below it as detached.
void DetachStorageTree(TStorageNode& Node);

// The current time as FILETIME ticks.
std::uint64_t StorageTimeNow();

// Whether the file begins with the compound-file signature.
bool HasCompoundSignature(const std::string& FileName);

// Reads a whole compound file into Root (a folder). Every stream is bounded by the
// bytes of the file: all streams together cannot hold more than the file does.
// STG_OK, or the code of the failure (missing file, not a compound file, damage).
HRESULT ReadCompoundFile(const std::string& FileName, TStorageNode& Root);

// Writes Root as a compound file at FileName, replacing the old file only once the new
// one is whole (see WriteFileReplacing).
HRESULT WriteCompoundFile(const std::string& FileName, const TStorageNode& Root);

// The code of a failed system call's errno.
HRESULT StorageErrorFromErrno(int Error);
