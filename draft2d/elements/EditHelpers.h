// Operations on element buffers that the drafting commands, the selection, the blocks,
// the drawing window and the furniture panel blocks share: deleting highlighted or
// other elements with the blocks they empty, temporary hiding, total length, ordering
// loose elements into contours, the view of elements turned about an axis, and merging
// overlapping lines. Points compare with the tolerance of the current editor.
#pragma once

#include "draft2d/base/DraftRecords.h"

class TElement;
class TOblBufer;
class TOblWid;

// Walks backwards through Obl deleting highlighted elements; an unhighlighted block is
// searched recursively and removed when nothing is left in it (the sheet frame always
// stays).
void DeleteSelected(TOblBufer& Obl);
// DeleteSelected on every layer of the view but layer 0.
void DeleteSelectedInView(TOblWid& View);
// The same, keeping the blocks that end empty.
void DeleteSelectedKeepBlocks(TOblBufer& Obl);
void DeleteSelectedInViewKeepBlocks(TOblWid& View);
// Deletes every top-level element that is not highlighted, without drawing.
void DeleteNotSelected(TOblBufer& Obl);
// Deletes title blocks and framed texts, also inside blocks, and the blocks that end
// empty; true when the buffer ends empty.
bool DropStampsAndFramedTexts(TOblBufer& Obl);
// Deletes every auxiliary element (line type 10), also inside blocks at any depth.
void DeleteVspom(TOblBufer& Obl);

// On every layer but 0 of the current view: the top-level elements (not the sheet
// frame) whose highlight equals Selected are hidden and lose their highlight.
void HideSelectedInView(bool Selected);
// On every layer but 0 of the current view: every top-level element is shown again.
void ShowHiddenInView();

// The total length of the top-level lines, circles and arcs (texts never count; with
// OnlySelected only highlighted elements).
double ElemsLength(const TOblBufer& Obl, bool OnlySelected);

// Replaces the content of Obl by contour containers (structures of code 12, line type 1
// when closed) holding its main lines, circles, arcs and splines (line types 1 and 8)
// chained end to end; everything else goes. Each circle is a closed container by
// itself; touching collinear lines and touching arcs of one circle become one element.
// A duplicated line or arc ends the contour being built.
void BuildContours(TOblBufer& Obl);
// BuildContours without drawing, then the elements of container i (from 1) back into
// Obl in order with inkont i. True when every container is closed; once an open one
// was met, LastOpen is the buffer's last element, else null.
bool SplitToContours(TOblBufer& Obl, TElement*& LastOpen);

// Adds to Target the elements of Source as they look turned by Angle about the Axis
// lying in the drawing plane (distances from the axis times cos Angle): lines as
// lines, arcs as chords, circles as arcs through projected points, hatches with their
// content; blocks are searched through, other kinds left out.
void PovorotOs(TOblBufer& Target, const TOblBufer& Source, const LIN& Axis, double Angle);

// Merges the top-level lines of Obl that lie on one line and overlap or touch into the
// earlier of them, drops lines without length, then deletes every auxiliary element.
void MergeOverlappingLines(TOblBufer& Obl);
