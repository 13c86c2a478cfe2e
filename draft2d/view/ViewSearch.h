// Lookups for the drafting commands: closest element, characteristic point or
// intersection to a point in world coordinates, within one buffer, the current layer or
// all views of the current document.
#pragma once

#include "draft2d/base/DraftRecords.h"
#include "draft2d/model/Element.h"

class TOblBufer;

inline constexpr double SearchFar = 1e21;

// The element of List nearest to P among the kinds Types selects (0 every kind but
// points and hatches, 60 only the line types of LinStr, 115 no blocks and no
// invisible elements), entering framed texts, blocks and assemblies. Among equal
// distances the first in list order wins. Nothing found leaves npr 0 and MIN 1e21.
void FindPrmInObl(const TOblBufer& List, const TElemTypes& Types, const Pnt& P, Primitiv& Prm);
// The current layer and, with AlsoLayer0, layer 0 (taken only when nearer by more
// than the tolerance). Nothing found leaves pl = P.
void FindPrmTek(const TElemTypes& Types, const Pnt& P, bool AlsoLayer0, Primitiv& Prm);
// As FindPrmTek, skipping the element at ExcludeIndex of ExcludeList in the current
// layer; there an estimate or an assembly is an element like any other.
void FindPrmTekEx(const TElemTypes& Types, const Pnt& P, const TOblBufer* ExcludeList, int ExcludeIndex,
                  bool AlsoLayer0, Primitiv& Prm);
// Every element of List that is not temporarily hidden, measured by its own find
// operation; structures are not entered.
void FindPrmInBuf(const TOblBufer& List, const TElemTypes& Types, const Pnt& P, Primitiv& Prm);
// The characteristic point of List nearest to P, the points multiplied by Scale:
// line ends (Ends) and middles (Middles), circle centres, arc ends and centres
// (Ends) and middles (Middles), points, text line ends and middles, raster corners.
// (0, 0) when List holds none.
Pnt FindNearestSnapPnt(const TOblBufer& List, const Pnt& P, bool Ends, bool Middles, double Scale);
// The intersection nearest to P of the line, circle or arc nearest to P with every
// other element of the current document's visible views. False, and Q = P, without
// one.
bool FindIntersectionSnap(const Pnt& P, Pnt& Q);
