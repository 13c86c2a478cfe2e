// Drafting elements turned into plane elements, so that a drawing made by the drafting
// engine (the panel drawing, the band signs) can be drawn, picked and framed in the
// contour plane like the editor's own elements.
#pragma once

class T2DElemList;
class TFont3D;
class TOblBufer;

// Appends the elements of List to Elems: lines, circles and arcs as they are; a sign, a
// dimension, a spline or a structure as one nested list of its own elements; a text as
// one nested list of strokes of Font, its height times Scale. Line ends with
// decorations get the decorations' strokes too while a drafting editor is current.
// Other kinds are left out.
void ConvertOblBufer(const TOblBufer& List, T2DElemList& Elems, double Scale, TFont3D& Font);
