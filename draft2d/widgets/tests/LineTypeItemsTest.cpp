// The samples of the line types and the item bodies of line-type lists.
#include "draft2d/widgets/LineTypeItems.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// The mask drops the alpha byte, so 0 matches opaque black and 0xFFFFFF opaque white.
int Count(const QImage& Img, QRgb Colour)
{
  int n = 0;
  for (int y = 0; y < Img.height(); ++y)
    for (int x = 0; x < Img.width(); ++x)
      n += (Img.pixel(x, y) & 0xFFFFFF) == (Colour & 0xFFFFFF);
  return n;
}

TEST(LineTypeItemsTest, TenSamplesOfNinetyByFourteenPixels)
{
  int previous = -1;
  for (int k = 0; k < 10; ++k) {
    SCOPED_TRACE(k);
    const QImage img = LoadLineTypeBitmap(k);
    ASSERT_FALSE(img.isNull());
    EXPECT_EQ(img.size(), QSize(90, 14));
    const int black = Count(img, 0);
    EXPECT_GT(black, 20);
    // Black and white together make up the 1260 pixels, so a sample has no third colour and no
    // smoothed edges.
    EXPECT_EQ(black + Count(img, 0xFFFFFF), 90 * 14);
    // Neighbouring samples must differ in their black count; samples further apart are not
    // compared.
    EXPECT_NE(black, previous);
    previous = black;
  }
  // Thick solid holds three rows of the thin one; dashes hold fewer than solid.
  EXPECT_EQ(Count(LoadLineTypeBitmap(1), 0), 3 * Count(LoadLineTypeBitmap(2), 0));
  EXPECT_LT(Count(LoadLineTypeBitmap(3), 0), Count(LoadLineTypeBitmap(2), 0));
  // Numbers outside 0..9 give a null image, which a caller can test for.
  EXPECT_TRUE(LoadLineTypeBitmap(10).isNull());
  EXPECT_TRUE(LoadLineTypeBitmap(-1).isNull());
}

TEST(LineTypeItemsTest, ItemNShowsTheNextLineTypeInItsColourAndTheAuxiliaryLast)
{
  // Each line type gets its own shade of red, so the colour found on the canvas tells which type
  // was drawn: item 0 shows type 1 in red 32, item 9 shows type 0 in red 16.
  std::array<TPColor, LineColorTableSize> colours{};
  for (int i = 0; i < LineColorTableSize; ++i)
    colours[size_t(i)].Color = TColor(0x10 * (i + 1)); // red 16, 32, ...
  for (int n = 0; n < 10; ++n) {
    SCOPED_TRACE(n);
    QImage canvas(120, 20, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter p(&canvas);
    p.setBrush(Qt::white);
    DrawLineTypeItem(p, n, QRect(0, 0, 120, 20), colours, false, false);
    p.end();
    const int k = n == 9 ? 0 : n + 1;
    const QRgb colour = qRgb(0x10 * (k + 1), 0, 0);
    // The black pixels of the sample take the colour one for one, so the counts agree.
    EXPECT_EQ(Count(canvas, colour), Count(LoadLineTypeBitmap(k), 0));
    // 4 pixels from the left, centred: rows 3..16.
    EXPECT_EQ(Count(canvas.copy(0, 0, 4, 20), colour), 0);
    EXPECT_EQ(Count(canvas.copy(0, 0, 120, 3), colour), 0);
  }
  QImage canvas(120, 20, QImage::Format_RGB32);
  canvas.fill(Qt::white);
  QPainter p(&canvas);
  // Ten is one past the last item; even with both flags set the 2400 pixels stay white.
  DrawLineType(p, 10, QRect(0, 0, 120, 20), 0, true, true);
  p.end();
  EXPECT_EQ(Count(canvas, 0xFFFFFF), 120 * 20) << "other N draw nothing";
}

TEST(LineTypeItemsTest, TenEmptyItems)
{
  // The list starts with an entry of its own, which must be gone afterwards.
  QStringList items{"x"};
  InitLineTypeItems(items);
  EXPECT_EQ(items, QStringList(10, QString()));
}

} // namespace
