// A fragment file read straight into a plane contour, as the drawer maker reads its
// edge-band, cut and profile contours.
#pragma once

#include "draft2d/base/DraftRecords.h"
#include "geometry/ElemList2D.h"

#include <string>

class TOblBufer;

// Reads the fragment file in an editor context of its own and appends its lines,
// circles and arcs (blocks and the like flattened; with MainLinesOnly only those of
// line type 1) to Contour, moved so that the fragment's base point is the origin.
// False when the file cannot be read: Contour is then unchanged, and the reader's
// message (if any) is left in PendingMessage of the calling context. Contour must own
// its elements (EDraft2DError otherwise). Texts are measured while they are read: a
// fragment holding one raises EDraft2DError when neither the caller has a text
// renderer nor the application's font system runs. The caller's documents and
// selection are not touched.
bool ReadFrgToElemList(const std::string& FileName, T2DElemList& Contour, bool MainLinesOnly);

// The lines, circles and arcs of Obl (as ReadFrgToElemList takes them) appended to
// Contour, which must own its elements, moved so that Base is the origin.
void AppendElemListAboutBase(const TOblBufer& Obl, const Pnt& Base, T2DElemList& Contour, bool MainLinesOnly);
