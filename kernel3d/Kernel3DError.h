// Exceptions of the 3D kernel. E3DUnknownObj is raised only when a stream ID has no
// registered class, so that document readers can skip such nodes and go on.
#pragma once

#include "platform/Exception.h"

KD_DECLARE_EXCEPTION(E3DError, Exception);
KD_DECLARE_EXCEPTION(E3DUnknownObj, E3DError);
