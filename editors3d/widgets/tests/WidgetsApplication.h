// The application object of the widget tests: a QApplication, made before anything
// makes a plainer one.
#pragma once

#include <QApplication>

inline void EnsureWidgetsApplication()
{
  static int argc = 1;
  static char name[] = "editors3d_widgets_tests";
  static char* argv[] = {name, nullptr};
  if (!QCoreApplication::instance())
    new QApplication(argc, argv);
}
