#pragma once

#include "geometry/Geometry2D.h"

class T2DElemList;

// Profiles of drawer guide rails drawn into a contour; X runs across the gap between box
// side and niche side, Y upwards from the lower edge of the box.
class TBoxDrawerGuideRails {
public:
  // The plain rail every box kind uses: Rect, grown 10 up and down with ADefault and
  // never below 0; nothing when it has no width or no height.
  static void MakeRailsRect(T2DElemList& Contour, const T2DRect& Rect, bool ADefault);
  // A rail running under the bottom: two closed outlines.
  static void MakeRailsBottom(T2DElemList& Contour, const T2DRect& Rect);
  // A side-mounted rail of an outer and an inner part, each with its mirror image.
  static void MakeRailsSide(T2DElemList& Contour, const T2DRect& Rect, bool ADefault);
};
