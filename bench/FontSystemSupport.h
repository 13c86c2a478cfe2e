// Qt's font system, which the drafting font measures texts in, started once for a bench
// without a display.
#pragma once

#include <QGuiApplication>

#include <cstdlib>

namespace bench_support {

inline void StartFontSystem()
{
  static int argc = 1;
  static char name[] = "kandrivel_bench";
  static char* argv[] = {name, nullptr};
  if (!std::getenv("QT_QPA_PLATFORM"))
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
  if (!QGuiApplication::instance())
    new QGuiApplication(argc, argv);
}

} // namespace bench_support
