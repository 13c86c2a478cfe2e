// The progress report of long operations: the share done of the current step, a flag
// the handler sets to stop the operation, and a line telling what is being done. The
// reporter may run on a worker thread; a handler that updates a window hands the update
// to the main thread itself.
#pragma once

#include <functional>
#include <string>

using TFormProgressEvent = std::function<void(double progress, bool& cancel, const std::string& info)>;
