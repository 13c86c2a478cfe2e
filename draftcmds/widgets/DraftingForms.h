// Every dialog of the drafting commands on the engine of one 2D window. The paste
// parameters dialog is not among them: it wraps the drawing generator's model-view
// frame, which that layer installs (InstallClipboardPasteParams).
#pragma once

class TCommandEngine;

void InstallDraftingForms(TCommandEngine& Engine);
