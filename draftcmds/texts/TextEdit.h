// The text edit command's step: a stand-alone text moved or stretched by its grips,
// a text block edited in the text dialog and rebuilt, and texts picked one by one and
// edited together in the text dialog once the command is finished.
#pragma once

class TcmOformTextEdit;

void OformTextEditDrawProc(TcmOformTextEdit& C, bool Log);
// The lines of the text block of the hit record (PrmMas[1]) in the text dialog, the
// block rebuilt from them on OK. The command is finished afterwards in every case.
void EditTextBlock(TcmOformTextEdit& C);
