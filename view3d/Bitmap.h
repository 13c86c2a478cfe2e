// The picture type of the view's textures, backgrounds and previews, on QImage.
#pragma once

#include <QImage>

#include <string>

class TBitmap {
public:
  TBitmap() = default;
  explicit TBitmap(QImage AImage) : FImage(std::move(AImage)) {}
  TBitmap(int AWidth, int AHeight) : FImage(AWidth, AHeight, QImage::Format_RGB888) { FImage.fill(Qt::white); }

  int Width() const { return FImage.width(); }
  int Height() const { return FImage.height(); }
  bool Empty() const { return FImage.isNull(); }
  const QImage& Image() const { return FImage; }
  QImage& Image() { return FImage; }
  void Assign(const TBitmap& Source) { FImage = Source.FImage; }

  // A local file only: the bytes are read here and handed to the decoders as data, so a
  // name is never taken as a URL or a Qt resource. False when unreadable.
  bool LoadFromFile(const std::string& FileName);
  bool LoadFromData(const void* Data, size_t Size);

private:
  QImage FImage;
};
