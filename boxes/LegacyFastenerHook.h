// The converter of the fastener entries that legacy box files carry. The conversion
// belongs to the fastener library tools, which lie above the drawer model: the program
// installs their converter here, as it installs the fastener chooser. Without one the
// entries are read and give no fastener.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TParamFastener;

// One legacy fastener entry as a box file holds it.
struct TLegacyFastenerEntry {
  std::string Name;
  std::string Code;
  int32_t Type = -1;
  std::vector<double> Values;
};

// A new parametric fastener of the entry, owned by the caller; nullptr for an entry that
// does not convert.
using TLegacyFastenerConverter = std::function<std::unique_ptr<TParamFastener>(const TLegacyFastenerEntry&)>;
