// The drawing of a panel block: its inner list rebuilt from its outline when it lies
// in the plane of the view, or from its turned 3D shape otherwise; the kit drawing of
// a panel with its position callout; the collected drawing of all its parts.
#pragma once

#include <string>
#include <vector>

class TBlockM;
class TOblBufer;

// Fills Obl with the panel's appearance in view w (front 0, side 1, top 2). If the view
// is the panel's own plane and it is not turned, the outline, grooves and (with smenat)
// fasteners are appended; otherwise Obl is replaced by the 3D drawing. With eskr hidden
// lines become auxiliary.
void DrawPoworot(TBlockM& B, int w, TOblBufer& Obl, bool smenat, bool eskr);
// Rebuilds the front-view (or plan) drawing and the extents tn, tv; panels of line type
// 10 are left as they are.
void NewDraw(TBlockM& B);
// The current drawing as the 3D drawing for the front view, plastics included; the
// references of fasteners and grooves into the old drawing are cleared.
void NewDrawP(TBlockM& B);
// A panel turned only within its own plane: its turned drawing appended to Obl, true.
bool Dai_KonturPaneliWRAff(TBlockM& B, TOblBufer& Obl);
// A block "Panel$<position>" holding the drawing for view w, in OblWrite (sb) or the
// selection buffer, and with poz its position callout.
void IzoForSB(TBlockM& B, int w, bool poz, bool sb);
// The position callout of the panel for view w (none for a panel facing the view),
// made in the selection buffer.
void MakePozicijSign(TBlockM& B, int w, bool sb);
// The texts of the callout: the position, one for each plastic and, for bent panels
// outside a kit drawing, one for each further material.
std::vector<std::string> PozicijTexts(const TBlockM& B, bool sb);
// Appends to OOO copies of the outline, of the leading element of each edge-band mark,
// and of the drawings of all fasteners and grooves.
void GetIzoPaneli(TBlockM& B, TOblBufer& OOO);
