// The whole table of what the elements ask of the drafting commands and of the
// furniture of drawings: start-up code installs it once (InstallDraftServices) before
// any drawing is read, so that hatches, splines, dimensions, signs and panel blocks
// are drawn, rebuilt and rescaled alike in windows, previews and workers.
#pragma once

#include "draft2d/model/DraftServices.h"

TDraftServices DraftingServices();
