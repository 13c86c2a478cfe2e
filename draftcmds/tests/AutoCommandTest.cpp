// The automatic sub-command of the window, driven by scripted events.
#include "draftcmds/tests/EngineTestSupport.h"
