#include "widgets/WheelWithFocus.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

// A frame taller than its scroll area, with a count list, a number box and a slider
// at its top and an edit that holds the focus.
struct TScrolledFrame {
  TScrolledFrame()
  {
    Area.resize(300, 200);
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    Count = new QComboBox(content);
    Count->addItems({"0", "1", "2", "3", "4"});
    Count->setCurrentIndex(2);
    Number = new QSpinBox(content);
    Number->setValue(5);
    Slider = new QSlider(Qt::Horizontal, content);
    Slider->setValue(50);
    Edit = new QLineEdit(content);
    for (QWidget* w : {static_cast<QWidget*>(Count), static_cast<QWidget*>(Number), static_cast<QWidget*>(Slider),
                       static_cast<QWidget*>(Edit)})
      layout->addWidget(w);
    layout->addSpacing(2000);
    Area.setWidget(content);
    Area.setWidgetResizable(true);
  }

  // A wheel turn over Control, one notch towards the user.
  static void Turn(QWidget* Control)
  {
    const QPointF at = QRectF(Control->rect()).center();
    QWheelEvent wheel(at, Control->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(Control, &wheel);
  }

  QScrollArea Area;
  QComboBox* Count;
  QSpinBox* Number;
  QSlider* Slider;
  QLineEdit* Edit;
};

} // namespace

TEST(WheelWithFocus, AnUnfocusedControlLeavesItsValueAndTheFrameScrolls)
{
  TScrolledFrame frame;
  TakeWheelOnlyWithFocus(&frame.Area);
  TakeWheelOnlyWithFocus(&frame.Area); // twice: each control still takes one turn once
  frame.Area.show();
  frame.Area.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&frame.Area));
  frame.Edit->setFocus();
  ASSERT_TRUE(frame.Edit->hasFocus());

  QScrollBar* bar = frame.Area.verticalScrollBar();
  int scrolled = bar->value();
  for (QWidget* control : {static_cast<QWidget*>(frame.Count), static_cast<QWidget*>(frame.Number),
                           static_cast<QWidget*>(frame.Slider)}) {
    SCOPED_TRACE(control->metaObject()->className());
    TScrolledFrame::Turn(control);
    EXPECT_GT(bar->value(), scrolled) << "the wheel scrolls the frame";
    scrolled = bar->value();
    EXPECT_FALSE(control->hasFocus()) << "the wheel gives no focus";
    bar->setValue(0);
    scrolled = 0;
  }
  EXPECT_EQ(2, frame.Count->currentIndex());
  EXPECT_EQ(5, frame.Number->value());
  EXPECT_EQ(50, frame.Slider->value());

  // With the focus the control takes the wheel as before.
  frame.Count->setFocus();
  ASSERT_TRUE(frame.Count->hasFocus());
  TScrolledFrame::Turn(frame.Count);
  EXPECT_EQ(3, frame.Count->currentIndex());
  frame.Number->setFocus();
  TScrolledFrame::Turn(frame.Number);
  EXPECT_EQ(4, frame.Number->value());
  EXPECT_EQ(0, bar->value());
}
