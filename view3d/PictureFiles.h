// The still-image formats of the view: JPEG through libjpeg(-turbo), 24-bit Windows
// bitmaps and PNG, each encoded into bytes so that files are written in one piece.
#pragma once

#include "platform/Exception.h"

#include <QImage>

#include <cstdint>
#include <vector>

KD_DECLARE_EXCEPTION(EPictureFileError, Exception);

// Baseline JPEG of the picture's colours, Quality 0..100. EPictureFileError for an empty
// picture or when the encoder fails.
std::vector<uint8_t> EncodeJpeg(const QImage& Image, int Quality);
// An uncompressed 24-bit bitmap file: the 14-byte file header, the 40-byte information
// header, then the rows from the bottom, blue, green, red, each padded to four bytes.
std::vector<uint8_t> EncodeBmp(const QImage& Image);
std::vector<uint8_t> EncodePng(const QImage& Image);
