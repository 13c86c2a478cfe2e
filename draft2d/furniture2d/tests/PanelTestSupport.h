// Panel blocks for the furniture tests.
#pragma once

#include "draft2d/elements/Primitives.h"
#include "draft2d/furniture2d/PanelBlock.h"

#include <memory>

// A panel of type Tip whose outline is the rectangle 0..W x 0..H, thickness Z.
inline std::unique_ptr<TBlockM> RectanglePanel(int Tip, double W, double H, double Z)
{
  auto b = std::make_unique<TBlockM>(Tip, TPColor{});
  TOblBufer* o = nullptr;
  b->Dai_KonturPaneli(o);
  if (o)
    AddRectangle(*o, TPColor{}, 1, Pnt{0, 0}, Pnt{W, H});
  b->X = W;
  b->Y = H;
  b->Z = Z;
  return b;
}

inline TOblBufer& OutlineOf(TBlockM& B)
{
  TOblBufer* o = nullptr;
  B.Dai_KonturPaneli(o);
  return *o;
}
