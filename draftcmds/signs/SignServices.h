// The entries of the drafting services table that the special-sign builders fill:
// the element model rebuilds and mirrors signs through them, the furniture blocks
// make their edge-band marks and position callouts with them.
#pragma once

#include "draft2d/model/DraftServices.h"

void AddSignServices(TDraftServices& Services);
