// The parts of the program's composition kept apart from the 3D side: the drafting
// commands and the 3D view declare input states of the same names, so no file may
// include both.
#pragma once

#include <string>
#include <vector>

class T2DEditor;
class TCommandEngine;
class TPriceBaseContext;

// The drafting services, the estimate lists reader on PriceBase and the furniture
// record readers of sheets; RemoveDraftingSeams empties them again.
void InstallDraftingSeams(TPriceBaseContext& PriceBase);
void RemoveDraftingSeams();
// The entries of those tables left empty, and of Engine's dialogs when given.
void AppendEmptyDraftingSeams(std::vector<std::string>& Missing, const TCommandEngine* Engine);
