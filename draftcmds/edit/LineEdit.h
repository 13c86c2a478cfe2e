// The grip edits of lines and circles: the preview while the grip is dragged and the
// rebuilt element that replaces the old one under one undo step.
#pragma once

class TcmEditLine;


void EditLineDrawProc(TcmEditLine& C, bool Log);

