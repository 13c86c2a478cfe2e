// Fills the table through which the 3D document windows reach the editors, the
// measuring command, the error-check window, the joint updater, the elastic section,
// the furniture chooser and the converter of 2D sheets of the program (with the readers
// of the sheets' furniture records). Called once when the main form starts, before
// any window exists; the table is emptied again when the main form goes.
#pragma once

class TFastenerSelectorContext;

// Context is the main form's own and must outlive the filled table.
void InstallWindow3DServices(TFastenerSelectorContext& Context);
void RemoveWindow3DServices();
