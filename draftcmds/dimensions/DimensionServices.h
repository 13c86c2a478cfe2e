// The entries of the drafting services table that the dimension builder fills: the
// element model measures a dimension's texts and rewrites its linear lines through
// them when it transforms or stretches a dimension.
#pragma once

#include "draft2d/model/DraftServices.h"

void AddDimensionServices(TDraftServices& Services);
