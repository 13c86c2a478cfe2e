// What the benches of the 2D window share: an offscreen application and a host that
// hands the window a panel (or none) and ignores everything else.
#pragma once

#include "widgets/ChildForm.h"

#include <QApplication>

#include <cstdlib>
#include <memory>

inline void StartOffscreenApplication()
{
  static int argc = 1;
  static char name[] = "bench";
  static char* argv[] = {name, nullptr};
  if (!std::getenv("QT_QPA_PLATFORM"))
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
  if (!QApplication::instance())
    new QApplication(argc, argv);
}

class TBenchHost : public TQuietMainForm {
public:
  explicit TBenchHost(std::shared_ptr<IDynParameters> Params = nullptr) : FParams(std::move(Params)) {}
  std::shared_ptr<IDynParameters> GetParams() override { return FParams; }

private:
  std::shared_ptr<IDynParameters> FParams;
};
