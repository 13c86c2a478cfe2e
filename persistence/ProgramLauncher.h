// Starting another program: the program and each argument are passed as they are, with
// no shell in between, so no text of a file or a user can change what runs.
#pragma once

#include <string>
#include <vector>

class IProgramLauncher {
public:
  virtual ~IProgramLauncher() = default;
  // Starts Program with Arguments in WorkingFolder without waiting for it; false when
  // it could not be started.
  virtual bool Start(const std::string& Program, const std::vector<std::string>& Arguments,
                     const std::string& WorkingFolder) = 0;
};

// Starts programs with posix_spawn.
class TSpawnLauncher : public IProgramLauncher {
public:
  bool Start(const std::string& Program, const std::vector<std::string>& Arguments,
             const std::string& WorkingFolder) override;
};
