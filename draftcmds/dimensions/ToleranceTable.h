// The tolerance table "DOPUSK.WIN" of the program folder: N size ranges (upper
// bounds in millimetres, ascending) and M shaft tolerance codes of 6 characters, with
// the upper and lower deviation in micrometres of every code for every range. A hole
// code (upper-case letters) is answered by mirroring the shaft code of the same
// letters.
#pragma once

#include <string>
#include <vector>

inline constexpr const char* ToleranceTableName = "DOPUSK.WIN";

// The table file's full name in the program folder.
std::string ToleranceTablePath();

// The deviations in millimetres of Code for a size of Value; both 0 when nothing is
// found. Gives the error text of the failure ("" on success and for an empty code):
// the table missing, the size beyond the last range, the code not in the table. A
// table shorter than its header promises (or with a negative count) raises the
// stream error naming the file before anything more is read.
std::string LookupTolerance(const std::string& Code, double& Upper, double& Lower, double Value);

// The whole table, for the table dialog. Deviation(k, j) of code k and range j, in
// micrometres as stored.
struct TToleranceTable {
  std::vector<double> Bounds;
  std::vector<std::string> Codes; // trailing blanks removed
  std::vector<double> Upper;      // k * N + j
  std::vector<double> Lower;
  double UpperOf(size_t k, size_t j) const { return Upper[k * Bounds.size() + j]; }
  double LowerOf(size_t k, size_t j) const { return Lower[k * Bounds.size() + j]; }
};
// Reads the table file; raises as LookupTolerance does for a short table, and
// EDraftCommandError "Файл допусков не создан" naming the file when it is missing.
TToleranceTable ReadToleranceTable(const std::string& FileName);
