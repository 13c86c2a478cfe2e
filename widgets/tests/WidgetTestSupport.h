// Helpers of the widget tests: the application object, and actions on modal
// windows run from inside their event loop.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// Runs action on the modal window as soon as one is shown. A window still open
// ten seconds later is closed, so that a failing test cannot hang.
inline void WhenModal(std::function<void(QWidget*)> action)
{
  auto* timer = new QTimer;
  auto clock = std::make_shared<QElapsedTimer>();
  clock->start();
  QObject::connect(timer, &QTimer::timeout, [timer, action, clock] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || !modal->isVisible()) {
      if (clock->elapsed() > 10000) {
        timer->stop();
        timer->deleteLater();
        ADD_FAILURE() << "no modal window was shown";
      }
      return;
    }
    timer->stop();
    timer->deleteLater();
    const QPointer<QWidget> window = modal;
    action(modal);
    QTimer::singleShot(10000, [window] {
      if (window && window->isVisible()) {
        ADD_FAILURE() << "the modal window did not close";
        if (auto* dialog = qobject_cast<QDialog*>(window.data()))
          dialog->done(0);
      }
    });
  });
  timer->start(5);
}

// The button of a window whose text is text (without mnemonics), or nullptr.
inline QAbstractButton* ButtonWithText(QWidget* window, const QString& text)
{
  for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
    QString plain = b->text();
    plain.remove('&');
    if (plain == text)
      return b;
  }
  return nullptr;
}
