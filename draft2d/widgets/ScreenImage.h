// The picture of a rectangle of the 2D window saved as a BMP or JPEG file.
#pragma once

#include <string>

class TOblOkn;

// Draws AOblOkn (layer 0 of every view left out) into a picture of Width by Height
// pixels with the current view transform, copies the rectangle between KomPnt[1] and
// KomPnt[2] to the picture's top-left corner and saves it by the extension: ".bmp",
// ".jpg" or ".jpeg"; other extensions save nothing. Nothing while DialogActive is set.
// Raises EDraft2DError naming the file when it cannot be written.
void SaveScreenImage(const std::string& FileName, TOblOkn& AOblOkn, int Width, int Height);
