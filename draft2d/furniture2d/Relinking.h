// After a file is read: unique panel and fastener numbers, the links between the two
// halves of a fastener that joins two panels, and the fasteners of old files turned
// into those of the current model. The selection uses the same links to cut loose the
// fasteners that join a selected panel to an unselected one.
#pragma once

#include <cstdint>

class TBlockM;
class TOblBufer;
class TOblOkn;

// Panels of equal numbers get new ones above the largest (NomPa follows); fasteners are
// numbered from Next + 1, the two halves of a joint keeping one number. Next ends as
// the last number given. Old files (below version 70) number their five old lists.
void RenumberPanelsAndFasteners(TOblOkn& Okn, int32_t& Next, int Version);
// Every fastener learns the panels it joins (MasP, its own first) from the fasteners
// of the same number; with Old the old fastener lists are turned into current ones.
void LinkFastenersAfterLoad(bool Old, TOblOkn& Okn, int Version);
void LinkFastenersAfterLoad(bool Old, TOblBufer& List, int Version);
// The five old fastener lists of P as fasteners of the current model, with holes.
void RebuildOldFasteners(TBlockM& P, int Version);
// For the selected panels: a fastener whose mate lies in an unselected panel of the
// current view is removed (DeleteJoined) or marked NotOtw.
void UpdateSelectedPanels(bool DeleteJoined);
