// Where a picture box draws its picture: fitting, zoom by the wheel about the
// pointer, and panning by dragging.
#pragma once

#include "platform/Point.h"

class TPictureZoom {
public:
  double ZoomKoef = 1.0;
  double KoefTransfocation = 0.6;
  double MinScale = 0;
  TPoint Offset;

  // Fits the picture into the box with a 2-pixel margin and centres it; a picture
  // of at most 4 pixels either way is shown at scale 1 from the corner.
  void ShowAll(int boxWidth, int boxHeight, int pictureWidth, int pictureHeight);
  // One wheel step (delta below 1: towards the user, zoom out) about pointer; zoom
  // is kept between the fitting scale and 7 times it; below it the picture is fitted.
  void Wheel(int delta, TPoint pointer, int boxWidth, int boxHeight, int pictureWidth, int pictureHeight);
  // Moves the picture by the pointer's way from from to to.
  void Pan(TPoint from, TPoint to);
  // The rectangle the picture is stretched into: left, top, width, height.
  void PictureRect(int pictureWidth, int pictureHeight, int& left, int& top, int& width, int& height) const;
};
