// Errors and limits of the XBS binary tree format.
#pragma once

#include "platform/Exception.h"

#include <cstdint>

// Every failure to read an XBS document: damaged, truncated or foreign data. It is a
// stream read error, so code that ignores unreadable files catches it as such.
KD_DECLARE_EXCEPTION(EXBSReadError, EReadError);
// The data does not start as an XBS document does: a reader that also takes other forms
// (XML) tries them on this one, and reports any other EXBSReadError as a damaged document.
KD_DECLARE_EXCEPTION(EXBSHeaderError, EXBSReadError);
// A child index outside the node's children: "List index out of bounds (%d)".
KD_DECLARE_EXCEPTION(EXBSIndexError, Exception);

inline constexpr uint32_t XBSMagic = 0xFF000001u;
inline constexpr uint8_t XBSFlagCompressed = 1;
inline constexpr uint8_t XBSFlagPassword = 2;
// The longest identifier a reader accepts, in bytes.
inline constexpr int32_t XBSMaxIdentLength = 1024;
// The longest text (UTF-16 code units) or raw data (bytes) of one node.
inline constexpr int32_t XBSMaxValueCount = 16777216;
// The deepest nesting of nodes a reader accepts (the root is at depth 1). Deeper trees
// come only from damaged data; the writer refuses them so that what saves also loads.
inline constexpr int32_t XBSMaxDepth = 4096;
