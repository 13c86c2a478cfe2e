// The whole table of what the elements ask of the drafting commands and of the
// furniture of drawings: the program's composition and the workbench give a copy to
// every editor they make, so that hatches, splines, dimensions, signs and panel blocks
// are drawn, rebuilt and rescaled alike in windows, previews and workers.
#pragma once

#include "draft2d/model/DraftServices.h"

TDraftServices DraftingServices();
