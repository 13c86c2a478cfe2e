// A file dialog runner for tests: keeps every dialog it is asked to run and answers each
// with one path, or cancels it while that path is empty.
#pragma once

#include "settings/FileDialogKinds.h"

#include <string>
#include <vector>

class TAnsweringFileDialogs : public IFileDialogRunner {
public:
  bool Run(TFileDialogRun& R) override
  {
    Runs.push_back(R);
    if (Answer.empty())
      return false;
    R.Files = {Answer};
    return true;
  }
  bool RunColor(TColor&) override { return false; }
  std::vector<TFileDialogRun> Runs;
  std::string Answer; // empty: the user cancels
};

// The same, put in the program's place for its lifetime.
class TInstalledFileDialogs : public TAnsweringFileDialogs {
public:
  TInstalledFileDialogs() : FPrevious(SetFileDialogRunner(this)) {}
  ~TInstalledFileDialogs() override { SetFileDialogRunner(FPrevious); }
  TInstalledFileDialogs(const TInstalledFileDialogs&) = delete;
  TInstalledFileDialogs& operator=(const TInstalledFileDialogs&) = delete;

private:
  IFileDialogRunner* FPrevious;
};
