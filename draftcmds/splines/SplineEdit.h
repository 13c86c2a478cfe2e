// The steps of the spline point drag and of the rotation of the selection about an
// axis line in the drawing plane.
#pragma once

class TOblBufer;
class TcmEditSpline;
class TcmEditPovorotOs;

void EditSplineDrawProc(TcmEditSpline& C, bool Log);
void EditPovorotOsDrawProc(TcmEditPovorotOs& C);
// Unhighlights what the rotation cannot take: everything but lines, circles, arcs and
// hatches (blocks are entered).
void DeselectForAxisRotation(TOblBufer& List);
