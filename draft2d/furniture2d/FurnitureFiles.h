// The furniture records of fragment and sheet files: panel blocks in their current and
// old layouts with the lists that follow them (outlines, fasteners with their holes
// and values, edge bands, materials, grooves, plastics, extra parameters), furniture
// items and assemblies; and the helpers of reading old files.
#pragma once

#include "draft2d/files/FurnitureRecords.h"
#include "draft2d/furniture2d/PanelBlock.h"

#include <string>

class TOblOkn;

// Record sizes of the layouts.
inline constexpr int64_t PanelRecordSize = 141;
inline constexpr int64_t OldPanelRecordSize = 357;
inline constexpr int64_t FastenerRecordSize = 361;
inline constexpr int64_t OldFastenerRecordSize = 77;
inline constexpr int64_t GrooveRecordSize = 312;
// A furniture item may carry at most this many values, a fastener 1 to 20 (the extra
// parameters' limit is the file seam's).
inline constexpr int MaxFastenerValues = 20;
// A panel whose outline list would give its 3D model more chords of arcs and circles
// than this is a structure error of the file: every chord becomes a face of the model
// its drawings and hidden lines are made of. A whole circle of radius 4e9 stays below.
inline constexpr long long MaxPanelOutlineChords = 200000;

void ReadPanelRecord(IFurnitureRecordInput& In, int32_t Count, TOblBufer& Target);
void ReadFurnitureItemRecord(IFurnitureRecordInput& In, int32_t Count, TOblBufer& Target);
void ReadAssemblyRecord(IFurnitureRecordInput& In, int32_t Count, TOblBufer& Target);

// Installs the readers of records 20, 22 and 30 and the post-load steps (renumbering
// and relinking) in the file reader. Start-up code calls it once, before any document
// is read.
void InstallFurnitureFileReaders();

// The display names of the fasteners of the five old lists, for files below version 70.
void MakeOldKrepNames(TBlockM& B, int Version);
// The symbol of a hinge from its values, into its drawing at tp2 turned by ugol.
void MakePetliDraw(TKrepeg& K);
// The outline buffer of the panel's type gets the rectangle of its size at its
// projected position.
void MakeRectKontur(TBlockM& B, TColor a, bool b);
// Every visible panel of the document's views and layers from 1 (inside blocks and
// assemblies too) rebuilt, and those of layers told their owner.
void RelinkPanelsOkn(TOblOkn* Okn);
