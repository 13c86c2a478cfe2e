// The stretches: what a window catches moves by an offset from a base point to a
// target point, the line stretch moving the ends inside the window, the point stretch
// the points inside it.
#pragma once

class TcmEditRezNitLin;

// Both stretches, told apart by the command's PointStretch.
void EditRezNitDrawProc(TcmEditRezNitLin& C, bool Log);
