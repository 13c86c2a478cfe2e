// The owner-drawn line-type lists: the ten samples "TL0" to "TL9" (black pixels for
// the line) and the item bodies of lists that show them, item N showing line type
// (N + 1) mod 10 so that the auxiliary type 0 comes last.
#pragma once

#include "settings/DraftingState.h"

#include <QImage>
#include <QStringList>

#include <array>

class QPainter;
class QRect;

// The sample of line type K (0..9); a null image for other K.
QImage LoadLineTypeBitmap(int K);
// Ten empty items.
void InitLineTypeItems(QStringList& Strings);
// Fills Rect with the painter's brush and draws the sample of item N (0..9) in Color,
// 4 pixels from the left and centred in height; the focus frame when Focused, the
// name of the line type beside it when ShowName. Other N draw nothing.
void DrawLineType(QPainter& Canvas, int N, const QRect& Rect, TColor Color, bool ShowName, bool Focused);
// DrawLineType in the colour of the item's line type from Colors (entry 0 for item 9).
void DrawLineTypeItem(QPainter& Canvas, int N, const QRect& Rect, const std::array<TPColor, LineColorTableSize>& Colors,
                      bool ShowName, bool Focused);
