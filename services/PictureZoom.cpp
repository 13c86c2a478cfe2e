#include "services/PictureZoom.h"

#include <algorithm>
#include <cmath>

namespace {

int RoundInt(double value)
{
  return static_cast<int>(std::nearbyint(value));
}

} // namespace

void TPictureZoom::ShowAll(int boxWidth, int boxHeight, int pictureWidth, int pictureHeight)
{
  ZoomKoef = 1.0;
  Offset = {0, 0};
  if (pictureWidth > 4 && pictureHeight > 4) {
    const double scale = std::min(static_cast<double>(boxWidth - 4) / pictureWidth,
                                  static_cast<double>(boxHeight - 4) / pictureHeight);
    ZoomKoef = MinScale = scale;
    Offset = {RoundInt(boxWidth / 2.0 - pictureWidth * scale / 2), RoundInt(boxHeight / 2.0 - pictureHeight * scale / 2)};
  } else {
    // Shown unscaled, so the zoom range is about scale 1 rather than empty.
    MinScale = 1.0;
  }
}

void TPictureZoom::Wheel(int delta, TPoint pointer, int boxWidth, int boxHeight, int pictureWidth, int pictureHeight)
{
  double scale = delta < 1 ? ZoomKoef * KoefTransfocation : ZoomKoef / KoefTransfocation;
  if (scale < MinScale + 1e-10) {
    ShowAll(boxWidth, boxHeight, pictureWidth, pictureHeight);
    return;
  }
  scale = std::min(scale, 7 * MinScale);
  const double f = scale / ZoomKoef;
  Offset = {RoundInt(pointer.X - (pointer.X - Offset.X) * f), RoundInt(pointer.Y - (pointer.Y - Offset.Y) * f)};
  ZoomKoef = scale;
}

void TPictureZoom::Pan(TPoint from, TPoint to)
{
  Offset.X += to.X - from.X;
  Offset.Y += to.Y - from.Y;
}

void TPictureZoom::PictureRect(int pictureWidth, int pictureHeight, int& left, int& top, int& width,
                               int& height) const
{
  left = Offset.X;
  top = Offset.Y;
  width = RoundInt(pictureWidth * ZoomKoef);
  height = RoundInt(pictureHeight * ZoomKoef);
}
