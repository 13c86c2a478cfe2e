// One application object for the control tests.
#pragma once

#include <QApplication>

inline void EnsureQtApplication()
{
  static int argc = 1;
  static char name[] = "fastenerlib_widgets_tests";
  static char* argv[] = {name, nullptr};
  if (!QApplication::instance())
    new QApplication(argc, argv);
}
