// Bob Jenkins' lookup3 byte hash (hashlittle), read byte by byte so that the value does
// not depend on the machine's byte order or alignment.
#pragma once

#include <cstddef>
#include <cstdint>

uint32_t HashLittle(const void* Key, size_t Length, uint32_t InitVal);
