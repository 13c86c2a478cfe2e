// The calling thread's drawing target.
#include "geometry/Draw2D.h"

namespace {
thread_local IDraw2D* CurrentTarget = nullptr;
}

IDraw2D* CurrentDraw2D() { return CurrentTarget; }

void SetCurrentDraw2D(IDraw2D* target) { CurrentTarget = target; }
