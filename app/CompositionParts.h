// The parts of the program's composition kept apart from the 3D side: the drafting
// commands and the 3D view declare input states of the same names, so no file may
// include both.
#pragma once

#include <memory>
#include <string>
#include <vector>

class T2DEditor;
class TCommandEngine;
struct TDraftServices;
class TPriceBaseContext;

// The estimate lists reader on PriceBase and the furniture record readers of sheets;
// RemoveDraftingSeams empties them again. The answer is the program's table of drafting
// services, for the editors the composition makes.
std::shared_ptr<const TDraftServices> InstallDraftingSeams(TPriceBaseContext& PriceBase);
void RemoveDraftingSeams();
// The entries of those tables left empty, and of Engine's dialogs and its editor's
// drafting services when given.
void AppendEmptyDraftingSeams(std::vector<std::string>& Missing, const TCommandEngine* Engine);
