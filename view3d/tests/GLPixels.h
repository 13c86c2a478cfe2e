// Reading back pixels of the bound framebuffer in tests: window rows from the top, colours
// compared per channel, as llvmpipe may smooth edges by a few steps.
#pragma once

#include "platform/Color.h"
#include "view3d/GLEntryPoints.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

// The colour of pixel (x, y), y counted from the top of a framebuffer Height rows high.
inline TColor ReadPixel(const TGLEntryPoints& GL, int Height, int x, int y)
{
  uint8_t rgba[4] = {};
  GL.glFinish();
  GL.glReadPixels(x, Height - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  return RgbColor(rgba[0], rgba[1], rgba[2]);
}

// The depth value of pixel (x, y), 0..1.
inline float ReadDepth(const TGLEntryPoints& GL, int Height, int x, int y)
{
  float depth = -1;
  GL.glFinish();
  GL.glReadPixels(x, Height - 1 - y, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
  return depth;
}

// The largest difference of one channel.
inline int ColorDistance(TColor a, TColor b)
{
  int d = 0;
  for (int shift = 0; shift < 24; shift += 8)
    d = std::max(d, std::abs(((a >> shift) & 0xFF) - ((b >> shift) & 0xFF)));
  return d;
}
