// The edit of a special sign by its grips and its dialog: the step of the sign edit
// command dispatches by the sign's kind; each kind moves its points while a grip is
// dragged, opens the dialog when its text grip is picked, and replaces the sign by a
// rebuilt copy as one undo step.
#pragma once

class TcmEditSpecznak;

void EditSpecznakDrawProc(TcmEditSpecznak& C, bool Log);

// How many text fields the sign dialog shows for a sign of Kind (1 to 4); Flag: the
// leader of a leader-and-shelf sign is steep.
int SignDialogFieldCount(int Kind, bool Flag);
// Whether the sign edit knows the kind.
bool SignKindEditable(int Kind);
