// The name a parametric fastener is shown by: its own, or the sizes of a hole without one.
#pragma once

#include <string>

class TParamFastener;

// The name; for an unnamed blind hole "d" + "x" + "h", for an unnamed through hole "d",
// each with the settings' decimals; empty otherwise and for nil.
std::string ParamFastDisplayName(const TParamFastener* Fastener);
