// Fills the table through which the 3D document windows reach the editors, the
// measuring command, the error-check window, the joint updater, the elastic section,
// the furniture chooser and the converter of 2D sheets of the program. Part of the
// program's composition (Composition.h), before any window exists; the table is emptied
// again when the composition goes.
#pragma once

class TFastenerSelectorContext;

// Context is the composition's and must outlive the filled table.
void InstallWindow3DServices(TFastenerSelectorContext& Context);
void RemoveWindow3DServices();
