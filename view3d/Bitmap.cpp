/*
 * Reads a picture file whole into memory and decodes it there; the held image is replaced only
 * after a decode succeeds.
 */
#include "view3d/Bitmap.h"

#include <fstream>
#include <iterator>
#include <vector>

bool TBitmap::LoadFromFile(const std::string& FileName)
{
  std::ifstream in(FileName, std::ios::binary);
  if (!in)
    return false;
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad())
    return false;
  return LoadFromData(bytes.data(), bytes.size());
}

bool TBitmap::LoadFromData(const void* Data, size_t Size)
{
  QImage img;
  // The decoder takes an int length, so larger sizes stop before the cast.
  if (Size == 0 || Size > static_cast<size_t>(INT32_MAX) ||
      !img.loadFromData(static_cast<const uchar*>(Data), static_cast<int>(Size)))
    return false;
  FImage = std::move(img);
  return true;
}
