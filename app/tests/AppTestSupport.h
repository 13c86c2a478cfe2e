// The one application object of the program's tests, and a private folder per test.
#pragma once

#include <QTemporaryDir>

#include <memory>

class QApplication;
class QTimer;

QApplication& TestApplication();

// A first base of fixtures whose members are widgets: the application comes first.
class TWithApplication {
protected:
  TWithApplication() { TestApplication(); }
};

// Closes a modal window that opens once the event loop runs, so that a test that
// expects none fails instead of waiting for a user.
class TUnexpectedModalCloser {
public:
  TUnexpectedModalCloser();
  ~TUnexpectedModalCloser();
  // Stops watching; whether a window was closed.
  bool Stop();

private:
  std::unique_ptr<QTimer> FTimer;
  bool FClosed = false;
};
