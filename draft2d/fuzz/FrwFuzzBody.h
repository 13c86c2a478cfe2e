// What the drawing-file fuzz targets feed the readers: the bytes as a fragment, as a
// sheet and as a bare record list (its first byte chooses the version). Whatever reads
// without an error is written again, and that must read again. The first pass may still
// change the bytes (colours taken from layers defined later, records that are never
// written); from the second on they stay the same.
#pragma once

#include <cstddef>
#include <cstdint>

// Runs in an editor context and a model of its own.
void FeedDrawingFileReaders(const uint8_t* Data, size_t Size);
