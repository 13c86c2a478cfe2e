// The list errors of the containers: a bad index and a negative count. Kept apart so
// that every container of the geometry core raises the same class with the same texts.
#pragma once

#include "platform/Exception.h"

#include <string>

KD_DECLARE_EXCEPTION(EListError, Exception);

// "List index out of bounds (%d)" with the offending index.
[[noreturn]] inline void RaiseListIndexError(long long index)
{
  throw EListError("List index out of bounds (" + std::to_string(index) + ")");
}

[[noreturn]] inline void RaiseListArgumentError() { throw EListError("Argument out of range"); }
