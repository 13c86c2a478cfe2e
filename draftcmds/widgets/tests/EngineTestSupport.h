// The real command engine on a real 2D window offscreen, what the host posted run by
// Qt's event loop.
#pragma once

#include "draft2d/widgets/tests/WindowTestSupport.h"
#include "draftcmds/tests/EngineFixture.h"

using TEngineTest = TEngineTestOn<TWindowTest>;
using TPanelEngineTest = TPanelEngineTestOn<TWindowTest>;
