// The widget application the offscreen widget tests of the view need, made once.
#pragma once

#include <QApplication>

inline void EnsureWidgetApplication()
{
  static int argc = 1;
  static char name[] = "view3d_print_tests";
  static char* argv[] = {name, nullptr};
  if (!QCoreApplication::instance())
    new QApplication(argc, argv);
}
