#include "app/BoxFastenerChooser.h"

#include "fastenerlib/widgets/FastenerSelector.h"

TParamFastener* TBrowserFastenerChooser::ChooseParamFastener(std::string& ActiveFastener, TParamFastFilter Filter)
{
  return TFrmFastenerSelector::ChooseParamFastener(*FContext, ActiveFastener, Filter);
}
