// The grip edits of lines, circles and arcs: the preview while the grip is dragged and
// the rebuilt element that replaces the old one under one undo step.
#pragma once

class TcmEditLine;
class TcmEditCircle;
class TcmEditDug;
class TcmEditBitMap;

void EditLineDrawProc(TcmEditLine& C, bool Log);
void EditCircleDrawProc(TcmEditCircle& C, bool Log);
void EditDugDrawProc(TcmEditDug& C, bool Log);
// The picked corner of a picture moves, the one across from it stays.
void EditBitMapDrawProc(TcmEditBitMap& C, bool Log);
