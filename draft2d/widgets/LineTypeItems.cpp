/*
 * Paints the rows of a line-type list from the row number alone, which is why the list's strings
 * can stay empty. A row is mapped to its line type, the sample image of that type is loaded from
 * the Qt resources, its black pixels are recoloured, and the focus frame and name go on top.
 * DrawLineTypeItem applies the same mapping to the colour table and leaves the painting to
 * DrawLineType.
 */
#include "draft2d/widgets/LineTypeItems.h"

#include "draft2d/base/DraftRecords.h"
#include "widgets/QtText.h"

#include <QPainter>
#include <QRect>

namespace {

QColor ToQColor(TColor C)
{
  // Red sits in the low byte, so 0x0000FF becomes QColor(255, 0, 0); bits above the 24th are
  // dropped.
  return QColor(int(C & 0xFF), int((C >> 8) & 0xFF), int((C >> 16) & 0xFF));
}

} // namespace

// Outside the namespace: the macro declares the resource's initialiser.
static void InitResources()
{
  Q_INIT_RESOURCE(LineTypes);
}

QImage LoadLineTypeBitmap(int K)
{
  if (K < 0 || K > 9)
    return {};
  InitResources();
  return QImage(QString(":/linetypes/TL%1").arg(K));
}

void InitLineTypeItems(QStringList& Strings)
{
  Strings.clear();
  for (int i = 0; i < 10; ++i)
    Strings.append(QString());
}

void DrawLineType(QPainter& Canvas, int N, const QRect& Rect, TColor Color, bool ShowName, bool Focused)
{
  if (N < 0 || N > 9)
    return;
  Canvas.fillRect(Rect, Canvas.brush());
  // Row 0 shows type 1, row 8 type 9 and row 9 type 0.
  const int k = N == 9 ? 0 : N + 1;
  const QImage bitmap = LoadLineTypeBitmap(k);
  if (!bitmap.isNull()) {
    // The black pixels take the colour; the rest stays as filled.
    QImage sample(bitmap.size(), QImage::Format_ARGB32);
    // A new QImage has undefined pixels, so they are cleared before only the black ones are set.
    sample.fill(Qt::transparent);
    const QColor c = ToQColor(Color);
    for (int y = 0; y < bitmap.height(); ++y)
      for (int x = 0; x < bitmap.width(); ++x)
        if ((bitmap.pixel(x, y) & 0xFFFFFF) == 0)
          sample.setPixelColor(x, y, c);
    Canvas.drawImage(Rect.left() + 4, Rect.top() + (Rect.height() - bitmap.height()) / 2, sample);
  }
  if (Focused) {
    Canvas.save();
    Canvas.setPen(QPen(Qt::black, 1, Qt::DotLine));
    Canvas.setBrush(Qt::NoBrush);
    // A one-pixel outline reaches one pixel past the rectangle's width and height, hence the
    // shrink by one.
    Canvas.drawRect(Rect.adjusted(0, 0, -1, -1));
    Canvas.restore();
  }
  if (ShowName) {
    const auto names = FillLineTypeNames();
    // The 24 pixels are the 4 left of the sample plus a gap of 20.
    Canvas.drawText(QRect(Rect.left() + bitmap.width() + 24, Rect.top(), Rect.width(), Rect.height()),
                    Qt::AlignLeft | Qt::AlignVCenter, ToQt(names[size_t(k)]));
  }
}

void DrawLineTypeItem(QPainter& Canvas, int N, const QRect& Rect, const std::array<TPColor, LineColorTableSize>& Colors,
                      bool ShowName, bool Focused)
{
  if (N < 0 || N > 9)
    return;
  DrawLineType(Canvas, N, Rect, Colors[size_t(N == 9 ? 0 : N + 1)].Color, ShowName, Focused);
}
