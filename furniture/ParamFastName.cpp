/*
 * Tries the stored name first, then the sizes by the definition's dynamic type, blind hole before
 * plain hole, and falls back to empty text.
 */
#include "furniture/ParamFastName.h"

#include "furniture/ParamFastenerKinds.h"
#include "settings/DigitsText.h"

std::string ParamFastDisplayName(const TParamFastener* Fastener)
{
  if (!Fastener)
    return {};
  if (!Fastener->Name().empty())
    return Fastener->Name();
  if (auto* blind = dynamic_cast<const TBlindHoleFastener*>(Fastener))
    return FloatToStrDigits(blind->d) + "x" + FloatToStrDigits(blind->h);
  if (auto* hole = dynamic_cast<const THoleFastener*>(Fastener))
    return FloatToStrDigits(hole->d);
  return {};
}
