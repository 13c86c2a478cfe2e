// What the fuzz target of the older binary files does with one input, apart from
// libFuzzer's entry point so that tests can check it on chosen inputs.
#pragma once

#include <cstddef>
#include <cstdint>

struct TMvrFuzzRun {
  // Fields the field reader read; seeks can bring it back over the same bytes, so it
  // stops after MvrFuzzMaxFieldReads of them.
  size_t FieldReads = 0;
  // The legacy library import went through without an error.
  bool Imported = false;
};

// The most fields read from an input of Size bytes: every byte several times over.
inline constexpr size_t MvrFuzzMaxFieldReads(size_t Size)
{
  return 4 * Size + 4;
}

// The field reader, driven by the input's own bytes as the list of fields to read,
// then the import of the input as a legacy object library.
TMvrFuzzRun RunMvrFuzzInput(const uint8_t* Data, size_t Size);
