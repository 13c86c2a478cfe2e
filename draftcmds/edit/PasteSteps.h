// Placing the elements of OblSelect (pasted, or read from a file) at entered points:
// one copy per point, turned by the command's angle and scaled by its factor, with the
// base point in P3. The commands that use these steps reset their step to 1 after each
// call, so that every entered point places one more copy until the user ends them.
#pragma once

#include "draft2d/base/DraftRecords.h"
#include "services/DynParameters.h"

#include <memory>

class TcmCommand;

// What a placing command hands the step: its panel fields and the image on the screen.
struct TPastePlacement {
  // The angle (degrees) and the scale factor the user types.
  std::shared_ptr<IDynFloat> Angle, Koef;
  // The image drawn: erased with exactly what drew it.
  Pnt Target;
  double Fi = 0;
  double Scale = 1;
  bool Shown = false;
  bool MarkerShown = false;
};

// Paste at points: the fields are enabled and a marker shows the base point.
void OperPasteOnPointDrawProc(TcmCommand& C, TPastePlacement& S, bool Log);
// Placing an element set read from a file; nothing happens until FileOpened.
void FragmentPasteNoExecDrawProc(TcmCommand& C, bool FileOpened, TPastePlacement& S, bool Log);
