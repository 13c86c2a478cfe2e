// Progress of a long operation: how much of the current step is done, a stop flag the
// handler may set, and a line saying what is going on. Reports may come from a worker
// thread, so a handler that touches a window must pass the update on to the main thread.
#pragma once

#include <functional>
#include <string>

using TFormProgressEvent = std::function<void(double progress, bool& cancel, const std::string& info)>;
