/*
 * Encodes a QImage into the bytes of a JPEG, BMP or PNG file, in memory. Each encoder rejects a
 * null image first and reports failure as EPictureFileError. JPEG errors leave libjpeg by a long
 * jump and become exceptions back in EncodeJpeg, while the BMP is assembled byte by byte and PNG
 * is left to Qt.
 */
#include "view3d/PictureFiles.h"

#include <QBuffer>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <jpeglib.h>

namespace {

// Manager must stay the first member: libjpeg knows only its address, and JpegErrorExit casts that
// back to the whole struct.
struct TJpegError {
  jpeg_error_mgr Manager;
  std::jmp_buf Jump;
  char Message[JMSG_LENGTH_MAX] = {};
  // The encoder's output, reached through this object so that the jump keeps it.
  unsigned char* Buffer = nullptr;
  unsigned long Size = 0;
};

// libjpeg requires that error_exit does not return, and its default ends the process. The message
// is formatted first, while Info is still intact.
extern "C" void JpegErrorExit(j_common_ptr Info)
{
  auto* e = reinterpret_cast<TJpegError*>(Info->err);
  (*Info->err->format_message)(Info, e->Message);
  std::longjmp(e->Jump, 1);
}

// Appends the low Bytes bytes of Value, lowest first: 300 in 2 bytes becomes 2C 01.
void PutLE(std::vector<uint8_t>& Out, uint32_t Value, int Bytes)
{
  for (int i = 0; i < Bytes; ++i)
    Out.push_back(static_cast<uint8_t>((Value >> (8 * i)) & 0xFF));
}

}  // namespace

std::vector<uint8_t> EncodeJpeg(const QImage& Image, int Quality)
{
  if (Image.isNull() || Image.width() <= 0 || Image.height() <= 0)
    throw EPictureFileError("There is no picture to write as JPEG");
  const QImage rgb = Image.convertToFormat(QImage::Format_RGB888);
  jpeg_compress_struct info{};
  TJpegError error{};
  info.err = jpeg_std_error(&error.Manager);
  error.Manager.error_exit = JpegErrorExit;
  // Nothing with a destructor lives between the jump target and the encoder's calls.
  if (setjmp(error.Jump)) {
    jpeg_destroy_compress(&info);
    std::free(error.Buffer);
    throw EPictureFileError(std::string("JPEG encoding failed: ") + error.Message);
  }
  jpeg_create_compress(&info);
  jpeg_mem_dest(&info, &error.Buffer, &error.Size);
  info.image_width = static_cast<JDIMENSION>(rgb.width());
  info.image_height = static_cast<JDIMENSION>(rgb.height());
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, Quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(rgb.constScanLine(static_cast<int>(info.next_scanline)));
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  // The size is final only after jpeg_finish_compress. The buffer comes from malloc and belongs to
  // the caller, so it is copied and then freed.
  std::vector<uint8_t> out(error.Buffer, error.Buffer + error.Size);
  std::free(error.Buffer);
  return out;
}

std::vector<uint8_t> EncodeBmp(const QImage& Image)
{
  if (Image.isNull())
    throw EPictureFileError("There is no picture to write as a bitmap");
  const QImage rgb = Image.convertToFormat(QImage::Format_RGB888);
  const uint32_t w = static_cast<uint32_t>(rgb.width()), h = static_cast<uint32_t>(rgb.height());
  // Rounds the row length up to a multiple of 4: 5 pixels take 15 bytes, and (15 + 3) & ~3 gives
  // 16, one byte of padding. Two such rows make 32 bytes of data and a file of 86.
  const uint32_t stride = (w * 3 + 3) & ~3u;
  const uint32_t dataSize = stride * h;
  std::vector<uint8_t> out;
  out.reserve(54 + dataSize);
  out.push_back('B');
  out.push_back('M');
  PutLE(out, 54 + dataSize, 4);
  PutLE(out, 0, 4);
  PutLE(out, 54, 4);
  PutLE(out, 40, 4);
  PutLE(out, w, 4);
  PutLE(out, h, 4);
  PutLE(out, 1, 2);
  PutLE(out, 24, 2);
  PutLE(out, 0, 4); // uncompressed
  PutLE(out, dataSize, 4);
  PutLE(out, 0, 4); // no resolution
  PutLE(out, 0, 4);
  PutLE(out, 0, 4);
  PutLE(out, 0, 4);
  // The test comes before the decrement, so the unsigned y runs from h - 1 down to 0 and stops
  // without wrapping into the body.
  for (uint32_t y = h; y-- > 0;) {
    const uint8_t* line = rgb.constScanLine(static_cast<int>(y));
    for (uint32_t x = 0; x < w; ++x) {
      out.push_back(line[x * 3 + 2]);
      out.push_back(line[x * 3 + 1]);
      out.push_back(line[x * 3]);
    }
    for (uint32_t p = w * 3; p < stride; ++p)
      out.push_back(0);
  }
  return out;
}

std::vector<uint8_t> EncodePng(const QImage& Image)
{
  if (Image.isNull())
    throw EPictureFileError("There is no picture to write as PNG");
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!Image.save(&buffer, "PNG"))
    throw EPictureFileError("PNG encoding failed");
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}
