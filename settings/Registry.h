// Read-only values of the machine-wide configuration store that some installations
// of other programs leave behind. Linux has no such store: the default reader
// answers "no key", and callers fall back to their defaults. Tests install a reader.
#pragma once

#include <functional>
#include <optional>
#include <string>

// The value Name of the key Key of the local machine; nullopt when the key or the
// value is missing.
using TRegistryReader = std::function<std::optional<std::string>(const std::string& Key, const std::string& Name)>;

std::optional<std::string> ReadLocalMachineString(const std::string& Key, const std::string& Name);
// Installs Reader (empty: the default one) and returns the one installed before.
TRegistryReader SetRegistryReader(TRegistryReader Reader);
