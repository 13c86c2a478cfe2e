/*
 * Connects the drawer code to the fastener library: one function opens the library's selector on
 * the stored context, the other supplies a converter for legacy entries.
 */
#include "app/BoxFastenerChooser.h"

#include "fastenerlib/FastenerImport.h"
#include "fastenerlib/widgets/FastenerSelector.h"
#include "furniture/ParamFastener.h"

TParamFastener* TBrowserFastenerChooser::ChooseParamFastener(std::string& ActiveFastener, TParamFastFilter Filter)
{
  return TFrmFastenerSelector::ChooseParamFastener(*FContext, ActiveFastener, Filter);
}

TLegacyFastenerConverter LegacyFastenerConverter()
{
  // Captures nothing, so the converter stays usable after this call returns.
  return [](const TLegacyFastenerEntry& Entry) {
    TParamKrepej krepej(Entry.Type);
    krepej.imj = Entry.Name;
    krepej.kod = Entry.Code;
    krepej.MasParam = Entry.Values;
    return TFastenerImporter::ConvertParamFastener(krepej);
  };
}
