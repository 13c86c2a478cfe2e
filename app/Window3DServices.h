// Fills the table through which the 3D document windows reach the editors, the
// measuring command, the error-check window, the joint updater, the elastic section,
// the furniture chooser and the converter of 2D sheets of the program. Part of the
// program's composition (Composition.h), before any window exists; the table is emptied
// again when the composition goes.
#pragma once

#include <memory>

struct TDraftServices;
class TFastenerSelectorContext;

// Context is the composition's and must outlive the filled table; the sheets a 3D
// window reads without a 2D editor at hand are read with SheetServices.
void InstallWindow3DServices(TFastenerSelectorContext& Context, std::shared_ptr<const TDraftServices> SheetServices);
void RemoveWindow3DServices();
