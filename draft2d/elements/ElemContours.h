// The bridge between drafting elements and plane contours: the rest of the system (the
// furniture model, the drawer maker, the panel editors) works with T2DElemList, the
// drafting engine with its own lines, circles and arcs. Colours go through one value
// on the contour side, ColorNotSet meaning "by layer".
#pragma once

#include "draft2d/base/DraftRecords.h"
#include "geometry/ElemList2D.h"

#include <memory>

class TOblBufer;
class TLin;
class TOkr;
class TDug;

// ColorNotSet for a colour by layer, else the colour itself.
TColor PColorToColor(const TPColor& C);
// ColorNotSet gives the colour by layer (colour 0); any other value a colour of its own.
TPColor ColorToPColor(TColor C);
// The element's own colour when it has one; else, for Color ColorNotSet, the colour of
// LineType in the line-colour table of the current editor (0..10, anything else raises
// EDraft2DError); else Color itself.
TPColor T2DColorToPColor(const T2DElement& E, TColor Color, int LineType);

void T2DLineToLin(const T2DLine& Src, LIN& Dst);
void T2DCircleToOkr(const T2DCircle& Src, OKR& Dst);
void T2DArcToDug(const T2DArc& Src, DUGA& Dst);
std::unique_ptr<T2DLine> LinToT2DLine(const TLin& L);
std::unique_ptr<T2DCircle> OkrToT2DCircle(const TOkr& O);
std::unique_ptr<T2DArc> DugToT2DArc(const TDug& D);

// Appends the lines, circles and arcs of Obl to Contour, which must own its elements
// (EDraft2DError otherwise). Signs, dimensions, splines and blocks are entered: with
// Nested each as a list of its own inside Contour, else flat. Texts, hatches and the
// other kinds are left out, and so is their content. With MainLinesOnly only elements
// of line type 1 are taken.
void OblToElemList(const TOblBufer& Obl, T2DElemList& Contour, bool Nested, bool MainLinesOnly);

// Contour elements appended to Obl through the element creators, which draw them unless
// NotDraw is set and refuse degenerate ones (false). LineType must fit 0..65535
// (EDraft2DError); Color as T2DColorToPColor takes it. Nested lists become flat;
// ellipses are left out.
void AddT2DElemList(TOblBufer& Obl, const T2DElemList& Contour, int LineType, TColor Color);
void AddT2DElement(TOblBufer& Obl, const T2DElement& E, int LineType, TColor Color);
bool AddT2DLine(TOblBufer& Obl, const T2DLine& L, int LineType, TColor Color);
bool AddT2DArc(TOblBufer& Obl, const T2DArc& A, int LineType, TColor Color);
bool AddT2DCircle(TOblBufer& Obl, const T2DCircle& C, int LineType, TColor Color);
