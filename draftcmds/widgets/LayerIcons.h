// The icons of the layer dialogs, "S1" to "S7" (made by tools/draw_layer_icons.py):
// 1 current, 2 visible, 3 invisible, 4 active, 5 inactive, 6 and 7 the buttons that
// make every inactive layer visible or invisible. White is their background, drawn
// transparent.
#pragma once

#include <QImage>

// Icon N (1 to 7); a null image for another N.
QImage LoadLayerIcon(int N);
// The icon with its white background transparent.
QImage LoadLayerIconTransparent(int N);
