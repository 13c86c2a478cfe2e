// Pieces the hit and window tests of every element class share.
#pragma once

#include "draft2d/model/Element.h"

#include <array>
#include <functional>

class TOblBufer;

// Inclusive: P lies in the axis-parallel window from p1 (lower left) to p2.
bool InWindow(const Pnt& P, const Pnt& p1, const Pnt& p2);
// Bottom, right, top, left, counter-clockwise from p1.
std::array<LIN, 4> WindowSides(const Pnt& p1, const Pnt& p2);
// Modes 2, 4 and 5 ask whether an element meets the window.
bool MeetsWindowMode(uint8_t peres);
// The type set that holds only 0 stands for every type.
bool IsOnlyAll(const TElemTypes& Types);
// The best inner element of a structure by Test (which measures one element into its
// distance and nearest point, the distance not reset between elements): Dist, Pn and
// Index change only when it beats the incoming Dist. Filtered applies the type set.
void FindInner(TOblBufer& Inner, const TElemTypes& Types, double& Dist, Pnt& Pn, int& Index,
               bool Filtered, const std::function<void(TElement&, double&, Pnt&)>& Test);
