/*
 * Builds a chooser callback that records its calls, copies Next and must not outlive its
 * TFakeFastChooser.
 */
#include "app/tests/FrameTestSupport.h"

#include "furniture/ParamFastener.h"

TSelectFastFunc TFakeFastChooser::Func()
{
  return [this](const TParamFastener* Current, TFastKindSet Filter) -> std::unique_ptr<TParamFastener> {
    ++Calls;
    LastFilter = Filter;
    LastCurrent = Current;
    return Next ? Next->MakeCopy() : nullptr;
  };
}
