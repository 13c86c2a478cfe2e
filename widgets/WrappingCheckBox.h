// A check box whose caption breaks into lines at the width its layout gives it, so a
// long caption does not widen its window; the box asks for no more room across than
// its longest word needs.
#pragma once

#include <QCheckBox>

class TWrappingCheckBox : public QCheckBox {
  Q_OBJECT

public:
  explicit TWrappingCheckBox(const QString& Text, QWidget* Parent = nullptr);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int Width) const override;

protected:
  void paintEvent(QPaintEvent* Event) override;
  // The caption takes clicks as well as the box.
  bool hitButton(const QPoint& Pos) const override;

private:
  // The room the box and its gap take before the caption.
  int IndicatorWidth() const;
  int IndicatorHeight() const;
  QRect CaptionRect(int Width) const;
};
