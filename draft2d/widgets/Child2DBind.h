// What the 2D window's own files share: the shift state of Qt's events.
#pragma once

#include "draft2d/widgets/Child2D.h"

#include <Qt>

// The shift state of a Qt event.
inline TShiftState ShiftOf(Qt::KeyboardModifiers M, Qt::MouseButtons B)
{
  TShiftState s = 0;
  if (M & Qt::ShiftModifier)
    s |= ssShift;
  if (M & Qt::AltModifier)
    s |= ssAlt;
  if (M & Qt::ControlModifier)
    s |= ssCtrl;
  if (B & Qt::LeftButton)
    s |= ssLeft;
  if (B & Qt::RightButton)
    s |= ssRight;
  if (B & Qt::MiddleButton)
    s |= ssMiddle;
  return s;
}
