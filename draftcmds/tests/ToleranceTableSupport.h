// A tolerance table written in the file's layout into a fresh program folder, for the
// tests of the dimension texts and the table dialog.
#pragma once

#include "persistence/TempFile.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct TTableCode {
  std::string Code;
  std::vector<std::pair<double, double>> Deviations; // per range, micrometres
};

class TToleranceTableFolder {
public:
  TToleranceTableFolder();
  ~TToleranceTableFolder();

  // Bounds 3, 6, 10, 18, 30, 50 mm; h6, h7, k6 and js8 with their deviations.
  void WriteStandard();
  void Write(const std::vector<double>& Bounds, const std::vector<TTableCode>& Codes);
  // Raw header and payload: for tables whose counts lie.
  void WriteRaw(int32_t N, int32_t M, size_t PayloadBytes);
  std::string Path() const;

private:
  std::unique_ptr<TTempFolder> FFolder;
};
