// Errors of the stroke font: a special-sign number out of range and a malformed font
// document.
#pragma once

#include "platform/Exception.h"

#include "kernel3d/Kernel3DError.h"
#include "persistence/Stream.h"

KD_DECLARE_EXCEPTION(EXmlError, E3DError);
