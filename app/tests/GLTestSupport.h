// What the wizard's tests on a display share: waiting for the event loop to reach a
// state, and file dialogs answered from a queue.
#pragma once

#include "settings/FileDialogKinds.h"

#include <deque>
#include <functional>
#include <string>

// Runs the event loop until Done holds, a few seconds at most; whether it holds.
bool WaitFor(const std::function<bool()>& Done);

// Answers the file dialogs with the queued file names while it lives; an empty queue
// cancels.
class TQueuedFileDialogs : public IFileDialogRunner {
public:
  TQueuedFileDialogs() { FPrevious = SetFileDialogRunner(this); }
  ~TQueuedFileDialogs() override { SetFileDialogRunner(FPrevious); }
  TQueuedFileDialogs(const TQueuedFileDialogs&) = delete;
  TQueuedFileDialogs& operator=(const TQueuedFileDialogs&) = delete;
  bool Run(TFileDialogRun& Run) override;
  bool RunColor(TColor&) override { return false; }

  std::deque<std::string> Answers;
  int Runs = 0;

private:
  IFileDialogRunner* FPrevious;
};
