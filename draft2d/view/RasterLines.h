// The solid lines the raster canvas sets itself, pixel for pixel as the raster paint
// engine sets them: one-pixel lines stepped along their longer axis, wider ones filled
// as rectangles with square ends. A line is planned once (its rows and the fixed-point
// edges of each row) and then set row by row, so that many lines can be set band by
// band of rows: the rows of a band stay in the processor's cache while every line
// crossing it is set, where line after line across a large image would fetch a new
// cache line and page for every row.
#pragma once

#include <cstdint>
#include <vector>

struct TRasterTarget {
  uint32_t* Bits = nullptr;
  long long WordsPerLine = 0;
  int Width = 0;
  int Height = 0;
};

struct TRasterLine {
  enum TKind : uint8_t { Thin, Box, Slanted };
  TKind Kind = Thin;
  bool NotXor = false;
  uint32_t Colour = 0;  // 0x00RRGGBB
  // The rows the line may set.
  int Top = 0, Bottom = -1;

  // Thin: from (X, Y) N steps along x (AlongX) or y, the other coordinate in 16.16
  // fixed point from First by Step.
  bool AlongX = false;
  int X = 0, Y = 0, N = 0;
  long long First = 0, Step = 0;

  // Box: columns [Left, Right] of rows [Top, Bottom].
  int Left = 0, Right = -1;

  // Slanted: the rows of the left and right corners; the left and right edges above
  // them (Upper) and below (Lower), each as the x of its first row in 16.16 fixed point
  // (half a pixel in from the edge) and its step per row.
  int RowLeft = 0, RowRight = 0;
  long long LeftUpper = 0, LeftUpperStep = 0, RightUpper = 0, RightUpperStep = 0;
  long long LeftLower = 0, LeftLowerStep = 0, RightLower = 0, RightLowerStep = 0;
};

// The one-pixel line from A to B, both ends set; its ends within a pixel of the image.
TRasterLine PlanThinLine(int Ax, int Ay, int Bx, int By, uint32_t Colour, bool NotXor);
// The line of Width pixels from A to B (A != B) with square ends; false when an end
// lies so near the image's edges that the paint engine would clip it (the caller
// leaves such a line to the painter).
bool PlanWideLine(int Ax, int Ay, int Bx, int By, int Width, uint32_t Colour, int ImageWidth, int ImageHeight,
                  TRasterLine& Out);

// Sets the pixels of L on rows [First, Last] of the image (within it).
void SetLineRows(const TRasterLine& L, const TRasterTarget& T, int First, int Last);
// Sets the lines in order, band by band of rows.
void SetLines(const std::vector<TRasterLine>& Lines, const TRasterTarget& T);
