// Errors of the 2D drafting core: a call that needs an editor context on a thread
// without one, an argument out of its range, a damaged record in a stream.
#pragma once

#include "platform/Exception.h"

KD_DECLARE_EXCEPTION(EDraft2DError, Exception);
