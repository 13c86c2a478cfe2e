/*
 * Lays out and paints a check box with a word-wrapped caption. CaptionRect and CaptionFlags are
 * shared by measuring and painting, so the lines break at the same places in both; change them
 * together. The style draws the box without text, and the caption is drawn separately beside it.
 */
#include "widgets/WrappingCheckBox.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>

namespace {

constexpr int CaptionFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap | Qt::TextShowMnemonic;

} // namespace

TWrappingCheckBox::TWrappingCheckBox(const QString& Text, QWidget* Parent) : QCheckBox(Text, Parent)
{
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  // Without this flag in the policy, layouts would not ask heightForWidth and wrapped lines could
  // be cut off.
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

int TWrappingCheckBox::IndicatorWidth() const
{
  return style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this) +
         style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, this);
}

int TWrappingCheckBox::IndicatorHeight() const
{
  return style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, this);
}

QRect TWrappingCheckBox::CaptionRect(int Width) const
{
  const int left = IndicatorWidth();
  // At least one pixel wide even when the widget is narrower than the box, and tall enough that
  // the height does not limit the measured text.
  return QRect(left, 0, std::max(Width - left, 1), QWIDGETSIZE_MAX / 2);
}

QSize TWrappingCheckBox::minimumSizeHint() const
{
  // The longest word on a line of its own.
  int widest = 0;
  for (const QString& word : text().split(' ', Qt::SkipEmptyParts))
    widest = std::max(widest, fontMetrics().horizontalAdvance(word));
  // Example: with 20 pixels for the box and its gap and a longest word of 60, the width is 82. An
  // empty caption leaves 22.
  const int width = IndicatorWidth() + widest + 2;
  return {width, heightForWidth(width)};
}

QSize TWrappingCheckBox::sizeHint() const { return minimumSizeHint(); }

int TWrappingCheckBox::heightForWidth(int Width) const
{
  const QRect text = fontMetrics().boundingRect(CaptionRect(Width), CaptionFlags, this->text());
  // The taller of box and caption decides. Example: a caption of 48 beside a box of 13 gives 50;
  // with an empty caption the box gives 15.
  return std::max(IndicatorHeight(), text.height()) + 2;
}

void TWrappingCheckBox::paintEvent(QPaintEvent*)
{
  QPainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  // The style would otherwise draw the caption too, on a single line under the wrapped one.
  option.text.clear();
  // The box alone, centred on the caption's first line.
  const int lineHeight = std::max(fontMetrics().height(), IndicatorHeight());
  // Example: a line of 16 and a box of 13 give a strip 18 high, even if the widget is 50 high; a
  // widget lower than the strip limits it.
  option.rect = QRect(0, 0, IndicatorWidth(), std::min(height(), lineHeight + 2));
  style()->drawControl(QStyle::CE_CheckBox, &option, &painter, this);
  QRect caption = CaptionRect(width());
  // The measuring rectangle is far taller than the widget, and vertical centring in it would put
  // the caption out of sight.
  caption.setHeight(height());
  style()->drawItemText(&painter, caption, CaptionFlags, palette(), isEnabled(), text(), QPalette::WindowText);
}

bool TWrappingCheckBox::hitButton(const QPoint& Pos) const { return rect().contains(Pos); }
