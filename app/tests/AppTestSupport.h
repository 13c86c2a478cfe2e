// The one application object of the program's tests, and a private folder per test.
#pragma once

#include <QTemporaryDir>

class QApplication;

QApplication& TestApplication();

// A first base of fixtures whose members are widgets: the application comes first.
class TWithApplication {
protected:
  TWithApplication() { TestApplication(); }
};
