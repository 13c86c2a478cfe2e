// The steps that copy the selection along a direction and on a grid, and the pick of
// the selection's base point that comes before them.
#pragma once

class TCommandEngine;
class TcmOperCopyOnLine;
class TcmOperCopyOnGrid;

// Pick mode 2: the entered point becomes the base point (P3) and the command's own
// steps start.
void BasePointPickProc(TCommandEngine& E, bool Log);
void OperCopyOnLineDrawProc(TcmOperCopyOnLine& C, bool Log);
void OperCopyOnGridDrawProc(TcmOperCopyOnGrid& C, bool Log);

class TcmOperSimmetr;
// Mirrors the selection about a picked segment or two points; the originals stay.
void OperSimmetrDrawProc(TcmOperSimmetr& C, bool Log);

class TcmOperPovorotTochka;
// Rotates (or copies rotated) the selection about a centre, one rotation per entered
// angle; what was made becomes the selection for the next one.
void OperPovorotTochkaDrawProc(TcmOperPovorotTochka& C, bool Log);

class TcmOperCopyOnCircle;
// Copies the selection on a picked circle or arc: all at once, evenly, or one per
// entered point.
void OperCopyOnCircleDrawProc(TcmOperCopyOnCircle& C, bool Log);

class TcmOperPovorotSdvig;
// Moves and turns the selection from its base point to the entered point.
void OperPovorotSdvigDrawProc(TcmOperPovorotSdvig& C, bool Log);
