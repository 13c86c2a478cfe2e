// The entries of a table of hooks that a higher layer fills, each with its name and a
// test of whether it is filled. The table is kept beside the struct it describes, so
// that whoever adds a member adds its row there too, and the program's start-up check
// can name every entry it left empty.
#pragma once

#include <span>
#include <string>
#include <vector>

template <class TTable>
struct TSeamEntry {
  const char* Name;
  bool (*Filled)(const TTable& Table);
};

// One row for a member that converts to bool when filled (a std::function, a pointer).
#define KD_SEAM_ENTRY(TTable, Member)                                                                          \
  TSeamEntry<TTable>                                                                                           \
  {                                                                                                            \
    #Member, [](const TTable& T) { return static_cast<bool>(T.Member); }                                       \
  }

// The names of the entries of Table that are empty, in the rows' order.
template <class TTable>
std::vector<std::string> EmptySeamEntries(const TTable& Table, std::span<const TSeamEntry<TTable>> Entries)
{
  std::vector<std::string> empty;
  for (const TSeamEntry<TTable>& e : Entries)
    if (!e.Filled(Table))
      empty.emplace_back(e.Name);
  return empty;
}

// The same, each name after Prefix and a dot, appended to Missing.
template <class TTable>
void AppendEmptySeamEntries(std::vector<std::string>& Missing, const std::string& Prefix, const TTable& Table,
                            std::span<const TSeamEntry<TTable>> Entries)
{
  for (std::string& name : EmptySeamEntries(Table, Entries))
    Missing.push_back(Prefix + "." + name);
}
