/*
 * Keeps one content in memory: Put drops every format before storing, and Get leaves Bytes
 * untouched on a miss.
 */
#include "draft2d/editor/ClipboardStore.h"

bool TMemoryClipboardStore::Get(const std::string& Format, std::string& Bytes) const
{
  const auto it = FData.find(Format);
  if (it == FData.end())
    return false;
  Bytes = it->second;
  return true;
}

bool TMemoryClipboardStore::Put(const std::string& Format, const std::string& Bytes)
{
  FData.clear();
  FData[Format] = Bytes;
  return true;
}
