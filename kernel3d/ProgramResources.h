// Raw-data resources built into the program (the files of kernel3d/resources, embedded
// at build time), found by name.
#pragma once

#include "platform/Exception.h"

#include <string_view>

KD_DECLARE_EXCEPTION(EResNotFound, EStreamError);

// The bytes of resource Name; raises EResNotFound "Resource %s not found".
std::string_view FindProgramResource(std::string_view Name);
