// The names the import of a legacy library gives its entries. Many entries may share a
// name (a library of 65,535 sheets all called the same is a valid file), so each name
// is found with a bounded number of look-ups, not by trying every earlier one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include <pugixml.hpp>

// Unique names for imported entries. A clash can only happen at the top level, where an
// entry's path is just its name: if an earlier entry of that level already took the name,
// this one is renamed "Копия " + name, or failing that "Копия (i) " + name with the
// smallest free i from 2.
class TBlfEntryNames {
public:
  std::string Name(uint16_t Level, const std::string& Plain);
  // The entry of this level just named is recorded under Path.
  void Record(uint16_t Level, const std::string& Path);
  // Names looked up so far.
  size_t Lookups() const { return FLookups; }

private:
  bool Taken(uint16_t Level, const std::string& Name);

  std::unordered_set<std::string> FRecorded; // level and path
  // Level and plain name: the first copy number that may still be free (1 stands for
  // "Копия " + name). Recorded paths are never given up, so no smaller one frees again.
  std::unordered_map<std::string, int> FNextCopy;
  size_t FLookups = 0;
};

// The entries directly in folders of a library structure by name (compared without
// regard to case): the first of each name, as path look-ups find it. A folder's
// elements are read when it is first asked about; afterwards the user of the index
// appends entries to indexed folders only through Appended, and changes nothing else.
class TLibEntryIndex {
public:
  pugi::xml_node Find(pugi::xml_node Folder, const std::string& Name);
  void Appended(pugi::xml_node Folder, pugi::xml_node Entry);
  // Name when the folder has no file of that name, else Name with a number before its
  // extension, 1, 2 and so on, the first the folder has no file of. (A folder of such a
  // name does not count: adding the file then fails as it does for any path.)
  std::string FreeFileName(pugi::xml_node Folder, const std::string& Name);
  // Names looked up so far.
  size_t Lookups() const { return FLookups; }

private:
  struct TFolder {
    std::unordered_map<std::string, pugi::xml_node> Entries; // lower-case name
    // Lower-case name without extension and extension: the first number that may
    // still be free.
    std::unordered_map<std::string, int> NextNumber;
  };
  TFolder& Indexed(pugi::xml_node Folder);
  bool FileTaken(TFolder& Folder, const std::string& Name);

  std::unordered_map<pugi::xml_node_struct*, TFolder> FFolders;
  size_t FLookups = 0;
};
