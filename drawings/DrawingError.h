// The exception of the drawing generator.
#pragma once

#include "platform/Exception.h"

KD_DECLARE_EXCEPTION(EDrawingError, Exception);
